// Frames for eyes: the shot meter's band beside where the golfer stands (the figure's swing is
// the test figure's arc of a driver, 1.2 m about the hips), at address, mid-backswing, after
// both clicks with the discs and the power-guide mark; the putter's short band; a
// left-hander's mirrored band; and the stance pad open with its knob dragged to "Low Fade".
#include <gtest/gtest.h>

#include <filesystem>

#include "foundation/VZ_PathUtils.h"
#include "platform/VZTestFolders.h"
#include "platform/d3dx/VZD3DXMath.h"
#include "play/hud/VZ_HUD2010.h"
#include "play/hud/VZ_HUDTestSupport.h"
#include "play/hud/VZ_ShotMeter.h"
#include "play/hud/VZ_UI_HudStanceControl.h"
#include "render/VZ_Quad2D.h"
#include "render/VZ_RenderTestSupport.h"
#include "render/VZ_Rendering.h"
#include "round/golfers/VZ_Golfer.h"
#include "ui/VZ_UITestSupport.h"

namespace VZR {
namespace {

// The meter's context with a camera: points project through the frame's view and projection.
class FrameContext : public HUDTest::Context {
public:
    bool VProject(const VZ_Vector3& p, float* x, float* y) const override
    {
        D3DXVECTOR3 in(p.x, p.y, p.z), out;
        D3DXVec3TransformCoord(&out, &in, &viewProjection);
        D3DXVECTOR4 clip;
        D3DXVec3Transform(&clip, &in, &viewProjection);
        if (clip.w <= 0.0f) return false;
        *x = (out.x * 0.5f + 0.5f) * 1024.0f;
        *y = (0.5f - out.y * 0.5f) * 768.0f;
        return true;
    }
    float VGetFrameTime() const override { return 0.3f; }
    float VGetSuggestedPower() const override { return suggested; }
    D3DXMATRIX viewProjection;
    float suggested = 0.7f;
};

class HUDFrames : public UITest::UIFixture {
protected:
    void SetUp() override
    {
        SetUpUI({1024, 768, true, true});
        if (real == nullptr) return;
        // The interface archive this build packed (with the meter's marks), else the content's.
        const std::filesystem::path own = std::filesystem::path(VZ_FRAMES_DIR).parent_path() / "game" / "Sys";
        const std::filesystem::path sys =
            std::filesystem::exists(own / "UI.QXV") ? own : std::filesystem::path(VZ_GAME_DIR) / "Sys";
        m_sDataRoot = GetDataRootFolder();
        SetDataRootFolder(Platform::ToUtf16(sys.string()).c_str());
    }
    void TearDown() override
    {
        if (!m_sDataRoot.empty()) SetDataRootFolder(m_sDataRoot.c_str());
        UITest::UIFixture::TearDown();
    }

    void Camera(const D3DXVECTOR3& eye, const D3DXVECTOR3& at)
    {
        const D3DXVECTOR3 up(0, 1, 0);
        D3DXMatrixLookAtLH(&view, &eye, &at, &up);
        D3DXMatrixPerspectiveFovLH(&projection, 0.8f, 1024.0f / 768.0f, 0.1f, 500.0f);
        D3DXMatrixMultiply(&context.viewProjection, &view, &projection);
    }

    // Sky, a fairway to the horizon and a ball at the origin; then the meter; then its quads.
    std::string Draw(const char* name, VZ_ShotMeter& meter, VZ_UI_Item* extra = nullptr)
    {
        ClearDevice(D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF7FB2E0u, 1.0f, 0);
        if (FAILED(real->BeginScene())) return {};
        VZ_Quad2D ground;
        ground.Initialise();
        float hx = 0.0f, hy = 0.0f;
        context.VProject(VZ_Vector3(0, 0, 400), &hx, &hy);
        ground.SetCorners(0, hy, 1024, 768);
        ground.SetCornerColours(0xFF5E9A48u, 0xFF5E9A48u, 0xFF3F7D33u, 0xFF3F7D33u);
        ground.iLayer = 97;
        VZ_Rendering::AddQuad(ground, 1);
        float bx, by;
        if (context.VProject(VZ_Vector3(0, 0.02f, 0), &bx, &by)) {
            VZ_Quad2D ball;
            ball.Initialise();
            ball.SetRect(bx - 3, by - 3, 6, 6);
            ball.SetColour(0xFFFFFFFF);
            ball.iLayer = 90;
            VZ_Rendering::AddQuad(ball, 1);
        }
        VZ_Rendering::FlushQuads();
        VZ_Rendering::SetTransform(D3DTS_VIEW, &view);
        VZ_Rendering::SetTransform(D3DTS_PROJECTION, &projection);
        meter.VDraw(1, 85);
        if (extra != nullptr) extra->VDraw(1, 10);
        VZ_Rendering::FlushQuads();
        real->EndScene();
        const std::string path =
            (std::filesystem::path(TestSupport::FramesFolder()) / (std::string("hud_") + name + ".png")).string();
        IDirect3DSurface9* back = nullptr;
        if (FAILED(real->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &back))) return {};
        const HRESULT saved =
            D3DXSaveSurfaceToFileW(Platform::ToUtf16(path).c_str(), D3DXIFF_PNG, back, nullptr, nullptr);
        back->Release();
        return SUCCEEDED(saved) ? path : std::string();
    }

    // Non-background pixels in a screen rectangle.
    int Painted(int x0, int y0, int x1, int y1)
    {
        const std::vector<DWORD> pixels = RenderTest::ReadBackBuffer(real);
        if (pixels.size() < 1024u * 768u) return 0;
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) {
                const DWORD p = pixels[static_cast<size_t>(y) * 1024 + x] & 0xFFFFFF;
                if (p != 0x7FB2E0 && p != 0x5E9A48 && p != 0x3F7D33 && (p >> 8 & 0xFF) < 0xF0) ++n;
            }
        return n;
    }

    void Swing(VZ_ShotMeter& meter, float until, float powerClick, float accuracyClick)
    {
        if (powerClick >= 0) context.input.Release(powerClick);
        if (accuracyClick >= 0) context.input.Press(accuracyClick);
        context.input.now = 0.0f;
        context.pressed = true;
        meter.VUpdate();
        context.pressed = false;
        for (float t = 0.01f; t <= until; t += 0.01f) {
            context.input.now = t;
            meter.VUpdate();
        }
    }

    FrameContext context;
    D3DXMATRIX view, projection;
    std::u16string m_sDataRoot;
};

TEST_F(HUDFrames, TheBandBesideTheGolferThroughADrive)
{
    if (real == nullptr) GTEST_SKIP();
    // The golfer stands 0.6 m to the ball's side facing it; the camera behind and to the right.
    context.golfer.Club = 0;
    context.figure.position = VZ_Vector3(0.0f, 0.0f, 0.0f);
    context.figure.yaw = 0.0f;
    Camera(D3DXVECTOR3(1.6f, 1.6f, -4.2f), D3DXVECTOR3(0.0f, 0.9f, 0.0f));
    VZ_ShotMeter meter(context);
    meter.RestoreDeviceObjects();
    meter.BuildArc();

    ASSERT_FALSE(Draw("meter_address", meter).empty());
    EXPECT_GT(Painted(0, 0, 1024, 768), 2000) << "the band is drawn";

    Swing(meter, 1.6f, -1.0f, -1.0f);
    ASSERT_EQ(meter.GetState(), VZ_ShotMeter::kBackswing);
    ASSERT_FALSE(Draw("meter_backswing", meter).empty());

    VZ_ShotMeter clicked(context);
    clicked.RestoreDeviceObjects();
    clicked.BuildArc();
    context.input.events.clear();
    Swing(clicked, 3.2f, 1.7f, 3.1f);
    ASSERT_GE(clicked.GetPowerPosition(), 0);
    ASSERT_GE(clicked.GetAccuracyPosition(), 0);
    ASSERT_FALSE(Draw("meter_clicks", clicked).empty());
}

TEST_F(HUDFrames, ThePuttersBandAndALeftHandersMirroredBand)
{
    if (real == nullptr) GTEST_SKIP();
    // The putter's band turns 60 degrees from the golfer's facing: seen across its face.
    Camera(D3DXVECTOR3(2.6f, 1.3f, 1.2f), D3DXVECTOR3(0.0f, 0.7f, 0.0f));
    context.golfer.Club = 16;
    context.figure.events = VZ_SwingEvents{0.0f, 0.6f, 0.9f};
    VZ_ShotMeter putter(context);
    putter.RestoreDeviceObjects();
    putter.BuildArc();
    ASSERT_EQ(putter.GetSwingAnimation(), 42);
    ASSERT_FALSE(Draw("meter_putter", putter).empty());

    Camera(D3DXVECTOR3(1.6f, 1.6f, -4.2f), D3DXVECTOR3(0.0f, 0.9f, 0.0f));
    context.golfer.Club = 0;
    context.golfer.LeftHanded = true;
    context.figure.events = VZ_SwingEvents{0.0f, 1.0f, 1.3f};
    VZ_ShotMeter left(context);
    left.RestoreDeviceObjects();
    left.BuildArc();
    ASSERT_FALSE(Draw("meter_left_handed", left).empty());
    // Mirrored across the plane through the ball: the band lies on the other side of the ball.
    VZ_Vector3 mid;
    VZ_Vector3::TransformCoord(mid, left.GetMidpoints()[120], left.GetWorld());
    EXPECT_LT(mid.x, 0.0f);
}

TEST_F(HUDFrames, TheStancePadOpen)
{
    if (real == nullptr) GTEST_SKIP();
    Camera(D3DXVECTOR3(1.6f, 1.6f, -4.2f), D3DXVECTOR3(0.0f, 0.9f, 0.0f));
    context.golfer.Club = 0;
    VZ_ShotMeter meter(context);
    meter.RestoreDeviceObjects();
    meter.BuildArc();
    VZ_HUDRound round;
    VZ_HUD2010 hud(round);
    VZ_UI_HudStanceControl pad(hud.GetRound());
    pad.x = 700.0f;
    pad.y = 520.0f;
    float cx = pad.x + pad.w * 0.8f, cy = pad.y + pad.h * 0.2f;
    pad.Drag(&cx, &cy);
    ASSERT_FALSE(Draw("stance_pad", meter, &pad).empty());
    EXPECT_GT(Painted(static_cast<int>(pad.x), static_cast<int>(pad.y), static_cast<int>(pad.x + pad.w),
                      static_cast<int>(pad.y + pad.h)),
              1000);
}

}  // namespace
}  // namespace VZR
