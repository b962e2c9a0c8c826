// The ball at rest: showing where it lies, what follows (cup, gimme, forfeit, the next
// golfer), mulligans, and the drop behind a water hazard.
#include <algorithm>
#include <cmath>

#include "foundation/VZ_Log.h"
#include "gameplay/Zorvik2GameModeBase.h"
#include "gameplay/Zorvik2GameModeController.h"
#include "round/setup/VZ_BaseGameModeData.h"

namespace VZR {
namespace {
constexpr float kRestCameraSeconds = 3.0f;
constexpr int kDropSteps = 1000;
constexpr float kDropStep = 1.0f;
constexpr float kDropLineExtra = 20.0f;
constexpr float kDropSpeed = 30.0f;  // metres per second along the drop line
constexpr float kReliefRing = 2.0f;  // metres between the rings searched for relief
constexpr float kReliefReach = 300.0f;
constexpr float kPi = 3.14159265f;
constexpr float kStandBack = 3.5f;
constexpr float kStandHeight = 1.0f;
}  // namespace

bool Zorvik2GameModeBase::IsWithinGimme(int iGimmies, float fDistanceToPin)
{
    if (iGimmies <= 0 || iGimmies > 5) return false;
    return std::max(fDistanceToPin - kGimmeAllowance, 0.0f) <= kGimmeDistances[iGimmies];
}

VZ_StatsHole Zorvik2GameModeBase::StatsHole() const
{
    VZ_StatsHole xHole;
    xHole.Number = World().VHasCurrentHole() ? World().VGetCurrentHoleNumber() : 0;
    xHole.Par = World().VGetCurrentHolePar();
    xHole.CourseName = Data().CourseName;
    return xHole;
}

// --- EstablishBallPos ---

void Zorvik2GameModeBase::VBeginEstablishBallPos()
{
    LogMessage(u"->Zorvik2GameModeBase::VBeginEstablishBallPos\n");
    View().VSetCamera(VZ_RoundCamera::EstablishBallPos);
    LogMessage(u"<-Zorvik2GameModeBase::VBeginEstablishBallPos\n");
}

void Zorvik2GameModeBase::VUpdateEstablishBallPos()
{
    const bool bReplaying = m_pxController->IsReplaying();
    if (!bReplaying) View().VShowCursor(false);
    if (View().VLeftClicked()) {
        if (!bReplaying) SetPending(RoundPhase::ShotOver);
        return;
    }
    if (View().VGetRestCameraTime() >= kRestCameraSeconds) {
        if (bReplaying) m_pxController->RestartShotReplay(0);
        else SetPending(RoundPhase::Reaction);
    }
}

void Zorvik2GameModeBase::VEndEstablishBallPos()
{
    View().VSetHudBits(0, RoundHud::kHoleCaption);
}

// --- ShotOver and its outcomes ---

void Zorvik2GameModeBase::VBeginShotOver()
{
    LogMessage(u"->Zorvik2GameModeBase::VBeginShotOver\n");
    VZ_Golfer* pxGolfer = Current();
    if (!pxGolfer) return;
    VZ_Golfer& g = *pxGolfer;
    IVZ_RoundWorld& xWorld = World();
    xWorld.VDeleteTee(g);
    View().VSkipNextRender();
    if (xWorld.VHasCurrentHole() && xWorld.VGetCurrentHoleNumber() < 0) {
        SetPending(RoundPhase::Mulligan);
        return;
    }
    if (xWorld.VIsBallInCup(g)) SetPending(RoundPhase::BallInCup);
    else if (IsWithinGimme(Data().Gimmies, DistanceToPin(g))) SetPending(RoundPhase::Gimmie);
    else if (g.GetType() == VZ_Golfer::kTypeComputer && g.ShotsTaken >= kComputerStrokeLimit)
        SetPending(RoundPhase::Forfeit);
    else SetPending(RoundPhase::SelectPlayer);
    LogMessage(u"<-Zorvik2GameModeBase::VBeginShotOver\n");
}

void Zorvik2GameModeBase::VBeginBallInCup()
{
    SetPending(RoundPhase::PlayerFinished);
}

void Zorvik2GameModeBase::VBeginGimmie()
{
    if (VZ_Golfer* pxGolfer = Current()) {
        // The conceded putt is counted before the hole enters the statistics, so they match the card.
        pxGolfer->EndHoleOnGimmie(StrokeLie(*pxGolfer), StatsHole());
        World().VSetBallInCup(*pxGolfer);
        World().VShowBall(*pxGolfer, false);
    }
    View().VShowCursor(true);
    SetPending(RoundPhase::PlayerFinished);
}

void Zorvik2GameModeBase::VBeginForfeit()
{
    if (VZ_Golfer* pxGolfer = Current()) {
        World().VSetBallInCup(*pxGolfer);
        World().VShowBall(*pxGolfer, false);
    }
    View().VShowCursor(true);
    SetPending(RoundPhase::PlayerFinished);
}

void Zorvik2GameModeBase::VBeginMulligan()
{
    VZ_Golfer* pxGolfer = Current();
    if (!pxGolfer) return;
    VZ_Golfer& g = *pxGolfer;
    IVZ_RoundWorld& xWorld = World();
    g.TakeMulligan();
    if (xWorld.VHasCurrentHole() && xWorld.VGetCurrentHoleNumber() < 0) {
        // The marker copies the ball's pose as it lies: its turn as well as its place.
        VZ_GolfBallRecord xPose;
        xWorld.VGetBallRecord(g, &xPose);
        m_pxController->AddMarker(xPose.m_xOrientation, xWorld.VGetBallPosition(g), &g);
    }
    xWorld.VPlaceBall(g, xWorld.VWasStruckFromTee(g) ? VZ_BallPlacement::OnTee : VZ_BallPlacement::OnGround,
                      xWorld.VGetShotStart(g));
    SetPending(RoundPhase::AddressBall);
    g.SelectClub(g.GetSelectedClubType(), true);
}

int Zorvik2GameModeBase::AskDropOrRehit()
{
    if (Data().Flags & VZ_BaseGameModeData::kFlagRehitHazard) return 2;
    VZ_Golfer* pxGolfer = Current();
    if (!pxGolfer) return 2;
    View().VShowCursor(true);
    const bool bMulligan = pxGolfer->CanTakeMulligan(Data().Mulligans, pxGolfer);
    return View().VAskDropOrRehit(*pxGolfer, World().VIsBallInWater(*pxGolfer), bMulligan);
}

// --- The drop ---

bool Zorvik2GameModeBase::DropPointValid(const VZ_Vector3& vPoint) const
{
    return World().VIsValidDropPoint(vPoint) && World().VTerrainSlope(vPoint.x, vPoint.z) <= kMaxDropSlope;
}

void Zorvik2GameModeBase::VBeginDropBall()
{
    VZ_Golfer* pxGolfer = Current();
    if (!pxGolfer) return;
    IVZ_RoundWorld& xWorld = World();
    View().VShowGolfer(*pxGolfer, false);
    View().VSkipNextRender();
    VZ_Vector3 vPin{};
    xWorld.VGetPinPosition(&vPin);
    const VZ_Vector3 vEntry = xWorld.VGetWaterEntry(*pxGolfer);
    float dx = 1.0f, dz = 0.0f;
    UnitAwayFrom(vPin, vEntry, &dx, &dz);
    VZ_Vector3 vStart = vEntry;
    bool bFound = false;
    for (int i = 0; i < kDropSteps && !bFound; ++i) {
        vStart = VZ_Vector3(vEntry.x + dx * kDropStep * i, vEntry.y, vEntry.z + dz * kDropStep * i);
        bFound = DropPointValid(vStart);
    }
    const VZ_Vector3 vFrom = xWorld.VGetShotStart(*pxGolfer);
    if (!bFound) {
        // The line behind the entry point leaves the course dry ground unmet (a pond at the
        // course's edge): the nearest dry lie no nearer the hole starts the line instead, and
        // where none is, the ball goes back to where it was struck.
        bFound = NearestRelief(vEntry, vPin, &vStart);
        if (!bFound) vStart = vFrom;
        UnitAwayFrom(vPin, vStart, &dx, &dz);
    }
    dropLineStart[0] = vStart.x;
    dropLineStart[1] = vStart.z;
    const float fReach = std::hypot(vFrom.x - vStart.x, vFrom.z - vStart.z) + kDropLineExtra;
    dropLineEnd[0] = vStart.x + dx * fReach;
    dropLineEnd[1] = vStart.z + dz * fReach;
    // The drop point starts where it can be taken at once: the nearest relief no nearer the
    // hole, at the line's start.
    dropPoint = VZ_Vector3(vStart.x, xWorld.VTerrainHeight(vStart.x, vStart.z), vStart.z);
    VComputeStandPoint();
    // How to move the point and take the drop, for the player at this machine.
    if (pxGolfer->GetType() == VZ_Golfer::kTypeHuman) View().VShowDropHelp(true);
    // The drop view is entered with its points in place.
    View().VSetCamera(VZ_RoundCamera::DropBall);
}

void Zorvik2GameModeBase::UnitAwayFrom(const VZ_Vector3& vPin, const VZ_Vector3& vPoint, float* pdx, float* pdz)
{
    float dx = vPoint.x - vPin.x, dz = vPoint.z - vPin.z;
    const float fLength2 = dx * dx + dz * dz;
    if (fLength2 < 0.1f) {
        dx = 1.0f;
        dz = 0.0f;
    } else {
        const float fLength = std::sqrt(fLength2);
        dx /= fLength;
        dz /= fLength;
    }
    *pdx = dx;
    *pdz = dz;
}

bool Zorvik2GameModeBase::NearestRelief(const VZ_Vector3& vEntry, const VZ_Vector3& vPin, VZ_Vector3* pvOut) const
{
    const float fEntryToPin = std::hypot(vEntry.x - vPin.x, vEntry.z - vPin.z);
    for (float r = kReliefRing; r <= kReliefReach; r += kReliefRing) {
        // Points about a ring's width apart round each ring; the first dry one no nearer the
        // hole is the nearest relief within the ring's width.
        const int n = std::max(8, static_cast<int>(2.0f * kPi * r / kReliefRing));
        for (int i = 0; i < n; ++i) {
            const float a = 2.0f * kPi * static_cast<float>(i) / static_cast<float>(n);
            const VZ_Vector3 vAt(vEntry.x + r * std::cos(a), vEntry.y, vEntry.z + r * std::sin(a));
            if (std::hypot(vAt.x - vPin.x, vAt.z - vPin.z) < fEntryToPin || !DropPointValid(vAt)) continue;
            *pvOut = vAt;
            return true;
        }
    }
    return false;
}

void Zorvik2GameModeBase::VUpdateDropBall()
{
    VZ_Golfer* pxGolfer = Current();
    if (!pxGolfer) return;
    IVZ_RoundView& xView = View();
    if (xView.VLeftClicked()) {
        CountStroke(*pxGolfer);
        World().VPlaceBall(*pxGolfer, VZ_BallPlacement::OnGround, dropPoint);
        SetPending(RoundPhase::AddressBall);
        return;
    }
    float fMove = 0.0f;
    const float fStep = kDropSpeed * m_pxController->GetFrameTime();
    if (xView.VIsActionHeld(VZ_RoundAction::MoveCameraForwards)) fMove = -fStep;
    else if (xView.VIsActionHeld(VZ_RoundAction::MoveCameraBack)) fMove = fStep;
    if (fMove == 0.0f) return;
    const float lx = dropLineEnd[0] - dropLineStart[0], lz = dropLineEnd[1] - dropLineStart[1];
    const float fLength2 = lx * lx + lz * lz;
    if (fLength2 <= 0.0f) return;
    const float fLength = std::sqrt(fLength2);
    // The point's parameter along the line, moved, then kept inside 5..95 % of the line.
    float t = ((dropPoint.x - dropLineStart[0]) * lx + (dropPoint.z - dropLineStart[1]) * lz) / fLength2;
    t = std::clamp(t + fMove / fLength, kDropLineMin, kDropLineMax);
    VZ_Vector3 vCandidate(dropLineStart[0] + lx * t, 0.0f, dropLineStart[1] + lz * t);
    if (!DropPointValid(vCandidate)) return;
    vCandidate.y = World().VTerrainHeight(vCandidate.x, vCandidate.z);
    dropPoint = vCandidate;
    VComputeStandPoint();
}

void Zorvik2GameModeBase::VEndDropBall()
{
    View().VShowDropHelp(false);
}

void Zorvik2GameModeBase::VComputeStandPoint()
{
    float dx = dropLineEnd[0] - dropLineStart[0], dz = dropLineEnd[1] - dropLineStart[1];
    const float fLength = std::hypot(dx, dz);
    if (fLength > 0.0f) {
        dx /= fLength;
        dz /= fLength;
    }
    standPoint.x = dropPoint.x + kStandBack * dx;
    standPoint.z = dropPoint.z + kStandBack * dz;
    standPoint.y = World().VTerrainHeight(standPoint.x, standPoint.z) + kStandHeight;
}

}  // namespace VZR
