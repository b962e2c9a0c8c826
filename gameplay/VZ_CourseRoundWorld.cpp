/*
 * Answers the round's questions about a loaded course, its golfers' balls and the physics world,
 * and answers the balls' questions about the round. Calls pass through to the current hole, the
 * terrain, the play layer or a golfer's ball, with a neutral result such as false or zero where
 * that object is absent. The constructor installs the object as the balls' round and the
 * destructor removes it. The start steps build the course up in stages; the play layer step makes
 * the physics world that the flags step is handed and marks the round as started. After that,
 * frame time goes through a fixed-step accumulator that moves the world and then the balls. Phase,
 * replay, aim and HUD answers come from a borrowed controller, which may be null.
 */
#include "gameplay/VZ_CourseRoundWorld.h"

#include "gameplay/Zorvik2GameModeBase.h"
#include "gameplay/Zorvik2GameModeController.h"

#include <algorithm>
#include <cmath>
#include <list>

#include "course/VZ_Course2.h"
#include "course/VZ_Cup.h"
#include "course/VZ_GolfTemplate.h"
#include "course/VZ_Hole.h"
#include "features/VZ_Hybrid.h"
#include "features/VZ_Line.h"
#include "features/VZ_LinePoint.h"
#include "features/VZ_MovingEntity.h"
#include "foundation/VZ_Entity.h"
#include "foundation/VZ_GameOptions.h"
#include "physics/VZ_Contact.h"
#include "physics/VZ_PhysicsWorld.h"
#include "golfphysics/VZ_GolfBall.h"
#include "golfphysics/VZ_Pin.h"
#include "golfphysics/VZ_PlayLayer.h"
#include "golfphysics/VZ_RoundPasses.h"
#include "golfphysics/VZ_TerrainRigidBody.h"
#include "render/VZ_RenderBallTrail.h"
#include "round/golfers/VZ_Golfer.h"
#include "round/setup/VZ_BaseGameModeData.h"
#include "scenery/particles/VZ_ParticleSystemManager.h"
#include "terrain/VZ_QTNode.h"

namespace VZR {
namespace {
constexpr uint32_t kFlagNoPinFlags = 0x10000;
constexpr int kMaxStepsPerFrame = 30;    // a stalled frame does not run the world for minutes
constexpr float kChipSphereLift = 0.5f;  // a chip spot's test sphere rests this far above the ground
constexpr INT kLakeEdgeSplineType = 28;

VZ_Matrix Identity()
{
    VZ_Matrix m;
    return VZ_Matrix::Identity(m);
}

// A golfer without a ball counts as not asleep, so callers can pass GetBall() unchecked.
bool Asleep(const VZ_GolfBall* pxBall)
{
    return pxBall && pxBall->GetMotionType() == VZ_MOTION_ASLEEP;
}
}  // namespace

VZ_CourseRoundWorld::VZ_CourseRoundWorld(VZ_Course2& xCourse, VZ_BaseGameModeData& xData)
    : m_xCourse(xCourse), m_xData(xData)
{
    VZ_GolfBall::SetRound(this);
}

// The round is ended while this object is still the balls' round; only then is the pointer
// cleared, so it never outlives the object it points to.
VZ_CourseRoundWorld::~VZ_CourseRoundWorld()
{
    if (m_bStarted) VEndRound();
    VZ_GolfBall::SetRound(nullptr);
}

// Looked up on each call and not cached, so the answer follows a change of hole at once. Null when
// no hole is current, which callers must check.
VZ_Hole* VZ_CourseRoundWorld::Hole() const
{
    return m_xCourse.GetCurrentHole();
}

// --- The course's passes ---

void VZ_CourseRoundWorld::VBeginRoundStep(VZ_RoundStartStep eStep, const VZ_BaseGameModeData& d)
{
    switch (eStep) {
    case VZ_RoundStartStep::SelectPins:
        // The factory is set before pins are chosen, and cups are cut last because their places
        // follow from the chosen pins.
        VZ_Hole::SetPinFactory(&VZ_Pin::Create);
        m_xCourse.ChoosePins(d.Pin, d.PinRand);
        m_xCourse.CutCups();
        break;
    case VZ_RoundStartStep::CourseConditions:
        VZ_Course2::SetSurfaceConditions(d.CourseSetup);
        break;
    case VZ_RoundStartStep::PlayLayer:
        VZ_PlayLayer::Initialise(m_xCourse);
        // The ground is drawn from the play camera's view each frame.
        VZ_PlayLayer::SetTerrainPassEnabled(true);
        g_xRenderBallTrail.Initialise();
        // From here there is something to tear down. VEndRound does nothing for a round that
        // stopped before this step.
        m_bStarted = true;
        break;
    case VZ_RoundStartStep::Flags:
        // The first argument is true when the set-up's flag bit asks for pins without flags.
        m_xCourse.CreatePins((d.Flags & kFlagNoPinFlags) != 0, VZ_PlayLayer::GetWorld());
        break;
    case VZ_RoundStartStep::Water:
        m_xCourse.BuildWaterSurfaces();
        break;
    case VZ_RoundStartStep::MovingEntities:
        m_xCourse.StartMovingEntities();
        // The particle manager is brought up only for a course with placed entities, and before
        // the course's particle systems start.
        if (m_xCourse.HasPlacedEntities()) VZ_ParticleSystemManager::Initialise();
        m_xCourse.StartParticleSystems();
        VZ_PlayLayer::SetRoundUnderWay(true);
        VZ_Cup::SetRoundRunning(true);
        break;
    case VZ_RoundStartStep::LineDecorations:
        m_xCourse.StartLineDecorations();
        break;
    // Entities are placed and join the physics world with the play layer; grass, weather,
    // the sky, the music and the post-processing belong to the scenery pass.
    case VZ_RoundStartStep::EntityHeights:
    case VZ_RoundStartStep::CollisionMeshes:
    case VZ_RoundStartStep::CollisionMeshesAll:
    case VZ_RoundStartStep::Grass:
    case VZ_RoundStartStep::Weather:
    case VZ_RoundStartStep::SkyTime:
    case VZ_RoundStartStep::Music:
    case VZ_RoundStartStep::PostProcessing:
        break;
    }
}

// May be called twice: the flag is cleared first, so a later call, such as the destructor's,
// returns at once. The current hole is unset last, after the passes have been ended.
void VZ_CourseRoundWorld::VEndRound()
{
    if (!m_bStarted) return;
    m_bStarted = false;
    g_xRenderBallTrail.Release();
    EndRoundPasses(m_xCourse);
    m_xCourse.SetCurrentHole(-1000000);  // no hole has that number: none is current
}

// Turns uneven frame time into fixed steps of 1/60 s and carries the remainder over. A frame of
// 0.04 s from an empty accumulator runs two steps and keeps about 0.0067 s for the next frame.
void VZ_CourseRoundWorld::VStepPhysics(float fDt)
{
    VZ_PhysicsWorld* pxWorld = VZ_PlayLayer::GetWorld();
    // Written as a negated comparison so that NaN is rejected along with zero and negative time; a
    // NaN would otherwise stay in the accumulator.
    if (!pxWorld || !(fDt > 0.0f)) return;
    m_fAccumulator += fDt;
    for (int i = 0; i < kMaxStepsPerFrame && m_fAccumulator >= kPhysicsStep; ++i) {
        m_fAccumulator -= kPhysicsStep;
        pxWorld->Update(kPhysicsStep, 0);
        // Balls are updated inside the loop, once after each world step, so their own logic runs
        // at the physics rate whatever the frame rate.
        for (const auto& pxGolfer : m_xData.Players)
            if (VZ_GolfBall* pxBall = pxGolfer->GetBall()) pxBall->Update();
    }
    // True only when the step limit ended the loop. The backlog is then dropped: a 2 s frame runs
    // 30 steps, or 0.5 s, and the other 1.5 s is never simulated, so the next frame does not start
    // behind.
    if (m_fAccumulator > kPhysicsStep) m_fAccumulator = 0.0f;
}

// --- Course and hole ---

int VZ_CourseRoundWorld::VCountCourseFlyBys() const
{
    return static_cast<int>(m_xCourse.m_xFlyBys.size());
}
const WCHAR* VZ_CourseRoundWorld::VGetCourseLogoName() const
{
    return m_xCourse.GetLogoTexture();
}
bool VZ_CourseRoundWorld::VHasCurrentHole() const
{
    return Hole() != nullptr;
}
int VZ_CourseRoundWorld::VGetCurrentHoleNumber() const
{
    return Hole() ? Hole()->m_iNumber : 0;
}

// Par is resolved from the hole's stored par and its length from the tees in play, so it can
// depend on the tee setting. Zero means no current hole.
int VZ_CourseRoundWorld::VGetCurrentHolePar() const
{
    const VZ_Hole* pxHole = Hole();
    return pxHole ? VZ_BaseGameModeData::ResolvePar(pxHole->m_iPar, pxHole->GetLength(m_xData.Tee)) : 0;
}

// Success is read back from the course: false means that no hole is current after the call.
bool VZ_CourseRoundWorld::VSetCurrentHole(int iNumber)
{
    m_xCourse.SetCurrentHole(iNumber);
    return Hole() != nullptr;
}

bool VZ_CourseRoundWorld::VHasHole(int iNumber) const
{
    return m_xCourse.FindHole(iNumber) != nullptr;
}

// Call after changing the hole. The play layer is set up first, then the pin's body is enabled,
// which undoes a pin taken out by VSetPinOut. Without a current hole the play layer is still told,
// with null.
void VZ_CourseRoundWorld::VSetUpHole()
{
    VZ_PlayLayer::SetUpHole(Hole());
    VZ_PlayLayer::OnHoleChanged();
    if (VZ_Hole* pxHole = Hole()) pxHole->EnablePinBody();
}

bool VZ_CourseRoundWorld::VIsInsideGreen(const VZ_Vector3& vPoint) const
{
    const VZ_Hole* pxHole = Hole();
    return pxHole && pxHole->m_pxGreen && pxHole->m_pxGreen->ContainsPointXZ(vPoint);
}

// The output is written in every case, as zero without a hole. The return value tells whether a
// pin has been chosen, so check it before using the position.
bool VZ_CourseRoundWorld::VGetPinPosition(VZ_Vector3* pvOut) const
{
    const VZ_Hole* pxHole = Hole();
    *pvOut = pxHole ? pxHole->GetPinPosition() : VZ_Vector3{};
    return pxHole && pxHole->m_iCurrentPin >= 0;
}

bool VZ_CourseRoundWorld::VHasPin() const
{
    return Hole() && Hole()->m_iCurrentPin >= 0;
}

void VZ_CourseRoundWorld::VSetPinOut(bool bOut)
{
    if (VZ_Hole* pxHole = Hole()) bOut ? pxHole->DisablePinBody() : pxHole->EnablePinBody();
}

// Without a current hole the pin is not reported as out, so false does not prove that there is a
// pin; VHasPin answers that.
bool VZ_CourseRoundWorld::VIsPinOut() const
{
    return Hole() && !Hole()->IsPinShown();
}

// Copies the line's points into the caller's vector, since the line itself is freed on return. On
// failure before the copy, the vector keeps its old contents.
bool VZ_CourseRoundWorld::VBuildRoute(const VZ_Vector3& vFrom, bool bForced, std::vector<VZ_Vector3>* pxRoute)
{
    const VZ_Hole* pxHole = Hole();
    if (!pxHole) return false;
    std::unique_ptr<VZ_Hybrid> pxLine = pxHole->BuildRouteFrom(vFrom, bForced);
    if (!pxLine || !pxLine->GetFirstPoint()) return false;
    pxRoute->clear();
    const VZ_LinePoint* p = pxLine->GetFirstPoint();
    // Bounded by both the point count and the null link, so a chain that ends early or joins back
    // on itself cannot overrun.
    for (UINT i = 0; i < pxLine->GetPointCount() && p; ++i, p = p->next) pxRoute->push_back(p->Position());
    return !pxRoute->empty();
}

float VZ_CourseRoundWorld::VTerrainHeight(float x, float z) const
{
    const VZ_QTNode* pxTerrain = m_xCourse.GetTerrain();
    return pxTerrain ? pxTerrain->GetHeight(x, z) : 0.0f;
}

// The angle in radians between the ground's normal and straight up: 0 is level. A normal of (0,
// 0.866, 0.5) has length 1 and gives acos(0.866), about 0.52 or 30 degrees. No terrain reads as
// level.
float VZ_CourseRoundWorld::VTerrainSlope(float x, float z) const
{
    const VZ_QTNode* pxTerrain = m_xCourse.GetTerrain();
    if (!pxTerrain) return 0.0f;
    VZ_Vector3 n{};
    pxTerrain->GetNormal(x, z, n);
    // The length has a floor so that a zero normal does not divide by zero, and the ratio is
    // clamped because rounding just past 1 would make acos return NaN.
    const float fUp = std::fmin(std::fmax(n.y / std::fmax(n.Length(), 1e-6f), -1.0f), 1.0f);
    return std::acos(fUp);
}

bool VZ_CourseRoundWorld::VIsValidDropPoint(const VZ_Vector3& vPoint) const
{
    return VZ_GolfBall::IsValidDropPoint(vPoint);
}

bool VZ_CourseRoundWorld::VGetTeeCentre(const VZ_Golfer& xGolfer, VZ_Vector3* pvOut) const
{
    VZ_Line* pxTee = Hole() ? xGolfer.GetTee(Hole(), m_xData.Tee) : nullptr;
    *pvOut = pxTee ? pxTee->GetCentroid() : VZ_Vector3{};
    // The centroid's height is replaced by the terrain's, so the point lies on the ground.
    if (pxTee) pvOut->y = VTerrainHeight(pvOut->x, pvOut->z);
    return pxTee != nullptr;
}

// --- Balls ---

void VZ_CourseRoundWorld::VCreateBall(VZ_Golfer& xGolfer)
{
    // Each painting of the ball's texture is a long part of a round's start.
    xGolfer.CreateBall(m_xCourse.GetRegistry(), [this] { m_xCourse.KeepShowingProgress(); });
    m_xCourse.KeepShowingProgress();
}

void VZ_CourseRoundWorld::VDeleteBall(VZ_Golfer& xGolfer)
{
    xGolfer.DeleteBall();
}

VZ_Vector3 VZ_CourseRoundWorld::VGetBallPosition(const VZ_Golfer& g) const
{
    return g.GetBall() ? g.GetBall()->GetPositionMetres() : VZ_Vector3{};
}

// Puts the ball down with no rotation and clears the cup and water marks, so that VIsBallInCup and
// VIsBallInWater do not report the previous shot. VSetBallState is the way to keep an orientation.
void VZ_CourseRoundWorld::VPlaceBall(VZ_Golfer& g, VZ_BallPlacement eKind, const VZ_Vector3& vPoint)
{
    if (VZ_GolfBall* pxBall = g.GetBall()) {
        pxBall->Place(static_cast<INT>(eKind), vPoint, Identity(), false);
        pxBall->BallInCup = 0;
        pxBall->BallInWater = 0;
    }
}

void VZ_CourseRoundWorld::VShowBall(VZ_Golfer& g, bool bShown)
{
    if (VZ_GolfBall* pxBall = g.GetBall()) {
        const DWORD dwFlags = pxBall->GetFlags();
        // Only the hidden bit changes; the entity's other flags are kept.
        pxBall->SetFlags(bShown ? dwFlags & ~static_cast<DWORD>(VZ_ENTITY_HIDDEN) : dwFlags | VZ_ENTITY_HIDDEN);
    }
}

void VZ_CourseRoundWorld::VSetTrailBall(const VZ_Golfer* pxGolfer)
{
    const VZ_GolfBall* pxBall = pxGolfer ? pxGolfer->GetBall() : nullptr;
    // The trail renderer gets the address of trails held by the ball itself. A null golfer, or one
    // without a ball, leaves it with no owner.
    g_xRenderBallTrail.SetOwner(pxBall ? &pxBall->GetTrails() : nullptr);
}

bool VZ_CourseRoundWorld::VIsBallAsleep(const VZ_Golfer& g) const
{
    return Asleep(g.GetBall());
}
bool VZ_CourseRoundWorld::VSetBallState(VZ_Golfer& g, VZ_BallPlacement eKind, const VZ_Vector3& vPoint,
                                        const VZ_Matrix& xOrientation)
{
    VZ_GolfBall* pxBall = g.GetBall();
    return pxBall && pxBall->SetStateFromMessage(vPoint, static_cast<INT>(eKind), xOrientation);
}

void VZ_CourseRoundWorld::VGetBallRecord(const VZ_Golfer& g, VZ_GolfBallRecord* pxOut) const
{
    // Without a ball the interface's own default fills the record.
    if (g.GetBall()) g.GetBall()->GetStateRecord(pxOut);
    else IVZ_RoundWorld::VGetBallRecord(g, pxOut);
}

bool VZ_CourseRoundWorld::VSetBallRecord(VZ_Golfer& g, const VZ_GolfBallRecord& xRecord)
{
    VZ_GolfBall* pxBall = g.GetBall();
    return pxBall && pxBall->SetStateFromRecord(xRecord);
}

bool VZ_CourseRoundWorld::VIsBallInCup(const VZ_Golfer& g) const
{
    return g.GetBall() && g.GetBall()->BallInCup;
}

void VZ_CourseRoundWorld::VSetBallInCup(VZ_Golfer& g)
{
    if (g.GetBall()) g.GetBall()->BallInCup = 1;
}

bool VZ_CourseRoundWorld::VIsBallInWater(const VZ_Golfer& g) const
{
    return g.GetBall() && g.GetBall()->BallInWater;
}

// Only a ball at rest can be in a hazard here; one still moving across it gives false. Asleep also
// covers the missing ball before it is dereferenced.
bool VZ_CourseRoundWorld::VIsBallInHazard(const VZ_Golfer& g) const
{
    return Asleep(g.GetBall()) && g.GetBall()->IsInHazard();
}

bool VZ_CourseRoundWorld::VIsBallOutOfBounds(const VZ_Golfer& g) const
{
    return g.GetBall() && g.GetBall()->IsOutOfBounds();
}

bool VZ_CourseRoundWorld::VIsBallOnFairway(const VZ_Golfer& g) const
{
    return g.GetBall() && g.GetBall()->IsOnFairway();
}
bool VZ_CourseRoundWorld::VIsBallTeed(const VZ_Golfer& g) const
{
    return g.GetBall() && g.GetBall()->IsOnTee();
}

VZ_Vector3 VZ_CourseRoundWorld::VGetShotStart(const VZ_Golfer& g) const
{
    return g.GetBall() ? g.GetBall()->GetShotStart() : VZ_Vector3{};
}

bool VZ_CourseRoundWorld::VWasStruckFromTee(const VZ_Golfer& g) const
{
    return g.GetBall() && g.GetBall()->WasStruckFromTee();
}

float VZ_CourseRoundWorld::VGetDistanceFromLastHit(const VZ_Golfer& g) const
{
    return g.GetBall() ? g.GetBall()->DistanceFromLastHit() : 0.0f;
}

float VZ_CourseRoundWorld::VGetShotCarry(const VZ_Golfer& g) const
{
    return g.GetBall() ? g.GetBall()->CarryDistance() : 0.0f;
}

VZ_Vector3 VZ_CourseRoundWorld::VGetWaterEntry(const VZ_Golfer& g) const
{
    return g.GetBall() ? g.GetBall()->GetWaterEntry() : VZ_Vector3{};
}

void VZ_CourseRoundWorld::VCheckWater(VZ_Golfer& g)
{
    if (VZ_GolfBall* pxBall = g.GetBall()) pxBall->CheckWater();
}

void VZ_CourseRoundWorld::VDeleteTee(VZ_Golfer&) {}

VZ_ClubLie VZ_CourseRoundWorld::VGetClubLie(const VZ_Golfer& g) const
{
    // Without a ball the defaults are returned. The feature also keeps its default when the ball
    // has no surface template.
    VZ_ClubLie xLie;
    if (const VZ_GolfBall* pxBall = g.GetBall()) {
        if (const VZ_GolfTemplate* pxTemplate = pxBall->GetSurfaceProperties(&xLie.Surface))
            xLie.Feature = pxTemplate->GetFeature();
        xLie.OnGreen = pxBall->IsOnGreen();
        xLie.OnTeeBox = pxBall->IsOnTeeBox();
        xLie.OnTeePeg = pxBall->IsOnTee();
        xLie.DistanceToPin = pxBall->DistanceToPin();
    }
    return xLie;
}

void VZ_CourseRoundWorld::VStrikeBall(VZ_Golfer& g, const VZ_Vector3& vVelocity, const VZ_Vector3& vSpin)
{
    if (VZ_GolfBall* pxBall = g.GetBall()) pxBall->StrikeBall(vVelocity, vSpin, false);
}

void VZ_CourseRoundWorld::VCollectMovingObjects(std::vector<VZ_MovingEntityState>& xOut) const
{
    xOut.clear();
    CollectMovingEntities(m_xCourse.GetRegistry(), xOut);
}

void VZ_CourseRoundWorld::VRestoreMovingObjects(const std::vector<VZ_MovingEntityState>& xStates)
{
    // Saved states are matched by entity address against those now moving on the course, and the
    // rest are left out. The filter compares pointers without following them, so an entity that is
    // gone is not touched.
    std::vector<VZ_MovingEntityState> xMoving;
    CollectMovingEntities(m_xCourse.GetRegistry(), xMoving);
    std::vector<VZ_MovingEntityState> xLive;
    for (const VZ_MovingEntityState& x : xStates)
        if (std::any_of(xMoving.begin(), xMoving.end(),
                        [&](const VZ_MovingEntityState& m) { return m.pxEntity == x.pxEntity; }))
            xLive.push_back(x);
    RestoreMovingEntityStates(xLive);
}

// --- Practice spots ---

bool VZ_CourseRoundWorld::VIsChipSpotClear(const VZ_Vector3& vPoint, float fRadius) const
{
    if (VZ_PhysicsWorld* pxWorld = VZ_PlayLayer::GetWorld()) {
        // For a radius of 1 the centre is 1.5 above the point, so the sphere's lowest part is 0.5
        // clear and level ground does not count as an obstacle.
        const VZ_Vector3 vCentre(vPoint.x, vPoint.y + fRadius + kChipSphereLift, vPoint.z);
        if (pxWorld->SphereTest(vCentre, fRadius, nullptr) > 0) return false;
    }
    const VZ_AABB xArea = m_xCourse.GetBounds();
    // Empty bounds mean the course's extent is unknown, so they rule nothing out.
    if (!xArea.IsEmptyX() && !xArea.ContainsXZ(vPoint)) return false;
    if (VZ_GolfBall::SplineTypeAt(vPoint) == kLakeEdgeSplineType) return false;
    return !VZ_GolfBall::IsInWater(vPoint, nullptr);
}

// The four outputs are written only on success. A green without usable points leaves the box empty
// and gives false.
bool VZ_CourseRoundWorld::VGetGreenBounds(float* pfMinX, float* pfMinZ, float* pfMaxX, float* pfMaxZ) const
{
    const VZ_Hole* pxHole = Hole();
    if (!pxHole || !pxHole->m_pxGreen) return false;
    VZ_AABB xBox;
    pxHole->m_pxGreen->GetPointBounds(xBox);
    if (xBox.IsEmptyX()) return false;
    *pfMinX = xBox.m_vMin.x;
    *pfMinZ = xBox.m_vMin.z;
    *pfMaxX = xBox.m_vMax.x;
    *pfMaxZ = xBox.m_vMax.z;
    return true;
}

// --- Moving the ball on the tee box ---

bool VZ_CourseRoundWorld::VPickGround(const VZ_Vector3& vOrigin, const VZ_Vector3& vDirection, float fMaxDistance,
                                      VZ_Vector3* pvOut) const
{
    const VZ_QTNode* pxTerrain = m_xCourse.GetTerrain();
    if (!pxTerrain || !(fMaxDistance > 0.0f)) return false;
    // March along the ray in quarter metres until it is below the ground, then halve the step
    // between the last point above and the first below.
    constexpr float kStep = 0.25f;
    auto Above = [&](float t) {
        const VZ_Vector3 p = vOrigin + vDirection * t;
        return p.y > pxTerrain->GetHeight(p.x, p.z);
    };
    // A ray that starts on or under the ground has no point above it to search from.
    if (!Above(0.0f)) return false;
    float fAbove = 0.0f;
    for (float t = kStep; t <= fMaxDistance + kStep * 0.5f; t += kStep) {
        // Keeps the last sample within range: with a limit of 1.2, t reaches 1.25 and is sampled
        // at 1.2.
        const float fAt = std::fmin(t, fMaxDistance);
        if (Above(fAt)) {
            fAbove = fAt;
            continue;
        }
        // The crossing now lies between the last sample above and this one. Straight down from 2.1
        // m over level ground, those are 2.0 and 2.25.
        float fBelow = fAt;
        // Sixteen halvings shrink a 0.25 gap to about 0.000004. Each midpoint replaces the end on
        // its own side, so the crossing stays between them.
        for (int i = 0; i < 16; ++i) {
            const float fMid = 0.5f * (fAbove + fBelow);
            (Above(fMid) ? fAbove : fBelow) = fMid;
        }
        *pvOut = vOrigin + vDirection * fBelow;
        // Takes the ground's exact height at that spot, removing the small error left by the
        // halving.
        pvOut->y = pxTerrain->GetHeight(pvOut->x, pvOut->z);
        return true;
    }
    return false;
}

bool VZ_CourseRoundWorld::VIsInsideTeeBox(const VZ_Golfer& xGolfer, const VZ_Vector3& vPoint) const
{
    const VZ_Line* pxTee = Hole() ? xGolfer.GetTee(Hole(), m_xData.Tee) : nullptr;
    return pxTee && pxTee->ContainsPointXZ(vPoint);
}

// The height in vPoint is ignored and the terrain's is used. Unlike VIsChipSpotClear, a missing
// physics world counts as not clear.
bool VZ_CourseRoundWorld::VIsBallSpotClear(const VZ_Golfer& xGolfer, const VZ_Vector3& vPoint) const
{
    VZ_PhysicsWorld* pxWorld = VZ_PlayLayer::GetWorld();
    if (!pxWorld) return false;
    // A sphere round the ball's place (its centre a ball's radius above the ground), five
    // times the ball's radius: room for the ball and the club's head behind it.
    constexpr float kProbeRadius = 0.106675f, kBallRadius = 0.021335f;
    std::list<VZ_Contact> xContacts;
    pxWorld->SphereTest(VZ_Vector3(vPoint.x, VTerrainHeight(vPoint.x, vPoint.z) + kBallRadius, vPoint.z), kProbeRadius,
                        &xContacts);
    // The probe reaches about 0.085 below the ground, since its radius is 0.106675 and its centre
    // only 0.021335 up. Contact with the terrain is therefore expected and must be ignored.
    const VZ_RigidBody* pxGround = VZ_PlayLayer::GetTerrainBody();
    // The ball being moved does not stand in its own way.
    const VZ_RigidBody* pxOwn = xGolfer.GetBall();
    for (const VZ_Contact& xContact : xContacts) {
        // Takes whichever side of the contact holds a body, A first. A contact with neither is
        // passed over.
        const VZ_RigidBody* pxOther = xContact.GetBodyA() ? xContact.GetBodyA() : xContact.GetBodyB();
        if (pxOther && pxOther != pxGround && pxOther != pxOwn) return false;
    }
    return true;
}

// --- What the balls ask ---

bool VZ_CourseRoundWorld::IsCurrentBall(const VZ_GolfBall* pxBall) const
{
    return m_xData.CurrentGolfer && m_xData.CurrentGolfer->GetBall() == pxBall;
}

DWORD VZ_CourseRoundWorld::GetRoundFlags() const
{
    return m_xData.Flags;
}

INT VZ_CourseRoundWorld::GetCurrentClub() const
{
    return m_xData.CurrentGolfer ? m_xData.CurrentGolfer->GetSelectedClubType() : VZ_Golfer::kNoClub;
}

// Aim comes from the view, so a round without a controller or view, as when nothing is drawn, aims
// at 0 and GetShotType gives a normal shot.
float VZ_CourseRoundWorld::GetAimAngle() const
{
    return m_pxController && m_pxController->HasView() ? m_pxController->View().VGetAim() : 0.0f;
}

INT VZ_CourseRoundWorld::GetShotType() const
{
    return m_pxController && m_pxController->HasView() ? m_pxController->View().VGetShotType() : VZ_SHOT_NORMAL;
}

void VZ_CourseRoundWorld::SetTeeToggle(bool bOnTee)
{
    if (m_pxController && m_pxController->HasView()) m_pxController->View().VSetTeeToggle(bOnTee);
}

INT VZ_CourseRoundWorld::GetPlayerNumber() const
{
    return m_xData.CurrentGolfer ? m_xData.CurrentGolfer->LocalID : -1;
}

INT VZ_CourseRoundWorld::GetStrokesOnHole() const
{
    return m_xData.CurrentGolfer ? m_xData.CurrentGolfer->ShotsTaken : 0;
}

INT VZ_CourseRoundWorld::GetGimmeSetting() const
{
    return m_xData.Gimmies;
}

bool VZ_CourseRoundWorld::CrowdSoundsOn() const
{
    return GetGameOptions().m_iCrowdSounds != 0;
}

bool VZ_CourseRoundWorld::IsPracticePlay() const
{
    return m_pxController && m_pxController->HasView() && m_pxController->View().VIsPracticePlay();
}

INT VZ_CourseRoundWorld::GetScoreNameIndex() const
{
    return m_pxController && m_pxController->HasView() ? m_pxController->View().VGetScoreNameIndex() : -1;
}

// Count stands for no phase, so without a controller the phase questions below all answer false.
RoundPhase VZ_CourseRoundWorld::Phase() const
{
    return m_pxController ? m_pxController->GetPhase() : RoundPhase::Count;
}

bool VZ_CourseRoundWorld::IsReplaying() const
{
    return m_pxController && m_pxController->IsReplaying();
}

INT VZ_CourseRoundWorld::GetReplayClub() const
{
    return m_pxController ? m_pxController->GetReplayShot().Club : VZ_Golfer::kNoClub;
}

// Finds the ball's owner by comparing pointers across the players; a ball that none of them owns
// has not finished.
bool VZ_CourseRoundWorld::HasFinishedHole(const VZ_GolfBall* pxBall) const
{
    for (const auto& pxGolfer : m_xData.Players)
        if (pxGolfer->GetBall() == pxBall) return pxGolfer->HoleFinished != 0;
    return false;
}

// Covers the time from placing the ball to the swing animation, so it is also true while
// IsEstablishingBallPosition is.
bool VZ_CourseRoundWorld::IsLiningUp() const
{
    const RoundPhase e = Phase();
    return e == RoundPhase::LineUpShot || e == RoundPhase::AddressBall || e == RoundPhase::AnimatePlayerTakingShot ||
           e == RoundPhase::EstablishBallPos;
}

bool VZ_CourseRoundWorld::IsEstablishingBallPosition() const
{
    return Phase() == RoundPhase::EstablishBallPos;
}
bool VZ_CourseRoundWorld::IsDropPhase() const
{
    return Phase() == RoundPhase::DropBall;
}

// The drop point belongs to the game mode. The cast gives null for no mode or one not derived from
// Zorvik2GameModeBase, and the origin is returned, which cannot be told from a real point there.
VZ_Vector3 VZ_CourseRoundWorld::GetDropPoint() const
{
    const auto* pxMode =
        m_pxController ? dynamic_cast<const Zorvik2GameModeBase*>(m_pxController->GetCurrentMode()) : nullptr;
    return pxMode ? pxMode->dropPoint : VZ_Vector3{};
}

}  // namespace VZR
