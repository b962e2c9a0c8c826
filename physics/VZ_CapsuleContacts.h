// The measures the capsule handlers share: a capsule (segment e1-e2 with a radius) against a
// triangle, and one point pair of two capsules' axes. Units: world units. Any thread.
#pragma once

#include "foundation/VZ_Vector3.h"

namespace VZR {
class VZ_Contact;
class VZ_RigidBody;
class VZ_TriangleShape;

struct VZ_CapsuleTriangleContact {
    VZ_Vector3 m_vPoint;   // on the triangle
    VZ_Vector3 m_vNormal;  // towards the capsule
    float m_fSeparation;
};

// Up to three contacts, in the triangle's frame, in this order: the sphere at e1, the sphere at
// e2 (each as SphereTriangleTest), and the segment against the face (where it crosses the
// triangle's plane within the segment: the face normal, separation -r when it passes through
// the face). Returns their number.
int CapsuleTriangleContacts(const VZ_Vector3& e1, const VZ_Vector3& e2, float fRadius,
                            const VZ_TriangleShape& xTriangle, VZ_CapsuleTriangleContact axOut[3]);

// Adds the point pB (on B's axis) with the normal from pB towards pA and the separation
// |pA - pB| - S to the record, when |pA - pB| <= S.
void CapsuleCapsulePairContact(VZ_RigidBody* pxA, const VZ_Vector3& vPointA, VZ_RigidBody* pxB,
                               const VZ_Vector3& vPointB, VZ_Contact* pxContact, float fRadiusSum);
}  // namespace VZR
