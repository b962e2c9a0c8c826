// The flagstick: its stripes and flag attachment, the wind spring, which pins take part in
// play, and a frame of the pin with its painted stick and numbered cloth flag on a green.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "course/VZ_Hole.h"
#include "features/VZ_PlacedServices.h"
#include "foundation/VZ_CollisionMesh.h"
#include "foundation/VZ_EntityRegistry.h"
#include "foundation/VZ_HookRecords.h"
#include "physics/VZ_Environment.h"
#include "physics/VZ_PhysicsWorld.h"
#include "physics/VZ_RigidBody.h"
#include "golfphysics/VZ_Pin.h"
#include "golfphysics/VZ_PlayFrameSupport.h"
#include "platform/VZPlatformText.h"
#include "platform/VZTestFolders.h"
#include "platform/d3d9/VZD3D9TestDevice.h"
#include "render/VZ_Model.h"
#include "render/VZ_ModelManager.h"
#include "render/VZ_RenderTestSupport.h"
#include "render/VZ_Rendering.h"
#include "render/VZ_SceneLighting.h"
#include "render/VZ_SceneView.h"
#include "render/VZ_StandardEffects.h"
#include "render/VZ_TextureManager.h"
#include "scenery/cloth/VZ_Flag.h"

namespace VZR {
namespace {
// Tests the pin at three levels: plain checks of its static calculations, play rules on a hole
// without a device, and frames rendered on a headless device. PinPlay builds two pins on one hole,
// with the first as the current one, while PinFrame makes its pins from the real flagstick model
// and skips if no device can be set up. Pins made for a hole are let go through ReleasePinObjects
// while their registry still exists. The wind speed is global, so tests that change it save it
// first and put it back.
TEST(PinStripes, CountAndMarginsDecideTheStripes)
{
    struct Case {
        INT iCount;
        float fTop, fBottom;
        size_t uExpected;
    };
    // Forty stripes are cut to 32. Margins that add up to 100 % or more leave no length to stripe,
    // and a zero or negative count gives none.
    const Case axCases[] = {{4, 25.0f, 0.0f, 4},  {40, 0.0f, 0.0f, 32}, {0, 10.0f, 10.0f, 0},
                            {3, 60.0f, 40.0f, 0}, {3, 70.0f, 40.0f, 0}, {-2, 0.0f, 0.0f, 0}};
    for (const Case& c : axCases) EXPECT_EQ(VZ_Pin::StripesFor(c.iCount, c.fTop, c.fBottom).size(), c.uExpected);
    // Four stripes below a 25 % top margin: the first one step below the margin, the last one
    // reaching the foot.
    const auto xStripes = VZ_Pin::StripesFor(4, 25.0f, 0.0f);
    // A 25 % margin takes 64 of the 256 rows; the remaining 192 hold four stripes and three gaps,
    // seven equal steps.
    const float fStep = 192.0f / 7.0f;
    EXPECT_FLOAT_EQ(xStripes[0].fTop, 256.0f - 64.0f - fStep);
    EXPECT_FLOAT_EQ(xStripes[3].fTop, 0.0f);
    EXPECT_FLOAT_EQ(xStripes[3].fHeight, fStep);
}

TEST(PinFlag, TheLowerEdgeHangsOnTheBoneAboveIt)
{
    int iBone = 0;
    float fOffset = 0.0f;
    // The expected values fit steps of 0.55, a quarter of the 2.2 height: 0.508 goes up to 0.55,
    // leaving 0.042, and 0.8 below goes up to 1.1, leaving 0.3.
    VZ_Pin::LowerAttachment(0.508f, 2.2f, &iBone, &fOffset);
    EXPECT_EQ(iBone, 2);
    EXPECT_NEAR(fOffset, 0.55f - 0.508f, 1e-6f);
    VZ_Pin::LowerAttachment(0.8f, 2.2f, &iBone, &fOffset);
    EXPECT_EQ(iBone, 1);
    EXPECT_NEAR(fOffset, 0.3f, 1e-6f);
    // A flag on a taller stick is measured in the model's height; tiny flags are held at 0.1.
    VZ_Pin::LowerAttachment(0.01f, 2.2f, &iBone, &fOffset);
    // The 0.01 is raised to 0.1 first, so the offset is 0.55 - 0.1 = 0.45.
    EXPECT_NEAR(fOffset, 0.45f, 1e-6f);
}

TEST(PinFlag, OnlyBackgroundNamesInsideTheTexturesFolderAreLookedUp)
{
    struct Case {
        const char16_t* pszName;
        bool bUsable;
    };
    // Subfolders are fine. A step to the parent folder, a drive letter, a leading slash of either
    // kind and an empty name are all refused.
    const Case axCases[] = {{u"Flags\\Club Flag.png", true},
                            {u"Flag.png", true},
                            {u"..\\..\\secret.png", false},
                            {u"C:\\Flag.png", false},
                            {u"\\Flag.png", false},
                            {u"/etc/flag.png", false},
                            {u"", false}};
    for (const Case& c : axCases) {
        // The function takes a reference to an array of exactly 260 characters, so each name is
        // copied into one; the zero fill and the limit of 259 keep it terminated.
        WCHAR acName[260] = {};
        for (size_t i = 0; c.pszName[i] && i < 259; ++i) acName[i] = c.pszName[i];
        EXPECT_EQ(VZ_Pin::IsFlagTextureNameUsable(acName), c.bUsable) << Platform::ToUtf8(c.pszName);
    }
}

// Pins on a hole without a device: the sway and which pins play.
class PinPlay : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_xHole.m_iNumber = 7;
        m_xHole.AddPin(VZ_Vector3(0.0f, 0.0f, 0.0f));
        m_xHole.AddPin(VZ_Vector3(5.0f, 0.0f, 0.0f));
        // Only the index decides which pin is current; the second pin is there to show what a pin
        // out of play does.
        m_xHole.m_iCurrentPin = 0;
        for (PinRecord& p : m_xHole.m_xPins) p.pxPin = VZ_Pin::Create(&m_xRegistry, p.vPosition, &m_xHole);
        // Saved last in the set-up and put back in TearDown, since the environment is shared with
        // the other tests.
        m_fSavedWind = VZ_Environment::Get().m_fWindSpeed;
    }
    void TearDown() override
    {
        VZ_Environment::Get().m_fWindSpeed = m_fSavedWind;
        m_xHole.ReleasePinObjects(nullptr);
    }
    VZ_Pin* Pin(int i) { return static_cast<VZ_Pin*>(m_xHole.m_xPins[static_cast<size_t>(i)].pxPin); }
    void SetWind(float fSpeed) { VZ_Environment::Get().m_fWindSpeed = fSpeed; }

    // Declared before the hole, so it is destroyed after it and outlives the pins created with it.
    VZ_EntityRegistry m_xRegistry{0};
    VZ_Hole m_xHole;
    float m_fSavedWind = 0.0f;
};

TEST_F(PinPlay, WithoutWindTheStickSettlesAndInWindItKeepsSwaying)
{
    SetWind(0.0f);
    VZ_Pin* pxPin = Pin(0);
    ASSERT_TRUE(pxPin->IsActive());
    // Ten seconds of play in sixtieth steps, enough for the spring to come to rest.
    for (int i = 0; i < 600; ++i) pxPin->UpdateBy(1.0f / 60.0f);
    EXPECT_NEAR(pxPin->GetSwayAngle(), 0.01f / 3.0f, 0.01f);  // the small still-air gust only
    const float fStill = pxPin->GetSwayAngle();
    for (int i = 0; i < 60; ++i) pxPin->UpdateBy(1.0f / 60.0f);
    // One more second must not move the angle noticeably, which tells a settled stick from one
    // caught in mid-swing.
    EXPECT_NEAR(pxPin->GetSwayAngle(), fStill, 0.01f);

    SetWind(12.0f);
    float fMin = 1e9f, fMax = -1e9f;
    for (int i = 0; i < 1200; ++i) {
        pxPin->UpdateBy(1.0f / 60.0f);
        // The first 301 steps, about five seconds, are left out so that the swing from rest into
        // the wind doesn't count as swaying.
        if (i > 300) fMin = std::min(fMin, pxPin->GetSwayAngle()), fMax = std::max(fMax, pxPin->GetSwayAngle());
    }
    // The first check wants a real lean in the wind, the second a spread between the extremes, so
    // a stick that leans but stands still would fail.
    EXPECT_GT(fMax, 0.03f);
    EXPECT_GT(fMax - fMin, 0.01f);  // still moving
}

TEST_F(PinPlay, OnlyTheCurrentPinOfANumberedHoleTakesPart)
{
    VZ_Pin* pxCurrent = Pin(0);
    VZ_Pin* pxOther = Pin(1);
    EXPECT_TRUE(pxCurrent->IsActive());
    EXPECT_FALSE(pxOther->IsActive());
    SetWind(12.0f);
    for (int i = 0; i < 60; ++i) pxOther->UpdateBy(1.0f / 60.0f);
    // Compared exactly: an inactive pin must not be moved at all, not merely little. The wind is
    // on so that an update which did run would show.
    EXPECT_EQ(pxOther->GetSwayAngle(), 0.0f);

    // The hole stays the same and only its practice kind changes, so the second pin's new state
    // comes from that alone.
    m_xHole.m_iPracticeKind = 3;  // a putting range: every pin plays
    EXPECT_TRUE(pxOther->IsActive());
    for (int i = 0; i < 60; ++i) pxOther->UpdateBy(1.0f / 60.0f);
    EXPECT_NE(pxOther->GetSwayAngle(), 0.0f);
}

TEST_F(PinPlay, RemovedOrInactivePinsHaveNoBody)
{
    VZ_Model xModel;
    xModel.m_pxCollisionMesh = std::make_unique<VZ_CollisionMesh>(1, 1.0f);
    // One thin triangle is enough of a collision shape for a body to be made from.
    xModel.m_pxCollisionMesh->AddTri({{VZ_Vector3(-0.01f, 0, 0), VZ_Vector3(0.01f, 0, 0), VZ_Vector3(0, 2.2f, 0)}});
    VZ_Pin::SetSharedModel(&xModel);
    VZ_EntityRegistry xRegistry{0};
    VZ_Pin xPin(&xRegistry, VZ_Vector3(0.0f, 0.0f, 0.0f), &m_xHole);
    // Cleared straight after construction, because the model is a local and the shared pointer
    // would outlive it. The pin still gets its body further down, so it doesn't need the shared
    // pointer by then.
    VZ_Pin::SetSharedModel(nullptr);
    VZ_PhysicsWorld xWorld(100.0f);
    // The pin was built directly and never entered in the hole's list, so it can't be the current
    // one.
    xPin.AddToPhysics(&xWorld);  // not the hole's current pin
    EXPECT_EQ(xPin.GetRigidBody(0), nullptr);
    // The practice kind puts the pin in play, so being removed is all that is left to keep it from
    // getting a body.
    m_xHole.m_iPracticeKind = 1;
    xPin.SetRemoved(true);
    xPin.AddToPhysics(&xWorld);
    EXPECT_EQ(xPin.GetRigidBody(0), nullptr);
    xPin.SetRemoved(false);
    xPin.AddToPhysics(&xWorld);
    // The same pin in the same world now gets a body, which shows that the two nulls above came
    // from its state and not from a lacking mesh.
    ASSERT_NE(xPin.GetRigidBody(0), nullptr);
    EXPECT_FLOAT_EQ(xPin.GetRigidBody(0)->GetRestitutionValue(), 0.4f);
    // Taken out by hand while both exist; the world is declared later and so is destroyed before
    // the pin.
    xPin.RemoveFromPhysics(&xWorld);
}

// --- Frame ---------------------------------------------------------------------------------------

class PinFrame : public PlayTest::FrameFixture {
protected:
    void SetUp() override
    {
        // A machine without a usable device skips the frame tests instead of failing them.
        if (!SetUpFrames(640, 480, "pin_frame")) GTEST_SKIP() << "no headless device";
    }

    // The hole's current pin (at the origin) made with the shared flagstick model.
    VZ_Pin* MakePin(VZ_Hole& xHole, VZ_EntityRegistry& xRegistry)
    {
        VZ_Model* pxModel = Object(u"PIN.VQ2");
        // Null tells the calling test that the model is lacking; callers assert on the result
        // before using the pin.
        if (pxModel == nullptr) return nullptr;
        VZ_Pin::SetSharedModel(pxModel);
        xHole.AddPin(VZ_Vector3(0.0f, 0.0f, 0.0f));
        xHole.m_iCurrentPin = 0;
        // The factory is a static setting, so it is put in place just for the rebuild and cleared
        // again, or holes in later tests would build pins through it.
        VZ_Hole::SetPinFactory(&VZ_Pin::Create);
        xHole.RebuildPinFlags(&xRegistry, false, nullptr);
        VZ_Hole::SetPinFactory(nullptr);
        return static_cast<VZ_Pin*>(xHole.m_xPins[0].pxPin);
    }
};

TEST_F(PinFrame, StripedStickAndNumberedFlagBlowingOnTheGreen)
{
    VZ_Model* pxModel = Object(u"PIN.VQ2");
    ASSERT_NE(pxModel, nullptr);
    ASSERT_TRUE(pxModel->IsSkinned());
    VZ_Pin::SetSharedModel(pxModel);

    VZ_EntityRegistry xRegistry{0};
    VZ_Hole xHole;
    xHole.m_iNumber = 7;
    xHole.m_xPinDesc.dwMainColour = 0xFFF4F1E6;
    xHole.m_xPinDesc.dwStripeColour = 0xFFC0261E;
    xHole.m_xPinDesc.iStripes = 6;
    xHole.m_xFlagDesc.dwColour = 0xFFF2C21B;
    xHole.AddPin(VZ_Vector3(0.0f, 0.0f, 0.0f));
    xHole.m_iCurrentPin = 0;
    const float fSavedWind = VZ_Environment::Get().m_fWindSpeed;
    VZ_Environment::Get().m_fWindSpeed = 6.0f;
    VZ_Hole::SetPinFactory(&VZ_Pin::Create);
    xHole.RebuildPinFlags(&xRegistry, false, nullptr);
    VZ_Hole::SetPinFactory(nullptr);
    auto* pxPin = static_cast<VZ_Pin*>(xHole.m_xPins[0].pxPin);
    ASSERT_NE(pxPin, nullptr);
    // Rebuilding the flags must already have painted both textures and made the cloth. The
    // painting opens its own scene, so it has to be over before the frame's BeginScene below.
    ASSERT_NE(pxPin->GetStickTexture(), nullptr);
    ASSERT_NE(pxPin->GetFlagTexture(), nullptr);
    ASSERT_NE(pxPin->GetFlag(), nullptr);
    // The painted flag on its own, for eyes: yellow with a black 7 in a white border.
    const std::u16string sFlag = Platform::ToUtf16(TestSupport::FramesFolder() + "/pin_flag_texture.png");
    EXPECT_EQ(D3DXSaveTextureToFileW(sFlag.c_str(), D3DXIFF_PNG, pxPin->GetFlagTexture(), nullptr), D3D_OK);
    // Four seconds of wind, so the cloth has left its starting shape when the frame is taken.
    for (int i = 0; i < 240; ++i) pxPin->UpdateBy(1.0f / 60.0f);

    // Seen from the side of the wind, a little downwind, so the flag flies across the view.
    VZ_Vector3 vWind(1.0f, 0.0f, 0.0f);
    VZ_Environment::Get().GetWindDirection(&vWind);
    // The wind turned by a quarter in the ground plane: the dot product -z * x + x * z is 0, so
    // the camera looks across the flag.
    const VZ_Vector3 vSide(-vWind.z, 0.0f, vWind.x);
    const VZ_Vector3 vEye = vSide * 3.4f + vWind * 0.8f + VZ_Vector3(0.0f, 1.45f, 0.0f);
    const VZ_SceneCamera xCamera =
        VZ_SceneCamera::LookAt(vEye, VZ_Vector3(0.0f, 1.3f, 0.0f) + vWind * 0.2f, 0.75f, Aspect(), 0.1f, 200.0f);
    UseCamera(xCamera);
    VZ_Matrix xViewProjection;
    // Copies the raw matrix because the camera and DrawGreen use different matrix types.
    std::memcpy(&xViewProjection, &xCamera.xViewProjection, sizeof(xViewProjection));
    // The sun behind the camera's shoulder.
    VZ_Vector3 vLight = (vSide + vWind * 0.4f + VZ_Vector3(0.0f, 1.4f, 0.0f)) * -1.0f;
    vLight.Normalise();
    SetSceneLightDirection(vLight);
    SetSceneAmbientColour(0xFF6A7078);

    real->BeginScene();
    ClearDevice(D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER | D3DCLEAR_STENCIL, 0xFF8DB6E2, 1.0f, 0);
    VZ_Rendering::SetZEnable(TRUE);
    VZ_Rendering::SetZWrite(TRUE);
    DrawGreen(xViewProjection, 14.0f);
    pxPin->Render(0);
    real->EndScene();

    SaveFrame("pin_flag_frame.png");

    // Done while the registry and the device are still there, as the pin holds device textures.
    xHole.ReleasePinObjects(nullptr);
    VZ_Environment::Get().m_fWindSpeed = fSavedWind;
}

// Seen from afar through a long lens the pole is far thinner than a pixel: it is drawn wide
// enough to stand as one unbroken line from the foot to the flag.
TEST_F(PinFrame, AFarStickIsAnUnbrokenLine)
{
    VZ_EntityRegistry xRegistry{0};
    VZ_Hole xHole;
    xHole.m_iNumber = 4;
    xHole.m_xPinDesc.dwMainColour = 0xFFF4F1E6;
    xHole.m_xPinDesc.dwStripeColour = 0xFFC0261E;
    xHole.m_xPinDesc.iStripes = 6;
    VZ_Pin* pxPin = MakePin(xHole, xRegistry);
    ASSERT_NE(pxPin, nullptr);
    // 230 m away and high above, the pin off to the side so that the pole leans on the screen:
    // its 2.5 cm are a sixth of a pixel.
    const VZ_Vector3 vEye(-40.0f, 130.0f, -200.0f), vAt(30.0f, 0.0f, 0.0f);
    const VZ_SceneCamera xCamera = VZ_SceneCamera::LookAt(vEye, vAt, 0.3f, Aspect(), 0.1f, 1000.0f);
    UseCamera(xCamera);
    SetSceneLightDirection(VZ_Vector3(0.3f, -0.8f, 0.5f));
    SetSceneAmbientColour(0xFF6A7078);
    real->BeginScene();
    // Black is the background the pixel scan below relies on: any other colour counts as part of
    // the pole.
    ClearDevice(D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER | D3DCLEAR_STENCIL, 0xFF000000, 1.0f, 0);
    VZ_Rendering::SetZEnable(TRUE);
    VZ_Rendering::SetZWrite(TRUE);
    pxPin->Render(0);
    real->EndScene();
    const std::vector<DWORD> xPixels = RenderTest::ReadBackBuffer(real);
    SaveFrame("pin_far_frame.png");

    // The pole's foot (at the cup's rim) and a point below the flag, on the screen.
    const auto Project = [&](const VZ_Vector3& v) {
        D3DXVECTOR4 c;
        const D3DXVECTOR3 p(v.x, v.y, v.z);
        D3DXVec3Transform(&c, &p, &xCamera.xViewProjection);
        // The division by w gives -1 to 1 on both axes, which is mapped to pixels. Screen rows
        // grow downwards, so y is flipped: 0 lands on the middle row and 1 on the top one.
        return D3DXVECTOR2((c.x / c.w * 0.5f + 0.5f) * static_cast<float>(m_uWidth),
                           (0.5f - c.y / c.w * 0.5f) * static_cast<float>(m_uHeight));
    };
    const D3DXVECTOR2 xFoot = Project(VZ_Vector3(0.0f, 0.05f, 0.0f)), xHigh = Project(VZ_Vector3(0.0f, 1.5f, 0.0f));
    // Without this, a pole only a row or two tall would leave the loop nothing to check and the
    // test would pass.
    ASSERT_GT(xFoot.y - xHigh.y, 8.0f) << "the pole stands tall enough to be read";
    int iGaps = 0;
    for (int y = static_cast<int>(xHigh.y) + 1; y < static_cast<int>(xFoot.y); ++y) {
        // A straight pole stays straight in perspective, so a linear step between its two
        // projected ends finds the column for each row.
        const float t = (static_cast<float>(y) - xHigh.y) / (xFoot.y - xHigh.y);
        const int x = static_cast<int>(xHigh.x + (xFoot.x - xHigh.x) * t);
        bool bLit = false;
        // Two pixels of slack to each side allow for rounding and for the lean of the pole; one
        // lit pixel is enough for the row.
        for (int dx = -2; dx <= 2 && !bLit; ++dx) {
            const int px = std::clamp(x + dx, 0, static_cast<int>(m_uWidth) - 1);
            // The alpha byte is masked off, as the cleared background is opaque black and would
            // otherwise count as lit.
            bLit = (xPixels[static_cast<size_t>(y) * m_uWidth + static_cast<size_t>(px)] & 0xFFFFFF) != 0;
        }
        if (!bLit) ++iGaps;
    }
    EXPECT_EQ(iGaps, 0) << "rows of the pole left undrawn (pin_far_frame.png)";
    xHole.ReleasePinObjects(nullptr);
}

TEST(PinStick, IsWidenedOnlyWhereItWouldBeThinnerThanItsLeastWidth)
{
    // At depth 10 the pole covers 0.025 * 600 / 10 = 1.5 pixels and is left alone, which pins down
    // the limit itself. The long lens gives 0.1625 pixels and a factor of about 9.2.
    const struct {
        float depth, pixelsPerUnit, widening;
    } kCases[] = {
        {5.0f, 600.0f, 1.0f},                                 // near: 3 pixels wide, as modelled
        {10.0f, 600.0f, 1.0f},                                // exactly 1.5 pixels
        {100.0f, 600.0f, 10.0f},                              // 0.15 pixels: ten times as wide
        {200.0f, 1300.0f, 200.0f * 1.5f / 0.025f / 1300.0f},  // a long lens far away
        {-3.0f, 600.0f, 1.0f},                                // behind the camera: as modelled
    };
    for (const auto& c : kCases)
        EXPECT_NEAR(VZ_Pin::StickWidening(0.025f, c.depth, c.pixelsPerUnit), c.widening, 1e-3f) << c.depth;
}

TEST_F(PinFrame, InTheEditorSelectedAndHighlightedPinsTakeTheirDisplayModes)
{
    VZ_EntityRegistry xRegistry{0};
    VZ_Hole xHole;
    xHole.m_iNumber = 3;
    VZ_Pin* pxPin = MakePin(xHole, xRegistry);
    ASSERT_NE(pxPin, nullptr);
    UseCamera(VZ_SceneCamera::LookAt(VZ_Vector3(0.0f, 1.2f, -2.5f), VZ_Vector3(0.0f, 1.1f, 0.0f), 0.75f, Aspect(), 0.1f,
                                     200.0f));
    // Render takes its editor path only while this is on, so it has to stay set for all the draws
    // below.
    const VZ_ScopedHook xEditorBack(PlacedServices().m_bEditorActive, true);
    auto Draw = [&](DWORD dwFlags) {
        // Both marks are cleared first, so each frame shows just the flags passed in and nothing
        // left from the draw before.
        pxPin->ClearFlags(VZ_ENTITY_SELECTED | VZ_ENTITY_PICKED);
        pxPin->AddFlags(dwFlags);
        real->BeginScene();
        ClearDevice(D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER | D3DCLEAR_STENCIL, 0xFF000000, 1.0f, 0);
        VZ_Rendering::SetZEnable(TRUE);
        VZ_Rendering::SetZWrite(TRUE);
        pxPin->Render(0);
        real->EndScene();
        return RenderTest::ReadBackBuffer(real);
    };
    const std::vector<DWORD> xPlain = Draw(0);
    const std::vector<DWORD> xSelected = Draw(VZ_ENTITY_SELECTED);
    const std::vector<DWORD> xPicked = Draw(VZ_ENTITY_PICKED);
    const std::vector<DWORD> xBoth = Draw(VZ_ENTITY_SELECTED | VZ_ENTITY_PICKED);
    // Makes sure there is a stick to compare; the last check would also hold for two empty frames.
    EXPECT_GT(std::count_if(xPlain.begin(), xPlain.end(), [](DWORD c) { return (c & 0xFFFFFF) != 0; }), 500)
        << "the stick is drawn";
    EXPECT_NE(xPlain, xSelected);
    EXPECT_NE(xPlain, xPicked);
    EXPECT_NE(xSelected, xPicked);
    // Whole frames can be compared exactly because camera, pin and clear colour are the same and
    // only the flags differ.
    EXPECT_EQ(xBoth, xSelected) << "selected wins over highlighted";
    xHole.ReleasePinObjects(nullptr);
}
}  // namespace
}  // namespace VZR
