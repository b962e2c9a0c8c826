/*
 * Carries out the editor's commands on entities of the course: deleting, hiding, duplicating,
 * editing, placing and replacing them. A command works on the entity it is given or on the group
 * held by the editor state, and the adding commands use the point last stored by SetPick. Dialogs
 * sit behind methods that return false on cancel, so a command can stop or restore the old value.
 * Commands that change several entities pass one undo recording down to their helpers. Where an
 * entity pointer comes in by reference, it is set to null once the entity is gone.
 */
#include "courseeditor/commands/VZ_CreateMenuCommands.h"

#include <algorithm>
#include <cmath>
#include <cwctype>

#include "course/VZ_BaseWorld.h"
#include "courseeditor/dialogs/VZ_ObjectPreviewPane.h"
#include "features/VZ_BlendLine.h"
#include "features/VZ_GrassObj3D.h"
#include "features/VZ_Obj3D.h"
#include "features/VZ_ParticleTemplateLibrary.h"
#include "features/VZ_PlacedPS.h"
#include "features/VZ_PlacedServices.h"
#include "features/VZ_TestStartPos.h"
#include "features/VZ_Hybrid.h"
#include "features/VZ_LineControlPt.h"
#include "features/VZ_SplineCommands.h"
#include "foundation/VZ_EntityDestroyCallbacks.h"
#include "play/camera/VZ_Camera.h"
#include "courseeditor/dialogs/VZ_UI_AngleRequester.h"
#include "courseeditor/heighttools/VZ_CreateHeightMenuCommands.h"
#include "courseeditor/dialogs/VZ_UI_ObjScaleDlg.h"
#include "courseeditor/dialogs/VZ_UI_ParticleSystemsDlg.h"
#include "courseeditor/dialogs/VZ_UI_PreviewParticleSystemDlg.h"
#include "courseeditor/dialogs/VZ_UI_ObjectPreview.h"
#include "courseeditor/hotkeys/VZ_HotKeyTable.h"
#include "courseeditor/state/VZ_CreateStateSurfaceHeight.h"
#include "courseeditor/state/VZ_CreateSurfacePopupMenu.h"
#include "courseeditor/undo/UndoActionCompound.h"
#include "courseeditor/undo/UndoActionsEntity.h"
#include "courseeditor/undo/UndoActionsLine.h"
#include "courseeditor/undo/VZ_UndoStack.h"
#include "features/VZ_Line.h"
#include "courseeditor/undo/UndoActionsObject.h"
#include "foundation/VZ_EntityRegistry.h"
#include "foundation/VZ_Language.h"
#include "foundation/VZ_Random.h"
#include "render/VZ_Model.h"
#include "render/VZ_ModelManager.h"
#include "render/VZ_Obj2D.h"
#include "render/VZ_Texture.h"
#include "render/VZ_TextureManager.h"
#include "scenery/trees/VZ_TreePopulation.h"
#include "scenery/trees/SpeedTreeInstance.h"
#include "scenery/trees/Zorvik2SpeedTreeEngine.h"
#include "ui/core/VZ_UI_Manager.h"
#include "ui/core/VZ_UI_Screen.h"
#include "ui/widgets/VZ_UI_TickItem.h"
#include "ui/requesters/VZ_UI_FileRequester.h"
#include "ui/requesters/VZ_UI_MessageBox.h"
#include "ui/requesters/VZ_UI_NumberRequester.h"
#include "ui/requesters/VZ_UI_TexturePreview.h"

namespace VZR {
namespace {
constexpr float kPi = 3.14159265358979f;
// Keeps the low 12 bits of a random number, 0 to 4095.
constexpr int kRandomMask = 0xFFF;
constexpr int kEditHeightTitle = 12, kRotateTitle = 48;

bool IsSafeRelative(const std::u16string& s)
{
    return IsRelativeInsideFolder(s);
}

// Divides by the largest masked value, so both 0 and 1 can come out and a random scale can reach
// both of its limits.
float RandomUnitScale()
{
    return static_cast<float>(RandomNext() & kRandomMask) / 4095.0f;
}
// Divides by 4096 rather than 4095, so the angle stays below a full turn; a full turn would be the
// same direction as 0.
float RandomYaw()
{
    return static_cast<float>(RandomNext() & kRandomMask) * (1.0f / 4096.0f) * 2.0f * kPi;
}

// Compares exactly, with no tolerance: it is there to tell whether a dialog changed anything at
// all.
bool Differs(const VZ_Vector3& a, const VZ_Vector3& b)
{
    return a.x != b.x || a.y != b.y || a.z != b.z;
}

VZ_PlacedEntity* AsPlacedEntity(VZ_Entity* pxEntity)
{
    return dynamic_cast<VZ_PlacedEntity*>(pxEntity);
}

// A copy of the entity in its registry through the copying constructor, with its add action.
template <class Copy, class Source, class Action> VZ_Entity* CopyOf(VZ_Entity* pxEntity, VZ_UndoRecording& xRecording)
{
    // Source may be another class than Copy, as for a grass object, which is built from a
    // VZ_Obj3D. If the cast fails, nothing is created or recorded.
    auto* pxSource = dynamic_cast<Source*>(pxEntity);
    if (!pxSource) return nullptr;
    VZ_Entity* pxCopy = new Copy(pxEntity->GetRegistry(), *pxSource);
    xRecording.Record(new Action(pxCopy));
    return pxCopy;
}

}  // namespace

VZ_CreateSurfaceMenuCommands::VZ_CreateSurfaceMenuCommands(VZ_CreateStateSurfaceHeight& xState, VZ_BaseWorld* pxCourse)
    : m_xState(xState), m_pxCourse(pxCourse)
{
}

VZ_CreateSurfaceMenuCommands::~VZ_CreateSurfaceMenuCommands() = default;

// Has to come before the commands that add something or set the test start; while bValid is false
// they do nothing.
void VZ_CreateSurfaceMenuCommands::SetPick(bool bValid, const VZ_Vector3& vPoint)
{
    m_bPickValid = bValid;
    m_vPick = vPoint;
}

VZ_EntityRegistry* VZ_CreateSurfaceMenuCommands::CourseRegistry() const
{
    return m_pxCourse ? m_pxCourse->GetRegistry() : nullptr;
}

SpeedTreeEngine* VZ_CreateSurfaceMenuCommands::TreeEngine()
{
    return TGlobal<Zorvik2SpeedTreeEngine>::Get();
}

bool VZ_CreateSurfaceMenuCommands::IsTreeName(const std::u16string& sName)
{
    return IsTreeModelName(sName.c_str());
}

// The pointer serves as an identity: two entities count as the same type when they share it. The
// special classes are tried before the general placed entity, since a tree is known by its tree
// model and a 2D object by its texture.
const void* VZ_CreateSurfaceMenuCommands::ResourceOf(VZ_Entity* pxEntity)
{
    if (auto* pxTree = dynamic_cast<SpeedTreeInstance*>(pxEntity)) return pxTree->GetTreeModel();
    if (auto* pxObject = dynamic_cast<VZ_Obj2D*>(pxEntity)) return pxObject->GetTexture();
    if (auto* pxPlaced = AsPlacedEntity(pxEntity)) return pxPlaced->GetModel();
    return nullptr;
}

// Stands in for ResourceOf where an entity has no resource; an empty result means that it cannot
// be matched by name either.
std::u16string VZ_CreateSurfaceMenuCommands::FileNameOf(VZ_Entity* pxEntity)
{
    if (auto* pxObject = dynamic_cast<VZ_Obj2D*>(pxEntity)) return pxObject->GetTexturePath();
    if (auto* pxPlaced = AsPlacedEntity(pxEntity))
        if (const WCHAR* pszName = pxPlaced->GetName()) return pszName;
    return {};
}

// ---- Deleting ---------------------------------------------------------------------------------

void VZ_CreateSurfaceMenuCommands::DeleteEntity(VZ_Entity* pxEntity, VZ_UndoRecording& xRecording)
{
    // Sends each type of entity down its own way out. For lines and placed objects the removal is
    // left to the recorded action, so that Undo can bring them back; types not handled here are
    // left alone.
    if (!pxEntity || !m_pxCourse) return;
    // Done before anything else, so that the gizmo does not stay attached to an entity that is
    // going away.
    m_xState.ReleaseGizmoFor(pxEntity);
    int* piChanged = m_xState.GetContext().m_piLinesAdded;
    const INT iType = pxEntity->GetType();
    // A blend line leaves its source and the course with no undo step, as Delete All Blends does.
    if (iType == VZ_ENTITY_TYPE_BLEND_LINE) {
        auto* pxBlend = static_cast<VZ_BlendLine*>(pxEntity);
        // The blend is taken off its source line and out of the course before it is deleted, so
        // neither keeps a pointer to it.
        pxBlend->SetSourceLine(nullptr);
        m_pxCourse->RemoveEntity(pxBlend);
        delete pxBlend;
        if (piChanged) *piChanged = 1;
        return;
    }
    if (VZ_Line::IsLineType(iType)) {
        xRecording.Record(new UndoActionDeleteLine(m_pxCourse, static_cast<VZ_Line*>(pxEntity)));
        if (piChanged) *piChanged = 1;
        return;
    }
    // A water body goes at once, with no undo step.
    if (iType == VZ_ENTITY_TYPE_WATER_MARKER) {
        delete pxEntity;
        return;
    }
    if (iType != VZ_ENTITY_TYPE_PLACED) return;
    // Both grass kinds need delete actions of their own; every other placed kind shares the
    // general one.
    switch (PlacedKindOf(pxEntity)) {
    case PLACED_GRASS_OBJECT:
        xRecording.Record(new UndoActionDeleteGrass3D(pxEntity));
        break;
    case PLACED_GRASS_TREE:
        xRecording.Record(new UndoActionDeleteGrassSPT(pxEntity));
        break;
    default:
        xRecording.Record(new UndoActionDeleteObject(pxEntity));
        break;
    }
}

// Asks first and leaves the caller's pointer untouched if the user declines.
void VZ_CreateSurfaceMenuCommands::Delete(VZ_Entity*& rpxEntity)
{
    if (!rpxEntity || !VConfirmDelete()) return;
    VZ_UndoRecording xRecording;
    DeleteEntity(rpxEntity, xRecording);
    rpxEntity = nullptr;
}

void VZ_CreateSurfaceMenuCommands::DeleteSelected()
{
    // The group is checked before the question, so an empty selection brings up no message box.
    if (m_xState.GetGroupCount() == 0 || !VConfirmDelete()) return;
    // Each deletion changes the group: walk a copy of it.
    const std::vector<VZ_Entity*> xGroup = m_xState.GetGroup();
    // Emptied before the deletions, so the group never holds an entity that is already gone.
    m_xState.ClearGroup();
    VZ_UndoRecording xRecording;
    for (VZ_Entity* pxEntity : xGroup) DeleteEntity(pxEntity, xRecording);
}

// Finds the placed entities of the same type. With a resource, the resource must be the same one;
// without, the file names are compared ignoring case, and only against others that also have none.
// An entity with neither matches nothing. The result is a list of its own, so callers can delete
// entities while walking it.
std::vector<VZ_Entity*> VZ_CreateSurfaceMenuCommands::CollectOfType(VZ_Entity* pxEntity, bool bIncludeSelf) const
{
    std::vector<VZ_Entity*> xFound;
    VZ_EntityRegistry* pxRegistry = CourseRegistry();
    VZ_EntityRegistry* pxPlaced = pxRegistry ? pxRegistry->GetTypeRegistry(VZ_ENTITY_TYPE_PLACED, false) : nullptr;
    if (!pxPlaced || !pxEntity) return xFound;
    const void* pxResource = ResourceOf(pxEntity);
    const std::u16string sName = pxResource ? std::u16string() : FileNameOf(pxEntity);
    if (!pxResource && sName.empty()) return xFound;
    for (VZ_Entity* pxOther : pxPlaced->GetEntities()) {
        if (pxOther == pxEntity && !bIncludeSelf) continue;
        const bool bSame = pxResource ? ResourceOf(pxOther) == pxResource
                                      : !ResourceOf(pxOther) && SameNameIgnoringCase(FileNameOf(pxOther), sName);
        if (bSame) xFound.push_back(pxOther);
    }
    return xFound;
}

void VZ_CreateSurfaceMenuCommands::DeleteAllOfType(VZ_Entity*& rpxEntity)
{
    if (!rpxEntity || !VConfirmDelete()) return;
    // The given entity is left out of the search and added by hand, so it is deleted exactly once
    // even when the search finds nothing.
    std::vector<VZ_Entity*> xDoomed = CollectOfType(rpxEntity, false);
    xDoomed.push_back(rpxEntity);
    m_xState.ClearGroup();
    {
        // The recording ends with this block, before the purges below look for unused resources.
        VZ_UndoRecording xRecording;
        for (VZ_Entity* pxEntity : xDoomed) DeleteEntity(pxEntity, xRecording);
    }
    rpxEntity = nullptr;
    // The actions hold what they deleted (a tree by its model's name, taken again on Undo);
    // only resources nothing uses go. A tree model a panel or chooser shows is held, so it stays.
    if (auto* pxModels = TGlobal<VZ_ModelManager>::Get()) pxModels->PurgeUnreferenced();
    if (SpeedTreeEngine* pxEngine = TreeEngine()) pxEngine->PurgeUnusedModels();
}

void VZ_CreateSurfaceMenuCommands::HideAllOfType(VZ_Entity* pxEntity)
{
    // Only placed entities with a loaded resource are hidden by type; there is no matching by name
    // here.
    if (!pxEntity || pxEntity->GetType() != VZ_ENTITY_TYPE_PLACED || !ResourceOf(pxEntity)) return;
    for (VZ_Entity* pxOther : CollectOfType(pxEntity, true)) pxOther->AddFlags(VZ_ENTITY_HIDDEN);
}

void VZ_CreateSurfaceMenuCommands::UnhideAll()
{
    VZ_EntityRegistry* pxRegistry = CourseRegistry();
    VZ_EntityRegistry* pxPlaced = pxRegistry ? pxRegistry->GetTypeRegistry(VZ_ENTITY_TYPE_PLACED, false) : nullptr;
    if (!pxPlaced) return;
    for (VZ_Entity* pxEntity : pxPlaced->GetEntities()) {
        const INT iKind = PlacedKindOf(pxEntity);
        // Only these five kinds are shown again; a hidden entity of another placed kind keeps its
        // flag.
        if (iKind == PLACED_OBJ3D || iKind == PLACED_TREE || iKind == PLACED_OBJ2D || iKind == PLACED_GRASS_OBJECT ||
            iKind == PLACED_GRASS_TREE)
            pxEntity->ClearFlags(VZ_ENTITY_HIDDEN);
    }
}

// ---- Duplicate --------------------------------------------------------------------------------

VZ_Entity* VZ_CreateSurfaceMenuCommands::CopyEntity(VZ_Entity* pxEntity, VZ_UndoRecording& xRecording)
{
    // Returns the copy, or null for a kind that cannot be copied. Each case records the add action
    // that suits its kind, so the caller only has to collect the copies.
    switch (PlacedKindOf(pxEntity)) {
    case PLACED_OBJ3D:
        return CopyOf<VZ_Obj3D, VZ_Obj3D, UndoActionAddObject>(pxEntity, xRecording);
    case PLACED_GRASS_OBJECT:
        // Source is the general object class here, but the copy is a grass object and needs the
        // grass add action.
        return CopyOf<VZ_GrassObj3D, VZ_Obj3D, UndoActionAddGrass3D>(pxEntity, xRecording);
    case PLACED_OBJ2D:
        return CopyOf<VZ_Obj2D, VZ_Obj2D, UndoActionAddObject>(pxEntity, xRecording);
    case PLACED_PARTICLE_SYSTEM:
        return CopyOf<VZ_PlacedPS, VZ_PlacedPS, UndoActionAddObject>(pxEntity, xRecording);
    case PLACED_TREE:
    case PLACED_GRASS_TREE: {
        auto* pxTree = dynamic_cast<SpeedTreeInstance*>(pxEntity);
        SpeedTreeEngine* pxEngine = TreeEngine();
        // A tree is placed anew by the engine from its model, not through a copying constructor,
        // so without an engine or a model there is no copy.
        if (!pxTree || !pxEngine || !pxTree->GetTreeModel()) return nullptr;
        const VZ_Vector3& v = pxTree->GetPosition();
        const VZ_Vector3& r = pxTree->GetRotationAngles();
        const VZ_Vector3& s = pxTree->GetScale();
        const TreePlacement xPlacement = {
            pxEntity->GetRegistry(), {v.x, v.y, v.z}, {r.x, r.y, r.z}, {s.x, s.y, s.z}, 1};
        const bool bGrass = PlacedKindOf(pxEntity) == PLACED_GRASS_TREE;
        SpeedTreeInstance* pxNew = bGrass ? pxEngine->PlaceGrassTree(pxTree->GetTreeModel(), xPlacement)
                                          : pxEngine->PlaceTree(pxTree->GetTreeModel(), xPlacement);
        if (!pxNew) return nullptr;
        // The placement carries position, rotation and scale but no height offset, so that is set
        // afterwards.
        pxNew->SetHeightOffset(pxTree->GetHeightOffset());
        if (bGrass) xRecording.Record(new UndoActionAddGrassSPT(pxNew));
        else xRecording.Record(new UndoActionAddObject(pxNew));
        return pxNew;
    }
    default:
        return nullptr;
    }
}

void VZ_CreateSurfaceMenuCommands::Duplicate(VZ_Entity* pxEntity)
{
    // A group of two or more is duplicated as a whole and pxEntity is ignored. Otherwise the group
    // is replaced by pxEntity alone, so an older single selection is not copied by mistake.
    if (m_xState.GetGroupCount() <= 1) {
        m_xState.ClearGroup();
        if (pxEntity) m_xState.AddToGroup(pxEntity, 1);
    }
    // The group is copied and emptied because it is filled again with the duplicates below.
    const std::vector<VZ_Entity*> xOriginals = m_xState.GetGroup();
    m_xState.ClearGroup();
    VZ_UndoRecording xRecording;
    for (VZ_Entity* pxOriginal : xOriginals) {
        pxOriginal->ClearFlags(VZ_ENTITY_PICKED);
        // An original that cannot be copied adds nothing, so the new group can be smaller than the
        // old one or empty.
        if (VZ_Entity* pxCopy = CopyEntity(pxOriginal, xRecording)) m_xState.AddToGroup(pxCopy, 1);
    }
    // The copies lie on their originals and follow the mouse until the next click.
    m_xState.SetCarrying(m_xState.GetGroupCount() ? m_xState.GetGroup().front() : nullptr);
}

// ---- Live edits -------------------------------------------------------------------------------

void VZ_CreateSurfaceMenuCommands::EditHeight(VZ_Entity* pxEntity)
{
    // Changes the height offset while the requester is open. The callback has already altered the
    // entity by the time the user cancels, so the old value has to be kept and put back.
    if (auto* pxObject = dynamic_cast<VZ_Obj2D*>(pxEntity)) {
        const float fOld = pxObject->GetHeightOffset();
        float fValue = fOld;
        if (!VEditLive(kEditHeightTitle, -50.0f, 50.0f, fValue, [&](float f) { pxObject->SetHeightOffset(f); }))
            fValue = fOld;
        pxObject->SetHeightOffset(fValue);
        return;
    }
    VZ_PlacedEntity* pxPlaced = AsPlacedEntity(pxEntity);
    if (!pxPlaced) return;
    const float fOld = pxPlaced->GetHeightOffset();
    float fValue = fOld;
    if (!VEditLive(kEditHeightTitle, -50.0f, 50.0f, fValue, [&](float f) { pxPlaced->SetHeightOffset(f); })) {
        pxPlaced->SetHeightOffset(fOld);
        return;
    }
    pxPlaced->SetHeightOffset(fValue);
    // Confirming without a change leaves no step on the undo stack.
    if (fValue != fOld) PushUndoAction(new UndoActionObjHeight(pxPlaced, fOld, fValue));
}

// Works like EditHeight, with three angles: each change shows at once, cancel puts the old
// rotation back, and an undo step is made only for a real difference.
void VZ_CreateSurfaceMenuCommands::Rotate(VZ_Entity* pxEntity)
{
    VZ_PlacedEntity* pxPlaced = AsPlacedEntity(pxEntity);
    if (!pxPlaced) return;
    VZ_Vector3 vOld;
    pxPlaced->GetRotation(vOld);
    VZ_Vector3 vNew = vOld;
    if (!VEditAngles(kRotateTitle, vNew, [&](const VZ_Vector3& v) { pxPlaced->SetRotation(v); })) {
        pxPlaced->SetRotation(vOld);
        return;
    }
    pxPlaced->SetRotation(vNew);
    if (Differs(vNew, vOld)) PushUndoAction(new UndoActionObjRotation(pxPlaced, vOld, vNew));
}

void VZ_CreateSurfaceMenuCommands::Scale(VZ_Entity* pxEntity)
{
    VZ_PlacedEntity* pxPlaced = AsPlacedEntity(pxEntity);
    if (!pxPlaced) return;
    // The dialog works on the entity itself, so the old scale has to be read before it opens; the
    // undo step is built from the values before and after.
    const VZ_Vector3 vOld = pxPlaced->GetScale();
    if (!VRunScaleDialog(*pxPlaced, 0.1f, 50.0f)) return;
    const VZ_Vector3 vNew = pxPlaced->GetScale();
    if (Differs(vNew, vOld)) PushUndoAction(new UndoActionObjScale(pxPlaced, vOld, vNew));
}

void VZ_CreateSurfaceMenuCommands::Dimensions(VZ_Entity* pxEntity)
{
    // Applies only to 2D objects; for other entities nothing happens.
    if (auto* pxObject = dynamic_cast<VZ_Obj2D*>(pxEntity)) VRun2DScaleDialog(*pxObject);
}

void VZ_CreateSurfaceMenuCommands::Mirror(VZ_Entity* pxEntity)
{
    if (auto* pxObject = dynamic_cast<VZ_Obj2D*>(pxEntity)) pxObject->SetMirrored(!pxObject->IsMirrored());
}

void VZ_CreateSurfaceMenuCommands::ChangeTexture(VZ_Entity* pxEntity)
{
    auto* pxObject = dynamic_cast<VZ_Obj2D*>(pxEntity);
    VZ_TextureManager* pxTextures = TGlobal<VZ_TextureManager>::Get();
    // Checked before the chooser opens, so the user is not asked for a texture that could not be
    // used.
    if (!pxObject || !pxTextures) return;
    std::u16string sName;
    if (!VChooseTexture(pxObject->GetTexturePath(), sName)) return;
    VZ_Texture* pxTexture =
        IsSafeRelative(sName) ? pxTextures->GetInFolder(UpperCaseName(sName).c_str(), nullptr, 0) : nullptr;
    pxObject->SetTexture(pxTexture);
}

void VZ_CreateSurfaceMenuCommands::SetTestStart()
{
    if (!m_bPickValid || !m_pxCourse) return;
    // An existing test start is moved; a new one is created only when the course has none, which
    // avoids a second one.
    if (VZ_PlacedEntity* pxStart = m_pxCourse->FindTestStart()) pxStart->SetPosition(m_vPick);
    else new VZ_TestStartPos(CourseRegistry(), m_vPick);
}

// ---- Control points and the camera --------------------------------------------------------------

void VZ_CreateSurfaceMenuCommands::RunSplineCommand(VZ_Entity* pxEntity, void (*pfnEdit)(), bool bSection)
{
    // Runs one edit function on a line. The function takes no arguments and reads the line and
    // control point from the shared target, which is filled in just before the call.
    auto* pxLine = dynamic_cast<VZ_Hybrid*>(pxEntity);
    if (!pxLine || !pxLine->GetFirstControlPoint()) return;
    VZ_LineControlPt* pxPoint = pxLine->m_pxPickedControlPoint;
    // The picked point counts only if it belongs to this line. A section command needs such a
    // point and stops without it; other commands fall back to the first control point.
    if (!pxPoint || pxPoint->m_pxOwner != pxLine) {
        if (bSection) return;
        pxPoint = pxLine->GetFirstControlPoint();
    }
    SplineCommandTarget& xTarget = GetSplineCommandTarget();
    xTarget.m_pxSpline = pxLine;
    xTarget.m_pxControlPoint = pxPoint;
    pfnEdit();
    // Emptied right after the edit, so no later command finds pointers to a line or point that may
    // be gone by then.
    xTarget = SplineCommandTarget{};
    // Comes after the edit, so the dependents are told about the finished line.
    pxLine->NotifyDependents(LINE_NOTIFY_REBUILT, pxLine, nullptr);
}

void VZ_CreateSurfaceMenuCommands::DeleteControlPoint(VZ_Entity*& rpxEntity)
{
    auto* pxPoint = dynamic_cast<VZ_LineControlPt*>(rpxEntity);
    // The owner is fetched first, because it is still needed for the notice to dependents when the
    // point no longer exists.
    VZ_InteractiveLine* pxLine = pxPoint ? pxPoint->m_pxOwner : nullptr;
    if (!pxLine) return;
    // Either mode may have its gizmo on this point, so both are asked to let go; the height mode
    // can be null.
    for (VZ_CreateStateSurfaceHeight* pxMode : {&m_xState, m_pxHeightMode})
        if (pxMode) pxMode->ReleaseGizmoFor(pxPoint);
    // The point goes back to the pool: no selection, group or grab may keep it.
    NotifyEntityDestroyed(pxPoint);
    pxLine->RemoveControlPoint(pxPoint);
    pxLine->NotifyDependents(LINE_NOTIFY_REBUILT, pxLine, nullptr);
    rpxEntity = nullptr;
}

void VZ_CreateSurfaceMenuCommands::ZoomTo(VZ_Entity* pxEntity)
{
    VZ_Camera* pxCamera = m_xState.GetContext().GetCamera();
    if (pxEntity && pxCamera) pxCamera->FrameObject(pxEntity);
}

// ---- Placing ----------------------------------------------------------------------------------

VZ_Entity* VZ_CreateSurfaceMenuCommands::PlaceTreeModel(VZ_EntityRegistry* pxRegistry, const VZ_Vector3& vPosition,
                                                        SpeedTreeObject* pxModel, bool bRandomise, float fMinScale,
                                                        float fMaxScale)
{
    // Creates a tree and records nothing; the undo step is up to the caller. The scale limits are
    // used only with bRandomise.
    SpeedTreeEngine* pxEngine = TreeEngine();
    if (!pxEngine || !pxModel) return nullptr;
    TreePlacement xPlacement;
    xPlacement.pxRegistry = pxRegistry;
    xPlacement.afPosition[0] = vPosition.x;
    xPlacement.afPosition[1] = vPosition.y;
    xPlacement.afPosition[2] = vPosition.z;
    if (bRandomise) {
        // One factor is used for all three axes, so the tree keeps its proportions. With limits
        // 0.5 and 1.5, a random value of 0.25 gives 0.5 + 0.25 * 1.0 = 0.75.
        const float fScale = fMinScale + RandomUnitScale() * (fMaxScale - fMinScale);
        std::fill(std::begin(xPlacement.afScale), std::end(xPlacement.afScale), fScale);
        // Only the turn about the y axis is random, which keeps the tree upright.
        xPlacement.afRotation[1] = RandomYaw();
    }
    return pxEngine->PlaceTree(pxModel, xPlacement);
}

// Places an object or tree from one of three sources: a model handed in, a file name, or the
// user's choice when both are null. Returns null on cancel, on a name that fails the check and on
// a failed load. Nothing is recorded for Undo, so callers can make their own step.
VZ_Entity* VZ_CreateSurfaceMenuCommands::PlaceObjectFromFile(VZ_EntityRegistry* pxRegistry, const VZ_Vector3& vPosition,
                                                             VZ_Model* pxModel, const char16_t* pszName,
                                                             bool bRandomise, float fMinScale, float fMaxScale)
{
    std::u16string sName;
    if (!pxModel) {
        if (pszName) {
            sName = pszName;
        } else {
            if (!VChooseObjectFile(m_sObjectFolder, sName)) return nullptr;
            const size_t uCut = sName.find_last_of(u"\\/");
            // Remembered so that the next chooser opens in the same folder: "ROCKS\BIG" leaves
            // "ROCKS", and a name without a separator leaves the top folder.
            m_sObjectFolder = uCut == std::u16string::npos ? std::u16string() : sName.substr(0, uCut);
        }
        // Applies to a name passed in as well as to a chosen one, before either is used to load a
        // file.
        if (!IsSafeRelative(sName)) return nullptr;
        sName = UpperCaseName(sName);
        // Tree names go to the tree engine and return here; the code below handles ordinary models
        // only.
        if (TreeEngine() && IsTreeName(sName)) {
            SpeedTreeObject* pxTree = TreeEngine()->FindOrLoadModel(sName);
            return pxTree ? PlaceTreeModel(pxRegistry, vPosition, pxTree, bRandomise, fMinScale, fMaxScale) : nullptr;
        }
        VZ_ModelManager* pxModels = TGlobal<VZ_ModelManager>::Get();
        pxModel =
            pxModels ? pxModels->GetInFolder(sName.c_str(), PlacedServices().m_sObjectsFolder.c_str(), 0) : nullptr;
        if (!pxModel) return nullptr;
    } else {
        // A loaded model arrives with a reference taken by the load. A model handed in belongs to
        // the caller, so the new object needs one of its own.
        pxModel->AddReference();
    }
    // Empty only when a model was handed in; its name is then worked out from the objects folder.
    if (sName.empty()) sName = pxModel->GetRelativePath(PlacedServices().m_sObjectsFolder.c_str());
    auto* pxObject = new VZ_Obj3D(pxRegistry, vPosition, pxModel, sName.c_str());
    if (bRandomise) {
        pxObject->SetUniformScale(fMinScale + RandomUnitScale() * (fMaxScale - fMinScale));
        pxObject->SetRotation(VZ_Vector3(0.0f, RandomYaw(), 0.0f));
    }
    // Last, because scale and rotation both affect the bounds.
    pxObject->UpdateBounds();
    return pxObject;
}

VZ_Entity* VZ_CreateSurfaceMenuCommands::AddObject()
{
    if (!m_bPickValid || !CourseRegistry()) return nullptr;
    // The scale limits have no effect here, as the object is placed without randomising.
    VZ_Entity* pxEntity = PlaceObjectFromFile(CourseRegistry(), m_vPick, nullptr, nullptr, false, 0.1f, 50.0f);
    if (pxEntity) PushUndoAction(new UndoActionAddObject(pxEntity));
    return pxEntity;
}

VZ_Entity* VZ_CreateSurfaceMenuCommands::Add2DObject()
{
    VZ_TextureManager* pxTextures = TGlobal<VZ_TextureManager>::Get();
    if (!m_bPickValid || !CourseRegistry() || !pxTextures) return nullptr;
    std::u16string sName;
    // Cancelling and choosing a name that fails the check end the same way, before anything is
    // loaded.
    if (!VChooseTexture(u"", sName) || !IsSafeRelative(sName)) return nullptr;
    VZ_Texture* pxTexture = pxTextures->GetInFolder(UpperCaseName(sName).c_str(), nullptr, 0);
    if (!pxTexture) return nullptr;
    auto* pxObject = new VZ_Obj2D(CourseRegistry(), m_vPick, pxTexture);
    PushUndoAction(new UndoActionAddObject(pxObject));
    return pxObject;
}

// ---- Particle systems -------------------------------------------------------------------------

VZ_Entity* VZ_CreateSurfaceMenuCommands::AddParticleSystem()
{
    VZ_ParticleTemplateLibrary* pxTemplates = TGlobal<VZ_ParticleTemplateLibrary>::Get();
    if (!m_bPickValid || !CourseRegistry() || !pxTemplates) return nullptr;
    // The system is placed with the default template before the dialog opens, because the dialog
    // needs an existing system to work on. If the user cancels, it is deleted again.
    auto* pxSystem = new VZ_PlacedPS(CourseRegistry(), m_vPick, pxTemplates->GetDefault());
    if (VRunParticleDialog(*pxSystem)) return pxSystem;
    VZ_UndoRecording xRecording;
    DeleteEntity(pxSystem, xRecording);
    return nullptr;
}

void VZ_CreateSurfaceMenuCommands::ChangeParticleSystem(VZ_Entity* pxEntity)
{
    if (auto* pxSystem = dynamic_cast<VZ_PlacedPS*>(pxEntity)) VRunParticleDialog(*pxSystem);
}

void VZ_CreateSurfaceMenuCommands::PreviewParticleSystem(VZ_Entity* pxEntity)
{
    if (auto* pxSystem = dynamic_cast<VZ_PlacedPS*>(pxEntity)) {
        VZ_UI_PreviewParticleSystemDlg xPreview(*pxSystem);
        RunModalDialog(xPreview);
    }
}

bool VZ_CreateSurfaceMenuCommands::VRunParticleDialog(VZ_PlacedPS& xSystem)
{
    VZ_UI_ParticleSystemsDlg xDialog(xSystem);
    // The result tells AddParticleSystem whether to keep the new system.
    return RunModalDialog(xDialog);
}

// ---- Replace All Of Type ----------------------------------------------------------------------

void VZ_CreateSurfaceMenuCommands::ReplaceOne(VZ_Entity* pxOld, VZ_Model* pxModel, SpeedTreeObject* pxTree,
                                              VZ_UndoRecording& xRecording)
{
    // Puts one new object or tree in the place of pxOld and then deletes pxOld. At most one of
    // pxModel and pxTree is set by the caller.
    VZ_EntityRegistry* pxRegistry = CourseRegistry();
    VZ_Entity* pxNew = nullptr;
    if (pxModel) {
        // Each new object holds its own reference; the one from the load stays with
        // ReplaceAllOfType, which gives it back at the end.
        pxModel->AddReference();
        pxNew = new VZ_Obj3D(pxRegistry, pxOld->GetPosition(), pxModel,
                             pxModel->GetRelativePath(PlacedServices().m_sObjectsFolder.c_str()).c_str());
    } else if (pxTree) {
        pxNew = PlaceTreeModel(pxRegistry, pxOld->GetPosition(), pxTree, false, 1.0f, 1.0f);
    }
    auto* pxOldPlaced = AsPlacedEntity(pxOld);
    // Scale, rotation and height offset are carried over so that the replacement stands as the old
    // one did; the bounds follow once all three are set.
    if (auto* pxPlaced = AsPlacedEntity(pxNew); pxPlaced && pxOldPlaced) {
        pxPlaced->SetScale(pxOldPlaced->GetScale());
        pxPlaced->SetRotation(pxOldPlaced->GetRotationAngles());
        pxPlaced->SetHeightOffset(pxOldPlaced->GetHeightOffset());
        pxPlaced->UpdateBounds();
    }
    // Undo takes the replacement back out as it brings the old one back.
    if (pxNew) xRecording.Record(new UndoActionAddObject(pxNew));
    // Comes last, since the old entity is read for its position, scale and rotation above.
    DeleteEntity(pxOld, xRecording);
}

// Swaps every entity of the given one's type for a newly chosen picture, model or tree. 2D objects
// take the first branch and all others the second. The user chooses and the load must succeed
// before the first entity is touched, so a cancel or failed load changes nothing.
void VZ_CreateSurfaceMenuCommands::ReplaceAllOfType(VZ_Entity*& rpxEntity)
{
    if (!rpxEntity || rpxEntity->GetType() != VZ_ENTITY_TYPE_PLACED || !m_pxCourse) return;
    if (PlacedKindOf(rpxEntity) == PLACED_OBJ2D) {
        // A 2D object is replaced by another picture: each keeps its place at scale 1.
        auto* pxObject = dynamic_cast<VZ_Obj2D*>(rpxEntity);
        VZ_TextureManager* pxTextures = TGlobal<VZ_TextureManager>::Get();
        std::u16string sName;
        if (!pxObject || !pxTextures || !pxObject->GetTexture() || !VChooseTexture(pxObject->GetTexturePath(), sName) ||
            !IsSafeRelative(sName))
            return;
        const std::u16string sUpper = UpperCaseName(sName);
        VZ_Texture* pxTexture = pxTextures->GetInFolder(sUpper.c_str(), nullptr, 0);
        if (!pxTexture) return;
        {
            VZ_UndoRecording xRecording;
            // The list is complete before the first replacement is made, so the new objects are
            // not themselves walked.
            for (VZ_Entity* pxOld : CollectOfType(rpxEntity, true)) {
                // An object that already shows the chosen texture is left as it is.
                if (pxTexture == ResourceOf(pxOld)) continue;
                // Each replacement holds its own reference.
                auto* pxNew = new VZ_Obj2D(CourseRegistry(), pxOld->GetPosition(),
                                           pxTextures->GetInFolder(sUpper.c_str(), nullptr, 0));
                pxNew->SetScale(VZ_Vector3(1.0f, 1.0f, 1.0f));
                xRecording.Record(new UndoActionAddObject(pxNew));
                DeleteEntity(pxOld, xRecording);
            }
        }
        // Gives back the reference from the first load, which served only to check the texture and
        // compare it.
        ReleaseTextureRef(pxTexture);
        rpxEntity = nullptr;
        return;
    }
    std::u16string sName;
    if (!VChooseObjectFile(u"", sName) || !IsSafeRelative(sName)) return;
    sName = UpperCaseName(sName);
    SpeedTreeObject* pxTree = nullptr;
    VZ_Model* pxModel = nullptr;
    // The name decides between tree and model, so at most one of the two pointers is set.
    if (TreeEngine() && IsTreeName(sName)) {
        pxTree = TreeEngine()->FindOrLoadModel(sName);
    } else if (VZ_ModelManager* pxModels = TGlobal<VZ_ModelManager>::Get()) {
        pxModel = pxModels->GetInFolder(sName.c_str(), PlacedServices().m_sObjectsFolder.c_str(), 0);
    }
    if (!pxTree && !pxModel) return;
    const void* pxOldResource = ResourceOf(rpxEntity);
    // The same model: nothing to replace, and the reference the load took goes back.
    if (!pxOldResource || (pxOldResource != pxModel && pxOldResource != pxTree)) {
        const std::vector<VZ_Entity*> xOld = CollectOfType(rpxEntity, true);
        // The group may hold entities that are about to be deleted.
        m_xState.ClearGroup();
        VZ_UndoRecording xRecording;
        for (VZ_Entity* pxEntity : xOld) ReplaceOne(pxEntity, pxModel, pxTree, xRecording);
        rpxEntity = nullptr;
    }
    // Runs whether or not anything was replaced, since the model was loaded in both cases; the new
    // objects have references of their own.
    if (pxModel) pxModel->ReleaseReference();
}

// ---- Dialogs ----------------------------------------------------------------------------------

VZ_UI_NumberRequesterDesc EditorNumberRequest(int iTitle, float fMinimum, float fMaximum, float fValue)
{
    VZ_UI_NumberRequesterDesc xDesc;
    xDesc.titleId = iTitle;
    xDesc.value = fValue;
    xDesc.minimum = fMinimum;
    xDesc.maximum = fMaximum;
    xDesc.dialogStyle = 636;
    return xDesc;
}

bool VZ_CreateSurfaceMenuCommands::VConfirmDelete()
{
    // Any result other than 0 counts as agreement.
    return RunMessageBox(GetUIString(56), GetUIString(57), 48) != 0;
}

bool VZ_CreateSurfaceMenuCommands::VChooseObjectFile(const std::u16string& sFolder, std::u16string& sName)
{
    FileList xList;
    xList.root = PlacedServices().m_sObjectsFolder;
    xList.subFolder = sFolder;
    VZ_ModelManager::GetBrowseMasks(xList.patterns);
    // On entry sName may hold the file to show first; after a confirmed choice it holds the
    // result.
    VZ_UI_ObjectPreview xChooser(xList, sName.empty() ? nullptr : sName.c_str());
    if (!RunModalDialog(xChooser)) return false;
    // The chooser gives a full path, but the callers check and load names relative to the root
    // folder. An empty relative name counts as no choice.
    sName = RelativeToRoot(xChooser.GetResultPath(), xList.root.c_str());
    return !sName.empty();
}

bool VZ_CreateSurfaceMenuCommands::VChooseTexture(const std::u16string& sCurrent, std::u16string& sName)
{
    return ChooseTextureFile(sCurrent, sName);
}

// Shows the chooser with sCurrent as the starting file. On cancel sName is not written, so the
// caller's value stays.
bool ChooseTextureFile(const std::u16string& sCurrent, std::u16string& sName)
{
    VZ_TextureManager* pxTextures = TGlobal<VZ_TextureManager>::Get();
    if (!pxTextures) return false;
    FileList xList;
    xList.root = pxTextures->GetTexturesFolder();
    VZ_TextureManager::GetBrowseMasks(xList.patterns);
    VZ_UI_TexturePreview xChooser(xList, sCurrent.empty() ? nullptr : sCurrent.c_str());
    if (!RunModalDialog(xChooser)) return false;
    sName = RelativeToRoot(xChooser.GetResultPath(), xList.root.c_str());
    return !sName.empty();
}

bool VZ_CreateSurfaceMenuCommands::VEditLive(int iTitle, float fMinimum, float fMaximum, float& fValue,
                                             const std::function<void(float)>& fnApply)
{
    // The value is passed twice: first as the number to show, then as the place for the result.
    return RunEditorNumberRequester(iTitle, fValue, fMinimum, fMaximum, 0, 636, fValue, fnApply, false);
}

bool VZ_CreateSurfaceMenuCommands::VEditLiveTicked(int iTitle, float fMinimum, float fMaximum, float& fValue,
                                                   int iTickText, int& iTick, const std::function<void(float)>& fnApply)
{
    // The tick item is bound to this copy, so a cancelled dialog leaves the caller's iTick as it
    // was. The copy has to outlive the dialog, which it does because the requester returns before
    // this function ends.
    int iShown = iTick;
    if (!RunEditorNumberRequester(
            iTitle, fValue, fMinimum, fMaximum, 0, 636, fValue, fnApply, false,
            [&](VZ_UI_NumberRequester& xDialog) { AddRequesterTick(xDialog, iTickText, &iShown); }))
        return false;
    iTick = iShown;
    return true;
}

VZ_UI_TickItem* AddRequesterTick(VZ_UI_Dialog& xDialog, int iText, int* piBound)
{
    const float W = UI::ScreenWidth(), H = UI::ScreenHeight();
    // Centred across the dialog: on a screen 1000 wide, a dialog at 300 with width 400 gets a tick
    // 100 wide at 300 + (400 - 100) * 0.5 = 450. The position is worked out once, from where the
    // dialog stands now.
    auto* pxTick = new VZ_UI_TickItem(xDialog.x + (xDialog.w - 0.1f * W) * 0.5f, xDialog.y + 0.17f * H, 0.1f * W,
                                      0.02f * H, iText, piBound, 0);
    xDialog.AddChild(pxTick);
    return pxTick;
}

// Leaves vRadians alone on cancel. The callback may already have turned the entity by then, so
// Rotate puts the old angles back itself.
bool VZ_CreateSurfaceMenuCommands::VEditAngles(int iTitle, VZ_Vector3& vRadians,
                                               const std::function<void(const VZ_Vector3&)>& fnApply)
{
    VZ_UI_AngleRequester xDialog(iTitle, vRadians);
    VZ_UI_Manager& xUI = GetUIManager();
    xUI.Push(&xDialog);
    // The callback passes on the rotation the dialog shows at that moment, which is what makes the
    // entity turn while the user edits.
    xUI.RunModal(&xDialog, [&] { fnApply(xDialog.GetRotation()); });
    // The dialog lives on this function's stack, so the manager must let go of it before the
    // function returns, on cancel as well.
    xUI.Remove(&xDialog);
    if (!xDialog.ok) return false;
    vRadians = xDialog.GetRotation();
    return true;
}

bool VZ_CreateSurfaceMenuCommands::VRunScaleDialog(VZ_PlacedEntity& xEntity, float fMinimum, float fMaximum)
{
    // The limits apply to what the dialog lets the user enter; the dialog gets the entity by
    // reference, and Scale reads the new value from the entity afterwards.
    VZ_UI_ObjScaleDlg xDialog(xEntity, fMinimum, fMaximum);
    return RunModalDialog(xDialog);
}

bool VZ_CreateSurfaceMenuCommands::VRun2DScaleDialog(VZ_Obj2D& xObject)
{
    VZ_UI_Obj2DScaleDlg xDialog(xObject);
    return RunModalDialog(xDialog);
}
}  // namespace VZR
