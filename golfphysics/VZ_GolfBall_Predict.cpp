// The flight and roll predictions the HUD and the computer golfer use: the ball's own flight
// to its first landing, and the rest point from a landing.
#include "physics/VZ_PhysicsWorld.h"
#include "golfphysics/VZ_GolfBall.h"
#include "terrain/VZ_QTNode.h"

namespace VZR {

INT VZ_GolfBall::FlightStep(VZ_RigidBody* pxBody)
{
    VZ_GolfBall& xBall = *static_cast<VZ_GolfBall*>(pxBody);
    const float s = xBall.WorldScale();
    const VZ_Vector3 vNow = xBall.GetPositionActual() * (1.0f / s);
    const VZ_Vector3 vVelocity = xBall.GetLinearVelocity() * (1.0f / s);
    const float h1 = vNow.y - kRadius - GroundHeight(vNow.x, vNow.z);
    // Coming down onto the ground (a ball that starts on it and rises is still leaving it).
    if (vVelocity.y < 0.0f && h1 <= 0.0f) {
        const VZ_Vector3& vPrevious = xBall.m_vFlightPrevious;
        const float h0 = vPrevious.y - kRadius - GroundHeight(vPrevious.x, vPrevious.z);
        const float f = h0 > 0.0f ? h0 / (h0 - h1) : 1.0f;
        xBall.m_vFlightLanding = vPrevious + (vNow - vPrevious) * f;
        xBall.m_vFlightLandingVelocity = vVelocity;
        xBall.m_iFlightLanded = 1;
        return 0;
    }
    xBall.m_vFlightPrevious = vNow;
    return 1;
}

bool VZ_GolfBall::SimulateFlight(const VZ_Vector3& vVelocity, const VZ_Vector3& vSpin, VZ_Vector3* pvLandingVelocity,
                                 VZ_Vector3* pvLanding)
{
    const VZ_Vector3 vStart = m_vPosition;
    *pvLanding = vStart;
    *pvLandingVelocity = vVelocity;
    VZ_PhysicsWorld* pxWorld = GetWorld();
    if (pxWorld == nullptr) return false;

    const float s = WorldScale();
    const VZ_PooledArray<VZ_ContactHistoryEntry> xHistory = GetContactHistory();
    std::list<VZ_Contact> xContacts = pxWorld->GetContacts();
    const uint32_t uRandomState = m_uRandomState;
    const VZ_Vector3 vPosition = m_vPosition;
    // A predicted flight may cross a pond's surface: the ball itself is not in the water.
    const INT iInWater = BallInWater;
    const VZ_Vector3 vWaterEntry = m_vWaterEntry;
    // The wind grows with the height above the strike point: the flight is struck from here, not
    // from wherever the last shot was.
    const VZ_Vector3 vLastHitFrom = LastHitFrom;
    LastHitFrom = vStart;
    SaveSnapshot();
    SetPositionActual(vStart * s, 1);
    SetLinearVelocity(vVelocity * s);
    SetAngularVelocity(vSpin);
    ClearContactCount();
    ClearBodyFlags(VZ_BODY_DISABLED);
    if (!HasBodyFlag(VZ_BODY_STATIC)) SetMotionType(VZ_MOTION_SETTLING);

    m_iPredicting = 1;
    m_iFlightLanded = 0;
    m_vFlightPrevious = vStart;
    const INT iStrikeLieSteps = m_iStrikeLieSteps;
    pxWorld->SimulateAlone(this, FlightStep, false);
    m_iStrikeLieSteps = iStrikeLieSteps;
    m_iPredicting = 0;

    ClearContactCount();
    RestoreSnapshot();
    SetContactHistory(xHistory);
    pxWorld->GetContacts() = std::move(xContacts);
    m_uRandomState = uRandomState;
    m_vPosition = vPosition;
    BallInWater = iInWater;
    m_vWaterEntry = vWaterEntry;
    LastHitFrom = vLastHitFrom;
    if (m_iFlightLanded == 0) return false;
    *pvLanding = m_vFlightLanding;
    *pvLandingVelocity = m_vFlightLandingVelocity;
    return true;
}

float VZ_GolfBall::Launch(const VZ_Vector3& vLanding, const VZ_Vector3& vLandingVelocity)
{
    const float s = WorldScale();
    const VZ_Vector3 vPosition = m_vPosition;
    const INT iInCup = BallInCup, iInWater = BallInWater;
    const VZ_Vector3 vWaterEntry = m_vWaterEntry;
    const INT iPredictedHoled = m_iPredictedHoled, iLandingRecorded = m_iPredictedLandingRecorded;
    const VZ_Vector3 vPredictedLanding = m_vPredictedLanding;
    // The shot is struck from the ball's lie: its carry is measured from there.
    const VZ_Vector3 vLastHitFrom = LastHitFrom;
    LastHitFrom = vPosition;
    SaveSnapshot();
    SetPositionActual(vLanding * s, 1);
    SetLinearVelocity(vLandingVelocity * s);
    SetAngularVelocity(VZ_Vector3(0.0f, 0.0f, 0.0f));
    ClearBodyFlags(VZ_BODY_DISABLED);
    if (!HasBodyFlag(VZ_BODY_STATIC)) SetMotionType(VZ_MOTION_SETTLING);

    VZ_AABB xBounds;
    const VZ_AABB* pxBounds = nullptr;
    if (const VZ_QTNode* pxTerrain = GetContext().m_pxTerrain) {
        pxTerrain->GetBounds(xBounds);
        pxBounds = &xBounds;
    }
    VZ_Vector3 vRest = vLanding;
    PredictRoll(&vRest, pxBounds);
    RestoreSnapshot();
    m_vPosition = vPosition;
    BallInCup = iInCup;
    BallInWater = iInWater;
    m_vWaterEntry = vWaterEntry;
    m_iPredictedHoled = iPredictedHoled;
    m_iPredictedLandingRecorded = iLandingRecorded;
    m_vPredictedLanding = vPredictedLanding;
    LastHitFrom = vLastHitFrom;
    const float dx = vRest.x - vPosition.x, dz = vRest.z - vPosition.z;
    return SquareRoot(dx * dx + dz * dz);
}

}  // namespace VZR
