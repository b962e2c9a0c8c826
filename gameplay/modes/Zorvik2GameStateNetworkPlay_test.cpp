// The network play state on the sample course, a host's server and client in one process over
// loopback; and the joined game's set-up applied to the network play data.
#include "gameplay/modes/Zorvik2GameStateNetworkPlay.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <map>
#include <sstream>
#include <thread>

#include "course/VZ_Course2.h"
#include "course/VZ_Hole.h"
#include "gameplay/VZ_PlayStateTestSupport.h"
#include "gameplay/modes/VZ_NetworkSetup.h"
#include "golfphysics/VZ_GolfBall.h"
#include "platform/VZPlatformText.h"

namespace VZR {
namespace {

const std::u16string kCourses = Platform::ToUtf16(std::string(VZ_GAME_DIR) + "/Courses");

VZ_NetServerInfo RecordFor(const char16_t* course)
{
    VZ_NetServerInfo r;
    Platform::WideCopy(r.m_szCourseFile, MAX_PATH, course);
    r.m_uHoleMask = 1;
    return r;
}

TEST(NetworkSetup, HolesOneToTwentySevenComeFromTheMask)
{
    EXPECT_EQ(HolesFromMask(0), std::vector<int>{});
    EXPECT_EQ(HolesFromMask(0b1011), (std::vector<int>{1, 2, 4}));
    EXPECT_EQ(HolesFromMask((QWORD(1) << 26) | (QWORD(1) << 30) | (QWORD(1) << 63)), std::vector<int>{27});
}

// The sample course has holes 1 to 3: a host's mask naming one the course lacks would play on
// no hole; nothing changes.
TEST(NetworkSetup, TheJoinedGamesSetUpIsRefusedWithHolesTheCourseLacks)
{
    for (const QWORD mask : {QWORD(1) << 6, QWORD(0b11) | (QWORD(1) << 26)}) {
        VZ_NetworkPlayData d;
        d.SelectedHoles = {5};
        VZ_NetServerInfo r = RecordFor(u"Sample Links.VJP");
        r.m_uHoleMask = mask;
        r.m_iScoring = 3;
        EXPECT_FALSE(ApplyGameSetup(d, r, kCourses.c_str())) << mask;
        EXPECT_EQ(d.SelectedHoles, std::vector<int>{5}) << mask;
        EXPECT_NE(d.Scoring, 3) << mask;
        EXPECT_EQ(d.CoursePath[0], 0) << mask;
    }
}

TEST(NetworkSetup, TheJoinedGamesSetUpAppliesOnlyWithItsCourseHere)
{
    VZ_NetworkPlayData d;
    d.SelectedHoles = {5};
    d.Scoring = 0;
    // Missing here, or named with folders that lead out of the courses folder: nothing changes.
    for (const char16_t* name : {u"Nowhere Links.VJP", u"..\\..\\Sys\\Objs.QXV", u""}) {
        VZ_NetServerInfo r = RecordFor(name);
        r.m_uHoleMask = 0b111;
        r.m_iScoring = 3;
        EXPECT_FALSE(ApplyGameSetup(d, r, kCourses.c_str()));
        EXPECT_EQ(d.SelectedHoles, std::vector<int>{5});
        EXPECT_EQ(d.Scoring, 0);
        EXPECT_EQ(d.CoursePath[0], 0);
    }
    VZ_NetServerInfo r = RecordFor(u"Sample Links.VJP");
    r.m_uHoleMask = 0b101 | (QWORD(1) << 30);
    r.m_iScoring = 3;
    r.m_iTee = 2;
    r.m_fTime = 17.5f;
    r.m_iWeather = 3;
    r.m_iWind = 2;
    r.m_fWindSpeed = 4.0f;
    r.m_iGimmies = 3;
    r.m_uMaxPlayers = 3;
    ASSERT_TRUE(ApplyGameSetup(d, r, kCourses.c_str()));
    EXPECT_EQ(d.SelectedHoles, (std::vector<int>{1, 3}));
    EXPECT_EQ(d.Scoring, 3);
    EXPECT_EQ(d.Tee, 2);
    EXPECT_EQ(d.Time, 17.5f);
    EXPECT_EQ(d.Weather, 3);
    EXPECT_EQ(d.Wind, 2);
    EXPECT_EQ(d.WindSpeed, 4.0f);
    EXPECT_EQ(d.Gimmies, 3);
    EXPECT_EQ(d.MaxPlayers, 3);
    EXPECT_FALSE(d.CourseHoles.empty());
    EXPECT_TRUE(std::u16string(d.CoursePath).ends_with(u"SAMPLE LINKS.VJP") ||
                std::u16string(d.CoursePath).ends_with(u"Sample Links.VJP"));

    // The host's record made from this set-up names the course by its file name alone.
    VZ_NetServerInfo back;
    back.Clear();
    FillServerInfo(&back, d);
    EXPECT_EQ(back.m_uHoleMask, 0b101u);
    EXPECT_EQ(std::u16string(back.m_szCourseFile).find(u'/'), std::u16string::npos);
    EXPECT_EQ(std::u16string(back.m_szCourseFile).find(u'\\'), std::u16string::npos);
}

// The host's wind reaches this machine's flight and sky: one no round plays is not taken, and
// the rest of the set-up still is.
TEST(NetworkSetup, AHostsWindNoRoundPlaysIsIgnored)
{
    const float kNaN = std::numeric_limits<float>::quiet_NaN();
    const float kInf = std::numeric_limits<float>::infinity();
    const struct {
        float speed;
        float angle;
        bool taken;
    } cases[] = {
        {0.0f, 0.0f, true},  {10.728f, 6.2831855f, true}, {3.5f, -20.0f, true},  {kNaN, 1.0f, false},
        {kInf, 1.0f, false}, {-0.5f, 1.0f, false},        {10.75f, 1.0f, false}, {1e30f, 1.0f, false},
        {5.0f, kNaN, false}, {5.0f, -kInf, false},
    };
    for (const auto& c : cases) {
        VZ_NetworkPlayData d;
        d.WindSpeed = 2.0f;
        d.WindAngle = 1.25f;
        VZ_NetServerInfo r = RecordFor(u"Sample Links.VJP");
        r.m_fWindSpeed = c.speed;
        r.m_fWindAngle = c.angle;
        r.m_iScoring = 3;
        ASSERT_TRUE(ApplyGameSetup(d, r, kCourses.c_str()));
        EXPECT_EQ(d.Scoring, 3);
        EXPECT_EQ(d.WindSpeed, c.taken ? c.speed : 2.0f) << c.speed << " " << c.angle;
        EXPECT_EQ(d.WindAngle, c.taken ? c.angle : 1.25f) << c.speed << " " << c.angle;
    }
}

TEST(NetworkSetup, AnotherPlayersGolferIsMadeFromHisRecordAlone)
{
    VZ_NetPlayerInfo x;
    Platform::WideCopy(x.m_szName, 32, u"Remote Rita");
    Platform::WideCopy(x.m_szProfilePath, MAX_PATH, u"/etc/passwd");
    x.m_uPlayerID = 9;
    x.m_iHand = 1;
    x.m_fPowerAccuracy = std::numeric_limits<float>::infinity();
    x.m_Bag[0] = 250;
    auto g = MakeNetworkGolfer(x);
    EXPECT_EQ(g->GetType(), VZ_Golfer::kTypeNetwork);
    EXPECT_EQ(g->NetPlayerID, 9);
    EXPECT_EQ(std::u16string(g->GetName()), u"Remote Rita");
    EXPECT_EQ(g->Profile.Personal.Hand, 1);
    EXPECT_EQ(g->Profile.Personal.PwrAcc, 0.5f);
    EXPECT_EQ(g->Profile.Clubs.Bag[0], VZ_Golfer::kNoClub);
}

class NetworkPlayState : public RoundTest::PlayStateTest {
protected:
    static bool WaitFor(const std::function<bool()>& fn, int ms = 10000)
    {
        for (int i = 0; i < ms / 5; ++i) {
            if (fn()) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return fn();
    }

    // The host's own state: the set-up of the sample course with those holes (none by default),
    // the server and the host's client on loopback.
    void Host(Zorvik2GameStateNetworkPlay& state, const std::vector<int>& holes = {})
    {
        state.SetCoursesFolder(kCourses.c_str());
        state.SetPorts(0, 0);
        ASSERT_TRUE(ApplyGameSetup(state.GetData(), RecordFor(u"Sample Links.VJP"), kCourses.c_str()));
        state.GetData().SelectedHoles = holes;
        state.GetData().MaxPlayers = 2;
        ASSERT_TRUE(state.CreateServer());
        state.SetLocalServerAddress();
        state.CreateClient();
        ASSERT_TRUE(WaitFor([&] { return state.GetClient()->GetStatus() == VZ_CLIENT_CONNECTED; }));
        // The lobby reads the welcome (the client keeps the player records it carries).
        ASSERT_TRUE(WaitFor([&] {
            VZ_NetMessage m;
            while (state.GetClient()->PollMessage(m)) {}
            return state.GetClient()->GetPlayerCount() == 1;
        }));
    }
};

TEST_F(NetworkPlayState, TheHostPlaysHisOwnServerFromHoleOneAndALostServerEndsTheRound)
{
    Zorvik2GameStateNetworkPlay state(host);
    Host(state);
    state.Enter(nullptr);
    ASSERT_TRUE(state.IsRoundRunning());
    ASSERT_NE(host.course.GetCurrentHole(), nullptr);
    EXPECT_EQ(host.course.GetCurrentHole()->m_iNumber, 1);  // none selected: hole 1

    // The own player from the local profile, carrying his player id.
    ASSERT_EQ(state.GetData().Players.size(), 1u);
    const VZ_Golfer& me = *state.GetData().Players.front();
    EXPECT_EQ(me.GetType(), VZ_Golfer::kTypeHuman);
    EXPECT_EQ(DWORD(me.NetPlayerID), state.GetClient()->GetOwnPlayerID());

    // 31 to the server, 32 back, 33, then 34 names him and he addresses his ball.
    ASSERT_TRUE(WaitFor([&] {
        state.Update(0.05f);
        return host.controller.GetPhase() == RoundPhase::LineUpShot;
    }));
    EXPECT_EQ(host.controller.GetCurrentGolfer(), &me);
    EXPECT_EQ(state.GetServer()->GetPlayerOnTurn(), DWORD(me.NetPlayerID));
    // His own turn: no compact leaderboard; what it would read is this hole.
    EXPECT_FALSE(state.ShowsNetLeaderboard());
    const VZ_NetLeaderboardView view = state.MakeNetLeaderboardView(nullptr);
    EXPECT_TRUE(view.hasHole);
    EXPECT_EQ(view.holeNumber, 1);
    EXPECT_EQ(view.current, &me);
    EXPECT_GT(view.holeLength, 0.0f);
    EXPECT_GT(view.distanceToPin(me), 0.0f);
    EXPECT_TRUE(host.exits.empty());

    // The server goes: "Server Has Disconnected", then the menus.
    state.DestroyServer();
    ASSERT_TRUE(WaitFor([&] {
        state.Update(0.05f);
        return !host.exits.empty();
    }));
    EXPECT_EQ(host.messages.back(), (std::pair<int, int>{Zorvik2GameStateNetworkPlay::kServerDisconnectedText, 358}));
    EXPECT_EQ(host.exits.back(), RoundExit::MainMenu);
    state.Exit();
    EXPECT_EQ(state.GetClient(), nullptr);
}

// The server's set-up names a hole the course lacks: the client refuses it as it refuses a
// course that is not here, and no round starts.
TEST_F(NetworkPlayState, ASetUpWithAHoleTheCourseLacksIsRefusedWithErrorWithFile)
{
    Zorvik2GameStateNetworkPlay state(host);
    Host(state, {2, 7});
    state.Enter(nullptr);
    EXPECT_FALSE(state.IsRoundRunning());
    EXPECT_EQ(host.messages, (std::vector<std::pair<int, int>>{{Zorvik2GameStateBasePlay::kErrorWithFileText,
                                                                Zorvik2GameStateBasePlay::kErrorTitle}}));
    EXPECT_EQ(host.exits, std::vector<RoundExit>{RoundExit::MainMenu});
    state.Exit();
}

TEST_F(NetworkPlayState, TheHostsRoundOverShowsTheResultsAndLeavesForTheMainMenu)
{
    Zorvik2GameStateNetworkPlay state(host);
    Host(state);
    state.Enter(nullptr);
    ASSERT_TRUE(state.IsRoundRunning());
    ASSERT_TRUE(WaitFor([&] {
        state.Update(0.05f);
        return host.controller.GetPhase() == RoundPhase::LineUpShot;
    }));
    state.GetServer()->Broadcast(VZ_NetMessage(MSGID_ROUND_OVER));
    ASSERT_TRUE(WaitFor([&] {
        state.Update(0.05f);
        return !host.exits.empty();
    }));
    EXPECT_EQ(host.results, 1);
    EXPECT_EQ(host.exits, std::vector<RoundExit>{RoundExit::MainMenu});
    EXPECT_TRUE(host.messages.empty());
    state.Exit();
}

// The state with the round's world at hand: the application steps its physics each frame.
class SteppedNetworkPlay : public Zorvik2GameStateNetworkPlay {
public:
    using Zorvik2GameStateNetworkPlay::Zorvik2GameStateNetworkPlay;
    IVZ_RoundWorld* World() const { return m_pxWorld.get(); }
};

// One machine of a network round, run as the application runs it: the physics, the state's
// frame (one message, the round). Its own golfer, lining up, rolls his ball at the pin as hard
// as the ball's own prediction says carries it there. Reports, one line each: "rest" where the
// ball of the golfer who struck came to rest (every machine takes the host's), "moved" when a
// turn began with a resting ball elsewhere than it rested, and at the end "card" per golfer.
std::string PlayRound(SteppedNetworkPlay& state, RoundTest::TestHost& host)
{
    constexpr float kDt = 1.0f / 30.0f;
    std::ostringstream report;
    std::map<int, VZ_Vector3> rested;
    RoundPhase last = RoundPhase::Count;
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(90);
    const auto strokes = [&state] {
        int n = 0;
        for (const auto& g : state.GetData().Players) n = std::max(n, g->TotalShotsTaken);
        return n;
    };
    while (host.exits.empty() && std::chrono::steady_clock::now() < end && strokes() <= 12) {
        if (IVZ_RoundWorld* w = state.World()) w->VStepPhysics(kDt);
        host.view.Frame(kDt);
        state.Update(kDt);
        IVZ_RoundWorld* w = state.World();
        Zorvik2GameModeController& ctl = host.controller;
        VZ_Golfer* g = ctl.IsBegun() ? ctl.GetCurrentGolfer() : nullptr;
        const RoundPhase phase = ctl.IsBegun() ? ctl.GetPhase() : RoundPhase::Count;
        if (g && w && phase != last) {
            const VZ_Vector3 at = w->VGetBallPosition(*g);
            if (phase == RoundPhase::ShotOver) {
                rested[g->NetPlayerID] = at;
                report << "rest " << g->NetPlayerID << ' ' << at.x << ' ' << at.z << '\n';
            } else if (phase == RoundPhase::LineUpShot && rested.count(g->NetPlayerID) != 0) {
                const float d = (at - rested[g->NetPlayerID]).Length();
                if (d > 0.01f) report << "moved " << g->NetPlayerID << ' ' << d << '\n';
            }
        }
        last = phase;
        if (g && w && phase == RoundPhase::LineUpShot && !ctl.HasPending() && state.GetMode().IsOwnPlayer(*g)) {
            VZ_Vector3 pin{};
            w->VGetPinPosition(&pin);
            const VZ_Vector3 at = w->VGetBallPosition(*g);
            const float toPin = std::hypot(pin.x - at.x, pin.z - at.z);
            // Pitched from afar, rolled near the pin: the slowest launch that the ball's own
            // prediction carries a little past the pin.
            const float loft = toPin > 25.0f ? 0.6f : 0.0f;
            const VZ_Vector3 along(std::cos(loft) * (pin.x - at.x) / toPin, std::sin(loft),
                                   std::cos(loft) * (pin.z - at.z) / toPin);
            float lo = 0.2f, hi = 45.0f;
            for (int i = 0; i < 16; ++i) {
                const float mid = 0.5f * (lo + hi);
                (g->GetBall()->Launch(at, along * mid) < toPin + 0.15f ? lo : hi) = mid;
            }
            host.view.meter.vVelocity = along * hi;
            host.view.meter.vSpin = VZ_Vector3{};
            host.view.meter.fPower = 0.5f;
            state.GetMode().OnClickSwingImpact();
        }
        if (phase == RoundPhase::Count || phase == RoundPhase::InitCourse || phase == RoundPhase::InitHole ||
            phase == RoundPhase::SelectPlayer || phase == RoundPhase::Reaction)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));  // waiting for the other machine
    }
    for (const auto& g : state.GetData().Players)
        report << "card " << g->NetPlayerID << ' ' << g->TotalShotsTaken << ' ' << g->HoleFinished << '\n';
    return report.str();
}

// The first hole of the sample course, host and joined player each on his own machine (two
// processes: a process has one physics world), every ball placement of the host's at the real
// scale of the course's world: both balls go from the tee into the cup, every turn starts with
// the ball where it rested, and both machines see the same rests and the same cards.
TEST_F(NetworkPlayState, TwoMachinesPlayTheFirstHoleToTheCupInStep)
{
    int ports[2], reports[2];
    ASSERT_EQ(::pipe(ports), 0);
    ASSERT_EQ(::pipe(reports), 0);
    const pid_t joiner = ::fork();
    ASSERT_GE(joiner, 0);
    if (joiner == 0) {
        ::close(ports[1]);
        ::close(reports[0]);
        unsigned game = 0, data = 0;
        FILE* in = ::fdopen(ports[0], "r");
        if (!in || std::fscanf(in, "%u %u", &game, &data) != 2) ::_exit(3);
        SteppedNetworkPlay state(host);
        state.SetCoursesFolder(kCourses.c_str());
        state.SetPorts(WORD(game), WORD(data));
        state.SetLocalServerAddress();
        state.CreateClient();
        bool starting = false;
        if (!WaitFor(
                [&] {
                    VZ_NetMessage m;
                    while (state.GetClient()->PollMessage(m)) starting = starting || m.GetID() == MSGID_GAME_STARTING;
                    return starting;
                },
                30000))
            ::_exit(4);
        state.Enter(nullptr);
        const std::string report = PlayRound(state, host);
        if (::write(reports[1], report.data(), report.size()) != ssize_t(report.size())) ::_exit(5);
        state.Exit();
        ::_exit(0);
    }
    struct Reaper {
        pid_t pid;
        ~Reaper()
        {
            if (pid > 0) ::kill(pid, SIGKILL), ::waitpid(pid, nullptr, 0);
        }
    } reaper{joiner};
    ::close(ports[0]);
    ::close(reports[1]);

    SteppedNetworkPlay state(host);
    state.SetCoursesFolder(kCourses.c_str());
    state.SetPorts(0, 0);
    VZ_NetServerInfo setup = RecordFor(u"Sample Links.VJP");
    setup.m_uHoleMask = 1;
    setup.m_iGimmies = 5;
    ASSERT_TRUE(ApplyGameSetup(state.GetData(), setup, kCourses.c_str()));
    state.GetData().MaxPlayers = 2;
    ASSERT_TRUE(state.CreateServer());
    const std::string portText = std::to_string(state.GetServer()->GetGamePort()) + ' ' +
                                 std::to_string(state.GetServer()->GetDataPort()) + '\n';
    ASSERT_EQ(::write(ports[1], portText.data(), portText.size()), ssize_t(portText.size()));
    ::close(ports[1]);
    state.SetLocalServerAddress();
    state.CreateClient();
    // The lobby: both players joined, then the host starts the game.
    ASSERT_TRUE(WaitFor(
        [&] {
            VZ_NetMessage m;
            while (state.GetClient()->PollMessage(m)) {}
            return state.GetClient()->GetPlayerCount() == 2;
        },
        30000));
    state.GetServer()->SetAccepting(false);
    state.GetServer()->Broadcast(VZ_NetMessage(MSGID_GAME_STARTING));
    ASSERT_TRUE(WaitFor([&] {
        VZ_NetMessage m;
        return state.GetClient()->PollMessage(m) && m.GetID() == MSGID_GAME_STARTING;
    }));
    state.Enter(nullptr);
    ASSERT_TRUE(state.IsRoundRunning());
    ASSERT_EQ(state.GetData().Players.size(), 2u);
    const std::string mine = PlayRound(state, host);

    std::string theirs;
    char buffer[4096];
    for (ssize_t n; (n = ::read(reports[0], buffer, sizeof buffer)) > 0;) theirs.append(buffer, size_t(n));
    ::close(reports[0]);
    int status = 0;
    ASSERT_EQ(::waitpid(joiner, &status, 0), joiner);
    reaper.pid = -1;
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status << "\n" << theirs;
    EXPECT_EQ(host.exits, std::vector<RoundExit>{RoundExit::MainMenu});
    state.Exit();

    // The same rests on both machines, none moved by a turn's start; both golfers holed out.
    const auto lines = [](const std::string& text, const char* kind) {
        std::vector<std::vector<float>> out;
        std::istringstream in(text);
        for (std::string word; in >> word;) {
            std::vector<float> values(word == "rest" || word == "card" ? 3 : 2);
            for (float& v : values) in >> v;
            if (word == kind) out.push_back(values);
        }
        return out;
    };
    SCOPED_TRACE("host:\n" + mine + "joined:\n" + theirs);
    EXPECT_TRUE(lines(mine, "moved").empty());
    EXPECT_TRUE(lines(theirs, "moved").empty());
    const auto restsHere = lines(mine, "rest"), restsThere = lines(theirs, "rest");
    ASSERT_EQ(restsHere.size(), restsThere.size());
    ASSERT_GE(restsHere.size(), 2u);
    for (size_t i = 0; i < restsHere.size(); ++i) {
        EXPECT_EQ(restsHere[i][0], restsThere[i][0]) << i;
        EXPECT_NEAR(restsHere[i][1], restsThere[i][1], 1e-3f) << i;
        EXPECT_NEAR(restsHere[i][2], restsThere[i][2], 1e-3f) << i;
    }
    auto cards = lines(mine, "card"), theirCards = lines(theirs, "card");
    std::sort(cards.begin(), cards.end());
    std::sort(theirCards.begin(), theirCards.end());
    EXPECT_EQ(cards, theirCards);
    ASSERT_EQ(cards.size(), 2u);
    for (const auto& c : cards) {
        EXPECT_EQ(c[2], 1.0f) << "player " << c[0] << " holed out";
        EXPECT_LE(c[1], 8.0f) << "player " << c[0] << " strokes";
    }
}

}  // namespace
}  // namespace VZR
