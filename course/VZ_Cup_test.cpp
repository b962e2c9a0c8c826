// The cup: its ring, its placement on the ground, the split of its collision triangles into
// wall and bottom bodies, and the ground cut open round it for a round and closed again.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#include "course/VZ_CourseTestSupport.h"
#include "course/VZ_Cup.h"
#include "course/VZ_CupRim.h"
#include "course/VZ_CupRing.h"
#include "features/VZ_SimpleLine.h"
#include "foundation/VZ_CollisionMesh.h"
#include "physics/VZ_PhysicsWorld.h"
#include "physics/VZ_RigidBody.h"
#include "render/VZ_Model.h"
#include "terrain/VZ_QTNode.h"
#include "terrain/VZ_RenderQTNode.h"

namespace VZR {
namespace {
TEST(CupRing, EighteenPointsFromNorthTurningWestWoundAsAHole)
{
    VZ_SimpleLine xRing;
    AddCupRing(VZ_Vector3(10.0f, 3.0f, -20.0f), xRing);
    ASSERT_EQ(xRing.GetCount(), 18u);
    const VZ_SimpleLineNode* pxFirst = xRing.GetHead();
    EXPECT_EQ(pxFirst->x, 10000);
    // The first point lies 6 cm along +z from the pin: -20 + 0.06 = -19.94 m, or -19940 mm.
    EXPECT_EQ(pxFirst->z, -19940);
    EXPECT_LT(pxFirst->next->x, 10000);
    EXPECT_EQ(xRing.GetWinding(), 2);
    // The ring is a closed list with no null at the end, so the loop stops when the next node is
    // the first again.
    for (const VZ_SimpleLineNode* n = pxFirst;; n = n->next) {
        const double dx = n->x - 10000.0, dz = n->z + 20000.0;
        // Each axis loses less than 1 mm, so the distance from the centre is off by less than 1.42
        // mm, within the 1.5 allowed.
        EXPECT_NEAR(std::sqrt(dx * dx + dz * dz), 60.0, 1.5);  // truncated to whole millimetres
        if (n->next == pxFirst) break;
    }
}

// A unit cup model: a wall of two triangles and a bottom of two at y = -1.
std::unique_ptr<VZ_Model> MakeUnitCupModel(bool bWithTriangles)
{
    auto pxModel = std::make_unique<VZ_Model>();
    // The mesh exists in both cases, so passing false gives a model with an empty mesh rather than
    // one with none.
    pxModel->m_pxCollisionMesh = std::make_unique<VZ_CollisionMesh>(4, 1.0f);
    if (bWithTriangles) {
        // The wall stands in the plane z = 1, so its normal has no y part and it sorts as wall.
        // The two bottom triangles lie flat at y = -1 with vertical normals. Corners reach 1 unit,
        // so the cup's scale factors show up directly in the placed coordinates.
        const VZ_Vector3 a(-1, -1, 1), b(1, -1, 1), c(1, 0, 1), d(-1, 0, 1);
        pxModel->m_pxCollisionMesh->AddTri({{a, b, c}});
        pxModel->m_pxCollisionMesh->AddTri({{a, c, d}});
        const VZ_Vector3 e(-1, -1, -1), f(1, -1, -1);
        pxModel->m_pxCollisionMesh->AddTri({{e, b, a}});
        pxModel->m_pxCollisionMesh->AddTri({{e, f, b}});
    }
    return pxModel;
}

// Members are destroyed in reverse order, so the course goes before the fixture that holds its
// library, water manager and folder.
class CupTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_xCourse.CreateEmpty();
        // Level ground at 2.5 m is what the height checks in the tests below rest on.
        m_xCourse.GetTerrain()->SetAllHeights(2.5f);
        m_xCourse.GetTerrain()->RecomputeHeights();
    }
    // The shared model is a static borrowed pointer and each test's model is a local, already gone
    // by now. Without this the next test would start with a pointer to freed memory.
    void TearDown() override { VZ_Cup::SetSharedModel(nullptr); }

    CourseTest::CourseFixture m_xFixture;
    VZ_Course2 m_xCourse;
};

TEST_F(CupTest, StandsOnTheGroundWithItsScaleAndRim)
{
    // Declared before the cup, so the cup is destroyed first, while the model it refers to still
    // exists.
    auto pxModel = MakeUnitCupModel(true);
    VZ_Cup::SetSharedModel(pxModel.get());
    // The height of 99 is there to be ignored: the cup must come down to the terrain's 2.5.
    VZ_Cup xCup(m_xCourse.GetRegistry(), VZ_Vector3(12.0f, 99.0f, -7.0f), m_xCourse.GetTerrain());
    EXPECT_FLOAT_EQ(xCup.GetPosition().y, 2.5f);
    EXPECT_EQ(xCup.GetType(), VZ_ENTITY_TYPE_PLACED);
    EXPECT_EQ(xCup.GetKind(), PLACED_CUP);
    EXPECT_EQ(xCup.GetScale().x, 0.0624f);
    EXPECT_EQ(xCup.GetScale().y, 0.15f);
    EXPECT_EQ(xCup.GetHeightOffset(), -0.001f);
    ASSERT_NE(xCup.GetRim(), nullptr);
    EXPECT_EQ(xCup.GetRim()->GetType(), VZ_CupRim::kType);
    // The one reference is the cup's own. The check stands before the second cup is built, because
    // that cup takes another reference to the same model.
    EXPECT_EQ(pxModel->GetReferenceCount(), 1);

    // With no terrain the height is 0, not the 5 passed in.
    VZ_Cup xOffTerrain(nullptr, VZ_Vector3(1.0f, 5.0f, 1.0f), nullptr);
    EXPECT_EQ(xOffTerrain.GetPosition().y, 0.0f);
}

TEST_F(CupTest, WallsGoToTheRimBodyAndTheBottomToTheCup)
{
    auto pxModel = MakeUnitCupModel(true);
    VZ_Cup::SetSharedModel(pxModel.get());
    VZ_Cup xCup(m_xCourse.GetRegistry(), VZ_Vector3(12.0f, 0.0f, -7.0f), m_xCourse.GetTerrain());
    VZ_PhysicsWorld xWorld(100.0f);
    xCup.AddToPhysics(&xWorld);
    VZ_RigidBody* pxRim = xCup.GetRigidBody(1);
    VZ_RigidBody* pxBottom = xCup.GetRigidBody(0);
    ASSERT_TRUE(pxRim && pxBottom);
    EXPECT_EQ(pxRim->GetOwner(), xCup.GetRim());
    EXPECT_EQ(pxBottom->GetOwner(), &xCup);
    EXPECT_FLOAT_EQ(pxRim->GetRestitutionValue(), 0.2f);
    EXPECT_FLOAT_EQ(pxRim->GetFrictionValue(), 0.2f);
    EXPECT_FLOAT_EQ(pxBottom->GetRestitutionValue(), 0.3f);
    EXPECT_FLOAT_EQ(pxBottom->GetFrictionValue(), 0.5f);

    // Of the model's four triangles two are upright and two flat, so the split must be even.
    ASSERT_EQ(xCup.GetRimMesh()->GetCount(), 2);
    ASSERT_EQ(xCup.GetCollisionMesh()->GetCount(), 2);
    // Corners in world units: the cup's position plus the scaled corner, raised by the offset.
    const float s = xWorld.GetScale();
    // The meshes hold corners multiplied by the world's scale; dividing by s brings them back to
    // metres.
    for (const VZ_CollisionTriangle& t : xCup.GetCollisionMesh()->GetTriangles())
        for (const VZ_Vector3& c : t.m_avCorner) {
            EXPECT_NEAR(c.y / s, 2.5f - 0.15f - 0.001f, 1e-5f);
            // The bottom's corners lie at x = -1 and 1 in the model, hence one scaled unit to
            // either side of the cup's 12.
            EXPECT_NEAR(std::fabs(c.x / s - 12.0f), 0.0624f, 1e-5f);
        }
    for (const VZ_CollisionTriangle& t : xCup.GetRimMesh()->GetTriangles())
        for (const VZ_Vector3& c : t.m_avCorner) EXPECT_NEAR(c.z / s, -7.0f + 0.0624f, 1e-5f);
    // The cup's box spans the liner.
    EXPECT_NEAR(xCup.GetOwnBounds().m_vMax.y, 2.5f - 0.001f, 1e-5f);
    // The lowest point is the bottom: scaled depth 0.15 plus offset 0.001 below the ground.
    EXPECT_NEAR(xCup.GetOwnBounds().m_vMin.y, 2.5f - 0.151f, 1e-5f);

    xCup.RemoveFromPhysics(&xWorld);
    EXPECT_EQ(xCup.GetRigidBody(0), nullptr);
    EXPECT_EQ(xCup.GetRigidBody(1), nullptr);
    EXPECT_EQ(xCup.GetRimMesh(), nullptr);
}

TEST_F(CupTest, AModelWithoutCollisionTrianglesGivesNoBodies)
{
    for (bool bNoCollisionFlag : {false, true}) {
        // One flag drives both conditions, so each pass has a single reason for having no bodies:
        // first an empty mesh without the flag, then a full mesh with it.
        auto pxModel = MakeUnitCupModel(bNoCollisionFlag);
        if (bNoCollisionFlag) pxModel->m_dwFileFlags |= 0x40;
        VZ_Cup::SetSharedModel(pxModel.get());
        VZ_Cup xCup(m_xCourse.GetRegistry(), VZ_Vector3(0.0f, 0.0f, 0.0f), m_xCourse.GetTerrain());
        VZ_PhysicsWorld xWorld(100.0f);
        xCup.AddToPhysics(&xWorld);
        EXPECT_EQ(xCup.GetRigidBody(0), nullptr);
        EXPECT_EQ(xCup.GetRigidBody(1), nullptr);
    }
}

// Counts the node itself and everything below it. Comparing the count before and after a round
// shows whether the splits were merged again.
int CountNodes(const VZ_QTNode* pxNode)
{
    int n = 1;
    if (pxNode->HasChildren())
        for (const VZ_QTNode* c : pxNode->m_apxChildren) n += CountNodes(c);
    return n;
}

bool AnyNodeFlagged(const VZ_QTNode* pxNode)
{
    if (pxNode->m_wFlags & VZ_QTN_DRAPED_BATCH) return true;
    if (pxNode->HasChildren())
        for (const VZ_QTNode* c : pxNode->m_apxChildren)
            if (AnyNodeFlagged(c)) return true;
    return false;
}

// Whether a vertical ray at (x, z) meets the node's patch.
bool PatchCovers(const VZ_Course2& xCourse, VZ_QTNode* pxTerrain, float x, float z)
{
    // Looks at the patch of the one leaf that holds the point. False can therefore mean two
    // things: the leaf has no patch, or its patch is open at that point. The ray starts at y = 10,
    // well above the ground at 2.5, and points straight down.
    VZ_QTNode* pxLeaf = pxTerrain->FindContainingLeaf(x, z);
    for (VZ_QTNode* pxNode = pxLeaf; pxNode; pxNode = nullptr) {
        const VZ_CollisionMesh* pxPatch = xCourse.FindCollisionPatch(pxNode);
        if (!pxPatch) return false;
        float t = 0.0f;
        return RayHitTriangles(VZ_Vector3(x, 10.0f, z), VZ_Vector3(0.0f, -1.0f, 0.0f), &pxPatch->GetTriangles(),
                               VZ_Vector3(1.0f, 1.0f, 1.0f), &t) != 0;
    }
    return false;
}

TEST_F(CupTest, CuttingOpensTheGroundOnlyOverTheCupAndReleasingClosesIt)
{
    VZ_Hole* pxHole = m_xCourse.AddHole(1);
    pxHole->AddPin(VZ_Vector3(40.3f, 0.0f, 20.7f));
    pxHole->AddPin(VZ_Vector3(-60.0f, 0.0f, 10.0f))->iDifficulty = 2;
    // Taken before the cut, which splits nodes around the cup; releasing must bring the tree back
    // to this number.
    const int iNodes = CountNodes(m_xCourse.GetTerrain());

    m_xCourse.ChoosePins(1, 0);
    // The checks below depend on the first pin being the current one, so the test stops here if
    // another was chosen.
    ASSERT_EQ(pxHole->m_iCurrentPin, 0);
    m_xCourse.CutCups();
    ASSERT_NE(pxHole->GetCurrentCup(), nullptr);
    EXPECT_EQ(pxHole->m_xPins[1].pxCup, nullptr);  // not the current pin: no cup, no patch
    // A circle of 6 cm may lie inside one leaf or straddle a corner where four meet, hence one to
    // four patches.
    EXPECT_GE(m_xCourse.GetCollisionPatchCount(), 1);
    EXPECT_LE(m_xCourse.GetCollisionPatchCount(), 4);
    EXPECT_GT(CountNodes(m_xCourse.GetTerrain()), iNodes);

    VZ_QTNode* pxTerrain = m_xCourse.GetTerrain();
    // The hole has a radius of 6 cm: the centre and a point 5 cm out are open, while points 8 and
    // 20 cm out are still covered. The last check is false for another reason: the second pin was
    // not cut, so there is no patch there.
    EXPECT_FALSE(PatchCovers(m_xCourse, pxTerrain, 40.3f, 20.7f));
    EXPECT_FALSE(PatchCovers(m_xCourse, pxTerrain, 40.3f + 0.05f, 20.7f));
    EXPECT_TRUE(PatchCovers(m_xCourse, pxTerrain, 40.3f + 0.08f, 20.7f));
    EXPECT_TRUE(PatchCovers(m_xCourse, pxTerrain, 40.3f, 20.7f - 0.2f));
    EXPECT_FALSE(PatchCovers(m_xCourse, pxTerrain, -60.0f, 10.0f));

    // One call has to undo everything the cut did: patches, cup, node flags and splits.
    m_xCourse.ReleaseCollision(nullptr);
    EXPECT_EQ(m_xCourse.GetCollisionPatchCount(), 0);
    EXPECT_EQ(pxHole->GetCurrentCup(), nullptr);
    EXPECT_FALSE(AnyNodeFlagged(m_xCourse.GetTerrain()));
    EXPECT_EQ(CountNodes(m_xCourse.GetTerrain()), iNodes);
}

// Lists a parent before its children. The result is the full set of live nodes, against which
// neighbour links can be compared.
void CollectNodes(VZ_QTNode* pxNode, std::vector<VZ_QTNode*>& xOut)
{
    xOut.push_back(pxNode);
    if (pxNode->HasChildren())
        for (VZ_QTNode* c : pxNode->m_apxChildren) CollectNodes(c, xOut);
}

// Splits made during a round, where a finer node links to a coarser new neighbour that does not
// link back: the families merge without reading a freed node (the pools poison freed nodes for
// the sanitizer) and every link left points at a node of the tree.
TEST_F(CupTest, ReleasingMergesTheRoundsSplitsWithoutLinksToFreedNodes)
{
    VZ_QTNode* pxTerrain = m_xCourse.GetTerrain();
    const int iNodes = CountNodes(pxTerrain);
    m_xCourse.CutCups();  // no holes: the shape remembered alone
    VZ_QTNode* pxLeaf = pxTerrain;
    while (pxLeaf->HasChildren()) pxLeaf = pxLeaf->m_apxChildren[0];
    // Split after CutCups has remembered the tree's shape, so these nodes count as the round's own
    // and must disappear on release.
    ASSERT_TRUE(pxLeaf->Split());
    VZ_QTNode* pxWest = pxLeaf->m_apxChildren[0];
    VZ_QTNode* pxEast = pxLeaf->m_apxChildren[1];
    ASSERT_TRUE(pxWest->Split());
    ASSERT_TRUE(pxEast->Split());
    // The east family's north-west child, split: its western children link to the west
    // family's north-east child, a leaf one level up, which links back to their parent only.
    VZ_QTNode* pxSplit = pxEast->m_apxChildren[0];
    ASSERT_TRUE(pxSplit->Split());
    // These two assertions secure the one-sided link the test is about. If splitting linked nodes
    // differently, the test would stop here rather than pass without trying the case.
    ASSERT_EQ(pxSplit->m_apxChildren[0]->m_apxNeighbours[VZ_QT_WEST], pxWest->m_apxChildren[1]);
    ASSERT_EQ(pxWest->m_apxChildren[1]->m_apxNeighbours[VZ_QT_EAST], pxSplit);

    m_xCourse.ReleaseCollision(nullptr);
    EXPECT_EQ(CountNodes(m_xCourse.GetTerrain()), iNodes);
    std::vector<VZ_QTNode*> xNodes;
    CollectNodes(m_xCourse.GetTerrain(), xNodes);
    // A neighbour is compared by address and not followed, so the check itself cannot read a freed
    // node.
    for (const VZ_QTNode* pxNode : xNodes)
        for (const VZ_QTNode* pxNeighbour : pxNode->m_apxNeighbours)
            EXPECT_TRUE(!pxNeighbour || std::find(xNodes.begin(), xNodes.end(), pxNeighbour) != xNodes.end());
}

// Keeps what a draped batch writes.
struct RecordingSink : VZ_TerrainVertexSink {
    // Vertices pile up over all calls, while iCalls counts the calls, which lets a test tell one
    // large append from many small ones.
    std::vector<VZ_TriMeshVertex> xVertices;
    int iCalls = 0;
    void Append(const VZ_TriMeshVertex* pxVertices, int iCount) override
    {
        ++iCalls;
        xVertices.insert(xVertices.end(), pxVertices, pxVertices + iCount);
    }
};

// Goes on below a flagged node, so flagged nodes at any depth are found.
void CollectFlagged(VZ_QTNode* pxNode, std::vector<VZ_QTNode*>& xOut)
{
    if (pxNode->m_wFlags & VZ_QTN_DRAPED_BATCH) xOut.push_back(pxNode);
    if (pxNode->HasChildren())
        for (VZ_QTNode* c : pxNode->m_apxChildren) CollectFlagged(c, xOut);
}

TEST_F(CupTest, ADrapedBatchIsWrittenATriangleAtATimeOnTheGround)
{
    VZ_Hole* pxHole = m_xCourse.AddHole(1);
    pxHole->AddPin(VZ_Vector3(40.3f, 0.0f, 20.7f));
    m_xCourse.ChoosePins(1, 0);
    m_xCourse.CutCups();
    std::vector<VZ_QTNode*> xFlagged;
    CollectFlagged(m_xCourse.GetTerrain(), xFlagged);
    ASSERT_FALSE(xFlagged.empty());

    // The square is 400 m on a side, from x = -200 and z = -100, and sets the texture coordinates
    // checked below. At the pin, u = 240.3 / 400 = 0.60075 and v = 1 - 120.7 / 400 = 0.69825; v
    // falls as z grows.
    const VZ_AABB xSquare(VZ_Vector3(-200.0f, 0.0f, -100.0f), VZ_Vector3(200.0f, 0.0f, 300.0f));
    for (VZ_QTNode* pxNode : xFlagged) {
        const VZ_CollisionMesh* pxPatch = m_xCourse.FindCollisionPatch(pxNode);
        // The flag alone does not promise a collision patch, so a flagged node without one is
        // passed over.
        if (!pxPatch) continue;
        RecordingSink xSink;
        m_xCourse.DrawBatches(pxNode, xSquare, xSink);
        // Every triangle, each its own append so a full block can be drawn between any two.
        ASSERT_EQ(xSink.xVertices.size(), 3u * pxPatch->GetTriangles().size());
        EXPECT_EQ(xSink.iCalls, pxPatch->GetCount());
        for (const VZ_TriMeshVertex& v : xSink.xVertices) {
            EXPECT_NEAR(v.y, 2.5f, 1e-4f);
            EXPECT_NEAR(v.ny, 1.0f, 1e-4f);
            EXPECT_NEAR(v.u, (v.x + 200.0f) / 400.0f, 1e-5f);
            EXPECT_NEAR(v.v, 1.0f - (v.z + 100.0f) / 400.0f, 1e-5f);
        }
    }
    // A node without a batch and a flat square write nothing.
    RecordingSink xNone;
    m_xCourse.DrawBatches(m_xCourse.GetTerrain(), xSquare, xNone);
    // This square has no extent in x, so a coordinate divided by its width would have no value.
    m_xCourse.DrawBatches(xFlagged[0], VZ_AABB(VZ_Vector3(0, 0, 0), VZ_Vector3(0, 0, 5)), xNone);
    EXPECT_TRUE(xNone.xVertices.empty());
    m_xCourse.ReleaseCollision(nullptr);
}

TEST_F(CupTest, APracticeRangeCutsACupAtEveryPin)
{
    VZ_Hole* pxHole = m_xCourse.AddHole(1);
    // This setting is what the test turns on: on the ordinary hole above only the current pin got
    // a cup, here both pins must get one.
    pxHole->m_iPracticeKind = 3;
    pxHole->AddPin(VZ_Vector3(10.0f, 0.0f, 10.0f));
    pxHole->AddPin(VZ_Vector3(30.0f, 0.0f, 10.0f));
    m_xCourse.ChoosePins(1, 0);
    m_xCourse.CutCups();
    EXPECT_NE(pxHole->m_xPins[0].pxCup, nullptr);
    EXPECT_NE(pxHole->m_xPins[1].pxCup, nullptr);
    m_xCourse.ReleaseCollision(nullptr);
    EXPECT_EQ(pxHole->m_xPins[0].pxCup, nullptr);
}

TEST(WaterLevels, MarkersWithinFiveCentimetresShareASurface)
{
    EXPECT_EQ(VZ_Course2::WaterLevelCentimetres(10.0f), 1000);
    EXPECT_EQ(VZ_Course2::WaterLevelCentimetres(10.05f), 1005);
    EXPECT_EQ(VZ_Course2::WaterLevelCentimetres(10.1f), 1010);
    // The value is cut off, not rounded: about 1003.99999 becomes 1003.
    EXPECT_EQ(VZ_Course2::WaterLevelCentimetres(10.04f), 1003);  // 10.04f is 10.0399999...
    EXPECT_EQ(VZ_Course2::WaterLevelCentimetres(-0.5f), -50);
    // A level joins a group by its distance from the group's first level, not from its latest
    // member. 1005 is 5 from 1000 and joins it; 1010 is 10 from 1000 and starts a group, although
    // it is just 5 from 1005.
    EXPECT_EQ(VZ_Course2::GroupWaterLevels({1000, 1005, 1010}), (std::vector<INT>{1000, 1010}));
    // The order of input matters: 1010 and 1000 each start a group, and 1005 adds none. The groups
    // come out in the order they were started, not sorted.
    EXPECT_EQ(VZ_Course2::GroupWaterLevels({1010, 1000, 1005}), (std::vector<INT>{1010, 1000}));
    EXPECT_TRUE(VZ_Course2::GroupWaterLevels({}).empty());
}

TEST_F(CupTest, ACourseWithoutWaterMarkersHasNoWaterSurfaces)
{
    m_xCourse.BuildWaterSurfaces();
    // The surfaces are asked for on the class, not on this course, so anything left over from
    // another test would show here as well.
    EXPECT_FALSE(VZ_Course2::HasWaterSurfaces());
    EXPECT_EQ(VZ_Course2::GetWaterSurfaceCount(), 0);
    // Releasing must also work when building produced nothing.
    m_xCourse.ReleaseWaterSurfaces();
}
}  // namespace
}  // namespace VZR
