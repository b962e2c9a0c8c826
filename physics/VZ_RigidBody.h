// Every object that takes part in collisions: the golf ball, the tee peg, the terrain, the
// collision bodies of placed objects, trees, water markers and moving objects, the cup rim and
// the first-person walker. A VZ_Entity (type 18, left out of the generic per-entity update)
// that carries a collision shape, mass and inertia, placement, velocities, accumulated force and
// torque, rest detection, the material values the contact solver asks for, the contacts of the
// current step and a stack of saved states.
//
// The physics world (VZ_PhysicsWorld) does the stepping; the body holds the per-body steps it
// calls. Subclasses answer the solver per contact point (the terrain from the surface under the
// point) and add their own forces (the ball's aerodynamics).
//
// Lifecycle: constructed static and asleep; the owner sets shape, then mass (and material
// values), position and orientation, then adds it to a world. Subclasses remove their body from
// the world (VZ_PhysicsWorld::RemoveBody) before it is destroyed; the destructor does not.
//
// Units: position in world units (metres times the scale of the world it belongs to) with a
// metres copy; velocities in world units per second, angular velocities in radians per second
// about world axes. A body in no world treats both as equal. The orientation is a row-major
// rotation matrix used with row vectors; its translation row stays zero.
//
// Sound behaviour: a non-finite position, orientation or velocity handed to the body is refused
// (the setter changes nothing; those with a result return false); a non-finite accumulated force
// is dropped and the velocities keep their values; an integration whose velocities are not
// finite is refused: the velocities are cleared and the body stays where it was.
//
// Main thread only.
#pragma once

#include <cstdint>
#include <memory>

#include "VZTypes.h"
#include "foundation/VZ_AABB.h"
#include "foundation/VZ_Entity.h"
#include "foundation/VZ_Matrix.h"
#include "foundation/VZ_Quaternion.h"
#include "foundation/VZ_Vector3.h"
#include "physics/VZ_ContactHistoryEntry.h"
#include "physics/VZ_PooledArray.h"
#include "physics/VZ_RigidBodySnapshot.h"

namespace VZR {
class VZ_CollisionShape;
class VZ_PhysicsWorld;
struct VZ_ContactPoint;

// Bits of the body's flags word (the entity keeps its own flags).
enum RigidBodyFlags : DWORD {
    VZ_BODY_STATIC = 1,                // infinite mass: never integrated, never pushed
    VZ_BODY_DISABLED = 2,              // left out of the world's step and of every pair
    VZ_BODY_KEEP_CONTACT_HISTORY = 4,  // reported contacts are appended to the history
    VZ_BODY_NO_RESPONSE = 8,           // contacts are reported but get no impulse
    VZ_BODY_IMMOVABLE = 16,            // moved only by its owner (moving objects)
};

enum MotionType : INT {
    VZ_MOTION_ACTIVE = 0,
    VZ_MOTION_SETTLING = 1,  // below the rest thresholds, waiting out the settle timer
    VZ_MOTION_ASLEEP = 2,
};

class VZ_RigidBody : public VZ_Entity {
public:
    static constexpr float kSettleTime = 0.2f;  // seconds below the thresholds before sleep

    // An entity of type 18 at the origin with size 1, filed in the registry (may be null), the
    // per-entity update flag cleared; static and asleep. The name only serves the caller.
    VZ_RigidBody(VZ_EntityRegistry* pxRegistry, const char* szName);
    ~VZ_RigidBody() override;

    // The entity's rigid-body count (1) and its one body (itself).
    INT IsPlaced() override { return 1; }
    VZ_RigidBody* GetRigidBody(INT iIndex) override { return this; }

    // Operations subclasses change.
    // Adds the body's own forces for the step; its result is ApplyGravity's.
    virtual INT ApplyForces(float fDt, const VZ_Vector3* pvGravity) { return 0; }
    // Non-zero leaves the point without constraint this substep (note: point first).
    virtual INT IgnoreContact(const VZ_ContactPoint& xPoint, VZ_RigidBody* pxOther) { return 0; }
    virtual float GetRestitution(VZ_RigidBody* pxOther, const VZ_ContactPoint& xPoint) { return m_fRestitution; }
    virtual float GetFriction(VZ_RigidBody* pxOther, const VZ_ContactPoint& xPoint) { return m_fFriction; }
    virtual float GetRolling(VZ_RigidBody* pxOther, const VZ_ContactPoint& xPoint) { return m_fRolling; }
    // Called for every dynamic body at the end of each substep.
    virtual void PostStep() {}
    // Non-zero skips the body's integration for this substep.
    virtual INT PreIntegrate(float fDt) { return 0; }
    virtual void PostIntegrate() {}
    // Every reported contact point (see RecordContact). Runs inside the solver's walk over the
    // contacts: it may change velocities but must not add or remove bodies of the world.
    virtual void OnCollision(VZ_RigidBody* pxOther, const VZ_ContactPoint& xPoint, INT iIsBodyA) {}

    // Set-up. The body owns the shape; set it before the mass.
    void SetShape(VZ_CollisionShape* pxShape);
    // m > 0: dynamic, inertia from the shape, settling. m <= 0: zero inverse inertia; static and
    // asleep unless iKeepDynamic.
    void SetMass(float fMass, INT iKeepDynamic);
    // World inverse inertia = (R L) R^T for a dynamic body with mass, else L.
    void UpdateWorldInertia();

    // Placement. Each refuses a non-finite argument: it changes nothing, logs, and the bool
    // versions return false.
    // Position in metres (the entity's own position is not touched): places the body, its
    // render position and its previous state. Replaces the entity's SetPosition.
    void SetPosition(const VZ_Vector3& vMetres) override;
    // Position in world units; with iResetPrevious the render position and previous state too.
    bool SetPositionActual(const VZ_Vector3& vWorld, INT iResetPrevious);
    bool SetOrientation(const VZ_Matrix& xOrientation);
    // Drives an immovable body: velocity from the move over dt, then active.
    bool SetPlacement(const VZ_Vector3& vMetres, const VZ_Matrix& xOrientation, float fDt);
    bool SetLinearVelocity(const VZ_Vector3& v);
    bool SetAngularVelocity(const VZ_Vector3& w);

    // Motion type 1 from another type starts the settle timer; type 2 saves the previous state.
    void SetMotionType(INT iType);
    INT IsStaticOrAsleep() const;
    void SavePrevious();
    void AddForce(const VZ_Vector3& vForce) { m_vForce += vForce; }
    void AddTorque(const VZ_Vector3& vTorque) { m_vTorque += vTorque; }
    void UpdateWorldBounds();
    void GetWorldBoundsMetres(VZ_AABB* pxOut) const;

    // Solver helpers, inline: the solver calls them for every point of every iteration. r is
    // measured from the position.
    VZ_Vector3* VelocityAtPoint(VZ_Vector3* pvOut, const VZ_Vector3& r) const
    {
        *pvOut = m_vLinearVelocity + CrossVector3(m_vAngularVelocity, r);
        return pvOut;
    }
    // inverse mass + d . ((I^-1 (r x d)) x r), r = point - position.
    float EffectiveMassTerm(const VZ_Vector3& vPoint, const VZ_Vector3& d) const;
    // Unless static or immovable: velocities += s * (linear, angular).
    void ApplyVelocityChange(const VZ_Vector3& vLinear, const VZ_Vector3& vAngular, float s)
    {
        if (HasBodyFlag(VZ_BODY_STATIC) || HasBodyFlag(VZ_BODY_IMMOVABLE)) return;
        m_vLinearVelocity += s * vLinear;
        m_vAngularVelocity += s * vAngular;
    }
    // I^-1 v with the world inverse inertia (v as a row vector).
    VZ_Vector3 ApplyWorldInverseInertia(const VZ_Vector3& v) const
    {
        VZ_Vector3 out;
        return VZ_Vector3::TransformNormal(out, v, m_xWorldInverseInertia);
    }

    // Contacts of the step.
    void ClearContactCount() { m_xContactHistory.Reset(); }
    void EnableContactHistory(INT iOn, INT iCount);
    // Appends to the history when kept (normal negated unless iIsBodyA), then OnCollision.
    void RecordContact(VZ_RigidBody* pxOther, const VZ_ContactPoint& xPoint, float fNormalSpeed, INT iIsBodyA);
    const VZ_PooledArray<VZ_ContactHistoryEntry>& GetContactHistory() const { return m_xContactHistory; }
    // Puts back a history taken before a look-ahead simulation.
    void SetContactHistory(const VZ_PooledArray<VZ_ContactHistoryEntry>& xHistory) { m_xContactHistory = xHistory; }

    // Saved states, last in first out; restoring with none saved changes nothing.
    void SaveSnapshot();
    void RestoreSnapshot();
    int GetSnapshotCount() const { return m_xSnapshots.Count(); }

    // VZ_PhysicsWorld::CollideBodyWithWorld without a list, when the body is in a world.
    void CollideWithWorld();

    // Per-step operations the world calls.
    // 1 at once for a static body; otherwise counts the step, adds mass * gravity, then
    // ApplyForces.
    INT ApplyGravity(float fDt, const VZ_Vector3* pvGravity);
    void IntegrateVelocity(float fDt);
    void Integrate(float fDt);
    void CheckRest(float fDt);
    void Interpolate(float f);

    // Accessors.
    VZ_CollisionShape* GetShape() const { return m_pxShape.get(); }
    DWORD GetBodyFlags() const { return m_dwBodyFlags; }
    bool HasBodyFlag(DWORD dwFlag) const { return (m_dwBodyFlags & dwFlag) != 0; }
    void SetBodyFlags(DWORD dwFlags) { m_dwBodyFlags |= dwFlags; }
    void ClearBodyFlags(DWORD dwFlags) { m_dwBodyFlags &= ~dwFlags; }
    INT GetMotionType() const { return m_iMotionType; }
    // Written directly by the contact refresh and the rest test (the timer is left alone).
    void SetMotionTypeDirect(INT iType) { m_iMotionType = iType; }
    float GetSettleTimer() const { return m_fSettleTimer; }
    float GetMass() const { return m_fMass; }
    float GetInverseMass() const { return m_fInverseMass; }
    const VZ_Matrix& GetLocalInverseInertia() const { return m_xLocalInverseInertia; }
    const VZ_Matrix& GetWorldInverseInertia() const { return m_xWorldInverseInertia; }
    const VZ_Vector3& GetLinearVelocity() const { return m_vLinearVelocity; }
    const VZ_Vector3& GetAngularVelocity() const { return m_vAngularVelocity; }
    // The solver's writes; the values are assumed finite.
    void WriteLinearVelocity(const VZ_Vector3& v) { m_vLinearVelocity = v; }
    void WriteAngularVelocity(const VZ_Vector3& w) { m_vAngularVelocity = w; }
    void WritePreviousLinearVelocity(const VZ_Vector3& v) { m_vPreviousLinearVelocity = v; }
    void WritePreviousAngularVelocity(const VZ_Vector3& w) { m_vPreviousAngularVelocity = w; }
    const VZ_Vector3& GetForce() const { return m_vForce; }
    const VZ_Vector3& GetTorque() const { return m_vTorque; }
    const VZ_Vector3& GetPositionActual() const { return m_vPositionActual; }
    const VZ_Vector3& GetPositionMetres() const { return m_vPositionMetres; }
    const VZ_Matrix& GetOrientation() const { return m_xOrientation; }
    // The orientation as a unit quaternion; the same bits as QuaternionRotationMatrix of it.
    const VZ_Quaternion& GetOrientationQuaternion() const;
    const VZ_Vector3& GetPreviousPosition() const { return m_vPreviousPosition; }
    const VZ_Matrix& GetPreviousOrientation() const { return m_xPreviousOrientation; }
    const VZ_Quaternion& GetPreviousQuaternion() const { return m_xPreviousQuaternion; }
    const VZ_Vector3& GetPreviousLinearVelocity() const { return m_vPreviousLinearVelocity; }
    const VZ_Vector3& GetPreviousAngularVelocity() const { return m_vPreviousAngularVelocity; }
    const VZ_Vector3& GetRenderPosition() const { return m_vRenderPosition; }
    const VZ_Vector3& GetRenderPositionMetres() const { return m_vRenderPositionMetres; }
    const VZ_Matrix& GetRenderOrientation() const { return m_xRenderOrientation; }
    const VZ_Matrix& GetRenderOrientationMetres() const { return m_xRenderOrientationMetres; }
    const VZ_AABB& GetWorldBox() const { return m_xWorldBox; }
    float GetRestitutionValue() const { return m_fRestitution; }
    void SetRestitution(float f) { m_fRestitution = f; }
    float GetFrictionValue() const { return m_fFriction; }
    void SetFriction(float f) { m_fFriction = f; }
    float GetRollingValue() const { return m_fRolling; }
    void SetRolling(float f) { m_fRolling = f; }
    float GetLinearRestThreshold() const { return m_fLinearRestThreshold; }
    float GetAngularRestThreshold() const { return m_fAngularRestThreshold; }
    void SetRestThresholds(float fLinear, float fAngular)
    {
        m_fLinearRestThreshold = fLinear;
        m_fAngularRestThreshold = fAngular;
    }
    VZ_Entity* GetOwner() const { return m_pxOwner; }
    void SetOwner(VZ_Entity* pxOwner) { m_pxOwner = pxOwner; }
    VZ_PhysicsWorld* GetWorld() const { return m_pxWorld; }
    void SetWorld(VZ_PhysicsWorld* pxWorld) { m_pxWorld = pxWorld; }
    INT GetBallMarker() const { return m_iBallMarker; }
    void SetBallMarker(INT iMarker) { m_iBallMarker = iMarker; }
    uint64_t GetForceStepCount() const { return m_uForceSteps; }
    // A new shot counts its steps from 0 (a snapshot restores the count).
    void ResetForceStepCount() { m_uForceSteps = 0; }

protected:
    // World units per metre of the body's world; 1 without a world.
    float WorldScale() const;

private:
    // The step is refused: velocities, force and torque cleared.
    void RefuseStep(const char16_t* szWhere);

    VZ_AABB m_xWorldBox;  // world units; compared by the broad phase
    float m_fMass = 0.0f;
    float m_fInverseMass = 0.0f;
    VZ_Matrix m_xLocalInverseInertia;
    VZ_Matrix m_xWorldInverseInertia;
    VZ_Vector3 m_vLinearVelocity{0.0f, 0.0f, 0.0f};
    VZ_Vector3 m_vAngularVelocity{0.0f, 0.0f, 0.0f};
    VZ_Vector3 m_vForce{0.0f, 0.0f, 0.0f};
    VZ_Vector3 m_vTorque{0.0f, 0.0f, 0.0f};
    std::unique_ptr<VZ_CollisionShape> m_pxShape;
    DWORD m_dwBodyFlags = 0;                           // RigidBodyFlags
    VZ_Vector3 m_vPreviousPosition{0.0f, 0.0f, 0.0f};  // state at the start of the current step
    VZ_Matrix m_xPreviousOrientation;
    VZ_Quaternion m_xPreviousQuaternion = VZ_Quaternion::Identity();
    VZ_Vector3 m_vPreviousLinearVelocity{0.0f, 0.0f, 0.0f};
    VZ_Vector3 m_vPreviousAngularVelocity{0.0f, 0.0f, 0.0f};
    INT m_iMotionType = VZ_MOTION_ASLEEP;
    float m_fSettleTimer = 0.0f;  // seconds left while settling
    float m_fRestitution = 0.5f;
    float m_fFriction = 0.5f;
    float m_fLinearRestThreshold = 0.1f;   // world units/s
    float m_fAngularRestThreshold = 0.5f;  // rad/s
    float m_fRolling = 0.5f;
    VZ_PooledArray<VZ_ContactHistoryEntry> m_xContactHistory;
    VZ_Entity* m_pxOwner;                            // what this body belongs to; the body itself by default
    VZ_Vector3 m_vPositionActual{0.0f, 0.0f, 0.0f};  // world units
    VZ_Matrix m_xOrientation;
    // The quaternion last taken from an orientation and that orientation's bits: a substep asks
    // for the same one up to three times (the previous pose, the integration, the drawing).
    mutable VZ_Matrix m_xQuaternionSource;
    mutable VZ_Quaternion m_xOrientationQuaternion = VZ_Quaternion::Identity();
    mutable bool m_bQuaternionKept = false;
    VZ_Vector3 m_vPositionMetres{0.0f, 0.0f, 0.0f};
    VZ_Vector3 m_vRenderPosition{0.0f, 0.0f, 0.0f};  // interpolated, world units
    VZ_Matrix m_xRenderOrientation;
    VZ_Vector3 m_vRenderPositionMetres{0.0f, 0.0f, 0.0f};
    VZ_Matrix m_xRenderOrientationMetres;  // always equal to the render orientation
    VZ_PhysicsWorld* m_pxWorld = nullptr;
    INT m_iBallMarker = 0;       // 1 for the golf ball
    uint64_t m_uForceSteps = 0;  // ApplyGravity calls that reached the body
    VZ_PooledArray<VZ_RigidBodySnapshot> m_xSnapshots;
};
}  // namespace VZR
