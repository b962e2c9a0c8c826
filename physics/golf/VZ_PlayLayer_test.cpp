// The play layer on the sample course: a round's start and end passes give the course back
// unchanged, the shadow splits follow the option, and the world holds the terrain body.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "course/VZ_CourseTestSupport.h"
#include "course/VZ_Cup.h"
#include "course/features/VZ_Line.h"
#include "foundation/VZ_EntityQuadTree.h"
#include "physics/VZ_PhysicsWorld.h"
#include "physics/golf/VZ_PlayLayer.h"
#include "physics/golf/VZ_PlayTestSupport.h"
#include "physics/golf/VZ_TerrainRigidBody.h"
#include "platform/VZPlatformText.h"

namespace VZR {
namespace {
TEST(PlayLayerShadows, SplitDistancesFollowTheOption)
{
    struct Case {
        INT iOption;
        std::vector<float> xSplits;
    };
    const Case axCases[] = {
        {0, {}}, {1, {0.1f, 150.0f}}, {2, {0.1f, 75.0f, 300.0f}}, {3, {0.1f, 25.0f, 150.0f, 400.0f}}, {4, {}}, {-1, {}},
    };
    for (const Case& c : axCases) EXPECT_EQ(VZ_PlayLayer::ShadowSplitsFor(c.iOption, 0.1f), c.xSplits) << c.iOption;
    EXPECT_EQ(VZ_PlayLayer::ShadowSplitsFor(2, 0.5f).front(), 0.5f);
    EXPECT_EQ(VZ_PlayLayer::GetHoleKindText(nullptr), 1000378u);
}

class SampleCoursePlay : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(m_xCourse.LoadFile(m_xSample.c_str(), COURSE_KIND_EDITOR, false), CourseLoadResult::Ok);
        ASSERT_FALSE(m_xCourse.GetHoles().empty());
    }
    std::vector<BYTE> Save(const std::string& sName)
    {
        VZ_Course2::SeedMark(11);
        EXPECT_TRUE(m_xCourse.SaveEditorFile(m_xFixture.WidePath(sName).c_str()));
        // The save's own identifier is fresh every time; everything else must match.
        std::vector<BYTE> xBytes = CourseTest::ReadBytes(m_xFixture.Path(sName));
        if (xBytes.size() >= 48) std::fill(xBytes.begin() + 20, xBytes.begin() + 48, 0);
        // So is the spare identifier every water-marker record ("H20", 92 bytes) gets at 56..84.
        const BYTE kH20[8] = {92, 0, 0, 0, 'H', '2', '0', 0};
        for (auto it = xBytes.begin(); (it = std::search(it, xBytes.end(), kH20, kH20 + 8)) != xBytes.end(); ++it)
            if (xBytes.end() - it >= 92) std::fill(it + 56, it + 84, 0);
        return xBytes;
    }

    CourseTest::CourseFixture m_xFixture;
    std::u16string m_xSample = Platform::ToUtf16(VZ_SAMPLE_COURSE);
    VZ_Course2 m_xCourse;
};

TEST_F(SampleCoursePlay, StartAndEndOfPlayLeaveTheSavedCourseByteEqual)
{
    const std::vector<BYTE> xBefore = Save("before.VJ2");
    for (int iRound = 0; iRound < 2; ++iRound) {
        PlayTest::BeginPlay(m_xCourse, 1);
        ASSERT_TRUE(VZ_PlayLayer::IsActive());
        EXPECT_GT(m_xCourse.GetCollisionPatchCount(), 0);
        PlayTest::EndPlay(m_xCourse);
    }
    EXPECT_EQ(m_xCourse.GetCollisionPatchCount(), 0);
    const std::vector<BYTE> xAfter = Save("after.VJ2");
    ASSERT_EQ(xBefore.size(), xAfter.size());
    const auto xDiff = std::mismatch(xBefore.begin(), xBefore.end(), xAfter.begin());
    EXPECT_TRUE(xDiff.first == xBefore.end()) << "first difference at byte " << (xDiff.first - xBefore.begin());
}

TEST_F(SampleCoursePlay, TheWorldHoldsTheTerrainAndTheCupsNearTheHole)
{
    PlayTest::BeginPlay(m_xCourse, 1);
    VZ_PhysicsWorld* pxWorld = VZ_PlayLayer::GetWorld();
    ASSERT_NE(pxWorld, nullptr);
    EXPECT_EQ(pxWorld->GetScale(), 100.0f);
    EXPECT_EQ(VZ_PhysicsWorld::GetGlobal(), pxWorld);
    ASSERT_NE(VZ_PlayLayer::GetTerrainBody(), nullptr);
    EXPECT_EQ(VZ_PlayLayer::GetTerrainBody()->GetOwner(), &m_xCourse);
    ASSERT_NE(VZ_PlayLayer::GetSurfaceTree(), nullptr);
    ASSERT_NE(VZ_PlayLayer::GetDrawingTree(), nullptr);

    // The green under the first hole's pin is found through the line tree.
    VZ_Hole* pxHole = m_xCourse.FindHole(1);
    ASSERT_NE(pxHole, nullptr);
    const VZ_Vector3 vPin = pxHole->GetPinPosition();
    EXPECT_EQ(VZ_PlayLayer::GetSurfaceTree()->FindSurfaceAt(vPin, false), static_cast<VZ_Entity*>(pxHole->m_pxGreen));

    // Setting up the same hole again activates nothing more.
    const INT iActivations = VZ_PlayLayer::GetPhysicsActivations();
    VZ_PlayLayer::SetUpHole(pxHole);
    VZ_PlayLayer::OnHoleChanged();
    EXPECT_EQ(VZ_PlayLayer::GetPhysicsActivations(), iActivations);
    EXPECT_FALSE(VZ_PlayLayer::GetFocusBox().IsEmptyX());
    PlayTest::EndPlay(m_xCourse);
    EXPECT_EQ(VZ_PlayLayer::GetWorld(), nullptr);
}
} // namespace
} // namespace VZR
