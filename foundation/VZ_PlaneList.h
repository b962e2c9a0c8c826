// An ordered list of planes in the caller's storage (frustum culling, shadow-caster volumes).
// A plain value; any thread.
#pragma once

#include "foundation/VZ_Plane.h"

namespace VZR {
// Capacity: the shadow volume of a frustum swept along the light needs at most 6 face planes
// and 12 silhouette edges. Append refuses planes beyond it.
class VZ_PlaneList {
public:
    static constexpr int kCapacity = 18;

    int Count() const { return m_iCount; }
    const VZ_Plane& operator[](int i) const { return m_axPlanes[i]; }
    const VZ_Plane* begin() const { return m_axPlanes; }
    const VZ_Plane* end() const { return m_axPlanes + m_iCount; }
    void Clear() { m_iCount = 0; }

    // False (the list unchanged) when full.
    bool Append(const VZ_Plane& xPlane)
    {
        if (m_iCount >= kCapacity) return false;
        m_axPlanes[m_iCount++] = xPlane;
        return true;
    }

private:
    VZ_Plane m_axPlanes[kCapacity];
    int m_iCount = 0;
};
}  // namespace VZR
