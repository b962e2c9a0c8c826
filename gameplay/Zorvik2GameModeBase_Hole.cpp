// Opening a course and a hole, the views between shots, the order of play and the default aim.
#include <algorithm>
#include <cmath>

#include "foundation/VZ_Log.h"
#include "foundation/VZ_Random.h"
#include "gameplay/Zorvik2GameModeBase.h"
#include "gameplay/Zorvik2GameModeController.h"
#include "round/setup/VZ_BaseGameModeData.h"

namespace VZR {
namespace {
// Shared by the caption of the hole fly-by and the one over a golfer's first line-up.
constexpr float kHoleCaptionSeconds = 5.0f;
constexpr float kShortAim = 10.0f;          // metres along the route with route aiming off
constexpr float kAimJitter = 0.017453292f;  // one degree either way
// Added to a distance in metres: a ball 5 m from the pin but off the green scores 10005 and goes
// before one 30 m away on it.
constexpr float kOffGreenBias = 10000.0f;   // balls off the green play first
}  // namespace

// This accessor and those below go through the attached controller, so no handler that uses them
// may run before Attach.
IVZ_RoundWorld& Zorvik2GameModeBase::World() const
{
    return m_pxController->World();
}
IVZ_RoundView& Zorvik2GameModeBase::View() const
{
    return m_pxController->View();
}
VZ_BaseGameModeData& Zorvik2GameModeBase::Data() const
{
    return m_pxController->Data();
}
VZ_Golfer* Zorvik2GameModeBase::Current() const
{
    return m_pxController->GetCurrentGolfer();
}
void Zorvik2GameModeBase::SetPending(RoundPhase ePhase)
{
    m_pxController->SetPending(ePhase);
}

void Zorvik2GameModeBase::MakeCurrent(VZ_Golfer* pxGolfer)
{
    m_pxController->MakeCurrent(pxGolfer);
}

// Needs at least two calls, since the one that arms returns false. Once armed it returns true
// whenever the button is up and does not disarm itself, so each view clears clickArmed in its
// begin and end handlers; a leftover 1 would close the next view on its first update.
bool Zorvik2GameModeBase::ViewClicked()
{
    IVZ_RoundView& xView = View();
    if (!clickArmed) {
        if (xView.VButtonPressed() || xView.VLeftClicked()) clickArmed = 1;
        return false;
    }
    return !xView.VButtonHeld();
}

float Zorvik2GameModeBase::DistanceToPin(const VZ_Golfer& xGolfer) const
{
    VZ_Vector3 vPin{};
    World().VGetPinPosition(&vPin);
    const VZ_Vector3 vBall = World().VGetBallPosition(xGolfer);
    return std::hypot(vBall.x - vPin.x, vBall.z - vPin.z);
}

// --- Course and hole ---

void Zorvik2GameModeBase::VBeginInitCourse()
{
    // A course without fly-bys goes straight to its first hole.
    SetPending(World().VCountCourseFlyBys() > 0 ? RoundPhase::CourseFlyBy : RoundPhase::InitHole);
    View().VSkipNextRender();
}

void Zorvik2GameModeBase::VBeginCourseFlyBy()
{
    clickArmed = 0;
    View().VSetHudBits(0, RoundHud::kVisible);
    View().VSetCamera(VZ_RoundCamera::FlyBy);
    View().VShowCursor(false);
    const auto& xPlayers = Data().Players;
    // Network golfers do not count as human here: with only them and computer golfers the fly-by
    // is passed over as soon as it begins.
    const bool bHuman = std::any_of(xPlayers.begin(), xPlayers.end(),
                                    [](const auto& g) { return g->GetType() == VZ_Golfer::kTypeHuman; });
    if (!bHuman) SetPending(RoundPhase::InitHole);
}

// A fly-by ends at a click, or once it has flown its whole path.
void Zorvik2GameModeBase::VUpdateCourseFlyBy()
{
    if (ViewClicked() || View().VGetFlyByLoops() > 0) SetPending(RoundPhase::InitHole);
}

// There is no camera to pop, because the begin handler set the fly-by camera instead of pushing it
// as the hole fly-by does.
void Zorvik2GameModeBase::VEndCourseFlyBy()
{
    View().VSetHudBits(RoundHud::kVisible, 0);
    clickArmed = 0;
    View().VShowCursor(true);
}

void Zorvik2GameModeBase::VBeginInitHole()
{
    // Has to come before SelectPlayer, which chooses by the counters cleared and the ball
    // positions set here.
    PrepareHole();
    SetPending(RoundPhase::SelectPlayer);
    View().VSkipNextRender();
    LogMessage(u"   Finish BeginHole\n");
}

void Zorvik2GameModeBase::PrepareHole()
{
    IVZ_RoundWorld& xWorld = World();
    if (xWorld.VHasCurrentHole()) LogMessage(u"Begin Hole # %d\n", xWorld.VGetCurrentHoleNumber());
    xWorld.VSetUpHole();
    LogMessage(u"   Updating Mini Map...");
    View().VRebuildMiniMap();
    LogMessage(u"   Done\n");
    LogMessage(u"   Looping over players...");
    for (const auto& pxGolfer : Data().Players) {
        VZ_Golfer& g = *pxGolfer;
        // Cleared for every entry in the list, inactive ones too, and before the type check below,
        // which guards only the ball and the figure.
        g.VisitsLineUp = g.ShotsTaken = g.Putts = g.EndedOnGimmie = g.AIState = 0;
        g.GreenInReg = g.GreenShots = g.MulligansHole = g.HoleFinished = 0;
        const int iType = g.GetType();
        if (iType < VZ_Golfer::kTypeHuman || iType > VZ_Golfer::kTypeNetwork) continue;
        VZ_Vector3 vTee{};
        xWorld.VGetTeeCentre(g, &vTee);
        xWorld.VPlaceBall(g, VZ_BallPlacement::OnTee, vTee);
        xWorld.VShowBall(g, false);
        View().VShowGolfer(g, false);
    }
    LogMessage(u"   Done\n");
    LogMessage(u"   Clearing replay...");
    m_pxController->ClearReplay();
    LogMessage(u"   Done\n");
    LogMessage(u"   Creating collision meshes for hole...");
    LogMessage(u"   Done\n");
}

// Must be called before the line-up counts its visit, as it tests for zero visits. PrepareHole
// zeroes both counters, so each golfer gets the caption once more on the next hole; a replay does
// not bring it up.
void Zorvik2GameModeBase::ShowHoleCaptionAtFirstLineUp(const VZ_Golfer& xGolfer)
{
    if (xGolfer.VisitsLineUp != 0 || xGolfer.ShotsTaken != 0 || m_pxController->IsReplaying()) return;
    View().VSetHudBits(RoundHud::kHoleCaption, 0);
    m_fHoleCaptionAge = 0.0f;
}

void Zorvik2GameModeBase::AgeHoleCaption()
{
    // A negative age means no caption is timed, so the HUD bit is left alone until
    // ShowHoleCaptionAtFirstLineUp sets the age to 0.
    if (m_fHoleCaptionAge < 0.0f) return;
    m_fHoleCaptionAge += m_pxController->GetFrameTime();
    if (m_fHoleCaptionAge <= kHoleCaptionSeconds) return;
    View().VSetHudBits(0, RoundHud::kHoleCaption);
    m_fHoleCaptionAge = -1.0f;
}

// --- Views over play ---

void Zorvik2GameModeBase::VBeginHoleFlyBy()
{
    clickArmed = 0;
    View().VSetHudBits(RoundHud::kHoleCaption, RoundHud::kVisible);
    // Pushed, not set: this view lies over another phase, and the end handler pops back to the
    // camera that was there. Every begin needs its matching end.
    View().VPushCamera(VZ_RoundCamera::FlyBy);
    View().VShowCursor(false);
    flightTimer = 0.0f;
}

void Zorvik2GameModeBase::VUpdateHoleFlyBy()
{
    // The base's flightTimer field serves as the caption's clock here, so the begin handler
    // restarts it at 0.
    flightTimer += m_pxController->GetFrameTime();
    if (flightTimer > kHoleCaptionSeconds) View().VSetHudBits(0, RoundHud::kHoleCaption);
    if (ViewClicked() || View().VGetFlyByLoops() > 0) m_pxController->PopPhase();
}

void Zorvik2GameModeBase::VEndHoleFlyBy()
{
    // Cleared here as well, for a fly-by clicked away before the caption's 5 seconds were up.
    View().VSetHudBits(0, RoundHud::kHoleCaption);
    View().VPopCamera();
    View().VSetHudBits(RoundHud::kVisible, 0);
    clickArmed = 0;
    View().VShowCursor(true);
}

// The two Foresight views forward to these three handlers, so a change here changes them too.
void Zorvik2GameModeBase::VBeginShowCourseOverhead()
{
    clickArmed = 0;
    View().VSetHudBits(0, RoundHud::kVisible);
    View().VPushCamera(VZ_RoundCamera::CourseOverhead);
    View().VShowCursor(false);
}

void Zorvik2GameModeBase::VUpdateShowCourseOverhead()
{
    // Unlike the fly-bys, this view has no end of its own and waits for the click.
    if (ViewClicked()) m_pxController->PopPhase();
}

void Zorvik2GameModeBase::VEndShowCourseOverhead()
{
    View().VPopCamera();
    View().VSetHudBits(RoundHud::kVisible, 0);
    clickArmed = 0;
    View().VShowCursor(true);
}

void Zorvik2GameModeBase::VBeginFirstPerson()
{
    View().VSetCamera(VZ_RoundCamera::GolfFirstPerson);
    View().VShowCursor(false);
    // VEndFirstPerson restores only the walking state and the cursor; these HUD bits, the camera
    // and the hidden figure stay as set here until another phase changes them.
    View().VSetHudBits(0, RoundHud::kVisible | RoundHud::kModelFollowsAim);
    if (VZ_Golfer* pxGolfer = Current()) View().VShowGolfer(*pxGolfer, false);
    View().VSetWalking(true);
}

void Zorvik2GameModeBase::VUpdateFirstPerson()
{
    View().VSteerWalker();
}

void Zorvik2GameModeBase::VEndFirstPerson()
{
    View().VSetWalking(false);
    View().VShowCursor(true);
}

// --- Order of play ---

void Zorvik2GameModeBase::VBeginSelectPlayer()
{
    // The golfer is made current before AddressBall is requested, because the stroke's phases work
    // on the controller's current golfer.
    MakeCurrent(VGetNextOrFirstPlayer());
    SetPending(RoundPhase::AddressBall);
    View().VSkipNextRender();
}

// Chooses in three stages: among golfers still playing the hole, the order of play until all have
// struck, then the ball farthest from the pin; when none is still playing, the active golfer with
// the fewest strokes. Returns null only if no active golfer remains besides pxLeaveOut.
VZ_Golfer* Zorvik2GameModeBase::VFindNextPlayerOnHole(const VZ_Golfer* pxLeaveOut)
{
    VZ_BaseGameModeData& xData = Data();
    std::vector<VZ_Golfer*> xCandidates;
    int iStrokeSum = 0;
    bool bSomeoneNotStarted = false;
    for (const auto& pxGolfer : xData.Players) {
        VZ_Golfer* g = pxGolfer.get();
        if (!g->Active || g->HoleFinished || g == pxLeaveOut) continue;
        xCandidates.push_back(g);
        iStrokeSum += g->ShotsTaken;
        bSomeoneNotStarted |= g->ShotsTaken == 0;
    }
    if (xCandidates.empty()) {
        std::vector<VZ_Golfer*> xActive;
        for (const auto& pxGolfer : xData.Players)
            if (pxGolfer->Active && pxGolfer.get() != pxLeaveOut) xActive.push_back(pxGolfer.get());
        if (xActive.empty()) return nullptr;
        // The stable sort keeps list order between golfers with equal strokes.
        std::stable_sort(xActive.begin(), xActive.end(),
                         [](const VZ_Golfer* a, const VZ_Golfer* b) { return a->ShotsTaken < b->ShotsTaken; });
        return xActive.front();
    }
    // One golfer yet to tee off is enough: with strokes 1, 1 and 0 the order of play still
    // decides, however far the other balls lie.
    if (iStrokeSum == 0 || bSomeoneNotStarted) {
        if (xData.OrderOfPlay.empty()) return xCandidates.front();
        return xData.ChooseNextGolfer(pxLeaveOut, [this](const VZ_Golfer& g) { return DistanceToPin(g); });
    }
    if (xCandidates.size() == 1) return xCandidates.front();
    VZ_Golfer* pxBest = nullptr;
    // Starts below 0 so that a ball at distance 0 can still be chosen. The strict comparison below
    // gives a tie to the earlier golfer in the list.
    float fBest = -1.0f;
    for (VZ_Golfer* g : xCandidates) {
        // Without a current hole every ball counts as off the green, so the bias is equal for all
        // and distance alone decides.
        const bool bOnGreen = World().VHasCurrentHole() && World().VIsInsideGreen(World().VGetBallPosition(*g));
        const float fScore = DistanceToPin(*g) + (bOnGreen ? 0.0f : kOffGreenBias);
        if (fScore > fBest) {
            fBest = fScore;
            pxBest = g;
        }
    }
    return pxBest;
}

VZ_Golfer* Zorvik2GameModeBase::VGetFirstPlayer()
{
    // The fallback is the first golfer in the list even if inactive; null comes back only for an
    // empty list.
    if (VZ_Golfer* g = VFindNextPlayerOnHole(nullptr)) return g;
    return Data().Players.empty() ? nullptr : Data().Players.front().get();
}

VZ_Golfer* Zorvik2GameModeBase::VGetPlayerAfterCurrent()
{
    // A golfer alone on the hole is left out too, and the fallback may then return him again.
    if (VZ_Golfer* g = VFindNextPlayerOnHole(Current())) return g;
    return Data().Players.empty() ? nullptr : Data().Players.front().get();
}

VZ_Golfer* Zorvik2GameModeBase::VGetNextOrFirstPlayer()
{
    return VGetFirstPlayer();
}

// Aims at the pin, or at a point along the hole's route when the club falls short of the pin or
// route aiming is off, then turns the aim by a small random angle.
void Zorvik2GameModeBase::VComputeDefaultAim()
{
    VZ_Golfer* pxGolfer = Current();
    if (!pxGolfer) return;
    IVZ_RoundWorld& xWorld = World();
    VZ_Vector3 vPin{};
    xWorld.VGetPinPosition(&vPin);
    const VZ_Vector3 vBall = xWorld.VGetBallPosition(*pxGolfer);
    const float d = DistanceToPin(*pxGolfer);
    VZ_Vector3 vAim(vPin.x - vBall.x, vPin.y - vBall.y, vPin.z - vBall.z);

    const bool bRouteAim = (Data().Flags & VZ_BaseGameModeData::kFlagAimAlongRoute) != 0;
    // The predicted distance rolls the ball out along the aim the HUD holds when it is worked
    // out, and is kept until the lie or club changes, however the aim turns: it starts on the
    // pin's line, not on the last golfer's aim (or none, after a load), so the marker reads the
    // same distance for the same lie whoever or whatever stood there before.
    if (bRouteAim) View().VSetAim(std::atan2(vAim.x, vAim.z));
    const float r = bRouteAim ? View().VGetPredictedClubDistance() : kShortAim;
    const bool bForced = !bRouteAim;
    const bool bAtPin = bRouteAim && xWorld.VIsInsideGreen(vBall);
    std::vector<VZ_Vector3> xRoute;
    // With route aiming on, a club reaching 200 m follows the route to a pin 350 m away but aims
    // straight at one 150 m away, and a ball on the green always keeps the pin's line. With it
    // off, the route is tried whatever the distance.
    if (!bAtPin && xWorld.VHasCurrentHole() && (r < d || bForced) && xWorld.VBuildRoute(vBall, bForced, &xRoute) &&
        !xRoute.empty()) {
        // The point r along the route, or the route's end when it is shorter.
        VZ_Vector3 vPoint = xRoute.back();
        float fLeft = r;
        VZ_Vector3 vPrev = vBall;
        // Walks the legs from the ball, using up r. With r = 200 and legs of 120 and 160, the
        // first leaves 80 and the second gives t = 0.5, its midpoint.
        for (const VZ_Vector3& v : xRoute) {
            const float fStep = std::hypot(v.x - vPrev.x, v.z - vPrev.z);
            // The test for a positive step keeps a leg of no length from dividing by zero.
            if (fStep >= fLeft && fStep > 0.0f) {
                const float t = fLeft / fStep;
                vPoint = VZ_Vector3(vPrev.x + (v.x - vPrev.x) * t, vPrev.y + (v.y - vPrev.y) * t,
                                    vPrev.z + (v.z - vPrev.z) * t);
                break;
            }
            fLeft -= fStep;
            vPrev = v;
        }
        vAim = VZ_Vector3(vPoint.x - vBall.x, vPoint.y - vBall.y, vPoint.z - vBall.z);
    }
    // A draw of 0 gives -1 degree and 32767 gives +1 degree.
    const float fJitter = -kAimJitter + 2.0f * kAimJitter * (static_cast<float>(RandomNext()) / 32767.0f);
    // With x before z the bearing is 0 along +z and grows towards +x; the aim's height plays no
    // part.
    View().VSetAim(std::atan2(vAim.x, vAim.z) + fJitter);
}

}  // namespace VZR
