// Frames of the editor for eyes: the Surface mode over the sample course with its menu bar, a
// stroke being drawn and a fly-by path's gizmo.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "course/VZ_Course2.h"
#include "course/VZ_GolfTemplate.h"
#include "course/VZ_GolfTemplateLibrary.h"
#include "course/features/VZ_Arrows3D.h"
#include "course/features/VZ_Freehand.h"
#include "course/features/VZ_Hybrid.h"
#include "course/features/VZ_LineControlPt.h"
#include "courseeditor/state/VZ_GameStateCreate.h"
#include "courseeditor/undo/VZ_UndoStack.h"
#include "foundation/VZ_EntityDestroyCallbacks.h"
#include "foundation/VZ_EntityRegistry.h"
#include "play/camera/VZ_GolfCam.h"
#include "ui/VZ_UITestSupport.h"
#include "ui/widgets/VZ_UI_Menu.h"

namespace VZR {
namespace {
// Runs the real editor state in a state machine over the sample course and saves what it draws as
// PNG files. SetUp wires course, editor registry and camera into the editor, enters it and frames
// the course from above; tests then pose the scene and call Draw.
class EditorFrames : public UITest::UIFixture {
protected:
    void SetUp() override
    {
        UIFixture::Options xOptions;
        xOptions.gameLook = true;
        SetUpUI(xOptions);
        // The skip leaves SetUp here, but TearDown still runs, which is why it tests the device
        // again before undoing the rest.
        if (real == nullptr) GTEST_SKIP() << "no headless device";
        LoadEditorTexts();
        textures.Initialise(Platform::ToUtf16(std::string(VZ_GAME_DIR) + "/Textures").c_str());
        CreateEntityDestroyCallbacks();
        m_xTemplates.Initialise(&m_xDefaultTemplate, Platform::ToUtf16(std::string(VZ_GAME_DIR) + "/Templates/Golf").c_str());
        const std::u16string sCourse = Platform::ToUtf16(VZ_SAMPLE_COURSE);
        ASSERT_EQ(m_xCourse.LoadFile(sCourse.c_str(), COURSE_KIND_EDITOR, false), CourseLoadResult::Ok);
        m_pxCamera = std::make_unique<VZ_GolfCam>(nullptr, VZ_Vector3(0, 600, 0));
        // Only course, registry and camera are set; the other pointers stay null in x, a case the
        // context's getters cover with defaults such as the global mouse.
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
        // The longer ground side sets the height: bounds of 800 by 600 put the camera at 800 *
        // 0.75 = 600.
        const float fExtent = std::max(xBox.m_vMax.x - xBox.m_vMin.x, xBox.m_vMax.z - xBox.m_vMin.z);
        LookDown(m_vCentre.x, m_vCentre.z, fExtent * 0.75f);
    }
    void TearDown() override
    {
        if (real != nullptr) {
            // The order matters: the editor state leaves first, then the undo steps, gizmo, group
            // and selection let go of the entities, and only then are the course and the editor
            // registry emptied. The camera outlives the state that borrows it, and the destroy
            // callbacks go after the entities.
            m_xMachine.ExitTopState();
            m_xStack.ClearAll();
            VZ_CreateStateSurface& xSurface = m_xEditor.GetSurface();
            if (xSurface.GetGizmo()) xSurface.ReleaseGizmoFor(xSurface.GetGizmo()->GetTarget());
            xSurface.ClearGroup();
            xSurface.ClearSelection();
            m_xCourse.Reset();
            m_xEditorRegistry.DeleteAll();
            m_pxCamera.reset();
            FreeEntityDestroyCallbacks();
        }
        UIFixture::TearDown();
    }
    void LoadEditorTexts()
    {
        std::ifstream xIn(std::string(VZ_SOURCE_ROOT) + "/data/lang/editor/ENGLISH.txt");
        // The text's id is its index, so the line "90", tab, "File" fills slot 90. Ids outside 1
        // to 419 are dropped, as are lines whose id is no number, since atoi gives 0 for them.
        std::vector<std::u16string> xTexts(420);
        std::string sLine;
        while (std::getline(xIn, sLine)) {
            if (sLine.empty() || sLine[0] == '#') continue;
            const size_t uTab = sLine.find('\t');
            if (uTab == std::string::npos) continue;
            const int iId = std::atoi(sLine.substr(0, uTab).c_str());
            if (iId <= 0 || iId >= static_cast<int>(xTexts.size())) continue;
            xTexts[static_cast<size_t>(iId)] = Platform::ToUtf16(sLine.substr(uTab + 1));
        }
        m_xEditorTable = UITest::LanguageContainer(VZ_LanguageTable::Build(0, xTexts, 3, 4));
        // An earlier registration under the same type and id is removed first. The bytes live in a
        // fixture member, so the pointer handed over stays valid after this function returns.
        Platform::UnregisterResource(kLanguageResourceType, kEditorLanguageResource);
        Platform::RegisterResource(kLanguageResourceType, kEditorLanguageResource, m_xEditorTable.data(),
                                   static_cast<DWORD>(m_xEditorTable.size()));
        std::vector<int> xAllowed;
        ASSERT_TRUE(LoadLanguageSettings(xAllowed));
    }
    void LookDown(float x, float z, float fHeight)
    {
        m_pxCamera->SetPosition(VZ_Vector3(x, fHeight, z));
        // Minus half pi radians, straight down; UpdateView follows because the angles are written
        // directly to the fields.
        m_pxCamera->m_fPitch = -1.5707964f;
        m_pxCamera->m_fYaw = m_pxCamera->m_fRoll = 0.0f;
        m_pxCamera->UpdateView();
    }
    // Returns the path of the written PNG, or an empty string when the scene, the back buffer or
    // the save fails.
    std::string Draw(const char* pszName)
    {
        ClearDevice(D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF2E5A3Cu, 1.0f, 0);
        if (FAILED(real->BeginScene())) return {};
        m_xMachine.Render();
        GetUIManager().Draw();
        // The quads still batched must be flushed before EndScene, or they would be absent from
        // the saved picture.
        VZ_Rendering::FlushQuads();
        real->EndScene();
        const std::string sPath = TestSupport::FramesFolder() + "/" + pszName;
        IDirect3DSurface9* pxBack = nullptr;
        if (FAILED(real->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &pxBack))) return {};
        const HRESULT hr = D3DXSaveSurfaceToFileW(Platform::ToUtf16(sPath).c_str(), D3DXIFF_PNG, pxBack, nullptr, nullptr);
        // GetBackBuffer added a reference, which is released whether or not the save succeeded.
        pxBack->Release();
        return FAILED(hr) ? std::string() : sPath;
    }

    VZ_UndoStack m_xStack;
    VZ_EntityRegistry m_xEditorRegistry{0};
    VZ_GolfTemplate m_xDefaultTemplate;
    VZ_GolfTemplateLibrary m_xTemplates;
    VZ_Course2 m_xCourse;
    std::unique_ptr<VZ_GolfCam> m_pxCamera;
    // Declared after the course, registry and camera it borrows and before the machine that points
    // to it, so destruction in reverse order never leaves a borrower behind.
    VZ_GameStateCreate m_xEditor;
    BaseGameStateMachine m_xMachine;
    VZ_Vector3 m_vCentre;
    std::vector<BYTE> m_xEditorTable;
};

TEST_F(EditorFrames, SurfaceModeWithMenuBarStrokeAndGizmo)
{
    VZ_CreateStateSurface& xSurface = m_xEditor.GetSurface();
    // A stroke being drawn near the course's middle.
    xSurface.BeginStroke();
    // 25 points on an ellipse with half axes 120 and 80. The last angle is 24 * 0.22 = 5.28, short
    // of a full turn (6.28), so the stroke stays open.
    for (int i = 0; i <= 24; ++i) {
        const float a = i * 0.22f;
        xSurface.GetStroke()->AddStrokePoint(m_vCentre + VZ_Vector3(std::cos(a) * 120.0f, 0, std::sin(a) * 80.0f), 0, 0, 1);
    }
    // A camera fly-by path with the gizmo on one of its points.
    const VZ_Vector3 a[4] = {m_vCentre + VZ_Vector3(-300, 0, -200), m_vCentre + VZ_Vector3(-150, 0, -260),
                             m_vCentre + VZ_Vector3(0, 0, -220), m_vCentre + VZ_Vector3(150, 0, -280)};
    auto* pxPath = new VZ_Hybrid(m_xCourse.GetRegistry(), a, 4,
                                 VZ_CreateStateSurfaceHeight::LineSettingsFor(VZ_CreateStateSurfaceHeight::LINE_FLY_BY, 0));
    m_xCourse.AddEntity(pxPath);
    // Takes the path's second control point; adding it to the group is what brings up the gizmo
    // checked next.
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
    // From 9 up and 12 back the point lies atan(9/12), about 0.64 radians, below the horizontal,
    // so a pitch of -0.6 keeps it near the middle.
    m_pxCamera->SetPosition(vPoint + VZ_Vector3(0, 9, -12));
    m_pxCamera->m_fPitch = -0.6f;
    m_pxCamera->m_fYaw = m_pxCamera->m_fRoll = 0.0f;
    m_pxCamera->UpdateView();
    // The gizmo was given the overhead position earlier, so it must be told again after the camera
    // moves.
    xSurface.GetGizmo()->SetViewPoint(m_pxCamera->GetPosition());
    EXPECT_FALSE(Draw("editor_gizmo.png").empty());
}
} // namespace
} // namespace VZR
