// A small pool of private random generator states, for a caller that wants a sequence of its
// own without advancing the program-wide one.
//
// 32 records kept in two singly linked lists, free and in use. A caller acquires a record with
// its seed, steps it with RandomStep(record->m_uState) and releases it. The program-wide pool is
// RandomStatePool(); InitialiseRandom resets it. Main thread only.
#pragma once

#include <cstdint>

namespace VZR {
class VZ_NodePool {
public:
    static constexpr int kCapacity = 32;

    struct Node {
        uint32_t m_uState;
        Node* m_pxNext;
        bool m_bInUse;
    };

    VZ_NodePool() { Reset(); }
    VZ_NodePool(const VZ_NodePool&) = delete;
    VZ_NodePool& operator=(const VZ_NodePool&) = delete;

    // All records free, linked in array order.
    void Reset();
    // The first free record, moved to the front of the in-use list and seeded; null when all 32
    // are in use.
    Node* Acquire(uint32_t uSeed);
    // Returns a record in use to the front of the free list; anything else is ignored.
    void Release(Node* pxNode);
    int InUseCount() const { return m_iInUse; }

private:
    Node m_axNodes[kCapacity];
    Node* m_pxFree = nullptr;
    Node* m_pxUsed = nullptr;
    int m_iInUse = 0;
};

// The program-wide pool of private states.
VZ_NodePool& RandomStatePool();
}  // namespace VZR
