// Files entities so that they can be enumerated as a whole, by type code and by identifier,
// and offers the whole-set operations called once per frame (render all, update all) and the
// ray pick of the closest entity of one type.
//
// Levels: 0 a top-level registry (the application's, the course's), which keeps one child
// registry of level 1 per type code, created on demand; 2 a secondary collection (the round's
// flagged entities). An entity filed at level L stores its place in that registry's array in
// its registry index L; removal keeps the array dense by moving the last entity into the
// freed place, so render and update order follow filing order until the first removal.
//
// Ownership: a level-0 registry owns its entities (clearing or destroying it deletes them);
// child and secondary registries own only their arrays. A level-0 registry owns its children.
// Every level-0 registry belongs, from construction to destruction, to one program-wide list
// through which a device loss or reset reaches every entity.
// Thread: main thread only; nothing locks.
#pragma once

#include <map>
#include <memory>
#include <vector>

#include "VZTypes.h"
#include "foundation/VZ_Vector3.h"

namespace VZR {
class VZ_Entity;
class VZ_UniqueID;

class VZ_EntityRegistry {
public:
    explicit VZ_EntityRegistry(INT iLevel);
    ~VZ_EntityRegistry();
    VZ_EntityRegistry(const VZ_EntityRegistry&) = delete;
    VZ_EntityRegistry& operator=(const VZ_EntityRegistry&) = delete;

    // Deletes the child registries, then (level 0) the entities, first to last; empties the
    // array.
    void Clear();

    // Appends the entity and stores its place in the entity's index of this level.
    void Add(VZ_Entity* pxEntity);
    // Takes the entity out of the registry by its index at the registry's level; nothing for a
    // null registry, an entity not filed at that level or an empty array.
    static void RemoveAt(VZ_Entity* pxEntity, VZ_EntityRegistry* pxRegistry);
    // RemoveAt from this registry and from the entity's type registry when that is one of
    // this registry's children.
    void Remove(VZ_Entity* pxEntity);

    // The child registry of a type code; created (level 1) when missing and bCreate is set,
    // else null.
    VZ_EntityRegistry* GetTypeRegistry(INT iType, bool bCreate);
    // Moves the entity from its current type registry to the one of its type (VZ_Entity::SetType).
    void FileByType(VZ_Entity* pxEntity);
    // Entities in the child registry of that type; 0 (and no child made) when there is none.
    INT CountOfType(INT iType) const;

    // The first entity in array order with that identifier; null for a null registry and for
    // the null identifier.
    static VZ_Entity* FindByID(const VZ_EntityRegistry* pxRegistry, const VZ_UniqueID& xID);
    // The closest ray hit among the visible entities of one type. The first hit is taken
    // whatever fStartBest is; later hits replace it only when strictly nearer. With iFlag set,
    // hits on locked entities are ignored.
    VZ_Entity* FindNearest(INT iType, const VZ_Vector3& vOrigin, const VZ_Vector3& vDirection, float fStartBest,
                           INT iFlag);

    // Deletes every entity of the array, last to first; the child registries stay.
    void DeleteAll();

    void RenderAll(DWORD dwFlags);         // visible entities, array order
    void SubmitAllFlagged(DWORD dwFlags);  // visible entities, array order
    void UpdateAll();                      // entities with VZ_ENTITY_UPDATE
    void InvalidateDeviceObjects();        // every entity, hidden or not
    void RestoreDeviceObjects();           // every entity, hidden or not
    // The per-registry operation on every level-0 registry, in the order they were built;
    // nothing while none exists.
    static void InvalidateAllDeviceObjects();
    static void RestoreAllDeviceObjects();

    // Adds to the target every entity with both VZ_ENTITY_COLLECTED and VZ_ENTITY_UPDATE set.
    void CollectFlagged(VZ_EntityRegistry* pxTarget);

    INT GetLevel() const { return m_iLevel; }
    INT GetCount() const { return static_cast<INT>(m_apxEntities.size()); }
    VZ_Entity* GetAt(INT i) const { return m_apxEntities[static_cast<size_t>(i)]; }
    const std::vector<VZ_Entity*>& GetEntities() const { return m_apxEntities; }
    bool HasChildren() const { return !m_xChildren.empty(); }

    // The program-wide list of level-0 registries; null while none exists.
    static const std::vector<VZ_EntityRegistry*>* GetRegistryList();

private:
    void ForgetChildren();

    std::vector<VZ_Entity*> m_apxEntities;  // borrowed at levels 1 and 2
    std::map<INT, std::unique_ptr<VZ_EntityRegistry>> m_xChildren;
    INT m_iLevel;
};
}  // namespace VZR
