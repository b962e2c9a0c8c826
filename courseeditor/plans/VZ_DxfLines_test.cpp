#include "courseeditor/plans/VZ_DxfLines.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "course/VZ_Course2.h"
#include "course/VZ_GolfTemplate.h"
#include "features/VZ_AreaMeshBuilder.h"
#include "features/VZ_Line.h"
#include "editor/dxf/VZ_DXF_TestSupport.h"
#include "foundation/VZ_EntityDestroyCallbacks.h"
#include "render/VZ_RenderTestSupport.h"

namespace VZR {
namespace {

// A drawing of two layers: on FAIRWAY a polyline whose ends lie 4 units apart (wound one way or
// the other), a polyline of two equal points, a circle and a point; on OTHER a line and an
// INSERT of a block holding a line on FAIRWAY.
std::string Routing(bool bClockwise)
{
    DXFTest::DrawingWriter w;
    w.Header(-100, -100, 0, 100, 100, 0).Layers({"FAIRWAY", "OTHER"});
    w.BeginSection("BLOCKS").Group(0, "BLOCK").Group(2, "MARK").Point(10, 0, 0, 0);
    w.Line("FAIRWAY", 0, 0, 0, 10, 0, 0).Group(0, "ENDBLK").EndSection();
    w.BeginSection("ENTITIES");
    const std::vector<double> xRound = {0, 0, 40, 0, 40, 30, 0, 30, 0, 4};
    const std::vector<double> xBack = {0, 4, 0, 30, 40, 30, 40, 0, 0, 0};
    w.Polyline("FAIRWAY", bClockwise ? xBack : xRound, false);
    w.Polyline("FAIRWAY", {5, 5, 5, 5}, false);
    w.Circle("FAIRWAY", 60, 60, 10);
    w.Group(0, "POINT").Group(8, "FAIRWAY").Point(10, 1, 1, 0);
    w.Line("OTHER", 0, 0, 0, 50, 50, 0);
    w.Group(0, "INSERT").Group(8, "OTHER").Group(2, "MARK").Point(10, -50, -50, 0);
    return w.EndSection().EndOfFile().Text();
}

class DxfLines : public DXFTest::DrawingFileTest {
protected:
    void SetUp() override
    {
        DXFTest::DrawingFileTest::SetUp();
        m_xRendering.SetUp();
        CreateEntityDestroyCallbacks();
    }
    void TearDown() override
    {
        m_pxCourse.reset();
        FreeEntityDestroyCallbacks();
        m_xRendering.TearDown();
        DXFTest::DrawingFileTest::TearDown();
    }
    struct Rendering : RenderTest::RenderingFixture {
        void SetUp() override { SetUpModule(false, 64, 64); }
        void TearDown() override { RenderTest::RenderingFixture::TearDown(); }
        void TestBody() override {}
    } m_xRendering;
    std::unique_ptr<VZ_Course2> m_pxCourse = std::make_unique<VZ_Course2>();
    VZ_GolfTemplate m_xTemplate;
};

TEST_F(DxfLines, TheChosenLayersShapesBecomeLinesOfTheirKind)
{
    // What each closing distance makes, in drawing order: the polyline (closed border of all its
    // points but the last, or an open band), the circle's area, the block's line as a band.
    const struct {
        float fClosing;
        bool bClockwise;
        bool bFirstClosed;
    } axCases[] = {{5.0f, false, true}, {5.0f, true, true}, {3.0f, false, false}};
    for (const auto& c : axCases) {
        SCOPED_TRACE(c.fClosing);
        SCOPED_TRACE(c.bClockwise);
        auto pxDrawing = Import(Routing(c.bClockwise));
        pxDrawing->m_fClosingDistance = c.fClosing;
        pxDrawing->m_fPointSpacing = 5.0f;
        pxDrawing->m_fOffsetX = 500.0f;  // moves the overlay, never the lines
        const std::vector<VZ_Line*> xMade =
            MakeLinesFromLayer(*m_pxCourse, *pxDrawing, &m_xTemplate, Layer(*pxDrawing, "FAIRWAY"));
        ASSERT_EQ(xMade.size(), 3u);
        EXPECT_EQ(m_pxCourse->GetLines().size(), 3u);
        EXPECT_EQ(xMade[0]->m_iFilled, 1);
        EXPECT_TRUE(xMade[1]->ContainsPoint(60, 60));
        for (VZ_Line* pxLine : xMade) {
            EXPECT_EQ(pxLine->GetTemplate(), &m_xTemplate);
            EXPECT_EQ(pxLine->GetWinding(), 1);
        }
        // A closed border holds the middle of the polyline; the thin band along it does not.
        EXPECT_EQ(xMade[0]->ContainsPoint(20, 15), c.bFirstClosed);
        // The block's line on FAIRWAY, placed by its INSERT on OTHER.
        VZ_AABB xBox;
        xMade[2]->GetPointBounds(xBox);
        EXPECT_NEAR(xBox.m_vMin.x, -50.0f, 1.5f);
        EXPECT_NEAR(xBox.m_vMin.z, -50.0f, 1.5f);
        EXPECT_NEAR(xBox.m_vMax.x, -40.0f, 1.5f);
        m_pxCourse = std::make_unique<VZ_Course2>();
    }
}

// A block that inserts another: the inner block's line is made too, placed by the inner INSERT's
// own position only (the outer INSERT's position is not added).
TEST_F(DxfLines, BlocksWithinBlocksMakeTheirLines)
{
    DXFTest::DrawingWriter w;
    w.Header(-100, -100, 0, 100, 100, 0).Layers({"FAIRWAY", "OTHER"});
    w.BeginSection("BLOCKS").Group(0, "BLOCK").Group(2, "INNER").Point(10, 0, 0, 0);
    w.Line("FAIRWAY", 0, 0, 0, 10, 0, 0).Group(0, "ENDBLK");
    w.Group(0, "BLOCK").Group(2, "OUTER").Point(10, 0, 0, 0);
    w.Group(0, "INSERT").Group(8, "OTHER").Group(2, "INNER").Point(10, 5, 0, 0).Group(0, "ENDBLK").EndSection();
    w.BeginSection("ENTITIES").Group(0, "INSERT").Group(8, "OTHER").Group(2, "OUTER").Point(10, -50, -50, 0);
    auto pxDrawing = Import(w.EndSection().EndOfFile().Text());
    const std::vector<VZ_Line*> xMade =
        MakeLinesFromLayer(*m_pxCourse, *pxDrawing, &m_xTemplate, Layer(*pxDrawing, "FAIRWAY"));
    ASSERT_EQ(xMade.size(), 1u);
    VZ_AABB xBox;
    xMade[0]->GetPointBounds(xBox);
    EXPECT_NEAR(xBox.m_vMin.x, 5.0f, 1.5f);
    EXPECT_NEAR(xBox.m_vMax.x, 15.0f, 1.5f);
    EXPECT_NEAR(xBox.m_vMin.z, 0.0f, 1.5f);
}

// Imported lines are areas of the course like the ones the user draws: painted and meshed,
// and picked by their body when the editor skips locked and helper lines.
TEST_F(DxfLines, ImportedLinesArePaintedAreasTheEditorPicks)
{
    auto pxDrawing = Import(Routing(false));
    pxDrawing->m_fClosingDistance = 5.0f;
    pxDrawing->m_fPointSpacing = 5.0f;
    const std::vector<VZ_Line*> xMade =
        MakeLinesFromLayer(*m_pxCourse, *pxDrawing, &m_xTemplate, Layer(*pxDrawing, "FAIRWAY"));
    ASSERT_EQ(xMade.size(), 3u);
    for (VZ_Line* pxLine : xMade) EXPECT_EQ(pxLine->m_iRole, LINE_ROLE_DERIVED_SHAPE);

    std::vector<VZ_AreaPolygon> xAreas;
    m_pxCourse->CollectAreaPolygons(xAreas);
    std::vector<const VZ_Entity*> xOwners;
    for (const VZ_AreaPolygon& xArea : xAreas) xOwners.push_back(xArea.pxOwner);
    for (VZ_Line* pxLine : xMade) EXPECT_NE(std::find(xOwners.begin(), xOwners.end(), pxLine), xOwners.end());

    // Straight down onto the middle of the circle's area and of the closed border.
    const struct {
        float x, z;
        size_t uLine;
    } axPicks[] = {{60.0f, 60.0f, 1}, {20.0f, 15.0f, 0}};
    for (const auto& p : axPicks) {
        float t = 1e30f;
        EXPECT_EQ(m_pxCourse->RayIntersect({p.x, 50.0f, p.z}, {0.0f, -1.0f, 0.0f}, &t, 1), xMade[p.uLine]) << p.x;
    }
}

TEST_F(DxfLines, NoLayerOrNoTemplateMakesNothing)
{
    auto pxDrawing = Import(Routing(false));
    EXPECT_TRUE(MakeLinesFromLayer(*m_pxCourse, *pxDrawing, &m_xTemplate, nullptr).empty());
    EXPECT_TRUE(MakeLinesFromLayer(*m_pxCourse, *pxDrawing, nullptr, Layer(*pxDrawing, "FAIRWAY")).empty());
    EXPECT_TRUE(m_pxCourse->GetLines().empty());
}
}  // namespace
}  // namespace VZR
