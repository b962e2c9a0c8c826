// The network play state on the sample course, a host's server and client in one process over
// loopback; and the joined game's set-up applied to the network play data.
#include "gameplay/modes/Zorvik2GameStateNetworkPlay.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "course/VZ_Course2.h"
#include "course/VZ_Hole.h"
#include "gameplay/VZ_PlayStateTestSupport.h"
#include "gameplay/modes/VZ_NetworkSetup.h"
#include "platform/VZPlatformText.h"

namespace VZR {
namespace {

const std::u16string kCourses = Platform::ToUtf16(std::string(VZ_GAME_DIR) + "/Courses");

VZ_NetServerInfo RecordFor(const char16_t* course)
{
    VZ_NetServerInfo r;
    Platform::WideCopy(r.m_szCourseFile, MAX_PATH, course);
    return r;
}

TEST(NetworkSetup, HolesOneToTwentySevenComeFromTheMask)
{
    EXPECT_EQ(HolesFromMask(0), std::vector<int>{});
    EXPECT_EQ(HolesFromMask(0b1011), (std::vector<int>{1, 2, 4}));
    EXPECT_EQ(HolesFromMask((QWORD(1) << 26) | (QWORD(1) << 30) | (QWORD(1) << 63)), std::vector<int>{27});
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

    // The host's own state: the set-up of the sample course, no hole selected, the server and
    // the host's client on loopback.
    void Host(Zorvik2GameStateNetworkPlay& state)
    {
        state.SetCoursesFolder(kCourses.c_str());
        state.SetPorts(0, 0);
        ASSERT_TRUE(ApplyGameSetup(state.GetData(), RecordFor(u"Sample Links.VJP"), kCourses.c_str()));
        state.GetData().SelectedHoles.clear();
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

}  // namespace
}  // namespace VZR
