/*
 * Works out the sun's position and its rising and setting times in a chain of steps that hand
 * results on through the record's own fields. Compute fixes the order: the day number feeds the
 * astronomical angles, those feed the shared sines and cosines, and the zenith, sunset hour angle
 * and azimuth follow. A step moved ahead of its source would read values left from the previous
 * run. Fields hold degrees, which are turned to radians for the trigonometric calls.
 */
#include "scenery/sky/VZ_SolarPosition.h"

#include <cmath>

#include "foundation/VZ_Maths.h"

namespace VZR {

namespace {
constexpr double kDegrees = 57.295779513;  // radians to degrees
constexpr double kRadians = 0.0174532925;  // degrees to radians

// Cumulative days before each month (index 1..12), common and leap years.
constexpr int kMonthDays[2][13] = {{0, 0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334},
                                   {0, 0, 31, 60, 91, 121, 152, 182, 213, 244, 274, 305, 335}};

double Sin(double a)
{
    return SineDouble(a);
}
double Cos(double a)
{
    return CosineDouble(a);
}
}  // namespace

void VZ_SolarPosition::Compute()
{
    Trig trig;
    DayOfYear();
    Geometry();
    LocalTrig(trig);
    ZenithNoRefraction(trig);
    SunsetHourAngle(trig);
    ShadowBand(trig);
    TrueSolarTime();
    SunriseSunset();
    Azimuth(trig);
    Refraction();
}

void VZ_SolarPosition::DayOfYear()
{
    const bool leap = (year % 4 == 0) && ((year % 100 != 0) || (year % 400 == 0));
    // An out-of-range month counts as January, which keeps the index inside the table.
    const int m = (month >= 1 && month <= 12) ? month : 1;
    // 22 July 1999 gives 22 + 181 = 203.
    daynum = day + kMonthDays[leap ? 1 : 0][m];
}

void VZ_SolarPosition::Geometry()
{
    dayang = 360.0 * (daynum - 1) / 365.0;
    const float sd = Sin(kRadians * dayang);
    const float cd = Cos(kRadians * dayang);
    const float d2 = 2.0 * dayang;
    const float c2 = Cos(kRadians * d2);
    const float s2 = Sin(kRadians * d2);
    erv = 1.000110 + 0.034221 * cd + 0.001280 * sd;
    erv += 0.000719 * c2 + 0.000077 * s2;

    // Not wrapped to one day: 09:45:37 at timezone -5 is 35137 seconds, so 9.7603 + 5 = 14.7603
    // hours. A result outside 0..24 carries into julday as part of a neighbouring day.
    utime = hour * 3600.0 + minute * 60.0 + second - static_cast<float>(interval) / 2.0;
    utime = utime / 3600.0 - timezone;

    // Julian day less 2,400,000 keeps the figure within single precision.
    const float delta = year - 1949;
    // Leap days since 1949: for 1999, 50 / 4 is cut to 12, the leap years 1952 to 1996.
    const int leap = static_cast<int>(delta / 4.0);
    julday = 32916.5 + delta * 365.0 + leap + daynum + utime / 24.0;
    ectime = julday - 51545.0;

    mnlong = 280.460 + 0.9856474 * ectime;
    // The cast truncates towards zero, so a negative angle stays negative and needs the extra
    // turn: -400 becomes -40, then 320.
    mnlong -= 360.0 * static_cast<int>(mnlong / 360.0);
    if (mnlong < 0.0) mnlong += 360.0;

    mnanom = 357.528 + 0.9856003 * ectime;
    mnanom -= 360.0 * static_cast<int>(mnanom / 360.0);
    if (mnanom < 0.0) mnanom += 360.0;

    eclong = mnlong + 1.915 * Sin(mnanom * kRadians) + 0.020 * Sin(2.0 * mnanom * kRadians);
    eclong -= 360.0 * static_cast<int>(eclong / 360.0);
    if (eclong < 0.0) eclong += 360.0;

    ecobli = 23.439 - 4.0e-07 * ectime;
    declin = kDegrees * ArcSinDouble(Sin(ecobli * kRadians) * Sin(eclong * kRadians));

    const float top = Cos(kRadians * ecobli) * Sin(kRadians * eclong);
    const float bottom = Cos(kRadians * eclong);
    rascen = kDegrees * std::atan2(static_cast<double>(top), static_cast<double>(bottom));
    if (rascen < 0.0) rascen += 360.0;

    gmst = 6.697375 + 0.0657098242 * ectime + utime;
    gmst -= 24.0 * static_cast<int>(gmst / 24.0);
    if (gmst < 0.0) gmst += 24.0;

    lmst = gmst * 15.0 + longitude;
    lmst -= 360.0 * static_cast<int>(lmst / 360.0);
    if (lmst < 0.0) lmst += 360.0;

    // Both angles lie within one turn, so a single correction is enough: 10 - 350 = -340 becomes
    // 20. Negative means before solar noon.
    hrang = lmst - rascen;
    if (hrang < -180.0) hrang += 360.0;
    else if (hrang > 180.0) hrang -= 360.0;
}

void VZ_SolarPosition::LocalTrig(Trig& trig) const
{
    trig.cd = Cos(kRadians * declin);
    trig.ch = Cos(kRadians * hrang);
    trig.cl = Cos(kRadians * latitude);
    trig.sd = Sin(kRadians * declin);
    trig.sl = Sin(kRadians * latitude);
}

void VZ_SolarPosition::ZenithNoRefraction(const Trig& trig)
{
    float cz = trig.sd * trig.sl + trig.cd * trig.cl * trig.ch;
    // Rounding can carry the cosine just past 1, where the arc cosine is undefined.
    if (std::fabs(cz) > 1.0f) cz = cz >= 0.0f ? 1.0f : -1.0f;
    zenetr = ArcCosDouble(cz) * kDegrees;
    // At most 9 degrees below the horizon.
    if (zenetr > 99.0) zenetr = 99.0;
    elevetr = 90.0 - zenetr;
}

void VZ_SolarPosition::SunsetHourAngle(const Trig& trig)
{
    const float cdcl = trig.cd * trig.cl;
    // Next to a pole the quotient below would blow up, so the signs of declination and latitude
    // decide between all day and all night.
    if (std::fabs(cdcl) >= 0.001) {
        const float cssha = -trig.sl * trig.sd / cdcl;
        if (cssha < -1.0) ssha = 180.0;
        else if (cssha > 1.0) ssha = 0.0;
        else ssha = kDegrees * ArcCosDouble(cssha);
    } else if ((declin >= 0.0 && latitude > 0.0) || (declin < 0.0 && latitude < 0.0)) {
        ssha = 180.0;
    } else {
        ssha = 0.0;
    }
}

void VZ_SolarPosition::ShadowBand(const Trig& trig)
{
    // Without a band radius the correction is undefined (a division by zero): left at 0.
    if (sbrad == 0.0f) {
        sbcf = 0.0f;
        return;
    }
    const float p = 0.6366198 * sbwid / sbrad * std::pow(static_cast<double>(trig.cd), 3.0);
    const float t1 = trig.sl * trig.sd * ssha * kRadians;
    const float t2 = trig.cl * trig.cd * Sin(ssha * kRadians);
    const double denominator = 1.0 - p * (t1 + t2);
    sbcf = denominator != 0.0 ? static_cast<float>(sbsky + 1.0 / denominator) : 0.0f;
}

void VZ_SolarPosition::TrueSolarTime()
{
    tst = (180.0 + hrang) * 4.0;
    // Solar time less clock time, in minutes. Half the interval is added back because hrang
    // belongs to the mid-point. The loops allow for hours above 23, which can put the difference
    // more than one day out.
    tstfix = tst - static_cast<float>(hour) * 60.0 - minute - static_cast<float>(second) / 60.0 +
             static_cast<float>(interval) / 120.0;
    while (tstfix > 720.0) tstfix -= 1440.0;
    while (tstfix < -720.0) tstfix += 1440.0;
    eqntim = tstfix + 60.0 * timezone - 4.0 * longitude;
}

void VZ_SolarPosition::SunriseSunset()
{
    if (ssha <= 1.0) {  // the sun never rises
        sretr = 2999.0;
        ssetr = -2999.0;
    } else if (ssha >= 179.0) {  // the sun never sets
        sretr = -2999.0;
        ssetr = 2999.0;
    } else {
        // Solar noon is 720 and a degree takes 4 minutes: ssha 104.24 and tstfix -44.14 give a
        // sunrise near 347, or 05:47 by the clock.
        sretr = 720.0 - 4.0 * ssha - tstfix;
        ssetr = 720.0 + 4.0 * ssha - tstfix;
    }
}

void VZ_SolarPosition::Azimuth(const Trig& trig)
{
    const float ce = Cos(kRadians * elevetr);
    const float se = Sin(kRadians * elevetr);
    azim = 180.0;
    const float cecl = ce * trig.cl;
    if (std::fabs(cecl) >= 0.001) {
        float ca = (se * trig.sl - trig.sd) / cecl;
        if (ca > 1.0) ca = 1.0;
        else if (ca < -1.0) ca = -1.0;
        // The arc cosine covers only the eastern half, so a positive hour angle mirrors it: 90 in
        // the morning becomes 270 in the afternoon.
        azim = 180.0 - ArcCosDouble(ca) * kDegrees;
        if (hrang > 0) azim = 360.0 - azim;
    }
}

void VZ_SolarPosition::Refraction()
{
    float refcor;
    if (elevetr > 85.0) {
        refcor = 0.0;
    } else {
        const float tanelev = Sin(kRadians * elevetr) / Cos(kRadians * elevetr);
        if (elevetr >= 5.0)
            refcor = 58.1 / tanelev - 0.07 / std::pow(static_cast<double>(tanelev), 3.0) +
                     0.000086 / std::pow(static_cast<double>(tanelev), 5.0);
        else if (elevetr >= -0.575)
            refcor = 1735.0 + elevetr * (-518.2 + elevetr * (103.4 + elevetr * (-12.79 + elevetr * 0.711)));
        else refcor = -20.774 / tanelev;
        // Equals 1 at 1013 millibars and 10 degrees Celsius; a pressure of 0 removes the
        // correction. The division by 3600 turns arc seconds into degrees.
        const float prestemp = (press * 283.0) / (1013.0 * (273.0 + temp));
        refcor *= prestemp / 3600.0;
    }
    elevref = elevetr + refcor;
    if (elevref < -9.0) elevref = -9.0;
    zenref = 90.0 - elevref;
    coszen = Cos(kRadians * zenref);
}

}  // namespace VZR
