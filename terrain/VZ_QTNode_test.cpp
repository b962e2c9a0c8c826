/*
 * Checks the quadtree node itself: sizing a root from course bounds, reporting bounds, sharing and
 * releasing vertices, freeing trees, finding nodes, spreading height changes, and copying ground
 * into a new tree. Trees come either from MakeLeafRoot, then split to the shape needed, or from
 * NewNode followed by InitialiseRoot with an entity's bounds. Ownership is followed through vertex
 * use counts and the live counts of the node and vertex pools. Those pools are shared by the
 * tests, so a tree left behind by one would disturb the counts another expects.
 */
#include "terrain/VZ_QTNode.h"

#include <gtest/gtest.h>

#include <cmath>
#include <utility>
#include <vector>

#include "foundation/VZ_Entity.h"
#include "foundation/VZ_HookRecords.h"
#include "terrain/VZ_QTTestFixture.h"

namespace VZR {
namespace {
using QTTest::CheckTree;
using QTTest::ForEachNode;
using QTTest::LiveCount;
using QTTest::MakeLeafRoot;

using QTNodeTest = QTTest::TreeTest;

// Takes the ground extents in the order min x, min z, max x, max z; the height range is fixed at 0
// to 10.
VZ_AABB Box(float fMinX, float fMinZ, float fMaxX, float fMaxZ)
{
    return VZ_AABB(VZ_Vector3(fMinX, 0.0f, fMinZ), VZ_Vector3(fMaxX, 10.0f, fMaxZ));
}

// The root is a square centred on the origin wherever the course lies, with a half-width of 128 *
// D metres. For the third case that is 128 * 16 = 2048; the small course from 1 to 5 still gets a
// whole 256-metre root.
TEST_F(QTNodeTest, RootSizeFollowsTheCourseBounds)
{
    struct Case {
        VZ_AABB xCourse;
        float fHalf;
    };
    const Case axCases[] = {
        {Box(-100, -50, 100, 50), 256.0f},       // quotients -1, -1, 0, 0: D = 2
        {Box(0, 0, 127, 0), 256.0f},             // 128 / 128 = 1: D = 2, a 512-metre root
        {Box(-1000, -500, 1000, 500), 2048.0f},  // quotients -8, -4, 7, 3: D = 16
        {Box(1, 1, 5, 5), 128.0f},               // all quotients 0: D = 1
    };
    for (const Case& xCase : axCases) {
        VZ_Entity xCourse;
        xCourse.SetBounds(xCase.xCourse);
        VZ_QTNode* pxRoot = VZ_QTNode::NewNode();
        ASSERT_TRUE(pxRoot->InitialiseRoot(xCourse));
        const float H = xCase.fHalf;
        // Fixes the orientation the rest of the tests rely on: west is -x and north is +z.
        EXPECT_EQ(pxRoot->Corner(VZ_QT_NW), VZ_Vector3(-H, 0, H));
        EXPECT_EQ(pxRoot->Corner(VZ_QT_NE), VZ_Vector3(H, 0, H));
        EXPECT_EQ(pxRoot->Corner(VZ_QT_SE), VZ_Vector3(H, 0, -H));
        EXPECT_EQ(pxRoot->Corner(VZ_QT_SW), VZ_Vector3(-H, 0, -H));
        EXPECT_EQ(pxRoot->Corner(VZ_QT_CENTRE), VZ_Vector3(0, 0, 0));
        EXPECT_EQ(pxRoot->GetWidth(), 2 * H);
        EXPECT_EQ(CheckTree(pxRoot), "");
        // Leaves over the course are 32 metres wide, flat, with upward normals.
        int iCourseLeaves = 0;
        ForEachNode(pxRoot, [&](VZ_QTNode* pxNode) {
            if (pxNode->HasChildren()) return;
            VZ_AABB xBounds;
            pxNode->GetBounds(xBounds);
            // Only leaves that meet the course have to be 32 metres wide; those elsewhere may be
            // coarser.
            if (BoxesOverlap2D(xBounds, xCase.xCourse)) {
                ++iCourseLeaves;
                EXPECT_EQ(pxNode->GetWidth(), 32.0f);
            }
            for (const VZ_QTVertex* pxVertex : pxNode->m_apxVertices)
                EXPECT_EQ(pxVertex->m_vNormal, VZ_Vector3(0, 1, 0));
        });
        // Without a leaf over the course the width check above would pass without having tested
        // anything.
        EXPECT_GT(iCourseLeaves, 0);
        // Just what computing them afresh gives.
        const VZ_AABB xEverything(VZ_Vector3(-1e30f, -1e30f, -1e30f), VZ_Vector3(1e30f, 1e30f, 1e30f));
        pxRoot->RefreshNormals(xEverything, true);
        ForEachNode(pxRoot, [&](VZ_QTNode* pxNode) {
            for (const VZ_QTVertex* pxVertex : pxNode->m_apxVertices)
                EXPECT_EQ(pxVertex->m_vNormal, VZ_Vector3(0, 1, 0));
        });
        Free(pxRoot);
    }
}

TEST_F(QTNodeTest, BoundsWidenTheWholeHeightRange)
{
    VZ_QTNode* pxRoot = MakeLeafRoot(64.0f);
    const float afHeights[5] = {10.7f, 3.2f, -2.5f, 0.0f, 5.0f};
    for (int i = 0; i < 5; ++i) pxRoot->m_apxVertices[i]->m_vPosition.y = afHeights[i];
    pxRoot->RecomputeHeights();
    EXPECT_EQ(pxRoot->m_sMinHeight, -3);  // -2.5 truncates to -2, less 1
    EXPECT_EQ(pxRoot->m_sMaxHeight, 11);  // 10.7 truncates to 10, plus 1
    VZ_AABB xBox;
    pxRoot->GetBounds(xBox);
    EXPECT_EQ(xBox.m_vMin, VZ_Vector3(-64, -4, -64));
    EXPECT_EQ(xBox.m_vMax, VZ_Vector3(64, 12, 64));
    Free(pxRoot);
}

// The height layer's lists are told about a marked vertex only when its last holder lets go.
std::vector<std::pair<VZ_QTVertex*, int>> g_axUnmarked;

// Lowers a use count step by step: three releases take it from 4 to 1 and change nothing outside
// the vertex, the fourth returns it to the pool and reports it.
TEST_F(QTNodeTest, SharedVertexLivesUntilItsLastHolderReleasesIt)
{
    const auto xUnmarkHook = VZ_ScopedHook::Setter(
        &VZ_QTNode::SetVertexUnmarkHook,
        [](VZ_QTVertex* pxVertex, int iList) {
            g_axUnmarked.push_back({pxVertex, iList});
        },
        nullptr);
    // The hook's lambda captures nothing and records into this global list, which another test
    // fills as well, so it is emptied before use.
    g_axUnmarked.clear();
    VZ_QTVertex* pxVertex = VZ_QTNode::NewVertex({1, 2, 3});
    ASSERT_NE(pxVertex, nullptr);
    EXPECT_EQ(pxVertex->m_iUseCount, 1);
    EXPECT_EQ(pxVertex->m_vNormal, VZ_Vector3(0, 1, 0));
    // Set by hand to stand for four nodes, so the test needs no tree.
    pxVertex->m_iUseCount = 4;  // held by four nodes
    pxVertex->m_wFlags = VZ_QTV_FIRST_MARKED | VZ_QTV_SECOND_MARKED;
    const int iLive = LiveCount(QTVertexPool());
    for (int i = 0; i < 3; ++i) VZ_QTNode::ReleaseVertex(pxVertex);
    EXPECT_EQ(LiveCount(QTVertexPool()), iLive);
    EXPECT_TRUE(g_axUnmarked.empty());
    VZ_QTNode::ReleaseVertex(pxVertex);
    EXPECT_EQ(LiveCount(QTVertexPool()), iLive - 1);
    ASSERT_EQ(g_axUnmarked.size(), 2u);
    // One report per mark, the first list as 0 and the second as 1. The vertex is already back in
    // the pool, so its address is compared and not followed.
    EXPECT_EQ(g_axUnmarked[0], std::make_pair(pxVertex, 0));
    EXPECT_EQ(g_axUnmarked[1], std::make_pair(pxVertex, 1));
}

// A tree holding every live node and vertex goes back at once: the pools end with one block, all
// free, and the height layer hears of a marked vertex once per list. Beside another tree, or a
// vertex held elsewhere, it goes node by node and the other holders keep theirs.
TEST_F(QTNodeTest, AWholeTreeGoesBackAtOnceOnlyWhenItHoldsEveryLiveElement)
{
    const auto xUnmarkHook = VZ_ScopedHook::Setter(
        &VZ_QTNode::SetVertexUnmarkHook,
        [](VZ_QTVertex* pxVertex, int iList) {
            g_axUnmarked.push_back({pxVertex, iList});
        },
        nullptr);
    struct Case {
        const char* pszName;
        bool bOtherTree;
        bool bLooseVertex;
        // The expected return value of FreeWholeTree.
        bool bWhole;
    };
    const Case axCases[] = {
        {"alone", false, false, true},
        {"beside another tree", true, false, false},
        {"beside a vertex held elsewhere", false, true, false},
    };
    // The first case can only succeed if nothing else is live, so anything left over in the pools
    // would fail it for the wrong reason.
    ASSERT_EQ(LiveCount(QTNodePool()), 0);
    ASSERT_EQ(LiveCount(QTVertexPool()), 0);
    for (const Case& c : axCases) {
        SCOPED_TRACE(c.pszName);
        g_axUnmarked.clear();
        VZ_QTNode* pxRoot = MakeLeafRoot(64.0f);
        SplitUniform(pxRoot, 3);
        // Thirteen nodes hold this vertex: the root, and one node per quarter on each of the three
        // levels below. The hook must still fire just twice, once per list.
        VZ_QTVertex* pxMarked = pxRoot->m_apxVertices[VZ_QT_CENTRE];
        pxMarked->m_wFlags = VZ_QTV_FIRST_MARKED | VZ_QTV_SECOND_MARKED;
        VZ_QTNode* pxOther = c.bOtherTree ? MakeLeafRoot(8.0f) : nullptr;
        VZ_QTVertex* pxLoose = c.bLooseVertex ? VZ_QTNode::NewVertex({1, 2, 3}) : nullptr;
        // What should remain afterwards: one node beside another tree, otherwise none.
        const int iOtherNodes = LiveCount(QTNodePool()) - 85;  // 1 + 4 + 16 + 64
        // A one-leaf tree owns five vertices, a loose vertex is just itself.
        const int iOtherVertices = pxOther ? 5 : (pxLoose ? 1 : 0);

        EXPECT_EQ(VZ_QTNode::FreeWholeTree(pxRoot), c.bWhole);
        // A false return means the tree has not been given back, so it is freed here node by node.
        // Both ways must lead to the same hook calls and live counts.
        if (!c.bWhole) Free(pxRoot);
        ASSERT_EQ(g_axUnmarked.size(), 2u);
        EXPECT_EQ(g_axUnmarked[0].first, pxMarked);
        EXPECT_EQ(g_axUnmarked[1].first, pxMarked);
        EXPECT_EQ(LiveCount(QTNodePool()), iOtherNodes);
        EXPECT_EQ(LiveCount(QTVertexPool()), iOtherVertices);
        if (c.bWhole) {
            EXPECT_EQ(QTNodePool().BlockCount(), 1);
            EXPECT_EQ(QTVertexPool().BlockCount(), 1);
        }
        // Use counts still at 1 show that freeing the big tree did not touch the other holders.
        // Freeing them now empties the pools again for the next case.
        if (pxOther) {
            for (const VZ_QTVertex* pxVertex : pxOther->m_apxVertices) EXPECT_EQ(pxVertex->m_iUseCount, 1);
            Free(pxOther);
        }
        if (pxLoose) {
            EXPECT_EQ(pxLoose->m_iUseCount, 1);
            VZ_QTNode::ReleaseVertex(pxLoose);
        }
    }
}

// FreeSubtree gives back everything below a node but not the node, and leaves its child pointers
// as they were. Here that is 4 + 16 = 20 nodes.
TEST_F(QTNodeTest, FreeNodeLeavesChildrenAndFreeSubtreeTakesThem)
{
    VZ_QTNode* pxRoot = MakeLeafRoot(256.0f);
    const int iNodes = LiveCount(QTNodePool());
    SplitUniform(pxRoot, 2);
    EXPECT_EQ(LiveCount(QTNodePool()), iNodes + 20);
    VZ_QTNode* pxChild = pxRoot->m_apxChildren[0];
    VZ_QTNode* pxGrandchild = pxChild->m_apxChildren[0];
    const int iCentreUses = pxRoot->m_apxVertices[VZ_QT_CENTRE]->m_iUseCount;
    EXPECT_EQ(iCentreUses, 9);  // the root, its four children and one grandchild under each
    VZ_QTNode::FreeSubtree(pxRoot);
    EXPECT_EQ(LiveCount(QTNodePool()), iNodes);
    EXPECT_EQ(pxRoot->m_apxChildren[0], pxChild);  // the caller clears the links
    EXPECT_NE(pxGrandchild, nullptr);
    for (VZ_QTVertex* pxVertex : pxRoot->m_apxVertices) EXPECT_EQ(pxVertex->m_iUseCount, 1);
    // The links still point at nodes that have gone back to the pool, so they are cleared before
    // the root is freed and nothing can follow them.
    for (VZ_QTNode*& pxLink : pxRoot->m_apxChildren) pxLink = nullptr;
    Free(pxRoot);
}

// A node whose four corners all move hands the mean of their changes to its centre and the
// edge midpoints to its children; one still corner leaves them as they are; marked vertices
// keep their own change.
TEST_F(QTNodeTest, SpreadDeltasFillsOnlyFullyMovedNodes)
{
    VZ_QTNode* pxRoot = MakeLeafRoot(256.0f);
    // One split is needed for the edge midpoints to exist, as they belong to the children and not
    // to the root.
    SplitUniform(pxRoot, 1);
    VZ_QTVertex* const* v = pxRoot->m_apxVertices;
    const float afCorner[4] = {1.0f, 2.0f, 3.0f, 4.0f};  // NW, NE, SE, SW
    for (int i = 0; i < 4; ++i) v[i]->m_fPendingDelta = afCorner[i];
    VZ_QTVertex* pxNorth = pxRoot->m_apxChildren[0]->m_apxVertices[VZ_QT_NE];
    VZ_QTVertex* pxEast = pxRoot->m_apxChildren[1]->m_apxVertices[VZ_QT_SE];
    pxEast->m_wFlags |= VZ_QTV_SECOND_MARKED;
    pxEast->m_fPendingDelta = 9.0f;
    pxRoot->SpreadDeltas(Box(-256, -256, 256, 256));
    // The centre gets (1 + 2 + 3 + 4) / 4 = 2.5 and the north midpoint (1 + 2) / 2 = 1.5. The east
    // midpoint would get (2 + 3) / 2 = 2.5, but it is marked and keeps its 9.
    EXPECT_FLOAT_EQ(v[VZ_QT_CENTRE]->m_fPendingDelta, 2.5f);
    EXPECT_FLOAT_EQ(pxNorth->m_fPendingDelta, 1.5f);
    EXPECT_FLOAT_EQ(pxEast->m_fPendingDelta, 9.0f);

    // A pending change of exactly 0 counts as a corner that has not moved, so clearing the
    // south-west one is enough to stop the spreading.
    v[VZ_QT_CENTRE]->m_fPendingDelta = 0.0f;
    v[VZ_QT_SW]->m_fPendingDelta = 0.0f;
    pxRoot->SpreadDeltas(Box(-256, -256, 256, 256));
    EXPECT_EQ(v[VZ_QT_CENTRE]->m_fPendingDelta, 0.0f);
    // Removes changes and marks before the tree goes back, since releasing a marked vertex is
    // something the unmark hook gets told about.
    ForEachNode(pxRoot, [](VZ_QTNode* pxNode) {
        for (VZ_QTVertex* pxVertex : pxNode->m_apxVertices) {
            pxVertex->m_fPendingDelta = 0.0f;
            pxVertex->m_wFlags = 0;
        }
    });
    Free(pxRoot);
}

// The finders treat a point on a shared edge differently. At the origin FindNode and
// FindContainingLeaf end in child 0, while FindLeaf ends in child 3, so swapping one for another
// can change the answer.
TEST_F(QTNodeTest, FindersPlaceEdgePointsByTheirRules)
{
    VZ_QTNode* pxRoot = MakeLeafRoot(256.0f);
    SplitUniform(pxRoot, 3);  // 64-metre leaves
    // FindNode tries the children in order: the centre belongs to child 0 first.
    EXPECT_EQ(pxRoot->FindNode(0, 0, 1), pxRoot->m_apxChildren[0]);
    EXPECT_EQ(pxRoot->FindNode(0, 0, 0), pxRoot);
    // A level deeper than the tree is not an error; the search ends at the leaf it reaches, here
    // level 3.
    EXPECT_EQ(pxRoot->FindNode(10, -10, 5)->m_sLevel, 3);
    EXPECT_EQ(pxRoot->FindNode(256.5f, 0, 2), nullptr);
    // The descent sends the centre's x west and its z south: child 3.
    VZ_QTNode* pxLeaf = pxRoot->FindLeaf(0, 0);
    ASSERT_NE(pxLeaf, nullptr);
    EXPECT_EQ(pxLeaf->Corner(VZ_QT_NE), VZ_Vector3(0, 0, 0));
    VZ_QTNode* pxContaining = pxRoot->FindContainingLeaf(0, 0);
    ASSERT_NE(pxContaining, nullptr);
    EXPECT_EQ(pxContaining->Corner(VZ_QT_SE), VZ_Vector3(0, 0, 0));
    // Points on the root's border are still inside; a centimetre further out there is no leaf.
    EXPECT_EQ(pxRoot->FindLeaf(-256, 256)->Corner(VZ_QT_NW), VZ_Vector3(-256, 0, 256));
    EXPECT_EQ(pxRoot->FindLeaf(-256.01f, 0), nullptr);
    EXPECT_EQ(pxRoot->FindContainingLeaf(0, 300), nullptr);
    EXPECT_EQ(pxRoot->GetMaxLevel(), 3);
    Free(pxRoot);
}

// Counts how often the second size must be halved until it is no larger than the first, in whole
// hundredths. For 32 and 4096, 409600 / 2^7 = 3200, hence 7.
TEST_F(QTNodeTest, LevelsForSizeCountsHalvingsInHundredths)
{
    EXPECT_EQ(VZ_QTNode::LevelsForSize(32, 4096), 7);
    EXPECT_EQ(VZ_QTNode::LevelsForSize(32, 32), 0);
    EXPECT_EQ(VZ_QTNode::LevelsForSize(64, 32), 0);
    EXPECT_EQ(VZ_QTNode::LevelsForSize(0.5f, 1.0f), 1);
    // Seven halvings leave 3200, still above 2000, so an eighth is needed.
    EXPECT_EQ(VZ_QTNode::LevelsForSize(20, 4096), 8);  // 409600 halves to 1600
    // A negative target is never reached, but integer halving ends at 0: 800, 400, 200, 100, 50,
    // 25, 12, 6, 3, 1, 0 is ten steps.
    EXPECT_EQ(VZ_QTNode::LevelsForSize(-1, 8), 10);    // stops at 0
}

TEST_F(QTNodeTest, MeshNodesAreCountedAndVisitedAtTheirWidth)
{
    VZ_QTNode* pxRoot = MakeLeafRoot(256.0f);
    SplitUniform(pxRoot, 3);
    int iCount = 0;
    pxRoot->CountMeshNodes(64, iCount);
    EXPECT_EQ(iCount, 64);
    iCount = 0;
    // The given width need not match a level. The nodes counted are the first on the way down that
    // are no wider: 256 is too wide for 130, 128 fits, and there are 16 of those.
    pxRoot->CountMeshNodes(130, iCount);
    EXPECT_EQ(iCount, 16);

    // Mesh objects are opaque here: stand-in addresses only, never dereferenced.
    static char s_acMeshes[2];
    VZ_QTNode* pxA = pxRoot->FindLeaf(-10, 10);
    VZ_QTNode* pxB = pxRoot->FindLeaf(100, -100);
    pxA->m_pxTriMesh = reinterpret_cast<VZ_TriMesh*>(&s_acMeshes[0]);
    pxB->m_pxTriMesh = reinterpret_cast<VZ_TriMesh*>(&s_acMeshes[1]);
    // Too wide for a visit at 64 metres, so it must be passed over although it sits above pxA.
    pxRoot->m_apxChildren[0]->m_pxTriMesh = reinterpret_cast<VZ_TriMesh*>(&s_acMeshes[1]);  // 256 wide
    std::vector<VZ_TriMesh*> apxVisited;
    pxRoot->VisitMeshNodes(64, [&](VZ_TriMesh* pxMesh) { apxVisited.push_back(pxMesh); });
    ASSERT_EQ(apxVisited.size(), 2u);
    // The visit follows child order: pxA lies in child 0, pxB in child 2.
    EXPECT_EQ(apxVisited[0], pxA->m_pxTriMesh);
    EXPECT_EQ(apxVisited[1], pxB->m_pxTriMesh);
    // The made-up addresses are taken out before the tree is freed, so that nothing handles them
    // as meshes.
    ForEachNode(pxRoot, [](VZ_QTNode* pxNode) { pxNode->m_pxTriMesh = nullptr; });
    Free(pxRoot);
}

// The call both refines the tree down to the given width and collects the nodes under the box, in
// an array with room for four.
TEST_F(QTNodeTest, CollectNodesInBoxSplitsDownAndMarksAtMostFour)
{
    VZ_QTNode* pxRoot = MakeLeafRoot(256.0f);
    VZ_QTNode* apxNodes[4] = {};
    int iCount = 0;
    const VZ_AABB xCup(VZ_Vector3(9.9f, 0, 9.9f), VZ_Vector3(10.1f, 0, 10.1f));
    pxRoot->CollectNodesInBox(xCup, iCount, apxNodes, 1.0f);
    ASSERT_EQ(iCount, 4);  // the box straddles x = 10 and z = 10
    for (VZ_QTNode* pxNode : apxNodes) {
        EXPECT_EQ(pxNode->GetWidth(), 1.0f);
        EXPECT_TRUE(pxNode->m_wFlags & VZ_QTN_DRAPED_BATCH);
        // The ground is flat, where a measured variance would be 0, so this value is assigned
        // while collecting.
        EXPECT_EQ(pxNode->m_fVariance, 1.0f);
    }
    EXPECT_EQ(CheckTree(pxRoot), "");

    // A wider box marks more nodes but stores only the first four.
    VZ_QTNode* apxMore[4] = {};
    iCount = 0;
    // An 80-metre square crosses four columns and four rows of 32-metre cells, far more than the
    // array can hold.
    const VZ_AABB xWide(VZ_Vector3(-40, 0, -40), VZ_Vector3(40, 0, 40));
    pxRoot->CollectNodesInBox(xWide, iCount, apxMore, 32.0f);
    EXPECT_EQ(iCount, 4);
    int iMarked = 0;
    ForEachNode(pxRoot, [&](VZ_QTNode* pxNode) { iMarked += (pxNode->m_wFlags & VZ_QTN_DRAPED_BATCH) != 0; });
    // Four marks may still be there from the first call and four nodes were stored by the second,
    // so only a count above eight shows that nodes beyond the stored ones were marked.
    EXPECT_GT(iMarked, 8);
    Free(pxRoot);
}

// Covers the ways to refine for editing, by level, by width and over a box, and then the calls
// that treat marked vertices differently.
TEST_F(QTNodeTest, EditRefinementReachesItsTarget)
{
    VZ_QTNode* pxRoot = MakeLeafRoot(512.0f);
    pxRoot->SplitAtPointToLevel(100, 37, 6);
    EXPECT_EQ(pxRoot->FindLeaf(100, 37)->m_sLevel, 6);
    pxRoot->SplitAtPointToWidth(-300, 200, 10);
    // Widths come from halving 1024, so the first one not above 10 is 8. The lower limit of 5
    // shows that the split did not go on to 4.
    EXPECT_LE(pxRoot->FindLeaf(-300, 200)->GetWidth(), 10.0f);
    EXPECT_GT(pxRoot->FindLeaf(-300, 200)->GetWidth(), 5.0f);
    const VZ_AABB xBox(VZ_Vector3(-50, 0, -60), VZ_Vector3(-20, 0, -30));
    pxRoot->SplitInBoxToWidth(xBox, 16);
    for (float x = -50; x <= -20; x += 5) EXPECT_LE(pxRoot->FindLeaf(x, -45)->GetWidth(), 16.0f);
    EXPECT_EQ(CheckTree(pxRoot), "");

    // Marked vertices keep their height through SetUnmarkedHeights.
    VZ_QTVertex* pxMarked = pxRoot->FindLeaf(100, 37)->m_apxVertices[VZ_QT_CENTRE];
    pxMarked->m_wFlags |= VZ_QTV_SECOND_MARKED | VZ_QTV_INSIDE_LINE;
    // SetAllHeights ignores marks, which is how the marked vertex gets its 3; the next call then
    // has to leave it there.
    pxRoot->SetAllHeights(3.0f);
    pxRoot->SetUnmarkedHeights(-1.0f);
    EXPECT_EQ(pxMarked->m_vPosition.y, 3.0f);
    EXPECT_EQ(pxRoot->Corner(VZ_QT_NW).y, -1.0f);
    pxRoot->ClearInsideMarks();
    // Only the inside-line mark goes; the second-list mark must survive.
    EXPECT_EQ(pxMarked->m_wFlags, VZ_QTV_SECOND_MARKED);
    pxMarked->m_wFlags = 0;

    // A link planted in a child shows that ClearPoolLinks reaches below the root.
    pxRoot->m_apxChildren[2]->m_xPoolLinks.m_pxNextFree = pxRoot;
    pxRoot->ClearPoolLinks();
    EXPECT_EQ(pxRoot->m_apxChildren[2]->m_xPoolLinks.m_pxNextFree, nullptr);
    Free(pxRoot);
}

// Beyond an old course's box the old tree is coarse (leaves up to 512 m): that ground comes
// along too, into the new tree's finer leaves, not left flat.
TEST_F(QTNodeTest, CopyFromKeepsTheGroundOfCoarseOldLeaves)
{
    VZ_Entity xCourse;
    xCourse.SetBounds(Box(200, 200, 300, 300));
    VZ_QTNode* pxOld = VZ_QTNode::NewNode();
    ASSERT_TRUE(pxOld->InitialiseRoot(xCourse));
    // The slopes are powers of two, so the resampled heights come out exact and can be compared
    // with EXPECT_EQ.
    auto Plane = [](float x, float z) { return 0.25f * x - 0.125f * z + 7.0f; };
    ForEachNode(pxOld, [&](VZ_QTNode* pxNode) {
        for (VZ_QTVertex* pxVertex : pxNode->m_apxVertices)
            pxVertex->m_vPosition.y = Plane(pxVertex->m_vPosition.x, pxVertex->m_vPosition.z);
    });
    // Makes sure the old tree really is coarse at this point; with small leaves there the test
    // would prove nothing.
    ASSERT_GT(pxOld->FindLeaf(-250, -250)->GetWidth(), 128.0f);
    xCourse.SetBounds(Box(-300, -300, 300, 300));
    VZ_QTNode* pxNew = VZ_QTNode::NewNode();
    ASSERT_TRUE(pxNew->InitialiseRoot(xCourse));
    // The destination comes first, the source second.
    VZ_QTNode::CopyFrom(pxNew, pxOld);
    EXPECT_EQ(CheckTree(pxNew), "");
    // The first three points lie outside the old course's box, the last one inside it.
    for (const auto& [x, z] : {std::pair(-250.0f, -250.0f), std::pair(-280.0f, 200.0f), std::pair(100.0f, -290.0f),
                               std::pair(250.0f, 250.0f)})
        EXPECT_EQ(pxNew->GetHeight(x, z), Plane(x, z)) << x << ", " << z;
    Free(pxOld);
    Free(pxNew);
}

TEST_F(QTNodeTest, CopyFromKeepsTheOldGroundAndSubdivision)
{
    VZ_Entity xCourse;
    xCourse.SetBounds(Box(-100, -50, 100, 50));
    VZ_QTNode* pxOld = VZ_QTNode::NewNode();
    ASSERT_TRUE(pxOld->InitialiseRoot(xCourse));
    // Finer than the 32 metres a course gets by itself, so the new tree can only match this width
    // by taking over the old subdivision.
    pxOld->SplitAtPointToWidth(20, 10, 2);
    // A plane with binary-exact slopes: every resampled height is exact.
    ForEachNode(pxOld, [](VZ_QTNode* pxNode) {
        for (VZ_QTVertex* pxVertex : pxNode->m_apxVertices)
            pxVertex->m_vPosition.y = 0.25f * pxVertex->m_vPosition.x - 0.125f * pxVertex->m_vPosition.z + 7.0f;
    });

    xCourse.SetBounds(Box(-300, -300, 300, 300));
    VZ_QTNode* pxNew = VZ_QTNode::NewNode();
    ASSERT_TRUE(pxNew->InitialiseRoot(xCourse));
    VZ_QTNode::CopyFrom(pxNew, pxOld);
    // The larger course needs a larger root, 2 * 512 metres against the old 2 * 256, so old and
    // new nodes do not line up level by level.
    EXPECT_EQ(pxNew->GetWidth(), 1024.0f);
    EXPECT_EQ(CheckTree(pxNew), "");
    EXPECT_EQ(pxNew->FindLeaf(20, 10)->GetWidth(), pxOld->FindLeaf(20, 10)->GetWidth());
    // Steps of 7.3 and 5.1 put most samples off the vertices, where the height is interpolated;
    // hence a tolerance here.
    for (float x = -90; x <= 90; x += 7.3f) {
        for (float z = -45; z <= 45; z += 5.1f)
            EXPECT_NEAR(pxNew->GetHeight(x, z), pxOld->GetHeight(x, z), 1e-4f) << x << ", " << z;
    }
    // The old root ends at 256. Continuing its plane would give 72.5 - 36.25 + 7 = 43.25 here, but
    // ground without a source stays at 0.
    EXPECT_EQ(pxNew->GetHeight(290, 290), 0.0f);  // beyond the old ground
    Free(pxOld);
    Free(pxNew);
}
}  // namespace
}  // namespace VZR
