#include "foundation/VZ_ObjectPool.h"

#include <vector>

#include <gtest/gtest.h>

namespace VZR {
namespace {
struct PlainNode {
    float afPosition[3];
    int iWord;
    VZ_PoolLinks<PlainNode> m_xPoolLinks;
};

// Counts constructions and destructions, as the constructed pools' elements do work in both.
struct CountedNode {
    static inline int s_iLive = 0;
    CountedNode() { ++s_iLive; }
    ~CountedNode() { --s_iLive; }
    int iPayload = 7;
    VZ_PoolLinks<CountedNode> m_xPoolLinks;
};

TEST(VZ_ObjectPool, SecondBlockComesAndGoes)
{
    VZ_ObjectPool<PlainNode> xPool(32768);
    std::vector<PlainNode*> apxFirst;
    for (int i = 0; i < 32768; ++i) apxFirst.push_back(xPool.Take());
    EXPECT_EQ(xPool.BlockCount(), 1);
    EXPECT_EQ(xPool.Head()->m_iFreeCount, 0);

    PlainNode* pxExtra = xPool.Take();  // the 32769th
    ASSERT_NE(pxExtra, nullptr);
    EXPECT_EQ(xPool.BlockCount(), 2);
    EXPECT_EQ(pxExtra->m_xPoolLinks.m_pxBlock, xPool.Head());
    EXPECT_NE(apxFirst[0]->m_xPoolLinks.m_pxBlock, xPool.Head());

    xPool.Give(pxExtra);  // the second block is whole again: released
    EXPECT_EQ(xPool.BlockCount(), 1);
    EXPECT_EQ(xPool.Head(), apxFirst[0]->m_xPoolLinks.m_pxBlock);

    for (PlainNode* px : apxFirst) xPool.Give(px);
    EXPECT_EQ(xPool.BlockCount(), 1);  // the last block stays
    EXPECT_EQ(xPool.Head()->m_iFreeCount, 32768);
}

TEST(VZ_ObjectPool, FreeListIsLastInFirstOut)
{
    VZ_ObjectPool<PlainNode> xPool(4);
    PlainNode* a = xPool.Take();
    PlainNode* b = xPool.Take();
    EXPECT_EQ(b, a + 1);  // handed out in array order
    xPool.Give(a);
    EXPECT_EQ(xPool.Take(), a);
    xPool.Give(b);
    xPool.Give(a);
    EXPECT_EQ(xPool.Take(), a);
    EXPECT_EQ(xPool.Take(), b);
    EXPECT_EQ(xPool.Head()->m_iFreeCount, 2);
}

// Given back out of order, a block hands those out again first (last in, first out), then the
// elements never handed out in array order; once all have come back, the last block hands out
// in array order from its start, so a course cleared and loaded again lies as it is built.
TEST(VZ_ObjectPool, AWholeLastBlockIsHandedOutInArrayOrderAgain)
{
    VZ_ObjectPool<PlainNode> xPool(8);
    PlainNode* apx[4];
    for (PlainNode*& px : apx) px = xPool.Take();
    for (int i = 0; i < 4; ++i) EXPECT_EQ(apx[i], apx[0] + i);
    xPool.Give(apx[1]);
    EXPECT_EQ(xPool.Take(), apx[1]);
    EXPECT_EQ(xPool.Take(), apx[0] + 4);
    xPool.Give(apx[0] + 4);
    for (int i : {2, 0, 3, 1}) xPool.Give(apx[i]);
    EXPECT_EQ(xPool.Head()->m_iFreeCount, 8);
    for (int i = 0; i < 8; ++i) {
        PlainNode* px = xPool.Take();
        EXPECT_EQ(px, apx[0] + i);
        EXPECT_EQ(px->m_xPoolLinks.m_pxNextFree, nullptr);
        EXPECT_EQ(px->m_xPoolLinks.m_pxPrevFree, nullptr);
    }
    EXPECT_EQ(xPool.BlockCount(), 1);
    EXPECT_EQ(xPool.Head()->m_iFreeCount, 0);
}

TEST(VZ_ObjectPool, TakesFromTheNewestBlockWithRoom)
{
    VZ_ObjectPool<PlainNode> xPool(2);
    PlainNode* apx[6];
    for (PlainNode*& px : apx) px = xPool.Take();
    EXPECT_EQ(xPool.BlockCount(), 3);
    // Room in the oldest block only: it is found by walking the list.
    xPool.Give(apx[0]);
    EXPECT_EQ(xPool.Take(), apx[0]);
    // Room in the oldest and the newest: the newest gives first.
    xPool.Give(apx[1]);
    xPool.Give(apx[5]);
    EXPECT_EQ(xPool.Take(), apx[5]);
    xPool.Give(apx[5]);
    xPool.Give(apx[4]);  // the newest block is whole again
    EXPECT_EQ(xPool.BlockCount(), 2);
    xPool.Give(nullptr);
    EXPECT_EQ(xPool.BlockCount(), 2);
}

TEST(VZ_ObjectPool, ClearedTakeAndFreeAll)
{
    VZ_ObjectPool<PlainNode> xPool(3);
    PlainNode* px = xPool.Take();
    px->iWord = 99;
    px->afPosition[1] = 4.0f;
    xPool.Give(px);
    PlainNode* pxCleared = xPool.TakeCleared();
    ASSERT_EQ(pxCleared, px);
    EXPECT_EQ(pxCleared->iWord, 0);
    EXPECT_EQ(pxCleared->afPosition[1], 0.0f);
    EXPECT_EQ(pxCleared->m_xPoolLinks.m_pxNextFree, nullptr);
    EXPECT_EQ(pxCleared->m_xPoolLinks.m_pxBlock, xPool.Head());

    xPool.FreeAll();
    EXPECT_EQ(xPool.BlockCount(), 0);
    EXPECT_EQ(xPool.Head(), nullptr);
    EXPECT_NE(xPool.Take(), nullptr);  // a block is made again
    EXPECT_EQ(xPool.BlockCount(), 1);
}

TEST(VZ_ObjectPool, ConstructedElementsLiveWithTheirBlock)
{
    {
        VZ_ObjectPool<CountedNode> xPool(8);
        CountedNode* px = xPool.Take();
        EXPECT_EQ(CountedNode::s_iLive, 8);
        EXPECT_EQ(px->iPayload, 7);
        px->iPayload = 3;
        xPool.Give(px);
        EXPECT_EQ(xPool.Take()->iPayload, 3);  // kept across reuse, not rebuilt
        for (int i = 0; i < 8; ++i) xPool.Take();
        EXPECT_EQ(CountedNode::s_iLive, 16);
        xPool.FreeAll();
        EXPECT_EQ(CountedNode::s_iLive, 0);
        xPool.Take();
    }
    EXPECT_EQ(CountedNode::s_iLive, 0);  // the destructor releases what is left
}
}  // namespace
}  // namespace VZR
