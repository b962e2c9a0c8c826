// Moving entities: the clock, stepping along a looping path, zero-length paths, the kinematic
// body and the record with its model and path.
#include "features/VZ_MovingEntity.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "features/JXMObj3D.h"
#include "features/VZ_Hybrid.h"
#include "features/VZ_HybridParams.h"
#include "features/VZ_MovingEntity_SaveData.h"
#include "features/VZ_Obj3D.h"
#include "foundation/VZ_CollisionMesh.h"
#include "foundation/VZ_EntityRegistry.h"
#include "foundation/VZ_FileStream.h"
#include "physics/VZ_PhysicsWorld.h"
#include "physics/VZ_RigidBody.h"
#include "platform/VZTestFolders.h"
#include "render/VZ_Model.h"

namespace VZR {
namespace {
// A closed square path of 2.5 m sides (10 m around) from the origin.
VZ_Hybrid* SquarePath(float fSide)
{
    // Four control points between two opposite corners make the square, so a side of 2.5 gives a
    // length of 10, while a side of 0 puts both corners on the origin and gives length 0.
    VZ_HybridParams xParams;
    xParams.m_uControlPointCount = 4;
    xParams.m_vCornerA = VZ_Vector3(0, 0, 0);
    xParams.m_vCornerB = VZ_Vector3(fSide, 0, fSide);
    xParams.m_iClosed = 1;
    xParams.m_dwFlags = HYBRID_MAKE_CORNERS;
    return new VZ_Hybrid(nullptr, xParams);
}

VZ_Obj3D* Box(VZ_Model& xModel)
{
    // The VZ_Obj3D constructor takes over one reference and its destructor releases it, so one is
    // added here per object; without it, two objects on one model would release more than was
    // taken.
    xModel.AddReference();
    return new VZ_Obj3D(nullptr, VZ_Vector3(0, 0, 0), &xModel, u"Cart.VQ2");
}

std::unique_ptr<VZ_Model> BoxModel()
{
    auto m = std::make_unique<VZ_Model>();
    m->m_xBounds = VZ_AABB(VZ_Vector3(-0.5f, 0, -0.5f), VZ_Vector3(0.5f, 1, 0.5f));
    m->m_pxCollisionMesh = std::make_unique<VZ_CollisionMesh>(2, 1.0f);
    m->m_pxCollisionMesh->AddTri({{{-0.5f, 0.5f, -0.5f}, {0.5f, 0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}}});
    m->m_pxCollisionMesh->AddTri({{{-0.5f, 0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}, {-0.5f, 0.5f, 0.5f}}});
    return m;
}

TEST(MovingEntityClock, WrapsAndInterpolatesAcrossTheWrap)
{
    MovingEntityClock c;
    c.fPathDuration = 5.0f;
    c.Advance(0.0f, 4.5f);
    // 4.5 + 1.0 = 5.5 passes the 5 s duration, so the path time wraps to 0.5.
    c.Advance(0.0f, 1.0f);
    EXPECT_FLOAT_EQ(c.fPathTime, 0.5f);
    float a = 0, p = 0;
    // The blend runs from the previous time 4.5 forward over the wrap to 5.5: halfway is 5.0,
    // which wraps to 0, and a quarter of the way is 4.75. A plain blend of 4.5 and 0.5 would give
    // 2.5 and throw the model across the loop.
    c.Interpolate(0.5f, &a, &p);
    EXPECT_NEAR(p, 0.0f, 1e-5f);
    c.Interpolate(0.25f, &a, &p);
    EXPECT_NEAR(p, 4.75f, 1e-5f);
    // A huge step wraps by one remainder.
    c.Advance(0.0f, 1e9f);
    // A float near 1e9 has steps of 64, so the old 0.5 is lost in the sum and just the range can
    // be checked.
    EXPECT_GE(c.fPathTime, 0.0f);
    EXPECT_LE(c.fPathTime, 5.0f);
}

TEST(MovingEntity, TwoMetresAlongATenMetreLoopAfterSixSeconds)
{
    // The model is declared before the mover and so is destroyed after it, because the placed
    // object still calls ReleaseReference on the model when it goes.
    auto pxModel = BoxModel();
    VZ_MovingEntity xMover(nullptr, Box(*pxModel), VZ_Vector3(0, 0, 0));
    xMover.SetPath(SquarePath(2.5f));
    ASSERT_NEAR(xMover.GetPathLength(), 10.0f, 1e-4f);
    xMover.m_fSpeed = 2.0f;
    xMover.StartMoving(1);
    EXPECT_EQ(xMover.GetType(), VZ_ENTITY_TYPE_MOVING);
    EXPECT_FLOAT_EQ(xMover.GetPathDuration(), 5.0f);
    const VZ_Vector3 vStart = xMover.GetPath()->PointAtDistance(0.0f);
    // 600 steps of 0.01 s make 6 s. The loop lasts 10 m / 2 m/s = 5 s, so 1 s of the second round
    // remains, which is 2 m from the start. The tolerance leaves room for rounding summed over the
    // steps.
    for (int i = 0; i < 600; ++i) xMover.StepPath(0.01f);
    const VZ_Vector3 p = xMover.GetModelObject()->GetPosition();
    const VZ_Vector3 vExpected = xMover.GetPath()->PointAtDistance(2.0f);
    EXPECT_NEAR(p.x, vExpected.x, 0.01f);
    EXPECT_NEAR(p.z, vExpected.z, 0.01f);
    EXPECT_NEAR((p - vStart).Length(), 2.0f, 0.01f);  // the first side is straight
    xMover.StopMoving();
    EXPECT_EQ(xMover.GetType(), VZ_ENTITY_TYPE_PLACED);
}

// A shot's snapshot holds the moving objects in motion; written back, they stand where they
// stood when the shot was struck.
TEST(MovingEntity, AShotsSnapshotPutsTheMovingObjectsBackWhereTheyStood)
{
    auto pxModel = BoxModel();
    VZ_EntityRegistry xRegistry(0);
    VZ_MovingEntity xMover(&xRegistry, Box(*pxModel), VZ_Vector3(0, 0, 0));
    VZ_MovingEntity xStill(&xRegistry, Box(*pxModel), VZ_Vector3(5, 0, 5));
    xMover.SetPath(SquarePath(2.5f));
    xMover.m_fSpeed = 2.0f;
    xMover.StartMoving(1);
    // 1.5 s at 2 m/s is 3 m, so the mover stands on the second side when the snapshot is taken.
    for (int i = 0; i < 150; ++i) xMover.StepPath(0.01f);
    std::vector<VZ_MovingEntityState> xSnapshot;
    CollectMovingEntities(&xRegistry, xSnapshot);
    ASSERT_EQ(xSnapshot.size(), 1u);  // the one in motion only
    EXPECT_EQ(xSnapshot[0].pxEntity, &xMover);
    EXPECT_NEAR(xSnapshot[0].fPathTime, 1.5f, 1e-3f);
    const VZ_Vector3 vThen = xMover.GetModelObject()->GetPosition();

    for (int i = 0; i < 100; ++i) xMover.StepPath(0.01f);
    RestoreMovingEntityStates(xSnapshot);
    EXPECT_NEAR(xMover.GetClock().fPathTime, 1.5f, 1e-3f);
    // A step of zero seconds and a StepModel at 1.0 place the model from the restored clock
    // without letting path time pass.
    xMover.StepPath(0.0f);
    xMover.StepModel(1.0f);
    EXPECT_NEAR((xMover.GetModelObject()->GetPosition() - vThen).Length(), 0.0f, 1e-3f);
    xMover.StopMoving();
}

TEST(MovingEntity, ZeroLengthPathOrSpeedKeepsTheStart)
{
    auto pxModel = BoxModel();
    VZ_MovingEntity xMover(nullptr, Box(*pxModel), VZ_Vector3(0, 0, 0));
    xMover.SetPath(SquarePath(0.0f));  // all control points at one place
    EXPECT_EQ(xMover.GetPathLength(), 0.0f);
    xMover.m_fSpeed = 3.0f;
    xMover.StartMoving(1);
    // A NaN from dividing by the zero length would fail the EXPECT_NEAR below, so that one check
    // covers all three stepping calls.
    for (int i = 0; i < 100; ++i) xMover.StepPath(0.01f);
    xMover.StepModel(0.5f);
    xMover.PreviewStep(0.5f);
    EXPECT_NEAR(xMover.GetModelObject()->GetPosition().x, 0.0f, 1e-5f);

    xMover.SetPath(SquarePath(2.5f));
    xMover.m_fSpeed = 0.0f;
    xMover.StartMoving(1);
    // Length over speed would be 10 / 0 here; the duration is expected to be 0 instead, and the
    // steps below then stay at distance 0.
    EXPECT_EQ(xMover.GetPathDuration(), 0.0f);
    for (int i = 0; i < 100; ++i) xMover.StepPath(0.01f);
    EXPECT_NEAR(xMover.GetModelObject()->GetPosition().x, xMover.GetPath()->PointAtDistance(0).x, 1e-5f);
}

TEST(MovingEntity, KinematicBodyFollowsThePath)
{
    auto pxModel = BoxModel();
    VZ_MovingEntity xMover(nullptr, Box(*pxModel), VZ_Vector3(0, 0, 0));
    xMover.SetPath(SquarePath(2.5f));
    xMover.m_fSpeed = 1.0f;
    VZ_PhysicsWorld xWorld(1.0f);
    xMover.StartMoving(1);
    xMover.AddToPhysics(&xWorld);
    ASSERT_EQ(xWorld.GetBodies().size(), 1u);
    VZ_RigidBody* pxBody = xWorld.GetBodies()[0];
    // The body reports the mover as its owner, whereas a VZ_Obj3D added by itself reports the
    // object.
    EXPECT_EQ(pxBody->GetOwner(), &xMover);
    EXPECT_TRUE(pxBody->HasBodyFlag(VZ_BODY_IMMOVABLE));
    EXPECT_EQ(xMover.GetRigidBody(0), nullptr);
    xMover.StepPath(0.5f);
    xMover.RemoveFromPhysics(&xWorld);
    EXPECT_TRUE(xWorld.GetBodies().empty());
}

TEST(MovingEntity, RecordWithModelAndPath)
{
    TestSupport::ScopedTempFolder folder("vz-mover");
    const std::u16string path = Platform::ToUtf16(folder.Join("m.bin"));
    auto pxModel = BoxModel();
    VZ_MovingEntity xMover(nullptr, Box(*pxModel), VZ_Vector3(1, 2, 3));
    xMover.SetPath(SquarePath(2.5f));
    xMover.m_fSpeed = 2.0f;
    xMover.m_iOrientationMode = VZ_MovingEntity::ORIENT_YAW_CLIMB;
    xMover.m_iRidesOnWater = 1;
    xMover.SetRotation(VZ_Vector3(0, 0.5f, 0));
    {
        VZ_FileStream xOut;
        ASSERT_TRUE(xOut.OpenWrite(path.c_str()));
        EXPECT_EQ(xMover.Save(&xOut), 1);
        ASSERT_TRUE(xOut.Close());
    }
    VZ_FileStream xIn;
    ASSERT_TRUE(xIn.OpenRead(path.c_str()));
    VZ_MovingEntity_SaveData xRecord;
    // The caller reads the MVOB record itself; Load then takes the POBJ and HYB1 records from the
    // same stream where that read stopped, so the order of the two calls is fixed.
    ASSERT_TRUE(xRecord.Read(&xIn));
    std::unique_ptr<VZ_MovingEntity> pxLoaded(VZ_MovingEntity::Load(&xIn, nullptr, xRecord, 0));
    ASSERT_NE(pxLoaded, nullptr);
    EXPECT_EQ(pxLoaded->GetID(), xMover.GetID());
    EXPECT_EQ(pxLoaded->m_fSpeed, 2.0f);
    EXPECT_EQ(pxLoaded->m_iOrientationMode, VZ_MovingEntity::ORIENT_YAW_CLIMB);
    EXPECT_EQ(pxLoaded->m_iRidesOnWater, 1);
    EXPECT_FLOAT_EQ(pxLoaded->GetRotationAngles().y, 0.5f);
    ASSERT_NE(pxLoaded->GetModelObject(), nullptr);
    // The name survives even if the lookup finds no model, since VZ_Obj3D copies it from the
    // record before asking the manager.
    EXPECT_EQ(std::u16string(pxLoaded->GetModelObject()->GetName()), u"Cart.VQ2");
    ASSERT_NE(pxLoaded->GetPath(), nullptr);
    EXPECT_NEAR(pxLoaded->GetPathLength(), 10.0f, 1e-4f);

    // A damaged model height loads on the ground; a cut path fails the load.
    VZ_MovingEntity_SaveData xBare;
    xBare.m_xData.iHasModel = 1;
    JXMObj3D xModelRecord;
    xModelRecord.m_xData.afPosition[1] = 1500.0f;
    const std::u16string bare = Platform::ToUtf16(folder.Join("bare.bin"));
    {
        VZ_FileStream xOut;
        ASSERT_TRUE(xOut.OpenWrite(bare.c_str()));
        // Load receives its MVOB record as an argument, so this file holds just the POBJ record.
        ASSERT_TRUE(xModelRecord.Write(&xOut));
        ASSERT_TRUE(xOut.Close());
    }
    VZ_FileStream xBareIn;
    ASSERT_TRUE(xBareIn.OpenRead(bare.c_str()));
    std::unique_ptr<VZ_MovingEntity> pxBare(VZ_MovingEntity::Load(&xBareIn, nullptr, xBare, 0));
    ASSERT_NE(pxBare, nullptr);
    EXPECT_EQ(pxBare->GetModelObject()->GetPosition().y, 0.0f);
    // The same file now ends where the path record should begin.
    xBare.m_xData.iHasPath = 1;
    VZ_FileStream xCut;
    ASSERT_TRUE(xCut.OpenRead(bare.c_str()));
    EXPECT_EQ(VZ_MovingEntity::Load(&xCut, nullptr, xBare, 0), nullptr);
}
}  // namespace
}  // namespace VZR
