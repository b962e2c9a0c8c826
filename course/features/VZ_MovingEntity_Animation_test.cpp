// An animated model carried along a path: the skeleton beside the placed object, the clip
// chosen by index, posed from the entity's clock, and the record that keeps the choice.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "course/features/VZ_HybridParams.h"
#include "course/features/VZ_Hybrid.h"
#include "course/features/VZ_LineTestSupport.h"
#include "course/features/VZ_MovingEntity.h"
#include "course/features/VZ_MovingEntity_SaveData.h"
#include "course/features/VZ_Obj3D.h"
#include "foundation/VZ_FileStream.h"
#include "platform/VZPlatformText.h"
#include "platform/VZTestFolders.h"
#include "render/VZ_Hierarchy.h"
#include "render/VZ_Model.h"
#include "render/VZ_ModelManager.h"
#include "render/VZ_ModelTestSupport.h"
#include "render/VZ_ModelWriter.h"

namespace VZR {
namespace {
// The skinned cube with one clip of 1 s at 30 frames a second: the head bone turns a quarter
// turn about x.
std::vector<BYTE> NoddingCube()
{
    VZ_MeshSource mesh = ModelTest::SkinnedCube();
    VZ_AnimationSource clip;
    clip.iBoneCount = 2;
    clip.dwFramesPerSecond = 30;
    for (int f = 0; f <= 30; ++f) {
        const float a = 0.25f * 3.14159265f * static_cast<float>(f) / 30.0f; // half the angle
        clip.frames.push_back({0, {0, 0, 0}, 0.0f, {VZ_Quaternion::Identity(), {std::sin(a), 0, 0, std::cos(a)}}});
    }
    mesh.animations.push_back({u"Nod", clip});
    return VZ_ModelWriter::WriteContainer(mesh);
}

VZ_Hybrid* Loop()
{
    VZ_HybridParams xParams;
    xParams.m_uControlPointCount = 4;
    xParams.m_vCornerB = VZ_Vector3(2.5f, 0, 2.5f);
    xParams.m_iClosed = 1;
    xParams.m_dwFlags = HYBRID_MAKE_CORNERS;
    return new VZ_Hybrid(nullptr, xParams);
}

class AnimatedMover : public LineTest::DeviceFixture {
protected:
    void TearDown() override
    {
        models.reset();
        LineTest::DeviceFixture::TearDown();
    }
    std::unique_ptr<VZ_ModelManager> models;
};

TEST_F(AnimatedMover, TheClipPosesTheSkeletonFromTheClockAndTheRecordKeepsIt)
{
    StartDevice();
    if (!started) return;
    models = std::make_unique<VZ_ModelManager>();
    const std::vector<BYTE> image = NoddingCube();
    VZ_Model* model = models->LoadFromImage(u"Objects\\Nod.VQ2", nullptr, image.data(), image.size(), 0);
    ASSERT_NE(model, nullptr);
    ASSERT_TRUE(model->IsSkinned());
    ASSERT_EQ(model->m_axAnimations.size(), 1u);
    model->AddReference();
    auto* object = new VZ_Obj3D(nullptr, VZ_Vector3(0, 0, 0), model, u"Nod.VQ2");
    object->SetScaleXYZ(2.0f, 3.0f, 4.0f);
    VZ_MovingEntity mover(nullptr, object, VZ_Vector3(0, 0, 0));
    mover.SetPath(Loop());
    mover.m_fSpeed = 1.0f;
    ASSERT_TRUE(mover.IsAnimated());

    mover.SetAnimationIndex(1); // one past the last clip
    EXPECT_EQ(mover.m_iAnimationIndex, -1);
    EXPECT_EQ(mover.GetAnimationLength(), 0.0f);
    mover.SetAnimationIndex(0);
    EXPECT_EQ(mover.m_iAnimationIndex, 0);
    EXPECT_NEAR(mover.GetAnimationLength(), 1.0f, 0.05f);
    EXPECT_EQ(object->GetScale(), VZ_Vector3(2.0f, 2.0f, 2.0f)); // clips keep the model's shape

    mover.StartMoving(1);
    ASSERT_TRUE(mover.HasAnimationController());
    for (int i = 0; i < 50; ++i) mover.StepPath(0.01f);
    // Half a second in: the head has turned an eighth of a turn.
    const VZ_Quaternion q = mover.GetHierarchy()->GetBoneRotations()[1];
    EXPECT_NEAR(2.0f * std::asin(std::fabs(q.x)), 0.25f * 3.14159265f, 0.03f);
    // The clock wraps with the clip.
    for (int i = 0; i < 60; ++i) mover.StepPath(0.01f);
    EXPECT_NEAR(mover.GetClock().fAnimationTime, 0.1f, 0.05f);
    mover.StepModel(0.5f);
    mover.StopMoving();
    EXPECT_FALSE(mover.HasAnimationController());

    // Saved as an animated model with its clip; loaded back the same.
    TestSupport::ScopedTempFolder folder("vz-animated-mover");
    const std::u16string path = Platform::ToUtf16(folder.Join("m.bin"));
    {
        VZ_FileStream out;
        ASSERT_TRUE(out.OpenWrite(path.c_str()));
        EXPECT_EQ(mover.Save(&out), 1);
        ASSERT_TRUE(out.Close());
    }
    VZ_FileStream in;
    ASSERT_TRUE(in.OpenRead(path.c_str()));
    VZ_MovingEntity_SaveData record;
    ASSERT_TRUE(record.Read(&in));
    EXPECT_EQ(record.m_xData.iModelKind, 7);
    EXPECT_EQ(record.m_xData.iAnimationIndex, 0);
}
} // namespace
} // namespace VZR
