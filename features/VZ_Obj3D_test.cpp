// Placed 3D objects: culling by draw distance and frustum, bounds, picking, static bodies,
// copies, grass objects and records.
#include "features/VZ_Obj3D.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <string>

#include "features/JXMObj3D.h"
#include "features/VZ_GrassObj3D.h"
#include "features/VZ_PlacedServices.h"
#include "features/VZ_ViewCulling.h"
#include "foundation/VZ_CollisionMesh.h"
#include "physics/VZ_PhysicsWorld.h"
#include "physics/VZ_RigidBody.h"
#include "render/VZ_Model.h"
#include "render/VZ_SceneView.h"

namespace VZR {
namespace {
// A unit cube model (box -0.5..0.5, twelve collision triangles) without meshes.
std::unique_ptr<VZ_Model> CubeModel()
{
    auto m = std::make_unique<VZ_Model>();
    m->m_xBounds = VZ_AABB(VZ_Vector3(-0.5f, -0.5f, -0.5f), VZ_Vector3(0.5f, 0.5f, 0.5f));
    // Twelve triangles are two for each of the six faces. The mesh lets the picking and physics
    // tests run without any render mesh.
    m->m_pxCollisionMesh = std::make_unique<VZ_CollisionMesh>(12, 1.0f);
    const VZ_Vector3 c[8] = {{-0.5f, -0.5f, -0.5f}, {0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, -0.5f}, {-0.5f, 0.5f, -0.5f},
                             {-0.5f, -0.5f, 0.5f},  {0.5f, -0.5f, 0.5f},  {0.5f, 0.5f, 0.5f},  {-0.5f, 0.5f, 0.5f}};
    // Each row lists a face's corners in ring order, so the split into 0-1-2 and 0-2-3 covers the
    // whole quad. All six rows turn the same way: the cross product of the first two edges points
    // into the cube, for example towards +z for the face at z = -0.5.
    const int f[6][4] = {{0, 1, 2, 3}, {5, 4, 7, 6}, {4, 0, 3, 7}, {1, 5, 6, 2}, {3, 2, 6, 7}, {4, 5, 1, 0}};
    for (const auto& q : f) {
        m->m_pxCollisionMesh->AddTri({{c[q[0]], c[q[1]], c[q[2]]}});
        m->m_pxCollisionMesh->AddTri({{c[q[0]], c[q[2]], c[q[3]]}});
    }
    // This reference stands for the returned pointer, so the count does not fall to zero when an
    // object under test gives its own reference back.
    m->AddReference();
    return m;
}

TEST(Obj3D, CulledBeyondTheDrawDistance)
{
    // Camera at the origin looking along +x; a box of radius 1 (half diagonal) at distance d.
    SetSceneCamera(VZ_SceneCamera::LookAt(VZ_Vector3(0, 0, 0), VZ_Vector3(1, 0, 0), 0.785398f, 1.0f, 0.1f, 3000.0f));
    // The camera and the draw distance are global settings that ShouldDraw reads without being
    // passed them, so both must be set before the first check.
    PlacedServices().SetObjectDrawDistance(1000.0f);
    // A cube with half edge h has the half diagonal h * sqrt(3), so h = 0.577 gives radius 1.
    const float h = 1.0f / std::sqrt(3.0f);
    auto box = [&](float d) { return VZ_AABB(VZ_Vector3(d - h, -h, -h), VZ_Vector3(d + h, h, h)); };
    EXPECT_NEAR(box(5).GetRadius(), 1.0f, 1e-5f);
    // The near face of this box lies at about 999.92, inside the limit, and the box is still
    // culled: the distance test does not measure to the nearest part of the box.
    EXPECT_FALSE(VZ_ViewCulling::ShouldDraw(VZ_Vector3(1000.5f, 0, 0), box(1000.5f), false));
    EXPECT_TRUE(VZ_ViewCulling::ShouldDraw(VZ_Vector3(999.9f, 0, 0), box(999.9f), false));
    // Bit 0 skips the distance test, not the frustum.
    EXPECT_TRUE(VZ_ViewCulling::ShouldDraw(VZ_Vector3(1500, 0, 0), box(1500), true));
    // Behind the camera. The distance test is off here and in the next check, so only the frustum
    // can reject the box.
    EXPECT_FALSE(VZ_ViewCulling::ShouldDraw(VZ_Vector3(-50, 0, 0), box(-50), true));
    // The box centre lies about 80 degrees off the view axis (60 sideways, 10 ahead), far outside
    // the field of view of 0.785 rad.
    EXPECT_FALSE(
        VZ_ViewCulling::ShouldDraw(VZ_Vector3(10, 0, 60), VZ_AABB(VZ_Vector3(9, -1, 59), VZ_Vector3(11, 1, 61)), true));
}

TEST(Obj3D, BoundsFollowScaleRotationAndOffset)
{
    auto pxModel = CubeModel();
    // The object takes over this reference instead of adding one, hence the count of 2 at the end:
    // one from CubeModel and one held by the object.
    pxModel->AddReference();
    VZ_Obj3D xObject(nullptr, VZ_Vector3(10, 0, 20), pxModel.get(), u"Rocks\\Cube.VQ2");
    EXPECT_EQ(xObject.GetType(), VZ_ENTITY_TYPE_PLACED);
    EXPECT_EQ(std::u16string(xObject.GetDescription()), u"Cube.VQ2");
    EXPECT_FLOAT_EQ(xObject.GetOwnBounds().m_vMax.x, 10.5f);
    xObject.SetScaleXYZ(2, 1, 1);
    // Scale stretches the half extent before the position is added: 10 + 0.5 * 2 = 11.
    EXPECT_FLOAT_EQ(xObject.GetOwnBounds().m_vMax.x, 11.0f);
    xObject.SetHeightOffset(3);
    EXPECT_FLOAT_EQ(xObject.GetOwnBounds().m_vMin.y, 2.5f);
    xObject.SetRotation(VZ_Vector3(0, 1.5707964f, 0));
    // A quarter turn about y lays the stretched x axis along z: 20 + 1 = 21 there, while x falls
    // back to 10 + 0.5. This holds only if the scale is applied before the rotation.
    EXPECT_NEAR(xObject.GetOwnBounds().m_vMax.z, 21.0f, 1e-4f);
    EXPECT_NEAR(xObject.GetOwnBounds().m_vMax.x, 10.5f, 1e-4f);

    // Picking: a ray from the side hits the turned, stretched cube 1 m before its centre.
    float t = -1;
    EXPECT_EQ(xObject.RayIntersect(VZ_Vector3(10, 3, 10), VZ_Vector3(0, 0, 1), &t, 0), &xObject);
    EXPECT_NEAR(t, 9.0f, 1e-4f);
    EXPECT_EQ(xObject.RayIntersect(VZ_Vector3(13, 3, 10), VZ_Vector3(0, 0, 1), &t, 0), nullptr);
    EXPECT_TRUE(xObject.RayIntersectMesh(VZ_Vector3(10, 3, 18), VZ_Vector3(10, 3, 22)));
    EXPECT_FALSE(xObject.RayIntersectMesh(VZ_Vector3(10, 3, 10), VZ_Vector3(10, 3, 15)));
    EXPECT_EQ(pxModel->GetReferenceCount(), 2);
}

TEST(Obj3D, StaticBodyCopiesAndGrass)
{
    auto pxModel = CubeModel();
    pxModel->m_afPhysics[0] = 0.3f;
    pxModel->AddReference();
    VZ_Obj3D xObject(nullptr, VZ_Vector3(0, 0, 0), pxModel.get(), u"Cube.VQ2");
    // A kind other than PLACED_OBJ3D, so that the copy below can show that the kind is not
    // inherited.
    xObject.SetKind(PLACED_CUP);
    VZ_PhysicsWorld xWorld(1.0f);
    xObject.AddToPhysics(&xWorld);
    VZ_RigidBody* pxBody = xObject.GetRigidBody(0);
    ASSERT_NE(pxBody, nullptr);
    EXPECT_EQ(xWorld.GetBodies().size(), 1u);
    EXPECT_EQ(pxBody->GetOwner(), &xObject);
    // An inverse mass of zero stands for infinite mass: no impulse can move the body.
    EXPECT_EQ(pxBody->GetInverseMass(), 0.0f);
    EXPECT_TRUE(pxBody->IsStaticOrAsleep());
    EXPECT_FLOAT_EQ(pxBody->GetFrictionValue(), 0.3f);
    ASSERT_NE(xObject.GetCollisionMesh(), nullptr);
    EXPECT_EQ(xObject.GetCollisionMesh()->GetCount(), 12);

    {
        // A copy holds no body, takes one more model reference and is of kind 0.
        VZ_Obj3D xCopy(nullptr, xObject);
        EXPECT_EQ(xCopy.GetRigidBody(0), nullptr);
        EXPECT_EQ(xCopy.GetKind(), PLACED_OBJ3D);
        EXPECT_EQ(pxModel->GetReferenceCount(), 3);
        VZ_GrassObj3D xGrass(nullptr, xCopy);
        EXPECT_EQ(xGrass.GetKind(), PLACED_GRASS_OBJECT);
        // The shared model has a collision mesh and gave xObject a body, so the missing body comes
        // from the grass class itself.
        xGrass.AddToPhysics(&xWorld);
        EXPECT_EQ(xGrass.GetRigidBody(0), nullptr);
        EXPECT_EQ(xGrass.RenderToShadowMap(), 0);
    }
    EXPECT_EQ(pxModel->GetReferenceCount(), 2);

    xObject.RemoveFromPhysics(&xWorld);
    EXPECT_TRUE(xWorld.GetBodies().empty());
    EXPECT_EQ(xObject.GetRigidBody(0), nullptr);
    xObject.RemoveFromPhysics(&xWorld);  // twice does nothing

    // A model without collision gives no body.
    pxModel->m_dwFileFlags |= VZ_Model::kFileFlagNoPhysics;
    xObject.AddToPhysics(&xWorld);
    EXPECT_EQ(xObject.GetRigidBody(0), nullptr);
}

TEST(Obj3D, RecordKeepsPlacementAndMissingModelName)
{
    JXMObj3D xRecord;
    StoredName::Copy(xRecord.m_xData.awcName, u"Nowhere\\Missing.VQ2");
    xRecord.m_xData.afPosition[0] = 5;
    xRecord.m_xData.afRotation[1] = 0.5f;
    xRecord.m_xData.fHeightOffset = 1.5f;
    xRecord.m_xData.iKind = PLACED_OBJ3D;
    VZ_Obj3D xNullID(nullptr, xRecord);
    EXPECT_FALSE(xNullID.GetID().IsNull());  // the null identifier keeps the fresh one
    xRecord.m_xData.xID.Generate();
    VZ_Obj3D xObject(nullptr, xRecord);
    EXPECT_EQ(xObject.GetModel(), nullptr);
    EXPECT_EQ(xObject.GetID(), xRecord.m_xData.xID);
    EXPECT_FLOAT_EQ(xObject.GetHeightOffset(), 1.5f);
    JXMObj3D xAgain;
    xObject.FillRecord(xAgain);
    // The byte comparison covers the whole record, including fields this test never sets and the
    // name of the model that was not found. FillRecord therefore has to write back everything the
    // constructor took in.
    EXPECT_EQ(std::memcmp(&xAgain.m_xData, &xRecord.m_xData, sizeof xAgain.m_xData), 0);
    // Without a model nothing can be hit in play.
    float t;
    // The ray runs along z straight through the object's position (5, 0, 0), so only the missing
    // model can explain the miss.
    EXPECT_EQ(xObject.RayIntersect(VZ_Vector3(5, 0, -5), VZ_Vector3(0, 0, 1), &t, 0), nullptr);
    // View fading off: no fade, full alpha.
    EXPECT_EQ(xObject.GetViewFade(), 0);
    EXPECT_EQ(xObject.GetDrawAlpha(), 1.0f);
}
}  // namespace
}  // namespace VZR
