/*
 * Checks the defaults of the environment record, the wind arithmetic and the calls made to a
 * registered tree engine. The tests work on the program's one record rather than a fresh object,
 * so the fixture restores the defaults around each test. RecordingSink stands in for the tree
 * engine and keeps the last values it was sent and the number of calls.
 */
#include "physics/VZ_Environment.h"

#include <gtest/gtest.h>

#include "foundation/VZ_Maths.h"
#include "foundation/VZ_Random.h"
#include "physics/VZ_TreeWindSink.h"

namespace VZR {
namespace {
struct RecordingSink : VZ_TreeWindSink {
    void SetWind(const VZ_Vector3& vDirection, float fStrength) override
    {
        m_vDirection = vDirection;
        m_fStrength = fStrength;
        ++m_iCalls;
    }
    VZ_Vector3 m_vDirection{0, 0, 0};
    // Outside the 0..1 that is ever sent, so a sink that was not called can be told apart.
    float m_fStrength = -1.0f;
    int m_iCalls = 0;
};

class EnvironmentTest : public ::testing::Test {
protected:
    void SetUp() override { m_xEnv.SetDefaults(); }
    void TearDown() override
    {
        // SetDefaults leaves the sink registered, and a test's sink is a local that is already
        // gone here, so it must be cleared separately.
        m_xEnv.SetTreeWindSink(nullptr);
        m_xEnv.SetDefaults();
    }
    VZ_Environment& m_xEnv = VZ_Environment::Get();
};

TEST_F(EnvironmentTest, DefaultsAreThePlayConditionsOfCalmWeather)
{
    EXPECT_EQ(m_xEnv.m_vGravity, VZ_Vector3(0.0f, -9.81f, 0.0f));
    EXPECT_EQ(m_xEnv.m_fAirDensity, 1.229f);
    EXPECT_EQ(m_xEnv.m_fMaxWindSpeed, 10.728f);
    EXPECT_EQ(m_xEnv.m_vWindDirection, VZ_Vector3(0.0f, 0.0f, 1.0f));
    EXPECT_EQ(m_xEnv.m_fTreeWindScale, 1.0f);
    EXPECT_EQ(m_xEnv.m_fTreeWindOffset, 0.0f);
}

TEST_F(EnvironmentTest, WindFractionIsClampedToUnitRange)
{
    const struct {
        float fSpeed;
        float fFraction;
    } axCases[] = {{0.0f, 0.0f}, {5.364f, 0.5f}, {10.728f, 1.0f}, {30.0f, 1.0f}, {-3.0f, 0.0f}};
    for (const auto& x : axCases) {
        m_xEnv.SetWindSpeed(x.fSpeed);
        EXPECT_FLOAT_EQ(m_xEnv.GetWindFraction(), x.fFraction) << x.fSpeed;
        EXPECT_EQ(m_xEnv.m_fWindSpeed, x.fSpeed);
    }
}

TEST_F(EnvironmentTest, AngleTurnsTheDirectionAboutTheVertical)
{
    m_xEnv.SetWindAngle(0.0f);
    EXPECT_EQ(m_xEnv.m_vWindDirection, VZ_Vector3(0.0f, 0.0f, 1.0f));
    m_xEnv.SetWindAngle(VZ_HALF_PI);
    VZ_Vector3 v;
    EXPECT_EQ(m_xEnv.GetWindDirection(&v), &v);
    EXPECT_NEAR(v.x, 1.0f, 1e-6f);
    EXPECT_EQ(v.y, 0.0f);
    // The float nearest pi/2 has a cosine that is not exactly zero, hence the tolerance; y is
    // untouched by the turn.
    EXPECT_NEAR(v.z, 0.0f, 1e-6f);
}

TEST_F(EnvironmentTest, RandomDirectionStaysWithinTheSpreadAndChangesNothing)
{
    m_xEnv.SetWindAngle(1.0f);
    const VZ_Vector3 vStored = m_xEnv.m_vWindDirection;
    SeedRandom(7);
    VZ_Vector3 v;
    // With no spread the draw cancels out, so the result is the stored direction.
    m_xEnv.RandomWindDirection(&v, 0.0f);
    EXPECT_NEAR(v.x, vStored.x, 1e-6f);
    EXPECT_NEAR(v.z, vStored.z, 1e-6f);
    for (int i = 0; i < 50; ++i) {
        m_xEnv.RandomWindDirection(&v, 0.3926991f);
        // The angle between two unit vectors has no sign, so one upper limit covers both sides of
        // the wind.
        const float fAngleFromWind = SafeAcos(DotVector3(v, vStored));
        EXPECT_LE(fAngleFromWind, 0.3926991f + 1e-5f);
    }
    EXPECT_EQ(m_xEnv.m_vWindDirection, vStored);
    EXPECT_EQ(m_xEnv.m_fWindAngle, 1.0f);
}

TEST_F(EnvironmentTest, TreeEngineHearsEveryWindChangeWhenPresent)
{
    m_xEnv.SetWindSpeed(5.364f);  // no engine: only stored
    RecordingSink xSink;
    m_xEnv.SetTreeWindSink(&xSink);
    m_xEnv.SetWindSpeed(5.364f);
    EXPECT_EQ(xSink.m_iCalls, 1);
    EXPECT_FLOAT_EQ(xSink.m_fStrength, 0.5f);  // offset 0, scale 1: the plain fraction
    m_xEnv.m_fTreeWindScale = 4.0f;
    m_xEnv.m_fTreeWindOffset = 0.25f;
    // Writing the two fields made no call, so this is the second. The strength is 0.5 * 4 + 0.25 =
    // 2.25 before the clamp.
    m_xEnv.SetWindAngle(VZ_HALF_PI);
    EXPECT_EQ(xSink.m_iCalls, 2);
    EXPECT_EQ(xSink.m_fStrength, 1.0f);  // clamped
    EXPECT_EQ(xSink.m_vDirection, m_xEnv.m_vWindDirection);
}
}  // namespace
}  // namespace VZR
