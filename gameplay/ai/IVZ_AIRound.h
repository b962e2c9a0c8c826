// IVZ_AIRound: what the computer golfer asks of the round it plays in: the HUD's aim and shot
// type and shot set-up, the HUD's launch for the flight prediction, and whether the golfer's figure is still in
// its address animation. The round (its view) fills it; VZ_AIHudRound answers it from the HUD
// and the golfer's character, a headless test from its own fields.
//
// Everything else (the ball, the course in play, the terrain, the wind, the shared random
// source) the computer golfer reads through the ball's context, as the ball itself does.
//
// Borrowed for one call; main thread. Angles in radians, the shot direction of aim a is
// (sin a, 0, cos a).
#pragma once

#include "foundation/VZ_Vector3.h"
#include "golfphysics/VZ_Clubs.h"

namespace VZR {

class VZ_Golfer;

class IVZ_AIRound {
public:
    virtual ~IVZ_AIRound() = default;

    // --- The HUD.
    virtual float GetAimAngle() const = 0;
    virtual int GetShotType() const = 0;
    // The aim along the horizontal part of v.
    virtual void SetAimFromDirection(const VZ_Vector3& v) = 0;
    // v turned by the aim about the vertical, with no spread.
    virtual void RotateByAim(VZ_Vector3* v) const = 0;
    // v laid along the ground under the current ball, its length kept.
    virtual void AlignToGroundPlane(VZ_Vector3* v) const = 0;
    // The shot set-up the HUD adds to a strike: shot type, strike offsets, power scale.
    virtual VZ_ShotSetup GetShotSetup() const = 0;
    // The HUD's full-power launch for the selected club (m/s and rad/s in the world), as its
    // flight prediction asks for it.
    virtual void GetFullPowerLaunch(VZ_Vector3* velocity, VZ_Vector3* spin) = 0;

    // --- The figure: one of the address animations (2, 13, 22, 38) is playing and unfinished.
    virtual bool IsAddressAnimationPlaying(const VZ_Golfer& golfer) const = 0;
};

}  // namespace VZR
