/*
 * Keeps a rigid body's mass, pose, velocities and contact records, and the values derived from
 * them. The placement setters test their arguments before the first write, then store the pose in
 * world units and metres and refresh the world box through the shape. The previous state is a copy
 * of the current one taken by SavePrevious, so where a setter calls it decides whether the body
 * appears to have moved. Inertia flows from the shape through SetMass into the local matrix, and
 * UpdateWorldInertia turns that by the orientation. Snapshots copy the changing state to a stack
 * and back.
 */
#include "physics/VZ_RigidBody.h"

#include <cstring>

#include "foundation/VZ_Log.h"
#include "physics/VZ_CollisionShape.h"
#include "physics/VZ_ContactPoint.h"
#include "physics/VZ_PhysicsMaths.h"
#include "physics/VZ_PhysicsWorld.h"

namespace VZR {
namespace {
// True for a finite vector; anything else is refused with a line in the log.
bool AcceptFinite(const VZ_Vector3& v, const WCHAR* szWhat)
{
    if (IsFiniteVector(v)) return true;
    LogMessage(u"VZ_RigidBody: non-finite %s refused\n", szWhat);
    return false;
}
}  // namespace

VZ_RigidBody::VZ_RigidBody(VZ_EntityRegistry* pxRegistry, const char* szName)
    : VZ_Entity(pxRegistry, VZ_Vector3(0.0f, 0.0f, 0.0f), 1.0f, 1.0f, 1.0f), m_pxOwner(this)
{
    SetType(VZ_ENTITY_TYPE_RIGID_BODY);
    ClearFlags(VZ_ENTITY_UPDATE);
    VZ_Matrix::Identity(m_xLocalInverseInertia);
    VZ_Matrix::Identity(m_xWorldInverseInertia);
    VZ_Matrix::Identity(m_xPreviousOrientation);
    VZ_Matrix::Identity(m_xOrientation);
    VZ_Matrix::Identity(m_xRenderOrientation);
    VZ_Matrix::Identity(m_xRenderOrientationMetres);
    // The orientation must hold the identity by now: a mass of 0 puts the body to sleep, and
    // SetMotionType then saves the previous state, which takes a quaternion from the orientation.
    SetMass(0.0f, 0);
    UpdateWorldBounds();
}

// Defined here because the header only forward-declares the shape, and the unique_ptr needs the
// complete type to delete it.
VZ_RigidBody::~VZ_RigidBody()
{
    m_pxShape.reset();
    m_xSnapshots.Release();
    m_xContactHistory.Release();
}

float VZ_RigidBody::WorldScale() const
{
    return m_pxWorld != nullptr ? m_pxWorld->GetScale() : 1.0f;
}

void VZ_RigidBody::SetShape(VZ_CollisionShape* pxShape)
{
    // Deletes the shape held before, so the argument must not be that same pointer. The inertia is
    // not recomputed; that takes a SetMass afterwards.
    m_pxShape.reset(pxShape);
    UpdateWorldBounds();
}

void VZ_RigidBody::SetMass(float fMass, INT iKeepDynamic)
{
    m_fMass = fMass;
    // A mass of 2 gives 0.5; 0 gives 0 without a division, so impulses scaled by it leave the
    // body's velocity alone.
    m_fInverseMass = fMass == 0.0f ? 0.0f : 1.0f / fMass;
    VZ_Matrix::Identity(m_xLocalInverseInertia);
    if (fMass > 0.0f) {
        // Without a shape the identity set above stays as the inverse inertia, which is why the
        // shape has to come first.
        if (m_pxShape) m_pxShape->GetInverseInertia(fMass, m_xLocalInverseInertia);
        SetMotionType(VZ_MOTION_SETTLING);
        ClearBodyFlags(VZ_BODY_STATIC);
    } else {
        m_xLocalInverseInertia = VZ_Matrix(0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
        if (iKeepDynamic) {
            SetMotionType(VZ_MOTION_SETTLING);
            ClearBodyFlags(VZ_BODY_STATIC);
        } else {
            SetMotionType(VZ_MOTION_ASLEEP);
            SetBodyFlags(VZ_BODY_STATIC);
        }
    }
    // Comes last because it reads the mass, the static flag and the local matrix, all of which
    // have just been settled above.
    UpdateWorldInertia();
}

void VZ_RigidBody::UpdateWorldInertia()
{
    if (!HasBodyFlag(VZ_BODY_STATIC) && m_fMass != 0.0f) {
        VZ_Matrix xRL;
        VZ_Matrix xRT;
        VZ_Matrix::Multiply(xRL, m_xOrientation, m_xLocalInverseInertia);
        VZ_Matrix::Transpose(xRT, m_xOrientation);
        VZ_Matrix::Multiply(m_xWorldInverseInertia, xRL, xRT);
    } else {
        // For a mass of 0 SetMass left the local matrix all zeros, so turning it by the
        // orientation would change nothing.
        m_xWorldInverseInertia = m_xLocalInverseInertia;
    }
}

void VZ_RigidBody::SetPosition(const VZ_Vector3& vMetres)
{
    if (!AcceptFinite(vMetres, u"position")) return;
    m_vPositionMetres = vMetres;
    m_vRenderPositionMetres = vMetres;
    m_vPositionActual = m_pxWorld != nullptr ? vMetres * m_pxWorld->GetScale() : vMetres;
    m_vRenderPosition = m_vPositionActual;
    // Taken after the move, so previous and current position are equal and the jump does not count
    // as motion. With a scale of 10, 2 metres along an axis becomes 20 in both.
    SavePrevious();
    UpdateWorldBounds();
}

bool VZ_RigidBody::SetPositionActual(const VZ_Vector3& vWorld, INT iResetPrevious)
{
    if (!AcceptFinite(vWorld, u"position")) return false;
    m_vPositionActual = vWorld;
    m_vPositionMetres = DivideVector(vWorld, WorldScale());
    // Without the reset the previous position stays where it was, so the difference between the
    // two still shows the move.
    if (iResetPrevious) {
        m_vRenderPosition = m_vPositionActual;
        SavePrevious();
    }
    m_vRenderPositionMetres = m_vPositionMetres;
    UpdateWorldBounds();
    return true;
}

bool VZ_RigidBody::SetOrientation(const VZ_Matrix& xOrientation)
{
    if (!IsFiniteMatrix(xOrientation)) {
        LogMessage(u"VZ_RigidBody: non-finite orientation refused\n");
        return false;
    }
    m_xOrientation = xOrientation;
    m_xRenderOrientation = xOrientation;
    m_xRenderOrientationMetres = xOrientation;
    SavePrevious();
    UpdateWorldBounds();
    return true;
}

bool VZ_RigidBody::SetPlacement(const VZ_Vector3& vMetres, const VZ_Matrix& xOrientation, float fDt)
{
    if (!IsFiniteVector(vMetres) || !IsFiniteMatrix(xOrientation) || !std::isfinite(fDt)) {
        LogMessage(u"VZ_RigidBody: non-finite placement refused\n");
        return false;
    }
    // Must run before the position is overwritten: the velocity below is the difference between
    // the new position and the one saved here.
    SavePrevious();
    m_vPositionMetres = vMetres;
    m_vRenderPositionMetres = vMetres;
    m_vPositionActual = m_pxWorld != nullptr ? vMetres * m_pxWorld->GetScale() : vMetres;
    m_vRenderPosition = m_vPositionActual;
    m_xOrientation = xOrientation;
    m_xRenderOrientation = xOrientation;
    m_xRenderOrientationMetres = xOrientation;
    // With a scale of 10, a move of 0.5 metres in 0.1 s is 5 world units, so 50 units per second.
    // A zero or negative dt gives no velocity instead of a division.
    if (fDt > 0.0f) m_vLinearVelocity = DivideVector(m_vPositionActual - m_vPreviousPosition, fDt);
    else m_vLinearVelocity = VZ_Vector3(0.0f, 0.0f, 0.0f);
    m_vAngularVelocity = VZ_Vector3(0.0f, 0.0f, 0.0f);
    UpdateWorldBounds();
    UpdateWorldInertia();
    SetMotionType(VZ_MOTION_ACTIVE);
    return true;
}

bool VZ_RigidBody::SetLinearVelocity(const VZ_Vector3& v)
{
    if (!AcceptFinite(v, u"velocity")) return false;
    m_vLinearVelocity = v;
    return true;
}

bool VZ_RigidBody::SetAngularVelocity(const VZ_Vector3& w)
{
    if (!AcceptFinite(w, u"velocity")) return false;
    m_vAngularVelocity = w;
    return true;
}

void VZ_RigidBody::SetMotionType(INT iType)
{
    // Tests the old type before it is replaced, so repeated calls while settling let the timer run
    // on. Restarting it each time would keep the body from ever reaching sleep.
    if (iType == VZ_MOTION_SETTLING && m_iMotionType != VZ_MOTION_SETTLING) m_fSettleTimer = kSettleTime;
    m_iMotionType = iType;
    if (iType == VZ_MOTION_ASLEEP) SavePrevious();
}

INT VZ_RigidBody::IsStaticOrAsleep() const
{
    if (m_iMotionType == VZ_MOTION_ASLEEP) return 1;
    return HasBodyFlag(VZ_BODY_STATIC) ? 1 : 0;
}

void VZ_RigidBody::SavePrevious()
{
    m_vPreviousPosition = m_vPositionActual;
    m_xPreviousOrientation = m_xOrientation;
    m_xPreviousQuaternion = GetOrientationQuaternion();
    m_vPreviousLinearVelocity = m_vLinearVelocity;
    m_vPreviousAngularVelocity = m_vAngularVelocity;
}

const VZ_Quaternion& VZ_RigidBody::GetOrientationQuaternion() const
{
    // Compares the raw bits of the matrix, so no setter has to mark the kept quaternion as stale,
    // and a restored snapshot is noticed too. The flag covers the first call, when no source has
    // been stored. The returned reference changes with a later call after a turn; copy it if it
    // must last.
    if (!m_bQuaternionKept || std::memcmp(&m_xQuaternionSource, &m_xOrientation, sizeof(VZ_Matrix)) != 0) {
        QuaternionRotationMatrix(m_xOrientationQuaternion, m_xOrientation);
        m_xQuaternionSource = m_xOrientation;
        m_bQuaternionKept = true;
    }
    return m_xOrientationQuaternion;
}

void VZ_RigidBody::UpdateWorldBounds()
{
    if (m_pxShape) {
        m_pxShape->GetWorldBounds(m_vPositionActual, m_xOrientation, m_xWorldBox.m_vMin, m_xWorldBox.m_vMax);
        return;
    }
    // A body without a shape gets a box of no size at its position.
    m_xWorldBox.m_vMin = m_vPositionActual;
    m_xWorldBox.m_vMax = m_vPositionActual;
}

void VZ_RigidBody::GetWorldBoundsMetres(VZ_AABB* pxOut) const
{
    *pxOut = m_xWorldBox;
    if (m_pxWorld == nullptr) return;
    const float s = m_pxWorld->GetScale();
    pxOut->m_vMin = DivideVector(m_xWorldBox.m_vMin, s);
    pxOut->m_vMax = DivideVector(m_xWorldBox.m_vMax, s);
}

// Gives the velocity change along d at the point per unit of impulse along d. The direction must
// have unit length, since the inverse mass is added unscaled. With inverse mass 0.5, an identity
// inverse inertia, r = (1,0,0) and d = (0,1,0), the turning part is 1 and the result 1.5; at the
// body's position r is zero and only 0.5 remains.
float VZ_RigidBody::EffectiveMassTerm(const VZ_Vector3& vPoint, const VZ_Vector3& d) const
{
    const VZ_Vector3 r = vPoint - m_vPositionActual;
    const VZ_Vector3 vTurn = ApplyWorldInverseInertia(CrossVector3(r, d));
    return m_fInverseMass + DotVector3(d, CrossVector3(vTurn, r));
}

void VZ_RigidBody::EnableContactHistory(INT iOn, INT iCount)
{
    if (iOn) {
        SetBodyFlags(VZ_BODY_KEEP_CONTACT_HISTORY);
        m_xContactHistory.Allocate(iCount);
        return;
    }
    ClearBodyFlags(VZ_BODY_KEEP_CONTACT_HISTORY);
    m_xContactHistory.Release();
}

void VZ_RigidBody::RecordContact(VZ_RigidBody* pxOther, const VZ_ContactPoint& xPoint, float fNormalSpeed, INT iIsBodyA)
{
    if (HasBodyFlag(VZ_BODY_KEEP_CONTACT_HISTORY)) {
        VZ_ContactHistoryEntry xEntry;
        xEntry.m_pxOther = pxOther;
        xEntry.m_vLocalA = xPoint.m_vLocalA;
        xEntry.m_vLocalB = xPoint.m_vLocalB;
        // The normal is turned to suit this body's side: (0,1,0) is stored as (0,-1,0) for body B.
        // The two local points keep the contact's own A and B order.
        xEntry.m_vNormal = iIsBodyA ? xPoint.m_vNormal : -xPoint.m_vNormal;
        xEntry.m_fSeparation = xPoint.m_fSeparation;
        xEntry.m_fNormalSpeed = fNormalSpeed;
        m_xContactHistory.Append(xEntry);
    }
    // Runs whether or not a history is kept, and after the append, so a handler already finds this
    // contact in the history.
    OnCollision(pxOther, xPoint, iIsBodyA);
}

// Each field copied here needs its counterpart in RestoreSnapshot. The contact history is not
// included; SetContactHistory puts that back.
void VZ_RigidBody::SaveSnapshot()
{
    VZ_RigidBodySnapshot x;
    x.m_xWorldBox = m_xWorldBox;
    x.m_xWorldInverseInertia = m_xWorldInverseInertia;
    x.m_vLinearVelocity = m_vLinearVelocity;
    x.m_vAngularVelocity = m_vAngularVelocity;
    x.m_vPreviousPosition = m_vPreviousPosition;
    x.m_xPreviousOrientation = m_xPreviousOrientation;
    x.m_xPreviousQuaternion = m_xPreviousQuaternion;
    x.m_vPreviousLinearVelocity = m_vPreviousLinearVelocity;
    x.m_vPreviousAngularVelocity = m_vPreviousAngularVelocity;
    x.m_iMotionType = m_iMotionType;
    x.m_vPosition = m_vPositionActual;
    x.m_xOrientation = m_xOrientation;
    x.m_vPositionMetres = m_vPositionMetres;
    x.m_uForceSteps = m_uForceSteps;
    x.m_vRenderPosition = m_vRenderPosition;
    x.m_vRenderPositionMetres = m_vRenderPositionMetres;
    x.m_xRenderOrientation = m_xRenderOrientation;
    x.m_xRenderOrientationMetres = m_xRenderOrientationMetres;
    m_xSnapshots.Append(x);
}

void VZ_RigidBody::RestoreSnapshot()
{
    if (m_xSnapshots.IsEmpty()) return;
    // Copied by value, because the entry is removed from the stack before its fields are read.
    const VZ_RigidBodySnapshot x = m_xSnapshots.Last();
    m_xSnapshots.RemoveLast();
    m_xWorldBox = x.m_xWorldBox;
    m_xWorldInverseInertia = x.m_xWorldInverseInertia;
    m_vLinearVelocity = x.m_vLinearVelocity;
    m_vAngularVelocity = x.m_vAngularVelocity;
    m_vPreviousPosition = x.m_vPreviousPosition;
    m_xPreviousOrientation = x.m_xPreviousOrientation;
    m_xPreviousQuaternion = x.m_xPreviousQuaternion;
    m_vPreviousLinearVelocity = x.m_vPreviousLinearVelocity;
    m_vPreviousAngularVelocity = x.m_vPreviousAngularVelocity;
    // Written directly: SetMotionType could restart the settle timer, or save the previous state
    // over the one just restored.
    m_iMotionType = x.m_iMotionType;
    m_vPositionActual = x.m_vPosition;
    m_xOrientation = x.m_xOrientation;
    m_vPositionMetres = x.m_vPositionMetres;
    m_uForceSteps = x.m_uForceSteps;
    m_vRenderPosition = x.m_vRenderPosition;
    m_vRenderPositionMetres = x.m_vRenderPositionMetres;
    m_xRenderOrientation = x.m_xRenderOrientation;
    m_xRenderOrientationMetres = x.m_xRenderOrientationMetres;
}

void VZ_RigidBody::CollideWithWorld()
{
    if (m_pxWorld != nullptr) m_pxWorld->CollideBodyWithWorld(this, nullptr);
}
}  // namespace VZR
