/*
 * Keeps entities in dense arrays, one overall and one per type code, so that each can be taken out
 * in constant time. Add writes an entity's slot into its index for the registry's level, and
 * RemoveAt relies on that number to find it again. FileByType and Remove keep the second filing,
 * in a level-1 child, in step with the entity's own pointer to that child. Level-0 registries also
 * enter themselves in a shared list, which the static device calls walk. Passes that call into
 * entities go by index, since those calls may change the array.
 */
#include "foundation/VZ_EntityRegistry.h"

#include <algorithm>

#include "foundation/VZ_Entity.h"
#include "foundation/VZ_UniqueID.h"

namespace VZR {
namespace {
// The program-wide list of level-0 registries: made with the first, freed with the last.
std::unique_ptr<std::vector<VZ_EntityRegistry*>>& RegistryList()
{
    static std::unique_ptr<std::vector<VZ_EntityRegistry*>> s_pxList;
    return s_pxList;
}
}  // namespace

VZ_EntityRegistry::VZ_EntityRegistry(INT iLevel) : m_iLevel(iLevel)
{
    // Children and secondary collections stay off the list, so a device pass does not reach an
    // entity again through them.
    if (m_iLevel != 0) return;
    if (!RegistryList()) RegistryList() = std::make_unique<std::vector<VZ_EntityRegistry*>>();
    RegistryList()->push_back(this);
}

VZ_EntityRegistry::~VZ_EntityRegistry()
{
    // Leaves the list before any entity is deleted, so a walk of the list can't meet a
    // half-destroyed registry.
    if (m_iLevel == 0 && RegistryList()) {
        std::erase(*RegistryList(), this);
        if (RegistryList()->empty()) RegistryList().reset();
    }
    Clear();
}

void VZ_EntityRegistry::Clear()
{
    // Must come before the children are destroyed, as it walks their arrays to find the entities
    // pointing at them.
    ForgetChildren();
    m_xChildren.clear();
    if (m_iLevel == 0) {
        while (!m_apxEntities.empty()) {
            // RemoveAt refills slot 0 with the last entity, so a, b, c, d are deleted in the order
            // a, d, c, b if nothing else alters the array.
            VZ_Entity* pxEntity = m_apxEntities.front();
            // Unfiled here first: an entity added without this registry as its own would
            // otherwise stay in the array after its destructor.
            RemoveAt(pxEntity, this);
            delete pxEntity;
        }
    }
    m_apxEntities.clear();
}

void VZ_EntityRegistry::ForgetChildren()
{
    // The entities outlive their type registries for a moment (their destructors, or the
    // caller's entities when nothing is deleted): they must not point at deleted children.
    for (auto& [iType, pxChild] : m_xChildren) {
        for (VZ_Entity* pxEntity : pxChild->m_apxEntities) {
            pxEntity->m_aiRegistryIndex[1] = -1;
            if (pxEntity->m_pxTypeRegistry == pxChild.get()) pxEntity->m_pxTypeRegistry = nullptr;
        }
    }
}

void VZ_EntityRegistry::Add(VZ_Entity* pxEntity)
{
    // The size before the append is the new slot. There is one index per level, so a second filing
    // at the same level overwrites the first.
    pxEntity->m_aiRegistryIndex[m_iLevel] = static_cast<INT>(m_apxEntities.size());
    m_apxEntities.push_back(pxEntity);
}

void VZ_EntityRegistry::RemoveAt(VZ_Entity* pxEntity, VZ_EntityRegistry* pxRegistry)
{
    if (!pxRegistry || pxRegistry->m_apxEntities.empty()) return;
    const INT iLevel = pxRegistry->m_iLevel;
    const INT iIndex = pxEntity->m_aiRegistryIndex[iLevel];
    std::vector<VZ_Entity*>& apxEntities = pxRegistry->m_apxEntities;
    // The index alone proves nothing, since registries of one level share it. An entity in slot 2
    // of one level-0 registry may be passed to another whose slot 2 holds a different entity; the
    // pointer comparison makes that a no-op.
    if (iIndex < 0 || static_cast<size_t>(iIndex) >= apxEntities.size() || apxEntities[iIndex] != pxEntity) return;
    VZ_Entity* pxLast = apxEntities.back();
    apxEntities[iIndex] = pxLast;
    // Removing a from a, b, c gives c, b with c's index now 0. When the entity is itself the last,
    // both writes hit the same index, so the -1 must come second.
    pxLast->m_aiRegistryIndex[iLevel] = iIndex;
    pxEntity->m_aiRegistryIndex[iLevel] = -1;
    apxEntities.pop_back();
}

void VZ_EntityRegistry::Remove(VZ_Entity* pxEntity)
{
    RemoveAt(pxEntity, this);
    // Only a type registry of this registry: an entity filed elsewhere keeps its filing there.
    VZ_EntityRegistry* pxTypeRegistry = pxEntity->m_pxTypeRegistry;
    // Looks up without creating, so a removal never leaves an empty child behind.
    if (pxTypeRegistry && GetTypeRegistry(pxEntity->m_iType, false) == pxTypeRegistry) {
        RemoveAt(pxEntity, pxTypeRegistry);
        pxEntity->m_pxTypeRegistry = nullptr;
    }
}

VZ_EntityRegistry* VZ_EntityRegistry::GetTypeRegistry(INT iType, bool bCreate)
{
    auto it = m_xChildren.find(iType);
    if (it != m_xChildren.end()) return it->second.get();
    if (!bCreate) return nullptr;
    // The map holds children by unique_ptr, so the raw pointers kept in entities stay valid as
    // more types are added.
    auto& pxChild = m_xChildren[iType];
    pxChild = std::make_unique<VZ_EntityRegistry>(1);
    return pxChild.get();
}

void VZ_EntityRegistry::FileByType(VZ_Entity* pxEntity)
{
    // Goes by the stored pointer, not the type code, which may already be the new one.
    if (pxEntity->m_pxTypeRegistry) RemoveAt(pxEntity, pxEntity->m_pxTypeRegistry);
    VZ_EntityRegistry* pxChild = GetTypeRegistry(pxEntity->m_iType, true);
    pxChild->Add(pxEntity);
    pxEntity->m_pxTypeRegistry = pxChild;
}

INT VZ_EntityRegistry::CountOfType(INT iType) const
{
    auto it = m_xChildren.find(iType);
    return it == m_xChildren.end() ? 0 : it->second->GetCount();
}

VZ_Entity* VZ_EntityRegistry::FindByID(const VZ_EntityRegistry* pxRegistry, const VZ_UniqueID& xID)
{
    // Without the null test, a search for the null identifier would return the first entity that
    // has none.
    if (!pxRegistry || xID == VZ_UniqueID::GetNull()) return nullptr;
    for (VZ_Entity* pxEntity : pxRegistry->m_apxEntities) {
        if (pxEntity->m_xID == xID) return pxEntity;
    }
    return nullptr;
}

VZ_Entity* VZ_EntityRegistry::FindNearest(INT iType, const VZ_Vector3& vOrigin, const VZ_Vector3& vDirection,
                                          float fStartBest, INT iFlag)
{
    VZ_EntityRegistry* pxChild = GetTypeRegistry(iType, false);
    if (!pxChild) return nullptr;
    VZ_Entity* pxBest = nullptr;
    float fBest = fStartBest;
    // By index: a ray test may change the registry.
    for (size_t i = 0; i < pxChild->m_apxEntities.size(); ++i) {
        VZ_Entity* pxEntity = pxChild->m_apxEntities[i];
        if (pxEntity->IsHidden() || pxEntity->m_iType != iType) continue;
        float fT = fBest;
        VZ_Entity* pxHit = pxEntity->RayIntersect(vOrigin, vDirection, &fT, iFlag);
        // The lock is tested on the entity the ray test returned, which need not be the one asked.
        if (!pxHit || (iFlag && pxHit->IsLocked())) continue;
        // With fStartBest 10, a first hit at 15 is taken, a later one at 12 replaces it, and
        // another at 12 does not.
        if (!pxBest || fT < fBest) {
            pxBest = pxHit;
            fBest = fT;
        }
    }
    return pxBest;
}

void VZ_EntityRegistry::DeleteAll()
{
    while (!m_apxEntities.empty()) {
        // Taking from the back means no other entity has to change slots.
        VZ_Entity* pxEntity = m_apxEntities.back();
        RemoveAt(pxEntity, this);  // level 2 is not left by the entity's destructor
        delete pxEntity;
    }
}

void VZ_EntityRegistry::RenderAll(DWORD dwFlags)
{
    for (size_t i = 0; i < m_apxEntities.size(); ++i) {
        if (!m_apxEntities[i]->IsHidden()) m_apxEntities[i]->Render(dwFlags);
    }
}

void VZ_EntityRegistry::SubmitAllFlagged(DWORD dwFlags)
{
    for (size_t i = 0; i < m_apxEntities.size(); ++i) {
        if (!m_apxEntities[i]->IsHidden()) m_apxEntities[i]->SubmitModelFlagged(dwFlags);
    }
}

void VZ_EntityRegistry::UpdateAll()
{
    // The size is read again each turn, so entities added by an Update are reached in the same
    // pass. If an entity in slot 2 of 5 removes itself, the one from slot 4 takes its place and
    // waits for the next pass.
    for (size_t i = 0; i < m_apxEntities.size(); ++i) {
        if (m_apxEntities[i]->HasFlags(VZ_ENTITY_UPDATE)) m_apxEntities[i]->Update();
    }
}

void VZ_EntityRegistry::InvalidateDeviceObjects()
{
    for (size_t i = 0; i < m_apxEntities.size(); ++i) m_apxEntities[i]->InvalidateDeviceObjects();
}

void VZ_EntityRegistry::RestoreDeviceObjects()
{
    for (size_t i = 0; i < m_apxEntities.size(); ++i) m_apxEntities[i]->RestoreDeviceObjects();
}

void VZ_EntityRegistry::InvalidateAllDeviceObjects()
{
    if (!RegistryList()) return;
    // No level-0 registry may be built or destroyed during this walk, as that would change the
    // vector being iterated.
    for (VZ_EntityRegistry* pxRegistry : *RegistryList()) pxRegistry->InvalidateDeviceObjects();
}

void VZ_EntityRegistry::RestoreAllDeviceObjects()
{
    if (!RegistryList()) return;
    for (VZ_EntityRegistry* pxRegistry : *RegistryList()) pxRegistry->RestoreDeviceObjects();
}

void VZ_EntityRegistry::CollectFlagged(VZ_EntityRegistry* pxTarget)
{
    // Without the fixed count, collecting into itself would keep meeting its own additions and
    // never end.
    const size_t uCount = m_apxEntities.size();  // the target may be this registry
    for (size_t i = 0; i < uCount; ++i) {
        if (m_apxEntities[i]->HasFlags(VZ_ENTITY_COLLECTED | VZ_ENTITY_UPDATE)) pxTarget->Add(m_apxEntities[i]);
    }
}

const std::vector<VZ_EntityRegistry*>* VZ_EntityRegistry::GetRegistryList()
{
    return RegistryList().get();
}
}  // namespace VZR
