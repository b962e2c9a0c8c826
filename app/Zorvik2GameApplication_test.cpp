// The application object started headless in this process, once for the suite, in a private
// working folder with its own registry: the frame-skip counter, the device-lost and reset
// sequences, the overlay toggle, the state start-up leaves, and the distance texts.
#include <unistd.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "app/VZ_AppTestSupport.h"
#include "app/Zorvik2GameApplication.h"
#include "foundation/BaseGameState.h"
#include "foundation/VZ_EntityQuadTree.h"
#include "foundation/VZ_Input.h"
#include "foundation/VZ_Mouse.h"
#include "foundation/VZ_GameOptions.h"
#include "foundation/VZ_PathUtils.h"
#include "platform/VZPlatformText.h"
#include "course/VZ_GolfTemplateLibrary.h"
#include "features/VZ_LineControlPt.h"
#include "features/VZ_LinePoint.h"
#include "features/VZ_SimpleLineNode.h"
#include "features/VZ_TriangleList.h"
#include "platform/VZTestFolders.h"
#include "platform/framework/VZFramework.h"
#include "platform/input/VZPlatformKeyCodes.h"
#include "platform/input/VZPlatformSyntheticInput.h"
#include "render/VZ_Rendering.h"
#include "terrain/VZ_HeightLayer.h"
#include "terrain/VZ_QTNode.h"
#include "terrain/VZ_QTVertex.h"
#include "resources/VZEmbeddedResources.h"
#include "foundation/VZ_MusicPlayer.h"
#include "menus/VZ_NewMainMenuDlg.h"
#include "menus/Zorvik2GameStateMainMenu.h"
#include "ui/core/VZ_UI_Cursor.h"
#include "ui/core/VZ_UI_Manager.h"
#include "ui/requesters/VZ_UI_MessageBox.h"
#include "ui/widgets/VZ_UI_Button.h"
#include "ui/widgets/VZ_UI_Dialog.h"

namespace VZR {
namespace {

using Platform::ToUtf8;

class ApplicationTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        s_scratch = std::make_unique<TestSupport::ScopedTempFolder>("vz-app-inproc");
        ASSERT_TRUE(s_scratch->IsMade());
        s_folder = s_scratch->Path();
        s_app = AppTest::StartApplication(s_folder, s_started);
    }

    static void TearDownTestSuite()
    {
        AppTest::StopApplication(s_app);
        s_scratch.reset();
    }

    void SetUp() override { ASSERT_TRUE(s_started) << ToUtf8(s_app->GetStartupError()); }

    static Zorvik2GameApplication& App() { return *s_app; }

    static inline std::unique_ptr<TestSupport::ScopedTempFolder> s_scratch;
    static inline std::string s_folder;
    static inline std::unique_ptr<Zorvik2GameApplication> s_app;
    static inline bool s_started = false;
};

TEST_F(ApplicationTest, StartUpLeavesTheGameReadyToRunFrames)
{
    Zorvik2GameApplication& app = App();
    EXPECT_EQ(TGlobal<Zorvik2GameApplication>::Get(), &app);
    EXPECT_NE(app.GetDevice(), nullptr);
    EXPECT_EQ(VZ_Rendering::GetDevice(), app.GetDevice());
    EXPECT_EQ(VZ_Rendering::GetClearColour(), Zorvik2GameApplication::kClearColour);
    EXPECT_NE(VZ_Rendering::GetGrabFrameHook(), nullptr);
    // Every course pool is ready before any course, with one block (some are made during the
    // first splash's fade, the rest by their steps), and the program's icon (built into it) is
    // on the window; new areas take the default surface template.
    const std::pair<const char*, int> pools[] = {
        {"spatial nodes", SpatialNodePool().BlockCount()},
        {"terrain nodes", QTNodePool().BlockCount()},
        {"terrain vertices", QTVertexPool().BlockCount()},
        {"outline triangles", TriangleRecordPool().BlockCount()},
        {"line nodes", SimpleLineNodePool().BlockCount()},
        {"line points", LinePointPool().BlockCount()},
        {"control points", LineControlPointPool().BlockCount()},
    };
    for (const auto& [name, blocks] : pools) EXPECT_EQ(blocks, 1) << name;
    int iconWidth = 0, iconHeight = 0;
    app.GetFramework()->GetWindowIconSize(iconWidth, iconHeight);
    EXPECT_EQ(iconWidth, 64);
    EXPECT_EQ(iconHeight, 64);
    EXPECT_NE(VZ_GolfTemplateLibrary::Get()->GetCurrent(), nullptr);
    EXPECT_EQ(VZ_GolfTemplateLibrary::Get()->GetCurrent(), VZ_GolfTemplateLibrary::Get()->GetDefault());
    const float drawDistance = GetObjectDrawDistance(GetGameOptions().m_fObjectDrawDistance);
    EXPECT_FLOAT_EQ(app.GetDrawDistance(), drawDistance);
    EXPECT_FLOAT_EQ(app.GetDrawDistanceSquared(), drawDistance * drawDistance);
    // The tree options reach the tree engine: the detail cap and the billboard distance, again
    // when the options change.
    const Zorvik2SpeedTreeEngine* trees = TGlobal<Zorvik2SpeedTreeEngine>::Get();
    ASSERT_NE(trees, nullptr);
    VZ_GameOptions& options = GetGameOptions();
    const VZ_GameOptions saved = options;
    for (const auto& [detail, distance] :
         {std::pair{options.m_iTreeDetail, options.m_fTreeLod}, {0, 1.0f}, {2, 0.0f}}) {
        options.m_iTreeDetail = detail;
        options.m_fTreeLod = distance;
        ApplyGameOptions(&app);
        EXPECT_EQ(trees->GetLodLevelCap(), detail + 1);
        EXPECT_FLOAT_EQ(trees->m_fLodFar, GetTreeLodDistance(distance));
    }
    options = saved;
    ApplyGameOptions(&app);
    EXPECT_EQ(ToUtf8(app.GetFolders().m_szDataRoot), ToUtf8(app.GetWorkingFolder()) + "\\Sys");
    EXPECT_EQ(ToUtf8(app.GetCoursesFolder()), ToUtf8(app.GetWorkingFolder()) + "\\Courses");
    EXPECT_TRUE(app.RunFrame());
}

// The options reach what reads them: the mouse sensitivity scales the interface cursor's
// movement, the editor's terrain detail goes to a height layer that exists.
TEST_F(ApplicationTest, OptionsReachTheCursorAndTheHeightLayer)
{
    Zorvik2GameApplication& app = App();
    VZ_GameOptions& options = GetGameOptions();
    const VZ_GameOptions saved = options;
    VZ_HeightLayer layer;
    options.m_fMouseSensitivity = 2.5f;
    options.m_fEditorTerrainDetail = 300.0f;
    ApplyGameOptions(&app);
    EXPECT_FLOAT_EQ(GetUICursor().mouseSensitivity, 2.5f);
    EXPECT_FLOAT_EQ(layer.GetDetail(), 300.0f);
    options = saved;
    ApplyGameOptions(&app);
    EXPECT_FLOAT_EQ(GetUICursor().mouseSensitivity, saved.m_fMouseSensitivity);
}

TEST_F(ApplicationTest, SkipNextRenderSkipsExactlyOneRender)
{
    Zorvik2GameApplication& app = App();
    ASSERT_TRUE(app.RunFrame());
    const INT64 rendered = app.GetRenderStamp();
    const int frames = app.GetFramework()->GetFrameCount();
    app.SkipNextRender();
    app.SkipNextRender();
    app.SkipNextRender();
    ASSERT_TRUE(app.RunFrame());
    EXPECT_EQ(app.GetRenderStamp(), rendered) << "the skipped frame rendered";
    EXPECT_EQ(app.GetFramework()->GetFrameCount(), frames + 1) << "the skipped frame still counts";
    ASSERT_TRUE(app.RunFrame());
    EXPECT_NE(app.GetRenderStamp(), rendered) << "the frame after the skipped one must render";
}

// A change of the device's settings (as the options pages make it) resets the device: every
// owner of device objects is told, in the fixed order, and the renderer works on afterwards.
TEST_F(ApplicationTest, DeviceLossAndResetReachEveryOwnerInOrder)
{
    Zorvik2GameApplication& app = App();
    Platform::VZDeviceSettings settings = app.GetFramework()->GetDeviceSettings();
    settings.pp.Windowed = TRUE;
    settings.pp.BackBufferWidth = 640;
    settings.pp.BackBufferHeight = 480;
    std::vector<std::u16string> trace;
    app.SetDeviceOwnerTrace(&trace);
    const HRESULT result = app.GetFramework()->CreateDeviceFromSettings(settings);
    app.SetDeviceOwnerTrace(nullptr);
    ASSERT_EQ(result, S_OK);

    const std::vector<std::string> expected = {
        // Lost: the renderer's clients, then the application's owners.
        "point sprites",
        "movie recorder",
        "particle systems",
        "fonts",
        "grass",
        "application",
        "2D render objects",
        "HUD",
        "interactive lines",
        "tree engine",
        "height layer",
        "terrain texture",
        "shadow maps",
        "triangle-mesh renderer",
        "post-processing render targets",
        "ball trail",
        // Reset.
        "font glyphs",
        "mouse cursor",
        "point sprites",
        "movie recorder",
        "particle systems",
        "fonts",
        "grass",
        "application",
        "2D render objects",
        "tree engine",
        "height layer",
        "terrain texture",
        "shadow maps",
        "triangle-mesh renderer",
        "HUD",
        "interactive lines",
        "post-processing render targets",
        "ball trail",
        "font glyphs",
        "course ambience",
        "weather sounds",
        "terrain texture update",
    };
    std::vector<std::string> got;
    for (const std::u16string& name : trace) got.push_back(ToUtf8(name));
    EXPECT_EQ(got, expected);

    EXPECT_EQ(VZ_Rendering::GetDevice(), app.GetDevice());
    EXPECT_EQ(VZ_Rendering::GetBackBufferDesc().Width, 640u);
    EXPECT_EQ(VZ_Rendering::GetBackBufferDesc().Height, 480u);
    const INT64 rendered = app.GetRenderStamp();
    ASSERT_TRUE(app.RunFrame());
    EXPECT_NE(app.GetRenderStamp(), rendered);
}

TEST_F(ApplicationTest, CtrlAndMTogglesTheDebugOverlay)
{
    Zorvik2GameApplication& app = App();
    auto pressAndRelease = [&](BYTE code) {
        Platform::SendSyntheticKey(code, true);
        app.RunFrame();
        Platform::SendSyntheticKey(code, false);
        app.RunFrame();
        app.RunFrame();  // the release is seen by the frame after its poll
    };
    const bool before = app.IsDebugOverlayOn();
    pressAndRelease(Platform::DIK_M);
    EXPECT_EQ(app.IsDebugOverlayOn(), before) << "M alone";

    Platform::SendSyntheticKey(Platform::DIK_LCONTROL, true);
    app.RunFrame();
    pressAndRelease(Platform::DIK_M);
    EXPECT_EQ(app.IsDebugOverlayOn(), !before);
    // The overlay is the renderer's end-frame hook: while on, it queues its three lines.
    const int queued = VZ_Rendering::GetQueuedQuadCount();
    VZ_Rendering::GetGrabFrameHook()();
    EXPECT_GT(VZ_Rendering::GetQueuedQuadCount(), queued + 30) << "overlay on: " << app.IsDebugOverlayOn();
    app.RunFrame();
    pressAndRelease(Platform::DIK_M);
    EXPECT_EQ(app.IsDebugOverlayOn(), before);
    Platform::SendSyntheticKey(Platform::DIK_LCONTROL, false);
    app.RunFrame();
    EXPECT_TRUE(app.WasInputSeen());
}

// A player's quick Ctrl+M falls between two frames: the press and release of both keys all
// wait for one poll, and the overlay still toggles.
TEST_F(ApplicationTest, QuickCtrlMBetweenTwoFramesStillToggles)
{
    Zorvik2GameApplication& app = App();
    app.RunFrame();
    const bool before = app.IsDebugOverlayOn();
    for (const auto& [code, down] : {std::pair{Platform::DIK_LCONTROL, true},
                                     {Platform::DIK_M, true},
                                     {Platform::DIK_M, false},
                                     {Platform::DIK_LCONTROL, false}})
        Platform::SendSyntheticKey(code, down);
    for (int i = 0; i < 5; ++i) app.RunFrame();
    EXPECT_EQ(app.IsDebugOverlayOn(), !before);
    // Ctrl let go before M: no chord.
    for (const auto& [code, down] : {std::pair{Platform::DIK_LCONTROL, true},
                                     {Platform::DIK_M, true},
                                     {Platform::DIK_LCONTROL, false},
                                     {Platform::DIK_M, false}})
        Platform::SendSyntheticKey(code, down);
    for (int i = 0; i < 5; ++i) app.RunFrame();
    EXPECT_EQ(app.IsDebugOverlayOn(), !before);
}

// After start-up (with a language stored) the front end goes from the splash to the main menu,
// which marks the application's status and plays the menu music.
TEST_F(ApplicationTest, StartUpEndsAtTheMainMenu)
{
    Zorvik2GameApplication& app = App();
    Zorvik2GameStateMachine& machine = app.GetStateMachine();
    for (int frame = 0; frame < 2000 && machine.GetTopState() != &g_xMainMenuState; ++frame) app.RunFrame();
    ASSERT_EQ(machine.GetTopState(), &g_xMainMenuState);
    EXPECT_EQ(app.GetStatusFlags() & 1u, 1u);
    ASSERT_NE(g_xMainMenuState.GetDialog(), nullptr);
    EXPECT_EQ(g_xMainMenuState.GetDialog()->GetPageList().GetPage(), VZ_MainMenuPage::Root);
    EXPECT_TRUE(TGlobal<VZ_MusicPlayer>::Get()->HasCurrentTrack()) << "MainMenu.mp3";
}

// A message box runs whole frames of the game: the player's click on "Yes", queued before the
// box opens, is polled by the modal loop's input step and ends the loop with the answer; the
// game's own update is held while the loop runs.
TEST_F(ApplicationTest, MessageBoxRunsTheGamesFramesUntilAnswered)
{
    Zorvik2GameApplication& app = App();
    app.RunFrame();
    const VZ_UI_MessageBox twin(u"Round", u"Play another round?", VZ_UI_Dialog::kYesNo);
    const VZ_UI_Button* yes = twin.GetOkButton();
    ASSERT_NE(yes, nullptr);
    const int x = static_cast<int>(yes->x + yes->w / 2.0f), y = static_cast<int>(yes->y + yes->h / 2.0f);
    Platform::SendSyntheticMouseMotion(x, y, 0, 0);
    Platform::SendSyntheticMouseButton(0, true, x, y);
    Platform::SendSyntheticMouseButton(0, false, x, y);
    EXPECT_EQ(app.VMessageBox(u"Round", u"Play another round?", VZ_UI_Dialog::kYesNo), 1);
    EXPECT_TRUE(GetUIManager().GetModalStack().empty());
    EXPECT_FALSE(GetUIManager().IsInModal());
}

// A game state that counts its updates and the clicks the game itself sees.
struct CountingState : BaseGameState {
    void VEnter() override {}
    void VUpdate(float) override
    {
        ++updates;
        clicks += !GetMouse().DoesInterfaceHoldMouse() && GetMouse().WasLeftButtonReleased();
    }
    void VRender() override {}
    void VSuspend() override {}
    void VResume() override {}
    void VExit() override {}
    int updates = 0, clicks = 0;
};

// A dialog left on the modal stack outside a modal loop takes the input every frame (the top
// dialog alone) while the game runs on under it; a top dialog that blocks the game, or the
// interface's pause flag, holds the game's update but not the dialog's input.
TEST_F(ApplicationTest, ADialogOnTheStackTakesTheInputAndHoldsTheGameOnlyWhenItBlocksIt)
{
    struct CountingDialog : VZ_UI_Item {
        void VDraw(int, int) override {}
        int VUpdate() override { return ++updates, 1; }
        int updates = 0;
    };
    Zorvik2GameApplication& app = App();
    Zorvik2GameStateMachine& machine = app.GetStateMachine();
    for (int frame = 0; frame < 2000 && (machine.IsFading() || machine.GetPendingState()); ++frame) app.RunFrame();
    CountingState state;
    machine.PushState(&state);
    CountingDialog dialog;
    VZ_UI_Manager& ui = GetUIManager();
    ui.Push(&dialog);
    const struct {
        bool blocks, paused, gameRuns;
    } cases[] = {{false, false, true}, {true, false, false}, {false, true, false}, {true, true, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.blocks ? "blocking" : "not blocking") + (c.paused ? ", paused" : ""));
        dialog.SetBlocksGame(c.blocks);
        ui.SetGamePaused(c.paused);
        state.updates = dialog.updates = 0;
        for (int i = 0; i < 3; ++i) app.RunFrame();
        EXPECT_EQ(ui.IsGameBlocked(), c.blocks);
        EXPECT_EQ(state.updates, c.gameRuns ? 3 : 0);
        EXPECT_EQ(dialog.updates, 3) << "the dialog's input, every frame";
    }
    ui.SetGamePaused(false);
    ui.Remove(&dialog);
    machine.PopState();
    app.RunFrame();
}

// A click on a dialog's button over the running game is taken by the button and not by the
// game: at a steady frame rate (press and release in two frames) and at a low one (both between
// the same two frames), under a dialog that lets the game run and one that blocks it.
TEST_F(ApplicationTest, AClickOnADialogButtonOverTheGameIsTakenByTheButton)
{
    Zorvik2GameApplication& app = App();
    Zorvik2GameStateMachine& machine = app.GetStateMachine();
    for (int frame = 0; frame < 2000 && (machine.IsFading() || machine.GetPendingState()); ++frame) app.RunFrame();
    CountingState state;
    machine.PushState(&state);
    int fired = 0;
    VZ_UI_Dialog dialog(100.0f, 100.0f, 300.0f, 200.0f, u"Penalty", VZ_UI_Dialog::kTitleBar);
    auto* button = new VZ_UI_Button(
        150.0f, 200.0f, 120.0f, 40.0f, u"Drop", [](int, void* data, int) { return ++*static_cast<int*>(data), 1; }, 0,
        &fired, 0);
    dialog.AddChild(button);
    VZ_UI_Manager& ui = GetUIManager();
    ui.Push(&dialog);
    const int x = static_cast<int>(button->x + button->w / 2.0f), y = static_cast<int>(button->y + button->h / 2.0f);
    Platform::SendSyntheticMouseMotion(x, y, 0, 0);
    app.RunFrame();
    const struct {
        bool blocks, oneFrame;
    } cases[] = {{false, false}, {false, true}, {true, false}, {true, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.blocks ? "blocking" : "not blocking") + (c.oneFrame ? ", one frame" : ""));
        dialog.SetBlocksGame(c.blocks);
        fired = state.clicks = 0;
        Platform::SendSyntheticMouseButton(0, true, x, y);
        if (!c.oneFrame) app.RunFrame();
        Platform::SendSyntheticMouseButton(0, false, x, y);
        app.RunFrame();
        app.RunFrame();
        EXPECT_EQ(fired, 1) << "the button takes the click";
        EXPECT_EQ(state.clicks, 0) << "the game under the dialog sees none";
    }
    ui.Remove(&dialog);
    machine.PopState();
    app.RunFrame();
}

// Pixels of the presented frame (the front buffer) in its top right corner, where the overlay
// writes, that differ from the clear colour.
int LitPixelsTopRight(IDirect3DDevice9* device)
{
    const D3DSURFACE_DESC& back = VZ_Rendering::GetBackBufferDesc();
    IDirect3DSurface9* screen = nullptr;
    if (FAILED(device->CreateOffscreenPlainSurface(back.Width, back.Height, D3DFMT_A8R8G8B8, D3DPOOL_SYSTEMMEM, &screen,
                                                   nullptr)))
        return -1;
    int lit = 0;
    D3DLOCKED_RECT locked;
    if (SUCCEEDED(device->GetFrontBufferData(0, screen)) &&
        SUCCEEDED(screen->LockRect(&locked, nullptr, D3DLOCK_READONLY))) {
        for (UINT y = 0; y < 60 && y < back.Height; ++y) {
            const DWORD* row =
                reinterpret_cast<const DWORD*>(static_cast<const BYTE*>(locked.pBits) + y * locked.Pitch);
            for (UINT x = back.Width > 320 ? back.Width - 320 : 0; x < back.Width; ++x)
                if ((row[x] & 0xFFFFFF) != (Zorvik2GameApplication::kClearColour & 0xFFFFFF)) ++lit;
        }
        screen->UnlockRect();
    } else {
        lit = -1;
    }
    screen->Release();
    return lit;
}

TEST_F(ApplicationTest, DebugOverlayReachesThePresentedFrame)
{
    Zorvik2GameApplication& app = App();
    auto toggle = [&]() {
        Platform::SendSyntheticKey(Platform::DIK_LCONTROL, true);
        app.RunFrame();
        Platform::SendSyntheticKey(Platform::DIK_M, true);
        app.RunFrame();
        Platform::SendSyntheticKey(Platform::DIK_M, false);
        app.RunFrame();
        app.RunFrame();
        Platform::SendSyntheticKey(Platform::DIK_LCONTROL, false);
        app.RunFrame();
    };
    if (app.IsDebugOverlayOn()) toggle();
    ASSERT_FALSE(app.IsDebugOverlayOn());
    // The overlay alone over the clear colour: the front end's screens (the main menu's moving
    // pictures) out of the way.
    for (int frame = 0; frame < 2000 && app.GetStateMachine().IsFading(); ++frame) app.RunFrame();
    for (VZ_UI_Item* item : GetUIManager().GetItems()) item->SetVisible(false);
    app.RunFrame();
    EXPECT_EQ(LitPixelsTopRight(app.GetDevice()), 0) << "overlay off";
    toggle();
    ASSERT_TRUE(app.IsDebugOverlayOn());
    app.RunFrame();
    EXPECT_GT(LitPixelsTopRight(app.GetDevice()), 200) << "overlay on";
    toggle();
    EXPECT_FALSE(app.IsDebugOverlayOn());
    for (VZ_UI_Item* item : GetUIManager().GetItems()) item->SetVisible(true);
}

TEST_F(ApplicationTest, FormatDistanceInTheUsersUnits)
{
    constexpr int kYards = 0, kMetres = 1, kYardsOther = 2;
    const struct {
        float metres;
        int flags;
        int units;
        const char* text;
    } cases[] = {
        {150.0f, 0x1, kYards, "164 Yards"},
        {150.0f, 0x3, kMetres, "150 m"},
        {150.0f, 0x1, kMetres, "150 Metres"},
        {150.0f, 0x3, kYards, "164 Yds"},
        {150.0f, 0x0, kYards, "164"},
        {1.5f, 0x10, kMetres, "1.50"},
        {1.5f, 0x11, kMetres, "1.50 Metres"},  // the automatic feet bit means nothing in metres
        {2.6f, 0x10, kMetres, "3"},
        {12.345f, 0x4, kMetres, "12.35"},
        {10.0f, 0x4, kYards, "10.94"},
        {3.0f, 0x11, kYards, "9' 10\""},       // feet and inches take no unit name
        {3.0f, 0x11, kYardsOther, "3 Yards"},  // automatic feet only for unit option 0
        {7.0f, 0x10, kYards, "8"},
        {-0.1f, 0x8, kYards, "-3\""},
        {0.1f, 0x8, kYards, "4\""},
        {-1.0f, 0x8, kYards, "-3' 2\""},
        {0.0f, 0x8, kYards, "0\""},
        {-150.0f, 0x1, kYards, "-164 Yards"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ToUtf8(App().FormatDistance(c.metres, c.flags, c.units)), c.text)
            << c.metres << " flags " << c.flags << " units " << c.units;

    const int saved = GetGameOptions().m_iUnits;
    GetGameOptions().m_iUnits = kMetres;
    EXPECT_EQ(ToUtf8(App().FormatDistance(150.0f, 0x3)), "150 m");
    GetGameOptions().m_iUnits = saved;
}

TEST_F(ApplicationTest, WorkingFolderIsStoredUpperCaseWithoutTrailingSeparators)
{
    Zorvik2GameApplication& app = App();
    const std::u16string saved = app.GetWorkingFolder();
    app.SetWorkingFolder(u"c:\\Games\\Zorvik\\\\");
    EXPECT_EQ(ToUtf8(app.GetWorkingFolder()), "C:\\GAMES\\ZORVIK");
    app.SetWorkingFolder(u"/home/player/game/");
    EXPECT_EQ(ToUtf8(app.GetWorkingFolder()), "/HOME/PLAYER/GAME");
    app.SetWorkingFolder(saved.c_str());
}

TEST(ApplicationCommandLine, TourIsFoundInAnyCaseAnywhere)
{
    const struct {
        const char* line;
        bool tour;
    } cases[] = {{"", false},     {"-tour", true},   {"-TOUR", true}, {"x -ToUr y", true}, {"--tournament", true},
                 {"tour", false}, {"-tou r", false}, {nullptr, false}};
    for (const auto& c : cases)
        EXPECT_EQ(Zorvik2GameApplication::CommandLineAsksForTour(c.line), c.tour) << (c.line ? c.line : "null");
    std::string longLine(5000, 'x');
    longLine += " -tour";  // beyond the 4096 characters that are looked at
    EXPECT_FALSE(Zorvik2GameApplication::CommandLineAsksForTour(longLine.c_str()));
}

}  // namespace
}  // namespace VZR
