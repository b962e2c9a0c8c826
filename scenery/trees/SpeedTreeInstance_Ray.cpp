// Ray tests and view fading of a placed tree against its model's collision objects.
#include <algorithm>
#include <cmath>

#include "features/VZ_PlacedServices.h"
#include "foundation/VZ_AABB.h"
#include "foundation/VZ_Geometry.h"
#include "render/VZ_Rendering.h"
#include "scenery/trees/SpeedTreeEngine.h"
#include "scenery/trees/SpeedTreeInstance.h"
#include "scenery/trees/SpeedTreeObject.h"

namespace VZR {

namespace {

// The model's collision objects are given in feet; 10 feet become 3.048 metres.
constexpr float kFeetToMetres = 0.3048f;

// Slab test of a ray (any length of direction) against a box; t of the entry, 0 from inside.
bool HitBox(const VZ_Vector3& o, const VZ_Vector3& d, const float lo[3], const float hi[3], float* t)
{
    const float origin[3] = {o.x, o.y, o.z}, dir[3] = {d.x, d.y, d.z};
    // Starting at 0 discards whatever lies behind the origin and yields 0 for a ray that begins
    // inside.
    float enter = 0.0f, leave = 1e30f;
    for (int i = 0; i < 3; ++i) {
        // A ray parallel to this pair of faces would divide by nearly zero; it can hit only if its
        // origin already lies between them.
        if (std::fabs(dir[i]) < 1e-12f) {
            if (origin[i] < lo[i] || origin[i] > hi[i]) return false;
            continue;
        }
        float a = (lo[i] - origin[i]) / dir[i], b = (hi[i] - origin[i]) / dir[i];
        // Orders the two crossings for a ray running either way. From -5 with direction 2, a box
        // from -1 to 1 is entered at t = 2 and left at t = 3.
        if (a > b) std::swap(a, b);
        enter = std::max(enter, a);
        leave = std::min(leave, b);
        if (enter > leave) return false;
    }
    *t = enter;
    return true;
}

}  // namespace

VZ_Entity* SpeedTreeInstance::RayIntersect(const VZ_Vector3& vOrigin, const VZ_Vector3& vDirection, float* pfT,
                                           INT /*iFlag*/)
{
    return HitsRay(vOrigin, vDirection, pfT) ? this : nullptr;
}

bool SpeedTreeInstance::HitsRay(const VZ_Vector3& vOrigin, const VZ_Vector3& vDirection, float* pfT) const
{
    if (m_dwFlags & kFlagHidden) return false;
    float boxT = 0.0f;
    const float boundsMin[3] = {m_xBounds.m_vMin.x, m_xBounds.m_vMin.y, m_xBounds.m_vMin.z};
    const float boundsMax[3] = {m_xBounds.m_vMax.x, m_xBounds.m_vMax.y, m_xBounds.m_vMax.z};
    // Relies on UpdateBounds having run since the last change. A ray that misses the bounds is
    // dropped even if a collision object reaches outside them.
    if (!HitBox(vOrigin, vDirection, boundsMin, boundsMax, &boxT)) return false;
    const int objects = m_pxModel ? m_pxModel->GetCollisionObjectCount() : 0;
    if (objects == 0) {
        if (pfT) *pfT = boxT;
        return true;
    }
    // Into the tree's frame: the inverse of its rotation about the world position (the rows of
    // a rotation are its inverse's columns).
    const D3DXMATRIX& r = m_xRotation;
    // Only the origin is moved; a direction has no position, so it is just turned.
    const VZ_Vector3 rel(vOrigin.x - m_afWorldPosition[0], vOrigin.y - m_afWorldPosition[1],
                         vOrigin.z - m_afWorldPosition[2]);
    auto toLocal = [&r](const VZ_Vector3& v) {
        return VZ_Vector3(v.x * r._11 + v.y * r._12 + v.z * r._13, v.x * r._21 + v.y * r._22 + v.z * r._23,
                          v.x * r._31 + v.y * r._32 + v.z * r._33);
    };
    const VZ_Vector3 o = toLocal(rel);
    VZ_Vector3 d = toLocal(vDirection);
    // Normalised so that t below is a distance in metres; the length is kept to convert it back.
    // Scale is not undone here: the objects are scaled instead.
    const float length = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
    if (length <= 0.0f) return false;
    d = VZ_Vector3(d.x / length, d.y / length, d.z / length);
    const float s[3] = {m_vScale.x, m_vScale.y, m_vScale.z};
    // Objects are tried in index order and the first hit ends the search, so t belongs to that
    // object even if a later one is nearer.
    for (int i = 0; i < objects; ++i) {
        int type = 0;
        float pos[3], dims[3];
        if (!m_pxModel->GetCollisionObject(i, type, pos, dims)) continue;
        const VZ_Vector3 centre(pos[0] * kFeetToMetres * s[0], pos[1] * kFeetToMetres * s[1],
                                pos[2] * kFeetToMetres * s[2]);
        float t = VZ_NO_HIT;
        bool hit = false;
        if (type == CSpeedTreeRT::CO_SPHERE) {
            // The largest scale sets the radius, so the sphere covers the stretched shape: 5 feet
            // at scales 1, 2 and 1 give 3.048 metres.
            t = IntersectRaySphere(o, d, centre, dims[0] * kFeetToMetres * std::max({s[0], s[1], s[2]}));
            // Compared before the clamp, which could otherwise alter the no-hit marker.
            hit = t != VZ_NO_HIT;
            t = std::max(t, 0.0f);
        } else if (type == CSpeedTreeRT::CO_CAPSULE) {
            // An upright capped cylinder standing on the position.
            const float len = dims[1] * kFeetToMetres * s[1];
            const float radius = dims[0] * kFeetToMetres * std::max(s[0], s[2]);
            // The test takes the cylinder's middle while the position is its foot: a foot at 0 and
            // a length of 4 give a middle at 2.
            const VZ_Vector3 mid(centre.x, centre.y + 0.5f * len, centre.z);
            hit = IntersectRayCylinder(o, d, &t, mid, VZ_Vector3(0.0f, 1.0f, 0.0f), len, radius);
            t = std::max(t, 0.0f);
        } else {
            // Any other type is treated as a box centred on its position in x and z and rising
            // from it in y.
            const float w = dims[0] * kFeetToMetres * s[0], h = dims[1] * kFeetToMetres * s[1],
                        dd = dims[2] * kFeetToMetres * s[2];
            const float lo[3] = {centre.x - 0.5f * w, centre.y, centre.z - 0.5f * dd};
            const float hi[3] = {centre.x + 0.5f * w, centre.y + h, centre.z + 0.5f * dd};
            hit = HitBox(o, d, lo, hi, &t);
        }
        // With a direction of length 4, a hit 6 metres away is reported as t = 1.5.
        if (hit) {
            // Back to the caller's parameter along its own direction.
            if (pfT) *pfT = t / length;
            return true;
        }
    }
    return false;
}

INT SpeedTreeInstance::GetViewFade()
{
    // Reset first, so that each early return leaves the tree unfaded.
    m_fViewFade = 1.0f;
    const VZ_PlacedServices& services = PlacedServices();
    if (!services.m_bViewFadeEnabled) return 0;
    const VZ_AABB& box = services.m_xFadeBox;
    const VZ_AABB& own = m_xBounds;
    // Boxes are apart when they are separated on at least one axis; boxes that merely touch count
    // as overlapping.
    if (own.m_vMin.x > box.m_vMax.x || own.m_vMax.x < box.m_vMin.x || own.m_vMin.y > box.m_vMax.y ||
        own.m_vMax.y < box.m_vMin.y || own.m_vMin.z > box.m_vMax.z || own.m_vMax.z < box.m_vMin.z)
        return 0;
    if (services.m_bFadeProbeSet) {
        const VZ_Vector3 start = GetViewProbe().vStart;
        const VZ_Vector3 along = GetViewProbe().vEnd - start;
        float t = 0.0f;
        // The direction is the whole segment, so t from 0 to 1 lies on it: an object 12 units
        // along a 10-unit probe gives 1.2 and is not faded. A hidden tree fails here too.
        if (!HitsRay(start, along, &t) || t < 0.0f || t > 1.0f) return 0;
    }
    m_fViewFade = services.m_fFadeAlpha;
    return 1;
}

void SpeedTreeInstance::RenderSecondary(DWORD /*dwFlags*/)
{
    if (!m_pxModel || !m_pxEngine) return;
    VZ_Rendering::SetAlphaBlendEnable(TRUE);
    VZ_Rendering::SetSrcBlend(D3DBLEND_SRCALPHA);
    VZ_Rendering::SetDestBlend(D3DBLEND_INVSRCALPHA);
    SpeedTreeRenderEffect& effect = m_pxEngine->GetEffect();
    // Uses the value left by the last GetViewFade call, which therefore has to come before the
    // draw.
    effect.Parameter(SpeedTreeRenderEffect::kAlphaScalar).SetFloat(m_fViewFade);
    m_pxEngine->RenderInstance(*this);
    // The effect belongs to the engine and is shared, so the scalar goes back to 1 or later trees
    // would be drawn with this one's fade. The blend states set above stay in force.
    effect.Parameter(SpeedTreeRenderEffect::kAlphaScalar).SetFloat(1.0f);
}

}  // namespace VZR
