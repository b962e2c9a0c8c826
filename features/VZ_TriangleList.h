// Plain list of three-position triangles (metres), drawn from one program-wide pool of records
// in blocks of 16384. Filled by the exact rings' triangulation, the water markers and the cup
// fill, and read back by following next links from the first triangle (newest first).
//
// Owner: the caller; the list owns its records until Release (or its destruction) gives them
// back to the pool. Main thread only: the pool has no lock.
#pragma once

#include "VZTypes.h"
#include "foundation/VZ_ObjectPool.h"
#include "foundation/VZ_Vector3.h"

namespace VZR {
struct VZ_TriangleRecord {
    VZ_Vector3 corners[3];
    VZ_TriangleRecord* next;  // next triangle of its list (older)
    VZ_PoolLinks<VZ_TriangleRecord> m_xPoolLinks;
};

// The program-wide triangle record pool.
VZ_ObjectPool<VZ_TriangleRecord>& TriangleRecordPool();

class VZ_TriangleList {
public:
    VZ_TriangleList() = default;
    VZ_TriangleList(const VZ_TriangleList&) = delete;
    VZ_TriangleList& operator=(const VZ_TriangleList&) = delete;
    ~VZ_TriangleList() { Release(); }

    // Copies the corners into a new record at the front of the list. Nothing (null) when two
    // corners are equal in all three components, or when no record can be had.
    VZ_TriangleRecord* AddTriangle(const VZ_Vector3& c0, const VZ_Vector3& c1, const VZ_Vector3& c2);
    // Gives every record back to the pool; the list becomes empty.
    void Release();

    VZ_TriangleRecord* GetFirst() const { return m_pxFirst; }
    UINT GetCount() const { return m_uCount; }

private:
    VZ_TriangleRecord* m_pxFirst = nullptr;
    UINT m_uCount = 0;
};
}  // namespace VZR
