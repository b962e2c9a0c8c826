// The ball as drawn: its painted texture with the three logos, and the marker column that
// marks the ground round it for the round's shading pass.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "golfphysics/VZ_GolfBall.h"
#include "golfphysics/VZ_PlayFrameSupport.h"
#include "platform/VZPlatformText.h"
#include "platform/VZTestFolders.h"
#include "platform/d3d9/VZD3D9HeadlessDevice.h"
#include "platform/d3d9/VZDeviceStateCache.h"
#include "render/VZ_RenderTestSupport.h"
#include "render/VZ_Rendering.h"
#include "render/VZ_SceneLighting.h"
#include "render/VZ_SceneView.h"

namespace VZR {
namespace {
class BallFrame : public PlayTest::FrameFixture {
protected:
    void SetUp() override
    {
        if (!SetUpFrames(1024, 768, "ball_frame")) GTEST_SKIP() << "no headless device";
        VZ_GolfBall::SetSharedModels(Object(u"BALL.VQ2"), Object(u"UnitCyl.VQ2"));
        SetSceneLightDirection(VZ_Vector3(0.45f, -0.8f, -0.4f));
        SetSceneAmbientColour(0xFF707880);
    }
    void TearDown() override
    {
        VZ_GolfBall::SetSharedModels(nullptr, nullptr);
        PlayTest::FrameFixture::TearDown();
    }

    // The green and the ball from the camera; with bMarker the marker column and the shading
    // pass over the marked pixels.
    std::vector<DWORD> Draw(VZ_GolfBall& xBall, const VZ_SceneCamera& xCamera, bool bMarker, float fGreenHalf = 30.0f)
    {
        UseCamera(xCamera);
        VZ_Matrix xViewProjection;
        std::memcpy(&xViewProjection, &xCamera.xViewProjection, sizeof(xViewProjection));
        real->BeginScene();
        ClearDevice(D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER | D3DCLEAR_STENCIL, 0xFF8DB6E2, 1.0f, 0);
        VZ_Rendering::SetZEnable(TRUE);
        VZ_Rendering::SetZWrite(TRUE);
        DrawGreen(xViewProjection, fGreenHalf);
        xBall.Render(VZ_GolfBall::kRenderBall);
        if (bMarker) {
            xBall.RenderBall();
            VZ_Rendering::DrawStencilShadowQuad();
        }
        real->EndScene();
        return RenderTest::ReadBackBuffer(real);
    }
};

TEST_F(BallFrame, TheBallCarriesItsLogosAndItsMarkerShadesTheGroundRoundIt)
{
    VZ_GolfBall xBall(nullptr, 256, 0);
    ASSERT_NE(xBall.GetBallTexture(), nullptr);
    // Resting on the green's top, turned a little so that two logos face the camera.
    VZ_Matrix xTurn;
    VZ_Matrix::RotationY(xTurn, 0.5f);
    xBall.Place(2, VZ_Vector3(0.0f, 0.01f + 1.1f * VZ_GolfBall::kRadius, 0.0f), xTurn, false);
    const std::u16string sTexture = Platform::ToUtf16(TestSupport::FramesFolder() + "/ball_texture.png");
    EXPECT_EQ(D3DXSaveTextureToFileW(sTexture.c_str(), D3DXIFF_PNG, xBall.GetBallTexture(), nullptr), D3D_OK);

    // Close up from the side the logos face.
    const VZ_Vector3 vBall = xBall.GetPositionMetres();
    const VZ_SceneCamera xNear =
        VZ_SceneCamera::LookAt(vBall + VZ_Vector3(0.03f, 0.05f, -0.1f), vBall, 0.7f, Aspect(), 0.01f, 100.0f);
    const std::vector<DWORD> xWithLogos = Draw(xBall, xNear, false);
    SaveFrame("ball_logos.png");
    xBall.SetLogoTextures(0xFFFFFFFF, u"", u"", u"");
    const std::vector<DWORD> xNoLogos = Draw(xBall, xNear, false);
    EXPECT_NE(xNoLogos, xWithLogos) << "the logos show on the ball";
    // Names from a profile or a peer that leave the textures folder are not looked up.
    xBall.SetLogoTextures(0xFFFFFFFF, u"..\\Textures\\Ostrel.PNG", u"/tmp/Dravenlo.PNG", u"C:Zorvik2.PNG");
    EXPECT_EQ(Draw(xBall, xNear, false), xNoLogos);
    xBall.SetLogoTextures(0xFFFFFFFF, u"Ostrel.PNG", u"Dravenlo.PNG", u"Zorvik2.PNG");

    // From down the fairway: the shading pass darkens only the ground the column marks, round
    // the ball.
    const VZ_SceneCamera xFar =
        VZ_SceneCamera::LookAt(vBall + VZ_Vector3(0.0f, 1.6f, -14.0f), vBall, 0.06f, Aspect(), 0.5f, 500.0f);
    const std::vector<DWORD> xPlain = Draw(xBall, xFar, false);
    const std::vector<DWORD> xMarked = Draw(xBall, xFar, true);
    SaveFrame("ball_marker.png");
    ASSERT_EQ(xPlain.size(), xMarked.size());
    size_t uChanged = 0, uFarChanged = 0;
    for (size_t i = 0; i < xPlain.size(); ++i) {
        if (xPlain[i] == xMarked[i]) continue;
        ++uChanged;
        const long x = static_cast<long>(i % m_uWidth) - static_cast<long>(m_uWidth / 2);
        const long y = static_cast<long>(i / m_uWidth) - static_cast<long>(m_uHeight / 2);
        if (x * x + y * y > 120 * 120) ++uFarChanged;
    }
    EXPECT_GT(uChanged, 20u) << "the ground round the ball is marked";
    EXPECT_EQ(uFarChanged, 0u) << "and nothing far from it";

    // From 80 m the ball is drawn four times its size, and stands on the green whole: its disc
    // on the screen is nearly the full circle of that size, not a cap showing above the ground.
    const float fFov = 0.04f, fDistance = 80.0f;
    const VZ_SceneCamera xDistant =
        VZ_SceneCamera::LookAt(vBall + VZ_Vector3(0.0f, 1.6f, -fDistance), vBall, fFov, Aspect(), 0.5f, 500.0f);
    const std::vector<DWORD> xDistantPixels = Draw(xBall, xDistant, false, 400.0f);
    SaveFrame("ball_far.png");
    UseCamera(xDistant);
    const float fScale = xBall.GetDistanceScale(vBall);
    EXPECT_GT(fScale, 3.0f);
    const float fPixels = fScale * VZ_GolfBall::kRadius *
                          (0.5f * static_cast<float>(m_uHeight) / std::tan(0.5f * fFov)) /
                          std::sqrt(fDistance * fDistance + 1.6f * 1.6f);
    size_t uBall = 0;
    for (DWORD dw : xDistantPixels) {
        const int r = (dw >> 16) & 0xFF, g = (dw >> 8) & 0xFF, b = dw & 0xFF;
        if (std::max({r, g, b}) - std::min({r, g, b}) < 45 && g > 90) ++uBall;
    }
    EXPECT_GT(static_cast<float>(uBall), 0.85f * 3.14159f * fPixels * fPixels) << "ball radius " << fPixels << " px";
    EXPECT_LT(static_cast<float>(uBall), 1.3f * 3.14159f * fPixels * fPixels);
}
// A round's start makes the ball under the loading screen: its first painting makes the
// device's programs for the painting's draws (long on a software renderer) before the turn it
// gives, and the painting kept after it makes none and is the same, pixel for pixel, as one
// painted without a turn, whatever the loading frame drawn in the turn left behind.
TEST_F(BallFrame, TheFirstPaintingMakesItsProgramsBeforeItsTurn)
{
    Platform::VZDeviceStateCounters atTurn{}, after{};
    int turns = 0;
    VZ_GolfBall xTurned(nullptr, 256, 0, [&] {
        ++turns;
        Platform::GetDeviceStateCounters(real, atTurn);
        real->BeginScene();
        real->Clear(0, nullptr, D3DCLEAR_TARGET, 0xffff00ffu, 1.0f, 0);
        VZ_Rendering::SetBlendMode(0);
        VZ_Rendering::SetCullMode(D3DCULL_CW);
        VZ_Rendering::SetZEnable(TRUE);
        real->EndScene();
    });
    ASSERT_TRUE(Platform::GetDeviceStateCounters(real, after));
    EXPECT_EQ(turns, 1);
    // The device is the test program's: an earlier test may have made the programs already.
    EXPECT_EQ(after.programsMade, atTurn.programsMade);
    EXPECT_EQ(after.pipelinesMade, atTurn.pipelinesMade);
    EXPECT_EQ(after.texturesMade, atTurn.texturesMade);

    const auto picture = [&](const VZ_GolfBall& xBall) {
        return Platform::Test::ReadTexturePixels(real, xBall.GetBallTexture());
    };
    const VZ_GolfBall xPlain(nullptr, 256, 0);
    const std::vector<DWORD> xPlainPixels = picture(xPlain);
    ASSERT_FALSE(xPlainPixels.empty());
    EXPECT_EQ(picture(xTurned), xPlainPixels);
}
}  // namespace
}  // namespace VZR
