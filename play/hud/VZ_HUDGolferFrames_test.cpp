// Frames for eyes: the shot meter's band beside the game's golfer (his own swing from the
// game's clips, sampled through VZ_CharacterSwingFigure) in the sunny shadow scene: at address
// with a driver, mid-backswing, after both clicks, the putter's band and a left-hander's.
#include <gtest/gtest.h>

#include <filesystem>

#include "foundation/VZ_PathUtils.h"
#include "platform/VZPlatformText.h"
#include "play/golfer/VZ_Character.h"
#include "play/golfer/VZ_CharacterTestSupport.h"
#include "play/golfer/VZ_GolferAnimations.h"
#include "play/hud/VZ_CharacterSwingFigure.h"
#include "play/hud/VZ_HUDRound.h"
#include "play/hud/VZ_HUDTestSupport.h"
#include "play/hud/VZ_ShotMeter.h"
#include "render/VZ_Quad2D.h"
#include "render/VZ_RenderTestSupport.h"
#include "render/VZ_Rendering.h"
#include "render/VZ_SceneView.h"
#include "render/VZ_ShadowTestScene.h"
#include "round/golfers/VZ_Golfer.h"

namespace VZR {
namespace {

constexpr UINT kWidth = 640, kHeight = 480;
const VZ_Vector3 kPlace(2.0f, 0.0f, -8.0f);

// The figure under the mouse, as when the player points at the golfer to swing.
class PointedFigure : public VZ_CharacterSwingFigure {
public:
    using VZ_CharacterSwingFigure::VZ_CharacterSwingFigure;
    bool VIsMouseOver() const override { return true; }
};

class GolferContext : public HUDTest::Context {
public:
    VZ_SwingFigure* VGetFigure() const override { return figure; }
    bool VProject(const VZ_Vector3& p, float* x, float* y) const override
    {
        D3DXVECTOR3 in(p.x, p.y, p.z);
        D3DXVECTOR4 clip;
        D3DXVec3Transform(&clip, &in, &GetSceneCamera().xViewProjection);
        if (clip.w <= 0.0f) return false;
        *x = (clip.x / clip.w * 0.5f + 0.5f) * kWidth;
        *y = (0.5f - clip.y / clip.w * 0.5f) * kHeight;
        return true;
    }
    float VGetFrameTime() const override { return 0.3f; }
    float VGetSuggestedPower() const override { return 0.75f; }
    // The golfer faces +z with the aim along -x: the aim's sideways direction is +z.
    VZ_Vector3 VGetAimSide() const override { return VZ_Vector3(0.0f, 0.0f, 1.0f); }
    VZ_Vector3 VGetBallPosition() const override { return ball; }
    // As the HUD places the golfer at the ball: the address clip first, then the stance.
    void VPlaceCharacterAtBall() override
    {
        HUDTest::Context::VPlaceCharacterAtBall();
        if (figure != nullptr) figure->VPlayAddress();
    }
    VZ_SwingFigure* figure = nullptr;
    VZ_Vector3 ball{0.0f, 0.0f, 0.0f};
};

class HUDGolferFrames : public GolferTest::CharacterSceneFixture {
protected:
    HUDGolferFrames() : CharacterSceneFixture("vz-hud-golfer") {}
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(SetUpScene(kWidth, kHeight));
        if (real == nullptr) GTEST_SKIP() << "no headless device";
        // The game's interface archive: the meter's disc and power-guide mark.
        m_sDataRoot = GetDataRootFolder();
        SetDataRootFolder(Platform::ToUtf16((GolferTest::GameFolder() / "Sys").string()).c_str());
        // Behind and to the side of a golfer who faces +z, as the line-up camera stands.
        SetSceneCamera(VZ_SceneCamera::LookAt(kPlace + VZ_Vector3(2.6f, 1.7f, 3.2f),
                                              kPlace + VZ_Vector3(0.0f, 1.0f, 0.0f), 0.8f,
                                              static_cast<float>(kWidth) / kHeight, 0.1f, 3000.0f));
    }
    void TearDown() override
    {
        if (!m_sDataRoot.empty()) SetDataRootFolder(m_sDataRoot.c_str());
        CharacterSceneFixture::TearDown();
    }

    std::unique_ptr<VZ_Character> Make(int hand, const VZ_Vector3& place, float yaw)
    {
        auto c = std::make_unique<VZ_Character>(nullptr, u"Male 01.VQ2", hand);
        c->SetRound(&characterRound);
        c->ClearFlags(VZ_ENTITY_HIDDEN);
        c->SetPosition(place);
        c->SetRotation(VZ_Vector3(0.0f, yaw, 0.0f));
        return c;
    }

    // The golfer, then the meter over him, saved as hud_golfer_<name>.png.
    void Shoot(VZ_Character& c, VZ_ShotMeter& meter, const char* name)
    {
        c.Advance(0.0f);
        scene.AddEntity(&c);
        ASSERT_TRUE(scene.RenderFrame(real));
        scene.ClearEntities();
        ASSERT_TRUE(SUCCEEDED(real->BeginScene()));
        VZ_Rendering::SetTransform(D3DTS_VIEW, &GetSceneCamera().xView);
        VZ_Rendering::SetTransform(D3DTS_PROJECTION, &GetSceneCamera().xProjection);
        meter.VDraw(1, 85);
        VZ_Rendering::FlushQuads();
        real->EndScene();
        scene.SaveFrame(real, (std::string("hud_golfer_") + name + ".png").c_str());
    }

    // A golfer holding the club at address under the mouse, and his meter's band built.
    struct Golfer {
        std::unique_ptr<VZ_Character> character;
        std::unique_ptr<PointedFigure> figure;
        std::unique_ptr<VZ_ShotMeter> meter;
    };
    Golfer Ready(int club, int hand, const VZ_Vector3& place = kPlace, float yaw = 0.0f)
    {
        Golfer g;
        g.character = Make(hand, place, yaw);
        golfer.Bag[0] = club;
        golfer.CurrClubIndex = 0;
        context.golfer.Club = club;
        context.golfer.LeftHanded = hand == 1;
        g.character->SetClubForId(club);
        g.figure = std::make_unique<PointedFigure>(*g.character, golfer, round);
        context.figure = g.figure.get();
        g.meter = std::make_unique<VZ_ShotMeter>(context);
        g.meter->RestoreDeviceObjects();
        g.figure->VPlayAddressLoop();
        g.meter->BuildArc();
        return g;
    }

    GolferTest::FakeRound characterRound;
    VZ_Golfer golfer{VZ_Golfer::kTypeHuman};
    VZ_HUDRound round;
    GolferContext context;
    std::u16string m_sDataRoot;
};

TEST_F(HUDGolferFrames, TheBandBesideTheGolferThroughADrive)
{
    if (real == nullptr) GTEST_SKIP();
    Golfer g = Ready(0, 0);
    VZ_ShotMeter& meter = *g.meter;
    ASSERT_EQ(meter.GetSwingAnimation(), GOLFER_ANIM_DRIVER_SWING_EDIT);
    // The band runs from the top of the swing (0) to the ball (254).
    EXPECT_LT(meter.GetDownswingTable().front().position, 40);
    EXPECT_GT(meter.GetDownswingTable().back().position, 215);
    Shoot(*g.character, meter, "address");
    VZ_Vector3 atAddress;
    ASSERT_TRUE(g.character->GetClubHead(atAddress));

    // Mid-backswing: the power not yet taken; the figure follows the meter's time, the club
    // head well away from the ball.
    context.input.Release(20.0f);
    context.pressed = true;
    meter.VUpdate();
    context.pressed = false;
    for (float t = 0.01f; meter.GetCurrentPosition() > 120 && t < 6.0f; t += 0.01f) {
        context.input.now = t;
        meter.VUpdate();
    }
    ASSERT_EQ(meter.GetState(), VZ_ShotMeter::kBackswing);
    Shoot(*g.character, meter, "backswing");
    VZ_Vector3 head;
    ASSERT_TRUE(g.character->GetClubHead(head));
    EXPECT_GT((head - atAddress).Length(), 0.5f);
    EXPECT_FALSE(g.character->GetController().HasPrevious()) << "nothing fades in from the address";
}

// The horizontal mouse swing: a release over the golfer starts it, the mouse going right takes
// the club up; the golfer swings the clip the mouse drives, not the address he started from.
TEST_F(HUDGolferFrames, TheMouseTakesTheGolfersClubToTheTop)
{
    if (real == nullptr) GTEST_SKIP();
    context.golfer.SwingType = 2;
    Golfer g = Ready(0, 0);
    g.character->Advance(0.0f);
    VZ_Vector3 atAddress;
    ASSERT_TRUE(g.character->GetClubHead(atAddress));
    context.released = true;
    g.meter->VUpdate();
    context.released = false;
    ASSERT_TRUE(g.meter->IsMouseSwing());
    for (int i = 1; i <= 8; ++i) {
        context.input.Move(0.02f * i, 64, 0);
        context.input.now = 0.02f * i + 0.01f;
        g.meter->VUpdate();
    }
    ASSERT_TRUE(g.meter->IsMouseSwing());
    EXPECT_TRUE(g.figure->VIsPlaying(VZ_SwingFigure::kMouseSwing));
    g.character->Advance(0.0f);
    VZ_Vector3 atTop;
    ASSERT_TRUE(g.character->GetClubHead(atTop));
    EXPECT_GT((atTop - atAddress).Length(), 0.5f) << "the club head at the top of a full backswing";
}

TEST_F(HUDGolferFrames, AfterBothClicksThePuttersAndALeftHandersBand)
{
    if (real == nullptr) GTEST_SKIP();
    {
        Golfer g = Ready(0, 0);
        VZ_ShotMeter& meter = *g.meter;
        // Swing to near the top, click the power there, then the accuracy on the way down.
        context.pressed = true;
        meter.VUpdate();
        context.pressed = false;
        float t = 0.0f;
        while (meter.GetCurrentPosition() > 60 && t < 8.0f) {
            context.input.now = t += 0.01f;
            meter.VUpdate();
        }
        context.input.Release(t + 0.005f);
        while (meter.GetState() == VZ_ShotMeter::kBackswing ||
               (meter.GetState() == VZ_ShotMeter::kDownswing && meter.GetCurrentPosition() < 200 && t < 12.0f)) {
            context.input.now = t += 0.01f;
            meter.VUpdate();
        }
        context.input.Press(t + 0.005f);
        context.input.now = t += 0.01f;
        meter.VUpdate();
        ASSERT_GE(meter.GetPowerPosition(), 0);
        ASSERT_GE(meter.GetAccuracyPosition(), 0);
        // The jump from the backswing to the downswing has faded over by the accuracy click.
        EXPECT_FALSE(g.character->GetController().HasPrevious());
        Shoot(*g.character, meter, "clicks");
    }

    Golfer putter = Ready(16, 0);
    ASSERT_EQ(putter.meter->GetSwingAnimation(), GOLFER_ANIM_PUTTER_SWING_EDIT);
    Shoot(*putter.character, *putter.meter, "putter");

    // The ball where a right-hander's club head rests at address; the left-hander addresses it
    // from its other side, facing the other way (as the HUD's stance points put him), and his
    // band is mirrored in the vertical plane through the ball along the aim.
    {
        Golfer right = Ready(0, 0);
        right.character->Advance(0.0f);
        ASSERT_TRUE(right.character->GetClubHead(context.ball));
    }
    const VZ_Vector3 across(kPlace.x, 0.0f, 2.0f * context.ball.z - kPlace.z);
    Golfer left = Ready(0, 1, across, 3.14159265f);
    SetSceneCamera(VZ_SceneCamera::LookAt(across + VZ_Vector3(-2.6f, 1.7f, -3.2f),
                                          across + VZ_Vector3(0.0f, 1.0f, 0.0f), 0.8f,
                                          static_cast<float>(kWidth) / kHeight, 0.1f, 3000.0f));
    Shoot(*left.character, *left.meter, "left_handed");
}

}  // namespace
}  // namespace VZR
