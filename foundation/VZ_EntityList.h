// A growable list of entity pointers that is reused in place: the quadtree's node lists and the
// output lists of its queries.
//
// It keeps a logical count and a high-water mark (the slots in use at the most): an append
// below the mark overwrites the slot in place, beyond it the array grows by one. Reset starts
// over keeping the slots, so a list refilled every frame stops allocating once it has seen its
// largest count. Borrowed pointers. Main thread only.
#pragma once

#include <vector>

namespace VZR {
class VZ_Entity;

class VZ_EntityList {
public:
    int Count() const { return m_iCount; }
    int HighWaterMark() const { return static_cast<int>(m_apxSlots.size()); }
    bool IsEmpty() const { return m_iCount == 0; }
    VZ_Entity* operator[](int i) const { return m_apxSlots[static_cast<size_t>(i)]; }
    VZ_Entity* const* begin() const { return m_apxSlots.data(); }
    VZ_Entity* const* end() const { return m_apxSlots.data() + m_iCount; }

    void Add(VZ_Entity* pxEntity)
    {
        if (static_cast<size_t>(m_iCount) < m_apxSlots.size()) m_apxSlots[static_cast<size_t>(m_iCount)] = pxEntity;
        else m_apxSlots.push_back(pxEntity);
        ++m_iCount;
    }

    // Count 0; the slots stay for the next fill.
    void Reset() { m_iCount = 0; }
    // Count and high-water mark 0, the array emptied.
    void Clear()
    {
        m_iCount = 0;
        m_apxSlots.clear();
    }
    // Empty, with iSlots slots ready (the high-water mark set to iSlots).
    void Presize(int iSlots)
    {
        m_iCount = 0;
        m_apxSlots.assign(static_cast<size_t>(iSlots > 0 ? iSlots : 0), nullptr);
    }

private:
    std::vector<VZ_Entity*> m_apxSlots;
    int m_iCount = 0;
};
}  // namespace VZR
