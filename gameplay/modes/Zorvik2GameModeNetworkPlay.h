// Network play: several machines play one round, each running this mode. Every client reports
// when it reaches the stages of a hole (31 course ready, 33 hole ready, 39 addressing, 37 ball
// settling, 41 selecting the next player); the host waits until every client stands at a stage
// and then broadcasts what all continue from (32 begin the hole, 34 who plays and where his ball
// lies, 38 where the ball came to rest, 40 the round is over). The golfer on turn sends his own
// actions (35 club, 36 stroke, 43 aim, 45 target, 42 relief, 44 replay, 46 mulligan); the
// others replay them. The rest of a hole is custom play's.
//
// Trust: a turn action counts only from the golfer on turn, in the phase that expects it (the
// server stamps the sender of 35, 36 and 46, relays 43 and 45 only in the sender's own name and
// 42 and 44 only from the player its host last named), and only when the same player could do
// it at this machine's controls: a stroke from a ball that waits for relief or faster or with
// more spin than his selected club launches, a mulligan the round does not give him, relief
// for a ball that needs none, a drop point off the drop line or not a valid drop lie, a replay
// from elsewhere than where the ball was struck. What is refused, and a non-finite value or an
// off-course ball, is dropped and logged (rate-limited); every machine judges the same way, so
// honest players play on in step. Nothing a peer sends names a file here.
//
// Owned by the network play state, which dispatches the client's messages to HandleMessage and
// eases the remote aim and target every frame. Main thread.
#pragma once

#include <functional>
#include <initializer_list>

#include "foundation/VZ_Vector3.h"
#include "gameplay/Zorvik2GameModeTarvenn.h"
#include "gameplay/modes/VZ_NetRoundLink.h"
#include "golfphysics/VZ_Clubs.h"
#include "net/game/VZ_NetBallState.h"

namespace VZR {

class Zorvik2GameModeNetworkPlay : public Zorvik2GameModeTarvenn {
public:
    static constexpr int kWaitingForPlayersText = 1000556;
    static constexpr int kPlayerLeftText = 1000804;
    static constexpr float kEstablishSeconds = 3.0f;
    // A replayed stroke starts where the ball was struck; a peer's point may differ this much.
    static constexpr float kReplayTolerance = 1.0f;  // m
    // A drop point the golfer's machine chose lies on this machine's drop line and ground
    // within these (the same rules give both machines the same line).
    static constexpr float kDropLineTolerance = 0.05f;  // m, across the line and in height

    void SetLink(IVZ_NetRoundLink* pxLink) { m_pxLink = pxLink; }
    // Told the name of a golfer who left the game, before he is removed (the chat line).
    void SetPlayerLeftSink(std::function<void(const WCHAR* pszName)> fnLeft) { m_fnLeft = std::move(fnLeft); }

    // One game message applied to the round.
    void HandleMessage(const VZ_NetMessage& xMessage);
    // One easing step each of the remote golfer's aim and target.
    void UpdateRemoteAim(float fDt);
    void UpdateRemoteTarget(float fDt);
    bool IsAimEasing() const { return m_xAim.active; }
    bool IsTargetEasing() const { return m_xTarget.active; }
    bool IsRoundOverReceived() const { return m_bRoundOver; }
    // Messages refused so far (each logged, rate-limited).
    int GetRefusedCount() const { return m_iRefused; }
    // The current golfer is this machine's own player.
    bool IsLocalTurn() const;
    // The golfer is this machine's own player.
    bool IsOwnPlayer(const VZ_Golfer& xGolfer) const;
    bool HasLink() const { return m_pxLink != nullptr; }
    // The own player's aim while it turns (and once more, final, when it stops) and each change
    // of club, for the other machines to show.
    void SendAim(DWORD uPlayerID, float fAngle, bool bFinal);
    void SendClub(int iClub);
    const VZ_NetBallState& GetRemoteBall() const { return m_xRemoteBall; }
    // The fastest ball (m/s) and spin (rad/s) the golfer's selected club launches from the lie:
    // the launch rule's full power (VZ_LaunchRule::Launch, no luck of the lie), a tee peg's
    // boost, a flop's lift and the club table's spin at that speed with the lie's spin purchase.
    struct LaunchLimit {
        float speed = 0.0f, spin = 0.0f;
    };
    static LaunchLimit MaxLaunch(const VZ_ClubGolfer& xGolfer, const VZ_ClubLie& xLie);
    // A finite launch within the golfer's club's limit.
    static bool IsPlausibleLaunch(const VZ_ClubGolfer& xGolfer, const VZ_ClubLie& xLie, const VZ_Vector3& vVelocity,
                                  const VZ_Vector3& vSpin);

    void VBeginInitCourse() override;
    void VUpdateInitCourse() override;
    void VEndInitCourse() override;
    void VBeginInitHole() override;
    void VUpdateInitHole() override;
    void VBeginSelectPlayer() override;
    void VUpdateSelectPlayer() override;
    void VBeginAddressBall() override;
    void VBeginDropBall() override;
    void VUpdateDropBall() override;
    void VBeginTakeShot() override;
    void VBeginEstablishBallPos() override;
    void VUpdateEstablishBallPos() override;
    void VUpdateReaction() override;
    void VBeginMulligan() override;

protected:
    bool VKeepsStatisticsFor(const VZ_Golfer& xGolfer) const override;
    void VEndRound() override;

private:
    struct AimEasing {
        bool active = false;
        float start = 0.0f, end = 0.0f, elapsed = 0.0f;
    };
    struct TargetEasing {
        bool active = false;
        VZ_Vector3 start{}, end{};
        float elapsed = 0.0f;
    };

    IVZ_NetRoundLink& Link() const { return *m_pxLink; }
    void Send(WORD id);
    void BroadcastPlayerToPlay();
    // The golfer on turn, when the sender is he and not this machine's own player.
    VZ_Golfer* RemoteCurrent(DWORD uSender) const;
    bool InPhase(std::initializer_list<RoundPhase> xPhases) const;
    void Drop(const char16_t* pszWhy, int iId);
    // The ball put down where a relief or replay says, a stroke counted; false when the point
    // is not one the rules allow.
    bool Replay(const float point[3], bool bDropPoint);
    // The golfer's ball lies where relief is taken (water, a hazard) or replayed (out of bounds).
    bool NeedsRelief(const VZ_Golfer& xGolfer) const;
    bool NeedsReplay(const VZ_Golfer& xGolfer) const;
    // A point the golfer could drop at with this machine's drop line: where the drop began, or on
    // the line within its limits, on a valid drop lie, at the ground's height.
    bool IsReachableDropPoint(const VZ_Vector3& vPoint) const;

    void OnPlayerToPlay(const VZ_NetMessage& xMessage);
    void OnClubChange(const VZ_NetMessage& xMessage);
    void OnBallState(const VZ_NetMessage& xMessage);
    void OnBallResult(const VZ_NetMessage& xMessage);
    void OnRelief(const VZ_NetMessage& xMessage);
    void OnReplay(const VZ_NetMessage& xMessage);
    void OnAim(const VZ_NetMessage& xMessage);
    void OnTarget(const VZ_NetMessage& xMessage);
    void OnMulligan(const VZ_NetMessage& xMessage);
    void OnPlayerLeft(const VZ_NetMessage& xMessage);

    IVZ_NetRoundLink* m_pxLink = nullptr;
    std::function<void(const WCHAR*)> m_fnLeft;
    bool m_bHostSent = false;
    bool m_bRoundOver = false;
    AimEasing m_xAim;
    TargetEasing m_xTarget;
    VZ_NetBallState m_xRemoteBall;
    VZ_Vector3 m_vDropStart{};  // where this drop's point began
    int m_iRefused = 0;
};

}  // namespace VZR
