// The golfer's content as the game reads it: every row of the animation table loads with
// frames for the shared skeleton, every swing's events come in order, the parts split the
// swing at impact, and each look's model is whole.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>

#include "platform/VZPlatformText.h"
#include "platform/VZTestFolders.h"
#include "render/VZ_Animation.h"
#include "render/VZ_ModelWriter.h"
#include "tools/vzmodel/VZModelContent.h"
#include "tools/vzmodel/VZModelGolfer.h"
#include "tools/vzmodel/VZModelGolferPose.h"

namespace VZR::VZModel {
namespace {

class GolferContent : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        scratch = new TestSupport::ScopedTempFolder("golfer-content");
        folder = new std::string(scratch->Path());
        ASSERT_TRUE(WriteContent(*folder, VZ_MODELS_OBJ_DIR));
    }
    static void TearDownTestSuite()
    {
        delete folder;
        delete scratch;
        folder = nullptr;
        scratch = nullptr;
    }
    static std::unique_ptr<VZ_Animation> Load(int row)
    {
        auto clip = std::make_unique<VZ_Animation>();
        clip->LoadFile(Platform::ToUtf16(*folder + "/Characters/Anims/" + GolferClipFileName(row)).c_str());
        return clip;
    }
    static TestSupport::ScopedTempFolder* scratch;
    static std::string* folder;
};

TestSupport::ScopedTempFolder* GolferContent::scratch = nullptr;
std::string* GolferContent::folder = nullptr;

// Model-space place of the club's end point for a frame's bone rotations.
VZ_Vector3 HeadOf(const std::vector<VZ_Quaternion>& rotations, Club club)
{
    const VZ_Vector3* bind = GolferBindPositions();
    const int* parent = GolferBoneParents();
    VZ_Matrix world[kGolferBoneCount];
    VZ_Vector3 at[kGolferBoneCount];
    for (int b = 0; b < kGolferBoneCount; ++b) {
        MatrixRotationQuaternion(world[b], rotations[static_cast<size_t>(b)]);
        at[b] = VZ_Vector3(0, 0, 0);
        if (parent[b] < 0) continue;
        world[b] = world[b] * world[parent[b]];
        VZ_Vector3 turned;
        VZ_Vector3::TransformNormal(turned, bind[b] - bind[parent[b]], world[parent[b]]);
        at[b] = at[parent[b]] + turned;
    }
    VZ_Vector3 head;
    VZ_Vector3::TransformNormal(head, ClubEndPoint(club), world[kGrip]);
    return head + at[kGrip];
}

TEST_F(GolferContent, EveryRowLoadsWithFramesForTheSkeleton)
{
    for (int row = 0; row < kGolferClipRows; ++row) {
        SCOPED_TRACE(GolferClipFileName(row));
        const auto clip = Load(row);
        EXPECT_GT(clip->GetFrameCount(), 10);
        EXPECT_EQ(clip->GetBoneCount(), kGolferBoneCount);
        EXPECT_GT(clip->GetLength(), 0.5f);
    }
    EXPECT_EQ(GolferClipFileName(26), GolferClipFileName(18));
    // Every look's model, with its three pictures in every texture set.
    for (const GolferLook& look : GolferLooks()) {
        EXPECT_TRUE(std::filesystem::exists(*folder + "/Characters/" + look.model + ".VQ2")) << look.model;
        for (const std::string& set : GolferTextureSets())
            for (const char* suffix : {".PNG", " Normal.PNG", " Spec.PNG"})
                EXPECT_TRUE(
                    std::filesystem::exists(*folder + "/Characters/Textures/" + set + "/" + look.model + suffix))
                    << set << "/" << look.model << suffix;
    }
}

TEST_F(GolferContent, SwingsCarryTheirEventsInOrderAndSplitAtImpact)
{
    for (int row = 0; row < kGolferClipRows; ++row) {
        const auto clip = Load(row);
        SCOPED_TRACE(GolferClipFileName(row));
        if (!IsGolferSwingRow(row)) {
            // Only the swings raise the swing events (a stray impact would freeze a golfer).
            for (int f = 0; f < clip->GetFrameCount(); ++f) EXPECT_EQ(clip->GetFrameEvents(f, false), 0u);
            continue;
        }
        ASSERT_TRUE(clip->HasEvents());
        const float backswing = clip->GetEventTime(1), top = clip->GetEventTime(2), impact = clip->GetEventTime(0);
        EXPECT_GT(backswing, 0.0f);
        EXPECT_LT(backswing, top);
        EXPECT_LT(top, impact);
        EXPECT_LE(impact, clip->GetLength());
    }
    // Part 1 is the edit up to impact; part 2 carries on from the impact pose, root and all.
    for (const auto& [edit, part1, part2] :
         {std::tuple{7, 11, 12}, {17, 20, 21}, {25, 28, 29}, {30, 36, 37}, {42, 48, 49}}) {
        SCOPED_TRACE(GolferClipFileName(edit));
        const auto e = Load(edit), p1 = Load(part1), p2 = Load(part2);
        EXPECT_FLOAT_EQ(p1->GetLength(), e->GetEventTime(0));
        EXPECT_FLOAT_EQ(p1->GetEventTime(0), e->GetEventTime(0));
        EXPECT_NEAR(p1->GetLength() + p2->GetLength(), e->GetLength(), 1e-4f);
        const int impactFrame = p1->GetFrameCount() - 1;
        for (int b = 0; b < kGolferBoneCount; ++b) {
            const VZ_Quaternion a = p1->GetFrameRotations(impactFrame, false)[b],
                                c = p2->GetFrameRotations(0, false)[b];
            EXPECT_NEAR(std::fabs(a.x * c.x + a.y * c.y + a.z * c.z + a.w * c.w), 1.0f, 1e-4f);
        }
        const VZ_Vector3 end = e->GetLastRootPosition() - p1->GetLastRootPosition();
        EXPECT_NEAR((p2->GetLastRootPosition() - end).Length(), 0.0f, 1e-5f);
        EXPECT_GT(std::fabs(e->GetLastRootPosition().x), 0.0f);  // the weight carries through
    }
}

// The authored swings themselves put the club's head on the ball at impact, in model space.
TEST(GolferClips, TheHeadMeetsTheBallAtEachSwingsImpact)
{
    for (int row = 0; row < kGolferClipRows; ++row) {
        if (!IsGolferSwingRow(row)) continue;
        const VZ_AnimationSource clip = MakeGolferClip(row);
        for (const auto& frame : clip.frames) {
            if (frame.dwEvents != GOLFER_EVENT_IMPACT) continue;
            const VZ_Vector3 head = HeadOf(frame.rotations, GolferClipClub(row)) + frame.vRootPosition;
            EXPECT_LT((head - VZ_Vector3(0.0f, 0.02135f, 0.0f)).Length(), 0.03f)
                << GolferClipFileName(row) << ": " << head.x << ", " << head.y << ", " << head.z;
        }
    }
}

}  // namespace
}  // namespace VZR::VZModel
