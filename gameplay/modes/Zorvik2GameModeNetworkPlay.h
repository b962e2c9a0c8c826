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
// 42 and 44 only from the player its host last named); a stroke or club no golfer's bag could
// give, a non-finite value or an off-course ball is dropped and logged (rate-limited). Nothing
// a peer sends names a file here.
//
// Owned by the network play state, which dispatches the client's messages to HandleMessage and
// eases the remote aim and target every frame. Main thread.
#pragma once

#include <functional>
#include <initializer_list>

#include "foundation/VZ_Vector3.h"
#include "gameplay/Zorvik2GameModeTarvenn.h"
#include "gameplay/modes/VZ_NetRoundLink.h"
#include "net/game/VZ_NetBallState.h"

namespace VZR {

class Zorvik2GameModeNetworkPlay : public Zorvik2GameModeTarvenn {
public:
    static constexpr int kWaitingForPlayersText = 1000556;
    static constexpr int kPlayerLeftText = 1000804;
    static constexpr float kEstablishSeconds = 3.0f;
    // The fastest ball and spin any club launches, with room for the meter's overswing.
    static constexpr float kMaxLaunchSpeed = 120.0f;  // m/s
    static constexpr float kMaxLaunchSpin = 1500.0f;  // rad/s
    // A replayed stroke starts where the ball was struck; a peer's point may differ this much.
    static constexpr float kReplayTolerance = 1.0f;  // m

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
    // A launch some club of the golfer's bag could give.
    static bool IsPlausibleLaunch(const VZ_Vector3& vVelocity, const VZ_Vector3& vSpin);

    void VBeginInitCourse() override;
    void VUpdateInitCourse() override;
    void VEndInitCourse() override;
    void VBeginInitHole() override;
    void VUpdateInitHole() override;
    void VBeginSelectPlayer() override;
    void VUpdateSelectPlayer() override;
    void VBeginAddressBall() override;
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
};

}  // namespace VZR
