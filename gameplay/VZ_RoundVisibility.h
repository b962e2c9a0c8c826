// The round's visibility pass: which entities the frame draws and in which list, which water
// surfaces reflect. Each entity is tested at most once a frame, marked with the frame's mark
// byte (1..255, never 0) instead of clearing flags; when the mark wraps from 255 back to 1 the
// marks of every entity it was given are cleared first, so an entity last marked 255 frames
// ago is not taken as already seen.
//
// The lists are reused every frame (cleared, never shrunk), so nothing is allocated once they
// have grown. Owner: the round controller. Main thread.
#pragma once

#include <algorithm>
#include <vector>

#include "VZTypes.h"
#include "foundation/VZ_AABB.h"
#include "foundation/VZ_Entity.h"
#include "foundation/VZ_EntityList.h"

namespace VZR {

class VZ_RoundVisibility {
public:
    static constexpr size_t kLateReserve = 32;

    // Lists sized for a course's trees and the application's entities.
    void Reserve(size_t uEntities);
    // Empties the lists and the water surfaces, keeping their storage.
    void BeginFrame();
    // The next frame mark; at the wrap the marks of `everyone` are cleared (each entity list
    // the pass walks, in turn).
    BYTE AdvanceMark(const std::vector<VZ_Entity*>* const* ppxLists, size_t uLists);
    BYTE GetMark() const { return m_uMark; }
    void SetMark(BYTE uMark) { m_uMark = uMark; }

    // Tests the entities not yet marked this frame: a visible one goes to the late list when
    // late(entity) says so, else to the first list. Water entities always go to the first
    // list and add their surface (surfaceOf(entity), null for none) once.
    template <class Visible, class Late>
    void Gather(const std::vector<VZ_Entity*>& xEntities, Visible visible, Late late)
    {
        ForNewlyVisible(xEntities, visible, [&](VZ_Entity* e) { (late(e) ? m_xLate : m_xFirst).push_back(e); });
    }
    template <class Visible, class SurfaceOf>
    void GatherWater(const std::vector<VZ_Entity*>& xEntities, Visible visible, SurfaceOf surfaceOf)
    {
        ForNewlyVisible(xEntities, visible, [&](VZ_Entity* e) {
            m_xFirst.push_back(e);
            AddWaterSurface(surfaceOf(e));
        });
    }
    // Appended unless already there.
    void AddWaterSurface(void* pxSurface);
    // A query's answer appended to the late or the second list.
    void AppendLate(const VZ_EntityList& xFound) { m_xLate.insert(m_xLate.end(), xFound.begin(), xFound.end()); }
    void AppendSecond(const VZ_EntityList& xFound) { m_xSecond.insert(m_xSecond.end(), xFound.begin(), xFound.end()); }
    // The late list, farthest from the eye first (squared distances, strictly compared).
    void SortLateFarthestFirst(const VZ_Vector3& vEye);

    const std::vector<VZ_Entity*>& GetFirst() const { return m_xFirst; }
    const std::vector<VZ_Entity*>& GetSecond() const { return m_xSecond; }
    const std::vector<VZ_Entity*>& GetLate() const { return m_xLate; }
    std::vector<VZ_Entity*>& Second() { return m_xSecond; }
    const std::vector<void*>& GetWaterSurfaces() const { return m_xWater; }
    // Everything emptied and released (the round's end).
    void Release();

private:
    // Calls take(e) for each shown entity not yet marked this frame that is visible, marking it.
    template <class Visible, class Take>
    void ForNewlyVisible(const std::vector<VZ_Entity*>& xEntities, Visible visible, Take take)
    {
        for (VZ_Entity* e : xEntities) {
            if (e->IsHidden() || e->GetQueryMark(VZ_QUERY_MARK_VISIBLE) == m_uMark) continue;
            if (!visible(e->GetBounds())) continue;
            e->SetQueryMark(VZ_QUERY_MARK_VISIBLE, m_uMark);
            take(e);
        }
    }

    BYTE m_uMark = 0;
    std::vector<VZ_Entity*> m_xFirst;
    std::vector<VZ_Entity*> m_xSecond;
    std::vector<VZ_Entity*> m_xLate;
    std::vector<void*> m_xWater;
};

}  // namespace VZR
