// The contact manifold of one ordered pair of bodies (A, B): up to four points kept from step
// to step. The collision handlers add points (AddPoint); before it solves, the solver refreshes
// the record (Refresh), which recomputes the points from the bodies' current placements, wakes
// the bodies and drops the points that no longer hold.
//
// Owner: the physics world's contact list (or a probe's temporary list). The bodies are
// borrowed. Units: world units. Main thread only.
#pragma once

#include "physics/VZ_ContactPoint.h"

namespace VZR {
class VZ_RigidBody;

class VZ_Contact {
public:
    static constexpr int kMaxPoints = 4;

    // No points, the solver's tangent blocks of all four slots zeroed, the bodies stored.
    void Reset(VZ_RigidBody* pxA, VZ_RigidBody* pxB);

    // A point reported by a handler: vPoint on B, the normal from B towards A, the separation
    // along it; the point on A is vPoint + normal * separation. A stored point within 0.02 (in
    // A's frame) is replaced, keeping its normal impulse; otherwise the point is appended, or
    // replaces the slot that keeps the widest spread when all four are in use.
    void AddPoint(VZ_RigidBody* pxA, VZ_RigidBody* pxB, const VZ_Vector3& vPoint, const VZ_Vector3& vNormal,
                  float fSeparation, DWORD dwFeature);
    // Index of the stored point nearest the candidate's local point on A, counting only squared
    // distances below 0.0004; -1 when none.
    int FindNearPoint(const VZ_ContactPoint& xCandidate) const;
    // Slot to overwrite when all four are in use.
    int ChooseReplacement(const VZ_ContactPoint& xCandidate) const;
    // The last point moves into the slot.
    void RemovePoint(int iIndex);
    // Removes every point with that feature, last to first.
    void RemovePointsWithFeature(DWORD dwFeature);
    // Wakes the bodies, drops every point when both sleep, recomputes world points and
    // separations, removes points that drifted apart.
    void Refresh();

    // Clears the side of the record that names the body (a probe body about to be destroyed).
    void ForgetBody(const VZ_RigidBody* pxBody)
    {
        if (m_pxBodyA == pxBody) m_pxBodyA = nullptr;
        if (m_pxBodyB == pxBody) m_pxBodyB = nullptr;
    }

    int GetPointCount() const { return m_iPointCount; }
    VZ_ContactPoint& GetPoint(int i) { return m_axPoints[i]; }
    const VZ_ContactPoint& GetPoint(int i) const { return m_axPoints[i]; }
    VZ_RigidBody* GetBodyA() const { return m_pxBodyA; }
    VZ_RigidBody* GetBodyB() const { return m_pxBodyB; }

private:
    VZ_ContactPoint m_axPoints[kMaxPoints];
    int m_iPointCount = 0;
    VZ_RigidBody* m_pxBodyA = nullptr;
    VZ_RigidBody* m_pxBodyB = nullptr;
};
}  // namespace VZR
