/*
 * Turns counter readings into frame times, totals, a frame rate and a running clock of days down
 * to milliseconds. Initialise must succeed first, since measured ticks divide by the frequency it
 * stores. Tick reads the counter and hands it to TickAt, which either measures from the last stamp
 * or applies the fixed step; Advance adds a given time instead. All three update the same static
 * values and leave a fresh stamp for the next tick.
 */
#include "foundation/VZ_GameClock.h"

#include "platform/VZPlatformTime.h"

namespace VZR {

namespace {
constexpr float kMaxRawFrameTime = 1.0f;
}

bool VZ_GameClock::Initialise()
{
    const UINT64 frequency = Platform::QueryCounterFrequency();
    // Leaves before any value is changed, and keeps zero from becoming a divisor.
    if (frequency == 0) return false;
    s_fCounterFrequency = static_cast<float>(frequency);
    s_iLastStamp = GetCounter();
    s_fFrameTime = 0.0f;
    s_fFramesPerSecond = 0.0f;
    s_fRawFrameTime = 0.0f;
    s_fTimeScale = 1.0f;
    s_fTotalTime = 0.0f;
    s_fTotalRawTime = 0.0f;
    s_uFrameCount = 0;
    s_xRunningClock = RunningClock{};
    s_bFixedStep = false;
    s_fFixedStep = 0.0f;
    return true;
}

void VZ_GameClock::Tick()
{
    TickAt(GetCounter());
}

void VZ_GameClock::TickAt(INT64 counterNow)
{
    if (s_bFixedStep) {
        s_fRawFrameTime = s_fFixedStep;
        s_fFrameTime = s_fFixedStep;
        // The stamp moves on in fixed mode too, so the first measured tick afterwards does not
        // count the whole fixed-step period.
        s_iLastStamp = counterNow;
        s_fTotalRawTime += s_fFixedStep;
        AddToRunningClock(s_fFixedStep);
        ++s_uFrameCount;
        s_fTotalTime += s_fFrameTime;
        // SetFixedStep turns the mode on just for steps above zero, so this cannot divide by zero.
        s_fFramesPerSecond = 1.0f / s_fFixedStep;
        return;
    }
    INT64 ticks = counterNow - s_iLastStamp;
    // Two ticks within one counter value count as one tick, never as zero time.
    if (ticks == 0) ticks = 1;
    s_fRawFrameTime = static_cast<float>(ticks) / s_fCounterFrequency;
    s_fTotalRawTime += s_fRawFrameTime;
    AddToRunningClock(s_fRawFrameTime);
    // Clamped after the raw total and running clock took the full time. A 3.2 s frame at scale 0.5
    // adds 3.2 to the raw total but gives a raw frame of 1.0 and a frame time of 0.5.
    if (s_fRawFrameTime > kMaxRawFrameTime) s_fRawFrameTime = kMaxRawFrameTime;
    ++s_uFrameCount;
    s_iLastStamp = counterNow;
    s_fFrameTime = s_fTimeScale * s_fRawFrameTime;
    s_fTotalTime += s_fFrameTime;
    s_fFramesPerSecond = s_fCounterFrequency / static_cast<float>(ticks);
}

void VZ_GameClock::Advance(float seconds)
{
    s_fRawFrameTime = seconds;
    s_fTotalRawTime += seconds;
    AddToRunningClock(seconds);
    if (s_fRawFrameTime > kMaxRawFrameTime) s_fRawFrameTime = kMaxRawFrameTime;
    s_fFrameTime = s_fTimeScale * s_fRawFrameTime;
    s_fTotalTime += s_fFrameTime;
    // Restamped so that the next Tick does not add the real time that passed before this call.
    s_iLastStamp = GetCounter();
    ++s_uFrameCount;
}

void VZ_GameClock::SetFixedStep(float step)
{
    s_bFixedStep = step > 0.0f;
    s_fFixedStep = s_bFixedStep ? step : 0.0f;
}

void VZ_GameClock::GetCounter(INT64* stamp)
{
    if (stamp) *stamp = GetCounter();
}

INT64 VZ_GameClock::GetCounter()
{
    return static_cast<INT64>(Platform::QueryCounter());
}

float VZ_GameClock::SecondsSince(INT64 stamp)
{
    // Worker threads call this too: read the (fixed) frequency from the platform rather than
    // the clock's own copy, which the main thread writes.
    const float frequency = static_cast<float>(Platform::QueryCounterFrequency());
    if (frequency <= 0.0f) return 0.0f;
    // Subtracted as integers first; as floats, two large counter values would lose their small
    // difference.
    return static_cast<float>(GetCounter() - stamp) / frequency;
}

void VZ_GameClock::AddToRunningClock(float seconds)
{
    // The negated test also turns away NaN, which fails every comparison.
    if (!(seconds > 0.0f) || seconds >= 4.0e9f) return;  // nothing to add, or beyond UINT
    const float whole = static_cast<float>(static_cast<UINT>(seconds));
    RunningClock& clock = s_xRunningClock;
    clock.seconds += static_cast<UINT>(whole);
    clock.milliseconds += static_cast<UINT>((seconds - whole) * 1000.0f);
    // Carries run from the smallest unit up, each passing its overflow on before the remainder is
    // kept. 90061.5 s on a zero clock ends as 1 day, 1 hour, 1 minute, 1 second and 500 ms.
    clock.seconds += clock.milliseconds / 1000;
    clock.milliseconds %= 1000;
    clock.minutes += clock.seconds / 60;
    clock.seconds %= 60;
    clock.hours += clock.minutes / 60;
    clock.minutes %= 60;
    clock.days += clock.hours / 24;
    clock.hours %= 24;
}

}  // namespace VZR
