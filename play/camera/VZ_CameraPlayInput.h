// VZ_CameraPlayInput: what the play camera states read of the round, the HUD and the golfer
// figure. Those live above the camera, so the round fills this record on the golf camera
// (VZ_GolfCam::GetPlayInput) before the camera's update each frame; the states only read it.
// A default record is "no round": no ball, no golfer, no course, no HUD, ground 0.
//
// How the round fills it (every field, every frame, before the application's camera update):
// - the current golfer's ball, left-handed flag (the character's) and profile hand, its
//   character entity (position, bounds, hidden bit), its tee entity (VZ_Golfer's tee);
// - the course (holes, current hole and pin) and the physics world of the play layer (sphere
//   tests); the terrain is taken from the course;
// - the HUD's aim angle, line-up position and swing state; the line-up phase flag and the
//   network play state's key block;
// - the first-person walker's eye and angles, the drop phase's camera and look points;
// - whether the course editor's create state is on top (heights as stored then).
// Pointers are borrowed and may be null. Units: metres, radians. Main thread.
#pragma once

#include "VZTypes.h"
#include "foundation/VZ_Vector3.h"

namespace VZR {

class VZ_Course2;
class VZ_Entity;
class VZ_GolfBall;
class VZ_Hole;
class VZ_PhysicsWorld;
class VZ_QTNode;
class VZ_WaterMarker;

struct VZ_CameraPlayInput {
    // The current golfer and its ball; no ball means no ball states move.
    VZ_GolfBall* pxBall = nullptr;
    VZ_Entity* pxCharacter = nullptr;  // the golfer figure (bit 0 of its flags hides it)
    VZ_Entity* pxTee = nullptr;        // the golfer's tee entity (its bounds' centre)
    bool bLeftHanded = false;          // the character's handedness
    bool bRightHandedProfile = true;   // the profile's hand value is 0

    VZ_Course2* pxCourse = nullptr;
    VZ_PhysicsWorld* pxWorld = nullptr;  // sphere tests of the TV cameras; null: nothing blocks

    // The HUD; without it the line-up camera does nothing.
    bool bHasHUD = false;
    float fAimAngle = 0.0f;                        // radians about y; direction (sin a, 0, cos a)
    VZ_Vector3 vLineUpPosition{0.0f, 0.0f, 0.0f};  // the HUD's line-up camera point
    bool bSwingUnderWay = false;                   // the shot meter's swing has started
    bool bLineUpPhase = false;                     // the phase machine is lining up
    bool bKeysBlocked = false;                     // the network play state blocks keys

    // The first-person walker: eye position and pitch, yaw, roll.
    bool bHasWalker = false;
    VZ_Vector3 vWalkerEye{0.0f, 0.0f, 0.0f};
    VZ_Vector3 vWalkerAngles{0.0f, 0.0f, 0.0f};

    // The drop phase's view.
    bool bHasDropView = false;
    VZ_Vector3 vDropCamera{0.0f, 0.0f, 0.0f};
    VZ_Vector3 vDropLook{0.0f, 0.0f, 0.0f};

    bool bInEditor = false;  // the editor's create state is on top of the front end

    // --- Read helpers -------------------------------------------------------------------------
    // Terrain height of the course at (x, z); 0 without course or terrain.
    float Ground(float x, float z) const;
    float Ground(const VZ_Vector3& p) const { return Ground(p.x, p.z); }
    VZ_Hole* CurrentHole() const;
    // The current hole's current pin, the origin without one (or without a hole).
    VZ_Vector3 PinPosition() const;
    bool HasPin() const;
    // The aim direction (0, 0, 1) turned by the aim angle.
    VZ_Vector3 AimDirection() const;
    // The ball is in water or out of bounds (a ball is required).
    bool BallLost() const;
    bool BallInWater() const;
    bool BallInCup() const;
    // Ball velocity in metres a second (the body's own units divided by the world scale).
    VZ_Vector3 BallVelocity() const;
    // The water test of the course in play; the marker when inside one.
    static bool IsInWater(const VZ_Vector3& p, VZ_WaterMarker** ppxMarker);
};

// Shared conventions of the play states.
// Horizontal direction from a to b; the zero vector stays zero.
VZ_Vector3 HorizontalDirection(const VZ_Vector3& a, const VZ_Vector3& b);
// Side vector (-d.z, 0, d.x) of a horizontal direction.
inline VZ_Vector3 SideVector(const VZ_Vector3& d)
{
    return VZ_Vector3(-d.z, 0.0f, d.x);
}
// The share of the way a look glides in a frame of dt seconds, for a glide that takes the share
// fPerSixtieth each sixtieth of a second: the same path in time at any frame rate.
float BlendForFrame(float fPerSixtieth, float fDt);

}  // namespace VZR
