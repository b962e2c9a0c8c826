#include "courseeditor/state/VZ_EditorGround.h"

#include <cstring>

#include "course/VZ_Course2.h"
#include "features/VZ_ViewCulling.h"
#include "foundation/VZ_GameOptions.h"
#include "foundation/VZ_Log.h"
#include "play/camera/VZ_Camera.h"
#include "terrain/VZ_HeightLayer.h"
#include "terrain/VZ_MegaTexture.h"

namespace VZR {
namespace {
// The layer empties its spline slots when its texture comes and goes, but the splines belong
// to the undo history's steps, which find them by slot: they are lifted out around it and put
// back, so a step undone later still has its spline.
template <class Change> void KeepingSplines(VZ_HeightLayer& xLayer, const Change& fnChange)
{
    VZ_HeightSpline* const apxSplines[2] = {xLayer.TakeSpline(0), xLayer.TakeSpline(1)};
    fnChange();
    for (int iSlot = 0; iSlot < 2; ++iSlot)
        if (apxSplines[iSlot]) xLayer.PlaceSpline(iSlot, apxSplines[iSlot]);
}

VZ_TerrainCamera TerrainCameraOf(const VZ_Camera& xCamera)
{
    VZ_TerrainCamera x;
    x.xView = xCamera.GetView();
    x.xProjection = xCamera.GetProjection();
    x.vPosition = xCamera.GetPosition();
    x.fNear = VZ_Camera::kNearPlane;
    x.fFar = VZ_Camera::kFarPlane;
    VZ_Matrix xViewProjection;
    static_assert(sizeof xViewProjection == sizeof(D3DXMATRIX));
    std::memcpy(&xViewProjection, &xCamera.GetViewProjection(), sizeof xViewProjection);
    VZ_ViewCulling::FrustumPlanes(xViewProjection, x.axFrustum);
    return x;
}
}  // namespace

void VZ_EditorGround::Open(VZ_Course2* pxCourse, const VZ_Camera* pxCamera)
{
    VZ_HeightLayer* pxLayer = VZ_HeightLayer::GetGlobal();
    if (pxLayer && pxCourse && pxCourse->GetTerrain()) {
        LogMessage(u"Initialising height layer...\n");
        m_xCourse.SetCourse(pxCourse);
        Aim(pxCamera);
        KeepingSplines(*pxLayer, [&] { pxLayer->CreateMegaTexture(m_xCourse); });
        LogMessage(u"Finished initialising height layer\n");
    }
    // The tree is made again only where the plan drew past the ground: a rebuild redraws the
    // subdivision, so a visit without need would change an unedited course's ground.
    LogMessage(u"Updating quad tree...\n");
    if (pxCourse && !pxCourse->TerrainCoversLines()) pxCourse->RebuildTerrain();
    LogMessage(u"Finished updating quad tree\n");
}

void VZ_EditorGround::Close(VZ_Course2* pxCourse)
{
    if (pxCourse) pxCourse->RefreshWaterMarkers();
    VZ_HeightLayer* pxLayer = VZ_HeightLayer::GetGlobal();
    if (pxLayer && pxLayer->GetMegaTexture()) KeepingSplines(*pxLayer, [pxLayer] { pxLayer->DropMegaTexture(); });
    m_xCourse.SetCourse(nullptr);
}

void VZ_EditorGround::Aim(const VZ_Camera* pxCamera)
{
    VZ_HeightLayer* pxLayer = VZ_HeightLayer::GetGlobal();
    if (!pxLayer || !pxCamera) return;
    pxLayer->SetCamera(TerrainCameraOf(*pxCamera));
    // The options' editor terrain detail; its default 0 draws and picks the ground at the tree's
    // full detail, so that what is edited is what is seen.
    pxLayer->SetDetail(GetGameOptions().m_fEditorTerrainDetail);
}

void VZ_EditorGround::Follow(const VZ_Camera* pxCamera)
{
    Aim(pxCamera);
    VZ_HeightLayer* pxLayer = VZ_HeightLayer::GetGlobal();
    if (pxLayer && (pxLayer->GetMegaTexture() || pxLayer->GetPendingPass() != 0)) pxLayer->ReapplyEdit();
}

bool VZ_EditorGround::Render(bool bWireframe)
{
    VZ_HeightLayer* pxLayer = VZ_HeightLayer::GetGlobal();
    VZ_MegaTexture* pxTexture = pxLayer ? pxLayer->GetMegaTexture() : nullptr;
    if (!pxTexture || !pxTexture->GetEffect().GetEffect()) return false;
    pxLayer->Render(bWireframe, 0xffffffff);
    return true;
}
}  // namespace VZR
