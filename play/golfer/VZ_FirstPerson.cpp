/*
 * Moves a walker over the course as a sphere in the physics world and works out the height of his
 * eyes. Steer turns keys and mouse into view angles and a drive force, which ApplyForces adds,
 * brakes and caps. Step then reads the body's position back in metres, holds it inside the course
 * boundary and times the footsteps. The body's contact history decides whether steering, jumping
 * and braking work at all, while OnCollision sounds landings and hard knocks. Velocities are in
 * world units, Scale() of them to the metre; m_vPosition is in metres.
 */
#include "play/golfer/VZ_FirstPerson.h"

#include <algorithm>
#include <cmath>

#include "course/VZ_Course2.h"
#include "features/VZ_Line.h"
#include "features/VZ_PlacedEntity.h"
#include "foundation/TGlobal.h"
#include "foundation/VZ_EntityQuadTree.h"
#include "foundation/VZ_GameClock.h"
#include "foundation/VZ_Random.h"
#include "foundation/VZ_SoundManager.h"
#include "foundation/VZ_SoundWrapper.h"
#include "physics/VZ_CollisionShape.h"
#include "physics/VZ_ContactPoint.h"
#include "physics/VZ_PhysicsWorld.h"
#include "physics/VZ_SphereShape.h"
#include "golfphysics/VZ_GolfBall.h"
#include "play/camera/VZ_Camera.h"
#include "terrain/VZ_QTNode.h"

namespace VZR {

namespace {

constexpr int kContactHistory = 4;
constexpr float kFriction = 1.0f;
constexpr float kRestLinear = 10.0f, kRestAngular = 1.0f;
constexpr float kStoppedBrake = 10.0f;  // linear braking without a drive
constexpr float kStoppedAngularBrake = 10000.0f;
constexpr float kRestingNormalSpeed = 0.1f;
constexpr float kEyeSnap = 0.01f;
constexpr float kFootOffset = 0.25f;
// Seconds between footsteps at kStepSlowSpeed and at kStepFastSpeed, both in metres per second.
constexpr float kStepSlowest = 0.75f, kStepFastest = 0.4f;
constexpr float kStepSlowSpeed = 0.1f, kStepFastSpeed = 5.0f;
// Negative because approach along the normal counts as negative; compared in world units, not
// metres.
constexpr float kImpactSpeed = -50.0f;

const VZ_GolfBallContext& Course()
{
    return VZ_GolfBall::GetContext();
}

float Ground(float x, float z)
{
    const VZ_QTNode* terrain = Course().m_pxTerrain;
    return terrain != nullptr ? terrain->GetHeight(x, z) : 0.0f;
}

float Length(const VZ_Vector3& v)
{
    return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
}

// A share of full volume as the sound buffers' hundredths of a decibel (0 at full and above).
LONG VolumeOf(float share)
{
    if (share >= 1.0f) return 0;
    // The logarithm has no finite value at zero, so tiny shares go straight to the quietest
    // setting.
    if (share <= 0.0001f) return -10000;
    // Half volume gives 2000 * log10(0.5), about -602, or 6 dB down.
    return static_cast<LONG>(std::max(-10000.0f, 2000.0f * std::log10(share)));
}

}  // namespace

VZ_FirstPerson::VZ_FirstPerson(VZ_EntityRegistry* registry, VZ_PhysicsWorld* world)
    : VZ_RigidBody(registry, "First Person")
{
    // Sizes are given in metres and scaled to world units; without a world one unit is one metre.
    const float s = world != nullptr ? world->GetScale() : 1.0f;
    SetShape(new VZ_SphereShape(kRadius * s));
    EnableContactHistory(1, kContactHistory);
    SetMass(kMass, 0);
    SetRestitution(0.0f);
    SetFriction(kFriction);
    SetRestThresholds(kRestLinear, kRestAngular);
    SetBodyFlags(VZ_BODY_DISABLED);
    if (world != nullptr) {
        world->AddBody(this);
        world->AddSphereBody(this);
    }
    AddFlags(VZ_ENTITY_HIDDEN);
    PlaceAt(VZ_Vector3(0.0f, 0.0f, 0.0f), VZ_Vector3(0.0f, 0.0f, 0.0f));
}

VZ_FirstPerson::~VZ_FirstPerson()
{
    // The world holds a pointer to this body and must drop it before the body is gone.
    if (VZ_PhysicsWorld* world = GetWorld()) world->RemoveBody(this);
}

// The given height is ignored: the sphere's centre goes one radius above the ground. Both
// velocities are cleared, so a placed walker starts at rest, and m_vPosition is set at once rather
// than at the next Step.
void VZ_FirstPerson::PlaceAt(const VZ_Vector3& point, const VZ_Vector3& viewAngles)
{
    const VZ_Vector3 at(point.x, Ground(point.x, point.z) + kRadius, point.z);
    m_vViewAngles = viewAngles;
    VZ_RigidBody::SetPosition(at);
    m_vPosition = at;
    SetLinearVelocity(VZ_Vector3(0.0f, 0.0f, 0.0f));
    SetAngularVelocity(VZ_Vector3(0.0f, 0.0f, 0.0f));
}

bool VZ_FirstPerson::IsTouching() const
{
    return GetContactHistory().Count() > 0;
}

bool VZ_FirstPerson::TouchesTerrain() const
{
    const VZ_RigidBody* terrain = Course().m_pxTerrainBody;
    const auto& contacts = GetContactHistory();
    // Without a terrain body nothing matches, not even a contact whose other body is null.
    for (int i = 0; i < contacts.Count(); ++i)
        if (terrain != nullptr && contacts[i].m_pxOther == terrain) return true;
    return false;
}

// Despite the name, the drive is a force that ApplyForces adds, not a speed. It stays in effect
// until the next call.
void VZ_FirstPerson::SetWalkVelocity(const VZ_Vector3& drive)
{
    if (!IsTouching()) {
        m_vDrive = VZ_Vector3(0.0f, 0.0f, 0.0f);  // no steering in the air
        return;
    }
    m_vDrive = drive;
    const bool moving = drive.x != 0.0f || drive.y != 0.0f || drive.z != 0.0f;
    // A body that has come to rest must be set moving again, or the new drive might not be acted
    // on.
    if (moving && !HasBodyFlag(VZ_BODY_STATIC)) SetMotionType(VZ_MOTION_SETTLING);
}

void VZ_FirstPerson::Steer(const Keys& keys, float dx, float dy, bool invertMouse)
{
    m_vViewAngles.y += dx;
    // Pitch is limited to kMaxPitch either way, while yaw runs on without wrapping, since only its
    // sine and cosine are used.
    m_vViewAngles.x = std::clamp(m_vViewAngles.x + (invertMouse ? dy : -dy), -kMaxPitch, kMaxPitch);
    // The view's level axes: the walker looks along (sin yaw, 0, cos yaw).
    const float yaw = m_vViewAngles.y;
    const VZ_Vector3 forward(std::sin(yaw), 0.0f, std::cos(yaw)), right(std::cos(yaw), 0.0f, -std::sin(yaw));
    VZ_Vector3 drive(0.0f, 0.0f, 0.0f);
    // Forward wins over back, and right over left, when both keys are down.
    if (keys.forward) drive = drive + forward;
    else if (keys.back) drive = drive - forward;
    if (keys.right) drive = drive + right;
    else if (keys.left) drive = drive - right;
    // Normalising makes a diagonal no stronger than a straight walk: forward plus right has length
    // 1.41 and is brought back to 1 before scaling.
    if (drive.Normalise() != 0.0f) drive = drive * kWalkDrive;
    // Jumps only on the press, so holding the key does not jump again on landing.
    if (keys.jump && !m_bJumpWasDown) Jump();
    m_bJumpWasDown = keys.jump;
    SetCrouching(keys.crouch);
    if (keys.crouch) drive = drive * 0.5f;
    SetWalkVelocity(drive);
}

void VZ_FirstPerson::Jump()
{
    const auto& contacts = GetContactHistory();
    for (int i = 0; i < contacts.Count(); ++i) {
        // Not moving apart: gravity presses a standing walker into the ground every substep.
        if (contacts[i].m_fNormalSpeed <= kRestingNormalSpeed) {
            VZ_Vector3 v = GetLinearVelocity();
            v.y += kJumpSpeed;
            SetLinearVelocity(v);
            SetMotionType(VZ_MOTION_SETTLING);
            // One jump for each press, however many contacts qualify.
            return;
        }
    }
}

INT VZ_FirstPerson::ApplyForces(float dt, const VZ_Vector3* gravity)
{
    const float s = Scale();
    const bool touching = IsTouching();
    const bool driven = m_vDrive.x != 0.0f || m_vDrive.y != 0.0f || m_vDrive.z != 0.0f;
    AddForce(m_vDrive * s);

    VZ_Vector3 v = GetLinearVelocity();
    const float speed = Length(v);
    // Braking needs contact, so a walker in the air keeps his speed.
    if (speed > 0.0f && touching) {
        VZ_Vector3 f = v * (-s * (driven ? 1.0f : kStoppedBrake));
        // A brake that would turn the walker round stops him exactly instead.
        if (dt * Length(f) * GetInverseMass() > speed && dt > 0.0f) f = v * (-GetMass() / dt);
        AddForce(f);
    }

    const VZ_Vector3 w = GetAngularVelocity();
    const float spin = Length(w);
    if (spin > 0.0f && touching) {
        const float r = kRadius * s;
        // Moment of inertia of a solid sphere, two fifths of m * r * r; it plays the part for spin
        // that mass plays for the linear brake.
        const float inertia = 0.4f * GetMass() * r * r;
        VZ_Vector3 t = w * (-s * (driven ? 1.0f : kStoppedAngularBrake));
        if (dt * Length(t) / inertia > spin && dt > 0.0f) t = w * (-inertia / dt);
        AddTorque(t);
    }

    if (touching) {
        // The limit is 2 m/s at setting 0, 4 at 1 and 6 at 2, halved when crouching. Only
        // horizontal speed is cut, so jumps and falls keep their vertical part.
        float limit = s * (2.0f * static_cast<float>(m_iSpeedSetting) + 2.0f);
        if (m_bCrouching) limit *= 0.5f;
        const float horizontal = std::sqrt(v.x * v.x + v.z * v.z);
        if (horizontal > limit) {
            v.x *= limit / horizontal;
            v.z *= limit / horizontal;
            SetLinearVelocity(v);
        }
    }

    // Below one metre per second an undriven walker is stopped dead, so he does not creep or roll
    // on.
    if (!driven && touching && Length(GetLinearVelocity()) < s) {
        SetLinearVelocity(VZ_Vector3(0.0f, 0.0f, 0.0f));
        SetAngularVelocity(VZ_Vector3(0.0f, 0.0f, 0.0f));
    }
    return 0;
}

void VZ_FirstPerson::Update()
{
    Step(VZ_GameClock::GetFrameTime());
}

void VZ_FirstPerson::Step(float dt)
{
    m_fSinceLanding += dt;
    const VZ_Vector3 previous = m_vPosition;
    m_vPosition = GetPositionMetres();
    const VZ_Course2* course = Course().m_pxCourse;
    const VZ_Line* boundary = course != nullptr ? course->GetBoundary() : nullptr;
    if (boundary != nullptr && !boundary->ContainsPoint(m_vPosition.x, m_vPosition.z)) {
        // A step over the boundary is undone: the walker returns to the last position with his
        // view kept and his velocity cleared, and makes no footstep. Without a course or boundary
        // he may go anywhere.
        PlaceAt(previous, m_vViewAngles);
        return;
    }
    Footsteps(dt);
}

void VZ_FirstPerson::Footsteps(float dt)
{
    if (GetMotionType() == VZ_MOTION_ASLEEP || !IsTouching() || !TouchesTerrain()) return;
    const VZ_Vector3& v = GetLinearVelocity();
    const float h = std::sqrt(v.x * v.x + v.z * v.z) / Scale();
    if (h <= kStepSlowSpeed) return;
    // The timer runs only while he walks on the terrain; standing still or leaving the ground
    // pauses it.
    m_fFootstepTimer -= dt;
    if (m_fFootstepTimer > 0.0f) return;

    // One foot a quarter metre to the side of the camera's right axis, the other the other.
    const float yaw = m_vViewAngles.y;
    const VZ_Vector3 right(std::cos(yaw), 0.0f, -std::sin(yaw));
    const float side = m_iFootSide == 0 ? kFootOffset : -kFootOffset;
    VZ_Vector3 foot(m_vPosition.x + right.x * side, 0.0f, m_vPosition.z + right.z * side);
    foot.y = Ground(foot.x, foot.z);
    if (VZ_SoundWrapper* sound = SurfaceSoundAt(foot)) PlaySound(sound, foot, 1.0f, 1.0f + RandomFloat(-0.1f, 0.1f));
    m_iFootSide ^= 1;
    if (h >= kStepFastSpeed) m_fFootstepTimer = kStepFastest;
    else
        m_fFootstepTimer = kStepFastest + (kStepSlowest - kStepFastest) *
                                              (1.0f - (h - kStepSlowSpeed) / (kStepFastSpeed - kStepSlowSpeed));
}

void VZ_FirstPerson::OnCollision(VZ_RigidBody* other, const VZ_ContactPoint& point, INT isBodyA)
{
    if (other == nullptr) return;
    const float unit = 1.0f / Scale();
    // Landing on a tree's ground plane.
    const auto* placed = dynamic_cast<const VZ_PlacedEntity*>(other->GetOwner());
    const VZ_CollisionShape* shape = other->GetShape();
    if (placed != nullptr && placed->GetType() == VZ_ENTITY_TYPE_PLACED && placed->GetKind() == PLACED_TREE &&
        shape != nullptr && shape->GetType() == VZ_SHAPE_PLANE && m_fSinceLanding > kLandingGap) {
        // Speed in metres per second, capped at 5 so the volume share below never passes 1. At 2.5
        // the sound plays at half volume, from 1 m below the sphere's centre.
        const float v = std::min(Length(GetLinearVelocity()) * unit, 5.0f);
        VZ_Vector3 at = m_vPosition;
        at.y -= v / 5.0f + 0.5f;
        if (VZ_SoundWrapper* sound = other->GetSurfaceSound(at))
            PlaySound(sound, at, v / 5.0f, 1.0f + RandomFloat(-0.05f, 0.025f));
        // Restarts the gap even when no sound was found, so repeated contacts of one landing stay
        // quiet.
        m_fSinceLanding = 0.0f;
    }
    // A hard knock against the ground.
    if (other != Course().m_pxTerrainBody) return;
    VZ_Vector3 normal = point.m_vNormal;
    // The normal is turned for the walker's place in the pair, so one sign test serves both
    // orders.
    if (isBodyA == 0) normal = normal * -1.0f;
    const VZ_Vector3 relative = GetLinearVelocity() - other->GetLinearVelocity();
    const float g = relative.x * normal.x + relative.y * normal.y + relative.z * normal.z;
    if (g < kImpactSpeed) {
        const VZ_Vector3 at = (isBodyA != 0 ? point.m_vWorldA : point.m_vWorldB) * unit;
        // VolumeOf treats 1.5 as full volume.
        if (VZ_SoundWrapper* sound = SurfaceSoundAt(at)) PlaySound(sound, at, 1.5f, 1.0f);
    }
}

void VZ_FirstPerson::GetEyePosition(VZ_Vector3& out)
{
    const float target = m_bCrouching ? kCrouchEyeHeight : kEyeHeight;
    // Each call halves the remaining distance, so the result depends on how often it is called. A
    // gap of 0.03 becomes 0.015, then 0.0075, and the next call snaps to the target.
    if (std::fabs(m_fEyeHeight - target) >= kEyeSnap) m_fEyeHeight = (m_fEyeHeight + target) * 0.5f;
    else m_fEyeHeight = target;
    // m_vPosition is the sphere's centre, so the radius is taken off to measure eye height from
    // the ground.
    out = VZ_Vector3(m_vPosition.x, m_vPosition.y + m_fEyeHeight - kRadius, m_vPosition.z);
}

// Null when there is no surface tree or no surface at the point; callers then play nothing.
VZ_SoundWrapper* VZ_FirstPerson::SurfaceSoundAt(const VZ_Vector3& at)
{
    VZ_EntityQuadTree* surfaces = Course().m_pxSurfaceTree;
    if (surfaces == nullptr) return nullptr;
    VZ_Entity* surface = surfaces->FindSurfaceAt(at, false);
    return surface != nullptr ? surface->GetSurfaceSound(at) : nullptr;
}

void VZ_FirstPerson::PlaySound(VZ_SoundWrapper* sound, const VZ_Vector3& at, float volume, float frequencyFactor)
{
    VZ_SoundManager* sounds = TGlobal<VZ_SoundManager>::Get();
    if (sound == nullptr || sounds == nullptr) return;
    // Heard from the camera. Asking for the eye here would move its lowering on a step of its
    // own, beside the camera's one a frame.
    VZ_Vector3 ear(m_vPosition.x, m_vPosition.y + m_fEyeHeight - kRadius, m_vPosition.z);
    if (const VZ_Camera* camera = VZ_Camera::GetCurrent()) ear = camera->GetPosition();
    // The factor shifts the pitch through the playback rate: 1.1 plays a 22050 Hz sound at about
    // 24255 Hz.
    const LONG frequency = static_cast<LONG>(static_cast<float>(sound->GetSampleRate()) * frequencyFactor);
    if (IDirectSoundBuffer8* buffer = sound->Play3D(at, ear, 1.0f, 100.0f, 0, 0, frequency))
        sounds->SetBufferVolume(buffer, VolumeOf(volume), false);
}

}  // namespace VZR
