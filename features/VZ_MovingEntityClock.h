// MovingEntityClock: the times of a moving entity's running movement: previous and current
// animation and path times, and the animation length and path duration they wrap at (0: no
// wrapping). Advance steps it once per physics substep; Interpolate gives the times between
// the last two steps for drawing. Plain value; main thread.
#pragma once

namespace VZR {
struct MovingEntityClock {
    float fPrevAnimationTime = 0.0f;
    float fPrevPathTime = 0.0f;
    float fAnimationTime = 0.0f;
    float fPathTime = 0.0f;
    float fAnimationLength = 0.0f;
    float fPathDuration = 0.0f;

    void Advance(float fAnimationStep, float fPathStep);
    // Times between previous and current at the fraction, across a wrap.
    void Interpolate(float fFraction, float* pfAnimationTime, float* pfPathTime) const;

    // t reduced into [0, length] by whole lengths (t itself without a positive length).
    static float Wrap(float t, float fLength);
};
}  // namespace VZR
