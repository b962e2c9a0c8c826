// The pin's drawing: the stick with its painted texture (half transparent while a putt is lined
// up, fading once it is struck), the flag, the hole marker of a removed pin, shadows, and the
// presentation move towards the camera.
#include <cmath>

#include "course/VZ_Hole.h"
#include "features/VZ_PlacedServices.h"
#include "features/VZ_ViewCulling.h"
#include "foundation/VZ_GameClock.h"
#include "golfphysics/VZ_Pin.h"
#include "render/VZ_TextureManager.h"
#include "render/GeometryBuffer.h"
#include "render/VZ_Model.h"
#include "render/VZ_Rendering.h"
#include "render/VZ_RenderInstance.h"
#include "render/VZ_SceneView.h"
#include "render/VZ_Texture.h"
#include "scenery/cloth/VZ_Flag.h"

namespace VZR {
// Draws the pin and its shadow, and handles its textures around a device reset. Render chooses
// between the editor's view, the marker of a removed pin and the normal pin, for which it works
// out transparency and position before passing them to DrawStick and then the flag. The putt view
// drives m_bAttended, which Render later turns into a timed fade and RenderToShadowMap reads to
// leave the shadow out. InvalidateDeviceObjects and RestoreDeviceObjects work as a pair through
// the two lost marks.
float VZ_Pin::StickWidening(float fDiameter, float fDepth, float fPixelsPerUnit)
{
    // A depth of zero or less means the stick's middle isn't in front of the camera. The negated
    // tests catch NaN as well.
    if (!(fDepth > 0.0f) || !(fDiameter > 0.0f) || !(fPixelsPerUnit > 0.0f)) return 1.0f;
    const float fPixels = fDiameter * fPixelsPerUnit / fDepth;
    // A diameter of 0.025 at 600 pixels per unit and depth 100 covers 0.15 pixels; with a minimum
    // of 1.5 the factor is 10.
    return fPixels >= kMinStickPixels ? 1.0f : kMinStickPixels / fPixels;
}

void VZ_Pin::DrawStick(const VZ_Vector3& vAt, float fAlpha, bool bBlend)
{
    VZ_RenderInstance xInstance;
    BuildInstance(xInstance);
    xInstance.xPosition = vAt;
    xInstance.xAngles = VZ_Vector3(0.0f, 0.0f, 0.0f);
    const float fHeight = GetStickHeight();
    float fWiden = 1.0f;
    const VZ_SceneCamera& xCamera = GetSceneCamera();
    if (!xCamera.bOrthographic) {
        const VZ_Vector3 vMiddle = vAt + VZ_Vector3(0.0f, 0.5f * fHeight, 0.0f) - xCamera.vPosition;
        // Depth along the view direction, not straight distance, because that is what the
        // projection divides by. The middle of the stick stands for its whole length.
        const float fDepth =
            vMiddle.x * xCamera.vForward.x + vMiddle.y * xCamera.vForward.y + vMiddle.z * xCamera.vForward.z;
        // Pixels covered by one unit at depth 1: half the screen height times the projection's
        // vertical scale, so 480 rows and a scale of 1 give 240.
        const float fPixelsPerUnit =
            0.5f * static_cast<float>(VZ_Rendering::GetBackBufferDesc().Height) * xCamera.xProjection._22;
        // A mirrored pin has a negative scale; without fabs its diameter would fail the check and
        // it would not be widened.
        fWiden = StickWidening(2.0f * kStickRadius * std::fabs(m_vScale.x), fDepth, fPixelsPerUnit);
    }
    xInstance.xScale = VZ_Vector3(m_vScale.x * fWiden, m_vScale.y * fHeight / kModelHeight, m_vScale.z * fWiden);
    if (m_pxStickTexture && m_pxStickTexture->GetTexture()) {
        xInstance.dwFlags |= kInstanceTextureOverride;
        xInstance.pxTextureOverride = m_pxStickTexture->GetTexture();
    }
    xInstance.fAlpha = fAlpha;
    xInstance.iBlendPreset = bBlend ? 1 : 0;
    RenderWithTransform(xInstance);
}

void VZ_Pin::DrawMarker()
{
    if (!s_pxMarkerModel) return;
    VZ_RenderInstance xInstance;
    xInstance.xPosition = m_vPosition + VZ_Vector3(0.04f, m_fHeightOffset - kSunkDepth, 0.04f);
    xInstance.iRotationDirty = 1;
    GeometryBuffer::RefreshRotation(xInstance);
    xInstance.iRotationDirty = 0;
    s_pxMarkerModel->Render(xInstance);
}

void VZ_Pin::StartPresenting()
{
    m_bPresenting = true;
    m_fPresentTimer = 0.0f;
}

void VZ_Pin::Render(DWORD dwFlags)
{
    if (PlacedServices().m_bEditorActive) {
        // A wider stick for picking, culled by a box that wide, with the placed objects'
        // display modes: selected (1) before highlighted (2).
        VZ_RenderInstance xInstance;
        BuildInstance(xInstance);
        xInstance.xScale = VZ_Vector3(4.0f * m_vScale.x, m_vScale.y, 4.0f * m_vScale.z);
        xInstance.iRenderType = HasFlags(VZ_ENTITY_SELECTED) ? 1 : (HasFlags(VZ_ENTITY_PICKED) ? 2 : 0);
        VZ_AABB xBox = m_xBounds;
        if (!xBox.IsEmptyX()) {
            const VZ_Vector3 c = (xBox.m_vMin + xBox.m_vMax) * 0.5f;
            const VZ_Vector3 h = (xBox.m_vMax - xBox.m_vMin) * 0.5f;
            const VZ_Vector3 vHalf(4.0f * h.x, h.y, 4.0f * h.z);
            xBox.m_vMin = c - vHalf;
            xBox.m_vMax = c + vHalf;
            if (!VZ_ViewCulling::ShouldDraw(xInstance.xPosition, xBox, false)) return;
        }
        RenderWithTransform(xInstance);
        return;
    }
    if (!IsActive()) return;
    if (m_bRemoved) {
        DrawMarker();
        return;
    }
    // The fade and presentation timers advance by this step inside Render, so they stand still
    // whenever an earlier return is taken.
    const float fDt = VZ_GameClock::GetFrameTime();
    const VZ_Vector3 vBase = m_vPosition - VZ_Vector3(0.0f, kSunkDepth, 0.0f);
    const bool bCurrentHole = m_pxHole && IsActive();
    float fAlpha = 1.0f;
    bool bBlend = false;
    // Runs once per putt: m_bAttended was set while lining up and is cleared here, so the fade
    // timer isn't restarted on later frames.
    if (bCurrentHole && m_bAttended && s_ePuttView == PuttView::AfterLiningUp) {
        m_bAttended = false;
        m_bFading = true;
        m_fFadeTimer = 0.0f;
    }
    if (m_bFading) {
        m_fFadeTimer += fDt;
        // Starts at the 0.5 used while lining up, so there is no jump, and reaches 0 after one
        // second; at 0.25 s it is 0.375.
        fAlpha = (1.0f - std::min(m_fFadeTimer, 1.0f)) * 0.5f;
        bBlend = true;
        if (m_fFadeTimer >= 1.0f) m_bFading = false;
    } else if (bCurrentHole && s_ePuttView == PuttView::LiningUp) {
        fAlpha = 0.5f;
        bBlend = true;
        m_bAttended = true;
    } else if (IsHidden()) {
        // Tested after the fade and the lining up, so a hidden pin is still drawn during both.
        return;
    }

    VZ_Vector3 vDrawn = vBase;
    if (m_bPresenting) {
        m_fPresentTimer += fDt;
        if (m_fPresentTimer >= 3.0f) m_bPresenting = false;
        const float c = std::min(m_fPresentTimer / 3.0f, 1.0f);
        const float fWeight = c <= 0.5f ? 2.0f * c : 2.0f - 2.0f * c;
        // The weight climbs to 1 at half time and falls back to 0. The power makes the move quick
        // at both ends: at 0.15 s the weight is 0.1 and w already about 0.81.
        const float w = 1.0f - std::pow(1.0f - fWeight, 16.0f);
        const VZ_SceneCamera& xCamera = GetSceneCamera();
        const VZ_Vector3 vTarget = xCamera.vPosition + xCamera.vForward * 2.0f - VZ_Vector3(0.0f, 1.5f, 0.0f);
        vDrawn = vBase + (vTarget - vBase) * w;
        fAlpha = 1.0f;
        bBlend = false;
    }
    DrawStick(vDrawn, fAlpha, bBlend);
    if (!m_pxFlag) return;
    if (m_bPresenting && m_pxTop && m_pxBottom) {
        // The drawn base lies kSunkDepth below the pin's position, so the flag is raised by the
        // same amount.
        const VZ_Vector3 vLift(0.0f, kSunkDepth, 0.0f);
        m_pxFlag->Place(vDrawn + m_pxTop->vWorldPosition + vLift, vDrawn + m_pxBottom->vWorldPosition + vLift);
        m_pxFlag->Render(dwFlags);
    } else if (bBlend) {
        // Closes half the gap to the stick's alpha on each draw: from 1 towards 0.5 it goes 0.75,
        // 0.625 and so on.
        m_fFlagBlend = (m_fFlagBlend + fAlpha) * 0.5f;
        m_pxFlag->RenderWithEffect(m_fFlagBlend);
    } else {
        m_pxFlag->Render(dwFlags);
        m_fFlagBlend = 1.0f;
    }
}

INT VZ_Pin::RenderToShadowMap()
{
    // A warm-up pin has no hole, so it must get past the test for being in play.
    if (!m_bWarmUp && (!m_pxHole || !IsActive())) return 1;
    if (IsHidden() || m_bAttended) return 0;
    if (m_bWarmUp) ++s_iWarmUpShadowCasts;
    if (m_bRemoved) {
        DrawMarker();
        return 0;
    }
    if (!IsHardware()) {
        VZ_RenderInstance xInstance;
        BuildInstance(xInstance);
        xInstance.xPosition = m_vPosition - VZ_Vector3(0.0f, kSunkDepth, 0.0f);
        xInstance.xAngles = VZ_Vector3(0.0f, 0.0f, 0.0f);
        // True thickness: the widening for the screen is left out of the shadow.
        xInstance.xScale = VZ_Vector3(m_vScale.x, m_vScale.y * GetStickHeight() / kModelHeight, m_vScale.z);
        DrawShadow(xInstance);
    }
    if (m_pxFlag) m_pxFlag->RenderToShadowMap();
    return IsHardware() ? 1 : 0;
}

void VZ_Pin::InvalidateDeviceObjects()
{
    VZ_Hierarchy::InvalidateDeviceObjects();
    if (m_pxFlagTexture) {
        ReleaseTextureRef(m_pxFlagTexture);
        // Marked only if there was a texture, so restoring repaints just what had been painted.
        m_bFlagTextureLost = true;
    }
    if (m_pxFlag) {
        // The cloth must let go of the texture before the purge below.
        m_pxFlag->SetTexture(nullptr);
        m_pxFlag->InvalidateDeviceObjects();
    }
    if (m_pxStickTexture) {
        ReleaseTextureRef(m_pxStickTexture);
        m_bStickTextureLost = true;
    }
    // The painted textures are render targets: the manager lets go of their device textures
    // now (it keeps unreferenced entries until purged), or the device could not be reset.
    if (VZ_TextureManager* pxTextures = TGlobal<VZ_TextureManager>::Get()) pxTextures->PurgeUnreferenced();
}

void VZ_Pin::RestoreDeviceObjects()
{
    VZ_Hierarchy::RestoreDeviceObjects();
    // Painted before the flag is given its texture again; the stick can wait, as DrawStick reads
    // its texture on each draw.
    if (m_bFlagTextureLost) PaintFlagTexture();
    if (m_pxFlag) {
        m_pxFlag->RestoreDeviceObjects();
        m_pxFlag->SetTexture(m_pxFlagTexture);
    }
    if (m_bStickTextureLost) PaintStickTexture();
}
}  // namespace VZR
