/*
 * Keeps the stored flight paths as an array that shifts down by one at each new shot, and appends
 * points to its last slot. StartNewTrail or StartReplayTrail clears the suppressed flag and stores
 * the strike point; AddTrailPoint then extends that trail until a landing sets the flag again. The
 * renderer, when there is one, is told after the points have changed.
 */
#include "golfphysics/VZ_BallTrails.h"

#include "render/VZ_RenderBallTrail.h"

namespace VZR {

VZ_BallTrails::VZ_BallTrails() : m_axTrails(new VZ_BallTrail[kTrailCount]) {}

VZ_BallTrails::~VZ_BallTrails()
{
    if (m_pxRenderer != nullptr && m_pxRenderer->GetOwner() == this) m_pxRenderer->SetOwner(nullptr);
}

void VZ_BallTrails::StoreFirst(const VZ_Vector3& point)
{
    VZ_BallTrail& newest = m_axTrails[kCurrentTrail];
    newest.Clear();
    const float p[3] = {point.x, point.y, point.z};
    AppendCapped1500(newest, p);
}

void VZ_BallTrails::AddTrailPoint(const VZ_Vector3& point, const VZ_Vector3& velocity, int landings)
{
    if (velocity.x == 0.0f && velocity.y == 0.0f && velocity.z == 0.0f) return;
    // Suppressed is tested first: a putt's roll would otherwise leave a one-point trail that
    // pushes the oldest real trail out at the next shot.
    if (m_bSuppressed) return;
    VZ_BallTrail& newest = m_axTrails[kCurrentTrail];
    if (newest.iCount == 0) {
        StoreFirst(point);
        return;
    }
    // Set before the spacing test, so the trail ends at the landing even when this point is too
    // close to the last one to be stored.
    if (landings != 0) m_bSuppressed = true;
    const float* last = newest.afPoints[newest.iCount - 1];
    const float dx = point.x - last[0], dy = point.y - last[1], dz = point.z - last[2];
    if (dx * dx + dy * dy + dz * dz < kMinSpacingSquared) return;
    const float p[3] = {point.x, point.y, point.z};
    AppendCapped1500(newest, p);
    if (m_pxRenderer != nullptr) m_pxRenderer->AppendPoint();
}

void VZ_BallTrails::StartNewTrail(const VZ_Vector3& point, bool putter)
{
    m_bSuppressed = false;
    if (m_axTrails[kCurrentTrail].iCount != 0) {
        // Runs from the oldest slot upwards, so each trail is copied down before its own slot is
        // overwritten.
        for (int i = 0; i < kCurrentTrail; ++i) {
            // Only the used points move.
            VZ_BallTrail& to = m_axTrails[i];
            const VZ_BallTrail& from = m_axTrails[i + 1];
            for (int k = 0; k < from.iCount; ++k)
                for (int c = 0; c < 3; ++c) to.afPoints[k][c] = from.afPoints[k][c];
            to.iCount = from.iCount;
        }
        m_axTrails[kCurrentTrail].Clear();
    }
    static const float kAlphas[kTrailCount] = {0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.6f, 0.7f, 0.8f};
    // Alpha belongs to the slot and not to the shot, so a trail fades by 0.1 with each shift.
    for (int i = 0; i < kTrailCount; ++i) m_axTrails[i].fAlpha = kAlphas[i];
    if (putter) {
        m_bSuppressed = true;
        return;
    }
    // The strike point starts the trail even when the ball is given no velocity.
    StoreFirst(point);
    if (m_pxRenderer != nullptr) m_pxRenderer->SetOwner(this);
}

void VZ_BallTrails::StartReplayTrail(const VZ_Vector3& point)
{
    m_bSuppressed = false;
    StoreFirst(point);
    if (m_pxRenderer != nullptr) m_pxRenderer->BuildVertices();
}

}  // namespace VZR
