/*
 * Checks the blueprint from its course record through to drawn pixels: transparency to vertex
 * alpha, the record round trip, the dialog's slider ranges and aspect lock, Cancel against OK, and
 * the blended rectangle. The dialog tests share a fixture that holds one live blueprint, a course
 * box and a folder with two test pictures. Dialogs are built over that live blueprint and change
 * it through SetTexture and ApplyControls, so the expectations read its settings directly. Tests
 * built on the fixture skip themselves when there is no real device.
 */
#include "courseeditor/plans/VZ_UI_BlueprintDlg.h"

#include <gtest/gtest.h>

#include <cstring>

#include "courseeditor/plans/VZ_PlanPictureTestSupport.h"
#include "platform/d3dx/VZD3DXMath.h"
#include "render/VZ_RenderTestSupport.h"
#include "render/VZ_Texture.h"
#include "ui/VZ_UITestSupport.h"
#include "ui/core/VZ_UI_Manager.h"

namespace VZR {
namespace {

TEST(BlueprintAlpha, TransparencyGivesTheVertexAlphaTruncated)
{
    // The expected values fit 255 minus the truncated product of transparency and 255: 0.5 gives
    // 127.5, cut to 127, so 128; 0.9 gives 229.5, cut to 229, so 26. Input outside 0 to 1 lands on
    // the nearer end.
    const struct {
        float fTransparency;
        int iAlpha;
    } axCases[] = {{0.0f, 255}, {0.5f, 128}, {0.1f, 230}, {0.9f, 26}, {1.0f, 0}, {1.5f, 0}, {-0.2f, 255}};
    for (const auto& c : axCases) EXPECT_EQ(VZ_BluePrint::VertexAlpha(c.fTransparency), c.iAlpha) << c.fTransparency;
}

TEST(BlueprintRecord, TheCourseRecordCarriesEverySetting)
{
    VZ_BluePrintSettings xSettings;
    xSettings.iEnabled = 1;
    xSettings.fCentreX = 12.5f;
    xSettings.fCentreZ = -40.0f;
    xSettings.fWidth = 640.0f;
    xSettings.fDepth = 320.0f;
    xSettings.fRotation = 0.75f;
    xSettings.fTransparency = 0.3f;
    // The size of the literal includes its terminating zero, so the name is complete without a
    // further write.
    std::memcpy(xSettings.szTexture, u"Plans/Links.png", sizeof(u"Plans/Links.png"));
    xSettings.iLockAspect = 0;
    BluePrintPayload xRecord = VZ_BluePrintSaveData::Defaults();
    BluePrintToRecord(xSettings, xRecord);
    VZ_BluePrintSettings xBack;
    BluePrintFromRecord(xRecord, xBack);
    EXPECT_EQ(xBack.iDirty, 1);  // the picture is looked up again
    // Reading the record raised the flag, which the source settings never had set here; clearing
    // it leaves the byte comparison to the carried values.
    xBack.iDirty = 0;
    // Compares the whole struct, including the characters behind the picture's name. A new setting
    // that the record doesn't carry is noticed only if this test gives it a value other than its
    // default.
    EXPECT_EQ(std::memcmp(&xBack, &xSettings, sizeof xBack), 0);
}

class BlueprintDialog : public UITest::UIFixture {
protected:
    void SetUp() override
    {
        SetUpUI({});
        // Returning from SetUp does not stop the test body, so each test of this fixture checks
        // the device again and skips.
        if (real == nullptr) return;
        m_sFolder = RenderTest::MakeTestFolder("plans");
        textures.Initialise(m_sFolder.c_str());
        // The two shapes drive the aspect tests: 256 by 128 is 2 : 1, 64 by 128 is 1 : 2.
        ASSERT_TRUE(PlanTest::WritePlanPicture(real, m_sFolder + u"/Plan.png", 256, 128));
        ASSERT_TRUE(PlanTest::WritePlanPicture(real, m_sFolder + u"/Tall.png", 64, 128));
        // The box is 1000 wide and 800 deep, and its Z range is not centred on zero, so a mix-up
        // of the axes or of offset and size shows in the ranges.
        m_xBox.m_vMin = VZ_Vector3(0.0f, 0.0f, -200.0f);
        m_xBox.m_vMax = VZ_Vector3(1000.0f, 30.0f, 600.0f);
    }
    void TearDown() override
    {
        // The blueprint is a member and would be destroyed only after TearDown, so its device
        // objects are given back by hand before the base fixture shuts down.
        m_xLive.Release();
        UIFixture::TearDown();
    }
    static void Name(VZ_BluePrintSettings& s, const char16_t* psz)
    {
        // Clearing the whole array supplies the terminator, which the copy leaves out, and removes
        // the tail of a longer earlier name that would upset a byte comparison. The name must be
        // shorter than the array.
        std::fill(std::begin(s.szTexture), std::end(s.szTexture), 0);
        std::char_traits<char16_t>::copy(s.szTexture, psz, std::char_traits<char16_t>::length(psz));
    }
    std::u16string m_sFolder;
    VZ_AABB m_xBox;
    VZ_BluePrint m_xLive;
};

TEST_F(BlueprintDialog, RangesFollowTheCourseAndThePictureAndTheLockKeepsItsShape)
{
    if (real == nullptr) GTEST_SKIP();
    // Both start values lie outside their sliders' ranges: the offset 5000 must come back as 1000
    // and the transparency of 95 percent as 90.
    m_xLive.m_xSettings.fCentreX = 5000.0f;
    m_xLive.m_xSettings.fTransparency = 0.95f;
    VZ_UI_BlueprintDlg xDialog(m_xLive, m_xBox, m_sFolder);
    using D = VZ_UI_BlueprintDlg;
    // Offsets span the course box itself, while sizes run up to twice its extents: 2 * 1000 = 2000
    // across and 2 * 800 = 1600 in depth.
    const struct {
        int iSlider;
        float fMin, fMax, fValue;
    } axRanges[] = {{D::kOffsetX, 0.0f, 1000.0f, 1000.0f},     {D::kOffsetZ, -200.0f, 600.0f, 0.0f},
                    {D::kDimensionX, 10.0f, 2000.0f, 1000.0f}, {D::kDimensionZ, 10.0f, 1600.0f, 1000.0f},
                    {D::kRotation, 0.0f, 360.0f, 0.0f},        {D::kTransparency, 10.0f, 90.0f, 90.0f}};
    for (const auto& r : axRanges) {
        const VZ_UI_SliderValue& x = xDialog.m_axSliders[r.iSlider];
        EXPECT_EQ(x.minimum, r.fMin) << r.iSlider;
        EXPECT_EQ(x.maximum, r.fMax) << r.iSlider;
        EXPECT_EQ(x.value, r.fValue) << r.iSlider;
    }
    // A 2 : 1 picture: the depth range follows the width's.
    xDialog.SetTexture(u"Plan.png");
    ASSERT_NE(xDialog.GetPreview(), nullptr);
    EXPECT_EQ(std::u16string(m_xLive.m_xSettings.szTexture), u"Plan.png");
    EXPECT_EQ(m_xLive.m_xSettings.iDirty, 1);
    EXPECT_EQ(xDialog.m_axSliders[D::kDimensionX].maximum, 2000.0f);
    EXPECT_EQ(xDialog.m_axSliders[D::kDimensionZ].maximum, 1000.0f);
    EXPECT_EQ(xDialog.m_axSliders[D::kDimensionZ].minimum, 5.0f);
    // Applied once before anything is moved, so the new picture's sizes are settled and the next
    // calls each see a single changed slider.
    xDialog.ApplyControls();
    // Z moved to 300 gives X 600; X moved to 800 gives Z 400.
    xDialog.m_axSliders[D::kDimensionZ].value = 300.0f;
    xDialog.ApplyControls();
    EXPECT_EQ(xDialog.m_axSliders[D::kDimensionX].value, 600.0f);
    xDialog.m_axSliders[D::kDimensionX].value = 800.0f;
    xDialog.ApplyControls();
    EXPECT_EQ(m_xLive.m_xSettings.fWidth, 800.0f);
    EXPECT_EQ(m_xLive.m_xSettings.fDepth, 400.0f);
    // Unlocked, each moves alone.
    xDialog.m_iLockAspect = 0;
    xDialog.m_axSliders[D::kDimensionZ].value = 100.0f;
    xDialog.ApplyControls();
    EXPECT_EQ(m_xLive.m_xSettings.fWidth, 800.0f);
    EXPECT_EQ(m_xLive.m_xSettings.fDepth, 100.0f);
    EXPECT_EQ(m_xLive.m_xSettings.iLockAspect, 0);
    // A picture taller than wide: the width range follows the depth's.
    xDialog.SetTexture(u"Tall.png");
    // With 64 by 128 the depth keeps its full range of 10 to 1600, and the width gets half of it,
    // 5 to 800.
    EXPECT_EQ(xDialog.m_axSliders[D::kDimensionZ].maximum, 1600.0f);
    EXPECT_EQ(xDialog.m_axSliders[D::kDimensionX].maximum, 800.0f);
    EXPECT_EQ(xDialog.m_axSliders[D::kDimensionX].minimum, 5.0f);
    // Degrees and percent become radians and a fraction; 50 % is alpha 128.
    xDialog.m_axSliders[D::kRotation].value = 90.0f;
    xDialog.m_axSliders[D::kTransparency].value = 50.0f;
    xDialog.ApplyControls();
    EXPECT_FLOAT_EQ(m_xLive.m_xSettings.fRotation, 1.5707964f);
    EXPECT_EQ(VZ_BluePrint::VertexAlpha(m_xLive.m_xSettings.fTransparency), 128);
    // A name outside the textures folder loads nothing and leaves the ranges.
    xDialog.SetTexture(u"../Plan.png");
    // The preview of Tall.png is dropped as well, not kept from the earlier call.
    EXPECT_EQ(xDialog.GetPreview(), nullptr);
    EXPECT_EQ(xDialog.m_axSliders[D::kDimensionZ].maximum, 1600.0f);
}

TEST_F(BlueprintDialog, CancelPutsEverythingBackAndOkKeepsTheLiveValues)
{
    if (real == nullptr) GTEST_SKIP();
    VZ_BluePrintSettings& s = m_xLive.m_xSettings;
    Name(s, u"Plan.png");
    s.fCentreX = 300.0f;
    s.fWidth = 600.0f;
    s.fDepth = 300.0f;
    s.fRotation = 0.5f;
    s.fTransparency = 0.4f;
    const VZ_BluePrintSettings xBefore = s;
    // Cancel runs first and OK second; both rounds start from the same settings because the live
    // ones are reset at the top of the loop.
    for (const bool bOk : {false, true}) {
        s = xBefore;
        VZ_UI_BlueprintDlg xDialog(m_xLive, m_xBox, m_sFolder);
        GetUIManager().Push(&xDialog);
        xDialog.SetTexture(u"Tall.png");
        xDialog.m_iEnabled = 1;
        xDialog.m_axSliders[VZ_UI_BlueprintDlg::kOffsetX].value = 700.0f;
        xDialog.m_axSliders[VZ_UI_BlueprintDlg::kOffsetZ].value = 100.0f;
        xDialog.m_axSliders[VZ_UI_BlueprintDlg::kDimensionZ].value = 500.0f;
        xDialog.m_axSliders[VZ_UI_BlueprintDlg::kRotation].value = 200.0f;
        xDialog.m_axSliders[VZ_UI_BlueprintDlg::kTransparency].value = 80.0f;
        xDialog.ApplyControls();
        EXPECT_EQ(s.fCentreX, 700.0f);  // live while open
        EXPECT_EQ(s.iEnabled, 1);
        if (bOk) xDialog.VOnOk();
        else xDialog.VOnCancel();
        GetUIManager().Remove(&xDialog);
        // The flag is expected either way: Cancel also has to have the picture looked up again,
        // since the name went from Tall.png back to Plan.png.
        EXPECT_EQ(s.iDirty, 1);
        if (bOk) {
            EXPECT_EQ(std::u16string(s.szTexture), u"Tall.png");
            EXPECT_EQ(s.fCentreZ, 100.0f);
            EXPECT_EQ(s.fDepth, 500.0f);
            // Only the depth slider was moved; Tall.png's 1 : 2 shape turns its 500 into a width
            // of 250.
            EXPECT_EQ(s.fWidth, 250.0f);
            EXPECT_FLOAT_EQ(s.fTransparency, 0.8f);
        } else {
            VZ_BluePrintSettings xAfter = s;
            xAfter.iDirty = 0;
            EXPECT_EQ(std::memcmp(&xAfter, &xBefore, sizeof xAfter), 0);
        }
    }
}

TEST_F(BlueprintDialog, ACourseWithoutABoundaryGetsRangesRoundTheOrigin)
{
    if (real == nullptr) GTEST_SKIP();
    // An unset box and one shrunk to a point both count as no boundary. The default extent of 1000
    // then gives offsets from -500 to 500 round the origin, not round the point at 5, and sizes up
    // to 2000.
    for (const VZ_AABB& xBox : {VZ_AABB(), VZ_AABB(VZ_Vector3(5.0f, 0.0f, 5.0f), VZ_Vector3(5.0f, 0.0f, 5.0f))}) {
        VZ_UI_BlueprintDlg xDialog(m_xLive, xBox, m_sFolder);
        EXPECT_EQ(xDialog.m_axSliders[VZ_UI_BlueprintDlg::kOffsetX].minimum, -500.0f);
        EXPECT_EQ(xDialog.m_axSliders[VZ_UI_BlueprintDlg::kOffsetZ].maximum, 500.0f);
        EXPECT_EQ(xDialog.m_axSliders[VZ_UI_BlueprintDlg::kDimensionX].maximum, 2000.0f);
        EXPECT_EQ(xDialog.m_axSliders[VZ_UI_BlueprintDlg::kDimensionZ].value, 1000.0f);
    }
}

// The rectangle drawn from above over a blue ground: half the picture's colour where it lies,
// the ground beside it.
TEST_F(BlueprintDialog, TheRectangleLiesOnThePlanHalfBlended)
{
    if (real == nullptr) GTEST_SKIP();
    IDirect3DTexture9* pxRed = nullptr;
    ASSERT_EQ(real->CreateTexture(4, 4, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &pxRed, nullptr), D3D_OK);
    D3DLOCKED_RECT xLocked;
    ASSERT_EQ(pxRed->LockRect(0, &xLocked, nullptr, 0), D3D_OK);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            reinterpret_cast<DWORD*>(static_cast<BYTE*>(xLocked.pBits) + y * xLocked.Pitch)[x] = 0xFFFF0000u;
    pxRed->UnlockRect(0);
    ASSERT_EQ(D3DXSaveTextureToFileW((m_sFolder + u"/Red.png").c_str(), D3DXIFF_PNG, pxRed, nullptr), D3D_OK);
    pxRed->Release();

    VZ_BluePrintSettings& s = m_xLive.m_xSettings;
    s.iEnabled = 1;
    Name(s, u"Red.png");
    s.fWidth = 100.0f;
    s.fDepth = 50.0f;
    s.fCentreX = 50.0f;  // the right half of the view
    s.fTransparency = 0.5f;
    m_xLive.Initialise();
    ASSERT_NE(m_xLive.GetVertexBuffer(), nullptr);
    ASSERT_NE(m_xLive.GetTexture(), nullptr);
    void* pv = nullptr;
    // The 96 bytes are four vertices of 24 bytes, or six floats each: position, colour and two
    // texture coordinates. Index 18 is therefore the start of the fourth vertex.
    ASSERT_EQ(m_xLive.GetVertexBuffer()->Lock(0, 96, &pv, D3DLOCK_READONLY), D3D_OK);
    const float* pf = static_cast<const float*>(pv);
    EXPECT_EQ(pf[0], -50.0f);
    EXPECT_EQ(pf[2], 25.0f);
    EXPECT_EQ(reinterpret_cast<const DWORD*>(pf)[3], 0x80ffffffu);
    EXPECT_EQ(pf[18 + 0], 50.0f);
    EXPECT_EQ(pf[18 + 2], -25.0f);
    EXPECT_EQ(pf[18 + 4], 1.0f);
    EXPECT_EQ(pf[18 + 5], 1.0f);
    m_xLive.GetVertexBuffer()->Unlock();

    D3DXMATRIX xView, xProjection;
    // The view looks straight down, so the Y axis can't serve as the up vector; +Z takes its place
    // and +X points right.
    const D3DXVECTOR3 vEye(0.0f, 100.0f, 0.0f), vAt(0.0f, 0.0f, 0.0f), vUp(0.0f, 0.0f, 1.0f);
    D3DXMatrixLookAtLH(&xView, &vEye, &vAt, &vUp);
    D3DXMatrixOrthoLH(&xProjection, 200.0f, 150.0f, 1.0f, 1000.0f);
    VZ_Rendering::SetTransform(D3DTS_VIEW, &xView);
    VZ_Rendering::SetTransform(D3DTS_PROJECTION, &xProjection);
    ClearDevice(D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF0000FFu, 1.0f, 0);
    ASSERT_EQ(real->BeginScene(), D3D_OK);
    m_xLive.Draw();
    real->EndScene();
    const std::vector<DWORD> xPixels = RenderTest::ReadBackBuffer(real);
    // The view's 200 units fill 1024 pixels, 5.12 per unit, so column 768 is X = 50, the
    // rectangle's centre, and column 256 is X = -50, beside it. Row 100 lies about 55 units from
    // the middle row, beyond the half depth of 25.
    auto At = [&](int x, int y) { return xPixels[static_cast<size_t>(y) * 1024 + x]; };
    const DWORD dwUnder = At(768, 384);
    // Alpha 128 over blue leaves about 128 of the red and 127 of the blue; the tolerance allows
    // for rounding in the blend.
    EXPECT_NEAR(static_cast<int>((dwUnder >> 16) & 0xff), 128, 3);
    EXPECT_NEAR(static_cast<int>(dwUnder & 0xff), 127, 3);
    EXPECT_EQ(At(256, 384) & 0xffffff, 0x0000ffu);
    EXPECT_EQ(At(768, 100) & 0xffffff, 0x0000ffu);  // beyond its depth
}
}  // namespace
}  // namespace VZR
