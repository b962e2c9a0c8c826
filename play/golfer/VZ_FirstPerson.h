// VZ_FirstPerson: the player walking the course on foot. A sphere body of the physics world
// (radius 0.5 m), pushed by a walking drive, braked by friction while it stands on something,
// held to a speed limit, kept inside the course boundary, with footstep, landing and impact
// sounds. It is never drawn; the first-person camera sits at its eyes (GetEyePosition).
//
// Owner: the round controller, one for the whole round; the first-person phase clears the
// body's disabled flag while it runs and steers it (SetWalkVelocity, Jump, SetCrouching, the
// view angles). The body stays in the physics world it was made for until the walker is
// deleted. The course, its terrain, terrain body and surface tree come from the ball's context
// (VZ_GolfBall::GetContext), as for every body of the course in play.
//
// Units: the body works in world units (metres x the world scale s); PlaceAt, the entity
// position and the eye are metres. Angles are radians: pitch, yaw, roll; the walker looks
// along (sin yaw, 0, cos yaw). Main thread; the physics world calls ApplyForces and
// OnCollision during its step.
#pragma once

#include "foundation/VZ_GameOptions.h"
#include "physics/VZ_RigidBody.h"

namespace VZR {

class VZ_PhysicsWorld;
class VZ_SoundWrapper;

class VZ_FirstPerson : public VZ_RigidBody {
public:
    static constexpr float kRadius = 0.5f;  // metres; the sphere's centre is this high
    static constexpr float kMass = 80.0f;
    static constexpr float kEyeHeight = 1.7f;
    static constexpr float kCrouchEyeHeight = 0.5f;
    static constexpr float kWalkDrive = 10000.0f;  // what the first-person phase gives
    static constexpr float kJumpSpeed = 400.0f;    // added to the vertical velocity
    static constexpr float kLandingGap = 1.0f;     // seconds between landing sounds

    // "First Person" in the registry, added to the world (as a body and a sphere body),
    // disabled, hidden, at the origin.
    VZ_FirstPerson(VZ_EntityRegistry* registry, VZ_PhysicsWorld* world);
    ~VZ_FirstPerson() override;

    // Stands the walker on the ground at the point (x, z; 0.5 above the terrain) with the view
    // angles, at rest.
    void PlaceAt(const VZ_Vector3& point, const VZ_Vector3& viewAngles);
    // The walking drive (world units of force before the scale); only while touching something.
    void SetWalkVelocity(const VZ_Vector3& drive);
    // Up by kJumpSpeed from a resting contact (one not moving apart faster than 0.1 along its
    // normal); nothing in the air.
    void Jump();
    void SetCrouching(bool crouching) { m_bCrouching = crouching; }

    // The player's keys of a walking frame.
    struct Keys {
        bool forward = false, back = false, right = false, left = false, jump = false, crouch = false;
    };
    // The keys of a walking frame as the options bind them (forwards, backwards, strafe left
    // and right, jump, slow walk), read through the given key test (DirectInput codes).
    template <class IsKeyDown> static Keys ReadKeys(const VZ_GameOptions& options, IsKeyDown isKeyDown)
    {
        Keys keys;
        keys.forward = isKeyDown(options.m_uWalkForwardsKey);
        keys.back = isKeyDown(options.m_uWalkBackwardsKey);
        keys.left = isKeyDown(options.m_uStrafeLeftKey);
        keys.right = isKeyDown(options.m_uStrafeRightKey);
        keys.jump = isKeyDown(options.m_uJumpKey);
        keys.crouch = isKeyDown(options.m_uSlowWalkKey);
        return keys;
    }
    static constexpr float kMaxPitch = 1.553343f;  // 89 degrees
    // One frame of the walk as the player steers it: the mouse's movement turns the view (yaw
    // by dx, pitch by -dy, +dy when inverted, pitch held within 89 degrees); the keys choose a
    // level direction of the view (forward before back, right before left), driven with
    // kWalkDrive, halved while crouching; the jump key's press jumps.
    void Steer(const Keys& keys, float dx, float dy, bool invertMouse);
    bool IsCrouching() const { return m_bCrouching; }
    // The first-person speed option (speed limit 2 n + 2 m/s, half that crouched).
    void SetSpeedSetting(int n) { m_iSpeedSetting = n; }
    // The eye: the walker's position raised by the smoothed eye height (which moves halfway to
    // its target each call, 1.7 standing, 0.5 crouched), minus the sphere's 0.5.
    void GetEyePosition(VZ_Vector3& out);
    float GetEyeHeight() const { return m_fEyeHeight; }

    VZ_Vector3 m_vViewAngles{0.0f, 0.0f, 0.0f};  // pitch, yaw, roll

    // Body slots.
    INT ApplyForces(float dt, const VZ_Vector3* gravity) override;
    void OnCollision(VZ_RigidBody* other, const VZ_ContactPoint& point, INT isBodyA) override;
    // Once per frame: follows the body, keeps it inside the boundary, plays footsteps.
    void Update() override;
    // Update with an explicit frame time (Update passes the game clock's).
    void Step(float dt);

    const VZ_Vector3& GetWalkDrive() const { return m_vDrive; }
    float GetFootstepTimer() const { return m_fFootstepTimer; }
    float GetTimeSinceLanding() const { return m_fSinceLanding; }
    int GetFootstepSide() const { return m_iFootSide; }

protected:
    // The sound of the surface (or other body's surface) played as a 3D sound at the point,
    // heard from the camera (the eye without one): volume as a share (1 full), frequency scaled by the factor. The
    // default looks nothing up without a sound manager; tests listen here.
    virtual void PlaySound(VZ_SoundWrapper* sound, const VZ_Vector3& at, float volume, float frequencyFactor);
    // The surface sound under the point of the ground (x, z), or null: the course area there.
    virtual VZ_SoundWrapper* SurfaceSoundAt(const VZ_Vector3& at);

private:
    bool IsTouching() const;
    bool TouchesTerrain() const;
    float Scale() const { return WorldScale(); }
    void Footsteps(float dt);

    bool m_bCrouching = false;
    float m_fEyeHeight = kEyeHeight;
    float m_fFootstepTimer = 0.0f;
    int m_iFootSide = 0;
    VZ_Vector3 m_vDrive{0.0f, 0.0f, 0.0f};
    float m_fSinceLanding = 0.0f;
    int m_iSpeedSetting = 0;
    bool m_bJumpWasDown = false;
};

}  // namespace VZR
