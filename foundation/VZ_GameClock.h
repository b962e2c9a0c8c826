// The game clock: the program-wide frame time, measured with the performance counter once per
// frame, scaled by the time scale, and switchable to a fixed step while a movie is recorded
// (every recorded frame then advances the game by exactly one movie frame). It also serves as
// the program's stopwatch: GetCounter and SecondsSince on stamps of the caller's own.
//
// Units: seconds (float). The raw frame time is the unscaled time of the last frame, at most
// 1.0 s; the frame time is the raw frame time times the time scale (the fixed step when that is
// on, unscaled). Totals are sums since Initialise.
//
// Thread: Initialise, Tick, Advance and the setters on the main thread only; GetCounter and
// SecondsSince from any thread. All values are static: one clock per program.
#pragma once

#include "VZTypes.h"

namespace VZR {

// Days, hours, minutes, seconds and milliseconds of raw time since the clock's Initialise.
struct VZ_RunningClock {
    UINT days = 0;
    UINT hours = 0;
    UINT minutes = 0;
    UINT seconds = 0;
    UINT milliseconds = 0;
};

class VZ_GameClock {
public:
    using RunningClock = VZ_RunningClock;

    // Reads the counter frequency and the current counter, clears totals, frame values and
    // the running clock, sets the time scale to 1.0 and the fixed step off. False when the
    // machine has no performance counter.
    static bool Initialise();

    // Once per frame, at the start of the application's update.
    static void Tick();
    // Tick with a given counter reading (Tick passes the current one).
    static void TickAt(INT64 counterNow);
    // Moves the time on by the given seconds as one frame.
    static void Advance(float seconds);

    // A fixed step of the given seconds replaces the measured frame time; 0 or less turns it
    // off.
    static void SetFixedStep(float step);
    static bool IsFixedStep() { return s_bFixedStep; }
    static float GetFixedStep() { return s_fFixedStep; }

    static void GetCounter(INT64* stamp);
    static INT64 GetCounter();
    // Seconds from the stamp to now.
    static float SecondsSince(INT64 stamp);

    static float GetFrameTime() { return s_fFrameTime; }
    static float GetRawFrameTime() { return s_fRawFrameTime; }
    static float GetFramesPerSecond() { return s_fFramesPerSecond; }
    static float GetTimeScale() { return s_fTimeScale; }
    static void SetTimeScale(float scale) { s_fTimeScale = scale; }
    static float GetTotalTime() { return s_fTotalTime; }
    static float GetTotalRawTime() { return s_fTotalRawTime; }
    static UINT GetFrameCount() { return s_uFrameCount; }
    static float GetCounterFrequency() { return s_fCounterFrequency; }
    static const RunningClock& GetRunningClock() { return s_xRunningClock; }

private:
    static void AddToRunningClock(float seconds);

    static inline float s_fCounterFrequency = 0.0f;  // ticks per second
    static inline INT64 s_iLastStamp = 0;            // counter at the last tick
    static inline float s_fFrameTime = 0.0f;
    static inline float s_fFramesPerSecond = 0.0f;
    static inline float s_fRawFrameTime = 0.0f;
    static inline float s_fTimeScale = 1.0f;
    static inline float s_fTotalTime = 0.0f;     // sum of the scaled frame times
    static inline float s_fTotalRawTime = 0.0f;  // sum of the raw, unclamped frame times
    static inline UINT s_uFrameCount = 0;
    static inline RunningClock s_xRunningClock{};
    static inline bool s_bFixedStep = false;
    static inline float s_fFixedStep = 0.0f;
};

}  // namespace VZR
