// One point of an exact integer ring (VZ_SimpleLine).
//
// Nodes come from the program-wide ring node pool (blocks of 65536) and are linked into a
// circular doubly linked list by their ring. The classification fields are written by the
// ring boolean operations and keep their values until the next classification.
// Main thread only.
#pragma once

#include "VZTypes.h"
#include "features/VZ_RingPoint.h"
#include "foundation/VZ_ObjectPool.h"

namespace VZR {
// Classes of a node against another ring.
enum : INT {
    RING_NODE_UNSET = 0,
    RING_NODE_INSIDE = 1,
    RING_NODE_OUTSIDE = 2,
    RING_NODE_CROSSING = 3,  // has a partner on the other ring
};

// Classes of the segment from a node to its next.
enum : INT {
    RING_SEGMENT_UNSET = 0,
    RING_SEGMENT_INSIDE = 1,
    RING_SEGMENT_OUTSIDE = 2,
    RING_SEGMENT_BOUNDARY = 3,  // runs along the other ring's outline
};

// Transition at the node where the segment before it and the segment after it meet.
enum : INT {
    RING_TRANSITION_NONE = 0,
    RING_TRANSITION_INSIDE_INSIDE = 1,
    RING_TRANSITION_OUTSIDE_OUTSIDE = 2,
    RING_TRANSITION_ENTRY = 3,
    RING_TRANSITION_EXIT = 4,
    RING_TRANSITION_OTHER = 5,
};

struct VZ_SimpleLineNode : VZ_RingPoint {
    VZ_SimpleLineNode* next;
    VZ_SimpleLineNode* prev;
    VZ_SimpleLineNode* partner;                    // node of the other ring at the same point; links both ways
    INT nodeClass;                                 // RING_NODE_*
    INT transition;                                // RING_TRANSITION_*
    INT segmentClass;                              // RING_SEGMENT_* of the segment to next
    VZ_PoolLinks<VZ_SimpleLineNode> m_xPoolLinks;  // pool block and free-list links
};

// The program-wide ring node pool (blocks of 65536 nodes). Main thread only.
VZ_ObjectPool<VZ_SimpleLineNode>& SimpleLineNodePool();
}  // namespace VZR
