// Block pool for the many small objects of the course geometry (quadtree nodes, terrain nodes
// and vertices, line points, control points, polygon and ring nodes).
//
// A pool is a list of blocks, newest first; each block holds a fixed number of elements: the
// ones given back threaded into a free list, and a tail never handed out, taken in array order
// once the free list is empty. Taking and giving back an element moves a few pointers; the heap
// is touched only when a block is added or released. A block whose elements have all come back
// is released unless it is the pool's last one, so a pool never drops below one block by giving
// elements back; the last one is then all tail again, so the next course takes the same memory
// in the order it is built (the free list's order after a whole course is cleared scatters it).
//
// The element type carries the pool's links in a public member `VZ_PoolLinks<T> m_xPoolLinks`;
// the content of a free element is undefined except for those links. Every element of a block
// is constructed when the block is made and destroyed when it is released, so constructed types
// (quadtree nodes, control-point entities) keep their objects across reuse; users of plain
// records clear the payload on taking (TakeCleared). Each program-wide pool is owned by the
// subsystem of its element type. Main thread only; no lock.
#pragma once

#include <cstddef>
#include <new>

#include "platform/VZPlatformSystem.h"

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VZ_POOL_ASAN 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__) && !defined(VZ_POOL_ASAN)
#define VZ_POOL_ASAN 1
#endif
#ifdef VZ_POOL_ASAN
#include <sanitizer/asan_interface.h>
#endif

namespace VZR {
template <class T> struct VZ_PoolBlock;

template <class T> struct VZ_PoolLinks {
    T* m_pxNextFree = nullptr;
    T* m_pxPrevFree = nullptr;
    VZ_PoolBlock<T>* m_pxBlock = nullptr;  // the block that holds the element
};

template <class T> struct VZ_PoolBlock {
    VZ_PoolBlock* m_pxPrev;  // block list neighbours
    VZ_PoolBlock* m_pxNext;
    T* m_pxElements;
    T* m_pxFreeHead;
    int m_iFreeCount;  // free list and tail
    int m_iCapacity;
    int m_iTail;  // elements from here on have not been handed out since the block was whole
};

template <class T> class VZ_ObjectPool {
public:
    using Block = VZ_PoolBlock<T>;

    explicit VZ_ObjectPool(int iElementsPerBlock) : m_iElementsPerBlock(iElementsPerBlock) {}
    ~VZ_ObjectPool() { FreeAll(); }
    VZ_ObjectPool(const VZ_ObjectPool&) = delete;
    VZ_ObjectPool& operator=(const VZ_ObjectPool&) = delete;

    int BlockCount() const { return m_iBlockCount; }
    Block* Head() const { return m_pxHead; }
    int ElementsPerBlock() const { return m_iElementsPerBlock; }

    // Allocates a block, threads it and puts it at the head of the list. False when memory runs
    // out (nothing changes).
    bool AddBlock()
    {
        void* pMemory = ::operator new(BlockBytes(), BlockAlignment(), std::nothrow);
        if (!pMemory) return false;
        // Every element is constructed at once: large pages spare most of the page faults.
        Platform::AdviseLargePages(pMemory, BlockBytes());
        Block* pxBlock = static_cast<Block*>(pMemory);
        pxBlock->m_pxElements = reinterpret_cast<T*>(static_cast<unsigned char*>(pMemory) + kElementsOffset);
        InitBlock(pxBlock);
        pxBlock->m_pxPrev = nullptr;
        pxBlock->m_pxNext = m_pxHead;
        if (m_pxHead) m_pxHead->m_pxPrev = pxBlock;
        m_pxHead = pxBlock;
        ++m_iBlockCount;
        return true;
    }

    // Constructs every element; all of them are the block's tail.
    void InitBlock(Block* pxBlock)
    {
        T* pxElements = pxBlock->m_pxElements;
        const int n = m_iElementsPerBlock;
        for (int i = 0; i < n; ++i) {
            ::new (static_cast<void*>(&pxElements[i])) T;
            pxElements[i].m_xPoolLinks.m_pxBlock = pxBlock;
        }
        pxBlock->m_pxFreeHead = nullptr;
        pxBlock->m_iFreeCount = n;
        pxBlock->m_iCapacity = n;
        pxBlock->m_iTail = 0;
    }

    // From the first block (from the head) with a free element: its free head, else the first
    // of its tail; a new block when none has room. Null when no block can be made, or when a
    // block's free list and tail contradict its count. The element keeps its previous content
    // (its links cleared); users prepare it for their use.
    T* Take()
    {
        Block* pxBlock = m_pxHead;
        while (pxBlock && pxBlock->m_iFreeCount <= 0) pxBlock = pxBlock->m_pxNext;
        if (!pxBlock) {
            if (!AddBlock()) return nullptr;
            pxBlock = m_pxHead;
        }
        T* pxElement = pxBlock->m_pxFreeHead;
        if (pxElement) {
            pxBlock->m_pxFreeHead = pxElement->m_xPoolLinks.m_pxNextFree;
            if (pxBlock->m_pxFreeHead) pxBlock->m_pxFreeHead->m_xPoolLinks.m_pxPrevFree = nullptr;
        } else if (pxBlock->m_iTail < pxBlock->m_iCapacity) pxElement = &pxBlock->m_pxElements[pxBlock->m_iTail++];
        else return nullptr;
        Poison(pxElement, false);
        VZ_PoolLinks<T>& xLinks = pxElement->m_xPoolLinks;
        --pxBlock->m_iFreeCount;
        xLinks.m_pxNextFree = nullptr;
        xLinks.m_pxPrevFree = nullptr;
        return pxElement;
    }

    // Take for plain records: the payload and links value-initialised, the block recorded.
    T* TakeCleared()
    {
        T* pxElement = Take();
        if (pxElement) {
            Block* pxBlock = pxElement->m_xPoolLinks.m_pxBlock;
            *pxElement = T{};
            pxElement->m_xPoolLinks = VZ_PoolLinks<T>{};
            pxElement->m_xPoolLinks.m_pxBlock = pxBlock;
        }
        return pxElement;
    }

    // Puts the element at the head of its block's free list (last in, first out). A block whose
    // elements are then all free is released unless it is the only block, which becomes all
    // tail. Null is ignored.
    void Give(T* pxElement)
    {
        if (!pxElement) return;
        VZ_PoolLinks<T>& xLinks = pxElement->m_xPoolLinks;
        Block* pxBlock = xLinks.m_pxBlock;
        xLinks.m_pxPrevFree = nullptr;
        xLinks.m_pxNextFree = pxBlock->m_pxFreeHead;
        if (pxBlock->m_pxFreeHead) pxBlock->m_pxFreeHead->m_xPoolLinks.m_pxPrevFree = pxElement;
        pxBlock->m_pxFreeHead = pxElement;
        ++pxBlock->m_iFreeCount;
        Poison(pxElement, true);
        if (pxBlock->m_iFreeCount != pxBlock->m_iCapacity) return;
        if (m_iBlockCount > 1) Free(pxBlock);
        else {
            pxBlock->m_pxFreeHead = nullptr;
            pxBlock->m_iTail = 0;
        }
    }

    // Elements handed out and not given back.
    int LiveCount() const
    {
        int n = 0;
        for (const Block* pxBlock = m_pxHead; pxBlock; pxBlock = pxBlock->m_pxNext)
            n += pxBlock->m_iCapacity - pxBlock->m_iFreeCount;
        return n;
    }

    // Takes every element back at once, leaving the pool as giving each back would: one block,
    // all tail, the others released. For a caller whose structure holds every live element and
    // goes whole; it has done what each element needed on its way back.
    void GiveAll()
    {
        while (m_pxHead && m_pxHead->m_pxNext) Free(m_pxHead->m_pxNext);
        if (!m_pxHead) return;
        for (int i = 0; i < m_pxHead->m_iTail; ++i) Poison(&m_pxHead->m_pxElements[i], true);
        m_pxHead->m_pxFreeHead = nullptr;
        m_pxHead->m_iFreeCount = m_pxHead->m_iCapacity;
        m_pxHead->m_iTail = 0;
    }

    // Releases one block: unlinks it, destroys its elements and frees its memory.
    void Free(Block* pxBlock)
    {
        if (pxBlock->m_pxPrev) pxBlock->m_pxPrev->m_pxNext = pxBlock->m_pxNext;
        else m_pxHead = pxBlock->m_pxNext;
        if (pxBlock->m_pxNext) pxBlock->m_pxNext->m_pxPrev = pxBlock->m_pxPrev;
        for (int i = 0; i < pxBlock->m_iCapacity; ++i) {
            Poison(&pxBlock->m_pxElements[i], false);
            pxBlock->m_pxElements[i].~T();
        }
        ::operator delete(static_cast<void*>(pxBlock), BlockAlignment());
        --m_iBlockCount;
    }

    // Shutdown: releases every block, head first.
    void FreeAll()
    {
        while (m_pxHead) Free(m_pxHead);
    }

private:
    // Under AddressSanitizer a free element of a type that asks for it (`static constexpr bool
    // kPoisonWhenFree = true`) is poisoned but for its links, so that a pointer kept past its
    // Give is caught when used. Types whose free elements are read on purpose (the terrain
    // vertices, walked block by block by their use counts) leave it out.
    static void Poison(T* pxElement, bool bPoison)
    {
#ifdef VZ_POOL_ASAN
        if constexpr (!requires { T::kPoisonWhenFree; }) return;
        unsigned char* pStart = reinterpret_cast<unsigned char*>(pxElement);
        unsigned char* pLinks = reinterpret_cast<unsigned char*>(&pxElement->m_xPoolLinks);
        unsigned char* pAfter = pLinks + sizeof(VZ_PoolLinks<T>);
        unsigned char* pEnd = pStart + sizeof(T);
        if (bPoison) {
            ASAN_POISON_MEMORY_REGION(pStart, static_cast<size_t>(pLinks - pStart));
            ASAN_POISON_MEMORY_REGION(pAfter, static_cast<size_t>(pEnd - pAfter));
        } else ASAN_UNPOISON_MEMORY_REGION(pStart, sizeof(T));
#else
        (void)pxElement;
        (void)bPoison;
#endif
    }

    static constexpr size_t kAlignment = alignof(T) > alignof(Block) ? alignof(T) : alignof(Block);
    static constexpr size_t kElementsOffset = (sizeof(Block) + alignof(T) - 1) / alignof(T) * alignof(T);

    size_t BlockBytes() const
    {
        return kElementsOffset + sizeof(T) * static_cast<size_t>(m_iElementsPerBlock);
    }
    // A block of a large page or more starts on one, so that all of it can be large pages.
    std::align_val_t BlockAlignment() const
    {
        return std::align_val_t(BlockBytes() >= Platform::kLargePageBytes ? Platform::kLargePageBytes : kAlignment);
    }

    int m_iElementsPerBlock;
    Block* m_pxHead = nullptr;
    int m_iBlockCount = 0;
};
}  // namespace VZR
