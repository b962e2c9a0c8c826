/*
 * Hands out cell-sized rooms in order from the last block, adding a block when it is full; blocks
 * stay put as the list grows.
 */
#include "scenery/grass/VZ_GrassSampleStore.h"

#include <new>
#include <utility>
#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace VZR {

VZ_GrassSample* VZ_GrassSampleStore::Take()
{
    if (m_iUsedInLast == kCellsPerBlock) {
        auto* pBlock = static_cast<std::byte*>(std::aligned_alloc(kBlockBytes, kBlockBytes));
        if (pBlock == nullptr) throw std::bad_alloc();
#if defined(__linux__)
        // Only advice: without large pages the block is ordinary memory.
        madvise(pBlock, kBlockBytes, MADV_HUGEPAGE);
#endif
        m_xBlocks.emplace_back(pBlock);
        m_iUsedInLast = 0;
    }
    std::byte* pRoom = m_xBlocks.back().get() + static_cast<size_t>(m_iUsedInLast) * VZ_GrassSample::kCellBytes;
    ++m_iUsedInLast;
    return reinterpret_cast<VZ_GrassSample*>(pRoom);
}

void VZ_GrassSampleStore::GiveBackLast()
{
    // After Clear the count must stay at 99: at 98 the next Take would call back() on an empty
    // list.
    if (!m_xBlocks.empty() && m_iUsedInLast > 0) --m_iUsedInLast;
}

void VZ_GrassSampleStore::Clear()
{
    m_xBlocks.clear();
    m_iUsedInLast = kCellsPerBlock;
}

void VZ_GrassSampleStore::Swap(VZ_GrassSampleStore& xOther)
{
    // Rooms already given out keep their addresses, but the other store now frees them.
    std::swap(m_xBlocks, xOther.m_xBlocks);
    std::swap(m_iUsedInLast, xOther.m_iUsedInLast);
}

}  // namespace VZR
