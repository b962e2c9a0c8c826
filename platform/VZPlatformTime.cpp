/*
 * Reads the system's clocks and converts them to the units and records callers expect. The counter
 * and its frequency both rest on the monotonic clock, while UTC time is built from GetUnixTime,
 * which reads the wall clock.
 */
#include "platform/VZPlatformTime.h"

#include <ctime>

#if defined(__x86_64__) || defined(__i386__)
#include <x86intrin.h>
#endif

namespace VZR::Platform {

UINT64 QueryCounter()
{
    struct timespec now;
    if (clock_gettime(CLOCK_MONOTONIC, &now) != 0) return 0;
    // Nanoseconds in one number, matching the frequency of 1000000000: 2 s and 5 ns give
    // 2000000005.
    return static_cast<UINT64>(now.tv_sec) * 1000000000ull + static_cast<UINT64>(now.tv_nsec);
}

UINT64 QueryCounterFrequency()
{
    struct timespec now;
    return clock_gettime(CLOCK_MONOTONIC, &now) == 0 ? 1000000000ull : 0;
}

bool ReadTimeStampCounter(UINT64& value)
{
#if defined(__x86_64__) || defined(__i386__)
    value = __rdtsc();
    return true;
#else
    value = 0;
    return false;
#endif
}

void GetUnixTime(INT64& seconds, INT& milliseconds)
{
    struct timespec now {};
    clock_gettime(CLOCK_REALTIME, &now);
    seconds = static_cast<INT64>(now.tv_sec);
    // Division drops the remainder, so 999999999 ns gives 999 and never 1000.
    milliseconds = static_cast<INT>(now.tv_nsec / 1000000);
}

void GetSystemTimeUtc(SYSTEMTIME& time)
{
    INT64 seconds = 0;
    INT milliseconds = 0;
    GetUnixTime(seconds, milliseconds);
    const time_t t = static_cast<time_t>(seconds);
    struct tm parts {};
    gmtime_r(&t, &parts);
    // The C library counts years from 1900 and months from 0, so 124 and 0 become 2024 and 1.
    time.wYear = static_cast<WORD>(parts.tm_year + 1900);
    time.wMonth = static_cast<WORD>(parts.tm_mon + 1);
    time.wDayOfWeek = static_cast<WORD>(parts.tm_wday);
    time.wDay = static_cast<WORD>(parts.tm_mday);
    time.wHour = static_cast<WORD>(parts.tm_hour);
    time.wMinute = static_cast<WORD>(parts.tm_min);
    time.wSecond = static_cast<WORD>(parts.tm_sec);
    time.wMilliseconds = static_cast<WORD>(milliseconds);
}

}  // namespace VZR::Platform
