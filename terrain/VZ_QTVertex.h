// One height sample of the terrain quadtree (VZ_QTNode).
//
// Vertices are shared: every node slot that refers to a vertex counts once in its use count, so
// an edit of one vertex moves every cell that touches it. A vertex lives while its use count is
// above 0; the last release returns it to the program-wide vertex pool (QTVertexPool). The
// edits that touch every vertex walk that pool's blocks directly and skip slots whose use
// count is 0.
//
// Units: metres, y up, +x east, +z north. Thread: main thread only.
#pragma once

#include "VZTypes.h"
#include "foundation/VZ_ObjectPool.h"
#include "foundation/VZ_Vector3.h"

namespace VZR {
// Bits of VZ_QTVertex::m_wFlags.
enum : WORD {
    VZ_QTV_FIRST_MARKED = 0x01,   // in the height layer's first marked list
    VZ_QTV_SECOND_MARKED = 0x02,  // in its second marked list (weighted band)
    VZ_QTV_IMPORT_MARK = 0x04,    // set by the import of older course files
    VZ_QTV_INSIDE_LINE = 0x08,    // found inside the line by the last box-bounded collection
    VZ_QTV_NORMAL_DONE = 0x10,    // computed by the forced normal pass under way
};

struct VZ_QTVertex {
    static constexpr int kPerBlock = 32768;

    VZ_Vector3 m_vPosition{};      // x, y (height), z
    VZ_Vector3 m_vNormal{};        // unit surface normal; (0, 1, 0) when created
    WORD m_wFlags = 0;             // VZ_QTV_*
    SHORT m_sEditSerial = 0;       // last collection pass that visited it; 1 after resampling
    float m_fMarkWeight = 0.0f;    // strength of a second-list mark, 0 to 1
    float m_fPendingDelta = 0.0f;  // change computed by a two-pass edit, not yet applied
    INT m_iNormalStamp = 0;        // game-clock frame count when the normal was computed
    INT m_iUseCount = 0;           // node slots referring to it; live while above 0
    VZ_PoolLinks<VZ_QTVertex> m_xPoolLinks;
};

// The program-wide terrain vertex pool (32768 vertices a block).
VZ_ObjectPool<VZ_QTVertex>& QTVertexPool();
}  // namespace VZR
