// The clean screenshot on the application started over the game's content (the built game
// folder's files linked into a private working folder; screenshots land in "SShots" of the
// test's own user data folder): a test round under way on the sample course and a test HUD. The
// HUD is hidden for the picture and shown again, the world is drawn through the scenery, the
// file is the next free number, and bound action 3 takes one. The picture is kept as a frame for eyes.
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/VZ_AppTestSupport.h"
#include "app/Zorvik2GameApplication.h"
#include "course/VZ_Hole.h"
#include "course/VZ_PinObject.h"
#include "features/VZ_Line.h"
#include "foundation/VZ_Entity.h"
#include "foundation/VZ_GameOptions.h"
#include "foundation/VZ_KeyBindings.h"
#include "foundation/VZ_PathUtils.h"
#include "frontend/VZ_FrontEndTestSupport.h"
#include "frontend/Zorvik2GameStateDeveloperSplashScreen.h"
#include "golfphysics/VZ_PlayLayer.h"
#include "platform/VZPlatformText.h"
#include "platform/VZTestFolders.h"
#include "platform/d3dx/VZD3DXTexture.h"
#include "platform/input/VZPlatformKeyCodes.h"
#include "platform/input/VZPlatformSyntheticInput.h"
#include "render/VZ_Quad2D.h"
#include "render/VZ_Rendering.h"
#include "render/VZ_RenderingCapture.h"
#include "render/VZ_SceneView.h"
#include "resources/VZEmbeddedResources.h"
#include "round/IVZ_RoundRenderer.h"
#include "scenery/sky/VZ_CloudLayer.h"
#include "terrain/VZ_QTNode.h"
#include "ui/core/IVZ_HUDView.h"
#include "ui/core/VZ_UI_Item.h"
#include "ui/core/VZ_UI_Manager.h"
#include "ui/requesters/VZ_UI_SplashScreen.h"
#include "ui/widgets/VZ_UI_StaticText.h"

namespace VZR {
namespace {

namespace fs = std::filesystem;
using Platform::ToUtf16;
using Platform::ToUtf8;

constexpr DWORD kHudColour = 0xFFFF00FFu;

// A HUD bar in the top left corner, drawn while the HUD is shown.
class HudBar : public VZ_UI_Item {
public:
    void VDraw(int, int layer) override
    {
        if (!IsVisible()) return;
        VZ_Quad2D bar;
        bar.Initialise();
        bar.SetCorners(0.0f, 0.0f, 200.0f, 60.0f);
        bar.SetColour(kHudColour);
        bar.iLayer = layer;
        VZ_Rendering::AddOpaqueQuad(bar, 0);
    }
};

class TestHUD : public IVZ_HUDView {
public:
    bool VIsShown() const override { return shown; }
    void VSetShown(bool on) override
    {
        shown = on;
        if (bar != nullptr) on ? bar->state |= VZ_UI_Item::kVisible : bar->state &= ~VZ_UI_Item::kVisible;
        calls += on ? "show " : "hide ";
    }
    bool VIsAimMarkerOnScreen() const override { return true; }
    void VDrawAimMarker() override { calls += "aim "; }
    void VDrawGreenGrids() override { calls += "grids "; }
    void VDrawRoundPicture() override { calls += shown ? "picture(shown) " : "picture "; }

    bool shown = true;
    HudBar* bar = nullptr;  // owned by the UI manager
    std::string calls;
};

class TestRound : public IVZ_RoundRenderer {
public:
    bool VIsRoundUnderWay() const override { return underWay; }
    void VRenderRoundOverlay() override { calls += "overlay "; }
    void VRenderRoundObjects() override
    {
        calls += "objects ";
        if (flagstick != nullptr) flagstick->Render(0);
    }
    void VRenderMarkers() override { calls += "markers "; }
    void VRenderGolfBalls() override { calls += "balls "; }
    void VRenderSpeedTrees() override { calls += "trees "; }

    bool underWay = true;
    VZ_Entity* flagstick = nullptr;  // the hole's pin, drawn among the round's objects
    std::string calls;
};

class CleanScreenshotTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        s_app = AppTest::StartOverContent("vz-app-shots", VZ_GAME_DIR, s_scratch, s_folder, s_started);
    }

    static void TearDownTestSuite()
    {
        AppTest::StopApplication(s_app);
        s_scratch.reset();
    }

    void SetUp() override { ASSERT_TRUE(s_started) << ToUtf8(s_app->GetStartupError()); }

    void TearDown() override
    {
        Zorvik2GameApplication& app = *s_app;
        app.SetRound(nullptr);
        app.SetHUD(nullptr);
        if (m_hud.bar != nullptr) {
            GetUIManager().Remove(m_hud.bar);
            delete m_hud.bar;
        }
        if (VZ_PlayLayer::IsActive()) VZ_PlayLayer::Shutdown();
        // The play state dies with the fixture, so it leaves the application's machine (which
        // borrows its states) before the next test or the shutdown reaches it.
        Zorvik2GameStateMachine& machine = app.GetStateMachine();
        if (machine.GetPendingState() == &m_play) machine.SetPendingState(nullptr);
        if (machine.GetTopState() == &m_play) machine.PopState();
    }

    // The sample course's first hole from behind the back tee, a round under way on it.
    void StartRound()
    {
        Zorvik2GameApplication& app = *s_app;
        // The splash leaves for the play state (its fade-out runs on the wall clock).
        app.GetStateMachine().SetPendingState(&m_play);
        for (int i = 0; i < 2000 && app.GetStateMachine().GetTopState() != &m_play; ++i) {
            app.RunFrame();
            usleep(1000);
        }
        ASSERT_EQ(app.GetStateMachine().GetTopState(), &m_play);

        ASSERT_TRUE(app.LoadCourse(u"Sample Links.VJP"));
        VZ_Course2& course = *app.GetCourse();
        VZ_PlayLayer::Initialise(course);
        VZ_Hole* hole = course.FindHole(1);
        ASSERT_NE(hole, nullptr);
        VZ_PlayLayer::SetUpHole(hole);
        VZ_PlayLayer::SetTerrainPassEnabled(true);
        if (VZ_PinObject* pin = hole->m_xPins[0].pxPin) {
            pin->RebuildFlag(false, VZ_PlayLayer::GetWorld());
            m_round.flagstick = pin->GetEntity();
        }
        const VZ_Vector3 tee = hole->m_xTees[0].pxTeeBox->GetBounds().GetCentre();
        const VZ_Vector3 pin = hole->m_xPins[0].vPosition;
        VZ_QTNode* ground = course.GetTerrain();
        const float back = tee.x - 12.0f;
        const VZ_Vector3 eye(back, ground->GetHeight(back, tee.z) + 6.0f, tee.z);
        const VZ_Vector3 at(pin.x, ground->GetHeight(pin.x, pin.z) - 3.0f, pin.z);
        const D3DSURFACE_DESC& screen = VZ_Rendering::GetBackBufferDesc();
        const VZ_SceneCamera camera = VZ_SceneCamera::LookAt(
            eye, at, 0.6f, static_cast<float>(screen.Width) / static_cast<float>(screen.Height), 0.5f, 3000.0f);
        SetSceneCamera(camera);
        VZ_Rendering::SetTransform(D3DTS_VIEW, &camera.xView);
        VZ_Rendering::SetTransform(D3DTS_PROJECTION, &camera.xProjection);
        app.GetSky().SetTimeOfDay(10.5f);
        app.GetSky().Update(0.0f);
        VZ_CloudLayer::LoadTexture((std::u16string(GetDataRootFolder()) + u"\\Sky.QXV").c_str(),
                                   u"Clouds_Cloudy01.png");

        m_hud.bar = new HudBar;
        GetUIManager().AddItem(m_hud.bar);
        app.SetRound(&m_round);
        app.SetHUD(&m_hud);
    }

    static std::vector<std::string> Screenshots()
    {
        std::vector<std::string> names;
        const fs::path shots = fs::path(s_folder) / "data" / "SShots";
        if (fs::exists(shots))
            for (const auto& entry : fs::directory_iterator(shots)) names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    // Pixels of the saved picture in the HUD's corner that have the HUD's colour; -1 unread.
    static int HudPixels(IDirect3DSurface9* picture)
    {
        D3DLOCKED_RECT locked;
        if (FAILED(picture->LockRect(&locked, nullptr, D3DLOCK_READONLY))) return -1;
        int count = 0;
        for (int y = 0; y < 60; ++y)
            for (int x = 0; x < 200; ++x)
                if ((static_cast<const DWORD*>(
                         static_cast<const void*>(static_cast<const BYTE*>(locked.pBits) + y * locked.Pitch))[x] &
                     0xFFFFFF) == (kHudColour & 0xFFFFFF))
                    ++count;
        picture->UnlockRect();
        return count;
    }

    static inline std::unique_ptr<TestSupport::ScopedTempFolder> s_scratch;
    static inline std::string s_folder;
    static inline std::unique_ptr<Zorvik2GameApplication> s_app;
    static inline bool s_started = false;

    IdleGameState m_play;  // the play state a round runs under
    TestRound m_round;
    TestHUD m_hud;
};

// Start-up leaves the splash up with its caption (no main menu takes over yet); the presented
// frame is kept for eyes.
TEST_F(CleanScreenshotTest, StartUpLeavesTheSplashWithItsCaption)
{
    Zorvik2GameApplication& app = *s_app;
    ASSERT_EQ(app.GetStateMachine().GetTopState(), &g_xDeveloperSplashState);
    ASSERT_NE(g_xDeveloperSplashState.GetSplashItem(), nullptr) << "Sys\\Interface\\Splash1.PNG";
    ASSERT_NE(g_xDeveloperSplashState.GetCaption(), nullptr);
    EXPECT_EQ(std::u16string(g_xDeveloperSplashState.GetCaption()->GetText()), u"Loading");
    EXPECT_FALSE(app.IsMouseCursorShown());
    for (int i = 0; i < 3; ++i) app.RunFrame();
    EXPECT_EQ(g_xDeveloperSplashState.GetSplashItem()->children.size(), 1u);
    const D3DSURFACE_DESC& screen = VZ_Rendering::GetBackBufferDesc();
    IDirect3DSurface9* shown = nullptr;
    ASSERT_EQ(app.GetDevice()->CreateOffscreenPlainSurface(screen.Width, screen.Height, D3DFMT_A8R8G8B8,
                                                           D3DPOOL_SYSTEMMEM, &shown, nullptr),
              D3D_OK);
    ASSERT_EQ(app.GetDevice()->GetFrontBufferData(0, shown), D3D_OK);
    const std::string frame = TestSupport::FramesFolder() + "/app_startup_splash.png";
    EXPECT_EQ(D3DXSaveSurfaceToFileW(ToUtf16(frame).c_str(), D3DXIFF_PNG, shown, nullptr, nullptr), D3D_OK);
    shown->Release();
}

TEST_F(CleanScreenshotTest, HidesTheHudDrawsTheWorldAndSavesTheNextFreeFile)
{
    StartRound();
    Zorvik2GameApplication& app = *s_app;
    // A file that is already there keeps its number.
    fs::create_directories(fs::path(s_folder) / "data" / "SShots");
    {
        std::ofstream(fs::path(s_folder) / "data" / "SShots" / "SShot_000.bmp") << "taken before";
    }
    VZ_Rendering::ResetScreenshotCounter();

    ASSERT_EQ(app.RenderCleanScreenshot(), D3D_OK);
    EXPECT_EQ(m_hud.calls, "hide aim grids picture show ") << "hidden for the whole picture, shown after";
    EXPECT_TRUE(m_hud.VIsShown());
    EXPECT_EQ(m_round.calls, "overlay objects markers balls trees ");
    EXPECT_EQ(Screenshots(), (std::vector<std::string>{"SShot_000.bmp", "SShot_001.bmp"}));
    EXPECT_EQ(
        ToUtf8(VZ_Rendering::GetLastScreenshotPath()).substr(ToUtf8(VZ_Rendering::GetLastScreenshotPath()).size() - 13),
        "SShot_001.bmp");

    // Read back: the world without the HUD bar, kept for eyes.
    const D3DSURFACE_DESC& screen = VZ_Rendering::GetBackBufferDesc();
    IDirect3DSurface9* picture = nullptr;
    ASSERT_EQ(app.GetDevice()->CreateOffscreenPlainSurface(screen.Width, screen.Height, D3DFMT_A8R8G8B8,
                                                           D3DPOOL_SYSTEMMEM, &picture, nullptr),
              D3D_OK);
    const std::u16string saved = ToUtf16(s_folder + "/data/SShots/SShot_001.bmp");
    ASSERT_EQ(D3DXLoadSurfaceFromFileW(picture, nullptr, nullptr, saved.c_str(), nullptr, D3DX_FILTER_NONE, 0, nullptr),
              D3D_OK);
    EXPECT_EQ(HudPixels(picture), 0) << "the HUD must not be in the clean picture";
    const std::string frame = TestSupport::FramesFolder() + "/app_clean_screenshot.png";
    EXPECT_EQ(D3DXSaveSurfaceToFileW(ToUtf16(frame).c_str(), D3DXIFF_PNG, picture, nullptr, nullptr), D3D_OK);
    picture->Release();

    // Without a round under way only the overlay is drawn; the HUD still leaves and returns.
    m_round.underWay = false;
    m_round.calls.clear();
    m_hud.calls.clear();
    ASSERT_EQ(app.RenderCleanScreenshot(), D3D_OK);
    EXPECT_EQ(m_round.calls, "overlay ");
    EXPECT_EQ(m_hud.calls, "hide picture show ");
    EXPECT_EQ(Screenshots().size(), 3u);
}

// Rows of a system-memory surface, top first.
std::vector<DWORD> SurfacePixels(IDirect3DSurface9* surface)
{
    D3DSURFACE_DESC desc{};
    surface->GetDesc(&desc);
    std::vector<DWORD> pixels;
    D3DLOCKED_RECT locked;
    if (FAILED(surface->LockRect(&locked, nullptr, D3DLOCK_READONLY))) return pixels;
    for (UINT y = 0; y < desc.Height; ++y) {
        const DWORD* row = static_cast<const DWORD*>(
            static_cast<const void*>(static_cast<const BYTE*>(locked.pBits) + y * locked.Pitch));
        for (UINT x = 0; x < desc.Width; ++x) pixels.push_back(row[x] & 0xFFFFFF);
    }
    surface->UnlockRect();
    return pixels;
}

// The screen's copy shows the mouse cursor (no system cursor draws it headless); the clean
// picture of the same frame leaves it out, and the cursor is shown again after.
TEST_F(CleanScreenshotTest, LeavesTheMouseCursorOut)
{
    StartRound();
    Zorvik2GameApplication& app = *s_app;
    IDirect3DDevice9* device = app.GetDevice();
    const bool wasShown = app.IsMouseCursorShown();
    app.ShowMouseCursor();
    const D3DSURFACE_DESC& screen = VZ_Rendering::GetBackBufferDesc();
    const int cx = static_cast<int>(screen.Width / 2), cy = static_cast<int>(screen.Height / 2);
    Platform::SendSyntheticMouseMotion(cx, cy, 0, 0);
    ASSERT_EQ(app.RenderCleanScreenshot(), D3D_OK);

    IDirect3DSurface9* surface = nullptr;
    ASSERT_EQ(device->CreateOffscreenPlainSurface(screen.Width, screen.Height, D3DFMT_A8R8G8B8, D3DPOOL_SYSTEMMEM,
                                                  &surface, nullptr),
              D3D_OK);
    ASSERT_EQ(D3DXLoadSurfaceFromFileW(surface, nullptr, nullptr, VZ_Rendering::GetLastScreenshotPath(), nullptr,
                                       D3DX_FILTER_NONE, 0, nullptr),
              D3D_OK);
    const std::vector<DWORD> clean = SurfacePixels(surface);
    ASSERT_EQ(device->GetFrontBufferData(0, surface), D3D_OK);
    const std::vector<DWORD> shown = SurfacePixels(surface);
    surface->Release();
    ASSERT_EQ(clean.size(), shown.size());
    int nearCursor = 0, elsewhere = 0;
    for (size_t i = 0; i < clean.size(); ++i) {
        if (clean[i] == shown[i]) continue;
        const int x = static_cast<int>(i % screen.Width), y = static_cast<int>(i / screen.Width);
        (x >= cx - 32 && x < cx + 32 && y >= cy - 32 && y < cy + 32 ? nearCursor : elsewhere) += 1;
    }
    EXPECT_GT(nearCursor, 20) << "the screen's copy holds the cursor, the clean picture does not";
    EXPECT_EQ(elsewhere, 0) << "otherwise the same frame";
    EXPECT_TRUE(app.IsMouseCursorShown());
    EXPECT_EQ(device->ShowCursor(TRUE), TRUE) << "the cursor is shown again";
    if (!wasShown) app.HideMouseCursor();
}

TEST_F(CleanScreenshotTest, BoundActionThreeTakesOne)
{
    StartRound();
    Zorvik2GameApplication& app = *s_app;
    const size_t before = Screenshots().size();
    const INT key = GetGameOptions().m_xKeyBindings.m_aiKeys[kActionTakeHighResScreenshot];
    ASSERT_GT(key, 0);
    ASSERT_LT(key, 256);
    Platform::SendSyntheticKey(static_cast<BYTE>(key), true);
    app.RunFrame();
    Platform::SendSyntheticKey(static_cast<BYTE>(key), false);
    app.RunFrame();
    app.RunFrame();
    EXPECT_EQ(Screenshots().size(), before + 1);
    EXPECT_NE(m_round.calls.find("overlay objects"), std::string::npos);
    EXPECT_TRUE(m_hud.VIsShown());
}

}  // namespace
}  // namespace VZR
