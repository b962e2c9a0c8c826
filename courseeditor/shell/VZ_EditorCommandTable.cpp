/*
 * Runs the editor's commands from one constant table, which maps a command id, together with the
 * menu it sits in and the party that carries it out, to a small handler function. The entry points
 * at the end fill a call record with what they have (course services, entity, picked point), find
 * the row and call its handler with that record. Handlers read their pointers from the record
 * mostly without checks, so a row works only from an entry point that fills what it uses. A
 * handler returns true when the command is dealt with, even if it had nothing to act on; false
 * means it declines, and the popup search or the caller can then try another row. A popup id is
 * looked up along a fixed list of routes, which is how the Height popup reaches the Surface
 * popup's rows on placed things.
 */
#include "courseeditor/shell/VZ_EditorCommandTable.h"

#include <algorithm>
#include <vector>

#include "course/VZ_Course2.h"
#include "courseeditor/commands/VZ_CreateMenuCommands.h"
#include "courseeditor/file/VZ_EditorCourseCommands.h"
#include "courseeditor/file/VZ_EditorFileCommands.h"
#include "courseeditor/file/VZ_EditorFileDialogs.h"
#include "courseeditor/heighttools/VZ_CreateHeightMenuCommands.h"
#include "courseeditor/holes/VZ_EditorFlyByCommands.h"
#include "courseeditor/holes/VZ_EditorHoleCommands.h"
#include "courseeditor/holes/VZ_ShotMarker.h"
#include "courseeditor/holes/VZ_UI_HoleDialogs.h"
#include "courseeditor/lines/VZ_LineOrder.h"
#include "courseeditor/plans/VZ_EditorCourseOverlay.h"
#include "courseeditor/plans/VZ_UI_BlueprintDlg.h"
#include "courseeditor/shell/VZ_CreateStateModes.h"
#include "courseeditor/shell/VZ_GameStateCreate.h"
#include "courseeditor/sky/VZ_CreateStateSky.h"
#include "courseeditor/state/VZ_CreateSurfacePopupMenu.h"
#include "courseeditor/state/VZ_EditorZipImport.h"
#include "courseeditor/templates/VZ_UI_TemplateDialogs.h"
#include "courseeditor/undo/VZ_UndoStack.h"
#include "courseeditor/vegetation/VZ_UI_GrassDialogs.h"
#include "courseeditor/vegetation/VZ_UI_TextureRotScale.h"
#include "features/VZ_BlendLine.h"
#include "features/VZ_Hybrid.h"
#include "features/VZ_PlacedEntity.h"
#include "features/VZ_SplineCommands.h"
#include "foundation/VZ_EntityRegistry.h"
#include "foundation/VZ_GameOptions.h"
#include "terrain/VZ_HeightLayer.h"

namespace VZR {
// The handlers and the rows, in a namespace of their own: the file opens the command-id
// namespaces for its rows, which must not reach the files it may be compiled with.
namespace EditorCommandRows {
using Call = VZ_EditorCommandCall;
constexpr EditorMenu kBar = EditorMenu::MenuBar, kPopup = EditorMenu::SurfacePopup,
                     kHeightPopup = EditorMenu::HeightPopup, kSkyPopup = EditorMenu::SkyPopup;
constexpr EditorBy kEditor = EditorBy::Editor, kObjects = EditorBy::Objects, kLines = EditorBy::Lines,
                   kHeight = EditorBy::Height, kSky = EditorBy::Sky, kApp = EditorBy::Application;
// A mark that describes the row to whoever reads the table. Running a row does not look at it, so
// setting kStep here records nothing by itself.
constexpr EditorUndo kNone = EditorUndo::None, kStep = EditorUndo::Step, kHistory = EditorUndo::History;

// ---- The editor's menu bar ------------------------------------------------------------------------

VZ_Course2* CourseOf(const Call& c)
{
    // May be null when the editor has no course; handlers that use the result directly check it
    // first.
    return c.pxEditor->GetContext().m_pxCourse;
}

// Every line that is not a blend, overlay or water line, nor the boundary, and has no blend yet
// gets one of 0.2 m just below it; nothing is recorded for Undo.
bool BlendAll(Call& c)
{
    VZ_Course2* pxCourse = CourseOf(c);
    if (!pxCourse) return true;
    // A copy, so the loop covers the lines that existed at the start. The blends added below would
    // otherwise change the course's lines while they are being walked.
    const std::vector<VZ_Line*> xLines = pxCourse->GetLines();
    for (VZ_Line* pxLine : xLines) {
        const INT iType = pxLine->GetType();
        if (iType == VZ_ENTITY_TYPE_BLEND_LINE || iType == VZ_ENTITY_TYPE_OVERLAY || iType == VZ_ENTITY_TYPE_WATER_LINE)
            continue;
        // A line that already has a blend is passed over, so it keeps the one it has with its own
        // width.
        if (pxLine->m_iRole == LINE_ROLE_COURSE_BOUNDARY || pxLine->GetBlendLine()) continue;
        auto* pxBlend = new VZ_BlendLine(pxCourse->GetRegistry(), pxLine, 0.2f);
        // The blend is made for this line with the fixed width, then added to the course, and only
        // then moved: MoveEntityBefore places an entity the course already holds.
        pxCourse->AddEntity(pxBlend);
        pxCourse->MoveEntityBefore(pxBlend, pxLine);
    }
    // Set whenever there is a course, even if no line qualified for a blend.
    c.pxEditor->m_iChanged = 1;
    return true;
}

bool DeleteAllBlends(Call& c)
{
    VZ_Course2* pxCourse = CourseOf(c);
    if (!pxCourse) return true;
    // Walked as a copy, as in BlendAll, because the loop takes entities out of the course.
    const std::vector<VZ_Line*> xLines = pxCourse->GetLines();
    for (VZ_Line* pxLine : xLines) {
        VZ_Line* pxBlend = pxLine->GetBlendLine();
        if (!pxBlend) continue;
        // Taken out of the course first and freed second: the removal still needs the live object,
        // and the course must not keep a pointer to freed memory.
        pxCourse->RemoveEntity(pxBlend);
        delete pxBlend;
    }
    c.pxEditor->m_iChanged = 1;
    return true;
}

// Deletes the placed entities whose kind is in the list. With {PLACED_TREE, PLACED_GRASS_TREE},
// for example, the trees and grass trees go and placed objects stay. A null course, or one with no
// registry of placed entities, leaves nothing to do.
void DeletePlacedOfKinds(VZ_Course2* pxCourse, std::initializer_list<int> xKinds)
{
    VZ_EntityRegistry* pxPlaced =
        pxCourse ? pxCourse->GetRegistry()->GetTypeRegistry(VZ_ENTITY_TYPE_PLACED, false) : nullptr;
    if (!pxPlaced) return;
    // Matches are collected first and deleted after the walk, so a delete that alters the
    // registry's list cannot upset the loop running over it.
    std::vector<VZ_Entity*> xDoomed;
    for (VZ_Entity* pxEntity : pxPlaced->GetEntities())
        if (std::find(xKinds.begin(), xKinds.end(), PlacedKindOf(pxEntity)) != xKinds.end())
            xDoomed.push_back(pxEntity);
    for (VZ_Entity* pxEntity : xDoomed) delete pxEntity;
}

// Sets or clears the lock flag on the course's lines; a null course is ignored. Only a flag
// changes and no line is added or removed, so the lines can be walked directly, without the copy
// BlendAll needs.
void LockAllLines(VZ_Course2* pxCourse, bool bLock)
{
    if (!pxCourse) return;
    for (VZ_Line* pxLine : pxCourse->GetLines()) {
        if (bLock) pxLine->AddFlags(VZ_ENTITY_LOCKED);
        else pxLine->ClearFlags(VZ_ENTITY_LOCKED);
    }
}

bool EditorSave(Call& c)
{
    // Without a hook nothing is saved, yet the command still counts as handled.
    if (c.pxEditor->GetHooks().pfnEditorSave) c.pxEditor->GetHooks().pfnEditorSave();
    return true;
}

bool EditorImport(Call& c)
{
    // The menus are brought up to date only when an import took place, since the new course can
    // change which items apply.
    if (EditorImportOldCourse(CourseOf(c))) c.pxEditor->UpdateMenus();
    return true;
}

// One body serves both rows, with the direction fixed at compile time: UndoOrRedo<false> undoes
// and UndoOrRedo<true> redoes. Without an undo stack it does nothing.
template <bool bRedo> bool UndoOrRedo(Call&)
{
    if (VZ_UndoStack* pxStack = VZ_UndoStack::Get()) bRedo ? pxStack->Redo() : pxStack->Undo();
    return true;
}

// The mode is a template argument because a row holds a plain function pointer and has no place
// for extra data; each mode gets its own instance.
template <int iMode> bool SetMode(Call& c)
{
    c.pxEditor->SetMode(iMode);
    return true;
}

bool TapeMeasure(Call& c)
{
    VZ_TapeMeasure& xTape = c.pxEditor->GetSurface().GetTape();
    // The menu tick has already flipped its bit when this runs, so the flag holds the new state:
    // ticked arms the tape, unticked stops it.
    if (c.pxEditor->m_uFlags & EDITOR_TAPE_MEASURE) xTape.m_iArmed = 1;
    else xTape.Stop();
    return true;
}

// The ticks flip their bits before the command arrives; the modes read them.
bool Tick(Call&)
{
    // The row and its true result are still needed: without them the lookup would report the
    // tick's command as not handled.
    return true;
}

// ---- The Surface popup: placed things (shared with the Height popup) -------------------------------

template <void (VZ_CreateSurfaceMenuCommands::*pfn)(VZ_Entity*)> bool OnEntity(Call& c)
{
    (c.pxCommands->*pfn)(c.pxEntity);
    return true;
}

// For commands that can delete the entity they act on. The method takes the pointer by reference,
// so it can change c.pxEntity, and RunObjectCommand hands the changed pointer back to its caller.
// A command that may delete must use this form and not OnEntity, or the caller goes on with a
// dangling pointer.
template <void (VZ_CreateSurfaceMenuCommands::*pfn)(VZ_Entity*&)> bool OnEntityMayDelete(Call& c)
{
    (c.pxCommands->*pfn)(c.pxEntity);
    return true;
}

// For methods that take no entity. The auto parameter accepts a member function of any return
// type, and the result is dropped.
template <auto pfn> bool OnCommands(Call& c)
{
    (c.pxCommands->*pfn)();
    return true;
}

// The object becomes the new moving object's model, which asks for its path at once.
bool CreateMovingObject(Call& c)
{
    // A null result means no moving object was made; the entity pointer then stays as it was and
    // no path is asked for.
    if (VZ_Entity* pxMoving = c.pxCommands->CreateMovingObject(c.pxEntity)) {
        // Cleared because the object now serves as the moving object's model. RunObjectCommand
        // passes the null on, so the caller stops using it as a separate entity.
        c.pxEntity = nullptr;
        c.pxCommands->CreatePath(pxMoving);
    }
    return true;
}

// A control-point edit at the line's picked point; bSection: only on the clicked section.
template <void (*pfnEdit)(), bool bSection> bool OnSpline(Call& c)
{
    // The edit itself is a plain function without arguments, so the line it works on has to be set
    // up by RunSplineCommand from the entity passed here.
    c.pxCommands->RunSplineCommand(c.pxEntity, pfnEdit, bSection);
    return true;
}

// ---- The Surface popup: the line under it ------------------------------------------------------

// The Surface mode's line commands need the entity and the course.
template <void (*pfnRun)(VZ_CreateStateSurface&, VZ_Entity&, int)> bool OnLine(Call& c)
{
    // If the entity or the course is missing nothing runs, but the command still counts as
    // handled. c.pxSurface itself is not checked and must be filled by whoever runs these rows.
    // The command id is passed along because Width serves more than one row.
    if (c.pxEntity && c.pxSurface->GetContext().m_pxCourse) pfnRun(*c.pxSurface, *c.pxEntity, c.iCommand);
    return true;
}

// This and the next few functions fit the Surface mode's methods to the one signature OnLine
// accepts. Arguments a method has no use for are left unnamed, and true/false variants become
// template arguments so that each row has its own function pointer.
template <bool bLock> void Lock(VZ_CreateStateSurface& s, VZ_Entity& e, int)
{
    s.LockEntity(e, bLock);
}
template <bool bRotate> void Transform(VZ_CreateStateSurface& s, VZ_Entity& e, int)
{
    s.TransformLine(e, bRotate);
}
template <bool bBorder> void BorderOrBlend(VZ_CreateStateSurface& s, VZ_Entity& e, int)
{
    s.AddBorderOrBlend(e, bBorder);
}
// Shared by the border width and blend width rows; the command id is what tells ChangeLineWidth
// which of the two was chosen.
void Width(VZ_CreateStateSurface& s, VZ_Entity& e, int iCommand)
{
    s.ChangeLineWidth(iCommand, e);
}
void BlendMask(VZ_CreateStateSurface& s, VZ_Entity& e, int)
{
    s.ChangeBlendMask(e);
}
void WaterColour(VZ_CreateStateSurface& s, VZ_Entity& e, int)
{
    s.ChangeWaterColour(e);
}
template <bool bAbove> void Move(VZ_CreateStateSurface& s, VZ_Entity& e, int)
{
    s.MoveLine(e, bAbove);
}

// Null for no entity and for an entity that is not a line. The type test has to come before the
// static_cast, which checks nothing itself.
VZ_Line* AsLine(VZ_Entity* pxEntity)
{
    return pxEntity && VZ_Line::IsLineType(pxEntity->GetType()) ? static_cast<VZ_Line*>(pxEntity) : nullptr;
}

// Runs one of the ordering functions when there is both a course and a line under the popup. The
// function's own result is dropped, so the command counts as handled whether or not the line
// moved.
template <bool (*pfnMove)(VZ_BaseWorld&, VZ_Line&)> bool LineOrder(Call& c)
{
    VZ_Course2* pxCourse = c.pxSurface->GetContext().m_pxCourse;
    if (VZ_Line* pxLine = AsLine(c.pxEntity); pxCourse && pxLine) pfnMove(*pxCourse, *pxLine);
    return true;
}

bool RotateScaleTexture(Call& c)
{
    if (VZ_Line* pxLine = AsLine(c.pxEntity)) RotateAndScaleTexture(*pxLine);
    return true;
}

// The dialog lives on the stack for the length of its modal run, so RunModalDialog must not return
// while the dialog is still open. An entity that is not a line opens nothing.
template <class Dialog> bool LineDialog(Call& c)
{
    if (VZ_Line* pxLine = AsLine(c.pxEntity)) {
        Dialog xDialog(pxLine);
        RunModalDialog(xDialog);
    }
    return true;
}

// ---- The Height popup's own rows ------------------------------------------------------------

using H = VZ_CreateHeightMenuCommands;
using Where = H::Where;

// Joins a terrain operation and the area it covers into one handler. The four operations (flatten,
// randomize, smooth, simplify) times the three areas (entire plot, inside red, outside red) give
// the table's twelve terrain rows without twelve functions.
template <void (H::*pfn)(Where), Where eWhere> bool OnTerrain(Call& c)
{
    (c.pxHeight->*pfn)(eWhere);
    return true;
}

template <void (H::*pfn)()> bool OnHeight(Call& c)
{
    (c.pxHeight->*pfn)();
    return true;
}

// Passes the entity under the popup on as it is, which may be null or of another kind, so the
// Height commands have to check it themselves.
template <void (H::*pfn)(VZ_Entity*)> bool OnHeightEntity(Call& c)
{
    (c.pxHeight->*pfn)(c.pxEntity);
    return true;
}

// Any other entity's Delete goes on to the commands on placed things.
bool DeleteWater(Call& c)
{
    // The result matters here: false makes RunPopupCommand carry on to the Height popup's next
    // route, the rows on placed things, with the same id.
    return c.pxHeight->DeleteWater(c.pxEntity);
}

// ---- The Sky popup ---------------------------------------------------------------------------

template <void (VZ_CreateStateSky::*pfn)()> bool OnSky(Call& c)
{
    (c.pxSky->*pfn)();
    return true;
}

// ---- The application's rows: its course services ----------------------------------------------

using namespace EditorCourseCommands;

// Dereferences without a check. That holds because OnMenuBarCommand and OnObjectCommand return
// before running a row when the services have no course; another way into the application's rows
// must keep that rule.
VZ_Course2& AppCourse(const Call& c)
{
    return *c.pxServices->pxCourse;
}

// The services' callbacks are optional. An empty one is skipped, here and in RebuildTerrain.
void Refresh(const Call& c)
{
    if (c.pxServices->fnRefreshMenus) c.pxServices->fnRefreshMenus();
}

void RebuildTerrain(const Call& c)
{
    if (c.pxServices->fnRebuildTerrain) c.pxServices->fnRebuildTerrain();
}

// Without the callback the course counts as unedited, so the file commands given this answer see
// no unsaved changes.
bool IsCourseEdited(const Call& c)
{
    return c.pxServices->fnIsCourseEdited && c.pxServices->fnIsCourseEdited();
}

bool AppLoad(Call& c)
{
    VZ_Course2& xCourse = AppCourse(c);
    // The terrain is rebuilt only when a course was really loaded. The shot markers and menus
    // below are renewed in either case, so they match whatever course is now in place.
    if (EditorFile::LoadCourse(xCourse, *c.pxFileAsk, IsCourseEdited(c))) RebuildTerrain(c);
    VZ_ShotMarker::MakeAll(xCourse);
    Refresh(c);
    return true;
}

bool AppSave(Call& c)
{
    SaveCourse(*c.pxServices, *c.pxFileAsk, true);
    return true;
}

bool AppPublish(Call& c)
{
    // PrepareWrite comes before the course goes out, as it does before zipping, testing and
    // playing; the order must be kept so that Publish works on the prepared course.
    PrepareWrite(*c.pxServices);
    EditorFile::Publish(AppCourse(c), *c.pxFileAsk);
    return true;
}

// The archive takes the file as last saved, with the resources the course uses now.
bool AppSaveAndZip(Call& c)
{
    PrepareWrite(*c.pxServices);
    SaveAndZipCourse(&AppCourse(c));
    return true;
}

// An imported course is edited like a loaded one: its ground, trees and shot markers.
bool AppImport(Call& c)
{
    VZ_Course2& xCourse = AppCourse(c);
    // As in AppLoad, the terrain follows only a successful import, while markers and menus are
    // renewed regardless.
    if (EditorImportOldCourse(&xCourse)) RebuildTerrain(c);
    VZ_ShotMarker::MakeAll(xCourse);
    Refresh(c);
    return true;
}

// Asked first; an unsaved course asks again in NewCourse. A new course is unlocked: the editing
// rows come back.
bool AppReset(Call& c)
{
    VZ_Course2& xCourse = AppCourse(c);
    // Declining still returns true: the command was dealt with, so no other row should be tried
    // for it.
    if (!c.pxFileAsk->Confirm(EditorFile::kWarningTitle, kResetText)) return true;
    // NewCourse can itself be refused, so the terrain and the camera are reset only when it
    // reports a new course. The markers and menus are renewed after either answer.
    if (EditorFile::NewCourse(xCourse, *c.pxFileAsk, IsCourseEdited(c))) {
        RebuildTerrain(c);
        if (c.pxServices->fnResetCamera) c.pxServices->fnResetCamera();
    }
    VZ_ShotMarker::MakeAll(xCourse);
    Refresh(c);
    return true;
}

bool AppEnterPassword(Call& c)
{
    // The menus are refreshed after any answer, because an accepted password changes which editing
    // items are available.
    EditorFile::AskEditPassword(AppCourse(c), *c.pxFileAsk);
    Refresh(c);
    return true;
}

// Builds the dialog on the application's course and runs it. It serves as the handler of several
// rows directly, and AppHoles calls it with marker handling around it.
template <class Dialog> bool CourseDialog(Call& c)
{
    Dialog xDialog(AppCourse(c));
    RunEditorDialog(xDialog);
    return true;
}

// A deleted hole's markers go with it.
bool AppHoles(Call& c)
{
    VZ_Course2& xCourse = AppCourse(c);
    // Markers dragged in the editor first write their places into the hole records, because
    // MakeAll below builds the markers anew from those records; without this step a drag made
    // before opening the dialog would be lost. The menu bar's entry point, unlike OnObjectCommand,
    // does not store them beforehand.
    VZ_ShotMarker::StoreAll(xCourse);
    CourseDialog<VZ_UI_HolesDlg>(c);
    VZ_ShotMarker::MakeAll(xCourse);
    return true;
}

// The walk needs no hole: a course without one (a new course) is walked all the same.
bool AppTest(Call& c)
{
    VZ_Course2& xCourse = AppCourse(c);
    // The first hole is tried, and if that leaves no current hole, FirstPlayableHole chooses
    // another. The result is not checked again, since the test may start without a hole.
    xCourse.SetCurrentHole(1);
    if (!xCourse.GetCurrentHole()) xCourse.SetCurrentHole(EditorHoles::FirstPlayableHole(xCourse));
    PrepareWrite(*c.pxServices);
    if (c.pxServices->fnStartTest) c.pxServices->fnStartTest();
    return true;
}

// Without the application's way out, the editor's own Quit runs.
bool AppQuit(Call& c)
{
    // False makes OnMenuBarCommand return 0. The table has a second row for the same Quit id,
    // marked for the editor, which then returns to the previous state.
    if (!c.pxServices->fnQuitEditor) return false;
    c.pxServices->fnQuitEditor();
    return true;
}

bool AppPlay(Call& c)
{
    PrepareWrite(*c.pxServices);
    StartPlay(*c.pxServices, *c.pxFileAsk);
    return true;
}

bool AppLogo(Call& c)
{
    VZ_Course2& xCourse = AppCourse(c);
    const std::u16string sName = c.pxHoleAsk->ChoosePicture(xCourse.GetLogoTexture());
    // An empty name means no picture was chosen and keeps the present logo. This command can
    // therefore replace a logo but not remove it.
    if (!sName.empty()) xCourse.SetLogoTexture(sName.c_str());
    return true;
}

// Asks for the bloom scale within its limits, starting from the course's present value. The
// request also carries the default scale as the value its default button goes back to. The course
// is written only when the requester is accepted, so Cancel changes nothing.
bool AppBloomScale(Call& c)
{
    VZ_Course2& xCourse = AppCourse(c);
    VZ_UI_NumberRequesterDesc xDesc =
        EditorNumberRequest(BloomScale, kBloomScaleMinimum, kBloomScaleMaximum, xCourse.GetBloomScale());
    xDesc.step = kBloomScaleStep;
    xDesc.bigStep = kBloomScaleBigStep;
    xDesc.flags = VZ_UI_NumberRequester::kDefaultButton;
    xDesc.resetValue = VZ_Course2::kDefaultBloomScale;
    float fScale = xCourse.GetBloomScale();
    if (c.pxHoleAsk->RequestNumber(xDesc, fScale)) xCourse.SetBloomScale(fScale);
    return true;
}

bool AppHelp(Call& c)
{
    c.pxFileAsk->ShowMessage(Help, kHelpText);
    return true;
}

// Kept with the options for the next visit; the Height mode draws and picks at it.
bool AppTerrainDetail(Call& c)
{
    // The question works on a copy. On Cancel the function leaves before the option or the terrain
    // is touched.
    float fDetail = GetGameOptions().m_fEditorTerrainDetail;
    if (!c.pxHoleAsk->AskNumber(TerrainDetail, 0.0f, 2000.0f, 636, fDetail, {})) return true;
    GetGameOptions().m_fEditorTerrainDetail = fDetail;
    // An existing height layer takes the new detail at once; without one only the stored option
    // changes.
    if (VZ_HeightLayer* pxLayer = VZ_HeightLayer::GetGlobal()) pxLayer->SetDetail(fDetail);
    return true;
}

// Scales the whole course by a factor from 0.01 to 10, offered as 1, which keeps the size; Cancel
// leaves before anything changes.
bool AppScaleAll(Call& c)
{
    VZ_Course2& xCourse = AppCourse(c);
    float fFactor = 1.0f;
    if (!c.pxHoleAsk->AskNumber(ScaleAll, 0.01f, 10.0f, 636, fFactor, {})) return true;
    // The order matters. Dragged markers first store their places in the records, then the course
    // is scaled, then the markers are made again from the records. Scaling before storing would
    // let the unscaled marker places overwrite scaled ones.
    VZ_ShotMarker::StoreAll(xCourse);
    xCourse.ScaleCourse(fFactor);
    VZ_ShotMarker::MakeAll(xCourse);
    // Told last, when the course and its markers are complete, so the application can renew what
    // it built from the old size. No separate terrain rebuild is requested here.
    if (c.pxServices->fnCourseReplaced) c.pxServices->fnCourseReplaced();
    return true;
}

// The editor's marker of a hole's shot-marker record.
VZ_ShotMarker* FindMarker(VZ_Course2& xCourse, const VZ_Hole* pxHole, int iIndex)
{
    VZ_EntityRegistry* pxMarkers = xCourse.GetRegistry()->GetTypeRegistry(VZ_ENTITY_TYPE_SHOT_MARKER, false);
    if (!pxMarkers) return nullptr;
    // Both the hole and the index must match: the index belongs to a hole's record, so the same
    // number can turn up on another hole. The first match is returned, or null if there is none.
    for (VZ_Entity* pxEntity : pxMarkers->GetEntities())
        if (auto* pxMarker = dynamic_cast<VZ_ShotMarker*>(pxEntity))
            if (pxMarker->GetHole() == pxHole && pxMarker->m_iIndex == iIndex) return pxMarker;
    return nullptr;
}

bool AppAddShotMarker(Call& c)
{
    VZ_Course2& xCourse = AppCourse(c);
    // Without a picked point there is nowhere to put the marker, so nothing is asked. The markers
    // are rebuilt only if a record was really added.
    if (c.bPicked && EditorHoles::AddShotMarker(xCourse, *c.pxHoleAsk, c.vPoint)) VZ_ShotMarker::MakeAll(xCourse);
    return true;
}

bool AppAddPin(Call& c)
{
    // Like the shot marker row, this needs a point on the ground, and does nothing without one.
    if (c.bPicked) EditorHoles::AddPinPosition(AppCourse(c), *c.pxHoleAsk, c.vPoint);
    return true;
}

// The shot marker and pin rows act on the one near where the right-click met the ground.
template <void (*pfnRun)(Call&, VZ_Course2&, VZ_Hole&, int)> bool OnShotMarker(Call& c)
{
    VZ_Course2& xCourse = AppCourse(c);
    int iMarker = 0;
    // Looks for a record within kPickRadius of the picked point and gets both its hole and its
    // index. This search goes by place, which is why OnObjectCommand stores dragged markers before
    // running a row. With no point or no marker nearby nothing runs, yet the command counts as
    // handled.
    VZ_Hole* pxHole = c.bPicked ? EditorHoles::FindHoleOfShotMarker(xCourse, c.vPoint, kPickRadius, &iMarker) : nullptr;
    if (pxHole) pfnRun(c, xCourse, *pxHole, iMarker);
    return true;
}

// Scaling works on the editor's marker entity and not on the hole's record, so the entity is
// looked up first; if there is none, nothing is asked. The other two marker actions change the
// records and rebuild the markers afterwards.
void ScaleMarker(Call& c, VZ_Course2& xCourse, VZ_Hole& xHole, int iMarker)
{
    if (VZ_ShotMarker* pxMarker = FindMarker(xCourse, &xHole, iMarker))
        EditorFlyBy::ScaleShotMarker(*c.pxHoleAsk, *pxMarker);
}
void AssignMarker(Call& c, VZ_Course2& xCourse, VZ_Hole& xHole, int iMarker)
{
    EditorHoles::AssignShotMarkerToHole(xCourse, *c.pxHoleAsk, &xHole, iMarker);
    // The record may now belong to another hole, so the editor's markers, which each know their
    // hole and index, are made again.
    VZ_ShotMarker::MakeAll(xCourse);
}
void DeleteMarker(Call&, VZ_Course2& xCourse, VZ_Hole& xHole, int iMarker)
{
    // Turns the index back into the record and deletes that. The marker shown in the editor
    // disappears through the rebuild that follows, so the two must stay together.
    xHole.DeleteShotMarker(xHole.FindShotMarker(iMarker));
    VZ_ShotMarker::MakeAll(xCourse);
}

// The counterpart of OnShotMarker for pins. uPin is the pin's position in the hole's m_xPins, good
// only for this call: deleting a pin can shift the ones after it.
template <void (*pfnRun)(Call&, VZ_Course2&, VZ_Hole&, size_t)> bool OnPin(Call& c)
{
    VZ_Course2& xCourse = AppCourse(c);
    size_t uPin = 0;
    VZ_Hole* pxHole = c.bPicked ? EditorHoles::FindHoleOfPin(xCourse, c.vPoint, kPickRadius, &uPin) : nullptr;
    if (pxHole) pfnRun(c, xCourse, *pxHole, uPin);
    return true;
}

void PinDifficultyOf(Call& c, VZ_Course2&, VZ_Hole& xHole, size_t uPin)
{
    EditorHoles::SetPinDifficulty(*c.pxHoleAsk, xHole, uPin);
}
void RemovePinOf(Call&, VZ_Course2&, VZ_Hole& xHole, size_t uPin)
{
    // The index was found a moment ago in the same hole, so it is within range; DeletePin wants
    // the address of the element itself.
    xHole.DeletePin(&xHole.m_xPins[uPin]);
}
// This and PinFlagOf ignore the pin index: the pin under the mouse only serves to find the hole,
// and the edit applies to that hole.
void PinAppearanceOf(Call& c, VZ_Course2& xCourse, VZ_Hole& xHole, size_t)
{
    EditorHoles::EditPinAppearance(xCourse, *c.pxHoleAsk, xHole);
}
void PinFlagOf(Call& c, VZ_Course2& xCourse, VZ_Hole& xHole, size_t)
{
    EditorHoles::EditPinFlag(xCourse, *c.pxHoleAsk, xHole);
}

bool AppEditTemplate(Call& c)
{
    // The template dialog opens only for a closed line; on anything else the command ends quietly
    // as handled.
    if (VZ_Line* pxLine = AsClosedLine(c.pxEntity)) {
        VZ_UI_TemplateDlg xDialog(pxLine);
        RunEditorDialog(xDialog);
    }
    return true;
}

// The tee and green rows act on the closed line under the popup.
template <bool (*pfnRun)(VZ_Course2&, IVZ_EditorHoleAsk&, VZ_Line&)> bool OnClosedLine(Call& c)
{
    // The result of pfnRun is dropped, so a question the user cancelled still counts as a handled
    // command.
    if (VZ_Line* pxLine = AsClosedLine(c.pxEntity)) pfnRun(AppCourse(c), *c.pxHoleAsk, *pxLine);
    return true;
}

// The fly-by rows act only on a fly-by line; on anything else they are not these commands.
template <void (*pfnRun)(Call&, VZ_Course2&, VZ_Hybrid&, VZ_FlyByPath*)> bool OnFlyBy(Call& c)
{
    VZ_Hybrid* pxLine = EditorFlyBy::AsFlyByLine(c.pxEntity);
    // False, unlike the other application rows on the popup, makes OnObjectCommand return 0, so
    // the caller is free to try the editor's own rows for the same id.
    if (!pxLine) return false;
    VZ_Course2& xCourse = AppCourse(c);
    // The path can be null when the course has none for this line. The camera and preview handlers
    // check for that; the others work from the line and ignore it.
    pfnRun(c, xCourse, *pxLine, EditorFlyBy::FindPath(xCourse, *pxLine));
    return true;
}

void AssignFlyByLine(Call& c, VZ_Course2& xCourse, VZ_Hybrid& xLine, VZ_FlyByPath*)
{
    EditorFlyBy::AssignFlyByToHole(xCourse, *c.pxHoleAsk, xLine);
}
// Closing and opening share one body: OpenOrClose<true> serves the CloseSpline row and
// OpenOrClose<false> the OpenSpline row.
template <bool bClose> void OpenOrClose(Call&, VZ_Course2&, VZ_Hybrid& xLine, VZ_FlyByPath*)
{
    EditorFlyBy::SetClosed(xLine, bClose);
}
void FlyBySpeedOf(Call& c, VZ_Course2& xCourse, VZ_Hybrid& xLine, VZ_FlyByPath*)
{
    EditorFlyBy::SetFlyBySpeed(xCourse, *c.pxHoleAsk, xLine);
}
void FlyByCameraTypeOf(Call& c, VZ_Course2& xCourse, VZ_Hybrid& xLine, VZ_FlyByPath*)
{
    EditorFlyBy::SetFlyByCameraType(xCourse, *c.pxHoleAsk, xLine);
}
// Without a path there is no camera to edit, so nothing opens; the command still counts as
// handled.
void EditFlyByCamera(Call& c, VZ_Course2&, VZ_Hybrid&, VZ_FlyByPath* pxPath)
{
    if (pxPath) c.pxHoleAsk->EditFlyByCamera(*pxPath);
}
void PreviewFlyByPath(Call& c, VZ_Course2&, VZ_Hybrid&, VZ_FlyByPath* pxPath)
{
    if (pxPath) c.pxHoleAsk->PreviewFlyBy(*pxPath);
}

using P = VZ_CreateSurfaceMenuCommands;
namespace E = EditorCmd;
namespace S = PopupCmd;
namespace HC = HeightCmd;

// The submenu each row is listed under. The bar's "Edit" and the popups' "Edit..." are separate
// names, and kTop marks popup items that sit outside a submenu.
constexpr const char *kFile = "File", *kEdit = "Edit", *kLayers = "Layers", *kTools = "Tools", *kView = "View",
                     *kOptions = "Options", *kAdd = "Add...", *kEditSub = "Edit...", *kTop = "top level",
                     *kViewSub = "View...";

// Each row gives the command id, the menu, the submenu, who runs it, the handler and its Undo
// mark. An id may return under another menu or another runner, as Quit does for the application
// and the editor. Within one menu and runner it should appear once, because the first match wins.
// The lambdas capture nothing, which lets them convert to plain function pointers, and their
// "call, true" form drops the call's result and reports the command as handled.
const VZ_EditorCommand kCommands[] = {
    // The menu bar, by the application (through its hook, on its course services).
    {Load, kBar, kFile, kApp, &AppLoad, kNone},
    {Save, kBar, kFile, kApp, &AppSave, kNone},
    {SaveAndZip, kBar, kFile, kApp, &AppSaveAndZip, kNone},
    {Import, kBar, kFile, kApp, &AppImport, kNone},
    {Publish, kBar, kFile, kApp, &AppPublish, kNone},
    {Test, kBar, kFile, kApp, &AppTest, kNone},
    {Play, kBar, kFile, kApp, &AppPlay, kNone},
    {Reset, kBar, kFile, kApp, &AppReset, kNone},
    {E::Quit, kBar, kFile, kApp, &AppQuit, kNone},
    {EnterPassword, kBar, kEdit, kApp, &AppEnterPassword, kNone},
    {EditDetails, kBar, kEdit, kApp, &CourseDialog<VZ_UI_EditDetailsDlg>, kNone},
    {Logo, kBar, kEdit, kApp, &AppLogo, kNone},
    {TeeNames, kBar, kEdit, kApp, &CourseDialog<VZ_UI_SetTeeNamesDlg>, kNone},
    {Holes, kBar, kEdit, kApp, &AppHoles, kNone},
    {BloomScale, kBar, kEdit, kApp, &AppBloomScale, kNone},
    {ScaleAll, kBar, kTools, kApp, &AppScaleAll, kNone},
    {GroupTemplateChange, kBar, kTools, kApp, &CourseDialog<VZ_UI_GroupTemplateChangeDlg>, kNone},
    {Help, kBar, kOptions, kApp, &AppHelp, kNone},
    {TerrainDetail, kBar, kOptions, kApp, &AppTerrainDetail, kNone},
    // The menu bar, by the editor (what the application did not take).
    {E::Save, kBar, kFile, kEditor, &EditorSave, kNone},
    {E::SaveAndZip, kBar, kFile, kEditor, [](Call& c) { return SaveAndZipCourse(CourseOf(c)), true; }, kNone},
    {E::Import, kBar, kFile, kEditor, &EditorImport, kNone},
    {E::Test, kBar, kFile, kEditor, [](Call& c) { return c.pxEditor->GetWalkThrough().Start(), true; }, kNone},
    {E::Quit, kBar, kFile, kEditor, [](Call& c) { return c.pxEditor->ReturnToPreviousState(), true; }, kNone},
    {E::Undo, kBar, kEdit, kEditor, &UndoOrRedo<false>, kHistory},
    {E::Redo, kBar, kEdit, kEditor, &UndoOrRedo<true>, kHistory},
    {E::BlendAll, kBar, kEdit, kEditor, &BlendAll, kNone},
    {E::DeleteAllBlends, kBar, kEdit, kEditor, &DeleteAllBlends, kNone},
    {E::DeleteAllTrees, kBar, kEdit, kEditor,
     [](Call& c) {
         return DeletePlacedOfKinds(CourseOf(c), {PLACED_TREE, PLACED_GRASS_TREE}), true;
     },
     kNone},
    {E::DeleteAllObjects, kBar, kEdit, kEditor,
     [](Call& c) {
         // Placed kinds that are not in this list stay, trees among them; they have a row of their
         // own above.
         return DeletePlacedOfKinds(CourseOf(c), {PLACED_OBJ3D, PLACED_OBJ2D, PLACED_GRASS_OBJECT}), true;
     },
     kNone},
    {E::LockAll, kBar, kEdit, kEditor, [](Call& c) { return LockAllLines(CourseOf(c), true), true; }, kNone},
    {E::UnlockAll, kBar, kEdit, kEditor, [](Call& c) { return LockAllLines(CourseOf(c), false), true; }, kNone},
    {E::Surface, kBar, kLayers, kEditor, &SetMode<EDITOR_MODE_SURFACE>, kNone},
    {E::Height, kBar, kLayers, kEditor, &SetMode<EDITOR_MODE_HEIGHT>, kNone},
    {E::Sky, kBar, kLayers, kEditor, &SetMode<EDITOR_MODE_SKY>, kNone},
    {E::Grid, kBar, kTools, kEditor,
     [](Call& c) { return OpenGridDialog(c.pxEditor->GetSurface().GetGrid(), CourseOf(c)), true; }, kNone},
    {E::TapeMeasure, kBar, kTools, kEditor, &TapeMeasure, kNone},
    {E::BlueprintTool, kBar, kTools, kEditor,
     [](Call& c) { return OpenBlueprintDialog(VZ_BluePrint::Global(), CourseOf(c)), true; }, kNone},
    {E::AutoAddYellow, kBar, kTools, kEditor, &Tick, kNone},
    {E::Dxf, kBar, kTools, kEditor,
     [](Call& c) { return c.pxEditor->GetSurface().GetDxfTool().Toggle(CourseOf(c)), true; }, kNone},
    {E::CourseOverlay, kBar, kTools, kEditor, [](Call& c) { return OpenCourseOverlayDialog(CourseOf(c)), true; },
     kNone},
    {E::ResetCamera, kBar, kView, kEditor, [](Call& c) { return c.pxEditor->ResetCamera(), true; }, kNone},
    {E::HotKeys, kBar, kView, kEditor, &Tick, kNone},  // the panel follows its bit each frame
    {E::ShowObjects, kBar, kView, kEditor, &Tick, kNone},
    {E::ShowTrees, kBar, kView, kEditor, &Tick, kNone},
    {E::ShowWater, kBar, kView, kEditor, &Tick, kNone},
    {E::Wireframe, kBar, kView, kEditor, &Tick, kNone},
    {E::HoleNumbers, kBar, kView, kEditor, &Tick, kNone},
    {E::ViewCourseOverlay, kBar, kView, kEditor, &Tick, kNone},

    // The Surface popup, by the application (through its object hook).
    {AddShotMarker, kPopup, kAdd, kApp, &AppAddShotMarker, kNone},
    {AddPin, kPopup, kAdd, kApp, &AppAddPin, kNone},
    {AssignShotMarker, kPopup, kEditSub, kApp, &OnShotMarker<&AssignMarker>, kNone},
    {ScaleShotMarker, kPopup, kEditSub, kApp, &OnShotMarker<&ScaleMarker>, kNone},
    {DeleteShotMarker, kPopup, kTop, kApp, &OnShotMarker<&DeleteMarker>, kNone},
    {PinDifficulty, kPopup, kEditSub, kApp, &OnPin<&PinDifficultyOf>, kNone},
    {PinAppearance, kPopup, kEditSub, kApp, &OnPin<&PinAppearanceOf>, kNone},
    {PinFlag, kPopup, kEditSub, kApp, &OnPin<&PinFlagOf>, kNone},
    {RemovePin, kPopup, kTop, kApp, &OnPin<&RemovePinOf>, kNone},
    {EditTemplate, kPopup, kEditSub, kApp, &AppEditTemplate, kNone},
    {AssignTee, kPopup, kEditSub, kApp, &OnClosedLine<&EditorHoles::AssignTeeToHole>, kNone},
    {SetTeeNumber, kPopup, kEditSub, kApp, &OnClosedLine<&EditorHoles::SetTeeNumber>, kNone},
    {AssignGreen, kPopup, kEditSub, kApp, &OnClosedLine<&EditorHoles::AssignGreenToHole>, kNone},
    {AssignFlyBy, kPopup, kEditSub, kApp, &OnFlyBy<&AssignFlyByLine>, kNone},
    {OpenSpline, kPopup, kEditSub, kApp, &OnFlyBy<&OpenOrClose<false>>, kNone},
    {CloseSpline, kPopup, kEditSub, kApp, &OnFlyBy<&OpenOrClose<true>>, kNone},
    {FlyBySpeed, kPopup, kEditSub, kApp, &OnFlyBy<&FlyBySpeedOf>, kNone},
    {FlyByCameraType, kPopup, kEditSub, kApp, &OnFlyBy<&FlyByCameraTypeOf>, kNone},
    {EditCamera, kPopup, kEditSub, kApp, &OnFlyBy<&EditFlyByCamera>, kNone},
    {PreviewFlyBy, kPopup, kViewSub, kApp, &OnFlyBy<&PreviewFlyByPath>, kNone},

    // The Surface popup: placed things (the Height popup's shared rows too).
    {S::AddObject, kPopup, kAdd, kObjects, &OnCommands<&P::AddObject>, kStep},
    {S::Add2DObject, kPopup, kAdd, kObjects, &OnCommands<&P::Add2DObject>, kStep},
    {S::AddParticleSystem, kPopup, kAdd, kObjects, &OnCommands<&P::AddParticleSystem>, kStep},
    {S::SetTestStart, kPopup, kAdd, kObjects, &OnCommands<&P::SetTestStart>, kNone},
    {S::RotateObject, kPopup, kEditSub, kObjects, &OnEntity<&P::Rotate>, kStep},
    {S::RotateMoving, kPopup, kEditSub, kObjects, &OnEntity<&P::Rotate>, kStep},
    {S::RotateShared, kPopup, kEditSub, kObjects, &OnEntity<&P::Rotate>, kStep},
    {S::ScaleObject, kPopup, kEditSub, kObjects, &OnEntity<&P::Scale>, kStep},
    {S::ScaleShared, kPopup, kEditSub, kObjects, &OnEntity<&P::Scale>, kStep},
    {S::EditHeight, kPopup, kEditSub, kObjects, &OnEntity<&P::EditHeight>, kStep},
    {S::MakeStraight, kPopup, kEditSub, kObjects, &OnSpline<&OnMakeSelectedPointCorner, true>, kNone},
    {S::MakeCurve, kPopup, kEditSub, kObjects, &OnSpline<&OnMakeSelectedPointSmooth, true>, kNone},
    {S::StraightenAll, kPopup, kEditSub, kObjects, &OnSpline<&OnMakeAllPointsCorner, false>, kNone},
    {S::CurveAll, kPopup, kEditSub, kObjects, &OnSpline<&OnMakeAllPointsSmooth, false>, kNone},
    {S::AddControlPoint, kPopup, kEditSub, kObjects, &OnSpline<&OnInsertPointAfterSelected, true>, kNone},
    {S::DoubleControlPoints, kPopup, kEditSub, kObjects, &OnSpline<&OnSubdivideAllSegments, false>, kNone},
    {S::ChangeTexture, kPopup, kEditSub, kObjects, &OnEntity<&P::ChangeTexture>, kNone},
    {S::Dimensions, kPopup, kEditSub, kObjects, &OnEntity<&P::Dimensions>, kNone},
    {S::Mirror, kPopup, kEditSub, kObjects, &OnEntity<&P::Mirror>, kNone},
    {S::Orientation, kPopup, kEditSub, kObjects, &OnEntity<&P::SetOrientation>, kNone},
    {S::EditHeightMoving, kPopup, kEditSub, kObjects, &OnEntity<&P::EditMovingHeight>, kNone},
    {S::ScaleMoving, kPopup, kEditSub, kObjects, &OnEntity<&P::ScaleMoving>, kNone},
    {S::Duplicate, kPopup, kEditSub, kObjects, &OnEntity<&P::Duplicate>, kStep},
    {S::ReplaceAllOfType, kPopup, kEditSub, kObjects, &OnEntityMayDelete<&P::ReplaceAllOfType>, kStep},
    {S::Copy, kPopup, kEditSub, kObjects, &OnEntity<&P::Copy>, kNone},
    {S::Paste, kPopup, kEditSub, kObjects, [](Call& c) { return c.pxCommands->Paste(), true; }, kStep},
    {S::CreatePath, kPopup, kEditSub, kObjects, &OnEntity<&P::CreatePath>, kNone},
    {S::CreateMovingObject, kPopup, kEditSub, kObjects, &CreateMovingObject, kNone},
    {S::EditPath, kPopup, kEditSub, kObjects, &OnEntity<&P::EditPath>, kNone},
    {S::DeletePath, kPopup, kEditSub, kObjects, &OnEntity<&P::DeletePath>, kNone},
    {S::SetSpeed, kPopup, kEditSub, kObjects, &OnEntity<&P::SetSpeed>, kNone},
    {S::PreviewMoving, kPopup, kEditSub, kObjects, &OnEntity<&P::PreviewMoving>, kNone},
    {S::SetAnimation, kPopup, kEditSub, kObjects, &OnEntity<&P::SetAnimation>, kNone},
    {S::SetAnimationObject, kPopup, kEditSub, kObjects,
     [](Call& c) { return c.pxCommands->MakeAnimated(c.pxEntity), true; }, kNone},
    {S::SetAnimationSpeed, kPopup, kEditSub, kObjects, &OnEntity<&P::SetAnimationSpeed>, kNone},
    {S::ChangeParticleSystem, kPopup, kEditSub, kObjects, &OnEntity<&P::ChangeParticleSystem>, kNone},
    {S::PreviewParticles, kPopup, kEditSub, kObjects, &OnEntity<&P::PreviewParticleSystem>, kNone},
    {S::DeletePoint, kPopup, kTop, kObjects, &OnEntityMayDelete<&P::DeleteControlPoint>, kNone},
    {S::Delete, kPopup, kTop, kObjects, &OnEntityMayDelete<&P::Delete>, kStep},
    {S::DeleteAllOfType, kPopup, kTop, kObjects, &OnEntityMayDelete<&P::DeleteAllOfType>, kStep},
    {S::DeleteSelected, kPopup, kTop, kObjects, &OnCommands<&P::DeleteSelected>, kStep},
    {S::ZoomTo, kPopup, kViewSub, kObjects, &OnEntity<&P::ZoomTo>, kNone},
    {S::HideAllOfType, kPopup, kViewSub, kObjects, &OnEntity<&P::HideAllOfType>, kNone},
    {S::UnhideAll, kPopup, kViewSub, kObjects, &OnCommands<&P::UnhideAll>, kNone},

    // The Surface popup: the line under it.
    {S::RotateLine, kPopup, kEditSub, kLines, &OnLine<&Transform<true>>, kStep},
    {S::ScaleLine, kPopup, kEditSub, kLines, &OnLine<&Transform<false>>, kStep},
    {S::Unlock, kPopup, kEditSub, kLines, &OnLine<&Lock<false>>, kStep},
    {S::Lock, kPopup, kEditSub, kLines, &OnLine<&Lock<true>>, kStep},
    {S::BringToTop, kPopup, kEditSub, kLines, &LineOrder<&BringLineToTop>, kNone},
    {S::SendToBottom, kPopup, kEditSub, kLines, &LineOrder<&SendLineToBottom>, kNone},
    {S::MoveAbove, kPopup, kEditSub, kLines, &OnLine<&Move<true>>, kNone},
    {S::MoveBelow, kPopup, kEditSub, kLines, &OnLine<&Move<false>>, kNone},
    {S::AddBorder, kPopup, kEditSub, kLines, &OnLine<&BorderOrBlend<true>>, kStep},
    {S::AddBlend, kPopup, kEditSub, kLines, &OnLine<&BorderOrBlend<false>>, kStep},
    {S::ChangeBorderWidth, kPopup, kEditSub, kLines, &OnLine<&Width>, kStep},
    {S::ChangeBlendWidth, kPopup, kEditSub, kLines, &OnLine<&Width>, kStep},
    {S::ChangeBlendMask, kPopup, kEditSub, kLines, &OnLine<&BlendMask>, kNone},
    {S::ChangeColour, kPopup, kEditSub, kLines, &OnLine<&WaterColour>, kNone},
    {S::RotateScaleTexture, kPopup, kEditSub, kLines, &RotateScaleTexture, kNone},
    {S::Grass, kPopup, kEditSub, kLines, &LineDialog<VZ_UI_GrassDlg>, kNone},
    {S::GrassObjects, kPopup, kEditSub, kLines, &LineDialog<VZ_UI_GrassObjsDlg>, kNone},

    // The Height popup's own rows (its other items reach the rows on placed things above).
    {HC::AddWater, kHeightPopup, kAdd, kHeight, &OnHeight<&H::AddWater>, kNone},
    {HC::AddWaterFromShape, kHeightPopup, kAdd, kHeight, &OnHeight<&H::AddWaterFromShape>, kNone},
    {HC::AddCamera, kHeightPopup, kAdd, kHeight, &OnHeight<&H::AddCamera>, kNone},
    {HC::GetShape, kHeightPopup, kEditSub, kHeight, &OnHeight<&H::GetShape>, kStep},  // the layer's step
    {HC::SwapSplines, kHeightPopup, kEditSub, kHeight, &OnHeight<&H::SwapSplines>, kStep},
    {HC::FlattenAll, kHeightPopup, kEditSub, kHeight, &OnTerrain<&H::Flatten, Where::EntirePlot>, kNone},
    {HC::RandomizeAll, kHeightPopup, kEditSub, kHeight, &OnTerrain<&H::Randomize, Where::EntirePlot>, kNone},
    {HC::SmoothAll, kHeightPopup, kEditSub, kHeight, &OnTerrain<&H::Smooth, Where::EntirePlot>, kNone},
    {HC::SimplifyAll, kHeightPopup, kEditSub, kHeight, &OnTerrain<&H::Simplify, Where::EntirePlot>, kNone},
    {HC::FlattenInside, kHeightPopup, kEditSub, kHeight, &OnTerrain<&H::Flatten, Where::InsideRed>, kNone},
    {HC::RandomizeInside, kHeightPopup, kEditSub, kHeight, &OnTerrain<&H::Randomize, Where::InsideRed>, kNone},
    {HC::SmoothInside, kHeightPopup, kEditSub, kHeight, &OnTerrain<&H::Smooth, Where::InsideRed>, kNone},
    {HC::SimplifyInside, kHeightPopup, kEditSub, kHeight, &OnTerrain<&H::Simplify, Where::InsideRed>, kNone},
    {HC::FlattenOutside, kHeightPopup, kEditSub, kHeight, &OnTerrain<&H::Flatten, Where::OutsideRed>, kNone},
    {HC::RandomizeOutside, kHeightPopup, kEditSub, kHeight, &OnTerrain<&H::Randomize, Where::OutsideRed>, kNone},
    {HC::SmoothOutside, kHeightPopup, kEditSub, kHeight, &OnTerrain<&H::Smooth, Where::OutsideRed>, kNone},
    {HC::SimplifyOutside, kHeightPopup, kEditSub, kHeight, &OnTerrain<&H::Simplify, Where::OutsideRed>, kNone},
    {HC::ScaleWater, kHeightPopup, kEditSub, kHeight, &OnHeightEntity<&H::ScaleWater>, kNone},
    {HC::EditWaterHeight, kHeightPopup, kEditSub, kHeight, &OnHeightEntity<&H::EditWaterHeight>, kNone},
    {HC::UpdateWaterShapes, kHeightPopup, kEditSub, kHeight, &OnHeightEntity<&H::UpdateWaterShapes>, kNone},
    {HC::ChangeColour, kHeightPopup, kEditSub, kHeight, &OnHeightEntity<&H::ChangeWaterColour>, kNone},
    {HC::DeleteSpline, kHeightPopup, kTop, kHeight, &OnHeightEntity<&H::DeleteSpline>, kStep},  // the layer's step
    {HC::DeleteObject, kHeightPopup, kTop, kHeight, &DeleteWater, kNone},
    {HC::RemoveCamera, kHeightPopup, kTop, kHeight, &OnHeight<&H::RemoveCamera>, kNone},

    // The Sky popup.
    {SkyCmd::Panorama, kSkyPopup, kTop, kSky, &OnSky<&VZ_CreateStateSky::OnSkyPanorama>, kNone},
    {SkyCmd::North, kSkyPopup, kTop, kSky, &OnSky<&VZ_CreateStateSky::OnSkyNorth>, kNone},
    {SkyCmd::AmbientSounds, kSkyPopup, kTop, kSky, &OnSky<&VZ_CreateStateSky::OnSkyAmbientSounds>, kNone},
};

// The rows each popup's items reach, in order.
constexpr struct {
    // ePopup is the popup that was opened, while eRows is the menu the rows are filed under. They
    // differ in one route: the Height popup borrows the Surface popup's kObjects rows after its
    // own. It has no route to the kLines rows. The application's popup rows are on no route at all
    // and run through OnObjectCommand.
    EditorMenu ePopup, eRows;
    EditorBy eBy;
} kPopupRoutes[] = {
    {kPopup, kPopup, kObjects},       {kPopup, kPopup, kLines},     {kHeightPopup, kHeightPopup, kHeight},
    {kHeightPopup, kPopup, kObjects}, {kSkyPopup, kSkyPopup, kSky},
};
}  // namespace EditorCommandRows

// The span refers to the constant table itself, so it stays valid as long as the program runs and
// can be kept without copying.
std::span<const VZ_EditorCommand> EditorCommands()
{
    return EditorCommandRows::kCommands;
}

// Scans the table from the top and returns the first row with this id and menu whose runner is in
// xBy, or null. If several runners are given, the order of the table decides, not the order in
// xBy. The pointer refers to the constant table and never needs freeing.
const VZ_EditorCommand* FindEditorCommand(EditorMenu eMenu, int iId, std::initializer_list<EditorBy> xBy)
{
    for (const VZ_EditorCommand& xRow : EditorCommandRows::kCommands)
        if (xRow.iId == iId && xRow.eMenu == eMenu && std::find(xBy.begin(), xBy.end(), xRow.eBy) != xBy.end())
            return &xRow;
    return nullptr;
}

// False has two meanings that the caller cannot tell apart: no row matches, or the row's handler
// declined. The caller must have filled the pointers in xCall that the chosen rows use.
bool RunEditorCommand(EditorMenu eMenu, std::initializer_list<EditorBy> xBy, VZ_EditorCommandCall& xCall)
{
    const VZ_EditorCommand* pxRow = FindEditorCommand(eMenu, xCall.iCommand, xBy);
    return pxRow && pxRow->pfnRun(xCall);
}

// Finds the row an item of this popup leads to, without running it, along the same routes as
// RunPopupCommand. It stops at the first row found, whereas a run goes on when that row declines,
// so the row returned here is not always the one that does the work.
const VZ_EditorCommand* FindPopupCommand(EditorMenu ePopup, int iId)
{
    for (const auto& xStep : EditorCommandRows::kPopupRoutes)
        if (xStep.ePopup == ePopup)
            if (const VZ_EditorCommand* pxRow = FindEditorCommand(xStep.eRows, iId, {xStep.eBy})) return pxRow;
    return nullptr;
}

bool RunPopupCommand(EditorMenu ePopup, VZ_EditorCommandCall& xCall)
{
    for (const auto& xStep : EditorCommandRows::kPopupRoutes) {
        if (xStep.ePopup != ePopup) continue;
        const VZ_EditorCommand* pxRow = FindEditorCommand(xStep.eRows, xCall.iCommand, {xStep.eBy});
        // A row that declines does not end the search. When the Height popup's DeleteWater returns
        // false, for example, the loop moves on to the kObjects route and looks for the same id
        // there. The entity pointer in xCall is shared, so a change made by one handler is seen by
        // the next.
        if (pxRow && pxRow->pfnRun(xCall)) return true;
    }
    return false;
}

// Runs a command on placed things for a caller that has only the commands object and an entity.
// Rows of other runners are not considered, since their handlers need pointers that are not filled
// here.
bool RunObjectCommand(VZ_CreateSurfaceMenuCommands& xCommands, int iCommand, VZ_Entity*& rpxEntity)
{
    VZ_EditorCommandCall xCall;
    xCall.iCommand = iCommand;
    xCall.pxCommands = &xCommands;
    xCall.pxEntity = rpxEntity;
    const bool bRan = RunEditorCommand(EditorMenu::SurfacePopup, {EditorBy::Objects}, xCall);
    // Copied back after the run because the command may have deleted the entity or used it up;
    // CreateMovingObject, for example, leaves null. The caller must go on with this pointer and
    // not an older copy. If no row matched, it is unchanged.
    rpxEntity = xCall.pxEntity;
    return bRan;
}

// The application's side of the menu bar. It returns 1 when an application row handled the command
// and 0 when there is no course, no such row, or the row declined, as Quit does without a way out.
// The editor's own rows for the same ids are left for the caller to try.
int EditorCourseCommands::OnMenuBarCommand(int iCommand, VZ_EditorCourseServices& s, IVZ_EditorFileAsk& xFileAsk,
                                           IVZ_EditorHoleAsk& xHoleAsk)
{
    if (!s.pxCourse) return 0;
    VZ_EditorCommandCall xCall;
    xCall.iCommand = iCommand;
    xCall.pxServices = &s;
    xCall.pxFileAsk = &xFileAsk;
    xCall.pxHoleAsk = &xHoleAsk;
    return RunEditorCommand(EditorMenu::MenuBar, {EditorBy::Application}, xCall) ? 1 : 0;
}

// The application's side of the Surface popup, with the same 1 and 0 as OnMenuBarCommand. It has
// no file questions to pass on, so xCall.pxFileAsk is not filled, and an application row for the
// popup must use pxHoleAsk instead.
int EditorCourseCommands::OnObjectCommand(int iCommand, VZ_Entity* pxEntity, const VZ_Vector3* pvPoint,
                                          VZ_EditorCourseServices& s, IVZ_EditorHoleAsk& xHoleAsk)
{
    if (!s.pxCourse) return 0;
    VZ_EditorCommandCall xCall;
    xCall.iCommand = iCommand;
    xCall.pxEntity = pxEntity;
    xCall.pxServices = &s;
    xCall.pxHoleAsk = &xHoleAsk;
    // A point given by the caller wins; otherwise the point remembered from opening the popup is
    // used. bPicked says whether either one is real. If pvPoint is null and bPopupPicked is false,
    // vPoint must not be used, and the rows that need a place do nothing.
    xCall.vPoint = pvPoint ? *pvPoint : s.vPopupPoint;
    xCall.bPicked = pvPoint != nullptr || s.bPopupPicked;
    // Markers dragged in the editor first give their records the places they were moved to.
    VZ_ShotMarker::StoreAll(*s.pxCourse);
    // Runs after the markers are stored, so a row that searches for a marker near the point sees
    // its dragged place. The storing happens even when no row matches the id.
    return RunEditorCommand(EditorMenu::SurfacePopup, {EditorBy::Application}, xCall) ? 1 : 0;
}
}  // namespace VZR
