/*
 * Moves a wind value towards its target, remembering the last change and step length for the next
 * limit.
 */
#include "scenery/trees/SpeedTreeWindController.h"

#include <algorithm>
#include <cmath>

namespace VZR {

void SpeedTreeWindController::Update(float fDt, float fResponse, float fLimit)
{
    const float d = std::min(fDt, 0.03f);
    float g = (m_fTarget - m_fCurrent) * d * fResponse;
    // Only a growing change is limited, so easing off near the target is immediate; both steps
    // divide below.
    if (fLimit != 0.0f && std::fabs(m_fLastChange) < std::fabs(g) && d > 0.0f && m_fLastStep > 0.0f) {
        const float rate = g / d - m_fLastChange / m_fLastStep;
        g = m_fLastChange + d * std::min(fLimit, std::max(-fLimit, rate));
        m_fLastChange = g;
        m_fLastStep = d;
    } else if (fLimit != 0.0f) {
        m_fLastChange = g;
        m_fLastStep = d;
    }
    m_fCurrent += g;
}

}  // namespace VZR
