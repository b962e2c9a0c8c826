// Conversions between DirectSound's units and OpenAL's, for the stand-in's own sources.
//
// DirectSound is left-handed (+z ahead), OpenAL right-handed (-z ahead): flipping z on every
// position, velocity and direction keeps left and right where they were. Volumes in hundredths
// of a decibel become linear gains, with -10000 (and below) silent.
#pragma once

#include <cmath>

#include "platform/sound/VZDSoundRecords.h"

namespace VZR::Platform {

inline float VolumeToGain(LONG volume)
{
    if (volume <= DSBVOLUME_MIN) return 0.0f;
    if (volume >= DSBVOLUME_MAX) return 1.0f;
    return std::pow(10.0f, static_cast<float>(volume) / 2000.0f);
}

struct ALVector {
    float v[3];
};

inline ALVector ToALVector(const D3DVECTOR& d)
{
    return ALVector{{d.x, d.y, -d.z}};
}

// Where a mono source sits, relative to the listener, so that constant-power panning gives the
// channel ratio of a DirectSound pan: the pan attenuates the far channel by |pan| hundredths
// of a decibel.
inline ALVector PanToALPosition(LONG pan)
{
    const float attenuated = VolumeToGain(pan < 0 ? pan : -pan);
    const float left = pan <= 0 ? 1.0f : attenuated;
    const float right = pan >= 0 ? 1.0f : attenuated;
    const float x = (right * right - left * left) / (right * right + left * left);
    return ALVector{{x, 0.0f, -std::sqrt(1.0f - x * x)}};
}

inline float Distance(const D3DVECTOR& a, const D3DVECTOR& b)
{
    const float dx = a.x - b.x;
    const float dy = a.y - b.y;
    const float dz = a.z - b.z;
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

}  // namespace VZR::Platform
