/*
 * Turns the geometry a tree model computes into interleaved vertices, indices and per-level
 * ranges, all stored back on the model. Branches and fronds share one strip builder, while leaves
 * are divided by their mesh flag between the card and the mesh operation, which both request the
 * same leaf geometry. The leaf-angle count is baked into the leaf vertices, so SetCounts has to
 * come before the leaves are built. Strips and cards get a new buffer object, whereas leaf meshes
 * are appended to the model's existing one with offsets counted from zero, which requires it to be
 * empty beforehand.
 */
#include "scenery/trees/SpeedTreeVertexStreamV1.h"

#include <algorithm>
#include <vector>

#include "scenery/trees/SpeedTreeObject.h"
#include "scenery/trees/VZ_SpeedTreeBaseBuffer.h"

namespace VZR {

namespace {

// Vertices and one strip per level into the part's buffer and ranges. A level counts only
// when it has exactly one strip.
bool BuildStrips(const std::vector<CSpeedTreeRT::SBranchVertex>& verts, const std::vector<CSpeedTreeRT::SLevel>& levels,
                 bool branch, VZ_SpeedTreeBaseBuffer& buffer, std::vector<SpeedTreeObject::LevelRange>& ranges)
{
    ranges.clear();
    // The caller has already installed a buffer object, but nothing is created in it here; the
    // false result and the empty ranges tell that there is nothing to draw.
    if (verts.empty()) return false;
    std::vector<float> data;
    // Branch: position 3, normal 3, texture 2, wind 4, second texture 2, tangent 3, binormal 3,
    // together 20 floats. A frond stops after the wind, at 12. The insertions below must keep this
    // order and these sums.
    const size_t floats = branch ? 20 : 12;
    data.reserve(verts.size() * floats);
    for (const auto& v : verts) {
        // A zero normal has no direction to light by, so such a vertex gets straight up instead.
        const bool hasNormal = v.afNormal[0] != 0.0f || v.afNormal[1] != 0.0f || v.afNormal[2] != 0.0f;
        const float up[3] = {0.0f, 1.0f, 0.0f};
        const float* n = hasNormal ? v.afNormal : up;
        data.insert(data.end(), v.afPos, v.afPos + 3);
        data.insert(data.end(), n, n + 3);
        data.insert(data.end(), v.afTexCoord, v.afTexCoord + 2);
        data.insert(data.end(), v.afWind, v.afWind + 4);
        if (branch) {
            data.insert(data.end(), v.afTexCoord2, v.afTexCoord2 + 2);
            data.insert(data.end(), v.afTangent, v.afTangent + 3);
            data.insert(data.end(), v.afBinormal, v.afBinormal + 3);
        }
    }
    std::vector<UINT> indices;
    for (const auto& level : levels) {
        SpeedTreeObject::LevelRange r;
        r.uiStart = UINT(indices.size());
        // A level with no strip or several adds no indices but still gets its range, so a position
        // in the range list remains the level number.
        if (level.vStrips.size() == 1 && !level.vStrips[0].empty()) {
            const auto& strip = level.vStrips[0];
            r.uiCount = UINT(strip.size());
            // The lowest and highest vertex the strip touches: the strip 4, 5, 6, 9 gives 4 and 9,
            // a span of six vertices, which is what an indexed Direct3D draw asks for.
            r.uiMin = *std::min_element(strip.begin(), strip.end());
            r.uiMax = *std::max_element(strip.begin(), strip.end());
            indices.insert(indices.end(), strip.begin(), strip.end());
        }
        ranges.push_back(r);
    }
    buffer.Create(data.data(), UINT(verts.size()), indices.data(), UINT(indices.size()));
    // Level 0 alone decides: without a usable strip there the part counts as absent, even if a
    // later level has one.
    return !ranges.empty() && ranges[0].uiCount > 0;
}

}  // namespace

bool SpeedTreeVertexStreamV1::Branches(SpeedTreeObject& m)
{
    CSpeedTreeRT::SGeometry g;
    m.GetGeometry(g, CSpeedTreeRT::GEOM_BRANCHES);
    m.m_pxBranchBuffer = std::make_unique<VZ_SpeedTreeBranchBuffer>();
    return BuildStrips(g.vBranchVertices, g.vBranchLevels, true, *m.m_pxBranchBuffer, m.m_vBranchRanges);
}

bool SpeedTreeVertexStreamV1::Fronds(SpeedTreeObject& m)
{
    CSpeedTreeRT::SGeometry g;
    m.GetGeometry(g, CSpeedTreeRT::GEOM_FRONDS);
    m.m_pxFrondBuffer = std::make_unique<VZ_SpeedTreeFrondBuffer>();
    return BuildStrips(g.vFrondVertices, g.vFrondLevels, false, *m.m_pxFrondBuffer, m.m_vFrondRanges);
}

bool SpeedTreeVertexStreamV1::LeafCards(SpeedTreeObject& m)
{
    CSpeedTreeRT::SGeometry g;
    m.GetGeometry(g, CSpeedTreeRT::GEOM_LEAVES);
    // Set before the early return below, so the level count is known even for a tree without
    // cards. It includes levels that hold only mesh leaves.
    m.m_iNumLeafLevels = int(g.vLeafLevels.size());
    m.m_vLeafCardRanges.clear();
    // Counting first gives the exact sizes to reserve and lets a tree without cards leave before
    // any buffer is made.
    size_t cards = 0;
    for (const auto& level : g.vLeafLevels)
        for (const auto& leaf : level) cards += leaf.bHasMesh ? 0 : 1;
    if (cards == 0) return false;
    std::vector<float> data;
    data.reserve(cards * 4 * 21);
    std::vector<UINT> indices;
    indices.reserve(cards * 6);
    // Runs on across levels and counts cards only, so that successive cards take successive leaf
    // angles.
    int leafNo = 0;
    for (const auto& level : g.vLeafLevels) {
        SpeedTreeObject::LevelRange r;
        r.uiStart = UINT(indices.size());
        r.uiMin = UINT(data.size() / 21);
        for (const auto& leaf : level) {
            if (leaf.bHasMesh) continue;
            const UINT v = UINT(data.size() / 21);
            for (int j = 0; j < 4; ++j) {
                // The four vertices of a card share everything except the corner offsets and the
                // corner number j. The pivot is shifted so that 0.5 becomes 0, and the angle
                // offsets go from degrees to radians (90 becomes about 1.5708). With three leaf
                // angles, cards 0 to 4 take angles 0, 1, 2, 0, 1; SetCounts keeps that divisor at
                // 1 or more.
                const float block[21] = {leaf.afPos[0],
                                         leaf.afPos[1],
                                         leaf.afPos[2],
                                         leaf.afNormal[0],
                                         leaf.afNormal[1],
                                         leaf.afNormal[2],
                                         leaf.fWidth,
                                         leaf.fHeight,
                                         leaf.afPivot[0] - 0.5f,
                                         leaf.afPivot[1] - 0.5f,
                                         leaf.afWind[0],
                                         leaf.afWind[1],
                                         leaf.afWind[2],
                                         leaf.afWind[3],
                                         leaf.afCorners[j][0],
                                         leaf.afCorners[j][1],
                                         float(j),
                                         leaf.afAngleOffsets[0] * 0.017453292f,
                                         leaf.afAngleOffsets[1] * 0.017453292f,
                                         float(leafNo % m_iLeafAngles),
                                         leaf.fDimming};
                data.insert(data.end(), block, block + 21);
                for (int i = 0; i < 3; ++i) {
                    // The box encloses the leaf positions only; the width and height of the cards
                    // are not added.
                    m.m_afLeafCardMin[i] = std::min(m.m_afLeafCardMin[i], leaf.afPos[i]);
                    m.m_afLeafCardMax[i] = std::max(m.m_afLeafCardMax[i], leaf.afPos[i]);
                }
            }
            // Two triangles sharing the diagonal from corner 0 to corner 2: the second card, with
            // v = 4, gives 4, 5, 6 and 4, 6, 7.
            const UINT quad[6] = {v, v + 1, v + 2, v, v + 2, v + 3};
            indices.insert(indices.end(), quad, quad + 6);
            // Cards count triangles, whereas the strips and leaf meshes count indices: two cards
            // add 4 here but 12 indices.
            r.uiCount += 2;  // triangles
            ++leafNo;
        }
        // An empty level repeats its minimum, because subtracting 1 from an unsigned zero would
        // wrap. Two cards starting at vertex 8 give 8 and 15.
        r.uiMax = r.uiCount > 0 ? UINT(data.size() / 21) - 1 : r.uiMin;
        m.m_vLeafCardRanges.push_back(r);
    }
    m.m_pxLeafCardBuffer = std::make_unique<VZ_SpeedTreeLeafCardBuffer>();
    m.m_pxLeafCardBuffer->Create(data.data(), UINT(data.size() / 21), indices.data(), UINT(indices.size()));
    m_afLeafAngleScalars[0] = g.afLeafAngleScalars[0];
    m_afLeafAngleScalars[1] = g.afLeafAngleScalars[1];
    return true;
}

bool SpeedTreeVertexStreamV1::LeafMeshes(SpeedTreeObject& m)
{
    CSpeedTreeRT::SGeometry g;
    m.GetGeometry(g, CSpeedTreeRT::GEOM_LEAVES);
    GeometryBuffer& out = m.m_xLeafMeshes;
    m.m_vLeafMeshRanges.clear();
    UINT vertices = 0, indices = 0;
    int leafNo = 0;
    bool any = false;
    for (const auto& level : g.vLeafLevels) {
        SpeedTreeObject::LevelRange r;
        r.uiStart = indices;
        r.uiMin = vertices;
        for (const auto& leaf : level) {
            if (!leaf.bHasMesh) continue;
            const CSpeedTreeRT::SLeafMesh& mesh = leaf.xMesh;
            const UINT n = UINT(mesh.vPositions.size() / 3);
            // A mesh of 4 vertices needs at least 12 normal and 8 texture floats, or the loop
            // below would read past the arrays. A skipped mesh uses up neither vertices nor a leaf
            // number, so the following offsets stay right.
            if (n == 0 || mesh.vNormals.size() < size_t(n) * 3 || mesh.vTexCoords.size() < size_t(n) * 2) continue;
            // Indices past the mesh's own vertices would read another leaf's: such a mesh is left out.
            if (std::any_of(mesh.vIndices.begin(), mesh.vIndices.end(), [n](uint32_t i) { return i >= n; })) continue;
            out.AddVertices(n, 3, mesh.vPositions.data());
            out.AddNormals(n, mesh.vNormals.data());
            const float angle = float(leafNo % m_iLeafAngles);
            // All leaves share one buffer, so each vertex has to carry its leaf's data itself: set
            // 0 holds texture, angle number and dimming, set 1 the wind, sets 2 to 4 the three
            // vectors and set 5 the leaf position.
            for (UINT v = 0; v < n; ++v) {
                const float tex[4] = {mesh.vTexCoords[v * 2], mesh.vTexCoords[v * 2 + 1], angle, leaf.fDimming};
                out.AddTexCoords(0, tex, 4);
                out.AddTexCoords(1, leaf.afWind, 4);
                for (int a = 0; a < 3; ++a) out.AddTexCoords(2 + a, leaf.afVectors[a], 3);
                out.AddTexCoords(5, leaf.afPos, 3);
            }
            // Mesh indices start at 0 for each leaf and are moved to the leaf's place in the
            // shared buffer: index 2 of a leaf starting at vertex 8 becomes 10. The vertex total
            // may therefore grow only after this loop.
            for (uint32_t i : mesh.vIndices) out.AddIndex(vertices + i);
            vertices += n;
            indices += UINT(mesh.vIndices.size());
            r.uiCount += UINT(mesh.vIndices.size());
            for (int i = 0; i < 3; ++i) {
                m.m_afLeafMeshMin[i] = std::min(m.m_afLeafMeshMin[i], leaf.afPos[i]);
                m.m_afLeafMeshMax[i] = std::max(m.m_afLeafMeshMax[i], leaf.afPos[i]);
            }
            any = true;
            ++leafNo;
        }
        r.uiMax = vertices > r.uiMin ? vertices - 1 : r.uiMin;
        m.m_vLeafMeshRanges.push_back(r);
    }
    // Leaves no list of empty levels behind when the tree has no usable mesh.
    if (!any) m.m_vLeafMeshRanges.clear();
    return any;
}

bool SpeedTreeVertexStreamV1::Billboards(SpeedTreeObject& m)
{
    CSpeedTreeRT::SGeometry g;
    m.GetGeometry(g, CSpeedTreeRT::GEOM_BILLBOARD);
    m.m_iNumImages = g.xBillboard.iNumImages;
    m.m_vImageRects = g.xBillboard.vTexCoords;
    const float w = g.xBillboard.fWidth, h = g.xBillboard.fHeight;
    // Corners 0..3 anticlockwise from the top right; texture values across the image.
    const float across[4][2] = {{0.5f, 1.0f}, {-0.5f, 1.0f}, {-0.5f, 0.0f}, {0.5f, 0.0f}};
    const float tex[4][2] = {{1, 0}, {0, 0}, {0, 1}, {1, 1}};
    // Each corner puts its number in slot 3, its sideways and upward offsets in 4 and 5 and its
    // texture position in 7 and 8; the other slots stay zero. The origin is the middle of the
    // bottom edge: for a width of 6 and a height of 10, corner 0 lies at (3, 10) and corner 2 at
    // (-3, 0).
    for (int j = 0; j < 4; ++j) {
        float* c = m.m_aafCorners[j];
        std::fill(c, c + 10, 0.0f);
        c[3] = float(j);
        c[4] = across[j][0] * w;
        c[5] = across[j][1] * h;
        c[7] = tex[j][0];
        c[8] = tex[j][1];
    }
    return m.m_iNumImages > 0;
}

}  // namespace VZR
