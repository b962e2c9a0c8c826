#include "courseeditor/file/VZ_EditorCourseCommands.h"

#include "course/VZ_Course2.h"
#include "features/VZ_Hybrid.h"
#include "features/VZ_Line.h"
#include "courseeditor/commands/VZ_CreateMenuCommands.h"
#include "courseeditor/holes/VZ_EditorFlyByCommands.h"
#include "foundation/VZ_EntityRegistry.h"
#include "courseeditor/file/VZ_EditorFileCommands.h"
#include "courseeditor/file/VZ_EditorFileDialogs.h"
#include "courseeditor/holes/VZ_EditorHoleCommands.h"
#include "courseeditor/holes/VZ_ShotMarker.h"
#include "courseeditor/holes/VZ_UI_HoleDialogs.h"
#include "courseeditor/state/VZ_EditorZipImport.h"
#include "courseeditor/templates/VZ_UI_TemplateDialogs.h"
#include "foundation/VZ_GameOptions.h"
#include "terrain/VZ_HeightLayer.h"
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

constexpr int kCoursePopupRows[] = {AddPin,          AddShotMarker, DeleteShotMarker, AssignShotMarker, ScaleShotMarker,
                              PinDifficulty,   RemovePin,     PinAppearance,    PinFlag,          AssignTee,
                              SetTeeNumber,    AssignGreen,   AssignFlyBy,      OpenSpline,       CloseSpline,
                              FlyBySpeed,      FlyByCameraType, EditCamera,     PreviewFlyBy};
// Rows whose text is not their id.
int RowText(int iId)
{
    switch (iId) {
    case DeleteShotMarker: return 98;   // "Delete"
    case ScaleShotMarker: return 49;    // "Scale"
    case AssignFlyBy: return 1001013;   // "Assign To..."
    case PreviewFlyBy: return 131;      // "Preview"
    default: return iId;
    }
}

constexpr int kToolsMenu = 6;

void HideEmptySubmenus(VZ_UI_Menu& xPopup)
{
    for (VZ_UI_MenuItem* pxRow : xPopup.GetRows())
        if (pxRow->submenu) pxRow->SetVisible(pxRow->submenu->HasVisibleItems());
}

// The editor's marker of a hole's shot-marker record.
VZ_ShotMarker* FindMarker(VZ_Course2& xCourse, const VZ_Hole* pxHole, int iIndex)
{
    VZ_EntityRegistry* pxMarkers = xCourse.GetRegistry()->GetTypeRegistry(VZ_ENTITY_TYPE_SHOT_MARKER, false);
    if (!pxMarkers) return nullptr;
    for (VZ_Entity* pxEntity : pxMarkers->GetEntities())
        if (auto* pxMarker = dynamic_cast<VZ_ShotMarker*>(pxEntity))
            if (pxMarker->GetHole() == pxHole && pxMarker->m_iIndex == iIndex) return pxMarker;
    return nullptr;
}

// The fly-by line's rows; 1 when the command was one of them.
int OnFlyByCommand(int iCommand, VZ_Hybrid& xLine, VZ_Course2& xCourse, IVZ_EditorHoleAsk& xAsk)
{
    VZ_FlyByPath* pxPath = EditorFlyBy::FindPath(xCourse, xLine);
    switch (iCommand) {
    case AssignFlyBy: EditorFlyBy::AssignFlyByToHole(xCourse, xAsk, xLine); return 1;
    case OpenSpline:
    case CloseSpline: EditorFlyBy::SetClosed(xLine, iCommand == CloseSpline); return 1;
    case FlyBySpeed: EditorFlyBy::SetFlyBySpeed(xCourse, xAsk, xLine); return 1;
    case FlyByCameraType: EditorFlyBy::SetFlyByCameraType(xCourse, xAsk, xLine); return 1;
    case EditCamera:
        if (pxPath) xAsk.EditFlyByCamera(*pxPath);
        return 1;
    case PreviewFlyBy:
        if (pxPath) xAsk.PreviewFlyBy(*pxPath);
        return 1;
    default: return 0;
    }
}
} // namespace

void EditorCourseCommands::PrepareWrite(VZ_EditorCourseServices& s)
{
    if (s.fnPrepareWrite) s.fnPrepareWrite();
    else if (s.pxCourse) VZ_ShotMarker::StoreAll(*s.pxCourse);
}

bool EditorCourseCommands::SaveCourse(VZ_EditorCourseServices& s, IVZ_EditorFileAsk& xFileAsk, bool bAskName)
{
    if (!s.pxCourse) return false;
    PrepareWrite(s);
    return EditorFile::SaveAs(*s.pxCourse, xFileAsk, bAskName);
}

bool EditorCourseCommands::StartPlay(VZ_EditorCourseServices& s, IVZ_EditorFileAsk& xFileAsk)
{
    VZ_Course2& xCourse = *s.pxCourse;
    const int iHole = EditorHoles::FirstPlayableHole(xCourse);
    if (iHole == 0) { // a course without a hole has nothing to play: said, not ignored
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

bool EditorCourseCommands::StartCreatePlay(VZ_EditorCourseServices& s)
{
    if (s.fnPlayerFileExists && !s.fnPlayerFileExists()) {
        if (s.fnReturnToEditor) s.fnReturnToEditor();
        return false;
    }
    if (s.fnStartPlay) s.fnStartPlay();
    return true;
}

int EditorCourseCommands::OnMenuBarCommand(int iCommand, VZ_EditorCourseServices& s, IVZ_EditorFileAsk& xFileAsk,
                                           IVZ_EditorHoleAsk& xHoleAsk)
{
    if (!s.pxCourse) return 0;
    VZ_Course2& xCourse = *s.pxCourse;
    switch (iCommand) {
    case Load:
        if (EditorFile::LoadCourse(xCourse, xFileAsk) && s.fnRebuildTerrain) s.fnRebuildTerrain();
        VZ_ShotMarker::MakeAll(xCourse);
        if (s.fnRefreshMenus) s.fnRefreshMenus();
        return 1;
    case Save: SaveCourse(s, xFileAsk, true); return 1;
    case Publish:
        PrepareWrite(s);
        EditorFile::Publish(xCourse, xFileAsk);
        return 1;
    case SaveAndZip:
        // The archive takes the file as last saved, with the resources the course uses now.
        PrepareWrite(s);
        SaveAndZipCourse(&xCourse);
        return 1;
    case Import:
        // An imported course is edited like a loaded one: its ground, trees and shot markers.
        if (EditorImportOldCourse(&xCourse) && s.fnRebuildTerrain) s.fnRebuildTerrain();
        VZ_ShotMarker::MakeAll(xCourse);
        if (s.fnRefreshMenus) s.fnRefreshMenus();
        return 1;
    case Reset:
        // Asked first; an unsaved course asks again in NewCourse.
        if (!xFileAsk.Confirm(EditorFile::kWarningTitle, kResetText)) return 1;
        if (EditorFile::NewCourse(xCourse, xFileAsk)) {
            if (s.fnRebuildTerrain) s.fnRebuildTerrain();
            if (s.fnResetCamera) s.fnResetCamera();
        }
        VZ_ShotMarker::MakeAll(xCourse);
        // A new course is unlocked: the editing rows come back.
        if (s.fnRefreshMenus) s.fnRefreshMenus();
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
    case Logo: {
        const std::u16string sName = xHoleAsk.ChoosePicture(xCourse.GetLogoTexture());
        if (!sName.empty()) xCourse.SetLogoTexture(sName.c_str());
        return 1;
    }
    case BloomScale: {
        VZ_UI_NumberRequesterDesc xDesc = EditorNumberRequest(BloomScale, kBloomScaleMinimum, kBloomScaleMaximum,
                                                              xCourse.GetBloomScale());
        xDesc.step = kBloomScaleStep;
        xDesc.bigStep = kBloomScaleBigStep;
        xDesc.flags = VZ_UI_NumberRequester::kDefaultButton;
        xDesc.resetValue = VZ_Course2::kDefaultBloomScale;
        float fScale = xCourse.GetBloomScale();
        if (xHoleAsk.RequestNumber(xDesc, fScale)) xCourse.SetBloomScale(fScale);
        return 1;
    }
    case GroupTemplateChange: {
        VZ_UI_GroupTemplateChangeDlg xDialog(xCourse);
        RunEditorDialog(xDialog);
        return 1;
    }
    case Test:
        if (xCourse.GetHoles().empty()) { // nothing to walk to: said, not ignored
            xFileAsk.ShowMessage(EditorFile::kErrorTitle, kNoHoleText);
            return 1;
        }
        xCourse.SetCurrentHole(1);
        if (!xCourse.GetCurrentHole()) xCourse.SetCurrentHole(EditorHoles::FirstPlayableHole(xCourse));
        PrepareWrite(s);
        if (s.fnStartTest) s.fnStartTest();
        return 1;
    case Play:
        PrepareWrite(s);
        StartPlay(s, xFileAsk);
        return 1;
    case Help: xFileAsk.ShowMessage(Help, kHelpText); return 1;
    case TerrainDetail: {
        // Kept with the options for the next visit; the Height mode draws and picks at it.
        float fDetail = GetGameOptions().m_fEditorTerrainDetail;
        if (!xHoleAsk.AskNumber(TerrainDetail, 0.0f, 2000.0f, 636, fDetail, {})) return 1;
        GetGameOptions().m_fEditorTerrainDetail = fDetail;
        if (VZ_HeightLayer* pxLayer = VZ_HeightLayer::GetGlobal()) pxLayer->SetDetail(fDetail);
        return 1;
    }
    case ScaleAll: {
        float fFactor = 1.0f;
        if (!xHoleAsk.AskNumber(ScaleAll, 0.01f, 10.0f, 636, fFactor, {})) return 1;
        VZ_ShotMarker::StoreAll(xCourse);
        xCourse.ScaleCourse(fFactor);
        VZ_ShotMarker::MakeAll(xCourse);
        if (s.fnCourseReplaced) s.fnCourseReplaced();
        return 1;
    }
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
    if (VZ_Hybrid* pxFlyBy = EditorFlyBy::AsFlyByLine(pxEntity))
        if (OnFlyByCommand(iCommand, *pxFlyBy, xCourse, xAsk)) return 1;
    switch (iCommand) {
    case AddShotMarker:
        if (bPicked && EditorHoles::AddShotMarker(xCourse, xAsk, vPoint)) VZ_ShotMarker::MakeAll(xCourse);
        return 1;
    case AddPin:
        if (bPicked) EditorHoles::AddPinPosition(xCourse, xAsk, vPoint);
        return 1;
    case DeleteShotMarker:
    case AssignShotMarker:
    case ScaleShotMarker:
        if (VZ_Hole* pxHole = bPicked ? EditorHoles::FindHoleOfShotMarker(xCourse, vPoint, kPickRadius, &iMarker) : nullptr) {
            if (iCommand == ScaleShotMarker) {
                if (VZ_ShotMarker* pxMarker = FindMarker(xCourse, pxHole, iMarker)) EditorFlyBy::ScaleShotMarker(xAsk, *pxMarker);
                return 1;
            }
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
    for (int iId : kCoursePopupRows)
        xPopup.AddItem(new VZ_UI_MenuItem(RowText(iId), pfnCallback, VZ_UI_MenuItem::kClosesPopup, iId, pData));
}

void EditorCourseCommands::ShowPopupRows(VZ_UI_Menu& xPopup, VZ_Entity* pxEntity, const VZ_EditorCourseServices& s)
{
    for (int iId : kCoursePopupRows) xPopup.ShowItem(iId, false);
    if (!s.pxCourse || !VZ_Course2::IsEditingAllowed()) return;
    VZ_Course2& xCourse = *s.pxCourse;
    if (VZ_Hybrid* pxFlyBy = EditorFlyBy::AsFlyByLine(pxEntity)) {
        // A fly-by line offers only its own rows.
        xPopup.ShowItem(AssignFlyBy, true);
        xPopup.ShowItem(pxFlyBy->m_iClosed ? OpenSpline : CloseSpline, true);
        if (const VZ_FlyByPath* pxPath = EditorFlyBy::FindPath(xCourse, *pxFlyBy)) {
            for (int iId : {FlyBySpeed, PreviewFlyBy, FlyByCameraType}) xPopup.ShowItem(iId, true);
            if (pxPath->m_iLookAtMode != 0) xPopup.ShowItem(EditCamera, true);
        }
        HideEmptySubmenus(xPopup);
        return;
    }
    const bool bNearPin = s.bPopupPicked && EditorHoles::FindHoleOfPin(xCourse, s.vPopupPoint, kPickRadius, nullptr);
    const bool bNearMarker =
        s.bPopupPicked && EditorHoles::FindHoleOfShotMarker(xCourse, s.vPopupPoint, kPickRadius, nullptr);
    if (bNearPin)
        for (int iId : {PinDifficulty, RemovePin, PinAppearance, PinFlag}) xPopup.ShowItem(iId, true);
    if (bNearMarker)
        for (int iId : {DeleteShotMarker, AssignShotMarker, ScaleShotMarker}) xPopup.ShowItem(iId, true);
    if (s.bPopupPicked && !bNearPin && !bNearMarker)
        for (int iId : {AddPin, AddShotMarker}) xPopup.ShowItem(iId, true);
    if (VZ_Line* pxLine = AsClosedLine(pxEntity)) {
        if (pxLine->GetType() != VZ_ENTITY_TYPE_WATER_LINE) xPopup.ShowItem(EditTemplate, true);
        xPopup.ShowItem(AssignTee, true);
        xPopup.ShowItem(AssignGreen, true);
        if (xCourse.FindHoleByTee(pxLine)) xPopup.ShowItem(SetTeeNumber, true);
    }
    HideEmptySubmenus(xPopup);
}

void EditorCourseCommands::AddMenuBarRows(VZ_UI_Menu& xMenuBar, int iEditMenu, void (*pfnCallback)(int, void*), void* pData)
{
    const struct {
        int iMenu;
        std::initializer_list<int> xRows;
    } axMenus[] = {{iEditMenu, {Logo, TeeNames, Holes, BloomScale}}, {kToolsMenu, {ScaleAll, GroupTemplateChange}}, {kOptionsMenu, {Help, TerrainDetail}}};
    for (const auto& xMenu : axMenus) {
        VZ_UI_MenuItem* pxMenu = xMenuBar.FindItem(xMenu.iMenu);
        if (!pxMenu || !pxMenu->submenu) continue;
        for (int iId : xMenu.xRows)
            pxMenu->submenu->AddItem(new VZ_UI_MenuItem(iId, pfnCallback, VZ_UI_MenuItem::kClosesPopup, iId, pData));
    }
}

void EditorCourseCommands::ShowToolsRows(VZ_UI_Menu& xTools, bool bSurfaceMode)
{
    xTools.ShowItem(ScaleAll, bSurfaceMode);
    xTools.ShowItem(GroupTemplateChange, bSurfaceMode);
}

void EditorCourseCommands::ShowOptionsRows(VZ_UI_Menu& xMenuBar, bool bHeightMode)
{
    VZ_UI_MenuItem* pxOptions = xMenuBar.FindItem(kOptionsMenu);
    if (!pxOptions || !pxOptions->submenu) return;
    pxOptions->submenu->ShowItem(Help, true);
    pxOptions->submenu->ShowItem(TerrainDetail, bHeightMode);
}
} // namespace VZR
