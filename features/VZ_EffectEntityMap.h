// VZ_EffectEntityMap: the placed objects of one frame grouped by their effect technique, so
// that each technique is begun once for all the objects that use it.
//
// The round's object pass empties the map, adds every object that has a technique (the one
// UpdateTechnique chose), draws the others itself, then calls RenderAll. A group is a chain
// through the entities' own render-group links (VZ_Entity::SetRenderGroup), so adding costs no
// allocation; the map keeps a key for every technique it has ever seen (an emptied group keeps
// its key with a null head), so once every technique has been met a frame allocates nothing.
//
// An entity belongs to one group at a time: add it at most once between two Clear calls.
// Techniques are compared by identity. Owner: the round's drawing; main thread only.
#pragma once

#include <map>

#include "VZTypes.h"

namespace VZR {
class RenderEffectTechnique;
class VZ_Entity;

class VZ_EffectEntityMap {
public:
    // Every group head becomes null; the keys stay.
    void Clear();
    // Puts the entity at the head of its technique's group (the newest is drawn first). An
    // entity without a technique is not added.
    void Add(VZ_Entity* pxEntity);
    // For every technique in map order with a non-empty group: its preparation, Begin with pass
    // 0, RenderCulled of each entity of the group in group order, End.
    void RenderAll(DWORD dwFlags);

    size_t GetKeyCount() const { return m_xGroups.size(); }
    // The head of the technique's group, or null.
    VZ_Entity* GetHead(const RenderEffectTechnique* pxTechnique) const;

private:
    std::map<const RenderEffectTechnique*, VZ_Entity*> m_xGroups;
};
}  // namespace VZR
