/*
 * Carries out the course commands of the editor: saving, starting play, and building and showing
 * the menu rows for holes, pins, shot markers and fly-bys. The functions keep no state of their
 * own; they work on the VZ_EditorCourseServices passed in, whose function hooks are optional and
 * tested before use. Menu rows are added by the Add functions and then switched on or off by the
 * Show functions to suit the entity, the picked point or the edit mode.
 */
#include "courseeditor/file/VZ_EditorCourseCommands.h"

#include "course/VZ_Course2.h"
#include "features/VZ_Hybrid.h"
#include "features/VZ_Line.h"
#include "courseeditor/commands/VZ_CreateMenuCommands.h"
#include "courseeditor/holes/VZ_EditorFlyByCommands.h"
#include "courseeditor/file/VZ_EditorFileCommands.h"
#include "courseeditor/file/VZ_EditorFileDialogs.h"
#include "courseeditor/holes/VZ_EditorHoleCommands.h"
#include "courseeditor/holes/VZ_ShotMarker.h"
#include "ui/widgets/VZ_UI_Menu.h"
#include "ui/widgets/VZ_UI_MenuItem.h"

namespace VZR {
namespace {
using namespace EditorCourseCommands;

// The popup's hole rows, with their texts where a row's text is not its id.
constexpr struct {
    // iId is what the callback receives and what ShowItem looks for, while iText only picks the
    // label; this lets a row share a general word such as "Delete".
    int iId, iText;
} kCoursePopupRows[] = {
    {AddPin, AddPin},
    {AddShotMarker, AddShotMarker},
    {DeleteShotMarker, 98},  // "Delete"
    {AssignShotMarker, AssignShotMarker},
    {ScaleShotMarker, 49},  // "Scale"
    {PinDifficulty, PinDifficulty},
    {RemovePin, RemovePin},
    {PinAppearance, PinAppearance},
    {PinFlag, PinFlag},
    {AssignTee, AssignTee},
    {SetTeeNumber, SetTeeNumber},
    {AssignGreen, AssignGreen},
    {AssignFlyBy, 1001013},  // "Assign To..."
    {OpenSpline, OpenSpline},
    {CloseSpline, CloseSpline},
    {FlyBySpeed, FlyBySpeed},
    {FlyByCameraType, FlyByCameraType},
    {EditCamera, EditCamera},
    {PreviewFlyBy, 131},  // "Preview"
};

constexpr int kToolsMenu = 6;

// Also brings back a submenu whose rows have become visible again. It reads the visibility of the
// rows inside, so it has to run after they have been set.
void HideEmptySubmenus(VZ_UI_Menu& xPopup)
{
    for (VZ_UI_MenuItem* pxRow : xPopup.GetRows())
        if (pxRow->submenu) pxRow->SetVisible(pxRow->submenu->HasVisibleItems());
}
}  // namespace

// The hook replaces the storing of shot markers and does not add to it, so a caller that sets
// fnPrepareWrite takes over that step as well.
void EditorCourseCommands::PrepareWrite(VZ_EditorCourseServices& s)
{
    if (s.fnPrepareWrite) s.fnPrepareWrite();
    else if (s.pxCourse) VZ_ShotMarker::StoreAll(*s.pxCourse);
}

bool EditorCourseCommands::SaveCourse(VZ_EditorCourseServices& s, IVZ_EditorFileAsk& xFileAsk, bool bAskName)
{
    if (!s.pxCourse) return false;
    // Has to come before SaveAs, so that the shot markers are already stored in the course when it
    // is written.
    PrepareWrite(s);
    return EditorFile::SaveAs(*s.pxCourse, xFileAsk, bAskName);
}

// Needs a course in s.pxCourse. The hole is checked before the player file, and the current hole
// stays changed even if the player check then fails. Without a fnPlayerFileExists hook the player
// file is taken to be there.
bool EditorCourseCommands::StartPlay(VZ_EditorCourseServices& s, IVZ_EditorFileAsk& xFileAsk)
{
    VZ_Course2& xCourse = *s.pxCourse;
    const int iHole = EditorHoles::FirstPlayableHole(xCourse);
    if (iHole == 0) {  // a course without a hole has nothing to play: said, not ignored
        xFileAsk.ShowMessage(EditorFile::kErrorTitle, kNoHoleText);
        return false;
    }
    xCourse.SetCurrentHole(iHole);
    if (s.fnPlayerFileExists && !s.fnPlayerFileExists()) {
        xFileAsk.ShowMessage(EditorFile::kErrorTitle, kNeedPlayerText);
        if (s.fnShowPlayers) s.fnShowPlayers();
        return false;
    }
    if (s.fnStartPlay) s.fnStartPlay();
    return true;
}

// Unlike StartPlay, it looks at no hole and shows no message: a missing player file leads back to
// the editor.
bool EditorCourseCommands::StartCreatePlay(VZ_EditorCourseServices& s)
{
    if (s.fnPlayerFileExists && !s.fnPlayerFileExists()) {
        if (s.fnReturnToEditor) s.fnReturnToEditor();
        return false;
    }
    if (s.fnStartPlay) s.fnStartPlay();
    return true;
}

// Gives null for no entity, for an entity that is not a line and for an open line. The type test
// must come first, since the cast itself checks nothing.
VZ_Line* EditorCourseCommands::AsClosedLine(VZ_Entity* pxEntity)
{
    if (!pxEntity || !VZ_Line::IsLineType(pxEntity->GetType())) return nullptr;
    auto* pxLine = static_cast<VZ_Line*>(pxEntity);
    return pxLine->m_iClosed ? pxLine : nullptr;
}

// Adds the whole table once; which rows are seen is decided later by ShowPopupRows.
void EditorCourseCommands::AddPopupRows(VZ_UI_Menu& xPopup, void (*pfnCallback)(int, void*), void* pData)
{
    for (const auto& xRow : kCoursePopupRows)
        xPopup.AddItem(new VZ_UI_MenuItem(xRow.iText, pfnCallback, VZ_UI_MenuItem::kClosesPopup, xRow.iId, pData));
}

void EditorCourseCommands::ShowPopupRows(VZ_UI_Menu& xPopup, VZ_Entity* pxEntity, const VZ_EditorCourseServices& s)
{
    // Starting from hidden rows keeps those of an earlier popup from lingering, and lets the code
    // below just switch rows on. Without a course, or while editing is not allowed, they stay
    // hidden.
    for (const auto& xRow : kCoursePopupRows) xPopup.ShowItem(xRow.iId, false);
    if (!s.pxCourse || !VZ_Course2::IsEditingAllowed()) return;
    VZ_Course2& xCourse = *s.pxCourse;
    if (VZ_Hybrid* pxFlyBy = EditorFlyBy::AsFlyByLine(pxEntity)) {
        // A fly-by line offers only its own rows.
        xPopup.ShowItem(AssignFlyBy, true);
        xPopup.ShowItem(pxFlyBy->m_iClosed ? OpenSpline : CloseSpline, true);
        // Speed, preview and camera type belong to a path, so a line for which the course has no
        // path offers just assigning and opening or closing. EditCamera also needs a look-at mode
        // other than 0.
        if (const VZ_FlyByPath* pxPath = EditorFlyBy::FindPath(xCourse, *pxFlyBy)) {
            for (int iId : {FlyBySpeed, PreviewFlyBy, FlyByCameraType}) xPopup.ShowItem(iId, true);
            if (pxPath->m_iLookAtMode != 0) xPopup.ShowItem(EditCamera, true);
        }
        HideEmptySubmenus(xPopup);
        return;
    }
    // Pins and markers are looked for around the picked point, so without a pick neither is near.
    // A point within kPickRadius of both a pin and a marker gets both groups of rows; the two add
    // rows need a picked point with neither nearby.
    const bool bNearPin = s.bPopupPicked && EditorHoles::FindHoleOfPin(xCourse, s.vPopupPoint, kPickRadius, nullptr);
    const bool bNearMarker =
        s.bPopupPicked && EditorHoles::FindHoleOfShotMarker(xCourse, s.vPopupPoint, kPickRadius, nullptr);
    if (bNearPin)
        for (int iId : {PinDifficulty, RemovePin, PinAppearance, PinFlag}) xPopup.ShowItem(iId, true);
    if (bNearMarker)
        for (int iId : {DeleteShotMarker, AssignShotMarker, ScaleShotMarker}) xPopup.ShowItem(iId, true);
    if (s.bPopupPicked && !bNearPin && !bNearMarker)
        for (int iId : {AddPin, AddShotMarker}) xPopup.ShowItem(iId, true);
    // These rows depend on the entity alone and can appear beside the pin and marker rows. A
    // closed water line can still become a tee or green but is not offered EditTemplate, and
    // SetTeeNumber needs a line that is already the tee of a hole.
    if (VZ_Line* pxLine = AsClosedLine(pxEntity)) {
        if (pxLine->GetType() != VZ_ENTITY_TYPE_WATER_LINE) xPopup.ShowItem(EditTemplate, true);
        xPopup.ShowItem(AssignTee, true);
        xPopup.ShowItem(AssignGreen, true);
        if (xCourse.FindHoleByTee(pxLine)) xPopup.ShowItem(SetTeeNumber, true);
    }
    HideEmptySubmenus(xPopup);
}

void EditorCourseCommands::AddMenuBarRows(VZ_UI_Menu& xMenuBar, int iEditMenu, void (*pfnCallback)(int, void*),
                                          void* pData)
{
    const struct {
        int iMenu;
        std::initializer_list<int> xRows;
    } axMenus[] = {{iEditMenu, {Logo, TeeNames, Holes, BloomScale}},
                   {kToolsMenu, {ScaleAll, GroupTemplateChange}},
                   {kOptionsMenu, {Help, TerrainDetail}}};
    for (const auto& xMenu : axMenus) {
        VZ_UI_MenuItem* pxMenu = xMenuBar.FindItem(xMenu.iMenu);
        // A menu that is absent or has no submenu is skipped, and the remaining ones still get
        // their rows.
        if (!pxMenu || !pxMenu->submenu) continue;
        // Here one number serves as both text and command id, unlike in the popup table.
        for (int iId : xMenu.xRows)
            pxMenu->submenu->AddItem(new VZ_UI_MenuItem(iId, pfnCallback, VZ_UI_MenuItem::kClosesPopup, iId, pData));
    }
}

void EditorCourseCommands::ShowToolsRows(VZ_UI_Menu& xTools, bool bSurfaceMode)
{
    xTools.ShowItem(ScaleAll, bSurfaceMode);
    xTools.ShowItem(GroupTemplateChange, bSurfaceMode);
}

// Takes the whole menu bar and finds the options menu itself, whereas ShowToolsRows is handed its
// menu directly. Help does not depend on the mode.
void EditorCourseCommands::ShowOptionsRows(VZ_UI_Menu& xMenuBar, bool bHeightMode)
{
    VZ_UI_MenuItem* pxOptions = xMenuBar.FindItem(kOptionsMenu);
    if (!pxOptions || !pxOptions->submenu) return;
    pxOptions->submenu->ShowItem(Help, true);
    pxOptions->submenu->ShowItem(TerrainDetail, bHeightMode);
}
}  // namespace VZR
