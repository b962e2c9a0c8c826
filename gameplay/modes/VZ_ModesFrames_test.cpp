// The other ways to play as a player sees them, drawn headless on the sample course: the
// nearest-the-pin marker standing at the best ball, seen from the tee, and a chipping range
// with its balls round the green and the marks of earlier chips, and network play's leaderboard
// over another golfer's line-up; and the round's own ball pass, which shades the ground round
// the current ball. Saved as modes_nearest_pin_marker.png, modes_chipping_practice.png,
// modes_network_leaderboard.png and round_current_ball_marker.png in the frames folder.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <set>

#include "VZSkinChallengeMarker.h"
#include "course/VZ_CourseTestSupport.h"
#include "course/VZ_Cup.h"
#include "course/VZ_Hole.h"
#include "gameplay/VZ_CourseRoundWorld.h"
#include "gameplay/Zorvik2GameModeController.h"
#include "gameplay/modes/VZ_ChallengeResults.h"
#include "gameplay/modes/VZ_PracticeSpots.h"
#include "golfphysics/VZ_GolfBall.h"
#include "golfphysics/VZ_Pin.h"
#include "golfphysics/VZ_PlayFrameSupport.h"
#include "golfphysics/VZ_PlayLayer.h"
#include "golfphysics/VZ_PlayTestSupport.h"
#include "platform/VZPlatformText.h"
#include "platform/d3dx/VZD3DXTexture.h"
#include "render/VZ_Model.h"
#include "render/VZ_Render2DObjects.h"
#include "render/VZ_RenderInstance.h"
#include "render/VZ_Rendering.h"
#include "render/VZ_SceneView.h"
#include "round/golfers/VZ_Golfer.h"
#include "round/setup/VZ_GameModeDataVariants.h"
#include "play/hud/VZ_UI_HudNetLeaderboard.h"
#include "resources/VZ_TestLanguage.h"
#include "ui/widgets/VZ_UI_GameSkin.h"
#include "ui/core/VZ_UI_Manager.h"
#include "ui/core/VZ_UI_Screen.h"
#include "ui/core/VZ_UI_SkinHooks.h"
#include "render/VZ_RenderingText.h"
#include "terrain/VZ_QTNode.h"

namespace VZR {
namespace {
constexpr UINT kWidth = 960, kHeight = 600;

class ModesFrame : public PlayTest::FrameFixture {
protected:
    void SetUp() override
    {
        if (!SetUpFrames(kWidth, kHeight, "modes_frames")) GTEST_SKIP() << "no headless device";
        UseCupAndPinModels();
        VZ_GolfBall::SetSharedModels(Object(u"BALL.VQ2"), Object(u"UnitCyl.VQ2"));
        ASSERT_EQ(m_xCourse.LoadFile(Platform::ToUtf16(VZ_SAMPLE_COURSE).c_str(), COURSE_KIND_EDITOR, false),
                  CourseLoadResult::Ok);
        ASSERT_TRUE(m_xSky.Initialise(m_xTextures, m_xModels, 15.0f, u"Clouds_Clear01.png"));
        g_xRender2DObjects.RestoreDeviceObjects();  // the pictures' vertex and index buffers
    }
    void TearDown() override
    {
        if (real != nullptr) {
            m_xMarker.reset();
            g_xRender2DObjects.InvalidateDeviceObjects();
            for (auto& g : m_xGolfers) g->DeleteBall();
            if (VZ_PlayLayer::IsActive()) PlayTest::EndPlay(m_xCourse);
            m_xSky.Release();
            VZ_GolfBall::SetSharedModels(nullptr, nullptr);
        }
        m_xCourse.Reset();
        PlayTest::FrameFixture::TearDown();
    }

    // The challenge marker's picture as the art tool draws it, as a texture of the manager.
    VZ_Texture* MarkerTexture()
    {
        const SkinArt::Canvas xArt = SkinArt::DrawChallengeMarker();
        IDirect3DTexture9* pxTexture = nullptr;
        if (D3DXCreateTexture(real, xArt.Width(), xArt.Height(), 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &pxTexture) !=
            D3D_OK)
            return nullptr;
        D3DLOCKED_RECT xLocked{};
        if (pxTexture->LockRect(0, &xLocked, nullptr, 0) == D3D_OK) {
            for (int y = 0; y < xArt.Height(); ++y)
                std::memcpy(static_cast<BYTE*>(xLocked.pBits) + y * xLocked.Pitch, &xArt.Pixels()[y * xArt.Width()],
                            xArt.Width() * 4);
            pxTexture->UnlockRect(0);
        }
        return m_xTextures.AddExisting(pxTexture);
    }

    float Ground(float x, float z) const { return m_xCourse.GetTerrain()->GetHeight(x, z); }

    VZ_Golfer* AddBall(const VZ_Vector3& vAt)
    {
        m_xGolfers.push_back(std::make_unique<VZ_Golfer>(VZ_Golfer::kTypeHuman));
        VZ_Golfer* g = m_xGolfers.back().get();
        g->CreateBall(m_xCourse.GetRegistry());
        g->GetBall()->Place(static_cast<INT>(VZ_BallPlacement::OnGround), vAt, VZ_Matrix::Identity(m_xIdentity), false);
        return g;
    }

    // Sky, ground, the flagstick, the balls, then the pictures queued for the frame.
    void Draw(const VZ_SceneCamera& xCamera, VZ_Pin* pxPin)
    {
        UseCamera(xCamera);
        VZ_PlayLayer::RenderScene(nullptr);
        real->BeginScene();
        ClearDevice(D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER | D3DCLEAR_STENCIL, 0xFF86B4E4, 1.0f, 0);
        UseCamera(xCamera);
        m_xSky.DrawWithGround(false);
        VZ_Rendering::SetCullMode(D3DCULL_CCW);
        if (pxPin) pxPin->Render(0);
        for (auto& g : m_xGolfers) g->GetBall()->Render(0);
        for (const VZ_Vector3& v : m_xMarks) DrawMark(v);
        if (m_xMarker) m_xMarker->Render(0);
        g_xRender2DObjects.Render();
        if (m_pxOverlay) m_pxOverlay->VDraw(0, kOverlayLayer);
        VZ_Rendering::FlushQuads();
        real->EndScene();
    }

    static constexpr int kOverlayLayer = 20;
    VZ_UI_Item* m_pxOverlay = nullptr;  // an interface panel drawn over the scene

    // Where an earlier chip came to rest: the ball's marker model, a flat disc on the ground.
    void DrawMark(const VZ_Vector3& v)
    {
        if (!m_pxMarkModel) m_pxMarkModel = Object(u"UnitCyl.VQ2");
        if (!m_pxMarkModel) return;
        VZ_RenderInstance xInstance;
        VZ_Matrix xScale, xMove;
        VZ_Matrix::Scaling(xScale, 0.15f, 0.01f, 0.15f);
        VZ_Matrix::Translation(xMove, v.x, v.y + 0.005f, v.z);
        xInstance.xWorld = xScale * xMove;
        xInstance.xPosition = v;
        xInstance.xScale = VZ_Vector3(0.15f, 0.01f, 0.15f);
        xInstance.dwFlags |= kInstanceExplicitMatrix;
        m_pxMarkModel->Render(xInstance);
    }

    PlayTest::FrameSky m_xSky;
    CourseTest::CourseFixture m_xFixture;
    VZ_Course2 m_xCourse;
    VZ_Matrix m_xIdentity;
    std::vector<std::unique_ptr<VZ_Golfer>> m_xGolfers;
    std::vector<VZ_Vector3> m_xMarks;
    std::unique_ptr<VZ_ChallengeMarker> m_xMarker;
    VZ_Model* m_pxMarkModel = nullptr;  // the fixture's model manager owns it
};

TEST_F(ModesFrame, NearestThePinMarkerAtTheBestBallSeenFromTheTee)
{
    // The challenge's hole: the course's first par 3, as its play state chooses.
    int iHole = 1;
    for (const auto& h : m_xCourse.GetHoles())
        if (h->m_iNumber > 0 && VZ_BaseGameModeData::ResolvePar(h->m_iPar, h->GetLength(1)) == 3) {
            iHole = h->m_iNumber;
            break;
        }
    PlayTest::BeginPlay(m_xCourse, iHole);
    VZ_Hole* pxHole = m_xCourse.GetCurrentHole();
    ASSERT_NE(pxHole, nullptr);
    auto* pxPin = static_cast<VZ_Pin*>(pxHole->m_xPins[static_cast<size_t>(pxHole->m_iCurrentPin)].pxPin);
    const VZ_Vector3 vPin = pxHole->GetPinPosition();
    const std::vector<VZ_Vector3> xGuide = pxHole->GetGuidePoints(&pxHole->m_xTees.front());
    ASSERT_GE(xGuide.size(), 2u);
    VZ_Vector3 vDir = xGuide.back() - xGuide.front();
    vDir.y = 0.0f;
    vDir.Normalise();
    // The best ball: 4 m short of the pin and 3 m right of the line.
    const VZ_Vector3 vSide(vDir.z, 0.0f, -vDir.x);
    VZ_Vector3 vBest = vPin - vDir * 4.0f + vSide * 3.0f;
    vBest.y = Ground(vBest.x, vBest.z);
    AddBall(vBest);

    VZ_ChallengeData xData;
    VZ_ChallengeResultList xResults;
    StoreChallengeResult(VZ_ChallengeResult{iHole, m_xGolfers.front().get(), vBest, 5.0f}, xResults);
    m_xMarker = std::make_unique<VZ_ChallengeMarker>(m_xCourse.GetRegistry(), MarkerTexture());
    m_xMarker->SetSource(VZ_ChallengeMarker::Source{&xData, {&xResults, nullptr}, nullptr});
    m_xMarker->Refresh(m_xGolfers.front().get(), iHole);
    ASSERT_TRUE(m_xMarker->IsShown());

    VZ_Vector3 vEye = xGuide.front() - vDir * 1.5f;
    vEye.y = Ground(vEye.x, vEye.z) + 1.7f;
    const VZ_Vector3 vLook(vPin.x, Ground(vPin.x, vPin.z) + 1.0f, vPin.z);
    const VZ_SceneCamera xCamera = VZ_SceneCamera::LookAt(vEye, vLook, 0.6f, Aspect(), 0.2f, 3000.0f);
    Draw(xCamera, pxPin);
    SaveFrame("modes_nearest_pin_marker.png");
    // Far from the tee the marker grows to be seen.
    const float d = (vBest - vEye).Length();
    EXPECT_GT(m_xMarker->GetScale().x, 0.5f) << d;
    EXPECT_FLOAT_EQ(m_xMarker->GetScale().x,
                    VZ_ChallengeMarker::ScaleForDistance((m_xMarker->GetPosition() - vEye).Length()));
}

TEST_F(ModesFrame, ChippingPracticeWithItsMarks)
{
    PlayTest::BeginPlay(m_xCourse, 1);
    VZ_Hole* pxHole = m_xCourse.GetCurrentHole();
    ASSERT_NE(pxHole, nullptr);
    auto* pxPin = static_cast<VZ_Pin*>(pxHole->m_xPins[static_cast<size_t>(pxHole->m_iCurrentPin)].pxPin);
    const VZ_Vector3 vPin = pxHole->GetPinPosition();
    VZ_PracticePlayData xData;
    VZ_CourseRoundWorld xWorld(m_xCourse, xData);
    // Three golfers' balls at chip spots of the range, as the practice type places them.
    for (int i = 0; i < 3; ++i) {
        const VZ_Vector3 v = PracticeSpots::ChipPosition(xWorld, vPin);
        const float d = std::hypot(v.x - vPin.x, v.z - vPin.z);
        EXPECT_TRUE((d >= 22.8f && d <= 41.2f) || xWorld.VIsInsideGreen(v)) << d;
        AddBall(v);
    }
    // Earlier chips left their marks round the flag.
    const float kMarks[][2] = {{2.5f, 1.0f}, {-1.8f, 3.2f}, {4.0f, -2.2f}, {-3.1f, -1.4f}, {0.9f, 5.1f}};
    for (const auto& m : kMarks)
        m_xMarks.push_back(VZ_Vector3(vPin.x + m[0], Ground(vPin.x + m[0], vPin.z + m[1]), vPin.z + m[1]));

    // Behind the first ball, looking at the flag.
    const VZ_Vector3 vBall = m_xGolfers.front()->GetBall()->GetPositionMetres();
    VZ_Vector3 vDir = vPin - vBall;
    vDir.y = 0.0f;
    vDir.Normalise();
    // Above and behind the first ball, as a spectator at the range sees it: the ball in the
    // foreground, the flag and the marks of earlier chips on the green.
    VZ_Vector3 vEye = vBall - vDir * 2.5f;
    vEye.y = std::max({Ground(vEye.x, vEye.z), vBall.y, 0.0f}) + 2.0f;
    const VZ_Vector3 vLook(vPin.x, Ground(vPin.x, vPin.z), vPin.z);
    Draw(VZ_SceneCamera::LookAt(vEye, vLook, 0.5f, Aspect(), 0.05f, 3000.0f), pxPin);
    SaveFrame("modes_chipping_practice.png");
}

// The round draws its balls with the ground round the current ball shaded (the ball's marker
// column marks it in the stencil); another golfer's ball gets no shade, and the balls stay bright.
TEST_F(ModesFrame, TheRoundShadesTheGroundRoundTheCurrentBallOnly)
{
    VZ_PracticePlayData xData;
    VZ_CourseRoundWorld xWorld(m_xCourse, xData);  // the balls ask it which one is current
    VZ_Golfer* apxGolfers[2] = {};
    for (int i = 0; i < 2; ++i) {
        xData.Players.push_back(std::make_unique<VZ_Golfer>(VZ_Golfer::kTypeHuman));
        apxGolfers[i] = xData.Players.back().get();
        apxGolfers[i]->CreateBall(m_xCourse.GetRegistry());
        // Resting on a flat green of height 0.
        apxGolfers[i]->GetBall()->Place(2,
                                        VZ_Vector3(0.6f * static_cast<float>(i), VZ_GolfBall::kRadius - 0.001f, 0.0f),
                                        VZ_Matrix::Identity(m_xIdentity), false);
    }
    apxGolfers[1]->ShotsTaken = 1;  // drawn too: it has played on this hole
    xData.SetCurrentGolfer(apxGolfers[0]);
    Zorvik2GameModeController ctl;
    ctl.SetModeData(&xData);

    // From 80 m the ball is drawn four times its size, and so is the shade round it.
    const VZ_Vector3 vBall = apxGolfers[0]->GetBall()->GetPositionMetres();
    const VZ_SceneCamera xCamera =
        VZ_SceneCamera::LookAt(vBall + VZ_Vector3(0.0f, 8.0f, -80.0f), vBall, 0.04f, Aspect(), 1.0f, 500.0f);
    VZ_Matrix xViewProjection;
    std::memcpy(&xViewProjection, &xCamera.xViewProjection, sizeof(xViewProjection));
    // The shading pass over the whole screen, as the marks' own pass would be without its bounds.
    const auto shadeWholeScreen = [] {
        VZ_Rendering::SetWorldIdentity();
        VZ_Rendering::DrawStencilShadowQuad();
        VZ_Rendering::SetBlendMode(0);
    };
    enum Way { kPlain, kThroughRound, kWholeScreenShade, kThroughRoundThenWholeScreenShade };
    auto draw = [&](Way eWay) {
        UseCamera(xCamera);
        real->BeginScene();
        ClearDevice(D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER | D3DCLEAR_STENCIL, 0xFF86B4E4, 1.0f, 0);
        VZ_Rendering::SetZEnable(TRUE);
        VZ_Rendering::SetZWrite(TRUE);
        DrawGreen(xViewProjection, 120.0f);
        VZ_Rendering::SetCullMode(D3DCULL_CCW);
        if (eWay == kThroughRound || eWay == kThroughRoundThenWholeScreenShade) {
            ctl.RenderGolfBalls();
            if (eWay == kThroughRoundThenWholeScreenShade) shadeWholeScreen();
        } else {
            if (eWay == kWholeScreenShade) {
                apxGolfers[0]->GetBall()->RenderBall();
                shadeWholeScreen();
            }
            for (VZ_Golfer* g : apxGolfers) g->GetBall()->Render(VZ_GolfBall::kRenderBall);
        }
        real->EndScene();
        return RenderTest::ReadBackBuffer(real);
    };
    draw(kPlain);  // the green's states settle after a first frame
    const std::vector<DWORD> xPlain = draw(kPlain);
    const std::vector<DWORD> xRound = draw(kThroughRound);
    SaveFrame("round_current_ball_marker.png");
    // The round's pass keeps to the marks' part of the screen: the same pixels as a pass over
    // the whole screen, and no mark is left for a later pass.
    const auto differing = [&xRound](const std::vector<DWORD>& xOther) {
        size_t n = 0;
        for (size_t i = 0; i < xRound.size() && i < xOther.size(); ++i) n += xRound[i] != xOther[i];
        return n + (xRound.size() > xOther.size() ? xRound.size() - xOther.size() : xOther.size() - xRound.size());
    };
    EXPECT_EQ(differing(draw(kWholeScreenShade)), 0u) << "the whole screen's shade is the same";
    EXPECT_EQ(differing(draw(kThroughRoundThenWholeScreenShade)), 0u) << "no mark is left";
    ASSERT_EQ(xPlain.size(), xRound.size());
    size_t uDarker = 0, uElsewhere = 0;
    for (size_t i = 0; i < xPlain.size(); ++i) {
        if (xPlain[i] == xRound[i]) continue;
        const long x = static_cast<long>(i % m_uWidth) - static_cast<long>(m_uWidth / 2);
        const long y = static_cast<long>(i / m_uWidth) - static_cast<long>(m_uHeight / 2);
        if (x * x + y * y > 40 * 40) ++uElsewhere;
        else if ((xRound[i] & 0xFF00) < (xPlain[i] & 0xFF00)) ++uDarker;
    }
    EXPECT_GT(uDarker, 20u) << "the ground round the current ball is shaded";
    EXPECT_EQ(uElsewhere, 0u) << "and nothing else, not round the other golfer's ball";
    const size_t uCentre = (m_uHeight / 2) * m_uWidth + m_uWidth / 2;
    EXPECT_EQ(xRound[uCentre], xPlain[uCentre]) << "the ball itself stays bright";
    for (VZ_Golfer* g : apxGolfers) g->DeleteBall();
}

// The English texts for the panels drawn over the scene.
struct English : VZ_TestLanguage {
    using VZ_TestLanguage::SetUpTestSuite;
    using VZ_TestLanguage::TearDownTestSuite;
};

class NetLeaderboardFrame : public ModesFrame {
protected:
    static void SetUpTestSuite() { English::SetUpTestSuite(); }
    static void TearDownTestSuite() { English::TearDownTestSuite(); }

    // The interface's look as the game starts it: its font and its skin.
    void SetUp() override
    {
        ModesFrame::SetUp();
        if (real == nullptr) return;
        VZ_FontDescriptor font;
        Platform::WideCopy(font.szFace, VZ_FontDescriptor::kFaceLength, u"Arial");
        font.fSize = 0.019f;
        font.iWeight = 400;
        ASSERT_EQ(VZ_Rendering::InitialiseFonts(&font, 1, 0, 0), 1);
        VZ_Rendering::GetFontTable().CreateFonts(VZ_Font2::DefaultCharacterList());
        m_bFonts = true;
        const std::u16string sAtlas = Platform::ToUtf16(std::string(VZ_UI_ART_DIR) + "/Kitparts.png");
        GetUIManager().Initialise(
            m_xTextures.Get(sAtlas.c_str(), VZ_TextureManager::kOneLevel | VZ_TextureManager::kNoAverageColour));
        VZ_UI_GameSkin::ApplyGameLayout();
        SetUISkinHooks(&m_xSkin);
    }
    void TearDown() override
    {
        SetUISkinHooks(nullptr);
        if (m_bFonts) VZ_Rendering::ReleaseFonts();
        ModesFrame::TearDown();
    }

    VZ_UI_GameSkin m_xSkin;
    bool m_bFonts = false;

    VZ_Golfer* Add(const char16_t* name, int strokes)
    {
        auto g = std::make_unique<VZ_Golfer>(VZ_Golfer::kTypeNetwork);
        g->SetName(name);
        g->ShotsTaken = strokes;
        VZ_Golfer* p = g.get();
        data.AddGolfer(std::move(g));
        return p;
    }

    VZ_NetLeaderboardView View(const VZ_Golfer* current)
    {
        VZ_NetLeaderboardView v;
        v.round = &data;
        v.current = current;
        v.hasHole = true;
        v.holeNumber = 1;
        v.par = 4;
        v.holeLength = 365.0f;
        v.holedOut = [this](const VZ_Golfer& g) { return holed.count(&g) != 0; };
        v.distanceToPin = [](const VZ_Golfer& g) { return 120.0f - 30.0f * float(g.ShotsTaken); };
        v.onGreen = [](const VZ_Golfer&) { return false; };
        v.formatDistance = [](float m, int) {
            const std::string s = std::to_string(int(std::lround(m))) + " m";
            return std::u16string(s.begin(), s.end());
        };
        return v;
    }

    VZ_NetworkPlayData data;
    std::set<const VZ_Golfer*> holed;
};

TEST_F(NetLeaderboardFrame, TheRankingTheSizeAndTheLinesOfThePanel)
{
    VZ_Golfer* a = Add(u"Ann", 2);
    VZ_Golfer* b = Add(u"Bo", 3);
    VZ_Golfer* c = Add(u"Cy", 1);
    VZ_Golfer* d = Add(u"Di", 4);
    VZ_UI_HudNetLeaderboard panel(View(a));
    panel.CollectRanking();
    // Equal score values keep the round's order.
    ASSERT_EQ(a->GetScoreValue(0), b->GetScoreValue(0));
    EXPECT_EQ(panel.GetRanking(), (std::vector<const VZ_Golfer*>{a, b, c, d}));

    panel.FitSize();
    const float H = UI::ScreenHeight();
    EXPECT_FLOAT_EQ(panel.h,
                    2.0f * (4.0f / 768.0f * H) + 20.0f / 768.0f * H + 160.0f / 768.0f * H + std::round(0.0025f * H));
    EXPECT_GE(panel.w, 175.0f / 1024.0f * UI::ScreenWidth());

    EXPECT_EQ(panel.StrokeLine(*b), u"Shot 4");
    holed.insert(b);
    EXPECT_EQ(panel.StrokeLine(*b), u"Hole Out (3)");

    // On a practice area no golfer shows a score or a stroke line.
    VZ_NetLeaderboardView practice = View(a);
    practice.holeNumber = -2;
    practice.practiceKind = 2;
    panel.SetView(practice);
    EXPECT_EQ(panel.NameLine(*a), u"Ann");
    EXPECT_EQ(panel.StrokeLine(*a), u"");
    // The header names the area in the player's language.
    const std::pair<int, DWORD> areas[] = {{1, 1000993u}, {2, 1000995u}, {3, 1000997u}, {0, 1000378u}};
    for (const auto& [kind, text] : areas) EXPECT_EQ(VZ_UI_HudNetLeaderboard::PracticeAreaText(kind), text) << kind;
}

TEST_F(NetLeaderboardFrame, OverAnotherGolfersLineUp)
{
    PlayTest::BeginPlay(m_xCourse, 1);
    VZ_Hole* pxHole = m_xCourse.GetCurrentHole();
    ASSERT_NE(pxHole, nullptr);
    auto* pxPin = static_cast<VZ_Pin*>(pxHole->m_xPins[static_cast<size_t>(pxHole->m_iCurrentPin)].pxPin);
    const VZ_Vector3 vPin = pxHole->GetPinPosition();
    const std::vector<VZ_Vector3> xGuide = pxHole->GetGuidePoints(&pxHole->m_xTees.front());
    ASSERT_GE(xGuide.size(), 2u);
    VZ_Vector3 vDir = xGuide.back() - xGuide.front();
    vDir.y = 0.0f;
    vDir.Normalise();
    // The other golfer's ball on the tee, lined up at the flag.
    VZ_Vector3 vBall = xGuide.front();
    vBall.y = Ground(vBall.x, vBall.z);
    AddBall(vBall);
    VZ_Golfer* other = Add(u"Remote Rita", 1);
    Add(u"Host Hal", 2);
    Add(u"Joiner Jo", 1);
    holed.clear();
    VZ_UI_HudNetLeaderboard panel(View(other));
    panel.VMoveTo(8.0f, 8.0f);
    m_pxOverlay = &panel;
    // Behind the ball, at eye height, looking down the hole at the flag.
    VZ_Vector3 vEye = vBall - vDir * 2.5f;
    vEye.y = vBall.y + 1.7f;
    const VZ_Vector3 vLook(vPin.x, Ground(vPin.x, vPin.z) + 1.0f, vPin.z);
    Draw(VZ_SceneCamera::LookAt(vEye, vLook, 0.6f, Aspect(), 0.05f, 3000.0f), pxPin);
    m_pxOverlay = nullptr;
    SaveFrame("modes_network_leaderboard.png");
    EXPECT_EQ(panel.GetRanking().size(), 3u);
}

}  // namespace
}  // namespace VZR
