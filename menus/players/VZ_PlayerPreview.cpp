/*
 * Lends the device and the scene camera to a small 3D view for as long as a VZ_PreviewView lives.
 * The constructor saves the scene's camera, clears the rectangle and installs its own view; the
 * model is drawn next, and the destructor puts the camera, transforms and viewport back.
 * QueueOverlay then adds the tint and frame as 2D quads.
 */
#include "menus/players/VZ_PlayerPreview.h"

#include <cstring>

#include "menus/players/VZ_PlayerPicture.h"
#include "render/VZ_Rendering.h"
#include "render/VZ_SceneView.h"
#include "ui/core/VZ_UI_Screen.h"
#include "ui/core/VZ_UI_Skin.h"
#include "ui/core/VZ_UI_SkinDrawing.h"

namespace VZR {

namespace {

constexpr DWORD kPreviewGrey = 0xFFC0C0C0u;

}  // namespace

VZ_PreviewView::VZ_PreviewView(float x, float y, float w, float h, const VZ_Vector3& eye, const VZ_Vector3& target,
                               float fieldOfView, float nearPlane, float farPlane)
{
    IDirect3DDevice9* device = VZ_Rendering::GetDevice();
    if (device == nullptr || w <= 0.0f || h <= 0.0f) return;
    // Quads still waiting would otherwise be drawn later and cover the model.
    VZ_Rendering::FlushQuads();
    if (VZ_Rendering::SetViewport(x, y, w, h, true) == 0) return;
    // Clear without rectangles covers the current viewport, so the viewport must be set first or
    // the whole page would be wiped.
    device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, kPreviewGrey, 1.0f, 0);
    // The three scene values must be read before the calls below replace them.
    m_xCamera = GetSceneCamera();
    m_xViewProjection = GetSceneViewProjection();
    m_vEye = GetSceneEyePosition();
    // The aspect ratio is w / h, one reason a zero height was turned away above.
    const VZ_SceneCamera camera = VZ_SceneCamera::LookAt(eye, target, fieldOfView, w / h, nearPlane, farPlane);
    SetSceneCamera(camera);
    VZ_Matrix viewProjection;
    static_assert(sizeof(viewProjection) == sizeof(camera.xViewProjection));
    std::memcpy(&viewProjection, &camera.xViewProjection, sizeof(viewProjection));
    SetSceneView(viewProjection, eye);
    device->SetTransform(D3DTS_VIEW, &camera.xView);
    device->SetTransform(D3DTS_PROJECTION, &camera.xProjection);
    VZ_Rendering::SetZEnable(TRUE);
    VZ_Rendering::SetZWrite(TRUE);
    // Stays false after an early return, so the destructor restores nothing that was not saved.
    m_bSaved = true;
}

VZ_PreviewView::~VZ_PreviewView()
{
    if (!m_bSaved) return;
    IDirect3DDevice9* device = VZ_Rendering::GetDevice();
    SetSceneCamera(m_xCamera);
    SetSceneView(m_xViewProjection, m_vEye);
    if (device != nullptr) {
        device->SetTransform(D3DTS_VIEW, &m_xCamera.xView);
        device->SetTransform(D3DTS_PROJECTION, &m_xCamera.xProjection);
    }
    VZ_Rendering::ResetViewport();
}

// A UI colour of 0xFF336699 becomes 0x40336699.
DWORD VZ_PreviewView::TintColour()
{
    // The skin's entries may carry their own opaque alpha: only the colour is taken.
    return 0x40000000u | (UIColour(0, 0) & 0x00FFFFFFu);
}

void VZ_PreviewView::QueueOverlay(float x, float y, float w, float h, int layer)
{
    // A light shade of the interface's colour (alpha 64) that leaves the model seen through it.
    DrawSolidRect(x, y, w, h, TintColour(), layer);
    // The frame as four strips: the model already drawn inside must stay seen.
    const float m = UI::Round(0.0025f * UI::ScreenHeight() + 0.5f);
    // The top and bottom strips include the corners and the side strips do not, so none overlap.
    // With m = 3, a 100 x 50 rectangle gets strips of 106 x 3 and 3 x 50.
    DrawSolidRect(x - m, y - m, w + 2.0f * m, m, 0xFF000000u, layer + 1);
    DrawSolidRect(x - m, y + h, w + 2.0f * m, m, 0xFF000000u, layer + 1);
    DrawSolidRect(x - m, y, m, h, 0xFF000000u, layer + 1);
    DrawSolidRect(x + w, y, m, h, 0xFF000000u, layer + 1);
}

}  // namespace VZR
