// VZ_SwingFigure: what the shot meter needs of the golfer's figure on screen. The golfer's
// character implements it (play/golfer); the HUD's round input hands the meter the current
// golfer's figure, or null when the golfer has none (the meter then builds and draws nothing).
//
// Animations are the golfer animation table's indices (7 driver swing edit, 17 iron, 25 bunker
// iron, 30 chip, 42 putter; the address loop, swing-part-one and swing-end loop by the club
// kind). Times are seconds of animation time; positions are the model's animation space
// (metres, y up) before the figure's placement.
//
// Borrowed; main thread only.
#pragma once

#include "foundation/VZ_Vector3.h"

namespace VZR {

// The club head sampled along a swing animation, as the meter's band is built from it.
struct VZ_SwingSamples {
    static constexpr int kArcSamples = 41;  // from the top event to the impact event
    static constexpr int kTableRows = 300;

    VZ_Vector3 Head[kArcSamples];   // club head
    VZ_Vector3 Inner[kArcSamples];  // the point 0.85 of the way from the grip to the head
    // Backswing: backswing-start event to top event; downswing: top event to impact event.
    // Times rise through the rows.
    float BackTime[kTableRows];
    VZ_Vector3 BackHead[kTableRows];
    float DownTime[kTableRows];
    VZ_Vector3 DownHead[kTableRows];
};

// The event times of a swing animation.
struct VZ_SwingEvents {
    float BackswingStart = 0.0f;
    float Top = 0.0f;
    float Impact = 0.0f;
};

class VZ_SwingFigure {
public:
    // Club model kinds the samples are taken on (the club table's kinds).
    enum ClubKind : int { kWood = 0, kIron = 1, kPutter = 2 };
    // VStartSwing of this plays the swing-part-one animation of the held club's kind (the
    // mouse swing's).
    static constexpr int kMouseSwing = -1;

    virtual ~VZ_SwingFigure() = default;

    // Samples the swing animation on the club model of the kind; false when the animation is
    // missing.
    virtual bool VSampleSwing(int animation, int clubKind, VZ_SwingSamples* out) = 0;
    virtual VZ_SwingEvents VGetEvents(int animation) const = 0;

    // Starts the animation at the figure's own position and facing, without a cross-fade, and
    // puts it under the caller's time control (VSetAnimationTime) until VPlayAddressLoop.
    virtual void VStartSwing(int animation) = 0;
    virtual bool VIsPlaying(int animation) const = 0;
    virtual float VGetAnimationTime() const = 0;
    // Poses the figure at that time; crossFade > 0 blends from the present pose over that many
    // seconds (the meter's jump from the backswing to the downswing).
    virtual void VSetAnimationTime(float time, float crossFade) = 0;
    // Empties the queue of pending animations and queues the swing's end loop.
    virtual void VQueueSwingEnd(int animation) = 0;
    // Back to the selected club's address loop, without a cross-fade, under the figure's own
    // clock.
    virtual void VPlayAddressLoop() = 0;

    // The mouse cursor is over the figure; the figure is hidden (entity flag 0).
    virtual bool VIsMouseOver() const = 0;
    virtual bool VIsHidden() const = 0;
    // Placement of the band: the root position with the ground offset added (metres), the yaw
    // about the vertical (radians), and the hand.
    virtual VZ_Vector3 VGetRootPosition() const = 0;
    virtual float VGetYaw() const = 0;
    virtual bool VIsLeftHanded() const = 0;

    // --- Standing at the ball (the HUD's PlaceCharacterAtBall).
    // Plays the selected club's address loop (looping) at the figure's position.
    virtual void VPlayAddress() = 0;
    // The root position of the playing animation's first track at the controller's time, in
    // the animation's space; false when the animation has no frames.
    virtual bool VGetAddressRoot(VZ_Vector3* out) const = 0;
    // Where the figure stands (metres) and its facing (yaw about the vertical).
    virtual VZ_Vector3 VGetPosition() const = 0;
    // Moves and turns the figure with its animation; snap also sets the controller's stored
    // root position to the new position at height 0; stop clears the animation controller.
    virtual void VPlaceAt(const VZ_Vector3& position, float yaw, bool snap, bool stop) = 0;
    // The club model the figure holds, by the club table's kind (0 wood, 1 iron, 2 putter).
    virtual void VSetClubKind(int kind) = 0;
    // The ray hits the figure's bounding sphere.
    virtual bool VHitByRay(const VZ_Vector3& origin, const VZ_Vector3& direction) const = 0;
};

}  // namespace VZR
