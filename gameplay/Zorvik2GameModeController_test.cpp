// The round engine headless: the phase machine's transitions, the start's steps and log lines,
// the order of play, the default aim, the ball at rest, penalties and relief, the hole's end
// under custom play's scoring, and whole rounds played by scripted golfers.
#include "gameplay/Zorvik2GameModeController.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>

#include "foundation/VZ_Entity.h"
#include "foundation/VZ_EntityDestroyCallbacks.h"
#include "foundation/VZ_EntityRegistry.h"
#include "foundation/VZ_GameOptions.h"
#include "foundation/VZ_Log.h"
#include "foundation/VZ_Random.h"
#include "physics/VZ_Environment.h"
#include "gameplay/VZ_RoundTestSupport.h"
#include "gameplay/Zorvik2GameModeTarvenn.h"
#include "platform/VZTestFolders.h"
#include "platform/VZPlatformText.h"
#include "round/setup/VZ_GameModeDataVariants.h"
#include "ui/requesters/VZ_UI_BaseLoadingDlg.h"

namespace VZR {
namespace {
using RoundTest::Outcome;

// Custom play that records every phase it begins.
class RecordingMode : public Zorvik2GameModeTarvenn {
public:
    std::vector<RoundPhase> begun;
#define VZ_RECORD_PHASE(name)                                                                                          \
    void VBegin##name() override                                                                                       \
    {                                                                                                                  \
        begun.push_back(RoundPhase::name);                                                                             \
        Zorvik2GameModeTarvenn::VBegin##name();                                                                        \
    }
    VZ_ROUND_PHASES(VZ_RECORD_PHASE)
#undef VZ_RECORD_PHASE
    int Count(RoundPhase e) const
    {
        return static_cast<int>(std::count(begun.begin(), begun.end(), e));
    }
};

constexpr float kDt = 0.25f;

class Round : public ::testing::Test {
protected:
    RoundTest::ScriptWorld world;
    RoundTest::ScriptView view;
    RecordingMode mode;
    VZ_TarvennData data;
    Zorvik2GameModeController ctl;
    std::vector<VZ_Golfer*> golfers;
    bool autoSwing = true;

    void SetUp() override
    {
        SeedRandom(7);
        world.holes = {RoundTest::Hole{1, 4, {0, 0, 0}, {0, 0, 300}}, RoundTest::Hole{2, 3, {0, 0, 400}, {0, 0, 560}}};
        world.current = 0;
        data.SelectedHoles = {1, 2};
        data.CourseHoles = {1, 2};
        data.Flags |= VZ_BaseGameModeData::kFlagAimAlongRoute;
    }

    VZ_Golfer* AddGolfer(int type)
    {
        auto g = std::make_unique<VZ_Golfer>(type);
        g->LocalID = static_cast<int>(golfers.size()) + 1;
        golfers.push_back(g.get());
        data.AddGolfer(std::move(g));
        return golfers.back();
    }

    void Begin()
    {
        ctl.SetCurrentMode(&mode);
        ctl.SetModeData(&data);
        ctl.SetWorld(&world);
        ctl.SetView(&view);
        ASSERT_TRUE(ctl.OnBegin(nullptr));
    }

    void Frame()
    {
        view.Frame(kDt);
        world.VStepPhysics(kDt);
        ctl.Update(kDt);
        // The shot meter of a human golfer: a click swing reaches its impact while lining up.
        VZ_Golfer* g = ctl.GetCurrentGolfer();
        if (autoSwing && g && g->GetType() == VZ_Golfer::kTypeHuman && ctl.GetPhase() == RoundPhase::LineUpShot &&
            !ctl.HasPending()) {
            if (g->Profile.Personal.SwingType >= 2) mode.OnMouseSwingFinished();
            else mode.OnClickSwingImpact();
        }
    }

    // Runs frames until the phase is on top (at most n frames).
    bool RunTo(RoundPhase e, int n = 400)
    {
        for (int i = 0; i < n; ++i) {
            Frame();
            if (ctl.GetPhase() == e) return true;
        }
        return false;
    }

    // The ball goes into a pond from z 130 to 150 (entering at 145) and the player drops.
    void DropFromThePond()
    {
        world.dropValid = [](const VZ_Vector3& p) { return p.z < 130.0f || p.z > 150.0f; };
        Outcome water{VZ_Vector3(0, 0, 140)};
        water.water = true;
        water.waterEntry = VZ_Vector3(0, 0, 145);
        view.dialogAnswers = {0};
        Stroke(water);
        ASSERT_TRUE(RunTo(RoundPhase::DropBall));
    }

    // Plays one stroke of the current golfer, ending when play moves past ShotOver.
    void Stroke(const Outcome& o)
    {
        world.outcomes.push_back(o);
        const int before = mode.Count(RoundPhase::ShotOver);
        for (int i = 0; i < 400 && mode.Count(RoundPhase::ShotOver) == before; ++i) Frame();
        ASSERT_GT(mode.Count(RoundPhase::ShotOver), before);
        Frame();  // what ShotOver chose begins
    }
};

Outcome RestAt(float z, float x = 0.0f)
{
    return Outcome{VZ_Vector3(x, 0.0f, z)};
}
Outcome Holed(const VZ_Vector3& pin)
{
    return Outcome{pin, true};
}

// --- The phase machine ---

TEST_F(Round, PendingPhaseBeginsAtTheNextUpdateOrAtOnceWithUpdateZero)
{
    AddGolfer(VZ_Golfer::kTypeComputer);
    Begin();
    EXPECT_EQ(ctl.GetPhase(), RoundPhase::Count);  // InitCourse is pending, not begun
    EXPECT_TRUE(mode.begun.empty());
    ctl.Update(0.0f);
    ASSERT_FALSE(mode.begun.empty());
    EXPECT_EQ(mode.begun.front(), RoundPhase::InitCourse);
    // Requested in a handler, a phase waits for the machine's next update.
    ctl.SetPending(RoundPhase::HoleFinished);
    EXPECT_EQ(ctl.GetPhase(), RoundPhase::InitCourse);
    ctl.SetPending(RoundPhase::InitHole);
    ctl.UpdateNow();
    EXPECT_EQ(mode.begun.back(), RoundPhase::InitHole);  // the later request won
    EXPECT_EQ(mode.Count(RoundPhase::HoleFinished), 0);
}

TEST_F(Round, AStrokeRunsThePhasesInOrder)
{
    world.flyBys = 1;
    AddGolfer(VZ_Golfer::kTypeHuman)->Profile.Personal.SwingType = 0;
    Begin();
    ASSERT_TRUE(RunTo(RoundPhase::CourseFlyBy));
    // The fly-by waits for a click: a press arms it, the release ends it.
    for (int i = 0; i < 5; ++i) Frame();
    EXPECT_EQ(ctl.GetPhase(), RoundPhase::CourseFlyBy);
    view.pressed = view.held = true;
    Frame();
    view.pressed = view.held = false;
    ASSERT_TRUE(RunTo(RoundPhase::LineUpShot));
    // The hole's first line-up puts the line-up camera back; the tee toggle shows the teed ball.
    EXPECT_EQ(view.lineUpCameraResets, 1);
    EXPECT_TRUE(view.teeToggle);
    EXPECT_EQ(view.shotTypeChoices, 1);  // the HUD chooses the shot type for the lie
    Stroke(RestAt(150.0f));
    const std::vector<RoundPhase> expected = {
        RoundPhase::InitCourse,       RoundPhase::CourseFlyBy, RoundPhase::InitHole, RoundPhase::SelectPlayer,
        RoundPhase::AddressBall,      RoundPhase::LineUpShot,  RoundPhase::TakeShot, RoundPhase::Shot,
        RoundPhase::EstablishBallPos, RoundPhase::Reaction,    RoundPhase::ShotOver, RoundPhase::SelectPlayer};
    EXPECT_EQ(mode.begun, expected);
    ASSERT_TRUE(RunTo(RoundPhase::LineUpShot));
    EXPECT_EQ(mode.begun.back(), RoundPhase::LineUpShot);
    EXPECT_EQ(golfers[0]->ShotsTaken, 1);
    EXPECT_EQ(view.lineUpCameraResets, 1);
    EXPECT_FALSE(view.teeToggle);
    EXPECT_EQ(view.shotTypeChoices, 2);
}

// A player's swing is launched once, at the strike (each launch draws its random numbers), and
// its shot record holds that swing's power, the click swing's too (it passes the swing phase over).
TEST_F(Round, APlayersSwingIsLaunchedOnceAndRecordedWithItsOwnPower)
{
    VZ_Golfer* g = AddGolfer(VZ_Golfer::kTypeHuman);
    Begin();
    float z = 100.0f;
    for (const int type : {0, 3, 1, 2}) {
        g->Profile.Personal.SwingType = type;
        view.meter.fPower = 0.5f + 0.1f * static_cast<float>(type);
        ASSERT_TRUE(RunTo(RoundPhase::LineUpShot));
        const int before = view.meterShots;
        Stroke(RestAt(z));
        z += 20.0f;
        EXPECT_EQ(view.meterShots - before, 1) << type;
        EXPECT_FLOAT_EQ(g->ShotHistory.ShotPower, view.meter.fPower) << type;
    }
}

// A shot's length from where it was struck reaches the golfer's statistics (a drive's carry
// too), so the statistics screen shows longest and average drives and the distance hit.
TEST_F(Round, AShotsLengthReachesTheGolfersStatistics)
{
    VZ_Golfer* g = AddGolfer(VZ_Golfer::kTypeHuman);
    g->Profile.Personal.SwingType = 0;
    Begin();
    ASSERT_TRUE(RunTo(RoundPhase::LineUpShot));
    g->SelectClub(VZ_Golfer::kClubDriver, true);
    Stroke(RestAt(230.0f, 3.0f));
    const VZ_PlayerDataStats& stats = g->Profile.Stats;
    EXPECT_EQ(stats.Shots, 1);
    EXPECT_NEAR(stats.TotalDistance, std::hypot(3.0f, 230.0f), 1e-3f);
    EXPECT_EQ(stats.Drives, 1);
    EXPECT_NEAR(stats.LongestDrive, std::hypot(3.0f, 230.0f), 1e-3f);
    EXPECT_EQ(stats.LongestDriveHole, 1);
}

// A press on the ball of a golfer still to tee off picks it up to move it on the tee box; a
// press beside it, or once the golfer has struck, does not.
TEST_F(Round, APressOnTheTeedBallMovesItOnTheTeeBox)
{
    VZ_Golfer* g = AddGolfer(VZ_Golfer::kTypeHuman);
    g->Profile.Personal.SwingType = 0;
    Begin();
    autoSwing = false;
    ASSERT_TRUE(RunTo(RoundPhase::LineUpShot));
    const VZ_Vector3 ball = world.VGetBallPosition(*g);
    view.hasRay = true;
    view.rayDirection = VZ_Vector3(0.0f, -1.0f, 0.0f);
    view.rayOrigin = VZ_Vector3(ball.x + 0.2f, ball.y + 2.0f, ball.z);  // beside the ball
    view.pressed = view.held = true;
    Frame();
    EXPECT_EQ(ctl.GetPhase(), RoundPhase::LineUpShot);
    view.rayOrigin = VZ_Vector3(ball.x + 0.02f, ball.y + 2.0f, ball.z);  // on it
    Frame();
    EXPECT_EQ(ctl.GetPhase(), RoundPhase::MoveGolfBall);
    view.pressed = view.held = false;
    Frame();
    EXPECT_EQ(ctl.GetPhase(), RoundPhase::LineUpShot);
    autoSwing = true;
    Stroke(RestAt(150.0f));
    autoSwing = false;
    ASSERT_TRUE(RunTo(RoundPhase::LineUpShot));
    view.rayOrigin = world.VGetBallPosition(*g) + VZ_Vector3(0.0f, 2.0f, 0.0f);
    view.pressed = view.held = true;
    Frame();
    EXPECT_EQ(ctl.GetPhase(), RoundPhase::LineUpShot);
}

// A slow frame can take the press and the pointer's moves after it: the teed ball is picked up
// when the press was made on it, and not when only the pointer ended on it.
TEST_F(Round, APressOnTheTeedBallCountsWhereThePressWasMade)
{
    AddGolfer(VZ_Golfer::kTypeHuman)->Profile.Personal.SwingType = 0;
    Begin();
    autoSwing = false;
    ASSERT_TRUE(RunTo(RoundPhase::LineUpShot));
    const VZ_Vector3 ball = world.VGetBallPosition(*ctl.GetCurrentGolfer());
    const VZ_Vector3 on(ball.x + 0.02f, ball.y + 2.0f, ball.z), beside(ball.x + 0.5f, ball.y + 2.0f, ball.z);
    view.hasRay = view.hasPressRay = true;
    view.rayDirection = view.pressDirection = VZ_Vector3(0.0f, -1.0f, 0.0f);
    for (const bool pressedOn : {false, true}) {
        view.pressOrigin = pressedOn ? on : beside;
        view.rayOrigin = pressedOn ? beside : on;
        view.pressed = view.held = true;
        Frame();
        EXPECT_EQ(ctl.GetPhase(), pressedOn ? RoundPhase::MoveGolfBall : RoundPhase::LineUpShot) << pressedOn;
        view.pressed = view.held = false;
        Frame();
        EXPECT_EQ(ctl.GetPhase(), RoundPhase::LineUpShot);
    }
}

// The figure holds the strike from TakeShot and plays on (its follow-through) once the flight
// runs; the last shot's result lines go when the next golfer lines up.
TEST_F(Round, TheSwingPlaysOnThroughTheFlightAndTheLastResultGoesAtTheNextLineUp)
{
    // One golfer: a second golfer's first line-up would stand under the hole's caption.
    AddGolfer(VZ_Golfer::kTypeHuman)->Profile.Personal.SwingType = 0;
    Begin();
    ASSERT_TRUE(RunTo(RoundPhase::LineUpShot));
    EXPECT_TRUE(view.golferSpeeds.empty());
    Stroke(RestAt(150.0f));
    EXPECT_EQ(view.golferSpeeds, (std::vector<float>{0.0f, 1.0f}));
    view.hud |= RoundHud::kHoleCaption;  // the result lines of the shot, as the HUD sets them
    ASSERT_TRUE(RunTo(RoundPhase::LineUpShot));
    EXPECT_EQ(view.hud & RoundHud::kHoleCaption, 0u);
}

// The see-through toggle of the line-up: flipped by a release of its action (a hold does
// nothing), cleared when the next line-up begins.
TEST_F(Round, TheSeeThroughToggleFlipsOnReleaseAndClearsAtTheNextLineUp)
{
    AddGolfer(VZ_Golfer::kTypeHuman)->Profile.Personal.SwingType = 0;
    Begin();
    autoSwing = false;
    ASSERT_TRUE(RunTo(RoundPhase::LineUpShot));
    EXPECT_FALSE(view.lineUpView);
    view.actions[VZ_RoundAction::SeeThrough] = true;
    Frame();
    Frame();
    EXPECT_FALSE(view.lineUpView) << "held";
    view.actions[VZ_RoundAction::SeeThrough] = false;
    Frame();
    EXPECT_TRUE(view.lineUpView) << "released";
    Frame();
    EXPECT_TRUE(view.lineUpView);
    autoSwing = true;
    Stroke(RestAt(150.0f));
    autoSwing = false;
    ASSERT_TRUE(RunTo(RoundPhase::LineUpShot));
    EXPECT_FALSE(view.lineUpView) << "a new line-up clears it";
}

// At the line-up a release away from the teed ball brings the camera back over the ball; the
// cycle-shot-camera action cycles the line-up view when it is released, unless forbidden.
TEST_F(Round, ALineUpReleaseResetsTheCameraAndTheCycleKeyCyclesTheView)
{
    AddGolfer(VZ_Golfer::kTypeHuman)->Profile.Personal.SwingType = 0;
    Begin();
    autoSwing = false;
    ASSERT_TRUE(RunTo(RoundPhase::LineUpShot));
    Frame();
    EXPECT_EQ(view.lineUpOffsetResets, 0);
    view.leftClicked = true;
    Frame();
    view.leftClicked = false;
    EXPECT_EQ(view.lineUpOffsetResets, 1);
    EXPECT_EQ(ctl.GetPhase(), RoundPhase::LineUpShot);

    view.actions[VZ_RoundAction::CycleShotCamera] = true;
    Frame();
    Frame();
    EXPECT_EQ(view.lineUpViewCycles, 0) << "held";
    view.actions[VZ_RoundAction::CycleShotCamera] = false;
    Frame();
    EXPECT_EQ(view.lineUpViewCycles, 1) << "released";
    mode.fastForwardAllowed = 0;
    view.actions[VZ_RoundAction::CycleShotCamera] = true;
    Frame();
    view.actions[VZ_RoundAction::CycleShotCamera] = false;
    Frame();
    EXPECT_EQ(view.lineUpViewCycles, 1) << "forbidden";
}

TEST_F(Round, ComputerGolfersSkipTheFlyByAndSwingThroughTheAnimationPhase)
{
    world.flyBys = 2;
    AddGolfer(VZ_Golfer::kTypeComputer);
    Begin();
    Stroke(RestAt(200.0f));
    const std::vector<RoundPhase> head(mode.begun.begin(), mode.begun.begin() + 8);
    const std::vector<RoundPhase> expected = {RoundPhase::InitCourse,
                                              RoundPhase::CourseFlyBy,
                                              RoundPhase::InitHole,
                                              RoundPhase::SelectPlayer,
                                              RoundPhase::AddressBall,
                                              RoundPhase::LineUpShot,
                                              RoundPhase::AnimatePlayerTakingShot,
                                              RoundPhase::TakeShot};
    EXPECT_EQ(head, expected);
}

TEST_F(Round, ClicksCutTheRestViewAndTheReactionShort)
{
    AddGolfer(VZ_Golfer::kTypeHuman);
    Begin();
    ASSERT_TRUE(RunTo(RoundPhase::LineUpShot));
    world.outcomes.push_back(RestAt(120.0f));
    ASSERT_TRUE(RunTo(RoundPhase::EstablishBallPos));
    view.leftClicked = true;
    Frame();
    view.leftClicked = false;
    Frame();
    EXPECT_EQ(mode.Count(RoundPhase::Reaction), 0);
    EXPECT_EQ(mode.Count(RoundPhase::ShotOver), 1);
}

TEST_F(Round, ViewsArePushedOverPlayAndPoppedByAClick)
{
    AddGolfer(VZ_Golfer::kTypeHuman);
    autoSwing = false;
    Begin();
    ASSERT_TRUE(RunTo(RoundPhase::LineUpShot));
    for (RoundPhase e : {RoundPhase::HoleFlyBy, RoundPhase::ShowCourseOverhead}) {
        ctl.PushPhase(e);
        EXPECT_EQ(ctl.GetPhase(), e);
        Frame();
        view.pressed = view.held = true;
        Frame();
        view.pressed = view.held = false;
        Frame();
        EXPECT_EQ(ctl.GetPhase(), RoundPhase::LineUpShot);
    }
    // The hole caption goes after five seconds of the fly-by.
    ctl.PushPhase(RoundPhase::HoleFlyBy);
    EXPECT_TRUE(view.hud & RoundHud::kHoleCaption);
    for (int i = 0; i < 21; ++i) Frame();
    EXPECT_FALSE(view.hud & RoundHud::kHoleCaption);
}

// Without a click a fly-by runs its path once: the course's goes on to the hole, the hole's back
// to the line-up.
TEST_F(Round, AFlyByEndsOnceItHasFlownItsPath)
{
    world.flyBys = 1;
    AddGolfer(VZ_Golfer::kTypeHuman);
    autoSwing = false;
    Begin();
    ASSERT_TRUE(RunTo(RoundPhase::CourseFlyBy));
    for (int i = 0; i < 40; ++i) Frame();
    EXPECT_EQ(ctl.GetPhase(), RoundPhase::CourseFlyBy);
    view.flyByLoops = 1;
    ASSERT_TRUE(RunTo(RoundPhase::LineUpShot, 10));
    view.flyByLoops = 0;
    ctl.PushPhase(RoundPhase::HoleFlyBy);
    for (int i = 0; i < 40; ++i) Frame();
    EXPECT_EQ(ctl.GetPhase(), RoundPhase::HoleFlyBy);
    view.flyByLoops = 1;
    Frame();
    EXPECT_EQ(ctl.GetPhase(), RoundPhase::LineUpShot);
}

// Each golfer's hole begins under the hole's caption, which goes after five seconds; later
// strokes of the hole line up without it.
TEST_F(Round, EachGolfersHoleBeginsUnderTheHoleCaption)
{
    AddGolfer(VZ_Golfer::kTypeHuman);
    AddGolfer(VZ_Golfer::kTypeHuman);
    autoSwing = false;
    Begin();
    ASSERT_TRUE(RunTo(RoundPhase::LineUpShot));
    EXPECT_EQ(ctl.GetCurrentGolfer(), golfers[0]);
    EXPECT_TRUE(view.hud & RoundHud::kHoleCaption);
    for (int i = 0; i < 19; ++i) Frame();  // 5 s of the line-up
    EXPECT_TRUE(view.hud & RoundHud::kHoleCaption);
    for (int i = 0; i < 2; ++i) Frame();
    EXPECT_FALSE(view.hud & RoundHud::kHoleCaption);
    // The stroke's ball at rest at z, then the next golfer's line-up: who and whether captioned.
    const auto NextLineUp = [&](float z, const VZ_Golfer* next, bool captioned) {
        autoSwing = true;
        Stroke(RestAt(z));
        autoSwing = false;
        ASSERT_TRUE(RunTo(RoundPhase::LineUpShot));
        EXPECT_EQ(ctl.GetCurrentGolfer(), next);
        EXPECT_EQ((view.hud & RoundHud::kHoleCaption) != 0, captioned);
    };
    // The second golfer's hole begins under the caption; the first, farther from the pin,
    // plays his second stroke without it.
    NextLineUp(100.0f, golfers[1], true);
    NextLineUp(150.0f, golfers[0], false);
}

TEST_F(Round, AFlightThatNeverSettlesStillEnds)
{
    AddGolfer(VZ_Golfer::kTypeComputer);
    Begin();
    world.neverSettles = true;
    ASSERT_TRUE(RunTo(RoundPhase::Shot));
    EXPECT_TRUE(
        RunTo(RoundPhase::EstablishBallPos, static_cast<int>(Zorvik2GameModeBase::kMaxFlightSeconds / kDt) + 8));
}

TEST_F(Round, FlightCameraAfterOneSecondForClickSwingsAndFastForward)
{
    VZ_Golfer* g = AddGolfer(VZ_Golfer::kTypeHuman);
    g->Profile.Personal.SwingType = 1;
    g->NormalShotCam = 0;
    Begin();
    ASSERT_TRUE(RunTo(RoundPhase::Shot));
    EXPECT_TRUE(view.VIsCameraOn(VZ_RoundCamera::Fixed));
    view.actions[VZ_RoundAction::AccelerateTime] = true;
    Frame();
    EXPECT_FLOAT_EQ(view.timeScale, 8.0f);
    view.actions[VZ_RoundAction::AccelerateTime] = false;
    Frame();
    EXPECT_FLOAT_EQ(view.timeScale, 1.0f);
    // The strike's frame counts its whole frame time: a second has now passed.
    EXPECT_TRUE(view.VIsCameraOn(VZ_RoundCamera::Fixed));
    Frame();
    EXPECT_TRUE(view.VIsCameraOn(VZ_RoundCamera::BallCam));
    // A mouse swing follows the ball at once.
    g->Profile.Personal.SwingType = 3;
    ASSERT_TRUE(RunTo(RoundPhase::LineUpShot));
    ASSERT_TRUE(RunTo(RoundPhase::Shot));
    EXPECT_TRUE(view.VIsCameraOn(VZ_RoundCamera::BallCam));
    EXPECT_GT(mode.Count(RoundPhase::AnimatePlayerTakingShot), 0);
    // Setting 6 draws a camera but never the fixed one; above 13 the ball camera.
    for (int i = 0; i < 200; ++i) {
        const VZ_RoundCamera e = Zorvik2GameModeBase::FlightCamera(6);
        ASSERT_NE(e, VZ_RoundCamera::Fixed);
    }
    EXPECT_EQ(Zorvik2GameModeBase::FlightCamera(20), VZ_RoundCamera::BallCam);
}

// --- The start ---

TEST_F(Round, OnBeginRunsItsStepsAndLogLinesInOrderAndDrawsNothingBefore)
{
    TestSupport::ScopedTempFolder folder("vz-roundlog");
    ASSERT_TRUE(OpenLogFile(u"Round", folder.WidePath().c_str()));
    AddGolfer(VZ_Golfer::kTypeComputer);
    data.Gimmies = 3;
    EXPECT_FALSE(ctl.IsBegun());
    testing::internal::CaptureStderr();
    Begin();
    const std::string debugger = testing::internal::GetCapturedStderr();
    CloseLogFile();
    EXPECT_TRUE(ctl.IsBegun());
    EXPECT_TRUE(view.hudExists);
    // The flags' time goes to the debugger only, between the flags and the moving entities.
    const size_t flagsTime = debugger.find("Time taken to render flags = ");
    ASSERT_NE(flagsTime, std::string::npos) << debugger;
    EXPECT_EQ(debugger.find(" secs\n\n", flagsTime), debugger.find('\n', flagsTime) - 5);
    EXPECT_LT(flagsTime, debugger.find("Starting moving entities"));
    const std::vector<VZ_RoundStartStep> steps = {
        VZ_RoundStartStep::SelectPins,      VZ_RoundStartStep::CourseConditions,
        VZ_RoundStartStep::LineDecorations, VZ_RoundStartStep::PlayLayer,
        VZ_RoundStartStep::EntityHeights,   VZ_RoundStartStep::CollisionMeshes,
        VZ_RoundStartStep::Flags,           VZ_RoundStartStep::Water,
        VZ_RoundStartStep::Grass,           VZ_RoundStartStep::MovingEntities,
        VZ_RoundStartStep::SkyTime,         VZ_RoundStartStep::Weather,
        VZ_RoundStartStep::Music,           VZ_RoundStartStep::PostProcessing};
    EXPECT_EQ(world.steps, steps);

    std::ifstream file(folder.Join("LOGFILES/LOGFILE.TXT"));
    std::stringstream text;
    text << file.rdbuf();
    const std::string log = text.str();
    EXPECT_EQ(log.find("Time taken to render flags"), std::string::npos);
    const char* lines[] = {"Course file full path: ",
                           "Num Holes Selected: 2",
                           "1, 2, ",
                           "Num Players: 0",
                           "Selected Tee: 1",
                           "Gimmies: 3",
                           "Start Time (as float): 12.0",
                           "Wind: 0",
                           "Starting moving entities",
                           "Creating particle systems",
                           "Setting sky time",
                           "Updating sky",
                           "Init weather system",
                           "Stopping MP3s",
                           "Finished Zorvik2GameModeController::OnBegin"};
    size_t at = 0;
    for (const char* line : lines) {
        const size_t found = log.find(line, at);
        ASSERT_NE(found, std::string::npos) << line;
        at = found;
    }
}

// Each text of the start takes one of the loading stage's 21 steps, in order.
TEST_F(Round, OnBeginShowsEachLoadingTextOnItsOwnStep)
{
    struct Loading : VZ_UI_BaseLoadingDlg {
        Loading() : VZ_UI_BaseLoadingDlg(0, 0, 100, 100, u"", 0) {}
        std::vector<std::pair<std::string, int>> shown;
        void VDrawProgress(int done, int steps) override
        {
            EXPECT_EQ(steps, 21);
            shown.emplace_back(GetMessage(), done);
        }
    } loading;
    ctl.SetLoadingDialog(&loading);
    AddGolfer(VZ_Golfer::kTypeHuman);
    Begin();
    ctl.SetLoadingDialog(nullptr);
    const char* texts[] = {"Selecting pin positions",
                           "Course Conditions",
                           "Creating grass objects",
                           "Initialising Play Layer",
                           "Creating HUD",
                           "Setting up wind",
                           "Creating first person",
                           "New game",
                           "Setting entity positions with height",
                           "Creating collision meshes",
                           "Creating flags",
                           "Initialising water",
                           "Initialising grass",
                           "Starting moving entities",
                           "Creating particle systems",
                           "Setting time of day",
                           "Gathering entities",
                           "Getting course logo",
                           "Initialising weather",
                           "Initialising post-processing effects"};
    ASSERT_EQ(loading.shown.size(), std::size(texts));
    for (size_t i = 0; i < std::size(texts); ++i) {
        EXPECT_EQ(loading.shown[i].first, texts[i]);
        EXPECT_EQ(loading.shown[i].second, static_cast<int>(i) + 1);
    }
    EXPECT_EQ(loading.GetStageDepth(), 0u);
}

TEST_F(Round, ShutdownEndsTheRoundAndLeavesNoSetUp)
{
    AddGolfer(VZ_Golfer::kTypeComputer);
    Begin();
    ASSERT_TRUE(RunTo(RoundPhase::LineUpShot));
    ctl.Shutdown();
    EXPECT_FALSE(ctl.IsBegun());
    EXPECT_EQ(mode.begun.back(), RoundPhase::Shutdown);
    EXPECT_EQ(world.endRounds, 1);
    EXPECT_FALSE(view.hudExists);
    EXPECT_TRUE(data.Players.empty());
    EXPECT_TRUE(world.balls.empty());
    EXPECT_EQ(ctl.GetModeData(), nullptr);
}

// A network round flies in the host's wind on every machine; any other new round draws its own.
TEST_F(Round, ANetworkRoundPlaysTheHostsWind)
{
    AddGolfer(VZ_Golfer::kTypeComputer);
    data.Wind = 0;  // a drawn wind is calm
    data.WindSpeed = 6.5f;
    data.WindAngle = 2.0f;
    ctl.SetNetworkRound(true);
    Begin();
    EXPECT_EQ(VZ_Environment::Get().m_fWindSpeed, 6.5f);
    EXPECT_EQ(VZ_Environment::Get().m_fWindAngle, 2.0f);
    ctl.Shutdown();

    AddGolfer(VZ_Golfer::kTypeComputer);
    data.WindSpeed = 6.5f;
    ctl.SetNetworkRound(false);
    Begin();
    EXPECT_EQ(VZ_Environment::Get().m_fWindSpeed, 0.0f);
}

// An entity that counts its updates.
class TickingEntity : public VZ_Entity {
public:
    TickingEntity(VZ_EntityRegistry* registry, DWORD extraFlags, DWORD clearedFlags)
        : VZ_Entity(registry, VZ_Vector3(0, 0, 0), 1, 1, 1)
    {
        AddFlags(extraFlags);
        ClearFlags(clearedFlags);
    }
    void Update() override { ++updates; }
    int updates = 0;
};

// The animated entities of the course and the application are gathered as the round starts
// and updated once a frame; one deleted mid-round leaves the round, the others go on; the
// round's end lets them all go.
TEST_F(Round, UpdatesTheGatheredEntitiesEachFrameUntilTheyGo)
{
    const bool ownCallbacks = !EntityDestroyCallbacksExist();
    CreateEntityDestroyCallbacks();
    {
        VZ_EntityRegistry course(0), application(0);
        auto* flag = new TickingEntity(&course, VZ_ENTITY_COLLECTED, 0);
        auto* figure = new TickingEntity(&application, VZ_ENTITY_COLLECTED, 0);
        auto* still = new TickingEntity(&course, 0, 0);                                  // not animated
        auto* body = new TickingEntity(&course, VZ_ENTITY_COLLECTED, VZ_ENTITY_UPDATE);  // no updates
        ctl.SetRenderContext(VZ_RoundRenderContext{&application, &course});
        AddGolfer(VZ_Golfer::kTypeComputer);
        Begin();
        EXPECT_EQ(ctl.GetRoundEntities().GetCount(), 2);
        Frame();
        Frame();
        EXPECT_EQ(flag->updates, 2);
        EXPECT_EQ(figure->updates, 2);
        EXPECT_EQ(still->updates + body->updates, 0);

        delete flag;
        Frame();
        EXPECT_EQ(figure->updates, 3);
        EXPECT_EQ(ctl.GetRoundEntities().GetCount(), 1);

        ctl.Shutdown();
        EXPECT_EQ(ctl.GetRoundEntities().GetCount(), 0);
        ctl.Update(kDt);
        EXPECT_EQ(figure->updates, 3) << "no round, no updates";
        ctl.SetRenderContext(VZ_RoundRenderContext{});
    }
    if (ownCallbacks) FreeEntityDestroyCallbacks();
}

// --- Order of play and the default aim ---

TEST_F(Round, OrderOfPlayOnANewHoleThenFarthestFirstOffTheGreenBeforeOnIt)
{
    VZ_Golfer* a = AddGolfer(VZ_Golfer::kTypeComputer);
    VZ_Golfer* b = AddGolfer(VZ_Golfer::kTypeComputer);
    VZ_Golfer* c = AddGolfer(VZ_Golfer::kTypeComputer);
    data.OrderOfPlay = {c, a, b};
    Begin();
    ctl.Update(0.0f);
    EXPECT_EQ(mode.VFindNextPlayerOnHole(nullptr), c);  // nobody has struck: the order of play
    a->ShotsTaken = 1;
    EXPECT_EQ(mode.VFindNextPlayerOnHole(nullptr), c);
    // Everyone has struck: off the green before on it, each farthest first.
    a->ShotsTaken = b->ShotsTaken = c->ShotsTaken = 1;
    world.BallOf(*a).pos = VZ_Vector3(0, 0, 290);  // on the green, 10 m
    world.BallOf(*b).pos = VZ_Vector3(0, 0, 250);  // off it, 50 m
    world.BallOf(*c).pos = VZ_Vector3(0, 0, 200);  // off it, 100 m
    EXPECT_EQ(mode.VFindNextPlayerOnHole(nullptr), c);
    EXPECT_EQ(mode.VFindNextPlayerOnHole(c), b);
    world.BallOf(*c).pos = VZ_Vector3(0, 0, 295);  // on the green, 5 m
    world.BallOf(*b).pos = VZ_Vector3(0, 0, 286);  // on the green, 14 m
    EXPECT_EQ(mode.VFindNextPlayerOnHole(nullptr), b);
    // When all have finished a golfer still comes back: fewest strokes, then list order.
    a->HoleFinished = b->HoleFinished = c->HoleFinished = 1;
    a->ShotsTaken = 5;
    b->ShotsTaken = 4;
    c->ShotsTaken = 4;
    EXPECT_EQ(mode.VGetNextOrFirstPlayer(), b);
    // Inactive golfers are never chosen.
    b->Active = 0;
    EXPECT_EQ(mode.VGetNextOrFirstPlayer(), c);
}

TEST_F(Round, DefaultAimTenMetresAlongTheRouteWithRouteAimingOffEvenOnTheGreen)
{
    VZ_Golfer* g = AddGolfer(VZ_Golfer::kTypeComputer);
    // A dog-leg: 100 m north, then east to the pin.
    world.holes[0].route = {VZ_Vector3(0, 0, 100), VZ_Vector3(100, 0, 100)};
    world.holes[0].pin = VZ_Vector3(100, 0, 100);
    data.Flags &= ~VZ_BaseGameModeData::kFlagAimAlongRoute;
    Begin();
    ctl.Update(0.0f);
    data.SetCurrentGolfer(g);
    const float kDegree = 0.017453292f;
    auto AimFrom = [&](const VZ_Vector3& p) {
        world.BallOf(*g).pos = p;
        mode.VComputeDefaultAim();
        return view.aim;
    };
    // From the tee: 10 m up the first leg (north, angle 0), within a degree.
    EXPECT_NEAR(AimFrom(VZ_Vector3(0, 0, 0)), 0.0f, kDegree);
    // Route aiming off holds on the green too: along the route, not at the pin.
    world.holes[0].route = {VZ_Vector3(95, 0, 120), VZ_Vector3(100, 0, 100)};
    EXPECT_NEAR(AimFrom(VZ_Vector3(95, 0, 110)), 0.0f, kDegree);
    // Route aiming on: on the green straight at the pin.
    data.Flags |= VZ_BaseGameModeData::kFlagAimAlongRoute;
    EXPECT_NEAR(AimFrom(VZ_Vector3(95, 0, 110)), std::atan2(5.0f, -10.0f), kDegree);
    // A club that reaches: at the pin as well.
    view.predictedDistance = 400.0f;
    EXPECT_NEAR(AimFrom(VZ_Vector3(0, 0, 0)), std::atan2(100.0f, 100.0f), kDegree);
}

// --- Ball at rest, penalties and relief ---

TEST(RoundRules, GimmeDistancesCountFromTheCupsEdge)
{
    struct Case {
        int gimmies;
        float distance;
        bool conceded;
    };
    const float e = Zorvik2GameModeBase::kGimmeAllowance;
    const Case cases[] = {{1, 0.0761f + e, true}, {1, 0.0763f + e, false}, {0, 0.0f, false},
                          {5, 0.457f + e, true},  {5, 0.46f + e, false},   {3, 0.02f, true},
                          {2, 0.1523f + e, true}, {6, 0.0f, false}};
    for (const Case& c : cases)
        EXPECT_EQ(Zorvik2GameModeBase::IsWithinGimme(c.gimmies, c.distance), c.conceded)
            << c.gimmies << " " << c.distance;
    EXPECT_EQ(Zorvik2GameModeBase::SwingBand(0.05f), 10);
    EXPECT_EQ(Zorvik2GameModeBase::SwingBand(-0.3f), 50);
    EXPECT_EQ(Zorvik2GameModeBase::SwingBand(0.89f), 90);
    EXPECT_EQ(Zorvik2GameModeBase::SwingBand(1.2f), 91);
}

TEST_F(Round, AGimmeEndsTheHoleWithTheConcededPuttCounted)
{
    VZ_Golfer* g = AddGolfer(VZ_Golfer::kTypeComputer);
    data.Gimmies = 1;
    Begin();
    Stroke(Outcome{VZ_Vector3(0, 0, 300.0f - 0.1f)});  // 0.1 m: 0.061 m after the allowance
    ASSERT_TRUE(RunTo(RoundPhase::HoleFinished) || mode.Count(RoundPhase::HoleFinished) > 0);
    EXPECT_EQ(mode.Count(RoundPhase::Gimmie), 1);
    ASSERT_FALSE(g->HoleScores.empty());
    EXPECT_EQ(g->HoleScores.front().NumShots, 2);
    EXPECT_EQ(g->HoleScores.front().HoleNum, 1);
}

TEST_F(Round, AComputersTenthStrokeForfeitsTheHole)
{
    VZ_Golfer* g = AddGolfer(VZ_Golfer::kTypeComputer);
    Begin();
    for (int i = 0; i < 10; ++i) Stroke(RestAt(10.0f + i));
    EXPECT_EQ(mode.Count(RoundPhase::Forfeit), 1);
    EXPECT_EQ(world.strikes, 10);
    ASSERT_TRUE(RunTo(RoundPhase::InitHole));
    ASSERT_FALSE(g->HoleScores.empty());
    EXPECT_EQ(g->HoleScores.front().NumShots, 10);  // no stroke added
}

TEST_F(Round, HazardRehitWithFlag0x4000AndAComputerInWater)
{
    VZ_Golfer* h = AddGolfer(VZ_Golfer::kTypeHuman);
    data.Flags |= VZ_BaseGameModeData::kFlagRehitHazard;
    Begin();
    Outcome hazard = RestAt(150.0f);
    hazard.hazard = true;
    Stroke(hazard);
    ASSERT_TRUE(RunTo(RoundPhase::LineUpShot));
    EXPECT_EQ(view.dialogsShown, 0);
    EXPECT_EQ(h->ShotsTaken, 2);                    // the stroke and its penalty
    EXPECT_FLOAT_EQ(world.BallOf(*h).pos.z, 0.0f);  // back where it was struck
}

TEST_F(Round, TheDialogsAnswersDropMulliganAndRehit)
{
    VZ_Golfer* h = AddGolfer(VZ_Golfer::kTypeHuman);
    data.Mulligans = 1;
    Begin();
    Outcome water = RestAt(150.0f);
    water.water = true;
    water.waterEntry = VZ_Vector3(0, 0, 140);
    view.dialogAnswers = {1};  // Mulligan
    Stroke(water);
    ASSERT_TRUE(RunTo(RoundPhase::LineUpShot));
    EXPECT_EQ(view.dialogsShown, 1);
    EXPECT_EQ(mode.Count(RoundPhase::Mulligan), 1);
    EXPECT_EQ(h->ShotsTaken, 0);         // the stroke is taken back
    EXPECT_TRUE(world.BallOf(*h).teed);  // a first-stroke mulligan tees up again
    EXPECT_FLOAT_EQ(world.BallOf(*h).pos.z, 0.0f);

    view.dialogAnswers = {0};  // Drop
    Stroke(water);
    ASSERT_TRUE(RunTo(RoundPhase::DropBall));
    EXPECT_EQ(h->ShotsTaken, 1);
    view.leftClicked = true;
    Frame();
    view.leftClicked = false;
    ASSERT_TRUE(RunTo(RoundPhase::LineUpShot));
    EXPECT_EQ(h->ShotsTaken, 2);  // one penalty stroke for the drop
}

TEST_F(Round, TheDropLineStaysWithinFiveAndNinetyFivePercentOnGentleGround)
{
    VZ_Golfer* h = AddGolfer(VZ_Golfer::kTypeHuman);
    Begin();
    DropFromThePond();
    // The line starts at the first valid lie behind the water, looking from the pin.
    EXPECT_NEAR(mode.dropLineStart[1], 129.0f, 1e-4f);
    // and reaches past the point struck from (0) by 20 m.
    EXPECT_NEAR(mode.dropLineEnd[1], 129.0f - (129.0f + 20.0f), 1e-3f);
    const float length = 149.0f;
    // Forwards (towards the start) it stops at 5 % of the line.
    view.actions[VZ_RoundAction::MoveCameraForwards] = true;
    for (int i = 0; i < 40; ++i) Frame();
    view.actions[VZ_RoundAction::MoveCameraForwards] = false;
    EXPECT_NEAR(mode.dropPoint.z, 129.0f - 0.05f * length, 1e-3f);
    // Back, it stops at 95 %.
    view.actions[VZ_RoundAction::MoveCameraBack] = true;
    for (int i = 0; i < 80; ++i) Frame();
    view.actions[VZ_RoundAction::MoveCameraBack] = false;
    EXPECT_NEAR(mode.dropPoint.z, 129.0f - 0.95f * length, 1e-3f);
    // The stand point is 3.5 m further along the line, a metre above the ground.
    EXPECT_NEAR(mode.standPoint.z, mode.dropPoint.z - 3.5f, 1e-3f);
    EXPECT_FLOAT_EQ(mode.standPoint.y, 1.0f);
    view.leftClicked = true;
    Frame();
    view.leftClicked = false;
    EXPECT_NEAR(world.BallOf(*h).pos.z, 129.0f - 0.95f * length, 1e-3f);
}

// A ball that splashed down mid-pond: a click at once drops it at the nearest dry point behind
// the water (looking from the pin), never where it went in.
TEST_F(Round, AnImmediateDropLandsOnDryGroundNotInThePond)
{
    VZ_Golfer* h = AddGolfer(VZ_Golfer::kTypeHuman);
    Begin();
    DropFromThePond();
    EXPECT_NEAR(mode.dropPoint.z, 129.0f, 1e-4f);
    EXPECT_TRUE(world.dropValid(mode.dropPoint));
    EXPECT_NEAR(mode.standPoint.z, 129.0f - 3.5f, 1e-3f);
    view.leftClicked = true;
    Frame();
    view.leftClicked = false;
    EXPECT_NEAR(world.BallOf(*h).pos.z, 129.0f, 1e-4f);
    EXPECT_TRUE(world.dropValid(world.BallOf(*h).pos));
}

TEST_F(Round, SteepGroundRefusesTheDropPoint)
{
    AddGolfer(VZ_Golfer::kTypeHuman);
    // Everything nearer the tee than 120 is steeper than 20 degrees.
    world.slope = [](float, float z) { return z < 120.0f ? 0.35f : 0.1f; };
    Begin();
    DropFromThePond();
    view.actions[VZ_RoundAction::MoveCameraBack] = true;
    for (int i = 0; i < 40; ++i) Frame();
    EXPECT_GE(mode.dropPoint.z, 120.0f);
}

TEST_F(Round, ThePinComesOutWhileTheBallIsOnTheGreen)
{
    AddGolfer(VZ_Golfer::kTypeComputer);
    Begin();
    ASSERT_TRUE(RunTo(RoundPhase::LineUpShot));
    EXPECT_FALSE(world.pinOut);
    Stroke(RestAt(295.0f));
    ASSERT_TRUE(RunTo(RoundPhase::LineUpShot));
    EXPECT_TRUE(world.pinOut);
    Stroke(RestAt(270.0f));  // a putt off the green
    ASSERT_TRUE(RunTo(RoundPhase::LineUpShot));
    EXPECT_FALSE(world.pinOut);
}

// --- The hole's end ---

// Only the golfer whose turn it is stands on the course: one who has holed out leaves the cup
// when the turn passes, and the hole ends with the last to hole out alone beside it.
TEST_F(Round, TwoGolfersTheFirstHoledWaitsForTheOther)
{
    VZ_Golfer* a = AddGolfer(VZ_Golfer::kTypeComputer);
    VZ_Golfer* b = AddGolfer(VZ_Golfer::kTypeComputer);
    data.OrderOfPlay = {a, b};
    Begin();
    Stroke(Holed(world.holes[0].pin));  // a: hole in one
    ASSERT_TRUE(RunTo(RoundPhase::LineUpShot));
    EXPECT_EQ(mode.Count(RoundPhase::PlayerFinished), 1);
    EXPECT_EQ(ctl.GetCurrentGolfer(), b);
    EXPECT_EQ(mode.Count(RoundPhase::HoleFinished), 0);
    EXPECT_FALSE(view.figureShown[a]);
    EXPECT_TRUE(view.figureShown[b]);
    Stroke(RestAt(250.0f));
    Stroke(Holed(world.holes[0].pin));
    ASSERT_TRUE(RunTo(RoundPhase::HoleFinished));
    EXPECT_FALSE(view.figureShown[a]);
    EXPECT_TRUE(view.figureShown[b]);
    ASSERT_TRUE(RunTo(RoundPhase::InitHole));
    EXPECT_EQ(mode.Count(RoundPhase::HoleFinished), 1);
}

// The turn passing back and forth leaves one figure on the course: the one whose turn it is,
// and his ball's trails are the ones drawn.
TEST_F(Round, OnlyTheGolferToPlayStandsOnTheCourse)
{
    VZ_Golfer* a = AddGolfer(VZ_Golfer::kTypeComputer);
    VZ_Golfer* b = AddGolfer(VZ_Golfer::kTypeComputer);
    data.OrderOfPlay = {a, b};
    Begin();
    for (float z : {150.0f, 200.0f, 260.0f, 280.0f}) {
        Stroke(RestAt(z));
        ASSERT_TRUE(RunTo(RoundPhase::LineUpShot));
        VZ_Golfer* now = ctl.GetCurrentGolfer();
        VZ_Golfer* other = now == a ? b : a;
        EXPECT_TRUE(view.figureShown[now]) << z;
        EXPECT_FALSE(view.figureShown[other]) << z;
        EXPECT_TRUE(world.BallOf(*now).shown) << z;
        EXPECT_EQ(world.trailBall, now) << z;
    }
}

TEST_F(Round, StablefordPicksUpAtParPlusTwo)
{
    VZ_Golfer* g = AddGolfer(VZ_Golfer::kTypeComputer);
    data.Scoring = VZ_BaseGameModeData::kScoringStableford;
    world.holes[0].par = 3;
    Begin();
    for (int i = 0; i < 4; ++i) Stroke(RestAt(50.0f + i));
    EXPECT_EQ(mode.Count(RoundPhase::Gimmie), 0);  // par + 1 plays on
    Stroke(RestAt(60.0f));                         // par + 2 picks up
    EXPECT_EQ(mode.Count(RoundPhase::Gimmie), 1);
    ASSERT_TRUE(RunTo(RoundPhase::InitHole));
    EXPECT_EQ(g->HoleScores.front().NumShots, 6);
}

TEST_F(Round, MatchPlayEndsTheOpponentsHoleAtSix)
{
    VZ_Golfer* a = AddGolfer(VZ_Golfer::kTypeComputer);
    VZ_Golfer* b = AddGolfer(VZ_Golfer::kTypeComputer);
    data.Scoring = VZ_BaseGameModeData::kScoringMatch;
    Begin();
    ctl.Update(0.0f);
    b->ShotsTaken = 5;
    a->ShotsTaken = 4;
    world.BallOf(*a).inCup = true;
    data.SetCurrentGolfer(a);
    mode.VBeginShotOver();
    EXPECT_EQ(b->ShotsTaken, 6);
    EXPECT_TRUE(b->EndedOnGimmie);
    EXPECT_TRUE(b->HoleFinished);
    // The other way round: the golfer who can no longer halve picks up.
    VZ_TarvennData other;
    EXPECT_EQ(Zorvik2GameModeTarvenn::MatchOpponent(data, b), a);
    EXPECT_EQ(Zorvik2GameModeTarvenn::MatchOpponent(data, a), b);
}

TEST_F(Round, MatchPlayThreeUpWithTwoToPlayEndsTheRound)
{
    VZ_Golfer* a = AddGolfer(VZ_Golfer::kTypeComputer);
    AddGolfer(VZ_Golfer::kTypeComputer);
    data.Scoring = VZ_BaseGameModeData::kScoringMatch;
    data.SelectedHoles = data.CourseHoles = {1, 2, 3};
    world.holes.push_back(RoundTest::Hole{3, 4, {0, 0, 0}, {0, 0, 300}});
    Begin();
    ctl.Update(0.0f);
    a->MatchPlayScore = 3;
    for (auto& g : data.Players) g->ShotsTaken = 4;  // the first hole halved
    mode.VBeginHoleFinished();
    EXPECT_TRUE(ctl.IsExitRequested());
    EXPECT_EQ(ctl.GetRequestedExit(), RoundExit::MainMenu);
    EXPECT_EQ(data.RoundOver, 1);
}

TEST_F(Round, SkinsLastHoleHalvedIsReplayedWithoutTheWorst)
{
    VZ_Golfer* a = AddGolfer(VZ_Golfer::kTypeComputer);
    VZ_Golfer* b = AddGolfer(VZ_Golfer::kTypeComputer);
    VZ_Golfer* c = AddGolfer(VZ_Golfer::kTypeComputer);
    data.Scoring = VZ_BaseGameModeData::kScoringSkins;
    data.SelectedHoles = {1};
    Begin();
    ctl.Update(0.0f);
    a->ShotsTaken = 4;
    b->ShotsTaken = 4;
    c->ShotsTaken = 6;
    mode.VBeginHoleFinished();
    EXPECT_FALSE(ctl.IsExitRequested());
    EXPECT_FALSE(c->Active);
    EXPECT_TRUE(a->Active && b->Active);
    EXPECT_EQ(world.VGetCurrentHoleNumber(), 1);
    // The play-off ties again: all who are left play it again.
    a->ShotsTaken = b->ShotsTaken = 3;
    mode.VBeginHoleFinished();
    EXPECT_TRUE(a->Active && b->Active);
    EXPECT_FALSE(ctl.IsExitRequested());
    // Won outright: the round ends.
    a->ShotsTaken = 3;
    b->ShotsTaken = 4;
    mode.VBeginHoleFinished();
    EXPECT_TRUE(ctl.IsExitRequested());
}

// --- Whole rounds ---

TEST_F(Round, TwoGolfersPlayTwoHolesToTheRoundsEndAndTheirCardsMatchACount)
{
    VZ_Golfer* a = AddGolfer(VZ_Golfer::kTypeHuman);
    VZ_Golfer* b = AddGolfer(VZ_Golfer::kTypeComputer);
    data.OrderOfPlay = {a, b};
    data.Gimmies = 0;
    Begin();
    const VZ_Vector3 pin1 = world.holes[0].pin, pin2 = world.holes[1].pin;
    // Hole 1: a 200 m then holes; b 150 m, 280 m, holes.
    Stroke(RestAt(200.0f));  // a (order of play)
    Stroke(RestAt(150.0f));  // b
    Stroke(RestAt(280.0f));  // b, farther out
    Stroke(Holed(pin1));     // a, 100 m out, before b at 20 m
    Stroke(Holed(pin1));     // b
    ASSERT_TRUE(RunTo(RoundPhase::InitHole));
    // Hole 2 (par 3): the best score of hole 1 plays first.
    Stroke(Outcome{VZ_Vector3(0, 0, 540)});
    Stroke(Outcome{VZ_Vector3(0, 0, 550)});
    Stroke(Holed(pin2));
    Stroke(Outcome{VZ_Vector3(0, 0, 559)});
    Stroke(Holed(pin2));
    for (int i = 0; i < 200 && !ctl.IsExitRequested(); ++i) Frame();
    ASSERT_TRUE(ctl.IsExitRequested());
    EXPECT_EQ(data.RoundOver, 1);
    ASSERT_EQ(a->HoleScores.size(), 2u);
    ASSERT_EQ(b->HoleScores.size(), 2u);
    // By hand: a 2 and 2 (hole 2: 540, holed), b 3 and 3 (550, 559, holed).
    EXPECT_EQ(a->HoleScores[0].NumShots, 2);
    EXPECT_EQ(b->HoleScores[0].NumShots, 3);
    EXPECT_EQ(a->HoleScores[1].NumShots, 2);
    EXPECT_EQ(b->HoleScores[1].NumShots, 3);
    EXPECT_EQ(a->TotalShotsTaken, 4);
    EXPECT_EQ(b->TotalShotsTaken, 6);
    EXPECT_EQ(a->StrokePlayScore, (2 - 4) + (2 - 3));
    EXPECT_EQ(b->StrokePlayScore, (3 - 4) + (3 - 3));
}

// --- Replays and markers ---

TEST_F(Round, AReplayWithoutARecordedShotChangesNothingAndAReplayPutsTheBallAndMovingObjectsBack)
{
    VZ_Golfer* g = AddGolfer(VZ_Golfer::kTypeComputer);
    Begin();
    ASSERT_TRUE(RunTo(RoundPhase::LineUpShot));
    ctl.StartShotReplay(g);
    EXPECT_FALSE(ctl.IsReplaying());
    world.movingNow = {{nullptr, 1.5f, 3.25f}};  // a moving object as the shot is struck
    Stroke(RestAt(180.0f));
    world.movingNow.clear();
    ASSERT_TRUE(RunTo(RoundPhase::LineUpShot));
    EXPECT_TRUE(world.movingRestored.empty());
    g->NormalShotCam = 0;
    const int before = GetGameOptions().m_iBallCamera;
    GetGameOptions().m_iBallCamera = 2;
    ctl.StartShotReplay(g);
    ASSERT_TRUE(ctl.IsReplaying());
    EXPECT_FLOAT_EQ(world.BallOf(*g).pos.z, 0.0f);  // back where the shot was struck
    // The replay is watched with the replay camera, not the golfer's own.
    ASSERT_TRUE(RunTo(RoundPhase::Shot));
    // The moving objects stand where they stood when the shot was struck.
    ASSERT_EQ(world.movingRestored.size(), 1u);
    EXPECT_EQ(world.movingRestored[0].fAnimationTime, 1.5f);
    EXPECT_EQ(world.movingRestored[0].fPathTime, 3.25f);
    Frame();
    EXPECT_TRUE(view.VIsCameraOn(VZ_RoundCamera::ChaseBallCam));
    GetGameOptions().m_iBallCamera = before;
    ctl.EndShotReplay();
    EXPECT_FALSE(ctl.IsReplaying());
    EXPECT_FLOAT_EQ(world.BallOf(*g).pos.z, 180.0f);
    EXPECT_EQ(ctl.GetCurrentGolfer(), g);
}

// Replaying the other golfer's shot shows him, his ball and its trails; the replay's end puts
// back the golfer whose turn it is.
TEST_F(Round, AReplayShowsTheReplayedGolferAndPutsBackWhoWasShown)
{
    VZ_Golfer* a = AddGolfer(VZ_Golfer::kTypeComputer);
    VZ_Golfer* b = AddGolfer(VZ_Golfer::kTypeComputer);
    data.OrderOfPlay = {a, b};
    Begin();
    Stroke(RestAt(150.0f));  // a
    Stroke(RestAt(200.0f));  // b
    ASSERT_TRUE(RunTo(RoundPhase::LineUpShot));
    ASSERT_EQ(ctl.GetCurrentGolfer(), a);  // farther out
    world.VShowBall(*b, false);
    ctl.StartShotReplay(b);
    ASSERT_TRUE(ctl.IsReplaying());
    EXPECT_EQ(ctl.GetCurrentGolfer(), b);
    EXPECT_TRUE(view.figureShown[b]);
    EXPECT_FALSE(view.figureShown[a]);
    EXPECT_TRUE(world.BallOf(*b).shown);
    EXPECT_EQ(world.trailBall, b);
    ctl.EndShotReplay();
    EXPECT_EQ(ctl.GetCurrentGolfer(), a);
    EXPECT_TRUE(view.figureShown[a]);
    EXPECT_FALSE(view.figureShown[b]);
    EXPECT_EQ(world.trailBall, a);
    EXPECT_FLOAT_EQ(world.BallOf(*b).pos.z, 200.0f);
}

// A replay follows the ball with the options' replay camera, not the golfer's own setting.
TEST_F(Round, AReplayWatchesThroughTheOptionsReplayCamera)
{
    VZ_Golfer* g = AddGolfer(VZ_Golfer::kTypeComputer);
    g->NormalShotCam = 0;
    const int before = GetGameOptions().m_iBallCamera;
    GetGameOptions().m_iBallCamera = 3;
    Begin();
    Stroke(RestAt(180.0f));
    ASSERT_TRUE(RunTo(RoundPhase::LineUpShot));
    ctl.StartShotReplay(g);
    ASSERT_TRUE(ctl.IsReplaying());
    EXPECT_TRUE(RunTo(RoundPhase::Shot));
    Frame();
    EXPECT_TRUE(view.VIsCameraOn(VZ_RoundCamera::TVStylePin));
    GetGameOptions().m_iBallCamera = before;
}

// A ball come to rest on the green from off it, with strokes to spare under par, is applauded
// (row 60 or 61) while the crowd sounds are on and the round is not practice.
struct CrowdCase {
    const char* name;
    int crowd;
    bool practice;
    float rest;  // z of the rest point; the green lies within 15 of z 300
    bool applause;
};

class CrowdRound : public Round, public ::testing::WithParamInterface<CrowdCase> {};

TEST_P(CrowdRound, ApplaudsABallOnTheGreenUnderPar)
{
    const CrowdCase& c = GetParam();
    const int before = GetGameOptions().m_iCrowdSounds;
    GetGameOptions().m_iCrowdSounds = c.crowd;
    view.practice = c.practice;
    AddGolfer(VZ_Golfer::kTypeComputer);
    Begin();
    Stroke(RestAt(c.rest));
    const auto applause =
        std::count_if(view.sounds.begin(), view.sounds.end(), [](int e) { return e == 60 || e == 61; });
    EXPECT_EQ(applause, c.applause ? 1 : 0);
    GetGameOptions().m_iCrowdSounds = before;
}

INSTANTIATE_TEST_SUITE_P(Round, CrowdRound,
                         ::testing::Values(CrowdCase{"OnTheGreen", 1, false, 295.0f, true},
                                           CrowdCase{"CrowdSoundsOff", 0, false, 295.0f, false},
                                           CrowdCase{"Practice", 1, true, 295.0f, false},
                                           CrowdCase{"ShortOfTheGreen", 1, false, 250.0f, false}),
                         [](const ::testing::TestParamInfo<CrowdCase>& info) { return std::string(info.param.name); });

TEST(RoundMarkers, The129thMarkerDropsTheOldest)
{
    Zorvik2GameModeController ctl;
    for (int i = 0; i < 129; ++i) ctl.AddMarker(VZ_Matrix{}, VZ_Vector3(static_cast<float>(i), 0, 0), nullptr);
    ASSERT_EQ(ctl.GetMarkers().size(), 128u);
    EXPECT_FLOAT_EQ(ctl.GetMarkers().front().vPosition.x, 1.0f);
    EXPECT_FLOAT_EQ(ctl.GetMarkers().back().vPosition.x, 128.0f);
    EXPECT_FALSE(ctl.GetMarkers().back().bColourSet);
    EXPECT_EQ(ctl.GetDrawnMarkerCount(), 128u);
    // Given no turn, a marker stands upright rather than squashed to a point.
    EXPECT_FLOAT_EQ(ctl.GetMarkers().back().xRotation.m[0][0], 1.0f);
    EXPECT_FLOAT_EQ(ctl.GetMarkers().back().xRotation.m[1][1], 1.0f);
}

// On a practice area each shot ends in a mulligan whose marker copies the ball as it lay: its
// place and its turn.
TEST_F(Round, APracticeAreasMarkerKeepsTheBallsPlaceAndTurn)
{
    world.holes = {RoundTest::Hole{-1, 4, {0, 0, 0}, {0, 0, 300}}};
    data.SelectedHoles = {-1};
    data.CourseHoles = {-1};
    VZ_Golfer* h = AddGolfer(VZ_Golfer::kTypeHuman);
    Begin();
    ASSERT_TRUE(RunTo(RoundPhase::LineUpShot));
    RoundTest::ScriptWorld::Ball& b = world.BallOf(*h);
    b.turned = true;
    VZ_Matrix::RotationY(b.turn, 0.5f);
    Stroke(RestAt(120.0f, 3.0f));
    ASSERT_TRUE(RunTo(RoundPhase::LineUpShot));
    ASSERT_EQ(ctl.GetMarkers().size(), 1u);
    const RoundMarker& m = ctl.GetMarkers().back();
    EXPECT_FLOAT_EQ(m.vPosition.z, 120.0f);
    EXPECT_FLOAT_EQ(m.vPosition.x, 3.0f);
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) EXPECT_FLOAT_EQ(m.xRotation.m[r][c], b.turn.m[r][c]) << r << "," << c;
}

// While a replay plays the newest marker (the shot being replayed) is not drawn, the others are;
// the replay's end puts the ball and the pin back as they were.
TEST_F(Round, AReplayHidesTheNewestMarkerAndPutsBallAndPinBack)
{
    VZ_Golfer* g = AddGolfer(VZ_Golfer::kTypeComputer);
    Begin();
    ASSERT_TRUE(RunTo(RoundPhase::LineUpShot));
    Stroke(RestAt(180.0f));
    ASSERT_TRUE(RunTo(RoundPhase::LineUpShot));
    for (int i = 0; i < 3; ++i) ctl.AddMarker(VZ_Matrix{}, VZ_Vector3(static_cast<float>(i), 0, 0), g);
    EXPECT_EQ(ctl.GetDrawnMarkerCount(), 3u);
    world.pinOut = true;  // taken out before the replay
    ctl.StartShotReplay(g);
    ctl.UpdateNow();  // the replay's address
    ASSERT_TRUE(ctl.IsReplaying());
    EXPECT_EQ(ctl.GetDrawnMarkerCount(), 2u);
    EXPECT_FALSE(world.pinOut) << "the replayed shot was struck with the pin in";
    EXPECT_TRUE(ctl.ShadowsBallOf(*g));
    ctl.EndShotReplay();
    EXPECT_EQ(ctl.GetDrawnMarkerCount(), 3u);
    EXPECT_TRUE(world.pinOut);
    EXPECT_FLOAT_EQ(world.BallOf(*g).pos.z, 180.0f);
}

// A replay saved as a movie ends its recording (the file closed) when the replayed ball has come
// to rest and the replay starts over, when the replay is ended, and when the round is left.
TEST_F(Round, AReplayMovieIsClosedWhenTheReplayRestartsEndsOrTheRoundEnds)
{
    VZ_Golfer* g = AddGolfer(VZ_Golfer::kTypeComputer);
    Begin();
    Stroke(RestAt(180.0f));
    ASSERT_TRUE(RunTo(RoundPhase::LineUpShot));
    ctl.StartShotReplay(g);
    ASSERT_TRUE(ctl.IsReplaying());
    ctl.RestartShotReplay(1);
    EXPECT_TRUE(ctl.IsRecordingMovie());
    EXPECT_FALSE(view.cursor);
    EXPECT_EQ(view.moviesStopped, 0);
    // The replayed ball rests, 3 seconds pass and the replay starts again, not recorded.
    world.outcomes.push_back(RestAt(180.0f));
    for (int i = 0; i < 400 && ctl.IsRecordingMovie(); ++i) Frame();
    EXPECT_FALSE(ctl.IsRecordingMovie());
    EXPECT_EQ(view.moviesStopped, 1);
    EXPECT_TRUE(view.cursor);
    EXPECT_TRUE(ctl.IsReplaying());

    ctl.RestartShotReplay(1);
    ctl.EndShotReplay();
    EXPECT_EQ(view.moviesStopped, 2);
    EXPECT_FALSE(ctl.IsRecordingMovie());
    ctl.EndShotReplay();  // nothing recorded: nothing to stop
    EXPECT_EQ(view.moviesStopped, 2);

    ctl.StartShotReplay(g);
    ctl.RestartShotReplay(1);
    ctl.Shutdown();
    EXPECT_EQ(view.moviesStopped, 3);
    EXPECT_FALSE(ctl.IsRecordingMovie());
}

// Ball shadows need a stencil: only a D24S8 depth buffer has one; after the reflections only
// the depth is cleared otherwise.
TEST(RoundRender, BallShadowsAndTheStencilClearOnlyWithD24S8)
{
    const struct {
        D3DFORMAT eFormat;
        bool bShadows;
    } kCases[] = {{D3DFMT_D24S8, true}, {D3DFMT_D16, false}, {D3DFMT_D24X8, false}};
    for (const auto& c : kCases) {
        EXPECT_EQ(Zorvik2GameModeController::CastsBallShadows(c.eFormat), c.bShadows) << c.eFormat;
        EXPECT_EQ(Zorvik2GameModeController::ClearAfterReflections(c.eFormat),
                  c.bShadows ? DWORD(D3DCLEAR_ZBUFFER | D3DCLEAR_STENCIL) : DWORD(D3DCLEAR_ZBUFFER))
            << c.eFormat;
    }
}

}  // namespace
}  // namespace VZR
