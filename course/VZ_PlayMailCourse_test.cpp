/*
 * Exercises the bounds and crop steps on small courses built in memory. The fixture starts each
 * test with an empty course, and its helpers add areas and look lines or entities up by address.
 * The tests place objects on both sides of a known box, crop, and check which survive. A pointer
 * to a cropped object dangles afterwards, so it may only be compared.
 */
#include "course/VZ_PlayMailCourse.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <utility>
#include <vector>

#include "course/VZ_CourseTestSupport.h"
#include "features/VZ_Border.h"
#include "features/VZ_Hybrid.h"
#include "features/VZ_PlacedEntity.h"
#include "foundation/VZ_HookRecords.h"
#include "foundation/VZ_SoundManager.h"
#include "foundation/VZ_SoundTestSupport.h"
#include "platform/VZPlatformText.h"

using namespace VZR;
using namespace VZR::CourseTest;

namespace {
class PlayMailCourse : public ::testing::Test, public CourseFixture {
protected:
    void SetUp() override
    {
        course.Reset();
        // Also supplies the boundary line that the crop reshapes and that CropLines expects at the
        // front of the list.
        course.CreateEmpty();
    }

    // Builds a closed, filled area at height 0 between two opposite corners. The constructor gets
    // the registry, and AddEntity then puts the line in the course's list. The returned pointer is
    // borrowed: the crop may delete the line.
    VZ_Hybrid* AddArea(float x0, float z0, float x1, float z1, UINT points = 4)
    {
        VZ_HybridParams params;
        params.m_uControlPointCount = points;
        params.m_vCornerA = {x0, 0.0f, z0};
        params.m_vCornerB = {x1, 0.0f, z1};
        params.m_dwFlags = HYBRID_MAKE_CORNERS;
        params.m_iClosed = 1;
        params.m_iFilled = 1;
        params.m_iCanAddRemove = 1;
        auto* line = new VZ_Hybrid(course.GetRegistry(), params);
        course.AddEntity(line);
        return line;
    }

    // Looks for the address without reading through it, so it can be asked about a line the crop
    // has deleted.
    bool HasLine(const VZ_Line* line) const
    {
        const auto& lines = course.GetLines();
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    }

    // The same address search, but in the registry, where placed entities are found.
    bool HasEntity(const VZ_Entity* entity)
    {
        const auto& all = course.GetRegistry()->GetEntities();
        return std::find(all.begin(), all.end(), entity) != all.end();
    }

    VZ_Course2 course;
};
}  // namespace

TEST_F(PlayMailCourse, BoundsAreTheFocusBandsBoxAndNeedPinsAndTees)
{
    VZ_Line* tee = AddArea(-1.0f, -1.0f, 1.0f, 1.0f, 4);
    VZ_Hole* hole = course.AddHole(1);
    hole->AddTee(tee);

    VZ_AABB box;
    // Both failing calls must leave the box empty, because the same box is passed to the
    // successful call below and would otherwise start from stale limits.
    EXPECT_FALSE(PlayMailCourseBounds(course, box, 1)) << "a hole without pins has no bounds";
    EXPECT_FALSE(PlayMailCourseBounds(course, box, 7)) << "no such hole";

    hole->AddPin({0.0f, 0.0f, 300.0f});
    hole->m_iCurrentPin = 0;
    ASSERT_TRUE(PlayMailCourseBounds(course, box, 1));
    VZ_AABB band;
    // The temporary band lives until the end of this statement, long enough for its bounds to be
    // copied out.
    hole->BuildFocusArea(0)->GetPointBounds(band);
    EXPECT_EQ(box.m_vMin.x, band.m_vMin.x);
    EXPECT_EQ(box.m_vMax.z, band.m_vMax.z);
    EXPECT_LT(box.m_vMin.x, -50.0f);  // at least 2.5 x the 20 m floor to either side
    EXPECT_GT(box.m_vMax.x, 50.0f);
    // The box has to reach past both ends of the hole, the tee at z = 0 and the pin at z = 300.
    EXPECT_LT(box.m_vMin.z, 0.0f);
    EXPECT_GT(box.m_vMax.z, 300.0f);
}

TEST_F(PlayMailCourse, CropLeavesOneHoleInsideTheBox)
{
    // 100 wide in x and 340 long in z. The y range plays no part in what is kept.
    const VZ_AABB box({-50.0f, -100.0f, -20.0f}, {50.0f, 100.0f, 320.0f});

    VZ_Line* tee = AddArea(-1.0f, -1.0f, 1.0f, 1.0f, 4);
    // Its largest x is -390, well below the box's -50, so both the line and the hole's tee record
    // must go.
    VZ_Line* farTee = AddArea(-400.0f, 0.0f, -390.0f, 10.0f, 4);
    VZ_Hole* hole = course.AddHole(1);
    hole->AddTee(tee);
    hole->AddTee(farTee);
    hole->AddPin({0.0f, 0.0f, 300.0f});
    // x = 300 lies beyond the limit of 50, so only the first pin survives.
    hole->AddPin({300.0f, 0.0f, 300.0f});
    hole->AddShotMarker({0.0f, 0.0f, 150.0f});
    hole->AddShotMarker({-200.0f, 0.0f, 150.0f});
    VZ_Hole* other = course.AddHole(2);
    other->AddTee(AddArea(600.0f, 0.0f, 610.0f, 10.0f, 4));

    // Crossing the west edge at x = -50: four corners and a point in the east side's middle,
    // the three at x = 20 stay; four corners, the two at x = 40 stay and the line goes with
    // its border.
    VZ_Hybrid* keeps = AddArea(-200.0f, 100.0f, 20.0f, 150.0f);
    // The extra point raises the number inside from two to three, just over the limit at which
    // CropLines drops a hybrid.
    keeps->InsertControlPointAfter(keeps->ControlPointAt(2), {20.0f, 0.0f, 125.0f});
    keeps->Rebuild(1);
    VZ_Hybrid* thin = AddArea(-200.0f, 200.0f, 40.0f, 250.0f, 4);
    auto* keptBorder = new VZ_Border(course.GetRegistry(), keeps, 2.0f);
    course.AddEntity(keptBorder);
    // This border's source loses two of its four points and is deleted, so the border has to be
    // dropped without its source being read.
    auto* lostBorder = new VZ_Border(course.GetRegistry(), thin, 2.0f);
    course.AddEntity(lostBorder);
    // Its z range of 100 to 200 fits the box, but its largest x of -300 does not; failing on one
    // axis is enough.
    VZ_Line* outside = AddArea(-400.0f, 100.0f, -300.0f, 200.0f);

    auto* nearTree = new VZ_PlacedEntity(course.GetRegistry(), {10.0f, 0.0f, 50.0f});
    auto* farTree = new VZ_PlacedEntity(course.GetRegistry(), {-300.0f, 0.0f, 50.0f});

    PlayMailCropCourse(course, 1, box);

    const VZ_AABB boundary = course.GetBoundary()->GetOwnBounds();
    EXPECT_FLOAT_EQ(boundary.m_vMin.x, -50.0f);
    EXPECT_FLOAT_EQ(boundary.m_vMax.x, 50.0f);
    EXPECT_FLOAT_EQ(boundary.m_vMin.z, -20.0f);
    EXPECT_FLOAT_EQ(boundary.m_vMax.z, 320.0f);
    // The course's own bounds must follow the new boundary, not just the boundary line itself.
    EXPECT_FLOAT_EQ(course.GetOwnBounds().m_vMax.z, 320.0f);

    ASSERT_EQ(course.GetHoles().size(), 1u);
    EXPECT_EQ(course.GetHoles()[0]->m_iNumber, 1);
    ASSERT_EQ(hole->m_xTees.size(), 1u) << "the tee box outside went with its tee";
    EXPECT_EQ(hole->m_xTees[0].pxTeeBox, tee);
    ASSERT_EQ(hole->m_xPins.size(), 1u);
    EXPECT_FLOAT_EQ(hole->m_xPins[0].vPosition.x, 0.0f);
    ASSERT_EQ(hole->m_xShotMarkers.size(), 1u);
    EXPECT_FLOAT_EQ(hole->m_xShotMarkers[0].vPosition.x, 0.0f);

    EXPECT_TRUE(HasLine(tee));
    EXPECT_FALSE(HasLine(farTee));
    EXPECT_FALSE(HasLine(outside));
    ASSERT_TRUE(HasLine(keeps));
    EXPECT_EQ(keeps->GetControlPointCount(), 3u);
    // Only the points on the east side are left: the crop removes control points outside and adds
    // none where the line crossed the edge.
    for (UINT i = 0; i < keeps->GetControlPointCount(); ++i)
        EXPECT_FLOAT_EQ(keeps->ControlPointAt(i)->GetPosition().x, 20.0f);
    EXPECT_TRUE(HasLine(keptBorder));
    EXPECT_FALSE(HasLine(thin));
    EXPECT_FALSE(HasLine(lostBorder));

    EXPECT_TRUE(HasEntity(nearTree));
    EXPECT_FALSE(HasEntity(farTree));
}

// The stored trees and grass trees outside the box go with the crop, the tree engine drops the
// models left unused, and the sound manager frees the sounds nobody holds; the course's ambient
// sounds belong to no place and travel whole.
TEST_F(PlayMailCourse, CropTakesTheTreesOutsideAndPurgesUnusedTreeModelsAndSounds)
{
    const VZ_AABB box({-50.0f, -100.0f, -20.0f}, {50.0f, 100.0f, 320.0f});
    VZ_Hole* hole = course.AddHole(1);
    hole->AddTee(AddArea(-1.0f, -1.0f, 1.0f, 1.0f, 4));
    hole->AddPin({0.0f, 0.0f, 300.0f});
    // Starts from a default record, so fields not set here, height among them, keep their default
    // values.
    const auto Tree = [](const char16_t* model, float x, float z) {
        PlacedTreePayload tree = VZ_PlacedTreeRecord().m_xData;
        Platform::WideCopy(tree.acModel, 260, model);
        tree.afPosition[0] = x;
        tree.afPosition[2] = z;
        return tree;
    };
    // The first and third trees are inside, the third by one unit on each axis (49 < 50, 319 <
    // 320). The second fails on x = -300 and the fourth on z = 321, one past the limit.
    course.m_xTrees = {Tree(u"Trees\\OAK.VZM", 10.0f, 50.0f), Tree(u"Trees\\PINE.VZM", -300.0f, 50.0f),
                       Tree(u"Trees\\OAK.VZM", 49.0f, 319.0f), Tree(u"Trees\\OAK.VZM", 0.0f, 321.0f)};
    course.m_xGrassTrees = {Tree(u"Trees\\BUSH.VZM", 60.0f, 0.0f), Tree(u"Trees\\BUSH.VZM", -5.0f, 5.0f)};
    const INT ambient = course.m_xSettings.m_xData.iAmbientCount;
    // Must be above zero, or the comparison at the end would prove nothing.
    ASSERT_GT(ambient, 0);

    const std::filesystem::path sounds = SoundTest::MakeTempFolder();
    const std::vector<BYTE> beep = SoundTest::MonoWave(SoundTest::Square(11025, 0.1f, 400.0f, 4000), 11025);
    ASSERT_TRUE(SoundTest::WriteBytes(sounds / "HELD.WAV", beep));
    ASSERT_TRUE(SoundTest::WriteBytes(sounds / "DROPPED.WAV", beep));
    {
        // Scoped so that the manager is gone before the folder with its files is removed.
        VZ_SoundManager manager;
        manager.Initialise(nullptr, SoundTest::Wide(sounds).c_str());
        ASSERT_TRUE(manager.IsReady());
        VZ_SoundWrapper* held = manager.LoadFromFolder(u"HELD.WAV", 0, nullptr, 1);
        VZ_SoundWrapper* dropped = manager.LoadFromFolder(u"DROPPED.WAV", 0, nullptr, 1);
        ASSERT_NE(held, nullptr);
        ASSERT_NE(dropped, nullptr);
        // Gives up the only reference, leaving the sound for the purge; the pointer is not used
        // again.
        dropped->ReleaseReference();

        // Static, because the hook is a lambda without captures and could not reach an ordinary
        // local variable.
        static int purges = 0;
        {
            const VZ_ScopedHook treeHooks(&VZ_Course2::GetTreeResourceHooks, &VZ_Course2::SetTreeResourceHooks,
                                          TreeResourceHooks{.purgeUnusedModels = [] { ++purges; }});
            PlayMailCropCourse(course, 1, box);
        }
        EXPECT_EQ(purges, 1);

        EXPECT_EQ(manager.GetSoundCount(), 1u);
        // Loading the same name again returns the same object and takes another reference, hence
        // the two releases that follow.
        EXPECT_EQ(manager.LoadFromFolder(u"HELD.WAV", 0, nullptr, 1), held);  // the same sound, still loaded
        held->ReleaseReference();
        held->ReleaseReference();
        manager.Shutdown();
    }
    std::filesystem::remove_all(sounds);

    std::vector<std::pair<float, float>> trees, grass;
    for (const PlacedTreePayload& t : course.m_xTrees) trees.push_back({t.afPosition[0], t.afPosition[2]});
    for (const PlacedTreePayload& t : course.m_xGrassTrees) grass.push_back({t.afPosition[0], t.afPosition[2]});
    // The order can be compared as well, since std::erase_if keeps the remaining elements in
    // sequence.
    EXPECT_EQ(trees, (std::vector<std::pair<float, float>>{{10.0f, 50.0f}, {49.0f, 319.0f}}));
    EXPECT_EQ(grass, (std::vector<std::pair<float, float>>{{-5.0f, 5.0f}}));
    EXPECT_EQ(course.m_xSettings.m_xData.iAmbientCount, ambient);
}
