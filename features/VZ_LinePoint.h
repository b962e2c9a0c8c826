// One drawn point of a course line (VZ_Line): a node of the line's circular, doubly linked ring.
//
// Nodes come from the program-wide line point pool (blocks of 32768) and are never allocated
// one by one. The ring is circular for open lines too: the last point's next is the first.
// index is the point's position in the ring as of the line's last Rebuild (the area
// triangulation reads it); mark is the corner mark a freehand stroke gives a point, which a
// control point made from it takes over. Main thread only.
#pragma once

#include "VZTypes.h"
#include "foundation/VZ_ObjectPool.h"
#include "foundation/VZ_Vector3.h"

namespace VZR {
struct VZ_LinePoint {
    float x, y, z;  // metres
    INT index;      // position in the ring at the last Rebuild
    INT mark;       // corner mark handed on to a control point made from this point
    VZ_LinePoint* next;
    VZ_LinePoint* prev;
    VZ_PoolLinks<VZ_LinePoint> m_xPoolLinks;

    VZ_Vector3 Position() const { return VZ_Vector3(x, y, z); }
};

// The program-wide line point pool. The application adds its first block at start-up and
// frees every block at shutdown; tests and tools get blocks on demand.
VZ_ObjectPool<VZ_LinePoint>& LinePointPool();
}  // namespace VZR
