// VZ_SolarPosition: the sun's place in the sky for a date, a clock time and a place on earth,
// by NREL's SOLPOS method (zenith, azimuth, refraction, sunrise and sunset). The record keeps
// SOLPOS's own field order and single precision so its published figures come out to the last
// digit. Inputs are set by the caller; Compute fills the outputs. Any thread; no allocation.
#pragma once

#include <cstdint>

namespace VZR {

struct VZ_SolarPosition {
    // Integer inputs (and the day number, an output).
    int32_t day = 0;       // day of month, 1..31
    int32_t daynum = 0;    // day of year, from day, month and year
    int32_t function = 0;  // SOLPOS's function switch; every step here runs whatever its value
    int32_t hour = 0;      // may exceed 23: the clock then runs into the next day
    int32_t interval = 0;  // measurement interval in seconds; the time is its mid-point
    int32_t minute = 0;
    int32_t month = 0;  // 1..12
    int32_t second = 0;
    int32_t year = 0;

    // Outputs and inputs, in degrees, minutes of the day, millibars and degrees Celsius.
    float amass = 0, ampress = 0, aspect = 0, azim = 0, cosinc = 0, coszen = 0, dayang = 0, declin = 0;
    float eclong = 0, ecobli = 0, ectime = 0, elevetr = 0, elevref = 0, eqntim = 0, erv = 0, etr = 0;
    float etrn = 0, etrtilt = 0, gmst = 0, hrang = 0, julday = 0, latitude = 0, longitude = 0, lmst = 0;
    float mnanom = 0, mnlong = 0, rascen = 0, press = 0, prime = 0, sbcf = 0, sbwid = 0, sbrad = 0;
    float sbsky = 0, solcon = 0, ssha = 0, sretr = 0, ssetr = 0, temp = 0, tilt = 0, timezone = 0;
    float tst = 0, tstfix = 0, unprime = 0, utime = 0, zenetr = 0, zenref = 0;

    // Runs the position steps in order. Inputs are trusted to be in range (the sky sets them).
    void Compute();

private:
    // Sines and cosines of latitude, declination and hour angle, shared by the steps.
    struct Trig {
        float cd = 0, ch = 0, cl = 0, sd = 0, sl = 0;
    };

    void DayOfYear();
    void Geometry();
    void LocalTrig(Trig& trig) const;
    void ZenithNoRefraction(const Trig& trig);
    void SunsetHourAngle(const Trig& trig);
    void ShadowBand(const Trig& trig);
    void TrueSolarTime();
    void SunriseSunset();
    void Azimuth(const Trig& trig);
    void Refraction();
};

static_assert(sizeof(VZ_SolarPosition) == 9 * 4 + 46 * 4, "the record keeps SOLPOS's layout");

}  // namespace VZR
