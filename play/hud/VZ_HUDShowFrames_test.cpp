// Frames for eyes on the sample course's first hole, through the HUD a round shows: the whole
// HUD on the first tee (the bar with its widgets and the wind arrow, the player panel with a
// picture, the hole caption, the spinning aim marker with its distance), a putt on the green
// with its slope grid, an approach with both grids, the swing panel after a drive and a result
// message; the mini map with a building placed beside the hole. The frames go to hud_show_*.png
// in the frames folder.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "course/VZ_CourseTestSupport.h"
#include "course/VZ_Cup.h"
#include "features/VZ_Line.h"
#include "features/VZ_Obj3D.h"
#include "features/VZ_PlacedServices.h"
#include "features/VZ_WaterMarker.h"
#include "foundation/VZ_GameOptions.h"
#include "foundation/VZ_Language.h"
#include "foundation/VZ_PathUtils.h"
#include "physics/VZ_Environment.h"
#include "physics/VZ_PhysicsTestSupport.h"
#include "golfphysics/VZ_Clubs.h"
#include "golfphysics/VZ_DriveTreeStand.h"
#include "golfphysics/VZ_GolfBall.h"
#include "golfphysics/VZ_GolfBallTestSupport.h"
#include "golfphysics/VZ_Pin.h"
#include "golfphysics/VZ_PlayFrameSupport.h"
#include "golfphysics/VZ_PlayLayer.h"
#include "golfphysics/VZ_PlayTestSupport.h"
#include "platform/d3d9/VZD3D9HeadlessDevice.h"
#include "play/camera/VZCameraStatesFixed.h"
#include "play/camera/VZ_CameraTestSupport.h"
#include "play/camera/VZ_GolfCam.h"
#include "play/hud/VZ_HUD2010.h"
#include "play/hud/VZ_HUDShow.h"
#include "render/VZ_FontDescriptor.h"
#include "render/VZ_Font2.h"
#include "render/VZ_RenderTestSupport.h"
#include "render/VZ_RenderingText.h"
#include "resources/VZEmbeddedResources.h"
#include "round/golfers/VZ_Golfer.h"
#include "round/setup/VZ_BaseGameModeData.h"
#include "scenery/water/VZ_NormalMappedWater.h"
#include "terrain/VZ_QTNode.h"
#include "ui/core/VZ_UI_Cursor.h"
#include "ui/widgets/VZ_UI_GameSkin.h"
#include "ui/core/VZ_UI_Manager.h"
#include "ui/core/VZ_UI_SkinHooks.h"
#include "ui/widgets/VZ_UI_Menu.h"

namespace VZR {
namespace {

constexpr UINT kWidth = 1024, kHeight = 768;

// The ball's round as the game's round world answers it: the HUD's aim and the golfer's club.
class HUDBallRound : public GolfBallTest::Round {
public:
    float GetAimAngle() const override { return hud != nullptr ? hud->GetAimAngle() : 0.0f; }
    INT GetCurrentClub() const override
    {
        return golfer != nullptr ? golfer->GetSelectedClubType() : VZ_Golfer::kNoClub;
    }
    const VZ_HUD* hud = nullptr;
    const VZ_Golfer* golfer = nullptr;
};

// A small portrait for the player panel: a golfer's head and shoulders on a sky gradient, as
// a 32-bit TGA in memory.
std::vector<BYTE> PortraitTGA(int w, int h)
{
    std::vector<BYTE> file(18 + static_cast<size_t>(w * h * 4), 0);
    file[2] = 2;  // uncompressed true colour
    file[12] = static_cast<BYTE>(w);
    file[14] = static_cast<BYTE>(h);
    file[16] = 32;
    file[17] = 0x28;  // top-left origin, 8 alpha bits
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const float u = (x + 0.5f) / w, v = (y + 0.5f) / h;
            float r = 0.45f + 0.3f * v, g = 0.62f + 0.25f * v, b = 0.9f;
            const float hx = (u - 0.5f) / 0.2f, hy = (v - 0.42f) / 0.22f;
            if (hx * hx + hy * hy < 1.0f) {  // the face
                r = 0.93f;
                g = 0.74f;
                b = 0.6f;
                if (hy < -0.35f) {
                    r = 0.35f;
                    g = 0.22f;
                    b = 0.12f;
                }  // hair
            }
            const float cap = (u - 0.5f) / 0.26f, capY = (v - 0.2f) / 0.08f;
            if (cap * cap + capY * capY < 1.0f || (v > 0.2f && v < 0.25f && std::fabs(u - 0.58f) < 0.2f)) {
                r = 0.12f;
                g = 0.2f;
                b = 0.5f;  // the cap and its peak
            }
            const float sx = (u - 0.5f) / 0.48f, sy = (v - 1.08f) / 0.38f;
            if (sx * sx + sy * sy < 1.0f) {
                r = 0.85f;
                g = 0.15f;
                b = 0.15f;
            }  // the shirt
            BYTE* p = &file[18 + static_cast<size_t>((y * w + x) * 4)];
            p[0] = static_cast<BYTE>(b * 255.0f);
            p[1] = static_cast<BYTE>(g * 255.0f);
            p[2] = static_cast<BYTE>(r * 255.0f);
            p[3] = 255;
        }
    return file;
}

class FrameRound : public VZ_HUDRound {
public:
    int GetPhase() const override { return phase; }
    VZ_Golfer* GetCurrentGolfer() const override { return golfer; }
    const VZ_BaseGameModeData* GetModeData() const override { return &mode; }
    VZ_Texture* GetGolferPicture(const VZ_Golfer*) const override { return picture; }
    DWORD GetModeFlags() const override { return 0x4; }  // the mini map offered
    bool Project(const VZ_Vector3& p, float* x, float* y) const override
    {
        D3DXVECTOR3 in(p.x, p.y, p.z);
        D3DXVECTOR4 clip;
        D3DXVec3Transform(&clip, &in, &GetSceneCamera().xViewProjection);
        if (clip.w <= 0.0f) return false;
        *x = (clip.x / clip.w * 0.5f + 0.5f) * kWidth;
        *y = (0.5f - clip.y / clip.w * 0.5f) * kHeight;
        return true;
    }
    int phase = kPhaseLineUpShot;
    VZ_Golfer* golfer = nullptr;
    VZ_Texture* picture = nullptr;
    VZ_BaseGameModeData mode;
};

class HUDShowFrames : public PlayTest::FrameFixture {
protected:
    void SetUp() override
    {
        if (!SetUpFrames(kWidth, kHeight, "hud_show_frames")) GTEST_SKIP() << "no headless device";
        UseCupAndPinModels();
        VZ_GolfBall::SetSharedModels(Object(u"BALL.VQ2"), nullptr);
        const std::u16string course = Platform::ToUtf16(VZ_SAMPLE_COURSE);
        ASSERT_EQ(m_xCourse.LoadFile(course.c_str(), COURSE_KIND_EDITOR, false), CourseLoadResult::Ok);
        ASSERT_NO_FATAL_FAILURE(PlaceObjects());
        ASSERT_TRUE(m_xSky.Initialise(m_xTextures, m_xModels, 10.5f));
        ASSERT_TRUE(m_xTrees.Initialise((std::string(VZ_GAME_DIR) + "/Sys/Objects").c_str()));
        ASSERT_NO_FATAL_FAILURE(SetUpWater());
        PlacedServices().m_bEditorActive = false;
        PlayTest::BeginPlay(m_xCourse, 1);
        VZ_PlayLayer::SetTerrainPassEnabled(true);
        m_pxHole = m_xCourse.GetCurrentHole();
        ASSERT_NE(m_pxHole, nullptr);
        m_xTrees.PlantCourse(m_xCourse.m_xTrees);
        m_pxPin = static_cast<VZ_Pin*>(m_pxHole->m_xPins[static_cast<size_t>(m_pxHole->m_iCurrentPin)].pxPin);
        ASSERT_NO_FATAL_FAILURE(FirstTeeAndAim(m_xCourse, *m_pxHole, m_vTee, m_vDir));
        LoadLanguage();
        MakeFonts();
        m_iUnits = GetGameOptions().m_iUnits;
        m_fFieldOfView = GetGameOptions().m_fFieldOfView;
        GetGameOptions().m_iUnits = 0;
        GetGameOptions().m_fFieldOfView = 0.8f;
        MenuItemHeight() = 26.0f / 768.0f;
        VZ_Texture* atlas = m_xTextures.Get(Platform::ToUtf16(std::string(VZ_UI_ART_DIR) + "/Kitparts.png").c_str(), 1);
        ASSERT_NE(atlas, nullptr);
        GetUIManager().Initialise(atlas);
        VZ_UI_GameSkin::ApplyGameLayout();
        SetUISkinHooks(&m_xSkin);
        const std::vector<BYTE> portrait = PortraitTGA(48, 60);
        m_xRound.picture =
            m_xTextures.CreateFromMemory(u"Portrait.tga", portrait.data(), static_cast<UINT>(portrait.size()), 1);

        VZ_Environment::Get().SetDefaults();
        VZ_Environment::Get().SetWindSpeed(5.4f);
        VZ_Environment::Get().SetWindAngle(std::atan2(m_vDir.x, m_vDir.z) + 2.2f);

        m_xBallRound.m_dwFlags = VZ_ROUND_TEE_PEGS;
        VZ_GolfBall::SetRound(&m_xBallRound);
        m_pxGolfer = std::make_unique<VZ_Golfer>(VZ_Golfer::kTypeHuman);
        m_pxGolfer->SetName(u"Ann Lindqvist");
        m_pxGolfer->CreateBall(nullptr);
        m_xRound.golfer = m_pxGolfer.get();
        Platform::WideCopy(m_xRound.mode.CourseName, MAX_PATH, u"Sample Links");
        // The HUD finds its marker in the objects archive under the data root, as in the game.
        const std::u16string root = GetDataRootFolder();
        SetDataRootFolder(Platform::ToUtf16(std::string(VZ_GAME_DIR) + "/Sys").c_str());
        testing::internal::CaptureStderr();
        m_pxHUD = std::make_unique<VZ_HUD2010>(m_xRound);
        m_sCreationLog = testing::internal::GetCapturedStderr();
        SetDataRootFolder(root.c_str());
        m_xBallRound.hud = m_pxHUD.get();
        m_xBallRound.golfer = m_pxGolfer.get();
        m_pxCamera = MakePlayCamera(*m_pxGolfer->GetBall(), m_xCourse, m_vDir);
        m_pxHUD->SetFlags(VZ_HUD::kFlagShown | VZ_HUD::kFlagDisplay | VZ_HUD::kFlagPlayerInfo | VZ_HUD::kFlagMiniMap |
                          VZ_HUD::kFlagMiniMapAllowed);
        m_pxBar = std::make_unique<VZ_UI_Menu>(0.0f, kHeight - kHeight * VZ_UI_Menu::kMenuBarHeight, nullptr,
                                               VZ_UI_Menu::kBar);
        auto* menu = new VZ_UI_MenuItem(u"Menu", nullptr, 0, 1, nullptr);
        menu->w = kWidth * 70.0f / 1024.0f;
        m_pxBar->AddItem(menu);
        m_pxHUD->AddItemWidgets(*m_pxBar);
    }

    void TearDown() override
    {
        if (real != nullptr) {
            m_pxCamera.reset();
            m_pxBar.reset();
            m_pxHUD.reset();
            if (m_pxGolfer != nullptr) m_pxGolfer->DeleteBall();
            m_pxGolfer.reset();
            VZ_GolfBall::SetRound(nullptr);
            PlayTest::FrameMirror::Remove();
            VZ_GolfBall::SetSharedModels(nullptr, nullptr);
            if (VZ_PlayLayer::IsActive()) PlayTest::EndPlay(m_xCourse);
            VZ_NormalMappedWater::ReleaseTextures();
            g_xWaterEffect.Release();
            m_xTrees.Release();
            m_xSky.Release();
            SetUISkinHooks(nullptr);
            GetUIManager().Clear();
            VZ_Rendering::ReleaseFonts();
            GetLanguage().FreeTables();
            GetGameOptions().m_iUnits = m_iUnits;
            GetGameOptions().m_fFieldOfView = m_fFieldOfView;
        }
        m_xCourse.Reset();
        PlayTest::FrameFixture::TearDown();
    }

    // What a test adds to the course before the round's start files the course's objects.
    virtual void PlaceObjects() {}

    static void LoadLanguage()
    {
        RegisterEmbeddedResources();
        VZ_Language& language = GetLanguage();
        for (int table : {VZ_Language::kEditorTable, VZ_Language::kGameTable}) {
            DWORD check1 = 0, check2 = 0;
            language.GetBuildStamp(table, check1, check2);
            language.ConfigureTable(table, kLanguageResourceType,
                                    table == VZ_Language::kGameTable ? kGameLanguageResource : kEditorLanguageResource,
                                    nullptr, check1, check2);
        }
        ASSERT_TRUE(language.SelectLanguage(0));
    }

    static void MakeFonts()
    {
        auto descriptor = [](const WCHAR* face, float size, int weight) {
            VZ_FontDescriptor d;
            Platform::WideCopy(d.szFace, VZ_FontDescriptor::kFaceLength, face);
            d.fSize = size;
            d.iWeight = weight;
            return d;
        };
        const VZ_FontDescriptor fonts[3] = {descriptor(u"Arial", 0.022f, 600), descriptor(u"Arial", 0.024f, 700),
                                            descriptor(u"Arial", 0.04f, 700)};
        ASSERT_EQ(VZ_Rendering::InitialiseFonts(fonts, 3, 0, 1), 1);
        VZ_Rendering::GetFontTable().CreateFonts(VZ_Font2::DefaultCharacterList());
    }

    float Ground(float x, float z) const { return m_xCourse.GetTerrain()->GetHeight(x, z); }

    // The golfer's ball at the point and the line-up camera behind it, looking at the target.
    void LineUp(const VZ_Vector3& ball, const VZ_Vector3& target, bool onTee, float back, float height)
    {
        m_pxGolfer->GetBall()->Place(onTee ? VZ_GolfBall::PLACE_ON_TEE : VZ_GolfBall::PLACE_ON_GROUND, ball,
                                     PhysicsTest::Identity(), false);
        VZ_Vector3 d = target - ball;
        d.y = 0.0f;
        d.Normalise();
        m_pxHUD->SetAimFromDirection(d);
        // The line-up view behind the ball; the golf camera stands there too, for the terrain's
        // detail and textures round the viewer.
        const VZ_Vector3 eye = ball - d * back + VZ_Vector3(0.0f, height, 0.0f);
        const VZ_Vector3 look = ball + d * 30.0f + VZ_Vector3(0.0f, height * 0.35f, 0.0f);
        m_xCamera = VZ_SceneCamera::LookAt(eye, look, 0.8f, 4.0f / 3.0f, 0.1f, 3000.0f);
        m_pxCamera->SetPosition(eye);
        m_pxCamera->m_fPitch = -std::atan2(height * 0.65f, back + 30.0f);
        m_pxCamera->m_fYaw = -std::atan2(d.x, d.z);
    }

    void SelectClub(int club)
    {
        for (int i = 0; i < VZ_Golfer::kBagSlots; ++i)
            if (m_pxGolfer->Bag[i] == club) m_pxGolfer->CurrClubIndex = i;
        m_pxHUD->OnClubChanged();
    }

    void DrawWorld(bool reflected)
    {
        m_xSky.DrawWithGround(reflected);
        m_xTrees.Draw(GetSceneCamera());
        VZ_Rendering::SetCullMode(D3DCULL_CCW);
        if (m_pxPin != nullptr) m_pxPin->Render(0);
    }

    // The world, then what the HUD draws in it, then its bar and panels.
    void Draw(const std::string& name)
    {
        PlayTest::FrameMirror::Install(
            m_xCamera, [](void* self) { static_cast<HUDShowFrames*>(self)->DrawWorld(true); }, this);
        const std::vector<VZ_WaterMarker*> water = m_xCourse.GetWaterMarkers();
        UseCamera(m_xCamera);
        VZ_PlayLayer::RenderScene(nullptr);
        m_pxHUD->PreUpdate();
        real->BeginScene();
        for (VZ_WaterMarker* marker : water)
            if (marker->GetWaterSurface() != nullptr)
                static_cast<VZ_NormalMappedWater*>(marker->GetWaterSurface())->RenderReflection();
        ClearDevice(D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER | D3DCLEAR_STENCIL, 0xFF86B4E4, 1.0f, 0);
        UseCamera(m_xCamera);
        DrawWorld(false);
        m_pxGolfer->GetBall()->Render(VZ_GolfBall::kRenderBall);
        for (VZ_WaterMarker* marker : water) marker->Render(0);
        VZ_Rendering::SetTransform(D3DTS_VIEW, &m_xCamera.xView);
        VZ_Rendering::SetTransform(D3DTS_PROJECTION, &m_xCamera.xProjection);
        m_pxHUD->VDrawGreenGrids();
        m_pxHUD->VDrawAimMarker();
        if (m_bDrawBar) m_pxBar->VDraw(1, 76);
        m_pxHUD->VDraw(1, 76);
        VZ_Rendering::FlushQuads();
        real->EndScene();
        SaveFrame("hud_show_" + name + ".png");
    }

    PlayTest::FrameSky m_xSky;
    DriveTreeStand m_xTrees;
    VZ_UI_GameSkin m_xSkin;
    std::string m_sCreationLog;            // what the HUD logged as it was made
    CourseTest::CourseFixture m_xFixture;  // the surface templates the ground is painted with
    VZ_Course2 m_xCourse;
    VZ_Hole* m_pxHole = nullptr;
    VZ_Pin* m_pxPin = nullptr;
    VZ_Vector3 m_vTee{0.0f, 0.0f, 0.0f};
    VZ_Vector3 m_vDir{0.0f, 0.0f, 1.0f};
    FrameRound m_xRound;
    HUDBallRound m_xBallRound;
    std::unique_ptr<VZ_Golfer> m_pxGolfer;
    std::unique_ptr<VZ_HUD2010> m_pxHUD;
    std::unique_ptr<VZ_UI_Menu> m_pxBar;
    std::unique_ptr<VZ_GolfCam> m_pxCamera;
    VZ_SceneCamera m_xCamera;
    int m_iUnits = 0;
    float m_fFieldOfView = 0.0f;
    bool m_bDrawBar = true;  // the bar stands for a human's turn
};

// Pixels of the player panel's grey inside its place at the top left.
int PanelPixels(const std::vector<DWORD>& pixels)
{
    int grey = 0;
    for (UINT y = 12; y < 70; ++y)
        for (UINT x = 80; x < 160; ++x)
            if ((pixels[y * kWidth + x] & 0xFFFFFF) == 0xC0C0C0) ++grey;
    return grey;
}

// Pixels of the message lines' white text in the band round the screen's middle where they
// stand.
int MessagePixels(const std::vector<DWORD>& pixels)
{
    int white = 0;
    for (UINT y = kHeight / 2; y < kHeight / 2 + 80; ++y)
        for (UINT x = kWidth / 4; x < kWidth * 3 / 4; ++x) {
            const DWORD p = pixels[y * kWidth + x];
            if (((p >> 16) & 0xFF) > 170 && ((p >> 8) & 0xFF) > 170 && (p & 0xFF) > 170) ++white;
        }
    return white;
}

// The panel, like the bar and the mini map, stands for a human's turn only: while the computer
// takes its turn (the round leaves the HUD's shown flag clear) the screen has the world, the
// meter and the message lines, here the hole's caption at its first address; no panel at any
// stage of its turn, nor between turns.
TEST_F(HUDShowFrames, TheComputersTurnShowsNoPanelOnlyTheMessageLines)
{
    VZ_Clubs::InitCarryTables();
    m_pxGolfer->SetName(u"Sam");
    m_pxGolfer->Profile.Personal.Type = VZ_Golfer::kTypeComputer;
    m_xRound.picture = nullptr;
    LineUp(m_vTee, m_vTee + m_vDir * 100.0f, true, 3.5f, 1.7f);
    SelectClub(VZ_Golfer::kClubDriver);
    m_pxHUD->ClearFlags(VZ_HUD::kFlagShown | VZ_HUD::kFlagMiniMap);
    m_pxHUD->SetHoleCaption();
    m_bDrawBar = false;
    for (const int phase : {VZ_HUDRound::kPhaseLineUpShot, VZ_HUDRound::kPhaseAddressBall,
                            VZ_HUDRound::kPhaseAnimateTakingShot, VZ_HUDRound::kPhaseOther}) {
        m_xRound.phase = phase;
        Draw(phase == VZ_HUDRound::kPhaseLineUpShot ? "computer_turn" : "between_turns");
        const std::vector<DWORD> pixels = RenderTest::ReadBackBuffer(real);
        EXPECT_EQ(PanelPixels(pixels), 0) << "phase " << phase;
        EXPECT_GT(MessagePixels(pixels), 200) << "phase " << phase << ": the hole's caption";
    }
    // A human's turn once the round shows it: the panel is back.
    m_xRound.phase = VZ_HUDRound::kPhaseLineUpShot;
    m_pxGolfer->Profile.Personal.Type = VZ_Golfer::kTypeHuman;
    Draw("between_turns");
    EXPECT_EQ(PanelPixels(RenderTest::ReadBackBuffer(real)), 0) << "a human's turn not yet shown";
    m_pxHUD->SetFlags(VZ_HUD::kFlagShown);
    Draw("human_turn");
    EXPECT_GT(PanelPixels(RenderTest::ReadBackBuffer(real)), 1000) << "a human's turn shown";
}

// The mini map's picture rendered ahead (behind a round's loading screen) is what the hole's
// start shows, without rendering it again, unless the hole, its pin or the device changed in
// between; a second start of the same hole (a restart) renders it again.
TEST_F(HUDShowFrames, TheHolesStartTakesTheMiniMapRenderedAheadWhileItStillHolds)
{
    VZ_UI_HudMiniMap& map = m_pxHUD->GetShow().miniMap;
    const int hole = m_pxHole->m_iNumber, pin = m_pxHole->m_iCurrentPin;
    const struct {
        const char* between;
        std::function<void()> change;
        bool rendered;
    } cases[] = {
        {"nothing", [] {}, false},
        {"a device reset",
         [&] {
             m_pxHUD->InvalidateDeviceObjects();
             m_pxHUD->RestoreDeviceObjects();
         },
         true},
        {"another hole", [&] { m_xCourse.SetCurrentHole(hole + 1); }, true},
        {"no current pin", [&] { m_pxHole->m_iCurrentPin = -1; }, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.between);
        m_xCourse.SetCurrentHole(hole);
        m_pxHole->m_iCurrentPin = pin;
        m_pxHUD->RenderMiniMapAhead();
        ASSERT_NE(map.GetFlags() & VZ_UI_HudMiniMap::kBuilt, 0u);
        const IDirect3DTexture9* picture = map.GetTexture();
        c.change();
        const int before = VZ_UI_HudMiniMap::GetRenders();
        m_pxHUD->RenderMiniMap();
        EXPECT_EQ(VZ_UI_HudMiniMap::GetRenders() - before, c.rendered ? 1 : 0);
        if (!c.rendered) {
            EXPECT_EQ(map.GetTexture(), picture);
            EXPECT_NE(map.GetFlags() & VZ_UI_HudMiniMap::kBuilt, 0u);
        }
        // The same hole begun again renders its picture again.
        m_xCourse.SetCurrentHole(hole);
        m_pxHole->m_iCurrentPin = pin;
        const int again = VZ_UI_HudMiniMap::GetRenders();
        m_pxHUD->RenderMiniMap();
        EXPECT_EQ(VZ_UI_HudMiniMap::GetRenders() - again, 1);
    }
}

// The mini map's picture rendered ahead takes long (shadows, ground, water, trees, the shade
// outside the hole, the copy): it pauses between its parts for the loading screen, each time
// outside any scene with the back buffer as the target, and a loading frame drawn there (the back
// buffer, its depth and stencil cleared, the render states left as a frame of the interface
// leaves them) does not change the picture: the same, pixel for pixel, as drawn without pauses.
TEST_F(HUDShowFrames, TheMiniMapRenderedAheadPausesForTheLoadingScreen)
{
    VZ_UI_HudMiniMap& map = m_pxHUD->GetShow().miniMap;
    const auto picture = [&] { return Platform::Test::ReadTexturePixels(real, map.GetTexture()); };
    m_pxHUD->RenderMiniMapAhead();
    ASSERT_NE(map.GetFlags() & VZ_UI_HudMiniMap::kBuilt, 0u);
    const std::vector<DWORD> plain = picture();
    ASSERT_FALSE(plain.empty());

    int pauses = 0, drawable = 0;
    m_pxHUD->RenderMiniMapAhead([&] {
        ++pauses;
        IDirect3DSurface9 *target = nullptr, *back = nullptr;
        real->GetRenderTarget(0, &target);
        real->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &back);
        if (target != nullptr && target == back && SUCCEEDED(real->BeginScene())) {
            ++drawable;
            const DWORD stencil = VZ_Rendering::GetDepthStencilDesc().Format == D3DFMT_D24S8 ? D3DCLEAR_STENCIL : 0;
            real->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER | stencil, 0xffff00ffu, 0.0f, 1);
            VZ_Rendering::SetZEnable(FALSE);
            VZ_Rendering::SetBlendMode(1);
            VZ_Rendering::SetCullMode(D3DCULL_NONE);
            real->EndScene();
        }
        if (target) target->Release();
        if (back) back->Release();
    });
    ASSERT_NE(map.GetFlags() & VZ_UI_HudMiniMap::kBuilt, 0u);
    // Before the scene, after the shadow maps, before the trees, before the shade and before the
    // copy.
    EXPECT_EQ(pauses, VZ_Rendering::GetDepthStencilDesc().Format == D3DFMT_D24S8 ? 5 : 4);
    EXPECT_EQ(drawable, pauses) << "paused inside a scene or with another target";
    const std::vector<DWORD> paused = picture();
    ASSERT_EQ(paused.size(), plain.size());
    int differing = 0;
    for (size_t i = 0; i < plain.size(); ++i) differing += (paused[i] & 0x00ffffffu) != (plain[i] & 0x00ffffffu);
    EXPECT_EQ(differing, 0) << "of " << plain.size() << " pixels";
}

TEST_F(HUDShowFrames, TheFirstTeeAPuttAnApproachTheSwingPanelAndAResult)
{
    VZ_Clubs::InitCarryTables();
    ASSERT_NE(m_pxHUD->GetShow().marker, nullptr) << "the marker model";
    // The effect loads between the HUD's two log lines.
    EXPECT_TRUE(m_pxHUD->GetShow().effectLoaded);
    EXPECT_NE(m_sCreationLog.find("HUD: Loading FX\nHUD: Done\n"), std::string::npos) << m_sCreationLog;
    // The first tee with a driver: the hole's caption, the marker down the fairway.
    LineUp(m_vTee, m_vTee + m_vDir * 100.0f, true, 3.5f, 1.7f);
    SelectClub(VZ_Golfer::kClubDriver);
    m_pxHUD->SetHoleCaption();
    m_pxHUD->RenderMiniMap();
    VZ_UI_HudMiniMap& map = m_pxHUD->GetShow().miniMap;
    ASSERT_NE(map.GetFlags() & VZ_UI_HudMiniMap::kBuilt, 0u);
    Draw("first_tee");
    // A drive's length down the fairway, past the pond.
    const float drive = m_pxHUD->GetPredictedDistance();
    EXPECT_GT(drive, 180.0f);
    EXPECT_LT(drive, 280.0f);
    VZ_Vector3 aimPoint;
    m_pxHUD->GetAimPoint(&aimPoint);
    EXPECT_FALSE(VZ_GolfBall::IsInWater(aimPoint, nullptr)) << aimPoint.x << "," << aimPoint.z;
    // Tee to pin points up the map, and the picture's camera shows the pin where its marker is.
    const VZ_Vector3 pin = m_pxHole->GetPinPosition();
    const VZ_Vector2 pinOnMap = map.WorldToMap(pin);
    const VZ_Vector2 teeToPin =
        map.WorldToMap(m_pxHole->AveragePinPosition()) - map.WorldToMap(m_pxHole->AverageTeePosition());
    EXPECT_LT(teeToPin.y, -100.0f);
    EXPECT_NEAR(teeToPin.x, 0.0f, 0.5f);
    ASSERT_TRUE(map.BuildMapView());
    D3DXVECTOR4 clip;
    const D3DXVECTOR3 at(pin.x, pin.y, pin.z);
    D3DXVec3Transform(&clip, &at, &GetSceneCamera().xViewProjection);
    EXPECT_NEAR(map.x + map.w * (clip.x / clip.w + 1.0f) * 0.5f, pinOnMap.x, 3.0f);
    EXPECT_NEAR(map.y + map.h * (1.0f - clip.y / clip.w) * 0.5f, pinOnMap.y, 3.0f);
    // A left-hander's map stands at the left edge.
    map.Place(kWidth, kHeight, true);
    EXPECT_FLOAT_EQ(map.x, kWidth * 0.009765625f);
    EXPECT_TRUE(m_pxHUD->VIsAimMarkerOnScreen());

    // A putt from 6 m with the slope grid round the ball.
    VZ_Vector3 away = m_vDir * -6.0f;
    VZ_Vector3 putt = pin + away;
    putt.y = Ground(putt.x, putt.z);
    m_pxHUD->ClearFlags(VZ_HUD::kFlagMessages);
    m_pxHUD->SetFlags(VZ_HUD::kFlagGridsOn);
    LineUp(putt, pin, false, 3.0f, 1.6f);
    SelectClub(VZ_Golfer::kClubPutter);
    Draw("putt_grid");
    EXPECT_NE(m_pxHUD->GetFlags() & VZ_HUD::kFlagGridsPlaced, 0u);

    // Far from the green with an iron: the coarse grid where the shot comes down and the fine
    // grid under the ball.
    VZ_Vector3 approach = pin + m_vDir * 60.0f;  // beyond the green, playing back to it
    approach.y = Ground(approach.x, approach.z);
    LineUp(approach, pin, false, 5.0f, 1.6f);
    SelectClub(VZ_Golfer::kClubSandWedge);
    // The pointer over the map, short of the green: the lines from the ball and the pin.
    const VZ_Vector2 spot = map.WorldToMap(pin - m_vDir * 40.0f + VZ_Vector3(m_vDir.z, 0.0f, -m_vDir.x) * 15.0f);
    GetUICursor().uiX = spot.x;
    GetUICursor().uiY = spot.y;
    map.VUpdate();
    Draw("approach_grids");

    // After a drive: the swing panel in place at the bottom right and the result message.
    m_pxHUD->ClearFlags(VZ_HUD::kFlagGridsOn);
    m_xRound.phase = VZ_HUDRound::kPhaseOther;
    VZ_Vector3 rest = m_vTee + m_vDir * 205.0f;
    rest.y = Ground(rest.x, rest.z);
    LineUp(rest, pin, false, 3.5f, 1.7f);
    m_pxGolfer->GetBall()->LastHitFrom = m_vTee;
    SelectClub(VZ_Golfer::kClubDriver);
    m_pxHUD->SetLastSwing(0.97f, 46.5f, 68.4f);
    VZ_UI_HudSwingInfo& panel = m_pxHUD->GetShow().swingInfo;
    panel.Show();
    panel.UpdateSlide(0.8f, 0.0f, kWidth);  // slid in: the panel's own left edge from its next draw
    m_pxHUD->BuildResultMessage();
    EXPECT_NE(std::u16string(m_pxHUD->GetMessageLine1()).find(u"To Go"), std::u16string::npos);
    Draw("swing_panel_result");
}

// A building beside the first hole's approach: the hut three times its size, turned to the hole.
class HUDMiniMapObjects : public HUDShowFrames {
protected:
    void PlaceObjects() override
    {
        const VZ_Hole* hole = m_xCourse.FindHole(1);
        ASSERT_NE(hole, nullptr);
        const VZ_Vector3 tee = hole->AverageTeePosition(), pin = hole->AveragePinPosition();
        VZ_Vector3 along = pin - tee;
        along.y = 0.0f;
        along.Normalise();
        VZ_Vector3 at = tee + (pin - tee) * 0.75f + VZ_Vector3(along.z, 0.0f, -along.x) * 25.0f;
        at.y = m_xCourse.GetTerrain()->GetHeight(at.x, at.z) - 0.2f;
        const std::u16string folder = Platform::ToUtf16(std::string(VZ_GAME_DIR) + "/Objects");
        VZ_Model* model = m_xModels.GetInFolder(u"Hut.VQ2", folder.c_str(), 0);
        ASSERT_NE(model, nullptr);
        m_pxBuilding = new VZ_Obj3D(m_xCourse.GetRegistry(), at, model, u"Hut.VQ2");
        m_pxBuilding->SetUniformScale(3.0f);
        m_pxBuilding->SetRotation(VZ_Vector3(0.0f, std::atan2(along.x, along.z), 0.0f));
        // The objects' draw distance of a short setting: the map's eye, a kilometre up, is
        // farther than that from everything.
        m_fDrawDistance = PlacedServices().GetObjectDrawDistance();
        PlacedServices().SetObjectDrawDistance(250.0f);
    }

    void TearDown() override
    {
        PlacedServices().SetObjectDrawDistance(m_fDrawDistance);
        HUDShowFrames::TearDown();
    }

    VZ_Obj3D* m_pxBuilding = nullptr;  // the course's
    float m_fDrawDistance = PlacedServices().GetObjectDrawDistance();
};

// The placed objects stand on the mini map over the ground, however far its eye a kilometre up
// is from them: the building's place in the picture has pixels brighter than the ground there
// without it (its shadow alone could only darken the ground). The picture is kept for eyes, and
// the HUD showing it.
TEST_F(HUDMiniMapObjects, TheMiniMapShowsAPlacedBuildingOverTheGround)
{
    VZ_UI_HudMiniMap& map = m_pxHUD->GetShow().miniMap;
    const auto picture = [&] {
        m_pxHUD->RenderMiniMap();
        EXPECT_NE(map.GetFlags() & VZ_UI_HudMiniMap::kBuilt, 0u);
        return Platform::Test::ReadTexturePixels(real, map.GetTexture());
    };
    m_pxBuilding->AddFlags(VZ_ENTITY_HIDDEN);
    const std::vector<DWORD> ground = picture();
    m_pxBuilding->ClearFlags(VZ_ENTITY_HIDDEN);
    const std::vector<DWORD> built = picture();
    ASSERT_EQ(ground.size(), static_cast<size_t>(VZ_UI_HudMiniMap::kTextureSize * VZ_UI_HudMiniMap::kTextureSize));
    ASSERT_EQ(built.size(), ground.size());
    EXPECT_EQ(D3DXSaveTextureToFileW(
                  Platform::ToUtf16(TestSupport::FramesFolder() + "/hud_show_minimap_building_picture.png").c_str(),
                  D3DXIFF_PNG, map.GetTexture(), nullptr),
              D3D_OK);

    // The building's box in the picture, through the map's view.
    ASSERT_TRUE(map.BuildMapView());
    const VZ_AABB& box = m_pxBuilding->GetBounds();
    const float size = static_cast<float>(VZ_UI_HudMiniMap::kTextureSize);
    float left = size, right = 0.0f, top = size, bottom = 0.0f;
    for (int i = 0; i < 8; ++i) {
        const D3DXVECTOR3 corner((i & 1) ? box.m_vMax.x : box.m_vMin.x, (i & 2) ? box.m_vMax.y : box.m_vMin.y,
                                 (i & 4) ? box.m_vMax.z : box.m_vMin.z);
        D3DXVECTOR4 clip;
        D3DXVec3Transform(&clip, &corner, &GetSceneCamera().xViewProjection);
        const float u = (clip.x / clip.w + 1.0f) * 0.5f * size, v = (1.0f - clip.y / clip.w) * 0.5f * size;
        left = std::min(left, u), right = std::max(right, u), top = std::min(top, v), bottom = std::max(bottom, v);
    }
    ASSERT_GT(left, 0.0f);
    ASSERT_LT(right, size);
    ASSERT_GT(top, 0.0f);
    ASSERT_LT(bottom, size);
    const int n = static_cast<int>(VZ_UI_HudMiniMap::kTextureSize);
    int inside = 0, brighter = 0;
    for (int y = static_cast<int>(top); y <= static_cast<int>(bottom); ++y)
        for (int x = static_cast<int>(left); x <= static_cast<int>(right); ++x) {
            const size_t i = static_cast<size_t>(y * n) + static_cast<size_t>(x);
            ++inside;
            for (int shift = 0; shift < 24; shift += 8)
                if (static_cast<int>((built[i] >> shift) & 0xFF) > static_cast<int>((ground[i] >> shift) & 0xFF) + 24) {
                    ++brighter;
                    break;
                }
        }
    EXPECT_GT(brighter, inside / 4) << "of " << inside << " pixels round the building";
    // Nowhere else does the picture change but in the building's shadow, beside it.
    int elsewhere = 0;
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            const bool near = x > left - 40 && x < right + 40 && y > top - 40 && y < bottom + 40;
            const size_t i = static_cast<size_t>(y * n) + static_cast<size_t>(x);
            elsewhere += !near && (built[i] & 0xFFFFFFu) != (ground[i] & 0xFFFFFFu);
        }
    EXPECT_EQ(elsewhere, 0);

    LineUp(m_vTee, m_vTee + m_vDir * 100.0f, true, 3.5f, 1.7f);
    SelectClub(VZ_Golfer::kClubDriver);
    Draw("minimap_building");
}

}  // namespace
}  // namespace VZR
