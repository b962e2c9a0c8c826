// A saved state of a rigid body (VZ_RigidBody::SaveSnapshot): what the ball's roll and flight
// predictions change and restore afterwards. Units as VZ_RigidBody. A plain value.
#pragma once

#include <cstdint>
#include <type_traits>

#include "VZTypes.h"
#include "foundation/VZ_AABB.h"
#include "foundation/VZ_Matrix.h"
#include "foundation/VZ_Quaternion.h"
#include "foundation/VZ_Vector3.h"

namespace VZR {
struct VZ_RigidBodySnapshot {
    VZ_AABB m_xWorldBox;
    VZ_Matrix m_xWorldInverseInertia;
    VZ_Vector3 m_vLinearVelocity;
    VZ_Vector3 m_vAngularVelocity;
    VZ_Vector3 m_vPreviousPosition;
    VZ_Matrix m_xPreviousOrientation;
    VZ_Quaternion m_xPreviousQuaternion;
    VZ_Vector3 m_vPreviousLinearVelocity;
    VZ_Vector3 m_vPreviousAngularVelocity;
    INT m_iMotionType;
    VZ_Vector3 m_vPosition;
    VZ_Matrix m_xOrientation;
    VZ_Vector3 m_vPositionMetres;
    uint64_t m_uForceSteps;
    // The drawn pose: a sweep back to an impact moves it too, so a prediction must give it back.
    VZ_Vector3 m_vRenderPosition;
    VZ_Vector3 m_vRenderPositionMetres;
    VZ_Matrix m_xRenderOrientation;
    VZ_Matrix m_xRenderOrientationMetres;
};

static_assert(std::is_trivially_copyable_v<VZ_RigidBodySnapshot>, "kept in a pooled array");
}  // namespace VZR
