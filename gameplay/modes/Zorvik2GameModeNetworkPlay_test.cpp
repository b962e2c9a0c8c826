#include "gameplay/modes/Zorvik2GameModeNetworkPlay.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "gameplay/modes/VZ_NetRoundTestSupport.h"
#include "golfphysics/VZ_LaunchRule.h"
#include "net/game/VZ_NetBallResult.h"

namespace VZR {
namespace {

using NetTest::Machine;
using NetTest::NetRound;
using RoundTest::Outcome;

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

VZ_NetMessage Stamped(VZ_NetMessage m, DWORD sender)
{
    BYTE bytes[4];
    EncodeRecord(VZ_NetValue{sender}, bytes);
    m.Append(bytes, 4);
    return m;
}

VZ_NetMessage BallState(DWORD sender, VZ_Vector3 v, VZ_Vector3 spin = {})
{
    VZ_NetBallState s;
    s.m_LinearVelocity[0] = v.x, s.m_LinearVelocity[1] = v.y, s.m_LinearVelocity[2] = v.z;
    s.m_AngularVelocity[0] = spin.x, s.m_AngularVelocity[1] = spin.y, s.m_AngularVelocity[2] = spin.z;
    VZ_NetMessage m;
    BuildRecordMessage(m, MSGID_BALL_STATE, s);
    return Stamped(m, sender);
}

VZ_NetMessage Aim(DWORD player, float angle)
{
    VZ_NetAim x;
    x.m_uPlayerID = player;
    x.m_fAngle = angle;
    VZ_NetMessage m;
    BuildRecordMessage(m, MSGID_AIM, x);
    return m;
}

template <class R> VZ_NetMessage Record(WORD id, const R& r)
{
    VZ_NetMessage m;
    BuildRecordMessage(m, id, r);
    return m;
}

// The host's turn message carries the ball's orientation with its position.
TEST_F(NetRound, ThePlayerToPlayMessageCarriesTheBallsOrientation)
{
    Begin();
    VZ_Matrix turn;
    VZ_Matrix::Identity(turn);
    turn.m[0][0] = turn.m[2][2] = 0.0f;
    turn.m[0][2] = 1.0f;
    turn.m[2][0] = -1.0f;
    for (const auto& g : a.data.Players) {
        a.world.BallOf(*g).turned = true;
        a.world.BallOf(*g).turn = turn;
    }
    for (int i = 0; i < 400 && relay.playerToPlayCount == 0; ++i) Frame();
    ASSERT_GT(relay.playerToPlayCount, 0);
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) EXPECT_EQ(relay.lastPlayerToPlay.m_Orientation[r * 4 + c], turn.m[r][c]);
}

TEST_F(NetRound, TwoMachinesPlayAHoleInStepAndBothEndTheRound)
{
    Begin();
    const VZ_Vector3 pin = a.world.holes[0].pin;
    for (Machine* m : {&a, &b})
        m->world.outcomes = {Outcome{VZ_Vector3(0, 0, 100)}, Outcome{VZ_Vector3(4, 0, 120)}, Outcome{pin, true},
                             Outcome{pin, true}};
    // Until the host starts the hole every machine waits with "Waiting For Players".
    Frame();
    for (Machine* m : {&a, &b}) EXPECT_EQ(m->view.statusText, Zorvik2GameModeNetworkPlay::kWaitingForPlayersText);
    // ... and the tees of the course pass by.
    for (Machine* m : {&a, &b}) EXPECT_TRUE(m->view.VIsCameraOn(VZ_RoundCamera::TeeSlideShow));
    for (int i = 0; i < 2000 && !(a.mode.IsRoundOverReceived() && b.mode.IsRoundOverReceived()); ++i) {
        Frame();
        if (b.ctl.GetPhase() == RoundPhase::AddressBall) {
            EXPECT_EQ(b.view.statusText, 0);
        }
        // After every shot the client holds the host's ball for the golfer who struck.
        if (b.ctl.GetPhase() == RoundPhase::ShotOver) {
            const VZ_Golfer* gb = b.ctl.GetCurrentGolfer();
            const VZ_Golfer* ga = a.Golfer(DWORD(gb->NetPlayerID));
            const VZ_Vector3 pa = a.world.VGetBallPosition(*ga), pb = b.world.VGetBallPosition(*gb);
            EXPECT_NEAR((pa - pb).Length(), 0.0f, 1e-4f);
        }
    }
    ASSERT_TRUE(a.mode.IsRoundOverReceived());
    ASSERT_TRUE(b.mode.IsRoundOverReceived());

    // The same cards on both machines: two strokes each.
    for (DWORD id : {DWORD(1), DWORD(2)}) {
        EXPECT_EQ(a.Golfer(id)->TotalShotsTaken, 2) << id;
        EXPECT_EQ(b.Golfer(id)->TotalShotsTaken, 2) << id;
        EXPECT_EQ(a.Golfer(id)->GetScoreValue(0), b.Golfer(id)->GetScoreValue(0)) << id;
    }
    // One 32, one 34 per turn, one 38 per stroke, one 40, in that order on both machines.
    EXPECT_EQ(relay.playerToPlayCount, 4);
    for (Machine* m : {&a, &b}) {
        const std::vector<WORD> expected = {
            MSGID_START_HOLE,     MSGID_PLAYER_AT_BALL, MSGID_BALL_STATE,     MSGID_BALL_RESULT, MSGID_PLAYER_AT_BALL,
            MSGID_BALL_STATE,     MSGID_BALL_RESULT,    MSGID_PLAYER_AT_BALL, MSGID_BALL_STATE,  MSGID_BALL_RESULT,
            MSGID_PLAYER_AT_BALL, MSGID_BALL_STATE,     MSGID_BALL_RESULT,    MSGID_ROUND_OVER};
        EXPECT_EQ(m->received, expected) << m->id;
    }
}

class NetRoundAtLineUp : public NetRound {
protected:
    VZ_Golfer* remote = nullptr;  // player 1, on turn, seen from the client

    void SetUp() override
    {
        NetRound::SetUp();
        swing = false;
        Begin();
        ASSERT_TRUE(RunTo(RoundPhase::LineUpShot));
        remote = b.ctl.GetCurrentGolfer();
        ASSERT_EQ(remote->NetPlayerID, 1);
    }

    // The message changes nothing on the client.
    void ExpectIgnored(const VZ_NetMessage& m, const char* what)
    {
        const VZ_Vector3 ball = b.world.VGetBallPosition(*remote);
        const int strokes = remote->ShotsTaken, club = remote->GetSelectedClubType();
        const float aim = b.view.aim;
        b.mode.HandleMessage(m);
        b.mode.UpdateRemoteAim(0.5f);
        EXPECT_FALSE(b.ctl.HasPending()) << what;
        EXPECT_EQ(b.ctl.GetPhase(), RoundPhase::LineUpShot) << what;
        EXPECT_EQ(b.ctl.GetCurrentGolfer(), remote) << what;
        EXPECT_EQ((b.world.VGetBallPosition(*remote) - ball).Length(), 0.0f) << what;
        EXPECT_EQ(remote->ShotsTaken, strokes) << what;
        EXPECT_EQ(remote->GetSelectedClubType(), club) << what;
        EXPECT_EQ(b.view.aim, aim) << what;
        EXPECT_FALSE(b.mode.IsAimEasing()) << what;
    }
};

TEST_F(NetRoundAtLineUp, TurnActionsFromAnyoneButTheGolferOnTurnOrOutOfRangeChangeNothing)
{
    VZ_NetBallPlacement repeat;
    repeat.m_uPlayerID = 1;
    repeat.m_Position[2] = 40.0f;
    VZ_NetReplayStroke far;
    far.m_Point[2] = 80.0f;
    VZ_NetBallRelief place;
    place.m_uChoice = 2;
    VZ_NetBallResult result;
    result.m_Position[2] = 60.0f;
    const struct {
        const char* what;
        VZ_NetMessage message;
    } cases[] = {
        {"own 36 back from the server", BallState(2, VZ_Vector3(0, 20, 60))},
        {"36 from a player not on turn", BallState(3, VZ_Vector3(0, 20, 60))},
        {"36 faster than any club", BallState(1, VZ_Vector3(0, 20, 600))},
        {"36 at 119 m/s", BallState(1, VZ_Vector3(0, 30, 115))},
        {"36 with a non-finite spin", BallState(1, VZ_Vector3(0, 20, 60), VZ_Vector3(kNaN, 0, 0))},
        {"35 from a player not on turn", Stamped(VZ_NetMessage(MSGID_CLUB_CHANGE), 3)},
        {"35 with a club no bag holds", Stamped(Record(MSGID_CLUB_CHANGE, VZ_NetValue{99}), 1)},
        {"35 with the empty slot", Stamped(Record(MSGID_CLUB_CHANGE, VZ_NetValue{19}), 1)},
        {"43 in another's name", Aim(2, 1.0f)},
        {"43 not finite", Aim(1, kNaN)},
        {"46 from a player not on turn", Stamped(VZ_NetMessage(MSGID_MULLIGAN), 3)},
        {"34 again for the golfer addressing", Record(MSGID_PLAYER_AT_BALL, repeat)},
        {"44 while lining up", Record(MSGID_REPLAY_STROKE, far)},
        {"42 place while lining up", Record(MSGID_BALL_RELIEF, place)},
        {"38 while lining up", Record(MSGID_BALL_RESULT, result)},
        {"32 in the middle of a hole", VZ_NetMessage(MSGID_START_HOLE)},
    };
    for (const auto& c : cases) ExpectIgnored(c.message, c.what);

    // The golfer on turn is heard: his stroke plays here.
    b.mode.HandleMessage(BallState(1, VZ_Vector3(3, 8, 25)));
    EXPECT_TRUE(b.ctl.HasPending());
    EXPECT_NEAR(b.view.aim, std::atan2(3.0f, 25.0f), 1e-5f);
}

TEST_F(NetRoundAtLineUp, TheRemoteAimTurnsTheShortWay)
{
    b.view.aim = 3.0f;
    b.mode.HandleMessage(Aim(1, -3.0f));
    ASSERT_TRUE(b.mode.IsAimEasing());
    b.mode.UpdateRemoteAim(0.5f);
    // Half-way from 3.0 to -3.0 the short way is pi, not 0.
    EXPECT_NEAR(b.view.aim, 3.14159265f, 1e-4f);
    b.mode.UpdateRemoteAim(1.0f);
    EXPECT_NEAR(std::cos(b.view.aim), std::cos(-3.0f), 1e-5f);
    EXPECT_NEAR(std::sin(b.view.aim), std::sin(-3.0f), 1e-5f);
    EXPECT_TRUE(b.mode.IsAimEasing());  // holds the end value
}

TEST_F(NetRoundAtLineUp, APlayerWhoLeftLeavesTheRoundOnlyWhenHePlayedInIt)
{
    std::vector<std::u16string> left;
    a.mode.SetPlayerLeftSink([&](const WCHAR* name) { left.push_back(name); });
    a.Golfer(2)->SetName(u"Bea");
    a.mode.HandleMessage(Record(MSGID_PLAYER_LEFT, VZ_NetValue{7}));
    EXPECT_EQ(a.data.Players.size(), 2u);
    EXPECT_TRUE(left.empty());
    a.mode.HandleMessage(Record(MSGID_PLAYER_LEFT, VZ_NetValue{2}));
    EXPECT_EQ(a.data.Players.size(), 1u);
    EXPECT_EQ(a.Golfer(2), nullptr);
    EXPECT_EQ(left, std::vector<std::u16string>{u"Bea"});
}

TEST_F(NetRound, ABallOutOfBoundsIsReplayedFromWhereItWasStruckOnEveryMachine)
{
    Begin();
    for (Machine* m : {&a, &b}) {
        Outcome out{VZ_Vector3(60, 0, 90)};
        out.outOfBounds = true;
        m->world.outcomes = {out, Outcome{VZ_Vector3(0, 0, 100)}};
    }
    // Player 1 drives out of bounds, player 2 plays, then player 1 again.
    for (int i = 0; i < 400 && (a.Golfer(2)->ShotsTaken < 1 || b.Golfer(2)->ShotsTaken < 1); ++i) Frame();
    swing = false;
    ASSERT_TRUE(RunTo(RoundPhase::LineUpShot));
    ASSERT_EQ(b.ctl.GetCurrentGolfer(), b.Golfer(1));
    for (Machine* m : {&a, &b}) {
        const VZ_Golfer* g = m->Golfer(1);
        EXPECT_EQ(g->ShotsTaken, 2) << m->id;  // the stroke and its penalty
        EXPECT_NEAR((m->world.VGetBallPosition(*g) - m->world.holes[0].tee).Length(), 0.0f, 1e-4f) << m->id;
    }
}

TEST_F(NetRound, AWaterDropChosenOnTheGolfersMachineIsPlacedOnEveryMachine)
{
    Begin();
    for (Machine* m : {&a, &b}) {
        Outcome wet{VZ_Vector3(0, 0, 100)};
        wet.water = true;
        wet.waterEntry = VZ_Vector3(0, 0, 95);
        m->world.outcomes = {wet, Outcome{VZ_Vector3(0, 0, 110)}};
    }
    // Player 1 finds the water, player 2 plays, then player 1 chooses the drop on his machine.
    for (int i = 0; i < 400 && (a.Golfer(2)->ShotsTaken < 1 || b.Golfer(2)->ShotsTaken < 1); ++i) Frame();
    swing = false;
    a.view.dialogAnswers = {0};
    ASSERT_TRUE(RunTo(RoundPhase::DropBall));
    EXPECT_EQ(a.view.dialogsShown, 1);
    EXPECT_EQ(b.view.dialogsShown, 0);  // the other machine only follows
    const VZ_Vector3 drop = a.mode.dropPoint;
    a.view.leftClicked = true;
    Frame();
    a.view.leftClicked = false;
    ASSERT_TRUE(RunTo(RoundPhase::LineUpShot));
    for (Machine* m : {&a, &b}) {
        const VZ_Golfer* g = m->Golfer(1);
        EXPECT_EQ(m->ctl.GetCurrentGolfer(), g) << m->id;
        EXPECT_EQ(g->ShotsTaken, 2) << m->id;  // the stroke and the drop's penalty
        EXPECT_NEAR((m->world.VGetBallPosition(*g) - drop).Length(), 0.0f, 1e-4f) << m->id;
    }
}

// Player 1's drive played, player 2 (the joined player) lines up on every machine.
class NetRoundHost : public NetRound {
protected:
    VZ_Golfer* SecondPlayerOnTurn()
    {
        Begin();
        for (int i = 0; i < 400 && a.Golfer(1)->ShotsTaken < 1; ++i) Frame();
        swing = false;
        EXPECT_TRUE(RunTo(RoundPhase::LineUpShot));
        EXPECT_EQ(a.ctl.GetCurrentGolfer(), a.Golfer(2));
        return a.Golfer(2);
    }
};

// The host holds a joined player to the round's mulligans: none when they are off, none before
// a stroke, one per hole when one is given; each refusal is counted in its log.
TEST_F(NetRoundHost, TheHostRefusesMulligansTheRoundDoesNotGive)
{
    for (Machine* m : {&a, &b}) {
        m->data.Mulligans = 0;
        // Player 1 rests near the pin, player 2 short of it: player 2 plays twice in a row.
        m->world.outcomes = {Outcome{VZ_Vector3(0, 0, 140)}, Outcome{VZ_Vector3(0, 0, 60)},
                             Outcome{VZ_Vector3(0, 0, 65)}};
    }
    VZ_Golfer* g = SecondPlayerOnTurn();
    ASSERT_EQ(a.ctl.GetCurrentGolfer(), g);
    const auto expectRefused = [&](int times, const char* what) {
        const int refused = a.mode.GetRefusedCount();
        for (int i = 0; i < times; ++i) a.mode.HandleMessage(Stamped(VZ_NetMessage(MSGID_MULLIGAN), 2));
        EXPECT_FALSE(a.ctl.HasPending()) << what;
        EXPECT_EQ(a.mode.GetRefusedCount(), refused + times) << what;
    };
    // Mulligans off, before any stroke: five are five refusals, the card untouched.
    expectRefused(5, "off, before a stroke");
    EXPECT_EQ(g->ShotsTaken, 0);
    EXPECT_EQ(g->TotalShotsTaken, 0);
    EXPECT_EQ(g->MulligansHole, 0);
    // One per hole, still before a stroke: none.
    for (Machine* m : {&a, &b}) m->data.Mulligans = 1;
    expectRefused(1, "one per hole, before a stroke");

    // After his stroke he takes his one mulligan at his controls: every machine takes it back.
    swing = true;
    for (int i = 0; i < 400 && a.Golfer(2)->ShotsTaken < 1; ++i) Frame();
    swing = false;
    ASSERT_TRUE(RunTo(RoundPhase::LineUpShot));
    ASSERT_EQ(a.ctl.GetCurrentGolfer(), g);
    ASSERT_EQ(g->ShotsTaken, 1);
    b.ctl.SetPending(RoundPhase::Mulligan);  // the HUD's Mulligan on his machine
    ASSERT_TRUE(RunTo(RoundPhase::LineUpShot));
    for (Machine* m : {&a, &b}) {
        EXPECT_EQ(m->Golfer(2)->ShotsTaken, 0) << m->id;
        EXPECT_EQ(m->Golfer(2)->MulligansHole, 1) << m->id;
        EXPECT_NEAR((m->world.VGetBallPosition(*m->Golfer(2)) - m->world.holes[0].tee).Length(), 0.0f, 1e-4f);
    }
    // A second on the same hole is refused.
    expectRefused(1, "the hole's one taken");
    EXPECT_EQ(g->MulligansHole, 1);
}

// Relief only for a ball that needs it, a drop only where the golfer could drop it at the
// host's own controls; the honest drop is placed.
TEST_F(NetRoundHost, TheHostRefusesReliefAndDropsTheRulesDoNotGive)
{
    for (Machine* m : {&a, &b}) {
        Outcome wet{VZ_Vector3(0, 0, 100)};
        wet.water = true;
        wet.waterEntry = VZ_Vector3(0, 0, 95);
        m->world.outcomes = {Outcome{VZ_Vector3(0, 0, 140)}, wet, Outcome{VZ_Vector3(0, 0, 120)}};
        // A bunker across the drop line, 60 to 70 m from the tee.
        m->world.dropValid = [](const VZ_Vector3& p) { return p.z < 60.0f || p.z > 70.0f; };
    }
    VZ_Golfer* g = SecondPlayerOnTurn();
    ASSERT_EQ(a.ctl.GetCurrentGolfer(), g);
    VZ_NetBallRelief relief;
    const auto send = [&](DWORD choice, VZ_Vector3 p) {
        relief.m_uChoice = choice;
        relief.m_Point[0] = p.x, relief.m_Point[1] = p.y, relief.m_Point[2] = p.z;
        a.mode.HandleMessage(Record(MSGID_BALL_RELIEF, relief));
    };
    // His ball on the tee, dry: no drop, no re-hit, no replay.
    const VZ_Vector3 pin = a.world.holes[0].pin;
    const VZ_Vector3 tee = a.world.VGetBallPosition(*g);
    int refused = a.mode.GetRefusedCount();
    send(0, tee);
    send(2, tee);
    VZ_NetReplayStroke replay;
    a.mode.HandleMessage(Record(MSGID_REPLAY_STROKE, replay));
    EXPECT_FALSE(a.ctl.HasPending());
    EXPECT_EQ(a.mode.GetRefusedCount(), refused + 3);
    EXPECT_EQ(g->ShotsTaken, 0);

    // His drive finds the water; a stroke before the relief is refused.
    b.view.dialogAnswers = {0};
    swing = true;
    for (int i = 0; i < 400 && a.Golfer(2)->ShotsTaken < 1; ++i) Frame();
    swing = false;
    for (int i = 0; i < 400 && !(a.ctl.GetPhase() == RoundPhase::AddressBall && !a.ctl.HasPending()); ++i) Frame();
    ASSERT_EQ(a.ctl.GetCurrentGolfer(), g);
    ASSERT_TRUE(a.world.VIsBallInWater(*g));
    refused = a.mode.GetRefusedCount();
    a.mode.HandleMessage(BallState(2, VZ_Vector3(0, 8, 25)));
    EXPECT_EQ(a.mode.GetRefusedCount(), refused + 1);
    EXPECT_FALSE(a.ctl.HasPending());
    // He chooses the drop on his machine: every machine goes to the drop.
    const bool dropping = RunTo(RoundPhase::DropBall);
    ASSERT_TRUE(dropping) << int(a.ctl.GetPhase()) << " " << int(b.ctl.GetPhase()) << " " << b.view.dialogsShown;
    ASSERT_EQ(g->ShotsTaken, 1);
    const VZ_Vector3 start = a.mode.dropPoint;
    EXPECT_NEAR((start - VZ_Vector3(0, 0, 95)).Length(), 0.0f, 1e-4f);
    // The line runs from 95 away from the pin to 20 m behind the tee: 5 % of it is 5.75 m.
    const struct {
        const char* what;
        VZ_Vector3 point;
    } cases[] = {
        {"beside the pin", pin + VZ_Vector3(0.3f, 0, 0)},
        {"60 m under the ground on the line", VZ_Vector3(0, -60, 85)},
        {"off the line", VZ_Vector3(3, 0, 85)},
        {"nearer the start than 5 % of the line", VZ_Vector3(0, 0, 92)},
        {"beyond 95 % of the line", VZ_Vector3(0, 0, -18)},
        {"in the bunker across the line", VZ_Vector3(0, 0, 65)},
        {"not a number", VZ_Vector3(0, kNaN, 85)},
    };
    for (const auto& c : cases) {
        refused = a.mode.GetRefusedCount();
        send(2, c.point);
        EXPECT_FALSE(a.ctl.HasPending()) << c.what;
        EXPECT_EQ(a.mode.GetRefusedCount(), refused + 1) << c.what;
        EXPECT_EQ(g->ShotsTaken, 1) << c.what;
    }
    // A point the keys reach: on the line, on a good lie, at the ground.
    send(2, VZ_Vector3(0, 0, 80));
    EXPECT_TRUE(a.ctl.HasPending());
    EXPECT_EQ(g->ShotsTaken, 2);
    EXPECT_NEAR((a.world.VGetBallPosition(*g) - VZ_Vector3(0, 0, 80)).Length(), 0.0f, 1e-4f);
}

// A remote stroke is held to what the golfer's selected club launches under the launch rule,
// not to one bound for every club.
TEST(NetworkPlayLaunch, ARemoteStrokeIsBoundByWhatItsSelectedClubLaunches)
{
    VZ_Golfer g(VZ_Golfer::kTypeHuman);
    const VZ_ClubLie lie;
    const auto limit = [&](int club) {
        EXPECT_TRUE(g.SelectClub(club, true)) << club;
        return Zorvik2GameModeNetworkPlay::MaxLaunch(g.ClubInputs(), lie);
    };
    // The launch rule's full power for the club (the meter's best swing, no luck of the lie).
    const auto full = [&](int club) {
        g.SelectClub(club, true);
        VZ_LaunchGolfer golfer;
        golfer.Club = g.ClubInputs();
        VZ_LaunchSwing swing;
        swing.Power = 1.0f;
        swing.Prediction = true;
        return VZ_LaunchRule::Launch(golfer, VZ_ShotSetup{}, lie, swing, nullptr).Velocity;
    };
    const float driver = limit(CLUB_DRIVER).speed, iron2 = limit(CLUB_2_IRON).speed, iron7 = limit(CLUB_7_IRON).speed;
    const float putter = limit(CLUB_PUTTER).speed;
    EXPECT_GT(driver, iron2);
    EXPECT_GT(iron2, iron7);
    EXPECT_GT(iron7, putter);
    EXPECT_LT(iron2, 70.0f);  // far below the old bound of 120 m/s for any club
    EXPECT_EQ(limit(CLUB_PUTTER).spin, 0.0f);
    VZ_ClubGolfer none = g.ClubInputs();
    none.CurrClubIndex = VZ_ClubGolfer::kBagSlots;
    EXPECT_EQ(Zorvik2GameModeNetworkPlay::MaxLaunch(none, lie).speed, 0.0f);
    EXPECT_FALSE(Zorvik2GameModeNetworkPlay::IsPlausibleLaunch(none, lie, VZ_Vector3(0, 1, 1), VZ_Vector3()));

    const struct {
        const char* what;
        int club;
        VZ_Vector3 v, spin;
        bool plausible;
    } cases[] = {
        {"a 2 iron's full swing off a peg", CLUB_2_IRON, full(CLUB_2_IRON) * 1.02f, VZ_Vector3(-400, 0, 0), true},
        {"a 2 iron at 119 m/s", CLUB_2_IRON, VZ_Vector3(0, 30, 115), VZ_Vector3(-400, 0, 0), false},
        {"a driver's full swing with the 2 iron", CLUB_2_IRON, full(CLUB_DRIVER), VZ_Vector3(-200, 0, 0), false},
        {"a driver's full swing", CLUB_DRIVER, full(CLUB_DRIVER), VZ_Vector3(-200, 0, 0), true},
        {"a sand wedge's spin three times over", CLUB_SAND_WEDGE, full(CLUB_SAND_WEDGE),
         VZ_Vector3(-3.0f * limit(CLUB_SAND_WEDGE).spin, 0, 0), false},
        {"a putt", CLUB_PUTTER, VZ_Vector3(0, 0, 3), VZ_Vector3(), true},
        {"a putt with spin", CLUB_PUTTER, VZ_Vector3(0, 0, 3), VZ_Vector3(50, 0, 0), false},
        {"a putt at a driver's speed", CLUB_PUTTER, VZ_Vector3(0, 0, 40), VZ_Vector3(), false},
        {"not a number", CLUB_DRIVER, VZ_Vector3(kNaN, 0, 0), VZ_Vector3(), false},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(g.SelectClub(c.club, true)) << c.what;
        EXPECT_EQ(Zorvik2GameModeNetworkPlay::IsPlausibleLaunch(g.ClubInputs(), lie, c.v, c.spin), c.plausible)
            << c.what << ": " << c.v.Length() << " m/s, limit "
            << Zorvik2GameModeNetworkPlay::MaxLaunch(g.ClubInputs(), lie).speed;
    }
}

}  // namespace
}  // namespace VZR
