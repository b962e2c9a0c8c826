// The moving-object commands of the Surface popup: turning a 3D object into a moving object,
// its path, speed, clip, clip speed, orientation, height and scale.
#include "courseeditor/commands/VZ_CreateMenuCommands.h"

#include "features/VZ_Hybrid.h"
#include "features/VZ_MovingEntity.h"
#include "features/VZ_Obj3D.h"
#include "courseeditor/dialogs/VZ_UI_MovingEntityPathDlgs.h"
#include "courseeditor/state/VZ_CreateStateSurfaceHeight.h"
#include "courseeditor/undo/UndoActionsEntity.h"
#include "courseeditor/undo/VZ_UndoStack.h"
#include "foundation/VZ_EntityRegistry.h"
#include "foundation/VZ_Language.h"
#include "render/VZ_Model.h"
#include "ui/core/VZ_UI_Manager.h"
#include "ui/requesters/VZ_UI_ListBoxDlg.h"
#include "ui/requesters/VZ_UI_RadioButtonDialog.h"
#include "ui/widgets/VZ_UI_ListBoxElement.h"

namespace VZR {
namespace {
// Ids of interface texts, used as dialog titles and as captions; VChooseOne turns its captions
// into words through GetUIString.
enum : int {
    kMovingEditHeightTitle = 12,
    kScaleTitle = 49,
    kSetSpeedTitle = 253,
    kSetAnimationTitle = 255,
    kAnimationSpeedTitle = 331,
    kOrientationTitle = 341,
    kFixedText = 343,
    kFollowText = 344,
    kFollowClimbText = 345,
    kFollowTerrainText = 365,
    kHonourWaterText = 379,
};

// Null for a null entity as well as for any other kind, so callers need only this one test.
VZ_MovingEntity* AsMoving(VZ_Entity* pxEntity)
{
    return dynamic_cast<VZ_MovingEntity*>(pxEntity);
}

// The value comes first here but last in EditorNumberRequest. All three are floats, so a swapped
// argument still compiles. The dialog style is replaced after the common description is built.
VZ_UI_NumberRequesterDesc Request(int iTitle, float fValue, float fMinimum, float fMaximum)
{
    VZ_UI_NumberRequesterDesc xDesc = EditorNumberRequest(iTitle, fMinimum, fMaximum, fValue);
    xDesc.dialogStyle = 63;
    return xDesc;
}

// The model's clips by name.
std::vector<std::u16string> ClipNames(const VZ_Model& xModel)
{
    std::vector<std::u16string> xNames;
    for (size_t i = 0; i < xModel.GetAnimationCount(); ++i) xNames.push_back(xModel.GetAnimationName(i));
    return xNames;
}

// A null entity fails the cast and never reaches PlacedKindOf. The result is also null for a 3D
// object that has no model, so callers treat both cases as nothing to convert.
VZ_Model* ModelOf(VZ_Entity* pxEntity)
{
    auto* pxObject = dynamic_cast<VZ_Obj3D*>(pxEntity);
    return pxObject && PlacedKindOf(pxEntity) == PLACED_OBJ3D ? pxObject->GetModel() : nullptr;
}
}  // namespace

// Group and selection are emptied first, because the entity is about to leave the registry and
// must not stay selected. ModelOf has already proved that the entity is a VZ_Obj3D, which the
// static cast relies on.
VZ_Entity* VZ_CreateSurfaceMenuCommands::CreateMovingObject(VZ_Entity* pxEntity)
{
    if (!ModelOf(pxEntity) || !CourseRegistry()) return nullptr;
    m_xState.ClearGroup();
    m_xState.ClearSelection();
    auto* pxMoving = new VZ_MovingEntity(CourseRegistry(), nullptr, pxEntity->GetPosition());
    // The object becomes the moving object's model, leaving the registry.
    pxMoving->SetModel(static_cast<VZ_Obj3D*>(pxEntity));
    return pxMoving;
}

// The clip is asked for before anything is converted, so Cancel leaves the 3D object as it was.
// The chosen row number is the clip index, since ClipNames lists the clips in model order.
VZ_Entity* VZ_CreateSurfaceMenuCommands::MakeAnimated(VZ_Entity* pxEntity)
{
    VZ_Model* pxModel = ModelOf(pxEntity);
    if (!pxModel || pxModel->GetAnimationCount() == 0) return nullptr;
    int iClip = 0;
    if (!VChooseRow(kSetAnimationTitle, ClipNames(*pxModel), iClip)) return nullptr;
    auto* pxMoving = static_cast<VZ_MovingEntity*>(CreateMovingObject(pxEntity));
    if (pxMoving) pxMoving->SetAnimationIndex(iClip);
    return pxMoving;
}

// The selections are emptied before the dialog runs, so they stay empty even when it is cancelled.
void VZ_CreateSurfaceMenuCommands::CreatePath(VZ_Entity* pxEntity)
{
    VZ_MovingEntity* pxMoving = AsMoving(pxEntity);
    if (!pxMoving) return;
    // Neither mode may keep pointers into the path the dialog replaces.
    for (VZ_CreateStateSurfaceHeight* pxMode : {&m_xState, m_pxHeightMode}) {
        // The Height mode is optional and may never have been set.
        if (!pxMode) continue;
        pxMode->ClearSelection();
        pxMode->ClearGroup();
    }
    VZ_UI_MovingEntityCreatePathDlg xDialog(*pxMoving, m_xState.GetContext());
    RunModalDialog(xDialog);
}

// Needs an existing path; without one the selection is left alone too.
void VZ_CreateSurfaceMenuCommands::EditPath(VZ_Entity* pxEntity)
{
    VZ_MovingEntity* pxMoving = AsMoving(pxEntity);
    if (!pxMoving || !pxMoving->GetPath()) return;
    m_xState.ClearSelection();
    m_xState.ClearGroup();
    VZ_UI_MovingEntityEditPathDlg xDialog(*pxMoving, m_xState);
    RunModalDialog(xDialog);
}

void VZ_CreateSurfaceMenuCommands::PreviewMoving(VZ_Entity* pxEntity)
{
    if (VZ_MovingEntity* pxMoving = AsMoving(pxEntity)) {
        VZ_UI_PreviewMovingObjDlg xDialog(*pxMoving);
        RunModalDialog(xDialog);
    }
}

void VZ_CreateSurfaceMenuCommands::DeletePath(VZ_Entity* pxEntity)
{
    if (VZ_MovingEntity* pxMoving = AsMoving(pxEntity)) {
        // The path is detached first, so ResetPath runs on an object that no longer has one.
        pxMoving->SetPath(nullptr);
        pxMoving->ResetPath();
    }
}

void VZ_CreateSurfaceMenuCommands::SetSpeed(VZ_Entity* pxEntity)
{
    VZ_MovingEntity* pxMoving = AsMoving(pxEntity);
    // The 0 only fills the variable when there is no moving object; the test below then stops
    // before asking.
    float fValue = pxMoving ? pxMoving->m_fSpeed : 0.0f;
    if (pxMoving && VAskNumber(Request(kSetSpeedTitle, fValue, 0.0f, 100.0f), fValue)) pxMoving->m_fSpeed = fValue;
}

// The requester shows the stored rate times 100: a rate of 0.5 appears as 50, and an answer of 150
// is stored as 1.5. The range of 1 to 200 keeps a zero rate from being entered.
void VZ_CreateSurfaceMenuCommands::SetAnimationSpeed(VZ_Entity* pxEntity)
{
    VZ_MovingEntity* pxMoving = AsMoving(pxEntity);
    if (!pxMoving) return;
    VZ_UI_NumberRequesterDesc xDesc = Request(kAnimationSpeedTitle, pxMoving->m_fAnimationRate * 100.0f, 1.0f, 200.0f);
    xDesc.flags = VZ_UI_NumberRequester::kDefaultButton;
    xDesc.resetValue = 100.0f;
    float fPercent = xDesc.value;
    if (VAskNumber(xDesc, fPercent)) pxMoving->m_fAnimationRate = fPercent * 0.01f;
}

void VZ_CreateSurfaceMenuCommands::SetOrientation(VZ_Entity* pxEntity)
{
    VZ_MovingEntity* pxMoving = AsMoving(pxEntity);
    if (!pxMoving) return;
    int iMode = pxMoving->m_iOrientationMode;
    // The position of the chosen caption is stored as the mode itself, so the order of this list
    // must match the orientation values of VZ_MovingEntity. A result outside their range is
    // dropped.
    if (VChooseOne(kOrientationTitle, {kFixedText, kFollowText, kFollowClimbText, kFollowTerrainText}, iMode) &&
        iMode >= VZ_MovingEntity::ORIENT_NONE && iMode <= VZ_MovingEntity::ORIENT_YAW_TERRAIN)
        pxMoving->m_iOrientationMode = iMode;
}

void VZ_CreateSurfaceMenuCommands::SetAnimation(VZ_Entity* pxEntity)
{
    VZ_MovingEntity* pxMoving = AsMoving(pxEntity);
    VZ_Obj3D* pxObject = pxMoving ? pxMoving->GetModelObject() : nullptr;
    VZ_Model* pxModel = pxObject ? pxObject->GetModel() : nullptr;
    if (!pxModel || pxModel->GetAnimationCount() == 0) return;
    // A negative index means no clip is set and is not a valid row, so 0 is passed instead.
    int iClip = pxMoving->m_iAnimationIndex < 0 ? 0 : pxMoving->m_iAnimationIndex;
    if (VChooseRow(kSetAnimationTitle, ClipNames(*pxModel), iClip)) pxMoving->SetAnimationIndex(iClip);
}

void VZ_CreateSurfaceMenuCommands::EditMovingHeight(VZ_Entity* pxEntity)
{
    VZ_MovingEntity* pxMoving = AsMoving(pxEntity);
    VZ_Obj3D* pxModel = pxMoving ? pxMoving->GetModelObject() : nullptr;
    if (!pxModel) return;
    // Kept for both Cancel and the undo step, because the live edit overwrites the model's offset
    // while the dialog is open.
    const float fOld = pxModel->GetHeightOffset();
    float fValue = fOld;
    // Whether it rides on the water it crosses: only OK stores the box.
    int iHonourWater = pxMoving->m_iRidesOnWater ? 1 : 0;
    const bool bOk = VEditLiveTicked(kMovingEditHeightTitle, -50.0f, 50.0f, fValue, kHonourWaterText, iHonourWater,
                                     [&](float f) { pxModel->SetHeightOffset(f); });
    // Cancel has to undo what the live callback already applied: from 10, dragged to 25, the
    // offset returns to 10. OK sets the final value once more.
    pxModel->SetHeightOffset(bOk ? fValue : fOld);
    if (!bOk) return;
    // The model stands in no registry: the step is found again through the moving object.
    if (fValue != fOld) PushUndoAction(new UndoActionObjHeight(pxMoving, fOld, fValue));
    // Changing only the tick box stores the flag without an undo step, as the height is unchanged.
    pxMoving->m_iRidesOnWater = iHonourWater ? 1 : 0;
}

void VZ_CreateSurfaceMenuCommands::ScaleMoving(VZ_Entity* pxEntity)
{
    VZ_MovingEntity* pxMoving = AsMoving(pxEntity);
    VZ_Obj3D* pxModel = pxMoving ? pxMoving->GetModelObject() : nullptr;
    if (!pxModel) return;
    // Without a clip the axes may differ, and the scale dialog restores the old scale itself on
    // Cancel.
    if (pxMoving->m_iAnimationIndex < 0) {
        VRunScaleDialog(*pxModel, 0.1f, 50.0f);
        return;
    }
    // A posed clip keeps one factor on all three axes.
    const VZ_Vector3 vOld = pxModel->GetScale();
    // Only x seeds the slider. A scale of (1, 2, 1) starts at 1 and becomes (1, 1, 1) on OK even
    // if the slider is not moved; Cancel brings back all three old factors.
    float fValue = vOld.x;
    if (!VEditLive(kScaleTitle, 0.01f, 2.0f, fValue, [&](float f) { pxModel->SetScaleXYZ(f, f, f); }))
        pxModel->SetScaleXYZ(vOld.x, vOld.y, vOld.z);
    else pxModel->SetScaleXYZ(fValue, fValue, fValue);
}

bool VZ_CreateSurfaceMenuCommands::VAskNumber(const VZ_UI_NumberRequesterDesc& xDesc, float& fValue)
{
    return RunNumberRequest(xDesc, fValue);
}

// The starting value comes from the description, not from fValue, which is written only on OK.
bool RunNumberRequest(const VZ_UI_NumberRequesterDesc& xDesc, float& fValue)
{
    VZ_UI_NumberRequester xDialog(xDesc);
    if (!RunModalDialog(xDialog)) return false;
    fValue = xDialog.GetValue();
    return true;
}

bool VZ_CreateSurfaceMenuCommands::VChooseOne(int iTitle, const std::vector<int>& xTexts, int& iChoice)
{
    VZ_UI_RadioButtonDialog xDialog(iTitle);
    // Each choice carries its position in xTexts as its result, so callers get an index and not a
    // string id.
    for (size_t i = 0; i < xTexts.size(); ++i)
        xDialog.AddChoice(GetUIString(static_cast<DWORD>(xTexts[i])), static_cast<int>(i));
    xDialog.Select(iChoice);
    // A negative result counts as Cancel even after OK, leaving iChoice untouched.
    if (!RunModalDialog(xDialog) || xDialog.result < 0) return false;
    iChoice = xDialog.result;
    return true;
}

bool VZ_CreateSurfaceMenuCommands::VChooseRow(int iTitle, const std::vector<std::u16string>& xRows, int& iChoice)
{
    VZ_UI_ListBoxDlg xDialog(iTitle);
    for (size_t i = 0; i < xRows.size(); ++i) xDialog.AddRow(xRows[i].c_str(), static_cast<int>(i));
    xDialog.GetRow(iChoice);
    xDialog.FitToRows(8);
    const bool bOk = RunModalDialog(xDialog);
    // OK with no row selected is treated like Cancel, so iChoice changes only when there is a row
    // to read.
    const VZ_UI_ListBoxElement* pxRow = xDialog.GetSelection();
    if (!bOk || !pxRow) return false;
    // The number given to AddRow comes back here, which makes the choice an index into xRows.
    iChoice = pxRow->userData;
    return true;
}
}  // namespace VZR
