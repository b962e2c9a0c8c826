// The bounded output of the drawing entities' geometry: an array of course-space points filled
// from the front. Emitters append through Append and stop early once IsFull; nothing is ever
// written past the capacity, whatever a drawing's counts claim.
//
// Owner: whoever builds a layer's geometry. Not thread-safe.
#pragma once

#include <cstddef>
#include <vector>

#include "foundation/VZ_Vector3.h"

namespace VZR {

// The most points one layer's geometry may hold; every count of a drawing saturates here.
inline constexpr size_t kMaxDXFPoints = size_t(1) << 22;

// a + b, at most kMaxDXFPoints.
inline size_t AddDXFCounts(size_t a, size_t b)
{
    return (a >= kMaxDXFPoints || b >= kMaxDXFPoints - a) ? kMaxDXFPoints : a + b;
}

class VZ_DXF_PointBuffer {
public:
    explicit VZ_DXF_PointBuffer(size_t capacity) : m_uCapacity(capacity) { m_xPoints.reserve(capacity); }

    // False (the point dropped) once the buffer is full.
    bool Append(const VZ_Vector3& point)
    {
        if (m_xPoints.size() >= m_uCapacity) return false;
        m_xPoints.push_back(point);
        return true;
    }
    bool IsFull() const { return m_xPoints.size() >= m_uCapacity; }
    size_t GetCount() const { return m_xPoints.size(); }  // the counter: points appended so far
    size_t GetCapacity() const { return m_uCapacity; }
    const std::vector<VZ_Vector3>& GetPoints() const { return m_xPoints; }
    std::vector<VZ_Vector3> TakePoints() { return std::move(m_xPoints); }

private:
    std::vector<VZ_Vector3> m_xPoints;
    size_t m_uCapacity;
};

}  // namespace VZR
