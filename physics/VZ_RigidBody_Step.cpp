// The per-substep operations of a rigid body that the physics world calls: forces, velocity
// integration, position and orientation integration, the rest test and the interpolation for
// drawing.
#include "foundation/VZ_Log.h"
#include "physics/VZ_PhysicsMaths.h"
#include "physics/VZ_RigidBody.h"

namespace VZR {
// Gravity enters the force accumulator before ApplyForces runs, whose result is passed back. A
// static body returns 1 first, so m_uForceSteps counts non-static steps alone.
INT VZ_RigidBody::ApplyGravity(float fDt, const VZ_Vector3* pvGravity)
{
    if (HasBodyFlag(VZ_BODY_STATIC)) return 1;
    ++m_uForceSteps;
    m_vForce += m_fMass * *pvGravity;
    return ApplyForces(fDt, pvGravity);
}

// Both new velocities are worked out in locals and stored together or not at all. Inverse mass
// 0.5, force 20 and a step of 0.01 add 0.1 to the linear velocity.
void VZ_RigidBody::IntegrateVelocity(float fDt)
{
    if (HasBodyFlag(VZ_BODY_STATIC)) return;
    const VZ_Vector3 vLinear = m_vLinearVelocity + (m_fInverseMass * fDt) * m_vForce;
    const VZ_Vector3 vAngular = m_vAngularVelocity + fDt * ApplyWorldInverseInertia(m_vTorque);
    // Emptied before the finite test, so a refused force cannot return in the next substep.
    m_vForce = VZ_Vector3(0.0f, 0.0f, 0.0f);
    m_vTorque = VZ_Vector3(0.0f, 0.0f, 0.0f);
    if (!IsFiniteVector(vLinear) || !IsFiniteVector(vAngular)) {
        // A force that is not finite is dropped; the velocities stay as they were.
        LogMessage(u"VZ_RigidBody: non-finite force refused\n");
        return;
    }
    m_vLinearVelocity = vLinear;
    m_vAngularVelocity = vAngular;
}

void VZ_RigidBody::RefuseStep(const char16_t* szWhere)
{
    LogMessage(u"VZ_RigidBody: non-finite %s refused, body stopped\n", szWhere);
    m_vLinearVelocity = VZ_Vector3(0.0f, 0.0f, 0.0f);
    m_vAngularVelocity = VZ_Vector3(0.0f, 0.0f, 0.0f);
    m_vForce = VZ_Vector3(0.0f, 0.0f, 0.0f);
    m_vTorque = VZ_Vector3(0.0f, 0.0f, 0.0f);
}

void VZ_RigidBody::Integrate(float fDt)
{
    if (PreIntegrate(fDt) != 0) return;
    if (!IsFiniteVector(m_vLinearVelocity) || !IsFiniteVector(m_vAngularVelocity)) {
        RefuseStep(u"velocity");
        return;
    }
    const VZ_Vector3 vPosition = m_vPositionActual + fDt * m_vLinearVelocity;

    // First-order step of q' = 0.5 q w, the angular velocity being a quaternion with zero real
    // part. The sum is slightly longer than unit length, hence the normalisation before the matrix
    // is built.
    VZ_Quaternion q = GetOrientationQuaternion();
    const VZ_Quaternion w(m_vAngularVelocity.x, m_vAngularVelocity.y, m_vAngularVelocity.z, 0.0f);
    VZ_Quaternion wq;
    QuaternionMultiply(wq, q, w);
    const float h = 0.5f * fDt;
    q = VZ_Quaternion(q.x + h * wq.x, q.y + h * wq.y, q.z + h * wq.z, q.w + h * wq.w);
    QuaternionNormalize(q, q);
    VZ_Matrix xOrientation;
    MatrixRotationQuaternion(xOrientation, q);
    // Tested before any pose member is written, so a refused step keeps the old position and
    // orientation together.
    if (!IsFiniteVector(vPosition) || !IsFiniteMatrix(xOrientation)) {
        RefuseStep(u"position");
        return;
    }

    m_vPositionActual = vPosition;
    m_vPositionMetres = DivideVector(vPosition, WorldScale());
    m_xOrientation = xOrientation;
    UpdateWorldInertia();
    PostIntegrate();
}

// A speed exactly at its threshold counts as resting. The first resting call only moves an active
// body to settling; the timer runs down from the next call on.
void VZ_RigidBody::CheckRest(float fDt)
{
    const float fLinear = m_fLinearRestThreshold * m_fLinearRestThreshold;
    const float fAngular = m_fAngularRestThreshold * m_fAngularRestThreshold;
    if (m_vLinearVelocity.LengthSquared() > fLinear || m_vAngularVelocity.LengthSquared() > fAngular) {
        m_iMotionType = VZ_MOTION_ACTIVE;  // the settle timer keeps its value
        return;
    }
    if (m_iMotionType == VZ_MOTION_ACTIVE) {
        SetMotionType(VZ_MOTION_SETTLING);
    } else if (m_iMotionType == VZ_MOTION_SETTLING) {
        m_fSettleTimer -= fDt;
        if (m_fSettleTimer <= 0.0f) SetMotionType(VZ_MOTION_ASLEEP);
    }
}

// f = 0 gives the previous pose and 1 the current one: from 100 to 110, f = 0.25 gives 102.5. Only
// the render members are written, so drawing does not disturb the simulation.
void VZ_RigidBody::Interpolate(float f)
{
    m_vRenderPosition = m_vPreviousPosition + (m_vPositionActual - m_vPreviousPosition) * f;
    m_vRenderPositionMetres = DivideVector(m_vRenderPosition, WorldScale());
    VZ_Quaternion q;
    QuaternionSlerp(q, m_xPreviousQuaternion, GetOrientationQuaternion(), f);
    MatrixRotationQuaternion(m_xRenderOrientation, q);
    m_xRenderOrientationMetres = m_xRenderOrientation;
}
}  // namespace VZR
