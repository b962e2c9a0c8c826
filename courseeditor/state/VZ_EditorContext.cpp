/*
 * Answers the editor's camera, mouse and keyboard queries from the borrowed pointers. Each null
 * pointer falls back on its own to the program's current camera, global mouse or global keyboard,
 * so a caller may substitute one device and leave the rest. Nothing is cached: each call asks the
 * device again. MouseRay builds on the camera and position getters, and IsCtrlDown on IsKeyDown,
 * so a substituted device reaches them too.
 */
#include "courseeditor/state/VZ_EditorContext.h"

#include "foundation/VZ_Input.h"
#include "foundation/VZ_Keyboard.h"
#include "foundation/VZ_Mouse.h"
#include "platform/input/VZPlatformKeyCodes.h"
#include "play/camera/VZ_Camera.h"

namespace VZR {
VZ_Camera* VZ_EditorContext::GetCamera() const
{
    return m_pxCamera ? m_pxCamera : VZ_Camera::GetCurrent();
}

float VZ_EditorContext::GetMouseX() const
{
    return static_cast<float>((m_pxMouse ? *m_pxMouse : GetMouse()).GetX());
}
float VZ_EditorContext::GetMouseY() const
{
    return static_cast<float>((m_pxMouse ? *m_pxMouse : GetMouse()).GetY());
}

float VZ_EditorContext::GetPressX() const
{
    return static_cast<float>((m_pxMouse ? *m_pxMouse : GetMouse()).GetButtonChangeX());
}
float VZ_EditorContext::GetPressY() const
{
    return static_cast<float>((m_pxMouse ? *m_pxMouse : GetMouse()).GetButtonChangeY());
}

bool VZ_EditorContext::MouseRay(VZ_Vector3& vOrigin, VZ_Vector3& vDirection, bool bAtPress) const
{
    const VZ_Camera* pxCamera = GetCamera();
    // Even the fallback can yield no camera; vOrigin and vDirection are then left unwritten, so
    // callers must test the result first.
    if (!pxCamera) return false;
    pxCamera->ScreenToWorldRay(bAtPress ? GetPressX() : GetMouseX(), bAtPress ? GetPressY() : GetMouseY(), &vOrigin,
                               &vDirection);
    return true;
}

bool VZ_EditorContext::IsKeyDown(int iCode) const
{
    return (m_pxKeyboard ? *m_pxKeyboard : GetKeyboard()).IsKeyDown(iCode);
}
bool VZ_EditorContext::WasKeyDown(int iCode) const
{
    return (m_pxKeyboard ? *m_pxKeyboard : GetKeyboard()).WasKeyDown(iCode);
}
DWORD VZ_EditorContext::GetKeyTime(int iCode) const
{
    return (m_pxKeyboard ? *m_pxKeyboard : GetKeyboard()).GetKeyTime(iCode);
}
const std::vector<VZ_Mouse::PathPoint>& VZ_EditorContext::GetMousePath() const
{
    return (m_pxMouse ? *m_pxMouse : GetMouse()).GetFramePath();
}
bool VZ_EditorContext::IsCtrlDown() const
{
    return IsKeyDown(Platform::DIK_LCONTROL) || IsKeyDown(Platform::DIK_RCONTROL);
}
}  // namespace VZR
