/*
 * Keeps one round in step across machines by sending stage reports and the local golfer's actions,
 * and by turning received messages into phase changes. The host's update hooks wait for all
 * clients at a stage and then broadcast once, guarded by a flag that is cleared when a phase with
 * a new broadcast begins. HandleMessage works the other way: its handlers decode, check the sender
 * or phase and the values, and only then touch the ball, the shot or the pending phase. Between
 * messages the easing functions move the remote golfer's aim and drop point. The phase hooks use
 * the link untested, so it must be set before the round begins.
 */
#include "gameplay/modes/Zorvik2GameModeNetworkPlay.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "foundation/VZ_Log.h"
#include "foundation/VZ_LogThrottle.h"
#include "gameplay/Zorvik2GameModeController.h"
#include "golfphysics/VZ_LaunchRule.h"
#include "net/game/VZ_WireCursor.h"
#include "round/setup/VZ_BaseGameModeData.h"

namespace VZR {
namespace {

constexpr float kPi = 3.14159265f;

// Run before range checks, because a NaN compares false with any limit and would slip through a
// test such as "length > tolerance".
bool AllFinite(const float* v, int n)
{
    for (int i = 0; i < n; ++i)
        if (!std::isfinite(v[i])) return false;
    return true;
}

// The sender id the server appends to a relayed message (after a payload of uSize bytes).
bool StampedSender(const VZ_NetMessage& xMessage, size_t uSize, DWORD* puSender)
{
    // The length must match exactly, so a message without the stamp, or with extra bytes, is
    // refused before anything is read past the record.
    if (xMessage.GetLength() != uSize + VZ_NetValue::kWireSize) return false;
    VZ_NetValue xSender;
    VZ_WireCursor io(xMessage.GetPayload() + uSize, VZ_NetValue::kWireSize);
    xSender.Serialise(io);
    *puSender = xSender.m_uValue;
    return io.Finish(VZ_NetValue::kWireSize);
}

// A fixed record at the start of the payload (the payload may carry the sender after it).
template <class R> bool ReadHead(const VZ_NetMessage& xMessage, R& xRecord)
{
    // The length is tested first so that decoding stays inside the payload; only the record's own
    // size is handed on, which leaves a trailing sender id out of it.
    return xMessage.GetLength() >= R::kWireSize && DecodeRecord(xRecord, xMessage.GetPayload(), R::kWireSize);
}

VZ_Matrix MatrixOf(const float m[16])
{
    VZ_Matrix x;
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) x.m[r][c] = m[r * 4 + c];
    return x;
}

}  // namespace

// Finds an upper bound, not the expected shot: it runs the launch rule at full power with the
// steepest shot type, then multiplies in the boosts at their largest. A limit set too low would
// refuse honest strokes and put the machines out of step.
Zorvik2GameModeNetworkPlay::LaunchLimit Zorvik2GameModeNetworkPlay::MaxLaunch(const VZ_ClubGolfer& xGolfer,
                                                                              const VZ_ClubLie& xLie)
{
    // What the ball's launch can add to the launch rule's velocity: a tee peg's 2 %, and a
    // flop's lift (vertical part up to x 1.5, horizontal down to x 0.1) on a loft the strike
    // point raises by up to a tenth. Everything else it does only slows the ball.
    constexpr float kTeePeg = 1.02f, kFlopLoftRaise = 1.1f, kFlopLift = 1.5f, kFlopKeep = 0.1f, kSlack = 1.001f;
    const int iClub = xGolfer.CurrentClub();
    const VZ_ClubData* pxClub = VZ_Clubs::Get(iClub);
    LaunchLimit xLimit;
    // An unknown club keeps the zero limits, so hardly anything but a ball at rest passes.
    if (!pxClub) return xLimit;
    // The launch rule finds a club's swing through its carries (made at start-up).
    if (!VZ_Clubs::CarryTablesReady()) VZ_Clubs::InitCarryTables();
    VZ_LaunchGolfer xLaunchGolfer;
    xLaunchGolfer.Club = xGolfer;
    VZ_ShotSetup xShot;
    xShot.ShotType = 3;  // the flop's loft: the steepest launch the shot types give
    VZ_LaunchSwing xSwing;
    xSwing.Power = 1000.0f;  // any shot type's and scale's power, clamped to the full swing
    xSwing.Prediction = true;
    const VZ_Vector3 v = VZ_LaunchRule::Launch(xLaunchGolfer, xShot, xLie, xSwing, nullptr).Velocity;
    const float fFull = v.Length() * kTeePeg;
    if (iClub == CLUB_PUTTER) {
        xLimit.speed = fFull * kSlack;
        return xLimit;  // a putt has no spin
    }
    // The loft is the angle whose sine is the vertical share of the speed. Rounding can push that
    // share just past 1, where asin gives NaN, hence the clamp; a zero speed skips the division.
    const float fLoft = fFull > 0.0f ? std::asin(std::clamp(v.y / v.Length(), -1.0f, 1.0f)) : 0.0f;
    // Capped at a right angle, since past it the sine would fall again and the bound with it.
    const float fRaised = std::min(fLoft * kFlopLoftRaise, 0.5f * kPi);
    const float fUp = kFlopLift * std::sin(fRaised), fAlong = kFlopKeep * std::cos(fRaised);
    // A flop raises the bound only on steep lofts. At 60 degrees, raised to 66, the factor is
    // about 1.37; at 20 degrees, raised to 22, it would be about 0.57, so max keeps 1 for the
    // ordinary strike.
    xLimit.speed = fFull * std::max(1.0f, std::sqrt(fUp * fUp + fAlong * fAlong)) * kSlack;
    const float fClubMax = VZ_Clubs::BallSpeed(iClub, 1.0f);
    // Spin scales with the ratio of this speed to the club's full speed. Without a positive full
    // speed there is nothing to divide by and the spin limit stays 0; a negative purchase counts
    // as 0.
    if (fClubMax > 0.0f)
        xLimit.spin = fFull / fClubMax * pxClub->Spin * std::max(xLie.Surface.SpinPurchase, 0.0f) * kFlopLift * kSlack;
    return xLimit;
}

bool Zorvik2GameModeNetworkPlay::IsPlausibleLaunch(const VZ_ClubGolfer& xGolfer, const VZ_ClubLie& xLie,
                                                   const VZ_Vector3& v, const VZ_Vector3& s)
{
    const float a[6] = {v.x, v.y, v.z, s.x, s.y, s.z};
    if (!AllFinite(a, 6)) return false;
    const LaunchLimit xLimit = MaxLaunch(xGolfer, xLie);
    // The spin limit gets a small absolute margin because the relative slack adds nothing to a
    // limit of 0, as for the putter.
    return v.Length() <= xLimit.speed && s.Length() <= xLimit.spin + 1e-3f;
}

bool Zorvik2GameModeNetworkPlay::IsLocalTurn() const
{
    // Before a controller is set, or while no golfer is current, it is nobody's turn here.
    const VZ_Golfer* g = m_pxController ? m_pxController->GetCurrentGolfer() : nullptr;
    return g && IsOwnPlayer(*g);
}

bool Zorvik2GameModeNetworkPlay::IsOwnPlayer(const VZ_Golfer& g) const
{
    // Without a link there is no own player id to compare with, so no golfer counts as local.
    return m_pxLink && DWORD(g.NetPlayerID) == Link().VOwnPlayerID();
}

void Zorvik2GameModeNetworkPlay::SendAim(DWORD uPlayerID, float fAngle, bool bFinal)
{
    if (m_pxLink) Link().VSendAim(uPlayerID, fAngle, bFinal);
}

void Zorvik2GameModeNetworkPlay::SendClub(int iClub)
{
    // Unlike Send, this and SendAim tolerate a missing link and then do nothing.
    if (!m_pxLink) return;
    VZ_NetMessage xMessage;
    BuildValueMessage(xMessage, MSGID_CLUB_CHANGE, DWORD(iClub));
    Link().VSend(xMessage);
}

bool Zorvik2GameModeNetworkPlay::VKeepsStatisticsFor(const VZ_Golfer& g) const
{
    // Each machine records only its own player, not the golfers it merely shows.
    return IsOwnPlayer(g);
}

void Zorvik2GameModeNetworkPlay::Send(WORD id)
{
    Link().VSend(VZ_NetMessage(id));
}

void Zorvik2GameModeNetworkPlay::Drop(const char16_t* pszWhy, int iId)
{
    // Counted before the throttle, so the count includes refusals whose log line is suppressed.
    // The throttle is static and therefore shared by all kinds of message: a burst of one can hide
    // the line of another.
    ++m_iRefused;
    static VZ_LogThrottle s_xThrottle;
    if (s_xThrottle.Allow()) LogMessage(u"[NET] Message %d dropped: %s\n", iId, pszWhy);
}

VZ_Golfer* Zorvik2GameModeNetworkPlay::RemoteCurrent(DWORD uSender) const
{
    VZ_Golfer* g = m_pxController->GetCurrentGolfer();
    // Id 0 is refused outright, otherwise it would match a golfer whose network id is 0. The own
    // id is refused so that an action already carried out here is not applied again when it comes
    // back.
    if (!g || uSender == 0 || uSender == Link().VOwnPlayerID() || DWORD(g->NetPlayerID) != uSender) return nullptr;
    return g;
}

bool Zorvik2GameModeNetworkPlay::NeedsRelief(const VZ_Golfer& g) const
{
    return World().VIsBallInWater(g) || World().VIsBallInHazard(g);
}

bool Zorvik2GameModeNetworkPlay::NeedsReplay(const VZ_Golfer& g) const
{
    // Relief goes first: a ball that is both in water and out of bounds needs relief only, so the
    // two conditions are never true together.
    return !NeedsRelief(g) && World().VIsBallOutOfBounds(g);
}

bool Zorvik2GameModeNetworkPlay::InPhase(std::initializer_list<RoundPhase> xPhases) const
{
    const RoundPhase e = m_pxController->GetPhase();
    return std::find(xPhases.begin(), xPhases.end(), e) != xPhases.end();
}

// --- Course and hole ---

void Zorvik2GameModeNetworkPlay::VBeginInitCourse()
{
    // Both flags may still be set from an earlier round; a stale m_bHostSent would keep the host
    // from starting this one.
    m_bHostSent = false;
    m_bRoundOver = false;
    Send(MSGID_COURSE_READY);
    // The course's tees one after another while the players gather.
    View().VSetCamera(VZ_RoundCamera::TeeSlideShow);
    View().VShowCursor(false);
    View().VSetHudBits(0, RoundHud::kVisible | RoundHud::kModelFollowsAim);
    if (VZ_Golfer* g = Current()) View().VShowGolfer(*g, false);
    View().VShowStatusText(kWaitingForPlayersText);
}

void Zorvik2GameModeNetworkPlay::VUpdateInitCourse()
{
    // The stage can stay complete over many frames, so the flag limits this to one broadcast. No
    // phase is set here: the change comes from HandleMessage when the start message arrives.
    if (!m_bHostSent && Link().VIsHost() && Link().VAllAtStage(VZ_STAGE_COURSE_READY)) {
        Link().VBroadcast(VZ_NetMessage(MSGID_START_HOLE));
        m_bHostSent = true;
    }
}

void Zorvik2GameModeNetworkPlay::VEndInitCourse()
{
    View().VShowStatusText(0);
    View().VSetHudBits(RoundHud::kVisible, 0);
}

void Zorvik2GameModeNetworkPlay::VBeginInitHole()
{
    m_bHostSent = false;
    // The hole is prepared before the report, since the report lets the host send a ball placement
    // that must apply to the new hole.
    PrepareHole();
    Send(MSGID_HOLE_READY);
}

void Zorvik2GameModeNetworkPlay::BroadcastPlayerToPlay()
{
    // One 34 per turn: repeats would restart the turn on machines already addressing the ball.
    if (m_bHostSent || !Link().VIsHost()) return;
    VZ_Golfer* g = VGetNextOrFirstPlayer();
    // Leaves the flag clear, so the next update tries again.
    if (!g) return;
    VZ_NetBallPlacement xPlacement;
    xPlacement.m_uPlayerID = DWORD(g->NetPlayerID);
    // The ball's own state, in the units every machine's ball takes it back in.
    VZ_GolfBallRecord xBall;
    World().VGetBallRecord(*g, &xBall);
    xPlacement.m_Position[0] = xBall.m_vPosition.x;
    xPlacement.m_Position[1] = xBall.m_vPosition.y;
    xPlacement.m_Position[2] = xBall.m_vPosition.z;
    // Copies all 16 floats in one go, which relies on the matrix rows lying one after another in
    // memory.
    std::memcpy(xPlacement.m_Orientation, &xBall.m_xOrientation.m[0][0], sizeof xPlacement.m_Orientation);
    xPlacement.m_uOnTee = World().VIsBallTeed(*g) ? 1 : 0;
    Link().VBroadcastPlayerToPlay(xPlacement);
    m_bHostSent = true;
}

void Zorvik2GameModeNetworkPlay::VUpdateInitHole()
{
    if (Link().VIsHost() && Link().VAllAtStage(VZ_STAGE_HOLE_READY)) BroadcastPlayerToPlay();
}

void Zorvik2GameModeNetworkPlay::VBeginSelectPlayer()
{
    // The flag may still be set from an earlier broadcast; without this the host would not name
    // the next player.
    m_bHostSent = false;
    Send(MSGID_PLAYER_SELECTED);
}

void Zorvik2GameModeNetworkPlay::VUpdateSelectPlayer()
{
    if (Link().VIsHost() && Link().VAllAtStage(VZ_STAGE_PLAYER_SELECTED)) BroadcastPlayerToPlay();
}

// --- The stroke ---

void Zorvik2GameModeNetworkPlay::VBeginAddressBall()
{
    Send(MSGID_ADDRESSING);
    VZ_Golfer* pxGolfer = Current();
    if (!pxGolfer) return;
    VZ_Golfer& g = *pxGolfer;
    IVZ_RoundWorld& xWorld = World();
    const VZ_Vector3 vStart = xWorld.VGetShotStart(g);
    if (!NeedsRelief(g)) {
        if (!NeedsReplay(g)) {
            Zorvik2GameModeBase::VBeginAddressBall();
        } else if (IsLocalTurn()) {
            // Every machine, this one too, replays from the relayed message.
            VZ_NetReplayStroke xReplay;
            xReplay.m_Point[0] = vStart.x, xReplay.m_Point[1] = vStart.y, xReplay.m_Point[2] = vStart.z;
            VZ_NetMessage xMessage;
            BuildRecordMessage(xMessage, MSGID_REPLAY_STROKE, xReplay);
            Link().VSend(xMessage);
        }
        return;
    }
    if (!IsLocalTurn()) return;  // the golfer's own machine decides
    const int iAnswer = AskDropOrRehit();
    VZ_NetBallRelief xRelief;
    // The point matters only for choice 2, the stroke played again from where it began; receivers
    // ignore it for 0 and 1.
    xRelief.m_Point[0] = vStart.x, xRelief.m_Point[1] = vStart.y, xRelief.m_Point[2] = vStart.z;
    xRelief.m_uChoice = DWORD(iAnswer == 2 ? 2 : iAnswer);
    VZ_NetMessage xMessage;
    BuildRecordMessage(xMessage, MSGID_BALL_RELIEF, xRelief);
    Link().VSend(xMessage);
    // Drop and mulligan start here at once, and the relief handler does not repeat them on this
    // machine. Answer 2 is not acted on here: the ball moves when the message comes back, as it
    // does on the other machines.
    if (iAnswer == 0 || iAnswer == 1) {
        View().VSkipNextRender();
        SetPending(iAnswer == 0 ? RoundPhase::DropBall : RoundPhase::Mulligan);
    }
}

void Zorvik2GameModeNetworkPlay::VBeginDropBall()
{
    Zorvik2GameModeBase::VBeginDropBall();
    // Kept after the base class has begun the drop, because IsReachableDropPoint accepts this
    // first point without testing it against the line.
    m_vDropStart = dropPoint;
}

void Zorvik2GameModeNetworkPlay::VUpdateDropBall()
{
    if (!IsLocalTurn()) return;  // the remote target easing moves the point here
    if (View().VLeftClicked()) {
        VZ_NetBallRelief xRelief;
        xRelief.m_Point[0] = dropPoint.x, xRelief.m_Point[1] = dropPoint.y, xRelief.m_Point[2] = dropPoint.z;
        // During a drop, choice 2 means "place it at this point". The ball is not placed here but
        // in OnRelief, so the phase stays DropBall until the message returns.
        xRelief.m_uChoice = 2;
        VZ_NetMessage xMessage;
        BuildRecordMessage(xMessage, MSGID_BALL_RELIEF, xRelief);
        Link().VSend(xMessage);
        return;
    }
    // The point is moved first and then sent, so the others ease towards this frame's position,
    // not the last one.
    Zorvik2GameModeBase::VUpdateDropBall();
    const float point[3] = {dropPoint.x, dropPoint.y, dropPoint.z};
    Link().VSendTarget(point);
}

void Zorvik2GameModeNetworkPlay::VBeginTakeShot()
{
    VZ_Golfer* g = Current();
    const bool bLocal = g && IsLocalTurn();
    VZ_NetBallState xState;
    // Position and tee state are read before the base call, while the ball still lies where it is
    // struck from; the launch is read from m_xShot after it. Whose turn it is gets settled up
    // front too, so both halves of the record agree.
    if (bLocal) {
        const VZ_Vector3 v = World().VGetBallPosition(*g);
        xState.m_Position[0] = v.x, xState.m_Position[1] = v.y, xState.m_Position[2] = v.z;
        xState.m_uOnTee = World().VIsBallTeed(*g) ? 1 : 0;
    }
    Zorvik2GameModeBase::VBeginTakeShot();
    if (!bLocal) return;
    xState.m_LinearVelocity[0] = m_xShot.vVelocity.x;
    xState.m_LinearVelocity[1] = m_xShot.vVelocity.y;
    xState.m_LinearVelocity[2] = m_xShot.vVelocity.z;
    xState.m_AngularVelocity[0] = m_xShot.vSpin.x;
    xState.m_AngularVelocity[1] = m_xShot.vSpin.y;
    xState.m_AngularVelocity[2] = m_xShot.vSpin.z;
    VZ_NetMessage xMessage;
    BuildRecordMessage(xMessage, MSGID_BALL_STATE, xState);
    Link().VSend(xMessage);
}

// --- At rest ---

void Zorvik2GameModeNetworkPlay::VBeginEstablishBallPos()
{
    Zorvik2GameModeBase::VBeginEstablishBallPos();
    Send(MSGID_BALL_AT_REST);
    // Makes way for the ball result, which the host sends from VUpdateReaction.
    m_bHostSent = false;
}

void Zorvik2GameModeNetworkPlay::VUpdateEstablishBallPos()
{
    View().VShowCursor(false);
    // A ball result can arrive during this phase and queue ShotOver; without the pending test
    // Reaction would overwrite it and the result would be lost.
    if (!m_pxController->HasPending() && View().VGetRestCameraTime() >= kEstablishSeconds)
        SetPending(RoundPhase::Reaction);
}

void Zorvik2GameModeNetworkPlay::VUpdateReaction()
{
    // The host's own record of the ball is what all machines continue from, which removes small
    // differences between their simulations. This update sets no phase: OnBallResult ends the
    // reaction when the record arrives.
    if (!m_bHostSent && Link().VIsHost() && Link().VAllAtStage(VZ_STAGE_BALL_AT_REST)) {
        if (VZ_Golfer* g = Current()) {
            VZ_GolfBallRecord xRecord;
            World().VGetBallRecord(*g, &xRecord);
            BYTE bytes[VZ_GolfBallRecord::kSize];
            xRecord.Write(bytes);
            VZ_NetMessage xMessage(MSGID_BALL_RESULT);
            xMessage.Append(bytes, sizeof(bytes));
            Link().VBroadcast(xMessage);
        }
        // Set even when there is no current golfer, so the host does not try again in this phase.
        m_bHostSent = true;
    }
    View().VShowCursor(false);
}

void Zorvik2GameModeNetworkPlay::VBeginMulligan()
{
    // Other machines come here through OnMulligan and must not send the message on again.
    if (IsLocalTurn()) Send(MSGID_MULLIGAN);
    Zorvik2GameModeBase::VBeginMulligan();
}

void Zorvik2GameModeNetworkPlay::VEndRound()
{
    Data().EndRound(true);
    View().VShowCursor(true);
    // Every machine leaves when the host's 40 arrives, the host's own too.
    if (Link().VIsHost()) Link().VBroadcast(VZ_NetMessage(MSGID_ROUND_OVER));
}

// --- Messages ---

void Zorvik2GameModeNetworkPlay::HandleMessage(const VZ_NetMessage& xMessage)
{
    // Handlers below use the controller and link unchecked, so this test has to stay ahead of
    // them.
    if (!m_pxController || !m_pxLink || !m_pxController->IsBegun()) return;
    switch (xMessage.GetID()) {
    case MSGID_PLAYER_LEFT:
        OnPlayerLeft(xMessage);
        break;
    case MSGID_START_HOLE:
        // A start message in a later phase is ignored, so a repeat cannot send the round back to
        // hole set-up.
        if (InPhase({RoundPhase::InitCourse})) SetPending(RoundPhase::InitHole);
        break;
    case MSGID_PLAYER_AT_BALL:
        OnPlayerToPlay(xMessage);
        break;
    case MSGID_CLUB_CHANGE:
        OnClubChange(xMessage);
        break;
    case MSGID_BALL_STATE:
        OnBallState(xMessage);
        break;
    case MSGID_BALL_RESULT:
        OnBallResult(xMessage);
        break;
    case MSGID_ROUND_OVER:
        View().VShowCursor(true);
        m_bRoundOver = true;
        break;
    case MSGID_BALL_RELIEF:
        OnRelief(xMessage);
        break;
    case MSGID_AIM:
        OnAim(xMessage);
        break;
    case MSGID_REPLAY_STROKE:
        OnReplay(xMessage);
        break;
    case MSGID_TARGET:
        OnTarget(xMessage);
        break;
    case MSGID_MULLIGAN:
        OnMulligan(xMessage);
        break;
    default:
        break;
    }
}

void Zorvik2GameModeNetworkPlay::OnPlayerToPlay(const VZ_NetMessage& xMessage)
{
    VZ_NetBallPlacement xPlacement;
    if (!ParseRecordMessage(xMessage, xPlacement)) return Drop(u"malformed", MSGID_PLAYER_AT_BALL);
    VZ_Golfer* g = Data().FindGolfer(int(xPlacement.m_uPlayerID));
    // A repeat while the named golfer already addresses his ball changes nothing.
    if (g && g == Current() && InPhase({RoundPhase::AddressBall, RoundPhase::LineUpShot})) return;
    if (!InPhase({RoundPhase::InitHole, RoundPhase::SelectPlayer})) return Drop(u"out of turn", MSGID_PLAYER_AT_BALL);
    // An easing still running belongs to the previous turn and would go on turning the new golfer.
    m_xAim.active = false;
    if (g) {
        const VZ_Vector3 v(xPlacement.m_Position[0], xPlacement.m_Position[1], xPlacement.m_Position[2]);
        const VZ_BallPlacement eKind =
            xPlacement.m_uOnTee ? VZ_BallPlacement::TeedAtHeight : VZ_BallPlacement::AtHeight;
        // The numbers are checked before the world is given the state. A refusal returns before
        // MakeCurrent and SetPending, so golfer and phase stay as they were.
        if (!AllFinite(xPlacement.m_Orientation, 16) ||
            !World().VSetBallState(*g, eKind, v, MatrixOf(xPlacement.m_Orientation)))
            return Drop(u"ball state refused", MSGID_PLAYER_AT_BALL);
        MakeCurrent(g);
    }
    SetPending(RoundPhase::AddressBall);
}

void Zorvik2GameModeNetworkPlay::OnClubChange(const VZ_NetMessage& xMessage)
{
    DWORD uSender = 0;
    VZ_NetValue xClub;
    if (!StampedSender(xMessage, VZ_NetValue::kWireSize, &uSender) || !ReadHead(xMessage, xClub)) return;
    VZ_Golfer* g = RemoteCurrent(uSender);
    if (!g || !InPhase({RoundPhase::AddressBall, RoundPhase::LineUpShot})) return;
    // A value too large for int turns negative, for instance 0xFFFFFFFF becomes -1, and the lower
    // bound catches it. The range is tested before the bag is asked, so HasClub only gets a club
    // number in range.
    const int iClub = int(xClub.m_uValue);
    if (iClub < 0 || iClub >= VZ_Golfer::kNoClub || !g->ClubInputs().HasClub(iClub))
        return Drop(u"club not in the bag", MSGID_CLUB_CHANGE);
    // The same club again needs no new placement of the golfer.
    if (g->GetSelectedClubType() == iClub) return;
    g->SelectClub(iClub, true);
    View().VPlaceGolferAtBall();
}

void Zorvik2GameModeNetworkPlay::OnBallState(const VZ_NetMessage& xMessage)
{
    // The stroke sets the aim itself further down, and an easing left running would pull it away
    // again.
    m_xAim.active = false;
    DWORD uSender = 0;
    VZ_NetBallState xState;
    if (!StampedSender(xMessage, VZ_NetBallState::kWireSize, &uSender) || !ReadHead(xMessage, xState)) return;
    VZ_Golfer* g = RemoteCurrent(uSender);
    if (!g || !InPhase({RoundPhase::AddressBall, RoundPhase::LineUpShot})) return;
    // A ball in water, a hazard or out of bounds is not played until relief or the replay.
    if (NeedsRelief(*g) || NeedsReplay(*g)) return Drop(u"stroke before relief", MSGID_BALL_STATE);
    const VZ_Vector3 v(xState.m_LinearVelocity[0], xState.m_LinearVelocity[1], xState.m_LinearVelocity[2]);
    const VZ_Vector3 s(xState.m_AngularVelocity[0], xState.m_AngularVelocity[1], xState.m_AngularVelocity[2]);
    // Judged by the club selected on this machine, so a club change has to be applied before the
    // stroke played with it.
    if (!IsPlausibleLaunch(g->ClubInputs(), World().VGetClubLie(*g), v, s))
        return Drop(u"launch beyond the club", MSGID_BALL_STATE);
    // The stroke starts where the host put the ball; only the launch is the peer's.
    m_xRemoteBall = xState;
    m_xShot.vVelocity = v;
    m_xShot.vSpin = s;
    m_xShot.fPower = 0.0f;
    // The angle runs from +z towards +x: a velocity of 1 in both gives a quarter of pi. A launch
    // with no horizontal part has no direction, so the aim is left alone.
    if (v.x != 0.0f || v.z != 0.0f) View().VSetAim(std::atan2(v.x, v.z));
    SetPending(RoundPhase::AnimatePlayerTakingShot);
}

void Zorvik2GameModeNetworkPlay::OnBallResult(const VZ_NetMessage& xMessage)
{
    VZ_GolfBallRecord xRecord;
    if (!VZ_GolfBallRecord::Read(xMessage.GetPayload(), xMessage.GetLength(), &xRecord)) return;
    VZ_Golfer* g = Current();
    // Machines do not finish simulating at the same moment, so the result may come while the ball
    // still moves here, while it settles or during the reaction. In each case the host's record
    // replaces the local one.
    if (!g || !InPhase({RoundPhase::Shot, RoundPhase::EstablishBallPos, RoundPhase::Reaction}))
        return Drop(u"out of turn", MSGID_BALL_RESULT);
    if (!World().VSetBallRecord(*g, xRecord)) return Drop(u"ball state refused", MSGID_BALL_RESULT);
    SetPending(RoundPhase::ShotOver);
}

// Checks the point by the rule for its kind and changes nothing on false. On success the ball is
// moved before AddressBall is queued, because that phase judges the lie afresh and would otherwise
// ask for relief again.
bool Zorvik2GameModeNetworkPlay::Replay(const float point[3], bool bDropPoint)
{
    VZ_Golfer* g = Current();
    if (!g || !AllFinite(point, 3)) return false;
    const VZ_Vector3 v(point[0], point[1], point[2]);
    if (bDropPoint) {
        if (!IsReachableDropPoint(v)) return false;
    } else {
        const VZ_Vector3 vStart = World().VGetShotStart(*g);
        // A straight-line distance: 0.6 m off in both x and z is about 0.85 m and passes, 0.8 m in
        // both is about 1.13 m and does not.
        if ((v - vStart).Length() > kReplayTolerance) return false;
    }
    World().VPlaceBall(*g, VZ_BallPlacement::OnGround, v);
    CountStroke(*g);
    SetPending(RoundPhase::AddressBall);
    return true;
}

bool Zorvik2GameModeNetworkPlay::IsReachableDropPoint(const VZ_Vector3& v) const
{
    if (std::fabs(v.y - World().VTerrainHeight(v.x, v.z)) > kDropLineTolerance) return false;
    if (std::hypot(v.x - m_vDropStart.x, v.z - m_vDropStart.z) <= kDropLineTolerance) return true;
    // Moved by the keys: along the line, inside its limits, on a lie the local drop accepts.
    const float lx = dropLineEnd[0] - dropLineStart[0], lz = dropLineEnd[1] - dropLineStart[1];
    const float fLength = std::hypot(lx, lz);
    // Start and end coincide, so there is no line and the divisions below would be by zero.
    // Written with a negation, the test turns away NaN as well.
    if (!(fLength > 0.0f)) return false;
    const float dx = v.x - dropLineStart[0], dz = v.z - dropLineStart[1];
    // t is the position along the line, 0 at its start and 1 at its end, and fAcross the distance
    // from it. For a line from (0, 0) to (10, 0) and a point (4, 0.03), t is 0.4 and fAcross 0.03,
    // within the 0.05 tolerance.
    const float t = (dx * lx + dz * lz) / (fLength * fLength);
    const float fAcross = std::fabs(dx * lz - dz * lx) / fLength;
    // Turns the tolerance from metres into a share of the line: 0.05 m on a 10 m line is 0.005.
    const float fSlack = kDropLineTolerance / fLength;
    return fAcross <= kDropLineTolerance && t >= kDropLineMin - fSlack && t <= kDropLineMax + fSlack &&
           DropPointValid(v);
}

void Zorvik2GameModeNetworkPlay::OnRelief(const VZ_NetMessage& xMessage)
{
    // Otherwise the easing would keep moving dropPoint after the choice has been made.
    m_xTarget.active = false;
    VZ_NetBallRelief xRelief;
    if (!ParseRecordMessage(xMessage, xRelief) || !Current()) return;
    const bool bDrop = InPhase({RoundPhase::DropBall});
    // Relief is asked for a ball in water or a hazard, at its address, and placed there or
    // from the drop that follows.
    if (!bDrop && xRelief.m_uChoice != 1 && !NeedsRelief(*Current()))
        return Drop(u"relief for a ball that needs none", MSGID_BALL_RELIEF);
    switch (xRelief.m_uChoice) {
    case 0:
        // The golfer's own machine went to the drop when it asked.
        if (IsLocalTurn() || !InPhase({RoundPhase::AddressBall})) return;
        View().VSkipNextRender();
        SetPending(RoundPhase::DropBall);
        return;
    case 1:
        return;  // the mulligan follows as 46
    case 2: {
        // Choice 2 has two meanings: at the address it replays from the shot's start, in the drop
        // it places at the chosen point. There is no local-turn test, since the golfer's own
        // machine also waits for this message to place his ball.
        if (!bDrop && !InPhase({RoundPhase::AddressBall})) return Drop(u"out of turn", MSGID_BALL_RELIEF);
        if (!Replay(xRelief.m_Point, bDrop)) Drop(u"point refused", MSGID_BALL_RELIEF);
        return;
    }
    default:
        Drop(u"unknown choice", MSGID_BALL_RELIEF);
    }
}

void Zorvik2GameModeNetworkPlay::OnReplay(const VZ_NetMessage& xMessage)
{
    VZ_NetReplayStroke xReplay;
    if (!ParseRecordMessage(xMessage, xReplay)) return;
    if (!InPhase({RoundPhase::AddressBall})) return Drop(u"out of turn", MSGID_REPLAY_STROKE);
    // After an accepted replay the ball lies back at the shot's start, so a repeated message is
    // refused if that spot is in bounds and does not cost a second stroke.
    if (!Current() || !NeedsReplay(*Current())) return Drop(u"replay of a ball in bounds", MSGID_REPLAY_STROKE);
    if (!Replay(xReplay.m_Point, false)) Drop(u"point refused", MSGID_REPLAY_STROKE);
}

void Zorvik2GameModeNetworkPlay::OnAim(const VZ_NetMessage& xMessage)
{
    VZ_NetAim xAim;
    if (!ParseRecordMessage(xMessage, xAim) || !RemoteCurrent(xAim.m_uPlayerID)) return;
    // Two full turns either way are allowed. UpdateRemoteAim corrects by one turn at most, so far
    // larger angles would spin the view.
    if (!std::isfinite(xAim.m_fAngle) || std::fabs(xAim.m_fAngle) > 4.0f * kPi)
        return Drop(u"aim out of range", MSGID_AIM);
    // Starts from the aim now shown, so a message that arrives in mid-ease continues without a
    // jump.
    m_xAim = AimEasing{true, View().VGetAim(), xAim.m_fAngle, 0.0f};
}

void Zorvik2GameModeNetworkPlay::OnTarget(const VZ_NetMessage& xMessage)
{
    VZ_NetTarget xTarget;
    if (!ParseRecordMessage(xMessage, xTarget) || !RemoteCurrent(xTarget.m_uPlayerID)) return;
    if (!AllFinite(xTarget.m_Point, 3)) return Drop(u"target not finite", MSGID_TARGET);
    if (!InPhase({RoundPhase::DropBall})) return;
    m_xTarget.active = true;
    // Starts from the point as it stands now, which may be partway to an earlier target.
    m_xTarget.start = dropPoint;
    m_xTarget.end = VZ_Vector3(xTarget.m_Point[0], xTarget.m_Point[1], xTarget.m_Point[2]);
    m_xTarget.elapsed = 0.0f;
}

void Zorvik2GameModeNetworkPlay::OnMulligan(const VZ_NetMessage& xMessage)
{
    DWORD uSender = 0;
    // Size 0 because this message has no record of its own: the payload is the sender id alone.
    if (!StampedSender(xMessage, 0, &uSender)) return;
    VZ_Golfer* g = RemoteCurrent(uSender);
    if (!g) return;
    if (!InPhase({RoundPhase::AddressBall, RoundPhase::LineUpShot, RoundPhase::DropBall}))
        return Drop(u"out of turn", MSGID_MULLIGAN);
    // The round's mulligan rule, as the HUD's menu and the relief question apply it.
    if (!g->CanTakeMulligan(Data().Mulligans, g)) return Drop(u"no mulligan left", MSGID_MULLIGAN);
    SetPending(RoundPhase::Mulligan);
}

void Zorvik2GameModeNetworkPlay::OnPlayerLeft(const VZ_NetMessage& xMessage)
{
    VZ_NetValue xPlayer;
    if (!ParseRecordMessage(xMessage, xPlayer)) return;
    VZ_Golfer* g = Data().FindGolfer(int(xPlayer.m_uValue));
    if (!g || xPlayer.m_uValue == 0) return;  // not in the round: only the client's list changes
    // Called before RemoveGolfer, while the golfer and his name are still there.
    if (m_fnLeft) m_fnLeft(g->GetName());
    // Noted before the removal, after which the current golfer may be another one.
    const bool bWasCurrent = g == Current();
    Data().RemoveGolfer(g);
    // The round would otherwise wait for an action from someone who has gone. With nobody left
    // there is no one to select, so the phase stays.
    if (bWasCurrent && !Data().Players.empty()) SetPending(RoundPhase::SelectPlayer);
}

// --- Easing of the remote golfer's aim and target ---

void Zorvik2GameModeNetworkPlay::UpdateRemoteAim(float fDt)
{
    if (!m_xAim.active || IsLocalTurn()) return;
    m_xAim.elapsed += fDt;
    // The ease is complete when elapsed reaches 1. It stays active after that and holds the end
    // value until something clears it.
    const float t = std::clamp(m_xAim.elapsed, 0.0f, 1.0f);
    float fEnd = m_xAim.end;
    // Takes the short way round. From 3.0 to -3.0 the plain difference is 6; adding a full turn
    // makes the end about 3.28, so the view turns 0.28 instead.
    if (std::fabs(fEnd - m_xAim.start) > kPi) fEnd += fEnd < m_xAim.start ? 2.0f * kPi : -2.0f * kPi;
    View().VSetAim(m_xAim.start + t * (fEnd - m_xAim.start));
    View().VPlaceGolferAtBall();
}

void Zorvik2GameModeNetworkPlay::UpdateRemoteTarget(float fDt)
{
    if (!m_xTarget.active || IsLocalTurn()) return;
    m_xTarget.elapsed += fDt;
    const float t = std::clamp(m_xTarget.elapsed, 0.0f, 1.0f);
    const float x = m_xTarget.start.x + t * (m_xTarget.end.x - m_xTarget.start.x);
    const float z = m_xTarget.start.z + t * (m_xTarget.end.z - m_xTarget.start.z);
    // Only x and z are eased. The height comes from the terrain under the eased point, so it
    // follows the ground between the two ends, and the stand point is worked out again from the
    // result.
    dropPoint = VZ_Vector3(x, World().VTerrainHeight(x, z), z);
    VComputeStandPoint();
}

}  // namespace VZR
