// Frames of the editor for eyes (the Surface mode over the sample course with its menu bar, a
// stroke being drawn and a fly-by path's gizmo), and a whole editing run on a copy of the sample
// driven only by synthetic keys and mouse.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <cmath>
#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>

#include "course/VZ_Course2.h"
#include "course/VZ_CourseEnvironment.h"
#include "courseeditor/sky/VZ_UI_SkyDialogs.h"
#include "courseeditor/heighttools/VZ_CameraMarkerObj.h"
#include "courseeditor/heighttools/VZ_HeightTools.h"
#include "terrain/VZ_QTNode.h"
#include "course/VZ_GolfTemplate.h"
#include "course/VZ_GolfTemplateLibrary.h"
#include "features/VZ_Arrows3D.h"
#include "features/VZ_Freehand.h"
#include "features/VZ_Hybrid.h"
#include "features/VZ_MovingEntity.h"
#include "features/VZ_InteractiveLine.h"
#include "features/VZ_LineControlPt.h"
#include "courseeditor/file/VZ_EditorFileDialogs.h"
#include "course/VZ_OldCourseFixture.h"
#include "features/VZ_Obj3D.h"
#include "courseeditor/commands/VZ_PlacingTestSupport.h"
#include "courseeditor/commands/VZ_CreateMenuCommands.h"
#include "courseeditor/dialogs/VZ_UI_ObjScaleDlg.h"
#include "courseeditor/dialogs/VZ_UI_PreviewParticleSystemDlg.h"
#include "courseeditor/dialogs/VZ_UI_MovingEntityPathDlgs.h"
#include "courseeditor/vegetation/VZ_UI_ForestDlg.h"
#include "ui/core/VZ_UI_Screen.h"
#include "scenery/trees/VZ_TreePopulation.h"
#include "foundation/VZ_HookRecords.h"
#include "courseeditor/vegetation/VZ_UI_GrassDialogs.h"
#include "courseeditor/vegetation/VZ_UI_TextureRotScale.h"
#include "features/VZ_BaseTemplate.h"
#include "features/VZ_StoredName.h"
#include "features/VZ_ParticleTemplateLibrary.h"
#include "features/VZ_PlacedPS.h"
#include "scenery/particles/VZ_ParticleSystemManager.h"
#include "courseeditor/dialogs/VZ_UI_ObjectPreview.h"
#include "courseeditor/hotkeys/VZ_UI_HotKeyAssignments.h"
#include "courseeditor/hotkeys/VZ_UI_HotKeyDlg.h"
#include "courseeditor/plans/VZ_EditorCourseOverlay.h"
#include "courseeditor/plans/VZ_UI_BlueprintDlg.h"
#include "courseeditor/plans/VZ_UI_DXF.h"
#include "ui/requesters/VZ_UI_MessageBox.h"
#include "ui/core/IVZ_UI_Host.h"
#include "editor/dxf/VZ_DXF_Document.h"
#include "editor/dxf/VZ_DXF_DrawingWriter.h"
#include "editor/dxf/VZ_DXF_FaceMesh.h"
#include "editor/dxf/VZ_DXF_Layer.h"
#include "courseeditor/state/VZ_CreateSurfacePopupMenu.h"
#include "courseeditor/state/VZ_EditorTestSupport.h"
#include "courseeditor/shell/VZ_GameStateCreate.h"
#include "courseeditor/undo/UndoActionCompound.h"
#include "courseeditor/undo/UndoActionsEntity.h"
#include "courseeditor/undo/VZ_UndoStack.h"
#include "foundation/VZ_EntityDestroyCallbacks.h"
#include "foundation/VZ_EntityRegistry.h"
#include "foundation/VZ_GameClock.h"
#include "foundation/VZ_Input.h"
#include "foundation/VZ_Mouse.h"
#include "platform/input/VZPlatformKeyCodes.h"
#include "platform/input/VZPlatformSyntheticInput.h"
#include "play/camera/VZ_GolfCam.h"
#include "courseeditor/holes/VZ_HoleTestSupport.h"
#include "courseeditor/holes/VZ_UI_FlyByDialogs.h"
#include "render/VZ_Model.h"
#include "render/VZ_ModelManager.h"
#include "render/RenderEffect.h"
#include "render/VZ_Render2DObjects.h"
#include "platform/VZTestFolders.h"
#include "render/VZ_RenderTestSupport.h"
#include "render/VZ_SceneLighting.h"
#include "render/VZ_StandardEffects.h"
#include "scenery/trees/SpeedTreeInstance.h"
#include "scenery/trees/SpeedTreeObject.h"
#include "scenery/trees/SpeedTreeVertexStreamV1.h"
#include "golfphysics/VZ_PlayFrameSupport.h"
#include "scenery/sky/VZ_CloudLayer.h"
#include "scenery/trees/Zorvik2SpeedTreeEngine.h"
#include "terrain/VZ_HeightLayer.h"
#include "ui/VZ_UITestSupport.h"
#include "ui/core/IVZ_UI_Host.h"
#include "ui/core/VZ_UI_Cursor.h"
#include "ui/core/VZ_UI_Skin.h"
#include "ui/requesters/VZ_UI_ListBoxDlg.h"
#include "ui/requesters/VZ_UI_NumberRequester.h"
#include "ui/widgets/VZ_UI_Button.h"
#include "ui/widgets/VZ_UI_SliderBar.h"
#include "ui/widgets/VZ_UI_StaticText.h"
#include "ui/widgets/VZ_UI_ListBox.h"
#include "ui/widgets/VZ_UI_ListBoxElement.h"
#include "ui/widgets/VZ_UI_Menu.h"
#include "ui/widgets/VZ_UI_MenuItem.h"

namespace VZR {
namespace {
using namespace Platform;
// The pixels of a 1024 x 768 screen within 3 of a point whose colour passes the test.
template <class Test> int CountNear(const std::vector<DWORD>& xScreen, const VZ_Vector3& vAt, Test fnTest)
{
    int iCount = 0;
    for (int dy = -3; dy <= 3; ++dy)
        for (int dx = -3; dx <= 3; ++dx) {
            const int x = static_cast<int>(vAt.x) + dx, y = static_cast<int>(vAt.y) + dy;
            if (x < 0 || y < 0 || x >= 1024 || y >= 768) continue;
            const DWORD c = xScreen[static_cast<size_t>(y) * 1024 + static_cast<size_t>(x)];
            if (fnTest(static_cast<int>((c >> 16) & 0xff), static_cast<int>((c >> 8) & 0xff),
                       static_cast<int>(c & 0xff)))
                ++iCount;
        }
    return iCount;
}

// The game's tree engine over the shipped trees, for as long as it lives (the effects archive
// is loaded first).
struct TreeStand {
    TreeStand()
    {
        xEngine.m_strObjectsFolder = Platform::ToUtf16(std::string(VZ_GAME_DIR) + "/Sys/Objects");
        SpeedTreeEngineParams xParams;
        xParams.pxVertexStream = &xStream;
        bReady = xEngine.Initialise(xParams) == 1;
    }
    ~TreeStand() { xEngine.Shutdown(); }
    SpeedTreeVertexStreamV1 xStream;
    Zorvik2SpeedTreeEngine xEngine;
    bool bReady = false;
};

class EditorFrames : public UITest::UIFixture {
protected:
    void SetUp() override
    {
        UIFixture::Options xOptions;
        xOptions.gameLook = true;
        SetUpUI(xOptions);
        if (real == nullptr) GTEST_SKIP() << "no headless device";
        // Both shipped tables: the editor's rows and the game's (hole numbers, range names).
        m_xTexts.Register();
        textures.Initialise(Platform::ToUtf16(std::string(VZ_GAME_DIR) + "/Textures").c_str());
        CreateEntityDestroyCallbacks();
        // The lines' control-point sprite, as the program sets it up.
        VZ_InteractiveLine::Initialise(textures.GetFromArchive(
            Platform::ToUtf16(std::string(VZ_GAME_DIR) + "/Sys/UI.QXV").c_str(), u"HEIGHTVERTEX.PNG", 0));
        m_xTemplates.Initialise(&m_xDefaultTemplate,
                                Platform::ToUtf16(std::string(VZ_GAME_DIR) + "/Templates/Golf").c_str());
        const std::u16string sCourse = Platform::ToUtf16(VZ_SAMPLE_COURSE);
        ASSERT_EQ(m_xCourse.LoadFile(sCourse.c_str(), COURSE_KIND_EDITOR, false), CourseLoadResult::Ok);
        m_pxCamera = std::make_unique<VZ_GolfCam>(nullptr, VZ_Vector3(0, 600, 0));
        VZ_EditorContext x;
        x.m_pxCourse = &m_xCourse;
        x.m_pxEditorRegistry = &m_xEditorRegistry;
        x.m_pxCamera = m_pxCamera.get();
        m_xEditor.SetContext(x);
        m_xMachine.SetPendingState(&m_xEditor);
        m_xMachine.Update(0.02f);
        // Over the whole course, looking straight down.
        VZ_AABB xBox;
        m_xCourse.GetBoundary()->GetPointBounds(xBox);
        m_vCentre = (xBox.m_vMin + xBox.m_vMax) * 0.5f;
        const float fExtent = std::max(xBox.m_vMax.x - xBox.m_vMin.x, xBox.m_vMax.z - xBox.m_vMin.z);
        LookDown(m_vCentre.x, m_vCentre.z, fExtent * 0.75f);
    }
    void TearDown() override
    {
        if (real != nullptr) {
            m_xMachine.ExitTopState();
            m_xStack.ClearAll();
            VZ_CreateStateSurface& xSurface = m_xEditor.GetSurface();
            if (xSurface.GetGizmo()) xSurface.ReleaseGizmoFor(xSurface.GetGizmo()->GetTarget());
            xSurface.ClearGroup();
            xSurface.ClearSelection();
            m_xCourse.Reset();
            m_xEditorRegistry.DeleteAll();
            m_xObjects.reset();
            m_xTrees.reset();
            m_pxCamera.reset();
            DestroyInteractiveLineStatics();
            FreeEntityDestroyCallbacks();
        }
        UIFixture::TearDown();
    }
    // A test's objects folder, released in TearDown once the course is reset (its placed objects
    // hold the folder's models) and before the textures go (the models hold textures).
    PlacingTest::ObjectsFolder& Objects(const char* pszTag) { return m_xObjects.emplace(pszTag); }
    // The tree engine for a test that plants trees on the course, shut down in TearDown once the
    // course is reset (its trees hold the engine's models), as the program's shutdown orders them.
    TreeStand& Trees() { return m_xTrees.emplace(); }
    void LookDown(float x, float z, float fHeight)
    {
        m_pxCamera->SetPosition(VZ_Vector3(x, fHeight, z));
        m_pxCamera->m_fPitch = -1.5707964f;
        m_pxCamera->m_fYaw = m_pxCamera->m_fRoll = 0.0f;
        m_pxCamera->UpdateView();
    }
    // A copy of the sample course (in a new test folder, under the name) loaded into the editor,
    // which F5 saves; synthetic input and the host running modal dialogs.
    void StartOnCopy(const char* pszFolder, const char16_t* szName, IVZ_UI_Host& xHost);
    bool RenderFrame(DWORD dwClear = 0xFF2E5A3Cu)
    {
        ClearDevice(D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, dwClear, 1.0f, 0);
        if (FAILED(real->BeginScene())) return false;
        m_xMachine.Render();
        GetUIManager().Draw();
        VZ_Rendering::FlushQuads();
        real->EndScene();
        return true;
    }
    std::string Draw(const char* pszName, DWORD dwClear = 0xFF2E5A3Cu)
    {
        if (!RenderFrame(dwClear)) return {};
        const std::string sPath = TestSupport::FramesFolder() + "/" + pszName;
        IDirect3DSurface9* pxBack = nullptr;
        if (FAILED(real->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &pxBack))) return {};
        const HRESULT hr =
            D3DXSaveSurfaceToFileW(Platform::ToUtf16(sPath).c_str(), D3DXIFF_PNG, pxBack, nullptr, nullptr);
        pxBack->Release();
        return FAILED(hr) ? std::string() : sPath;
    }

    VZ_UndoStack m_xStack;
    VZ_EntityRegistry m_xEditorRegistry{0};
    VZ_GolfTemplate m_xDefaultTemplate;
    VZ_GolfTemplateLibrary m_xTemplates;
    std::optional<PlacingTest::ObjectsFolder> m_xObjects;
    std::optional<TreeStand> m_xTrees;
    VZ_Course2 m_xCourse;
    std::unique_ptr<VZ_GolfCam> m_pxCamera;
    VZ_GameStateCreate m_xEditor;
    BaseGameStateMachine m_xMachine;
    VZ_Vector3 m_vCentre;
    HoleTest::ShippedTexts m_xTexts;
};

TEST_F(EditorFrames, SurfaceModeWithMenuBarStrokeAndGizmo)
{
    VZ_CreateStateSurface& xSurface = m_xEditor.GetSurface();
    // A stroke being drawn near the course's middle.
    xSurface.BeginStroke();
    for (int i = 0; i <= 24; ++i) {
        const float a = i * 0.22f;
        xSurface.GetStroke()->AddStrokePoint(m_vCentre + VZ_Vector3(std::cos(a) * 120.0f, 0, std::sin(a) * 80.0f), 0, 0,
                                             1);
    }
    // A camera fly-by path with the gizmo on one of its points.
    const VZ_Vector3 a[4] = {m_vCentre + VZ_Vector3(-300, 0, -200), m_vCentre + VZ_Vector3(-150, 0, -260),
                             m_vCentre + VZ_Vector3(0, 0, -220), m_vCentre + VZ_Vector3(150, 0, -280)};
    auto* pxPath =
        new VZ_Hybrid(m_xCourse.GetRegistry(), a, 4,
                      VZ_CreateStateSurfaceHeight::LineSettingsFor(VZ_CreateStateSurfaceHeight::LINE_FLY_BY, 0));
    m_xCourse.AddEntity(pxPath);
    xSurface.AddToGroup(pxPath->GetFirstControlPoint()->m_pxNext, 1);
    ASSERT_NE(xSurface.GetGizmo(), nullptr);
    xSurface.GetGizmo()->SetViewPoint(m_pxCamera->GetPosition());
    // The File menu open.
    if (VZ_UI_MenuItem* pxFile = m_xEditor.FindRow(EditorCmd::File)) pxFile->submenu->SetVisible(true);
    const std::string sPath = Draw("editor_surface.png");
    EXPECT_FALSE(sPath.empty());
    RecordProperty("png", sPath);

    // Close up, from the side: the gizmo on the fly-by point and the path's control points.
    const VZ_Vector3 vPoint = pxPath->GetFirstControlPoint()->m_pxNext->GetPosition();
    m_pxCamera->SetPosition(vPoint + VZ_Vector3(0, 9, -12));
    m_pxCamera->m_fPitch = -0.6f;
    m_pxCamera->m_fYaw = m_pxCamera->m_fRoll = 0.0f;
    m_pxCamera->UpdateView();
    xSurface.GetGizmo()->SetViewPoint(m_pxCamera->GetPosition());
    EXPECT_FALSE(Draw("editor_gizmo.png").empty());
}

// Every hole's number and guide line over the sample course from above, the View menu open on
// its "Hole Numbers" tick; unticked, the lines are gone.
TEST_F(EditorFrames, HoleNumbersAndGuideLinesOverTheCourse)
{
    ASSERT_FALSE(m_xCourse.GetHoles().empty());
    const VZ_Hole* pxHole = m_xCourse.GetHoles().front().get();
    const VZ_Hybrid* pxGuide = pxHole->GetGuideLine();
    ASSERT_NE(pxGuide, nullptr);
    VZ_Vector3 vOnLine;
    ASSERT_TRUE(m_pxCamera->WorldToScreen(pxGuide->PointAtDistance(pxGuide->GetLength() * 0.3f), &vOnLine));
    // Pixels near that point of the line with its translucent orange over the ground.
    const auto OrangeNear = [&](const std::vector<DWORD>& xScreen) {
        return CountNear(xScreen, vOnLine, [](int r, int g, int b) { return r > g + 40 && r > b + 80; });
    };
    ASSERT_NE(m_xEditor.m_uFlags & EDITOR_HOLE_NUMBERS, 0u);
    if (VZ_UI_MenuItem* pxView = m_xEditor.FindRow(EditorCmd::View)) pxView->submenu->SetVisible(true);
    EXPECT_FALSE(Draw("editor_hole_numbers.png").empty());
    EXPECT_GT(OrangeNear(RenderTest::ReadBackBuffer(real)), 0);
    auto* pxTick = dynamic_cast<VZ_UI_MenuItem_Toggle*>(m_xEditor.FindRow(EditorCmd::HoleNumbers));
    ASSERT_NE(pxTick, nullptr);
    pxTick->Toggle();
    ClearDevice(D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF2E5A3Cu, 1.0f, 0);
    ASSERT_EQ(real->BeginScene(), D3D_OK);
    m_xMachine.Render();
    real->EndScene();
    EXPECT_EQ(OrangeNear(RenderTest::ReadBackBuffer(real)), 0);
    pxTick->Toggle();
}

// The grid at 10 m over the plan and a tape measurement across the course with its length at
// the middle, dragged with the synthetic mouse.
TEST_F(EditorFrames, GridAndTapeMeasureOverThePlan)
{
    SendSyntheticFocus(true);
    ASSERT_TRUE(InitialiseInput(nullptr, 0));
    VZ_CreateStateSurface& xSurface = m_xEditor.GetSurface();
    xSurface.GetGrid().m_iEnabled = 1;
    xSurface.GetGrid().Build(10.0f, &m_xCourse);
    LookDown(m_vCentre.x, m_vCentre.z, 380.0f);
    m_xEditor.m_uFlags |= EDITOR_TAPE_MEASURE;
    m_xEditor.VOnMenuCommand(EditorCmd::TapeMeasure);
    const EditorTest::SyntheticUser xUser{[this] { EditorTest::RunFrame(m_xMachine); }};
    xUser.Move(260, 520);
    xUser.Button(0, true, 260, 520);
    for (int i = 1; i <= 6; ++i) xUser.Move(260 + i * 80, 520 - i * 45);
    xUser.Button(0, false, 740, 250);
    ASSERT_NE(xSurface.GetTape().GetLine(), nullptr);
    EXPECT_GT(xSurface.GetTape().GetLength(), 50.0f);
    EXPECT_FALSE(Draw("editor_grid_tape.png").empty());
    // The grid's dialog over it: the "Enabled" tick, the spacing's unit and the spacing.
    VZ_UI_NumberRequesterDesc xDesc;
    xDesc.titleId = EditorCmd::Grid;
    xDesc.value = xSurface.GetGrid().GetDisplaySpacing();
    xDesc.minimum = 1.0f;
    xDesc.maximum = 100.0f;
    VZ_UI_GridDlg xDialog(xDesc, xSurface.GetGrid());
    GetUIManager().Push(&xDialog);
    EXPECT_FALSE(Draw("editor_grid_dialog.png").empty());
    GetUIManager().Remove(&xDialog);
    xSurface.GetTape().Stop();
    ShutdownInput();
}

// The tape measure changes nothing, so it measures a course whose editing is locked too.
TEST_F(EditorFrames, TapeMeasuresALockedCourse)
{
    SendSyntheticFocus(true);
    ASSERT_TRUE(InitialiseInput(nullptr, 0));
    VZ_CreateStateSurface& xSurface = m_xEditor.GetSurface();
    LookDown(m_vCentre.x, m_vCentre.z, 380.0f);
    VZ_Course2::SetEditingAllowed(false);
    m_xEditor.m_uFlags |= EDITOR_TAPE_MEASURE;
    m_xEditor.VOnMenuCommand(EditorCmd::TapeMeasure);
    const EditorTest::SyntheticUser xUser{[this] { EditorTest::RunFrame(m_xMachine); }};
    xUser.Move(300, 500);
    xUser.Button(0, true, 300, 500);
    for (int i = 1; i <= 4; ++i) xUser.Move(300 + i * 80, 500 - i * 40);
    xUser.Button(0, false, 620, 340);
    ASSERT_NE(xSurface.GetTape().GetLine(), nullptr) << "the locked course was measured";
    EXPECT_GT(xSurface.GetTape().GetLength(), 20.0f);
    xSurface.GetTape().Stop();
    VZ_Course2::SetEditingAllowed(true);
    ShutdownInput();
}

// The blueprint laid over the sample course's plan from its dialog, faded, under the course's
// areas; the dialog over it with the picture's preview, then the plan alone.
TEST_F(EditorFrames, BlueprintLaidOverThePlanFromItsDialog)
{
    const std::u16string sFolder = RenderTest::MakeTestFolder("blueprint_frames");
    // The game's painted plan.
    std::filesystem::copy_file(std::string(VZ_GAME_DIR) + "/Textures/Course Plan.PNG",
                               Platform::ToUtf8(sFolder) + "/Routing.png");
    textures.Initialise(sFolder.c_str());
    VZ_AABB xBox;
    m_xCourse.GetBoundary()->GetPointBounds(xBox);
    VZ_BluePrint& xLive = VZ_BluePrint::Global();
    {
        VZ_UI_BlueprintDlg xDialog(xLive, xBox, sFolder);
        GetUIManager().Push(&xDialog);
        xDialog.SetTexture(u"Routing.png");
        xDialog.m_iEnabled = 1;
        xDialog.m_axSliders[VZ_UI_BlueprintDlg::kOffsetX].value = m_vCentre.x;
        xDialog.m_axSliders[VZ_UI_BlueprintDlg::kOffsetZ].value = m_vCentre.z;
        xDialog.m_axSliders[VZ_UI_BlueprintDlg::kDimensionX].value = xBox.m_vMax.x - xBox.m_vMin.x;
        xDialog.m_axSliders[VZ_UI_BlueprintDlg::kRotation].value = 8.0f;
        xDialog.m_axSliders[VZ_UI_BlueprintDlg::kTransparency].value = 40.0f;
        xDialog.ApplyControls();
        EXPECT_EQ(xLive.m_xSettings.fDepth, xLive.m_xSettings.fWidth / 2.0f);
        EXPECT_FALSE(Draw("editor_blueprint_dialog.png").empty());
        xDialog.VOnOk();
        GetUIManager().Remove(&xDialog);
    }
    BluePrintToRecord(xLive.m_xSettings, m_xCourse.m_xBluePrint);
    EXPECT_FALSE(Draw("editor_blueprint.png").empty());
    EXPECT_EQ(std::u16string(m_xCourse.m_xBluePrint.acImage), u"Routing.png");
    // Saved and read again, the course gives the blueprint back.
    const BluePrintPayload xSaved = m_xCourse.m_xBluePrint;
    ASSERT_TRUE(m_xCourse.SaveEditorFile((sFolder + u"/Traced.VJ2").c_str()));
    m_xCourse.m_xBluePrint = VZ_BluePrintSaveData::Defaults();
    ASSERT_EQ(m_xCourse.LoadFile((sFolder + u"/Traced.VJ2").c_str(), COURSE_KIND_EDITOR, false), CourseLoadResult::Ok);
    EXPECT_EQ(std::memcmp(&m_xCourse.m_xBluePrint, &xSaved, sizeof xSaved), 0);
    VZ_BluePrintSettings xBack;
    BluePrintFromRecord(m_xCourse.m_xBluePrint, xBack);
    EXPECT_EQ(xBack.iEnabled, 1);
    EXPECT_FLOAT_EQ(xBack.fTransparency, 0.4f);
    xLive.m_xSettings = VZ_BluePrintSettings{};
    xLive.Release();
    textures.Initialise(Platform::ToUtf16(std::string(VZ_GAME_DIR) + "/Textures").c_str());
}

// "Create Base Texture" on the sample course: a 2048 x 2048 bitmap of the course from above which,
// chosen as the overlay and seen from straight above the course's box, shows each place's own
// colour there (not mirrored, not shifted); then the overlay faded under the areas, and the dialog.
TEST_F(EditorFrames, CourseOverlayFromItsOwnTopView)
{
    const std::u16string sFolder = RenderTest::MakeTestFolder("overlay_frames");
    textures.Initialise(sFolder.c_str());
    m_xCourse.m_xSettings.m_xData.fPlay11664 = 1.0f;
    VZ_UI_CourseOverlayDlg xDialog(m_xCourse, sFolder);
    ASSERT_TRUE(xDialog.CreateBaseTexture(sFolder + u"/Base.png"));
    D3DXIMAGE_INFO xInfo{};
    ASSERT_EQ(D3DXGetImageInfoFromFileW((sFolder + u"/Base.BMP").c_str(), &xInfo), D3D_OK);
    EXPECT_EQ(xInfo.Width, 2048u);
    EXPECT_EQ(xInfo.Height, 2048u);
    EXPECT_EQ(xInfo.ImageFileFormat, D3DXIFF_BMP);
    xDialog.SetPicture(u"Base.BMP");
    IDirect3DTexture9* pxPicture = nullptr;
    ASSERT_EQ(D3DXCreateTextureFromFileExW(real, (sFolder + u"/Base.BMP").c_str(), D3DX_DEFAULT_NONPOW2,
                                           D3DX_DEFAULT_NONPOW2, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED,
                                           D3DX_FILTER_NONE, D3DX_FILTER_NONE, 0, nullptr, nullptr, &pxPicture),
              D3D_OK);
    D3DLOCKED_RECT xLocked;
    ASSERT_EQ(pxPicture->LockRect(0, &xLocked, nullptr, D3DLOCK_READONLY), D3D_OK);
    auto Picture = [&](float u, float v) {
        const int x = std::min(2047, static_cast<int>(u * 2048)), y = std::min(2047, static_cast<int>(v * 2048));
        return reinterpret_cast<const DWORD*>(static_cast<const BYTE*>(xLocked.pBits) + y * xLocked.Pitch)[x];
    };

    // The overlay alone, the view exactly the course's box.
    VZ_EditorCourseOverlay& xOverlay = m_xEditor.GetSurface().GetCourseOverlay();
    m_xCourse.UpdateWorldBounds();
    const VZ_AABB b = m_xCourse.GetBounds();
    const D3DXVECTOR3 vAt((b.m_vMin.x + b.m_vMax.x) * 0.5f, 0.0f, (b.m_vMin.z + b.m_vMax.z) * 0.5f);
    const D3DXVECTOR3 vEye(vAt.x, 1000.0f, vAt.z), vUp(0.0f, 0.0f, 1.0f);
    D3DXMATRIX xView, xProjection;
    D3DXMatrixLookAtLH(&xView, &vEye, &vAt, &vUp);
    D3DXMatrixOrthoLH(&xProjection, b.m_vMax.x - b.m_vMin.x, b.m_vMax.z - b.m_vMin.z, 1.0f, 5000.0f);
    VZ_Rendering::SetTransform(D3DTS_VIEW, &xView);
    VZ_Rendering::SetTransform(D3DTS_PROJECTION, &xProjection);
    ClearDevice(D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFFFF00FFu, 1.0f, 0);
    ASSERT_EQ(real->BeginScene(), D3D_OK);
    xOverlay.Draw(&m_xCourse);
    real->EndScene();
    ASSERT_NE(xOverlay.GetTexture(), nullptr);
    const std::vector<DWORD> xScreen = RenderTest::ReadBackBuffer(real);
    int iSame = 0, iDiffer = 0;
    for (int j = 1; j < 12; ++j)
        for (int i = 1; i < 12; ++i) {
            const float u = i / 12.0f, v = j / 12.0f;
            const DWORD a = xScreen[static_cast<size_t>(v * 768) * 1024 + static_cast<size_t>(u * 1024)],
                        c = Picture(u, v);
            int iFar = 0;
            for (int k = 0; k < 24; k += 8)
                iFar = std::max(iFar, std::abs(static_cast<int>((a >> k) & 0xff) - static_cast<int>((c >> k) & 0xff)));
            (iFar <= 24 ? iSame : iDiffer)++;
        }
    pxPicture->UnlockRect(0);
    pxPicture->Release();
    EXPECT_GE(iSame, 115) << iDiffer;  // of 121; a few may sit on an edge

    // Faded under the areas, seen from the editor's camera; the dialog over it.
    xDialog.m_xBlend.value = 70.0f;
    xDialog.VOnOk();
    m_xEditor.m_uFlags |= EDITOR_COURSE_OVERLAY;
    EXPECT_FALSE(Draw("editor_course_overlay.png").empty());
    GetUIManager().Push(&xDialog);
    EXPECT_FALSE(Draw("editor_course_overlay_dialog.png").empty());
    GetUIManager().Remove(&xDialog);
    m_xEditor.m_uFlags &= ~static_cast<uint32_t>(EDITOR_COURSE_OVERLAY);
    xOverlay.Release();
    textures.Initialise(Platform::ToUtf16(std::string(VZ_GAME_DIR) + "/Textures").c_str());
}

// The DXF window from the Tools row: a routing drawing opened fills both lists; its fairway layer
// becomes "Fairway" areas, its ground mesh gives the terrain its heights; the overlay follows the
// X slider and is drawn only while the window is open; Clear resets scale and position only.
TEST_F(EditorFrames, DrawingImportWindowMakesAreasAndHeights)
{
    const std::u16string sFolder = RenderTest::MakeTestFolder("dxf_window");
    DXFTest::SampleRouting xRouting;
    xRouting.holes = 3;
    xRouting.groundCells = 24;
    xRouting.size = 600.0;
    xRouting.spotHeights = 20;
    const std::string sText = DXFTest::WriteSampleRouting(xRouting);
    const std::u16string sPath = sFolder + u"/Routing.dxf";
    std::ofstream(Platform::ToUtf8(sPath), std::ios::binary) << sText;

    m_xEditor.VOnMenuCommand(EditorCmd::Dxf);
    VZ_UI_DXF* pxWindow = m_xEditor.GetSurface().GetDxfTool().GetWindow();
    ASSERT_NE(pxWindow, nullptr);
    // The scale slider's label reads the editor's text.
    std::vector<std::u16string> asLabels;
    for (size_t i = 0; i < pxWindow->GetChildCount(); ++i)
        if (const auto* pxText = dynamic_cast<const VZ_UI_StaticText*>(pxWindow->GetChild(i))) {
            asLabels.emplace_back(pxText->GetText());
            // The slider captions all have the one narrow label box.
            if (asLabels.back() == u"Closed" || asLabels.back() == u"CP distance") {
                EXPECT_NEAR(pxText->w, 0.06f * UI::ScreenWidth(), 0.01f) << Platform::ToUtf8(asLabels.back());
            }
        }
    EXPECT_EQ(std::count(asLabels.begin(), asLabels.end(), u"Scale"), 1);
    EXPECT_FALSE(pxWindow->GetClearButton()->IsEnabled());
    // The progress box of each frame the import and the height import draw, with the width of
    // the ground's leaf under the drawing at that moment. The editor's own update stands still
    // in those frames: the import changes the course between them.
    struct ProgressHost : IVZ_UI_Host {
        VZ_QTNode* pxTerrain = nullptr;
        std::vector<std::u16string> asShown;
        std::vector<float> afLeafWidth;
        int iGameFrames = 0;
        void VRunFrame() override
        {
            if (!GetUIManager().IsInModal()) ++iGameFrames;
            const auto* pxBox = dynamic_cast<const VZ_UI_MessageBox*>(GetUIManager().GetTopDialog());
            asShown.push_back(pxBox ? std::u16string(pxBox->GetTitle()) + u"|" + pxBox->GetText() : u"");
            const VZ_QTNode* pxLeaf = pxTerrain->FindLeaf(20.0f, 0.0f);
            afLeafWidth.push_back(pxLeaf ? pxLeaf->GetWidth() : 0.0f);
        }
    } xProgress;
    xProgress.pxTerrain = m_xCourse.GetTerrain();
    SetUIHost(&xProgress);
    ASSERT_TRUE(pxWindow->Open(sPath.c_str()));
    SetUIHost(nullptr);
    EXPECT_EQ(xProgress.asShown,
              (std::vector<std::u16string>{u"Loading|Import DXF", u"Loading|Reading Classes", u"Loading|Reading Tables",
                                           u"Loading|Reading Blocks", u"Loading|Reading Entities"}));
    EXPECT_EQ(xProgress.iGameFrames, 0);
    EXPECT_TRUE(GetUIManager().GetModalStack().empty());
    EXPECT_TRUE(pxWindow->GetClearButton()->IsEnabled());
    ASSERT_NE(pxWindow->GetShapes()->FindRow(u"FAIRWAYS"), nullptr);
    ASSERT_NE(pxWindow->GetMeshes()->FindRow(u"GROUND"), nullptr);
    EXPECT_EQ(pxWindow->GetShapes()->FindRow(u"GROUND"), nullptr);

    // The fairways as "Fairway" areas, one a hole.
    pxWindow->ChooseShape(pxWindow->GetShapes()->FindRow(u"FAIRWAYS"));
    EXPECT_TRUE(pxWindow->GetTemplateButton()->IsEnabled());
    EXPECT_FALSE(pxWindow->GetImportButton()->IsEnabled());
    VZ_GolfTemplate* pxFairway = m_xTemplates.FindOrLoad(u"Fairway");
    ASSERT_NE(pxFairway, nullptr);
    const size_t uBefore = m_xCourse.GetLines().size();
    EXPECT_EQ(pxWindow->MakeLines(pxFairway), xRouting.holes);
    ASSERT_EQ(m_xCourse.GetLines().size(), uBefore + xRouting.holes);
    EXPECT_EQ(m_xCourse.GetLines().back()->GetTemplate(), pxFairway);

    // The ground's heights at sample points, the drawing moved 20 m along x.
    pxWindow->m_axSliders[VZ_UI_DXF::kOffsetX].value = 20.0f;
    pxWindow->VUpdate();
    pxWindow->ChooseMesh(pxWindow->GetMeshes()->FindRow(u"GROUND"));
    EXPECT_FALSE(pxWindow->GetTemplateButton()->IsEnabled());
    xProgress.asShown.clear();
    SetUIHost(&xProgress);
    ASSERT_TRUE(pxWindow->ImportMesh());
    SetUIHost(nullptr);
    // One box: the quadtree text while the ground is refined, the height text once it is.
    EXPECT_EQ(xProgress.asShown,
              (std::vector<std::u16string>{u"Import DXF|Creating Quad Tree", u"Import DXF|Calculating Height"}));
    ASSERT_EQ(xProgress.afLeafWidth.size(), 7u);
    EXPECT_LT(xProgress.afLeafWidth[6], xProgress.afLeafWidth[5]);
    EXPECT_EQ(xProgress.iGameFrames, 0);
    EXPECT_TRUE(GetUIManager().GetModalStack().empty());
    VZ_DXF_Document* pxDrawing = GetCurrentDXFDocument();
    const VZ_DXF_Layer* pxGround = pxDrawing->GetLayer(pxWindow->GetSelectedLayer());
    std::unique_ptr<VZ_DXF_FaceMesh> pxMesh = pxDrawing->BuildFaceMesh(*pxGround);
    pxMesh->BuildQuadTree();
    int iChecked = 0;
    for (const float fx : {-150.0f, -40.0f, 35.0f, 120.0f})
        for (const float fz : {-120.0f, 10.0f, 90.0f}) {
            float fHeight = 0.0f;
            if (!pxMesh->FindHeight(fx, fz, fHeight)) continue;
            EXPECT_NEAR(m_xCourse.GetTerrain()->GetHeight(fx + 20.0f, fz), fHeight, 0.25f) << fx << " " << fz;
            ++iChecked;
        }
    EXPECT_GE(iChecked, 8);
    EXPECT_FALSE(Draw("editor_dxf_window.png").empty());

    // Clear: scale, X and Z back; the closing distance and point spacing kept.
    pxWindow->m_axSliders[VZ_UI_DXF::kClosing].value = 3.0f;
    pxWindow->m_axSliders[VZ_UI_DXF::kScale].value = 2.0f;
    pxWindow->Clear(false);
    EXPECT_EQ(GetCurrentDXFDocument(), nullptr);
    EXPECT_EQ(pxWindow->m_axSliders[VZ_UI_DXF::kScale].value, 1.0f);
    EXPECT_EQ(pxWindow->m_axSliders[VZ_UI_DXF::kOffsetX].value, 0.0f);
    EXPECT_EQ(pxWindow->m_axSliders[VZ_UI_DXF::kClosing].value, 3.0f);
    EXPECT_FALSE(pxWindow->GetClearButton()->IsEnabled());
    EXPECT_EQ(pxWindow->GetShapes()->GetRowCount(), 0u);
    m_xEditor.VOnMenuCommand(EditorCmd::Dxf);
    EXPECT_EQ(m_xEditor.GetSurface().GetDxfTool().GetWindow(), nullptr);
}

// One scripted input step each frame a modal dialog runs, as the window's message pump would
// deliver it; the input update and the interface as the program runs them.
class ScriptHost : public IVZ_UI_Host {
public:
    static void InputFrame()
    {
        UpdateInputIdleTimers();
        OnMouseMove(GetMouse().GetX(), GetMouse().GetY());
        GetMouse().SetInterfaceHoldsMouse(false);
        GetUIManager().VUpdate();
    }
    // A step meant for a dialog that is no longer up (a double click already answered it) is
    // passed over.
    void VPumpMessages() override
    {
        while (!m_xSteps.empty()) {
            Step xStep = std::move(m_xSteps.front());
            m_xSteps.pop_front();
            if (xStep.fnApplies && !xStep.fnApplies()) continue;
            xStep.fnRun();
            return;
        }
    }
    void VRunInputUpdate() override { InputFrame(); }
    // Out of steps with a dialog still open: the script failed; end rather than hang.
    bool VIsEnding() override { return m_xSteps.empty() && ++m_iIdle > 4; }
    void Then(std::function<bool()> fnApplies, std::function<void()> fnRun)
    {
        m_iIdle = 0;
        m_xSteps.push_back({std::move(fnApplies), std::move(fnRun)});
    }
    bool Done() const { return m_xSteps.empty(); }
    void Clear() { m_xSteps.clear(); }

private:
    struct Step {
        std::function<bool()> fnApplies;
        std::function<void()> fnRun;
    };
    std::deque<Step> m_xSteps;
    int m_iIdle = 0;
};

VZ_Course2* g_pxSavedCourse = nullptr;
std::u16string g_sSavePath;
// The save's random mark seeded alike each time, so saves of one course compare.
bool SaveEdited()
{
    VZ_Course2::SeedMark(7);
    return g_pxSavedCourse && g_pxSavedCourse->SaveEditorFile(g_sSavePath.c_str());
}

void EditorFrames::StartOnCopy(const char* pszFolder, const char16_t* szName, IVZ_UI_Host& xHost)
{
    m_xMachine.ExitTopState();
    g_sSavePath = RenderTest::MakeTestFolder(pszFolder) + szName;
    std::filesystem::copy_file(std::filesystem::path(Platform::ToUtf16(VZ_SAMPLE_COURSE)),
                               std::filesystem::path(g_sSavePath));
    ASSERT_EQ(m_xCourse.LoadFile(g_sSavePath.c_str(), COURSE_KIND_EDITOR, false), CourseLoadResult::Ok);
    g_pxSavedCourse = &m_xCourse;
    VZ_EditorHooks xHooks;
    xHooks.pfnEditorSave = &SaveEdited;
    m_xEditor.SetHooks(xHooks);
    SendSyntheticFocus(true);
    ASSERT_TRUE(InitialiseInput(nullptr, 0));
    SetUIHost(&xHost);
}

std::vector<char> ReadAll(const std::u16string& sPath)
{
    std::ifstream xIn(std::filesystem::path(sPath), std::ios::binary);
    return std::vector<char>(std::istreambuf_iterator<char>(xIn), std::istreambuf_iterator<char>());
}

// What a save renews: the identifiers it generates (a time, a serial and a GUID, 28 bytes), the
// course's in the header record and one near the file's end, behind the sections the run's edits
// change. Found as the bytes two saves of an unchanged course differ in, each widened to the
// identifier around it; kept as offsets from the start in the header, from the end elsewhere.
struct RenewedBytes {
    static constexpr size_t kHeader = 48, kIdentifier = 28;
    std::vector<size_t> m_xFromEnd;
    RenewedBytes(const std::vector<char>& a, const std::vector<char>& b)
    {
        for (size_t i = kHeader; i < std::min(a.size(), b.size()); ++i)
            if (a[i] != b[i]) m_xFromEnd.push_back(a.size() - i);
    }
    bool Covers(size_t i, size_t uSize) const
    {
        if (i < kHeader) return true;
        for (size_t d : m_xFromEnd)
            if (uSize - i + kIdentifier > d && uSize - i < d + kIdentifier) return true;
        return false;
    }
    // The same length, and the same bytes apart from what each save renews.
    ::testing::AssertionResult Same(const std::vector<char>& a, const std::vector<char>& b) const
    {
        if (a.size() != b.size()) return ::testing::AssertionFailure() << "sizes " << a.size() << " and " << b.size();
        for (size_t i = 0; i < a.size(); ++i)
            if (a[i] != b[i] && !Covers(i, a.size()))
                return ::testing::AssertionFailure() << "byte " << i << " differs";
        return ::testing::AssertionSuccess();
    }
};

bool LoadObjectsEffect(const char* pszFolder);

// An editing run on a copy of the sample course driven only by synthetic keys and mouse: a
// stroke becomes a closed shape chosen in the requester, the shape is dragged, undone, redone,
// deleted from its popup and brought back; an open shape of width 6; a cart path undone in one
// step and redone; the Height mode from the menu bar with the red and yellow splines; F5 saves.
// Undoing everything saves the file as it was before the edits, redoing everything as edited.
TEST_F(EditorFrames, ScriptedEditingRunSavesWhatWasDrawn)
{
    // The copy, loaded into the editor.
    ScriptHost xHost;
    StartOnCopy("editor_run", u"/Run Links.VJ2", xHost);
    if (HasFatalFailure()) return;
    // The effects the Height mode draws its ground through.
    ASSERT_TRUE(LoadObjectsEffect("editor_run_effects"));
    m_xMachine.SetPendingState(&m_xEditor);
    m_xMachine.Update(0.02f);
    // The program has no height layer here: the editor makes its own over the course's terrain.
    VZ_HeightLayer* pxLayer = VZ_HeightLayer::GetGlobal();
    ASSERT_NE(pxLayer, nullptr);

    auto UIFrame = [&]() {
        ScriptHost::InputFrame();
        m_xMachine.Update(0.02f);
    };
    const EditorTest::SyntheticUser xUser{UIFrame};
    auto Move = [&](int x, int y) { xUser.Move(x, y); };
    auto Button = [&](int iButton, bool bDown, int x, int y) { xUser.Button(iButton, bDown, x, y); };
    auto Click = [&](int iButton, int x, int y) { xUser.Click(iButton, x, y); };
    auto Tap = [&](BYTE key) { xUser.Tap(key); };
    auto Chord = [&](BYTE key) { xUser.Chord(key); };
    auto ClickItem = [&](const VZ_UI_MenuItem* pxItem) {
        ASSERT_TRUE(pxItem && pxItem->IsVisible());
        Click(0, static_cast<int>(pxItem->x + pxItem->w * 0.5f), static_cast<int>(pxItem->y + pxItem->h * 0.5f));
    };
    // "Layers" on the menu bar, then the row of the mode.
    auto ChooseMode = [&](int iCommand) {
        ClickItem(m_xEditor.FindRow(EditorCmd::Layers));
        ClickItem(m_xEditor.FindRow(iCommand));
    };
    // The requester's row of that text, double-clicked, inside the modal loop.
    auto ChooseKind = [&](const std::u16string& sText) {
        auto pPos = std::make_shared<std::pair<int, int>>(-1, -1);
        auto KindsUp = [] { return dynamic_cast<VZ_UI_ListBoxDlg*>(GetUIManager().GetTopDialog()) != nullptr; };
        xHost.Then(nullptr, [pPos, sText] {
            auto* pxDialog = dynamic_cast<VZ_UI_ListBoxDlg*>(GetUIManager().GetTopDialog());
            ASSERT_NE(pxDialog, nullptr) << "the spline type requester is up";
            VZ_UI_ListBox* pxList = pxDialog->GetList();
            for (size_t i = 0; i < pxList->GetRowCount(); ++i) {
                VZ_UI_ListBoxElement* pxRow = pxList->GetRow(i);
                if (std::u16string(pxRow->GetText()) != sText) continue;
                pPos->first = static_cast<int>(pxList->x + pxList->w * 0.3f);
                pPos->second = static_cast<int>(pxList->y + pxList->MarginY() +
                                                (static_cast<float>(i) + 0.5f) * pxRow->VGetHeight());
            }
            ASSERT_GE(pPos->first, 0) << "a row reads that";
            SendSyntheticMouseMotion(pPos->first, pPos->second, 0, 0);
        });
        for (bool bDown : {true, false, true, false})
            xHost.Then(KindsUp, [pPos, bDown] { SendSyntheticMouseButton(0, bDown, pPos->first, pPos->second); });
    };
    // The number requester's forward arrow clicked that many times (one step each), then OK.
    auto AnswerNumber = [&](int iStepsUp) {
        auto WidthUp = [] { return dynamic_cast<VZ_UI_NumberRequester*>(GetUIManager().GetTopDialog()) != nullptr; };
        auto Top = [] { return static_cast<VZ_UI_NumberRequester*>(GetUIManager().GetTopDialog()); };
        auto pPos = std::make_shared<std::pair<int, int>>(-1, -1);
        xHost.Then(WidthUp, [pPos, Top] {
            float r[4];
            Top()->GetSlider()->GetForwardArrowRect(r);
            *pPos = {static_cast<int>(r[0] + r[2] * 0.5f), static_cast<int>(r[1] + r[3] * 0.5f)};
            SendSyntheticMouseMotion(pPos->first, pPos->second, 0, 0);
        });
        for (int i = 0; i < iStepsUp; ++i)
            for (bool bDown : {true, false})
                xHost.Then(WidthUp, [pPos, bDown] { SendSyntheticMouseButton(0, bDown, pPos->first, pPos->second); });
        xHost.Then(WidthUp, [pPos, Top] {
            const VZ_UI_Button* pxOk = Top()->GetOkButton();
            *pPos = {static_cast<int>(pxOk->x + pxOk->w * 0.5f), static_cast<int>(pxOk->y + pxOk->h * 0.5f)};
            SendSyntheticMouseMotion(pPos->first, pPos->second, 0, 0);
        });
        for (bool bDown : {true, false})
            xHost.Then(WidthUp, [pPos, bDown] { SendSyntheticMouseButton(0, bDown, pPos->first, pPos->second); });
    };
    // Space held while the mouse follows the points, then released (a requester may run inside).
    auto Stroke = [&](const std::vector<std::pair<int, int>>& xPoints) {
        Move(xPoints[0].first, xPoints[0].second);
        SendSyntheticKey(Platform::DIK_SPACE, true);
        UIFrame();
        for (const auto& p : xPoints) Move(p.first, p.second);
        SendSyntheticKey(Platform::DIK_SPACE, false);
        UIFrame();
        UIFrame();
        xHost.Clear();  // what a double click made unneeded
    };
    auto Circle = [](int cx, int cy, int r) {
        std::vector<std::pair<int, int>> xPoints;
        // Most of a turn: a stroke that closes on itself loses the loop.
        for (int i = 0; i <= 22; ++i)
            xPoints.emplace_back(cx + static_cast<int>(r * std::cos(i * 0.2618f)),
                                 cy + static_cast<int>(r * std::sin(i * 0.2618f)));
        return xPoints;
    };
    auto Lines = [&]() { return std::vector<VZ_Line*>(m_xCourse.GetLines().begin(), m_xCourse.GetLines().end()); };
    auto NewLines = [&](const std::vector<VZ_Line*>& xBefore) {
        std::vector<VZ_Line*> xNew;
        for (VZ_Line* p : m_xCourse.GetLines())
            if (std::find(xBefore.begin(), xBefore.end(), p) == xBefore.end()) xNew.push_back(p);
        return xNew;
    };

    // Two saves of the unchanged course: the bytes they differ in are renewed by every save.
    Tap(Platform::DIK_F5);
    const std::vector<char> xOriginal = ReadAll(g_sSavePath);
    Tap(Platform::DIK_F5);
    const std::vector<char> xOriginalAgain = ReadAll(g_sSavePath);
    ASSERT_FALSE(xOriginal.empty());
    ASSERT_EQ(xOriginal.size(), xOriginalAgain.size());
    const RenewedBytes xRenewed(xOriginal, xOriginalAgain);
    EXPECT_LE(xRenewed.m_xFromEnd.size(), 2 * RenewedBytes::kIdentifier) << "little beyond the header renews";
    const std::vector<VZ_Line*> xStartLines = Lines();

    // A closed shape.
    ChooseKind(u"Closed Shape");
    Stroke(Circle(300, 300, 60));
    std::vector<VZ_Line*> xNew = NewLines(xStartLines);
    ASSERT_EQ(xNew.size(), 1u) << "the stroke became one line";
    VZ_Hybrid* pxShape = dynamic_cast<VZ_Hybrid*>(xNew[0]);
    ASSERT_NE(pxShape, nullptr);

    // Dragged, undone, redone.
    const std::vector<VZ_Vector3> xStart = SnapshotControlPoints(*pxShape);
    Move(300, 300);
    EXPECT_EQ(m_xEditor.GetSurface().GetSelected(), pxShape) << "hover selects the new shape";
    Button(0, true, 300, 300);
    for (int x = 310; x <= 360; x += 10) Move(x, 300);
    Button(0, false, 360, 300);
    const std::vector<VZ_Vector3> xMoved = SnapshotControlPoints(*pxShape);
    ASSERT_NE(xMoved[0].x, xStart[0].x) << "the drag moved it";
    Chord(Platform::DIK_Z);
    EXPECT_EQ(SnapshotControlPoints(*pxShape)[0].x, xStart[0].x);
    Chord(Platform::DIK_Y);
    EXPECT_EQ(SnapshotControlPoints(*pxShape)[0].x, xMoved[0].x);

    // Deleted from its popup, brought back.
    Move(360, 300);
    Click(1, 360, 300);
    VZ_UI_Menu* pxPopup = GetUIManager().GetPopup();
    ASSERT_NE(pxPopup, nullptr);
    // Its question answered with OK, as a person does.
    auto QuestionUp = [] { return EditorTest::DeleteQuestionButton(true).first >= 0; };
    for (const bool bDown : {true, false})
        xHost.Then(QuestionUp, [bDown] {
            const std::pair<int, int> xOk = EditorTest::DeleteQuestionButton(true);
            if (bDown) SendSyntheticMouseMotion(xOk.first, xOk.second, 0, 0);
            SendSyntheticMouseButton(0, bDown, xOk.first, xOk.second);
        });
    ClickItem(pxPopup->FindItem(PopupCmd::Delete));
    EXPECT_TRUE(xHost.Done()) << "the delete question was asked and answered";
    xHost.Clear();
    EXPECT_TRUE(NewLines(xStartLines).empty()) << "deleted";
    Chord(Platform::DIK_Z);
    EXPECT_EQ(NewLines(xStartLines).size(), 1u) << "back";

    // A quick stroke as a slow frame takes it: Space down, every move and Space up before the
    // editor's next frame. The shape follows the moves, not only where the mouse ended.
    const std::vector<VZ_Line*> xBeforeQuick = Lines();
    ChooseKind(u"Closed Shape");
    const std::vector<std::pair<int, int>> xQuick = Circle(540, 300, 50);
    SendSyntheticMouseMotion(xQuick[0].first, xQuick[0].second, 0, 0);
    SendSyntheticKey(Platform::DIK_SPACE, true);
    for (const auto& p : xQuick) SendSyntheticMouseMotion(p.first, p.second, 0, 0);
    SendSyntheticKey(Platform::DIK_SPACE, false);
    UIFrame();
    UIFrame();
    UIFrame();
    xHost.Clear();
    EXPECT_EQ(NewLines(xBeforeQuick).size(), 1u) << "a stroke drawn within one frame";

    // An open shape of width 6: a straight stroke left to right, its band 6 across.
    const std::vector<VZ_Line*> xBeforeOpen = Lines();
    ChooseKind(u"Open Shape");
    AnswerNumber(5);  // from 1 to 6
    std::vector<std::pair<int, int>> xStraight;
    for (int x = 560; x <= 760; x += 20) xStraight.emplace_back(x, 560);
    Stroke(xStraight);
    xNew = NewLines(xBeforeOpen);
    ASSERT_EQ(xNew.size(), 1u);
    float fMinZ = 1e9f, fMaxZ = -1e9f;
    for (const VZ_Vector3& v : SnapshotControlPoints(*static_cast<VZ_Hybrid*>(xNew[0]))) {
        fMinZ = std::min(fMinZ, v.z);
        fMaxZ = std::max(fMaxZ, v.z);
    }
    EXPECT_NEAR(fMaxZ - fMinZ, 6.0f, 0.2f) << "the band is 6 across";
    VZ_Hybrid* pxOpen = static_cast<VZ_Hybrid*>(xNew[0]);

    // A cart path (its line and border) undone in one step, then redone.
    const std::vector<VZ_Line*> xBeforeCart = Lines();
    ChooseKind(u"Cart Path");
    AnswerNumber(2);
    std::vector<std::pair<int, int>> xCurve;
    for (int i = 0; i <= 12; ++i) xCurve.emplace_back(560 + 16 * i, 430 + static_cast<int>(20.0f * std::sin(i * 0.5f)));
    Stroke(xCurve);
    EXPECT_EQ(NewLines(xBeforeCart).size(), 2u) << "the path and its border";
    Chord(Platform::DIK_Z);
    EXPECT_TRUE(NewLines(xBeforeCart).empty()) << "one Undo takes both";
    Chord(Platform::DIK_Y);
    EXPECT_EQ(NewLines(xBeforeCart).size(), 2u);
    const size_t uEditedLines = m_xCourse.GetLines().size();

    // The Height mode from the menu bar: the red spline, then the yellow one around it.
    ChooseMode(EditorCmd::Height);
    ASSERT_EQ(m_xEditor.m_iMode, EDITOR_MODE_HEIGHT);
    Stroke(Circle(512, 384, 70));
    EXPECT_NE(pxLayer->GetSpline(0), nullptr) << "the red spline";
    Stroke(Circle(512, 384, 130));
    EXPECT_NE(pxLayer->GetSpline(1), nullptr) << "the yellow spline";
    // The mouse resting over the terrain for more than a second shows the height beside it.
    Move(700, 250);
    EXPECT_FALSE(m_xEditor.GetHeight().IsHeightReadoutShown());
    VZ_GameClock::Advance(0.6f);
    UIFrame();
    UIFrame();
    VZ_GameClock::Advance(0.0f);
    EXPECT_TRUE(m_xEditor.GetHeight().IsHeightReadoutShown());
    EXPECT_FALSE(Draw("editor_height.png").empty());
    Move(702, 250);
    EXPECT_FALSE(m_xEditor.GetHeight().IsHeightReadoutShown()) << "gone once the mouse moves";

    // B: a border 10 wide (the requester's start value) along the red spline takes the yellow's
    // place; like C it stays with a locked course.
    VZ_HeightSpline* pxYellow = pxLayer->GetSpline(1);
    AnswerNumber(0);
    VZ_Course2::SetEditingAllowed(false);
    Tap(DIK_B);
    VZ_Course2::SetEditingAllowed(true);
    EXPECT_TRUE(xHost.Done()) << "the width was asked on the locked course";
    xHost.Clear();
    EXPECT_NE(pxLayer->GetSpline(1), nullptr);
    EXPECT_NE(pxLayer->GetSpline(1), pxYellow) << "the border replaced the yellow spline";

    // F5 saves; the file holds the new lines.
    Tap(Platform::DIK_F5);
    const std::vector<char> xEdited = ReadAll(g_sSavePath);
    EXPECT_FALSE(xRenewed.Same(xOriginal, xEdited)) << "the edits reached the file";

    // Everything undone: the splines in the Height history, the lines in the Surface one.
    for (int i = 0; i < 4 && (pxLayer->GetSpline(0) || pxLayer->GetSpline(1)); ++i) Chord(Platform::DIK_Z);
    EXPECT_EQ(pxLayer->GetSpline(0), nullptr);
    EXPECT_EQ(pxLayer->GetSpline(1), nullptr);
    ChooseMode(EditorCmd::Surface);
    ASSERT_EQ(m_xEditor.m_iMode, EDITOR_MODE_SURFACE);
    for (int i = 0; i < 5; ++i) Chord(Platform::DIK_Z);
    EXPECT_EQ(Lines(), xStartLines);
    Tap(Platform::DIK_F5);
    EXPECT_TRUE(xRenewed.Same(xOriginal, ReadAll(g_sSavePath))) << "undone: as before the edits";
    for (int i = 0; i < 5; ++i) Chord(Platform::DIK_Y);
    Tap(Platform::DIK_F5);
    EXPECT_TRUE(xRenewed.Same(xEdited, ReadAll(g_sSavePath))) << "redone: as edited";

    // A line's control points, close up at its start.
    VZ_AABB xOpenBox;
    pxOpen->GetPointBounds(xOpenBox);
    const VZ_Vector3 vOpen = (xOpenBox.m_vMin + xOpenBox.m_vMax) * 0.5f;
    const float fLength = xOpenBox.m_vMax.x - xOpenBox.m_vMin.x;
    LookDown(xOpenBox.m_vMin.x + fLength * 0.3f, vOpen.z, fLength * 0.45f);
    m_xEditor.GetSurface().Select(pxOpen);
    EXPECT_FALSE(Draw("editor_line_points.png").empty());

    m_xMachine.ExitTopState();
    m_xStack.ClearAll();
    SetUIHost(nullptr);
    ShutdownInput();
    g_pxSavedCourse = nullptr;

    // The saved file read back holds the new lines.
    m_xCourse.Reset();
    ASSERT_EQ(m_xCourse.LoadFile(g_sSavePath.c_str(), COURSE_KIND_EDITOR, false), CourseLoadResult::Ok);
    EXPECT_EQ(m_xCourse.GetLines().size(), uEditedLines);
    EXPECT_EQ(m_xCourse.GetLines().size(), xStartLines.size() + 5);
    EXPECT_EQ(VZ_HeightLayer::GetGlobal(), nullptr) << "the editor's own layer goes with it";
}
// The editor's load bar over the course as it stands in the Surface mode.
TEST_F(EditorFrames, LoadProgressBarOverTheCourse)
{
    VZ_UI_EditorCourseLoadDlg xBar;
    xBar.SetProgress(0.4f);
    GetUIManager().Push(&xBar);
    EXPECT_FALSE(Draw("editor_load_progress_over_course.png").empty());
    GetUIManager().Remove(&xBar);
}

// An older course imported into the editor and seen in the Height mode: the crescent lake's
// basin inside its banks, the island raised in the square lake, the sunk bunker.
TEST_F(EditorFrames, ImportedOlderCourseInTheHeightMode)
{
    OldFixture::Course xOld = OldFixture::WaterCourse();
    const TestSupport::ScopedTempFolder xFolder("vz-import-frame");
    const std::string sFile = xFolder.Join("Water.VZC");
    const OldFixture::Bytes xBytes = OldFixture::Write(xOld);
    if (std::FILE* f = std::fopen(sFile.c_str(), "wb")) {
        std::fwrite(xBytes.data(), 1, xBytes.size(), f);
        std::fclose(f);
    }
    ASSERT_TRUE(m_xCourse.ImportOldCourseFromFile(Platform::ToUtf16(sFile).c_str()));
    ASSERT_TRUE(LoadObjectsEffect("editor_import_effects"));
    m_xEditor.VOnMenuCommand(EditorCmd::Height);
    m_pxCamera->SetPosition(VZ_Vector3(250.0f, 230.0f, -90.0f));
    m_pxCamera->m_fPitch = -0.9f;
    m_pxCamera->m_fYaw = m_pxCamera->m_fRoll = 0.0f;
    m_pxCamera->UpdateView();
    for (int i = 0; i < 3; ++i) m_xMachine.Update(0.02f);
    const std::string sPath = Draw("editor_import_height.png");
    EXPECT_FALSE(sPath.empty());
    RecordProperty("png", sPath);
}

// The objects effect the placing previews draw through, from an effects archive of its own.
bool LoadObjectsEffect(const char* pszFolder)
{
    RenderEffect::SetShaderModel(2);
    if (!RenderTest::BuildEffectsArchive(RenderTest::MakeTestFolder(pszFolder))) return false;
    g_xObjectsEffect.LoadFromArchive(u"Objects.FX", 0);
    SetSceneAmbientColour(0xFF707880);
    return true;
}

// The pixels of a pane rectangle that differ from the panel colour.
int DrawnInPane(const std::vector<DWORD>& xScreen, const VZ_PreviewPane& p, DWORD dwFill = TemplateColour(6))
{
    int iCount = 0;
    const DWORD dwPanel = dwFill & 0x00ffffffu;
    for (int y = static_cast<int>(p.y) + 2; y < static_cast<int>(p.y + p.h) - 2; ++y)
        for (int x = static_cast<int>(p.x) + 2; x < static_cast<int>(p.x + p.w) - 2; ++x)
            if (x >= 0 && y >= 0 && x < 1024 && y < 768 &&
                (xScreen[static_cast<size_t>(y) * 1024 + static_cast<size_t>(x)] & 0x00ffffffu) != dwPanel)
                ++iCount;
    return iCount;
}

TEST_F(EditorFrames, HotKeyPanelTurnsTenPreviewsAndGivesTheCameraBack)
{
    ASSERT_TRUE(LoadObjectsEffect("editor_hotkey_panel"));
    TreeStand& xTrees = Trees();
    ASSERT_TRUE(xTrees.bReady);
    PlacingTest::ObjectsFolder& xObjects = Objects("hotkey_panel");
    xObjects.CopyIn(std::string(VZ_GAME_DIR) + "/Objects/Hut.VQ2", "HUT.VQ2");
    VZ_HotKeyContext& xKeys = m_xEditor.GetHotKeys();
    // Huts on the even keys, trees of the tree engine on the odd ones.
    const char16_t* aszTrees[] = {u"Trees\\OAK.VZM", u"Trees\\PINE.VZM", u"Trees\\BIRCH.VZM", u"Trees\\PALM.VZM",
                                  u"Trees\\BUSH.VZM"};
    for (int i = 0; i < VZ_HotKeyTable::kKeys; ++i) xKeys.SetObjectFile(i, i % 2 ? aszTrees[i / 2] : u"HUT.VQ2");
    VZ_Camera::SetCurrent(m_pxCamera.get());
    m_xEditor.m_uFlags |= EDITOR_HOT_KEY_PANEL;
    m_xMachine.Update(0.02f);
    VZ_UI_HotKeyAssignments* pxPanel = xKeys.m_pxPanel;
    ASSERT_NE(pxPanel, nullptr) << "View > Hot Keys opens the panel";
    for (int i = 0; i < VZ_HotKeyTable::kKeys; ++i) {
        EXPECT_EQ(pxPanel->GetPreview(i) != nullptr, i % 2 == 0) << i;
        EXPECT_EQ(pxPanel->GetPreviewTree(i) != nullptr, i % 2 == 1) << i;
    }
    VZ_GameClock::Advance(0.7f);
    const D3DXMATRIX xView = m_pxCamera->GetView(), xProjection = m_pxCamera->GetProjection();
    m_pxCamera->Apply();  // the main view's tree-engine camera, as each frame sets it
    float afAngles[2], afEye[3], afAhead[3];
    CSpeedTreeRT::GetCameraAngles(afAngles[0], afAngles[1]);
    CSpeedTreeRT::GetCamera(afEye, afAhead);
    ASSERT_FALSE(Draw("editor_hotkey_panel.png").empty());
    EXPECT_EQ(std::memcmp(&xView, &m_pxCamera->GetView(), sizeof xView), 0) << "the view as before";
    EXPECT_EQ(std::memcmp(&xProjection, &m_pxCamera->GetProjection(), sizeof xProjection), 0);
    float afAnglesAfter[2], afEyeAfter[3], afAheadAfter[3];
    CSpeedTreeRT::GetCameraAngles(afAnglesAfter[0], afAnglesAfter[1]);
    CSpeedTreeRT::GetCamera(afEyeAfter, afAheadAfter);
    EXPECT_EQ(std::memcmp(afAngles, afAnglesAfter, sizeof afAngles), 0) << "the tree engine's angles as before";
    EXPECT_EQ(std::memcmp(afEye, afEyeAfter, sizeof afEye), 0);
    EXPECT_EQ(std::memcmp(afAhead, afAheadAfter, sizeof afAhead), 0);
    const std::vector<DWORD> xScreen = RenderTest::ReadBackBuffer(real);
    for (int i = 0; i < VZ_HotKeyTable::kKeys; ++i) {
        const VZ_PreviewPane xPane = pxPanel->GetPane(i);
        EXPECT_GT(DrawnInPane(xScreen, xPane), static_cast<int>(xPane.w * xPane.h) / 20)
            << "something drawn in pane " << i;
    }
    // A key's random scale settings over the panel: the object at its smallest and largest.
    xKeys.SetScaleRange(0, 0.6f, 1.8f);
    xKeys.SetScaleRange(1, 0.5f, 1.5f);
    for (int iKey : {0, 1}) {
        VZ_UI_HotKeyRandomSettings xSettings(iKey, xKeys);
        EXPECT_EQ(xSettings.GetTree() != nullptr, iKey == 1);
        GetUIManager().Push(&xSettings);
        ASSERT_FALSE(Draw(iKey ? "editor_hotkey_settings_tree.png" : "editor_hotkey_settings.png").empty());
        GetUIManager().Remove(&xSettings);
    }
    // Every oak of the course deleted at once purges the tree models nothing uses, yet not those
    // the panel shows: it holds them, and its panes still draw them.
    struct AnswerYes : IVZ_UI_Host {
        void VRunFrame() override
        {
            if (auto* pxBox = dynamic_cast<VZ_UI_MessageBox*>(GetUIManager().GetTopDialog())) pxBox->VOnOk();
        }
    } xYes;
    SetUIHost(&xYes);
    VZ_CreateSurfaceMenuCommands& xCommands = m_xEditor.GetSurface().GetCommands();
    auto DeleteAllOaks = [&] {
        VZ_Entity* pxOak = xCommands.PlaceObjectFromFile(m_xCourse.GetRegistry(), m_vCentre, nullptr, u"Trees\\OAK.VZM",
                                                         false, 1.0f, 1.0f);
        ASSERT_NE(pxOak, nullptr);
        VZ_Entity* pxSecond =
            xCommands.PlaceObjectFromFile(m_xCourse.GetRegistry(), m_vCentre + VZ_Vector3(9.0f, 0.0f, 0.0f), nullptr,
                                          u"Trees\\OAK.VZM", false, 1.0f, 1.0f);
        ASSERT_NE(pxSecond, nullptr);
        xCommands.DeleteAllOfType(pxOak);
        EXPECT_EQ(pxOak, nullptr) << "confirmed and deleted";
    };
    DeleteAllOaks();
    SetUIHost(nullptr);
    EXPECT_EQ(xTrees.xEngine.GetModels().size(), 5u) << "the panel's five tree models stay";
    ASSERT_FALSE(Draw("editor_hotkey_panel_after_delete.png").empty());
    const std::vector<DWORD> xAfter = RenderTest::ReadBackBuffer(real);
    for (int i = 1; i < VZ_HotKeyTable::kKeys; i += 2) {
        const VZ_PreviewPane xPane = pxPanel->GetPane(i);
        EXPECT_GT(DrawnInPane(xAfter, xPane), static_cast<int>(xPane.w * xPane.h) / 20) << "tree pane " << i;
    }
    // Unticked, it closes; the keys' objects go with it.
    m_xEditor.m_uFlags &= ~EDITOR_HOT_KEY_PANEL;
    m_xMachine.Update(0.02f);
    EXPECT_EQ(xKeys.m_pxPanel, nullptr);
    // With the panel gone nothing holds them: the next purge frees every tree model, and Undo
    // brings the oaks back with theirs.
    SetUIHost(&xYes);
    DeleteAllOaks();
    SetUIHost(nullptr);
    EXPECT_TRUE(xTrees.xEngine.GetModels().empty());
    m_xStack.Undo();
    EXPECT_EQ(xTrees.xEngine.GetModels().size(), 1u) << "the oak's model, loaded again";
    g_xObjectsEffect.Release();
}
TEST_F(EditorFrames, ObjectChooserOpensOnTheCurrentObjectWithItsHeight)
{
    ASSERT_TRUE(LoadObjectsEffect("editor_object_chooser"));
    PlacingTest::ObjectsFolder& xObjects = Objects("object_chooser");
    xObjects.CopyIn(std::string(VZ_GAME_DIR) + "/Objects/Hut.VQ2", "HUT.VQ2");
    VZ_Camera::SetCurrent(m_pxCamera.get());
    FileList xList;
    xList.root = xObjects.Root();
    VZ_ModelManager::GetBrowseMasks(xList.patterns);
    {
        // In a subfolder: the chooser opens there with the object's row shown, not chosen.
        VZ_UI_ObjectPreview xChooser(xList, u"Furniture\\BENCH.VZO");
        EXPECT_EQ(std::u16string(xChooser.GetSubFolder()), u"Furniture");
        ASSERT_NE(xChooser.GetPreviewRow(), nullptr);
        EXPECT_EQ(std::u16string(xChooser.GetPreviewRow()->GetText()), u"BENCH.VZO");
        EXPECT_FALSE(xChooser.GetPreviewRow()->IsSelected());
        EXPECT_EQ(xChooser.GetList()->GetSelected(), nullptr);
        EXPECT_NE(xChooser.GetPreview(), nullptr);
    }
    EXPECT_EQ(xObjects.Models().GetModelCount(), 0u) << "closing gives the previewed model back";
    VZ_UI_ObjectPreview xChooser(xList, u"HUT.VQ2");
    ASSERT_NE(xChooser.GetPreview(), nullptr);
    GetUIManager().Push(&xChooser);
    VZ_GameClock::Advance(2.2f);
    const D3DXMATRIX xView = m_pxCamera->GetView();
    ASSERT_FALSE(Draw("editor_object_chooser.png").empty());
    EXPECT_EQ(std::memcmp(&xView, &m_pxCamera->GetView(), sizeof xView), 0);
    {
        // The pane's black frame is the UI's outline width: none without one.
        float af[4];
        xChooser.GetPaneRect(af);
        auto LeftOfPane = [&] {
            const std::vector<DWORD> xScreen = RenderTest::ReadBackBuffer(real);
            const size_t y = static_cast<size_t>(af[1] + af[3] * 0.5f),
                         x = static_cast<size_t>(std::floor(af[0] - 0.5f));
            return xScreen[y * 1024 + x] & 0x00ffffffu;
        };
        EXPECT_EQ(LeftOfPane(), 0u) << "framed in black";
        const float fInset = VZ_UI_Skin::Get().inset;
        VZ_UI_Skin::Get().inset = 0.0f;
        ASSERT_FALSE(Draw("editor_object_chooser_unframed.png").empty());
        VZ_UI_Skin::Get().inset = fInset;
        EXPECT_NE(LeftOfPane(), 0u) << "no frame without an outline width";
    }
    GetUIManager().Remove(&xChooser);
    {
        // A tree over the objects folder the tree engine reads: the engine's model, its height.
        TreeStand xTrees;
        ASSERT_TRUE(xTrees.bReady);
        FileList xTreeList;
        xTreeList.root = xTrees.xEngine.m_strObjectsFolder;
        VZ_ModelManager::GetBrowseMasks(xTreeList.patterns);
        VZ_UI_ObjectPreview xTreeChooser(xTreeList, u"Trees\\OAK.VZM");
        EXPECT_EQ(xTreeChooser.GetPreview(), nullptr);
        ASSERT_EQ(xTreeChooser.GetPreviewTree(), xTrees.xEngine.FindOrLoadModel(u"Trees\\OAK.VZM"));
        GetUIManager().Push(&xTreeChooser);
        ASSERT_FALSE(Draw("editor_object_chooser_tree.png").empty());
        EXPECT_EQ(std::memcmp(&xView, &m_pxCamera->GetView(), sizeof xView), 0);
        float af[4];
        xTreeChooser.GetPaneRect(af);
        const VZ_PreviewPane xPane{af[0], af[1], af[2], af[3]};
        EXPECT_GT(DrawnInPane(RenderTest::ReadBackBuffer(real), xPane), static_cast<int>(af[2] * af[3]) / 20);
        GetUIManager().Remove(&xTreeChooser);
    }
    g_xObjectsEffect.Release();
}
// The forest dialog on a tree and, in its 2D mode, on a flat picture: each turns in the pane,
// and the camera is given back.
TEST_F(EditorFrames, ForestDialogShowsItsObjectInThePane)
{
    ASSERT_TRUE(LoadObjectsEffect("editor_forest_tree"));
    TreeStand xTrees;
    ASSERT_TRUE(xTrees.bReady);
    VZ_ScopedHook xHooks{PopulateTreeHooks()};
    InstallTreePopulationHooks();
    VZ_Camera::SetCurrent(m_pxCamera.get());
    g_xRender2DObjects.RestoreDeviceObjects();  // the pictures' buffers, as the program's start makes them
    const struct {
        int i2D;
        const WCHAR* pszObject;
        const char* pszFrame;
    } axCases[] = {{0, u"Trees\\PINE.VZM", "editor_forest_tree.png"}, {1, u"Bush 2D.PNG", "editor_forest_picture.png"}};
    for (const auto& c : axCases) {
        VZ_UI_ForestDlg xForest(0, c.i2D, false);
        ASSERT_TRUE(xForest.ChooseObject(c.pszObject)) << c.pszFrame;
        GetUIManager().Push(&xForest);
        VZ_GameClock::Advance(1.1f);
        const D3DXMATRIX xView = m_pxCamera->GetView(), xProjection = m_pxCamera->GetProjection();
        ASSERT_FALSE(Draw(c.pszFrame).empty());
        EXPECT_EQ(std::memcmp(&xView, &m_pxCamera->GetView(), sizeof xView), 0) << c.pszFrame;
        EXPECT_EQ(std::memcmp(&xProjection, &m_pxCamera->GetProjection(), sizeof xProjection), 0) << c.pszFrame;
        const float W = UI::ScreenWidth(), H = UI::ScreenHeight();
        const VZ_PreviewPane xPane{xForest.x + 0.051699f * W, xForest.y + 0.08301f * H, 0.266145f * W, 0.302872f * H};
        // Against the pane's own fill as drawn, read at its corner.
        const std::vector<DWORD> xScreen = RenderTest::ReadBackBuffer(real);
        const DWORD dwFill = xScreen[static_cast<size_t>(xPane.y + 3) * 1024 + static_cast<size_t>(xPane.x + 3)];
        EXPECT_GT(DrawnInPane(xScreen, xPane, dwFill), static_cast<int>(xPane.w * xPane.h) / 20) << c.pszFrame;
        GetUIManager().Remove(&xForest);
    }
    g_xRender2DObjects.InvalidateDeviceObjects();
    g_xObjectsEffect.Release();
}
// A tree placed on the course stands where it was put in the plan, in the Height mode's view and
// in the walk-through, seen from above and from the side; it is gone while "Show Trees" is off
// and once deleted.
TEST_F(EditorFrames, PlacedTreeIsDrawnInTheEditorsViews)
{
    ASSERT_TRUE(LoadObjectsEffect("editor_trees"));
    TreeStand& xTrees = Trees();
    ASSERT_TRUE(xTrees.bReady);
    VZ_Camera* pxPrevious = VZ_Camera::GetCurrent();
    VZ_Camera::SetCurrent(m_pxCamera.get());
    VZ_CreateSurfaceMenuCommands& xCommands = m_xEditor.GetSurface().GetCommands();
    VZ_Entity* pxTree =
        xCommands.PlaceObjectFromFile(m_xCourse.GetRegistry(), m_vCentre + VZ_Vector3(30.0f, 0.0f, -120.0f), nullptr,
                                      u"Trees\\OAK.VZM", false, 1.0f, 1.0f);
    ASSERT_NE(pxTree, nullptr);
    ASSERT_EQ(PlacedKindOf(pxTree), PLACED_TREE);
    const SpeedTreeObject* pxModel = static_cast<SpeedTreeInstance*>(pxTree)->GetTreeModel();
    ASSERT_NE(pxModel, nullptr);
    const float fHeight = pxModel->m_afMax[1] - pxModel->m_afMin[1];
    ASSERT_GT(fHeight, 2.0f);

    // The mouse aside, so the tree shows its own colours rather than the hovered look.
    const auto MouseAt = [](int x, int y) {
        GetMouse().OnMouseMessage(false, false, false, 0, x, y);
        GetMouse().Poll(nullptr, nullptr);
    };
    const int aiMouse[2] = {GetMouse().GetX(), GetMouse().GetY()};
    MouseAt(8, 8);
    // Where the tree stands on the screen, and the pixels round it that differ from a frame
    // without trees.
    struct Look {
        float fBack, fUp;  // straight down when not back
    };
    VZ_Vector3 vOnScreen;
    std::vector<DWORD> xBare;
    const auto Aim = [&](const Look& xLook) {
        const VZ_Vector3 vBase = pxTree->GetPosition();
        m_pxCamera->SetPosition(vBase + VZ_Vector3(0.0f, xLook.fUp, -xLook.fBack));
        m_pxCamera->m_fPitch = xLook.fBack > 0.0f ? -std::atan2(xLook.fUp - fHeight * 0.5f, xLook.fBack) : -1.5707964f;
        m_pxCamera->m_fYaw = m_pxCamera->m_fRoll = 0.0f;
        m_pxCamera->UpdateView();
        m_pxCamera->Apply();
        m_xMachine.Update(0.02f);
        return m_pxCamera->WorldToScreen(vBase + VZ_Vector3(0.0f, fHeight * 0.5f, 0.0f), &vOnScreen);
    };
    const auto Changed = [&](const std::vector<DWORD>& xScreen) {
        int iCount = 0;
        for (int y = static_cast<int>(vOnScreen.y) - 40; y <= static_cast<int>(vOnScreen.y) + 40; ++y)
            for (int x = static_cast<int>(vOnScreen.x) - 40; x <= static_cast<int>(vOnScreen.x) + 40; ++x) {
                if (x < 0 || y < 0 || x >= 1024 || y >= 768) continue;
                const size_t i = static_cast<size_t>(y) * 1024 + static_cast<size_t>(x);
                iCount += (xScreen[i] & 0x00ffffffu) != (xBare[i] & 0x00ffffffu);
            }
        return iCount;
    };
    const auto Bare = [&] {
        m_xEditor.m_uFlags &= ~EDITOR_SHOW_TREES;
        ASSERT_TRUE(RenderFrame());
        xBare = RenderTest::ReadBackBuffer(real);
        m_xEditor.m_uFlags |= EDITOR_SHOW_TREES;
    };
    const struct {
        int iMode;
        Look xLook;
        const char* pszFrame;
    } axViews[] = {
        {EditorCmd::Surface, {0.0f, 45.0f}, "editor_trees_plan.png"},
        {EditorCmd::Surface, {0.0f, 250.0f}, "editor_trees_plan_far.png"},
        {EditorCmd::Surface, {40.0f, 12.0f}, "editor_trees_plan_side.png"},
        {EditorCmd::Height, {0.0f, 45.0f}, "editor_trees_height.png"},
        {EditorCmd::Height, {40.0f, 12.0f}, "editor_trees_height_side.png"},
        {EditorCmd::Test, {40.0f, 12.0f}, "editor_trees_walkthrough.png"},
    };
    for (const auto& xView : axViews) {
        SCOPED_TRACE(xView.pszFrame);
        m_xEditor.VOnMenuCommand(xView.iMode);
        m_xMachine.Update(0.02f);
        ASSERT_TRUE(Aim(xView.xLook));
        Bare();
        ASSERT_FALSE(Draw(xView.pszFrame).empty());
        EXPECT_GT(Changed(RenderTest::ReadBackBuffer(real)), 300) << "the tree where it stands";
    }
    // Under the mouse in the plan, the tree takes the editor's highlighted look.
    m_xEditor.VOnMenuCommand(EditorCmd::Surface);
    m_xMachine.Update(0.02f);
    ASSERT_TRUE(Aim(axViews[0].xLook));
    MouseAt(static_cast<int>(vOnScreen.x), static_cast<int>(vOnScreen.y));
    m_xMachine.Update(0.02f);
    EXPECT_NE(pxTree->GetFlags() & VZ_ENTITY_SELECTED, 0u);
    ASSERT_FALSE(Draw("editor_trees_plan_hovered.png").empty());
    EXPECT_GT(CountNear(RenderTest::ReadBackBuffer(real), vOnScreen,
                        [](int r, int g, int b) { return r > 200 && g > 180 && b < 120; }),
              40);
    MouseAt(8, 8);
    // Deleted, nothing is left where it stood, though the model went unused in between; Undo
    // brings it back.
    m_xEditor.VOnMenuCommand(EditorCmd::Surface);
    m_xMachine.Update(0.02f);
    ASSERT_TRUE(Aim(axViews[1].xLook));
    Bare();
    {
        VZ_UndoRecording xRecording;
        xCommands.DeleteEntity(pxTree, xRecording);
    }
    xTrees.xEngine.PurgeUnusedModels();
    EXPECT_TRUE(xTrees.xEngine.GetModels().empty());
    ASSERT_FALSE(Draw("editor_trees_deleted.png").empty());
    EXPECT_EQ(Changed(RenderTest::ReadBackBuffer(real)), 0);
    m_xStack.Undo();
    ASSERT_TRUE(RenderFrame());
    EXPECT_GT(Changed(RenderTest::ReadBackBuffer(real)), 300) << "back by Undo";
    MouseAt(aiMouse[0], aiMouse[1]);
    VZ_Camera::SetCurrent(pxPrevious);
    g_xObjectsEffect.Release();
}
TEST_F(EditorFrames, ScaleDialogOverTheObjectItScales)
{
    ASSERT_TRUE(LoadObjectsEffect("editor_scale_dialog"));
    PlacingTest::ObjectsFolder& xObjects = Objects("scale_dialog");
    xObjects.CopyIn(std::string(VZ_GAME_DIR) + "/Objects/Hut.VQ2", "HUT.VQ2");
    VZ_CreateSurfaceMenuCommands& xCommands = m_xEditor.GetSurface().GetCommands();
    auto* pxHut = static_cast<VZ_Obj3D*>(
        xCommands.PlaceObjectFromFile(m_xCourse.GetRegistry(), m_vCentre, nullptr, u"HUT.VQ2", false, 1.0f, 1.0f));
    ASSERT_NE(pxHut, nullptr);
    pxHut->SetRotation(VZ_Vector3(0.0f, 0.6f, 0.0f));
    // Near the hut, looking down at it from the south.
    m_pxCamera->SetPosition(m_vCentre + VZ_Vector3(-9.0f, 18.0f, -20.0f));
    m_pxCamera->m_fPitch = -0.62f;
    m_pxCamera->m_fYaw = m_pxCamera->m_fRoll = 0.0f;
    m_pxCamera->UpdateView();
    m_pxCamera->Apply();
    {
        VZ_UI_ObjScaleDlg xDialog(*pxHut, 0.1f, 50.0f);
        EXPECT_EQ(xDialog.m_iUniform, 1);
        xDialog.m_axRecords[1].value = 1.6f;  // the height slider, uniform: all three follow
        xDialog.FollowSliders();
        EXPECT_EQ(pxHut->GetScale().x, 1.6f);
        GetUIManager().Push(&xDialog);
        ASSERT_FALSE(Draw("editor_scale_dialog.png").empty());
        GetUIManager().Remove(&xDialog);
        xDialog.VOnCancel();
    }
    EXPECT_EQ(pxHut->GetScale().z, 1.0f) << "Cancel gives the starting scale back";
    delete pxHut;
    g_xObjectsEffect.Release();
}
TEST_F(EditorFrames, ParticleSystemPreviewedOverTheCourse)
{
    VZ_ParticleTemplateLibrary xTemplates;
    ASSERT_GE(
        xTemplates.Initialise(Platform::ToUtf16(std::string(VZ_GAME_DIR) + "/Templates/Particle Systems").c_str()), 1);
    VZ_ParticleSystemTemplate* pxFountain = xTemplates.FindByName(u"Fountain");
    ASSERT_NE(pxFountain, nullptr);
    VZ_ParticleSystemManager::Initialise();
    auto* pxSystem = new VZ_PlacedPS(m_xCourse.GetRegistry(), m_vCentre, pxFountain);
    m_pxCamera->SetPosition(m_vCentre + VZ_Vector3(0.0f, 6.0f, -14.0f));
    m_pxCamera->m_fPitch = -0.2f;
    m_pxCamera->m_fYaw = m_pxCamera->m_fRoll = 0.0f;
    m_pxCamera->UpdateView();
    m_pxCamera->Apply();
    {
        VZ_UI_PreviewParticleSystemDlg xPreview(*pxSystem);
        ASSERT_NE(xPreview.GetPreview(), nullptr);
        for (int i = 0; i < 60; ++i) VZ_ParticleSystemManager::Update(0.03f);
        GetUIManager().Push(&xPreview);
        ASSERT_FALSE(Draw("editor_particle_preview.png").empty());
        GetUIManager().Remove(&xPreview);
        EXPECT_TRUE(pxSystem->HasFlags(VZ_ENTITY_HIDDEN));
    }
    EXPECT_FALSE(pxSystem->HasFlags(VZ_ENTITY_HIDDEN));
    delete pxSystem;
    VZ_ParticleSystemManager::Shutdown();
}

// A moving object previewed: the hut carried round its path, the panel in the corner.
TEST_F(EditorFrames, MovingObjectPreviewedOnItsPath)
{
    ASSERT_TRUE(LoadObjectsEffect("editor_moving_preview"));
    PlacingTest::ObjectsFolder& xObjects = Objects("moving_preview");
    xObjects.CopyIn(std::string(VZ_GAME_DIR) + "/Objects/Hut.VQ2", "HUT.VQ2");
    VZ_CreateSurfaceMenuCommands& xCommands = m_xEditor.GetSurface().GetCommands();
    VZ_Entity* pxHut =
        xCommands.PlaceObjectFromFile(m_xCourse.GetRegistry(), m_vCentre, nullptr, u"HUT.VQ2", false, 1.0f, 1.0f);
    ASSERT_NE(pxHut, nullptr);
    auto* pxMoving = static_cast<VZ_MovingEntity*>(xCommands.CreateMovingObject(pxHut));
    ASSERT_NE(pxMoving, nullptr);
    const VZ_Vector3 c = m_vCentre;
    const VZ_Vector3 a[4] = {c + VZ_Vector3(-12, 0, -8), c + VZ_Vector3(12, 0, -8), c + VZ_Vector3(12, 0, 8),
                             c + VZ_Vector3(-12, 0, 8)};
    VZ_HybridParams xParams;
    xParams.m_iClosed = 1;
    pxMoving->SetPath(new VZ_Hybrid(nullptr, a, 4, xParams));
    pxMoving->m_fSpeed = 4.0f;
    m_pxCamera->SetPosition(m_vCentre + VZ_Vector3(0.0f, 22.0f, -34.0f));
    m_pxCamera->m_fPitch = -0.55f;
    m_pxCamera->m_fYaw = m_pxCamera->m_fRoll = 0.0f;
    m_pxCamera->UpdateView();
    m_pxCamera->Apply();
    {
        VZ_UI_PreviewMovingObjDlg xPreview(*pxMoving);
        for (int i = 0; i < 20; ++i) pxMoving->PreviewStep(0.1f);
        GetUIManager().Push(&xPreview);
        ASSERT_FALSE(Draw("editor_moving_preview.png").empty());
        GetUIManager().Remove(&xPreview);
    }
    EXPECT_FALSE(pxMoving->IsMoving());
    // Standing again, it shows its route in yellow outside the path tools.
    VZ_Vector3 vEdge;
    const VZ_Hybrid* pxPath = pxMoving->GetPath();
    ASSERT_TRUE(m_pxCamera->WorldToScreen(pxPath->PointAtDistance(pxPath->GetLength() * 0.4f), &vEdge));
    ASSERT_FALSE(Draw("editor_moving_path.png").empty());
    const auto Yellow = [](int r, int g, int b) { return r > 200 && g > 200 && b < 90; };
    EXPECT_GT(CountNear(RenderTest::ReadBackBuffer(real), vEdge, Yellow), 0);
    pxMoving->SetPath(nullptr);
    ClearDevice(D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF2E5A3Cu, 1.0f, 0);
    ASSERT_EQ(real->BeginScene(), D3D_OK);
    m_xMachine.Render();
    real->EndScene();
    EXPECT_EQ(CountNear(RenderTest::ReadBackBuffer(real), vEdge, Yellow), 0) << "no path, no line";
    g_xObjectsEffect.Release();
}

// A pond's grass objects: its dialog over the course, then the live preview scattering the
// game's reeds round the water, gone again when it ends.
TEST_F(EditorFrames, GrassDialogsAndThePondsGrassObjectPreview)
{
    ASSERT_TRUE(LoadObjectsEffect("editor_grass_objects"));
    PlacingTest::ObjectsFolder& xObjects = Objects("grass_objects");
    xObjects.CopyIn(std::string(VZ_GAME_DIR) + "/Objects/Grass/Reeds.VQ2", "Reeds.VQ2");
    VZ_Camera::SetCurrent(m_pxCamera.get());
    VZ_Line* pxPond = nullptr;
    for (VZ_Line* pxLine : m_xCourse.GetLines())
        if (pxLine->GetType() == VZ_ENTITY_TYPE_WATER_LINE) pxPond = pxLine;
    ASSERT_NE(pxPond, nullptr);
    VZ_AABB xBox;
    pxPond->GetPointBounds(xBox);
    const VZ_Vector3 vMiddle = (xBox.m_vMin + xBox.m_vMax) * 0.5f;
    m_pxCamera->SetPosition(vMiddle + VZ_Vector3(0.0f, 40.0f, -(xBox.m_vMax.z - xBox.m_vMin.z) - 30.0f));
    m_pxCamera->m_fPitch = -0.5f;
    m_pxCamera->m_fYaw = m_pxCamera->m_fRoll = 0.0f;
    m_pxCamera->UpdateView();
    m_pxCamera->Apply();
    // The colour just left of a rectangle's middle, where its frame lies.
    auto LeftOf = [&](float fX, float fY, float fH) {
        const std::vector<DWORD> xScreen = RenderTest::ReadBackBuffer(real);
        const size_t y = static_cast<size_t>(fY + fH * 0.5f), x = static_cast<size_t>(std::floor(fX - 0.5f));
        return xScreen[y * 1024 + x] & 0x00ffffffu;
    };
    const float fInset = VZ_UI_Skin::Get().inset;
    {
        VZ_UI_GrassDlg xGrass(pxPond);
        GetUIManager().Push(&xGrass);
        ASSERT_FALSE(Draw("editor_grass_dialog.png").empty());
        const VZ_UI_Item& xSwatch = xGrass.GetSwatch(0);
        EXPECT_EQ(LeftOf(xSwatch.x, xSwatch.y, xSwatch.h), 0u) << "the swatch framed in black";
        VZ_UI_Skin::Get().inset = 0.0f;
        ASSERT_FALSE(Draw("editor_grass_dialog_unframed.png").empty());
        VZ_UI_Skin::Get().inset = fInset;
        EXPECT_NE(LeftOf(xSwatch.x, xSwatch.y, xSwatch.h), 0u) << "no frame without an outline width";
        GetUIManager().Remove(&xGrass);
    }
    pxPond->m_iGrassObjectsEnabled = 1;
    StoredName::Copy(pxPond->m_szGrassObjectPath, u"Reeds.VQ2");
    pxPond->m_fGrassObjectMinScale = 0.8f;
    pxPond->m_fGrassObjectMaxScale = 1.3f;
    pxPond->m_fGrassObjectMinSpacing = 3.0f;
    pxPond->m_fGrassObjectMaxSpacing = 6.0f;
    const INT iCount = m_xCourse.GetRegistry()->GetCount();
    {
        VZ_UI_GrassObjsDlg xDialog(pxPond);
        ASSERT_NE(xDialog.GetModel(), nullptr);
        VZ_GameClock::Advance(0.8f);
        GetUIManager().Push(&xDialog);
        ASSERT_FALSE(Draw("editor_grass_objects_dialog.png").empty());
        GetUIManager().Remove(&xDialog);
        std::vector<VZ_Entity*> xPlaced = xDialog.PlacePreview();
        EXPECT_GT(xPlaced.size(), 3u);
        VZ_UI_PreviewGrassObjsDlg xHint;
        GetUIManager().Push(&xHint);
        ASSERT_FALSE(Draw("editor_grass_objects_preview.png").empty());
        GetUIManager().Remove(&xHint);
        VZ_UI_GrassObjsDlg::RemovePreview(xPlaced);
    }
    EXPECT_EQ(m_xCourse.GetRegistry()->GetCount(), iCount);
    g_xObjectsEffect.Release();
    // A textured area's texture turned 30 degrees at scale 2 in its dialog.
    VZ_Texture* pxTexture = nullptr;
    for (VZ_Line* pxLine : m_xCourse.GetLines())
        if (!pxTexture && pxLine != m_xCourse.GetBoundary() && pxLine->GetTemplate())
            pxTexture = pxLine->GetTemplate()->GetTexture();
    ASSERT_NE(pxTexture, nullptr);
    const float afValues[2] = {30.0f * 3.1415927f / 180.0f, 2.0f};
    VZ_UI_TextureRotScale xTexture(afValues, pxTexture);
    GetUIManager().Push(&xTexture);
    ASSERT_FALSE(Draw("editor_texture_dialog.png").empty());
    const VZ_Quad2D xPreview = xTexture.BuildPreview();
    const float fTop = xPreview.axCorners[0].y, fHeight = xPreview.axCorners[2].y - fTop;
    EXPECT_EQ(LeftOf(xPreview.axCorners[0].x, fTop, fHeight), 0u) << "the preview framed in black";
    VZ_UI_Skin::Get().inset = 0.0f;
    ASSERT_FALSE(Draw("editor_texture_dialog_unframed.png").empty());
    VZ_UI_Skin::Get().inset = fInset;
    EXPECT_NE(LeftOf(xPreview.axCorners[0].x, fTop, fHeight), 0u) << "no frame without an outline width";
    GetUIManager().Remove(&xTexture);
}
}  // namespace
}  // namespace VZR

namespace VZR {
namespace {
// The program's sky for the editor's views, handed over through the editor's hooks as the
// application does: the game's Sky.QXV with its dome, sun and flares, and the scenery picture on
// the panorama band. One at a time.
class EditorSkyHooks {
public:
    explicit EditorSkyHooks(VZ_GameStateCreate& xEditor, VZ_TextureManager& xTextures, const char* pszFolder)
        : m_xEditor(xEditor)
    {
        s_pxThis = this;
        if (!RenderTest::BuildEffectsArchive(RenderTest::MakeTestFolder(pszFolder))) return;
        m_bReady = m_xSky.Initialise(xTextures, m_xModels, 12.0f);
        VZ_EditorHooks xHooks = xEditor.GetHooks();
        xHooks.pfnSky = [] { return &s_pxThis->m_xSky.Sky(); };
        xHooks.pfnPanorama = [] { return &s_pxThis->m_xSky.Panorama(); };
        xEditor.SetHooks(xHooks);
    }
    ~EditorSkyHooks()
    {
        VZ_EditorHooks xHooks = m_xEditor.GetHooks();
        xHooks.pfnSky = nullptr;
        xHooks.pfnPanorama = nullptr;
        m_xEditor.SetHooks(xHooks);
        m_xSky.Release();
        m_xModels.ReleaseAll();
        s_pxThis = nullptr;
    }
    bool IsReady() const { return m_bReady; }
    VZ_Sky& Sky() { return m_xSky.Sky(); }

private:
    VZ_GameStateCreate& m_xEditor;
    VZ_ModelManager m_xModels;
    PlayTest::FrameSky m_xSky;
    bool m_bReady = false;
    static inline EditorSkyHooks* s_pxThis = nullptr;
};

// Mean red minus blue over a block of the screen: the evening's warmth in the sky.
float Warmth(const std::vector<DWORD>& xScreen, int x0, int y0, int x1, int y1)
{
    float fSum = 0.0f;
    int n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x, ++n) {
            const DWORD c = xScreen[static_cast<size_t>(y) * 1024 + static_cast<size_t>(x)];
            fSum += static_cast<float>((c >> 16) & 0xff) - static_cast<float>(c & 0xff);
        }
    return n ? fSum / static_cast<float>(n) : 0.0f;
}

// The Sky mode over the sample course: the course's lines as a small model at the centre of
// the sky sphere, under the program's sky dome and panorama, the sun where a click put it, the
// north marker on the ground. Placing the sun low warms the sky round the horizon and moves the
// sun sprite; turning north turns the marker.
TEST_F(EditorFrames, SkyModeWithTheCourseModelSunAndNorth)
{
    EditorSkyHooks xSky(m_xEditor, textures, "editor_sky");
    ASSERT_TRUE(xSky.IsReady());
    VZ_CourseEnvironment xEnvironment;
    xEnvironment.fE12 = 0.6f;
    // The orbit moves the program's current camera, as in the running game.
    VZ_Camera* pxPrevious = VZ_Camera::GetCurrent();
    VZ_Camera::SetCurrent(m_pxCamera.get());
    m_xEditor.VOnMenuCommand(EditorCmd::Sky);
    m_xMachine.Update(0.02f);
    VZ_CreateStateSky& xMode = m_xEditor.GetSky();
    ASSERT_NE(xMode.GetSunSprite(), nullptr);
    VZCameraStateCreateSky& xOrbit = VZCameraStateCreateSky::Instance();
    // Low over the course, so the sky fills the top of the view.
    xOrbit.m_fOrbitDistance = 190.0f;
    xOrbit.m_fOrbitPolar = 1.2f;
    xOrbit.m_fOrbitAzimuth = -1.9f;
    m_pxCamera->Update();
    // Where the sun shows: a bright, warm-white disk over the blue.
    const auto SunAt = [&](const std::vector<DWORD>& xScreen) {
        VZ_Vector3 vScreen;
        if (!m_pxCamera->WorldToScreen(xMode.GetSunPoint(), &vScreen)) return 0;
        return CountNear(xScreen, vScreen, [](int r, int g, int b) { return r > 230 && g > 220 && b > 170 && r >= b; });
    };
    const struct {
        VZ_Vector3 vClick;
        const char* pszFrame;
    } axSuns[] = {{{-40.0f, 55.0f, 60.0f}, "editor_sky.png"}, {{-95.0f, 8.0f, 25.0f}, "editor_sky_low_sun.png"}};
    std::vector<DWORD> axScreens[2];
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(axSuns[i].pszFrame);
        VZ_CreateStateSky::SetSunFromPoint(axSuns[i].vClick);
        ASSERT_FALSE(Draw(axSuns[i].pszFrame).empty());
        axScreens[i] = RenderTest::ReadBackBuffer(real);
        EXPECT_GT(SunAt(axScreens[i]), 10) << "the sun sprite where the sun was put";
    }
    // The dome takes the sun: blue overhead by day, warmer with the sun low.
    EXPECT_LT(Warmth(axScreens[0], 0, 0, 1024, 60), -60.0f) << "a blue sky overhead";
    EXPECT_GT(Warmth(axScreens[1], 0, 0, 1024, 60), Warmth(axScreens[0], 0, 0, 1024, 60) + 15.0f)
        << "the evening's sky";
    // North a quarter turn on: the marker's pixels change where it stands.
    VZ_Vector3 vMarker;
    ASSERT_TRUE(m_pxCamera->WorldToScreen(VZ_Vector3(100.0f, 0.0f, 100.0f), &vMarker));
    int iChanged = 0;
    xEnvironment.fE12 += 1.5707964f;
    ASSERT_TRUE(RenderFrame());
    const std::vector<DWORD> xTurned = RenderTest::ReadBackBuffer(real);
    for (int y = static_cast<int>(vMarker.y) - 30; y <= static_cast<int>(vMarker.y) + 30; ++y)
        for (int x = static_cast<int>(vMarker.x) - 30; x <= static_cast<int>(vMarker.x) + 30; ++x)
            if (x >= 0 && y >= 0 && x < 1024 && y < 768)
                iChanged +=
                    xTurned[static_cast<size_t>(y) * 1024 + x] != axScreens[1][static_cast<size_t>(y) * 1024 + x];
    EXPECT_GT(iChanged, 60) << "the north marker turned";
    // Leaving the mode gives the sun sprite back.
    m_xEditor.VOnMenuCommand(EditorCmd::Surface);
    m_xMachine.Update(0.02f);
    EXPECT_EQ(xMode.GetSunSprite(), nullptr);
    VZ_Camera::SetCurrent(pxPrevious);
}

// The walk-through: the course seen from above its first hole under the program's sky, with
// the banner and no menu bar: the dome, the sun where the course puts it with its lens flares,
// a fair day's clouds the walk brings (and gives back on leaving), the panorama.
TEST_F(EditorFrames, WalkThroughOverTheCourse)
{
    EditorSkyHooks xSky(m_xEditor, textures, "editor_walkthrough");
    ASSERT_TRUE(xSky.IsReady());
    VZ_CloudLayer::ReleaseTexture();
    VZ_Camera* pxPrevious = VZ_Camera::GetCurrent();
    VZ_Camera::SetCurrent(m_pxCamera.get());
    m_pxCamera->SetPosition(m_vCentre + VZ_Vector3(-260.0f, 30.0f, -160.0f));
    m_pxCamera->m_fPitch = -0.05f;
    m_pxCamera->m_fYaw = 0.9f;
    m_pxCamera->m_fRoll = 0.0f;
    m_pxCamera->UpdateView();
    // The course's sun low ahead and a little to the left, 8 degrees up.
    VZ_CourseEnvironment xEnvironment;
    const VZ_Vector3 vForward = m_pxCamera->GetForward();
    const float fAzimuth = std::atan2(vForward.z, vForward.x) + 0.15f;
    xEnvironment.afSun[0] = 1.0f;
    xEnvironment.afSun[1] = 1.5707964f - 15.0f * 3.1415927f / 180.0f;
    xEnvironment.afSun[2] = fAzimuth;

    m_xEditor.VOnMenuCommand(EditorCmd::Test);
    m_xMachine.Update(0.02f);
    ASSERT_EQ(m_xEditor.GetInnerMachine().GetTopState(), &m_xEditor.GetWalkThrough());
    EXPECT_NE(VZ_CloudLayer::GetTexture(), nullptr) << "the walk brings clouds";
    EXPECT_NEAR(xSky.Sky().GetSettings()->vSunPosition.y, xEnvironment.afSun[1], 1e-6f);
    EXPECT_NEAR(xSky.Sky().GetSettings()->vSunPosition.z, fAzimuth, 1e-6f);
    m_pxCamera->SetPosition(m_vCentre + VZ_Vector3(-260.0f, 30.0f, -160.0f));
    m_pxCamera->m_fPitch = -0.05f;
    m_pxCamera->m_fYaw = 0.9f;
    m_pxCamera->UpdateView();
    // The sun's queries answer a frame or more later: the flares follow.
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(RenderFrame());
        real->Present(nullptr, nullptr, nullptr, nullptr);
    }
    EXPECT_FALSE(Draw("editor_walkthrough.png").empty());
    EXPECT_TRUE(xSky.Sky().IsSunInFront());
    EXPECT_GT(xSky.Sky().GetVisiblePixels(), 0u);
    EXPECT_GT(xSky.Sky().GetFlareIntensity(), 0.1f) << "the lens flares are drawn";
    const std::vector<DWORD> xScreen = RenderTest::ReadBackBuffer(real);
    EXPECT_LT(Warmth(xScreen, 0, 0, 1024, 30), -30.0f) << "the sky dome overhead";
    // Leaving the walk gives the clouds back.
    m_xEditor.VOnMenuCommand(EditorCmd::Surface);
    m_xMachine.Update(0.02f);
    EXPECT_EQ(VZ_CloudLayer::GetTexture(), nullptr);
    VZ_Camera::SetCurrent(pxPrevious);
}

// The walk-through draws the ground with the course's areas painted on it, as a round draws
// them: the eye sees ground wherever its ray meets the terrain and the clear colour elsewhere,
// so a hill stands against the sky and hides what lies behind it. On the sample course, low in
// its middle, and on a new flat course with a raised block and a bunker
// behind it, which shows from above and not from behind the block.
TEST_F(EditorFrames, WalkThroughPaintsTheAreasOnTheTerrain)
{
    ASSERT_TRUE(LoadObjectsEffect("editor_walk_ground"));
    VZ_Camera* pxPrevious = VZ_Camera::GetCurrent();
    VZ_Camera::SetCurrent(m_pxCamera.get());
    constexpr DWORD kClear = 0xFFFF00FFu;
    const auto Look = [&](const VZ_Vector3& vEye, const VZ_Vector3& vAt) {
        const VZ_Vector3 d = vAt - vEye;
        m_pxCamera->SetPosition(vEye);
        m_pxCamera->m_fYaw = std::atan2(d.x, d.z);
        m_pxCamera->m_fPitch = std::atan2(d.y, std::hypot(d.x, d.z));
        m_pxCamera->m_fRoll = 0.0f;
        m_pxCamera->UpdateView();
    };
    // The walk entered, the camera put where it looks and a frame run for the ground to follow.
    const auto Walk = [&](const VZ_Vector3& vEye, const VZ_Vector3& vAt) {
        if (m_xEditor.GetInnerMachine().GetTopState() != &m_xEditor.GetWalkThrough()) {
            m_xEditor.VOnMenuCommand(EditorCmd::Test);
            m_xMachine.Update(0.02f);
        }
        Look(vEye, vAt);
        m_xMachine.Update(0.02f);
        Look(vEye, vAt);
    };
    const auto IsSand = [](DWORD c) {
        const int r = static_cast<int>((c >> 16) & 0xff), g = static_cast<int>((c >> 8) & 0xff),
                  b = static_cast<int>(c & 0xff);
        return r > 150 && b + 30 < r && b + 30 < g;
    };
    // On a grid of the screen below the banner: ground where the eye looks down on the course
    // (a hole shows the clear colour), ground where it looks up (only a hill can stand there);
    // and the sand.
    struct Ground {
        int iHoles = 0, iAbove = 0, iSand = 0;
    };
    const auto Measure = [&](const std::vector<DWORD>& xScreen) {
        Ground g;
        VZ_AABB xCourseBox;
        m_xCourse.GetBoundary()->GetPointBounds(xCourseBox);
        const auto OnCourse = [&](const VZ_Vector3& o, const VZ_Vector3& d) {
            const VZ_Vector3 p = o + d * ((o.y - m_xCourse.GetTerrain()->GetHeight(o.x, o.z)) / -d.y);
            return p.x > xCourseBox.m_vMin.x + 20.0f && p.x < xCourseBox.m_vMax.x - 20.0f &&
                   p.z > xCourseBox.m_vMin.z + 20.0f && p.z < xCourseBox.m_vMax.z - 20.0f;
        };
        for (int y = 40; y < 768; y += 8)
            for (int x = 0; x < 1024; x += 8) {
                VZ_Vector3 o, d;
                m_pxCamera->ScreenToWorldRay(static_cast<float>(x), static_cast<float>(y), &o, &d);
                d.Normalise();
                const DWORD c = xScreen[static_cast<size_t>(y) * 1024 + static_cast<size_t>(x)];
                const bool bGround = (c & 0xffffffu) != (kClear & 0xffffffu);
                g.iHoles += d.y < -0.05f && !bGround && OnCourse(o, d);
                g.iAbove += d.y > 0.02f && bGround;
            }
        for (DWORD c : xScreen) g.iSand += IsSand(c);
        return g;
    };

    // The sample course, from its middle 2 m above the grass, towards its highest ground.
    VZ_AABB xBox;
    m_xCourse.GetBoundary()->GetPointBounds(xBox);
    VZ_Vector3 vTop = m_vCentre;
    vTop.y = -1e9f;
    for (float x = xBox.m_vMin.x; x <= xBox.m_vMax.x; x += 10.0f)
        for (float z = xBox.m_vMin.z; z <= xBox.m_vMax.z; z += 10.0f)
            if (const float h = m_xCourse.GetTerrain()->GetHeight(x, z); h > vTop.y) vTop = VZ_Vector3(x, h, z);
    VZ_Vector3 vEye = m_vCentre;
    vEye.y = m_xCourse.GetTerrain()->GetHeight(vEye.x, vEye.z) + 2.0f;
    vTop.y = vEye.y;
    Walk(vEye, vTop);
    ASSERT_FALSE(Draw("editor_walkthrough_ground_sample.png", kClear).empty());
    Ground g = Measure(RenderTest::ReadBackBuffer(real));
    EXPECT_EQ(g.iHoles, 0) << "the ground covers the view below the horizon";
    EXPECT_EQ(g.iAbove, 0) << "nothing stands above the horizon of a course without hills";
    m_xEditor.VOnMenuCommand(EditorCmd::Surface);
    m_xMachine.Update(0.02f);

    // A new flat course: a block 20 m high in the middle, a bunker 60 m behind it.
    m_xMachine.ExitTopState();
    m_xCourse.Reset();
    m_xCourse.CreateEmpty();
    const VZ_AABB xBlock(VZ_Vector3(-40.0f, -10.0f, -40.0f), VZ_Vector3(40.0f, 10.0f, 40.0f));
    m_xCourse.GetTerrain()->SetHeightsInLine(
        xBlock, [](const VZ_Vector3& p) { return std::abs(p.x) < 40.0f && std::abs(p.z) < 40.0f; }, 20.0f, 1);
    VZ_HybridParams xParams;
    xParams.m_uControlPointCount = 4;
    xParams.m_vCornerA = VZ_Vector3(-30.0f, 0.0f, 100.0f);
    xParams.m_vCornerB = VZ_Vector3(30.0f, 0.0f, 140.0f);
    xParams.m_dwFlags = HYBRID_MAKE_CORNERS;
    xParams.m_iClosed = 1;
    xParams.m_iFilled = 1;
    VZ_GolfTemplate* pxRough = m_xTemplates.FindOrLoad(u"Rough");
    VZ_GolfTemplate* pxSand = m_xTemplates.FindOrLoad(u"Bunker");
    ASSERT_TRUE(pxRough && pxSand);
    m_xCourse.GetBoundary()->SetTemplate(pxRough);
    auto* pxArea = new VZ_Hybrid(m_xCourse.GetRegistry(), xParams);
    pxArea->SetTemplate(pxSand);
    pxArea->Rebuild(1);
    m_xCourse.AddEntity(pxArea);
    m_xMachine.SetPendingState(&m_xEditor);
    m_xMachine.Update(0.02f);
    const struct {
        VZ_Vector3 vEye, vAt;
        int iAbove;  // more ground pixels above the horizon than this
        bool bSandShown;
        const char* pszFrame;
    } axViews[] = {{{0.0f, 2.0f, -150.0f}, {0.0f, 6.0f, 0.0f}, 500, false, "editor_walkthrough_ground_block.png"},
                   {{0.0f, 120.0f, -150.0f}, {0.0f, 0.0f, 120.0f}, -1, true, "editor_walkthrough_ground_above.png"}};
    for (const auto& v : axViews) {
        SCOPED_TRACE(v.pszFrame);
        Walk(v.vEye, v.vAt);
        ASSERT_FALSE(Draw(v.pszFrame, kClear).empty());
        g = Measure(RenderTest::ReadBackBuffer(real));
        EXPECT_EQ(g.iHoles, 0) << "the ground covers the view below the horizon";
        EXPECT_GT(g.iAbove, v.iAbove) << "the block stands against the sky";
        EXPECT_EQ(g.iSand > 0, v.bSandShown) << "the bunker, behind the block or seen over it";
    }
    m_xEditor.VOnMenuCommand(EditorCmd::Surface);
    m_xMachine.Update(0.02f);
    m_xMachine.ExitTopState();
    m_xCourse.Reset();
    VZ_Camera::SetCurrent(pxPrevious);
}

// An area template with a colour and no texture, from its file as the author keeps it, paints the
// area in that colour on the plan: on the sample course and on a new flat course.
TEST_F(EditorFrames, ColourOnlyTemplatePaintsItsColour)
{
    TestSupport::ScopedTempFolder xFolder("vz-editor-colour-template");
    ASSERT_TRUE(xFolder.IsMade());
    constexpr DWORD kBlue = 0xFF2040E0u;
    {
        std::ofstream xFile(xFolder.Join("Painted.XML"));
        xFile << "<?xml version=\"1.0\" ?>\n<Template Version=\"3\" Name=\"Painted\">"
                 "<Texture Translucency=\"0\" Colour=\""
              << static_cast<INT>(kBlue)
              << "\"></Texture>"
                 "<HoleSpline Type=\"-1\" Feature=\"0\"></HoleSpline></Template>\n";
    }

    // The template read from its file into the library (a course's reset lets go of templates
    // nothing uses), an area of it in the middle of the view.
    const auto PaintAndLook = [&](const VZ_Vector3& vAt, const char* pszFrame) {
        SCOPED_TRACE(pszFrame);
        auto pxLoaded = std::make_unique<VZ_GolfTemplate>();
        ASSERT_TRUE(pxLoaded->LoadXML(Platform::ToUtf16(xFolder.Join("Painted.XML")).c_str()));
        VZ_GolfTemplate* pxPainted = m_xTemplates.Add(std::move(pxLoaded));
        VZ_HybridParams xParams;
        xParams.m_uControlPointCount = 4;
        xParams.m_vCornerA = vAt - VZ_Vector3(40.0f, 0.0f, 40.0f);
        xParams.m_vCornerB = vAt + VZ_Vector3(40.0f, 0.0f, 40.0f);
        xParams.m_dwFlags = HYBRID_MAKE_CORNERS;
        xParams.m_iClosed = 1;
        xParams.m_iFilled = 1;
        auto* pxArea = new VZ_Hybrid(m_xCourse.GetRegistry(), xParams);
        pxArea->SetTemplate(pxPainted);
        pxArea->Rebuild(1);
        m_xCourse.AddEntity(pxArea);
        LookDown(vAt.x, vAt.z, 300.0f);
        m_xMachine.Update(0.02f);
        ASSERT_FALSE(Draw(pszFrame).empty());
        const std::vector<DWORD> xScreen = RenderTest::ReadBackBuffer(real);
        const int iBlue = CountNear(xScreen, VZ_Vector3(512.0f, 384.0f, 0.0f),
                                    [](int r, int g, int b) { return b > 200 && r < 60 && g < 90; });
        EXPECT_EQ(iBlue, 49) << "the middle of the area shows the template's colour";
    };
    PaintAndLook(m_vCentre, "editor_colour_template_sample.png");

    m_xMachine.ExitTopState();
    m_xCourse.Reset();
    m_xCourse.CreateEmpty();
    m_xCourse.RebuildTerrain();
    m_xMachine.SetPendingState(&m_xEditor);
    m_xMachine.Update(0.02f);
    PaintAndLook(VZ_Vector3(0.0f, 0.0f, 0.0f), "editor_colour_template_new.png");
}

// Looking straight down on the plan, the keys fly the camera over the course: Q north, A south,
// the arrows east and west, up and down towards and away from the ground.
TEST_F(EditorFrames, PlanCameraFliesEveryWayLookingStraightDown)
{
    SendSyntheticFocus(true);
    ASSERT_TRUE(InitialiseInput(nullptr, 0));
    VZ_Camera* pxPrevious = VZ_Camera::GetCurrent();
    VZ_Camera::SetCurrent(m_pxCamera.get());
    m_xEditor.ResetCamera();
    m_pxCamera->SetPosition(m_vCentre + VZ_Vector3(0.0f, 200.0f, 0.0f));
    ASSERT_LT(m_pxCamera->GetForward().y, -0.999f) << "straight down";
    const struct {
        BYTE key;
        VZ_Vector3 vWay;
    } axKeys[] = {{Platform::DIK_Q, {0, 0, 1}},     {Platform::DIK_A, {0, 0, -1}},  {Platform::DIK_RIGHT, {1, 0, 0}},
                  {Platform::DIK_LEFT, {-1, 0, 0}}, {Platform::DIK_UP, {0, -1, 0}}, {Platform::DIK_DOWN, {0, 1, 0}}};
    for (const auto& xKey : axKeys) {
        SCOPED_TRACE(static_cast<int>(xKey.key));
        const VZ_Vector3 vFrom = m_pxCamera->GetPosition();
        SendSyntheticKey(xKey.key, true);
        for (int i = 0; i < 10; ++i) {
            UpdateInputIdleTimers();
            m_pxCamera->UpdateWithTimes(0.02f, 0.02f);
        }
        SendSyntheticKey(xKey.key, false);
        UpdateInputIdleTimers();
        m_pxCamera->UpdateWithTimes(0.02f, 0.02f);
        const VZ_Vector3 vMoved = m_pxCamera->GetPosition() - vFrom;
        EXPECT_GT(DotVector3(vMoved, xKey.vWay), 1.0f);
        EXPECT_NEAR((vMoved - xKey.vWay * DotVector3(vMoved, xKey.vWay)).Length(), 0.0f, 1e-3f) << "that way only";
    }
    VZ_Camera::SetCurrent(pxPrevious);
    ShutdownInput();
}

// The Sky mode's scenery dialogs over the sky view: the ambient sounds with three sounds, the
// second current, and the panorama.
TEST_F(EditorFrames, AmbientSoundsAndPanoramaDialogs)
{
    VZ_CourseEnvironment xEnvironment;
    m_xEditor.VOnMenuCommand(EditorCmd::Sky);
    m_xMachine.Update(0.02f);
    {
        VZ_UI_AmbientSoundsDlg xSounds(xEnvironment.axAmbient, &xEnvironment.iAmbientCount, u"Sounds");
        for (const char16_t* s : {u"Sounds/Birdsong.wav", u"Sounds/Wind In Trees.wav", u"Sounds/Stream.wav"})
            ASSERT_TRUE(xSounds.AddSound(s));
        xSounds.GetList()->SelectOnly(xSounds.GetList()->GetRow(1));
        xSounds.SetCurrent(1);
        xSounds.m_xMinimum.value = 45.0f;
        GetUIManager().Push(&xSounds);
        EXPECT_FALSE(Draw("editor_ambient_sounds.png").empty());
        GetUIManager().Remove(&xSounds);
    }
    std::memcpy(xEnvironment.acPanorama1, u"Panorama Hills.png", sizeof(u"Panorama Hills.png"));
    xEnvironment.afPanorama[2] = 1.0f;
    VZ_UI_PanoramaDlg xPanorama(xEnvironment, u"Textures");
    GetUIManager().Push(&xPanorama);
    EXPECT_FALSE(Draw("editor_panorama.png").empty());
    GetUIManager().Remove(&xPanorama);
}

// A height edit through the editor as a user makes it: red and yellow splines round the middle
// of a copy of the sample course, the slider's knob dragged up by synthetic mouse input, Undo
// and Redo, the camera marker walked with C, the sun moved by a click in the Sky mode, F5; the
// reloaded course holds the raised ground and the sun.
TEST_F(EditorFrames, ScriptedHeightRunKeepsTheRaisedGroundAndTheSun)
{
    VZ_CourseEnvironment xEnvironment;
    ScriptHost xHost;
    StartOnCopy("editor_height_run", u"/Height Links.VJ2", xHost);
    if (HasFatalFailure()) return;
    VZ_Camera* pxPrevious = VZ_Camera::GetCurrent();
    VZ_Camera::SetCurrent(m_pxCamera.get());
    m_xMachine.SetPendingState(&m_xEditor);
    m_xMachine.Update(0.02f);
    auto UIFrame = [&]() {
        ScriptHost::InputFrame();
        m_xMachine.Update(0.02f);
    };
    const EditorTest::SyntheticUser xUser{UIFrame};

    m_xEditor.VOnMenuCommand(EditorCmd::Height);
    UIFrame();
    VZ_HeightLayer* pxLayer = VZ_HeightLayer::GetGlobal();
    ASSERT_NE(pxLayer, nullptr);
    auto Ring = [&](float r) {
        std::vector<VZ_Vector3> xPoints;
        for (int i = 0; i < 12; ++i)
            xPoints.push_back(m_vCentre + VZ_Vector3(std::cos(i * 0.5236f) * r, 0.0f, std::sin(i * 0.5236f) * r));
        return xPoints;
    };
    pxLayer->AddSpline(Ring(20.0f), 0);
    pxLayer->AddSpline(Ring(45.0f), 1);
    VZ_QTNode* pxTerrain = m_xCourse.GetTerrain();
    ASSERT_NE(pxTerrain, nullptr);
    const float fBefore = pxTerrain->GetHeight(m_vCentre.x, m_vCentre.z);

    // A right click on the bar for the 10 m range, then the knob dragged past the top.
    VZ_UI_HeightSliderDlg* pxSlider = m_xEditor.GetHeight().GetTools().GetSlider();
    ASSERT_NE(pxSlider, nullptr);
    const int iKnobX = static_cast<int>(pxSlider->x + pxSlider->w / 2.0f);
    const int iKnobY = static_cast<int>(pxSlider->ComputeGeometry().fKnobCentre);
    xUser.Click(1, iKnobX, iKnobY + 40);
    ASSERT_EQ(pxSlider->GetRangeIndex(), 1);
    xUser.Move(iKnobX, iKnobY);
    xUser.Button(0, true, iKnobX, iKnobY);
    xUser.Move(iKnobX, iKnobY - 60);
    xUser.Move(iKnobX, static_cast<int>(pxSlider->y) - 20);
    xUser.Button(0, false, iKnobX, static_cast<int>(pxSlider->y) - 20);
    const float fRaised = pxTerrain->GetHeight(m_vCentre.x, m_vCentre.z);
    EXPECT_NEAR(fRaised - fBefore, 10.0f, 1e-3f);
    // The simplification the Height mode runs between frames may merge vertices the edit moved;
    // those left are put back exactly, so the ground comes back to within rounding.
    xUser.Chord(Platform::DIK_Z);
    EXPECT_NEAR(pxTerrain->GetHeight(m_vCentre.x, m_vCentre.z), fBefore, 1e-4f);
    xUser.Chord(Platform::DIK_Y);
    EXPECT_NEAR(pxTerrain->GetHeight(m_vCentre.x, m_vCentre.z), fRaised, 1e-4f);

    // A camera marker at the middle, walked with C and left with C: the camera as it was.
    const VZ_Vector3 vPicked = m_vCentre;
    m_xEditor.GetHeight().GetTools().GetCommands().SetPickedPoint(&vPicked);
    m_xEditor.GetHeight().GetTools().GetCommands().AddCamera();
    const VZ_Vector3 vCamera = m_pxCamera->GetPosition();
    xUser.Tap(Platform::DIK_C);
    EXPECT_TRUE(VZ_CreateHeightMenuCommands::IsWalking(m_pxCamera.get()));
    xUser.Tap(Platform::DIK_C);
    EXPECT_FALSE(VZ_CreateHeightMenuCommands::IsWalking(m_pxCamera.get()));
    EXPECT_EQ(m_pxCamera->GetPosition(), vCamera);

    // "Auto Add Yellow" ticked, both splines gone: one stroke round the middle makes the red
    // spline, the scale asked (OK at the start, 1.5) makes the yellow one around it.
    auto ClickTick = [&] {
        for (int iRow : {static_cast<int>(EditorCmd::Tools), static_cast<int>(EditorCmd::AutoAddYellow)}) {
            const VZ_UI_MenuItem* pxItem = m_xEditor.FindRow(iRow);
            ASSERT_TRUE(pxItem && pxItem->IsVisible());
            xUser.Click(0, static_cast<int>(pxItem->x + pxItem->w * 0.5f),
                        static_cast<int>(pxItem->y + pxItem->h * 0.5f));
        }
    };
    ClickTick();
    ASSERT_TRUE(m_xEditor.m_uFlags & EDITOR_AUTO_ADD_YELLOW);
    pxLayer->SetSpline(0, nullptr);
    pxLayer->SetSpline(1, nullptr);
    auto ScaleUp = [] { return dynamic_cast<VZ_UI_NumberRequester*>(GetUIManager().GetTopDialog()) != nullptr; };
    auto pOk = std::make_shared<std::pair<int, int>>(-1, -1);
    xHost.Then(ScaleUp, [pOk] {
        const VZ_UI_Button* pxOk = static_cast<VZ_UI_NumberRequester*>(GetUIManager().GetTopDialog())->GetOkButton();
        *pOk = {static_cast<int>(pxOk->x + pxOk->w * 0.5f), static_cast<int>(pxOk->y + pxOk->h * 0.5f)};
        SendSyntheticMouseMotion(pOk->first, pOk->second, 0, 0);
    });
    for (bool bDown : {true, false})
        xHost.Then(ScaleUp, [pOk, bDown] { SendSyntheticMouseButton(0, bDown, pOk->first, pOk->second); });
    m_pxCamera->Update();
    const std::vector<VZ_Vector3> xRing = Ring(15.0f);
    for (size_t i = 0; i + 1 < xRing.size(); ++i) {  // most of a turn: a closing stroke loses its loop
        VZ_Vector3 vAt;
        ASSERT_TRUE(m_pxCamera->WorldToScreen(xRing[i] + VZ_Vector3(0.0f, fRaised, 0.0f), &vAt));
        xUser.Move(static_cast<int>(vAt.x), static_cast<int>(vAt.y));
        if (i == 0) {
            SendSyntheticKey(Platform::DIK_SPACE, true);
            UIFrame();
        }
    }
    SendSyntheticKey(Platform::DIK_SPACE, false);
    UIFrame();
    UIFrame();
    EXPECT_TRUE(xHost.Done()) << "the scale was asked and answered";
    xHost.Clear();
    ASSERT_NE(pxLayer->GetSpline(0), nullptr);
    ASSERT_NE(pxLayer->GetSpline(1), nullptr) << "the yellow spline came with the red one";
    VZ_AABB xRed, xYellow;
    pxLayer->GetSpline(0)->GetPointBounds(xRed);
    pxLayer->GetSpline(1)->GetPointBounds(xYellow);
    EXPECT_NEAR((xYellow.m_vMax.x - xYellow.m_vMin.x) / (xRed.m_vMax.x - xRed.m_vMin.x), 1.5f, 0.1f);
    ClickTick();
    EXPECT_FALSE(m_xEditor.m_uFlags & EDITOR_AUTO_ADD_YELLOW);

    // The Sky mode: a click on the sphere high in the south-east.
    m_xEditor.VOnMenuCommand(EditorCmd::Sky);
    UIFrame();
    m_pxCamera->Update();
    VZ_Vector3 vScreen;
    ASSERT_TRUE(m_pxCamera->WorldToScreen(VZ_Vector3(30.0f, 80.0f, -40.0f), &vScreen));
    xUser.Click(0, static_cast<int>(vScreen.x), static_cast<int>(vScreen.y));
    const float fPolar = xEnvironment.afSun[1], fAzimuth = xEnvironment.afSun[2];
    EXPECT_NEAR(fPolar, std::acos(80.0f / VZ_Vector3(30.0f, 80.0f, -40.0f).Length()), 0.05f);

    xUser.Tap(Platform::DIK_F5);
    m_xMachine.ExitTopState();
    m_xStack.ClearAll();
    SetUIHost(nullptr);
    ShutdownInput();
    g_pxSavedCourse = nullptr;
    VZ_Camera::SetCurrent(pxPrevious);

    // Read back: the ground inside the red ring raised, the sun where it was put.
    xEnvironment.afSun[1] = xEnvironment.afSun[2] = 0.0f;
    m_xCourse.Reset();
    ASSERT_EQ(m_xCourse.LoadFile(g_sSavePath.c_str(), COURSE_KIND_EDITOR, false), CourseLoadResult::Ok);
    ASSERT_NE(m_xCourse.GetTerrain(), nullptr);
    EXPECT_NEAR(m_xCourse.GetTerrain()->GetHeight(m_vCentre.x, m_vCentre.z), fRaised, 1e-3f);
    EXPECT_NEAR(xEnvironment.afSun[1], fPolar, 1e-6f);
    EXPECT_NEAR(xEnvironment.afSun[2], fAzimuth, 1e-6f);
}

// The pixels of the 1024 x 768 frame in the clear colour (where nothing was drawn), above the
// menu bar and left of the height slider.
int CountCleared(const std::vector<DWORD>& xScreen, DWORD dwClear)
{
    int iCount = 0;
    for (int y = 0; y < 700; ++y)
        for (int x = 0; x < 980; ++x)
            if ((xScreen[static_cast<size_t>(y) * 1024 + static_cast<size_t>(x)] & 0xffffffu) == (dwClear & 0xffffffu))
                ++iCount;
    return iCount;
}

// The Height mode on a new, flat course as a person meets it: a red spline drawn with Space held,
// the slider's knob dragged up and held, then let go. The knob follows the mouse while it is
// held; the ground inside the spline rises by the knob's travel and keeps it; no frame, from
// this view or another, shows the clear colour through the ground.
TEST_F(EditorFrames, HeightSliderRaisesANewFlatCourseWithoutHoles)
{
    m_xMachine.ExitTopState();
    m_xCourse.Reset();
    m_xCourse.CreateEmpty();
    ASSERT_NE(m_xCourse.GetTerrain(), nullptr);
    ASSERT_TRUE(LoadObjectsEffect("editor_new_course_height"));
    SendSyntheticFocus(true);
    ASSERT_TRUE(InitialiseInput(nullptr, 0));
    VZ_Camera* pxPrevious = VZ_Camera::GetCurrent();
    VZ_Camera::SetCurrent(m_pxCamera.get());
    m_xEditor.m_iChanged = 0;
    m_xMachine.SetPendingState(&m_xEditor);
    m_xMachine.Update(0.02f);
    auto UIFrame = [&] { EditorTest::RunFrame(m_xMachine); };
    const EditorTest::SyntheticUser xUser{UIFrame};
    m_xEditor.VOnMenuCommand(EditorCmd::Height);
    UIFrame();
    VZ_HeightLayer* pxLayer = VZ_HeightLayer::GetGlobal();
    ASSERT_NE(pxLayer, nullptr);
    // Over the middle of the course, looking down and ahead.
    auto Look = [&](const VZ_Vector3& vAt, float fPitch, float fYaw) {
        m_pxCamera->SetPosition(vAt);
        m_pxCamera->m_fPitch = fPitch;
        m_pxCamera->m_fYaw = fYaw;
        m_pxCamera->m_fRoll = 0.0f;
        m_pxCamera->UpdateView();
    };
    Look(VZ_Vector3(0.0f, 260.0f, -300.0f), -0.75f, 0.0f);
    UIFrame();
    constexpr DWORD kClear = 0xFFFF00FFu;
    ASSERT_FALSE(Draw("editor_new_course_height_flat.png", kClear).empty());
    EXPECT_EQ(CountCleared(RenderTest::ReadBackBuffer(real), kClear), 0) << "the flat ground covers the view";

    // The red spline: Space held while the mouse goes most of the way round.
    std::vector<std::pair<int, int>> xRing;
    for (int i = 0; i < 14; ++i)
        xRing.emplace_back(512 + static_cast<int>(150.0f * std::cos(i * 0.42f)),
                           400 + static_cast<int>(90.0f * std::sin(i * 0.42f)));
    xUser.Move(xRing[0].first, xRing[0].second);
    SendSyntheticKey(Platform::DIK_SPACE, true);
    UIFrame();
    for (const auto& p : xRing) xUser.Move(p.first, p.second);
    SendSyntheticKey(Platform::DIK_SPACE, false);
    UIFrame();
    UIFrame();
    ASSERT_NE(pxLayer->GetSpline(0), nullptr) << "the red spline";
    VZ_AABB xRed;
    pxLayer->GetSpline(0)->GetPointBounds(xRed);
    const VZ_Vector3 vMiddle = (xRed.m_vMin + xRed.m_vMax) * 0.5f;
    VZ_QTNode* pxTerrain = m_xCourse.GetTerrain();
    const float fBefore = pxTerrain->GetHeight(vMiddle.x, vMiddle.z);

    // The knob taken and dragged up a third of the way, held there over frames.
    VZ_UI_HeightSliderDlg* pxSlider = m_xEditor.GetHeight().GetTools().GetSlider();
    ASSERT_NE(pxSlider, nullptr);
    const auto g = pxSlider->ComputeGeometry();
    const int iKnobX = static_cast<int>(pxSlider->x + pxSlider->w / 2.0f);
    const int iKnobY = static_cast<int>(g.fKnobCentre);
    const int iHeldY = iKnobY - static_cast<int>((g.fBottom - g.fMiddle) / 3.0f);
    xUser.Move(iKnobX, iKnobY);
    xUser.Button(0, true, iKnobX, iKnobY);
    for (int y = iKnobY - 8; y > iHeldY; y -= 8) xUser.Move(iKnobX, y);
    xUser.Move(iKnobX, iHeldY);
    for (int i = 0; i < 3; ++i) UIFrame();
    EXPECT_TRUE(pxSlider->IsDragging()) << "still held";
    EXPECT_NEAR(pxSlider->GetKnobPosition(), 1.0f / 3.0f, 0.03f) << "the knob stays where it is held";
    const float fHeld = pxTerrain->GetHeight(vMiddle.x, vMiddle.z) - fBefore;
    EXPECT_NEAR(fHeld, pxSlider->GetKnobPosition() * pxSlider->GetRangeMetres(), 0.05f);
    ASSERT_FALSE(Draw("editor_new_course_height_held.png", kClear).empty());
    EXPECT_EQ(CountCleared(RenderTest::ReadBackBuffer(real), kClear), 0) << "no hole while the knob is held";

    xUser.Button(0, false, iKnobX, iHeldY);
    UIFrame();
    EXPECT_FALSE(pxSlider->IsDragging());
    EXPECT_NEAR(pxTerrain->GetHeight(vMiddle.x, vMiddle.z) - fBefore, fHeld, 0.05f) << "the ground keeps its height";
    EXPECT_EQ(m_xEditor.m_iChanged, 1) << "the new course is edited now";
    ASSERT_FALSE(Draw("editor_new_course_height_raised.png", kClear).empty());
    EXPECT_EQ(CountCleared(RenderTest::ReadBackBuffer(real), kClear), 0) << "no hole after the drag";
    // Other views: from the side, low, and from the far side.
    const struct {
        VZ_Vector3 vAt;
        float fPitch, fYaw;
        const char* pszName;
    } axViews[] = {{{vMiddle.x - 250.0f, 200.0f, vMiddle.z}, -0.9f, 1.5707964f, "editor_new_course_height_side.png"},
                   {{vMiddle.x, 200.0f, vMiddle.z + 250.0f}, -0.9f, 3.1415927f, "editor_new_course_height_far.png"}};
    for (const auto& v : axViews) {
        Look(v.vAt, v.fPitch, v.fYaw);
        UIFrame();
        ASSERT_FALSE(Draw(v.pszName, kClear).empty());
        EXPECT_EQ(CountCleared(RenderTest::ReadBackBuffer(real), kClear), 0) << v.pszName;
    }
    m_xMachine.ExitTopState();
    m_xStack.ClearAll();
    ShutdownInput();
    VZ_Camera::SetCurrent(pxPrevious);
}

// The Height mode's first-person walk: the eye 1.8 m above the ground behind the camera marker.
TEST_F(EditorFrames, FirstPersonWalkInTheHeightMode)
{
    VZ_Camera* pxPrevious = VZ_Camera::GetCurrent();
    VZ_Camera::SetCurrent(m_pxCamera.get());
    m_xEditor.VOnMenuCommand(EditorCmd::Height);
    m_xMachine.Update(0.02f);
    VZ_CreateHeightMenuCommands& xCommands = m_xEditor.GetHeight().GetTools().GetCommands();
    const VZ_Vector3 vPicked = m_vCentre + VZ_Vector3(-260.0f, 0.0f, -40.0f);
    xCommands.SetPickedPoint(&vPicked);
    xCommands.AddCamera();
    ASSERT_NE(xCommands.GetMarker(), nullptr);
    xCommands.GetMarker()->SetRotation(VZ_Vector3(-0.62f, -1.2f, 0.0f));
    xCommands.ToggleFirstPerson(m_pxCamera.get());
    m_pxCamera->Update();
    EXPECT_TRUE(VZ_CreateHeightMenuCommands::IsWalking(m_pxCamera.get()));
    EXPECT_FALSE(Draw("editor_walk.png").empty());
    xCommands.ToggleFirstPerson(m_pxCamera.get());
    VZ_Camera::SetCurrent(pxPrevious);
}
}  // namespace
}  // namespace VZR

namespace VZR {
namespace {
// The fly-by key editor over the first hole: a path drawn past the tee, three cameras along it
// turned to their targets, one being edited with its target marker.
TEST_F(EditorFrames, FlyByCameraKeysAlongAPath)
{
    // The dialog's hints are game texts, registered with the editor's before the menus took theirs.
    ASSERT_TRUE(LoadObjectsEffect("editor_flyby_keys"));
    std::unique_ptr<VZ_ModelManager> pxOwnModels;
    if (!TGlobal<VZ_ModelManager>::Get()) pxOwnModels = std::make_unique<VZ_ModelManager>();
    VZ_Model* pxCameraModel = TGlobal<VZ_ModelManager>::Get()->GetFromArchive(
        Platform::ToUtf16(std::string(VZ_GAME_DIR) + "/Sys/Objs.QXV").c_str(), u"CAMERA.VQ2", 0);
    ASSERT_NE(pxCameraModel, nullptr);
    const VZ_Vector3 a[4] = {{-830, 4, -280}, {-760, 4, -340}, {-680, 4, -350}, {-610, 4, -310}};
    VZ_HybridParams xParams = VZ_CreateStateSurfaceHeight::LineSettingsFor(VZ_CreateStateSurfaceHeight::LINE_FLY_BY, 0);
    auto* pxLine = new VZ_Hybrid(m_xCourse.GetRegistry(), a, 4, xParams);
    pxLine->m_iRole = LINE_ROLE_RAISED_POINTS;
    m_xCourse.AddEntity(pxLine);
    VZ_FlyByPath* pxPath = VZ_FlyByPath::Create(m_xCourse.m_xFlyBys, pxLine);
    pxPath->m_iLookAtMode = 2;
    const float afKeys[][3] = {{0.1f, -700.0f, -300.0f}, {0.45f, -640.0f, -300.0f}, {0.85f, -600.0f, -300.0f}};
    for (const auto& k : afKeys) pxPath->m_xKeys[pxPath->AddKey(k[0])].vPosition = {k[1], 0.0f, k[2]};
    m_pxCamera->SetPosition(VZ_Vector3(-735.0f, 55.0f, -430.0f));
    m_pxCamera->m_fPitch = -0.5f;
    m_pxCamera->m_fYaw = m_pxCamera->m_fRoll = 0.0f;
    m_pxCamera->UpdateView();
    m_pxCamera->Apply();
    {
        VZ_UI_EditFlyByCamOriDlg xDialog(*pxPath, *pxLine, pxCameraModel);
        GetUIManager().Push(&xDialog);
        ASSERT_FALSE(Draw("editor_flyby_keys.png").empty());
        GetUIManager().Remove(&xDialog);
    }
    m_xCourse.RemoveEntity(pxLine);
    delete pxLine;
    pxCameraModel->ReleaseReference();
    g_xObjectsEffect.Release();
}
}  // namespace
}  // namespace VZR
