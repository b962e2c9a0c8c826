/*
 * Checks the marker's size rule, its picking and colours, and the round trip between records and
 * markers. Markers register with the fixture's course; those made with new are left for its Reset,
 * while others are locals that go at the end of their scope. Picking depends on the shared editor
 * switch, which is off unless a test turns it on.
 */
#include "courseeditor/holes/VZ_ShotMarker.h"

#include <gtest/gtest.h>

#include "course/VZ_Course2.h"
#include "features/VZ_PlacedServices.h"
#include "courseeditor/state/VZ_EditorTestSupport.h"
#include "foundation/VZ_Entity.h"
#include "foundation/VZ_EntityDestroyCallbacks.h"
#include "foundation/VZ_EntityRegistry.h"

namespace VZR {
namespace {
class ShotMarkerTest : public ::testing::Test {
protected:
    void SetUp() override { CreateEntityDestroyCallbacks(); }
    void TearDown() override
    {
        // The switch outlives the fixture, so it goes back to off for the next test.
        PlacedServices().m_bEditorActive = false;
        // Resetting the course destroys its entities, so the callbacks are freed only afterwards.
        m_xCourse.Reset();
        FreeEntityDestroyCallbacks();
    }
    VZ_Course2 m_xCourse;
};

TEST_F(ShotMarkerTest, SizeFollowsTheHolesLength)
{
    VZ_Hole* pxHole = m_xCourse.AddHole(1);
    pxHole->AddTee(EditorTest::AddArea(m_xCourse, -1, -1, 1, 1));
    // The tee is centred on 0, so the pin's x is the hole's length. 5 is under 10 and gives the
    // least size, 300 is over 200 and gives the greatest. 105 lies halfway between 10 and 200: 0.1
    // + 3.9 * 95 / 190 = 2.05.
    const struct {
        float fPin, fSize;
    } axCases[] = {{5, 0.1f}, {105, 2.05f}, {300, 4.0f}};
    for (const auto& c : axCases) {
        // Leaves a single pin, so the length follows this case alone.
        pxHole->m_xPins.clear();
        pxHole->AddPin({c.fPin, 0, 0});
        VZ_ShotMarker xMarker(m_xCourse.GetRegistry(), {1, 0, 0}, pxHole);
        EXPECT_NEAR(xMarker.GetScale().x, c.fSize, 1e-4f) << c.fPin;
        EXPECT_EQ(xMarker.GetType(), VZ_ENTITY_TYPE_SHOT_MARKER);
        // The box's whole edge equals the size, not twice the size.
        EXPECT_NEAR(xMarker.GetOwnBounds().m_vMax.x - xMarker.GetOwnBounds().m_vMin.x, c.fSize, 1e-4f);
    }
    // No hole, so 1 % of the radius counts: 50 gives 0.5, while 1000 would give 10 and is held at
    // 4.
    VZ_ShotMarker xLoose(m_xCourse.GetRegistry(), {0, 0, 0}, nullptr, 50.0f);
    EXPECT_FLOAT_EQ(xLoose.GetScale().x, 0.5f);
    EXPECT_FLOAT_EQ(VZ_ShotMarker(m_xCourse.GetRegistry(), {0, 0, 0}, nullptr, 1000.0f).GetScale().x, 4.0f);
}

TEST_F(ShotMarkerTest, PickedOnlyInTheEditorAndWhiteWhenSelected)
{
    auto* pxMarker = new VZ_ShotMarker(m_xCourse.GetRegistry(), {10, 0, 0}, nullptr, 100.0f);  // size 1
    float t = 0;
    // The very ray that hits below finds nothing while the editor is off.
    EXPECT_EQ(pxMarker->RayIntersect({10, 50, 0}, {0, -1, 0}, &t, 0), nullptr);
    PlacedServices().m_bEditorActive = true;
    EXPECT_EQ(pxMarker->RayIntersect({10, 50, 0}, {0, -1, 0}, &t, 0), pxMarker);
    // The ray starts 50 up and meets the top of a sphere of radius 1, hence 49.
    EXPECT_NEAR(t, 49.0f, 1e-3f);
    // Passes 2 beside the centre, outside the radius of 1.
    EXPECT_EQ(pxMarker->RayIntersect({12, 50, 0}, {0, -1, 0}, &t, 0), nullptr);
    EXPECT_EQ(m_xCourse.PickEntity({10, 50, 0}, {0, -1, 0}, 0, 0, VZ_Course2::PICK_SHOW_OBJECTS, nullptr), pxMarker);
    float afColour[4];
    // The first row sets both bits and must come out white. Red and green together are enough to
    // tell the three colours apart.
    const struct {
        DWORD dwFlags;
        float fRed, fGreen;
    } axCases[] = {{0x12, 1, 1}, {0x10, 1, 1}, {0x02, 1, 0}, {0, 0.2f, 1}};
    for (const auto& c : axCases) {
        VZ_ShotMarker::StateColour(c.dwFlags, afColour);
        EXPECT_FLOAT_EQ(afColour[0], c.fRed);
        EXPECT_FLOAT_EQ(afColour[1], c.fGreen);
    }
}

// The editor's markers stand for the records: moved ones go back into them; a deleted hole's
// markers are passed over and not made again.
TEST_F(ShotMarkerTest, MarkersAreMadeFromTheRecordsAndStoreWhereTheyWereMoved)
{
    VZ_Hole* pxOne = m_xCourse.AddHole(1);
    VZ_Hole* pxTwo = m_xCourse.AddHole(2);
    pxOne->AddShotMarker({1, 0, 1});
    pxOne->AddShotMarker({2, 0, 2});
    pxTwo->AddShotMarker({3, 0, 3});
    VZ_ShotMarker::MakeAll(m_xCourse);
    // Looked up anew on each call, since MakeAll deletes the old markers and earlier pointers
    // would dangle.
    auto Markers = [&] {
        std::vector<VZ_ShotMarker*> x;
        if (auto* pxRegistry = m_xCourse.GetRegistry()->GetTypeRegistry(VZ_ENTITY_TYPE_SHOT_MARKER, false))
            for (VZ_Entity* pxEntity : pxRegistry->GetEntities()) x.push_back(static_cast<VZ_ShotMarker*>(pxEntity));
        return x;
    };
    ASSERT_EQ(Markers().size(), 3u);
    // Only record 1 of hole 1 moves; record 0 must come back with its own place, which shows that
    // the index picks the right record.
    for (VZ_ShotMarker* pxMarker : Markers())
        if (pxMarker->GetHole() == pxOne && pxMarker->m_iIndex == 1) pxMarker->SetPosition({20, 0, 5});
    VZ_ShotMarker::StoreAll(m_xCourse);
    EXPECT_EQ(pxOne->FindShotMarker(1)->vPosition.x, 20.0f);
    EXPECT_EQ(pxOne->FindShotMarker(0)->vPosition.x, 1.0f);
    // The marker of hole 2 is still registered and now points at a hole that is gone. MakeAll then
    // removes it and builds only the two of hole 1.
    m_xCourse.DeleteHole(pxTwo);
    VZ_ShotMarker::StoreAll(m_xCourse);  // its marker is passed over
    VZ_ShotMarker::MakeAll(m_xCourse);
    EXPECT_EQ(Markers().size(), 2u);
}
}  // namespace
}  // namespace VZR
