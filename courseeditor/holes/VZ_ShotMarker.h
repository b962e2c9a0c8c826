// VZ_ShotMarker: the editor's handle of one aim point of a hole (its shot-marker record): a
// sphere that can be picked and moved in the editor, green, red while highlighted, white while
// selected; in play it is neither drawn nor picked. Its size follows its hole's length so that
// markers stay visible on long holes.
//
// Entity type 1022, kind 1008; rotation zero, uniform scale. Owner: the course's entity
// registry while the editor shows the course. Main thread.
#pragma once

#include "features/VZ_PlacedEntity.h"

namespace VZR {
class VZ_Course2;
class VZ_Hole;

class VZ_ShotMarker : public VZ_PlacedEntity {
public:
    static constexpr INT kKind = 1008;

    // fCourseRadius: the radius of the course area's box, for holes without a length.
    VZ_ShotMarker(VZ_EntityRegistry* pxRegistry, const VZ_Vector3& vPosition, VZ_Hole* pxHole,
                  float fCourseRadius = 0.0f);
    // 0.1 below 10 m, 4 above 200 m, linear between; without a hole or length 1 % of the
    // course's radius; always within 0.1 .. 4.
    float GetMarkerSize(float fCourseRadius) const;
    VZ_Hole* GetHole() const { return m_pxHole; }
    // The index of its hole's shot-marker record.
    INT m_iIndex = 0;

    // The editor's markers made afresh from every hole's records (the old ones deleted).
    static void MakeAll(VZ_Course2& xCourse);
    // Where the markers were moved goes back into their records.
    static void StoreAll(VZ_Course2& xCourse);
    static void DeleteAll(VZ_Course2& xCourse);
    // The colour by state: white selected, else red highlighted, else green.
    static void StateColour(DWORD dwFlags, float afOut[4]);

    void Render(DWORD dwFlags) override;
    // In the editor only: the sphere of radius s about the position.
    VZ_Entity* RayIntersect(const VZ_Vector3& vOrigin, const VZ_Vector3& vDirection, float* pfT, INT iFlag) override;

private:
    VZ_Hole* m_pxHole;  // not owned
};
}  // namespace VZR
