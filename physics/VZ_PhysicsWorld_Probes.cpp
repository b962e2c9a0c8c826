// The operations of the physics world that look at one body at a time: sweeps for continuous
// collision, what a body or a sphere touches now, the rest prediction and the free flight.
// All lengths in world units except where metres are named.
#include <cmath>
#include <memory>

#include "foundation/VZ_EntityQuadTree.h"
#include "physics/VZ_BodyFrame.h"
#include "physics/VZ_CapsuleShape.h"
#include "physics/VZ_CollisionHandlerSet.h"
#include "physics/VZ_CollisionShape.h"
#include "physics/VZ_PhysicsMaths.h"
#include "physics/VZ_PhysicsWorld.h"
#include "physics/VZ_RigidBody.h"
#include "physics/VZ_SphereShape.h"

namespace VZR {
namespace {
constexpr int kAreaCheckSteps = 20;
// The margin lets a body dip a little below the area without ending the prediction: with the
// bottom at 5 m, the walk stops only once the body is under 4 m.
constexpr float kAreaDrop = 1.0f;  // metres below the area's bottom
}  // namespace

// Each axis is ordered on its own, so the move may run in any direction: from x = 3 to x = 1 with
// radius 0.5 the box spans 0.5 to 3.5.
VZ_AABB VZ_PhysicsWorld::SegmentBounds(const VZ_Vector3& vFrom, const VZ_Vector3& vTo, float fRadius)
{
    VZ_AABB xBox;
    for (int i = 0; i < 3; ++i) {
        xBox.m_vMin[i] = (vFrom[i] < vTo[i] ? vFrom[i] : vTo[i]) - fRadius;
        xBox.m_vMax[i] = (vFrom[i] > vTo[i] ? vFrom[i] : vTo[i]) + fRadius;
    }
    return xBox;
}

// The order matters to the callers: SweepTest reads the candidate from the first place, so it must
// gather with bBodyFirst false.
void VZ_PhysicsWorld::AddCandidatePair(VZ_RigidBody* pxCandidate, VZ_RigidBody* pxBody, bool bBodyFirst)
{
    if (bBodyFirst) AddPair(pxBody, pxCandidate);
    else AddPair(pxCandidate, pxBody);
}

void VZ_PhysicsWorld::GatherCandidates(VZ_RigidBody* pxBody, const VZ_AABB& xBox, bool bBodyFirst)
{
    // The world has one pair array, and gathering overwrites it. Callers must finish with the
    // pairs of one gather before anything starts another.
    m_xPairs.Reset();
    const auto bQualifies = [&](VZ_RigidBody* pxOther) {
        return pxOther != nullptr && pxOther != pxBody && !pxOther->HasBodyFlag(VZ_BODY_DISABLED) &&
               pxOther->GetWorldBox().Overlaps(xBox);
    };
    if (m_pxSpatialIndex == nullptr) {
        for (VZ_RigidBody* pxOther : m_apxBodies)
            if (bQualifies(pxOther)) AddCandidatePair(pxOther, pxBody, bBodyFirst);
        return;
    }
    // With an index the full body list is not consulted, so a body in neither the index nor this
    // list is not found.
    for (VZ_RigidBody* pxOther : m_apxAlwaysTested)
        if (bQualifies(pxOther)) AddCandidatePair(pxOther, pxBody, bBodyFirst);
    QueryIndex(xBox);
    for (int i = 0; i < m_xIndexResults.Count(); ++i) {
        VZ_Entity* pxEntity = m_xIndexResults[i];
        // The return value of IsPlaced serves as the number of bodies to ask for, so an entity
        // that gives 0 is skipped. A null body is dropped by bQualifies.
        for (INT j = 0; j < pxEntity->IsPlaced(); ++j) {
            VZ_RigidBody* pxOther = pxEntity->GetRigidBody(j);
            if (bQualifies(pxOther)) AddCandidatePair(pxOther, pxBody, bBodyFirst);
        }
    }
}

// The caller must set pxHit's fraction beforehand, normally to 1e30. Because a later hit is not
// written, several sweeps can share one record and leave the earliest touch in it; a return of 1
// therefore does not mean that this call changed the record.
INT VZ_PhysicsWorld::SweepTest(VZ_RigidBody* pxBody, const VZ_Vector3& vFrom, const VZ_Vector3& vTo, float fRadius,
                               VZ_SweptHit* pxHit)
{
    const VZ_Vector3 d = vTo - vFrom;
    const float fLengthSq = d.LengthSquared();
    // Moves under a hundredth of the radius are skipped: for radius 2, anything shorter than 0.02.
    // With radius 0 this limit is 0 and stops nothing, and a NaN length also passes the
    // comparison, hence the second test.
    const float fShortest = 0.01f * fRadius;
    if (fLengthSq < fShortest * fShortest) return 0;  // too short to sweep
    if (!(fLengthSq > 0.0f) || !std::isfinite(fLengthSq) || !std::isfinite(fRadius))
        return 0;  // a zero-length or non-finite move has no first touch

    // The box covers the whole path, so a body lying between the two ends is found even when
    // neither end overlaps it.
    GatherCandidates(pxBody, SegmentBounds(vFrom, vTo, fRadius), false);
    if (m_xPairs.IsEmpty()) return 0;

    const float L = SquareRoot(fLengthSq);
    // The last two arguments are 1% of the radius and the radius itself, as fractions of the move:
    // radius 2 over a length of 10 gives 0.002 and 0.2.
    m_xSweepTest.SetMove(vFrom, vTo, fRadius, 0.01f * fRadius / L, fRadius / L);
    INT iAnyHit = 0;
    for (int i = 0; i < m_xPairs.Count(); ++i) {
        VZ_SweptHit xScratch;
        xScratch.m_fFraction = 1e30f;
        if (!m_xSweepTest.TestBody(m_xPairs[i].m_pxFirst, xScratch)) continue;
        iAnyHit = 1;
        if (xScratch.m_fFraction < pxHit->m_fFraction) *pxHit = xScratch;
    }
    return iAnyHit;
}

// Relies on SavePrevious having run at the start of the substep, since the path swept is from the
// previous state to the present one. The part of the substep after the touch is not simulated
// here.
INT VZ_PhysicsWorld::SweepBackToImpact(VZ_RigidBody* pxBody)
{
    const VZ_CollisionShape* pxShape = pxBody->GetShape();
    if (pxShape == nullptr) return 0;
    VZ_SweptHit xHit;
    xHit.m_fFraction = 1e30f;
    if (pxShape->GetType() == VZ_SHAPE_CAPSULE) {
        const VZ_CapsuleShape* pxCapsule = static_cast<const VZ_CapsuleShape*>(pxShape);
        VZ_Vector3 vPrevSecond, vPrevFirst, vSecond, vFirst;
        // A capsule is swept as two spheres, one at each end, along straight lines between their
        // old and new places. Both sweeps share xHit, so the earlier touch decides.
        pxCapsule->GetEndPoints(pxBody->GetPreviousPosition(), pxBody->GetPreviousOrientation(), vPrevSecond,
                                vPrevFirst);
        pxCapsule->GetEndPoints(pxBody->GetPositionActual(), pxBody->GetOrientation(), vSecond, vFirst);
        const float r = pxCapsule->GetRadius();
        const INT iHitSecond = SweepTest(pxBody, vPrevSecond, vSecond, r, &xHit);
        const INT iHitFirst = SweepTest(pxBody, vPrevFirst, vFirst, r, &xHit);
        if (iHitSecond == 0 && iHitFirst == 0) return 0;
    } else {
        // Any other shape is swept as a point at its position.
        const float r =
            pxShape->GetType() == VZ_SHAPE_SPHERE ? static_cast<const VZ_SphereShape*>(pxShape)->GetRadius() : 0.0f;
        if (SweepTest(pxBody, pxBody->GetPreviousPosition(), pxBody->GetPositionActual(), r, &xHit) == 0) return 0;
    }
    if (xHit.m_fFraction == 1e30f) return 0;

    const float t = xHit.m_fFraction;
    const VZ_Vector3 vLinear = pxBody->GetLinearVelocity();
    const VZ_Vector3 vAngular = pxBody->GetAngularVelocity();
    const VZ_Vector3 vPrevLinear = pxBody->GetPreviousLinearVelocity();
    const VZ_Vector3 vPrevAngular = pxBody->GetPreviousAngularVelocity();
    const VZ_Vector3 vPrevPosition = pxBody->GetPreviousPosition();

    // The fraction blends old and new state: from 10 to 14 with t = 0.25 the body is put at 11.
    // Orientation and velocities below use the same t, so the whole state belongs to one moment.
    pxBody->SetPositionActual(vPrevPosition + (pxBody->GetPositionActual() - vPrevPosition) * t, 0);
    VZ_Quaternion qPrevious;
    VZ_Quaternion qNow;
    QuaternionRotationMatrix(qPrevious, pxBody->GetPreviousOrientation());
    QuaternionSlerp(qNow, qPrevious, pxBody->GetOrientationQuaternion(), t);
    VZ_Matrix xOrientation;
    MatrixRotationQuaternion(xOrientation, qNow);
    pxBody->SetOrientation(xOrientation);

    const VZ_Vector3 vLinearAt = vPrevLinear + (vLinear - vPrevLinear) * t;
    const VZ_Vector3 vAngularAt = vPrevAngular + (vAngular - vPrevAngular) * t;
    pxBody->WriteLinearVelocity(vLinearAt);
    // The previous velocities take the impact values too, so no difference from before the touch
    // remains between the two states.
    pxBody->WritePreviousLinearVelocity(vLinearAt);
    pxBody->WriteAngularVelocity(vAngularAt);
    pxBody->WritePreviousAngularVelocity(vAngularAt);
    return 1;
}

INT VZ_PhysicsWorld::CollideBodyWithWorld(VZ_RigidBody* pxBody, std::list<VZ_Contact>* pxList)
{
    // Starts a new pass, so that surface values the bodies kept under the old count are not
    // reused.
    ++m_uPasses;
    pxBody->ClearContactCount();
    if (pxBody->GetShape() == nullptr) return 0;
    // The candidates are chosen by this box, so it must match the body's present position first.
    pxBody->UpdateWorldBounds();
    GatherCandidates(pxBody, pxBody->GetWorldBox(), false);
    if (m_xPairs.IsEmpty()) return 0;

    // The handlers write into a scratch world of scale 1, so that nothing lands in this one.
    const std::unique_ptr<VZ_PhysicsWorld> pxScratch = std::make_unique<VZ_PhysicsWorld>(1.0f);
    for (int i = 0; i < m_xPairs.Count(); ++i) pxScratch->Dispatch(m_xPairs[i]);
    if (pxScratch->m_xContacts.empty()) return 0;

    for (VZ_Contact& xContact : pxScratch->m_xContacts) {
        VZ_RigidBody* A = xContact.GetBodyA();
        VZ_RigidBody* B = xContact.GetBodyB();
        for (int i = 0; i < xContact.GetPointCount(); ++i) {
            VZ_ContactPoint& x = xContact.GetPoint(i);
            x.m_vWorldA = PointToWorld(x.m_vLocalA, A->GetPositionActual(), A->GetOrientation());
            x.m_vWorldB = PointToWorld(x.m_vLocalB, B->GetPositionActual(), B->GetOrientation());
            // Measured along the normal from B's point to A's: negative means the bodies overlap,
            // which is how the solver reads it.
            x.m_fSeparation = DotVector3(x.m_vNormal, x.m_vWorldA - x.m_vWorldB);
            float fNormalSpeed = 0.0f;
            SetUpNormal(x, A, B, &fNormalSpeed);
            if (fNormalSpeed > 0.0f) {
                x.m_fTargetVelocity = fNormalSpeed;
            } else {
                const float eA = A->GetRestitution(B, x);
                const float eB = B->GetRestitution(A, x);
                // Speeds between half the scale and the scale fade the bounce in. At scale 100, a
                // normal speed of -80 and a restitution product of 0.5, the fade is 0.6 and the
                // target 80 * 0.3 * 0.99 = 23.76.
                x.m_fTargetVelocity = TargetVelocity(fNormalSpeed, eA * eB);  // this world's window
            }
            // The probed body can be on either side of a contact. Only it is told; the last
            // argument is 1 for side A and 0 for side B, as in the solver.
            if (A == pxBody) A->RecordContact(B, x, fNormalSpeed, 1);
            else B->RecordContact(A, x, fNormalSpeed, 0);
        }
    }
    // Counted before the splice, which moves the records out and leaves the scratch list empty.
    const INT iCount = static_cast<INT>(pxScratch->m_xContacts.size());
    if (pxList != nullptr) pxList->splice(pxList->end(), pxScratch->m_xContacts);
    return iCount;
}

// The probe is never added to the world's lists. At scale 100 a radius of 0.02 m becomes 2 world
// units. If the position is refused, the result is 0 and pxList is untouched.
INT VZ_PhysicsWorld::SphereTest(const VZ_Vector3& vCentreMetres, float fRadiusMetres, std::list<VZ_Contact>* pxList)
{
    VZ_RigidBody xProbe(nullptr, "[Temp] SphereTest");
    xProbe.SetShape(new VZ_SphereShape(fRadiusMetres * m_fScale));
    xProbe.SetMass(1.0f, 1);
    if (!xProbe.SetPositionActual(vCentreMetres * m_fScale, 1)) return 0;
    // A list of its own keeps ForgetBody away from contacts the caller already had in pxList.
    std::list<VZ_Contact> xFound;
    const INT iCount = CollideBodyWithWorld(&xProbe, &xFound);
    if (pxList != nullptr) {
        // The probe dies here: the contacts handed back must not point at it.
        for (VZ_Contact& xContact : xFound) xContact.ForgetBody(&xProbe);
        pxList->splice(pxList->end(), xFound);
    }
    return iCount;
}

// Works on the body itself and does not restore it, so a caller that needs the old state must save
// it. The contacts go into this world's own list. The position is handed back however the loop
// ended, with no sign of whether the body came to rest.
void VZ_PhysicsWorld::PredictRest(VZ_RigidBody* pxBody, VZ_Vector3* pvRestMetres, INT iSweep, const VZ_AABB* pxArea,
                                  float fMaxTime)
{
    // Once is enough: the loop integrates no body but this one.
    UpdateDynamicBounds();
    float fElapsed = 0.0f;
    int iCountdown = kAreaCheckSteps;
    for (int iStep = 0; iStep < kMaxProbeSteps; ++iStep) {
        // Written as a negated comparison so that a NaN time limit also stops at once, as zero or
        // a negative one does.
        if (pxBody->IsStaticOrAsleep() != 0 || !(fElapsed < fMaxTime)) break;
        pxBody->SavePrevious();
        // Gravity goes into the velocity before the contacts are solved, so the solver can cancel
        // it at a supporting surface before Integrate moves the body.
        pxBody->ApplyGravity(m_fStep, &m_vGravity);
        pxBody->IntegrateVelocity(m_fStep);
        pxBody->ClearContactCount();
        pxBody->UpdateWorldBounds();

        GatherCandidates(pxBody, pxBody->GetWorldBox(), true);
        DispatchPairs();
        SolveContacts(m_fStep);
        DropEmptyContacts();

        pxBody->Integrate(m_fStep);
        pxBody->CheckRest(m_fStep);
        pxBody->UpdateWorldBounds();
        // A body that CheckRest has just put to sleep stays where it is.
        if (iSweep != 0 && pxBody->GetMotionType() != VZ_MOTION_ASLEEP) SweepBackToImpact(pxBody);

        if (--iCountdown == 0) {
            const VZ_Vector3& p = pxBody->GetPositionMetres();
            if (pxArea != nullptr && (!pxArea->ContainsXZ(p) || p.y < pxArea->m_vMin.y - kAreaDrop)) break;
            iCountdown = kAreaCheckSteps;
        }
        fElapsed += m_fStep;
    }
    *pvRestMetres = pxBody->GetPositionMetres();
}

// No pairs are gathered and nothing is solved, so the body passes through everything. Falling
// asleep does not end the loop; only the callback or the time does.
void VZ_PhysicsWorld::SimulateAlone(VZ_RigidBody* pxBody, SimulateCallback pfnCallback, bool bFromOrigin)
{
    // Tested first, so a call without a callback leaves the contacts and the body alone.
    if (pfnCallback == nullptr) return;
    UpdateDynamicBounds();
    ClearContacts();
    if (bFromOrigin) pxBody->SetPositionActual(VZ_Vector3(0.0f, 0.0f, 0.0f), 1);
    float fElapsed = 0.0f;
    // The test is at the end, so the callback runs at least once.
    do {
        pxBody->SavePrevious();
        pxBody->ApplyGravity(m_fStep, &m_vGravity);
        pxBody->IntegrateVelocity(m_fStep);
        pxBody->ClearContactCount();
        pxBody->UpdateWorldBounds();
        pxBody->Integrate(m_fStep);
        pxBody->CheckRest(m_fStep);
        pxBody->UpdateWorldBounds();
        fElapsed += m_fStep;
        // Called after the bounds update, so the callback sees a box that matches the new
        // position.
        if (pfnCallback(pxBody) == 0) return;
    } while (fElapsed < kSimulateAloneTime);
}
}  // namespace VZR
