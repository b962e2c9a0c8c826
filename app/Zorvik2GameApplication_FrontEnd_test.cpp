// The front end around the round, in the running game over its content: the play states and the
// editor registered on the front-end machine (so the main menu's rows to them show), the badge
// of the menus, the loading screen while a round loads, the modes' exits back to the main menu
// at the right page or to the editor, and the main menu's Load handing a saved round to its
// play state.
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "app/VZ_AppTestSupport.h"
#include "app/VZ_CustomPlaySetting.h"
#include "app/Zorvik2GameApplication.h"
#include "foundation/VZ_Language.h"
#include "foundation/VZ_MainThreadPosts.h"
#include "foundation/VZ_MusicPlayer.h"
#include "gameplay/Zorvik2GameModeController.h"
#include "golfphysics/VZ_GolfBall.h"
#include "golfphysics/VZ_Pin.h"
#include "golfphysics/VZ_PlayLayer.h"
#include "render/VZ_ShadowMapManager.h"
#include "play/golfer/VZ_Character.h"
#include "play/hud/VZ_HUD.h"
#include "play/hud/VZ_HUDShow.h"
#include "round/setup/VZ_BaseGameModeData.h"
#include "menus/VZ_NewMainMenuDlg.h"
#include "menus/VZ_SavedGameLoader.h"
#include "menus/VZ_UI_LoadingScreen.h"
#include "menus/Zorvik2GameStateMainMenu.h"
#include "menus/players/Zorvik2GameStateViewPlayers.h"
#include "platform/VZPlatformText.h"
#include "platform/VZTestFolders.h"
#include "platform/input/VZPlatformSyntheticInput.h"
#include "render/VZ_Rendering.h"
#include "render/VZ_StandardEffects.h"
#include "ui/core/VZ_UI_Manager.h"
#include "ui/core/VZ_UI_Skin.h"
#include "ui/requesters/VZ_UI_MessageBox.h"
#include "ui/widgets/VZ_UI_Button.h"

namespace VZR {
namespace {

namespace fs = std::filesystem;
using Platform::ToUtf16;
using Platform::ToUtf8;

class FrontEndInGameTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        s_app = AppTest::StartOverContent("vz-app-frontend", VZ_GAME_DIR, s_scratch, s_folder, s_started);
    }

    static void TearDownTestSuite()
    {
        AppTest::StopApplication(s_app);
        s_scratch.reset();
    }

    void SetUp() override
    {
        ASSERT_TRUE(s_started) << ToUtf8(s_app->GetStartupError());
        ASSERT_TRUE(RunUntilTop(&g_xMainMenuState, 3000));
    }

    static Zorvik2GameStateMachine& Machine() { return s_app->GetStateMachine(); }

    // Frames until the state is on top and no fade runs.
    static bool RunUntilTop(BaseGameState* state, int frames)
    {
        for (int i = 0; i < frames; ++i) {
            if (Machine().GetTopState() == state && !Machine().IsFading() && Machine().GetPendingState() == nullptr)
                return true;
            s_app->RunFrame();
        }
        return Machine().GetTopState() == state;
    }

    static inline std::unique_ptr<TestSupport::ScopedTempFolder> s_scratch;
    static inline std::string s_folder;
    static inline std::unique_ptr<Zorvik2GameApplication> s_app;
    static inline bool s_started = false;
};

TEST_F(FrontEndInGameTest, PlayStatesAndTheEditorAreOnTheMachine)
{
    Zorvik2GameApplication& app = *s_app;
    EXPECT_EQ(Machine().GetState(VZ_FrontEndState::Tarvenn), &app.GetCustomPlayState());
    EXPECT_EQ(Machine().GetState(VZ_FrontEndState::QuickPlay), &app.GetQuickPlayState());
    EXPECT_EQ(Machine().GetState(VZ_FrontEndState::Create), &app.GetCreateState());
    EXPECT_NE(Machine().GetState(VZ_FrontEndState::TournamentPlay), nullptr) << "what \"-tour\" starts";
    EXPECT_NE(dynamic_cast<IVZ_SavedGameReceiver*>(&app.GetCustomPlayState()), nullptr);
    EXPECT_NE(dynamic_cast<IVZ_SavedGameReceiver*>(&app.GetQuickPlayState()), nullptr);
}

// The standard effects wait for the first splash's frame, yet start-up ends with all five made
// from the game's content.
TEST_F(FrontEndInGameTest, StartUpMakesEveryStandardEffect)
{
    const std::pair<const char*, const RenderEffect*> effects[] = {{"objects", &g_xObjectsEffect},
                                                                   {"sky", &g_xSkyEffect},
                                                                   {"water", &g_xWaterEffect},
                                                                   {"rain", &g_xRainEffect},
                                                                   {"lines", &g_xLinesEffect}};
    for (const auto& [name, effect] : effects) EXPECT_NE(effect->GetEffect(), nullptr) << name;
}

// The menus' badge at the top right while its flag is set (the main menu sets it); the replay's
// while one is recorded; nothing once both are off.
TEST_F(FrontEndInGameTest, StatusBadgeFollowsTheMenuAndTheReplay)
{
    Zorvik2GameApplication& app = *s_app;
    ASSERT_NE(VZ_UI_Skin::Get().texture, nullptr) << "the interface's atlas is in the game's content";
    auto queuedBy = [&] {
        const int before = VZ_Rendering::GetQueuedQuadCount();
        app.DrawStatusBadge();
        return VZ_Rendering::GetQueuedQuadCount() - before;
    };
    EXPECT_EQ(app.GetStatusFlags() & 1u, 1u);
    EXPECT_EQ(queuedBy(), 1);
    app.VSetStatusFlags(1u, false);
    EXPECT_EQ(queuedBy(), 0);
    app.SetReplayRecording(true);
    EXPECT_EQ(queuedBy(), 1);
    app.SetReplayRecording(false);
    app.VSetStatusFlags(1u, true);
    app.RunFrame();
}

// Each badge shows its words, not a plain bar: along the middle of its rectangle (126 wide, 25
// from the top, 20 from the right) light strokes and the dark plate alternate many times.
TEST_F(FrontEndInGameTest, StatusBadgesShowTheirWords)
{
    Zorvik2GameApplication& app = *s_app;
    const D3DSURFACE_DESC& screen = VZ_Rendering::GetBackBufferDesc();
    const struct {
        bool bRecording;
        int iHeight;
        const char* pszFrame;
    } cases[] = {{false, 23, "status_badge_menu.png"}, {true, 20, "status_badge_recording.png"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pszFrame);
        app.SetReplayRecording(c.bRecording);
        app.RunFrame();
        ASSERT_TRUE(AppTest::SaveFrontBuffer(app, c.pszFrame));
        IDirect3DSurface9* shown = nullptr;
        ASSERT_EQ(app.GetDevice()->CreateOffscreenPlainSurface(screen.Width, screen.Height, D3DFMT_A8R8G8B8,
                                                               D3DPOOL_SYSTEMMEM, &shown, nullptr),
                  D3D_OK);
        ASSERT_EQ(app.GetDevice()->GetFrontBufferData(0, shown), D3D_OK);
        D3DLOCKED_RECT locked;
        ASSERT_EQ(shown->LockRect(&locked, nullptr, D3DLOCK_READONLY), D3D_OK);
        const int y = 25 + c.iHeight / 2, left = static_cast<int>(screen.Width) - 20 - 126;
        const auto* row = reinterpret_cast<const DWORD*>(static_cast<const BYTE*>(locked.pBits) + y * locked.Pitch);
        auto Light = [&](int x) {
            const DWORD p = row[left + x];
            return ((p >> 16) & 0xff) + ((p >> 8) & 0xff) + (p & 0xff);
        };
        int iEdges = 0;
        for (int x = 1; x < 126; ++x)
            iEdges += std::abs(static_cast<int>(Light(x)) - static_cast<int>(Light(x - 1))) > 150;
        shown->UnlockRect();
        shown->Release();
        EXPECT_GE(iEdges, c.bRecording ? 6 : 16);
    }
    app.SetReplayRecording(false);
    app.RunFrame();
}

// What a worker posts to the main thread (an online client's error box) runs in the next frame.
TEST_F(FrontEndInGameTest, AFrameRunsWhatOtherThreadsPosted)
{
    bool ran = false;
    std::thread([&] { PostToMainThread([&] { ran = true; }); }).join();
    s_app->RunFrame();
    EXPECT_TRUE(ran);
}

// Each mode's exit: the main menu at its root, the challenges' at the play page, the editor's
// rounds back to the editor.
TEST_F(FrontEndInGameTest, LeavingARoundGoesToTheModesExitState)
{
    Zorvik2GameApplication& app = *s_app;
    const struct {
        RoundExit exit;
        BaseGameState* state;
        VZ_MainMenuPage page;
    } cases[] = {
        {RoundExit::MainMenu, &g_xMainMenuState, VZ_MainMenuPage::None},
        {RoundExit::ChallengePage, &g_xMainMenuState, VZ_MainMenuPage::Play},
        {RoundExit::CourseEditor, &app.GetCreateState(), VZ_MainMenuPage::None},
    };
    for (const auto& c : cases) {
        VZ_NewMainMenuDlg::s_eMainMenuStartPage = VZ_MainMenuPage::Create;
        app.VLeaveFor(c.exit);
        EXPECT_EQ(Machine().GetPendingState(), c.state) << static_cast<int>(c.exit);
        if (c.exit != RoundExit::CourseEditor) {
            EXPECT_EQ(VZ_NewMainMenuDlg::s_eMainMenuStartPage, c.page);
        }
        Machine().SetPendingState(nullptr);
    }
    VZ_NewMainMenuDlg::s_eMainMenuStartPage = VZ_MainMenuPage::None;

    // A tournament without a default player opens the player list, whose quit starts the
    // tournament again.
    app.VLeaveFor(RoundExit::ViewPlayers);
    EXPECT_EQ(Machine().GetPendingState(), &g_xViewPlayersState);
    ASSERT_NE(g_xViewPlayersState.m_pfnQuitCallback, nullptr);
    const auto quit = g_xViewPlayersState.m_pfnQuitCallback;
    g_xViewPlayersState.m_pfnQuitCallback = nullptr;
    quit(g_xViewPlayersState);
    EXPECT_EQ(Machine().GetPendingState(), Machine().GetState(VZ_FrontEndState::TournamentPlay));
    Machine().SetPendingState(nullptr);
}

// The custom round of the sample course's first hole chosen in the custom-play state.
bool ChooseSampleFirstHole(Zorvik2GameApplication& app)
{
    VZ_CustomPlaySetting setting;
    std::string error;
    if (!ReadCustomPlaySetting("course=Sample Links;holes=1", &setting, &error)) {
        ADD_FAILURE() << error;
        return false;
    }
    FillCustomPlay(setting, u"", app.GetCustomPlayState().GetData());
    return true;
}

// A custom round loads under the loading screen (seen climbing at the end of each frame it
// draws; the frame of about 40 % kept for eyes), begins, and its mode's exit brings the main menu back at the play
// page.
TEST_F(FrontEndInGameTest, RoundLoadsUnderTheLoadingScreenAndLeavesToTheMenu)
{
    Zorvik2GameApplication& app = *s_app;
    ASSERT_TRUE(ChooseSampleFirstHole(app));

    static int s_highest = -1, s_previous = -1;
    static bool s_saved = false, s_phaseWhileLoading = false;
    static VZ_FrameHook s_overlay = nullptr;
    s_highest = s_previous = -1;
    s_saved = s_phaseWhileLoading = false;
    s_overlay = VZ_Rendering::GetGrabFrameHook();
    VZ_Rendering::SetGrabFrameHook([] {
        if (s_overlay) s_overlay();
        // The front buffer holds the frame presented before this one: the last screen seen.
        if (!s_saved && s_previous >= 40)
            s_saved = AppTest::SaveFrontBuffer(*Zorvik2GameApplication::Get(), "app_round_loading.png");
        VZ_UI_LoadingScreen* screen = Zorvik2GameApplication::Get()->GetLoadingScreen();
        // Every step shown, so that one frame catches the load under way (as on a slow machine,
        // where every step outlasts the redraw interval).
        if (screen != nullptr) screen->SetMinRedrawSeconds(0.0f);
        if (screen != nullptr && Zorvik2GameApplication::Get()->GetRoundController().GetPhase() != RoundPhase::Count)
            s_phaseWhileLoading = true;
        s_previous = screen != nullptr ? screen->GetShownPercent() : -1;
        s_highest = std::max(s_highest, s_previous);
    });
    Machine().SetPendingState(&app.GetCustomPlayState());
    for (int i = 0; i < 600 && !app.GetRoundController().IsBegun(); ++i) app.RunFrame();
    VZ_Rendering::SetGrabFrameHook(s_overlay);
    ASSERT_TRUE(app.GetRoundController().IsBegun());
    EXPECT_GE(s_highest, 90) << "the loading screen was drawn as the load went on";
    EXPECT_FALSE(s_phaseWhileLoading) << "the round's phases wait until it is set up";
    EXPECT_TRUE(s_saved);
    EXPECT_EQ(app.GetLoadingScreen(), nullptr) << "gone once the round has begun";
    for (VZ_UI_Item* item : GetUIManager().GetItems()) EXPECT_EQ(dynamic_cast<VZ_UI_LoadingScreen*>(item), nullptr);

    app.GetRoundController().RequestExit(RoundExit::ChallengePage);
    ASSERT_TRUE(RunUntilTop(&g_xMainMenuState, 600));
    EXPECT_FALSE(app.GetRoundController().IsBegun());
    ASSERT_NE(g_xMainMenuState.GetDialog(), nullptr);
    EXPECT_EQ(g_xMainMenuState.GetDialog()->GetPageList().GetPage(), VZ_MainMenuPage::Play);
}

// A round's set-up keeps the loading screen drawing, its bar moving on, between the long parts of
// the play layer's start (the ground's texture made, the layer not yet active), and the load's last frame draws
// the golfer's figure, which the fly-by does not show, behind the screen with the mini map's
// picture, a flagstick with its flag, the aim marker and the ball's marker column, so that none
// waits for the graphics driver at the first address; the figure is hidden again after it. That
// draw is the load's only world render: the screen's own frames, the round's visibility pass not
// run, draw only the screen.
TEST_F(FrontEndInGameTest, RoundSetUpKeepsTheLoadingScreenDrawingAndDrawsTheGolferBehindIt)
{
    Zorvik2GameApplication& app = *s_app;
    ASSERT_TRUE(ChooseSampleFirstHole(app));

    static bool s_drawnInPlayLayerStart = false, s_figureDrawn = false, s_hiddenAfter = false;
    static int s_lastMark = -1, s_worldRenders = 0, s_pinDraws = 0, s_markerDraws = 0, s_columnDraws = 0,
               s_framesInWorldRender = 0, s_pinCasts = 0;
    static VZ_FrameHook s_overlay = nullptr;
    s_drawnInPlayLayerStart = s_figureDrawn = false;
    static std::set<float> s_layerProgress;
    s_layerProgress.clear();
    s_lastMark = -1;
    s_worldRenders = s_framesInWorldRender = 0;
    const int pinDrawsBefore = VZ_Pin::GetWarmUpDraws(), columnDrawsBefore = VZ_GolfBall::GetMarkerColumnDraws(),
              markerDrawsBefore = VZ_HUD::GetAimMarkerDraws(), pinCastsBefore = VZ_Pin::GetWarmUpShadowCasts();
    s_pinCasts = pinCastsBefore;
    s_pinDraws = pinDrawsBefore;
    s_columnDraws = columnDrawsBefore;
    s_markerDraws = markerDrawsBefore;
    s_overlay = VZ_Rendering::GetGrabFrameHook();
    VZ_Rendering::SetGrabFrameHook([] {
        if (s_overlay) s_overlay();
        Zorvik2GameApplication& game = *Zorvik2GameApplication::Get();
        VZ_UI_LoadingScreen* screen = game.GetLoadingScreen();
        if (screen == nullptr) return;
        // Every chance to draw taken, as on a slow machine.
        screen->SetMinRedrawSeconds(0.0f);
        screen->SetStillRedrawSeconds(0.0f);
        if (VZ_PlayLayer::GetTerrainTexture() != nullptr && !VZ_PlayLayer::IsActive()) {
            s_drawnInPlayLayerStart = true;
            s_layerProgress.insert(screen->GetProgress());
        }
        const Zorvik2GameModeController& round = game.GetRoundController();
        // Each world render runs the visibility pass once, which moves its mark.
        const int mark = round.GetVisibility().GetMark();
        if (s_lastMark >= 0 && mark != s_lastMark) ++s_worldRenders;
        // The screen's frames shown between the steps of that render (its last frame included).
        if (s_worldRenders > 0) ++s_framesInWorldRender;
        s_lastMark = mark;
        s_pinCasts = VZ_Pin::GetWarmUpShadowCasts();
        // What the first address draws, counted while the screen still covers it.
        s_pinDraws = VZ_Pin::GetWarmUpDraws();
        s_columnDraws = VZ_GolfBall::GetMarkerColumnDraws();
        s_markerDraws = VZ_HUD::GetAimMarkerDraws();
        const VZ_BaseGameModeData* data = round.GetModeData();
        const std::vector<VZ_Entity*>& drawn = round.GetVisibility().GetFirst();
        if (data != nullptr && !data->Players.empty())
            if (VZ_Character* figure = VZ_Character::Of(*data->Players.front()))
                if (std::find(drawn.begin(), drawn.end(), figure) != drawn.end()) {
                    s_figureDrawn = true;
                    s_hiddenAfter = figure->IsHidden();
                }
    });
    Machine().SetPendingState(&app.GetCustomPlayState());
    for (int i = 0; i < 600 && !app.GetRoundController().IsBegun(); ++i) app.RunFrame();
    VZ_Rendering::SetGrabFrameHook(s_overlay);
    ASSERT_TRUE(app.GetRoundController().IsBegun());
    EXPECT_EQ(app.GetLoadingScreen(), nullptr);
    EXPECT_TRUE(s_drawnInPlayLayerStart) << "no frame of the loading screen while the play layer started";
    // The bar moves on after each of the layer's parts that follow the ground's texture.
    EXPECT_GE(s_layerProgress.size(), 6u) << "bar positions shown while the play layer started";
    EXPECT_TRUE(s_figureDrawn) << "the golfer was not drawn behind the loading screen";
    EXPECT_TRUE(s_hiddenAfter) << "the golfer hidden again after the draw";
    EXPECT_EQ(s_worldRenders, 1) << "loading-screen frames that drew the world";
    EXPECT_GE(s_framesInWorldRender, 10) << "the loading screen shown between the steps of the world's render";
    EXPECT_EQ(s_pinDraws - pinDrawsBefore, 1) << "flagstick and flag drawn behind the loading screen";
    if (VZ_PlayLayer::GetShadowMaps() != nullptr && VZ_PlayLayer::GetShadowMaps()->GetSliceCount() > 0) {
        EXPECT_GE(s_pinCasts - pinCastsBefore, 1) << "the flagstick's shadow cast behind the loading screen";
    }
    EXPECT_EQ(s_markerDraws - markerDrawsBefore, 1) << "aim marker drawn behind the loading screen";
    EXPECT_GE(s_columnDraws - columnDrawsBefore, 1) << "ball's marker column drawn behind the loading screen";
    const VZ_UI_HudMiniMap& map = TGlobal<VZ_HUD>::Get()->GetShow().miniMap;
    EXPECT_NE(map.GetFlags() & VZ_UI_HudMiniMap::kBuilt, 0u) << "the mini map's picture drawn";

    app.GetRoundController().RequestExit(RoundExit::ChallengePage);
    ASSERT_TRUE(RunUntilTop(&g_xMainMenuState, 600));
}

// The mini map's picture, kept for eyes, as its pixels; empty when it could not be read.
std::vector<DWORD> ReadMiniMapPicture(IDirect3DDevice9& device, IDirect3DTexture9* picture, const char* name)
{
    std::vector<DWORD> pixels;
    IDirect3DSurface9 *level = nullptr, *copy = nullptr;
    D3DSURFACE_DESC desc;
    if (picture == nullptr || FAILED(picture->GetSurfaceLevel(0, &level)) || FAILED(level->GetDesc(&desc)) ||
        FAILED(device.CreateOffscreenPlainSurface(desc.Width, desc.Height, desc.Format, D3DPOOL_SYSTEMMEM, &copy,
                                                  nullptr))) {
        if (level) level->Release();
        return pixels;
    }
    D3DLOCKED_RECT locked;
    if (SUCCEEDED(device.GetRenderTargetData(level, copy)) &&
        SUCCEEDED(copy->LockRect(&locked, nullptr, D3DLOCK_READONLY))) {
        for (UINT y = 0; y < desc.Height; ++y) {
            const DWORD* row =
                reinterpret_cast<const DWORD*>(static_cast<const BYTE*>(locked.pBits) + y * locked.Pitch);
            for (UINT x = 0; x < desc.Width; ++x) pixels.push_back(row[x] & 0x00ffffffu);
        }
        copy->UnlockRect();
        D3DXSaveSurfaceToFileW(ToUtf16(TestSupport::FramesFolder() + "/" + name).c_str(), D3DXIFF_PNG, copy, nullptr,
                               nullptr);
    }
    copy->Release();
    level->Release();
    return pixels;
}

// The mini map's picture of the first hole is rendered behind the loading screen: the frames
// from the load's end through the fly-by's end (skipped by a click) to the first address render
// none, and the picture the address shows is, but for its moment's tree sway and cloud shade,
// the one a render there makes (both kept for eyes).
TEST_F(FrontEndInGameTest, TheFlyBysEndShowsTheMiniMapRenderedBehindTheLoadingScreen)
{
    Zorvik2GameApplication& app = *s_app;
    ASSERT_TRUE(ChooseSampleFirstHole(app));
    Machine().SetPendingState(&app.GetCustomPlayState());
    for (int i = 0; i < 600 && !app.GetRoundController().IsBegun(); ++i) app.RunFrame();
    ASSERT_TRUE(app.GetRoundController().IsBegun());
    const VZ_UI_HudMiniMap& map = TGlobal<VZ_HUD>::Get()->GetShow().miniMap;
    const IDirect3DTexture9* picture = map.GetTexture();
    ASSERT_NE(picture, nullptr);
    const int renders = VZ_UI_HudMiniMap::GetRenders();
    Zorvik2GameModeController& round = app.GetRoundController();
    for (int i = 0; i < 600 && round.GetPhase() != RoundPhase::LineUpShot; ++i) {
        if (round.GetPhase() == RoundPhase::CourseFlyBy) {
            Platform::SendSyntheticMouseButton(0, true, 400, 300);
            app.RunFrame();
            Platform::SendSyntheticMouseButton(0, false, 400, 300);
        }
        app.RunFrame();
    }
    ASSERT_EQ(round.GetPhase(), RoundPhase::LineUpShot);
    EXPECT_EQ(VZ_UI_HudMiniMap::GetRenders(), renders) << "pictures rendered after the loading screen";
    EXPECT_EQ(map.GetTexture(), picture);
    EXPECT_NE(map.GetFlags() & VZ_UI_HudMiniMap::kBuilt, 0u);

    const std::vector<DWORD> taken = ReadMiniMapPicture(*app.GetDevice(), map.GetTexture(), "app_minimap_taken.png");
    TGlobal<VZ_HUD>::Get()->GetShow().miniMap.RenderMap();
    const std::vector<DWORD> fresh = ReadMiniMapPicture(*app.GetDevice(), map.GetTexture(), "app_minimap_fresh.png");
    ASSERT_FALSE(taken.empty());
    ASSERT_EQ(taken.size(), fresh.size());
    // Two renders of the same hole at different moments differ only where the trees sway in the
    // wind and by a level or two of the clouds' shade: under 1 % of the pixels by more than 4
    // levels. Another hole or framing would differ in most of them.
    int far = 0;
    for (size_t i = 0; i < taken.size(); ++i) {
        int most = 0;
        for (int c = 0; c < 24; c += 8)
            most = std::max(most, std::abs(int((taken[i] >> c) & 255u) - int((fresh[i] >> c) & 255u)));
        far += most > 4 ? 1 : 0;
    }
    EXPECT_LT(far, static_cast<int>(taken.size() / 10)) << "pixels unlike a fresh render's";

    app.GetRoundController().RequestExit(RoundExit::ChallengePage);
    ASSERT_TRUE(RunUntilTop(&g_xMainMenuState, 600));
}

// Load hands a custom-play saved game to the custom-play state; a round this build cannot resume
// ends in the error box and the main menu, the document freed.
TEST_F(FrontEndInGameTest, LoadHandsTheSavedRoundToItsPlayState)
{
    Zorvik2GameApplication& app = *s_app;
    const fs::path saved = fs::path(s_folder) / "Sys" / "Saved Games" / "resume.VZS";
    fs::create_directories(saved.parent_path());
    std::ofstream(saved) << "<?xml version=\"1.0\" ?>\n<Template Version=\"1\" GameMode=\"2\">\n"
                            "<Course UID=\"0\">Sample Links</Course><HoleToPlay>2</HoleToPlay>\n</Template>\n";
    ASSERT_EQ(ResumeSavedGame(ToUtf16(saved.string()).c_str(), Machine()), VZ_SavedGameResult::Resumed);
    EXPECT_EQ(Machine().GetPendingState(), &app.GetCustomPlayState());
    EXPECT_TRUE(app.GetCustomPlayState().HasSavedGame());

    // The player answers the error box as it shows: OK clicked where the box draws it.
    static VZ_FrameHook s_overlay = nullptr;
    static int s_boxes = 0;
    s_overlay = VZ_Rendering::GetGrabFrameHook();
    s_boxes = 0;
    VZ_Rendering::SetGrabFrameHook([] {
        if (s_overlay) s_overlay();
        const std::vector<VZ_UI_Item*>& modal = GetUIManager().GetModalStack();
        const auto* box = modal.empty() ? nullptr : dynamic_cast<const VZ_UI_MessageBox*>(modal.front());
        if (box == nullptr || box->GetOkButton() == nullptr) return;
        EXPECT_EQ(std::u16string(box->GetText()), GetUIString(Zorvik2GameStateBasePlay::kErrorWithFileText));
        const VZ_UI_Button* ok = box->GetOkButton();
        const int x = static_cast<int>(ok->x + ok->w / 2.0f), y = static_cast<int>(ok->y + ok->h / 2.0f);
        Platform::SendSyntheticMouseMotion(x, y, 0, 0);
        Platform::SendSyntheticMouseButton(0, true, x, y);
        Platform::SendSyntheticMouseButton(0, false, x, y);
        ++s_boxes;
    });
    for (int i = 0; i < 600 && app.GetCustomPlayState().HasSavedGame(); ++i) app.RunFrame();
    VZ_Rendering::SetGrabFrameHook(s_overlay);
    EXPECT_GE(s_boxes, 1);
    EXPECT_FALSE(app.GetCustomPlayState().HasSavedGame()) << "used once";
    ASSERT_TRUE(RunUntilTop(&g_xMainMenuState, 600));
    EXPECT_FALSE(app.GetRoundController().IsBegun());
}

// "Create Course": the music stops and the editor opens on the course the program holds.
TEST_F(FrontEndInGameTest, CreateCourseOpensTheEditor)
{
    Zorvik2GameApplication& app = *s_app;
    VZ_NewMainMenuDlg* menu = g_xMainMenuState.GetDialog();
    ASSERT_NE(menu, nullptr);
    menu->OpenPage(VZ_MainMenuPage::Create);
    bool shown = false;
    for (const VZ_MainMenuRow& row : menu->GetPageList().GetRows())
        shown =
            shown || (row.item->commandId == VZ_NewMainMenuDlg::kCreateCourse && menu->GetPageList().IsRowShown(row));
    ASSERT_TRUE(shown);
    menu->OnCommand(VZ_NewMainMenuDlg::kCreateCourse);
    EXPECT_FALSE(TGlobal<VZ_MusicPlayer>::Get()->HasCurrentTrack()) << "the menu's music stops";
    ASSERT_TRUE(RunUntilTop(&app.GetCreateState(), 600));
    Machine().SetPendingState(&g_xMainMenuState);
    ASSERT_TRUE(RunUntilTop(&g_xMainMenuState, 600));
}

// VZ_RESUME: start-up hands the named saved game to its play state, as Load does, and makes it
// the first state instead of the main menu.
TEST(ResumeSetting, StartUpHandsTheSavedGameToItsPlayState)
{
    TestSupport::ScopedTempFolder scratch("vz-app-resume");
    ASSERT_TRUE(scratch.IsMade());
    const std::string folder = scratch.Path();
    AppTest::LinkTree(VZ_GAME_DIR, folder, {"Sys"});
    fs::create_directories(fs::path(folder) / "Sys" / "Saved Games");
    std::ofstream(fs::path(folder) / "Sys" / "Saved Games" / "Round 3.VZS")
        << "<?xml version=\"1.0\" ?>\n<Template Version=\"1\" GameMode=\"2\"><HoleToPlay>2</HoleToPlay></Template>\n";
    bool started = false;
    std::unique_ptr<Zorvik2GameApplication> app =
        AppTest::StartApplication(folder, started, [](Zorvik2GameApplication& a) { a.SetResumeGame(u"Round 3.VZS"); });
    ASSERT_TRUE(started) << ToUtf8(app->GetStartupError());
    EXPECT_EQ(app->GetStateMachine().GetPendingState(), &app->GetCustomPlayState());
    EXPECT_TRUE(app->GetCustomPlayState().HasSavedGame());
    AppTest::StopApplication(app);
}

}  // namespace
}  // namespace VZR
