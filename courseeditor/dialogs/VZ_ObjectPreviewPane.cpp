/*
 * Draws the turning object and tree previews in a dialog's panes by borrowing the main camera.
 * DrawObjectPreviews paints the panes, aims the camera at each object through PreviewEyeAndTarget,
 * draws it with its height gauge if wanted, then puts the camera back and writes the dialog's
 * depth over the panes. The depth buffer keeps the order: a smaller layer number gives a nearer
 * depth. Without a current camera the panes and frames are still drawn, but stay empty.
 */
#include "courseeditor/dialogs/VZ_ObjectPreviewPane.h"

#include <cmath>
#include <cstdio>

#include "foundation/VZ_Entity.h"
#include "foundation/VZ_GameClock.h"
#include "platform/VZPlatformText.h"
#include "play/camera/VZ_Camera.h"
#include "render/VZ_Obj2D.h"
#include "render/VZ_Quad2D.h"
#include "render/VZ_Rendering.h"
#include "render/VZ_RenderingLines.h"
#include "render/VZ_RenderingText.h"
#include "render/VZ_SceneView.h"
#include "scenery/trees/SpeedTreeObject.h"
#include "scenery/trees/Zorvik2SpeedTreeEngine.h"
#include "ui/core/VZ_UI_Screen.h"
#include "ui/core/VZ_UI_Skin.h"

namespace VZR {
namespace {
// 60 degrees in radians, used both for the pane's projection and for the kRuleA distance; the two
// must agree or the object no longer fits as reckoned.
constexpr float kFov = 1.0471976f;
constexpr float kNear = 0.1f, kFar = 3000.0f;
// Turns a layer into a depth from 0 to 1: layer 100 lies at about 0.0015, in front of layer 101.
constexpr float kDepthRange = 65535.0f;

void QueuePaneQuad(float x, float y, float w, float h, DWORD dwColour, int iPreset, float fDepth, int iLayer)
{
    VZ_Quad2D xQuad;
    xQuad.Initialise();
    xQuad.SetRect(x, y, w, h);
    xQuad.SetColour(dwColour);
    xQuad.iLayer = iLayer;
    xQuad.fDepth = fDepth;
    xQuad.dwFlags |= VZ_Quad2D::kOwnDepth;
    if (iPreset == 0) VZ_Rendering::AddOpaqueQuad(xQuad, xQuad.dwFlags);
    else VZ_Rendering::AddQuad(xQuad, iPreset);
}

// Flushes the queued quads with the depth test always passing.
void FlushOverEverything()
{
    // The queued quads meet the depth test only when flushed, so the function is changed around
    // the flush and then put back for later drawing.
    const DWORD dwOld = VZ_Rendering::SetZFunc(D3DCMP_ALWAYS);
    VZ_Rendering::FlushQuads();
    VZ_Rendering::SetZFunc(dwOld);
}

D3DXVECTOR3 Dx(const VZ_Vector3& v)
{
    return D3DXVECTOR3(v.x, v.y, v.z);
}

// The pane's object box: the entity's world box, else the tree model's scaled.
VZ_AABB PaneBox(const VZ_PreviewPane& p)
{
    // An entity's box is in world space, while a tree's lies around the origin, where
    // DrawPaneObject draws it. Both therefore enclose the object as it is drawn.
    if (p.pxObject) return p.pxObject->GetBounds();
    VZ_AABB xBox;
    const float s = p.fTreeScale;
    xBox.m_vMin = VZ_Vector3(p.pxTree->m_afMin[0] * s, p.pxTree->m_afMin[1] * s, p.pxTree->m_afMin[2] * s);
    xBox.m_vMax = VZ_Vector3(p.pxTree->m_afMax[0] * s, p.pxTree->m_afMax[1] * s, p.pxTree->m_afMax[2] * s);
    return xBox;
}

// Draws the pane's object through the pane's view-projection; true when the tree engine drew.
bool DrawPaneObject(const VZ_PreviewPane& p, const D3DXMATRIX& xViewProjection)
{
    if (p.pxObject) {
        // The entity is shown for this one call only. It ends up hidden whatever its state was
        // before, so the ordinary scene does not draw it as well.
        p.pxObject->ClearFlags(VZ_ENTITY_HIDDEN);
        p.pxObject->Render(1);
        p.pxObject->AddFlags(VZ_ENTITY_HIDDEN);
        // A flat picture only joins the 2D objects' list: it is drawn when that list is.
        if (dynamic_cast<VZ_Obj2D*>(p.pxObject)) g_xRender2DObjects.Render();
        return false;
    }
    SpeedTreeEngine* pxEngine = TGlobal<Zorvik2SpeedTreeEngine>::Get();
    if (!pxEngine) return false;
    // The tree engine binds its own buffers: the renderer's cached ones must reach the device again.
    VZ_Rendering::ForgetStreamAndIndices();
    // The angles come from the view in place, so the pane's camera must already be applied.
    pxEngine->GetEffect().SetCameraAngles();
    const float afAt[3] = {0.0f, 0.0f, 0.0f}, afTurn[3] = {0.0f, 0.0f, 0.0f};
    const float afScale[3] = {p.fTreeScale, p.fTreeScale, p.fTreeScale};
    pxEngine->RenderPreview(xViewProjection, afAt, afTurn, afScale, p.pxTree, 1.0f);
    VZ_Rendering::ForgetStreamAndIndices();
    return true;
}
}  // namespace

SpeedTreeObject* FindPreviewTree(const std::u16string& sName)
{
    SpeedTreeEngine* pxEngine = TGlobal<Zorvik2SpeedTreeEngine>::Get();
    return pxEngine && IsTreeModelName(sName) ? pxEngine->FindOrLoadModel(sName) : nullptr;
}

// Places the eye so that the box fits the pane, turned by fOrbit around the vertical axis.
// xFit.vDirection points from the eye towards the object, which is why the offset is subtracted
// from the centre.
void PreviewEyeAndTarget(const VZ_AABB& xBox, float fAspect, const VZ_PreviewFit& xFit, float fCameraFov, float fOrbit,
                         VZ_Vector3& vEye, VZ_Vector3& vTarget)
{
    const float r = xBox.GetRadius();
    float fDistance;
    if (xFit.eRule == VZ_PreviewFit::kRuleA) {
        fDistance = xFit.fK * r / std::tan(kFov * 0.5f);
        // The distance grows for wide and tall panes alike. With fK 1 and radius 2 the base is
        // 3.46; an aspect of 1.5 makes it 5.20, and 0.5 makes it 6.93.
        fDistance = fAspect >= 1.0f ? fDistance * fAspect : fDistance / fAspect;
    } else {
        float fHalf = fCameraFov * 0.5f;
        // At exactly 90 degrees the tangent gives no usable distance, so one degree is taken off.
        if (fHalf == 1.5707964f) fHalf -= 0.017453292f;
        fDistance = r / std::tan(fHalf);
    }
    VZ_Vector3 d = xFit.vDirection;
    d.Normalise();
    VZ_Vector3 o = d * fDistance;
    const float c = std::cos(fOrbit), s = std::sin(fOrbit);
    // Only x and z turn; y stays, so the eye keeps its height and distance for the whole round. At
    // a quarter turn (1, 0, 0) becomes (0, 0, 1).
    o = VZ_Vector3(o.x * c - o.z * s, o.y, o.x * s + o.z * c);
    const VZ_Vector3 vCentre = xBox.GetCentre();
    vEye = vCentre - o;
    // The drop is a share of the distance, so the tilt is the same for small and large objects:
    // 0.1 at distance 5 aims 0.5 below the centre, and the object sits higher in the pane.
    vTarget = vCentre - VZ_Vector3(0.0f, xFit.fTargetDrop * fDistance, 0.0f);
}

// Draws a double arrow beside the object and writes its height next to it. xBox is relative to p,
// and the pane's camera and viewport must still be in place.
void DrawHeightGauge(const VZ_Vector3& p, const VZ_AABB& xBox, int iLayer, const VZ_Camera& xCamera,
                     const float afPane[4], const char16_t* (*pfnFormat)(float fMetres, int iFlags))
{
    const float r = xBox.GetRadius();
    // The right axis of the view in place (the pane's while a pane is drawn).
    const D3DXMATRIX& xView = xCamera.GetView();
    const VZ_Vector3 R(xView._11, xView._21, xView._31);
    const VZ_Vector3 c = xBox.GetCentre();
    // Placed 1.1 radii to the right as seen by the viewer, so the arrow keeps its side while the
    // view turns.
    const VZ_Vector3 B = p + c + R * (1.1f * r);
    const float fBottom = p.y + xBox.m_vMin.y;
    const float fHeight = xBox.m_vMax.y - xBox.m_vMin.y;
    const float fTop = fBottom + fHeight;
    // The arrowheads scale with the height. For p.y 10 and a box from 0 to 2 the shaft runs from
    // 10 to 12, and each head is 0.2 long and reaches 0.1 to either side.
    const float k = 0.1f * fHeight;
    const VZ_Vector3 vHalfRight = R * 0.5f;
    const VZ_Vector3 vTop(B.x, fTop, B.z), vBottom(B.x, fBottom, B.z);
    auto Line = [](const VZ_Vector3& a, const VZ_Vector3& b) {
        VZ_LineRecord xLine;
        xLine.vStart = a;
        xLine.vEnd = b;
        xLine.SetColour(0xFF000000u);
        VZ_Rendering::AddLine(xLine);
    };
    Line(vTop, vBottom);
    const VZ_Vector3 vUp(B.x, fBottom + k, B.z), vDown(B.x, fTop - k, B.z);
    Line(vUp - vHalfRight * k, vBottom);
    Line(vUp + vHalfRight * k, vBottom);
    Line(vDown - vHalfRight * k, vTop);
    Line(vDown + vHalfRight * k, vTop);
    // Flushed here because the lines need the pane's camera, which the caller replaces afterwards.
    VZ_Rendering::FlushLines();

    // The anchor through the view and projection in place onto the pane.
    const VZ_Vector3 a = VZ_Vector3(B.x, (fBottom + fTop) * 0.5f, B.z) + R * (0.15f * fHeight);
    const D3DXMATRIX& m = xCamera.GetViewProjection();
    const float fW = a.x * m._14 + a.y * m._24 + a.z * m._34 + m._44;
    // An anchor level with the eye or behind it has no place on the pane, and a zero would divide;
    // the arrow stays, only the text is left out.
    if (fW <= 0.0f) return;
    const float fX = (a.x * m._11 + a.y * m._21 + a.z * m._31 + m._41) / fW;
    const float fY = (a.x * m._12 + a.y * m._22 + a.z * m._32 + m._42) / fW;
    // Maps -1 to 1 onto the pane, with y turned over because the screen counts downwards. In a
    // pane at x 100 and 200 wide, fX 0.5 lands at 250.
    const VZ_Vector3 vScreen(afPane[0] + (fX + 1.0f) * 0.5f * afPane[2], afPane[1] + (1.0f - fY) * 0.5f * afPane[3],
                             0.0f);
    std::u16string sText;
    if (pfnFormat) {
        // At most 16 characters are taken from the formatter's text; a null result leaves the
        // label empty. Without a formatter 1.234 reads "1.23 m".
        if (const char16_t* psz = pfnFormat(fHeight, 0x17)) sText.assign(psz, Platform::WideLengthBounded(psz, 16));
    } else {
        char ac[24];
        std::snprintf(ac, sizeof ac, "%.2f m", static_cast<double>(fHeight));
        sText = Platform::ToUtf16(ac);
    }
    // One layer in front of the dialog, so the depth written over the pane later does not cover
    // the label.
    VZ_Rendering::DrawText(nullptr, vScreen.x + 0.5f, vScreen.y + 0.5f, 0xFF000000u, 0x48, sText.c_str(), iLayer - 1, 0,
                           0, VZ_Rendering::GetTextScaleX(), VZ_Rendering::GetTextScaleY());
}

void DrawObjectPreviews(VZ_PreviewPane* pxPanes, int iCount, const VZ_PreviewFit& xFit, int iLayer,
                        const char16_t* (*pfnFormat)(float fMetres, int iFlags))
{
    // 1. Every pane in the panel colour at the far depth.
    for (int i = 0; i < iCount; ++i) {
        const VZ_PreviewPane& p = pxPanes[i];
        QueuePaneQuad(p.x, p.y, p.w, p.h, TemplateColour(6), 0, 1.0f, VZ_Quad2D::kLayerCount - 1);
    }
    FlushOverEverything();

    // 2-11. Each object through the borrowed camera.
    VZ_Camera* pxCamera = VZ_Camera::GetCurrent();
    if (pxCamera) {
        // Copies, not references: the camera's own matrices are overwritten for each pane.
        const D3DXMATRIX xView = pxCamera->GetView(), xProjection = pxCamera->GetProjection(),
                         xViewProjection = pxCamera->GetViewProjection();
        // One angle for all panes, so they turn together, by one radian per unit of the clock.
        const float fOrbit = VZ_GameClock::GetTotalTime();
        bool bTrees = false;
        for (int i = 0; i < iCount; ++i) {
            const VZ_PreviewPane& p = pxPanes[i];
            // Skipping panes without an area also keeps p.w / p.h below from dividing by zero.
            if ((!p.pxObject && !p.pxTree) || p.w <= 0.0f || p.h <= 0.0f) continue;
            const VZ_AABB xBox = PaneBox(p);
            VZ_Vector3 vEye, vTarget;
            // A fit box steers only the view; the gauge further down still measures the object's
            // own box.
            PreviewEyeAndTarget(p.bFitBox ? p.xFitBox : xBox, p.w / p.h, xFit, pxCamera->GetFov(), fOrbit, vEye,
                                vTarget);
            D3DXMATRIX xPaneView, xPaneProjection, xPaneViewProjection;
            const D3DXVECTOR3 vUp(0.0f, 1.0f, 0.0f), vDxEye = Dx(vEye), vDxTarget = Dx(vTarget);
            D3DXMatrixLookAtLH(&xPaneView, &vDxEye, &vDxTarget, &vUp);
            D3DXMatrixPerspectiveFovLH(&xPaneProjection, kFov, p.w / p.h, kNear, kFar);
            D3DXMatrixMultiply(&xPaneViewProjection, &xPaneView, &xPaneProjection);
            pxCamera->SetViewMatrix(xPaneView);
            pxCamera->SetProjectionMatrix(xPaneProjection);
            pxCamera->SetViewProjectionMatrix(xPaneViewProjection);
            pxCamera->Apply();
            // The scene's camera stands at the pane's eye too: a flat picture faces it and
            // measures its distance from it. The main camera's Apply below puts it back.
            VZ_SceneCamera xScene = GetSceneCamera();
            xScene.vPosition = vEye;
            xScene.vForward = vTarget - vEye;
            xScene.vForward.Normalise();
            SetSceneCamera(xScene);
            // The viewport also bounds the depth clear, so the other panes and the rest of the
            // screen keep their depth. If it cannot be set, the pane is left with its background.
            if (VZ_Rendering::SetViewport(p.x, p.y, p.w, p.h, true)) {
                // The pane's depth at the far end: nothing drawn before hides the object.
                if (IDirect3DDevice9* pxDevice = VZ_Rendering::GetDevice())
                    pxDevice->Clear(0, nullptr, D3DCLEAR_ZBUFFER, 0, 1.0f, 0);
                VZ_Rendering::SetZEnable(TRUE);
                VZ_Rendering::SetZWrite(TRUE);
                // The |= still calls the function when an earlier pane has already drawn a tree,
                // which a || would not.
                bTrees |= DrawPaneObject(p, xPaneViewProjection);
                if (p.bGauge) {
                    const VZ_Vector3 vAt = p.pxObject ? p.pxObject->GetPosition() : VZ_Vector3(0.0f, 0.0f, 0.0f);
                    const float afPane[4] = {p.x, p.y, p.w, p.h};
                    // DrawHeightGauge adds the position again, so it is taken out of the world box
                    // first: at height 10, a box from 10 to 12 is passed as 0 to 2.
                    DrawHeightGauge(vAt, VZ_AABB(xBox.m_vMin - vAt, xBox.m_vMax - vAt), iLayer, *pxCamera, afPane,
                                    pfnFormat);
                }
                VZ_Rendering::ResetViewport();
            }
        }
        pxCamera->SetViewMatrix(xView);
        pxCamera->SetProjectionMatrix(xProjection);
        pxCamera->SetViewProjectionMatrix(xViewProjection);
        // Applied after all three matrices are back, so the device and the scene's camera leave
        // the last pane together.
        pxCamera->Apply();
        // The tree engine's angles follow the main view again.
        if (SpeedTreeEngine* pxEngine = bTrees ? TGlobal<Zorvik2SpeedTreeEngine>::Get() : nullptr)
            pxEngine->GetEffect().SetCameraAngles();
    }

    // 12. The dialog's own depth over each pane, colours untouched.
    for (int i = 0; i < iCount; ++i) {
        const VZ_PreviewPane& p = pxPanes[i];
        // Written whatever the object left in the depth buffer, so later drawing behind the
        // dialog's layer cannot show through the pane.
        QueuePaneQuad(p.x, p.y, p.w, p.h, 0xFFFFFFFFu, 3, static_cast<float>(iLayer) / kDepthRange, iLayer);
    }
    FlushOverEverything();

    // 13. A black frame around each, the pane's nearer depth hiding its inside.
    const float f = std::floor(VZ_UI_Skin::Get().inset * UI::ScreenHeight());
    if (f <= 0.0f) return;
    for (int i = 0; i < iCount; ++i) {
        const VZ_PreviewPane& p = pxPanes[i];
        QueuePaneQuad(p.x - f, p.y - f, p.w + 2.0f * f, p.h + 2.0f * f, 0xFF000000u, 0,
                      static_cast<float>(iLayer + 1) / kDepthRange, iLayer + 1);
    }
    // Uses the ordinary depth test, unlike the two flushes above: the frame lies one layer behind
    // the pane, so only its rim passes. With the test off it would paint the preview black.
    VZ_Rendering::FlushQuads();
}
}  // namespace VZR
