/*
 * Builds one node's triangle mesh from triangles grouped by line, closing the gaps that
 * differently cut neighbours would leave. Triangles are added first; Build() then consumes them in
 * a fixed chain of steps. Vertices move from m_xInput to m_xWelded to m_xFinal, and the index
 * lists of the line groups are rewritten each time the vertex list changes. The splits and the
 * snap depend on the falling-x order that the weld creates. The result is surface, blend and
 * overlay groups, while water triangles are handed to the course.
 */
#include "terrain/VZ_TriMesh.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <unordered_map>

#include "foundation/VZ_Entity.h"
#include "foundation/VZ_Geometry.h"
#include "foundation/VZ_Maths.h"
#include "terrain/VZ_QTNode.h"

namespace VZR {
namespace {
// Two reaches serve two stages: 0.0005 joins corners while triangles are added, and the ten times
// larger 0.005 pulls vertices onto the node's edges and onto each other in Snap().
constexpr float kReuseDistance = 0.0005f;
constexpr float kSnapDistance = 0.005f;
constexpr float kReuseCell = 0.001f;
// This is kSnapDistance squared, 0.005 * 0.005, so distances can be compared without a square
// root; the two constants must change together.
constexpr float kSnapDistanceSquared = 0.000025f;
// Inner vertices must lie this far inside every edge (in the triple product's units): points on
// an edge are the edge split's business.
constexpr float kInnerTolerance = -1e-6f;

// Packs the low 32 bits of each cell number into one key; the mask keeps the sign bits of a
// negative z out of x's half. Cells that far apart could share a key, which costs time but joins
// nothing, since AddTriangle() still measures the distance.
uint64_t CellKey(int64_t x, int64_t z)
{
    return (static_cast<uint64_t>(x) << 32) ^ (static_cast<uint64_t>(z) & 0xFFFFFFFFull);
}

// A null line counts as not blended, so triangles without a line go through the splits like
// ordinary ground.
bool IsBlend(const VZ_Entity* pxLine)
{
    return pxLine && pxLine->GetType() == VZ_ENTITY_TYPE_BLEND_LINE;
}

// Height is left out on purpose of the match: vertices at the same x and z with different y become
// one, with the height of the first. The comparison is exact, so nearness has to be settled
// beforehand.
bool SameForWeld(const VZ_TriMesh::Vertex& a, const VZ_TriMesh::Vertex& b)
{
    return a.position.x == b.position.x && a.position.z == b.position.z && a.u == b.u && a.v == b.v &&
           (a.wFlags & VZ_TriMesh::VERTEX_EXPLICIT_UV) == (b.wFlags & VZ_TriMesh::VERTEX_EXPLICIT_UV);
}

// First and one-past-last vertex of a list sorted by falling x whose x lies in [fMin, fMax].
std::pair<size_t, size_t> RangeInX(const std::vector<VZ_TriMesh::Vertex>& xSorted, float fMin, float fMax)
{
    // Both searches are binary and hold only while the list runs by falling x. For x values 9, 7,
    // 5, 3 and the range 4 to 7 the result is {1, 3}, the entries 7 and 5. With nothing in range
    // both numbers are equal.
    auto itFirst = std::partition_point(xSorted.begin(), xSorted.end(),
                                        [&](const VZ_TriMesh::Vertex& v) { return v.position.x > fMax; });
    auto itLast =
        std::partition_point(itFirst, xSorted.end(), [&](const VZ_TriMesh::Vertex& v) { return v.position.x >= fMin; });
    return {static_cast<size_t>(itFirst - xSorted.begin()), static_cast<size_t>(itLast - xSorted.begin())};
}

}  // namespace

// The box is grown from the two corners. Snap() later takes its x and z limits as the node's
// edges.
VZ_TriMesh::VZ_TriMesh(const VZ_Vector3& vSouthWest, const VZ_Vector3& vNorthEast)
{
    m_xNodeBox.Reset();
    m_xNodeBox.AddPoint(vSouthWest);
    m_xNodeBox.AddPoint(vNorthEast);
}

VZ_TriMesh::~VZ_TriMesh() = default;

// Finds the line's index list or starts a new one; null is a key like any other. Adding a group
// can move the others in memory, so a returned reference holds only until the next call that
// creates one.
std::vector<DWORD>& VZ_TriMesh::GroupOf(VZ_Entity* pxLine)
{
    for (LineGroup& xGroup : m_xLineGroups) {
        if (xGroup.first == pxLine) return xGroup.second;
    }
    m_xLineGroups.emplace_back(pxLine, std::vector<DWORD>());
    return m_xLineGroups.back().second;
}

void VZ_TriMesh::AddTriangle(const VZ_TriMeshCorner& a, const VZ_TriMeshCorner& b, const VZ_TriMeshCorner& c,
                             VZ_Entity* pxLine)
{
    std::vector<DWORD>& xGroup = GroupOf(pxLine);
    for (const VZ_TriMeshCorner* pxCorner : {&a, &b, &c}) {
        const int64_t iCellX = static_cast<int64_t>(std::floor(pxCorner->position.x / kReuseCell));
        const int64_t iCellZ = static_cast<int64_t>(std::floor(pxCorner->position.z / kReuseCell));
        // The list's size stands for "nothing found". As it exceeds every existing index, the test
        // i < uFound below both accepts a first match and keeps the earliest of several.
        DWORD uFound = static_cast<DWORD>(m_xInput.size());
        // The earliest vertex within reach: the cells are twice the reach, so the 3 x 3 block
        // around the corner's cell holds every candidate. Only corners added here are
        // candidates: a blend corner carries its mask's coordinates and takes no part in the
        // splits, so an area sharing it would keep its T-junctions.
        for (int64_t dx = -1; dx <= 1; ++dx) {
            for (int64_t dz = -1; dz <= 1; ++dz) {
                auto it = m_xReuseCells.find(CellKey(iCellX + dx, iCellZ + dz));
                if (it == m_xReuseCells.end()) continue;
                for (DWORD i : it->second) {
                    const Vertex& xOld = m_xInput[i];
                    // The reach is a square in x and z, and height is ignored. Corners at x 0.0109
                    // and 0.0112 fall in cells 10 and 11 but differ by 0.0003, so with equal z the
                    // later one reuses the earlier vertex, including its height and normal.
                    if (i < uFound && std::fabs(xOld.position.x - pxCorner->position.x) < kReuseDistance &&
                        std::fabs(xOld.position.z - pxCorner->position.z) < kReuseDistance)
                        uFound = i;
                }
            }
        }
        if (uFound == m_xInput.size()) {
            Vertex xNew;
            xNew.position = pxCorner->position;
            xNew.normal = pxCorner->normal;
            xNew.uSequence = m_uInputSequence++;
            // The cell list must get the index before the vertex is appended, while uFound still
            // equals the list's size.
            m_xReuseCells[CellKey(iCellX, iCellZ)].push_back(uFound);
            m_xInput.push_back(xNew);
        }
        // Two corners of one small triangle can land on the same vertex. The repeated index is
        // kept here and dropped later in SplitTriangles().
        xGroup.push_back(uFound);
    }
    ++m_uTriangleCount;
}

// Each corner becomes a vertex of its own and is not entered in the reuse cells, because corners
// at one place may carry different texture coordinates. The flag keeps these vertices out of
// CollectNear(), so they split no triangles.
void VZ_TriMesh::AddTexturedTriangle(const VZ_TriMeshCorner& a, const VZ_TriMeshCorner& b, const VZ_TriMeshCorner& c,
                                     VZ_Entity* pxLine)
{
    std::vector<DWORD>& xGroup = GroupOf(pxLine);
    for (const VZ_TriMeshCorner* pxCorner : {&a, &b, &c}) {
        Vertex xNew;
        xNew.position = pxCorner->position;
        xNew.normal = pxCorner->normal;
        xNew.u = pxCorner->u;
        xNew.v = pxCorner->v;
        xNew.wFlags = VERTEX_EXPLICIT_UV;
        xNew.uSequence = m_uInputSequence++;
        xGroup.push_back(static_cast<DWORD>(m_xInput.size()));
        m_xInput.push_back(xNew);
    }
    ++m_uTriangleCount;
}

// The order matters. Splits need welded vertices sorted by x, the snap must follow the splits
// because it moves vertices, and the second weld joins what the snap made coincide. Orientation is
// judged on final positions, and texturing replaces the vertex list that the batches then refer
// to.
void VZ_TriMesh::Build(VZ_TriMeshCourse& xCourse)
{
    Weld(m_xInput, m_xWelded);
    // The group indices now refer to m_xWelded, so the input vertices and the cells holding their
    // old indices are of no further use.
    m_xInput.clear();
    m_xReuseCells.clear();
    for (LineGroup& xGroup : m_xLineGroups) {
        // All groups finish their inner splits before any edge is split. Blend groups are left
        // whole, as their corners carry explicit texture coordinates that a new corner would lack.
        if (!IsBlend(xGroup.first)) SplitInner(xGroup.second);
    }
    for (LineGroup& xGroup : m_xLineGroups) {
        if (!IsBlend(xGroup.first)) SplitEdges(xGroup.second);
    }
    Snap();
    std::vector<Vertex> xSnapped;
    // Weld() clears its output before reading its input, so the two must be different vectors.
    xSnapped.swap(m_xWelded);
    Weld(xSnapped, m_xWelded);
    Orient();
    Texture(xCourse);
    SortIntoBatches(xCourse);
}

// Step 1 and 5: one vertex for each run of equal x, z, texture coordinates and explicit flag in
// the order of falling x and z; the groups' indices follow.
void VZ_TriMesh::Weld(std::vector<Vertex>& xIn, std::vector<Vertex>& xOut)
{
    const size_t uCount = xIn.size();
    std::vector<DWORD> xOrder(uCount);
    for (DWORD i = 0; i < uCount; ++i) xOrder[i] = i;
    // A stable sort keeps vertices at the same place in the order they were added, which decides
    // whose height and normal survive the weld.
    std::stable_sort(xOrder.begin(), xOrder.end(), [&](DWORD a, DWORD b) {
        const VZ_Vector3& pa = xIn[a].position;
        const VZ_Vector3& pb = xIn[b].position;
        if (pa.x != pb.x) return pa.x > pb.x;
        return pa.z > pb.z;
    });
    constexpr DWORD kUnset = 0xFFFFFFFFu;
    std::vector<DWORD> xRemap(uCount, kUnset);
    xOut.clear();
    for (size_t i = 0; i < uCount; ++i) {
        const DWORD k = xOrder[i];
        if (xRemap[k] != kUnset) continue;
        const DWORD uIndex = static_cast<DWORD>(xOut.size());
        xOut.push_back(xIn[k]);
        xRemap[k] = uIndex;
        // The run ends at the first vertex that differs. At one place, the order A, B, A with B's
        // texture coordinates different gives three vertices; equal ones kept apart this way get
        // the same key in Texture() and meet there.
        for (size_t j = i + 1; j < uCount && SameForWeld(xIn[xOrder[j]], xIn[k]); ++j) xRemap[xOrder[j]] = uIndex;
    }
    for (LineGroup& xGroup : m_xLineGroups) {
        // Blend groups are remapped too, although they skip the splits, because all groups index
        // the same list.
        for (DWORD& uIndex : xGroup.second) uIndex = xRemap[uIndex];
    }
}

// The welded vertices, in welded order, other than the triangle's corners and without their
// own texture coordinates, that lie in its box widened by the margin and pass the test.
template <class Test>
void VZ_TriMesh::CollectNear(const Triangle& xTri, float fMargin, const Test& fnTest, std::vector<DWORD>& xOut) const
{
    const VZ_Vector3& A = m_xWelded[xTri.a].position;
    const VZ_Vector3& B = m_xWelded[xTri.b].position;
    const VZ_Vector3& C = m_xWelded[xTri.c].position;
    const float fMinX = std::min({A.x, B.x, C.x}) - fMargin, fMaxX = std::max({A.x, B.x, C.x}) + fMargin;
    const float fMinZ = std::min({A.z, B.z, C.z}) - fMargin, fMaxZ = std::max({A.z, B.z, C.z}) + fMargin;
    xOut.clear();
    // Valid only between the first weld and the snap, while m_xWelded is strictly in order of
    // falling x. The splits keep it so, since they reuse vertices and add none.
    const auto [uFirst, uLast] = RangeInX(m_xWelded, fMinX, fMaxX);
    for (size_t i = uFirst; i < uLast; ++i) {
        const Vertex& P = m_xWelded[i];
        // Explicit vertices belong to blend triangles; using one as a cut point would tie the
        // ground to a texture coordinate of the blend.
        if (i == xTri.a || i == xTri.b || i == xTri.c || (P.wFlags & VERTEX_EXPLICIT_UV)) continue;
        if (P.position.z >= fMinZ && P.position.z <= fMaxZ && fnTest(P.position)) xOut.push_back(static_cast<DWORD>(i));
    }
}

// Both splits: each non-degenerate triangle collects its points; one with points is split
// again and again (a stack of triangles) until no piece splits, the pieces kept in the list.
template <class Collect, class SplitOne>
void VZ_TriMesh::SplitTriangles(std::vector<DWORD>& xIndices, const Collect& fnCollect, const SplitOne& fnSplit)
{
    std::vector<DWORD> xOut;
    xOut.reserve(xIndices.size());
    std::vector<DWORD> xPoints;
    std::vector<Triangle> xStack;
    for (size_t t = 0; t + 2 < xIndices.size(); t += 3) {
        const Triangle xTri{xIndices[t], xIndices[t + 1], xIndices[t + 2]};
        // Triangles with a repeated index have no area and are dropped here, so the groups that
        // are split leave without the degenerates made by reuse and welding.
        if (xTri.a == xTri.b || xTri.b == xTri.c || xTri.a == xTri.c) continue;
        xPoints.clear();
        fnCollect(xTri, xPoints);
        xStack.assign(1, xTri);
        // All pieces of a triangle draw on one list of points, and a split removes the point it
        // uses, so the loop ends after at most one split per point. An inner split turns one piece
        // into three: two inner points give five triangles.
        while (!xStack.empty()) {
            const Triangle x = xStack.back();
            xStack.pop_back();
            // A piece is finished once no remaining point falls in it; points left over may still
            // belong to another piece on the stack.
            if (xPoints.empty() || !fnSplit(x, xPoints, xStack)) xOut.insert(xOut.end(), {x.a, x.b, x.c});
        }
    }
    xIndices.swap(xOut);
}

// Step 2: every triangle that has welded vertices inside it is cut into fans around them.
void VZ_TriMesh::SplitInner(std::vector<DWORD>& xIndices)
{
    // Shared by both callbacks: collecting sets it for the current triangle, and splitting reuses
    // it for the pieces. That works because the pieces keep the winding of the triangle they came
    // from.
    VZ_Vector3 n;
    const auto Inside = [&](DWORD p, const Triangle& x) {
        return PointInTrianglePrism(m_xWelded[p].position, m_xWelded[x.a].position, m_xWelded[x.b].position,
                                    m_xWelded[x.c].position, n, kInnerTolerance);
    };
    SplitTriangles(
        xIndices,
        [&](const Triangle& xTri, std::vector<DWORD>& xPoints) {
            const VZ_Vector3& A = m_xWelded[xTri.a].position;
            const VZ_Vector3& B = m_xWelded[xTri.b].position;
            const VZ_Vector3& C = m_xWelded[xTri.c].position;
            n = CrossVector3(B - A, C - B);
            n.Normalise();
            // A triangle too thin to give a usable normal collects no points and is passed on
            // uncut.
            if (n.LengthSquared() < 1e-10f) return;
            CollectNear(
                xTri, 0.0f, [&](const VZ_Vector3& P) { return PointInTrianglePrism(P, A, B, C, n, kInnerTolerance); },
                xPoints);
        },
        [&](const Triangle& x, std::vector<DWORD>& xPoints, std::vector<Triangle>& xStack) {
            auto it = std::find_if(xPoints.begin(), xPoints.end(), [&](DWORD p) { return Inside(p, x); });
            if (it == xPoints.end()) return false;
            const DWORD p = *it;
            // The point becomes a corner of the new pieces; leaving it in the list would let it be
            // tried again on them.
            xPoints.erase(it);
            // All three pieces keep the parent's winding, as the shared normal requires: a-b-p,
            // b-c-p and a-p-c each run the same way round as a-b-c.
            xStack.push_back({x.a, x.b, p});
            xStack.push_back({x.b, x.c, p});
            xStack.push_back({x.a, p, x.c});
            return true;
        });
}

namespace {
// Whether P lies on the edge s -> e within the band the edge split uses.
bool OnEdge(const VZ_Vector3& P, const VZ_Vector3& s, const VZ_Vector3& e)
{
    const VZ_Vector3 vEdge = e - s;
    // The edge turned by a quarter in the ground plane. For an edge from (0, 0, 0) to (10, 0, 0)
    // it becomes (0, 0, 1) after normalising, so fSide is the point's z.
    VZ_Vector3 m(-vEdge.z, 0.0f, vEdge.x);
    // An edge with almost no extent seen from above, such as a vertical one, has no side to
    // measure and takes no points.
    if (m.LengthSquared() < 1e-10f) return false;
    m.Normalise();
    const VZ_Vector3 d = P - s;
    const float fSide = DotVector3(m, d);
    // The band is wider on one side, so the answer depends on the edge's direction. On the edge
    // above, z 0.0015 is inside and z -0.0015 is not.
    if (fSide < -0.001f || fSide >= 0.002f) return false;
    const float t = DotVector3(d, vEdge) / vEdge.LengthSquared();
    // Both ends are excluded, so a vertex at an end of the edge does not cut off an empty piece. A
    // point at x 4 on the edge above gives t = 0.4.
    return t > 0.0f && t < 1.0f;
}
}  // namespace

// Step 3: a vertex lying on a triangle's edge splits that edge, so that neighbouring triangles
// cut differently share it (no T-junctions).
void VZ_TriMesh::SplitEdges(std::vector<DWORD>& xIndices)
{
    SplitTriangles(
        xIndices,
        [&](const Triangle& xTri, std::vector<DWORD>& xPoints) {
            const VZ_Vector3& A = m_xWelded[xTri.a].position;
            const VZ_Vector3& B = m_xWelded[xTri.b].position;
            const VZ_Vector3& C = m_xWelded[xTri.c].position;
            // The margin must exceed the 0.002 band of OnEdge(): a triangle edge parallel to an
            // axis lies on the box itself, and points just outside would otherwise be lost.
            CollectNear(
                xTri, 0.004f,
                [&](const VZ_Vector3& P) { return OnEdge(P, A, B) || OnEdge(P, B, C) || OnEdge(P, C, A); }, xPoints);
        },
        [&](const Triangle& x, std::vector<DWORD>& xPoints, std::vector<Triangle>& xStack) {
            // Each row is an edge's start and end followed by the opposite corner, in winding
            // order.
            const DWORD auEdges[3][3] = {{x.a, x.b, x.c}, {x.b, x.c, x.a}, {x.c, x.a, x.b}};
            for (const auto& auEdge : auEdges) {
                const VZ_Vector3& s = m_xWelded[auEdge[0]].position;
                const VZ_Vector3& e = m_xWelded[auEdge[1]].position;
                auto it = std::find_if(xPoints.begin(), xPoints.end(),
                                       [&](DWORD p) { return OnEdge(m_xWelded[p].position, s, e); });
                if (it == xPoints.end()) continue;
                const DWORD p = *it;
                xPoints.erase(it);
                // Both halves keep the opposite corner and the parent's winding. Their edges are
                // tested again from the stack, so an edge with several points on it is cut once
                // for each.
                xStack.push_back({auEdge[0], p, auEdge[2]});
                xStack.push_back({p, auEdge[1], auEdge[2]});
                return true;
            }
            return false;
        });
}

// Step 4: vertices near the node's edges go onto them, so that meshes of neighbouring nodes
// meet; then near-coincident vertices take one position.
void VZ_TriMesh::Snap()
{
    // The x and z edges are handled separately, so a vertex near a corner of the node moves onto
    // both and ends exactly on the corner.
    const float afEdgeX[2] = {m_xNodeBox.m_vMin.x, m_xNodeBox.m_vMax.x};
    const float afEdgeZ[2] = {m_xNodeBox.m_vMin.z, m_xNodeBox.m_vMax.z};
    for (Vertex& xVertex : m_xWelded) {
        for (float fEdge : afEdgeX) {
            if (std::fabs(xVertex.position.x - fEdge) <= kSnapDistance) {
                xVertex.position.x = fEdge;
                xVertex.wFlags |= VERTEX_SNAPPED;
            }
        }
        for (float fEdge : afEdgeZ) {
            if (std::fabs(xVertex.position.z - fEdge) <= kSnapDistance) {
                xVertex.position.z = fEdge;
                xVertex.wFlags |= VERTEX_SNAPPED;
            }
        }
    }
    // The welded list runs by falling x from the weld, and a vertex moves at most a few
    // millimetres here: the later vertices within reach end well before x drops by 5 cm.
    std::vector<float> xSortedX(m_xWelded.size());
    // The x values are copied after the edge snapping and before the merging, because the loop
    // below moves vertices and would otherwise shift its own search limit.
    for (size_t i = 0; i < m_xWelded.size(); ++i) xSortedX[i] = m_xWelded[i].position.x;
    for (size_t i = 0; i < m_xWelded.size(); ++i) {
        // Explicit vertices pull no others to themselves, but they can be pulled onto an ordinary
        // vertex.
        if (m_xWelded[i].wFlags & VERTEX_EXPLICIT_UV) continue;
        const VZ_Vector3 vAt = m_xWelded[i].position;
        for (size_t j = i + 1; j < m_xWelded.size() && xSortedX[j] >= xSortedX[i] - 0.05f; ++j) {
            Vertex& xOther = m_xWelded[j];
            // A vertex already on the node's edge must stay there to meet the neighbouring mesh,
            // so it may attract others but is not moved.
            if (xOther.wFlags & VERTEX_SNAPPED) continue;
            const float dx = xOther.position.x - vAt.x;
            if (dx * dx > kSnapDistanceSquared) continue;
            const float dz = xOther.position.z - vAt.z;
            // Distance is measured in x and z alone, but the whole position is taken over, height
            // included. The vertices stay separate until the second weld.
            if (dx * dx + dz * dz <= kSnapDistanceSquared) xOther.position = vAt;
        }
    }
}

// Step 6: every triangle winds the same way seen from above; vertical ones show both sides.
void VZ_TriMesh::Orient()
{
    for (LineGroup& xGroup : m_xLineGroups) {
        std::vector<DWORD>& xIndices = xGroup.second;
        // The size is fixed before the loop because back faces are appended to the same list;
        // otherwise they would be visited too and add copies without end.
        const size_t uCount = xIndices.size() - xIndices.size() % 3;
        for (size_t t = 0; t < uCount; t += 3) {
            const VZ_Vector3& p0 = m_xWelded[xIndices[t]].position;
            const VZ_Vector3& p1 = m_xWelded[xIndices[t + 1]].position;
            const VZ_Vector3& p2 = m_xWelded[xIndices[t + 2]].position;
            // D is twice the signed area in the ground plane. Corners at (x, z) = (0, 0), (1, 0),
            // (0, 1) give D = 1, so the last two are swapped and D becomes -1.
            const float D = (p1.z - p2.z) * p0.x + (p2.z - p0.z) * p1.x + (p0.z - p1.z) * p2.x;
            // Seen from above such a triangle has nearly no area and no clear winding, so it stays
            // and a reversed copy is added.
            if (std::fabs(D) < 0.0001f)
                xIndices.insert(xIndices.end(), {xIndices[t], xIndices[t + 2], xIndices[t + 1]});
            else if (D > 0.0f) std::swap(xIndices[t + 1], xIndices[t + 2]);
        }
    }
}

namespace {
// Identifies a final vertex by the bit patterns of its place and texture coordinates. Height and
// normal are not part of it, so the first vertex stored under a key supplies them.
struct UVKey {
    uint32_t x, z, u, v;
    bool operator==(const UVKey& o) const { return x == o.x && z == o.z && u == o.u && v == o.v; }
};
struct UVKeyHash {
    size_t operator()(const UVKey& k) const
    {
        uint64_t h = k.x * 0x9E3779B97F4A7C15ull;
        h ^= (k.z + 0x632BE59BD9B4E019ull) + (h << 6) + (h >> 2);
        h ^= (k.u + 0x85EBCA77C2B2AE63ull) + (h << 6) + (h >> 2);
        h ^= (k.v + 0x27D4EB2F165667C5ull) + (h << 6) + (h >> 2);
        return static_cast<size_t>(h);
    }
};
// Copying the bytes gives hash and equality the same view of a float; 0.0 and -0.0 therefore make
// different keys.
uint32_t Bits(float f)
{
    uint32_t u;
    std::memcpy(&u, &f, sizeof(u));
    return u;
}
}  // namespace

// Step 7: texture coordinates from each line's transform; the explicit ones of the blend lines
// come last in the final list.
void VZ_TriMesh::Texture(VZ_TriMeshCourse& xCourse)
{
    m_xFinal.clear();
    m_xTransforms.clear();
    std::unordered_map<UVKey, DWORD, UVKeyHash> xFound;
    // Returns the place of the line's scale and angle in m_xTransforms, adding the pair if it is
    // new. Without a line, scale 1 and rotation 0 apply.
    auto TransformOf = [&](const VZ_Entity* pxLine) -> WORD {
        float fScale = 1.0f, fRotation = 0.0f;
        if (pxLine) xCourse.GetLineTexturing(pxLine, fScale, fRotation);
        const float fAngle = -fRotation;
        for (size_t i = 0; i < m_xTransforms.size(); ++i) {
            if (m_xTransforms[i].fScale == fScale && m_xTransforms[i].fAngle == fAngle) return static_cast<WORD>(i);
        }
        m_xTransforms.push_back({fScale, fAngle});
        return static_cast<WORD>(m_xTransforms.size() - 1);
    };
    auto FindOrAppend = [&](const Vertex& xVertex, float u, float v, WORD wTransform) -> DWORD {
        // The transform is not part of the key: when two lines arrive at the same place and
        // coordinates, the vertex keeps the transform of the first.
        const UVKey xKey{Bits(xVertex.position.x), Bits(xVertex.position.z), Bits(u), Bits(v)};
        auto it = xFound.find(xKey);
        if (it != xFound.end()) return it->second;
        Vertex xCopy = xVertex;
        xCopy.u = u;
        xCopy.v = v;
        xCopy.wTransform = wTransform;
        const DWORD uIndex = static_cast<DWORD>(m_xFinal.size());
        m_xFinal.push_back(xCopy);
        xFound.emplace(xKey, uIndex);
        return uIndex;
    };
    // The passes split the groups between them, ordinary ones first and blend ones second. Each
    // group is visited once, which it must be, since its indices are rewritten in place and would
    // be meaningless a second time.
    for (int iPass = 0; iPass < 2; ++iPass) {
        for (LineGroup& xGroup : m_xLineGroups) {
            const bool bBlend = IsBlend(xGroup.first);
            if (bBlend != (iPass == 1)) continue;
            // A blend line takes its transform from its source line, while its vertices keep their
            // own texture coordinates.
            const VZ_Entity* pxSource = bBlend ? xCourse.GetBlendSource(xGroup.first) : xGroup.first;
            const WORD wTransform = TransformOf(pxSource);
            const Transform xTransform = m_xTransforms[wTransform];
            // A scale of 0 is treated as 1 to avoid dividing by zero.
            const float fInverse = 1.0f / (xTransform.fScale == 0.0f ? 1.0f : xTransform.fScale);
            const float fCos = Cosine(xTransform.fAngle), fSin = Sine(xTransform.fAngle);
            for (DWORD& uIndex : xGroup.second) {
                const Vertex& xVertex = m_xWelded[uIndex];
                if (bBlend) {
                    uIndex = FindOrAppend(xVertex, xVertex.u, xVertex.v, wTransform);
                    continue;
                }
                const float x = xVertex.position.x, z = xVertex.position.z;
                // The position is divided by the scale and rotated by the angle. With scale 4 and
                // no rotation, x 10 and z 6 give u 2.5 and v 1.5.
                const float u = fCos * fInverse * x - fSin * fInverse * z;
                const float v = fCos * fInverse * z + fSin * fInverse * x;
                uIndex = FindOrAppend(xVertex, u, v, wTransform);
            }
        }
    }
    // All indices now refer to m_xFinal, so the welded list can go.
    m_xWelded.clear();
}

// Step 8: line groups become surface groups (by template), blend and overlay batches, in the
// course's line order; water triangles leave the mesh.
void VZ_TriMesh::SortIntoBatches(VZ_TriMeshCourse& xCourse)
{
    // Groups without a line sort as not listed. The stable sort leaves groups of equal order as
    // they were first added.
    std::stable_sort(m_xLineGroups.begin(), m_xLineGroups.end(), [&](const LineGroup& a, const LineGroup& b) {
        const int ia = a.first ? xCourse.GetLineOrder(a.first) : VZ_TriMeshCourse::kNotListed;
        const int ib = b.first ? xCourse.GetLineOrder(b.first) : VZ_TriMeshCourse::kNotListed;
        return ia < ib;
    });
    m_xSurfaceGroups.clear();
    m_xBlendGroups.clear();
    m_xOverlayGroups.clear();
    for (LineGroup& xGroup : m_xLineGroups) {
        const INT iType = xGroup.first ? xGroup.first->GetType() : VZ_ENTITY_TYPE_NONE;
        if (iType == VZ_ENTITY_TYPE_BLEND_LINE) {
            m_xBlendGroups.push_back({xGroup.first, nullptr, std::move(xGroup.second)});
        } else if (iType == VZ_ENTITY_TYPE_OVERLAY) {
            m_xOverlayGroups.push_back({xGroup.first, xCourse.GetLineTemplate(xGroup.first), std::move(xGroup.second)});
        } else if (iType == VZ_ENTITY_TYPE_WATER_LINE) {
            const std::vector<DWORD>& xIndices = xGroup.second;
            // Only the triangles leave; the vertices they used remain in m_xFinal. Triangles that
            // the second weld collapsed have a repeated index and are skipped.
            for (size_t t = 0; t + 2 < xIndices.size(); t += 3) {
                const DWORD a = xIndices[t], b = xIndices[t + 1], c = xIndices[t + 2];
                if (a != b && b != c && a != c)
                    xCourse.AddWaterTriangle(xGroup.first, m_xFinal[a].position, m_xFinal[b].position,
                                             m_xFinal[c].position);
            }
        } else {
            const VZ_TemplateKey pTemplate = xGroup.first ? xCourse.GetLineTemplate(xGroup.first) : nullptr;
            // Lines sharing a template are merged into one batch, and groups without a template
            // share the null one. The batch carries the first of its lines in course order, and
            // the indices of later lines are appended behind.
            auto it = std::find_if(m_xSurfaceGroups.begin(), m_xSurfaceGroups.end(),
                                   [&](const Group& g) { return g.pTemplate == pTemplate; });
            if (it == m_xSurfaceGroups.end()) {
                m_xSurfaceGroups.push_back({xGroup.first, pTemplate, {}});
                it = m_xSurfaceGroups.end() - 1;
            }
            it->xIndices.insert(it->xIndices.end(), xGroup.second.begin(), xGroup.second.end());
        }
    }
    m_xLineGroups.clear();
}
}  // namespace VZR
