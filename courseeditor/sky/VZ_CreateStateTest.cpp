#include "courseeditor/sky/VZ_CreateStateTest.h"

#include "course/VZ_Course2.h"
#include "features/VZ_Line.h"
#include "render/VZ_Rendering.h"
#include "scenery/weather/VZ_CourseAmbiencePlayer.h"
#include "courseeditor/sky/VZ_CreateStateSky.h"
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
} // namespace

VZ_CreateStateTest::~VZ_CreateStateTest() { DropBanner(); }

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
    if (VZ_Camera* pxCamera = m_pxEditor->GetContext().GetCamera()) pxCamera->SetState(&VZCameraStateFreeRoaming::Instance());
    EnterCapturedMouse();
    HideMouseCursor();
    // The course's ambient sounds play for the walk.
    if (VZ_CourseAmbiencePlayer* pxAmbience = VZ_CourseAmbiencePlayer::Get()) pxAmbience->Start();
}

void VZ_CreateStateTest::VUpdate(float fDt)
{
    m_fTime += fDt;
    if (m_pxBanner && m_fTime > kBannerSeconds) DropBanner();
    const VZ_EditorContext& x = m_pxEditor->GetContext();
    // The flight comes near the trees the plan saw from afar: their detail follows the camera.
    UpdateEditorTrees(x, fDt);
    if (VZ_CourseAmbiencePlayer* pxAmbience = VZ_CourseAmbiencePlayer::Get()) pxAmbience->Update(fDt);
    if (x.WasKeyDown(Platform::DIK_ESCAPE) && !x.IsKeyDown(Platform::DIK_ESCAPE) && m_pxReturnTo)
        m_pxEditor->GetInnerMachine().SetPendingState(m_pxReturnTo);
}

void VZ_CreateStateTest::VRender()
{
    VZ_CreateStateSky::RenderSkyBackdrop();
    VZ_Course2* pxCourse = m_pxEditor->GetContext().m_pxCourse;
    const VZ_Camera* pxCamera = m_pxEditor->GetContext().GetCamera();
    IDirect3DDevice9* pxDevice = VZ_Rendering::GetDevice();
    if (!pxCourse || !pxCamera || !pxDevice) return;
    // The course's areas as the round paints them, without the editing handles.
    D3DXMATRIX xIdentity;
    D3DXMatrixIdentity(&xIdentity);
    pxDevice->SetTransform(D3DTS_WORLD, &xIdentity);
    pxDevice->SetTransform(D3DTS_VIEW, &pxCamera->GetView());
    pxDevice->SetTransform(D3DTS_PROJECTION, &pxCamera->GetProjection());
    const DWORD dwZFunc = VZ_Rendering::SetZFunc(D3DCMP_ALWAYS);
    for (VZ_Line* pxLine : pxCourse->GetLines()) pxLine->RenderArea(2, 0xff000000);
    VZ_Rendering::SetZFunc(dwZFunc);
    pxCourse->GetRegistry()->RenderAll(0);
    RenderEditorTrees(m_pxEditor->GetContext());
}

void VZ_CreateStateTest::VExit()
{
    DropBanner();
    m_pxEditor->ShowMenuBar(true);
    LeaveCapturedMouse();
    ShowMouseCursor();
    if (VZ_CourseAmbiencePlayer* pxAmbience = VZ_CourseAmbiencePlayer::Get()) pxAmbience->Stop();
    m_pxEditor->ResetCamera();
}

void VZ_CreateStateTest::DropBanner()
{
    if (!m_pxBanner) return;
    GetUIManager().Remove(m_pxBanner);
    delete m_pxBanner;
    m_pxBanner = nullptr;
}
} // namespace VZR
