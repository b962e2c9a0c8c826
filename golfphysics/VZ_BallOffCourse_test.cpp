// A ball that runs off the course's area on the sample course: the ground goes on beyond the
// course (the terrain is square, the course two to one), and the slope falls to the south. A ball
// down on that ground is out of bounds whatever it does next: it is stopped where it came down,
// at any frame rate, rather than rolling on over ground that no rule reads.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "course/VZ_CourseTestSupport.h"
#include "course/VZ_Cup.h"
#include "physics/VZ_PhysicsTestSupport.h"
#include "physics/VZ_PhysicsWorld.h"
#include "golfphysics/VZ_GolfBall.h"
#include "golfphysics/VZ_Pin.h"
#include "golfphysics/VZ_PlayLayer.h"
#include "golfphysics/VZ_PlayTestSupport.h"
#include "platform/VZPlatformText.h"
#include "render/VZ_ModelManager.h"
#include "terrain/VZ_QTNode.h"

namespace VZR {
namespace {

class BallOffCourse : public ::testing::Test {
protected:
    void SetUp() override
    {
        const std::string sGame = VZ_GAME_DIR;
        const std::u16string sObjects = Platform::ToUtf16(sGame + "/Sys/Objs.QXV");
        VZ_Cup::SetSharedModel(m_xModels.GetFromArchive(sObjects.c_str(), u"UnitCup.VQ2", 0));
        VZ_Pin::SetSharedModel(m_xModels.GetFromArchive(sObjects.c_str(), u"PIN.VQ2", 0));
        ASSERT_EQ(m_xCourse.LoadFile(Platform::ToUtf16(VZ_SAMPLE_COURSE).c_str(), COURSE_KIND_EDITOR, false),
                  CourseLoadResult::Ok);
        PlayTest::BeginPlay(m_xCourse, 1);
    }
    void TearDown() override
    {
        PlayTest::EndPlay(m_xCourse);
        VZ_Cup::SetSharedModel(nullptr);
        VZ_Pin::SetSharedModel(nullptr);
    }

    CourseTest::CourseFixture m_xFixture;
    VZ_ModelManager m_xModels;
    VZ_Course2 m_xCourse;
};

TEST_F(BallOffCourse, ABallDownOutsideTheCourseIsStoppedWhereItCameDown)
{
    const VZ_AABB xArea = m_xCourse.GetBounds();
    VZ_AABB xGround;
    m_xCourse.GetTerrain()->GetBounds(xGround);
    ASSERT_LT(xGround.m_vMin.z, xArea.m_vMin.z - 100.0f) << "the ground reaches beyond the course";
    // Off the first tee's side of the course: rolled south over its edge, and a lofted shot that
    // comes down beyond it; each at 60 and at 8 frames a second.
    const struct {
        const char* what;
        float x, z;
        VZ_Vector3 velocity;
    } cases[] = {{"rolled south", -800.0f, xArea.m_vMin.z + 3.0f, {0.0f, 0.0f, -12.0f}},
                 {"flown south", -800.0f, xArea.m_vMin.z + 40.0f, {0.0f, 14.0f, -25.0f}},
                 {"rolled west", xArea.m_vMin.x + 3.0f, -300.0f, {-12.0f, 0.0f, 0.0f}}};
    VZ_PhysicsWorld* pxWorld = VZ_PlayLayer::GetWorld();
    ASSERT_NE(pxWorld, nullptr);
    for (const auto& c : cases) {
        for (const float fps : {60.0f, 8.0f}) {
            SCOPED_TRACE(std::string(c.what) + " at " + std::to_string(static_cast<int>(fps)) + " frames a second");
            VZ_GolfBall xBall(nullptr, 64, 0);
            xBall.Place(VZ_GolfBall::PLACE_ON_GROUND, VZ_Vector3(c.x, 0.0f, c.z), PhysicsTest::Identity(), false);
            xBall.StrikeBall(c.velocity, VZ_Vector3(0.0f, 0.0f, 0.0f), false);
            const float dt = 1.0f / fps;
            float t = 0.0f, tOut = -1.0f;
            VZ_Vector3 vDown{};  // where the ball first was on the ground beyond the edge
            for (; t < 60.0f && xBall.GetMotionType() != VZ_MOTION_ASLEEP; t += dt) {
                pxWorld->Update(dt, VZ_PlayLayer::SubstepLimit(dt, 1.0f, pxWorld->GetStep()));
                xBall.Update();
                const VZ_Vector3 p = xBall.GetPositionMetres();
                if (tOut < 0.0f && !xArea.ContainsXZ(p) &&
                    p.y < m_xCourse.GetTerrain()->GetHeight(p.x, p.z) + PhysicsTest::kBallRadius + 0.1f) {
                    tOut = t;
                    vDown = p;
                }
            }
            const VZ_Vector3 vRest = xBall.GetPositionMetres();
            ASSERT_EQ(xBall.GetMotionType(), VZ_MOTION_ASLEEP);
            ASSERT_GE(tOut, 0.0f) << "the ball came down beyond the course";
            EXPECT_TRUE(xBall.IsOutOfBounds());
            // Stopped on the ground beyond the edge soon after coming down there (a ball struck
            // along the ground hops before it rolls).
            EXPECT_FALSE(xArea.ContainsXZ(vRest));
            EXPECT_NEAR(vRest.y, m_xCourse.GetTerrain()->GetHeight(vRest.x, vRest.z) + PhysicsTest::kBallRadius, 0.1f);
            EXPECT_LT(std::hypot(vRest.x - vDown.x, vRest.z - vDown.z), 8.0f)
                << "came down at " << vDown.x << " " << vDown.z << ", stopped at " << vRest.x << " " << vRest.z;
            EXPECT_LT(t - tOut, 1.5f);
        }
    }
}

}  // namespace
}  // namespace VZR
