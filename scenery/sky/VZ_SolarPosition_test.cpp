/*
 * Checks the solar calculation against published figures, at latitudes where the sun stays up or
 * down all day, and on calendar edge cases. Each case starts from a fresh record, so fields it
 * does not set keep their zero defaults.
 */
#include "scenery/sky/VZ_SolarPosition.h"

#include <gtest/gtest.h>

namespace VZR {
namespace {

// NREL's published benchmark: Atlanta, 22 July 1999 09:45:37 local time.
TEST(VZ_SolarPosition, MatchesTheNrelBenchmark)
{
    VZ_SolarPosition p;
    p.year = 1999;
    p.month = 7;
    p.day = 22;
    p.hour = 9;
    p.minute = 45;
    p.second = 37;
    p.latitude = 33.65f;
    p.longitude = -84.43f;
    p.timezone = -5.0f;
    p.temp = 27.0f;
    p.press = 1006.0f;
    p.Compute();
    EXPECT_EQ(p.daynum, 203);
    EXPECT_NEAR(p.azim, 97.0329, 1e-3);
    EXPECT_NEAR(p.elevref, 48.4093, 1e-3);
    EXPECT_NEAR(p.zenref, 41.5901, 1e-3);
    EXPECT_NEAR(p.sretr, 347.17, 5e-3);  // published to two places
    EXPECT_NEAR(p.ssetr, 1181.11, 5e-3);
    EXPECT_EQ(p.sbcf, 0.0f);  // no shadow band: no division by zero
}

TEST(VZ_SolarPosition, PolarDayAndNightHaveNoSunriseOrSunset)
{
    // The expected sunset is the sunrise negated: -2999 and 2999 enclose the whole day when the
    // sun stays up, and the pair is swapped when it stays down.
    struct Case {
        float latitude;
        int month;
        float sunrise;
    } const cases[] = {{80.0f, 6, -2999.0f}, {80.0f, 12, 2999.0f}, {-80.0f, 6, 2999.0f}};
    for (const Case& c : cases) {
        VZ_SolarPosition p;
        p.year = 2007;
        p.month = c.month;
        p.day = 21;
        p.hour = 12;
        p.latitude = c.latitude;
        p.Compute();
        EXPECT_EQ(p.sretr, c.sunrise) << c.latitude << " " << c.month;
        EXPECT_EQ(p.ssetr, -c.sunrise);
    }
}

TEST(VZ_SolarPosition, LeapYearsCountTheExtraDay)
{
    // 2000 divides by 400 and has a 29 February, so 1 March is 60 + 1 = 61; 1900 does not, which
    // gives 59 + 1 = 60.
    struct Case {
        int year, month, day, daynum;
    } const cases[] = {{2000, 3, 1, 61}, {1900, 3, 1, 60}, {2004, 12, 31, 366}, {2007, 6, 21, 172}};
    for (const Case& c : cases) {
        VZ_SolarPosition p;
        p.year = c.year;
        p.month = c.month;
        p.day = c.day;
        p.Compute();
        EXPECT_EQ(p.daynum, c.daynum) << c.year;
    }
}

}  // namespace
}  // namespace VZR
