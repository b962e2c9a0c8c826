/*
 * Turns elapsed time and a wind factor into sine angles; the owner sizes m_vAngles before Advance.
 */
#include "scenery/trees/SpeedTreeWindOscillator.h"

#include <cmath>

namespace VZR {

void SpeedTreeWindOscillator::Set(float fLowAngle, float fHighAngle, float fLowSpeed, float fHighSpeed)
{
    m_fLowAngle = fLowAngle;
    m_fHighAngle = fHighAngle;
    m_fLowSpeed = fLowSpeed;
    m_fHighSpeed = fHighSpeed;
}

void SpeedTreeWindOscillator::Advance(float fDt, float fFactor)
{
    // Accumulating the phase lets the speed change without a jump in where the waves stand.
    m_fPhase += (m_fLowSpeed + fFactor * (m_fHighSpeed - m_fLowSpeed)) * fDt;
    const float amplitude = m_fLowAngle + fFactor * (m_fHighAngle - m_fLowAngle);
    for (size_t i = 0; i < m_vAngles.size(); ++i) m_vAngles[i] = amplitude * std::sin(m_fPhase + float(i) * 1.5707964f);
}

}  // namespace VZR
