// Platform-internal: the pipelines the device's draws have used. A pipeline is a program joined
// with the fixed state a GL driver builds into the code it makes at a draw: the targets'
// formats, depth, stencil and blend, the colour mask, the vertex layout, points or not, an
// occlusion query counting or not, and each sampled texture's format, shape and filtering. A driver makes that code at
// the first draw of a pipeline (the software renderer takes tens to hundreds of milliseconds for it), so the first
// draws are counted. What a draw only reads (matrices, colours, reference values, the viewport, culling) is left out.
// Owned by the device; main thread.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <unordered_set>

namespace VZR::Platform {

struct VZDrawPipelineKey {
    // The program, the layout, the targets, depth, stencil, blend and mask, then 9 words for
    // each of 8 texture units.
    static constexpr size_t kUnitWords = 9;
    static constexpr size_t kUnitsAt = 20;
    std::array<uint32_t, kUnitsAt + 8 * kUnitWords> words{};

    bool operator==(const VZDrawPipelineKey& other) const { return words == other.words; }
};

struct VZDrawPipelineKeyHash {
    size_t operator()(const VZDrawPipelineKey& key) const
    {
        uint64_t hash = 14695981039346656037ull;  // FNV-1a over the words
        for (uint32_t word : key.words) hash = (hash ^ word) * 1099511628211ull;
        return static_cast<size_t>(hash);
    }
};

class VZGLDrawPipelines {
public:
    // True when no draw has used the pipeline before.
    bool Note(const VZDrawPipelineKey& key)
    {
        if (m_hasLast && key == m_last) return false;
        m_last = key;
        m_hasLast = true;
        return m_seen.insert(key).second;
    }

    // A program deleted: GL may give its name to the next one made.
    void Forget(uint32_t program)
    {
        std::erase_if(m_seen, [program](const VZDrawPipelineKey& key) { return key.words[0] == program; });
        m_hasLast = false;
    }

private:
    std::unordered_set<VZDrawPipelineKey, VZDrawPipelineKeyHash> m_seen;
    VZDrawPipelineKey m_last;
    bool m_hasLast = false;
};

}  // namespace VZR::Platform
