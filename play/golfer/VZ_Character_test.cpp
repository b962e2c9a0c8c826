// The golfer character over the game's golfer model and club models, with clips the tests
// make: placement, the left-hander's mirror, the idle at address, textures, the impact freeze,
// the swing path and the address offset.
#include "play/golfer/VZ_Character.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "platform/VZPlatformTime.h"
#include "play/golfer/VZ_CharacterTestSupport.h"
#include "render/VZ_Animation.h"
#include "render/VZ_Model.h"
#include "render/VZ_RenderTestSupport.h"
#include "render/VZ_Texture.h"

namespace VZR {
namespace {

using GolferTest::FakeRound;
using GolferTest::MakeClip;

class Character : public RenderTest::RenderingFixture {
protected:
    void SetUp() override
    {
        SetUpModule(false);
        if (real == nullptr) GTEST_SKIP() << "no headless device";
        data = std::make_unique<GolferTest::CharacterData>(scratch.Path());
    }
    void TearDown() override
    {
        data.reset();
        RenderingFixture::TearDown();
    }
    // A shown character in the fake round.
    std::unique_ptr<VZ_Character> Make(int hand = 0)
    {
        auto c = std::make_unique<VZ_Character>(nullptr, u"Male 01.VQ2", hand);
        c->SetRound(&round);
        c->ClearFlags(VZ_ENTITY_HIDDEN);
        return c;
    }
    // Moves the controller's start back, as if the clip had played that much longer.
    static void Age(VZ_Character& c, float seconds) { c.GetController().Current().fElapsed += seconds; }

    TestSupport::ScopedTempFolder scratch{"vz-character"};
    std::unique_ptr<GolferTest::CharacterData> data;
    FakeRound round;
};

TEST_F(Character, BuiltHiddenStandingOnTheGroundWithItsClubs)
{
    data->LoadTestClips();
    VZ_Character c(nullptr, u"Male 01.VQ2", 0);
    ASSERT_NE(c.GetModel(), nullptr);
    EXPECT_EQ(c.GetBoneCount(), GolferTest::kBones);
    EXPECT_TRUE(c.IsHidden());
    EXPECT_EQ(c.m_iObjectKind, 1004);
    EXPECT_EQ(c.GetCurrentAnimation(), GOLFER_ANIM_STAND);
    for (int club = 0; club < VZ_Character::kClubCount; ++club)
        EXPECT_NE(c.GetClubModel(VZ_Character::Club(club)), nullptr);
    VZ_Vector3 head;
    ASSERT_TRUE(c.GetClubHead(head));

    // The y given is dropped: the golfer stands on the ground (no terrain: at 0).
    c.SetPosition({3.0f, 5.0f, 4.0f});
    EXPECT_EQ(c.GetPosition().x, 3.0f);
    EXPECT_EQ(c.GetPosition().y, 0.0f);
    EXPECT_EQ(c.GetPosition().z, 4.0f);
    EXPECT_EQ(c.m_fHeightOffset, 0.0f);
    c.MoveTo({3.0f, 0.0f, 4.0f});
    EXPECT_EQ(c.GetPosition().y, 0.0f);

    // A hidden character, or one outside a round, does not animate.
    c.SetRound(&round);
    c.Advance(0.5f);
    EXPECT_EQ(c.GetController().Current().fTime, 0.0f);
}

TEST_F(Character, ALeftHanderIsDrawnMirroredWithTheClubReflected)
{
    data->LoadTestClips();
    auto right = Make(0);
    auto left = Make(1);
    EXPECT_FALSE(right->IsMirrored());
    EXPECT_TRUE(left->IsMirrored());
    EXPECT_TRUE(left->GetController().bMirrored);
    ASSERT_NE(left->GetEyePoint(), nullptr);
    EXPECT_FLOAT_EQ(left->GetEyePoint()->vOffset.x, -0.05f);
    EXPECT_FLOAT_EQ(right->GetEyePoint()->vOffset.x, 0.05f);

    // Turned and placed alike, the left-hander's club is the right-hander's reflected in the
    // plane through him across his own x axis: still in his hands, not moved to the other.
    for (VZ_Character* c : {right.get(), left.get()}) {
        c->SetPosition({10.0f, 0.0f, -2.0f});
        c->SetRotation({0.0f, 0.7f, 0.0f});
    }
    VZ_Matrix r, l;
    ASSERT_TRUE(right->GetClubMatrix(r));
    ASSERT_TRUE(left->GetClubMatrix(l));
    VZ_Vector3 rh, lh;
    ASSERT_TRUE(right->GetClubHead(rh));
    ASSERT_TRUE(left->GetClubHead(lh));
    const VZ_Vector3 axis(std::cos(0.7f), 0.0f, -std::sin(0.7f));  // his x axis in the world
    const VZ_Vector3 at(10.0f, 0.0f, -2.0f);
    auto across = [&](const VZ_Vector3& p) { return (p.x - at.x) * axis.x + (p.z - at.z) * axis.z; };
    EXPECT_NEAR(across(lh), -across(rh), 1e-4f);
    EXPECT_NEAR(lh.y, rh.y, 1e-4f);
    EXPECT_GT(std::fabs(across(rh)), 0.05f);
    // A reflection turns the club's handedness over.
    auto det = [](const VZ_Matrix& m) {
        return m.m[0][0] * (m.m[1][1] * m.m[2][2] - m.m[1][2] * m.m[2][1]) -
               m.m[0][1] * (m.m[1][0] * m.m[2][2] - m.m[1][2] * m.m[2][0]) +
               m.m[0][2] * (m.m[1][0] * m.m[2][1] - m.m[1][1] * m.m[2][0]);
    };
    EXPECT_GT(det(r), 0.0f);
    EXPECT_LT(det(l), 0.0f);

    left->SetMirrored(false);
    EXPECT_FALSE(left->GetController().bMirrored);
    EXPECT_FLOAT_EQ(left->GetEyePoint()->vOffset.x, 0.05f);
}

TEST_F(Character, AnIdleStartsAtAddressAfterItsDelayAndABusyMeterCancelsIt)
{
    data->LoadTestClips();
    auto c = Make();
    round.club = 0;
    c->PlayAnimation(GOLFER_ANIM_DRIVER_ADDRESS_LOOP, true);
    c->Advance(0.02f);
    const float due = c->GetIdleDueTime();
    EXPECT_GE(due, 5.0f);
    EXPECT_LE(due, 10.0f);

    // Not yet due; then due, but the aim moved this frame; then it plays, the loop queued.
    Age(*c, due - 1.0f);
    c->Advance(0.02f);
    EXPECT_EQ(c->GetCurrentAnimation(), GOLFER_ANIM_DRIVER_ADDRESS_LOOP);
    Age(*c, 1.5f);
    round.aimMoved = true;
    c->Advance(0.02f);
    EXPECT_EQ(c->GetCurrentAnimation(), GOLFER_ANIM_DRIVER_ADDRESS_LOOP);
    round.aimMoved = false;
    c->Advance(0.02f);
    const int idle = c->GetCurrentAnimation();
    EXPECT_TRUE(idle == GOLFER_ANIM_DRIVER_WAGGLE || idle == GOLFER_ANIM_DRIVER_PRACTICE ||
                idle == GOLFER_ANIM_DRIVER_DISTRACTION)
        << idle;
    EXPECT_EQ(c->GetController().GetQueueLength(), 1u);
    EXPECT_EQ(c->GetIdleDueTime(), VZ_Character::kNoIdle);
    // The idle clip (one second) ends and the address loop resumes.
    c->Advance(1.1f);
    EXPECT_EQ(c->GetCurrentAnimation(), GOLFER_ANIM_DRIVER_ADDRESS_LOOP);

    // A busy meter cancels the pending idle; a new delay is drawn once it is idle again.
    c->Advance(0.02f);
    EXPECT_LT(c->GetIdleDueTime(), VZ_Character::kNoIdle);
    round.busy = true;
    Age(*c, 20.0f);
    c->Advance(0.02f);
    EXPECT_EQ(c->GetIdleDueTime(), VZ_Character::kNoIdle);
    EXPECT_EQ(c->GetCurrentAnimation(), GOLFER_ANIM_DRIVER_ADDRESS_LOOP);
    round.busy = false;
    c->Advance(0.02f);
    EXPECT_GE(c->GetIdleDueTime(), 5.0f);
    EXPECT_EQ(c->GetCurrentAnimation(), GOLFER_ANIM_DRIVER_ADDRESS_LOOP);

    // Another club's loop is not this club's address: no idle is pending.
    round.club = 9;
    c->Advance(0.02f);
    EXPECT_EQ(c->GetIdleDueTime(), VZ_Character::kNoIdle);
    EXPECT_EQ(c->GetClub(), VZ_Character::kIron);
}

TEST_F(Character, TexturesAreReplacedOneByOne)
{
    data->LoadTestClips();
    auto c = Make();
    // Built in the model's default set.
    VZ_Texture* worn[3] = {c->GetTexture(0), c->GetTexture(1), c->GetTexture(2)};
    for (VZ_Texture* t : worn) {
        ASSERT_NE(t, nullptr);
        EXPECT_NE(t->GetTexture(), nullptr);
    }
    // An empty diffuse name and a normal name: only the normal map changes.
    c->SetTextures(u"", u"Sunday\\Male 01 Normal.PNG", nullptr);
    EXPECT_EQ(c->GetTexture(0), worn[0]);
    EXPECT_NE(c->GetTexture(1), worn[1]);
    EXPECT_EQ(c->GetTexture(2), worn[2]);
    VZ_Texture* normal = c->GetTexture(1);
    c->SetTextures(u"Sunday\\\\Male 01.PNG", nullptr, u"Sunday\\Male 01 Spec.PNG");
    EXPECT_NE(c->GetTexture(0), worn[0]);
    EXPECT_EQ(c->GetTexture(1), normal);
    EXPECT_NE(c->GetTexture(2), worn[2]);
}

TEST_F(Character, ASwingStopsAtImpactWhenTheRoundSaysSo)
{
    data->LoadTestClips();
    for (bool freeze : {true, false}) {
        round.freeze = freeze;
        auto c = Make();
        c->PlayAnimation(GOLFER_ANIM_DRIVER_SWING_PART1, false);
        c->GetController().Clear();
        const float impact = GetAnimationEventTime3(GOLFER_ANIM_DRIVER_SWING_PART1);
        DWORD seen = 0;
        for (int i = 0; i < 40; ++i) {
            c->Advance(0.02f);
            seen |= c->GetEvents();
        }
        EXPECT_EQ(seen, GOLFER_EVENT_BACKSWING | GOLFER_EVENT_TOP | GOLFER_EVENT_IMPACT);
        EXPECT_EQ(c->IsFrozenAtImpact(), freeze);
        if (freeze) {
            EXPECT_NEAR(c->GetController().Current().fTime, impact, 0.01f);
            EXPECT_FLOAT_EQ(c->GetController().fSpeed, 0.01f);
            c->PlayAnimation(GOLFER_ANIM_DRIVER_SWING_PART2, false);
            EXPECT_FALSE(c->IsFrozenAtImpact());
        } else {
            EXPECT_GT(c->GetController().Current().fTime, impact + 0.1f);
        }
    }
}

TEST(CharacterImpact, WhoseSwingStopsAtImpact)
{
    const struct {
        bool computer;
        int swingType;
        bool replaying;
        bool freezes;
    } cases[] = {{true, 2, false, true},   {false, 0, false, true},  {false, 1, true, true},
                 {false, 2, false, false}, {false, 3, false, false}, {false, 3, true, true}};
    for (const auto& c : cases)
        EXPECT_EQ(FreezesAtImpact(c.computer, c.swingType, c.replaying), c.freezes)
            << c.computer << " " << c.swingType << " " << c.replaying;
}

TEST_F(Character, TheSwingPathIsTheSameMirroredAndLeavesTheGolferAsHeWas)
{
    // Row 7's swing has no top of the swing: it offers no path.
    data->LoadTestClips(
        {{GOLFER_ANIM_DRIVER_SWING_EDIT, MakeClip(24, {{3, GOLFER_EVENT_BACKSWING}, {18, GOLFER_EVENT_IMPACT}})}});
    auto right = Make(0);
    auto left = Make(1);
    VZ_SwingPath untouched{};
    VZ_SwingPath path = untouched;
    EXPECT_FALSE(right->SampleSwingPath(GOLFER_ANIM_DRIVER_SWING_EDIT, VZ_Character::kDriver, path));
    EXPECT_EQ(path.axBackswing[0].fTime, 0.0f);

    // The left-hander in the middle of his address loop.
    left->PlayAnimation(GOLFER_ANIM_DRIVER_ADDRESS_LOOP, true);
    left->SetPosition({4.0f, 0.0f, 9.0f});
    for (int i = 0; i < 10; ++i) left->Advance(0.03f);
    const float time = left->GetController().Current().fTime;
    const VZ_Vector3 position = left->GetPosition();
    std::vector<VZ_Quaternion> pose(left->GetBoneRotations(), left->GetBoneRotations() + left->GetBoneCount());
    VZ_Vector3 headBefore;
    ASSERT_TRUE(left->GetClubHead(headBefore));

    VZ_SwingPath r{}, l{};
    ASSERT_TRUE(right->SampleSwingPath(GOLFER_ANIM_DRIVER_SWING_PART1, VZ_Character::kIron, r));
    ASSERT_TRUE(left->SampleSwingPath(GOLFER_ANIM_DRIVER_SWING_PART1, VZ_Character::kIron, l));
    for (int k = 0; k < VZ_SwingPath::kPoints; ++k) {
        EXPECT_EQ(r.avHead[k].x, l.avHead[k].x);
        EXPECT_EQ(r.avHead[k].z, l.avHead[k].z);
        EXPECT_EQ(r.avShaft[k].y, l.avShaft[k].y);
    }
    for (int k = 0; k < VZ_SwingPath::kRows; ++k) {
        EXPECT_EQ(r.axBackswing[k].x, l.axBackswing[k].x);
        EXPECT_EQ(r.axDownswing[k].z, l.axDownswing[k].z);
    }
    const float t1 = 3.0f / 30.0f, t2 = 12.0f / 30.0f, t3 = 18.0f / 30.0f;
    EXPECT_FLOAT_EQ(r.axBackswing[0].fTime, t1);
    EXPECT_FLOAT_EQ(r.axBackswing[VZ_SwingPath::kRows - 1].fTime, t2);
    EXPECT_FLOAT_EQ(r.axDownswing[0].fTime, t2);
    EXPECT_FLOAT_EQ(r.axDownswing[VZ_SwingPath::kRows - 1].fTime, t3);
    EXPECT_FLOAT_EQ(r.axDownswing[VZ_SwingPath::kRows - 1].y, r.avHead[VZ_SwingPath::kPoints - 1].y);
    EXPECT_EQ(r.axBackswing[17].fUnused, 0.0f);
    // The arm swings, so the head moves; the shaft point lies between grip and head.
    EXPECT_GT(std::fabs(r.avHead[0].y - r.avHead[40].y) + std::fabs(r.avHead[0].z - r.avHead[40].z), 0.05f);

    EXPECT_EQ(left->GetCurrentAnimation(), GOLFER_ANIM_DRIVER_ADDRESS_LOOP);
    EXPECT_EQ(left->GetController().Current().fTime, time);
    EXPECT_TRUE(left->GetController().bMirrored);
    EXPECT_EQ(left->GetClub(), VZ_Character::kDriver);
    EXPECT_EQ(left->GetPosition().x, position.x);
    for (size_t b = 0; b < pose.size(); ++b) EXPECT_EQ(left->GetBoneRotations()[b].x, pose[b].x);
    VZ_Vector3 headAfter;
    ASSERT_TRUE(left->GetClubHead(headAfter));
    EXPECT_EQ(headAfter.y, headBefore.y);
}

TEST_F(Character, ThePreviewStepsUpWithTheDriverAndShowsOffItsSwings)
{
    data->LoadTestClips();
    VZ_Character c(nullptr, u"Male 01.VQ2", 0);
    c.SetClub(VZ_Character::kPutter);
    c.UpdatePreview(0.02f);
    EXPECT_EQ(c.GetClub(), VZ_Character::kDriver);
    EXPECT_EQ(c.GetCurrentAnimation(), GOLFER_ANIM_DRIVER_ADDRESS);
    EXPECT_FALSE(c.GetController().HasPrevious());  // at once, no cross-fade
    std::set<int> seen;
    for (int i = 0; i < 400; ++i) {
        c.UpdatePreview(0.1f);
        seen.insert(c.GetCurrentAnimation());
    }
    for (int n : seen)
        EXPECT_TRUE(n == GOLFER_ANIM_DRIVER_ADDRESS || n == GOLFER_ANIM_DRIVER_WAGGLE ||
                    n == GOLFER_ANIM_DRIVER_PRACTICE || n == GOLFER_ANIM_DRIVER_SWING_EDIT ||
                    n == GOLFER_ANIM_DRIVER_REACTION_NORMAL)
            << n;
    EXPECT_TRUE(seen.count(GOLFER_ANIM_DRIVER_SWING_EDIT));
    EXPECT_TRUE(seen.count(GOLFER_ANIM_DRIVER_WAGGLE));
}

TEST_F(Character, SeeThroughWhileTheRoundSaysSo)
{
    data->LoadTestClips();
    auto c = Make();
    EXPECT_EQ(c->GetViewFade(), 0);
    round.seeThrough = true;
    EXPECT_EQ(c->GetViewFade(), 1);
}

TEST_F(Character, AddressRootOffsetIsTheAddressClipsLastRootTurnedByItsYaw)
{
    const VZ_Vector3 root(0.2f, 0.0f, -0.5f);
    const float yaw = 0.6f;
    data->LoadTestClips(
        {{GOLFER_ANIM_DRIVER_ADDRESS, MakeClip(20, {}, 0.0f, root, yaw)}, {GOLFER_ANIM_PUTTER_ADDRESS, MakeClip(0)}});
    auto right = Make(0);
    auto left = Make(1);
    const VZ_Vector3 r = right->GetAddressRootOffset(0);
    EXPECT_NEAR(r.x, root.x * std::cos(yaw) + root.z * std::sin(yaw), 1e-5f);
    EXPECT_NEAR(r.z, -root.x * std::sin(yaw) + root.z * std::cos(yaw), 1e-5f);
    const VZ_Vector3 l = left->GetAddressRootOffset(0);
    // The left-hander steps to the mirror image of the same place.
    EXPECT_NEAR(l.x, -r.x, 1e-5f);
    EXPECT_NEAR(l.z, r.z, 1e-5f);
    // The putter's address has no frames: no offset.
    const VZ_Vector3 p = right->GetAddressRootOffset(16);
    EXPECT_EQ(p.x, 0.0f);
    EXPECT_EQ(p.z, 0.0f);
}

}  // namespace
}  // namespace VZR
