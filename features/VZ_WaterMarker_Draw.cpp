// How a water marker is drawn: in the editor its handle, flat plane and outlines; in play the
// reflective surface of its water.
#include <cmath>

#include "features/VZ_EditorMarker.h"
#include "features/VZ_Line.h"
#include "features/VZ_PlacedServices.h"
#include "features/VZ_WaterMarker.h"
#include "features/VZ_WaterPass.h"
#include "features/VZ_WaterSurfaceHooks.h"
#include <cstring>

#include "foundation/VZ_GameClock.h"
#include "foundation/VZ_Log.h"
#include "physics/VZ_Environment.h"
#include "render/GeometryBuffer.h"
#include "render/VZ_Rendering.h"
#include "render/VZ_SceneLighting.h"
#include "render/VZ_SceneView.h"
#include "render/VZ_StandardEffects.h"

namespace VZR {

namespace {
// The field order and the 16 bytes must match kPlaneFVF, a position followed by a diffuse colour,
// because RenderPlane passes this size as the stream stride.
struct PlaneVertex {
    float x, y, z;
    DWORD dwColour;
};
static_assert(sizeof(PlaneVertex) == 16);
constexpr DWORD kPlaneFVF = D3DFVF_XYZ | D3DFVF_DIFFUSE;
// Seconds each rain-drop frame lasts; the eight frames take 0.32 s to come round.
constexpr float kDropsFrameTime = 0.04f;

}  // namespace

// Creates the plane's buffer once and fills it. A later call returns at once without refilling, so
// a changed colour or course box needs RefreshPlane.
void VZ_WaterMarker::MakePlaneBuffer(const WCHAR* szCaller)
{
    if (m_pxPlane) return;
    m_pxPlane = VZ_Rendering::CreateVertexBuffer(4 * sizeof(PlaneVertex), D3DUSAGE_WRITEONLY, kPlaneFVF,
                                                 D3DPOOL_MANAGED, szCaller);
    RefreshPlane();
}

// Rewrites the four corners from the current course box and marker colour. Without a buffer, or
// when the lock fails, it leaves things as they were.
void VZ_WaterMarker::RefreshPlane()
{
    if (!m_pxPlane) return;
    const VZ_AABB& b = PlacedServices().m_xCourseBox;
    // The marker's own alpha is replaced by 0xa0: 0xff000309 becomes 0xa0000309.
    const DWORD c = (m_dwColour & 0x00ffffff) | 0xa0000000;
    // The corners run round the rectangle, as the triangle fan in RenderPlane needs. Their height
    // is 0 because RenderPlane lifts the plane to m_fLevel with its world matrix, so a new level
    // needs no refill.
    const PlaneVertex axCorners[4] = {{b.m_vMin.x, 0.0f, b.m_vMin.z, c},
                                      {b.m_vMin.x, 0.0f, b.m_vMax.z, c},
                                      {b.m_vMax.x, 0.0f, b.m_vMax.z, c},
                                      {b.m_vMax.x, 0.0f, b.m_vMin.z, c}};
    void* pv = nullptr;
    if (FAILED(m_pxPlane->Lock(0, sizeof axCorners, &pv, 0)) || !pv) return;
    std::memcpy(pv, axCorners, sizeof axCorners);
    m_pxPlane->Unlock();
}

// The outline lines the marker owns (filed in no registry) follow the device with it.
void VZ_WaterMarker::InvalidateDeviceObjects()
{
    for (VZ_Line* pxLine : m_apxOutlines)
        if (pxLine) pxLine->InvalidateDeviceObjects();
}

void VZ_WaterMarker::RestoreDeviceObjects()
{
    // The plane sits in the managed pool, which outlives a device reset, so
    // InvalidateDeviceObjects leaves it alone and this call does work only while there is no
    // buffer.
    MakePlaneBuffer(u"VZ_WaterMarker::RestoreDeviceObjects");
    for (VZ_Line* pxLine : m_apxOutlines)
        if (pxLine) pxLine->RestoreDeviceObjects();
}

// Replaces any earlier mesh with one built from the current outlines, so it must run again after
// they change. With no triangles the unfinished mesh stays in place, and RenderSurface skips it by
// its index count of 0.
void VZ_WaterMarker::BuildSurfaceMesh()
{
    m_pxSurfaceMesh = std::make_unique<GeometryBuffer>(256);
    BuildSurfaceFromOutlines(*m_pxSurfaceMesh);
    if (m_pxSurfaceMesh->Indices().empty()) return;
    m_pxSurfaceMesh->FinishVertices();
    m_pxSurfaceMesh->FinishIndices(GeometryBuffer::kIndex32);
}

// Advances the drop animation by at most one frame a call and returns the frame, 0 to 7. Zero or
// negative time adds nothing, but time still owed can move it on.
int VZ_WaterMarker::SelectDropsTexture(float fFrameTime)
{
    if (fFrameTime > 0.0f) m_fDropsTime += fFrameTime;
    if (m_fDropsTime > kDropsFrameTime) {
        // Subtracting one frame's time instead of clearing keeps the remainder: after a 0.5 s call
        // 0.46 s is left, so the next call steps again even with no time.
        m_fDropsTime -= kDropsFrameTime;
        m_iDropsFrame = m_iDropsFrame >= 7 ? 0 : m_iDropsFrame + 1;
    }
    return m_iDropsFrame;
}

// Bit 2 of the flags selects the overlay pass, which draws outlines only in the editor. Otherwise
// play draws the reflective surface, and the editor draws the handle in height mode, then the
// plane in mode 1 or the outlines in other modes.
void VZ_WaterMarker::Render(DWORD dwFlags)
{
    const VZ_PlacedServices& s = PlacedServices();
    const DWORD dwColour = (m_dwColour & 0x00ffffff) | 0x80000000;
    if (dwFlags & 2) {
        // The outlines over everything.
        if (!s.m_bEditorActive || !s.m_bShowWaterMarkers) return;
        VZ_Rendering::SetCullMode(D3DCULL_NONE);
        // The former depth test is kept and put back after the loop, otherwise later draws would
        // also ignore depth.
        const DWORD dwZFunc = VZ_Rendering::SetZFunc(D3DCMP_ALWAYS);
        for (VZ_Line* pxLine : m_apxOutlines)
            pxLine->RenderArea(s.m_bAreasAsOutlines ? LINE_DRAW_FILL_COLOUR : (LINE_DRAW_FILL_COLOUR | LINE_DRAW_FILL),
                               dwColour);
        VZ_Rendering::SetZFunc(dwZFunc);
        return;
    }
    if (!s.m_bEditorActive) {
        RenderSurface();
        return;
    }
    if (!s.m_bShowWaterMarkers) return;
    VZ_Rendering::SetBlendMode(0);
    VZ_Rendering::SetCullMode(D3DCULL_CCW);
    if (s.m_bEditorHeightMode) RenderHandle();
    if (m_iMode == 1) {
        RenderPlane();
        return;
    }
    VZ_Rendering::SetCullMode(D3DCULL_NONE);
    const DWORD dwFill = s.m_bAreasAsOutlines ? LINE_DRAW_FILL_COLOUR : (LINE_DRAW_FILL_COLOUR | LINE_DRAW_FILL);
    for (VZ_Line* pxLine : m_apxOutlines) pxLine->RenderArea(dwFill, dwColour);
}

void VZ_WaterMarker::RenderHandle()
{
    VZ_EditorMarker::Style xStyle;
    xStyle.eShape = VZ_EditorMarker::kSphere;
    xStyle.iTechnique = 3;
    const float afWhite[4] = {1, 1, 1, 1}, afRed[4] = {1, 0, 0, 1}, afBlue[4] = {0, 0, 1, 1};
    // Flag 0x10 wins over 0x02: white if it is set, else red for 0x02, else blue.
    const float* pfColour = HasFlags(0x10) ? afWhite : (HasFlags(0x02) ? afRed : afBlue);
    for (int i = 0; i < 4; ++i) xStyle.afNoTexture[i] = pfColour[i];
    xStyle.bWireframe = true;
    const float h = WaterMarkerHandleSize();
    VZ_EditorMarker::Draw(m_vPosition, VZ_Vector3(h, h, h), xStyle);
}

void VZ_WaterMarker::RenderPlane()
{
    if (!m_pxPlane) return;
    D3DXMATRIX xWorld;
    D3DXMatrixTranslation(&xWorld, 0.0f, m_fLevel, 0.0f);
    VZ_Rendering::SetTransform(D3DTS_WORLD, &xWorld);
    VZ_Rendering::SetTransform(D3DTS_VIEW, &GetSceneCamera().xView);
    VZ_Rendering::SetTransform(D3DTS_PROJECTION, &GetSceneCamera().xProjection);
    VZ_Rendering::SetTexture(0, nullptr);
    // Colour and alpha both come straight from the vertices, so the 0xa0 alpha written by
    // RefreshPlane reaches the blend.
    VZ_Rendering::SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG2);
    VZ_Rendering::SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_DIFFUSE);
    VZ_Rendering::SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_SELECTARG2);
    VZ_Rendering::SetTextureStageState(0, D3DTSS_ALPHAARG2, D3DTA_DIFFUSE);
    VZ_Rendering::SetBlendMode(1);
    VZ_Rendering::SetAlphaTest(FALSE);
    VZ_Rendering::SetCullMode(D3DCULL_NONE);
    VZ_Rendering::SetFVF(kPlaneFVF);
    VZ_Rendering::SetStreamSource(m_pxPlane, 0, sizeof(PlaneVertex));
    IDirect3DDevice9* pxDevice = VZ_Rendering::GetDevice();
    // A fan of two triangles over the four corners: 0-1-2 and 0-2-3.
    if (pxDevice && FAILED(pxDevice->DrawPrimitive(D3DPT_TRIANGLEFAN, 0, 2)))
        LogMessage(u"ERROR WITH CALL TO DRAWPRIMITIVE\n   %d; %d; %d\n", 6, 0, 2);
    // Blend mode and stage operations are set again here because device state carries over into
    // whatever is drawn next.
    VZ_Rendering::SetBlendMode(0);
    VZ_Rendering::SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
    VZ_Rendering::SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_SELECTARG1);
}

void VZ_WaterMarker::RenderSurface()
{
    const VZ_WaterSurfaceHooks& hooks = WaterSurfaceHooks();
    // Leaves before touching the device when there is no water surface, no mesh or an empty one.
    if (!m_pxWaterSurface || !m_pxSurfaceMesh || m_pxSurfaceMesh->GetIndexCount() == 0) return;
    VZ_Rendering::SetCullMode(D3DCULL_NONE);

    // The surface's depth is pushed back a little, so it never fights the banks it meets.
    const VZ_SceneCamera& cam = GetSceneCamera();
    D3DXMATRIX xProjection = cam.xProjection, xViewProjection, xMirror;
    if (!cam.bOrthographic)
        D3DXMatrixPerspectiveFovLH(&xProjection, cam.fFieldOfView, cam.fAspectRatio, cam.fNearPlane + 0.001f,
                                   cam.fFarPlane + 0.1f);
    // There is no world matrix: the mesh already holds world positions at the water level.
    D3DXMatrixMultiply(&xViewProjection, &cam.xView, &xProjection);
    const D3DXMATRIX xTextureSpace = VZ_WaterPass::TextureSpace();
    // The texture-space matrix comes second, since with row vectors it must act on the clip
    // position.
    D3DXMatrixMultiply(&xMirror, &xViewProjection, &xTextureSpace);

    VZ_WaterEffect& fx = g_xWaterEffect;
    fx.Parameter(VZ_WaterEffect::kWorldViewProjection).SetMatrix(&xViewProjection);
    fx.Parameter(VZ_WaterEffect::kWorldViewProjViewportScale).SetMatrix(&xMirror);
    fx.Parameter(VZ_WaterEffect::kReflection).SetTexture(hooks.pfnMirror ? hooks.pfnMirror(m_pxWaterSurface) : nullptr);
    fx.Parameter(VZ_WaterEffect::kBumpMap1).SetTexture(hooks.pfnNormalMap ? hooks.pfnNormalMap() : nullptr);
    // The animation clock moves on here, so drawing the same marker twice in a frame would run its
    // drops faster.
    const int iDrops = SelectDropsTexture(VZ_GameClock::GetFrameTime());
    fx.Parameter(VZ_WaterEffect::kRainDrops).SetTexture(hooks.pfnDrops ? hooks.pfnDrops(iDrops) : nullptr);
    const VZ_Vector3& sun = GetSceneLightDirection();
    fx.Parameter(VZ_WaterEffect::kLightDir).SetFloat3(-sun.x, -sun.y, -sun.z);
    fx.Parameter(VZ_WaterEffect::kEyePos).SetFloat3(cam.vPosition.x, cam.vPosition.y, cam.vPosition.z);
    VZ_Rendering::SetBlendMode(0);

    VZ_WaterPass::SetWindParameters();
    const float fIntensity = VZ_Environment::Get().m_fWeatherIntensity;
    // Eases the rain in quickly: intensity 0 gives 0, 0.5 gives 0.75 and 1 gives 1.
    fx.Parameter(VZ_WaterEffect::kRainHeaviness).SetFloat(1.0f - (1.0f - fIntensity) * (1.0f - fIntensity));

    RenderEffectTechnique& technique = fx.GetTechnique(fIntensity > 0.0f);
    if (!technique.Begin(0)) return;
    m_pxSurfaceMesh->Draw(GeometryBuffer::kTriangles, 0, -1, true);
    technique.End();
}

}  // namespace VZR
