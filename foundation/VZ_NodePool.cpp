/*
 * Moves the records of one fixed array between the free and in-use lists by relinking them, so no
 * call allocates and a record keeps its address for the pool's whole life.
 */
#include "foundation/VZ_NodePool.h"

namespace VZR {
void VZ_NodePool::Reset()
{
    for (int i = 0; i < kCapacity; ++i) m_axNodes[i] = Node{0, i + 1 < kCapacity ? &m_axNodes[i + 1] : nullptr, false};
    m_pxFree = &m_axNodes[0];
    m_pxUsed = nullptr;
    m_iInUse = 0;
}

VZ_NodePool::Node* VZ_NodePool::Acquire(uint32_t uSeed)
{
    Node* pxNode = m_pxFree;
    if (!pxNode) return nullptr;
    m_pxFree = pxNode->m_pxNext;
    pxNode->m_pxNext = m_pxUsed;
    m_pxUsed = pxNode;
    pxNode->m_uState = uSeed;
    pxNode->m_bInUse = true;
    ++m_iInUse;
    return pxNode;
}

void VZ_NodePool::Release(Node* pxNode)
{
    // Walking the links themselves lets the front record be unlinked like the others; null or an
    // already free record matches nothing.
    for (Node** ppxLink = &m_pxUsed; *ppxLink; ppxLink = &(*ppxLink)->m_pxNext) {
        if (*ppxLink != pxNode) continue;
        *ppxLink = pxNode->m_pxNext;
        pxNode->m_pxNext = m_pxFree;
        m_pxFree = pxNode;
        pxNode->m_bInUse = false;
        --m_iInUse;
        return;
    }
}

VZ_NodePool& RandomStatePool()
{
    static VZ_NodePool s_xPool;
    return s_xPool;
}
}  // namespace VZR
