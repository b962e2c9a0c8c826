// A round in the running game: the application started over the game's content with the custom
// round set (as VZ_CUSTOM_PLAY sets it), on the sample course; the player's tee shot is driven
// only by input events at the platform boundary, and the frames a player sees are kept for eyes:
// at address (the HUD and the meter band) and mid-flight.
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/VZ_AppTestSupport.h"
#include "app/VZ_CustomPlaySetting.h"
#include "app/VZ_ScriptedPersonTestSupport.h"
#include "app/Zorvik2GameApplication.h"
#include "foundation/VZ_GameClock.h"
#include "foundation/VZ_GameOptions.h"
#include "foundation/VZ_HookRecords.h"
#include "foundation/VZ_KeyBindings.h"
#include "gameplay/VZ_PlayRoundView.h"
#include "gameplay/Zorvik2GameModeController.h"
#include "play/hud/VZ_HUD.h"
#include "play/hud/VZ_HUDShow.h"
#include "play/camera/VZ_Camera.h"
#include "play/camera/VZCameraStatesFixed.h"
#include "physics/VZ_Tee.h"
#include "play/golfer/VZ_Character.h"
#include "golfphysics/VZ_GolfBall.h"
#include "platform/VZPlatformText.h"
#include "platform/VZTestFolders.h"
#include "platform/d3dx/VZD3DXTexture.h"
#include "platform/input/VZPlatformSyntheticInput.h"
#include "platform/framework/VZFramework.h"
#include "render/VZ_Rendering.h"
#include "round/golfers/VZ_Golfer.h"
#include "round/golfers/VZ_PlayerProfile.h"
#include "round/setup/VZ_BaseGameModeData.h"
#include "ui/core/VZ_UI_Cursor.h"

namespace VZR {
namespace {

namespace fs = std::filesystem;
using Platform::ToUtf16;

class RoundInGameTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        s_scratch = std::make_unique<TestSupport::ScopedTempFolder>("vz-app-round");
        ASSERT_TRUE(s_scratch->IsMade());
        s_folder = s_scratch->Path();
        AppTest::LinkTree(VZ_GAME_DIR, s_folder, {"Sys"});
        // The player's own file: the two-click meter, the ball camera for the flight.
        {
            VZ_PlayerProfile player;
            Platform::WideCopy(player.Personal.Name, 16, u"Player 1");
            player.Personal.SwingType = 0;
            player.Personal.NormalShotCam = 0;
            fs::create_directories(fs::path(s_folder) / "Sys" / "Players");
            const std::string path = s_folder + "/Sys/Players/Player 1.PLR";
            Platform::WideCopy(player.FilePath, MAX_PATH, ToUtf16(path).c_str());
            s_playerSaved = player.Save();
        }
        s_app = AppTest::StartApplication(s_folder, s_started, [](Zorvik2GameApplication& app) {
            VZ_CustomPlaySetting setting;
            std::string error;
            ASSERT_TRUE(ReadCustomPlaySetting("course=Sample Links;holes=1,2;players=1", &setting, &error)) << error;
            app.SetCustomPlay(setting);
        });
    }

    static void TearDownTestSuite()
    {
        AppTest::StopApplication(s_app);
        s_scratch.reset();
    }

    void SetUp() override { ASSERT_TRUE(s_started) << Platform::ToUtf8(s_app->GetStartupError()); }

    // One frame; only those a test looks at are drawn (a frame of the round costs a tenth of a
    // second on the software device).
    static void Frame(bool drawn)
    {
        if (!drawn) s_app->SkipNextRender();
        s_app->RunFrame();
    }

    // Frames until the round is in that phase (what the screen shows: the swing meter's phase).
    bool RunUntil(RoundPhase phase, int frames)
    {
        for (int i = 0; i < frames; ++i) {
            if (s_app->GetRoundController().GetPhase() == phase) return true;
            Frame(true);
        }
        return s_app->GetRoundController().GetPhase() == phase;
    }

    // A player clicks through the fly-bys and views until the round reaches that phase.
    bool ClickUntil(RoundPhase phase, int frames)
    {
        const D3DSURFACE_DESC& screen = VZ_Rendering::GetBackBufferDesc();
        const int x = static_cast<int>(screen.Width / 2), y = static_cast<int>(screen.Height / 2);
        for (int i = 0; i < frames; ++i) {
            if (s_app->GetRoundController().GetPhase() == phase) return true;
            if (i % 20 == 10) Platform::SendSyntheticMouseButton(0, true, x, y);
            if (i % 20 == 11) Platform::SendSyntheticMouseButton(0, false, x, y);
            Frame(false);
        }
        return s_app->GetRoundController().GetPhase() == phase;
    }

    void RunFrames(int n)
    {
        for (int i = 0; i < n; ++i) Frame(true);
    }

    // Frames not drawn until that much game time has passed (or the round leaves the phase it
    // was in, when asked), then one drawn: what a player sees then. The frames between are
    // looked at by nobody, and each drawn one costs a tenth of a second or more.
    static void RunFor(float seconds, bool whilePhase = false)
    {
        const RoundPhase phase = s_app->GetRoundController().GetPhase();
        float passed = 0.0f;
        for (int i = 0; i < 100000 && passed < seconds; ++i) {
            if (whilePhase && s_app->GetRoundController().GetPhase() != phase) break;
            Frame(false);
            passed += VZ_GameClock::GetFrameTime();
        }
        Frame(true);
    }

    // A key held two frames, then released, as a person taps it.
    static void PressKey(BYTE key)
    {
        Platform::SendSyntheticKey(key, true);
        Frame(false);
        Frame(false);
        Platform::SendSyntheticKey(key, false);
        Frame(false);
        Frame(false);
    }

    static void SaveFrame(const std::string& name) { EXPECT_TRUE(AppTest::SaveFrontBuffer(*s_app, name)) << name; }

    // Pixels of the shown frame in the tee peg's wood colour (orange: red well above green, green
    // well above blue), which neither the course, the ball, the club nor the sky has.
    static int WoodPixels()
    {
        IDirect3DDevice9* device = s_app->GetDevice();
        const D3DSURFACE_DESC& screen = VZ_Rendering::GetBackBufferDesc();
        IDirect3DSurface9* shown = nullptr;
        if (device == nullptr || FAILED(device->CreateOffscreenPlainSurface(
                                     screen.Width, screen.Height, D3DFMT_A8R8G8B8, D3DPOOL_SYSTEMMEM, &shown, nullptr)))
            return -1;
        int count = 0;
        D3DLOCKED_RECT locked;
        if (SUCCEEDED(device->GetFrontBufferData(0, shown)) &&
            SUCCEEDED(shown->LockRect(&locked, nullptr, D3DLOCK_READONLY))) {
            for (UINT y = 0; y < screen.Height; ++y) {
                const DWORD* row =
                    reinterpret_cast<const DWORD*>(static_cast<const BYTE*>(locked.pBits) + y * locked.Pitch);
                for (UINT x = 0; x < screen.Width; ++x) {
                    const int r = (row[x] >> 16) & 0xFF, g = (row[x] >> 8) & 0xFF, b = row[x] & 0xFF;
                    if (r > 120 && r > g + 40 && g > b + 30) ++count;
                }
            }
            shown->UnlockRect();
        }
        shown->Release();
        return count;
    }

    static inline std::unique_ptr<TestSupport::ScopedTempFolder> s_scratch;
    static inline std::string s_folder;
    static inline std::unique_ptr<Zorvik2GameApplication> s_app;
    static inline bool s_started = false;
    static inline bool s_playerSaved = false;
};

// The setting's entries, and the errors a developer sees for a bad one.
TEST_F(RoundInGameTest, ReadsTheCustomPlaySetting)
{
    VZ_CustomPlaySetting s;
    std::string error;
    ASSERT_TRUE(
        ReadCustomPlaySetting("course=Sample Links;holes=3,1;players=2;computers=1;scoring=3;weather=2", &s, &error));
    EXPECT_EQ(s.course, u"Sample Links");
    EXPECT_EQ(s.holes, (std::vector<int>{3, 1}));
    EXPECT_EQ(s.players, 2);
    EXPECT_EQ(s.computers, 1);
    EXPECT_EQ(s.scoring, 3);
    EXPECT_EQ(s.weather, 2);
    for (const char* bad :
         {"", "holes=1", "course=", "course=../x", "course=A;holes=0", "course=A;holes=1,,2", "course=A;players=5",
          "course=A;computers=-1", "course=A;scoring=9", "course=A;weather=4", "course=A;colour=3"}) {
        EXPECT_FALSE(ReadCustomPlaySetting(bad, &s, &error)) << bad;
        EXPECT_FALSE(error.empty()) << bad;
    }
}

// The holes to play on a course of holes 1 to 3 (and a practice area): any hole the course
// lacks refuses the setting, which would otherwise play on no hole and never end.
TEST_F(RoundInGameTest, FitsTheCustomPlayHolesToTheCourse)
{
    const std::vector<int> course = {1, 2, 3, -1};
    const struct {
        const char* text;
        std::vector<int> holes;  // empty: refused
    } cases[] = {
        {"course=A;holes=3,1", {3, 1}}, {"course=A", {1, 2, 3}},    {"course=A;holes=7", {}},
        {"course=A;holes=5,6", {}},     {"course=A;holes=1,4", {}},
    };
    for (const auto& c : cases) {
        VZ_CustomPlaySetting s;
        std::string error;
        ASSERT_TRUE(ReadCustomPlaySetting(c.text, &s, &error)) << c.text;
        std::vector<int> holes = {9};
        EXPECT_EQ(FitCustomPlayHoles(s, course, &holes, &error), !c.holes.empty()) << c.text;
        if (c.holes.empty()) {
            EXPECT_NE(error.find("is not on the course A"), std::string::npos) << error;
        } else {
            EXPECT_EQ(holes, c.holes) << c.text;
        }
    }
    // A course with none of 1 to 18 leaves the default nothing to play.
    VZ_CustomPlaySetting s;
    std::string error;
    std::vector<int> holes;
    ASSERT_TRUE(ReadCustomPlaySetting("course=A", &s, &error));
    EXPECT_FALSE(FitCustomPlayHoles(s, {19, -1}, &holes, &error));
    EXPECT_NE(error.find("has none of the holes"), std::string::npos) << error;
}

// The set-up as the wizard makes it: a second human without a file gets one with the default
// profile; the computer golfers are switched on.
TEST_F(RoundInGameTest, FillsTheSetUpAndMakesMissingPlayers)
{
    VZ_CustomPlaySetting s;
    std::string error;
    ASSERT_TRUE(ReadCustomPlaySetting("course=Sample Links;players=2;computers=2;scoring=1;weather=3", &s, &error));
    VZ_BaseGameModeData data;
    // Made in the player's data folder (the game names its own "Sys\Players").
    const fs::path second = fs::path(s_folder) / "data" / "Players" / "Player 2.PLR";
    ASSERT_FALSE(fs::exists(second));
    FillCustomPlay(s, u"", data);
    EXPECT_EQ(std::u16string(data.CoursePath), u"Sample Links");
    EXPECT_EQ(data.SelectedHoles.size(), 18u);
    EXPECT_EQ(data.Scoring, 1);
    EXPECT_EQ(data.Weather, 3);
    ASSERT_EQ(data.ProfilePaths.size(), 2u);
    EXPECT_TRUE(fs::exists(second));
    VZ_PlayerProfile made;
    ASSERT_TRUE(made.Load(ToUtf16(second.string()).c_str(), false));
    EXPECT_EQ(std::u16string(made.Personal.Name), u"Player 2");
    EXPECT_EQ(data.ComputerPlayers.size(), 2u);
    EXPECT_TRUE(data.ComputerPlayersEnabled != 0 && (data.Flags & VZ_BaseGameModeData::kFlagComputerPlayers) != 0);
    fs::remove(second);
}

// Every program-wide hook the running game needs is installed at start-up: the check at its end
// names none, and names one that is taken out.
TEST_F(RoundInGameTest, StartUpLeavesNoHookEmpty)
{
    EXPECT_EQ(s_app->EmptyProgramHooks(false), std::vector<std::u16string>{});
    EXPECT_EQ(s_app->LogEmptyProgramHooks(false), 0);
    {
        const VZ_ScopedHook noTeeTest(&VZ_Tee::GetCurrentBallTest, &VZ_Tee::SetCurrentBallTest, nullptr);
        EXPECT_EQ(s_app->EmptyProgramHooks(false), std::vector<std::u16string>{u"VZ_Tee::SetCurrentBallTest"});
        testing::internal::CaptureStderr();
        const int logged = s_app->LogEmptyProgramHooks(false);
        const std::string text = testing::internal::GetCapturedStderr();
        EXPECT_EQ(logged, 1);
        EXPECT_NE(text.find("Hook not installed: VZ_Tee::SetCurrentBallTest"), std::string::npos) << text;
    }
    EXPECT_EQ(s_app->EmptyProgramHooks(false), std::vector<std::u16string>{});
}

TEST_F(RoundInGameTest, TeeShotFromAddressToFlight)
{
    Zorvik2GameApplication& app = *s_app;
    Zorvik2GameModeController& round = app.GetRoundController();
    // Start-up made custom play pending; the splash fades out and the round begins.
    for (int i = 0; i < 3000 && !round.IsBegun(); ++i) {
        Frame(false);
        usleep(500);
    }
    ASSERT_TRUE(round.IsBegun());
    ASSERT_TRUE(s_playerSaved);

    ASSERT_TRUE(RunUntil(RoundPhase::CourseFlyBy, 300)) << RoundPhaseName(round.GetPhase());
    RunFor(1.0f);
    SaveFrame("round_course_flyby.png");
    ASSERT_TRUE(ClickUntil(RoundPhase::LineUpShot, 1500)) << RoundPhaseName(round.GetPhase());
    VZ_Golfer* golfer = round.GetCurrentGolfer();
    ASSERT_NE(golfer, nullptr);
    ASSERT_NE(golfer->GetBall(), nullptr);
    const VZ_Vector3 tee = golfer->GetBall()->GetPosition();
    RunFor(0.5f);
    SaveFrame("round_address.png");

    // The ball sits on its tee peg, drawn under it: the round tells the peg its ball is the
    // current golfer's. A close look at the ball, the view then given back.
    {
        VZ_GolfBall* ball = golfer->GetBall();
        ASSERT_TRUE(ball->IsOnTee());
        ASSERT_NE(ball->GetTee(), nullptr);
        EXPECT_TRUE(ball->GetTee()->IsDrawn()) << "the peg under the teed ball is drawn";
        VZ_Camera* camera = VZ_Camera::GetCurrent();
        ASSERT_NE(camera, nullptr);
        BaseGameState* view = camera->GetStateMachine().GetTopState();
        const VZ_Vector3 position = camera->GetPosition();
        const float pitch = camera->m_fPitch, yaw = camera->m_fYaw, roll = camera->m_fRoll;
        const VZ_Vector3 ballAt = ball->GetPositionMetres();
        // Low, 0.3 m from the ball, looking at the peg from eight sides in turn. The golfer is
        // hidden for the looks: his club waits across the ball, and how much of the peg its
        // waggle leaves clear would hang on the frame times. The frame kept shows most of it.
        camera->SetState(&VZCameraStateFixed::Instance());
        const BOOL cursorShown = app.GetDevice()->ShowCursor(FALSE);
        VZ_Character* figure = VZ_Character::Of(*golfer);
        ASSERT_NE(figure, nullptr);
        figure->AddFlags(VZ_ENTITY_HIDDEN);
        int woodDrawn = 0;
        for (int look = 0; look < 8; ++look) {
            const float from = 0.785398f * static_cast<float>(look % 8);
            const VZ_Vector3 eye = ballAt + VZ_Vector3(std::sin(from) * 0.3f, -0.01f, std::cos(from) * 0.3f);
            const VZ_Vector3 at = ballAt - VZ_Vector3(0.0f, 0.03f, 0.0f) - eye;
            camera->SetPosition(eye);
            camera->m_fYaw = FacingYaw(at);
            camera->m_fPitch = std::atan2(at.y, std::hypot(at.x, at.z));
            camera->m_fRoll = 0.0f;
            Frame(false);
            Frame(true);
            const int wood = WoodPixels();
            if (wood <= woodDrawn) continue;
            woodDrawn = wood;
            SaveFrame("round_tee_peg.png");
        }
        EXPECT_GT(woodDrawn, 20) << "the peg shows in its wood colour under the ball";
        {
            // Without the round's answer the peg is never drawn.
            const VZ_ScopedHook noTeeTest(&VZ_Tee::GetCurrentBallTest, &VZ_Tee::SetCurrentBallTest, nullptr);
            Frame(false);
            Frame(true);
            EXPECT_EQ(WoodPixels(), 0) << "no peg without the round's answer";
        }
        figure->ClearFlags(VZ_ENTITY_HIDDEN);
        app.GetDevice()->ShowCursor(cursorShown);
        camera->SetState(view);
        camera->SetPosition(position);
        camera->m_fPitch = pitch;
        camera->m_fYaw = yaw;
        camera->m_fRoll = roll;
    }

    // What a network round asks of the game over the round: the mouse let go before a box, and
    // at its end the leaderboard and then the scorecard, each modal (left unanswered here after
    // a few frames each, as in a run nobody watches).
    {
        HideMouseCursor();
        EnterCapturedMouse();
        app.VReleaseMouse();
        EXPECT_TRUE(IsMouseCursorShown());
        ::setenv("VZ_MAX_FRAMES", "3", 1);
        const UINT before = VZ_GameClock::GetFrameCount();
        app.VShowRoundResults();
        ::unsetenv("VZ_MAX_FRAMES");
        EXPECT_GE(VZ_GameClock::GetFrameCount() - before, 6u) << "two dialogs, three frames each";
        EXPECT_EQ(round.GetPhase(), RoundPhase::LineUpShot);
    }

    // The bound toggles at address: each press and release flips its HUD flag once (the round
    // runs the interface's keys once a frame), the grids laid over the ground when switched on.
    {
        VZ_HUD* hud = TGlobal<VZ_HUD>::Get();
        ASSERT_NE(hud, nullptr);
        const struct {
            int action;
            uint32_t flag;
        } toggles[] = {{kActionToggleGrid, VZ_HUD::kFlagGridsOn},
                       {kActionToggleHUD, VZ_HUD::kFlagDisplay},
                       {kActionToggleAimingStick, VZ_HUD::kFlagAimMarker}};
        for (const auto& toggle : toggles) {
            const BYTE key = static_cast<BYTE>(GetGameOptions().m_xKeyBindings.m_aiKeys[toggle.action]);
            for (int press = 0; press < 2; ++press) {
                const bool before = (hud->GetFlags() & toggle.flag) != 0;
                PressKey(key);
                EXPECT_NE((hud->GetFlags() & toggle.flag) != 0, before)
                    << "action " << toggle.action << " press " << press;
                if (toggle.action == kActionToggleGrid && press == 0) {
                    EXPECT_NE(hud->GetFlags() & VZ_HUD::kFlagGridsPlaced, 0u) << "the grids are laid out";
                }
            }
        }
    }

    // The see-through action flips the line-up view flag (the golfer drawn see-through) once
    // per press and release while the round lines up.
    {
        const BYTE key = static_cast<BYTE>(GetGameOptions().m_xKeyBindings.m_aiKeys[kActionToggleSeeThrough]);
        ASSERT_EQ(round.GetPhase(), RoundPhase::LineUpShot);
        EXPECT_FALSE(app.IsLineUpView());
        PressKey(key);
        EXPECT_TRUE(app.IsLineUpView());
        PressKey(key);
        EXPECT_FALSE(app.IsLineUpView());
    }

    // The clean screenshot (action 3) at address: the world without the interface, the pond
    // mirroring the sky, the far hills, the ground and the trees.
    const INT reflections = GetGameOptions().m_iReflections;
    GetGameOptions().m_iReflections = 7;
    ASSERT_EQ(app.RenderCleanScreenshot(), S_OK);
    const BOOL cursorShown = app.GetDevice()->ShowCursor(FALSE);  // as the clean screenshot saves it
    SaveFrame("round_clean_screenshot.png");
    app.GetDevice()->ShowCursor(cursorShown);
    GetGameOptions().m_iReflections = reflections;

    // The device is lost and reset mid-round (a change of screen settings): the ground, its
    // shadows and the meshes come back.
    {
        Platform::VZDeviceSettings settings = app.GetFramework()->GetDeviceSettings();
        settings.pp.Windowed = TRUE;
        ASSERT_EQ(app.GetFramework()->CreateDeviceFromSettings(settings), S_OK);
        RunFrames(3);
        SaveFrame("round_after_reset.png");
    }

    // The two-click swing as a player times it: power at the guide's mark, accuracy at the sweet
    // spot, each click made at its moment of the input clock (the meter runs on the wall clock
    // here, and a slow machine's frame can pass both marks).
    auto wait = [](int frames) {
        for (int i = 0; i < frames; ++i) {
            Frame(false);
            usleep(10000);
        }
    };
    {
        AppTest::Player player(app);
        // Only the frame of the power click is drawn: the meter is read, not looked at.
        bool top = false;
        for (int i = 0; i < 3000 && round.GetPhase() != RoundPhase::Shot; ++i) {
            const bool atTop = player.Swing(*golfer) && !top;
            Frame(atTop);
            if (atTop) {
                top = true;
                SaveFrame("round_address_meter.png");
            }
            usleep(2000);
        }
    }
    ASSERT_TRUE(RunUntil(RoundPhase::Shot, 600)) << RoundPhaseName(round.GetPhase());
    // The player's swing slides the swing information in.
    const VZ_HUD* hud = TGlobal<VZ_HUD>::Get();
    ASSERT_NE(hud, nullptr);
    EXPECT_NE(hud->GetShow().swingInfo.GetState(), VZ_UI_HudSwingInfo::kHidden);
    EXPECT_GT(hud->GetSwingHeadSpeed(), 0.0f);
    // The fixed view holds a moment before the flight camera takes the ball.
    RunFor(40.0f / 60.0f);
    SaveFrame("round_shot_fixed.png");
    // Mid-flight: the ball at the top of its flight or 10 m up (the swing's power follows the
    // wall clock, so the frame for eyes of a real flight is the scripted round's).
    wait(20);
    // A weak swing under load may never climb 10 m: stop once the ball no longer rises.
    float y = golfer->GetBall()->GetPosition().y;
    for (int i = 0; i < 600 && y < tee.y + 10.0f; ++i) {
        const float last = y;
        wait(1);
        y = golfer->GetBall()->GetPosition().y;
        if (y <= last && i > 0) break;
    }
    const VZ_Vector3 flying = golfer->GetBall()->GetPosition();
    // Where the ball comes to rest: the establishing view over it, or the drop view when it
    // found the water.
    for (int i = 0; i < 3000; ++i) {
        const RoundPhase phase = round.GetPhase();
        if (phase == RoundPhase::EstablishBallPos || phase == RoundPhase::DropBall) break;
        Frame(false);
    }
    if (round.GetPhase() == RoundPhase::EstablishBallPos || round.GetPhase() == RoundPhase::DropBall) {
        const RoundPhase shown = round.GetPhase();
        const bool drop = shown == RoundPhase::DropBall;
        // No further than the view itself: a ball in the water is next asked about (drop or
        // rehit) in a dialog at the next address, which this test does not answer.
        RunFor((drop ? 20.0f : 120.0f) / 60.0f, true);
        SaveFrame(drop ? "round_drop_view.png" : "round_establishing.png");
    }
    // A click read just after a drawn frame takes what that frame showed, which on a slow
    // machine is a long way along the band: any struck ball has left the tee.
    EXPECT_GT(std::hypot(flying.x - tee.x, flying.z - tee.z), 1.0f) << "the ball is on its way";
}

}  // namespace
}  // namespace VZR
