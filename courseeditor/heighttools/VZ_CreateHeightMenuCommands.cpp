/*
 * Builds the Height mode's popup from one fixed row table and carries out the commands behind its
 * rows. The popup starts with its rows hidden and shows those that fit the entity, the ground
 * point and the height layer. The commands look the layer up again when they run, ask their values
 * through modal requesters and then call the layer, the water body or the camera marker. The
 * picked point has to be set before a command that places something, since it is kept between
 * calls.
 */
#include "courseeditor/heighttools/VZ_CreateHeightMenuCommands.h"

#include "course/VZ_Course2.h"
#include "features/VZ_Hybrid.h"
#include "features/VZ_PlacedEntity.h"
#include "features/VZ_WaterMarker.h"
#include "terrain/VZ_QTNode.h"
#include "courseeditor/heighttools/VZ_CameraMarkerObj.h"
#include "play/camera/VZ_Camera.h"
#include "ui/core/VZ_UI_Cursor.h"
#include "features/VZ_HybridHeightSpline.h"
#include "courseeditor/undo/UndoActionsHeight.h"
#include "courseeditor/undo/VZ_UndoStack.h"
#include "courseeditor/lines/VZ_LineEdits.h"
#include "foundation/VZ_Language.h"
#include "terrain/VZ_HeightLayer.h"
#include "ui/core/VZ_UI_Manager.h"
#include "features/VZ_LinePoint.h"
#include "courseeditor/heighttools/VZ_UI_HeightGetShapeDlg.h"
#include "ui/requesters/VZ_UI_NumberRequester.h"
#include "ui/requesters/VZ_UI_RadioButtonDialog.h"
#include "ui/widgets/VZ_UI_MenuDescription.h"
#include "ui/widgets/VZ_UI_MenuItem.h"

namespace VZR {
namespace {
constexpr int kWaterProperties = 231;
using Row = VZ_UI_MenuRowDescription;
using namespace HeightCmd;
#define VZ_ROW(text, id)                                                                                               \
    {                                                                                                                  \
        Row::kRow, text, nullptr, 0, id                                                                                \
    }

// Each row has a caption id and a command id, and the two may differ. Caption 98 serves three
// delete rows and caption 49 both scale rows, so their command ids must be distinct for ShowItem
// to show one without the others. Rows between a kSubmenu and the next kBack belong to that
// submenu.
const Row kRows[] = {
    {Row::kSubmenu, AddMenu, nullptr, 4, AddMenu},
    VZ_ROW(109, AddWater),
    VZ_ROW(328, AddWaterFromShape),
    VZ_ROW(47, AddObject),
    VZ_ROW(46, Add2DObject),
    VZ_ROW(245, AddParticleSystem),
    VZ_ROW(108, AddCamera),
    {Row::kBack, 0, nullptr, 0, 0},
    {Row::kSubmenu, EditMenu, nullptr, 4, EditMenu},
    VZ_ROW(101, GetShape),
    VZ_ROW(102, SwapSplines),
    VZ_ROW(24, FlattenAll),
    VZ_ROW(25, RandomizeAll),
    VZ_ROW(26, SmoothAll),
    VZ_ROW(27, SimplifyAll),
    VZ_ROW(28, FlattenInside),
    VZ_ROW(29, RandomizeInside),
    VZ_ROW(30, SmoothInside),
    VZ_ROW(31, SimplifyInside),
    VZ_ROW(32, FlattenOutside),
    VZ_ROW(33, RandomizeOutside),
    VZ_ROW(34, SmoothOutside),
    VZ_ROW(35, SimplifyOutside),
    VZ_ROW(50, 50),
    VZ_ROW(51, 51),
    VZ_ROW(52, 52),
    VZ_ROW(53, 53),
    VZ_ROW(54, 54),
    VZ_ROW(55, 55),
    VZ_ROW(49, ScaleWater),
    VZ_ROW(110, EditWaterHeight),
    VZ_ROW(111, UpdateWaterShapes),
    VZ_ROW(156, ChangeColour),
    VZ_ROW(12, EditHeight),
    VZ_ROW(48, Rotate),
    VZ_ROW(49, Scale),
    VZ_ROW(80, Duplicate),
    {Row::kBack, 0, nullptr, 0, 0},
    VZ_ROW(98, DeletePoint),
    VZ_ROW(98, DeleteSpline),
    VZ_ROW(98, DeleteObject),
    VZ_ROW(113, RemoveCamera),
    {Row::kSubmenu, ViewMenu, nullptr, 4, ViewMenu},
    VZ_ROW(71, ZoomTo),
    {Row::kBack, 0, nullptr, 0, 0},
    {Row::kEnd, 0, nullptr, 0, 0},
};
#undef VZ_ROW

const VZ_UI_MenuDescription kHeightPopupTable = {0.0f, 0.0f, 99, nullptr, 1, kRows, sizeof(kRows) / sizeof(kRows[0])};

// The type test must come before the static_cast, which checks nothing itself. Of the hybrids,
// just the selection and falloff roles count as height spline lines.
bool IsHeightSplineLine(VZ_Entity* pxEntity)
{
    if (!pxEntity || pxEntity->GetType() != VZ_ENTITY_TYPE_HYBRID) return false;
    const int iRole = static_cast<VZ_Hybrid*>(pxEntity)->m_iRole;
    return iRole == LINE_ROLE_SELECTION_SPLINE || iRole == LINE_ROLE_FALLOFF_SPLINE;
}
}  // namespace

// ---- Popup --------------------------------------------------------------------------------------

const VZ_UI_MenuDescription& VZ_CreateHeightPopupMenu::Description()
{
    return kHeightPopupTable;
}

VZ_CreateHeightPopupMenu::VZ_CreateHeightPopupMenu(VZ_Entity* pxEntity, const VZ_Vector3* pvPoint, bool bMarker,
                                                   VZ_UI_MenuCallback pfnCallback, void* pData)
    : VZ_UI_Menu(kHeightPopupTable, pfnCallback, pData)
{
    // Everything is hidden first, so a row appears only if a condition below asks for it. A row
    // added to the table stays unseen until it gets a ShowItem here or in ShowObjectRows.
    ShowAll(false);
    VZ_HeightLayer* pxLayer = VZ_HeightLayer::GetGlobal();
    if (pxLayer) {
        VZ_HeightSpline* pxRed = pxLayer->GetSpline(0);
        if (pxRed || pxLayer->GetSpline(1)) ShowItem(SwapSplines, true);
        static constexpr int kAll[4] = {FlattenAll, RandomizeAll, SmoothAll, SimplifyAll};
        static constexpr int kInside[4] = {FlattenInside, RandomizeInside, SmoothInside, SimplifyInside};
        static constexpr int kOutside[4] = {FlattenOutside, RandomizeOutside, SmoothOutside, SimplifyOutside};
        // Picks one of three groups of four rows. With no ground point or no red spline there is
        // no inside or outside, so the whole-terrain rows are used; the order of the tests also
        // keeps both pointers from being read when null. With both present, a point within the red
        // outline gives the inside rows, otherwise the outside ones.
        const int* xRows = !pvPoint || !pxRed                             ? kAll
                           : pxRed->ContainsPoint(pvPoint->x, pvPoint->z) ? kInside
                                                                          : kOutside;
        for (int i = 0; i < 4; ++i) ShowItem(xRows[i], true);
        if (VZ_CreateHeightMenuCommands::SplineOf(*pxLayer, pxEntity)) ShowItem(DeleteSpline, true);
    }
    if (!bMarker) ShowItem(AddCamera, true);
    // Objects are placed where the popup was opened.
    if (pvPoint)
        for (int iRow : {AddObject, Add2DObject, AddParticleSystem}) ShowItem(iRow, true);
    ShowObjectRows(pxEntity);
    // AddWater does nothing without a picked point, so the row is offered only when there is one.
    if (pvPoint) ShowItem(AddWater, true);
    // A body from a shape lies where the popup was opened: without a ground point there is none.
    if (pvPoint) ShowItem(AddWaterFromShape, true);
    if (pxLayer) ShowItem(GetShape, true);
    // A dynamic_cast of null yields null, so a popup opened over no entity skips these rows
    // without a test of its own.
    if (dynamic_cast<VZ_WaterMarker*>(pxEntity)) {
        ShowItem(EditWaterHeight, true);
        ShowItem(UpdateWaterShapes, true);
        ShowItem(ScaleWater, true);
        ShowItem(ChangeColour, true);
        ShowItem(DeleteObject, true);
    }
    if (dynamic_cast<VZ_CameraMarkerObj*>(pxEntity)) ShowItem(RemoveCamera, true);
    ShowItem(EditMenu, true);
    ShowItem(AddMenu, true);
    // Has to follow every ShowItem above, because it sets each submenu row by whether anything
    // inside it is visible. This can hide Add or Edit again, and it is also what shows the View
    // submenu: over a tree, ZoomTo is visible, so View appears.
    for (VZ_UI_MenuItem* pxRow : GetRows())
        if (pxRow->submenu) pxRow->SetVisible(pxRow->submenu->HasVisibleItems());
    // Both calls come last, once the set of visible rows is final.
    Layout();
    KeepOnScreen(nullptr);
}

// Adds rows for placed entities only; the type is tested before the kind is read. Water rows and
// RemoveCamera are handled in the constructor, so a camera marker gets just EditHeight here.
void VZ_CreateHeightPopupMenu::ShowObjectRows(VZ_Entity* pxEntity)
{
    if (!pxEntity || pxEntity->GetType() != VZ_ENTITY_TYPE_PLACED) return;
    // Rows with no command in this mode (a 2D object's texture and dimensions) are not offered.
    switch (PlacedKindOf(pxEntity)) {
    case PLACED_OBJ3D:
    case PLACED_TREE:
    case PLACED_GRASS_OBJECT:
    case PLACED_GRASS_TREE:
        for (int iRow : {EditHeight, Rotate, Scale, Duplicate, DeleteObject, ZoomTo}) ShowItem(iRow, true);
        break;
    case PLACED_OBJ2D:
        for (int iRow : {EditHeight, Duplicate, DeleteObject, ZoomTo}) ShowItem(iRow, true);
        break;
    case PLACED_CAMERA_MARKER:
        ShowItem(EditHeight, true);
        break;
    default:
        break;
    }
}

// ---- Commands -----------------------------------------------------------------------------------

VZ_CreateHeightMenuCommands::VZ_CreateHeightMenuCommands() = default;
// Defined here and not in the header because the unique_ptr to the marker needs the complete
// VZ_CameraMarkerObj to delete it, and the header only declares that class.
VZ_CreateHeightMenuCommands::~VZ_CreateHeightMenuCommands() = default;

// The values are used when AddCamera next builds a marker; one that already exists keeps its old
// model and terrain. The pointers are not owned, and the terrain must outlive the marker, which
// reads it in DropToGround.
void VZ_CreateHeightMenuCommands::SetMarkerPlace(VZ_Model* pxModel, VZ_QTNode* pxTerrain)
{
    m_pxMarkerModel = pxModel;
    m_pxMarkerTerrain = pxTerrain;
}

// The point is copied, so the caller's pointer need not last. Null clears the flag but leaves the
// old coordinates in m_vPicked, which is why users of the point must test m_bPicked first.
void VZ_CreateHeightMenuCommands::SetPickedPoint(const VZ_Vector3* pvPoint)
{
    m_bPicked = pvPoint != nullptr;
    if (pvPoint) m_vPicked = *pvPoint;
}

// A second call keeps the existing marker where it is. With neither a picked point nor a current
// camera, the new marker stays at the origin, where its constructor put it.
void VZ_CreateHeightMenuCommands::AddCamera()
{
    if (m_pxMarker) return;
    m_pxMarker = std::make_unique<VZ_CameraMarkerObj>(nullptr, m_pxMarkerModel, m_pxMarkerTerrain);
    if (m_bPicked) m_pxMarker->SetPosition(m_vPicked);
    else if (VZ_Camera* pxCamera = VZ_Camera::GetCurrent()) m_pxMarker->SetPosition(pxCamera->GetPosition());
}

// Only hit or miss is reported; the distance in t is dropped, so a caller cannot compare this hit
// with others by depth.
VZ_Entity* VZ_CreateHeightMenuCommands::PickMarker(const VZ_Vector3& vOrigin, const VZ_Vector3& vDirection) const
{
    float t = 1e30f;
    return m_pxMarker && m_pxMarker->RayIntersect(vOrigin, vDirection, &t, 0) ? m_pxMarker.get() : nullptr;
}

// There is no separate walking flag: the camera's top state is the single source, and the marker's
// Render makes the same comparison.
bool VZ_CreateHeightMenuCommands::IsWalking(VZ_Camera* pxCamera)
{
    return pxCamera && pxCamera->GetStateMachine().GetTopState() == &VZCameraStateCreateHeightFirstPerson::Instance();
}

void VZ_CreateHeightMenuCommands::ToggleFirstPerson(VZ_Camera* pxCamera)
{
    if (!m_pxMarker || !pxCamera) return;
    VZCameraStateCreateHeightFirstPerson& xWalk = VZCameraStateCreateHeightFirstPerson::Instance();
    if (IsWalking(pxCamera)) {
        // The state is changed before the saved pose is applied, so the restored pose is the later
        // write and a pose set by the state change cannot replace it.
        pxCamera->SetState(&VZCameraStateCreateHeight::Instance());
        m_pxMarker->ApplyToCamera(*pxCamera);
        LeaveCapturedMouse();
        ShowMouseCursor();
        // The walk state is a shared instance holding a pointer to the marker. Clearing it here
        // lets RemoveCamera destroy the marker straight afterwards without leaving that pointer
        // behind.
        xWalk.SetWalker(nullptr);
    } else {
        // The walker is set before the state is entered, so the state has its body from the start.
        // The pose is captured before SetState too, since afterwards the walk may already have
        // moved the camera.
        xWalk.SetWalker(m_pxMarker.get());
        m_pxMarker->CaptureCamera(*pxCamera);
        pxCamera->SetState(&xWalk);
        EnterCapturedMouse();
        HideMouseCursor();
    }
}

// Matches by the address of the line, not by its role, so a line with a spline role that neither
// slot holds gives null. An empty slot, or a spline of another class, fails the dynamic_cast and
// is passed over.
VZ_HeightSpline* VZ_CreateHeightMenuCommands::SplineOf(VZ_HeightLayer& xLayer, VZ_Entity* pxEntity)
{
    if (!IsHeightSplineLine(pxEntity)) return nullptr;
    for (int iSlot = 0; iSlot < 2; ++iSlot)
        if (auto* pxSpline = dynamic_cast<VZ_HybridHeightSpline*>(xLayer.GetSpline(iSlot)))
            if (&pxSpline->GetLine() == pxEntity) return pxSpline;
    return nullptr;
}

bool RunEditorNumberRequester(int iTitle, float fStart, float fMinimum, float fMaximum, int iFlags, int iStyle,
                              float& fValue, const std::function<void(float)>& fnEachFrame, bool bTint,
                              const std::function<void(VZ_UI_NumberRequester&)>& fnAddItems)
{
    VZ_UI_NumberRequesterDesc xDesc;
    xDesc.titleId = iTitle;
    xDesc.value = fStart;
    xDesc.minimum = fMinimum;
    xDesc.maximum = fMaximum;
    xDesc.flags = static_cast<uint32_t>(iFlags);
    xDesc.dialogStyle = static_cast<uint32_t>(iStyle);
    // The dialog lives on the stack while the manager holds a pointer to it, so Remove must run
    // before any return below.
    VZ_UI_NumberRequester xDialog(xDesc);
    if (!bTint) xDialog.state |= VZ_UI_Item::kNoTint;
    if (fnAddItems) fnAddItems(xDialog);
    VZ_UI_Manager& xManager = GetUIManager();
    xManager.Push(&xDialog);
    if (fnEachFrame) xManager.RunModal(&xDialog, [&] { fnEachFrame(xDialog.GetValue()); });
    else xManager.RunModal(&xDialog);
    xManager.Remove(&xDialog);
    // Cancel leaves fValue untouched, but fnEachFrame has already been handed the values tried. A
    // caller that wants the old state back must restore it, as EditWaterLevel does.
    if (!xDialog.ok) return false;
    fValue = xDialog.GetValue();
    // Hands over the accepted value once more, so the live edit ends on exactly what is returned
    // even if it changed after the last frame's call.
    if (fnEachFrame) fnEachFrame(fValue);
    return true;
}

bool VZ_CreateHeightMenuCommands::AskLiveNumber(int iTitle, float fStart, float fMinimum, float fMaximum,
                                                const std::function<void(float)>& fnEachFrame)
{
    // The accepted number is not returned; callers receive it only through fnEachFrame.
    float fValue = fStart;
    return RunEditorNumberRequester(iTitle, fStart, fMinimum, fMaximum, 0, 636, fValue, fnEachFrame);
}

void VZ_CreateHeightMenuCommands::EditWaterLevel(VZ_WaterMarker& xWater)
{
    // The level follows the requester; Cancel puts it back. A body whose outline is traced
    // from the ground shows the flat plane meanwhile; one whose outline is fixed (drawn or
    // loaded) keeps its outline and carries it to each level.
    const float fStart = xWater.m_fLevel;
    const bool bFixed = xWater.m_iOutlineFixed != 0;
    xWater.SetMode(bFixed ? 0 : 1);
    // Used for each live frame and again for Cancel, so going back takes the same path as going
    // forward. If the level starts at 10 and is dragged to 25, Cancel calls SetLevel(10).
    const auto SetLevel = [&xWater, bFixed](float f) {
        xWater.m_fLevel = f;
        if (bFixed) xWater.DropToGround();
        else xWater.RefreshPlane();
    };
    // The HeightCmd:: prefix is required: inside this class the plain name finds the member
    // function EditWaterHeight and not the enum value.
    const bool bOk = AskLiveNumber(HeightCmd::EditWaterHeight, fStart, -1024.0f, 1024.0f, SetLevel);
    // Mode 0 is set again on both outcomes, before the level is restored or the body rebuilt. Only
    // an accepted level reaches RebuildAgainstTerrain.
    xWater.SetMode(0);
    if (!bOk) {
        SetLevel(fStart);
        return;
    }
    xWater.RebuildAgainstTerrain();
}

// pxLine is written even when the result is false, so callers must go by the return value.
bool VZ_CreateHeightMenuCommands::AskShape(VZ_Line*& pxLine)
{
    VZ_UI_HeightGetShapeDlg xDialog(m_pxCourse, VZ_HeightLayer::GetGlobal(), m_fnMouseRay);
    GetUIManager().Push(&xDialog);
    GetUIManager().RunModal(&xDialog);
    GetUIManager().Remove(&xDialog);
    pxLine = xDialog.GetPicked();
    return xDialog.ok && pxLine;
}

bool VZ_CreateHeightMenuCommands::AskColour(int iTitle, DWORD& dwColour)
{
    return RunWaterColourRequester(iTitle, dwColour, VZ_WaterMarker::kDefaultColour);
}

bool VZ_CreateHeightMenuCommands::AskNumber(int iTitle, float fStart, float fMinimum, float fMaximum, int iFlags,
                                            float& fValue)
{
    return RunEditorNumberRequester(iTitle, fStart, fMinimum, fMaximum, iFlags, 63, fValue);
}

// Choice i takes string 271 + i and returns i, so the third choice has string 273 and result 2.
// AskFlattenTarget passes that result on unchanged, so the order here must match the target
// numbers the layer expects.
void VZ_CreateHeightMenuCommands::FillFlattenDialog(VZ_UI_RadioButtonDialog& xDialog)
{
    for (int i = 0; i < 4; ++i) xDialog.AddChoice(GetLanguage().GetString(static_cast<DWORD>(271 + i)), i);
    xDialog.Select(3);
}

bool VZ_CreateHeightMenuCommands::AskFlattenTarget(int& iTarget)
{
    VZ_UI_RadioButtonDialog xDialog(270);
    FillFlattenDialog(xDialog);
    GetUIManager().Push(&xDialog);
    GetUIManager().RunModal(&xDialog);
    GetUIManager().Remove(&xDialog);
    // A negative result counts as no choice and ends the command just as Cancel does.
    if (!xDialog.ok || xDialog.result < 0) return false;
    iTarget = xDialog.result;
    return true;
}

// The second requester opens only if the first was accepted. Cancelling the second leaves
// fMagnitude already written, so neither value may be used when this returns false.
bool VZ_CreateHeightMenuCommands::AskNoise(float& fMagnitude, float& fFrequency)
{
    return AskNumber(225, 8.0f, 1.0f, 64.0f, 0, fMagnitude) && AskNumber(226, 1.0f, 0.2f, 1.5f, 0, fFrequency);
}

bool VZ_CreateHeightMenuCommands::AskSmoothing(float& fFilter, int& iPasses)
{
    float fIterations = 0.0f;
    if (!AskNumber(227, 1.0f, 0.01f, 50.0f, 0, fFilter) ||
        !AskNumber(268, static_cast<float>(m_iLastIterations), 1.0f, 25.0f, VZ_UI_NumberRequester::kWhole, fIterations))
        return false;
    // The requester works in floats, limited here to whole numbers from 1 to 25, so the cast loses
    // nothing and there is at least one pass. The count is remembered only after both answers:
    // accept 5 and the next Smooth starts at 5, cancel and the old count stays.
    iPasses = static_cast<int>(fIterations);
    m_iLastIterations = iPasses;
    return true;
}

namespace {
VZ_WaterMarker* AsWater(VZ_Entity* pxEntity)
{
    return dynamic_cast<VZ_WaterMarker*>(pxEntity);
}
}  // namespace

void VZ_CreateHeightMenuCommands::Flatten(Where eWhere)
{
    VZ_HeightLayer* L = VZ_HeightLayer::GetGlobal();
    int iTarget = 0;
    if (!L) return;
    // The target is asked for in the second test, so the whole-terrain case never opens the
    // dialog. Inside and outside share the one question and differ only in the layer call.
    if (eWhere == Where::EntirePlot) L->ResetTerrain();
    else if (!AskFlattenTarget(iTarget)) return;
    else if (eWhere == Where::InsideRed) L->Flatten(iTarget);
    else L->FlattenOutside(iTarget);
}

void VZ_CreateHeightMenuCommands::Randomize(Where eWhere)
{
    VZ_HeightLayer* L = VZ_HeightLayer::GetGlobal();
    float fMagnitude = 0.0f, fFrequency = 0.0f;
    // The layer is tested first, so no requester opens when there is nothing to edit. Smooth and
    // Simplify keep the same order.
    if (!L || !AskNoise(fMagnitude, fFrequency)) return;
    if (eWhere == Where::EntirePlot) L->GenerateNoiseTerrain(fMagnitude, fFrequency);
    else if (eWhere == Where::InsideRed) L->NoiseInSplines(fMagnitude, fFrequency);
    else L->NoiseOutsideSplines(fMagnitude, fFrequency);
}

void VZ_CreateHeightMenuCommands::Smooth(Where eWhere)
{
    VZ_HeightLayer* L = VZ_HeightLayer::GetGlobal();
    float fFilter = 0.0f;
    int n = 0;
    if (!L || !AskSmoothing(fFilter, n)) return;
    // Each pass works on the result of the one before. For the whole terrain the second argument
    // marks the final pass: with n = 3 it is false, false, true.
    for (int i = 0; i < n; ++i) {
        if (eWhere == Where::EntirePlot) L->SmoothTerrain(fFilter, i == n - 1);
        else if (eWhere == Where::InsideRed) L->SmoothInside(fFilter);
        else L->SmoothOutside(fFilter);
    }
}

void VZ_CreateHeightMenuCommands::Simplify(Where eWhere)
{
    VZ_HeightLayer* L = VZ_HeightLayer::GetGlobal();
    float fThreshold = 0.0f;
    if (!L || !AskNumber(228, 1.0f, 0.001f, 10.0f, 0, fThreshold)) return;
    if (eWhere == Where::EntirePlot) L->RequestSimplify(fThreshold);
    else if (eWhere == Where::InsideRed) L->RequestSimplifyInside(0, fThreshold);
    else L->RequestSimplifyOutside(0, fThreshold);
}

void VZ_CreateHeightMenuCommands::SwapSplines()
{
    VZ_HeightLayer* L = VZ_HeightLayer::GetGlobal();
    if (!L) return;
    L->SwapSplines();
    PushUndoAction(new UndoActionSwapHeightSplines(L));
}

// Resolves the entity to a spline first, so an entity that is not the line of a current height
// spline deletes nothing.
void VZ_CreateHeightMenuCommands::DeleteSpline(VZ_Entity* pxEntity)
{
    VZ_HeightLayer* L = VZ_HeightLayer::GetGlobal();
    if (VZ_HeightSpline* pxSpline = L ? SplineOf(*L, pxEntity) : nullptr) L->DeleteSpline(pxSpline);
}

bool VZ_CreateHeightMenuCommands::AskShapeOutline(VZ_Line*& pxShape, std::vector<VZ_Vector3>& xOutline)
{
    pxShape = nullptr;
    // AskShape is virtual, so the line is tested again in case an override returns true without
    // setting one.
    if (!AskShape(pxShape) || !pxShape) return false;
    const VZ_LinePoint* pxFirst = pxShape->GetFirstPoint();
    // The points form a linked list that may close on itself. Reaching the first point again, or
    // null, ends the walk, so a ring A, B, C gives three entries and A is not repeated. Points are
    // appended, so xOutline should arrive empty.
    for (const VZ_LinePoint* p = pxFirst; p; p = p->next == pxFirst ? nullptr : p->next)
        xOutline.push_back(p->Position());
    return true;
}

void VZ_CreateHeightMenuCommands::GetShape()
{
    VZ_HeightLayer* L = VZ_HeightLayer::GetGlobal();
    VZ_Line* pxShape = nullptr;
    std::vector<VZ_Vector3> xOutline;
    if (L && AskShapeOutline(pxShape, xOutline)) L->AddSplineFromRecord(xOutline);
}

void VZ_CreateHeightMenuCommands::AddWaterFromShape()
{
    VZ_Line* pxShape = nullptr;
    std::vector<VZ_Vector3> xOutline;
    if (!AskShapeOutline(pxShape, xOutline) || !m_pxCourse || !m_bPicked) return;
    // The body is created at the picked point and then takes its outline from the line; if
    // creation returns null, nothing more happens.
    if (VZ_WaterMarker* pxWater = m_pxCourse->CreateWaterMarker(m_vPicked)) pxWater->SetOutlineFromLine(*pxShape);
}

void VZ_CreateHeightMenuCommands::RemoveCamera()
{
    // The walk is left before the marker is destroyed, because leaving it reads the saved camera
    // pose from the marker and clears the walk state's pointer to it.
    if (IsWalking(VZ_Camera::GetCurrent())) ToggleFirstPerson(VZ_Camera::GetCurrent());
    m_pxMarker.reset();
}

void VZ_CreateHeightMenuCommands::AddWater()
{
    if (m_pxCourse && m_bPicked) m_pxCourse->CreateWaterMarker(m_vPicked);
}

void VZ_CreateHeightMenuCommands::EditWaterHeight(VZ_Entity* pxEntity)
{
    if (VZ_WaterMarker* pxWater = AsWater(pxEntity)) EditWaterLevel(*pxWater);
}

// The requester starts from the x scale alone but writes all three axes, so a body scaled (2, 1,
// 1) becomes (2, 2, 2) as soon as the first value is handed over.
void VZ_CreateHeightMenuCommands::ScaleWater(VZ_Entity* pxEntity)
{
    // The body follows the requester; the last value stays, also on Cancel.
    if (VZ_WaterMarker* pxWater = AsWater(pxEntity))
        AskLiveNumber(49, pxWater->GetScale().x, 0.1f, 4.0f, [pxWater](float f) { pxWater->SetScaleXYZ(f, f, f); });
}

void VZ_CreateHeightMenuCommands::ChangeWaterColour(VZ_Entity* pxEntity)
{
    VZ_WaterMarker* pxWater = AsWater(pxEntity);
    if (!pxWater) return;
    // The requester edits a copy, so Cancel leaves the body's colour as it was.
    DWORD dwColour = pxWater->m_dwColour;
    if (AskColour(kWaterProperties, dwColour)) pxWater->m_dwColour = dwColour;
}

void VZ_CreateHeightMenuCommands::UpdateWaterShapes(VZ_Entity* pxEntity)
{
    VZ_WaterMarker* pxWater = AsWater(pxEntity);
    if (!pxWater) return;
    // The terrain's minimum and maximum are refreshed before the rebuild, so they fit the present
    // heights by then. Without a course or terrain the body is still rebuilt.
    if (m_pxCourse && m_pxCourse->GetTerrain()) m_pxCourse->GetTerrain()->RecomputeMinMax();
    pxWater->RebuildAgainstTerrain();
}

// Null or an entity of another kind returns false and is left alone, so the caller can try its own
// delete. On success the caller's pointer is nulled; other copies of it are not and must be
// dropped.
bool VZ_CreateHeightMenuCommands::DeleteWater(VZ_Entity*& rpxEntity)
{
    if (!AsWater(rpxEntity)) return false;
    delete rpxEntity;
    rpxEntity = nullptr;
    return true;
}
}  // namespace VZR
