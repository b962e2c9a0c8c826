// A putt holed on the published sample course's first green, drawn headless: the ball rests on
// the cup's bottom and is drawn there, below the green, from near and from far. The frames
// (build/frames/holed_ball_near.png, holed_ball_far.png) show the cup with the ball in it from
// just above, and the green from the far end of a long lens.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "course/VZ_CourseTestSupport.h"
#include "course/VZ_Cup.h"
#include "golfphysics/VZ_GolfBall.h"
#include "golfphysics/VZ_Pin.h"
#include "golfphysics/VZ_PlayFrameSupport.h"
#include "golfphysics/VZ_PlayLayer.h"
#include "golfphysics/VZ_PlayTestSupport.h"
#include "physics/VZ_Environment.h"
#include "physics/VZ_PhysicsTestSupport.h"
#include "physics/VZ_PhysicsWorld.h"
#include "platform/VZPlatformText.h"
#include "render/VZ_RenderTestSupport.h"
#include "render/VZ_Rendering.h"
#include "render/VZ_SceneView.h"
#include "terrain/VZ_QTNode.h"

namespace VZR {
namespace {
constexpr UINT kWidth = 800, kHeight = 600;

// Where the point shows on the screen, in pixels.
VZ_Vector3 OnScreen(const VZ_SceneCamera& xCamera, const VZ_Vector3& p)
{
    D3DXVECTOR3 vClip;
    const D3DXVECTOR3 vWorld(p.x, p.y, p.z);
    D3DXVec3TransformCoord(&vClip, &vWorld, &xCamera.xViewProjection);
    return VZ_Vector3((vClip.x * 0.5f + 0.5f) * kWidth, (0.5f - vClip.y * 0.5f) * kHeight, vClip.z);
}

class HoledBallFrame : public PlayTest::FrameFixture {
protected:
    void SetUp() override
    {
        if (!SetUpFrames(kWidth, kHeight, "holed_ball_frame")) GTEST_SKIP() << "no headless device";
        UseCupAndPinModels();
        VZ_GolfBall::SetSharedModels(Object(u"BALL.VQ2"), nullptr);
        const std::u16string sCourse = Platform::ToUtf16(VZ_SAMPLE_PUBLISHED);
        ASSERT_EQ(m_xCourse.LoadFile(sCourse.c_str(), COURSE_KIND_PUBLISHED, false), CourseLoadResult::Ok);
        ASSERT_TRUE(m_xSky.Initialise(m_xTextures, m_xModels, 12.0f));
    }
    void TearDown() override
    {
        if (real != nullptr) {
            if (VZ_PlayLayer::IsActive()) PlayTest::EndPlay(m_xCourse);
            VZ_GolfBall::SetSharedModels(nullptr, nullptr);
            m_xSky.Release();
        }
        m_xCourse.Reset();  // its placed objects hold models of the fixture's manager
        PlayTest::FrameFixture::TearDown();
    }

    // Sky, green, cup and (when given) the ball, as the round draws them.
    std::vector<DWORD> Draw(const VZ_SceneCamera& xCamera, VZ_Cup* pxCup, VZ_GolfBall* pxBall)
    {
        UseCamera(xCamera);
        VZ_PlayLayer::RenderScene(nullptr);
        real->BeginScene();
        m_xSky.DrawWithGround();
        pxCup->Render(0);
        if (pxBall) pxBall->Render(VZ_GolfBall::kRenderBall);
        real->EndScene();
        return RenderTest::ReadBackBuffer(real);
    }

    PlayTest::FrameSky m_xSky;
    CourseTest::CourseFixture m_xFixture;
    VZ_Course2 m_xCourse;
};

TEST_F(HoledBallFrame, AHoledBallIsDrawnInTheCupFromNearAndFar)
{
    PlayTest::BeginPlay(m_xCourse, 1);
    VZ_PlayLayer::SetTerrainPassEnabled(true);
    VZ_Hole* pxHole = m_xCourse.GetCurrentHole();
    ASSERT_NE(pxHole, nullptr);
    VZ_Cup* pxCup = pxHole->GetCurrentCup();
    ASSERT_NE(pxCup, nullptr);
    const VZ_Vector3 vCup = pxCup->GetPosition();  // on the green, at the hole's centre

    // A putt from a metre short, firm enough to drop.
    VZ_Environment::Get().SetDefaults();
    VZ_GolfBall xBall(nullptr, 64, 0);
    VZ_Vector3 vStart(vCup.x - 1.0f, 0.0f, vCup.z);
    vStart.y = m_xCourse.GetTerrain()->GetHeight(vStart.x, vStart.z);
    xBall.Place(1, vStart, PhysicsTest::Identity(), false);
    xBall.StrikeBall(VZ_Vector3(1.6f, 0.0f, 0.0f), VZ_Vector3(0.0f, 0.0f, 0.0f), false);
    VZ_PhysicsWorld* pxWorld = VZ_PlayLayer::GetWorld();
    for (int i = 0; i < 600 && xBall.BallInCup == 0; ++i) {
        pxWorld->Update(1.0f / 60.0f, 0);
        xBall.Update();
    }
    ASSERT_EQ(xBall.BallInCup, 1);
    const VZ_Vector3 vRest = xBall.GetRenderPosition();
    EXPECT_LT(std::hypot(vRest.x - vCup.x, vRest.z - vCup.z), VZ_Cup::kScaleXZ - VZ_GolfBall::kRadius + 0.005f);
    EXPECT_LT(vRest.y + VZ_GolfBall::kRadius, vCup.y - 0.05f) << "down on the cup's bottom";

    // The pixels the ball changes, and those of them outside the cup's opening as the camera
    // shows it (a pixel's slack round its edge).
    struct Seen {
        size_t changed = 0, outside = 0;
    };
    auto Look = [&](const VZ_SceneCamera& xCamera, const char* pszFrame) {
        const std::vector<DWORD> xEmpty = Draw(xCamera, pxCup, nullptr);
        const std::vector<DWORD> xHoled = Draw(xCamera, pxCup, &xBall);
        if (pszFrame) SaveFrame(pszFrame);
        const VZ_Vector3 vCentre = OnScreen(xCamera, vCup);
        float fOpening = 0.0f;
        for (int k = 0; k < 16; ++k) {
            const float a = 6.2831853f * static_cast<float>(k) / 16.0f;
            const VZ_Vector3 vEdge = OnScreen(
                xCamera, vCup + VZ_Vector3(VZ_Cup::kScaleXZ * std::cos(a), 0.0f, VZ_Cup::kScaleXZ * std::sin(a)));
            fOpening = std::max(fOpening, std::hypot(vEdge.x - vCentre.x, vEdge.y - vCentre.y));
        }
        Seen seen;
        for (size_t i = 0; i < xHoled.size(); ++i) {
            if (xHoled[i] == xEmpty[i]) continue;
            ++seen.changed;
            const float x = static_cast<float>(i % kWidth) + 0.5f, y = static_cast<float>(i / kWidth) + 0.5f;
            if (std::hypot(x - vCentre.x, y - vCentre.y) > fOpening + 1.5f) ++seen.outside;
        }
        return seen;
    };

    // From just above the hole the ball shows in the cup, and only there.
    const Seen near =
        Look(VZ_SceneCamera::LookAt(vCup + VZ_Vector3(-0.12f, 0.45f, -0.05f), vCup, 0.8f, Aspect(), 0.02f, 3000.0f),
             "holed_ball_near.png");
    EXPECT_GT(near.changed, 100u) << "the ball shows in the cup";
    EXPECT_EQ(near.outside, 0u);

    // From a golfer's eye beside the hole to the far end of the green seen through a long lens:
    // nothing of the ball shows outside the cup's opening, where a ball grown for the distance
    // rose out of the cup onto the green beside it (some thirty pixels at 120 m). From afar the
    // opening is a pixel or two across, and the ground's coarser cut there lets a pixel of the
    // ball on the bottom show just beside it.
    struct View {
        float fBack, fUp, fFov;
        const char* pszFrame;
    };
    const View views[] = {{4.0f, 1.6f, 0.8f, nullptr},
                          {15.0f, 4.0f, 0.8f, nullptr},
                          {60.0f, 15.0f, 0.3f, nullptr},
                          {120.0f, 30.0f, 0.2f, "holed_ball_far.png"}};
    for (const View& v : views) {
        const Seen seen = Look(VZ_SceneCamera::LookAt(vCup + VZ_Vector3(-v.fBack, v.fUp, -0.3f * v.fBack), vCup, v.fFov,
                                                      Aspect(), 0.5f, 3000.0f),
                               v.pszFrame);
        EXPECT_LE(seen.outside, 2u) << "from " << v.fBack << " m, of " << seen.changed << " pixels";
    }
}
}  // namespace
}  // namespace VZR
