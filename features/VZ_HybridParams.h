// VZ_HybridParams: the creation record with which the editor and the play presentation make a
// spline (VZ_Hybrid). A plain value; any thread.
#pragma once

#include "VZTypes.h"
#include "foundation/VZ_Vector3.h"

namespace VZR {
// Flags of VZ_HybridParams::m_dwFlags.
enum : DWORD {
    HYBRID_MAKE_CORNERS = 0x4,  // control points on a rectangle or a straight line, as corners
    HYBRID_MAKE_BAND = 0x20,    // a closed band around the source
    HYBRID_SQUARE_BAND_ENDS = 0x40,
    HYBRID_REMOVE_CONCAVE = 0x80,       // concave drawn points removed after building
    HYBRID_KEEP_INSIDE_COURSE = 0x100,  // band points kept inside the course boundary
};

struct VZ_HybridParams {
    UINT m_uControlPointCount = 0;
    VZ_Vector3 m_vCornerA{0.0f, 0.0f, 0.0f};
    VZ_Vector3 m_vCornerB{0.0f, 0.0f, 0.0f};
    INT m_iClosed = 0;
    INT m_iCanAddRemove = 0;
    INT m_iCanMove = 1;
    UINT m_uSegmentSteps = 8;
    INT m_iFilled = 0;
    DWORD m_dwFlags = 0;
    float m_fBandWidth = 0.0f;  // 0 means 2.0
    INT m_iRole = 9;
    INT m_iDropNearSamples = 1;
    INT m_iDrawable = 1;
};
}  // namespace VZR
