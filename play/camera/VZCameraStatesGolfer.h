// States of the moments around a shot that are not about the ball's flight: the line-up view
// behind the golfer (three view modes and the ball's-eye peek), the first-person walker's eyes,
// the golfer's reaction, the drop view and the mini map's look at the pin.
// Main thread only.
#pragma once

#include "foundation/VZ_Entity.h"
#include "play/camera/VZCameraStateBase.h"

namespace VZR {

class VZCameraStateLineUpShot : public VZCameraStateBase {
public:
    static constexpr float kPitchNear = -0.13089969f;  // -7.5 degrees
    static constexpr float kPitchWide = -0.19634955f;  // -11.25 degrees
    static constexpr float kPeekHeight = 0.3f;
    static constexpr int kPeekAction = 5;

    static VZCameraStateLineUpShot& Instance();
    static void InitialiseStatic();
    void VEnter() override {}
    void VUpdate(float fDt) override;

    // The view mode persists between shots and rounds; the HUD cycles it 0, 1, 2, 0.
    static int GetViewMode() { return Instance().m_iViewMode; }
    static void SetViewMode(int iMode) { Instance().m_iViewMode = iMode % 3; }
    static int NextViewMode() { return (GetViewMode() + 1) % 3; }
    static float GetDistanceFactor(int iMode) { return Instance().m_afDistanceFactor[iMode % 3]; }
    bool IsPeeking() const { return m_bPeeking; }

private:
    int m_iViewMode = 0;
    float m_afDistanceFactor[3] = {1.5f, 1.0f, 1.0f};
    bool m_bPeeking = false;
};

class VZCameraStateGolfFirstPerson : public VZCameraStateBase {
public:
    static VZCameraStateGolfFirstPerson& Instance();
    void VEnter() override {}
    void VUpdate(float fDt) override;
};

class VZCameraStateReaction : public VZCameraStateBase {
public:
    static VZCameraStateReaction& Instance();
    void VEnter() override;
    void VUpdate(float fDt) override;
    VZ_Entity& GetOwnTarget() { return m_xTarget; }

private:
    VZ_Entity* m_pxLookAt = nullptr;  // the ball or the own target (borrowed)
    VZ_Entity m_xTarget;
};

class VZCameraStateDropBall : public VZCameraStateBase {
public:
    static VZCameraStateDropBall& Instance();
    void VEnter() override {}
    void VUpdate(float fDt) override;
};

class VZCameraStateMiniMap : public VZCameraStateBase {
public:
    static VZCameraStateMiniMap& Instance();
    void VEnter() override {}
    void VUpdate(float fDt) override;
};

}  // namespace VZR
