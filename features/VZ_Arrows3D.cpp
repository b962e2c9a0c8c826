/*
 * Builds the arrows' pick boxes once, tests rays against them and turns mouse movement into moves
 * of the target. The boxes are relative to the target, so they need no update when it moves.
 * RayIntersect records whether a vertical or a horizontal arrow was hit. DragArrowsTarget and
 * Render read that record, so a pick comes before a drag and holds until the next RayIntersect.
 */
#include "features/VZ_Arrows3D.h"

#include <algorithm>
#include <cassert>

#include "features/VZ_PlacedServices.h"
#include "foundation/VZ_Geometry.h"
#include "render/VZ_Rendering.h"

namespace VZR {
namespace {
constexpr float kLength = 2.0f, kHalfWidth = 0.5f, kGap = 0.1f;
constexpr DWORD kFVF = D3DFVF_XYZ | D3DFVF_DIFFUSE | D3DFVF_TEX1;

struct ArrowVertex {
    float x, y, z;
    DWORD colour;
    float u, v;
};
}  // namespace

VZ_Arrows3D::VZ_Arrows3D(VZ_Entity* pxTarget, VZ_EntityRegistry* pxRegistry)
    : VZ_Entity(pxRegistry, pxTarget->GetPosition(), 1.0f, 1.0f, 1.0f), m_pxTarget(pxTarget)
{
    assert(pxTarget);
    const VZ_AABB xBox = pxTarget->GetBounds();
    // A box empty in x counts as radius 0, and the arrows then run from 0.1 to 2.1. A 2 x 2 x 2
    // box has a diagonal of 3.464 and a radius of 1.732, so its arrows run from 1.832 to 3.832.
    m_fTargetRadius = xBox.IsEmptyX() ? 0.0f : (xBox.m_vMax - xBox.m_vMin).Length() * 0.5f;
    const float a = m_fTargetRadius + kGap, b = m_fTargetRadius + kGap + kLength, w = kHalfWidth;
    m_axBoxes[BOX_UP] = VZ_AABB({-w, a, -w}, {w, b, w});
    m_axBoxes[BOX_DOWN] = VZ_AABB({-w, -b, -w}, {w, -a, w});
    m_axBoxes[BOX_PLUS_X] = VZ_AABB({a, -w, -w}, {b, w, w});
    m_axBoxes[BOX_MINUS_X] = VZ_AABB({-b, -w, -w}, {-a, w, w});
    m_axBoxes[BOX_PLUS_Z] = VZ_AABB({-w, -w, a}, {w, w, b});
    m_axBoxes[BOX_MINUS_Z] = VZ_AABB({-w, -w, -b}, {w, w, -a});
    // Encloses all six arrows, since w is 0.5 and b at least 2.1; RayIntersect uses it to reject
    // most misses with one test.
    m_axBoxes[BOX_ALL] = VZ_AABB({-b, -b, -b}, {b, b, b});
}

VZ_Entity* VZ_Arrows3D::RayIntersect(const VZ_Vector3& vOrigin, const VZ_Vector3& vDirection, float* pfT, INT)
{
    // Cleared first, so a ray that misses also drops the former pick.
    m_iVerticalPicked = m_iHorizontalPicked = 0;
    if (!m_pxTarget) return nullptr;
    const VZ_Vector3 vLocal = vOrigin - m_pxTarget->GetPosition();
    float t = 0.0f;
    if (!m_axBoxes[BOX_ALL].IntersectRay(vLocal, vDirection, &t)) return nullptr;
    // The caller gets the parameter at the enclosing cube, set even when the ray then passes
    // between the arrows.
    if (pfT) *pfT = t;
    float tv = 1e30f, th = 1e30f;
    for (int i = BOX_UP; i <= BOX_MINUS_Z; ++i) {
        float ti = 0.0f;
        if (!m_axBoxes[i].IntersectRay(vLocal, vDirection, &ti)) continue;
        // Relies on the enum order: BOX_UP and BOX_DOWN come before the four horizontal boxes.
        if (i <= BOX_DOWN) {
            m_iVerticalPicked = 1;
            tv = std::min(tv, ti);
        } else {
            m_iHorizontalPicked = 1;
            th = std::min(th, ti);
        }
    }
    if (m_iVerticalPicked && m_iHorizontalPicked) {
        if (th >= tv) m_iHorizontalPicked = 0;
        else m_iVerticalPicked = 0;
    }
    return m_iVerticalPicked || m_iHorizontalPicked ? this : nullptr;
}

void VZ_Arrows3D::DragArrowsTarget(float fMouseMoveY, const VZ_Vector3& vRayOrigin, const VZ_Vector3& vRayDirection)
{
    if (!m_pxTarget) return;
    const VZ_Vector3 vPosition = m_pxTarget->GetPosition();
    if (m_iVerticalPicked) {
        float dy = kVerticalGain * fMouseMoveY;
        // The step is cut, not refused: at height 63.5 a movement of -0.1 asks for +2, and dy
        // becomes 0.5 to stop at 64.
        if (vPosition.y + dy < 0.0f) dy = -vPosition.y;
        if (vPosition.y + dy > kMaxHeight) dy = kMaxHeight - vPosition.y;
        m_pxTarget->Move(VZ_Vector3(0.0f, dy, 0.0f));
    } else {
        VZ_Vector3 vHit;
        // The target's position goes to the hit itself; no offset from the grabbed point is kept.
        if (IntersectRayHorizontalPlane(vRayOrigin, vRayDirection, vHit, vPosition.y))
            m_pxTarget->Move(vHit - vPosition);
    }
    SetPosition(m_pxTarget->GetPosition());
}

void VZ_Arrows3D::Render(DWORD)
{
    if (!m_pxTarget || !PlacedServices().m_bEditorActive) return;
    IDirect3DDevice9* pxDevice = VZ_Rendering::GetDevice();
    if (!pxDevice) return;
    const VZ_Vector3 vCentre = m_pxTarget->GetPosition();
    VZ_Vector3 vView = vCentre - m_vEye;
    VZ_Vector3 vFlat(vView.x, 0.0f, vView.z);
    vView.Normalise();
    vFlat.Normalise();

    const DWORD dwRef = VZ_Rendering::SetAlphaRef(128);
    const DWORD dwFunc = VZ_Rendering::SetAlphaFunc(D3DCMP_GREATER);
    const DWORD dwTest = VZ_Rendering::SetAlphaTest(TRUE);
    const DWORD dwCull = VZ_Rendering::SetCullMode(D3DCULL_NONE);
    VZ_Rendering::SetFVF(kFVF);
    VZ_Rendering::SetTexture(0, nullptr);
    VZ_Rendering::SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG2);
    VZ_Rendering::SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_DIFFUSE);
    VZ_Rendering::SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_SELECTARG2);
    VZ_Rendering::SetTextureStageState(0, D3DTSS_ALPHAARG2, D3DTA_DIFFUSE);

    struct Axis {
        VZ_Vector3 v;
        DWORD dark, light;
        bool vertical;
    };
    const Axis axAxes[3] = {{{0, 1, 0}, 0xFF800000, 0xFFFF0000, true},
                            {{1, 0, 0}, 0xFF008000, 0xFF00FF00, false},
                            {{0, 0, 1}, 0xFF000080, 0xFF0000FF, false}};
    const float a = m_fTargetRadius + kGap, b = a + kLength;
    for (const Axis& xAxis : axAxes) {
        // The side is square to both the arrow and the view, which turns the strip to the camera.
        // The up axis takes the flattened view, so a steep look down does not shorten the product;
        // an axis seen end-on has no usable side and is skipped.
        VZ_Vector3 vSide = CrossVector3(xAxis.v, xAxis.vertical ? vFlat : vView);
        if (vSide.Length() < 0.001f) continue;
        vSide.Normalise();
        vSide *= kHalfWidth;
        const bool bPicked = xAxis.vertical ? m_iVerticalPicked != 0 : m_iHorizontalPicked != 0;
        // A pick records only vertical or horizontal, so a horizontal pick whitens the x and z
        // arrows together.
        const DWORD c0 = bPicked ? 0xFFFFFFFF : xAxis.dark, c1 = bPicked ? 0xFFFFFFFF : xAxis.light;
        // The negative sign also reverses the strip's winding, so culling has to be off for both
        // arrows to show.
        for (float fSign : {1.0f, -1.0f}) {
            const VZ_Vector3 p0 = vCentre + xAxis.v * (a * fSign), p1 = vCentre + xAxis.v * (b * fSign);
            const VZ_Vector3 q[4] = {p0 - vSide, p0 + vSide, p1 - vSide, p1 + vSide};
            const ArrowVertex xStrip[4] = {{q[0].x, q[0].y, q[0].z, c0, 0, 0},
                                           {q[1].x, q[1].y, q[1].z, c1, 1, 0},
                                           {q[2].x, q[2].y, q[2].z, c0, 0, 1},
                                           {q[3].x, q[3].y, q[3].z, c1, 1, 1}};
            pxDevice->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, xStrip, sizeof(ArrowVertex));
        }
    }
    VZ_Rendering::SetCullMode(dwCull);
    VZ_Rendering::SetAlphaTest(dwTest);
    VZ_Rendering::SetAlphaFunc(dwFunc);
    VZ_Rendering::SetAlphaRef(dwRef);
}
}  // namespace VZR
