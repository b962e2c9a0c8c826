/*
 * Turns a loaded tree description into data that its trees share: collision triangles, a leaf
 * sphere and billboard corners. Both loaders run AfterLoad once the tree has been read, and a
 * failure in either step fails the load. The model also holds the lists its trees join, and its
 * destructor deletes the course and grass trees still in them.
 */
#include "scenery/SpeedTreeObject.h"

#include <algorithm>
#include <cmath>

#include "scenery/SpeedTreeInstance.h"

namespace VZR {

void SpeedTreeObject::InstanceList::Add(SpeedTreeInstance* p)
{
    if (vItems.size() > size_t(iCount)) vItems[size_t(iCount)] = p;
    else vItems.push_back(p);
    ++iCount;
}

// The delete loops end only because each tree's destructor calls DetachModel, which lowers the
// count. Taking the last entry means that no other tree has to change slots.
SpeedTreeObject::~SpeedTreeObject()
{
    // Course and grass trees go with their model; each removes itself from the list.
    for (int n = 0; n < 2; ++n)
        while (m_axLists[n].iCount > 0) delete m_axLists[n].vItems[size_t(m_axLists[n].iCount - 1)];
    for (auto& l : m_axLists) {
        l.vItems.clear();
        l.iCount = 0;
    }
}

bool SpeedTreeObject::LoadFromFile(const std::string& strNativePath)
{
    return LoadTree(strNativePath.c_str()) && AfterLoad();
}

bool SpeedTreeObject::LoadFromMemory(const unsigned char* pData, unsigned int uiSize)
{
    return LoadTree(pData, uiSize) && AfterLoad();
}

bool SpeedTreeObject::AfterLoad()
{
    if (!SetUp()) return false;
    SGeometry g;
    GetGeometry(g, GEOM_BRANCHES | GEOM_LEAVES | GEOM_BILLBOARD);

    // Collision triangles from the last branch level with a strip, skipping degenerate ones.
    m_vCollisionTriangles.clear();
    // Each match below replaces the one before, so the last level with exactly one non-empty strip
    // wins. The pointer refers into g and is valid only while g lives.
    const std::vector<uint32_t>* strip = nullptr;
    for (const auto& level : g.vBranchLevels)
        if (level.vStrips.size() == 1 && !level.vStrips[0].empty()) strip = &level.vStrips[0];
    if (strip && strip->size() > 2) {
        for (size_t k = 0; k + 2 < strip->size(); ++k) {
            uint32_t i[3] = {(*strip)[k], (*strip)[k + 1], (*strip)[k + 2]};
            // Every second triangle of a strip runs the other way round, and the swap gives them
            // all the same winding. The strip 0 1 2 3 yields 0 1 2 and then 1 3 2.
            if (k % 2) std::swap(i[1], i[2]);
            if (i[0] == i[1] || i[1] == i[2] || i[0] == i[2]) continue;
            const float* p[3] = {g.vBranchVertices[i[0]].afPos, g.vBranchVertices[i[1]].afPos,
                                 g.vBranchVertices[i[2]].afPos};
            bool tiny = false;
            for (int e = 0; e < 3; ++e) {
                const float* a = p[e];
                const float* b = p[(e + 1) % 3];
                const float d2 =
                    (a[0] - b[0]) * (a[0] - b[0]) + (a[1] - b[1]) * (a[1] - b[1]) + (a[2] - b[2]) * (a[2] - b[2]);
                // The distance is squared, so one edge of length 0.01 or less drops the triangle.
                tiny = tiny || d2 <= 0.0001f;
            }
            if (tiny) continue;
            for (const float* c : p) m_vCollisionTriangles.insert(m_vCollisionTriangles.end(), c, c + 3);
        }
    }

    // Leaf sphere from the leaf-card bounds: centre, smallest half-extent.
    m_fLeafRadius = 0.0f;
    if (!g.vLeafLevels.empty() && !g.vLeafLevels[0].empty()) {
        float lo[3] = {1e30f, 1e30f, 1e30f}, hi[3] = {-1e30f, -1e30f, -1e30f};
        for (const auto& leaf : g.vLeafLevels[0])
            for (int i = 0; i < 3; ++i) {
                lo[i] = std::min(lo[i], leaf.afPos[i]);
                hi[i] = std::max(hi[i], leaf.afPos[i]);
            }
        for (int i = 0; i < 3; ++i) m_afLeafCentre[i] = 0.5f * (lo[i] + hi[i]);
        // The smallest extent keeps the sphere inside the box: extents of 6, 4 and 5 give a radius
        // of 2. Without leaves the radius stays 0.
        m_fLeafRadius = 0.5f * std::min({hi[0] - lo[0], hi[1] - lo[1], hi[2] - lo[2]});
    }

    // Billboard corners: width and height of the image round the trunk's foot.
    m_iNumImages = g.xBillboard.iNumImages;
    m_vImageRects = g.xBillboard.vTexCoords;
    const float w = g.xBillboard.fWidth, h = g.xBillboard.fHeight;
    const float corners[4][2] = {{0.5f, 1.0f}, {-0.5f, 1.0f}, {-0.5f, 0.0f}, {0.5f, 0.0f}};
    const float tex[4][2] = {{1, 0}, {0, 0}, {0, 1}, {1, 1}};
    for (int j = 0; j < 4; ++j) {
        float* c = m_aafCorners[j];
        std::fill(c, c + 10, 0.0f);
        // The ten floats follow the layout of BillboardVertex, with position and yaw left at zero.
        // For width 4 and height 10, corner 0 gets the offset (2, 10) and the texture coordinate
        // (1, 0).
        c[3] = float(j);
        c[4] = corners[j][0] * w;
        c[5] = corners[j][1] * h;
        c[7] = tex[j][0];
        c[8] = tex[j][1];
        c[9] = 0.0f;
    }
    m_afLeafAngleScalars[0] = g.afLeafAngleScalars[0];
    m_afLeafAngleScalars[1] = g.afLeafAngleScalars[1];
    DeleteTransientData();
    return true;
}

} // namespace VZR
