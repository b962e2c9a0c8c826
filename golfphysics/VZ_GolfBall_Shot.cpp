// The road of one shot: placement on the ground or a peg, the strike, and the two predictions
// (rest point, flat-ground carry). The launch itself is VZ_LaunchRule's.
#include <cstring>
#include <vector>

#include "course/VZ_Course2.h"
#include "course/VZ_GolfTemplate.h"
#include "course/VZ_Hole.h"
#include "features/VZ_Line.h"
#include "foundation/VZ_Random.h"
#include "foundation/VZ_SoundEffectTable.h"
#include "physics/VZ_PhysicsMaths.h"
#include "physics/VZ_PhysicsWorld.h"
#include "physics/VZ_Tee.h"
#include "golfphysics/VZ_Clubs.h"
#include "golfphysics/VZ_GolfBall.h"
#include "terrain/VZ_QTNode.h"

namespace VZR {
namespace {
constexpr float kRestPredictionTime = 60.0f;
constexpr INT kPuttingRange = 3;  // practice kind of a hole

// Sound-effect table rows of the swing.
enum SwingRow : int {
    ROW_CLUB_SAND = 25,
    // PlaySwingSound adds 0, 1 or 2 to the two wood rows for hard, medium and soft. Rows 27, 28,
    // 30 and 31 are thus in use although they have no name here.
    ROW_DRIVER_METAL_HARD = 26,
    ROW_DRIVER_WOOD_HARD = 29,
    ROW_IRON_HARD = 32,
    ROW_IRON_MEDIUM = 33,
    ROW_IRON_SOFT = 34,
    ROW_PUTT_HARD = 35,
    ROW_PUTT_SOFT = 36,
    ROW_TEE_HIT = 38,
    ROW_TEE_HIT_SOFT = 39,
    ROW_CHIP = 40,
};

uint32_t FloatBits(float f)
{
    // Copies the bits instead of converting the value: fractions survive, and a negative float is
    // not converted to an unsigned integer, which would be undefined.
    uint32_t u;
    std::memcpy(&u, &f, 4);
    return u;
}

}  // namespace

// --- Placement --------------------------------------------------------------------------------

void VZ_GolfBall::Place(INT iMode, const VZ_Vector3& vPosition, const VZ_Matrix& xOrientation, bool bWorldUnits)
{
    // Works in metres in q and in world units for the physics pose. With a scale of 2, a world
    // position of 10 becomes q = 5, and q * s gives 10 again.
    const float s = WorldScale();
    VZ_Vector3 q = bWorldUnits ? vPosition * (1.0f / s) : vPosition;
    const VZ_Hole* pxHole = CurrentHole();
    // A peg is refused when the round does not use tee pegs or the hole is a putting range,
    // whatever mode was asked for.
    const bool bGround = iMode == PLACE_ON_GROUND || (GetRound().GetRoundFlags() & VZ_ROUND_TEE_PEGS) == 0 ||
                         IsOnGreen() || (pxHole != nullptr && pxHole->m_iPracticeKind == kPuttingRange);
    const bool bMoved = ApplyPlacementRule(bGround ? PLACE_ON_GROUND : iMode, &q);
    // A position in world units stands as given unless a rule moved the ball.
    SettleAt(q, bWorldUnits && !bMoved ? vPosition : q * s, xOrientation, true);
    // The last position follows the jump, so the placement does not read as movement between the
    // two.
    m_vLastPosition = m_vPosition;
}

bool VZ_GolfBall::ApplyPlacementRule(INT iMode, VZ_Vector3* pq)
{
    VZ_Vector3& q = *pq;
    // Cleared first, so modes that use no peg leave the ball off the tee. The return value says
    // whether q was changed, which tells Place which position to trust.
    m_iOnTee = 0;
    switch (iMode) {
    case PLACE_ON_GROUND:
        // The centre is set 0.001 lower than a ball just touching level ground, so the ball starts
        // slightly overlapping it.
        q.y = GroundHeight(q.x, q.z) + kRadius - 0.001f;
        m_pxTee.reset();
        return true;
    case PLACE_ON_TEE:
        m_iOnTee = 1;
        // The peg must be placed while q is still at ground level; afterwards q is raised by the
        // peg's height to carry the ball.
        q.y = GroundHeight(q.x, q.z);
        PlaceTee(q);
        q.y += kTeeHeight;
        return true;
    case PLACE_ON_TEE_AT_HEIGHT:
        m_iOnTee = 1;
        // The peg goes on the ground below, but q keeps the height the caller gave, hence the
        // false return.
        PlaceTee(VZ_Vector3(q.x, GroundHeight(q.x, q.z), q.z));
        return false;
    default:
        return false;
    }
}

void VZ_GolfBall::SettleAt(const VZ_Vector3& q, const VZ_Vector3& p, const VZ_Matrix& xOrientation, bool bNewLie)
{
    // q is the position in metres and p the same place in world units. ApplyPlacementRule must
    // have set m_iOnTee already, since the round's tee toggle is taken from it here.
    m_vPosition = q;
    m_iStrikeLieSteps = 0;
    SetPose(p, xOrientation);
    SetLinearVelocity(VZ_Vector3(0.0f, 0.0f, 0.0f));
    SetAngularVelocity(VZ_Vector3(0.0f, 0.0f, 0.0f));
    GetRound().SetTeeToggle(m_iOnTee != 0);
    SetMotionType(VZ_MOTION_ASLEEP);
    // Callers that merely reposition the ball can pass false to keep its cup and water state.
    if (bNewLie) {
        BallInCup = 0;
        BallInWater = 0;
    }
    CollideWithWorld();
    // Cleared after the collision pass, so that a cup touch noted while placing is not carried
    // into the next shot.
    m_iCupTouched = 0;
    m_vCupTouchVelocity = VZ_Vector3(0.0f, 0.0f, 0.0f);
}

void VZ_GolfBall::SetPose(const VZ_Vector3& p, const VZ_Matrix& xOrientation)
{
    SetPositionActual(p, 1);
    SetOrientation(xOrientation);
    // The inertia turned by the pose the ball had before differs from this pose's by roundings:
    // it would steer the solver's first contacts, and the same shot from the same lie would
    // roll differently after each earlier one.
    UpdateWorldInertia();
}

void VZ_GolfBall::PlaceTee(const VZ_Vector3& vPoint)
{
    // The ball owns one peg at most and moves it when it already exists. Placing on the ground
    // destroys it.
    if (m_pxTee != nullptr) m_pxTee->PlaceAt(vPoint);
    else m_pxTee = std::make_unique<VZ_Tee>(GetRegistry(), vPoint, this);
}

// --- Strike -----------------------------------------------------------------------------------

void VZ_GolfBall::StrikeBall(const VZ_Vector3& vVelocity, const VZ_Vector3& vSpin, bool bWorldUnits)
{
    VZ_GolfBallRound& xRound = GetRound();
    INT iClub;
    // A replay uses the recorded club and adds no stroke to the score.
    if (xRound.IsReplaying()) iClub = xRound.GetReplayClub();
    else {
        xRound.CountStroke();
        iClub = xRound.GetCurrentClub();
    }
    const float s = WorldScale();
    // The same velocity in two units: v in metres for the sound, sand and peg, and vw in world
    // units for the launch.
    const VZ_Vector3 v = bWorldUnits ? vVelocity * (1.0f / s) : vVelocity;
    const VZ_Vector3 vw = bWorldUnits ? vVelocity : vVelocity * s;

    const VZ_ClubData* pxClub = VZ_Clubs::Get(iClub);
    // The ratio of speed to the club's top head speed chooses the loudness: 30 against a maximum
    // of 40 gives 0.75. An unknown club or a maximum of 0 gives 0, avoiding a division by zero.
    PlaySwingSound(iClub, pxClub != nullptr && pxClub->MaxHeadSpeed > 0.0f ? v.Length() / pxClub->MaxHeadSpeed : 0.0f);
    const VZ_GolfTemplate* pxSurface = TemplateOf(GetSurface());
    if (pxSurface != nullptr && pxSurface->GetFeature() == SurfaceFeatureBunker) SandSplash(v);
    // Must precede BeginShot, which sets m_iOnTee to 0.
    if (m_iOnTee != 0 && m_pxTee != nullptr) m_pxTee->Knock(v);

    BeginShot(GetPositionActual(), GetOrientation(), vw, vSpin);

    if (xRound.IsReplaying()) StartReplayTrail();
    else StartNewTrail();
}

void VZ_GolfBall::PlaySwingSound(INT iClub, float x)
{
    // Clubs outside 0 to 18 make no sound.
    if (iClub < 0 || iClub > 18) return;
    int iRow;
    const bool bTeeBox = IsOnTeeBox();
    if (iClub <= CLUB_5_WOOD) {
        // On the tee box the peg sounds replace the club's own. Off it, a driver at x = 0.5 is
        // above 0.33 but not above 0.66, so it plays row 26 + 1 = 27.
        const int iBase = iClub == CLUB_DRIVER ? ROW_DRIVER_METAL_HARD : ROW_DRIVER_WOOD_HARD;
        if (bTeeBox) iRow = x > 0.5f ? ROW_TEE_HIT : ROW_TEE_HIT_SOFT;
        else iRow = x > 0.66f ? iBase : (x > 0.33f ? iBase + 1 : iBase + 2);
    } else if (iClub == CLUB_PITCHING_WEDGE || iClub == CLUB_SAND_WEDGE || iClub == CLUB_LOB_WEDGE ||
               iClub == CLUB_GAP_WEDGE) {
        // For wedges a bunker outranks the shot type, and the shot type outranks the strength. A
        // full wedge at x = 0.2 falls below all three limits and also gets the chip row.
        const VZ_GolfTemplate* pxSurface = TemplateOf(GetSurface());
        const INT iShot = GetRound().GetShotType();
        if (pxSurface != nullptr && pxSurface->GetFeature() == SurfaceFeatureBunker) iRow = ROW_CLUB_SAND;
        else if (iShot == VZ_SHOT_CHIP || iShot == VZ_SHOT_CHIP_AND_RUN) iRow = ROW_CHIP;
        else iRow = x > 0.75f ? ROW_IRON_HARD : (x > 0.5f ? ROW_IRON_MEDIUM : (x > 0.25f ? ROW_IRON_SOFT : ROW_CHIP));
    } else if (iClub == CLUB_PUTTER) iRow = x < 0.5f ? ROW_PUTT_SOFT : ROW_PUTT_HARD;
    else iRow = x > 0.66f ? ROW_IRON_HARD : (x > 0.33f ? ROW_IRON_MEDIUM : ROW_IRON_SOFT);
    VZ_SoundEffectTable::Play(iRow, 0, 1.0f);
}

uint32_t VZ_GolfBall::ShotSeed(const VZ_Vector3& p, const VZ_Vector3& v, const VZ_Vector3& w)
{
    // Summed in this order in single precision: the same numbers give the same seed anywhere.
    volatile float f = p.x;
    // The volatile variable forces each partial sum to be stored as a float, so the compiler can
    // neither regroup the terms nor carry extra precision. Position (1, 2, 3), velocity (4, 5, 6)
    // and no spin run 1, 3, 0, 4, -1, 5, and the bits of 5.0f become the seed. Reordering the
    // lines can change the rounding and with it the seed.
    f = f + p.y;
    f = f - p.z;
    f = f + v.x;
    f = f - v.y;
    f = f + v.z;
    f = f - w.x;
    f = f + w.y;
    f = f - w.z;
    return FloatBits(f);
}

void VZ_GolfBall::BeginShot(const VZ_Vector3& vPosition, const VZ_Matrix& xOrientation, const VZ_Vector3& vVelocity,
                            const VZ_Vector3& vSpin)
{
    // Taken before the pose is set below, because m_vPosition is then read back from the body.
    LastHitFrom = m_vPosition;
    m_iCollisionLogged = 0;
    WriteShotRecord(vPosition, xOrientation, vVelocity, vSpin);

    SetPositionActual(vPosition, 1);
    SetOrientation(xOrientation);
    m_vPosition = GetRenderPositionMetres();
    m_vShotStart = GetRenderPositionMetres();
    SetLinearVelocity(vVelocity);
    SetAngularVelocity(vSpin);

    if (GetWorld() != nullptr) GetWorld()->ClearContacts();
    ClearContactCount();
    ClearBodyFlags(VZ_BODY_DISABLED);
    // A static body keeps its motion type; otherwise the ball must leave the sleeping state to
    // move.
    if (!HasBodyFlag(VZ_BODY_STATIC)) SetMotionType(VZ_MOTION_SETTLING);

    // Seeded before the prediction: a ball struck off the ground touches it in its first
    // substeps, where the ground kicks draw from this generator, so a prediction run on the
    // previous shot's state flew a different shot (the prediction gives the state back).
    m_uRandomState = ShotSeed(vPosition, vVelocity, vSpin);
    // Set before the prediction so that it flies with the same count as the real shot. PredictRoll
    // puts the count back afterwards.
    m_iStrikeLieSteps = kStrikeLieSteps;
    VZ_AABB xBounds;
    // Stays null without terrain, in which case the prediction is given no bounds.
    const VZ_AABB* pxBounds = nullptr;
    if (const VZ_QTNode* pxTerrain = GetContext().m_pxTerrain) {
        pxTerrain->GetBounds(xBounds);
        pxBounds = &xBounds;
    }
    PredictRoll(&m_vPredictedRest, pxBounds);
    if (VZ_Course2* pxCourse = GetContext().m_pxCourse) {
        const VZ_AABB xArea = pxCourse->GetBounds();
        // A predicted rest outside the course is replaced by the starting position, so readers of
        // the prediction get a point on the ball's own lie.
        if (!xArea.IsEmptyX() && !xArea.ContainsXZ(m_vPredictedRest)) m_vPredictedRest = m_vPosition;
    }
    // The prediction has advanced this count, so it is reset again for the real flight to start as
    // the predicted one did.
    ResetForceStepCount();

    const VZ_Hole* pxHole = CurrentHole();
    m_iStartedOnGreen =
        pxHole != nullptr && pxHole->m_pxGreen != nullptr && pxHole->m_pxGreen->ContainsPointXZ(m_vPosition) ? 1 : 0;
    m_iStartedOnGreen2 = m_iStartedOnGreen;
    const VZ_GolfTemplate* pxSurface = TemplateOf(GetSurface());
    m_iStartedInBunker = pxSurface != nullptr && pxSurface->GetFeature() == SurfaceFeatureBunker ? 1 : 0;

    m_iNearMiss = 0;
    m_iLandingCount = 0;
    m_iNearMissPlayed = 0;
    m_iCupTouched = 0;
    m_vCupTouchVelocity = VZ_Vector3(0.0f, 0.0f, 0.0f);
    // Copied before the tee flag is cleared. Both lines stay after the prediction, which therefore
    // still runs with the ball's tee flag set as it lay.
    m_iStruckFromTee = m_iOnTee;
    m_iOnTee = 0;
}

// --- Predictions ------------------------------------------------------------------------------

void VZ_GolfBall::PredictRoll(VZ_Vector3* pvRest, const VZ_AABB* pxBounds)
{
    VZ_PhysicsWorld* pxWorld = GetWorld();
    // What the ball touches now and its random state decide its next substep and its lie: a
    // prediction must not change either.
    const VZ_PooledArray<VZ_ContactHistoryEntry> xHistory = GetContactHistory();
    const uint32_t uRandomState = m_uRandomState;
    const INT iStrikeLieSteps = m_iStrikeLieSteps;
    ClearContactCount();
    // This snapshot does not stand in for the history, random state and strike count copied above;
    // those are put back separately after RestoreSnapshot.
    SaveSnapshot();
    ResetForceStepCount();

    // The prediction steps the solver over the world's contacts and may push the bodies the ball
    // meets (a knocked peg): both are put back afterwards, so the world is left as it was.
    std::list<VZ_Contact> xContacts;
    std::vector<VZ_RigidBody*> apxOthers;
    if (pxWorld != nullptr) {
        xContacts = pxWorld->GetContacts();
        for (VZ_RigidBody* pxBody : pxWorld->GetDynamicBodies())
            if (pxBody != this) {
                pxBody->SaveSnapshot();
                apxOthers.push_back(pxBody);
            }
    }

    // Raised for the whole simulated flight and lowered before the state is restored.
    m_iPredicting = 1;
    m_iPredictedLandingRecorded = 0;
    m_iPredictedHoled = 0;
    if (pxWorld != nullptr) pxWorld->PredictRest(this, pvRest, 1, pxBounds, kRestPredictionTime);
    else *pvRest = GetPositionMetres();

    const VZ_Vector3 vPin = PinPosition(CurrentHole());
    const float dx = pvRest->x - vPin.x;
    const float dz = pvRest->z - vPin.z;
    // Same reach and clamp as DistanceToPin, but applied to the predicted rest instead of the
    // ball's position.
    float d = SquareRoot(dx * dx + dz * dz) - kPinReach;
    d = d > 0.0f ? d : 0.0f;
    // Holed needs both closeness and a cup contact. TouchesCup reads the contacts the simulated
    // flight left, so this must stay ahead of SetContactHistory. The hole is checked again because
    // PinPosition returns the origin without one.
    if (CurrentHole() != nullptr && d < 0.06f && TouchesCup()) m_iPredictedHoled = 1;

    m_iPredicting = 0;
    // These are zeroed, not put back to their earlier values: a caller loses any cup, water or
    // landing state the ball had. BeginShot can accept that because a new shot starts. The
    // predicted rest and m_iPredictedHoled are the results that remain.
    BallInCup = 0;
    BallInWater = 0;
    m_iCupTouched = 0;
    m_iLandingCount = 0;
    m_iNearMiss = 0;
    m_vCupTouchVelocity = VZ_Vector3(0.0f, 0.0f, 0.0f);
    m_vWaterEntry = VZ_Vector3(0.0f, 0.0f, 0.0f);
    m_iCollisionLogged = 0;
    RestoreSnapshot();
    SetContactHistory(xHistory);
    m_uRandomState = uRandomState;
    m_iStrikeLieSteps = iStrikeLieSteps;

    if (pxWorld != nullptr) {
        for (VZ_RigidBody* pxBody : apxOthers) pxBody->RestoreSnapshot();
        pxWorld->GetContacts() = std::move(xContacts);
    }
}

INT VZ_GolfBall::CarryCrossingCallback(VZ_RigidBody* pxBody)
{
    // Returns 1 while the ball is at height 0 or above, and 0 at the first step below, after
    // noting the position. The starting height of exactly 0 does not end the flight. The noted
    // point is that step's position, not an interpolated crossing.
    if (!(pxBody->GetPositionActual().y < 0.0f)) return 1;
    static_cast<VZ_GolfBall*>(pxBody)->m_vCarryCrossing = pxBody->GetPositionActual();
    return 0;
}

float VZ_GolfBall::PredictCarry(const VZ_Vector3& vSpin, const VZ_Vector3& vVelocity)
{
    VZ_PhysicsWorld* pxWorld = GetWorld();
    if (pxWorld == nullptr) return 0.0f;
    const float s = WorldScale();
    // Kept by hand because the simulated flight may change them, and put back after
    // RestoreSnapshot. PredictRoll clears them instead.
    const INT iInWater = BallInWater;
    const VZ_Vector3 vWaterEntry = m_vWaterEntry;
    SaveSnapshot();
    // The flight starts at the origin, so the crossing point is itself the offset travelled and
    // height 0 is the launch level.
    SetPositionActual(VZ_Vector3(0.0f, 0.0f, 0.0f), 1);
    VZ_Matrix xIdentity;
    SetOrientation(VZ_Matrix::Identity(xIdentity));
    // The velocity comes in metres and is scaled; the spin is passed on unscaled.
    SetLinearVelocity(vVelocity * s);
    SetAngularVelocity(vSpin);
    pxWorld->ClearContacts();
    ClearContactCount();
    ClearBodyFlags(VZ_BODY_DISABLED);
    if (!HasBodyFlag(VZ_BODY_STATIC)) SetMotionType(VZ_MOTION_SETTLING);

    m_iPredicting = 1;
    // Switched off for this flight alone, so that the carry does not depend on the wind.
    m_iWindEnabled = 0;
    const INT iStrikeLieSteps = m_iStrikeLieSteps;
    pxWorld->SimulateAlone(this, CarryCrossingCallback);
    m_iStrikeLieSteps = iStrikeLieSteps;
    m_iWindEnabled = 1;
    m_iPredicting = 0;
    ClearContactCount();
    RestoreSnapshot();
    BallInWater = iInWater;
    m_vWaterEntry = vWaterEntry;

    // Back from world units to metres. With a scale of 100, a crossing at x = 300, z = 400 becomes
    // 3 and 4, and the carry is 5.
    m_vCarryCrossing.x *= 1.0f / s;
    m_vCarryCrossing.z *= 1.0f / s;
    m_vCarryCrossing.y = 0.0f;
    // The world's contacts were cleared for the simulation, so they are found again here. This
    // must follow RestoreSnapshot, or they would belong to the simulated pose.
    CollideWithWorld();
    return SquareRoot(m_vCarryCrossing.x * m_vCarryCrossing.x + m_vCarryCrossing.z * m_vCarryCrossing.z);
}
}  // namespace VZR
