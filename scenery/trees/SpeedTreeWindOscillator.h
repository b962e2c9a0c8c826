// SpeedTreeWindOscillator: a bank of sine waves a quarter turn apart, one per wind matrix or
// leaf angle, whose speed and width move between a calm and a storm setting with the wind
// factor. Plain value; owned by SpeedTreeWind.
#pragma once

#include <vector>

namespace VZR {

class SpeedTreeWindOscillator {
public:
    SpeedTreeWindOscillator() = default;
    SpeedTreeWindOscillator(float fLowAngle, float fHighAngle, float fLowSpeed, float fHighSpeed)
        : m_fLowAngle(fLowAngle), m_fHighAngle(fHighAngle), m_fLowSpeed(fLowSpeed), m_fHighSpeed(fHighSpeed)
    {
    }

    void Set(float fLowAngle, float fHighAngle, float fLowSpeed, float fHighSpeed);
    // Advances the phase by dt seconds at factor s (0 calm .. 1 storm) and refills the angles.
    void Advance(float fDt, float fFactor);

    float m_fLowAngle = 0.0f, m_fHighAngle = 0.0f;  // degrees
    float m_fLowSpeed = 0.0f, m_fHighSpeed = 0.0f;  // radians of phase per second
    float m_fPhase = 0.0f;
    std::vector<float> m_vAngles;  // degrees
};

}  // namespace VZR
