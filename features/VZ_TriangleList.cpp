/*
 * Keeps a counted, singly linked list of triangle records on loan from a shared pool, taking one
 * for each triangle added and handing them all back on release.
 */
#include "features/VZ_TriangleList.h"

namespace VZR {
VZ_ObjectPool<VZ_TriangleRecord>& TriangleRecordPool()
{
    static VZ_ObjectPool<VZ_TriangleRecord> s_xPool(16384);
    return s_xPool;
}

VZ_TriangleRecord* VZ_TriangleList::AddTriangle(const VZ_Vector3& c0, const VZ_Vector3& c1, const VZ_Vector3& c2)
{
    // Catches repeated corners only; three different points on one straight line still get a
    // record.
    if (VZ_Vector3::Equals(c1, c0) || VZ_Vector3::Equals(c1, c2) || VZ_Vector3::Equals(c2, c0)) return nullptr;
    VZ_TriangleRecord* pRecord = TriangleRecordPool().TakeCleared();
    if (!pRecord) return nullptr;
    pRecord->corners[0] = c0;
    pRecord->corners[1] = c1;
    pRecord->corners[2] = c2;
    pRecord->next = m_pxFirst;
    m_pxFirst = pRecord;
    ++m_uCount;
    return pRecord;
}

void VZ_TriangleList::Release()
{
    VZ_ObjectPool<VZ_TriangleRecord>& xPool = TriangleRecordPool();
    while (m_pxFirst) {
        // The link is read before Give, because the record is the pool's again afterwards.
        VZ_TriangleRecord* pNext = m_pxFirst->next;
        xPool.Give(m_pxFirst);
        m_pxFirst = pNext;
    }
    m_uCount = 0;
}
}  // namespace VZR
