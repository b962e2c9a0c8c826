// Putts up a steady slope at a sweep of speeds: where the ball comes to rest grows with the speed
// without a gap, and a ball that stops on the slope stays there.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "physics/VZ_Environment.h"
#include "golfphysics/VZ_Clubs.h"
#include "golfphysics/VZ_GolfBallTestSupport.h"

namespace VZR {
namespace {
using namespace GolfBallTest;
using PhysicsTest::Identity;

struct Roll {
    float fRest = 0.0f;      // metres up the slope from the start, at rest
    float fFarthest = 0.0f;  // metres up the slope at the roll's highest point
    bool bAsleep = false;
};

// A putt struck at the speed (m/s) straight up the fixture's green, which rises eastwards.
Roll PuttUp(Course& xCourse, float fSlope, float fSpeed)
{
    Roll r;
    VZ_GolfBall xBall(nullptr, 64, 0);
    xBall.Place(VZ_GolfBall::PLACE_ON_GROUND, VZ_Vector3(61, 0, 8), Identity(), false);
    const float x0 = xBall.GetPositionMetres().x;
    xBall.StrikeBall(VZ_Vector3(fSpeed, fSpeed * fSlope, 0.0f), VZ_Vector3(0, 0, 0), false);
    for (int i = 0; i < 100 * 30 && xBall.GetMotionType() != VZ_MOTION_ASLEEP; ++i) {
        xCourse.m_xWorld.Update(0.01f, 0);
        r.fFarthest = std::max(r.fFarthest, xBall.GetPositionMetres().x - x0);
    }
    r.fRest = xBall.GetPositionMetres().x - x0;
    r.bAsleep = xBall.GetMotionType() == VZ_MOTION_ASLEEP;
    return r;
}

TEST(GolfBallRoll, APuttUpASteadySlopeRestsFartherTheFasterItIsStruck)
{
    VZ_Environment::Get().SetDefaults();
    for (const float fSlope : {0.0f, 0.033f}) {
        Course xCourse(0.0f, false, fSlope);
        xCourse.m_xRound.m_iClub = CLUB_PUTTER;
        std::vector<Roll> axRolls;
        for (float fSpeed = 1.5f; fSpeed < 4.05f; fSpeed += 0.1f) axRolls.push_back(PuttUp(xCourse, fSlope, fSpeed));
        for (size_t i = 0; i < axRolls.size(); ++i) {
            const Roll& r = axRolls[i];
            SCOPED_TRACE(testing::Message() << "slope " << fSlope << ", speed " << 1.5f + 0.1f * i);
            EXPECT_TRUE(r.bAsleep);
            EXPECT_NEAR(r.fRest, r.fFarthest, 0.05f) << "it stays where it stops";
            if (i == 0) continue;
            // The ground kicks make neighbouring speeds differ by up to a fifth of the roll,
            // never by a jump.
            const float fStep = r.fRest - axRolls[i - 1].fRest;
            EXPECT_GT(fStep, -0.3f - 0.1f * r.fRest);
            EXPECT_LT(fStep, 0.3f + 0.2f * r.fRest);
        }
        EXPECT_GT(axRolls.back().fRest, 2.0f * axRolls.front().fRest);
    }
    VZ_Environment::Get().SetDefaults();
}
}  // namespace
}  // namespace VZR
