// The other play states on the sample course: practice on a range, the challenges' first holes
// and their lists, the editor's rounds keeping the course, and a tournament from its set-up
// file through to the result record, or refused without the portal.
#include "gameplay/modes/Zorvik2GameStateModes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>

#include "course/VZ_Course2.h"
#include "course/VZ_Hole.h"
#include "foundation/VZ_PathUtils.h"
#include "gameplay/VZ_PlayStateTestSupport.h"
#include "gameplay/modes/VZ_PracticeSpots.h"
#include "platform/VZPlatformText.h"
#include "platform/VZTestFolders.h"
#include "round/golfers/VZ_PlayerProfile.h"

namespace VZR {
namespace {
using ModeStates = RoundTest::PlayStateTest;

// The sample's practice ranges when it has them; otherwise its first hole becomes a chipping
// range numbered -2.
void GiveThePracticeRange(RoundTest::TestHost& host)
{
    // Set as a hook so the change is made on the loaded course. A course whose first hole already
    // has a negative number is left alone.
    host.afterLoad = [](VZ_Course2& course) {
        VZ_Hole* first = course.GetHoles().front().get();
        if (first->m_iNumber < 0) return;
        first->m_iNumber = -2;
        first->m_iPracticeKind = 2;
    };
}

// Practice accepts any first hole, so the negative number checked below shows that a practice area
// is not skipped as the challenges skip it.
TEST_F(ModeStates, PracticeStartsOnTheCoursesFirstEntryAndPlacesChips)
{
    GiveThePracticeRange(host);
    Zorvik2GameStatePracticePlay state(host);
    RoundTest::SetCoursePath(state.GetData(), VZ_SAMPLE_COURSE);
    // One computer player is set up, so the test needs no player file on disk.
    state.GetData().ComputerPlayers.resize(1);
    state.GetData().ComputerPlayersEnabled = 1;
    state.GetData().Flags |= VZ_BaseGameModeData::kFlagComputerPlayers;
    state.Enter(nullptr);
    ASSERT_TRUE(state.IsRoundRunning());
    ASSERT_NE(host.course.GetCurrentHole(), nullptr);
    EXPECT_LT(host.course.GetCurrentHole()->m_iNumber, 0);
    // Five steps of 0.1 s let the round get through its opening phases before the practice type is
    // chosen.
    for (int i = 0; i < 5; ++i) state.Update(0.1f);
    state.GetMode().SetPracticeType(Zorvik2GameModePracticePlay::kChipping);
    const VZ_Golfer& g = *state.GetData().Players.front();
    const VZ_Vector3 pin = host.course.GetCurrentHole()->GetPinPosition();
    const VZ_Vector3 ball = host.controller.World().VGetBallPosition(g);
    // Horizontal distance only, so the ground's height does not matter. The limits below widen the
    // chip ring of 22.86 to 41.148 slightly to allow for rounding.
    const float d = std::hypot(ball.x - pin.x, ball.z - pin.z);
    // A chip on the ring, or (everything blocked) a putt on the green.
    EXPECT_TRUE((d >= 22.8f && d <= 41.2f) || host.controller.World().VIsInsideGreen(ball)) << d;
    EXPECT_EQ(host.view.practiceType, Zorvik2GameModePracticePlay::kChipping);
    state.Exit();
    // The full exit resets the course once; the editor's rounds below expect no reset.
    EXPECT_EQ(host.resets, 1);
}

// Runs four challenge rounds on one host and one shared set-up: the sample's own pars, a single
// par 3, no par 3 at all, and then the longest drive.
TEST_F(ModeStates, ChallengesStartOnTheirKindOfHoleAndEmptyTheirListWhenLeft)
{
    // Declared outside the blocks because each state keeps only a reference to it.
    VZ_ChallengeData data;
    RoundTest::SetCoursePath(data, VZ_SAMPLE_COURSE);
    data.ComputerPlayers.resize(1);
    data.ComputerPlayersEnabled = 1;
    data.Flags |= VZ_BaseGameModeData::kFlagComputerPlayers;
    {
        Zorvik2GameStateNearestPin state(host, data);
        state.Enter(nullptr);
        ASSERT_TRUE(state.IsRoundRunning());
        const VZ_Hole* hole = host.course.GetCurrentHole();
        // Par is worked out with the same call and tee as the state uses, so the test and the
        // state agree on which holes are par 3.
        const int par = VZ_BaseGameModeData::ResolvePar(hole->m_iPar, hole->GetLength(data.Tee));
        // The sample may or may not have a par 3, so the expectation follows the course: par 3 if
        // there is one, otherwise hole 1.
        const bool anyPar3 =
            std::any_of(host.course.GetHoles().begin(), host.course.GetHoles().end(), [&](const auto& h) {
                return h->m_iNumber >= 0 && VZ_BaseGameModeData::ResolvePar(h->m_iPar, h->GetLength(data.Tee)) == 3;
            });
        EXPECT_TRUE(anyPar3 ? par == 3 : hole->m_iNumber == 1);
        EXPECT_EQ(data.m_iChallengeType, 0);
        // The marker exists once the round runs but stays hidden, as no shot has been played.
        ASSERT_NE(state.GetMarker(), nullptr);
        EXPECT_TRUE(state.GetMarker()->HasFlags(VZ_ChallengeMarker::kMarkerFlags));
        EXPECT_FALSE(state.GetMarker()->IsShown());
        for (int i = 0; i < 5; ++i) state.Update(0.1f);
        state.Exit();
        // Both are read after Exit while the state is still alive, which shows that leaving
        // empties them and not the destructor.
        EXPECT_EQ(state.GetMarker(), nullptr);
        EXPECT_TRUE(state.GetResults().empty());
        // The application keeps its play states as long as the controller; one that goes first
        // takes its mode off the controller, which the next round's start would otherwise write.
        host.controller.SetCurrentMode(nullptr);
    }
    // Only hole 3 a par 3: nearest the pin starts there; without a par 3, on hole 1.
    host.afterLoad = [](VZ_Course2& course) {
        // Hole 3 is the only match, so a start on hole 1 would mean the search did not look at
        // par.
        for (const auto& h : course.GetHoles()) h->m_iPar = h->m_iNumber == 3 ? 3 : 4;
    };
    {
        Zorvik2GameStateNearestPin state(host, data);
        state.Enter(nullptr);
        ASSERT_TRUE(state.IsRoundRunning());
        EXPECT_EQ(host.course.GetCurrentHole()->m_iNumber, 3);
        state.Exit();
        host.controller.SetCurrentMode(nullptr);
    }
    host.afterLoad = [](VZ_Course2& course) {
        // With every hole a par 5 the search finds nothing, and the expected 1 is its fallback.
        for (const auto& h : course.GetHoles()) h->m_iPar = 5;
    };
    {
        Zorvik2GameStateNearestPin state(host, data);
        state.Enter(nullptr);
        ASSERT_TRUE(state.IsRoundRunning());
        EXPECT_EQ(host.course.GetCurrentHole()->m_iNumber, 1);
        state.Exit();
        host.controller.SetCurrentMode(nullptr);
    }
    // Without the hook the longest drive gets the sample's own pars again.
    host.afterLoad = nullptr;
    Zorvik2GameStateLongestDrive drive(host, data);
    drive.Enter(nullptr);
    ASSERT_TRUE(drive.IsRoundRunning());
    // The same set-up held 0 from the rounds before, so this shows the kind is rewritten on entry.
    EXPECT_EQ(data.m_iChallengeType, 1);
    const VZ_Hole* hole = host.course.GetCurrentHole();
    // Hole 1 is accepted whatever its par, because it is also the fallback.
    EXPECT_TRUE(hole->m_iNumber == 1 || VZ_BaseGameModeData::ResolvePar(hole->m_iPar, hole->GetLength(data.Tee)) != 3);
    drive.Exit();
}

TEST_F(ModeStates, EditorRoundsPlayTheOpenCourseAndKeepIt)
{
    // The editor's states load no course themselves, so the test opens one first.
    ASSERT_TRUE(host.VLoadCourse(Platform::ToUtf16(VZ_SAMPLE_COURSE).c_str()));
    // These states choose no first hole either; the round takes the current one, so it is set
    // before each entry.
    host.course.SetCurrentHole(1);
    Zorvik2GameStateCreateTest walk(host);
    walk.Enter(nullptr);
    ASSERT_TRUE(walk.IsRoundRunning());
    walk.Update(0.1f);  // InitCourse
    walk.Update(0.1f);
    EXPECT_EQ(host.controller.GetPhase(), RoundPhase::FirstPerson);
    walk.Exit();
    // No reset and a hole list still filled: the round was shut down but the editor's course
    // stayed.
    EXPECT_EQ(host.resets, 0);
    EXPECT_FALSE(host.course.GetHoles().empty());

    host.course.SetCurrentHole(1);
    Zorvik2GameStateCreatePlay play(host);
    play.Enter(nullptr);
    ASSERT_TRUE(play.IsRoundRunning());
    // The address is noted while the set-up owns the golfer; comparing it later tells the same
    // golfer from a newly made one.
    const VZ_Golfer* kept = play.GetData().Players.front().get();
    for (int i = 0; i < 5; ++i) play.Update(0.1f);
    play.Exit();
    EXPECT_EQ(play.GetKeptGolfer(), kept);
    // The golfer was moved out and his slot erased, so no null entry is left in the list.
    EXPECT_TRUE(play.GetData().Players.empty());
    host.course.SetCurrentHole(1);
    play.Enter(nullptr);
    // The same address on the second entry shows that the kept golfer is lent again.
    EXPECT_EQ(play.GetData().Players.front().get(), kept);
    play.Exit();
    EXPECT_EQ(host.resets, 0);
    // The player the editor's Play found plays from the next entry on, and is kept in turn.
    auto player = std::make_unique<VZ_Golfer>(VZ_Golfer::kTypeHuman);
    player->SetName(u"Player 1");
    // Taken before the move, which leaves player null. SetGolfer accepts the golfer because no
    // round has one on loan at this point.
    const VZ_Golfer* given = player.get();
    play.SetGolfer(std::move(player));
    host.course.SetCurrentHole(1);
    play.Enter(nullptr);
    ASSERT_FALSE(play.GetData().Players.empty());
    EXPECT_EQ(play.GetData().Players.front().get(), given);
    EXPECT_EQ(std::u16string(play.GetData().Players.front()->GetName()), u"Player 1");
    play.Exit();
    EXPECT_EQ(play.GetKeptGolfer(), given);
}

TEST_F(ModeStates, WithoutThePortalATournamentSaysSoAndQuits)
{
    Zorvik2GameStateTournamentPlay state(host);
    // Neither of the two states that PortalStarted accepts.
    host.portalStatus = 3;
    state.Enter(nullptr);
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0],
              std::make_pair(Zorvik2GameStateTournamentPlay::kNeedPortalText, Zorvik2GameStateBasePlay::kErrorTitle));
    EXPECT_EQ(host.quits, 1);
    // The portal is checked before anything else, so no course load was tried.
    EXPECT_EQ(host.loads, 0);
}

// Builds a small installation in a temporary folder: a published course, one saved player and a
// set-up file, with a host that reports the portal as connected.
class Tournament : public ModeStates {
protected:
    void SetUp() override
    {
        ModeStates::SetUp();
        previousWorking = GetWorkingFolderPath();
        // Set before the player is saved, so that his file lands in the temporary folder. The
        // earlier folder is kept because this setting outlasts the test.
        SetWorkingFolderPath(Platform::ToUtf16(folder.Path()).c_str());
        std::filesystem::create_directories(folder.Join("Sys/Players"));
        std::filesystem::create_directories(folder.Join("Courses"));
        std::filesystem::copy_file(VZ_SAMPLE_PUBLISHED, folder.Join("Courses/Sample Links.VJP"));
        VZ_PlayerProfile player;
        // Four characters: the three letters and the terminating zero.
        std::copy_n(u"Ann", 4, player.Personal.Name);
        player.Personal.SwingType = 1;
        ASSERT_TRUE(player.Save());
        // Save chooses the file name itself, so it is read back from the folder, where this
        // player's file is the only one.
        for (const auto& e : std::filesystem::directory_iterator(folder.Join("Sys/Players")))
            playerFile = Platform::ToUtf16(e.path().filename().string());
        ASSERT_FALSE(playerFile.empty());
        std::ofstream(folder.Join("spring.xml"))
            << "<tournament><setup><name>Spring</name><course>Sample Links</course><holes>2</holes>"
               "<scoring>3</scoring><time>20</time></setup></tournament>";
        host.dataFolder = Platform::ToUtf16(folder.Path());
        host.defaultPlayer = playerFile;
        host.portalStatus = 7;
        host.account = u"ann.portal";
        // The path follows -tour directly and in quotes, so a temporary folder with spaces in its
        // name stays in one piece.
        host.commandLine = "game -tour\"" + folder.Join("spring.xml") + "\"";
    }
    void TearDown() override
    {
        // Restored here, before the folder member is destroyed with the fixture, so the working
        // folder does not point to a deleted place.
        SetWorkingFolderPath(previousWorking.c_str());
        ModeStates::TearDown();
    }
    TestSupport::ScopedTempFolder folder{"vz-tournament"};
    std::u16string previousWorking;
    std::u16string playerFile;
};

TEST_F(Tournament, ARoundFromItsSetUpFileEndsInTheResultRecord)
{
    Zorvik2GameStateTournamentPlay state(host);
    state.Enter(nullptr);
    // On failure the first message's text ID is printed, which tells which check stopped the
    // entry.
    ASSERT_TRUE(state.IsRoundRunning()) << (host.messages.empty() ? 0 : host.messages[0].first);
    VZ_TournamentPlayData& d = state.GetData();
    EXPECT_EQ(std::u16string(d.KeyText), u"Spring@Sample Links@@@@.xml");
    EXPECT_EQ(d.Scoring, VZ_BaseGameModeData::kScoringStroke);
    // The file's time of 20 is expected as 18.0, and its holes entry of 2 makes hole 2 the one
    // played.
    EXPECT_EQ(d.Time, 18.0f);
    EXPECT_EQ(host.course.GetCurrentHole()->m_iNumber, 2);
    ASSERT_EQ(d.Players.size(), 1u);
    for (int i = 0; i < 5; ++i) state.Update(0.1f);
    // The golfer holes out in four; the only hole ends the round.
    d.Players.front()->ShotsTaken = 4;
    // The finished phase is requested directly instead of playing strokes. The next update scores
    // the hole, finds no other selected one, closes the round and runs the upload callback.
    host.controller.SetPending(RoundPhase::HoleFinished);
    state.Update(0.1f);
    // The checks below read single bytes at fixed places, so moving a field in the record breaks
    // them. Hole scores take two bytes each from 692: hole 1 at 692, hole 2 at 694.
    ASSERT_EQ(host.sent.size(), 800u);
    EXPECT_EQ(host.sent[0], 1);
    EXPECT_EQ(host.sent[1], 4);
    EXPECT_EQ(host.sent[2], 'S');
    EXPECT_EQ(host.sent[522], 'a');
    EXPECT_EQ(host.sent[650], 'A');
    EXPECT_EQ(host.sent[684], 1);     // swing type
    EXPECT_EQ(host.sent[688], 4);     // total
    EXPECT_EQ(host.sent[694], 4);     // hole 2
    EXPECT_EQ(host.sent[692], 0xFF);  // hole 1 not played: -1
    // Two bytes, low one first: 0xE7 + 0x03 * 256 = 231 + 768 = 999.
    EXPECT_EQ(host.sent[746] | host.sent[747] << 8, 999);
    ASSERT_FALSE(host.exits.empty());
    EXPECT_EQ(host.exits.back(), RoundExit::MainMenu);
    EXPECT_TRUE(host.messages.empty());
    // A failed send is told; a "No" sends nothing.
    host.sendOk = false;
    // Even with no hole scores the record is built and sending is tried, as the send failure
    // message shows.
    d.Players.front()->HoleScores.clear();
    state.UploadTournamentResult();
    EXPECT_EQ(host.messages.back(), std::make_pair(Zorvik2GameStateTournamentPlay::kSendFailedText,
                                                   Zorvik2GameStateTournamentPlay::kTournamentTitle));
    // Emptied so that any bytes found afterwards could only come from the upload the player
    // declined.
    host.sent.clear();
    host.answerYes = false;
    state.UploadTournamentResult();
    EXPECT_TRUE(host.sent.empty());
    state.Exit();
}

TEST_F(Tournament, AMissingCourseOrPlayerStopsTheStart)
{
    // No such file is in the players folder, so the entry ends at the player check, before the
    // set-up file is read.
    host.defaultPlayer = u"Nobody.PLR";
    {
        Zorvik2GameStateTournamentPlay state(host);
        state.Enter(nullptr);
        EXPECT_FALSE(state.IsRoundRunning());
        EXPECT_EQ(host.messages.back().first, Zorvik2GameStateTournamentPlay::kNeedDefaultPlayerText);
        EXPECT_EQ(host.exits.back(), RoundExit::ViewPlayers);
    }
    host.defaultPlayer = playerFile;
    // The course does exist in that folder, and its bare name would be found. Written as a path it
    // is refused and reported as not found.
    std::ofstream(folder.Join("spring.xml")) << "<t><setup><course>../Courses/Sample Links</course></setup></t>";
    Zorvik2GameStateTournamentPlay state(host);
    state.Enter(nullptr);
    EXPECT_FALSE(state.IsRoundRunning());
    EXPECT_EQ(host.messages.back().first, Zorvik2GameStateTournamentPlay::kCourseNotFoundText);
    // One quit in all: the missing course quits, while the missing player before it only led to
    // the player list.
    EXPECT_EQ(host.quits, 1);
}

}  // namespace
}  // namespace VZR
