// What the ball does when it touches something, beyond the bounce the solver computes: landings,
// cup touches, the surface's spin grab and impact scalars, impact sounds and water; and, outside
// the physics step, the crowd's reaction to a holed ball or a lip-out.
#include <cmath>

#include "course/VZ_Course2.h"
#include "course/VZ_GolfTemplate.h"
#include "course/VZ_Hole.h"
#include "features/VZ_PlacedEntity.h"
#include "features/VZ_WaterMarker.h"
#include "foundation/VZ_GameClock.h"
#include "foundation/VZ_Log.h"
#include "foundation/VZ_Random.h"
#include "foundation/VZ_SoundEffectTable.h"
#include "foundation/VZ_SoundWrapper.h"
#include "physics/VZ_CollisionShape.h"
#include "physics/VZ_ContactPoint.h"
#include "physics/VZ_PhysicsWorld.h"
#include "golfphysics/VZ_GolfBall.h"
#include "render/VZ_Model.h"
#include "render/VZ_SceneView.h"

namespace VZR {
namespace {
// Sound-effect table rows.
constexpr int kRowLeaves = 13;
// First row of a run: PlayObjectHitSound picks at random from here upward, as it does from
// kRowTree1, so these sounds must stay next to each other in the table.
constexpr int kRowTrunkHit1 = 14;
constexpr int kRowTree1 = 18;
constexpr int kRowApplauseHeavy = 59;
constexpr int kRowApplauseMedium = 60;
constexpr int kRowApplauseLight = 61;
constexpr int kRowCheer = 62;
constexpr int kRowGroan = 63;

bool IsPlacedKind(const VZ_Entity* pxEntity, INT iKind)
{
    return PlacedKindOf(pxEntity) == iKind;
}

// The round's camera counts only when GetCamera returns true; otherwise its outputs are ignored
// and the scene camera's position is used.
VZ_Vector3 CameraPosition()
{
    VZ_Vector3 vCamera, vForward;
    float fFov;
    return VZ_GolfBall::GetRound().GetCamera(&vCamera, &vForward, &fFov) ? vCamera : GetSceneCamera().vPosition;
}
}  // namespace

bool VZ_GolfBall::IsCup(const VZ_Entity* pxEntity)
{
    return IsPlacedKind(pxEntity, PLACED_CUP);
}

// Runs for real and predicted balls alike. Whatever changes the motion (tree slowdown, spin grab,
// impact scalars, water) happens in both, so a forecast follows the real path; sounds, cup touches
// and trail points are left to the real ball.
void VZ_GolfBall::OnCollision(VZ_RigidBody* pxOther, const VZ_ContactPoint& xPoint, INT iIsBodyA)
{
    // The normal is turned to point towards this ball whichever body it is in the pair, so a
    // negative vn means the ball is closing in. Contacts where it slides or moves away end here.
    const VZ_Vector3 n = iIsBodyA != 0 ? xPoint.m_vNormal : -xPoint.m_vNormal;
    const float vn = DotVector3(GetLinearVelocity(), n);
    if (!(vn < 0.0f)) return;
    const float s = WorldScale();

    if (m_iCollisionLogged == 0) {
        const VZ_Vector3& p = GetPositionMetres();
        LogMessage(u"--== Ball Collided with something ==-- (Internal time step = %d) (Pos: %.2f, %.2f, %.2f)\n",
                   static_cast<int>(GetForceStepCount()), p.x, p.y, p.z);
        m_iCollisionLogged = 1;
    }

    VZ_Entity* pxOwner = pxOther->GetOwner();
    // vn was measured before this call, so a crown's slowdown does not change the speed test
    // further down.
    if (IsPlacedKind(pxOwner, PLACED_TREE)) PlayObjectHitSound(pxOther, m_iPredicting != 0);

    const bool bGround = pxOther == GetContext().m_pxTerrainBody && pxOther != nullptr;
    if (bGround) {
        // A prediction keeps its landing in fields of its own and leaves m_iLandingCount alone, so
        // forecasting cannot use up the real ball's first or second landing. Only the first
        // predicted touch is kept.
        if (m_iPredicting != 0) {
            if (m_iPredictedLandingRecorded == 0) {
                m_vPredictedLanding = GetPositionMetres();
                m_iPredictedLandingRecorded = 1;
                LogMessage(u"\n\nPredicted carry = %f metres\n\n\n", (m_vPredictedLanding - LastHitFrom).Length());
            }
        } else if (m_iLandingCount == 0) {
            m_vFirstLanding = m_vPosition;
            m_iLandingCount = 1;
        } else if (m_iLandingCount == 1) {
            m_vSecondLanding = m_vPosition;
            m_iLandingCount = 2;
        }
    }

    if (BallInWater == 0 && pxOwner != nullptr && pxOwner->GetType() == VZ_ENTITY_TYPE_WATER_MARKER) {
        VZ_Vector3 vPoint = GetRenderPositionMetres();
        // The entry point takes its height from the marker's level, not from the ball, so the ring
        // and splash lie on the surface.
        vPoint.y = static_cast<const VZ_WaterMarker*>(pxOwner)->m_fLevel;
        EnterWater(vPoint, true);
    }

    // Velocities are in world units, s to the metre, so this passes impacts faster than 1 m/s.
    // With s = 10, a vn of -12 passes and -8 does not. Slower ground contacts still check for
    // water, but get no grab, scalars or sound.
    if (vn < -s) {
        if (bGround) {
            VZ_Entity* pxArea = AreaAt(GetPositionMetres(), false);
            if (pxArea != nullptr && pxArea->GetType() == VZ_ENTITY_TYPE_WATER_LINE)
                EnterWater(GetRenderPositionMetres(), false);
            else if (const VZ_GolfTemplate* pxTemplate = TemplateOf(pxArea)) {
                const SurfaceProperties& xProps = pxTemplate->GetActiveProperties();
                // The grab goes first: it alters only the part of the velocity along the surface,
                // so vn still holds for the scalars, which then take their direction from the
                // grabbed velocity.
                ApplySpinGrab(n, xProps.Softness, vn);
                ApplyImpactScalars(n, xProps.CollisionScalar, xProps.AngularCollisionScalar, xProps.CompressionScalar,
                                   vn);
            }
        } else if (IsPlacedKind(pxOwner, PLACED_OBJ3D)) {
            if (const VZ_Model* pxModel = static_cast<VZ_PlacedEntity*>(pxOwner)->GetModel())
                ApplyModelImpact(n, *pxModel, vn);
        }
        if (m_iPredicting != 0) return;
        if (bGround) PlayImpactSound(AreaAt(GetPositionMetres(), true), pxOwner);
        else PlayImpactSound(nullptr, pxOwner);
    } else if (bGround) {
        VZ_Entity* pxArea = AreaAt(GetPositionMetres(), false);
        if (pxArea != nullptr && pxArea->GetType() == VZ_ENTITY_TYPE_WATER_LINE)
            EnterWater(GetRenderPositionMetres(), false);
    }

    if (m_iPredicting != 0) return;
    if (pxOwner != nullptr && (pxOwner->GetType() == VZ_ENTITY_TYPE_CUP_RIM || IsCup(pxOwner))) {
        m_vCupTouchVelocity = GetLinearVelocity();
        m_iCupTouched = 1;
    }
    AddTrailPoint(GetRenderPositionMetres());
}

// Takes speed along the surface in proportion to spin and softness, leaving the part along n
// untouched. fNormalSpeed must be the current velocity's component along n. Spin is turned from
// rad/s into rpm and clamped at 10000: 314.16 rad/s is 3000 rpm, f = 0.3, and softness 0.5 gives t
// = 0.15, a loss of 15%.
void VZ_GolfBall::ApplySpinGrab(const VZ_Vector3& n, float fSoftness, float fNormalSpeed)
{
    float f = GetAngularVelocity().Length() * 60.0f / 6.2831854820251465f / 10000.0f;
    f = f < 0.0f ? 0.0f : (f > 1.0f ? 1.0f : f);
    const float t = f * fSoftness;
    const VZ_Vector3 v = GetLinearVelocity();
    WriteLinearVelocity(v - (v - n * fNormalSpeed) * t);
}

void VZ_GolfBall::ApplyModelImpact(const VZ_Vector3& n, const VZ_Model& xModel, float fNormalSpeed)
{
    const float* v = xModel.m_afPhysics;
    const float fSoftness = v[VZ_Model::kPhysicsSoftness];
    const float fCollision = v[VZ_Model::kPhysicsCollisionScalar];
    const float fCompression = v[VZ_Model::kPhysicsCompressionScalar];
    const float fAngular = v[VZ_Model::kPhysicsAngularCollisionScalar];
    // The values come from the model's file: one that is not a number must not reach the ball.
    if (!std::isfinite(fSoftness) || !std::isfinite(fCollision) || !std::isfinite(fCompression) ||
        !std::isfinite(fAngular))
        return;
    ApplySpinGrab(n, fSoftness, fNormalSpeed);
    ApplyImpactScalars(n, fCollision, fAngular, fCompression, fNormalSpeed);
}

// a scales the velocity, b the spin, and c blends in the impact angle. With c at zero, a applies
// in full at any speed.
void VZ_GolfBall::ApplyImpactScalars(const VZ_Vector3& n, float a, float b, float c, float fNormalSpeed)
{
    float e = a;
    if (c != 0.0f) {
        const float s = WorldScale();
        const float m = fNormalSpeed < 0.0f ? -fNormalSpeed : fNormalSpeed;
        // Below 10 m/s the scalar fades towards 1: a = 0.6 at 5 m/s gives h = 0.8.
        const float h = m < 10.0f * s ? 1.0f + (a - 1.0f) * m / (10.0f * s) : a;
        VZ_Vector3 vDirection = GetLinearVelocity();
        vDirection.Normalise();
        float l = DotVector3(n, vDirection);
        l = l < 0.0f ? -l : l;
        // A glancing hit (small l) moves e towards 1. With h = 0.8, l = 0.5 and c = 0.5, the
        // angled value is 0.9 and e becomes 0.85.
        e = h + c * (((h - 1.0f) * l + 1.0f) - h);
    }
    WriteLinearVelocity(GetLinearVelocity() * e);
    WriteAngularVelocity(GetAngularVelocity() * b);
}

void VZ_GolfBall::PlayImpactSound(VZ_Entity* pxArea, VZ_Entity* pxOther)
{
    VZ_SoundWrapper* pxSound = nullptr;
    // An area takes precedence: if it has no template or sound, nothing plays, and pxOther is not
    // tried.
    if (pxArea != nullptr) {
        if (const VZ_GolfTemplate* pxTemplate = TemplateOf(pxArea)) pxSound = pxTemplate->GetCollisionSound();
    } else if (pxOther != nullptr) pxSound = pxOther->GetSurfaceSound(m_vPosition);
    if (pxSound == nullptr) return;
    // The same sound is not restarted until its own length has passed, so a bouncing ball does not
    // stutter; a different sound plays at once.
    if (pxSound == m_pxLastImpactSound && VZ_GameClock::SecondsSince(m_iLastImpactTime) < m_fLastImpactLength) return;
    pxSound->Play3D(m_vPosition, CameraPosition(), 10.0f, 50.0f, 0, 0, 0);
    m_pxLastImpactSound = pxSound;
    m_fLastImpactLength = pxSound->GetLength();
    m_iLastImpactTime = VZ_GameClock::GetCounter();
}

void VZ_GolfBall::PlayObjectHitSound(VZ_RigidBody* pxOther, bool bSilent)
{
    int iRow = -1;
    const VZ_CollisionShape* pxShape = pxOther->GetShape();
    if (pxShape != nullptr && pxShape->GetType() == VZ_SHAPE_SPHERE) {
        // The crown: leaves and branches slow the ball and rustle at most once a second.
        if (m_fTreeSoundTimer > 1.0f) {
            iRow = RandomChance(0.5f) ? RandomInt(kRowTree1, kRowTree1 + 5) : kRowLeaves;
            m_fTreeSoundTimer = 0.0f;
        }
        // Applied on every crown contact, even when silent or when no rustle is due: ten contacts
        // leave about 74% of the speed.
        WriteLinearVelocity(GetLinearVelocity() * 0.97f);
        WriteAngularVelocity(GetAngularVelocity() * 0.97f);
    } else iRow = RandomInt(kRowTrunkHit1, kRowTrunkHit1 + 2);
    if (bSilent || iRow < 0) return;
    VZ_SoundWrapper* pxSound = VZ_SoundEffectTable::GetSound(iRow);
    if (pxSound == nullptr) return;
    const float fShift = RandomFloat(-0.05f, 0.05f);
    // Varies the pitch by up to 5% either way: a 44100 Hz sample plays between 41895 and 46305 Hz.
    const LONG iFrequency = static_cast<LONG>(static_cast<float>(pxSound->GetSampleRate()) * (1.0f + fShift));
    pxSound->Play3D(m_vPosition, CameraPosition(), 1.0f, 1.0e9f, 0, 0, iFrequency);
}

void VZ_GolfBall::EnterWater(const VZ_Vector3& vPoint, bool bWithRing)
{
    // Later contacts with water change nothing while the flag is set. Predictions set it too,
    // since ApplyForces reads it for drag and lift; SimulateFlight and Launch put the flag and
    // entry point back afterwards.
    if (BallInWater != 0) return;
    BallInWater = 1;
    m_vWaterEntry = vPoint;
    if (m_iPredicting != 0) return;
    // A ball that reaches water before any ground has its first landing here.
    if (m_iLandingCount == 0) {
        m_vFirstLanding = m_vPosition;
        m_iLandingCount = 1;
    }
    VZ_SoundEffectTable::PlayWaterHitAt(vPoint, 5.0f, 20.0f);
    SpawnWaterEffects(vPoint, bWithRing);
}

void VZ_GolfBall::PlayHoledReaction()
{
    const VZ_GolfBallRound& xRound = GetRound();
    if (xRound.IsPracticePlay() || !xRound.CrowdSoundsOn()) return;
    // The lower the index, the louder the crowd; from 4 upward it stays silent.
    switch (xRound.GetScoreNameIndex()) {
    case 0:
        VZ_SoundEffectTable::Play(kRowCheer, 0, 1.0f);
        VZ_SoundEffectTable::Play(kRowApplauseHeavy, 0, 1.0f);
        break;
    case 1:
        VZ_SoundEffectTable::Play(kRowApplauseHeavy, 0, 1.0f);
        break;
    case 2:
        VZ_SoundEffectTable::Play(kRowApplauseMedium, 0, 1.0f);
        break;
    case 3:
        VZ_SoundEffectTable::Play(kRowApplauseLight, 0, 1.0f);
        break;
    default:
        break;
    }
}

// Groans when a slow cup touch left the ball away from the pin. It does not test m_iCupTouched or
// its own flags, so the caller decides when to ask, and a repeated call can groan again.
void VZ_GolfBall::CheckNearMiss()
{
    const VZ_GolfBallRound& xRound = GetRound();
    if (!xRound.CrowdSoundsOn()) return;
    if (!(m_vCupTouchVelocity.LengthSquared() < 9.0f) || !(DistanceToPin() > 0.16267f)) return;
    const VZ_Hole* pxHole = CurrentHole();
    // On a par 4, the fifth stroke can still draw a groan, the sixth cannot.
    if (pxHole == nullptr || xRound.GetStrokesOnHole() > pxHole->GetPar() + 1) return;
    const VZ_Vector3 vPin = PinPosition(pxHole);
    const float dx = LastHitFrom.x - vPin.x;
    const float dz = LastHitFrom.z - vPin.z;
    // Tap-ins get no groan: the stroke must start over 0.9144 m from the pin, measured level.
    // Offsets of 0.6 and 0.6 give 0.72 against 0.836 and stop here; 0.8 and 0.6 give 1.0 and go
    // on.
    if (!(dx * dx + dz * dz > 0.9144f * 0.9144f)) return;
    VZ_SoundEffectTable::Play(kRowGroan, 0, 1.0f);
    m_iNearMiss = 1;
    m_iNearMissPlayed = 1;
}
}  // namespace VZR
