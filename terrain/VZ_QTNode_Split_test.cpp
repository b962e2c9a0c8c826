/*
 * Checks how a terrain quadtree refines, merges and recomputes its variance, height ranges and
 * normals. The tests start from a one-leaf root, shape it through splits, write vertex heights
 * directly, run the recompute step under test, then compare node fields, CheckTree's report and
 * pool live counts. Neighbouring nodes hold the same vertex objects, so pointer identity and use
 * counts matter as much as positions. Merging takes a fixed order of calls: heights are
 * recomputed, mergeable flags are set from the variance, and only then does TryMerge act on them.
 */
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstring>
#include <functional>
#include <map>
#include <random>
#include <vector>

#include "foundation/VZ_GameClock.h"
#include "terrain/VZ_QTNode.h"
#include "terrain/VZ_QTNormalsJob.h"
#include "terrain/VZ_QTTestFixture.h"

namespace VZR {
namespace {
using QTTest::CheckTree;
using QTTest::ForEachNode;
using QTTest::LiveCount;
using QTTest::MakeLeafRoot;
using SplitTest = QTTest::TreeTest;

// Large enough to contain any node built here, for calls that insist on a box when the test wants
// no limit by area.
const VZ_AABB kEverything(VZ_Vector3(-1e30f, -1e30f, -1e30f), VZ_Vector3(1e30f, 1e30f, 1e30f));

// Asks for level 40 and expects the descent to stop at 31. With a 512-metre root a level-31 node
// is 512 / 2^31 = 2^-22 metres wide, which a float still represents exactly next to zero.
TEST_F(SplitTest, NoNodeDeeperThanLevel31)
{
    VZ_QTNode* pxRoot = MakeLeafRoot(256.0f);
    // Around the centre every corner stays exact however deep the tree goes.
    pxRoot->SplitAtPointToLevel(0, 0, 40);
    EXPECT_EQ(pxRoot->GetMaxLevel(), 31);
    VZ_QTNode* pxDeepest = pxRoot->FindLeaf(0, 0);
    ASSERT_EQ(pxDeepest->m_sLevel, 31);
    // Counted before the refused split, so that equality afterwards shows Split took no nodes from
    // the pool before giving up.
    const int iNodes = LiveCount(QTNodePool());
    EXPECT_FALSE(pxDeepest->Split());
    EXPECT_FALSE(pxDeepest->HasChildren());
    EXPECT_EQ(LiveCount(QTNodePool()), iNodes);
    // Its level-30 neighbour can still split, into level-31 children.
    VZ_QTNode* pxLevel30 = nullptr;
    // Takes the first childless node of level 30 that the walk meets; the test on pxLevel30 keeps
    // later ones from replacing it.
    ForEachNode(pxRoot, [&](VZ_QTNode* pxNode) {
        if (!pxLevel30 && pxNode->m_sLevel == 30 && !pxNode->HasChildren()) pxLevel30 = pxNode;
    });
    ASSERT_NE(pxLevel30, nullptr);
    ASSERT_TRUE(pxLevel30->Split());
    EXPECT_EQ(pxLevel30->m_apxChildren[3]->m_sLevel, 31);
    EXPECT_EQ(CheckTree(pxRoot), "");
    Free(pxRoot);
}

// Adjacent leaves may differ by one level at most, so a split can spread to a node the caller
// never named. Children are numbered 0 north-west, 1 north-east, 2 south-east, 3 south-west, and
// north is towards +z.
TEST_F(SplitTest, CoarserNeighbourIsSplitFirst)
{
    VZ_QTNode* pxRoot = MakeLeafRoot(256.0f);
    ASSERT_TRUE(pxRoot->Split());
    VZ_QTNode* pxNorthEast = pxRoot->m_apxChildren[1];
    VZ_QTNode* pxSouthEast = pxRoot->m_apxChildren[2];
    ASSERT_TRUE(pxSouthEast->Split());
    // The north-east quarter of the south-east node has the coarser north-east node to its
    // north: splitting it makes children two levels finer, so that neighbour splits first.
    VZ_QTNode* pxLeaf = pxSouthEast->m_apxChildren[1];
    // Before the split the link leads to a node one level up, because no equal-sized node exists
    // across that edge yet.
    ASSERT_EQ(pxLeaf->m_apxNeighbours[VZ_QT_NORTH], pxNorthEast);
    ASSERT_TRUE(pxLeaf->Split());
    EXPECT_TRUE(pxNorthEast->HasChildren());
    // Once the neighbour has split, the link moves down to the equal-sized node across the edge:
    // the north-east node's own south-east quarter, covering x 128 to 256 and z 0 to 128.
    EXPECT_EQ(pxLeaf->m_apxNeighbours[VZ_QT_NORTH], pxNorthEast->m_apxChildren[2]);
    // The new level-3 child borders that same level-2 node, so its link points one level up, the
    // widest step allowed.
    EXPECT_EQ(pxLeaf->m_apxChildren[0]->m_apxNeighbours[VZ_QT_NORTH], pxNorthEast->m_apxChildren[2]);
    EXPECT_EQ(CheckTree(pxRoot), "");
    Free(pxRoot);
}

// Two siblings split one after the other, and the second must pick up the midpoint the first made
// on their common edge instead of creating its own.
TEST_F(SplitTest, AdjacentSplitsShareTheirEdgeMidpoint)
{
    VZ_QTNode* pxRoot = MakeLeafRoot(256.0f);
    ASSERT_TRUE(pxRoot->Split());
    ASSERT_TRUE(pxRoot->m_apxChildren[0]->Split());
    ASSERT_TRUE(pxRoot->m_apxChildren[1]->Split());
    // The same point reached from both sides: the edge runs along x = 0 from z = 0 to z = 256, so
    // its midpoint is at z = 128.
    VZ_QTVertex* pxWestSide = pxRoot->m_apxChildren[0]->m_apxChildren[1]->m_apxVertices[VZ_QT_SE];
    VZ_QTVertex* pxEastSide = pxRoot->m_apxChildren[1]->m_apxChildren[0]->m_apxVertices[VZ_QT_SW];
    EXPECT_EQ(pxWestSide, pxEastSide);
    EXPECT_EQ(pxWestSide->m_vPosition, VZ_Vector3(0, 0, 128));
    // One use for each of the four grandchildren that meet there, two on either side of the edge.
    // Their parents do not hold it, since it is neither a corner nor a centre of theirs.
    EXPECT_EQ(pxWestSide->m_iUseCount, 4);
    EXPECT_EQ(CheckTree(pxRoot), "");
    Free(pxRoot);
}

TEST_F(SplitTest, RandomRefinementKeepsTheTreeRestricted)
{
    // A fixed seed, so a failure can be repeated.
    std::mt19937 xRandom(7);
    std::uniform_real_distribution<float> xCoord(-512.0f, 512.0f);
    std::uniform_int_distribution<int> xLevel(1, 9);
    VZ_QTNode* pxRoot = MakeLeafRoot(512.0f);
    // Taken after the root exists, so it already includes the root's five vertices; the comparison
    // below adds them back with + 5.
    const int iVertices = LiveCount(QTVertexPool());
    // The order of the three draws is left to the compiler. The checks below depend on the tree's
    // rules, not on which points came up.
    for (int i = 0; i < 200; ++i) pxRoot->SplitAtPointToLevel(xCoord(xRandom), xCoord(xRandom), xLevel(xRandom));
    EXPECT_EQ(CheckTree(pxRoot), "");
    // No vertex was duplicated along a shared edge: every live vertex is one of the tree's.
    EXPECT_EQ(static_cast<int>(QTTest::DistinctVertices(pxRoot).size()), LiveCount(QTVertexPool()) - iVertices + 5);
    Free(pxRoot);
}

// The threshold is inclusive: a variance of 0.5 blocks a merge at 0.4 and allows it at 0.5.
// MarkMergeable only sets flags; TryMerge is what removes children.
TEST_F(SplitTest, MergeFollowsTheVarianceThreshold)
{
    VZ_QTNode* pxRoot = MakeLeafRoot(64.0f);
    const int iVertices = LiveCount(QTVertexPool());
    ASSERT_TRUE(pxRoot->Split());
    // The north edge's midpoint lies 0.5 off the straight edge.
    pxRoot->m_apxChildren[0]->m_apxVertices[VZ_QT_NE]->m_vPosition.y = 0.5f;
    // Both ends of the north edge are at height 0, so the raised midpoint deviates by |0.5 - (0 +
    // 0) / 2| = 0.5, and that becomes the root's variance.
    pxRoot->RecomputeHeights();
    EXPECT_EQ(pxRoot->m_fVariance, 0.5f);

    pxRoot->MarkMergeable(0.4f, 0);
    pxRoot->TryMerge();
    EXPECT_TRUE(pxRoot->HasChildren());
    pxRoot->MarkMergeable(0.5f, 0);
    pxRoot->TryMerge();
    EXPECT_FALSE(pxRoot->HasChildren());
    EXPECT_TRUE(pxRoot->m_wFlags & VZ_QTN_MERGEABLE);
    EXPECT_EQ(LiveCount(QTVertexPool()), iVertices);  // the children's own vertices went back
    // Splitting had added a use by one child to each corner and by four children to the centre;
    // merging must give all of them back. The eight vertices only the children held, four edge
    // midpoints and four centres, are the ones that left the pool.
    for (VZ_QTVertex* pxVertex : pxRoot->m_apxVertices) EXPECT_EQ(pxVertex->m_iUseCount, 1);
    Free(pxRoot);
}

// Undoes fifty random refinements and expects the pools to return to the counts of the single
// leaf, so neither nodes nor vertices leak on the way back.
TEST_F(SplitTest, FlatGroundMergesBackToOneLeaf)
{
    std::mt19937 xRandom(11);
    std::uniform_real_distribution<float> xCoord(-256.0f, 256.0f);
    VZ_QTNode* pxRoot = MakeLeafRoot(256.0f, 3.0f);
    const int iNodes = LiveCount(QTNodePool());
    const int iVertices = LiveCount(QTVertexPool());
    for (int i = 0; i < 50; ++i) pxRoot->SplitAtPointToLevel(xCoord(xRandom), xCoord(xRandom), 7);
    pxRoot->RecomputeHeights();
    // Zero is enough as a threshold, since flat ground has variance 0 and the comparison is
    // inclusive.
    pxRoot->MarkMergeable(0.0f, 0);
    ForEachNode(pxRoot, [](VZ_QTNode* pxNode) { EXPECT_TRUE(pxNode->m_wFlags & VZ_QTN_MERGEABLE); });
    // One call on the root has to collapse up to seven levels, of uneven depth.
    pxRoot->TryMerge();
    EXPECT_FALSE(pxRoot->HasChildren());
    EXPECT_EQ(LiveCount(QTNodePool()), iNodes);
    EXPECT_EQ(LiveCount(QTVertexPool()), iVertices);
    for (VZ_QTNode* pxNeighbour : pxRoot->m_apxNeighbours) EXPECT_EQ(pxNeighbour, nullptr);
    Free(pxRoot);
}

// Merging the west family would leave a level-1 leaf beside the level-3 children of pxBumpy, two
// levels apart. The merge therefore has to wait as long as pxBumpy cannot give up its children.
TEST_F(SplitTest, MergeWaitsForAFinerNeighbourThatCannotMerge)
{
    VZ_QTNode* pxRoot = MakeLeafRoot(256.0f);
    ASSERT_TRUE(pxRoot->Split());
    VZ_QTNode* pxWest = pxRoot->m_apxChildren[0];
    VZ_QTNode* pxEast = pxRoot->m_apxChildren[1];
    ASSERT_TRUE(pxWest->Split());
    ASSERT_TRUE(pxEast->Split());
    // Next to the west family's north-east child: a node split once more, with a bump.
    VZ_QTNode* pxBumpy = pxEast->m_apxChildren[0];
    ASSERT_TRUE(pxBumpy->Split());
    ASSERT_EQ(pxWest->m_apxChildren[1]->m_apxNeighbours[VZ_QT_EAST], pxBumpy);
    // This vertex is the midpoint of pxBumpy's north edge, so pxBumpy's variance becomes 5: too
    // much for the threshold of 0.1, within the later one of 10.
    pxBumpy->m_apxChildren[0]->m_apxVertices[VZ_QT_NE]->m_vPosition.y = 5.0f;
    pxRoot->RecomputeHeights();

    pxRoot->MarkMergeable(0.1f, 0);
    pxWest->TryMerge();
    EXPECT_TRUE(pxWest->HasChildren());
    EXPECT_TRUE(pxBumpy->HasChildren());
    EXPECT_EQ(CheckTree(pxRoot), "");

    // Once the bump may go, the neighbour merges first and then the west family.
    pxRoot->MarkMergeable(10.0f, 0);
    // Called on the west node alone. pxBumpy lies outside that subtree, so its merge can only come
    // from the west node asking its finer neighbour to go first.
    pxWest->TryMerge();
    EXPECT_FALSE(pxBumpy->HasChildren());
    EXPECT_FALSE(pxWest->HasChildren());
    EXPECT_EQ(CheckTree(pxRoot), "");
    Free(pxRoot);
}

TEST_F(SplitTest, MarkingInsideAndOutsideALine)
{
    // Inclusive, because the west half's nodes have their east edge exactly on x = 0 and must
    // still count as wholly in the line.
    auto fnWestOfCentre = [](const VZ_Vector3& v) { return v.x <= 0.0f; };
    // Strict, so that the east half's vertices on x = 0 count as outside.
    auto fnStrictlyWest = [](const VZ_Vector3& v) { return v.x < 0.0f; };
    const VZ_AABB xWestBox(VZ_Vector3(-256, 0, -256), VZ_Vector3(0, 0, 256));

    VZ_QTNode* pxRoot = MakeLeafRoot(256.0f);
    SplitUniform(pxRoot, 2);
    pxRoot->RecomputeHeights();
    pxRoot->MarkMergeableInLine(1.0f, 2, fnWestOfCentre, kEverything);
    EXPECT_FALSE(pxRoot->m_wFlags & VZ_QTN_MERGEABLE);  // the east half is not in the line
    // The root stays split because it carries no flag, while its two west children, 0 and 3, fold
    // their own children.
    pxRoot->TryMerge();
    EXPECT_FALSE(pxRoot->m_apxChildren[0]->HasChildren());
    EXPECT_FALSE(pxRoot->m_apxChildren[3]->HasChildren());
    EXPECT_TRUE(pxRoot->m_apxChildren[1]->HasChildren());
    EXPECT_TRUE(pxRoot->m_apxChildren[2]->HasChildren());
    Free(pxRoot);

    // A fresh tree, since the first half of the test has already merged the west side away.
    pxRoot = MakeLeafRoot(256.0f);
    SplitUniform(pxRoot, 2);
    pxRoot->RecomputeHeights();
    pxRoot->MarkMergeableOutsideLine(1.0f, 2, fnStrictlyWest, xWestBox);
    pxRoot->TryMerge();
    EXPECT_TRUE(pxRoot->m_apxChildren[0]->HasChildren());
    EXPECT_FALSE(pxRoot->m_apxChildren[1]->HasChildren());
    EXPECT_FALSE(pxRoot->m_apxChildren[2]->HasChildren());
    EXPECT_TRUE(pxRoot->m_apxChildren[3]->HasChildren());
    EXPECT_EQ(CheckTree(pxRoot), "");
    Free(pxRoot);
}

// Min and max are stored in whole metres, rounded away by truncating and then stepping one
// outwards: 12.9 gives 12 + 1 = 13, and -7.2 gives -7 - 1 = -8.
TEST_F(SplitTest, VarianceAndRangesComeUpFromTheLeaves)
{
    VZ_QTNode* pxRoot = MakeLeafRoot(64.0f);
    SplitUniform(pxRoot, 2);
    VZ_QTNode* pxLeaf = pxRoot->FindLeaf(-40, 40);
    pxLeaf->m_apxVertices[VZ_QT_CENTRE]->m_vPosition.y = 12.9f;
    pxRoot->m_apxVertices[VZ_QT_SE]->m_vPosition.y = -7.2f;
    pxRoot->RecomputeMinMax();
    EXPECT_EQ(pxRoot->m_sMaxHeight, 13);
    EXPECT_EQ(pxRoot->m_sMinHeight, -8);
    EXPECT_EQ(pxRoot->m_fVariance, 0.0f);  // min and max only
    // The expected 3.6 is well below the 12.9 of the raised leaf centre, so the centre of a leaf
    // does not enter the variance.
    pxRoot->RecomputeHeights();
    // The SE corner drags the east and south edges' straight lines down by 3.6.
    EXPECT_NEAR(pxRoot->m_fVariance, 3.6f, 1e-6f);
    // Plants a value no heights could explain, to show that PropagateVariance lifts the largest
    // stored variance and does not measure the ground again.
    pxRoot->m_fVariance = 0.0f;
    pxLeaf->m_fVariance = 42.0f;
    pxRoot->PropagateVariance();
    EXPECT_EQ(pxRoot->m_fVariance, 42.0f);
    Free(pxRoot);
}

// Vertices carry the frame number of their last normal. An unforced refresh skips those already
// stamped in this frame; a forced one ignores the stamp.
TEST_F(SplitTest, NormalsAreComputedOncePerFrame)
{
    VZ_QTNode* pxRoot = MakeLeafRoot(64.0f);
    SplitUniform(pxRoot, 3);
    ForEachNode(pxRoot, [](VZ_QTNode* pxNode) {
        for (VZ_QTVertex* pxVertex : pxNode->m_apxVertices) pxVertex->m_vPosition.y = 0.5f * pxVertex->m_vPosition.x;
    });
    pxRoot->RefreshNormals(kEverything, true);
    // The normal of the surface y = 0.5x is (-0.5, 1, 0) before normalising, about (-0.447, 0.894,
    // 0) after.
    VZ_Vector3 vSlope(-0.5f, 1.0f, 0.0f);
    vSlope.Normalise();
    VZ_QTVertex* pxInner = pxRoot->FindLeaf(10, 10)->m_apxVertices[VZ_QT_CENTRE];
    EXPECT_NEAR(pxInner->m_vNormal.x, vSlope.x, 1e-4f);
    EXPECT_NEAR(pxInner->m_vNormal.y, vSlope.y, 1e-4f);
    EXPECT_NEAR(pxInner->m_vNormal.z, 0.0f, 1e-4f);
    EXPECT_EQ(pxInner->m_iNormalStamp, static_cast<INT>(VZ_GameClock::GetFrameCount()));

    // Flatten: in the same frame the normals stay; the next frame recomputes them.
    pxRoot->SetAllHeights(0.0f);
    // The old sloped normal is saved to show that the unforced refresh leaves it alone even though
    // the ground is now flat.
    const VZ_Vector3 vBefore = pxInner->m_vNormal;
    pxRoot->RefreshNormals(kEverything, false);
    EXPECT_EQ(pxInner->m_vNormal, vBefore);
    // Moves the frame count on, which makes the stamps out of date.
    VZ_GameClock::Advance(0.01f);
    pxRoot->RefreshNormals(kEverything, false);
    EXPECT_EQ(pxInner->m_vNormal, VZ_Vector3(0, 1, 0));
    // Forced, they are recomputed within the frame.
    VZ_QTNode* pxBump = pxRoot->FindLeaf(30, 30);
    pxBump->m_apxVertices[VZ_QT_CENTRE]->m_vPosition.y = 4.0f;
    // Still the frame of the last refresh, so the new bump goes unnoticed until the forced pass.
    pxRoot->RefreshNormals(kEverything, false);
    EXPECT_EQ(pxBump->m_apxVertices[VZ_QT_NE]->m_vNormal, VZ_Vector3(0, 1, 0));
    pxRoot->RefreshNormals(kEverything, true);
    EXPECT_GT(pxBump->m_apxVertices[VZ_QT_NE]->m_vNormal.x, 0.01f);  // tilted away from the bump
    Free(pxRoot);
}
// The forced pass computes each vertex once and keeps the bits of computing every node's
// vertices, children first (the last computation stands): over uneven ground with leaves of
// several sizes, whose edge points are sampled from either side, and down to cells narrower
// than the 1 cm sampling step (samples then land on cell edges, or beyond the next cell).
TEST_F(SplitTest, ForcedNormalsKeepTheBitsOfEveryNodeComputingItsOwn)
{
    struct Case {
        const char* pszName;
        std::vector<std::array<float, 3>> xSplits;  // x, z, level
    };
    // Level n of this 128-metre root is 128 / 2^n wide: level 6 gives 2 metres, while levels 12,
    // 13 and 14 give about 3.1, 1.6 and 0.8 centimetres.
    const Case axCases[] = {
        {"mixed sizes", {{-20.0f, 13.0f, 6}, {31.9f, -0.1f, 5}, {0.0f, 0.0f, 4}}},
        {"under a centimetre", {{0.0f, 0.0f, 14}, {-16.0f, 16.0f, 13}, {7.3f, -5.1f, 12}}},
    };
    for (const Case& c : axCases) {
        SCOPED_TRACE(c.pszName);
        VZ_QTNode* pxRoot = MakeLeafRoot(64.0f);
        SplitUniform(pxRoot, 2);
        for (const auto& afSplit : c.xSplits)
            pxRoot->SplitAtPointToLevel(afSplit[0], afSplit[1], static_cast<int>(afSplit[2]));
        // A shared vertex is visited several times but gets the same height each time, because the
        // formula reads x and z and not y. The fast last term has a period of about 7 millimetres,
        // so even the smallest cells are uneven.
        ForEachNode(pxRoot, [](VZ_QTNode* pxNode) {
            for (VZ_QTVertex* pxVertex : pxNode->m_apxVertices) {
                const VZ_Vector3& p = pxVertex->m_vPosition;
                pxVertex->m_vPosition.y = 3.0f * std::sin(p.x * 0.37f) + 2.0f * std::cos(p.z * 0.53f + p.x * 0.11f) +
                                          0.2f * std::sin(p.x * 900.0f);
            }
        });
        pxRoot->RecomputeHeights();
        // The reference result: each node computes all five of its vertices after its children
        // have, so a shared vertex ends with the value from the last node that wrote it.
        std::function<void(VZ_QTNode*)> fnEveryNode = [&](VZ_QTNode* pxNode) {
            if (pxNode->HasChildren())
                for (VZ_QTNode* pxChild : pxNode->m_apxChildren) fnEveryNode(pxChild);
            for (int iSlot = 0; iSlot < 5; ++iSlot) pxNode->ComputeVertexNormal(iSlot);
        };
        fnEveryNode(pxRoot);
        std::map<const VZ_QTVertex*, VZ_Vector3> xExpected;
        ForEachNode(pxRoot, [&](VZ_QTNode* pxNode) {
            for (VZ_QTVertex* pxVertex : pxNode->m_apxVertices) {
                // Saves the normal and resets it on the first visit. A later visit finds the reset
                // value, but emplace refuses the duplicate key, so the saved one stands.
                if (xExpected.emplace(pxVertex, pxVertex->m_vNormal).second)
                    pxVertex->m_vNormal = VZ_Vector3(0.0f, 1.0f, 0.0f);
            }
        });
        ASSERT_GT(xExpected.size(), 200u);
        // In place, and on a thread of its own as a course load runs it.
        for (bool bOnThread : {false, true}) {
            SCOPED_TRACE(bOnThread ? "on a thread" : "in place");
            // Up normals and a stamp of -1 make a vertex that the pass leaves out show up in the
            // checks below.
            for (auto& [pxVertex, vNormal] : xExpected) {
                const_cast<VZ_QTVertex*>(pxVertex)->m_vNormal = VZ_Vector3(0.0f, 1.0f, 0.0f);
                const_cast<VZ_QTVertex*>(pxVertex)->m_iNormalStamp = -1;
            }
            if (bOnThread) {
                VZ_QTNormalsJob xJob;
                xJob.Start(pxRoot);
                // The results may only be read once the thread has finished.
                xJob.Wait();
            } else pxRoot->RefreshNormals(kEverything, true);
            int iTilted = 0;
            int iWrong = 0;
            for (const auto& [pxVertex, vNormal] : xExpected) {
                // Compares bits rather than values, so 0 and -0 count as different. The mismatch
                // test comes first, so iWrong counts them all while only the first five are
                // printed.
                if (std::memcmp(&pxVertex->m_vNormal, &vNormal, sizeof(VZ_Vector3)) != 0 && ++iWrong <= 5)
                    ADD_FAILURE() << "normal differs at " << pxVertex->m_vPosition.x << ", " << pxVertex->m_vPosition.z;
                EXPECT_EQ(pxVertex->m_wFlags & VZ_QTV_NORMAL_DONE, 0);
                EXPECT_EQ(pxVertex->m_iNormalStamp, static_cast<INT>(VZ_GameClock::GetFrameCount()));
                iTilted += vNormal.y < 0.999f ? 1 : 0;
            }
            EXPECT_EQ(iWrong, 0);
            // The vertices were reset to point straight up, so a pass that did nothing would still
            // match wherever the expected normal is up. Requiring more than 100 tilted by over
            // about 2.5 degrees rules that out.
            EXPECT_GT(iTilted, 100);
        }
        Free(pxRoot);
    }
}
}  // namespace
}  // namespace VZR

namespace VZR {
// SplitTest and the helpers come from the unnamed namespace above, whose names stay visible in the
// rest of VZR within this source file.
TEST_F(SplitTest, RefineUnderBoxSplitsOnlyTheCellsUnderTheBox)
{
    // A box inside one 16-metre cell, away from every vertex, still gets 2-metre cells; cells
    // well away from it stay coarse.
    VZ_QTNode* pxRoot = MakeLeafRoot(64.0f);
    // Three rounds take the cells from 128 to 16 metres. The leaves are gathered first because
    // splitting during the walk would change the tree being walked; with all of them at one level,
    // no split forces a neighbour.
    for (int i = 0; i < 3; ++i) {
        std::vector<VZ_QTNode*> xLeaves;
        ForEachNode(pxRoot, [&](VZ_QTNode* p) {
            if (!p->HasChildren()) xLeaves.push_back(p);
        });
        for (VZ_QTNode* p : xLeaves) ASSERT_TRUE(p->Split());
    }
    const VZ_AABB xBox(VZ_Vector3(3.0f, -5.0f, 3.0f), VZ_Vector3(6.0f, 5.0f, 5.0f));
    ASSERT_TRUE(pxRoot->RefineUnderBox(xBox, 2.0f));
    EXPECT_EQ(CheckTree(pxRoot), "");
    ForEachNode(pxRoot, [&](VZ_QTNode* p) {
        if (p->HasChildren()) return;
        const VZ_Vector3& a = p->Corner(VZ_QT_NW);
        const VZ_Vector3& b = p->Corner(VZ_QT_SE);
        // The SE corner has the larger x but the smaller z, hence max and min on z only. Touching
        // counts as meeting: the cell from x = 6 to 8 must be fine too.
        const bool bMeets = b.x >= 3.0f && a.x <= 6.0f && std::max(a.z, b.z) >= 3.0f && std::min(a.z, b.z) <= 5.0f;
        if (bMeets) {
            EXPECT_LE(p->GetWidth(), 2.0f);
        }
        // Checked only well away from the box, since the one-level rule may also split cells
        // around it.
        if (a.x > 40.0f || b.x < -40.0f) {
            EXPECT_EQ(p->GetWidth(), 16.0f);
        }
    });
    // Exactly 2 metres: 16 is halved three times and no further.
    EXPECT_EQ(pxRoot->FindContainingLeaf(4.5f, 4.0f)->GetWidth(), 2.0f);
    // Already fine enough: nothing changes.
    const int iNodes = LiveCount(QTNodePool());
    // Success is also the answer when there is nothing left to split.
    ASSERT_TRUE(pxRoot->RefineUnderBox(xBox, 2.0f));
    EXPECT_EQ(LiveCount(QTNodePool()), iNodes);
    Free(pxRoot);
}
}  // namespace VZR
