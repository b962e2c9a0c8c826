// One point of a contact manifold between two bodies A and B (VZ_Contact).
//
// The collision handlers write the first group (local and world points, normal, separation,
// feature) and the refresh keeps the accumulated normal impulse of a point that matches an old
// one; the contact solver fills the rest anew in every substep. Units: world units and seconds;
// the normal is a unit vector from B towards A; the separation is negative while the bodies
// overlap (the solver writes 1.0 to switch a point off for one substep). A plain value.
#pragma once

#include <type_traits>

#include "VZTypes.h"
#include "foundation/VZ_Vector3.h"

namespace VZR {
// Feature tags of the sphere handlers.
enum : DWORD {
    VZ_FEATURE_FACE = 0,
    VZ_FEATURE_EDGE = 1,  // an edge or corner of a mesh triangle
};

struct VZ_ContactTangent {
    VZ_Vector3 m_vDirection;  // not normalised: its length is that of the sliding direction across n
    float m_fImpulse;         // accumulated this substep
    float m_fMass;            // effective mass along the direction
    VZ_Vector3 m_vRaCrossT;
    VZ_Vector3 m_vIaRaCrossT;  // IA^-1 (rA x t)
    VZ_Vector3 m_vRbCrossT;
    VZ_Vector3 m_vIbRbCrossT;
};

struct VZ_ContactPoint {
    // Written by the handlers and the refresh.
    VZ_Vector3 m_vLocalA;  // on A, in A's frame
    VZ_Vector3 m_vLocalB;  // on B, in B's frame
    VZ_Vector3 m_vWorldA;  // refreshed from the local points every substep
    VZ_Vector3 m_vWorldB;
    VZ_Vector3 m_vNormal;
    float m_fSeparation;
    DWORD m_dwFeature;

    // Written by the solver.
    float m_fNormalMass;
    float m_fNormalImpulse;  // accumulated; carried from substep to substep while the point lives
    float m_fTargetVelocity;
    VZ_Vector3 m_vRaCrossN;
    VZ_Vector3 m_vRbCrossN;
    VZ_Vector3 m_vIaRaCrossN;  // IA^-1 (rA x n)
    VZ_Vector3 m_vIbRbCrossN;
    VZ_ContactTangent m_axTangent[2];
    float m_fBias;      // push-out speed for a penetration
    float m_fRollingA;  // rolling resistance acting on A
    float m_fRollingB;
    float m_fFriction;  // both sides' friction multiplied, read once at the set-up
    bool m_bSetUp;      // took part in this substep's set-up (not ignored, not switched off)
};

static_assert(std::is_trivially_copyable_v<VZ_ContactPoint>, "copied between manifold slots");
}  // namespace VZR
