// A growable array that keeps its storage: the physics world's pairs and index results, a
// body's contact history and snapshots.
//
// It has a used count and an allocated count. Appending writes into the next slot while the
// used count is below the allocated count, otherwise it adds one slot; emptying only resets the
// used count, so a steady scene stops allocating once each array has seen its largest count.
// T must be trivially copyable. Main thread only.
#pragma once

#include <type_traits>
#include <vector>

namespace VZR {
template <class T> class VZ_PooledArray {
    static_assert(std::is_trivially_copyable_v<T>, "slots are reused without construction");

public:
    int Count() const { return m_iUsed; }
    int Allocated() const { return static_cast<int>(m_axSlots.size()); }
    bool IsEmpty() const { return m_iUsed == 0; }

    T& operator[](int i) { return m_axSlots[static_cast<size_t>(i)]; }
    const T& operator[](int i) const { return m_axSlots[static_cast<size_t>(i)]; }
    T* begin() { return m_axSlots.data(); }
    T* end() { return m_axSlots.data() + m_iUsed; }
    const T* begin() const { return m_axSlots.data(); }
    const T* end() const { return m_axSlots.data() + m_iUsed; }
    T& Last() { return m_axSlots[static_cast<size_t>(m_iUsed - 1)]; }

    void Append(const T& xValue)
    {
        if (m_iUsed < Allocated()) m_axSlots[static_cast<size_t>(m_iUsed)] = xValue;
        else m_axSlots.push_back(xValue);
        ++m_iUsed;
    }

    // Removes the last element (nothing when empty); its slot stays allocated.
    void RemoveLast()
    {
        if (m_iUsed > 0) --m_iUsed;
    }

    // Used count 0; the storage stays.
    void Reset() { m_iUsed = 0; }

    // Empty with exactly iSlots slots allocated.
    void Allocate(int iSlots)
    {
        m_iUsed = 0;
        m_axSlots.assign(static_cast<size_t>(iSlots > 0 ? iSlots : 0), T{});
        m_axSlots.shrink_to_fit();
    }

    // Empty with no storage.
    void Release()
    {
        m_iUsed = 0;
        std::vector<T>().swap(m_axSlots);
    }

private:
    std::vector<T> m_axSlots;  // the allocated slots
    int m_iUsed = 0;
};
}  // namespace VZR
