// The terrain in the physics: the quadtree shape's triangles, the ball against the terrain, and
// the terrain body's answers from the surface under each contact.
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <vector>

#include "course/VZ_GolfTemplate.h"
#include "physics/VZ_CollisionPatchSource.h"
#include "physics/VZ_ContactPoint.h"
#include "physics/VZ_PhysicsTestSupport.h"
#include "physics/VZ_QuadTreeShape.h"
#include "physics/VZ_SurfaceTemplateSource.h"
#include "golfphysics/VZ_TerrainRigidBody.h"
#include "terrain/VZ_QTTestFixture.h"

namespace VZR {
namespace {
using namespace PhysicsTest;

struct Triangle {
    VZ_Vector3 v[3];
};

std::vector<Triangle> Collect(const VZ_QuadTreeShape& xShape, const VZ_Vector3& vMin, const VZ_Vector3& vMax)
{
    std::vector<Triangle> axOut;
    xShape.QueryTriangles(
        vMin, vMax,
        [](const VZ_Vector3& a, const VZ_Vector3& b, const VZ_Vector3& c, void* p) {
            static_cast<std::vector<Triangle>*>(p)->push_back({{a, b, c}});
        },
        &axOut);
    return axOut;
}

class PatchTable : public VZ_CollisionPatchSource {
public:
    const VZ_CollisionMesh* FindCollisionPatch(const VZ_QTNode* pxNode) const override
    {
        const auto it = m_xPatches.find(pxNode);
        return it != m_xPatches.end() ? it->second : nullptr;
    }
    std::map<const VZ_QTNode*, const VZ_CollisionMesh*> m_xPatches;
};

class TemplateTable : public VZ_SurfaceTemplateSource {
public:
    const VZ_GolfTemplate* GetSurfaceTemplate(VZ_Entity* pxArea) const override
    {
        const auto it = m_xTemplates.find(pxArea);
        return it != m_xTemplates.end() ? it->second : nullptr;
    }
    std::map<const VZ_Entity*, const VZ_GolfTemplate*> m_xTemplates;
};

// A 128 m square of terrain at height 5, split uniformly to 32 m leaves.
class TerrainTest : public QTTest::TreeTest {
protected:
    void SetUp() override
    {
        QTTest::TreeTest::SetUp();
        m_pxRoot = QTTest::MakeLeafRoot(64.0f, 5.0f);
        SplitUniform(m_pxRoot, 2);
        m_pxRoot->RecomputeMinMax();
    }
    void TearDown() override
    {
        m_pxBody.reset();
        Free(m_pxRoot);
        QTTest::TreeTest::TearDown();
    }
    VZ_TerrainRigidBody* MakeBody()
    {
        m_pxBody = std::make_unique<VZ_TerrainRigidBody>(nullptr, m_pxRoot, nullptr, &m_xPatches, &m_xWorld);
        m_xWorld.AddBody(m_pxBody.get());
        return m_pxBody.get();
    }
    // The leaf of the 4 x 4 grid in column i (west to east) and row j (south to north).
    VZ_QTNode* Leaf(int i, int j) { return m_pxRoot->FindLeaf(-48.0f + 32.0f * i, -48.0f + 32.0f * j); }

    VZ_PhysicsWorld m_xWorld{kScale};
    VZ_QTNode* m_pxRoot = nullptr;
    PatchTable m_xPatches;
    std::unique_ptr<VZ_TerrainRigidBody> m_pxBody;
};

TEST_F(TerrainTest, ShapeBoundsComeFromTheRootScaled)
{
    VZ_QuadTreeShape xShape(m_pxRoot, nullptr, &m_xWorld);
    EXPECT_EQ(xShape.GetType(), VZ_SHAPE_QUADTREE);
    EXPECT_EQ(xShape.GetLocalMin(), VZ_Vector3(-6400, 400, -6400));
    EXPECT_EQ(xShape.GetLocalMax(), VZ_Vector3(6400, 600, 6400));
    VZ_Vector3 vMin, vMax;
    xShape.GetWorldBounds(VZ_Vector3(1, 2, 3), Identity(), vMin, vMax);
    EXPECT_EQ(vMin, VZ_Vector3(-6399, 402, -6397));
    VZ_Matrix xInertia;
    xShape.GetInverseInertia(5.0f, xInertia);
    EXPECT_EQ(xInertia.m[0][0], 0.0f);
    EXPECT_TRUE(Collect(VZ_QuadTreeShape(nullptr, nullptr, &m_xWorld), vMin, vMax).empty());
}

TEST_F(TerrainTest, LeafFanHasFourToEightUpwardTriangles)
{
    VZ_QuadTreeShape xShape(m_pxRoot, nullptr, &m_xWorld);
    // An inner leaf (column 1, row 1) has four neighbours of its level, none split.
    const VZ_Vector3 vInMin(-1700, 450, -1700), vInMax(-1500, 550, -1500);
    std::vector<Triangle> axFan = Collect(xShape, vInMin, vInMax);
    ASSERT_EQ(axFan.size(), 4u);
    for (const Triangle& t : axFan) {
        EXPECT_EQ(t.v[0], VZ_Vector3(-1600, 500, -1600));  // the centre, scaled
        EXPECT_GT(CrossVector3(t.v[1] - t.v[0], t.v[2] - t.v[0]).y, 0.0f);
    }
    // Split all four neighbours: every edge gets its midpoint.
    for (VZ_QTNode* pxNeighbour : {Leaf(1, 2), Leaf(2, 1), Leaf(1, 0), Leaf(0, 1)}) ASSERT_TRUE(pxNeighbour->Split());
    m_pxRoot->RecomputeMinMax();
    axFan = Collect(xShape, vInMin, vInMax);
    ASSERT_EQ(axFan.size(), 8u);
    EXPECT_EQ(axFan[0].v[1], VZ_Vector3(-3200, 500, 0));  // NW corner
    EXPECT_EQ(axFan[0].v[2], VZ_Vector3(-1600, 500, 0));  // then the north edge's midpoint
    for (const Triangle& t : axFan) EXPECT_GT(CrossVector3(t.v[1] - t.v[0], t.v[2] - t.v[0]).y, 0.0f);
}

TEST_F(TerrainTest, QueryReachesOnlyNodesThatMeetTheBox)
{
    VZ_QuadTreeShape xShape(m_pxRoot, nullptr, &m_xWorld);
    EXPECT_EQ(Collect(xShape, VZ_Vector3(-6400, 0, -6400), VZ_Vector3(6400, 1000, 6400)).size(), 16u * 4u);
    EXPECT_TRUE(Collect(xShape, VZ_Vector3(-100, 700, -100), VZ_Vector3(100, 800, 100)).empty());  // above
    // A box touching four leaves at the shared corner visits all four.
    EXPECT_EQ(Collect(xShape, VZ_Vector3(-3200, 450, -3200), VZ_Vector3(-3200, 550, -3200)).size(), 16u);
}

TEST_F(TerrainTest, CupPatchReplacesTheFanOfItsNode)
{
    VZ_CollisionMesh xPatch(2, 1.0f);
    xPatch.AddTri({{VZ_Vector3(-20, 5, -20), VZ_Vector3(-20, 5, -12), VZ_Vector3(-12, 5, -12)}});
    xPatch.AddTri({{VZ_Vector3(-20, 5, -20), VZ_Vector3(-12, 5, -12), VZ_Vector3(-12, 5, -20)}});
    VZ_QTNode* pxLeaf = Leaf(1, 1);
    pxLeaf->m_wFlags |= VZ_QTN_DRAPED_BATCH;
    VZ_QuadTreeShape xShape(m_pxRoot, &m_xPatches, &m_xWorld);
    const VZ_Vector3 vMin(-1700, 450, -1700), vMax(-1500, 550, -1500);
    EXPECT_EQ(Collect(xShape, vMin, vMax).size(), 4u);  // flagged, but the course has no patch
    m_xPatches.m_xPatches[pxLeaf] = &xPatch;
    const std::vector<Triangle> axPatch = Collect(xShape, vMin, vMax);
    ASSERT_EQ(axPatch.size(), 2u);
    EXPECT_EQ(axPatch[1].v[2], VZ_Vector3(-1200, 500, -2000));
}

// A shape keeps the path of its last query; a fresh shape walks from the root. Along ball
// paths of 2 cm to 70 cm a substep, with boxes above the ground, across leaf edges, off the
// terrain, over cup patches on a leaf and on a parent, and with the tree split and merged
// between queries, both give the same triangles, bit for bit, in the same order.
TEST_F(TerrainTest, QueriesFromTheLastPathMatchTheRootWalk)
{
    m_pxRoot->SplitAtPointToLevel(-20.0f, -20.0f, 5);
    m_pxRoot->SplitAtPointToLevel(10.0f, 30.0f, 4);
    const auto fnShape = [](VZ_QTNode* pxNode) {
        for (VZ_QTVertex* pxVertex : pxNode->m_apxVertices) {
            const VZ_Vector3& p = pxVertex->m_vPosition;
            pxVertex->m_vPosition.y = 5.0f + 3.0f * Sine(p.x * 0.07f) + 2.0f * Cosine(p.z * 0.05f);
        }
    };
    QTTest::ForEachNode(m_pxRoot, fnShape);
    m_pxRoot->RecomputeMinMax();
    VZ_CollisionMesh xPatch(1, 1.0f);
    xPatch.AddTri({{VZ_Vector3(-20, 5, -20), VZ_Vector3(-20, 5, -12), VZ_Vector3(-12, 5, -12)}});
    VZ_QTNode* pxPatchLeaf = Leaf(2, 2);
    pxPatchLeaf->m_wFlags |= VZ_QTN_DRAPED_BATCH;
    m_xPatches.m_xPatches[pxPatchLeaf] = &xPatch;
    VZ_QTNode* pxPatchParent = m_pxRoot->m_apxChildren[VZ_QT_SW];  // a parent, under the first path
    pxPatchParent->m_wFlags |= VZ_QTN_DRAPED_BATCH;
    m_xPatches.m_xPatches[pxPatchParent] = &xPatch;

    VZ_QuadTreeShape xShape(m_pxRoot, &m_xPatches, &m_xWorld);
    const auto fnSame = [&](const VZ_Vector3& vMin, const VZ_Vector3& vMax, int iQuery) {
        const std::vector<Triangle> axKept = Collect(xShape, vMin, vMax);
        const std::vector<Triangle> axRoot = Collect(VZ_QuadTreeShape(m_pxRoot, &m_xPatches, &m_xWorld), vMin, vMax);
        EXPECT_EQ(axKept.size(), axRoot.size()) << "query " << iQuery;
        if (!axKept.empty() && axKept.size() == axRoot.size()) {
            EXPECT_EQ(std::memcmp(axKept.data(), axRoot.data(), axKept.size() * sizeof(Triangle)), 0)
                << "query " << iQuery;
        }
        return axKept.size();
    };

    struct Path {
        float x, z, dx, dz, fStep, fLift;  // metres; lift of the box above the ground
        int iSteps;
    };
    const Path axPaths[] = {
        {-60.0f, -50.0f, 0.8f, 0.6f, 0.02f, 0.0f, 2000}, {-60.0f, -50.0f, 0.8f, 0.6f, 0.7f, 0.0f, 200},
        {50.0f, 10.0f, -1.0f, 0.0f, 0.3f, 0.0f, 400},    {-31.9f, -63.0f, 0.0f, 1.0f, 0.25f, 0.0f, 600},
        {40.0f, 40.0f, -0.7f, -0.7f, 0.7f, 30.0f, 150},  {-70.0f, 0.0f, 1.0f, 0.0f, 0.5f, 0.0f, 300},
        {-10.0f, -40.0f, 0.6f, 0.8f, 0.05f, 0.0f, 1500},
    };
    int iQuery = 0;
    size_t uTriangles = 0;
    for (const Path& xPath : axPaths) {
        for (int i = 0; i < xPath.iSteps; ++i, ++iQuery) {
            const float x = xPath.x + xPath.dx * xPath.fStep * i;
            const float z = xPath.z + xPath.dz * xPath.fStep * i;
            const float y = m_pxRoot->GetHeight(x, z) + xPath.fLift;
            const float r = kBallRadius + xPath.fStep;
            uTriangles +=
                fnSame(VZ_Vector3(x - r, y - r, z - r) * kScale, VZ_Vector3(x + r, y + r, z + r) * kScale, iQuery);
            if (i == xPath.iSteps / 3) {
                // Split under the ball and around it, so the kept path now ends above leaves.
                m_pxRoot->SplitAtPointToLevel(x, z, 6);
                QTTest::ForEachNode(m_pxRoot, fnShape);
                m_pxRoot->RecomputeMinMax();
            } else if (i == 2 * xPath.iSteps / 3) {
                // Merge what is flat enough: nodes on the kept path may go back to the pools.
                m_pxRoot->RecomputeHeights();
                m_pxRoot->MarkMergeable(0.3f, 0);
                m_pxRoot->TryMerge();
                m_pxRoot->RecomputeMinMax();
            }
        }
    }
    EXPECT_GT(uTriangles, 10000u);
    // A box touching a node's edge also reaches the node across it: after a query well inside
    // a node, boxes with a side exactly on its edges.
    const float afEdge[] = {-3200.0f, 0.0f, 3200.0f};
    for (float fEdge : afEdge) {
        for (int iSide = 0; iSide < 4; ++iSide, iQuery += 2) {
            const float fIn = iSide < 2 ? fEdge + 150.0f : fEdge - 150.0f;
            const VZ_Vector3 vInside(iSide % 2 == 0 ? fIn : 1500.0f, 0.0f, iSide % 2 == 0 ? 1500.0f : fIn);
            fnSame(vInside - VZ_Vector3(40, 0, 40), vInside + VZ_Vector3(40, 1500, 40), iQuery);
            VZ_Vector3 vMin = vInside - VZ_Vector3(40, 0, 40);
            VZ_Vector3 vMax = vInside + VZ_Vector3(40, 1500, 40);
            float& fMoved = iSide % 2 == 0 ? (iSide < 2 ? vMin.x : vMax.x) : (iSide < 2 ? vMin.z : vMax.z);
            fMoved = fEdge;
            fnSame(vMin, vMax, iQuery + 1);
        }
    }
    EXPECT_EQ(QTTest::CheckTree(m_pxRoot), "");
}

TEST_F(TerrainTest, BallRestsOnTheTerrainAtItsHeight)
{
    VZ_TerrainRigidBody* pxTerrain = MakeBody();
    EXPECT_TRUE(pxTerrain->HasBodyFlag(VZ_BODY_STATIC));
    EXPECT_EQ(pxTerrain->GetOwner(), nullptr);
    auto pxBall = MakeSphere(m_xWorld, VZ_Vector3(3.0f, 6.0f, 7.0f), kBallRadius, kBallMass, true);
    for (int i = 0; i < 600 && pxBall->GetMotionType() != VZ_MOTION_ASLEEP; ++i) m_xWorld.Update(1.0f / 60.0f, 0);
    EXPECT_EQ(pxBall->GetMotionType(), VZ_MOTION_ASLEEP);
    EXPECT_NEAR(pxBall->GetPositionMetres().y, 5.0f + kBallRadius, 1e-3f);
    EXPECT_NEAR(pxBall->GetPositionMetres().x, 3.0f, 1e-3f);
}

TEST_F(TerrainTest, BallOverTheCentreVertexKeepsFaceContactsOnly)
{
    MakeBody();
    auto pxBall = MakeSphere(m_xWorld, VZ_Vector3(-16.0f, 5.0f + kBallRadius - 0.002f, -16.0f));
    m_xWorld.Dispatch({pxBall.get(), m_pxBody.get()});
    ASSERT_EQ(m_xWorld.GetContacts().size(), 1u);
    const VZ_Contact& xContact = m_xWorld.GetContacts().front();
    EXPECT_EQ(xContact.GetBodyA(), pxBall.get());
    ASSERT_GT(xContact.GetPointCount(), 0);
    for (int i = 0; i < xContact.GetPointCount(); ++i) EXPECT_EQ(xContact.GetPoint(i).m_dwFeature, 0u);
}

class SurfaceTest : public TerrainTest {
protected:
    void SetUp() override
    {
        TerrainTest::SetUp();
        m_xFairway.GetNormal().CoR = 0.3f;
        m_xFairway.GetNormal().KineticFriction = 0.7f;
        m_xFairway.GetNormal().Rolling = 0.1f;
        m_xFairway.GetSoft().CoR = 0.05f;
        m_xTemplates.m_xTemplates[&m_xFairwayArea] = &m_xFairway;
        m_xTemplates.m_xTemplates[&m_xWater] = &m_xFairway;
        m_pxIndex = std::make_unique<TestIndex>(-64.0f, 64.0f, std::vector<VZ_Entity*>{&m_xFairwayArea, &m_xWater});
        MakeBody()->SetSurfaceLookup(m_pxIndex->m_pxRoot, &m_xTemplates);
    }
    void TearDown() override
    {
        m_pxIndex.reset();
        TerrainTest::TearDown();
    }
    // A contact point whose terrain side lies at (x, z) metres.
    static VZ_ContactPoint At(float x, float z)
    {
        VZ_ContactPoint xPoint{};
        xPoint.m_vWorldB = VZ_Vector3(x * kScale, 500.0f, z * kScale);
        return xPoint;
    }

    TestArea m_xFairwayArea{16, 16, 32, 32, VZ_ENTITY_TYPE_LINE};
    TestArea m_xWater{-48, -48, -32, -32, VZ_ENTITY_TYPE_WATER_LINE};
    VZ_GolfTemplate m_xFairway;
    TemplateTable m_xTemplates;
    std::unique_ptr<TestIndex> m_pxIndex;
};

TEST_F(SurfaceTest, MaterialsComeFromTheSurfaceUnderTheContact)
{
    VZ_RigidBody xOther(nullptr, "Other");
    const VZ_ContactPoint xOutside = At(-10, 40);
    EXPECT_EQ(m_pxBody->GetRestitution(&xOther, xOutside), 0.5f);
    EXPECT_EQ(m_pxBody->GetFriction(&xOther, xOutside), 0.5f);
    EXPECT_EQ(m_pxBody->GetRolling(&xOther, xOutside), 0.5f);
    const VZ_ContactPoint xFairway = At(20, 20);
    EXPECT_EQ(m_pxBody->GetRestitution(&xOther, xFairway), 0.3f);
    EXPECT_EQ(m_pxBody->GetFriction(&xOther, xFairway), 0.7f);
    EXPECT_EQ(m_pxBody->GetRolling(&xOther, xFairway), 0.1f);
    // Switching the template's condition changes the next answer.
    m_xFairway.SelectCondition(0);
    EXPECT_EQ(m_pxBody->GetRestitution(&xOther, xFairway), 0.05f);
}

// A point's surface is kept only within one contact solve: once the area on top at the point
// has moved away, the next solve asks the course again.
TEST_F(SurfaceTest, TheSurfaceUnderAPointIsLookedUpAgainInTheNextSolve)
{
    TestArea xPatch{18, 18, 22, 22, VZ_ENTITY_TYPE_LINE};  // on top of the fairway, no template
    TestIndex xIndex(-64.0f, 64.0f, std::vector<VZ_Entity*>{&m_xFairwayArea, &xPatch});
    m_pxBody->SetSurfaceLookup(xIndex.m_pxRoot, &m_xTemplates);
    VZ_RigidBody xOther(nullptr, "Other");
    const VZ_ContactPoint xPoint = At(20, 20);
    m_xWorld.SolveContacts(0.01f);
    EXPECT_EQ(m_pxBody->GetFriction(&xOther, xPoint), 0.5f);
    xPatch.SetBounds(VZ_AABB(VZ_Vector3(28, 0, 28), VZ_Vector3(30, 0, 30)));
    m_xWorld.SolveContacts(0.01f);
    EXPECT_EQ(m_pxBody->GetFriction(&xOther, xPoint), 0.7f);
    EXPECT_EQ(m_pxBody->GetRolling(&xOther, xPoint), 0.1f);
    m_pxBody->SetSurfaceLookup(m_pxIndex->m_pxRoot, &m_xTemplates);
}

TEST_F(SurfaceTest, OnlyTheGolfBallPassesIntoWater)
{
    VZ_RigidBody xBall(nullptr, "Golf Ball");
    const VZ_ContactPoint xWater = At(-40, -40);
    EXPECT_EQ(m_pxBody->IgnoreContact(xWater, &xBall), 0);  // not marked as the ball
    xBall.SetBallMarker(1);
    EXPECT_EQ(m_pxBody->IgnoreContact(xWater, &xBall), 1);
    EXPECT_EQ(m_pxBody->IgnoreContact(At(20, 20), &xBall), 0);  // fairway
    xBall.SetOwner(nullptr);
    EXPECT_EQ(m_pxBody->IgnoreContact(xWater, &xBall), 0);
}

TEST_F(SurfaceTest, BallFallsIntoWaterWhileAnOwnerlessBodyBounces)
{
    auto pxBall = MakeSphere(m_xWorld, VZ_Vector3(-40.0f, 5.5f, -40.0f), kBallRadius, kBallMass, true);
    pxBall->SetBallMarker(1);
    auto pxStone = MakeSphere(m_xWorld, VZ_Vector3(-38.0f, 5.5f, -38.0f), kBallRadius, kBallMass, true);
    pxStone->SetBallMarker(1);
    pxStone->SetOwner(nullptr);
    for (int i = 0; i < 60; ++i) m_xWorld.Update(1.0f / 60.0f, 0);
    EXPECT_LT(pxBall->GetPositionMetres().y, 5.0f);
    EXPECT_GT(pxStone->GetPositionMetres().y, 5.0f);
}
}  // namespace
}  // namespace VZR
