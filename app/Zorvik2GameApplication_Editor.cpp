// The course editor as the application enters it: its hooks and the way in.
#include "app/Zorvik2GameApplication.h"

#include "courseeditor/file/VZ_EditorCourseCommands.h"
#include "courseeditor/shell/VZ_EditorCommandTable.h"
#include "courseeditor/file/VZ_EditorDialogAsk.h"
#include "courseeditor/holes/VZ_ShotMarker.h"
#include "courseeditor/undo/VZ_UndoStack.h"
#include "menus/players/Zorvik2GameStateViewPlayers.h"
#include "foundation/VZ_FileUtils.h"
#include "foundation/VZ_GameOptions.h"
#include "foundation/VZ_Log.h"
#include "foundation/VZ_StringUtils.h"
#include "round/golfers/VZ_Golfer.h"
#include "platform/VZPlatformText.h"
#include "platform/framework/VZFramework.h"
#include "play/camera/VZCameraStatesEditor.h"

namespace VZR {
namespace {
// F5: the editor save, asking for a name when the course has none; a failure is said.
bool SaveFromEditor()
{
    Zorvik2GameApplication* pxApp = Zorvik2GameApplication::Get();
    if (!pxApp || !pxApp->GetCourse()) return false;
    VZ_EditorDialogAsk xAsk;
    const bool bSaved = EditorCourseCommands::SaveCourse(pxApp->GetEditorServices(), xAsk, false);
    LogMessage(bSaved ? u"   Course saved from the editor\n" : u"   Course not saved\n");
    return bSaved;
}

int OnEditorObjectCommand(int iCommand, VZ_Entity* pxEntity, int iPicked, const VZ_Vector3* pvPoint)
{
    Zorvik2GameApplication* pxApp = Zorvik2GameApplication::Get();
    if (!pxApp) return 0;
    VZ_EditorDialogAsk xAsk;
    xAsk.m_pxCameraModel = pxApp->GetSystemAssets().GetModel(VZ_SystemAssets::kCameraModel);
    return EditorCourseCommands::OnObjectCommand(iCommand, pxEntity, iPicked ? pvPoint : nullptr,
                                                 pxApp->GetEditorServices(), xAsk);
}

void OnEditorPopupOpened(const VZ_Vector3* pvGround)
{
    Zorvik2GameApplication* pxApp = Zorvik2GameApplication::Get();
    if (!pxApp) return;
    VZ_EditorCourseServices& s = pxApp->GetEditorServices();
    s.bPopupPicked = pvGround != nullptr;
    if (pvGround) s.vPopupPoint = *pvGround;
}

void BuildEditorMenuBar(VZ_UI_Menu* pxMenuBar, void (*pfnCallback)(int, void*), void* pData)
{
    if (pxMenuBar) EditorCourseCommands::AddMenuBarRows(*pxMenuBar, EditorCmd::Edit, pfnCallback, pData);
}

void BuildEditorSurfacePopup(VZ_UI_Menu* pxPopup, void (*pfnCallback)(int, void*), void* pData)
{
    if (pxPopup) EditorCourseCommands::AddPopupRows(*pxPopup, pfnCallback, pData);
}

// The default player's file name, bare in the players folder as player files are stored (with
// ".PLR"); empty when there is none.
std::u16string DefaultPlayerFile()
{
    WCHAR acBare[MAX_PATH];
    if (!MakeBareFileName(acBare, GetGameOptions().m_szDefaultPlayer, MAX_PATH) || !acBare[0]) return {};
    std::u16string sName = acBare;
    if (sName.size() < 4 || Platform::WideCompareNoCase(sName.substr(sName.size() - 4).c_str(), u".PLR") != 0)
        sName += u".PLR";
    return sName;
}

// The players screen left after Play found no player: the round, or the editor again.
void ContinueEditorPlay(Zorvik2GameStateViewPlayers&)
{
    if (Zorvik2GameApplication* pxApp = Zorvik2GameApplication::Get())
        EditorCourseCommands::StartCreatePlay(pxApp->GetEditorServices());
}

// The application's Tools rows, in the Surface mode only.
void UpdateEditorToolsMenu(VZ_UI_Menu* pxTools)
{
    Zorvik2GameApplication* pxApp = Zorvik2GameApplication::Get();
    if (pxApp && pxTools)
        EditorCourseCommands::ShowToolsRows(*pxTools, pxApp->GetCreateState().m_iMode == EDITOR_MODE_SURFACE);
}

// The application's Options rows: Terrain Detail in the Height mode only.
void UpdateEditorOptionsMenu(VZ_UI_Menu* pxMenuBar)
{
    Zorvik2GameApplication* pxApp = Zorvik2GameApplication::Get();
    if (pxApp && pxMenuBar)
        EditorCourseCommands::ShowOptionsRows(*pxMenuBar, pxApp->GetCreateState().m_iMode == EDITOR_MODE_HEIGHT);
}

void ShowEditorSurfacePopupItems(VZ_UI_Menu* pxPopup, VZ_Entity* pxEntity)
{
    Zorvik2GameApplication* pxApp = Zorvik2GameApplication::Get();
    if (pxApp && pxPopup) EditorCourseCommands::ShowPopupRows(*pxPopup, pxEntity, pxApp->GetEditorServices());
}

int OnEditorMenuBarCommand(int iCommand)
{
    Zorvik2GameApplication* pxApp = Zorvik2GameApplication::Get();
    if (!pxApp) return 0;
    VZ_EditorDialogAsk xAsk;
    return EditorCourseCommands::OnMenuBarCommand(iCommand, pxApp->GetEditorServices(), xAsk, xAsk);
}
// Every unit option but the metric one (1) shows yards.
bool EditorDistancesInYards()
{
    const Zorvik2GameApplication* pxApp = Zorvik2GameApplication::Get();
    return pxApp && pxApp->GetUnitOption() != 1;  // 1: metric
}

// The camera marker's model: the system camera.
VZ_Model* EditorCameraModel()
{
    const Zorvik2GameApplication* pxApp = Zorvik2GameApplication::Get();
    return pxApp ? pxApp->GetSystemAssets().GetModel(VZ_SystemAssets::kCameraModel) : nullptr;
}

// The panorama the program draws, which the Sky mode's dialog keeps in step.
VZ_PanoramaSettings* EditorPanoramaSettings()
{
    Zorvik2GameApplication* pxApp = Zorvik2GameApplication::Get();
    return pxApp ? &pxApp->GetPanoramaSettings() : nullptr;
}

VZ_Sky* EditorSky()
{
    Zorvik2GameApplication* pxApp = Zorvik2GameApplication::Get();
    return pxApp ? &pxApp->GetSky() : nullptr;
}

VZ_Panorama* EditorPanorama()
{
    Zorvik2GameApplication* pxApp = Zorvik2GameApplication::Get();
    return pxApp ? &pxApp->GetPanorama() : nullptr;
}

const WCHAR* EditorFormatDistance(float fMetres, int iFlags)
{
    Zorvik2GameApplication* pxApp = Zorvik2GameApplication::Get();
    return pxApp ? pxApp->FormatDistance(fMetres, iFlags) : nullptr;
}
}  // namespace

void Zorvik2GameApplication::RegisterEditorHooks()
{
    VZ_EditorHooks xHooks;
    xHooks.pfnEditorSave = &SaveFromEditor;
    xHooks.pfnOnMenuBarCommand = &OnEditorMenuBarCommand;
    xHooks.pfnOnObjectCommand = &OnEditorObjectCommand;
    xHooks.pfnPopupOpened = &OnEditorPopupOpened;
    xHooks.pfnBuildMenuBar = &BuildEditorMenuBar;
    xHooks.pfnBuildSurfacePopup = &BuildEditorSurfacePopup;
    xHooks.pfnUpdateToolsMenu = &UpdateEditorToolsMenu;
    xHooks.pfnUpdateOptionsMenu = &UpdateEditorOptionsMenu;
    xHooks.pfnShowSurfacePopupItems = &ShowEditorSurfacePopupItems;
    VZ_EditorCourseServices& s = m_xEditorServices;
    s.pxCourse = m_pxCourse.get();
    s.fnRefreshMenus = [this] { m_xCreateState.UpdateMenus(); };
    s.fnResetCamera = [this] { m_xCreateState.ResetCamera(); };
    s.fnIsCourseEdited = [this] { return m_xCreateState.m_iChanged != 0; };
    s.fnPlayerFileExists = [] {
        const std::u16string sName = DefaultPlayerFile();
        return !sName.empty() && FileExists((VZ_Golfer::PlayersFolder() + u"\\" + sName).c_str());
    };
    // Before every write of the course and every round from the editor.
    s.fnPrepareWrite = [this] {
        VZ_ShotMarker::StoreAll(*m_pxCourse);
        StoreEditorTrees();
        // Lines drawn since may reach past the terrain: it is made again over them first (the
        // Height mode edits the terrain itself).
        if (m_xCreateState.m_iMode == EDITOR_MODE_SURFACE) m_pxCourse->RebuildTerrain();
    };
    // After a course is loaded or made new: its ground, and its trees for the editor to edit.
    s.fnRebuildTerrain = [this] {
        m_pxCourse->RebuildTerrain();
        PlantEditorTrees();
    };
    // The histories recorded places and heights of the course as it was.
    s.fnCourseReplaced = [this] {
        if (VZ_UndoStack* pxUndo = VZ_UndoStack::Get()) pxUndo->ClearAll();
        m_xCreateState.GetSurface().ClearGroup();
        m_xCreateState.GetSurface().ClearSelection();
    };
    s.fnStartTest = [this] {
        if (!m_pxCreateTest) m_pxCreateTest = std::make_unique<Zorvik2GameStateCreateTest>(*this);
        m_xStateMachine.SetPendingState(m_pxCreateTest.get());
        SkipNextRender();
    };
    s.fnShowPlayers = [this] {
        g_xViewPlayersState.m_pfnQuitCallback = &ContinueEditorPlay;
        m_xStateMachine.SetPendingState(&g_xViewPlayersState);
    };
    s.fnReturnToEditor = [this] { m_xStateMachine.SetPendingState(&m_xCreateState); };
    s.fnQuitEditor = [this] { QuitEditor(); };
    s.fnStartPlay = [this] {
        if (!m_pxCreatePlay) m_pxCreatePlay = std::make_unique<Zorvik2GameStateCreatePlay>(*this);
        // The default player plays, as read from his file (not a golfer of default values).
        const std::u16string sPlayer = DefaultPlayerFile();
        if (!sPlayer.empty()) m_pxCreatePlay->SetGolfer(std::make_unique<VZ_Golfer>(sPlayer.c_str()));
        m_xStateMachine.SetPendingState(m_pxCreatePlay.get());
        SkipNextRender();
    };
    xHooks.pfnDistancesInYards = &EditorDistancesInYards;
    xHooks.pfnFormatDistance = &EditorFormatDistance;
    xHooks.pfnCameraModel = &EditorCameraModel;
    xHooks.pfnPanoramaSettings = &EditorPanoramaSettings;
    xHooks.pfnSky = &EditorSky;
    xHooks.pfnPanorama = &EditorPanorama;
    m_xCreateState.SetHooks(xHooks);
}

// To the main menu, never to the state before (after a test walk or a round from the editor that
// is the round again); when the editor was the program's way in, the program ends.
void Zorvik2GameApplication::QuitEditor()
{
    if (!m_bEditorWayIn) {
        if (BaseGameState* pxMenu = m_xStateMachine.GetState(VZ_FrontEndState::MainMenu)) {
            m_xStateMachine.SetPendingState(pxMenu);
            return;
        }
    }
    if (GetFramework()) GetFramework()->Shutdown(0);
}

bool Zorvik2GameApplication::OpenEditor(const WCHAR* name)
{
    if (!m_pxCourse) return false;
    m_bEditorWayIn = name != nullptr;
    bool bLoaded = false;
    if (!name) {
        // The main menu's "Create Course": the course already loaded (or the empty one).
        bLoaded = true;
        if (m_pxCourse->GetLines().empty()) m_pxCourse->CreateEmpty();
    } else if (name[0]) {
        WCHAR bare[MAX_PATH];
        if (VZ_Course2::MakeCourseFileName(name, bare, MAX_PATH)) {
            // The editor form of the course, whatever extension the name came with.
            std::u16string file(bare);
            file = file.substr(0, file.rfind(u'.')) + u".VJ2";
            const std::u16string path = std::u16string(m_szCoursesFolder) + u"\\" + file;
            bLoaded = m_pxCourse->LoadFile(path.c_str(), COURSE_KIND_EDITOR, false) == CourseLoadResult::Ok;
            if (bLoaded) PlantEditorTrees();
        }
        if (!bLoaded) LogMessage(u"   Editor: the course could not be read; editing a new course\n");
    }
    if (!bLoaded) NewCourse();
    LogMessage(u"   Entering the course editor\n");
    // The hooks are registered at start-up before the course exists: the editor's file, hole and
    // fly-by commands reach the course through this.
    m_xEditorServices.pxCourse = m_pxCourse.get();
    VZ_EditorContext xContext;
    xContext.m_pxCourse = m_pxCourse.get();
    xContext.m_pxEditorRegistry = &m_xEntityRegistry;
    m_xCreateState.SetContext(xContext);
    // Both modes' cameras frame the course on entry (without it the Height mode's starts on the
    // ground at the origin).
    VZCameraStateCreateSurface::Instance().SetFrameEntity(m_pxCourse.get());
    VZCameraStateCreateHeight::Instance().SetFrameEntity(m_pxCourse.get());
    // The holes' aim points as handles the editor picks and moves.
    VZ_ShotMarker::MakeAll(*m_pxCourse);
    LogEmptyProgramHooks(true);
    m_xStateMachine.SetPendingState(&m_xCreateState);
    return bLoaded;
}
}  // namespace VZR
