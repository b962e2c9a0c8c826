// VZTreeTextures: paints the tree textures vztree packs with the tree descriptions:
// bark, leaf clusters (cut out by alpha) and palm fronds. Pixels are A8R8G8B8,
// rows top first. Pure functions; any thread.
#pragma once

#include <cstdint>
#include <vector>

namespace VZR::VZTreeTextures {

enum class LeafStyle { Broadleaf, Needles, Bush };

// Bark: furrowed vertical strands in browns (or the grey of a birch-like tint when pale).
std::vector<uint32_t> PaintBark(int iSize, uint32_t uiSeed, const float afTint[3]);
// A cluster of leaves on a clear background; the leaf card shows the whole cluster.
std::vector<uint32_t> PaintLeafCluster(int iSize, uint32_t uiSeed, LeafStyle eStyle);
// A palm frond along v: a midrib with leaflets either side, clear between them.
std::vector<uint32_t> PaintFrond(int iWidth, int iHeight, uint32_t uiSeed);

}  // namespace VZR::VZTreeTextures
