// The mini map's projection, its size, where its distance labels go, and where a ball may be
// put from it, on the ball tests' small course.
#include "play/hud/VZ_UI_HudMiniMap.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <iterator>
#include <string>

#include "foundation/VZ_Log.h"
#include "foundation/VZ_Matrix.h"
#include "golfphysics/VZ_GolfBall.h"
#include "golfphysics/VZ_GolfBallTestSupport.h"
#include "play/hud/VZ_HUD2010.h"
#include "play/hud/VZ_HUDShow.h"
#include "platform/VZPlatformText.h"
#include "render/VZ_RenderTestSupport.h"
#include "round/golfers/VZ_Golfer.h"

namespace VZR {
namespace {

class MapRound : public VZ_HUDRound {
public:
    VZ_Golfer* GetCurrentGolfer() const override { return golfer; }
    VZ_Golfer* golfer = nullptr;
};

class MiniMapTest : public ::testing::Test {
protected:
    MapRound round;
    VZ_HUD2010 hud{round};
    VZ_UI_HudMiniMap& map = hud.GetShow().miniMap;
};

TEST_F(MiniMapTest, MapToWorldInvertsWorldToMapAtAnyTurn)
{
    const VZ_Vector3 centre(120.0f, 0.0f, -40.0f);
    for (float angle : {0.0f, 0.7f, -2.1f, 3.14159265f}) {
        map.SetProjection(angle, centre, VZ_Vector2(900.0f, 384.0f), 1.7f, -1.7f);
        EXPECT_NEAR(map.WorldToMap(centre).x, 900.0f, 1e-3f);
        EXPECT_NEAR(map.WorldToMap(centre).y, 384.0f, 1e-3f);
        for (const VZ_Vector3& p :
             {VZ_Vector3(0.0f, 3.0f, 0.0f), VZ_Vector3(250.0f, -1.0f, 80.0f), VZ_Vector3(-310.0f, 0.0f, -415.0f)}) {
            const VZ_Vector3 back = map.MapToWorld(map.WorldToMap(p));
            EXPECT_NEAR(back.x, p.x, 1e-2f) << angle;
            EXPECT_NEAR(back.z, p.z, 1e-2f) << angle;
        }
    }
    // Unturned, north is up the screen and east to the right.
    map.SetProjection(0.0f, centre, VZ_Vector2(900.0f, 384.0f), 2.0f, -2.0f);
    EXPECT_LT(map.WorldToMap(centre + VZ_Vector3(0.0f, 0.0f, 50.0f)).y, 384.0f);
    EXPECT_GT(map.WorldToMap(centre + VZ_Vector3(50.0f, 0.0f, 0.0f)).x, 900.0f);
}

TEST_F(MiniMapTest, MarkersOnTheEdgeAreInside)
{
    map.x = 100.0f, map.y = 50.0f, map.w = 150.0f, map.h = 300.0f;
    struct Case {
        float x, y;
        bool inside;
    };
    for (const Case& c : {Case{100.0f, 50.0f, true}, Case{250.0f, 350.0f, true}, Case{175.0f, 200.0f, true},
                          Case{99.9f, 200.0f, false}, Case{175.0f, 350.1f, false}})
        EXPECT_EQ(map.ContainsPoint(VZ_Vector2(c.x, c.y)), c.inside) << c.x << ", " << c.y;
}

TEST(MiniMapSize, TheLongerSideOfTheHoleMeetsItsLimit)
{
    struct Case {
        float ex, ez, w, h;
    };
    // 1024 x 768: at most 153.6 wide and 345.6 high.
    for (const Case& c : {Case{100.0f, 400.0f, 86.4f, 345.6f},      // a long hole: full height
                          Case{400.0f, 100.0f, 153.6f, 38.4f},      // across the screen: full width
                          Case{100.0f, 100.0f, 153.6f, 153.6f}}) {  // square: the width caps it
        float w = 0.0f, h = 0.0f;
        VZ_UI_HudMiniMap::FitExtent(c.ex, c.ez, 1024.0f, 768.0f, &w, &h);
        EXPECT_NEAR(w, c.w, 0.01f) << c.ex << " x " << c.ez;
        EXPECT_NEAR(h, c.h, 0.01f) << c.ex << " x " << c.ez;
    }
}

TEST(MiniMapLabels, ALabelSitsBesideItsLineByTheLineDirection)
{
    struct Case {
        VZ_Vector2 a, b, at;
    };
    const float hf = 10.0f;
    for (const Case& c : {Case{{100, 100}, {100, 200}, {103, 150}},     // pointer above: to the right
                          Case{{100, 200}, {100, 100}, {103, 150}},     // pointer below: to the right
                          Case{{200, 100}, {100, 100}, {150, 87}},      // level, pointer east: above
                          Case{{100, 100}, {200, 100}, {150, 103}}}) {  // level, pointer west: below
        const VZ_Vector2 p = VZ_UI_HudMiniMap::DistanceLabelPosition(c.a, c.b, hf);
        EXPECT_NEAR(p.x, c.at.x, 1e-3f);
        EXPECT_NEAR(p.y, c.at.y, 1e-3f);
    }
}

// A 50 x 10 label near the panel's edges (the panel from 100,100 to 240,400) moves in only as far
// as it must; one wider than the panel keeps its start inside.
TEST(MiniMapLabels, ALabelStaysInsideThePanel)
{
    struct Case {
        VZ_Vector2 at;
        float width;
        VZ_Vector2 want;
    };
    for (const Case& c : {Case{{120, 200}, 50, {120, 200}},      // inside: left alone
                          Case{{215, 200}, 50, {190, 200}},      // past the right edge (the fault)
                          Case{{230, 95}, 50, {190, 100}},       // past the top right corner
                          Case{{80, 395}, 50, {100, 390}},       // past the bottom left corner
                          Case{{150, 200}, 200, {100, 200}}}) {  // wider than the panel
        const VZ_Vector2 p = VZ_UI_HudMiniMap::KeepLabelInside(c.at, c.width, 10.0f, 100.0f, 100.0f, 240.0f, 400.0f);
        EXPECT_EQ(p.x, c.want.x) << c.at.x << "," << c.at.y;
        EXPECT_EQ(p.y, c.want.y) << c.at.x << "," << c.at.y;
    }
}

TEST_F(MiniMapTest, ABallGoesOnlyWhereItMayLieAndAimsAtThePin)
{
    GolfBallTest::Course course;
    VZ_Golfer golfer(VZ_Golfer::kTypeHuman);
    EXPECT_FALSE(map.PlaceBallAtPoint(VZ_Vector3(0.0f, 0.0f, -5.0f)));  // no golfer
    round.golfer = &golfer;
    EXPECT_FALSE(map.PlaceBallAtPoint(VZ_Vector3(0.0f, 0.0f, -5.0f)));  // no ball
    golfer.CreateBall(nullptr);
    struct Case {
        VZ_Vector3 p;
        bool valid;
    };
    for (const Case& c : {Case{{0.0f, 0.0f, -5.0f}, true},                        // the fairway
                          Case{{30.0f, 0.0f, 40.0f}, false},                      // the pond
                          Case{{GolfBallTest::kHalf + 5.0f, 0.0f, 0.0f}, false},  // off the course
                          Case{{0.0f, 0.0f, -GolfBallTest::kHalf - 5.0f}, false}})
        EXPECT_EQ(map.IsValidBallPoint(c.p), c.valid) << c.p.x << ", " << c.p.z;

    EXPECT_FALSE(map.PlaceBallAtPoint(VZ_Vector3(30.0f, 0.0f, 40.0f)));
    ASSERT_TRUE(map.PlaceBallAtPoint(VZ_Vector3(0.0f, 0.0f, -5.0f)));
    const VZ_Vector3 ball = golfer.GetBall()->GetPos();
    EXPECT_NEAR(ball.x, 0.0f, 0.01f);
    EXPECT_NEAR(ball.z, -5.0f, 0.01f);
    // Aimed at the pin (75, 0): the shot direction (sin a, 0, cos a) points there.
    const float a = hud.GetAimAngle();
    const VZ_Vector3 toPin = VZ_Vector3(75.0f, 0.0f, 5.0f) * (1.0f / std::hypot(75.0f, 5.0f));
    EXPECT_NEAR(std::sin(a), toPin.x, 1e-3f);
    EXPECT_NEAR(std::cos(a), toPin.z, 1e-3f);
    golfer.DeleteBall();
}

// A distance line to a ball off the map (the panel from 100,100 to 240,400) stops at the panel's
// edge; one wholly outside draws nothing.
TEST(MiniMapLabels, ADistanceLineStopsAtThePanelsEdge)
{
    struct Case {
        VZ_Vector2 a, b;
        bool drawn;
        float enter, leave;
    };
    for (const Case& c : {Case{{150, 50}, {150, 250}, true, 0.25f, 1.0f},   // ball above the top (the fault)
                          Case{{150, 250}, {150, 450}, true, 0.0f, 0.75f},  // past the bottom
                          Case{{50, 200}, {290, 200}, true, 50.0f / 240.0f, 190.0f / 240.0f},  // across both sides
                          Case{{120, 150}, {200, 300}, true, 0.0f, 1.0f},                      // wholly inside
                          Case{{50, 50}, {90, 500}, false, 0, 0},                              // wholly left of it
                          Case{{50, 140}, {140, 50}, false, 0, 0}}) {  // past the top left corner
        float enter = -1.0f, leave = -1.0f;
        const bool drawn = VZ_UI_HudMiniMap::ClipToRect(c.a, c.b, 100.0f, 100.0f, 240.0f, 400.0f, &enter, &leave);
        ASSERT_EQ(drawn, c.drawn) << c.a.x << "," << c.a.y;
        if (!drawn) continue;
        EXPECT_NEAR(enter, c.enter, 1e-5f) << c.a.x << "," << c.a.y;
        EXPECT_NEAR(leave, c.leave, 1e-5f) << c.a.x << "," << c.a.y;
    }
}

// The map's render target comes from the rendering engine's checked creation: a failure is logged
// under its own name, leaves the map unbuilt, and the next picture tries again.
class MiniMapTextureTest : public RenderTest::RenderingFixture {
protected:
    void SetUp() override { SetUpModule(true); }
    MapRound round;
    VZ_HUD2010 hud{round};
    VZ_UI_HudMiniMap& map = hud.GetShow().miniMap;
};

TEST_F(MiniMapTextureTest, AFailedRenderTargetIsLoggedByNameAndTriedAgain)
{
    const std::u16string folder = RenderTest::MakeTestFolder("minimap_log");
    struct Case {
        HRESULT result;
        const char* line;
    };
    for (const Case& c : {Case{E_OUTOFMEMORY, "CreateTexture failed: E_OUTOFMEMORY"},
                          Case{D3DERR_OUTOFVIDEOMEMORY, "CreateTexture failed: D3DERR_OUTOFVIDEOMEMORY"},
                          Case{D3DERR_NOTAVAILABLE, "CreateTexture failed: D3DERR_NOTAVAILABLE"},
                          Case{D3DERR_INVALIDCALL, "CreateTexture failed: D3DERR_INVALIDCALL"}}) {
        RenderTest::FailTextureCreation(device, c.result);
        ASSERT_TRUE(OpenLogFile(u"test\n", folder.c_str()));
        map.RenderMap();
        CloseLogFile();
        std::ifstream in(Platform::ToUtf8(folder) + "/LOGFILES/LOGFILE.TXT", std::ios::binary);
        const std::string log((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EXPECT_NE(log.find(c.line), std::string::npos) << log;
        EXPECT_EQ(map.GetTexture(), nullptr);
        EXPECT_EQ(map.GetFlags() & 8u, 0u);  // not built: not drawn
    }
    RenderTest::FailTextureCreation(device, S_OK);
    map.RenderMap();
    ASSERT_NE(map.GetTexture(), nullptr);
    D3DSURFACE_DESC desc{};
    ASSERT_EQ(map.GetTexture()->GetLevelDesc(0, &desc), D3D_OK);
    EXPECT_EQ(desc.Width, VZ_UI_HudMiniMap::kTextureSize);
    EXPECT_EQ(desc.Height, VZ_UI_HudMiniMap::kTextureSize);
    EXPECT_EQ(desc.Usage & D3DUSAGE_RENDERTARGET, static_cast<DWORD>(D3DUSAGE_RENDERTARGET));
    map.InvalidateDeviceObjects();  // the texture goes before the device
}

}  // namespace
}  // namespace VZR
