#include "foundation/VZ_EntityQuadTree.h"

#include <functional>
#include <map>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "foundation/VZ_Entity.h"
#include "foundation/VZ_EntityQuadTreeLinks.h"
#include "foundation/VZ_EntityRegistry.h"

namespace VZR {
namespace {
// A closed axis-aligned rectangle standing in for a course area.
class TestArea : public VZ_Entity {
public:
    TestArea(float fMinX, float fMinZ, float fMaxX, float fMaxZ, INT iType = VZ_ENTITY_TYPE_LINE)
    {
        m_xBounds = VZ_AABB(VZ_Vector3(fMinX, 0, fMinZ), VZ_Vector3(fMaxX, 0, fMaxZ));
        m_iType = iType;
    }
    bool ContainsPoint(float x, float z) const { return GetOwnBounds().ContainsPoint2D(x, z); }
};

// A placed object of a given placed kind (1 tree instance, 11 grass tree, 0 anything else).
class TestObject : public VZ_Entity {
public:
    TestObject(const VZ_Vector3& vPosition, float fSize, int iKind = 0, INT iType = VZ_ENTITY_TYPE_PLACED)
        : VZ_Entity(nullptr, vPosition, fSize, fSize, fSize), m_iKind(iKind)
    {
        m_iType = iType;
    }
    INT IsPlaced() override { return 1; }
    INT GetViewFade() override { return m_iViewFade; }

    int m_iKind;
    int m_iViewFade = 0;
    int m_iExclusion = 0;
};

class TestLinks : public VZ_EntityQuadTreeLinks {
public:
    bool LineContainsPoint(VZ_Entity* pxLine, float x, float z) const override
    {
        return static_cast<TestArea*>(pxLine)->ContainsPoint(x, z);
    }
    int GetPlacedKind(VZ_Entity* pxPlaced) const override { return static_cast<TestObject*>(pxPlaced)->m_iKind; }
    void AddTreeToList(VZ_Entity* pxTree, int iList) const override { m_xLists[iList].push_back(pxTree); }
    int GetTreeExclusion(VZ_Entity* pxTree) const override { return static_cast<TestObject*>(pxTree)->m_iExclusion; }
    VZ_Vector3 GetModelPosition(VZ_Entity* pxMoving) const override { return pxMoving->GetPosition(); }
    // One stand-in terrain node covers every square.
    VZ_QTNode* GetTerrainChild(VZ_QTNode* pxNode, int) const override { return pxNode; }
    void GetTerrainHeightRange(VZ_QTNode*, float* pfMin, float* pfMax) const override
    {
        *pfMin = -3.0f;
        *pfMax = 1.0f;
    }

    mutable std::map<int, std::vector<VZ_Entity*>> m_xLists;
};

std::vector<VZ_Entity*> ToVector(const VZ_EntityList& xList)
{
    return std::vector<VZ_Entity*>(xList.begin(), xList.end());
}

// A 64 x 64 tree over (0, 0) .. (64, 64), built the way the play layer builds its trees.
class QuadTreeTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_pxRoot = AllocSpatialNode();
        ASSERT_NE(m_pxRoot, nullptr);
        m_pxRoot->SetSquare(0, 0, 64, 64);
        m_pxRoot->SetLinks(&m_xLinks);
    }
    void TearDown() override { FreeSpatialNode(m_pxRoot); }

    template <class T, class... Args> T* Make(Args... args)
    {
        auto pxEntity = std::make_unique<T>(args...);
        T* px = pxEntity.get();
        m_apxOwned.push_back(std::move(pxEntity));
        return px;
    }
    void Build(bool bBounds = true)
    {
        m_pxRoot->Subdivide(16);
        if (bBounds) m_pxRoot->RecalculateBounds();
    }

    TestLinks m_xLinks;
    std::vector<std::unique_ptr<VZ_Entity>> m_apxOwned;
    VZ_EntityQuadTree* m_pxRoot = nullptr;
};

TEST_F(QuadTreeTest, SubdividesToSixteenUnitLeavesWithTheEntitiesThatTouchThem)
{
    TestArea* pxArea = Make<TestArea>(10.0f, 10.0f, 20.0f, 12.0f);
    m_pxRoot->AddMain(pxArea);
    int iTerrain = 0;
    m_pxRoot->SetTerrainNode(reinterpret_cast<VZ_QTNode*>(&iTerrain));
    Build();
    ASSERT_TRUE(m_pxRoot->HasChildren());
    EXPECT_EQ(m_pxRoot->GetMainList().Count(), 1);               // the parent keeps its list
    const VZ_EntityQuadTree* pxQuarter = m_pxRoot->GetChild(3);  // min x, min z
    EXPECT_EQ(pxQuarter->CornerD(), VZ_Vector2(0, 0));
    EXPECT_EQ(pxQuarter->CornerB(), VZ_Vector2(32, 32));
    EXPECT_EQ(m_pxRoot->GetChild(0)->CornerA(), VZ_Vector2(0, 64));
    EXPECT_EQ(m_pxRoot->GetChild(2)->CornerC(), VZ_Vector2(64, 0));
    int iLeavesWithArea = 0;
    for (int i = 0; i < 4; ++i) {
        const VZ_EntityQuadTree* pxLeaf = pxQuarter->GetChild(i);
        EXPECT_FALSE(pxLeaf->HasChildren());
        EXPECT_EQ(pxLeaf->CornerB().x - pxLeaf->CornerA().x, 16.0f);
        iLeavesWithArea += pxLeaf->GetMainList().Count();
    }
    EXPECT_EQ(iLeavesWithArea, 2);  // straddles x = 16
    EXPECT_EQ(m_pxRoot->GetChild(1)->GetMainList().Count(), 0);

    // y from the terrain range (-3 .. 1) widened by the entity (0 .. 0); x and z from corners.
    const VZ_AABB& xBounds = m_pxRoot->GetBounds();
    EXPECT_EQ(xBounds.m_vMin, VZ_Vector3(0, -3, 0));
    EXPECT_EQ(xBounds.m_vMax, VZ_Vector3(64, 1, 64));
    EXPECT_EQ(pxQuarter->GetChild(0)->GetTerrainNode(), m_pxRoot->GetTerrainNode());
    EXPECT_EQ(m_pxRoot->GetCentre(), VZ_Vector3(32, -1, 32));
    EXPECT_EQ(m_pxRoot->GetHalfExtents(), VZ_Vector3(32, 2, 32));
}

TEST_F(QuadTreeTest, SurfaceUnderAPoint)
{
    TestArea* pxBase = Make<TestArea>(0.0f, 0.0f, 64.0f, 64.0f);
    TestArea* pxGreen = Make<TestArea>(4.0f, 4.0f, 24.0f, 24.0f);
    TestArea* pxBunker = Make<TestArea>(14.0f, 14.0f, 18.0f, 18.0f);  // added later: lies on top
    TestArea* pxOverlay = Make<TestArea>(40.0f, 40.0f, 44.0f, 44.0f, VZ_ENTITY_TYPE_OVERLAY);
    for (VZ_Entity* px : {(VZ_Entity*)pxBase, (VZ_Entity*)pxGreen, (VZ_Entity*)pxBunker, (VZ_Entity*)pxOverlay})
        m_pxRoot->AddMain(px);
    Build(false);  // the line tree needs no heights

    EXPECT_EQ(m_pxRoot->FindSurfaceAt(VZ_Vector3(16, 0, 16), false), pxBunker);
    EXPECT_EQ(m_pxRoot->FindSurfaceAt(VZ_Vector3(10, 0, 10), false), pxGreen);
    EXPECT_EQ(m_pxRoot->FindSurfaceAt(VZ_Vector3(2, 0, 2), false), pxBase);
    EXPECT_EQ(m_pxRoot->FindSurfaceAt(VZ_Vector3(42, 0, 42), false), pxBase);
    EXPECT_EQ(m_pxRoot->FindSurfaceAt(VZ_Vector3(42, 0, 42), true), pxOverlay);
    EXPECT_EQ(m_pxRoot->FindSurfaceAt(VZ_Vector3(-0.5f, 0, 10), false), nullptr);
    EXPECT_EQ(m_pxRoot->FindSurfaceAt(VZ_Vector3(64.01f, 0, 10), false), nullptr);
    EXPECT_EQ(m_pxRoot->FindSurfaceAt(VZ_Vector3(10, 0, NAN), false), nullptr);
    EXPECT_EQ(m_pxRoot->FindSurfaceAt(VZ_Vector3(64, 0, 64), false), pxBase);  // edges belong
}

// The lookup starts from the leaf of the one before when the point lies inside that leaf; it
// must give what the descent from the root gives, across every change of the tree's shape. A
// leaf with one area gives it untested, so a lookup that ends in the wrong leaf shows.
TEST_F(QuadTreeTest, SurfacesFollowTheTreeThroughEveryChangeOfItsShape)
{
    TestArea* pxWest = Make<TestArea>(0.0f, 0.0f, 17.0f, 64.0f);
    TestArea* pxEast = Make<TestArea>(33.0f, 0.0f, 64.0f, 64.0f);
    TestArea* pxMiddle = Make<TestArea>(10.0f, 40.0f, 50.0f, 50.0f);
    const auto FileAll = [&] {
        for (TestArea* px : {pxWest, pxEast, pxMiddle}) m_pxRoot->AddMain(px);
    };
    // The surface as the descent from the root finds it: a leaf's one area untested, else the
    // last area added that holds the point.
    const auto Expected = [&](float x, float z) -> VZ_Entity* {
        const VZ_EntityQuadTree* pxLeaf = m_pxRoot->DescendToLeaf(x, z);
        if (!pxLeaf || pxLeaf->GetMainList().IsEmpty()) return nullptr;
        const VZ_EntityList& xList = pxLeaf->GetMainList();
        if (xList.Count() == 1) return xList[0];
        for (int i = xList.Count() - 1; i >= 0; --i)
            if (static_cast<TestArea*>(xList[i])->ContainsPoint(x, z)) return xList[i];
        return nullptr;
    };
    // In the leaf of 16 over (16, 16), which only the west area touches; in the one over
    // (32, 16), which only the east one touches; on the edge between them.
    const VZ_Vector2 vWestLeaf(21, 21), vEastLeaf(35, 21), vEdge(32, 21);
    std::vector<VZ_Vector2> avWalk = {vEastLeaf, vEdge, vWestLeaf, vEastLeaf, VZ_Vector2(70, 10), VZ_Vector2(10, NAN)};
    for (int i = 0; i <= 200; ++i) {
        const float t = static_cast<float>(i) / 200.0f;
        avWalk.emplace_back(2.0f + 60.0f * t, 5.0f + 50.0f * t * t);
        avWalk.emplace_back(2.0f + 60.0f * t, 5.0f + 50.0f * t * t);  // the same point again
        avWalk.emplace_back(32.0f, 64.0f * t);
        avWalk.emplace_back(16.0f * t, 16.0f);
    }
    struct Change {
        const char* m_szWhat;
        VZ_Vector2 m_vFirst;  // looked up just before the change and first after it
        std::function<void()> m_fnMake;
    } const axChanges[] = {
        {"leaves of 16", vWestLeaf,
         [&] {
             FileAll();
             m_pxRoot->Subdivide(16);
         }},
        {"split to leaves of 4 in place", vWestLeaf, [&] { m_pxRoot->Subdivide(4); }},
        {"built again with leaves of 16", vEastLeaf,
         [&] {
             m_pxRoot->FreeNode();
             FileAll();
             m_pxRoot->Subdivide(16);
         }},
        {"the root's square widened over its children", vEastLeaf, [&] { m_pxRoot->SetSquare(0, 0, 80, 80); }},
        {"cut back to the root over its first square", vEastLeaf,
         [&] {
             m_pxRoot->FreeNode();
             m_pxRoot->SetSquare(0, 0, 64, 64);
             FileAll();
         }},
        {"built again with leaves of 16 once more", vEastLeaf, [&] { m_pxRoot->Subdivide(16); }},
        {"cut back to the root", vEastLeaf,
         [&] {
             m_pxRoot->FreeNode();
             FileAll();
         }},
        {"leaves of 2", vWestLeaf, [&] { m_pxRoot->Subdivide(2); }},
    };
    for (const Change& xChange : axChanges) {
        const VZ_Vector2 v0 = xChange.m_vFirst;
        m_pxRoot->FindSurfaceAt(VZ_Vector3(v0.x, 0, v0.y), false);
        xChange.m_fnMake();
        ASSERT_EQ(m_pxRoot->FindSurfaceAt(VZ_Vector3(v0.x, 0, v0.y), false), Expected(v0.x, v0.y))
            << xChange.m_szWhat << ", first lookup";
        for (const VZ_Vector2& v : avWalk)
            ASSERT_EQ(m_pxRoot->FindSurfaceAt(VZ_Vector3(v.x, 0, v.y), false), Expected(v.x, v.y))
                << xChange.m_szWhat << " at (" << v.x << ", " << v.y << ")";
    }
}

TEST_F(QuadTreeTest, ALeafWithOneLineGivesItUntested)
{
    TestArea* pxSmall = Make<TestArea>(50.0f, 50.0f, 51.0f, 51.0f, VZ_ENTITY_TYPE_OVERLAY);
    m_pxRoot->AddMain(pxSmall);
    Build(false);
    EXPECT_EQ(m_pxRoot->FindSurfaceAt(VZ_Vector3(63, 0, 63), false), pxSmall);
    EXPECT_EQ(m_pxRoot->FindSurfaceAt(VZ_Vector3(10, 0, 10), false), nullptr);  // empty leaf
}

TEST_F(QuadTreeTest, PointsOnMidLinesGoToTheLowerSide)
{
    Build(false);
    VZ_EntityQuadTree* pxLeaf = m_pxRoot->DescendToLeaf(32, 40);
    ASSERT_NE(pxLeaf, nullptr);
    EXPECT_EQ(pxLeaf->CornerD(), VZ_Vector2(16, 32));  // child 0 of the root, then its child 1
    EXPECT_EQ(m_pxRoot->DescendToLeaf(40, 32)->CornerD(), VZ_Vector2(32, 16));
    // FindLeaf takes the first child in order 0..3 that holds the point.
    EXPECT_EQ(m_pxRoot->FindLeaf(32, 32, 1), m_pxRoot->GetChild(0));
    EXPECT_EQ(m_pxRoot->FindLeaf(32, 32, 0), m_pxRoot);
    EXPECT_EQ(m_pxRoot->FindLeaf(65, 32, 3), nullptr);
}

TEST_F(QuadTreeTest, AStraddlingEntityComesOnceFromEachQuery)
{
    // Centred on the root's middle: it touches four 16-unit leaves.
    TestObject* pxWide = Make<TestObject>(VZ_Vector3(32, 0, 32), 8.0f);
    TestObject* pxTree = Make<TestObject>(VZ_Vector3(31, 0, 33), 6.0f, 1);
    TestObject* pxFar = Make<TestObject>(VZ_Vector3(60, 0, 4), 1.0f);
    TestObject* pxGrass = Make<TestObject>(VZ_Vector3(32, 0, 32), 8.0f, 11);
    m_pxRoot->AddMain(pxWide);
    m_pxRoot->AddMain(pxTree);
    m_pxRoot->AddMain(pxFar);
    m_pxRoot->AddSecondary(pxGrass);
    Build();

    VZ_EntityList xOut;
    m_pxRoot->QueryBox(VZ_AABB(VZ_Vector3(20, -1, 20), VZ_Vector3(44, 1, 44)), &xOut, 1);
    EXPECT_EQ(ToVector(xOut), (std::vector<VZ_Entity*>{pxWide, pxTree}));

    VZ_EntityList xOrdinary, xFading;
    VZ_EntityQuadTree::RadiusQuery xRadius;
    xRadius.m_pxOutput = &xOrdinary;
    xRadius.m_pxFading = &xFading;
    xRadius.m_uMark = 1;
    xRadius.m_vCentre = VZ_Vector3(32, 0, 32);
    xRadius.m_fRadius = 20.0f;
    m_pxRoot->QueryRadius(xRadius, 3);
    m_pxRoot->QueryRadiusSecondary(xRadius, 5);
    // The root is larger than the sphere, so its entities are held to radius + 10: not pxFar.
    EXPECT_EQ(ToVector(xOrdinary), (std::vector<VZ_Entity*>{pxWide}));
    EXPECT_EQ(m_xLinks.m_xLists[2], (std::vector<VZ_Entity*>{pxTree}));
    EXPECT_EQ(m_xLinks.m_xLists[3], (std::vector<VZ_Entity*>{pxTree}));
    EXPECT_EQ(m_xLinks.m_xLists[5], (std::vector<VZ_Entity*>{pxGrass}));

    // The same stamp continues the query: nothing comes twice.
    xOut.Reset();
    m_pxRoot->QueryBox(VZ_AABB(VZ_Vector3(0, -1, 0), VZ_Vector3(64, 1, 64)), &xOut, 1);
    EXPECT_EQ(ToVector(xOut), (std::vector<VZ_Entity*>{pxFar}));
    // Stamp 0 is a query of its own: the second finds what the first found.
    xRadius.m_uMark = 0;
    for (int i = 0; i < 2; ++i) {
        xOrdinary.Reset();
        m_pxRoot->QueryRadius(xRadius, 3);
        EXPECT_EQ(ToVector(xOrdinary), (std::vector<VZ_Entity*>{pxWide})) << "query " << i;
    }

    VZ_EntityList xVisible;
    VZ_EntityQuadTree::View xView;
    xView.m_vPosition = VZ_Vector3(32, 5, 0);
    xView.m_fFieldOfView = 1.5f;
    xView.m_fDistance = 100.0f;
    const VZ_AABB xCourse(VZ_Vector3(0, 0, 0), VZ_Vector3(64, 0, 64));
    m_pxRoot->GatherVisibleObjects(xCourse, xView, &xVisible);
    m_pxRoot->GatherVisibleTrees(xCourse, xView);
    EXPECT_EQ(ToVector(xVisible), (std::vector<VZ_Entity*>{pxWide, pxFar}));
    EXPECT_EQ(m_xLinks.m_xLists[4], (std::vector<VZ_Entity*>{pxTree}));
}

TEST_F(QuadTreeTest, RadiusQueryFadingAndExcludedTrees)
{
    TestObject* pxFader = Make<TestObject>(VZ_Vector3(8, 0, 8), 1.0f);
    pxFader->m_iViewFade = 1;
    TestObject* pxExcluded = Make<TestObject>(VZ_Vector3(9, 0, 9), 1.0f, 1);
    pxExcluded->m_iExclusion = 1;
    TestObject* pxOutside = Make<TestObject>(VZ_Vector3(60, 0, 60), 1.0f);  // beyond radius + 10
    TestObject* pxLine = Make<TestObject>(VZ_Vector3(8, 0, 9), 1.0f, 0, VZ_ENTITY_TYPE_LINE);
    for (VZ_Entity* px : {(VZ_Entity*)pxFader, (VZ_Entity*)pxExcluded, (VZ_Entity*)pxOutside, (VZ_Entity*)pxLine})
        m_pxRoot->AddMain(px);
    Build();

    VZ_EntityList xOrdinary, xFading;
    VZ_EntityQuadTree::RadiusQuery xQuery;
    xQuery.m_pxOutput = &xOrdinary;
    xQuery.m_pxFading = &xFading;
    xQuery.m_uMark = 9;
    xQuery.m_vCentre = VZ_Vector3(8, 0, 8);
    xQuery.m_fRadius = 30.0f;
    xQuery.m_iFlag = 1;
    m_pxRoot->QueryRadius(xQuery, 3);
    EXPECT_TRUE(xOrdinary.IsEmpty());
    EXPECT_EQ(ToVector(xFading), (std::vector<VZ_Entity*>{pxFader}));
    EXPECT_EQ(m_xLinks.m_xLists[2], (std::vector<VZ_Entity*>{pxExcluded}));
    EXPECT_TRUE(m_xLinks.m_xLists[3].empty());
}

TEST_F(QuadTreeTest, ShadowCastersLeaveOutFlaggedObjects)
{
    TestObject* pxCaster = Make<TestObject>(VZ_Vector3(8, 0, 8), 2.0f);
    TestObject* pxNoShadow = Make<TestObject>(VZ_Vector3(9, 0, 9), 2.0f);
    pxNoShadow->AddFlags(VZ_ENTITY_NO_SHADOW);
    TestObject* pxTree = Make<TestObject>(VZ_Vector3(40, 0, 40), 2.0f, 1);
    for (VZ_Entity* px : {(VZ_Entity*)pxCaster, (VZ_Entity*)pxNoShadow, (VZ_Entity*)pxTree}) m_pxRoot->AddMain(px);
    Build();

    // A plane keeping x <= 50 only.
    VZ_PlaneList xPlanes;
    xPlanes.Append(VZ_Plane(-1, 0, 0, 50));
    VZ_EntityList xOut;
    VZ_EntityQuadTree::ShadowQuery xQuery;
    xQuery.m_pxOutput = &xOut;
    xQuery.m_uMark = 1;
    xQuery.m_pxPlanes[0] = &xPlanes;
    m_pxRoot->QueryShadowCasters(xQuery);
    EXPECT_EQ(ToVector(xOut), (std::vector<VZ_Entity*>{pxCaster}));
    EXPECT_EQ(m_xLinks.m_xLists[2], (std::vector<VZ_Entity*>{pxTree}));

    VZ_AABB xVisible;
    m_pxRoot->GetVisibleBounds(&xPlanes, &xVisible);
    EXPECT_EQ(xVisible.m_vMin.x, 0.0f);
    EXPECT_EQ(xVisible.m_vMax.x, 64.0f);  // the crossing leaves are taken whole
    VZ_EntityQuadTree::FarthestQuery xFarthest;
    xFarthest.m_pxPlanes = &xPlanes;
    xFarthest.m_vDirection = VZ_Vector3(1, 0, 0);
    m_pxRoot->FindFarthestAlong(&xFarthest);
    ASSERT_NE(xFarthest.m_pxBestNode, nullptr);
    EXPECT_EQ(xFarthest.m_pxBestNode->CornerB().x, 64.0f);
}

// With the 8-bit stamps as they are, a fresh entity (mark 0) is skipped by a query with stamp 0,
// and an entity last visited 256 stamps ago looks visited. Neither may happen.
TEST_F(QuadTreeTest, MarksThatWrapNeverSkipAnEntity)
{
    TestObject* pxNear = Make<TestObject>(VZ_Vector3(4, 0, 4), 1.0f);
    TestObject* pxAway = Make<TestObject>(VZ_Vector3(60, 0, 60), 1.0f);
    m_pxRoot->AddMain(pxNear);
    m_pxRoot->AddMain(pxAway);
    Build();
    const VZ_AABB xNearBox(VZ_Vector3(0, -1, 0), VZ_Vector3(8, 1, 8));
    const VZ_AABB xAwayBox(VZ_Vector3(56, -1, 56), VZ_Vector3(64, 1, 64));

    VZ_EntityList xOut;
    m_pxRoot->QueryBox(xNearBox, &xOut, 0);
    EXPECT_EQ(ToVector(xOut), (std::vector<VZ_Entity*>{pxNear}));
    for (int iStamp = 1; iStamp <= 256; ++iStamp)  // stamp 256 is 0 again
    {
        xOut.Reset();
        m_pxRoot->QueryBox(xAwayBox, &xOut, static_cast<BYTE>(iStamp));
        ASSERT_EQ(xOut.Count(), 1) << iStamp;
        EXPECT_EQ(xOut[0], pxAway);
    }
    xOut.Reset();
    m_pxRoot->QueryBox(xNearBox, &xOut, 1);
    EXPECT_EQ(ToVector(xOut), (std::vector<VZ_Entity*>{pxNear}));

    // The visibility passes count their own passes: 300 passes that see only the far corner,
    // then one that sees the near one.
    VZ_EntityQuadTree::View xView;
    xView.m_fFieldOfView = 0.5f;
    xView.m_fDistance = 6.0f;
    const VZ_AABB xCourse(VZ_Vector3(0, 0, 0), VZ_Vector3(64, 0, 64));
    VZ_EntityList xVisible;
    xView.m_vPosition = VZ_Vector3(4, 0, 0);
    m_pxRoot->GatherVisibleObjects(xCourse, xView, &xVisible);
    EXPECT_EQ(ToVector(xVisible), (std::vector<VZ_Entity*>{pxNear}));
    xView.m_vPosition = VZ_Vector3(60, 0, 56);
    for (int iPass = 0; iPass < 300; ++iPass) {
        xVisible.Reset();
        m_pxRoot->GatherVisibleObjects(xCourse, xView, &xVisible);
        ASSERT_EQ(ToVector(xVisible), (std::vector<VZ_Entity*>{pxAway})) << iPass;
    }
    for (int iPass = 0; iPass < 256; ++iPass) {
        xVisible.Reset();
        xView.m_vPosition = VZ_Vector3(4, 0, 0);
        m_pxRoot->GatherVisibleObjects(xCourse, xView, &xVisible);
        ASSERT_EQ(ToVector(xVisible), (std::vector<VZ_Entity*>{pxNear})) << iPass;
        xView.m_vPosition = VZ_Vector3(60, 0, 56);
        m_pxRoot->GatherVisibleObjects(xCourse, xView, &xVisible);
    }
}

TEST_F(QuadTreeTest, MovingEntitiesJoinTheObjectPass)
{
    VZ_EntityRegistry xCourse(0);
    VZ_Entity* pxMoving = new VZ_Entity(&xCourse, VZ_Vector3(10, 0, 10), 2, 2, 2);
    pxMoving->SetType(VZ_ENTITY_TYPE_MOVING);
    m_pxRoot->AddMain(pxMoving);  // skipped in the tree: the registry gives it once
    Build();
    VZ_EntityQuadTree::View xView;
    xView.m_vPosition = VZ_Vector3(10, 0, 0);
    xView.m_fFieldOfView = 1.0f;
    xView.m_fDistance = 20.0f;
    xView.m_pxCourseRegistry = &xCourse;
    VZ_EntityList xVisible;
    m_pxRoot->GatherVisibleObjects(VZ_AABB(VZ_Vector3(0, 0, 0), VZ_Vector3(64, 0, 64)), xView, &xVisible);
    EXPECT_EQ(ToVector(xVisible), (std::vector<VZ_Entity*>{pxMoving}));
}

TEST(VZ_EntityQuadTreePool, FreedTreesGoBackToThePool)
{
    VZ_ObjectPool<VZ_EntityQuadTree>& xPool = SpatialNodePool();
    VZ_EntityQuadTree* pxRoot = AllocSpatialNode();
    ASSERT_NE(pxRoot, nullptr);
    const int iFree = pxRoot->m_xPoolLinks.m_pxBlock->m_iFreeCount;
    pxRoot->SetSquare(0, 0, 256, 256);
    pxRoot->Subdivide(16);  // 4 + 16 + 64 + 256 nodes
    EXPECT_EQ(pxRoot->m_xPoolLinks.m_pxBlock->m_iFreeCount, iFree - 340);
    EXPECT_FALSE(pxRoot->Split());  // already split
    FreeSpatialNode(pxRoot);
    EXPECT_EQ(xPool.Head()->m_iFreeCount, xPool.ElementsPerBlock());
}
}  // namespace
}  // namespace VZR
