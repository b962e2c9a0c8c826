#include "courseeditor/file/VZ_EditorCourseCommands.h"

#include "course/VZ_Course2.h"
#include "course/features/VZ_Line.h"
#include "courseeditor/file/VZ_EditorFileCommands.h"
#include "courseeditor/file/VZ_EditorFileDialogs.h"
#include "courseeditor/holes/VZ_EditorHoleCommands.h"
#include "courseeditor/holes/VZ_ShotMarker.h"
#include "courseeditor/holes/VZ_UI_HoleDialogs.h"
#include "courseeditor/templates/VZ_UI_TemplateDialogs.h"
#include "ui/widgets/VZ_UI_Menu.h"
#include "ui/widgets/VZ_UI_MenuItem.h"

namespace VZR {
namespace {
using namespace EditorCourseCommands;

VZ_Line* AsClosedLine(VZ_Entity* pxEntity)
{
    if (!pxEntity || !VZ_Line::IsLineType(pxEntity->GetType())) return nullptr;
    auto* pxLine = static_cast<VZ_Line*>(pxEntity);
    return pxLine->m_iClosed ? pxLine : nullptr;
}

constexpr int kPopupRows[] = {AddPin,        AddShotMarker, DeleteShotMarker, AssignShotMarker, PinDifficulty, RemovePin,
                              PinAppearance, PinFlag,       AssignTee,        SetTeeNumber,     AssignGreen};
constexpr int kShotMarkerDeleteText = 98; // "Delete"
} // namespace

bool EditorCourseCommands::StartPlay(VZ_EditorCourseServices& s, IVZ_EditorFileAsk& xFileAsk)
{
    VZ_Course2& xCourse = *s.pxCourse;
    const int iHole = EditorHoles::FirstPlayableHole(xCourse);
    if (iHole == 0) return false; // a course without a hole has nothing to play
    xCourse.SetCurrentHole(iHole);
    if (s.fnPlayerFileExists && !s.fnPlayerFileExists()) {
        // Until the players screen can be reached from here, the editor stays.
        xFileAsk.ShowMessage(EditorFile::kErrorTitle, kNeedPlayerText);
        return false;
    }
    if (s.fnStartPlay) s.fnStartPlay();
    return true;
}

int EditorCourseCommands::OnMenuBarCommand(int iCommand, VZ_EditorCourseServices& s, IVZ_EditorFileAsk& xFileAsk,
                                           IVZ_EditorHoleAsk& xHoleAsk)
{
    (void)xHoleAsk;
    if (!s.pxCourse) return 0;
    VZ_Course2& xCourse = *s.pxCourse;
    switch (iCommand) {
    case Load:
        if (EditorFile::LoadCourse(xCourse, xFileAsk) && s.fnRebuildTerrain) s.fnRebuildTerrain();
        VZ_ShotMarker::MakeAll(xCourse);
        if (s.fnRefreshMenus) s.fnRefreshMenus();
        return 1;
    case Save:
        VZ_ShotMarker::StoreAll(xCourse);
        EditorFile::SaveAs(xCourse, xFileAsk, true);
        return 1;
    case Publish:
        VZ_ShotMarker::StoreAll(xCourse);
        EditorFile::Publish(xCourse, xFileAsk);
        return 1;
    case Reset:
        if (EditorFile::NewCourse(xCourse, xFileAsk) && s.fnRebuildTerrain) s.fnRebuildTerrain();
        VZ_ShotMarker::MakeAll(xCourse);
        return 1;
    case EnterPassword:
        EditorFile::AskEditPassword(xCourse, xFileAsk);
        if (s.fnRefreshMenus) s.fnRefreshMenus();
        return 1;
    case EditDetails: {
        VZ_UI_EditDetailsDlg xDialog(xCourse);
        RunEditorDialog(xDialog);
        return 1;
    }
    case Holes: {
        VZ_ShotMarker::StoreAll(xCourse);
        VZ_UI_HolesDlg xDialog(xCourse);
        RunEditorDialog(xDialog);
        VZ_ShotMarker::MakeAll(xCourse); // a deleted hole's markers go with it
        return 1;
    }
    case TeeNames: {
        VZ_UI_SetTeeNamesDlg xDialog(xCourse);
        RunEditorDialog(xDialog);
        return 1;
    }
    case GroupTemplateChange: {
        VZ_UI_GroupTemplateChangeDlg xDialog(xCourse);
        RunEditorDialog(xDialog);
        return 1;
    }
    case Test:
        if (xCourse.GetHoles().empty()) return 1; // nothing to walk to
        xCourse.SetCurrentHole(1);
        if (!xCourse.GetCurrentHole()) xCourse.SetCurrentHole(EditorHoles::FirstPlayableHole(xCourse));
        if (s.fnStartTest) s.fnStartTest();
        return 1;
    case Play: StartPlay(s, xFileAsk); return 1;
    default: return 0;
    }
}

int EditorCourseCommands::OnObjectCommand(int iCommand, VZ_Entity* pxEntity, const VZ_Vector3* pvPoint,
                                          VZ_EditorCourseServices& s, IVZ_EditorHoleAsk& xAsk)
{
    if (!s.pxCourse) return 0;
    VZ_Course2& xCourse = *s.pxCourse;
    const VZ_Vector3 vPoint = pvPoint ? *pvPoint : s.vPopupPoint;
    const bool bPicked = pvPoint != nullptr || s.bPopupPicked;
    size_t uPin = 0;
    int iMarker = 0;
    // Markers dragged in the editor first give their records the places they were moved to.
    VZ_ShotMarker::StoreAll(xCourse);
    switch (iCommand) {
    case AddShotMarker:
        if (bPicked && EditorHoles::AddShotMarker(xCourse, xAsk, vPoint)) VZ_ShotMarker::MakeAll(xCourse);
        return 1;
    case AddPin:
        if (bPicked) EditorHoles::AddPinPosition(xCourse, xAsk, vPoint);
        return 1;
    case DeleteShotMarker:
    case AssignShotMarker:
        if (VZ_Hole* pxHole = bPicked ? EditorHoles::FindHoleOfShotMarker(xCourse, vPoint, kPickRadius, &iMarker) : nullptr) {
            if (iCommand == AssignShotMarker) EditorHoles::AssignShotMarkerToHole(xCourse, xAsk, pxHole, iMarker);
            else pxHole->DeleteShotMarker(pxHole->FindShotMarker(iMarker));
            VZ_ShotMarker::MakeAll(xCourse);
        }
        return 1;
    case PinDifficulty:
    case RemovePin:
    case PinAppearance:
    case PinFlag: {
        VZ_Hole* pxHole = bPicked ? EditorHoles::FindHoleOfPin(xCourse, vPoint, kPickRadius, &uPin) : nullptr;
        if (!pxHole) return 1;
        if (iCommand == PinDifficulty) EditorHoles::SetPinDifficulty(xAsk, *pxHole, uPin);
        else if (iCommand == RemovePin) pxHole->DeletePin(&pxHole->m_xPins[uPin]);
        else if (iCommand == PinAppearance) EditorHoles::EditPinAppearance(xCourse, xAsk, *pxHole);
        else EditorHoles::EditPinFlag(xCourse, xAsk, *pxHole);
        return 1;
    }
    case EditTemplate:
        if (VZ_Line* pxLine = AsClosedLine(pxEntity)) {
            VZ_UI_TemplateDlg xDialog(pxLine);
            RunEditorDialog(xDialog);
        }
        return 1;
    case AssignTee:
    case SetTeeNumber:
    case AssignGreen: {
        VZ_Line* pxLine = AsClosedLine(pxEntity);
        if (!pxLine) return 1;
        if (iCommand == AssignTee) EditorHoles::AssignTeeToHole(xCourse, xAsk, *pxLine);
        else if (iCommand == SetTeeNumber) EditorHoles::SetTeeNumber(xCourse, xAsk, *pxLine);
        else EditorHoles::AssignGreenToHole(xCourse, xAsk, *pxLine);
        return 1;
    }
    default: return 0;
    }
}

void EditorCourseCommands::AddPopupRows(VZ_UI_Menu& xPopup, void (*pfnCallback)(int, void*), void* pData)
{
    for (int iId : kPopupRows) {
        const int iText = iId == DeleteShotMarker ? kShotMarkerDeleteText : iId == AssignShotMarker ? 1001002 : iId;
        xPopup.AddItem(new VZ_UI_MenuItem(iText, pfnCallback, VZ_UI_MenuItem::kClosesPopup, iId, pData));
    }
}

void EditorCourseCommands::ShowPopupRows(VZ_UI_Menu& xPopup, VZ_Entity* pxEntity, const VZ_EditorCourseServices& s)
{
    for (int iId : kPopupRows) xPopup.ShowItem(iId, false);
    if (!s.pxCourse || !VZ_Course2::IsEditingAllowed()) return;
    VZ_Course2& xCourse = *s.pxCourse;
    const bool bNearPin = s.bPopupPicked && EditorHoles::FindHoleOfPin(xCourse, s.vPopupPoint, kPickRadius, nullptr);
    const bool bNearMarker =
        s.bPopupPicked && EditorHoles::FindHoleOfShotMarker(xCourse, s.vPopupPoint, kPickRadius, nullptr);
    if (bNearPin)
        for (int iId : {PinDifficulty, RemovePin, PinAppearance, PinFlag}) xPopup.ShowItem(iId, true);
    if (bNearMarker)
        for (int iId : {DeleteShotMarker, AssignShotMarker}) xPopup.ShowItem(iId, true);
    if (s.bPopupPicked && !bNearPin && !bNearMarker)
        for (int iId : {AddPin, AddShotMarker}) xPopup.ShowItem(iId, true);
    if (VZ_Line* pxLine = AsClosedLine(pxEntity)) {
        if (pxLine->GetType() != VZ_ENTITY_TYPE_WATER_LINE) xPopup.ShowItem(EditTemplate, true);
        xPopup.ShowItem(AssignTee, true);
        xPopup.ShowItem(AssignGreen, true);
        if (xCourse.FindHoleByTee(pxLine)) xPopup.ShowItem(SetTeeNumber, true);
    }
    for (VZ_UI_MenuItem* pxRow : xPopup.GetRows())
        if (pxRow->submenu) pxRow->SetVisible(pxRow->submenu->HasVisibleItems());
}

void EditorCourseCommands::AddMenuBarRows(VZ_UI_Menu& xMenuBar, int iEditMenu, void (*pfnCallback)(int, void*), void* pData)
{
    VZ_UI_MenuItem* pxEdit = xMenuBar.FindItem(iEditMenu);
    if (!pxEdit || !pxEdit->submenu) return;
    for (int iId : {Holes, TeeNames, GroupTemplateChange})
        pxEdit->submenu->AddItem(new VZ_UI_MenuItem(iId, pfnCallback, VZ_UI_MenuItem::kClosesPopup, iId, pData));
}
} // namespace VZR
