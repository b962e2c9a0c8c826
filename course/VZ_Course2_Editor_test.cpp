#include <gtest/gtest.h>

#include "course/VZ_Course2.h"
#include "course/VZ_CourseTestSupport.h"
#include "course/VZ_GrassSectionIO.h"
#include "course/VZ_Hole.h"
#include "features/VZ_Hybrid.h"
#include "features/VZ_Obj3D.h"
#include "features/VZ_WaterMarker.h"
#include "terrain/VZ_HeightLayer.h"
#include "terrain/VZ_QTNode.h"
#include "foundation/VZ_EntityRegistry.h"
#include "platform/VZPlatformText.h"

#include <vector>

namespace VZR {
namespace {
class CourseEditorOpsTest : public ::testing::Test, public CourseTest::CourseFixture {
protected:
    void SetUp() override
    {
        course.CreateEmpty();
        // A raised square: 6 m inside (-50..50, -50..50).
        VZ_AABB xBox(VZ_Vector3(-50, -10, -50), VZ_Vector3(50, 10, 50));
        course.GetTerrain()->SetHeightsInLine(
            xBox, [](const VZ_Vector3& p) { return p.x > -50 && p.x < 50 && p.z > -50 && p.z < 50; }, 6.0f, 1);
    }
    VZ_Course2 course;
};

// The terrain made again over a course whose boundary grew: the heights come along, the tree
// reaches the new extent, and the height layer is moved onto the new tree (its old vertices let go).
TEST_F(CourseEditorOpsTest, RebuildKeepsHeightsAndMovesTheHeightLayer)
{
    ASSERT_FLOAT_EQ(course.GetTerrain()->GetHeight(0, 0), 6.0f);
    VZ_HeightLayer xLayer;
    VZ_AABB xBox;
    course.GetBoundary()->GetPointBounds(xBox);
    xLayer.SetTerrain(course.GetTerrain(), xBox);
    VZ_QTNode* pxOld = course.GetTerrain();
    EXPECT_TRUE(course.TerrainCoversLines());
    // The boundary stretched far to the east.
    course.GetBoundary()->ScaleAbout(3.0f, VZ_Vector3(-1000, 0, 0));
    course.GetBoundary()->Rebuild(1);
    EXPECT_FALSE(course.TerrainCoversLines()) << "the line reaches past the ground";
    ASSERT_TRUE(course.RebuildTerrain());
    EXPECT_TRUE(course.TerrainCoversLines());
    VZ_QTNode* pxNew = course.GetTerrain();
    EXPECT_NE(pxNew, pxOld);
    EXPECT_EQ(xLayer.GetTerrain(), pxNew);
    EXPECT_FLOAT_EQ(pxNew->GetHeight(0, 0), 6.0f);
    EXPECT_FLOAT_EQ(pxNew->GetHeight(200, 200), 0.0f);
    VZ_AABB xTree;
    pxNew->GetBounds(xTree);
    EXPECT_GE(xTree.m_vMax.x, 3000.0f);

    VZ_Course2 xBare;
    EXPECT_FALSE(xBare.RebuildTerrain()) << "nothing without a terrain";
}

// A grass grid stands on the ground it was read or built over: whatever makes the ground again
// lets the grass go, so the next round builds it over the new ground.
TEST_F(CourseEditorOpsTest, MakingTheGroundAgainLetsTheGrassGo)
{
    struct HeldGrass : VZ_GrassSectionIO {
        bool ReadGrassData(VZ_FileStream*, DWORD, VZ_Course2&) override { return bGrid = true; }
        bool WriteGrassData(VZ_FileStream*, VZ_Course2&) override { return true; }
        void Release() override { bGrid = false; }
        bool bGrid = true;
    };
    const struct {
        const char* pszName;
        bool (*pfnRemake)(VZ_Course2&);
    } axCases[] = {{"rebuilt", [](VZ_Course2& c) { return c.RebuildTerrain(); }},
                   {"scaled", [](VZ_Course2& c) { return c.ScaleCourse(2.0f), true; }}};
    for (const auto& c : axCases) {
        HeldGrass xGrass;
        ASSERT_EQ(TGlobal<VZ_GrassSectionIO>::Get(), &xGrass);
        ASSERT_TRUE(c.pfnRemake(course)) << c.pszName;
        EXPECT_FALSE(xGrass.bGrid) << c.pszName;
    }
}

// Scale All: lines, objects, their sizes and the holes' places scale about the origin; control
// points move once, with their lines; the ground is flat again and the water markers are gone.
TEST_F(CourseEditorOpsTest, ScaleAllScalesEverythingOnceAboutTheOrigin)
{
    const VZ_Vector3 a[4] = {{10, 0, 10}, {20, 0, 10}, {20, 0, 20}, {10, 0, 20}};
    VZ_HybridParams xParams;
    xParams.m_iClosed = xParams.m_iFilled = 1;
    auto* pxArea = new VZ_Hybrid(course.GetRegistry(), a, 4, xParams);
    course.AddEntity(pxArea);
    auto* pxObject = new VZ_Obj3D(course.GetRegistry(), VZ_Vector3(5, 1, -5), nullptr, u"Box");
    pxObject->SetScaleXYZ(1, 2, 3);
    pxObject->SetHeightOffset(0.5f);
    VZ_Hole* pxHole = course.AddHole(1);
    pxHole->AddPin({30, 0, 40});
    pxHole->AddShotMarker({-30, 0, 40});
    course.CreateWaterMarker({0, 0, 0});
    ASSERT_EQ(course.GetWaterMarkers().size(), 1u);

    course.ScaleCourse(2.0f);
    EXPECT_EQ(pxArea->GetFirstControlPoint()->GetPosition(), VZ_Vector3(20, 0, 20));
    EXPECT_EQ(pxObject->GetPosition(), VZ_Vector3(10, 2, -10));
    EXPECT_EQ(pxObject->GetScale(), VZ_Vector3(2, 4, 6));
    EXPECT_FLOAT_EQ(pxObject->GetHeightOffset(), 1.0f);
    EXPECT_EQ(pxHole->m_xPins[0].vPosition, VZ_Vector3(60, 0, 80));
    EXPECT_EQ(pxHole->m_xShotMarkers[0].vPosition, VZ_Vector3(-60, 0, 80));
    EXPECT_TRUE(course.GetWaterMarkers().empty());
    EXPECT_FLOAT_EQ(course.GetTerrain()->GetHeight(0, 0), 0.0f) << "the ground is flat again";
    VZ_AABB xBoundary;
    course.GetBoundary()->GetPointBounds(xBoundary);
    EXPECT_FLOAT_EQ(xBoundary.m_vMin.x, -2000.0f);
}

// The plan view and back lose nothing: an object keeps the height it had (even one not on the
// ground), a moved or new one stands on the ground, and a save while the course lies flat
// writes the real heights and leaves the plan flat.
TEST_F(CourseEditorOpsTest, LayingFlatAndPuttingBackKeepEveryHeightAndSavesWriteTheRealOnes)
{
    auto* pxRaised = new VZ_Obj3D(course.GetRegistry(), VZ_Vector3(0, 6.5f, 0), nullptr, u"Raised");
    auto* pxMoved = new VZ_Obj3D(course.GetRegistry(), VZ_Vector3(70, 0, 70), nullptr, u"Moved");
    auto* pxStays = new VZ_Obj3D(course.GetRegistry(), VZ_Vector3(10, 6, 10), nullptr, u"Stays");
    course.FlattenForSurfaceMode();
    ASSERT_TRUE(course.IsLaidFlat());
    for (const VZ_Obj3D* p : {pxRaised, pxMoved, pxStays}) EXPECT_EQ(p->GetPosition().y, 0.0f);
    course.FlattenForSurfaceMode();  // again: nothing changes, nothing is forgotten
    pxMoved->SetPosition(VZ_Vector3(20, 0, -20));
    auto* pxNew = new VZ_Obj3D(course.GetRegistry(), VZ_Vector3(-30, 0, 30), nullptr, u"New");

    ASSERT_TRUE(course.SaveEditorFile(WidePath("flat.VJ2").c_str()));
    EXPECT_TRUE(course.IsLaidFlat()) << "the plan stays flat after a save";
    for (const VZ_Obj3D* p : {pxRaised, pxMoved, pxStays, pxNew}) EXPECT_EQ(p->GetPosition().y, 0.0f);

    course.DrapeForHeightMode();
    EXPECT_FALSE(course.IsLaidFlat());
    const struct {
        const VZ_Obj3D* pxObject;
        VZ_Vector3 vAt;
    } axCases[] = {{pxRaised, {0, 6.5f, 0}}, {pxMoved, {20, 6, -20}}, {pxStays, {10, 6, 10}}, {pxNew, {-30, 6, 30}}};
    for (const auto& c : axCases) EXPECT_EQ(c.pxObject->GetPosition(), c.vAt) << c.vAt.x;

    VZ_Course2 xRead;
    ASSERT_EQ(xRead.LoadFile(WidePath("flat.VJ2").c_str(), COURSE_KIND_EDITOR, false), CourseLoadResult::Ok);
    VZ_EntityRegistry* pxPlaced = xRead.GetRegistry()->GetTypeRegistry(VZ_ENTITY_TYPE_PLACED, false);
    ASSERT_NE(pxPlaced, nullptr);
    ASSERT_EQ(pxPlaced->GetEntities().size(), 4u);
    for (size_t i = 0; i < 4; ++i) EXPECT_EQ(pxPlaced->GetEntities()[i]->GetPosition(), axCases[i].vAt) << i;
    course.DrapeForHeightMode();  // not flat: nothing
    EXPECT_EQ(pxRaised->GetPosition().y, 6.5f);

    // Moved away and brought back to the very place (as an Undo does): its height there again.
    course.FlattenForSurfaceMode();
    pxRaised->SetPosition(VZ_Vector3(30, 0, -30));
    course.DrapeForHeightMode();
    EXPECT_EQ(pxRaised->GetPosition().y, 6.0f);
    course.FlattenForSurfaceMode();
    pxRaised->SetPosition(VZ_Vector3(0, 0, 0));
    course.DrapeForHeightMode();
    EXPECT_EQ(pxRaised->GetPosition().y, 6.5f);
    // The ground raised under a laid-flat object carries it up by as much.
    course.FlattenForSurfaceMode();
    course.GetTerrain()->SetHeightsInLine(
        VZ_AABB(VZ_Vector3(0, -10, 0), VZ_Vector3(50, 10, 50)),
        [](const VZ_Vector3& p) { return p.x > 0 && p.x < 50 && p.z > 0 && p.z < 50; }, 9.0f, 2);
    const float fRaised = course.GetTerrain()->GetHeight(10, 10);
    ASSERT_GT(fRaised, 6.5f);
    course.DrapeForHeightMode();
    EXPECT_EQ(pxStays->GetPosition().y, fRaised);
}
}  // namespace
}  // namespace VZR

namespace VZR {
namespace {
// Every node of a tree, and each leaf's vertices (places and heights) in walk order.
struct TreeShape {
    size_t uNodes = 0;
    std::vector<float> xLeaves;
};
void AddShape(const VZ_QTNode* pxNode, TreeShape& xShape)
{
    ++xShape.uNodes;
    if (pxNode->HasChildren()) {
        for (const VZ_QTNode* pxChild : pxNode->m_apxChildren) AddShape(pxChild, xShape);
        return;
    }
    for (const VZ_QTVertex* pxVertex : pxNode->m_apxVertices)
        xShape.xLeaves.insert(xShape.xLeaves.end(),
                              {pxVertex->m_vPosition.x, pxVertex->m_vPosition.y, pxVertex->m_vPosition.z});
}

// The editor rebuilds the ground after every load and before every save: over a course whose
// extent has not changed, each rebuild gives the tree it started from, node for node and height
// for height, so a long session neither grows the tree nor moves the ground.
TEST(CourseRebuild, RebuildingTheSampleCourseAgainChangesNothing)
{
    VZ_Course2 xCourse;
    ASSERT_EQ(xCourse.LoadFile(Platform::ToUtf16(VZ_SAMPLE_COURSE).c_str(), COURSE_KIND_PUBLISHED, false),
              CourseLoadResult::Ok);
    TreeShape xLoaded;
    AddShape(xCourse.GetTerrain(), xLoaded);
    for (int i = 1; i <= 3; ++i) {
        ASSERT_TRUE(xCourse.RebuildTerrain());
        TreeShape xRebuilt;
        AddShape(xCourse.GetTerrain(), xRebuilt);
        EXPECT_EQ(xRebuilt.uNodes, xLoaded.uNodes) << "rebuild " << i;
        EXPECT_TRUE(xRebuilt.xLeaves == xLoaded.xLeaves) << "rebuild " << i;
    }
}
}  // namespace
}  // namespace VZR
