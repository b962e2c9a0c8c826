/*
 * Steps the frame's mark byte and empties, orders and releases the lists the header's gather
 * templates fill. For a new frame, BeginFrame and AdvanceMark must precede gathering, or old
 * entries stay listed and marked entities are skipped.
 */
#include "gameplay/VZ_RoundVisibility.h"

namespace VZR {

void VZ_RoundVisibility::Reserve(size_t uEntities)
{
    m_xFirst.reserve(uEntities);
    m_xSecond.reserve(uEntities);
    m_xLate.reserve(std::max(uEntities, kLateReserve));
    m_xWater.reserve(kLateReserve);
}

void VZ_RoundVisibility::BeginFrame()
{
    m_xFirst.clear();
    m_xSecond.clear();
    m_xLate.clear();
    m_xWater.clear();
}

BYTE VZ_RoundVisibility::AdvanceMark(const std::vector<VZ_Entity*>* const* ppxLists, size_t uLists)
{
    // From 254 the next two calls return 255, then 1. Clearing to 0 works because 0 is never
    // returned here.
    if (m_uMark == 255) {
        for (size_t i = 0; i < uLists; ++i)
            for (VZ_Entity* e : *ppxLists[i]) e->SetQueryMark(VZ_QUERY_MARK_VISIBLE, 0);
        m_uMark = 1;
    } else {
        ++m_uMark;
    }
    return m_uMark;
}

void VZ_RoundVisibility::AddWaterSurface(void* pxSurface)
{
    if (pxSurface && std::find(m_xWater.begin(), m_xWater.end(), pxSurface) == m_xWater.end())
        m_xWater.push_back(pxSurface);
}

void VZ_RoundVisibility::SortLateFarthestFirst(const VZ_Vector3& vEye)
{
    // Entities at equal distance may come out in either order.
    std::sort(m_xLate.begin(), m_xLate.end(), [&vEye](VZ_Entity* a, VZ_Entity* b) {
        return (a->GetPosition() - vEye).LengthSquared() > (b->GetPosition() - vEye).LengthSquared();
    });
}

void VZ_RoundVisibility::Release()
{
    m_xFirst = {};
    m_xSecond = {};
    m_xLate = {};
    m_xWater = {};
}

}  // namespace VZR
