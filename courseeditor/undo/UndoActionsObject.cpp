#include "courseeditor/undo/UndoActionsObject.h"

#include "features/VZ_PlacedEntity.h"
#include "foundation/VZ_EntityDestroyCallbacks.h"
#include "foundation/VZ_EntityRegistry.h"

namespace VZR {
UndoActionAddObject::UndoActionAddObject(VZ_Entity* pxEntity) : UndoActionBase(pxEntity, 0)
{
    if (!pxEntity) return;
    m_vPosition = pxEntity->GetPosition();
    if (pxEntity->IsPlaced()) {
        auto* pxPlaced = static_cast<VZ_PlacedEntity*>(pxEntity);
        m_vScale = pxPlaced->GetScale();
        m_vRotation = pxPlaced->GetRotationAngles();
        m_fHeightOffset = pxPlaced->GetHeightOffset();
        if (const WCHAR* pszName = pxPlaced->GetName())
            m_sFileName.assign(reinterpret_cast<const char16_t*>(pszName));
    }
}

UndoActionAddObject::~UndoActionAddObject() { DeleteAndNull(m_pxHeld); }

void UndoActionAddObject::TakeOut()
{
    if (m_pxHeld) return;
    VZ_Entity* pxEntity = FindEntity();
    if (!pxEntity) return;
    // The entity keeps its registry pointer; its destructor finds it filed nowhere.
    m_pxRegistry->Remove(pxEntity);
    m_pxHeld = pxEntity;
    NotifyEntityDestroyed(pxEntity);
}

void UndoActionAddObject::PutBack()
{
    if (!m_pxHeld) return;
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
} // namespace VZR
