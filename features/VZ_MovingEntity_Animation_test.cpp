// An animated model carried along a path: the skeleton beside the placed object, the clip
// chosen by index, posed from the entity's clock, and the record that keeps the choice.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>

#include "features/VZ_Hybrid.h"
#include "features/VZ_HybridParams.h"
#include "features/VZ_LineTestSupport.h"
#include "features/VZ_MovingEntity.h"
#include "features/VZ_MovingEntity_SaveData.h"
#include "features/VZ_Obj3D.h"
#include "foundation/VZ_CollisionMesh.h"
#include "foundation/VZ_FileStream.h"
#include "physics/VZ_PhysicsWorld.h"
#include "physics/VZ_RigidBody.h"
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
        const float a = 0.25f * 3.14159265f * static_cast<float>(f) / 30.0f;  // half the angle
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
    // The nodding cube loaded with one reference for the caller; null without a device.
    VZ_Model* LoadNoddingCube()
    {
        StartDevice();
        if (!started) return nullptr;
        models = std::make_unique<VZ_ModelManager>();
        const std::vector<BYTE> image = NoddingCube();
        VZ_Model* model = models->LoadFromImage(u"Objects\\Nod.VQ2", nullptr, image.data(), image.size(), 0);
        if (model) model->AddReference();
        return model;
    }
    std::unique_ptr<VZ_ModelManager> models;
};

TEST_F(AnimatedMover, TheClipPosesTheSkeletonFromTheClockAndTheRecordKeepsIt)
{
    VZ_Model* model = LoadNoddingCube();
    if (!started) return;
    ASSERT_NE(model, nullptr);
    ASSERT_TRUE(model->IsSkinned());
    ASSERT_EQ(model->m_axAnimations.size(), 1u);
    auto* object = new VZ_Obj3D(nullptr, VZ_Vector3(0, 0, 0), model, u"Nod.VQ2");
    object->SetScaleXYZ(2.0f, 3.0f, 4.0f);
    VZ_MovingEntity mover(nullptr, object, VZ_Vector3(0, 0, 0));
    mover.SetPath(Loop());
    mover.m_fSpeed = 1.0f;
    ASSERT_TRUE(mover.HasAnimatedModel());

    mover.SetAnimationIndex(1);  // one past the last clip
    EXPECT_EQ(mover.m_iAnimationIndex, -1);
    EXPECT_EQ(mover.GetAnimationLength(), 0.0f);
    mover.SetAnimationIndex(0);
    EXPECT_EQ(mover.m_iAnimationIndex, 0);
    EXPECT_NEAR(mover.GetAnimationLength(), 1.0f, 0.05f);
    EXPECT_EQ(object->GetScale(), VZ_Vector3(2.0f, 2.0f, 2.0f));  // clips keep the model's shape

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

// The nodding cube skinned to two bones (lower half "Root", upper half "Bip01 Head" bound at
// y 0.5): with its clip selected each bone gets a body of the triangles whose first corner it
// moves, in the bone's own frame, scaled by the model's x factor.
TEST_F(AnimatedMover, EachBoneWithTrianglesGetsItsOwnBody)
{
    VZ_Model* model = LoadNoddingCube();
    if (!started) return;
    ASSERT_NE(model, nullptr);
    ASSERT_TRUE(model->m_pxCollisionMesh && model->m_pxCollisionMesh->GetCount() > 0);
    // The triangles each bone should own: those whose first corner lies in the upper half.
    const VZ_MeshSource source = ModelTest::SkinnedCube();
    int expected[2] = {0, 0};
    for (const auto& face : source.faces) ++expected[source.vertices[face.awIndex[0]].vPosition.y > 0.0f ? 1 : 0];
    ASSERT_GT(expected[0], 0);
    ASSERT_GT(expected[1], 0);

    auto* object = new VZ_Obj3D(nullptr, VZ_Vector3(0, 0, 0), model, u"Nod.VQ2");
    object->SetScaleXYZ(2.0f, 3.0f, 4.0f);
    VZ_MovingEntity mover(nullptr, object, VZ_Vector3(0, 0, 0));
    mover.SetPath(Loop());
    mover.m_iOrientationMode = VZ_MovingEntity::ORIENT_NONE;
    VZ_PhysicsWorld world(1.0f);

    // No clip: one body of the whole model.
    mover.AddToPhysics(&world);
    EXPECT_TRUE(mover.GetBoneBodies().empty());
    EXPECT_EQ(world.GetBodies().size(), 1u);
    mover.RemoveFromPhysics(&world);
    EXPECT_TRUE(world.GetBodies().empty());

    mover.SetAnimationIndex(0);
    mover.StartMoving(1);
    mover.AddToPhysics(&world);
    const auto& bodies = mover.GetBoneBodies();
    ASSERT_EQ(bodies.size(), 2u);
    EXPECT_EQ(mover.GetRigidBody(0), nullptr);
    EXPECT_EQ(world.GetBodies().size(), 2u);
    EXPECT_EQ(world.GetAlwaysTested().size(), 2u);
    struct Expect {
        float fLowY, fHighY;                           // corner heights in the bone's frame, x2
    } const cases[2] = {{-1.0f, 1.0f}, {0.0f, 0.0f}};  // the head owns the top only
    for (int b = 0; b < 2; ++b) {
        SCOPED_TRACE(b);
        const auto& x = bodies[static_cast<size_t>(b)];
        EXPECT_EQ(x.iBone, b);
        EXPECT_EQ(x.pxMesh->GetCount(), expected[b]);
        EXPECT_EQ(x.pxMesh->GetScale(), world.GetScale());
        EXPECT_EQ(x.pxBody->GetOwner(), &mover);
        EXPECT_TRUE(x.pxBody->HasBodyFlag(VZ_BODY_IMMOVABLE));
        float fLow = 1e9f, fHigh = -1e9f;
        for (const VZ_CollisionTriangle& t : x.pxMesh->GetTriangles())
            for (const VZ_Vector3& c : t.m_avCorner) {
                fLow = std::min(fLow, c.y);
                fHigh = std::max(fHigh, c.y);
                EXPECT_NEAR(std::fabs(c.x), 1.0f, 1e-5f);  // x scaled by 2, not by y's 3 or z's 4
                EXPECT_NEAR(std::fabs(c.z), 1.0f, 1e-5f);
            }
        EXPECT_NEAR(fLow, cases[b].fLowY, 1e-5f);
        EXPECT_NEAR(fHigh, cases[b].fHighY, 1e-5f);
    }
    // The head's body stands at its bone, raised by the scaled bind height above the root's.
    EXPECT_NEAR(bodies[1].pxBody->GetPositionMetres().y - bodies[0].pxBody->GetPositionMetres().y, 1.0f, 1e-4f);

    // Only the first body registers the entity: one substep advances its clock once.
    world.MovingEntitiesPreStep(0.1f);
    EXPECT_NEAR(mover.GetClock().fPathTime, 0.1f, 1e-6f);

    // Posed half way through the nod, the head's body lies where the head's skin is drawn.
    for (int i = 0; i < 4; ++i) mover.StepPath(0.1f);
    const VZ_Matrix& skin = mover.GetHierarchy()->GetBone(1).xSkinning;
    const VZ_Vector3 at = mover.GetModelPosition();
    for (const VZ_CollisionTriangle& t : bodies[1].pxMesh->GetTriangles())
        for (const VZ_Vector3& c : t.m_avCorner) {
            VZ_Vector3 placed, drawn;
            VZ_Vector3::TransformCoord(placed, c, bodies[1].pxBody->GetOrientation());
            placed += bodies[1].pxBody->GetPositionMetres();
            VZ_Vector3::TransformCoord(drawn, c * 0.5f + VZ_Vector3(0, 0.5f, 0), skin);
            drawn = drawn * 2.0f + at;
            EXPECT_NEAR(placed.x, drawn.x, 1e-4f);
            EXPECT_NEAR(placed.y, drawn.y, 1e-4f);
            EXPECT_NEAR(placed.z, drawn.z, 1e-4f);
        }

    mover.RemoveFromPhysics(&world);
    EXPECT_TRUE(mover.GetBoneBodies().empty());
    EXPECT_TRUE(world.GetBodies().empty());
    EXPECT_TRUE(world.GetAlwaysTested().empty());
    const float fBefore = mover.GetClock().fPathTime;
    world.MovingEntitiesPreStep(0.1f);
    EXPECT_EQ(mover.GetClock().fPathTime, fBefore);  // no longer stepped
    mover.StopMoving();
}
}  // namespace
}  // namespace VZR
