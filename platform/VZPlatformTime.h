// Clocks at the platform boundary: the performance counter (monotonic, high resolution), the
// processor's time-stamp counter, and the wall-clock time in UTC.
//
// Thread-safe; no state.
#pragma once

#include "VZTypes.h"

namespace VZR::Platform {

// The monotonic performance counter and its ticks per second. The frequency is fixed for the
// life of the process; it is 0 when the machine has no monotonic clock.
UINT64 QueryCounter();
UINT64 QueryCounterFrequency();

// The processor's time-stamp counter; false when the processor has none this code can read.
bool ReadTimeStampCounter(UINT64& value);

// The current time in UTC, to the millisecond.
void GetSystemTimeUtc(SYSTEMTIME& time);

// The current time as whole seconds since 1970-01-01 UTC and the milliseconds past them
// (0 to 999).
void GetUnixTime(INT64& seconds, INT& milliseconds);

}  // namespace VZR::Platform
