// SpeedTreeWindController: one wind value (strength or a direction component) that follows
// its target through a damped step with a limited rate of change, so the trees never jump
// when the course's wind changes. Plain value; owned by SpeedTreeWind.
#pragma once

namespace VZR {

class SpeedTreeWindController {
public:
    // One step of dt seconds (at most 0.03 counts) with response r and rate limit k (0: no
    // limit).
    void Update(float fDt, float fResponse, float fLimit);

    float m_fTarget = 0.0f;
    float m_fCurrent = 0.0f;
    float m_fLastChange = 0.0f;
    float m_fLastStep = 0.0f;
};

}  // namespace VZR
