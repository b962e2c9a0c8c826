// VZ_GrassCell: one 32 x 32-unit cell of the grass grid: the terrain node over it, its stored
// samples (65 x 65, in the grid's VZ_GrassSampleStore, null when the cell has no grass) with the height range they are
// relative to, and the per-frame state of the drawing (the pool buffer its elements are
// decoded into while it is near the camera, the frame it was last seen, whether its box was
// wholly inside the view). Owned by VZ_Grass. Main thread.
#pragma once

#include <cstdint>

#include "scenery/grass/VZ_GrassSample.h"

namespace VZR {
class VZ_QTNode;
struct VZ_GrassElement;

struct VZ_GrassCell {
    VZ_QTNode* m_pxTerrainNode = nullptr;
    VZ_GrassElement* m_pxSliceBuffer = nullptr;  // one of the pool's 49, borrowed
    uint32_t m_uElementCount = 0;
    VZ_GrassSample* m_pxSamples = nullptr;  // VZ_GrassSample::kPerCell, or null
    uint32_t m_uFrameStamp = 0;
    uint32_t m_uInside = 0;
    float m_fMinHeight = 0.0f;
    float m_fMaxHeight = 0.0f;
};

}  // namespace VZR
