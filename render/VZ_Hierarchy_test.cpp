// The skinned hierarchy: skeleton building, bone look-up, both skinning paths.
#include "render/VZ_Hierarchy.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "render/RenderEffect.h"
#include "render/VZ_Model.h"
#include "render/VZ_ModelManager.h"
#include "render/VZ_ModelTestSupport.h"
#include "render/VZ_ModelWriter.h"
#include "render/VZ_RenderTestSupport.h"
#include "render/VZ_ModelDrawing.h"
#include "foundation/VZ_HookRecords.h"

namespace VZR {
namespace {

// The skinned cube with a chain of extra bones (each a child of the one before), so the bone
// count can exceed the palette.
VZ_MeshSource ChainCube(int bones)
{
    VZ_MeshSource mesh = ModelTest::SkinnedCube();
    // The cube already has bones 0 and 1, so the chain starts at 2 and a count of 2 or less adds
    // nothing. Bone i sits 0.1 above bone i - 1: bone 2 is at 0.5 + 0.1 = 0.6. The vertices are
    // left alone, so they stay on the cube's own bones.
    for (int i = 2; i < bones; ++i) {
        const std::string name = "Chain" + std::to_string(i);
        mesh.bones.push_back(
            ModelTest::Bone(static_cast<SHORT>(i - 1), name.c_str(), {0, 0.1f, 0}, {0, 0.5f + 0.1f * (i - 1), 0}));
    }
    return mesh;
}

class HierarchyTest : public RenderTest::RenderingFixture {
protected:
    void SetUp() override
    {
        SetUpModule(false);
        manager.Initialise(u"", nullptr, nullptr);
    }
    void TearDown() override
    {
        // The models go before the fixture they were loaded under is torn down. Hierarchies are
        // locals of the tests, so they have already been destroyed by now.
        manager.ReleaseAll();
        RenderTest::RenderingFixture::TearDown();
    }
    VZ_Model* Load(const VZ_MeshSource& mesh)
    {
        // The image dies when this returns, so the tests depend on the loader keeping no pointer
        // into it. PathFollowsTheBonePalette loads three meshes under this one path and needs
        // three different models.
        const std::vector<BYTE> image = VZ_ModelWriter::WriteContainer(mesh);
        return manager.LoadFromImage(u"C:\\SKIN.VQ2", nullptr, image.data(), image.size(), 0);
    }
    VZ_ModelManager manager;
};

TEST_F(HierarchyTest, SkeletonRootsAndBoneNames)
{
    VZ_MeshSource mesh = ModelTest::SkinnedCube();
    mesh.bones.push_back(ModelTest::Bone(3, "DUM_RightHand", {5, 5, 5}, {0, 0, 0}));  // parent = count: a root
    // A root's offset must be ignored: both roots have to end at the origin, and a 7 carried down
    // the chain would put bone 1 at 7.5 instead of 0.5.
    mesh.bones[0].vOffset = VZ_Vector3(7, 7, 7);                                      // parent -1: a root
    VZ_Model* model = Load(mesh);
    ASSERT_NE(model, nullptr);
    VZ_Hierarchy hierarchy(nullptr, VZ_Vector3(0, 0, 0), model);
    // The one counted reference is the hierarchy's; loading through the manager adds none.
    EXPECT_EQ(model->GetReferenceCount(), 1);
    ASSERT_EQ(hierarchy.GetBoneCount(), 3);
    for (int root : {0, 2}) {
        EXPECT_EQ(hierarchy.GetBone(root).pxParent, nullptr);
        EXPECT_EQ(hierarchy.GetBone(root).vPosition, VZ_Vector3(0, 0, 0));
    }
    EXPECT_EQ(hierarchy.GetBone(1).vPosition, VZ_Vector3(0, 0.5f, 0));
    // The text may begin anywhere in the name: IGHTH sits inside DUM_RIGHTHAND.
    EXPECT_EQ(hierarchy.FindBone("ighth"), &hierarchy.GetBone(2));
    EXPECT_EQ(hierarchy.FindBone("01 head"), &hierarchy.GetBone(1));
    EXPECT_EQ(hierarchy.FindBone("LeftFoot"), nullptr);
    EXPECT_EQ(hierarchy.GetType(), VZ_ENTITY_TYPE_HIERARCHY);
    EXPECT_TRUE(hierarchy.HasFlags(VZ_Hierarchy::kAnimatedModel));
}

TEST_F(HierarchyTest, PathFollowsTheBonePalette)
{
    VZ_Model* small = Load(ModelTest::SkinnedCube());
    VZ_Model* large = Load(ChainCube(60));
    ASSERT_NE(small, nullptr);
    ASSERT_NE(large, nullptr);
    VZ_Hierarchy hardware(nullptr, VZ_Vector3(0, 0, 0), small);
    VZ_Hierarchy cpu(nullptr, VZ_Vector3(0, 0, 0), large);
    EXPECT_TRUE(hardware.IsHardware());
    EXPECT_FALSE(cpu.IsHardware());
    // The palette holds 26 to 50 bones, so 2 fit and 60 do not whatever the limit, but 30 depends
    // on it and the expected path has to be computed.
    VZ_Model* thirty = Load(ChainCube(30));
    VZ_Hierarchy middle(nullptr, VZ_Vector3(0, 0, 0), thirty);
    EXPECT_EQ(middle.IsHardware(), RenderEffect::GetHierMaxMatrices() >= 30);
    EXPECT_EQ(hardware.RenderToShadowMap(), 1);
    EXPECT_EQ(cpu.RenderToShadowMap(), 0);
}

TEST_F(HierarchyTest, CpuSkinningMovesTheVerticesWithTheirBones)
{
    // Sixty bones force the CPU path, where Update leaves the blended vertices in the vertex copy.
    VZ_Model* model = Load(ChainCube(60));
    ASSERT_NE(model, nullptr);
    VZ_Hierarchy hierarchy(nullptr, VZ_Vector3(0, 0, 0), model);
    ASSERT_FALSE(hierarchy.IsHardware());
    // Turn the head bone half a turn about x: the top face (y 0.5 about the head's pivot at
    // 0.5) swings below the pivot; the lower half stays.
    hierarchy.GetBoneRotations()[1] = VZ_Quaternion(1.0f, 0.0f, 0.0f, 0.0f);
    hierarchy.Update();
    const std::vector<VZ_SkinnedVertex>& vertices = hierarchy.GetVertexCopy();
    const std::vector<VZ_SkinRecord>& skin = model->m_apxMeshes[0]->GetSkin();
    for (size_t v = 0; v < vertices.size(); ++v) {
        const VZ_Vector3 bind = skin[v].vPosition;
        if (skin[v].auBones[0] == 1) {
            // A half turn about a pivot at y 0.5 takes y to 0.5 - (y - 0.5) = 1 - y, and z to -z.
            // Normals are turned but not moved, so their y just changes sign.
            EXPECT_NEAR(vertices[v].vPosition.y, 1.0f - bind.y, 1e-5f);
            EXPECT_NEAR(vertices[v].vPosition.z, -bind.z, 1e-5f);
            EXPECT_NEAR(vertices[v].vNormal.y, -skin[v].vNormal.y, 1e-5f);
        } else {
            EXPECT_EQ(vertices[v].vPosition, bind);
        }
    }
    // An attachment follows its bone.
    VZ_Hierarchy::Attachment* hand = hierarchy.AddAttachment(&hierarchy.GetBone(1), VZ_Vector3(0, 0.2f, 0));
    // Refreshing the bone matrices is enough to move an attachment. Its offset turns with the
    // bone: 0.5 - 0.2 = 0.3.
    hierarchy.UpdateBoneMatrices();
    EXPECT_NEAR(hand->vWorldPosition.y, 0.3f, 1e-5f);
    hierarchy.RemoveAttachment(hand);
}

}  // namespace
}  // namespace VZR

namespace VZR {
namespace {

int g_iCasterWorlds = 0;
// Sums the skinned argument, which VZ_Model::RenderShadow passes as 0, so plain casters would not
// count.
void CountCasterWorld(const VZ_Matrix&, int skinned)
{
    g_iCasterWorlds += skinned;
}

class HierarchyDrawTest : public RenderTest::RenderingFixture {
protected:
    void SetUp() override
    {
        SetUpModule(true);
        manager.Initialise(u"", nullptr, nullptr);
    }
    void TearDown() override
    {
        manager.ReleaseAll();
        RenderTest::RenderingFixture::TearDown();
    }
    VZ_ModelManager manager;
};

TEST_F(HierarchyDrawTest, EveryBatchIsDrawnWhateverTheTextures)
{
    // Three material runs (0, 1, 0) and no textures at all: all three batches are drawn (the
    // palette caster pass shares the batch loop of the main draw).
    VZ_MeshSource mesh = ModelTest::SkinnedCube();
    // Faces 4 to 7 get material 1 and the rest 0, which gives runs of 4, 4 and 4 triangles. The
    // two runs of material 0 are not adjacent and stay separate batches.
    for (size_t f = 0; f < mesh.faces.size(); ++f) mesh.faces[f].wMaterial = f >= 4 && f < 8 ? 1 : 0;
    const std::vector<BYTE> image = VZ_ModelWriter::WriteContainer(mesh);
    VZ_Model* model = manager.LoadFromImage(u"C:\\RUNS.VQ2", nullptr, image.data(), image.size(), 0);
    ASSERT_NE(model, nullptr);
    ASSERT_EQ(model->m_apxMeshes[0]->GetBatches().size(), 3u);
    VZ_Hierarchy hierarchy(nullptr, VZ_Vector3(0, 0, 0), model);
    // On the CPU path RenderToShadowMap would draw by itself and return 0, so the checks below
    // need the palette path.
    ASSERT_TRUE(hierarchy.IsHardware());
    hierarchy.Update();
    ModelDrawing::ShadowHooks hooks;
    hooks.setCasterWorld = &CountCasterWorld;
    {
        const auto shadowHooks = VZ_ScopedHook::Setter(&ModelDrawing::SetShadowHooks, &hooks, nullptr);
        // Drops what loading and Update recorded, so that the draws counted below come from the
        // shadow pass alone.
        calls.clear();
        EXPECT_EQ(hierarchy.RenderToShadowMap(), 1);  // the palette path draws in the next pass
        hierarchy.RenderToShadowMapHierarchy();
    }
    std::vector<DWORD> triangles;
    for (const auto& call : calls)
        if (call.kind == RenderTest::RecordedCall::DrawIndexed) triangles.push_back(call.d);
    EXPECT_EQ(triangles, (std::vector<DWORD>{4, 4, 4}));
    EXPECT_EQ(g_iCasterWorlds, 1);
}

}  // namespace
}  // namespace VZR
