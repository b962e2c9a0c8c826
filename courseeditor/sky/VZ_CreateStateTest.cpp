#include "courseeditor/sky/VZ_CreateStateTest.h"

#include "course/VZ_Course2.h"
#include "course/VZ_CourseEnvironment.h"
#include "foundation/VZ_Geometry.h"
#include "render/VZ_SceneLighting.h"
#include "scenery/sky/VZ_CloudLayer.h"
#include "scenery/sky/VZ_Sky.h"
#include "scenery/sky/VZ_SkySettings.h"
#include "scenery/weather/VZ_Weather.h"
#include "features/VZ_Line.h"
#include "render/VZ_Rendering.h"
#include "scenery/weather/VZ_CourseAmbiencePlayer.h"
#include "courseeditor/sky/VZ_CreateStateSky.h"
#include "courseeditor/state/VZ_EditorGround.h"
#include "courseeditor/state/VZ_EditorTrees.h"
#include "courseeditor/state/VZ_EditorShell.h"
#include "foundation/BaseGameStateMachine.h"
#include "foundation/VZ_EntityRegistry.h"
#include "platform/input/VZPlatformKeyCodes.h"
#include "play/camera/VZCameraStatesEditor.h"
#include "play/camera/VZ_Camera.h"
#include "ui/core/VZ_UI_Cursor.h"
#include "ui/core/VZ_UI_Manager.h"
#include "ui/widgets/VZ_UI_Menu.h"
#include "ui/widgets/VZ_UI_MenuDescription.h"

namespace VZR {
namespace {
using Row = VZ_UI_MenuRowDescription;
const Row kBannerRows[] = {{Row::kRow, 115, nullptr, 0, 115}, {Row::kEnd, 0, nullptr, 0, 0}};
const VZ_UI_MenuDescription kBannerTable = {1.0f / 128.0f, 1.0f / 96.0f, 0, u"", 0, kBannerRows, 2};
}  // namespace

VZ_CreateStateTest::~VZ_CreateStateTest()
{
    DropBanner();
}

void VZ_CreateStateTest::Start()
{
    BaseGameStateMachine& xMachine = m_pxEditor->GetInnerMachine();
    if (xMachine.GetTopState() == this) return;
    m_pxReturnTo = xMachine.GetTopState();
    xMachine.SetPendingState(this);
}

void VZ_CreateStateTest::VEnter()
{
    m_fTime = 0.0f;
    m_pxEditor->ShowMenuBar(false);
    DropBanner();
    m_pxBanner = new VZ_UI_Menu(kBannerTable, nullptr, nullptr);
    GetUIManager().AddItem(m_pxBanner);
    if (VZ_Camera* pxCamera = m_pxEditor->GetContext().GetCamera())
        pxCamera->SetState(&VZCameraStateFreeRoaming::Instance());
    EnterCapturedMouse();
    HideMouseCursor();
    // The course's ambient sounds play for the walk.
    if (VZ_CourseAmbiencePlayer* pxAmbience = VZ_CourseAmbiencePlayer::Get()) pxAmbience->Start();
    StartSky();
    const VZ_EditorContext& x = m_pxEditor->GetContext();
    m_xGround.Open(x.m_pxCourse, x.GetCamera());
}

void VZ_CreateStateTest::StartSky()
{
    const VZ_EditorHooks& xHooks = m_pxEditor->GetHooks();
    m_pxSky = xHooks.pfnSky ? xHooks.pfnSky() : nullptr;
    m_pxPanorama = xHooks.pfnPanorama ? xHooks.pfnPanorama() : nullptr;
    if (!m_pxSky) return;
    // The sun where the course (or the Sky mode) put it, and the light from it.
    const VZ_CourseEnvironment* pxEnvironment = VZ_CourseEnvironment::Get();
    if (VZ_SkySettings* pxSettings = m_pxSky->GetSettings(); pxSettings && pxEnvironment) {
        pxSettings->vSunPosition = VZ_Vector3(1.0f, pxEnvironment->afSun[1], pxEnvironment->afSun[2]);
        VZ_Vector3 vSun;
        SphericalToVector(vSun, 1.0f, pxEnvironment->afSun[1], pxEnvironment->afSun[2]);
        SetSceneLightDirection(vSun * -1.0f);
    }
    // Outside a round no weather brought clouds: a fair day's for the walk.
    if (!VZ_CloudLayer::GetTexture()) {
        VZ_CloudLayer::LoadTexture(m_pxSky->GetDesc().szArchivePath, VZ_Weather::CloudTextureOf(0));
        m_bOwnClouds = VZ_CloudLayer::GetTexture() != nullptr;
    }
}

void VZ_CreateStateTest::VUpdate(float fDt)
{
    m_fTime += fDt;
    if (m_pxBanner && m_fTime > kBannerSeconds) DropBanner();
    const VZ_EditorContext& x = m_pxEditor->GetContext();
    // The flight comes near the trees the plan saw from afar: their detail follows the camera.
    UpdateEditorTrees(x, fDt);
    VZ_EditorGround::Follow(x.GetCamera());
    if (VZ_CourseAmbiencePlayer* pxAmbience = VZ_CourseAmbiencePlayer::Get()) pxAmbience->Update(fDt);
    if (x.WasKeyDown(Platform::DIK_ESCAPE) && !x.IsKeyDown(Platform::DIK_ESCAPE) && m_pxReturnTo)
        m_pxEditor->GetInnerMachine().SetPendingState(m_pxReturnTo);
}

void VZ_CreateStateTest::VRender()
{
    VZ_Course2* pxCourse = m_pxEditor->GetContext().m_pxCourse;
    VZ_Camera* pxCamera = m_pxEditor->GetContext().GetCamera();
    IDirect3DDevice9* pxDevice = VZ_Rendering::GetDevice();
    if (!pxCamera || !pxDevice) return;
    pxCamera->Apply();
    // The sky, the sun and the clouds, the panorama at the far plane: the round's backdrop.
    VZ_CreateStateSky::RenderWorldSky(m_pxSky, m_pxPanorama);
    if (pxCourse) {
        // The course's areas as the round paints them, on the terrain and behind its hills;
        // without the terrain's texture (no terrain effect) the plan's areas stand in.
        VZ_EditorGround::Aim(pxCamera);
        if (!VZ_EditorGround::Render(false)) {
            D3DXMATRIX xIdentity;
            D3DXMatrixIdentity(&xIdentity);
            pxDevice->SetTransform(D3DTS_WORLD, &xIdentity);
            const DWORD dwZFunc = VZ_Rendering::SetZFunc(D3DCMP_ALWAYS);
            for (VZ_Line* pxLine : pxCourse->GetLines()) pxLine->RenderArea(2, 0xff000000);
            VZ_Rendering::SetZFunc(dwZFunc);
        }
        pxCourse->GetRegistry()->RenderAll(0);
    }
    RenderEditorTrees(m_pxEditor->GetContext());
    // The flares last, over the world that hides the sun or lets it through.
    if (m_pxSky) m_pxSky->RenderLensFlares(true);
}

void VZ_CreateStateTest::VExit()
{
    DropBanner();
    m_xGround.Close(m_pxEditor->GetContext().m_pxCourse);
    m_pxEditor->ShowMenuBar(true);
    LeaveCapturedMouse();
    ShowMouseCursor();
    if (VZ_CourseAmbiencePlayer* pxAmbience = VZ_CourseAmbiencePlayer::Get()) pxAmbience->Stop();
    if (m_bOwnClouds) VZ_CloudLayer::ReleaseTexture();
    m_bOwnClouds = false;
    m_pxEditor->ResetCamera();
}

void VZ_CreateStateTest::DropBanner()
{
    if (!m_pxBanner) return;
    GetUIManager().Remove(m_pxBanner);
    delete m_pxBanner;
    m_pxBanner = nullptr;
}
}  // namespace VZR
