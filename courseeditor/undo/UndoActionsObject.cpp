#include "courseeditor/undo/UndoActionsObject.h"

#include "features/VZ_PlacedEntity.h"
#include "foundation/VZ_EntityDestroyCallbacks.h"
#include "foundation/VZ_EntityRegistry.h"
#include "scenery/trees/SpeedTreeInstance.h"
#include "scenery/trees/Zorvik2SpeedTreeEngine.h"

namespace VZR {
namespace {
// The tree passes draw every instance of a model's lists (and the placeholders of the instances
// waiting for a model), filed in a registry or not, so a held tree leaves them (a deleted tree
// would otherwise still stand in the editor's views, the mini map and the shadows) and lets its
// model go; back, it takes its model again by name, which a purge may have unloaded meanwhile.
void LeaveTreeList(VZ_Entity* pxEntity)
{
    auto* pxTree = dynamic_cast<SpeedTreeInstance*>(pxEntity);
    if (!pxTree) return;
    if (pxTree->GetTreeModel()) pxTree->SetModel(nullptr, pxTree->m_iListNumber);
    else if (SpeedTreeEngine* pxEngine = TGlobal<Zorvik2SpeedTreeEngine>::Get())
        pxEngine->RemoveMissingModelInstance(pxTree, pxTree->GetTreeName());
}

void RejoinTreeList(VZ_Entity* pxEntity)
{
    auto* pxTree = dynamic_cast<SpeedTreeInstance*>(pxEntity);
    SpeedTreeEngine* pxEngine = TGlobal<Zorvik2SpeedTreeEngine>::Get();
    if (!pxTree || pxTree->GetTreeModel() || pxTree->GetTreeName().empty() || !pxEngine) return;
    if (SpeedTreeObject* pxModel = pxEngine->FindOrLoadModel(pxTree->GetTreeName()))
        pxTree->SetModel(pxModel, pxTree->m_iListNumber);
    else pxEngine->AddMissingModelInstance(pxTree, pxTree->GetTreeName());
}
}  // namespace

UndoActionAddObject::UndoActionAddObject(VZ_Entity* pxEntity) : UndoActionBase(pxEntity, 0)
{
    if (!pxEntity) return;
    m_vPosition = pxEntity->GetPosition();
    if (pxEntity->IsPlaced()) {
        auto* pxPlaced = static_cast<VZ_PlacedEntity*>(pxEntity);
        m_vScale = pxPlaced->GetScale();
        m_vRotation = pxPlaced->GetRotationAngles();
        m_fHeightOffset = pxPlaced->GetHeightOffset();
        if (const WCHAR* pszName = pxPlaced->GetName()) m_sFileName.assign(reinterpret_cast<const char16_t*>(pszName));
    }
}

UndoActionAddObject::~UndoActionAddObject()
{
    DeleteAndNull(m_pxHeld);
}

void UndoActionAddObject::TakeOut()
{
    if (m_pxHeld) return;
    VZ_Entity* pxEntity = FindEntity();
    if (!pxEntity) return;
    // The entity keeps its registry pointer; its destructor finds it filed nowhere.
    m_pxRegistry->Remove(pxEntity);
    LeaveTreeList(pxEntity);
    m_pxHeld = pxEntity;
    NotifyEntityDestroyed(pxEntity);
}

void UndoActionAddObject::PutBack()
{
    if (!m_pxHeld) return;
    RejoinTreeList(m_pxHeld);
    m_pxRegistry->Add(m_pxHeld);
    m_pxRegistry->FileByType(m_pxHeld);
    m_pxHeld = nullptr;
}

void UndoActionAddObject::Apply(int iUndo)
{
    if (!m_pxRegistry) return;
    if (iUndo) TakeOut();
    else PutBack();
}

UndoActionDeleteObject::UndoActionDeleteObject(VZ_Entity* pxEntity) : UndoActionAddObject(pxEntity)
{
    TakeOut();
}
}  // namespace VZR
