/*
 * Keeps the last two values of each time so that drawing can blend between them; a current value
 * below the previous one is read as a wrap.
 */
#include "features/VZ_MovingEntityClock.h"

#include <cmath>

namespace VZR {
float MovingEntityClock::Wrap(float t, float fLength)
{
    if (!(fLength > 0.0f) || !(t > fLength)) return t;
    // One remainder instead of repeated subtraction: a long pause or a tiny length cannot
    // make it loop for ever.
    const float r = std::fmod(t, fLength);
    // A whole multiple gives the length, not 0: t 6 with length 2 returns 2.
    return r == 0.0f ? fLength : r;
}

void MovingEntityClock::Advance(float fAnimationStep, float fPathStep)
{
    // Saved before the step, so that Blend can tell a wrap.
    fPrevAnimationTime = fAnimationTime;
    fPrevPathTime = fPathTime;
    fAnimationTime = Wrap(fAnimationTime + fAnimationStep, fAnimationLength);
    fPathTime = Wrap(fPathTime + fPathStep, fPathDuration);
}

namespace {
float Blend(float fPrevious, float fCurrent, float fLength, float fFraction)
{
    if (fPrevious <= fCurrent) return fPrevious + fFraction * (fCurrent - fPrevious);
    // From 0.9 to 0.1 at length 1, p is -0.1; fraction 0.25 gives -0.05, returned as 0.95.
    const float p = fPrevious - fLength;
    const float v = p + fFraction * (fCurrent - p);
    return v < 0.0f ? v + fLength : v;
}
}  // namespace

void MovingEntityClock::Interpolate(float fFraction, float* pfAnimationTime, float* pfPathTime) const
{
    *pfAnimationTime = Blend(fPrevAnimationTime, fAnimationTime, fAnimationLength, fFraction);
    *pfPathTime = Blend(fPrevPathTime, fPathTime, fPathDuration, fFraction);
}
}  // namespace VZR
