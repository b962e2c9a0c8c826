// The contact solver: sequential impulses with accumulated, clamped normal impulses. A set-up
// pass over every contact point, then ten iterations, each a normal pass over all contacts
// followed by a friction pass (friction, spin damping about the normal, rolling resistance).
// Everything in world units and seconds.
#include <cmath>

#include "physics/VZ_PhysicsWorld.h"
#include "physics/VZ_RigidBody.h"

namespace VZR {
namespace {
constexpr int kIterations = 10;
constexpr float kBiasSlop = -0.001f;  // penetration below which a push-out speed is added
constexpr float kBiasFactor = 0.1f;
constexpr float kSpinDamping = 0.002f;
constexpr float kRollingNearRest = 100.0f;  // squared sliding speed at the point below which rolling acts
constexpr float kRollingFactor = 5.0f;

// 1 / denominator, or 0 when no impulse can act (both sides immovable, or not finite).
float EffectiveMass(float fDenominator)
{
    if (!(fDenominator > 0.0f) || !std::isfinite(fDenominator)) return 0.0f;
    return 1.0f / fDenominator;
}

VZ_Vector3 VelocityAt(const VZ_RigidBody* pxBody, const VZ_Vector3& r)
{
    VZ_Vector3 v;
    return *pxBody->VelocityAtPoint(&v, r);
}

VZ_Vector3 WithoutNormalPart(const VZ_Vector3& v, const VZ_Vector3& n)
{
    return v - n * DotVector3(n, v);
}

// n . vA + (rA x n) . wA - n . vB - (rB x n) . wB, for a direction and its lever arms.
inline float RelativeVelocity(const VZ_RigidBody* A, const VZ_RigidBody* B, const VZ_Vector3& d,
                              const VZ_Vector3& vRaCross, const VZ_Vector3& vRbCross)
{
    return DotVector3(d, A->GetLinearVelocity()) + DotVector3(vRaCross, A->GetAngularVelocity()) -
           DotVector3(d, B->GetLinearVelocity()) - DotVector3(vRbCross, B->GetAngularVelocity());
}
}  // namespace

void VZ_PhysicsWorld::ComputeTangentBasis(const VZ_Vector3& n, const VZ_Vector3& u, VZ_Vector3& t1, VZ_Vector3& t2)
{
    VZ_Vector3 uHat = u;
    uHat.Normalise();
    t2 = CrossVector3(n, uHat);
    t1 = CrossVector3(n, t2);
}

void VZ_PhysicsWorld::SetUpNormal(VZ_ContactPoint& x, VZ_RigidBody* A, VZ_RigidBody* B, float* pfNormalSpeed) const
{
    const VZ_Vector3& n = x.m_vNormal;
    const VZ_Vector3 rA = x.m_vWorldA - A->GetPositionActual();
    const VZ_Vector3 rB = x.m_vWorldB - B->GetPositionActual();
    x.m_vRaCrossN = CrossVector3(rA, n);
    x.m_vRbCrossN = CrossVector3(rB, n);
    x.m_vIaRaCrossN = A->ApplyWorldInverseInertia(x.m_vRaCrossN);
    x.m_vIbRbCrossN = B->ApplyWorldInverseInertia(x.m_vRbCrossN);
    x.m_fNormalMass =
        EffectiveMass(A->GetInverseMass() + B->GetInverseMass() + DotVector3(x.m_vRaCrossN, x.m_vIaRaCrossN) +
                      DotVector3(x.m_vRbCrossN, x.m_vIbRbCrossN));
    *pfNormalSpeed = DotVector3(n, VelocityAt(A, rA) - VelocityAt(B, rB));
}

float VZ_PhysicsWorld::TargetVelocity(float vn, float e) const
{
    if (vn > 0.0f) return vn;
    const float a = vn < 0.0f ? -vn : vn;
    const float s = m_fScale;
    float ePrime = e;
    if (a < 0.5f * s) {
        ePrime = 0.0f;
    } else if (a < s) {
        float f = (a - 0.5f * s) / (s - 0.5f * s);
        f = f < 0.0f ? 0.0f : (f > 1.0f ? 1.0f : f);
        ePrime = e * f;
    }
    const float fTarget = -vn * ePrime * 0.99f;
    return fTarget < 0.0f ? 0.0f : fTarget;
}

void VZ_PhysicsWorld::SetUpPoint(VZ_Contact& xContact, VZ_ContactPoint& x, float fDt)
{
    VZ_RigidBody* A = xContact.GetBodyA();
    VZ_RigidBody* B = xContact.GetBodyB();
    const VZ_Vector3& n = x.m_vNormal;
    x.m_bSetUp = false;

    float vn0 = 0.0f;
    SetUpNormal(x, A, B, &vn0);
    const VZ_Vector3 rA = x.m_vWorldA - A->GetPositionActual();
    const VZ_Vector3 rB = x.m_vWorldB - B->GetPositionActual();
    const VZ_Vector3 u0 = VelocityAt(A, rA) - VelocityAt(B, rB);

    A->RecordContact(B, x, vn0, 1);
    B->RecordContact(A, x, vn0, 0);

    const float vn = DotVector3(n, VelocityAt(A, rA) - VelocityAt(B, rB));
    if (vn > 0.0f) {
        x.m_fTargetVelocity = vn;
    } else {
        const float eA = A->GetRestitution(B, x);
        const float eB = B->GetRestitution(A, x);
        x.m_fTargetVelocity = TargetVelocity(vn, eA * eB);
    }

    if (A->HasBodyFlag(VZ_BODY_NO_RESPONSE) || B->HasBodyFlag(VZ_BODY_NO_RESPONSE)) return;
    if (A->IgnoreContact(x, B) != 0 || B->IgnoreContact(x, A) != 0) return;

    x.m_fBias = x.m_fSeparation < kBiasSlop ? -kBiasFactor * x.m_fSeparation / fDt : 0.0f;
    if (vn > 0.0f && vn > 10.0f * x.m_fBias) {
        x.m_fSeparation = 1.0f;  // leaving fast enough: off for this substep
        return;
    }

    VZ_Vector3 t[2];
    ComputeTangentBasis(n, u0, t[0], t[1]);
    for (int i = 0; i < 2; ++i) {
        VZ_ContactTangent& xT = x.m_axTangent[i];
        xT.m_vDirection = t[i];
        xT.m_fImpulse = 0.0f;
        xT.m_fMass = EffectiveMass(A->EffectiveMassTerm(x.m_vWorldA, t[i]) + B->EffectiveMassTerm(x.m_vWorldB, t[i]));
        xT.m_vRaCrossT = CrossVector3(rA, t[i]);
        xT.m_vIaRaCrossT = A->ApplyWorldInverseInertia(xT.m_vRaCrossT);
        xT.m_vRbCrossT = CrossVector3(rB, t[i]);
        xT.m_vIbRbCrossT = B->ApplyWorldInverseInertia(xT.m_vRbCrossT);
    }

    // The rolling value of a body comes from the other body: the surface it rolls on.
    x.m_fRollingA = 0.0f;
    x.m_fRollingB = 0.0f;
    if (WithoutNormalPart(VelocityAt(A, rA), n).LengthSquared() < kRollingNearRest)
        x.m_fRollingA = B->GetRolling(A, x) * kRollingFactor;
    if (WithoutNormalPart(VelocityAt(B, rB), n).LengthSquared() < kRollingNearRest)
        x.m_fRollingB = A->GetRolling(B, x) * kRollingFactor;
    // The surfaces under the point do not change within the substep: every iteration's friction
    // pass takes the product read here rather than looking the surfaces up again.
    x.m_fFriction = A->GetFriction(B, x) * B->GetFriction(A, x);
    x.m_bSetUp = true;
}

void VZ_PhysicsWorld::NormalPass(VZ_Contact& xContact)
{
    VZ_RigidBody* A = xContact.GetBodyA();
    VZ_RigidBody* B = xContact.GetBodyB();
    if (A->HasBodyFlag(VZ_BODY_NO_RESPONSE) || B->HasBodyFlag(VZ_BODY_NO_RESPONSE)) return;
    for (int i = 0; i < xContact.GetPointCount(); ++i) {
        VZ_ContactPoint& x = xContact.GetPoint(i);
        if (!x.m_bSetUp || x.m_fSeparation > 0.0f) continue;
        const float vrel = RelativeVelocity(A, B, x.m_vNormal, x.m_vRaCrossN, x.m_vRbCrossN);
        const float jOld = x.m_fNormalImpulse;
        float jNew = jOld + (x.m_fTargetVelocity - vrel) * x.m_fNormalMass + x.m_fBias * x.m_fNormalMass;
        if (!(jNew > 0.0f)) jNew = 0.0f;
        x.m_fNormalImpulse = jNew;
        const float d = jNew - jOld;
        if (!A->HasBodyFlag(VZ_BODY_STATIC))
            A->ApplyVelocityChange(A->GetInverseMass() * x.m_vNormal, x.m_vIaRaCrossN, d);
        if (!B->HasBodyFlag(VZ_BODY_STATIC))
            B->ApplyVelocityChange(B->GetInverseMass() * x.m_vNormal, x.m_vIbRbCrossN, -d);
    }
}

// Inline, with RollingResistance: the friction pass calls both for both bodies at every point
// of every iteration, and most of those calls end at once (the ground is static).
inline void VZ_PhysicsWorld::SpinDamping(VZ_RigidBody* pxBody, const VZ_Vector3& n)
{
    if (pxBody->HasBodyFlag(VZ_BODY_STATIC) || pxBody->HasBodyFlag(VZ_BODY_IMMOVABLE)) return;
    const VZ_Vector3& w = pxBody->GetAngularVelocity();
    const VZ_Vector3 wNew = w - (kSpinDamping * DotVector3(w, n)) * n;
    if (wNew.LengthSquared() < w.LengthSquared()) {
        pxBody->WriteAngularVelocity(wNew);
        pxBody->WritePreviousAngularVelocity(wNew);
    }
}

inline void VZ_PhysicsWorld::RollingResistance(VZ_RigidBody* pxBody, float fResistance, float fDt)
{
    if (pxBody->HasBodyFlag(VZ_BODY_STATIC) || pxBody->HasBodyFlag(VZ_BODY_IMMOVABLE) || !(fResistance > 0.0f)) return;
    const VZ_Vector3 v = pxBody->GetLinearVelocity();
    VZ_Vector3 h = v;
    const float fSpeed = h.Normalise();  // v's length
    const VZ_Vector3 vNew = v - (fResistance * pxBody->GetInverseMass() * fDt) * h;
    if (DotVector3(vNew, v) < 0.0f) {
        pxBody->WriteLinearVelocity(VZ_Vector3(0.0f, 0.0f, 0.0f));  // stops rather than reverses
        return;
    }
    if (!(fSpeed > 0.0f)) return;
    pxBody->WriteLinearVelocity(vNew);
    pxBody->WritePreviousLinearVelocity(vNew);
    pxBody->WriteAngularVelocity(pxBody->GetAngularVelocity() * (vNew.Length() / fSpeed));
}

void VZ_PhysicsWorld::FrictionPass(VZ_Contact& xContact, float fDt)
{
    VZ_RigidBody* A = xContact.GetBodyA();
    VZ_RigidBody* B = xContact.GetBodyB();
    for (int i = 0; i < xContact.GetPointCount(); ++i) {
        VZ_ContactPoint& x = xContact.GetPoint(i);
        if (!x.m_bSetUp || x.m_fSeparation > 0.0f) continue;
        const float L = x.m_fNormalImpulse * x.m_fFriction;
        if (x.m_fNormalImpulse <= 0.0f) continue;
        for (VZ_ContactTangent& xT : x.m_axTangent) {
            const float vt = RelativeVelocity(A, B, xT.m_vDirection, xT.m_vRaCrossT, xT.m_vRbCrossT);
            const float jOld = xT.m_fImpulse;
            float jNew = jOld - vt * xT.m_fMass;
            jNew = jNew < -L ? -L : (jNew > L ? L : jNew);
            xT.m_fImpulse = jNew;
            const float d = jNew - jOld;
            if (A->GetInverseMass() != 0.0f)
                A->ApplyVelocityChange(A->GetInverseMass() * xT.m_vDirection, xT.m_vIaRaCrossT, d);
            if (B->GetInverseMass() != 0.0f)
                B->ApplyVelocityChange(B->GetInverseMass() * xT.m_vDirection, xT.m_vIbRbCrossT, -d);
        }
        SpinDamping(A, x.m_vNormal);
        SpinDamping(B, x.m_vNormal);
        RollingResistance(A, x.m_fRollingA, fDt);
        RollingResistance(B, x.m_fRollingB, fDt);
    }
}

void VZ_PhysicsWorld::SolveContacts(float fDt)
{
    ++m_uPasses;
    for (VZ_Contact& xContact : m_xContacts) {
        xContact.Refresh();
        for (int i = 0; i < xContact.GetPointCount(); ++i) SetUpPoint(xContact, xContact.GetPoint(i), fDt);
    }
    for (int iIteration = 0; iIteration < kIterations; ++iIteration) {
        for (VZ_Contact& xContact : m_xContacts) NormalPass(xContact);
        for (VZ_Contact& xContact : m_xContacts) FrictionPass(xContact, fDt);
    }
}
}  // namespace VZR
