// The terrain tests' fixture: every test must give back every node and vertex it took.
#pragma once

#include <gtest/gtest.h>

#include "terrain/VZ_QTTestSupport.h"

namespace VZR::QTTest {
class TreeTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_iNodes = LiveCount(QTNodePool());
        m_iVertices = LiveCount(QTVertexPool());
    }
    void TearDown() override
    {
        EXPECT_EQ(LiveCount(QTNodePool()), m_iNodes) << "nodes left behind";
        EXPECT_EQ(LiveCount(QTVertexPool()), m_iVertices) << "vertices left behind";
    }
    static void Free(VZ_QTNode* pxRoot) { VZ_TerrainSection::FreeTree(pxRoot); }
    // Splits every leaf until the tree is iLevels deep everywhere.
    static void SplitUniform(VZ_QTNode* pxNode, int iLevels)
    {
        if (pxNode->m_sLevel >= iLevels) return;
        ASSERT_TRUE(pxNode->Split());
        for (VZ_QTNode* pxChild : pxNode->m_apxChildren) SplitUniform(pxChild, iLevels);
    }

    int m_iNodes = 0;
    int m_iVertices = 0;
};
}  // namespace VZR::QTTest
