// The forces the ball adds to itself in every substep: wind, drag and lift in the air, water
// drag, the random ground kick while it touches something, and the pull into the cup.
#include <cmath>

#include "course/VZ_GolfTemplate.h"
#include "course/VZ_Hole.h"
#include "physics/VZ_Environment.h"
#include "physics/VZ_PhysicsWorld.h"
#include "golfphysics/VZ_BallCoefficients.h"
#include "golfphysics/VZ_GolfBall.h"

namespace VZR {
namespace {
constexpr float kArea = 0.0014299972f;  // m^2, pi r^2
constexpr float kWindFactor = 0.005f;
constexpr float kWindHeight = 9.144f;  // m above the strike point at full strength
constexpr float kDragFactor = 0.95f;
constexpr float kLiftFactor = 1.2f;
constexpr float kWaterDensity = 1000.0f;
constexpr float kWaterSpinKept = 0.9f;
constexpr float kKickChance = 0.1f;

VZ_Vector3 Normalised(VZ_Vector3 v)
{
    v.Normalise();
    return v;
}
}  // namespace

float VZ_GolfBall::LiftCoefficient(const VZ_Vector3& vSpin, const VZ_Vector3& vVelocity)
{
    return VZ_BallCoefficients::Lift(vSpin, vVelocity);
}

float VZ_GolfBall::DragCoefficient(const VZ_Vector3& vSpin, const VZ_Vector3& vVelocity)
{
    return VZ_BallCoefficients::Drag(vSpin, vVelocity);
}

float VZ_GolfBall::NextRandom()
{
    m_uRandomState = m_uRandomState * 1103515245u + 12345u;
    return static_cast<float>(static_cast<double>(m_uRandomState >> 1) * (1.0 / 2147483648.0));
}

INT VZ_GolfBall::ApplyForces(float fDt, const VZ_Vector3* pvGravity)
{
    const float s = WorldScale();
    const float fInverse = 1.0f / s;
    const VZ_Vector3 V = GetLinearVelocity() * fInverse;
    const VZ_Vector3& W = GetAngularVelocity();
    const bool bStrikeLie = m_iStrikeLieSteps > 0;
    if (bStrikeLie) --m_iStrikeLieSteps;

    if (GetContactHistory().Count() != 0) {
        GroundKick(!bStrikeLie);
        ApplyCupPull();
        return 0;
    }

    const VZ_Environment& xEnvironment = VZ_Environment::Get();
    if (m_iWindEnabled != 0) {
        float h = (GetPositionMetres().y - LastHitFrom.y) / kWindHeight;
        h = h < 0.0f ? 0.0f : (h > 1.0f ? 1.0f : h);
        VZ_Vector3 vDirection;
        xEnvironment.GetWindDirection(&vDirection);
        AddForce(vDirection * (xEnvironment.m_fWindSpeed * kWindFactor * (0.5f + 0.5f * h) * s));
    }

    // The speed, the spin's size, the ball's direction and the tables' place for this spin
    // ratio are found once for drag and lift (each is the value a lookup of its own gave).
    const float fSpeedSq = V.LengthSquared();
    const float fSpeed = SquareRoot(fSpeedSq);
    const float fSpin = W.Length();
    const VZ_BallCoefficients::Place xPlace = VZ_BallCoefficients::Locate(fSpin, fSpeed);
    VZ_Vector3 vHeading = V;
    if (fSpeed != 0.0f) vHeading.ScaleInPlace(1.0f / fSpeed);

    if (fSpeedSq > 0.0f) {
        const float rho = BallInWater != 0 ? kWaterDensity : xEnvironment.m_fAirDensity;
        const float C = VZ_BallCoefficients::Interpolate(VZ_BallCoefficients::kDrag, xPlace);
        // Water's drag on a fast ball would reverse it within one step and grow without end: at
        // most it stops the ball in the step. The air's drag keeps its own order of operations,
        // so every flight keeps its bits.
        const float fStop = fDt > 0.0f ? GetMass() * fSpeed / fDt : 0.0f;
        if (BallInWater != 0 && fDt > 0.0f && (kDragFactor * C) * (rho * 0.5f * kArea) * fSpeedSq > fStop)
            AddForce(-vHeading * fStop * s);
        else AddForce(-vHeading * (kDragFactor * C) * (rho * 0.5f * kArea) * fSpeedSq * s);
        if (BallInWater != 0) WriteAngularVelocity(GetAngularVelocity() * kWaterSpinKept);
    }

    // W is unchanged here: only a ball in water has its spin cut above.
    if (W.LengthSquared() > 0.0f && BallInWater == 0) {
        const VZ_Vector3 L = Normalised(CrossVector3(W * (1.0f / fSpin), vHeading));
        const float C = VZ_BallCoefficients::Interpolate(VZ_BallCoefficients::kLift, xPlace);
        AddForce(L * (kLiftFactor * C) * (xEnvironment.m_fAirDensity * 0.5f * kArea) * fSpeedSq * s);
    }

    ApplyCupPull();
    return 0;
}

void VZ_GolfBall::GroundKick(bool bPush)
{
    if (!(NextRandom() < kKickChance)) return;
    // The lie a ball was struck from is no bounce: its kick's numbers are drawn, so that the
    // shot's later kicks stay where they were, but it pushes nothing.
    if (!bPush) {
        for (int i = 0; i < 3; ++i) NextRandom();
        return;
    }
    VZ_Entity* pxSurface = GetSurface();
    const VZ_GolfTemplate* pxTemplate = TemplateOf(pxSurface);
    const INT iFeature = pxTemplate != nullptr ? pxTemplate->GetFeature() : -1;
    const bool bGreen = iFeature == SurfaceFeatureGreen;
    const bool bFairway = iFeature == SurfaceFeatureFairway;

    VZ_Vector3 N(0.0f, 1.0f, 0.0f);
    AverageContactNormal(&N);
    const VZ_Vector3 v = GetLinearVelocity();
    const VZ_Vector3 vt = v - N * DotVector3(v, N);
    const VZ_Vector3 T = Normalised(vt);
    const float t = vt.Length();

    const float k = pxTemplate != nullptr ? pxTemplate->GetActiveProperties().Rolling + 0.75f : 1.0f;
    const float fBrake = bFairway ? 0.5f : 0.9f;

    const float m1 = NextRandom() * k * 0.75f * t;
    AddForce(N * m1);
    if (!bGreen) AddForce(T * (-m1 * fBrake));

    const float k2 = bGreen ? 0.5f : 1.0f;
    VZ_Vector3 B = Normalised(CrossVector3(N, Normalised(v)));
    if (NextRandom() > 0.5f) B = -B;
    const float m2 = NextRandom() * k2 * 0.1f * t;
    AddForce(B * m2);
    if (!bGreen) AddForce(T * (-m2 * fBrake));
}

void VZ_GolfBall::ApplyCupPull()
{
    const VZ_Hole* pxHole = GetRound().IsReplaying() ? GetRound().GetReplayHole() : CurrentHole();
    if (pxHole == nullptr) return;
    const float s = WorldScale();
    const VZ_Vector3 D = PinPosition(pxHole) - GetPositionMetres();
    const float d2 = D.LengthSquared();
    if (d2 < 0.0036f) AddForce(D * (16.666668f * 0.4f * s));
    else if (d2 < 0.005184f) AddForce(Normalised(D) * (0.1f * s));
    else if (d2 < 0.011664f && GetContactHistory().Count() != 0)
        AddForce(Normalised(VZ_Vector3(D.x, 0.0f, D.z)) * (0.05f * s));
}
}  // namespace VZR
