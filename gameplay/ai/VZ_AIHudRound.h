// VZ_AIHudRound: the computer golfer's view of a round as it is played: the HUD answers the aim,
// the shot type and the launch, the golfer's character the address animation. The round's view
// builds one on the stack for each frame of the turn.
//
// Borrows the HUD. Main thread.
#pragma once

#include "gameplay/ai/IVZ_AIRound.h"

namespace VZR {

class VZ_HUD;

class VZ_AIHudRound : public IVZ_AIRound {
public:
    explicit VZ_AIHudRound(VZ_HUD& hud) : m_xHud(hud) {}

    float GetAimAngle() const override;
    int GetShotType() const override;
    void SetAimFromDirection(const VZ_Vector3& v) override;
    void RotateByAim(VZ_Vector3* v) const override;
    void AlignToGroundPlane(VZ_Vector3* v) const override;
    VZ_ShotSetup GetShotSetup() const override;
    void GetFullPowerLaunch(VZ_Vector3* velocity, VZ_Vector3* spin) override;
    // The golfer's figure (play/golfer's character) plays 2, 13, 22 or 38, unfinished.
    bool IsAddressAnimationPlaying(const VZ_Golfer& golfer) const override;

private:
    VZ_HUD& m_xHud;
};

}  // namespace VZR
