/*
 * Checks which lines CollectAreaPolygons turns into painted areas, in what order and with what
 * winding. The fixture tests start from an empty course, add rectangles through AddLine and
 * compare the collected owners with the lines they kept. The last test loads the sample course
 * instead and checks the same rules without knowing its lines.
 */
#include <gtest/gtest.h>

#include "course/VZ_CourseTestSupport.h"
#include "features/VZ_AreaMeshBuilder.h"
#include "features/VZ_BlendLine.h"
#include "features/VZ_Hybrid.h"
#include "features/VZ_Line.h"

using namespace VZR;
using namespace VZR::CourseTest;

namespace {
class AreaPolygonsTest : public ::testing::Test, public CourseFixture {
protected:
    // Builds a rectangle between two opposite corners and appends it to the course, so call order
    // is line order. The course deletes its lines, so tests must not delete the result.
    VZ_Line* AddLine(float x0, float z0, float x1, float z1, INT role, INT closed = 1, bool surfaced = true)
    {
        VZ_HybridParams params;
        params.m_uControlPointCount = 8;
        params.m_vCornerA = {x0, 0.0f, z0};
        params.m_vCornerB = {x1, 0.0f, z1};
        params.m_iClosed = closed;
        params.m_iFilled = 1;
        params.m_iRole = role;
        auto* line = new VZ_Hybrid(course.GetRegistry(), params);
        if (surfaced) line->SetTemplate(&defaultTemplate);
        course.AddEntity(line);
        return line;
    }

    // As a member it is destroyed before the CourseFixture base, so whatever the fixture holds
    // outlives the lines.
    VZ_Course2 course;
};

TEST_F(AreaPolygonsTest, TakesClosedSurfacedAreasOfRolesZeroAndOneInLineOrder)
{
    course.Reset();
    course.CreateEmpty();
    // The boundary of an empty course has no template. It gets one here to count as the first
    // area; the other fixture tests leave it bare, and it drops out of their results.
    course.GetBoundary()->SetTemplate(&defaultTemplate);
    VZ_Line* fairway = AddLine(-100.0f, -20.0f, 100.0f, 20.0f, LINE_ROLE_DERIVED_SHAPE);
    // Each of the next four lines breaks one condition only: the first two the role, the third
    // being closed, the fourth having a surface. A filter that stopped working would therefore
    // raise the count.
    AddLine(-50.0f, -5.0f, -40.0f, 5.0f, LINE_ROLE_DEFAULT);                // not an area
    AddLine(-30.0f, -5.0f, -20.0f, 5.0f, LINE_ROLE_FINE_STEP);              // not an area
    AddLine(0.0f, -5.0f, 10.0f, 5.0f, LINE_ROLE_DERIVED_SHAPE, 0);          // open: no outline
    AddLine(20.0f, -5.0f, 30.0f, 5.0f, LINE_ROLE_DERIVED_SHAPE, 1, false);  // no surface
    VZ_Line* green = AddLine(60.0f, -10.0f, 80.0f, 10.0f, LINE_ROLE_DERIVED_SHAPE);
    ASSERT_NE(course.GetBoundary(), nullptr);
    ASSERT_NE(fairway->GetTemplate(), nullptr);

    std::vector<VZ_AreaPolygon> areas;
    course.CollectAreaPolygons(areas);
    // Of the boundary and the six added lines four are refused, which leaves three. The check is
    // an ASSERT because the indexing below needs them.
    ASSERT_EQ(areas.size(), 3u);
    EXPECT_EQ(areas[0].pxOwner, course.GetBoundary());
    EXPECT_EQ(areas[1].pxOwner, fairway);
    EXPECT_EQ(areas[2].pxOwner, green);
    for (const VZ_AreaPolygon& area : areas) {
        EXPECT_EQ(area.xPolygon.m_pxOwnerLine, area.pxOwner);
        EXPECT_EQ(area.xPolygon.GetVertexCount(), static_cast<VZ_Line*>(area.pxOwner)->GetPointCount());
        EXPECT_EQ(area.xPolygon.GetWinding(), 1);
        EXPECT_GT(area.xPolygon.GetArea(), 0.0f);
    }
}

// A blend line paints its source's surface: it is an area when its source has one.
TEST_F(AreaPolygonsTest, BlendLineIsAnAreaWhenItsSourceHasASurface)
{
    course.Reset();
    course.CreateEmpty();
    VZ_Line* fairway = AddLine(-100.0f, -20.0f, 100.0f, 20.0f, LINE_ROLE_DERIVED_SHAPE);
    VZ_Line* bare = AddLine(20.0f, -5.0f, 30.0f, 5.0f, LINE_ROLE_DERIVED_SHAPE, 1, false);
    auto* soft = new VZ_BlendLine(course.GetRegistry(), fairway, 3.0f);
    course.AddEntity(soft);
    auto* none = new VZ_BlendLine(course.GetRegistry(), bare, 3.0f);
    course.AddEntity(none);

    std::vector<VZ_AreaPolygon> areas;
    course.CollectAreaPolygons(areas);
    // The boundary and the bare line have no surface, and the second blend line has only the bare
    // one as its source, so two of five lines remain.
    ASSERT_EQ(areas.size(), 2u);
    EXPECT_EQ(areas[0].pxOwner, fairway);
    EXPECT_EQ(areas[1].pxOwner, soft);
}

TEST_F(AreaPolygonsTest, OutlineWoundTheOtherWayIsTurnedAndLineLeftAlone)
{
    course.Reset();
    course.CreateEmpty();
    VZ_Line* line = AddLine(-10.0f, -10.0f, 10.0f, 10.0f, LINE_ROLE_DERIVED_SHAPE);
    // The winding a new line starts with is not assumed; it is reversed only when needed, so that
    // the collector always has something to turn.
    if (line->GetWinding() != 2) line->Reverse();
    ASSERT_EQ(line->GetWinding(), 2);

    std::vector<VZ_AreaPolygon> areas;
    course.CollectAreaPolygons(areas);
    ASSERT_EQ(areas.size(), 1u);  // the boundary has no surface here
    EXPECT_EQ(areas[0].pxOwner, line);
    EXPECT_EQ(areas[0].xPolygon.GetWinding(), 1);
    // Reversing works on the polygon's own copy of the outline, so collecting must leave the
    // course's line as it was.
    EXPECT_EQ(line->GetWinding(), 2);
}
}  // namespace

namespace {
// The built-in course paints its fairways, greens, bunkers and water as role-0 areas.
TEST(AreaPolygons, SampleCourseGivesItsPaintedAreas)
{
    CourseFixture fixture;
    std::string path = VZ_SAMPLE_COURSE;
    // Swaps the last four characters, the dot and a three-letter extension, for those of the
    // editor file.
    path.replace(path.size() - 4, 4, ".VJ2");
    VZ_Course2 course;
    ASSERT_EQ(course.LoadFile(Platform::ToUtf16(path).c_str(), COURSE_KIND_EDITOR, false), CourseLoadResult::Ok)
        << "built by the vz_content target";

    std::vector<VZ_AreaPolygon> areas;
    course.CollectAreaPolygons(areas);
    ASSERT_GE(areas.size(), 3u);
    size_t next = 0;  // owners follow the course's line order
    for (const VZ_AreaPolygon& area : areas) {
        const auto* line = static_cast<const VZ_Line*>(area.pxOwner);
        EXPECT_TRUE(line->m_iRole == LINE_ROLE_DERIVED_SHAPE || line->m_iRole == LINE_ROLE_COURSE_BOUNDARY);
        EXPECT_NE(line->GetTemplate(), nullptr);
        EXPECT_EQ(area.xPolygon.GetWinding(), 1);
        while (next < course.GetLines().size() && course.GetLines()[next] != line) ++next;
        EXPECT_LT(next, course.GetLines().size());
    }
}
}  // namespace
