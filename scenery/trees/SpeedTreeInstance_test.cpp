// A placed tree as the editor and the ball see it: placement into its lists and the course's
// registry, its record and resources, ray tests against its collision objects, view fading.
#include "scenery/trees/SpeedTreeInstance.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <memory>
#include <string>

#include "features/VZ_PlacedServices.h"
#include "foundation/VZ_CollisionMesh.h"
#include "foundation/VZ_EntityRegistry.h"
#include "foundation/VZ_FileStream.h"
#include "foundation/VZ_HookRecords.h"
#include "foundation/VZ_ResourceList.h"
#include "physics/VZ_PhysicsWorld.h"
#include "physics/VZ_RigidBody.h"
#include "physics/VZ_SphereShape.h"
#include "platform/VZPlatformText.h"
#include "platform/VZTestFolders.h"
#include "scenery/trees/SpeedTreeObject.h"
#include "scenery/trees/Zorvik2SpeedTreeEngine.h"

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
    VZ_ScopedHook servicesBack{PlacedServices()};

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
    EXPECT_EQ(g->GetKind(), SpeedTreeInstance::kKindGrassTree);
    EXPECT_EQ(a->GetTreeName(), u"SPHERE.SPT");
    EXPECT_FLOAT_EQ(a->GetPosition().x, 5.0f);
    EXPECT_FLOAT_EQ(a->GetRotationAngles().y, 1.0f);
    EXPECT_FLOAT_EQ(a->GetHeightOffset(), 0.0f);
    EXPECT_GT(a->GetOwnBounds().m_vMax.y, 10.0f);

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

TEST_F(PlacedTreeTest, AnEntityOfTheCourseThatSavesAndListsItsFile)
{
    VZ_EntityRegistry registry(0);
    SpeedTreeObject* model = engine->FindOrLoadModel(u"sphere.spt");
    ASSERT_NE(model, nullptr);
    TreePlacement p;
    p.pxRegistry = &registry;
    p.afPosition[0] = 3.0f;
    std::unique_ptr<SpeedTreeInstance> tree(engine->PlaceTree(model, p));
    std::unique_ptr<SpeedTreeInstance> grass(engine->PlaceGrassTree(model, p));
    EXPECT_EQ(registry.CountOfType(VZ_ENTITY_TYPE_PLACED), 2);
    VZ_Entity* entity = tree.get();
    EXPECT_EQ(entity->IsPlaced(), 2);
    EXPECT_EQ(tree->GetKind(), PLACED_TREE);
    EXPECT_EQ(grass->GetKind(), PLACED_GRASS_TREE);
    EXPECT_EQ(std::u16string(entity->GetDescription()), model->m_strName);
    EXPECT_EQ(std::u16string(grass->GetDescription()).rfind(model->m_strName + u" (", 0), 0u);

    // Moving and raising it through the entity's operations moves where it is drawn and its box.
    entity->SetPosition(VZ_Vector3(20.0f, 1.0f, 5.0f));
    tree->SetHeightOffset(2.0f);
    EXPECT_FLOAT_EQ(tree->m_afWorldPosition[0], 20.0f);
    EXPECT_FLOAT_EQ(tree->m_afWorldPosition[1], 3.0f);
    EXPECT_NEAR(tree->GetOwnBounds().m_vMin.y, 3.0f + model->m_afMin[1], 1e-4f);
    EXPECT_GT(tree->GetOwnBounds().m_vMax.x, 20.0f);
    EXPECT_LT(tree->GetOwnBounds().m_vMin.x, 20.0f);

    // Its record reads back with its place, name, identifier and the kit's integer.
    const std::string path = folder.Join("tree.pspt");
    {
        VZ_FileStream out;
        ASSERT_TRUE(out.OpenWrite(Platform::ToUtf16(path).c_str()));
        EXPECT_EQ(tree->Save(&out), 1);
        ASSERT_TRUE(out.Close());
    }
    VZ_FileStream in;
    ASSERT_TRUE(in.OpenRead(Platform::ToUtf16(path).c_str()));
    JXMPlacedSPT back;
    ASSERT_TRUE(back.Read(&in));
    EXPECT_EQ(std::u16string(back.m_xData.szName), model->m_strName);
    EXPECT_FLOAT_EQ(back.m_xData.afPosition[0], 20.0f);
    EXPECT_FLOAT_EQ(back.m_xData.fHeightOffset, 2.0f);
    EXPECT_EQ(back.m_xData.iModelSeed, model->GetSeed());
    VZ_UniqueID id;
    id.FromBytes(back.m_xData.abUniqueID);
    EXPECT_TRUE(id == tree->GetID());

    // The tree file travels with the course: under the objects folder (here the resource base),
    // with the kit's integer as the entry's second value; once however many trees use it.
    VZ_ResourceFolders folders;
    Platform::WideCopy(folders.szResourceBase, MAX_PATH, folder.WidePath().c_str());
    Platform::WideCopy(folders.szSecondResourceBase, MAX_PATH, folder.WidePath().c_str());
    VZ_ResourceList::SetFolders(folders);
    VZ_ResourceList list;
    entity->CollectResources(&list);
    grass->CollectResources(&list);
    ASSERT_EQ(list.Entries(VZ_ResourceList::kTrees).size(), 1u);
    const ResourceListEntry& entry = list.Entries(VZ_ResourceList::kTrees)[0];
    EXPECT_EQ(std::u16string(entry.path), model->m_strName);
    EXPECT_EQ(entry.value, 0);
    EXPECT_EQ(entry.extra, model->GetSeed());
    EXPECT_EQ(entry.kind, VZ_ResourceList::kTree);

    // A tree whose model is missing lists nothing and has no description.
    JXMPlacedSPT missing;
    missing.SetName(u"NOWHERE.SPT");
    SpeedTreeInstance lost(engine.get(), &registry, missing, 0);
    VZ_ResourceList none;
    lost.CollectResources(&none);
    EXPECT_TRUE(none.Entries(VZ_ResourceList::kTrees).empty());
    EXPECT_EQ(std::u16string(lost.GetDescription()), u"");
    VZ_ResourceList::SetFolders(VZ_ResourceFolders());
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
    EXPECT_FALSE(plain->HitsRay(origin, along, &t)) << "inside the bounds, but past the sphere";
    // Scaled (2, 1, 1): the sphere takes the largest scale component (radius 3.048 m).
    auto wide = Place(u"SPHERE.SPT", 2, 1, 1);
    ASSERT_TRUE(wide->HitsRay(origin, along, &t));
    EXPECT_NEAR(t, 50.0f - std::sqrt(3.048f * 3.048f - 2.5f * 2.5f), 1e-3f);
    // The direction's length is kept: half the step, twice the parameter.
    ASSERT_TRUE(wide->HitsRay(origin, VZ_Vector3(0, 0, 0.5f), &t));
    EXPECT_NEAR(t, 2.0f * (50.0f - std::sqrt(3.048f * 3.048f - 2.5f * 2.5f)), 2e-3f);

    // Hidden trees are never hit; a ray that misses the bounds misses the tree.
    wide->AddFlags(SpeedTreeInstance::kFlagHidden);
    EXPECT_FALSE(wide->HitsRay(origin, along, &t));
    wide->ClearFlags(SpeedTreeInstance::kFlagHidden);
    float entityT = 0.0f;
    EXPECT_EQ(wide->RayIntersect(origin, along, &entityT, 0), wide.get()) << "the entity's ray test is the same";
    EXPECT_NEAR(entityT, 50.0f - std::sqrt(3.048f * 3.048f - 2.5f * 2.5f), 1e-3f);
    EXPECT_FALSE(wide->HitsRay(VZ_Vector3(2.5f, 500.0f, -50.0f), along, &t));

    // The trunk capsule: an upright cylinder 6.096 m long, radius 0.3048 m, from the ground up.
    auto trunk = Place(u"TRUNK.SPT");
    ASSERT_TRUE(trunk->HitsRay(VZ_Vector3(-20.0f, 1.0f, 0.0f), VZ_Vector3(1, 0, 0), &t));
    EXPECT_NEAR(t, 20.0f - 0.3048f, 1e-3f);
    EXPECT_FALSE(trunk->HitsRay(VZ_Vector3(-20.0f, 1.0f, 0.5f), VZ_Vector3(1, 0, 0), &t));
    EXPECT_FALSE(trunk->HitsRay(VZ_Vector3(-20.0f, 6.5f, 0.0f), VZ_Vector3(1, 0, 0), &t)) << "above it";
    // Turned a quarter round the collision objects turn with the tree: still hit on its axis.
    trunk->SetRotation(VZ_Vector3(0.0f, 1.5707964f, 0.0f));
    ASSERT_TRUE(trunk->HitsRay(VZ_Vector3(-20.0f, 1.0f, 0.0f), VZ_Vector3(1, 0, 0), &t));
    EXPECT_NEAR(t, 20.0f - 0.3048f, 1e-3f);

    // Without collision objects the bounds are the hit, 0 from inside.
    auto bare = Place(u"BARE.SPT");
    ASSERT_TRUE(bare->HitsRay(VZ_Vector3(0.0f, 3.0f, 0.0f), along, &t));
    EXPECT_FLOAT_EQ(t, 0.0f);
    ASSERT_TRUE(bare->HitsRay(VZ_Vector3(0.0f, 3.0f, -50.0f), along, &t));
    EXPECT_NEAR(t, 50.0f + bare->GetOwnBounds().m_vMin.z, 1e-3f);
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
    // The segment is the program-wide view probe: moved there, the tree reads it.
    EXPECT_FLOAT_EQ(GetViewProbe().vEnd.z, 30.0f);
    SetViewProbe(VZ_Vector3(0, 3, -30), VZ_Vector3(0, 3, -10));
    EXPECT_EQ(tree->GetViewFade(), 0);
    SetViewProbe(VZ_Vector3(0, 3, -30), VZ_Vector3(0, 3, 30));
    EXPECT_EQ(tree->GetViewFade(), 1);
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
    tree->SetPosition(VZ_Vector3(10.0f, 0.0f, 0.0f));
    SpeedTreeObject* model = tree->GetTreeModel();
    ASSERT_FALSE(model->m_vCollisionTriangles.empty());
    ASSERT_GT(model->m_fLeafRadius, 0.0f);
    tree->AddToPhysics(&world);
    tree->AddToPhysics(&world);  // made once
    ASSERT_EQ(world.GetBodies().size(), 2u);
    VZ_RigidBody* trunk = tree->GetRigidBody(0);
    VZ_RigidBody* leaves = tree->GetRigidBody(1);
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
    EXPECT_GT(lo, tree->GetOwnBounds().m_vMin.x - 1e-3f);
    EXPECT_LT(hi, tree->GetOwnBounds().m_vMax.x + 1e-3f);
    EXPECT_GT(hi, 10.0f);
    tree->RemoveFromPhysics(&world);
    EXPECT_TRUE(world.GetBodies().empty());
    EXPECT_EQ(tree->GetRigidBody(0), nullptr);
    EXPECT_EQ(tree->GetCollisionMesh(), nullptr);
}

}  // namespace
}  // namespace VZR
