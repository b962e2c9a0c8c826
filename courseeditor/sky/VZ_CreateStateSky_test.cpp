#include "courseeditor/sky/VZ_CreateStateSky.h"

#include <gtest/gtest.h>

#include <cmath>

#include "course/VZ_CourseEnvironment.h"
#include "render/VZ_SceneLighting.h"

namespace VZR {
namespace {
constexpr float kDegree = 3.1415927f / 180.0f;

TEST(SkyMode, AClickOnTheSphereSetsTheSunNoLowerThanElevenDegreesAboveTheHorizon)
{
    VZ_CourseEnvironment xEnvironment;
    struct Case {
        VZ_Vector3 vOrigin, vDirection;
        bool bHits;
        float fPolarDegrees;
    };
    const Case axCases[] = {
        {{0, 300, 0}, {0, -1, 0}, true, 0.0f},     // from above, straight down: the zenith
        {{0, 0, 0}, {0, 1, 0}, true, 0.0f},        // from the centre, straight up
        {{0, 0, 0}, {1, 0.01f, 0}, true, 78.75f},  // just above the horizon: held at 78.75
        {{0, 0, 0}, {0.5f, 0.5f, 0}, true, 45.0f}, {{0, 300, 0}, {1, 0, 0}, false, 0.0f},  // passes above the sphere
    };
    for (const Case& c : axCases) {
        VZ_Vector3 vPoint;
        ASSERT_EQ(VZ_CreateStateSky::HitSphere(c.vOrigin, c.vDirection, vPoint), c.bHits) << c.vDirection.x;
        if (!c.bHits) continue;
        EXPECT_NEAR(vPoint.Length(), 100.0f, 1e-3f);
        const VZ_Vector3 vPlaced = VZ_CreateStateSky::SetSunFromPoint(vPoint);
        EXPECT_NEAR(xEnvironment.afSun[0], 1.0f, 1e-6f);
        EXPECT_NEAR(xEnvironment.afSun[1], c.fPolarDegrees * kDegree, 1e-4f) << c.vDirection.x;
        EXPECT_NEAR(std::acos(vPlaced.y / vPlaced.Length()), c.fPolarDegrees * kDegree, 1e-3f);
        // The light comes from the sun.
        EXPECT_NEAR(GetSceneLightDirection().y, -vPlaced.y / vPlaced.Length(), 1e-4f);
        EXPECT_NEAR(xEnvironment.vLightDirection.y, -vPlaced.y / vPlaced.Length(), 1e-4f);
    }
    // The azimuth is kept.
    VZ_CreateStateSky::SetSunFromPoint(VZ_Vector3(0, 50, 50));
    EXPECT_NEAR(xEnvironment.afSun[2], 90.0f * kDegree, 1e-4f);
}

TEST(SkyMode, TheCourseModelIsScaledToADiagonalOf100AndEmptyCoursesKeepScaleOne)
{
    struct Case {
        VZ_AABB xBox;
        float fScale;
        VZ_Vector3 vCentre;
    };
    const Case axCases[] = {
        {VZ_AABB(), 1.0f, {0, 0, 0}},
        {VZ_AABB(VZ_Vector3(5, 0, 5), VZ_Vector3(5, 0, 5)), 1.0f, {0, 0, 0}},
        {VZ_AABB(VZ_Vector3(-100, 0, -50), VZ_Vector3(200, 0, 350)), 100.0f / 500.0f, {50, 0, 150}},
    };
    for (const Case& c : axCases) {
        float fScale = 0.0f;
        VZ_Vector3 vOffset;
        VZ_CreateStateSky::FitCourse(c.xBox, fScale, vOffset);
        EXPECT_FLOAT_EQ(fScale, c.fScale);
        // The box's centre lands on the origin.
        const VZ_Vector3 vPlaced = c.vCentre * fScale + vOffset;
        EXPECT_NEAR(vPlaced.Length(), 0.0f, 1e-4f);
    }
}

// The North requester answered by script: the values it shows frame by frame, then OK or Cancel.
struct ScriptedSky : VZ_CreateStateSky {
    using VZ_CreateStateSky::VZ_CreateStateSky;
    std::vector<float> xFrames;
    bool bOk = false;
    float fOffered = -1.0f;
    std::vector<float> xSeen;
    bool RunLiveNumber(int, float fValue, float, float, int, const std::function<void(float)>& fnEachFrame) override
    {
        fOffered = fValue;
        for (float f : xFrames) {
            fnEachFrame(f);
            xSeen.push_back(VZ_CourseEnvironment::Get()->fE12);
        }
        return bOk;
    }
};

TEST(SkyMode, NorthFollowsTheRequesterLiveAndCancelTurnsItBack)
{
    VZ_CourseEnvironment xEnvironment;
    xEnvironment.fE12 = 30.0f * kDegree;
    for (bool bOk : {false, true}) {
        ScriptedSky xSky(nullptr);
        xSky.xFrames = {90.0f, 180.0f};
        xSky.bOk = bOk;
        xSky.OnSkyNorth();
        EXPECT_NEAR(xSky.fOffered, 30.0f, 1e-4f);
        ASSERT_EQ(xSky.xSeen.size(), 2u);
        EXPECT_NEAR(xSky.xSeen[0], 90.0f * kDegree, 1e-5f);
        EXPECT_NEAR(xSky.xSeen[1], 180.0f * kDegree, 1e-5f);
        EXPECT_NEAR(xEnvironment.fE12, (bOk ? 180.0f : 30.0f) * kDegree, 1e-5f);
        xEnvironment.fE12 = 30.0f * kDegree;
    }
}

// The north marker: a square 20 from its centre to each corner, in the ground plane, its arrow
// (the edge from the first to the second corner) towards +z turned by the angle.
TEST(SkyMode, TheNorthMarkerIsASquareTurnedByTheAngle)
{
    const VZ_Vector3 vCentre(100.0f, 0.0f, 100.0f);
    const struct {
        float fAngle;
        VZ_Vector3 vTip;
    } axCases[] = {{0.0f, {0, 0, 1}}, {1.5707964f, {1, 0, 0}}, {-1.5707964f, {-1, 0, 0}}, {3.1415927f, {0, 0, -1}}};
    for (const auto& c : axCases) {
        VZ_Vector3 av[4];
        VZ_CreateStateSky::NorthMarkerCorners(c.fAngle, vCentre, av);
        for (const VZ_Vector3& v : av) {
            EXPECT_NEAR((v - vCentre).Length(), 20.0f, 1e-4f);
            EXPECT_FLOAT_EQ(v.y, 0.0f);
        }
        VZ_Vector3 vTip = (av[0] + av[1]) * 0.5f - vCentre;
        vTip.Normalise();
        EXPECT_NEAR(vTip.x, c.vTip.x, 1e-5f) << c.fAngle;
        EXPECT_NEAR(vTip.z, c.vTip.z, 1e-5f) << c.fAngle;
        // A strip: the first and last corners lie across the square from each other.
        EXPECT_NEAR((av[3] - av[0]).Length(), 40.0f, 1e-3f);
    }
}

}  // namespace
}  // namespace VZR
