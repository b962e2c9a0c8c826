// One meeting point found between ring P (the receiver) and ring Q while crossings are
// inserted (VZ_SimpleLine::InsertCrossings).
//
// Records come from one program-wide fixed store of 1024; past that they are allocated one by
// one. A list is singly linked, newest first, and holds at most one record per P node. After a
// list has been applied it is released: the allocated records are freed and the store is
// reset. Main thread only; one list at a time.
#pragma once

#include "VZTypes.h"

namespace VZR {
struct VZ_SimpleLineNode;

struct VZ_RingCrossing {
    VZ_SimpleLineNode* node;        // node of P at the meeting point
    VZ_SimpleLineNode* coincident;  // existing node of Q at the same point, or null
    VZ_SimpleLineNode* from;        // segment of Q that receives a new node (when not coincident)
    VZ_SimpleLineNode* to;
    VZ_RingCrossing* next;
    INT pooled;  // 1 when the record comes from the fixed store
};

inline constexpr int RING_CROSSING_STORE_SIZE = 1024;

// Adds {node, coincident x} when y is null, else {node, segment x -> y}; nothing when the list
// already holds a record for the node (or a node is null, or no record can be had).
void RecordCrossing(VZ_RingCrossing*& pList, VZ_SimpleLineNode* pNode, VZ_SimpleLineNode* x, VZ_SimpleLineNode* y);

// Frees the allocated records of the list, empties it and resets the fixed store.
void ReleaseCrossings(VZ_RingCrossing*& pList);

// Records of the fixed store in use (for tests of the store's overflow).
int CrossingStoreUsed();
}  // namespace VZR
