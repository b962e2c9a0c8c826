#include "courseeditor/sky/VZ_CreateStateSky.h"

#include <cmath>
#include <cstring>
#include <optional>

#include "course/VZ_Course2.h"
#include "course/VZ_CourseEnvironment.h"
#include "features/VZ_Line.h"
#include "courseeditor/heighttools/VZ_CreateHeightMenuCommands.h"
#include "courseeditor/sky/VZ_UI_SkyDialogs.h"
#include "courseeditor/state/VZ_EditorShell.h"
#include "foundation/VZ_Geometry.h"
#include "foundation/VZ_Input.h"
#include "foundation/VZ_Language.h"
#include "foundation/VZ_Mouse.h"
#include "play/camera/VZCameraStatesEditor.h"
#include "play/camera/VZ_Camera.h"
#include "render/VZ_Quad2D.h"
#include "render/VZ_Rendering.h"
#include "render/VZ_RenderingText.h"
#include "render/VZ_SceneLighting.h"
#include "render/VZ_TextRecord.h"
#include "ui/core/VZ_UI_Cursor.h"
#include "ui/core/VZ_UI_Manager.h"
#include "ui/core/VZ_UI_Skin.h"
#include "ui/requesters/VZ_UI_NumberRequester.h"
#include "ui/widgets/VZ_UI_MenuDescription.h"

namespace VZR {
namespace {
constexpr float kPi = 3.1415927f;
constexpr int kDotSprite = 28;

using Row = VZ_UI_MenuRowDescription;
const Row kRows[] = {
    {Row::kRow, SkyCmd::North, nullptr, 0, SkyCmd::North},
    {Row::kRow, SkyCmd::AmbientSounds, nullptr, 0, SkyCmd::AmbientSounds},
    {Row::kRow, SkyCmd::Panorama, nullptr, 0, SkyCmd::Panorama},
    {Row::kEnd, 0, nullptr, 0, 0},
};
const VZ_UI_MenuDescription kSkyPopupTable = {0.0f, 0.0f, 96, nullptr, 1, kRows, sizeof(kRows) / sizeof(kRows[0])};

VZ_CourseEnvironment* Environment() { return VZ_CourseEnvironment::Get(); }
} // namespace

void VZ_CreateStateSky::FitCourse(const VZ_AABB& xBox, float& fScale, VZ_Vector3& vOffset)
{
    fScale = 1.0f;
    vOffset = VZ_Vector3(0, 0, 0);
    if (xBox.IsEmptyX()) return;
    const float fDiagonal = (xBox.m_vMax - xBox.m_vMin).Length();
    if (!(fDiagonal > 0.0f)) return;
    fScale = kSphereRadius / fDiagonal;
    vOffset = (xBox.m_vMax + xBox.m_vMin) * (-0.5f * fScale);
}

bool VZ_CreateStateSky::HitSphere(const VZ_Vector3& o, const VZ_Vector3& d, VZ_Vector3& vPoint)
{
    const float a = d.LengthSquared();
    if (a <= 0.0f) return false;
    const float b = 2.0f * (o.x * d.x + o.y * d.y + o.z * d.z);
    const float c = o.LengthSquared() - kSphereRadius * kSphereRadius;
    const float fDisc = b * b - 4.0f * a * c;
    if (fDisc < 0.0f) return false;
    const float fRoot = std::sqrt(fDisc);
    float t = (-b - fRoot) / (2.0f * a);
    if (t <= 0.0f) t = (-b + fRoot) / (2.0f * a);
    if (!(t > 0.0f && t < 1e30f)) return false;
    vPoint = o + d * t;
    return true;
}

VZ_Vector3 VZ_CreateStateSky::SetSunFromPoint(const VZ_Vector3& vPoint)
{
    float fRadius = vPoint.Length(), fPolar = 0.0f, fAzimuth = 0.0f;
    if (fRadius > 0.0f) {
        fPolar = std::acos(std::clamp(vPoint.y / fRadius, -1.0f, 1.0f));
        fAzimuth = std::atan2(vPoint.z, vPoint.x);
    }
    fPolar = std::min(fPolar, kMaxPolar);
    VZ_Vector3 vPlaced;
    SphericalToVector(vPlaced, fRadius, fPolar, fAzimuth);
    if (VZ_CourseEnvironment* pxEnvironment = Environment()) {
        pxEnvironment->afSun[0] = 1.0f;
        pxEnvironment->afSun[1] = fPolar;
        pxEnvironment->afSun[2] = fAzimuth;
        VZ_Vector3 vLight = vPlaced * -1.0f;
        vLight.Normalise();
        pxEnvironment->vLightDirection = vLight;
        SetSceneLightDirection(vLight);
    }
    return vPlaced;
}

VZ_Vector3 VZ_CreateStateSky::GetSunPoint() const
{
    VZ_Vector3 v(0, kSphereRadius, 0);
    if (const VZ_CourseEnvironment* e = Environment()) SphericalToVector(v, kSphereRadius, e->afSun[1], e->afSun[2]);
    return v;
}

void VZ_CreateStateSky::VEnter()
{
    if (m_pxEditor->GetHooks().pfnPanoramaSettings) m_pxShownPanorama = m_pxEditor->GetHooks().pfnPanoramaSettings();
    const VZ_EditorContext& x = m_pxEditor->GetContext();
    if (VZ_Camera* pxCamera = x.GetCamera()) pxCamera->SetState(&VZCameraStateCreateSky::Instance());
    VZ_AABB xBox;
    if (x.m_pxCourse && x.m_pxCourse->GetBoundary()) x.m_pxCourse->GetBoundary()->GetPointBounds(xBox);
    FitCourse(xBox, m_fScale, m_vOffset);
}

void VZ_CreateStateSky::VExit() {}

void VZ_CreateStateSky::VUpdate(float)
{
    m_pxEditor->HandleFunctionKeys();
    m_pxEditor->HandleUndoKeys();
    HandleMouse();
}

void VZ_CreateStateSky::HandleMouse()
{
    VZ_Mouse& xMouse = GetMouse();
    if (!IVZ_EditorShell::IsEditingUnlocked() || xMouse.DoesInterfaceHoldMouse()) return;
    if (xMouse.WasLeftButtonPressed()) {
        VZ_Vector3 vOrigin, vDirection, vPoint;
        if (m_pxEditor->GetContext().MouseRay(vOrigin, vDirection) && HitSphere(vOrigin, vDirection, vPoint) &&
            vPoint.y > 0.0f)
            SetSunFromPoint(vPoint);
    } else if (xMouse.WasRightButtonReleased()) {
        OpenSkyPopupMenu();
    }
}

void VZ_CreateStateSky::OpenSkyPopupMenu()
{
    ShowMouseCursor();
    LeaveCapturedMouse();
    auto* pxPopup = new VZ_UI_Menu(kSkyPopupTable, &OnPopupItem, this);
    pxPopup->Layout();
    const VZ_EditorContext& x = m_pxEditor->GetContext();
    pxPopup->VMove(x.GetMouseX() - pxPopup->x, x.GetMouseY() - pxPopup->y);
    pxPopup->KeepOnScreen(nullptr);
    if (!pxPopup->HasVisibleItems() || !GetUIManager().OpenPopup(pxPopup)) delete pxPopup;
}

void VZ_CreateStateSky::OnPopupItem(int iCommand, void* pData) { static_cast<VZ_CreateStateSky*>(pData)->Execute(iCommand); }

bool VZ_CreateStateSky::RunLiveNumber(int iTitle, float fValue, float fMinimum, float fMaximum, int iFlags,
                                      const std::function<void(float)>& fnEachFrame)
{
    return RunEditorNumberRequester(iTitle, fValue, fMinimum, fMaximum, iFlags, 63, fValue, fnEachFrame);
}

void VZ_CreateStateSky::RunDialog(VZ_UI_DlgOkCancel& xDialog, const std::function<void()>& fnEachFrame)
{
    VZ_UI_Manager& xUI = GetUIManager();
    xUI.Push(&xDialog);
    if (fnEachFrame) {
        while (xUI.ModalFrame(&xDialog)) fnEachFrame();
    } else {
        xUI.RunModal(&xDialog);
    }
    xUI.Remove(&xDialog);
}

bool VZ_CreateStateSky::Execute(int iCommand)
{
    VZ_CourseEnvironment* pxEnvironment = Environment();
    switch (iCommand) {
    case SkyCmd::North: {
        if (!pxEnvironment) return true;
        const float fStart = pxEnvironment->fE12;
        if (!RunLiveNumber(SkyCmd::North, fStart * 180.0f / kPi, 0.0f, 360.0f, VZ_UI_NumberRequester::kWhole,
                           [pxEnvironment](float fDegrees) { pxEnvironment->fE12 = fDegrees * kPi / 180.0f; }))
            pxEnvironment->fE12 = fStart;
        return true;
    }
    case SkyCmd::AmbientSounds: {
        if (!pxEnvironment) return true;
        VZ_UI_AmbientSoundsDlg xDialog(pxEnvironment->axAmbient, &pxEnvironment->iAmbientCount, u"Sounds");
        RunDialog(xDialog);
        return true;
    }
    case SkyCmd::Panorama: {
        if (!pxEnvironment) return true;
        WCHAR acName[260];
        std::memcpy(acName, pxEnvironment->acPanorama1, sizeof(acName));
        float afValues[3];
        std::memcpy(afValues, pxEnvironment->afPanorama, sizeof(afValues));
        VZ_UI_PanoramaDlg xDialog(*pxEnvironment, u"Textures");
        std::optional<VZ_PanoramaFollower> xFollower;
        if (m_pxShownPanorama) xFollower.emplace(*m_pxShownPanorama);
        const auto Show = [&] {
            if (xFollower) xFollower->Follow(*pxEnvironment);
        };
        Show();
        RunDialog(xDialog, Show);
        if (!xDialog.ok) {
            std::memcpy(pxEnvironment->acPanorama1, acName, sizeof(acName));
            std::memcpy(pxEnvironment->afPanorama, afValues, sizeof(afValues));
        }
        Show();
        return true;
    }
    default: return false;
    }
}

void VZ_CreateStateSky::RenderCourseLines()
{
    const VZ_EditorContext& x = m_pxEditor->GetContext();
    IDirect3DDevice9* pxDevice = VZ_Rendering::GetDevice();
    const VZ_Camera* pxCamera = x.GetCamera();
    if (!x.m_pxCourse || !pxDevice || !pxCamera) return;
    const DWORD dwZFunc = VZ_Rendering::SetZFunc(D3DCMP_ALWAYS);
    D3DXMATRIX xScale, xMove, xWorld;
    D3DXMatrixScaling(&xScale, m_fScale, m_fScale, m_fScale);
    D3DXMatrixTranslation(&xMove, m_vOffset.x, m_vOffset.y, m_vOffset.z);
    D3DXMatrixMultiply(&xWorld, &xScale, &xMove);
    pxDevice->SetTransform(D3DTS_WORLD, &xWorld);
    pxDevice->SetTransform(D3DTS_VIEW, &pxCamera->GetView());
    pxDevice->SetTransform(D3DTS_PROJECTION, &pxCamera->GetProjection());
    for (VZ_Line* pxLine : x.m_pxCourse->GetLines()) pxLine->RenderArea(2, 0xff000000);
    D3DXMatrixIdentity(&xWorld);
    pxDevice->SetTransform(D3DTS_WORLD, &xWorld);
    VZ_Rendering::SetZFunc(dwZFunc);
}

void VZ_CreateStateSky::RenderSunAndNorth()
{
    const VZ_Camera* pxCamera = m_pxEditor->GetContext().GetCamera();
    // The markers are for clicking: a dialog over the view hides them.
    if (!pxCamera || !GetUIManager().GetModalStack().empty()) return;
    // The sun: a bright disk with a soft glow where the sun stands on the sphere.
    auto InFront = [pxCamera](const VZ_Vector3& v) {
        const VZ_Vector3 d = v - pxCamera->GetPosition();
        const VZ_Vector3 f = pxCamera->GetForward();
        return d.x * f.x + d.y * f.y + d.z * f.z > 0.0f;
    };
    VZ_Vector3 vScreen;
    if (InFront(GetSunPoint()) && pxCamera->WorldToScreen(GetSunPoint(), &vScreen)) {
        DrawUISprite(kDotSprite, vScreen.x - 22.0f, vScreen.y - 22.0f, 44.0f, 44.0f, 0x60FFE9A0, 98);
        DrawUISprite(kDotSprite, vScreen.x - 11.0f, vScreen.y - 11.0f, 22.0f, 22.0f, 0xFFFFF6D0, 97);
    }
    // North: the wind arrow turned by the north angle, on the ground beside the course, and
    // its name.
    const float fNorth = Environment() ? Environment()->fE12 : 0.0f;
    const VZ_Vector3 vAnchor(std::sin(-fNorth) * 70.0f, 0.0f, std::cos(-fNorth) * 70.0f);
    VZ_Vector3 vTip, vBase;
    if (!InFront(vAnchor) || !pxCamera->WorldToScreen(vAnchor, &vBase) || !pxCamera->WorldToScreen(vAnchor * 1.3f, &vTip))
        return;
    const float fTurn = std::atan2(vTip.x - vBase.x, -(vTip.y - vBase.y));
    VZ_Quad2D xArrow;
    xArrow.Initialise();
    SetUISprite(VZ_UI_Skin::kWindArrow, xArrow, nullptr);
    xArrow.SetRect(vBase.x - 14.0f, vBase.y - 20.0f, 28.0f, 40.0f);
    xArrow.RotateAboutCentre(fTurn);
    xArrow.SetColour(0xFFFFFFFF);
    // Behind every interface layer: dialogs and menus cover the scene's markers.
    xArrow.iLayer = 96;
    VZ_Rendering::AddQuad(xArrow, 1);
    VZ_Rendering::DrawText(nullptr, vBase.x, vBase.y + 24.0f, 0xFFFFFFFF, VZ_TextRecord::kCentred | VZ_TextRecord::kShadow,
                           GetLanguage().GetString(SkyCmd::North), 95, 0xffffffff, GetUIManager().GetUIFont(), 1.0f, 1.0f);
}

void VZ_CreateStateSky::RenderSkyBackdrop()
{
    // The sky behind the course model, deep at the top and pale towards the horizon, drawn
    // before the model.
    if (!VZ_Rendering::GetDevice()) return;
    const D3DSURFACE_DESC& xScreen = VZ_Rendering::GetBackBufferDesc();
    VZ_Quad2D xSky;
    xSky.Initialise();
    xSky.SetCorners(0.0f, 0.0f, static_cast<float>(xScreen.Width), static_cast<float>(xScreen.Height));
    xSky.SetCornerColours(0xFF2F6DB5u, 0xFF2F6DB5u, 0xFFB9D7EFu, 0xFFB9D7EFu);
    xSky.iLayer = 99;
    VZ_Rendering::AddQuad(xSky, 1);
    VZ_Rendering::FlushQuads();
    // What is drawn later stands in front of the backdrop.
    VZ_Rendering::GetDevice()->Clear(0, nullptr, D3DCLEAR_ZBUFFER, 0, 1.0f, 0);
}

void VZ_CreateStateSky::VRender()
{
    RenderSkyBackdrop();
    RenderCourseLines();
    RenderSunAndNorth();
}
} // namespace VZR
