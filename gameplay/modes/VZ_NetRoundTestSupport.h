// Test support of network rounds (tests only): machines of one network round in one process,
// each a controller with the network mode on the scripted course and presentation, joined by a
// relay that keeps the game server's rules (stages, stamped senders, aim and target only in the
// sender's name, relief and replay only from the player on turn).
#pragma once

#include <gtest/gtest.h>

#include <deque>
#include <map>
#include <memory>
#include <vector>

#include "foundation/VZ_Random.h"
#include "gameplay/VZ_RoundTestSupport.h"
#include "gameplay/Zorvik2GameModeController.h"
#include "gameplay/modes/Zorvik2GameModeNetworkPlay.h"
#include "net/game/VZ_WireCursor.h"
#include "round/setup/VZ_GameModeDataVariants.h"

namespace VZR::NetTest {

class Relay;

struct Machine : IVZ_NetRoundLink {
    Relay* relay = nullptr;
    DWORD id = 0;
    bool host = false;
    RoundTest::ScriptWorld world;
    RoundTest::ScriptView view;
    VZ_NetworkPlayData data;
    Zorvik2GameModeNetworkPlay mode;
    Zorvik2GameModeController ctl;
    std::deque<VZ_NetMessage> inbox;
    std::vector<WORD> received;

    DWORD VOwnPlayerID() const override { return id; }
    void VSend(const VZ_NetMessage& m) override;
    void VSendTarget(const float point[3]) override
    {
        VZ_NetTarget t;
        t.m_uPlayerID = id;
        std::copy(point, point + 3, t.m_Point);
        VZ_NetMessage m;
        BuildRecordMessage(m, MSGID_TARGET, t);
        VSend(m);
    }
    void VSendAim(DWORD uPlayerID, float fAngle, bool) override
    {
        VZ_NetAim a;
        a.m_uPlayerID = uPlayerID;
        a.m_fAngle = fAngle;
        VZ_NetMessage m;
        BuildRecordMessage(m, MSGID_AIM, a);
        VSend(m);
    }
    bool VIsHost() const override { return host; }
    bool VAllAtStage(VZ_PlayerStage e) override;
    void VBroadcast(const VZ_NetMessage& m) override;
    void VBroadcastPlayerToPlay(const VZ_NetBallPlacement& p) override;

    VZ_Golfer* Golfer(DWORD netId) const { return data.FindGolfer(int(netId)); }
};

class Relay {
public:
    std::vector<Machine*> machines;
    std::map<DWORD, VZ_PlayerStage> stages;
    DWORD onTurn = 0;
    int playerToPlayCount = 0;
    VZ_NetBallPlacement lastPlayerToPlay;

    void Broadcast(const VZ_NetMessage& m)
    {
        for (Machine* x : machines) x->inbox.push_back(m);
    }

    void FromClient(DWORD sender, VZ_NetMessage m)
    {
        switch (m.GetID()) {
        case MSGID_COURSE_READY:
            stages[sender] = VZ_STAGE_COURSE_READY;
            return;
        case MSGID_HOLE_READY:
            stages[sender] = VZ_STAGE_HOLE_READY;
            return;
        case MSGID_ADDRESSING:
            stages[sender] = VZ_STAGE_ADDRESSING;
            return;
        case MSGID_BALL_AT_REST:
            stages[sender] = VZ_STAGE_BALL_AT_REST;
            return;
        case MSGID_PLAYER_SELECTED:
            stages[sender] = VZ_STAGE_PLAYER_SELECTED;
            return;
        case MSGID_CLUB_CHANGE:
        case MSGID_BALL_STATE:
        case MSGID_MULLIGAN: {
            BYTE bytes[4];
            EncodeRecord(VZ_NetValue{sender}, bytes);
            m.Append(bytes, 4);
            Broadcast(m);
            return;
        }
        case MSGID_AIM:
        case MSGID_TARGET: {
            VZ_NetValue named;
            DecodeRecord(named, m.GetPayload(), 4);
            if (named.m_uValue == sender) Broadcast(m);
            return;
        }
        case MSGID_BALL_RELIEF:
        case MSGID_REPLAY_STROKE:
            if (sender == onTurn) Broadcast(m);
            return;
        default:
            return;
        }
    }

    bool AllAt(VZ_PlayerStage e)
    {
        for (Machine* x : machines)
            if (stages[x->id] != e) return false;
        return true;
    }
};

inline void Machine::VSend(const VZ_NetMessage& m)
{
    relay->FromClient(id, m);
}
inline bool Machine::VAllAtStage(VZ_PlayerStage e)
{
    return host && relay->AllAt(e);
}
inline void Machine::VBroadcast(const VZ_NetMessage& m)
{
    if (host) relay->Broadcast(m);
}
inline void Machine::VBroadcastPlayerToPlay(const VZ_NetBallPlacement& p)
{
    if (!host) return;
    relay->onTurn = p.m_uPlayerID;
    ++relay->playerToPlayCount;
    relay->lastPlayerToPlay = p;
    VZ_NetMessage m;
    BuildRecordMessage(m, MSGID_PLAYER_AT_BALL, p);
    relay->Broadcast(m);
}

// Two machines, the host (player 1) and a joined client (player 2), each holding both golfers:
// its own as a human, the other as a network golfer. One hole, par 3, 150 m.
class NetRound : public ::testing::Test {
protected:
    static constexpr float kDt = 0.25f;
    Relay relay;
    Machine a, b;  // a hosts

    void SetUp() override
    {
        SeedRandom(5);
        a.id = 1, a.host = true;
        b.id = 2;
        for (Machine* m : {&a, &b}) {
            m->relay = &relay;
            relay.machines.push_back(m);
            m->world.holes = {RoundTest::Hole{1, 3, {0, 0, 0}, {0, 0, 150}}};
            m->world.current = 0;
            m->data.SelectedHoles = m->data.CourseHoles = {1};
            for (DWORD id : {DWORD(1), DWORD(2)}) {
                auto g = std::make_unique<VZ_Golfer>(id == m->id ? VZ_Golfer::kTypeHuman : VZ_Golfer::kTypeNetwork);
                g->NetPlayerID = int(id);
                g->LocalID = int(id);
                g->Profile.Personal.SwingType = 0;
                m->data.AddGolfer(std::move(g));
            }
            // A swing any club of the bag may give: every machine judges the other's strokes.
            m->view.meter.vVelocity = VZ_Vector3(0.0f, 8.0f, 25.0f);
            m->mode.SetLink(m);
            m->ctl.SetCurrentMode(&m->mode);
            m->ctl.SetModeData(&m->data);
            m->ctl.SetWorld(&m->world);
            m->ctl.SetView(&m->view);
            m->ctl.SetNetworkRound(true);
        }
    }

    void Begin()
    {
        for (Machine* m : {&a, &b}) ASSERT_TRUE(m->ctl.OnBegin(nullptr));
    }

    // One frame of each machine: one message dispatched (as the network play state does), then
    // the round; a human lining up swings at once.
    void Frame()
    {
        for (Machine* m : {&a, &b}) {
            if (!m->inbox.empty()) {
                m->received.push_back(m->inbox.front().GetID());
                m->mode.HandleMessage(m->inbox.front());
                m->inbox.pop_front();
            }
            m->mode.UpdateRemoteAim(kDt);
            m->mode.UpdateRemoteTarget(kDt);
            m->view.Frame(kDt);
            m->world.VStepPhysics(kDt);
            m->ctl.Update(kDt);
            VZ_Golfer* g = m->ctl.GetCurrentGolfer();
            if (swing && g && g->GetType() == VZ_Golfer::kTypeHuman && m->ctl.GetPhase() == RoundPhase::LineUpShot &&
                !m->ctl.HasPending())
                m->mode.OnClickSwingImpact();
        }
    }

    // Frames until both machines stand in the phase.
    bool RunTo(RoundPhase e, int n = 400)
    {
        for (int i = 0; i < n; ++i) {
            Frame();
            if (a.ctl.GetPhase() == e && b.ctl.GetPhase() == e && !a.ctl.HasPending() && !b.ctl.HasPending())
                return true;
        }
        return false;
    }

    bool swing = true;
};

}  // namespace VZR::NetTest
