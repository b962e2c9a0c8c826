// VZ_GrassSampleStore: the memory of a grass grid's samples, a cell's 65 x 65 at a time, in
// blocks of 2 MiB (99 cells) that the system may back with large pages: a grid runs to tens of
// megabytes, and first touching it a 4 KiB page at a time cost a build or a read more than its
// work. Owned by VZ_Grass; cells point into it. Main thread.
#pragma once

#include <cstddef>
#include <cstdlib>
#include <memory>
#include <vector>

#include "scenery/grass/VZ_GrassSample.h"

namespace VZR {

class VZ_GrassSampleStore {
public:
    static constexpr size_t kBlockBytes = size_t{2} << 20;
    static constexpr int kCellsPerBlock = static_cast<int>(kBlockBytes / VZ_GrassSample::kCellBytes);

    // Room for a cell's samples, uninitialised; valid until Clear. Throws std::bad_alloc.
    VZ_GrassSample* Take();
    // Gives back the room Take last gave, unused.
    void GiveBackLast();
    // Frees every block.
    void Clear();
    void Swap(VZ_GrassSampleStore& xOther);

private:
    struct Free {
        void operator()(void* p) const { std::free(p); }
    };
    std::vector<std::unique_ptr<std::byte[], Free>> m_xBlocks;
    int m_iUsedInLast = kCellsPerBlock;  // cells given from the last block
};

}  // namespace VZR
