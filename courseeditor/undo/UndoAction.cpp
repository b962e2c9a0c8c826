/*
 * Ties an action to its entity by copying the identifier and registry at construction, and looks
 * the entity up afresh on each call.
 */
#include "courseeditor/undo/UndoAction.h"

#include "foundation/VZ_Entity.h"
#include "foundation/VZ_EntityRegistry.h"

namespace VZR {
UndoActionBase::UndoActionBase()
{
    m_xID.Generate();
}

UndoActionBase::UndoActionBase(VZ_Entity* pxEntity, int iValue) : m_iValue(iValue)
{
    // Stands when the entity is null; the registry then stays null too.
    m_xID.Generate();
    if (pxEntity) {
        m_xID = pxEntity->GetID();
        m_pxRegistry = pxEntity->GetRegistry();
    }
}

VZ_Entity* UndoActionBase::FindEntity() const
{
    return VZ_EntityRegistry::FindByID(m_pxRegistry, m_xID);
}
}  // namespace VZR
