#include "features/VZ_RingCrossing.h"

#include <new>
#include <unordered_set>

namespace VZR {
namespace {
// The program-wide fixed store and its next free index.
struct CrossingStore {
    VZ_RingCrossing axRecords[RING_CROSSING_STORE_SIZE];
    int iUsed = 0;
    // The P nodes of the list whose head is pIndexedHead, so that a record's uniqueness is
    // checked without walking the list (large rings meet thousands of times).
    std::unordered_set<const VZ_SimpleLineNode*> xNodes;
    const VZ_RingCrossing* pIndexedHead = nullptr;
};

CrossingStore& Store()
{
    static CrossingStore s_xStore;
    return s_xStore;
}

VZ_RingCrossing* NewRecord()
{
    CrossingStore& xStore = Store();
    if (xStore.iUsed < RING_CROSSING_STORE_SIZE) {
        VZ_RingCrossing* pRecord = &xStore.axRecords[xStore.iUsed++];
        pRecord->pooled = 1;
        return pRecord;
    }
    VZ_RingCrossing* pRecord = new (std::nothrow) VZ_RingCrossing;
    if (pRecord) pRecord->pooled = 0;
    return pRecord;
}
}  // namespace

void RecordCrossing(VZ_RingCrossing*& pList, VZ_SimpleLineNode* pNode, VZ_SimpleLineNode* x, VZ_SimpleLineNode* y)
{
    if (!pNode || !x) return;
    CrossingStore& xStore = Store();
    if (pList != xStore.pIndexedHead) {
        // Not the list last added to: its nodes are indexed afresh.
        xStore.xNodes.clear();
        for (const VZ_RingCrossing* p = pList; p; p = p->next) xStore.xNodes.insert(p->node);
        xStore.pIndexedHead = pList;
    }
    if (xStore.xNodes.count(pNode) != 0) return;
    VZ_RingCrossing* pRecord = NewRecord();
    if (!pRecord) return;
    xStore.xNodes.insert(pNode);
    xStore.pIndexedHead = pRecord;
    pRecord->node = pNode;
    pRecord->coincident = y ? nullptr : x;
    pRecord->from = y ? x : nullptr;
    pRecord->to = y;
    pRecord->next = pList;
    pList = pRecord;
}

void ReleaseCrossings(VZ_RingCrossing*& pList)
{
    while (pList) {
        VZ_RingCrossing* pNext = pList->next;
        if (!pList->pooled) delete pList;
        pList = pNext;
    }
    Store().iUsed = 0;
    Store().xNodes.clear();
    Store().pIndexedHead = nullptr;
}

int CrossingStoreUsed()
{
    return Store().iUsed;
}
}  // namespace VZR
