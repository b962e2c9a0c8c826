// One contact point as a body heard of it in the current step (VZ_RigidBody::RecordContact):
// the golf ball keeps them to judge its bounces and its lie.
// Units: world units; the normal points from the other body towards this one. A plain value.
#pragma once

#include <type_traits>

#include "foundation/VZ_Vector3.h"

namespace VZR {
class VZ_RigidBody;

struct VZ_ContactHistoryEntry {
    VZ_RigidBody* m_pxOther;
    VZ_Vector3 m_vLocalA;  // the contact point's local point on body A of the contact
    VZ_Vector3 m_vLocalB;  // and on body B
    VZ_Vector3 m_vNormal;  // from the other body towards this one
    float m_fSeparation;   // negative while penetrating
    float m_fNormalSpeed;  // n . (vA - vB) before the collision callbacks; negative approaching
};

static_assert(std::is_trivially_copyable_v<VZ_ContactHistoryEntry>, "kept in a pooled array");
}  // namespace VZR
