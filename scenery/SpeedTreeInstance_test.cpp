// A placed tree as the editor and the ball see it: placement into its lists, ray tests against
// its collision objects, view fading.
#include "scenery/SpeedTreeInstance.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <memory>
#include <string>

#include "course/features/VZ_PlacedServices.h"
#include "foundation/VZ_CollisionMesh.h"
#include "physics/VZ_PhysicsWorld.h"
#include "physics/VZ_RigidBody.h"
#include "physics/VZ_SphereShape.h"
#include "platform/VZTestFolders.h"
#include "scenery/SpeedTreeObject.h"
#include "scenery/Zorvik2SpeedTreeEngine.h"

namespace VZR {
namespace {

// A 40-foot tree with one collision sphere of 5 feet 10 feet up (3.048 m; radius 1.524 m) and
// one with a trunk capsule of radius 1 foot and 20 feet long.
const char* const kSphereTree = "VZTREE 1\nkind broadleaf\nsize 40 0\nlimbs 6 2\nleaves 6 3 3\n"
                                "collision sphere 0 10 0 5\n";
const char* const kTrunkTree = "VZTREE 1\nkind broadleaf\nsize 40 0\nlimbs 6 2\nleaves 6 3 3\n"
                               "collision capsule 0 0 0 1 20\n";
const char* const kBareTree = "VZTREE 1\nkind broadleaf\nsize 40 0\nlimbs 6 2\nleaves 6 3 3\n";

class PlacedTreeTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        engine = std::make_unique<Zorvik2SpeedTreeEngine>();
        SpeedTreeEngineParams params;
        ASSERT_EQ(engine->Initialise(params), 1);
        engine->m_strObjectsFolder = folder.WidePath();
        for (const auto& [name, text] : {std::pair{"SPHERE.SPT", kSphereTree}, std::pair{"TRUNK.SPT", kTrunkTree},
                                         std::pair{"BARE.SPT", kBareTree}}) {
            std::ofstream f(folder.Join(name), std::ios::binary);
            f << text;
        }
    }
    void TearDown() override { PlacedServices() = VZ_PlacedServices(); }

    std::unique_ptr<SpeedTreeInstance> Place(const char16_t* name, float sx = 1, float sy = 1, float sz = 1)
    {
        TreePlacement p;
        p.afScale[0] = sx, p.afScale[1] = sy, p.afScale[2] = sz;
        return std::unique_ptr<SpeedTreeInstance>(engine->PlaceTree(engine->FindOrLoadModel(name), p));
    }

    TestSupport::ScopedTempFolder folder{"vz-placed-trees"};
    std::unique_ptr<Zorvik2SpeedTreeEngine> engine;
};

TEST_F(PlacedTreeTest, PlacementJoinsCourseOrPreviewListAndCounts)
{
    SpeedTreeObject* model = engine->FindOrLoadModel(u"sphere.spt");
    ASSERT_NE(model, nullptr);
    TreePlacement course;
    course.afPosition[0] = 5.0f;
    course.afRotation[1] = 1.0f;
    TreePlacement preview = course;
    preview.uiCourse = 0;
    std::unique_ptr<SpeedTreeInstance> a(engine->PlaceTree(model, course));
    std::unique_ptr<SpeedTreeInstance> b(engine->PlaceTree(model, preview));
    std::unique_ptr<SpeedTreeInstance> g(engine->PlaceGrassTree(model, course));
    EXPECT_EQ(engine->PlaceTree(nullptr, course), nullptr);
    EXPECT_EQ(model->m_axLists[0].iCount, 1);
    EXPECT_EQ(model->m_axLists[6].iCount, 1);
    EXPECT_EQ(model->m_axLists[1].iCount, 1);
    EXPECT_EQ(g->GetObjectKind(), SpeedTreeInstance::kKindGrassTree);
    EXPECT_EQ(a->GetName(), u"SPHERE.SPT");
    EXPECT_FLOAT_EQ(a->m_afPosition[0], 5.0f);
    EXPECT_FLOAT_EQ(a->m_afRotation[1], 1.0f);
    EXPECT_FLOAT_EQ(a->m_fHeightOffset, 0.0f);
    EXPECT_GT(a->m_afBoundsMax[1], 10.0f);

    // The placement saves the model's stored name.
    JXMPlacedSPT record;
    a->Fill(record);
    EXPECT_EQ(std::u16string(record.m_xData.szName), model->m_strName);

    // A preview keeps its model through a purge; with the course and grass trees gone and the
    // preview too, the model goes.
    a.reset();
    g.reset();
    engine->PurgeUnusedModels();
    EXPECT_EQ(engine->GetModels().size(), 1u);
    b.reset();
    engine->PurgeUnusedModels();
    EXPECT_TRUE(engine->GetModels().empty());
}

TEST_F(PlacedTreeTest, PlacementsPastTheSelectionCapacityGrowItBy32)
{
    SpeedTreeObject* model = engine->FindOrLoadModel(u"BARE.SPT");
    ASSERT_NE(model, nullptr);
    std::vector<std::unique_ptr<SpeedTreeInstance>> trees;
    TreePlacement p;
    for (int i = 0; i < 1000; ++i) trees.emplace_back(engine->PlaceTree(model, p));
    EXPECT_EQ(engine->GetSelectionCapacity(), 1000);
    trees.emplace_back(engine->PlaceTree(model, p));
    EXPECT_EQ(engine->GetSelectionCapacity(), 1032);
}

TEST_F(PlacedTreeTest, RayTestsUseTheScaledCollisionObjects)
{
    // Sphere at 3.048 m, radius 1.524 m; a ray along z passing 2.5 m to the side of its centre.
    const VZ_Vector3 origin(2.5f, 3.048f, -50.0f), along(0.0f, 0.0f, 1.0f);
    float t = -1.0f;
    auto plain = Place(u"SPHERE.SPT");
    EXPECT_FALSE(plain->RayIntersect(origin, along, &t)) << "inside the bounds, but past the sphere";
    // Scaled (2, 1, 1): the sphere takes the largest scale component (radius 3.048 m).
    auto wide = Place(u"SPHERE.SPT", 2, 1, 1);
    ASSERT_TRUE(wide->RayIntersect(origin, along, &t));
    EXPECT_NEAR(t, 50.0f - std::sqrt(3.048f * 3.048f - 2.5f * 2.5f), 1e-3f);
    // The direction's length is kept: half the step, twice the parameter.
    ASSERT_TRUE(wide->RayIntersect(origin, VZ_Vector3(0, 0, 0.5f), &t));
    EXPECT_NEAR(t, 2.0f * (50.0f - std::sqrt(3.048f * 3.048f - 2.5f * 2.5f)), 2e-3f);

    // Hidden trees are never hit; a ray that misses the bounds misses the tree.
    wide->m_uiFlags |= SpeedTreeInstance::kFlagHidden;
    EXPECT_FALSE(wide->RayIntersect(origin, along, &t));
    wide->m_uiFlags = 0;
    EXPECT_FALSE(wide->RayIntersect(VZ_Vector3(2.5f, 500.0f, -50.0f), along, &t));

    // The trunk capsule: an upright cylinder 6.096 m long, radius 0.3048 m, from the ground up.
    auto trunk = Place(u"TRUNK.SPT");
    ASSERT_TRUE(trunk->RayIntersect(VZ_Vector3(-20.0f, 1.0f, 0.0f), VZ_Vector3(1, 0, 0), &t));
    EXPECT_NEAR(t, 20.0f - 0.3048f, 1e-3f);
    EXPECT_FALSE(trunk->RayIntersect(VZ_Vector3(-20.0f, 1.0f, 0.5f), VZ_Vector3(1, 0, 0), &t));
    EXPECT_FALSE(trunk->RayIntersect(VZ_Vector3(-20.0f, 6.5f, 0.0f), VZ_Vector3(1, 0, 0), &t)) << "above it";
    // Turned a quarter round the collision objects turn with the tree: still hit on its axis.
    trunk->m_afRotation[1] = 1.5707964f;
    trunk->UpdateBounds();
    ASSERT_TRUE(trunk->RayIntersect(VZ_Vector3(-20.0f, 1.0f, 0.0f), VZ_Vector3(1, 0, 0), &t));
    EXPECT_NEAR(t, 20.0f - 0.3048f, 1e-3f);

    // Without collision objects the bounds are the hit, 0 from inside.
    auto bare = Place(u"BARE.SPT");
    ASSERT_TRUE(bare->RayIntersect(VZ_Vector3(0.0f, 3.0f, 0.0f), along, &t));
    EXPECT_FLOAT_EQ(t, 0.0f);
    ASSERT_TRUE(bare->RayIntersect(VZ_Vector3(0.0f, 3.0f, -50.0f), along, &t));
    EXPECT_NEAR(t, 50.0f + bare->m_afBoundsMin[2], 1e-3f);
}

TEST_F(PlacedTreeTest, ViewFadeWhenTheProbeMeetsTheTree)
{
    auto tree = Place(u"SPHERE.SPT");
    VZ_PlacedServices& services = PlacedServices();
    EXPECT_EQ(tree->GetViewFade(), 0);
    EXPECT_FLOAT_EQ(tree->m_fViewFade, 1.0f);
    services.m_bViewFadeEnabled = true;
    services.m_xFadeBox = VZ_AABB(VZ_Vector3(-100, -100, -100), VZ_Vector3(100, 100, 100));
    services.m_fFadeAlpha = 0.4f;
    services.SetViewFadeProbe(VZ_Vector3(0, 3, -30), VZ_Vector3(0, 3, 30), 0.5f);
    EXPECT_EQ(tree->GetViewFade(), 1);
    EXPECT_FLOAT_EQ(tree->m_fViewFade, 0.4f);
    // The probe ends before the tree: no fade.
    services.SetViewFadeProbe(VZ_Vector3(0, 3, -30), VZ_Vector3(0, 3, -10), 0.5f);
    EXPECT_EQ(tree->GetViewFade(), 0);
    EXPECT_FLOAT_EQ(tree->m_fViewFade, 1.0f);
    // A fade box away from the tree: no fade.
    services.SetViewFadeProbe(VZ_Vector3(0, 3, -30), VZ_Vector3(0, 3, 30), 0.5f);
    services.m_xFadeBox = VZ_AABB(VZ_Vector3(50, 0, 50), VZ_Vector3(60, 10, 60));
    EXPECT_EQ(tree->GetViewFade(), 0);
}

TEST_F(PlacedTreeTest, PhysicsBodiesForTrunkAndCrown)
{
    VZ_PhysicsWorld world(1.0f);
    auto tree = Place(u"SPHERE.SPT", 2, 1, 1);
    tree->m_afPosition[0] = 10.0f;
    tree->UpdateBounds();
    SpeedTreeObject* model = tree->GetModel();
    ASSERT_FALSE(model->m_vCollisionTriangles.empty());
    ASSERT_GT(model->m_fLeafRadius, 0.0f);
    tree->AddToPhysics(&world);
    tree->AddToPhysics(&world); // made once
    ASSERT_EQ(world.GetBodies().size(), 2u);
    VZ_RigidBody* trunk = tree->GetRigidBody(false);
    VZ_RigidBody* leaves = tree->GetRigidBody(true);
    ASSERT_NE(trunk, nullptr);
    ASSERT_NE(leaves, nullptr);
    EXPECT_FALSE(trunk->HasBodyFlag(VZ_BODY_NO_RESPONSE));
    EXPECT_TRUE(leaves->HasBodyFlag(VZ_BODY_NO_RESPONSE));
    // The crown sphere takes the smallest scale component; the trunk mesh follows the tree.
    auto* sphere = dynamic_cast<VZ_SphereShape*>(leaves->GetShape());
    ASSERT_NE(sphere, nullptr);
    EXPECT_FLOAT_EQ(sphere->GetRadius(), model->m_fLeafRadius);
    ASSERT_NE(tree->GetCollisionMesh(), nullptr);
    EXPECT_EQ(tree->GetCollisionMesh()->GetCount() * 9, int(model->m_vCollisionTriangles.size()));
    float lo = 1e30f, hi = -1e30f;
    for (const auto& t : tree->GetCollisionMesh()->GetTriangles())
        for (const auto& c : t.m_avCorner) lo = std::min(lo, c.x), hi = std::max(hi, c.x);
    EXPECT_GT(lo, tree->m_afBoundsMin[0] - 1e-3f);
    EXPECT_LT(hi, tree->m_afBoundsMax[0] + 1e-3f);
    EXPECT_GT(hi, 10.0f);
    tree->RemoveFromPhysics(&world);
    EXPECT_TRUE(world.GetBodies().empty());
    EXPECT_EQ(tree->GetRigidBody(false), nullptr);
    EXPECT_EQ(tree->GetCollisionMesh(), nullptr);
}

} // namespace
} // namespace VZR
