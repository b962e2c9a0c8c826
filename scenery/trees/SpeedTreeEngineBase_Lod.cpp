/*
 * Sets the detail level of the tree instances in a list and turns those flagged as billboards into
 * quads. Levels come from the distance to the camera, from one value for all, from three nested
 * boxes, or from the distance to the hole line with limits on how many trees get each level. The
 * box and line methods rebuild the quads themselves and set m_uiRegionLod to 1. The camera and
 * single-value methods set it to 0 and leave the quads alone, so their caller has to run
 * BuildBillboardGeometry when it needs quads that match the list.
 */
#include <algorithm>
#include <cmath>

#include "scenery/trees/SpeedTreeEngineBase.h"
#include "scenery/trees/SpeedTreeInstance.h"
#include "scenery/trees/SpeedTreeObject.h"
#include "scenery/trees/VZ_SpeedTreeBaseBuffer.h"

namespace VZR {

namespace {

// Boxes that only touch count as overlapping. A default Box, with its minimum at 1e30 and maximum
// at -1e30, overlaps no tree of ordinary coordinates.
bool OverlapsXZ(const SpeedTreeInstance& t, const SpeedTreeEngineBase::Box& b)
{
    const VZ_AABB& own = t.GetOwnBounds();
    return !(own.m_vMin.x > b.afMax[0] || own.m_vMin.z > b.afMax[2] || own.m_vMax.x < b.afMin[0] ||
             own.m_vMax.z < b.afMin[2]);
}

// x-z distance from p to the polyline; a huge value without a line.
float DistanceToLine(const std::vector<D3DXVECTOR3>& line, float px, float pz)
{
    float best = 1e30f;
    // A single point has no segment, so the loop below would leave the huge value.
    if (line.size() == 1) return std::hypot(px - line[0].x, pz - line[0].z);
    for (size_t i = 0; i + 1 < line.size(); ++i) {
        const float ax = line[i].x, az = line[i].z;
        const float dx = line[i + 1].x - ax, dz = line[i + 1].z - az;
        const float len2 = dx * dx + dz * dz;
        // Where the nearest point lies along the segment, 0 at its start and 1 at its end; a
        // segment of no length uses its start and avoids dividing by zero. From (0, 0) to (10, 0)
        // with p at (13, 4), t is 1.3, clamped to 1, and the distance is 5.
        float t = len2 > 0.0f ? ((px - ax) * dx + (pz - az) * dz) / len2 : 0.0f;
        t = std::clamp(t, 0.0f, 1.0f);
        best = std::min(best, std::hypot(px - (ax + t * dx), pz - (az + t * dz)));
    }
    return best;
}

}  // namespace

void SpeedTreeEngineBase::ComputeLods(const float* pCameraPosition, int n, float fFieldOfView)
{
    m_uiRegionLod = 0;
    if (n < 0 || n >= SpeedTreeObject::kNumLists) return;
    // Scales distance by the field of view against 60 degrees: at 30 degrees a tree 420 away
    // counts as 210 away and keeps more detail.
    const float k = fFieldOfView / 1.0471976f;
    // Trees drawn through list 5 never fall below half detail, however far away.
    const float floor = n == 5 ? 0.5f : 0.0f;
    const float span = m_fLodFar - m_fLodNear;
    for (auto& m : m_xModels) {
        auto& list = m.second->m_axLists[n];
        for (int i = 0; i < list.iCount; ++i) {
            SpeedTreeInstance* t = list.vItems[size_t(i)];
            const VZ_Vector3& p = t->GetPosition();
            const float dx = p.x - pCameraPosition[0];
            const float dy = p.y - pCameraPosition[1];
            const float dz = p.z - pCameraPosition[2];
            const float d = std::sqrt(dx * dx + dy * dy + dz * dz) * k;
            // Falls in a straight line from 1 at the near distance to 0 at the far one: with 20
            // and 400, a distance of 210 gives 0.5. When both are equal it becomes a switch at
            // that distance.
            float lod = span != 0.0f ? 1.0f - (d - m_fLodNear) / span : (d <= m_fLodNear ? 1.0f : 0.0f);
            lod = std::min(1.0f, std::max(floor, lod));
            t->SetLod(lod);
            t->m_iLodStamp = m_iFrameCounter;
        }
    }
}

// Reaches list 0 only; the grass trees of list 1 keep their levels.
void SpeedTreeEngineBase::SetAllInstancesLod(float x)
{
    m_uiRegionLod = 0;
    for (auto& m : m_xModels) {
        auto& list = m.second->m_axLists[0];
        for (int i = 0; i < list.iCount; ++i) {
            list.vItems[size_t(i)]->SetLod(x);
            list.vItems[size_t(i)]->m_iLodStamp = m_iFrameCounter;
        }
    }
}

void SpeedTreeEngineBase::CullAndBatch(float x, const Box& xInner, const Box& xMiddle, const Box& xOuter, int n)
{
    if (n < 0 || n >= SpeedTreeObject::kNumLists) return;
    for (auto& m : m_xModels) {
        auto& list = m.second->m_axLists[n];
        for (int i = 0; i < list.iCount; ++i) {
            SpeedTreeInstance* t = list.vItems[size_t(i)];
            float lod = 0.0f;
            // The tests are nested, so a tree in the inner box but outside the middle one still
            // gets 0.33 of x. With x = 1 the levels are 0 outside, then 0.33, 0.66 and 1 going
            // inwards.
            if (OverlapsXZ(*t, xOuter)) {
                lod = 0.33f * x;
                if (!xMiddle.IsEmpty() && OverlapsXZ(*t, xMiddle)) {
                    lod = 0.66f * x;
                    if (!xInner.IsEmpty() && OverlapsXZ(*t, xInner)) lod = x;
                }
            }
            t->SetLod(lod);
        }
    }
    // Runs after the loop so that the quads follow the billboard flags as they stand once every
    // level is set.
    BuildBillboardGeometry(n);
    m_uiRegionLod = 1;
}

void SpeedTreeEngineBase::FilterLists(float x, const std::vector<D3DXVECTOR3>& vLine, float fNear, float fMiddle,
                                      const std::vector<Box>& vItems, int iFull, int iMiddle, int iBudget, int n)
{
    if (n < 0 || n >= SpeedTreeObject::kNumLists) return;
    struct Entry {
        SpeedTreeInstance* p;
        float e;
    };
    std::vector<Entry> nearGroup, middleGroup, farGroup;
    for (auto& m : m_xModels) {
        auto& list = m.second->m_axLists[n];
        for (int i = 0; i < list.iCount; ++i) {
            SpeedTreeInstance* t = list.vItems[size_t(i)];
            const VZ_AABB& own = t->GetOwnBounds();
            const float hx = 0.5f * (own.m_vMax.x - own.m_vMin.x);
            const float hy = 0.5f * (own.m_vMax.y - own.m_vMin.y);
            const float hz = 0.5f * (own.m_vMax.z - own.m_vMin.z);
            const float radius = std::sqrt(hx * hx + hy * hy + hz * hz);
            // Distance from the line to the edge of the tree, taken as a sphere around half the
            // diagonal of its bounds; it is negative when the line passes through that sphere.
            // Without a line it is huge, and only the items can bring a tree closer.
            const float e = DistanceToLine(vLine, t->GetPosition().x, t->GetPosition().z) - radius;
            bool onItem = false, nearItem = false;
            for (const Box& b : vItems) {
                onItem = onItem || OverlapsXZ(*t, b);
                const float cx = 0.5f * (b.afMin[0] + b.afMax[0]), cz = 0.5f * (b.afMin[2] + b.afMax[2]);
                nearItem = nearItem || std::hypot(t->GetPosition().x - cx, t->GetPosition().z - cz) < fMiddle;
            }
            // Touching an item's box is enough for the near group at any distance from the line.
            // The middle group also takes trees whose position is within fMiddle of an item's
            // centre, with no allowance for their size.
            if (onItem || e <= fNear) nearGroup.push_back({t, e});
            else if (e < fMiddle || nearItem) middleGroup.push_back({t, e});
            else farGroup.push_back({t, e});
        }
    }
    const auto byE = [](const Entry& a, const Entry& b) { return a.e < b.e; };
    // Fills the places the near group leaves free. With limits of 10, 20 and 30 and 45 near trees,
    // 15 middle ones move up. The sum is signed, so an overfull near group gives a negative
    // number, clamped to 0; its own trees are never dropped.
    const long promote =
        std::clamp(long(iBudget) + iFull + iMiddle - long(nearGroup.size()), 0L, long(middleGroup.size()));
    // Sorted before the split so that the closest are promoted; the stable sort keeps trees at
    // equal distance in list order.
    std::stable_sort(middleGroup.begin(), middleGroup.end(), byE);
    nearGroup.insert(nearGroup.end(), middleGroup.begin(), middleGroup.begin() + promote);
    farGroup.insert(farGroup.end(), middleGroup.begin() + promote, middleGroup.end());
    // Sorted again because the promoted trees were added at the end, and a tree on an item may be
    // farther from the line than they are.
    std::stable_sort(nearGroup.begin(), nearGroup.end(), byE);
    for (size_t i = 0; i < nearGroup.size(); ++i) {
        // Goes by rank, not distance: with iFull 10 and iMiddle 20, the first ten get x, the next
        // twenty 0.66 of it and the rest 0.33.
        const float lod = long(i) < iFull ? x : long(i) < long(iFull) + iMiddle ? 0.66f * x : 0.33f * x;
        nearGroup[i].p->SetLod(lod);
    }
    for (const Entry& f : farGroup) f.p->SetLod(0.0f);
    BuildBillboardGeometry(n);
    m_uiRegionLod = 1;
}

// Each model has one pair of billboard buffers, not one per list, so building for another list
// replaces the quads of the last.
void SpeedTreeEngineBase::BuildBillboardGeometry(int n)
{
    if (n < 0 || n >= SpeedTreeObject::kNumLists) return;
    for (auto& m : m_xModels) {
        SpeedTreeObject& model = *m.second;
        model.m_vBillboardVertices.clear();
        model.m_vBillboardIndices.clear();
        auto& list = model.m_axLists[n];
        int count = 0;
        for (int i = 0; i < list.iCount; ++i) count += list.vItems[size_t(i)]->m_iBillboard ? 1 : 0;
        model.m_vBillboardVertices.reserve(size_t(count) * 4);
        model.m_vBillboardIndices.reserve(size_t(count) * 6);
        for (int i = 0; i < list.iCount; ++i) {
            const SpeedTreeInstance* t = list.vItems[size_t(i)];
            if (!t->m_iBillboard) continue;
            // Index of this tree's first corner. The second tree starts at 4, and its two
            // triangles are 4, 5, 6 and 4, 6, 7.
            const uint32_t v = uint32_t(model.m_vBillboardVertices.size());
            for (int j = 0; j < 4; ++j) {
                const float* c = model.m_aafCorners[j];
                SpeedTreeObject::BillboardVertex bv{};
                const VZ_Vector3 raised = t->GetRaisedPosition();
                bv.afPos[0] = raised.x;
                bv.afPos[1] = raised.y;
                bv.afPos[2] = raised.z;
                // All four corners carry the same raised position; the corner number here and the
                // sizes and texture coordinates from its row tell them apart.
                bv.afPos[3] = float(j);
                bv.afSize[0] = c[4] * t->GetScale().x;
                bv.afSize[1] = c[5] * t->GetScale().x;
                bv.afSize[2] = t->GetRotationAngles().y;
                bv.afTex[0] = c[7], bv.afTex[1] = c[8], bv.afTex[2] = c[9];
                model.m_vBillboardVertices.push_back(bv);
            }
            const uint32_t idx[6] = {v, v + 1, v + 2, v, v + 2, v + 3};
            model.m_vBillboardIndices.insert(model.m_vBillboardIndices.end(), idx, idx + 6);
        }
    }
}

}  // namespace VZR
