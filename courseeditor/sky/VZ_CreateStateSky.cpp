/*
 * Runs the editor mode that shows the course as a shrunken model inside a sky sphere and lets the
 * user place the sun and turn north. VEnter fetches the sky and panorama through the editor's
 * hooks, fits the course into the sphere and makes the sun sprite and the marker's vertex buffer,
 * which VExit and the destructor give up. In between, VUpdate turns clicks into sun positions or
 * the popup, and VRender draws from the far plane inwards. The sun and north are kept as angles in
 * the course environment, not in this object, so drawing reads them back each frame and shows
 * whatever was last written there.
 */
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
#include "editor/VZ_BluePrint.h"
#include "editor/VZ_StageStates.h"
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
#include "render/VZ_Texture.h"
#include "render/VZ_TextureManager.h"
#include "scenery/sky/VZ_Panorama.h"
#include "scenery/sky/VZ_PointSprite.h"
#include "scenery/sky/VZ_Sky.h"
#include "scenery/sky/VZ_SkySettings.h"
#include "ui/core/VZ_UI_Cursor.h"
#include "ui/core/VZ_UI_Manager.h"
#include "ui/core/VZ_UI_Skin.h"
#include "ui/requesters/VZ_UI_NumberRequester.h"
#include "ui/widgets/VZ_UI_MenuDescription.h"
#include "foundation/VZ_Maths.h"

namespace VZR {
namespace {

using Row = VZ_UI_MenuRowDescription;
// The SkyCmd numbers double as text ids: the same North value that runs the command is given to
// GetString for the marker's label.
const Row kSkyRows[] = {
    {Row::kRow, SkyCmd::Panorama, nullptr, 0, SkyCmd::Panorama},
    {Row::kRow, SkyCmd::North, nullptr, 0, SkyCmd::North},
    {Row::kRow, SkyCmd::AmbientSounds, nullptr, 0, SkyCmd::AmbientSounds},
    {Row::kEnd, 0, nullptr, 0, 0},
};
// The row count includes the closing kEnd row, so it comes to 4 for three commands.
const VZ_UI_MenuDescription kSkyPopupTable = {
    0.0f, 0.0f, 96, nullptr, 1, kSkyRows, sizeof(kSkyRows) / sizeof(kSkyRows[0])};

// Looked up afresh by each caller and may be null, so every use here tests it first.
VZ_CourseEnvironment* Environment()
{
    return VZ_CourseEnvironment::Get();
}
}  // namespace

// The offset is in scaled units, so it must be added after scaling. A box from (0,0,0) to
// (300,0,400) has a diagonal of 500, which gives scale 0.2 and offset (-30,0,-40); its centre
// (150,0,200) scales to (30,0,40) and lands on the origin.
void VZ_CreateStateSky::FitCourse(const VZ_AABB& xBox, float& fScale, VZ_Vector3& vOffset)
{
    fScale = 1.0f;
    vOffset = VZ_Vector3(0, 0, 0);
    if (xBox.IsEmptyX()) return;
    const float fDiagonal = (xBox.m_vMax - xBox.m_vMin).Length();
    // Written as a negated test so that a NaN diagonal is turned away along with zero, before the
    // division below.
    if (!(fDiagonal > 0.0f)) return;
    fScale = kSphereRadius / fDiagonal;
    vOffset = (xBox.m_vMax + xBox.m_vMin) * (-0.5f * fScale);
}

// Solves |o + t*d| = radius as a quadratic in t. From (0,0,200) along (0,0,-1), a is 1, b is -400
// and c is 30000, so the root is 200, t is 100 and the hit is (0,0,100). The direction need not
// have unit length, since a carries its square; vPoint is left untouched on a miss.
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
    // A near root at or behind the origin means the ray starts on or inside the sphere, or has
    // passed it. From the centre the roots are -100 and 100, and the far one is taken.
    if (t <= 0.0f) t = (-b + fRoot) / (2.0f * a);
    // Also fails for NaN and for huge distances from a tiny direction.
    if (!(t > 0.0f && t < 1e30f)) return false;
    vPoint = o + d * t;
    return true;
}

// Polar is measured from +y and azimuth from +x towards +z. Works without an environment too: the
// placed point is still returned, but nothing is stored and the light stays as it was.
VZ_Vector3 VZ_CreateStateSky::SetSunFromPoint(const VZ_Vector3& vPoint)
{
    float fRadius = vPoint.Length(), fPolar = 0.0f, fAzimuth = 0.0f;
    if (fRadius > 0.0f) {
        // Rounding can push the quotient just past 1, where acos would give NaN.
        fPolar = std::acos(std::clamp(vPoint.y / fRadius, -1.0f, 1.0f));
        fAzimuth = std::atan2(vPoint.z, vPoint.x);
    }
    // Lifts low points instead of refusing them: height 10 on the sphere is a polar angle of about
    // 84.3 degrees, and it is cut to 78.75, which puts the sun at height 19.5 with its azimuth
    // unchanged.
    fPolar = std::min(fPolar, kMaxPolar);
    VZ_Vector3 vPlaced;
    SphericalToVector(vPlaced, fRadius, fPolar, fAzimuth);
    if (VZ_CourseEnvironment* pxEnvironment = Environment()) {
        pxEnvironment->afSun[0] = 1.0f;
        pxEnvironment->afSun[1] = fPolar;
        pxEnvironment->afSun[2] = fAzimuth;
        // Light travels from the sun towards the origin, hence the negated position.
        VZ_Vector3 vLight = vPlaced * -1.0f;
        vLight.Normalise();
        pxEnvironment->vLightDirection = vLight;
        SetSceneLightDirection(vLight);
    }
    return vPlaced;
}

// Uses only the two stored angles and supplies the sphere's radius itself, so the length in
// afSun[0] plays no part. Without an environment the sun stands straight overhead.
VZ_Vector3 VZ_CreateStateSky::GetSunPoint() const
{
    VZ_Vector3 v(0, kSphereRadius, 0);
    if (const VZ_CourseEnvironment* e = Environment()) SphericalToVector(v, kSphereRadius, e->afSun[1], e->afSun[2]);
    return v;
}

VZ_CreateStateSky::~VZ_CreateStateSky()
{
    DeleteSunSprite();
    InvalidateDeviceObjects();
}

// The sky must be fetched before CreateSunSprite, which takes the sun's texture from it.
void VZ_CreateStateSky::VEnter()
{
    const VZ_EditorHooks& xHooks = m_pxEditor->GetHooks();
    // Assigned only when the hook exists, so a panorama given earlier through SetShownPanorama
    // survives entering; the sky and panorama below are reset to null instead.
    if (xHooks.pfnPanoramaSettings) m_pxShownPanorama = xHooks.pfnPanoramaSettings();
    m_pxSky = xHooks.pfnSky ? xHooks.pfnSky() : nullptr;
    m_pxPanorama = xHooks.pfnPanorama ? xHooks.pfnPanorama() : nullptr;
    const VZ_EditorContext& x = m_pxEditor->GetContext();
    if (VZ_Camera* pxCamera = x.GetCamera()) pxCamera->SetState(&VZCameraStateCreateSky::Instance());
    VZ_AABB xBox;
    if (x.m_pxCourse && x.m_pxCourse->GetBoundary()) x.m_pxCourse->GetBoundary()->GetPointBounds(xBox);
    FitCourse(xBox, m_fScale, m_vOffset);
    CreateSunSprite();
    // The panorama's picture again from the course's names.
    if (m_pxShownPanorama && Environment()) VZ_PanoramaFollower(*m_pxShownPanorama).Follow(*Environment());
    RestoreDeviceObjects();
}

void VZ_CreateStateSky::VExit()
{
    DeleteSunSprite();
    InvalidateDeviceObjects();
}

void VZ_CreateStateSky::CreateSunSprite()
{
    // Frees any sprite still held, so entering twice does not leak one.
    DeleteSunSprite();
    VZ_Texture* pxTexture = nullptr;
    VZ_TextureManager* pxTextures = TGlobal<VZ_TextureManager>::Get();
    if (m_pxSky && pxTextures && m_pxSky->GetDesc().pszSunTexture)
        pxTexture = pxTextures->GetFromArchive(m_pxSky->GetDesc().szArchivePath, m_pxSky->GetDesc().pszSunTexture, 0);
    const VZ_Vector3 vSun = GetSunPoint();
    // Without a sky, a texture manager or a texture name the sprite is made with a null texture.
    // Position, size and colour are only starting values, since RenderSky sets them again before
    // each draw; the size limits below stay as set here.
    m_pxSunSprite = new VZ_PointSprite(vSun.x, vSun.y, vSun.z, 0xFFFFFFFFu, pxTexture);
    m_pxSunSprite->m_fSize = kSunSize;
    m_pxSunSprite->m_fMinSize = 0.1f;
    m_pxSunSprite->m_fMaxSize = 256.0f;
}

void VZ_CreateStateSky::DeleteSunSprite()
{
    // The sprite takes itself out of the sprite list as it goes.
    delete m_pxSunSprite;
    // Cleared so that the destructor can run after VExit without deleting the sprite twice.
    m_pxSunSprite = nullptr;
}

void VZ_CreateStateSky::RestoreDeviceObjects()
{
    InvalidateDeviceObjects();
    if (!VZ_Rendering::GetDevice()) return;
    // Four vertices for one strip. The buffer is dynamic because DrawNorthMarker refills it with a
    // discarding lock at every draw, and Direct3D 9 requires default-pool buffers to be released
    // before a device reset.
    m_pxQuadBuffer = VZ_Rendering::CreateVertexBuffer(4 * VZ_BluePrint::kStride, D3DUSAGE_DYNAMIC | D3DUSAGE_WRITEONLY,
                                                      VZ_BluePrint::kFVF, D3DPOOL_DEFAULT,
                                                      u"VZ_CreateStateSky::RestoreDeviceObjects");
}

void VZ_CreateStateSky::InvalidateDeviceObjects()
{
    VZ_Rendering::ReleaseVertexBuffer(m_pxQuadBuffer);
}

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
    // A left press wins if a right release falls in the same frame, and the popup then does not
    // open.
    if (xMouse.WasLeftButtonPressed()) {
        VZ_Vector3 vOrigin, vDirection, vPoint;
        // Where the press was made: the moves after it in a slow frame would carry the sun along.
        if (m_pxEditor->GetContext().MouseRay(vOrigin, vDirection, true) && HitSphere(vOrigin, vDirection, vPoint) &&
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
    // The menu keeps this object as its callback data, so the state must outlive the open popup.
    auto* pxPopup = new VZ_UI_Menu(kSkyPopupTable, &OnPopupItem, this);
    ShowOnlyItemsWithCommands(
        *pxPopup, [this](int iCommand) { return m_pxEditor->HasPopupCommand(EditorMenu::SkyPopup, iCommand); });
    OpenPopupAt(pxPopup, m_pxEditor->GetContext().GetPressX(), m_pxEditor->GetContext().GetPressY());
}

const VZ_UI_MenuDescription& VZ_CreateStateSky::PopupDescription()
{
    return kSkyPopupTable;
}

void VZ_CreateStateSky::OnPopupItem(int iCommand, void* pData)
{
    static_cast<VZ_CreateStateSky*>(pData)->m_pxEditor->RunPopupCommand(EditorMenu::SkyPopup, iCommand);
}

bool VZ_CreateStateSky::RunLiveNumber(int iTitle, float fValue, float fMinimum, float fMaximum, int iFlags,
                                      const std::function<void(float)>& fnEachFrame)
{
    return RunEditorNumberRequester(iTitle, fValue, fMinimum, fMaximum, iFlags, 63, fValue, fnEachFrame);
}

// The dialog belongs to the caller, here a local variable, so it has to be taken off the manager
// again before this returns.
void VZ_CreateStateSky::RunDialog(VZ_UI_DlgOkCancel& xDialog, const std::function<void()>& fnEachFrame)
{
    VZ_UI_Manager& xUI = GetUIManager();
    xUI.Push(&xDialog);
    xUI.RunModal(&xDialog, fnEachFrame);
    xUI.Remove(&xDialog);
}

// The environment holds radians and the requester shows degrees: 90 typed becomes about 1.5708.
// Each frame writes straight into the environment, so accepting needs no further step, while
// Cancel puts back the saved radians and avoids a rounding trip through degrees.
void VZ_CreateStateSky::OnSkyNorth()
{
    VZ_CourseEnvironment* pxEnvironment = Environment();
    if (!pxEnvironment) return;
    const float fStart = pxEnvironment->fE12;
    if (!RunLiveNumber(SkyCmd::North, fStart * 180.0f / VZ_PI, 0.0f, 360.0f, VZ_UI_NumberRequester::kWhole,
                       [pxEnvironment](float fDegrees) { pxEnvironment->fE12 = fDegrees * VZ_PI / 180.0f; }))
        pxEnvironment->fE12 = fStart;
}

void VZ_CreateStateSky::OnSkyAmbientSounds()
{
    VZ_CourseEnvironment* pxEnvironment = Environment();
    if (!pxEnvironment) return;
    // The dialog gets the environment's own array and count. No copy is kept here, unlike in
    // OnSkyPanorama, so what Cancel leaves behind rests with the dialog.
    VZ_UI_AmbientSoundsDlg xDialog(pxEnvironment->axAmbient, &pxEnvironment->iAmbientCount, u"Sounds");
    RunDialog(xDialog);
}

void VZ_CreateStateSky::OnSkyPanorama()
{
    VZ_CourseEnvironment* pxEnvironment = Environment();
    if (!pxEnvironment) return;
    WCHAR acName[260];
    // Copies 260 characters, so the environment's name buffer must stay at least that long; the
    // same size is written back on Cancel.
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
    // Needed after Cancel, so that the panorama being drawn follows the restored names and values
    // and not the last ones tried.
    Show();
}

void VZ_CreateStateSky::RenderCourseLines()
{
    const VZ_EditorContext& x = m_pxEditor->GetContext();
    IDirect3DDevice9* pxDevice = VZ_Rendering::GetDevice();
    const VZ_Camera* pxCamera = x.GetCamera();
    if (!x.m_pxCourse || !pxDevice || !pxCamera) return;
    // Lets the lines pass the depth test whatever is in front. The early return comes before this,
    // so the previous function is always put back.
    const DWORD dwZFunc = VZ_Rendering::SetZFunc(D3DCMP_ALWAYS);
    D3DXMATRIX xScale, xMove, xWorld;
    D3DXMatrixScaling(&xScale, m_fScale, m_fScale, m_fScale);
    D3DXMatrixTranslation(&xMove, m_vOffset.x, m_vOffset.y, m_vOffset.z);
    // Direct3D row vectors apply the left matrix first: scale, then move, as FitCourse's offset
    // expects.
    D3DXMatrixMultiply(&xWorld, &xScale, &xMove);
    pxDevice->SetTransform(D3DTS_WORLD, &xWorld);
    pxDevice->SetTransform(D3DTS_VIEW, &pxCamera->GetView());
    pxDevice->SetTransform(D3DTS_PROJECTION, &pxCamera->GetProjection());
    for (VZ_Line* pxLine : x.m_pxCourse->GetLines()) pxLine->RenderArea(2, 0xff000000);
    // Later drawing would otherwise inherit the model's scale and offset.
    D3DXMatrixIdentity(&xWorld);
    pxDevice->SetTransform(D3DTS_WORLD, &xWorld);
    VZ_Rendering::SetZFunc(dwZFunc);
}

void VZ_CreateStateSky::NorthMarkerCorners(float fAngle, const VZ_Vector3& vPosition, VZ_Vector3 (&avCorners)[4])
{
    // The first corner's offset and its quarter turns, in strip order: the arrow's tip
    // towards +z before the turn.
    const float c = std::cos(fAngle), s = std::sin(fAngle);
    // Half the side of a square whose corners lie kNorthCorner from the centre: about 14.14 for
    // 20.
    const float d = 0.70710677f * kNorthCorner;
    const float afCorner[4][2] = {{-d, d}, {d, d}, {-d, -d}, {d, -d}};
    for (int i = 0; i < 4; ++i) {
        const float x = afCorner[i][0], z = afCorner[i][1];
        // A positive angle turns +z towards +x: at 90 degrees the first corner (-d, d) moves to
        // (d, d).
        avCorners[i] = vPosition + VZ_Vector3(x * c + z * s, 0.0f, -x * s + z * c);
    }
}

void VZ_CreateStateSky::DrawNorthMarker(float fAngle, int iTextId, const VZ_Vector3& vPosition)
{
    if (!m_pxQuadBuffer) return;
    VZ_Vector3 avCorners[4];
    NorthMarkerCorners(fAngle, vPosition, avCorners);
    const VZ_UI_SkinSprite& xSprite = VZ_UI_Skin::Sprite(kNorthSprite);
    struct Vertex {
        float x, y, z;
        DWORD dwColour;
        float u, v;
    };
    // The buffer is sized by kStride, so a vertex of another size would not match what the four
    // writes below fill.
    static_assert(sizeof(Vertex) == VZ_BluePrint::kStride);
    // Texture coordinates follow the corners' strip order, which puts the sprite's v edge, without
    // dv added, on the +z side before the turn.
    const float afU[4] = {xSprite.u, xSprite.u + xSprite.du, xSprite.u, xSprite.u + xSprite.du};
    const float afV[4] = {xSprite.v, xSprite.v, xSprite.v + xSprite.dv, xSprite.v + xSprite.dv};
    void* pv = nullptr;
    if (FAILED(m_pxQuadBuffer->Lock(0, 0, &pv, D3DLOCK_DISCARD)) || !pv) return;
    auto* axVertices = static_cast<Vertex*>(pv);
    for (int i = 0; i < 4; ++i)
        axVertices[i] = {avCorners[i].x, avCorners[i].y, avCorners[i].z, 0xFFFFFFFFu, afU[i], afV[i]};
    m_pxQuadBuffer->Unlock();
    VZ_Rendering::SetWorldIdentity();
    VZ_Texture* pxSkin = VZ_UI_Skin::Get().texture;
    DrawPlanQuad(m_pxQuadBuffer, pxSkin ? pxSkin->GetTexture() : nullptr);
    // Its name where it stands.
    VZ_Vector3 vScreen;
    const VZ_Camera* pxCamera = m_pxEditor->GetContext().GetCamera();
    if (!pxCamera || !pxCamera->WorldToScreen(vPosition, &vScreen)) return;
    VZ_Rendering::DrawText(nullptr, vScreen.x, vScreen.y, 0xFFFFFFFF, VZ_TextRecord::kCentred | VZ_TextRecord::kShadow,
                           GetLanguage().GetString(iTextId), 95, 0xffffffff, GetUIManager().GetUIFont(), 1.0f, 1.0f);
}

void VZ_CreateStateSky::RenderSky()
{
    VZ_Camera* pxCamera = m_pxEditor->GetContext().GetCamera();
    if (!pxCamera || !VZ_Rendering::GetDevice()) return;
    // The sun: the sprite where it stands on the sphere, its size and colour the course's.
    if (m_pxSunSprite) {
        const VZ_SkySettings* pxSettings = m_pxSky ? m_pxSky->GetSettings() : nullptr;
        // Read again each frame, so the sprite follows a click or any other change to the stored
        // angles.
        m_pxSunSprite->m_vPosition = GetSunPoint();
        m_pxSunSprite->m_fSize = (pxSettings ? pxSettings->fGlareSize : 1.0f) * kSunSize;
        m_pxSunSprite->m_dwColour = pxSettings ? pxSettings->dwSunColour : 0xFFFFFFFFu;
        const VZ_StageStates xStages = VZ_StageStates::TextureTimesDiffuse();
        // Keeps the sun's quad out of the depth buffer, so it cannot hide what is drawn after it.
        VZ_Rendering::SetZWrite(FALSE);
        m_pxSunSprite->Render(1);
        VZ_Rendering::SetZWrite(TRUE);
    }
    const float fNorth = Environment() ? Environment()->fE12 : 0.0f;
    // The marker stands at (100, 0, 100), about 141 from the origin and so outside the sphere. The
    // angle is negated, so a growing north angle turns the arrow from +z towards -x.
    DrawNorthMarker(-fNorth, SkyCmd::North, VZ_Vector3(0.5f, 0.0f, 0.5f) * (2.0f * kSphereRadius));
}

// Uses no member of the mode, so it works without entering it; either pointer may be null and that
// layer is then skipped.
void VZ_CreateStateSky::RenderWorldSky(VZ_Sky* pxSky, VZ_Panorama* pxPanorama)
{
    if (!VZ_Rendering::GetDevice()) return;
    if (pxSky) pxSky->RenderBackdrop(true);
    if (pxPanorama) pxPanorama->RenderAtFarPlane(false);
}

void VZ_CreateStateSky::VRender()
{
    VZ_Camera* pxCamera = m_pxEditor->GetContext().GetCamera();
    if (!pxCamera || !VZ_Rendering::GetDevice()) return;
    pxCamera->Apply();
    // The sky round the camera first: the dome and the panorama both lie at the far plane, and
    // the dome drawn later would cover the panorama.
    if (m_pxSky) {
        // The dome takes the sun as a unit direction, from the same angles GetSunPoint uses, so
        // its lighting and the sprite agree.
        VZ_Vector3 vSun(0.0f, 1.0f, 0.0f);
        if (const VZ_CourseEnvironment* e = Environment()) SphericalToVector(vSun, 1.0f, e->afSun[1], e->afSun[2]);
        m_pxSky->RenderSkyDome(pxCamera->GetPosition(), kSphereRadius, vSun);
    }
    if (m_pxPanorama) m_pxPanorama->RenderAtFarPlane(false);
    RenderCourseLines();
    RenderSky();
}
}  // namespace VZR
