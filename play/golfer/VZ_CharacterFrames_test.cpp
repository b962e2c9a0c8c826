// Frames for eyes: the golfer character drawn in the sunny shadow scene, face on, through the
// moments of a swing (address, top, impact, finish) with each club the game has a swing for,
// a left-hander at address, the reactions and every computer look, from the game's own
// content. Each frame also checks that the golfer is on it. And where the cursor finds the golfer
// drawn at address.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "foundation/VZ_PathUtils.h"
#include "platform/VZPlatformText.h"
#include "play/camera/VZ_Camera.h"
#include "play/golfer/VZ_Character.h"
#include "play/golfer/VZ_CharacterTestSupport.h"
#include "play/golfer/VZ_GolferAnimations.h"
#include "render/VZ_Animation.h"
#include "render/VZ_Model.h"
#include "render/VZ_ModelDrawing.h"
#include "render/VZ_RenderInstance.h"
#include "render/VZ_RenderTestSupport.h"
#include "render/VZ_SceneView.h"
#include "render/VZ_ShadowTestScene.h"

namespace VZR {
namespace {

constexpr UINT kWidth = 480, kHeight = 540;
const VZ_Vector3 kPlace(2.0f, 0.0f, -8.0f);  // the golfer, facing +z towards the camera

// The ball as a scene entity: it casts and draws itself.
struct BallEntity : public VZ_Entity {
    VZ_Model* model;
    VZ_RenderInstance instance;
    BallEntity(VZ_Model* m, const VZ_Vector3& at) : VZ_Entity(nullptr, at, 0.05f, 0.05f, 0.05f), model(m)
    {
        instance.xPosition = at;
        SetBounds(VZ_AABB(at - VZ_Vector3(0.03f, 0.03f, 0.03f), at + VZ_Vector3(0.03f, 0.03f, 0.03f)));
    }
    INT RenderToShadowMap() override
    {
        model->RenderShadow(instance);
        return 0;
    }
    void Render(DWORD) override { model->Render(instance); }
};

class CharacterFrames : public GolferTest::CharacterSceneFixture {
protected:
    CharacterFrames() : CharacterSceneFixture("vz-character-frames") {}
    void SetUp() override
    {
        // The scene has its effects; the characters come from a data root of the test's own.
        ASSERT_NO_FATAL_FAILURE(SetUpScene(kWidth, kHeight));
        if (real == nullptr) GTEST_SKIP() << "no headless device";
        SetSceneCamera(GetCamera());
    }

    std::unique_ptr<VZ_Character> Make(const WCHAR* model, int hand)
    {
        auto c = std::make_unique<VZ_Character>(nullptr, model, hand);
        c->SetRound(&round);
        c->ClearFlags(VZ_ENTITY_HIDDEN);
        c->SetPosition(kPlace);
        return c;
    }
    // Row n posed at time t (a negative t: the clip's end).
    static void Pose(VZ_Character& c, int n, float t)
    {
        c.PlayAnimation(n, false);
        c.GetController().Clear();
        VZ_AnimationController::PlayState& state = c.GetController().Current();
        if (state.pxAnimation != nullptr && t < 0.0f) t = state.pxAnimation->GetLength();
        state.fTime = state.fPreviousTime = t;
        c.Advance(0.0f);
    }
    // Draws the golfer (with the ball where his club head was at address) and saves the frame;
    // the golfer (and his shadow) must cover a fair part of it.
    void Shoot(VZ_Character& c, const VZ_Vector3& ball, const char* name)
    {
        VZ_Model* ballModel = data->models->GetFromArchive(Platform::ToUtf16(ObjectsArchive()).c_str(), u"BALL.VQ2",
                                                           VZ_ModelManager::kNoCollision);
        std::unique_ptr<BallEntity> ballEntity;
        if (ballModel != nullptr) {
            ballEntity = std::make_unique<BallEntity>(ballModel, ball);
            scene.AddEntity(ballEntity.get());
        }
        scene.AddEntity(&c);
        ASSERT_TRUE(scene.RenderFrame(real));
        scene.SaveFrame(real, name);
        const std::vector<DWORD> with = RenderTest::ReadBackBuffer(real);
        c.AddFlags(VZ_ENTITY_HIDDEN);
        ASSERT_TRUE(scene.RenderFrame(real));
        const std::vector<DWORD> without = RenderTest::ReadBackBuffer(real);
        c.ClearFlags(VZ_ENTITY_HIDDEN);
        size_t golferPixels = 0;
        for (size_t i = 0; i < with.size(); ++i) golferPixels += with[i] != without[i];
        EXPECT_GT(golferPixels, with.size() / 50) << name;
        scene.ClearEntities();
    }
    static VZ_SceneCamera GetCamera()
    {
        return VZ_SceneCamera::LookAt(kPlace + VZ_Vector3(0.3f, 1.05f, 4.3f), kPlace + VZ_Vector3(0.0f, 0.85f, 0.0f),
                                      0.62f, static_cast<float>(kWidth) / kHeight, 0.1f, 3000.0f);
    }
    static std::string ObjectsArchive() { return (GolferTest::GameFolder() / "Sys" / "Objs.QXV").string(); }
    // The club head at address, on the ground: where the ball lies.
    static VZ_Vector3 BallAtAddress(VZ_Character& c, int swing)
    {
        Pose(c, swing, 0.0f);
        VZ_Vector3 head;
        c.GetClubHead(head);
        return VZ_Vector3(head.x, 0.0214f, head.z);
    }

    GolferTest::FakeRound round;
};

// Each club whose swing the content has (its whole swing, the edit): address, top of the
// backswing, impact, finish.
TEST_F(CharacterFrames, ASwingWithEachClub)
{
    round.freeze = false;
    struct Club {
        const char* name;
        int id;
        int swing;
    } clubs[] = {{"driver", 0, GOLFER_ANIM_DRIVER_SWING_EDIT},
                 {"iron", 9, GOLFER_ANIM_IRON_SWING_EDIT},
                 {"putter", 16, GOLFER_ANIM_PUTTER_SWING_EDIT}};
    int shot = 0;
    for (const Club& club : clubs) {
        if (!HasSwingEvents(GetGolferAnimation(club.swing))) continue;
        round.club = club.id;
        auto c = Make(u"Male 01.VQ2", 0);
        c->SetTextures(u"Default\\Male 01.PNG", u"Default\\Male 01 Normal.PNG", u"Default\\Male 01 Spec.PNG");
        c->SetClubForId(club.id);
        const VZ_Vector3 ball = BallAtAddress(*c, club.swing);
        const VZ_Animation* clip = GetGolferAnimation(club.swing);
        const struct {
            const char* moment;
            float t;
        } moments[] = {
            {"address", 0.0f}, {"top", clip->GetEventTime(2)}, {"impact", clip->GetEventTime(0)}, {"finish", -1.0f}};
        for (const auto& m : moments) {
            Pose(*c, club.swing, m.t);
            const std::string name = std::string("golfer_") + club.name + "_" + m.moment + ".png";
            Shoot(*c, ball, name.c_str());
            ++shot;
        }
    }
    EXPECT_GE(shot, 4);  // the driver's swing is always there
}

TEST_F(CharacterFrames, ALeftHanderAtAddress)
{
    round.freeze = false;
    auto c = Make(u"Male 01.VQ2", 1);
    c->SetTextures(u"Default\\Male 01.PNG", u"Default\\Male 01 Normal.PNG", u"Default\\Male 01 Spec.PNG");
    const VZ_Vector3 ball = BallAtAddress(*c, GOLFER_ANIM_DRIVER_SWING_PART1);
    Pose(*c, GOLFER_ANIM_DRIVER_SWING_PART1, 0.0f);
    Shoot(*c, ball, "golfer_lefthander_address.png");
}

// The reactions the content has, halfway through; every computer look standing at address.
TEST_F(CharacterFrames, ReactionsAndLooks)
{
    round.freeze = false;
    const struct {
        const char* name;
        int row;
    } reactions[] = {{"celebrate", GOLFER_ANIM_PUTTER_REACTION_CELEBRATE}, {"bad", GOLFER_ANIM_DRIVER_REACTION_BAD}};
    for (const auto& r : reactions) {
        const VZ_Animation* clip = GetGolferAnimation(r.row);
        if (clip == nullptr || clip->GetFrameCount() == 0) continue;
        auto c = Make(u"Male 01.VQ2", 0);
        Pose(*c, r.row, clip->GetLength() * 0.5f);
        Shoot(*c, kPlace + VZ_Vector3(-0.3f, 0.0214f, 0.5f),
              (std::string("golfer_reaction_") + r.name + ".png").c_str());
    }

    // Every model and texture set of the characters folder.
    namespace fs = std::filesystem;
    const fs::path characters = GolferTest::GameFolder() / "Characters";
    int looks = 0;
    for (const auto& model : fs::directory_iterator(characters)) {
        if (model.path().extension() != ".VQ2") continue;
        const std::string stem = model.path().stem().string();
        for (const auto& set : fs::directory_iterator(characters / "Textures")) {
            if (!fs::exists(set.path() / (stem + ".PNG"))) continue;
            auto c = Make(Platform::ToUtf16(model.path().filename().string()).c_str(), 0);
            const std::u16string base = Platform::ToUtf16(set.path().filename().string() + "\\" + stem);
            c->SetTextures((base + u".PNG").c_str(), (base + u" Normal.PNG").c_str(), (base + u" Spec.PNG").c_str());
            const VZ_Vector3 ball = BallAtAddress(*c, GOLFER_ANIM_DRIVER_SWING_PART1);
            Pose(*c, GOLFER_ANIM_DRIVER_SWING_PART1, 0.0f);
            Shoot(*c, ball, ("golfer_look_" + stem + "_" + set.path().filename().string() + ".png").c_str());
            ++looks;
        }
    }
    EXPECT_GE(looks, 1);
}

}  // namespace
}  // namespace VZR

namespace VZR {
namespace {

constexpr UINT kPickWidth = 1024, kPickHeight = 768;

// The golfer drawn without his shadow, or not at all while shown is false (the scene and its
// shadows are the same either way), so that the pixels he changes are his own.
struct UnshadowedGolfer : public VZ_Entity {
    VZ_Character& golfer;
    bool shown = true;
    explicit UnshadowedGolfer(VZ_Character& c) : VZ_Entity(nullptr, c.GetPosition(), 1.0f, 1.0f, 1.0f), golfer(c)
    {
        SetBounds(
            VZ_AABB(c.GetPosition() - VZ_Vector3(3.0f, 3.0f, 3.0f), c.GetPosition() + VZ_Vector3(3.0f, 3.0f, 3.0f)));
    }
    INT RenderToShadowMap() override { return 0; }
    void Render(DWORD flags) override
    {
        if (shown) golfer.Render(flags);
    }
};

class CharacterPicking : public GolferTest::CharacterSceneFixture {
protected:
    CharacterPicking() : CharacterSceneFixture("vz-character-picking") {}
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(SetUpScene(kPickWidth, kPickHeight));
        if (real == nullptr) GTEST_SKIP() << "no headless device";
    }
    GolferTest::FakeRound round;
};

// A player starts the swing by putting the cursor on the golfer: at address, from every side and
// at a screen size other than the first start's, the ray through each pixel the golfer (with his
// club) is drawn on meets his box, taken through the camera's own view and projection; and the
// box is not much larger than what is drawn. The address clips are drawn from the ball, the body
// standing beside it.
TEST_F(CharacterPicking, TheGolferIsPickedWhereverHeIsDrawn)
{
    for (int hand : {0, 1}) {
        round.club = 9;
        auto c = std::make_unique<VZ_Character>(nullptr, u"Male 01.VQ2", hand);
        c->SetRound(&round);
        c->ClearFlags(VZ_ENTITY_HIDDEN);
        c->SetPosition(kPlace);
        c->SetClubForId(9);
        c->PlayAnimation(GetAddressLoopAnimation(9, false), true);
        c->GetController().Clear();  // no blend from the standing pose
        c->Advance(0.0f);
        VZ_Vector3 ball;
        ASSERT_TRUE(c->GetClubHead(ball));
        UnshadowedGolfer drawn(*c);
        for (int side = 0; side < 4; ++side) {
            SCOPED_TRACE(std::string(hand == 0 ? "right-handed" : "left-handed") + ", side " + std::to_string(side));
            const float angle = 1.5707964f * static_cast<float>(side) + 0.4f;
            const VZ_Vector3 eye = ball + VZ_Vector3(3.2f * std::sin(angle), 1.6f, 3.2f * std::cos(angle));
            const VZ_SceneCamera view =
                VZ_SceneCamera::LookAt(eye, ball + VZ_Vector3(0.0f, 0.8f, 0.0f), 0.9f,
                                       static_cast<float>(kPickWidth) / kPickHeight, 0.1f, 3000.0f);
            SetSceneCamera(view);
            scene.AddEntity(&drawn);
            drawn.shown = true;
            ASSERT_TRUE(scene.RenderFrame(real));
            if (hand == 0 && side == 0) scene.SaveFrame(real, "golfer_picking_address.png");
            const std::vector<DWORD> with = RenderTest::ReadBackBuffer(real);
            drawn.shown = false;
            ASSERT_TRUE(scene.RenderFrame(real));
            const std::vector<DWORD> without = RenderTest::ReadBackBuffer(real);
            scene.ClearEntities();

            VZ_Camera camera(nullptr, eye);
            camera.SetViewMatrix(view.xView);
            camera.SetProjectionMatrix(view.xProjection);
            // Counted on every other pixel; rectangles as (left, top, right, bottom).
            size_t drawnPixels = 0, drawnPicked = 0;
            int drawnBox[4] = {INT_MAX, INT_MAX, INT_MIN, INT_MIN}, pickedBox[4] = {INT_MAX, INT_MAX, INT_MIN, INT_MIN};
            auto grow = [](int* box, int x, int y) {
                box[0] = std::min(box[0], x), box[1] = std::min(box[1], y), box[2] = std::max(box[2], x),
                box[3] = std::max(box[3], y);
            };
            for (UINT y = 0; y < kPickHeight; y += 2) {
                for (UINT x = 0; x < kPickWidth; x += 2) {
                    VZ_Vector3 origin, direction;
                    camera.ScreenToWorldRay(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f, &origin,
                                            &direction);
                    const bool picked = c->IsHitByRay(origin, direction);
                    const bool isGolfer = with[y * kPickWidth + x] != without[y * kPickWidth + x];
                    drawnPixels += isGolfer;
                    drawnPicked += isGolfer && picked;
                    if (isGolfer) grow(drawnBox, static_cast<int>(x), static_cast<int>(y));
                    if (picked) grow(pickedBox, static_cast<int>(x), static_cast<int>(y));
                }
            }
            ASSERT_GT(drawnPixels, 1000u);
            EXPECT_GE(drawnPicked, drawnPixels * 99 / 100) << drawnPicked << " of " << drawnPixels;
            // Nothing picks far from the golfer: a box seen from an angle reaches past the figure by
            // its depth, less than a third of the figure's drawn height.
            const int marginX = (drawnBox[3] - drawnBox[1]) / 3, marginY = marginX;
            EXPECT_GE(pickedBox[0], drawnBox[0] - marginX);
            EXPECT_GE(pickedBox[1], drawnBox[1] - marginY);
            EXPECT_LE(pickedBox[2], drawnBox[2] + marginX);
            EXPECT_LE(pickedBox[3], drawnBox[3] + marginY);
        }
    }
}

}  // namespace
}  // namespace VZR
