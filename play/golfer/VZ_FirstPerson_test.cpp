// The first-person walker in a physics world at the game's scale, on a flat ground body that
// stands for the terrain: braking, the speed limit, crouching, jumping, landing sounds, the
// course boundary and the footsteps.
#include "play/golfer/VZ_FirstPerson.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "course/VZ_Course2.h"
#include "course/VZ_CourseTestSupport.h"
#include "features/VZ_PlacedEntity.h"
#include "foundation/VZ_SoundManager.h"
#include "foundation/VZ_SoundWrapper.h"
#include "physics/VZ_ContactPoint.h"
#include "platform/input/VZPlatformKeyCodes.h"
#include "physics/VZ_PhysicsTestSupport.h"
#include "physics/VZ_PlaneShape.h"
#include "golfphysics/VZ_GolfBall.h"
#include "play/camera/VZCameraStatesGolfer.h"
#include "play/camera/VZ_GolfCam.h"

namespace VZR {
namespace {

constexpr float kScale = PhysicsTest::kScale;
constexpr float kFrame = 0.02f;

// Hears its sounds instead of playing them; every surface sounds.
class ListeningWalker : public VZ_FirstPerson {
public:
    using VZ_FirstPerson::VZ_FirstPerson;
    struct Heard {
        float time;
        VZ_Vector3 at;
        float volume;
    };
    std::vector<Heard> heard;
    float clock = 0.0f;
    VZ_SoundWrapper sound{nullptr, nullptr};
    bool playToo = false;  // also through the walker's own player

protected:
    // Where each sound was heard, from the walker.
    void PlaySound(VZ_SoundWrapper* played, const VZ_Vector3& at, float volume, float frequencyFactor) override
    {
        heard.push_back({clock, at - GetPosition(), volume});
        if (playToo) VZ_FirstPerson::PlaySound(played, at, volume, frequencyFactor);
    }
    VZ_SoundWrapper* SurfaceSoundAt(const VZ_Vector3&) override { return &sound; }
};

// A body of a placed object whose surface sounds.
class SoundingBody : public VZ_RigidBody {
public:
    SoundingBody() : VZ_RigidBody(nullptr, "Tree") {}
    VZ_SoundWrapper* GetSurfaceSound(const VZ_Vector3&) override { return &sound; }
    VZ_SoundWrapper sound{nullptr, nullptr};
};

// A tree's ground plane that sounds, and a contact on it from above.
struct TreeGround {
    TreeGround()
    {
        tree.SetKind(PLACED_TREE);
        body.SetShape(new VZ_PlaneShape(VZ_Vector3(0, 0, 0), VZ_Vector3(0, 1, 0)));
        body.SetOwner(&tree);
        point.m_vNormal = VZ_Vector3(0, 1, 0);
    }
    VZ_PlacedEntity tree{nullptr, {0, 0, 0}};
    SoundingBody body;
    VZ_ContactPoint point{};
};

float Horizontal(const VZ_Vector3& v)
{
    return std::sqrt(v.x * v.x + v.z * v.z);
}

class Walker : public ::testing::Test, public CourseTest::CourseFixture {
protected:
    void SetUp() override
    {
        ground = PhysicsTest::MakeMeshBody(world, PhysicsTest::GroundSquare(60.0f));
        context.m_pxTerrainBody = ground.m_pxBody.get();
        VZ_GolfBall::SetContext(&context);
        walker = std::make_unique<ListeningWalker>(nullptr, &world);
        walker->ClearBodyFlags(VZ_BODY_DISABLED);
        walker->PlaceAt({0.0f, 3.0f, 0.0f}, {0.1f, 0.0f, 0.0f});
        Frames(20, {0, 0, 0});  // settles on the ground
    }
    void TearDown() override
    {
        walker.reset();
        VZ_GolfBall::SetContext(nullptr);
    }
    // Frames of the first-person phase with that drive.
    void Frames(int n, const VZ_Vector3& drive)
    {
        for (int i = 0; i < n; ++i) Frame(drive);
    }
    void Frame(const VZ_Vector3& drive)
    {
        walker->SetWalkVelocity(drive);
        world.Update(kFrame, 0);
        walker->clock += kFrame;
        walker->Step(kFrame);
    }
    float Speed() const { return Horizontal(walker->GetLinearVelocity()); }

    VZ_PhysicsWorld world{kScale};
    PhysicsTest::MeshBody ground;
    VZ_GolfBallContext context;
    std::unique_ptr<ListeningWalker> walker;
};

TEST_F(Walker, StandsOnTheGroundAndBrakesToRestWhenTheKeysGo)
{
    EXPECT_NEAR(walker->GetPosition().y, 0.5f, 0.02f);
    EXPECT_GT(walker->GetContactHistory().Count(), 0);
    EXPECT_EQ(walker->m_vViewAngles.x, 0.1f);

    Frames(60, {0, 0, VZ_FirstPerson::kWalkDrive});
    EXPECT_GT(Speed(), 1.0f * kScale);
    EXPECT_GT(walker->GetPosition().z, 1.0f);

    // Released: slower every frame, then still outright, within a few frames.
    float last = Speed();
    int frames = 0;
    while (Speed() > 0.0f && frames < 30) {
        Frame({0, 0, 0});
        EXPECT_LT(Speed(), last);
        last = Speed();
        ++frames;
    }
    EXPECT_LE(frames, 10);
    EXPECT_EQ(walker->GetLinearVelocity().x, 0.0f);
    EXPECT_EQ(walker->GetLinearVelocity().z, 0.0f);
    const float z = walker->GetPosition().z;
    Frames(10, {0, 0, 0});
    EXPECT_NEAR(walker->GetPosition().z, z, 1e-3f);
}

// W held for a second of game time walks the eyes ahead at about the speed limit (2 m/s with
// the default option; each frame's push comes on top of it), 1.7 m over the ground; the mouse turns the way W goes; the
// first-person camera sits at the eyes, looking where the walker looks.
TEST_F(Walker, SteeredByTheKeysAndMouseTheEyesWalkAheadAndTheCameraFollows)
{
    VZ_GolfCam camera(nullptr, {0.0f, 600.0f, 0.0f});
    VZ_Camera::SetCurrent(&camera);
    camera.SetState(&VZCameraStateGolfFirstPerson::Instance());
    auto walk = [&](const VZ_FirstPerson::Keys& keys, float dx, int frames) {
        VZ_Vector3 eye;
        for (int i = 0; i < frames; ++i) {
            walker->Steer(keys, dx, 0.0f, false);
            dx = 0.0f;  // the turn comes with the first frame's mouse movement
            world.Update(kFrame, 0);
            walker->Step(kFrame);
            VZ_CameraPlayInput& in = camera.GetPlayInput();
            in.bHasWalker = true;
            walker->GetEyePosition(in.vWalkerEye);
            in.vWalkerAngles = walker->m_vViewAngles;
            camera.UpdateWithTimes(kFrame, kFrame);
            eye = in.vWalkerEye;
        }
        return eye;
    };
    VZ_FirstPerson::Keys w;
    w.forward = true;
    const VZ_Vector3 start = walk({}, 0.0f, 1);
    EXPECT_NEAR(start.y, VZ_FirstPerson::kEyeHeight, 0.02f) << "the eyes over the ground";
    const VZ_Vector3 ahead = walk(w, 0.0f, 50);
    EXPECT_GT(ahead.z - start.z, 2.0f) << "a second's walk along +z";
    EXPECT_LT(ahead.z - start.z, 3.5f);
    EXPECT_NEAR(ahead.x, start.x, 0.01f);
    EXPECT_NEAR(ahead.y, VZ_FirstPerson::kEyeHeight, 0.02f);
    EXPECT_NEAR(camera.GetPosition().x, ahead.x, 1e-4f);
    EXPECT_NEAR(camera.GetPosition().y, ahead.y, 1e-4f);
    EXPECT_NEAR(camera.GetPosition().z, ahead.z, 1e-4f);

    // A quarter turn by the mouse: W now walks along +x, the camera turned with it.
    const VZ_Vector3 turned = walk(w, 1.5707963f, 50);
    EXPECT_GT(turned.x - ahead.x, 1.8f);
    EXPECT_LT(turned.x - ahead.x, 3.5f);
    EXPECT_LT(turned.z - ahead.z, 0.3f) << "no further ahead than the turn's spent momentum";
    EXPECT_NEAR(camera.m_fYaw, -1.5707963f, 1e-5f);
    EXPECT_NEAR(camera.GetPosition().x, turned.x, 1e-4f);

    // The pitch stops at 89 degrees however far the mouse goes; no key, no walk.
    walker->Steer({}, 0.0f, -10.0f, false);
    EXPECT_NEAR(walker->m_vViewAngles.x, VZ_FirstPerson::kMaxPitch, 1e-6f);
    walker->Steer({}, 0.0f, 20.0f, false);
    EXPECT_NEAR(walker->m_vViewAngles.x, -VZ_FirstPerson::kMaxPitch, 1e-6f);
    EXPECT_EQ(walker->GetWalkDrive().x, 0.0f);
    EXPECT_EQ(walker->GetWalkDrive().z, 0.0f);
    VZ_Camera::SetCurrent(nullptr);
}

TEST_F(Walker, CrouchingHalvesTheSpeedLimitAndLowersTheEyesStepByStep)
{
    auto topSpeed = [&](const VZ_Vector3& drive) {
        float top = 0.0f;
        for (int i = 0; i < 150; ++i) {
            Frame(drive);
            top = std::max(top, Speed());
        }
        return top;
    };
    const float standing = topSpeed({VZ_FirstPerson::kWalkDrive, 0, 0});
    Frames(30, {0, 0, 0});
    walker->SetCrouching(true);
    const float crouched = topSpeed({VZ_FirstPerson::kWalkDrive * 0.5f, 0, 0});
    EXPECT_NEAR(crouched, standing * 0.5f, standing * 0.05f);
    // The limit (2 m/s with the default option) holds but for the last frame's push.
    EXPECT_LT(standing, 2.0f * kScale * 1.7f);

    // The eye gap to 0.5 halves every frame until it is within 0.01, then closes.
    VZ_Vector3 eye;
    float gap = VZ_FirstPerson::kEyeHeight - VZ_FirstPerson::kCrouchEyeHeight;
    for (int i = 0; i < 7; ++i) {
        walker->GetEyePosition(eye);
        gap *= 0.5f;
        EXPECT_NEAR(walker->GetEyeHeight() - 0.5f, gap, 1e-5f) << i;
    }
    EXPECT_LT(gap, 0.01f);
    walker->GetEyePosition(eye);
    EXPECT_EQ(walker->GetEyeHeight(), 0.5f);
    EXPECT_NEAR(eye.y, walker->GetPosition().y, 1e-5f);
}

TEST_F(Walker, JumpsOnlyFromAContactAtRest)
{
    const float resting = walker->GetLinearVelocity().y;
    walker->Jump();
    EXPECT_FLOAT_EQ(walker->GetLinearVelocity().y, resting + VZ_FirstPerson::kJumpSpeed);
    Frames(5, {0, 0, 0});
    ASSERT_GT(walker->GetPosition().y, 0.6f);
    EXPECT_EQ(walker->GetContactHistory().Count(), 0);
    const float up = walker->GetLinearVelocity().y;
    walker->Jump();  // in the air
    EXPECT_EQ(walker->GetLinearVelocity().y, up);
    // No steering in the air either.
    walker->SetWalkVelocity({VZ_FirstPerson::kWalkDrive, 0, 0});
    EXPECT_EQ(walker->GetWalkDrive().x, 0.0f);
}

TEST_F(Walker, LandingSoundsAtMostOncePerSecond)
{
    TreeGround landing;
    VZ_PlacedEntity& tree = landing.tree;
    SoundingBody& body = landing.body;
    const VZ_ContactPoint& point = landing.point;

    walker->heard.clear();
    walker->Step(1.5f);
    walker->OnCollision(&body, point, 1);
    ASSERT_EQ(walker->heard.size(), 1u);
    walker->Step(0.5f);
    walker->OnCollision(&body, point, 1);
    EXPECT_EQ(walker->heard.size(), 1u);
    walker->Step(0.6f);
    walker->OnCollision(&body, point, 1);
    EXPECT_EQ(walker->heard.size(), 2u);

    // Other kinds of placed object do not count as landings.
    tree.SetKind(PLACED_OBJ3D);
    walker->Step(2.0f);
    walker->OnCollision(&body, point, 1);
    EXPECT_EQ(walker->heard.size(), 2u);
}

// A footstep, a landing and a knock on the ground are heard where the camera is (at the eyes
// without one); playing them leaves the eyes' lowering to a crouch to the camera's frames, half
// the gap each.
TEST_F(Walker, SoundsLeaveTheEyesLoweringToTheCamera)
{
    VZ_SoundManager sounds;  // never started: a sound goes as far as where it is heard from
    walker->playToo = true;
    TreeGround landing;
    VZ_GolfCam camera(nullptr, {0.0f, 600.0f, 0.0f});

    for (VZ_Camera* current : {static_cast<VZ_Camera*>(nullptr), static_cast<VZ_Camera*>(&camera)}) {
        SCOPED_TRACE(current != nullptr ? "with a camera" : "without a camera");
        VZ_Camera::SetCurrent(current);
        VZ_Vector3 eye;
        walker->SetCrouching(false);
        for (int i = 0; i < 10; ++i) walker->GetEyePosition(eye);
        ASSERT_EQ(walker->GetEyeHeight(), VZ_FirstPerson::kEyeHeight);
        walker->SetCrouching(true);
        walker->heard.clear();

        walker->SetMotionType(VZ_MOTION_ACTIVE);
        walker->SetLinearVelocity({2.0f * kScale, 0, 0});
        walker->Step(1.0f);  // past the footstep timer, whatever it holds
        walker->SetLinearVelocity({0, 0, 0});
        walker->Step(1.5f);
        walker->OnCollision(&landing.body, landing.point, 1);
        walker->SetLinearVelocity({0, -100.0f, 0});
        walker->OnCollision(ground.m_pxBody.get(), landing.point, 1);
        walker->SetLinearVelocity({0, 0, 0});
        ASSERT_EQ(walker->heard.size(), 3u) << "a footstep, a landing and a knock";

        EXPECT_EQ(walker->GetEyeHeight(), VZ_FirstPerson::kEyeHeight);
        walker->GetEyePosition(eye);
        EXPECT_FLOAT_EQ(walker->GetEyeHeight(), 0.5f * (VZ_FirstPerson::kEyeHeight + VZ_FirstPerson::kCrouchEyeHeight));
    }
    VZ_Camera::SetCurrent(nullptr);
}

TEST_F(Walker, StopsAtTheCourseBoundary)
{
    VZ_Course2 course;
    course.m_fCourseWidth = 40.0f;
    course.m_fCourseDepth = 40.0f;
    course.CreateEmpty();
    context.m_pxCourse = &course;
    walker->PlaceAt({0.0f, 0.0f, 15.0f}, {0.2f, 0.3f, 0.0f});
    Frames(5, {0, 0, 0});
    for (int i = 0; i < 300; ++i) {
        Frame({0, 0, VZ_FirstPerson::kWalkDrive});
        ASSERT_LT(walker->GetPosition().z, 20.0f) << i;
    }
    EXPECT_GT(walker->GetPosition().z, 19.0f);
    EXPECT_EQ(walker->m_vViewAngles.y, 0.3f);
    EXPECT_EQ(walker->m_vViewAngles.x, 0.2f);
    context.m_pxCourse = nullptr;
    course.Reset();
}

TEST_F(Walker, FootstepsEveryFourTenthsOfASecondAtFiveMetresASecondSlowerBelow)
{
    auto stepGaps = [&](float metresPerSecond) {
        walker->heard.clear();
        walker->SetMotionType(VZ_MOTION_ACTIVE);
        for (int i = 0; i < 200; ++i) {
            walker->SetLinearVelocity({metresPerSecond * kScale, 0, 0});
            walker->clock += 0.01f;
            walker->Step(0.01f);
        }
        std::vector<float> gaps;
        for (size_t i = 1; i < walker->heard.size(); ++i)
            gaps.push_back(walker->heard[i].time - walker->heard[i - 1].time);
        return gaps;
    };
    ASSERT_GT(walker->GetContactHistory().Count(), 0);
    for (float gap : stepGaps(5.0f)) EXPECT_NEAR(gap, 0.4f, 0.011f);
    for (float gap : stepGaps(8.0f)) EXPECT_NEAR(gap, 0.4f, 0.011f);
    const float h = 2.0f;
    const float expected = 0.4f + 0.35f * (1.0f - (h - 0.1f) / 4.9f);
    const std::vector<float> slow = stepGaps(h);
    ASSERT_GE(slow.size(), 2u);
    for (float gap : slow) EXPECT_NEAR(gap, expected, 0.011f);
    // The feet alternate, a quarter metre either side along the view's right (+x at yaw 0).
    ASSERT_GE(walker->heard.size(), 2u);
    EXPECT_NEAR(walker->heard[0].at.x, -walker->heard[1].at.x, 1e-4f);
    EXPECT_NEAR(std::fabs(walker->heard[0].at.x), 0.25f, 1e-4f);
    EXPECT_TRUE(stepGaps(0.05f).empty());
}

// The walking keys are the options' own: by default W, S, A, D, Space and the left Shift for the
// slow walk; a rebound key takes over.
TEST(WalkerKeys, FollowTheOptionsBindings)
{
    VZ_GameOptions options{};
    options.SetDefaults(nullptr);
    const struct {
        std::vector<int> down;
        bool forward, back, left, right, jump, crouch;
    } cases[] = {
        {{Platform::DIK_W}, true, false, false, false, false, false},
        {{Platform::DIK_S, Platform::DIK_A}, false, true, true, false, false, false},
        {{Platform::DIK_D, Platform::DIK_SPACE}, false, false, false, true, true, false},
        {{Platform::DIK_LSHIFT}, false, false, false, false, false, true},
        {{Platform::DIK_C}, false, false, false, false, false, false},
    };
    for (const auto& c : cases) {
        const VZ_FirstPerson::Keys keys = VZ_FirstPerson::ReadKeys(
            options, [&](int code) { return std::find(c.down.begin(), c.down.end(), code) != c.down.end(); });
        SCOPED_TRACE(c.down.front());
        EXPECT_EQ(keys.forward, c.forward);
        EXPECT_EQ(keys.back, c.back);
        EXPECT_EQ(keys.left, c.left);
        EXPECT_EQ(keys.right, c.right);
        EXPECT_EQ(keys.jump, c.jump);
        EXPECT_EQ(keys.crouch, c.crouch);
    }
    options.m_uWalkForwardsKey = Platform::DIK_UP;
    EXPECT_TRUE(VZ_FirstPerson::ReadKeys(options, [](int code) { return code == Platform::DIK_UP; }).forward);
}

}  // namespace
}  // namespace VZR
