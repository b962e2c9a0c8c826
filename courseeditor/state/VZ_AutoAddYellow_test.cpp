/*
 * Checks that a yellow spline is made from the red one only when the flag is set and the question
 * is answered, and that Undo and Redo treat it properly. The fixture builds a small sloping
 * terrain tree, a height layer with one red spline, and an undo stack that starts empty. One test
 * calls AddYellowAround directly for several answers; the other lets the layer call it as the
 * follow-up to a new red spline.
 */
#include "courseeditor/state/VZ_AutoAddYellow.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "features/VZ_HybridHeightSplineFactory.h"
#include "courseeditor/state/VZ_EditorContext.h"
#include "courseeditor/undo/UndoActionsHeight.h"
#include "courseeditor/undo/VZ_UndoStack.h"
#include "terrain/VZ_HeightLayer.h"
#include "terrain/VZ_TerrainSection.h"

namespace VZR {
namespace {
// Splits down to the given level everywhere, and stops early in a branch where Split fails.
void SplitTo(VZ_QTNode* pxNode, int iLevel)
{
    if (pxNode->m_sLevel >= iLevel || !pxNode->Split()) return;
    for (VZ_QTNode* pxChild : pxNode->m_apxChildren) SplitTo(pxChild, iLevel);
}

// The height depends only on a vertex's x and z, so a vertex reached through several nodes gets
// the same value each time.
void SlopeAll(VZ_QTNode* pxNode)
{
    for (VZ_QTVertex* v : pxNode->m_apxVertices) v->m_vPosition.y = 0.05f * v->m_vPosition.x + 0.02f * v->m_vPosition.z;
    if (pxNode->HasChildren())
        for (VZ_QTNode* c : pxNode->m_apxChildren) SlopeAll(c);
}

// A sloping 256-metre terrain, the red spline a square 20 m round (10, 0, -6), recorded by the
// editor's history once the test begins.
class AutoAddYellowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_pxRoot = VZ_QTNode::NewNode();
        // The four corners in order round the square, then the centre.
        const VZ_Vector3 a[5] = {{-128, 0, 128}, {128, 0, 128}, {128, 0, -128}, {-128, 0, -128}, {0, 0, 0}};
        for (int i = 0; i < 5; ++i) m_pxRoot->m_apxVertices[i] = VZ_QTNode::NewVertex(a[i]);
        SplitTo(m_pxRoot, 4);
        SlopeAll(m_pxRoot);
        // The vertices were changed directly, so the tree's stored heights are brought up to date
        // before the layer uses it.
        m_pxRoot->RecomputeHeights();
        m_xLayer.SetTerrain(m_pxRoot, VZ_AABB(VZ_Vector3(-128, -100, -128), VZ_Vector3(128, 100, 128)));
        m_xLayer.SetSplineFactory(&m_xFactory);
        // Added before the history is attached, so that the red spline is not an action the tests
        // would count.
        m_xLayer.AddSpline({{0, 0, -16}, {20, 0, -16}, {20, 0, 4}, {0, 0, 4}}, 0);
        m_xLayer.SetSplineHistory(&m_xHistory);
        m_xStack.ClearAll();
    }
    void TearDown() override
    {
        // Detached first so that emptying the slots is not recorded. The splines then go before
        // the terrain they were seated on.
        m_xLayer.SetSplineHistory(nullptr);
        m_xStack.ClearAll();
        m_xLayer.SetSpline(0, nullptr);
        m_xLayer.SetSpline(1, nullptr);
        VZ_TerrainSection::FreeTree(m_pxRoot);
    }
    size_t Actions() { return m_xStack.GetHistory(m_xStack.GetHistoryIndex()).GetList(0).size(); }

    VZ_UndoStack m_xStack;
    VZ_HybridHeightSplineFactory m_xFactory;
    VZ_QTNode* m_pxRoot = nullptr;
    VZ_HeightLayer m_xLayer;
    // Declared after the layer it points to, so it is built later and destroyed earlier.
    VZ_EditorHeightSplineHistory m_xHistory{&m_xLayer};
};

TEST_F(AutoAddYellowTest, TheTickAndTheAnswerDecideTheYellowSplineAroundTheRed)
{
    struct Case {
        DWORD dwFlags;
        float fAnswer;  // NaN: Cancel
        bool bAsked;
        float fScale;  // 0: no yellow spline
    };
    const float fCancel = std::nanf("");
    for (const Case& c : {Case{EDITOR_AUTO_ADD_YELLOW, 2.0f, true, 2.0f}, Case{0, 2.0f, false, 0.0f},
                          Case{EDITOR_AUTO_ADD_YELLOW, fCancel, true, 0.0f},
                          Case{EDITOR_AUTO_ADD_YELLOW, 50.0f, true, kYellowScaleMaximum}}) {
        SCOPED_TRACE(c.fAnswer);
        float fOffered = 0.0f;
        bool bAsked = false;
        // A second flag is set in every case, so the code must test its own bit and not the whole
        // value.
        AddYellowAround(m_xLayer, c.dwFlags | EDITOR_SHOW_OBJECTS, [&](float& fValue) {
            bAsked = true;
            fOffered = fValue;
            if (std::isnan(c.fAnswer)) return false;
            fValue = c.fAnswer;
            return true;
        });
        EXPECT_EQ(bAsked, c.bAsked);
        if (bAsked) {
            EXPECT_EQ(fOffered, kYellowScaleStart);
        }
        const VZ_HeightSpline* pxRed = m_xLayer.GetSpline(0);
        const VZ_HeightSpline* pxYellow = m_xLayer.GetSpline(1);
        ASSERT_NE(pxRed, nullptr) << "the red spline stays";
        if (c.fScale == 0.0f) {
            EXPECT_EQ(pxYellow, nullptr);
            EXPECT_EQ(Actions(), 0u) << "nothing recorded";
            continue;
        }
        ASSERT_NE(pxYellow, nullptr);
        ASSERT_EQ(pxYellow->GetControlPointCount(), pxRed->GetControlPointCount());
        for (int i = 0; i < pxRed->GetControlPointCount(); ++i) {
            const VZ_Vector3 r = pxRed->GetControlPoint(i), y = pxYellow->GetControlPoint(i);
            // The red box runs from 0 to 20 in x and from -16 to 4 in z, so its centre is (10,
            // -6). At scale 2, x = 20 goes to 30 and z = -16 to -26. Even at scale 10 the corners
            // reach only x = 110 and z = -106, still on the terrain.
            EXPECT_NEAR(y.x, 10.0f + (r.x - 10.0f) * c.fScale, 1e-4f);
            EXPECT_NEAR(y.z, -6.0f + (r.z + 6.0f) * c.fScale, 1e-4f);
            EXPECT_NEAR(y.y, m_pxRoot->GetHeight(y.x, y.z), 1e-3f) << "seated on the sloping ground";
        }
        // One action: Undo takes the yellow spline back alone, Redo returns that very spline.
        EXPECT_EQ(Actions(), 1u);
        m_xStack.Undo();
        EXPECT_EQ(m_xLayer.GetSpline(1), nullptr);
        EXPECT_EQ(m_xLayer.GetSpline(0), pxRed);
        m_xStack.Redo();
        EXPECT_EQ(m_xLayer.GetSpline(1), pxYellow);
        // The next case needs the red spline alone and an empty history.
        m_xLayer.SetSpline(1, nullptr);
        m_xStack.ClearAll();
    }
}

TEST_F(AutoAddYellowTest, ANewRedSplineReplacesTheYellowOneAndTheOldComesBackOnUndo)
{
    m_xLayer.AddSpline({{-60, 0, -60}, {60, 0, -60}, {60, 0, 60}, {-60, 0, 60}}, 1);
    VZ_HeightSpline* pxOldYellow = m_xLayer.GetSpline(1);
    // Forgets the old yellow spline's own add, so the Undo steps below concern only what follows.
    m_xStack.ClearAll();
    // The follow-up as the Height mode installs it around a drawn stroke.
    m_xLayer.SetFirstSplineFollowUp(
        [&] { AddYellowAround(m_xLayer, EDITOR_AUTO_ADD_YELLOW, [](float& f) { return (f = 3.0f), true; }); });
    m_xLayer.AddSpline({{-5, 0, -5}, {5, 0, -5}, {5, 0, 5}, {-5, 0, 5}}, 0);
    m_xLayer.SetFirstSplineFollowUp(nullptr);
    ASSERT_NE(m_xLayer.GetSpline(1), nullptr);
    EXPECT_NE(m_xLayer.GetSpline(1), pxOldYellow);
    VZ_AABB xBox;
    m_xLayer.GetSpline(1)->GetPointBounds(xBox);
    // The new red corners lie at 5, so the scaled ones lie at 15, between the two limits; the old
    // yellow corners were at 60.
    EXPECT_GT(xBox.m_vMax.x, 10.0f) << "three times as wide as the new red spline";
    EXPECT_LT(xBox.m_vMax.x, 20.0f);
    // The layer records a replacement as the old spline's deletion, then the new one's add.
    m_xStack.Undo();
    EXPECT_EQ(m_xLayer.GetSpline(1), nullptr);
    m_xStack.Undo();
    EXPECT_EQ(m_xLayer.GetSpline(1), pxOldYellow) << "the yellow spline it replaced";
}
}  // namespace
}  // namespace VZR
