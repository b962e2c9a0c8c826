// The height layer's own view of the terrain in the editor's height mode: its terrain texture,
// the render quadtree it draws and picks through, and the picking of the ground by a ray.
#include <algorithm>
#include <cmath>

#include "foundation/VZ_Log.h"
#include "render/VZ_Rendering.h"
#include "terrain/VZ_HeightLayer.h"

namespace VZR {
namespace {
constexpr int kSplinePass = 5;  // the editor's pass of lines drawn over the ground

// The parameters along the 2-D ray (o, u) at which it enters and leaves the box's x-z square;
// false when it misses or the square lies behind.
bool RaySquare(float ox, float oz, float ux, float uz, const VZ_AABB& xBox, float& fEnter, float& fLeave)
{
    float t0 = -1.0e30f, t1 = 1.0e30f;
    const float o[2] = {ox, oz}, u[2] = {ux, uz};
    const float lo[2] = {xBox.m_vMin.x, xBox.m_vMin.z}, hi[2] = {xBox.m_vMax.x, xBox.m_vMax.z};
    for (int k = 0; k < 2; ++k) {
        if (u[k] == 0.0f) {
            if (o[k] < lo[k] || o[k] > hi[k]) return false;
            continue;
        }
        float a = (lo[k] - o[k]) / u[k], b = (hi[k] - o[k]) / u[k];
        if (a > b) std::swap(a, b);
        t0 = std::max(t0, a);
        t1 = std::min(t1, b);
    }
    if (t1 < t0 || t1 < 0.0f) return false;
    fEnter = t0;
    fLeave = t1;
    return true;
}
}  // namespace

void VZ_HeightLayer::CreateMegaTexture(VZ_MegaTextureCourse& xCourse)
{
    m_fPendingThreshold = 0.0f;
    m_bTerrainChanged = false;
    m_pxCourse = &xCourse;
    DropSpline(0, false);
    DropSpline(1, false);
    m_bSplinesChanged = true;
    m_iPendingPass = PASS_NONE;
    ClearMarks(false);
    LogMessage(u"Creating MT\n");
    m_pxMegaTexture =
        std::make_unique<VZ_MegaTexture>(xCourse, VZ_MegaTexture::kMaxLevels, VZ_MegaTexture::kLevelExtents, 0, 0.0f);
    LogMessage(u"Finished creating MT\n");
    m_bRefreshed = false;
}

void VZ_HeightLayer::DropMegaTexture()
{
    m_pxMegaTexture.reset();
    ClearMarks(false);
    RenderQTBanks().Reset();
    m_xRenderRoot = VZ_RenderQTNode();
    m_bRefreshed = false;
    DropSpline(0, false);
    DropSpline(1, false);
    m_pxCourse = nullptr;
}

void VZ_HeightLayer::InvalidateDeviceObjects()
{
    if (m_pxMegaTexture) m_pxMegaTexture->InvalidateDeviceObjects();
}

void VZ_HeightLayer::RestoreDeviceObjects()
{
    if (m_pxMegaTexture) m_pxMegaTexture->RestoreDeviceObjects(m_xCamera);
}

void VZ_HeightLayer::Reset()
{
    if (m_pxMegaTexture) m_pxMegaTexture->ResetLevels();
    RenderQTBanks().Reset();
    m_xRenderRoot = VZ_RenderQTNode();
    m_bRefreshed = false;
    m_bTerrainChanged = false;
}

void VZ_HeightLayer::Refresh()
{
    // Only the height mode (with its course) draws the view; edits elsewhere skip the rebuild
    // and leave the old view marked stale, since it may name nodes a merge freed.
    if (m_pxCourse) UpdateView();
    else m_bRefreshed = false;
}

void VZ_HeightLayer::UpdateView()
{
    if (!m_pxRoot) return;
    RenderQTBanks().Reset();
    m_xRenderRoot.ResetAsRoot(m_pxRoot);
    m_bRefreshed = true;
    VZ_RenderQTView xView;
    xView.vViewpoint = m_xCamera.vPosition;
    // The whole ground, not only the course's box: a node wholly outside the area box is hidden
    // only once it is split, so with the course's box the ground past the course came and went
    // in large triangles as an edit refined the tree (a new course's coarse tree most of all).
    m_pxRoot->GetBounds(xView.xAreaBox);
    for (int i = 0; i < 6; ++i) xView.axFrustum[i] = m_xCamera.axFrustum[i];
    xView.fDetailThreshold = m_fDetail;
    xView.fNearSplitDistance = 20.0f;
    m_xRenderRoot.Update(xView, false, false);
}

void VZ_HeightLayer::ReapplyEdit()
{
    RunPendingSimplify();
    if (m_pxMegaTexture) m_pxMegaTexture->Update(m_xCamera);
    Refresh();
}

void VZ_HeightLayer::Render(bool bWireframe, DWORD dwAmbient)
{
    if (!m_pxMegaTexture || !m_pxRoot) return;
    if (!m_bRefreshed) UpdateView();
    VZ_Rendering::SetCullMode(D3DCULL_CCW);  // the cache skips an unchanged state
    m_pxMegaTexture->DrawEditor(&m_xRenderRoot, bWireframe, m_xCamera, dwAmbient, m_pxBlueprint);
    for (VZ_HeightSpline* pxSpline : m_apxSplines) {
        if (pxSpline) pxSpline->Render(kSplinePass);
    }
}

VZ_HeightSpline* VZ_HeightLayer::PickSpline(const VZ_Vector3& vOrigin, const VZ_Vector3& vDirection, float& fDistance)
{
    VZ_Vector3 vGround;
    if (!PickTerrain(vOrigin, vDirection, vGround)) return nullptr;
    for (VZ_HeightSpline* pxSpline : m_apxSplines) {
        if (!pxSpline) continue;
        if (pxSpline->HitTestRay(vOrigin, vDirection, fDistance)) return pxSpline;
        if (pxSpline->ContainsPoint(vGround.x, vGround.z)) {
            const VZ_Vector3 d = vGround - vOrigin;
            const float fDirection =
                std::sqrt(vDirection.x * vDirection.x + vDirection.y * vDirection.y + vDirection.z * vDirection.z);
            fDistance = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z) / fDirection;  // non-zero: the ray hit
            return pxSpline;
        }
    }
    return nullptr;
}

bool VZ_HeightLayer::PickTerrain(const VZ_Vector3& vOrigin, const VZ_Vector3& vDirection, VZ_Vector3& vOut)
{
    if (!m_pxRoot) return false;
    VZ_AABB xBox = m_xCourseBox;
    if (xBox.IsEmptyX()) m_pxRoot->GetBounds(xBox);
    if (!m_bRefreshed) UpdateView();
    float ux = vDirection.x, uz = vDirection.z;
    const float fLength = std::hypot(ux, uz);
    float fStartX = vOrigin.x, fStartZ = vOrigin.z;
    if (fLength > 0.0f) {
        ux /= fLength;
        uz /= fLength;
        float fEnter = 0.0f, fLeave = 0.0f;
        if (!RaySquare(vOrigin.x, vOrigin.z, ux, uz, xBox, fEnter, fLeave)) return false;
        fEnter = std::max(fEnter, 0.0f);
        fStartX += ux * fEnter;
        fStartZ += uz * fEnter;
        return m_xRenderRoot.Pick(vOrigin, vDirection, fStartX, fStartZ, vOrigin.x + ux * fLeave,
                                  vOrigin.z + uz * fLeave, vOut);
    }
    // Straight down (or up): one point of the square.
    if (!BoxContainsPointXZ(xBox, vOrigin)) return false;
    return m_xRenderRoot.Pick(vOrigin, vDirection, fStartX, fStartZ, fStartX, fStartZ, vOut);
}
}  // namespace VZR
