// VZ_WaterLine: the closed, filled spline that outlines a body of water. The terrain's mesh
// builder hands the terrain triangles inside it to the water manager, and the terrain's physics
// treats contacts inside it specially. It is a VZ_Hybrid with a colour of its own, drawn filled
// in that colour in the editor, saved in its own small record WTRL (shape and colour only: its
// template, texture and grass settings are not kept). Role 0, entity type 20.
//
// Owner: as VZ_Line. Main thread only.
#pragma once

#include "features/VZ_Hybrid.h"

namespace VZR {
class VZ_WaterLine : public VZ_Hybrid {
public:
    // The spline from a source shape and a creation record, then role 0 and type 20.
    VZ_WaterLine(VZ_EntityRegistry* pxRegistry, const VZ_Line& xSource, const VZ_HybridParams& xParams);
    ~VZ_WaterLine() override = default;

    // Reads a WTRL record and its control points; null on a bad header, a count that does not
    // fit before dwEnd (absolute stream position; 0 means the end of the file) or points cut
    // short. Not rebuilt.
    static VZ_WaterLine* Load(VZ_FileStream* pxStream, VZ_EntityRegistry* pxRegistry, DWORD dwEnd = 0);

    const WCHAR* GetDescription() override;
    // Filled in the water colour, blended; the caller's colour is ignored.
    void RenderArea(DWORD dwFlags, DWORD dwColour) override;
    INT Save(VZ_FileStream* pxStream) override;

    DWORD m_dwWaterColour = 0xff000309;

protected:
    explicit VZ_WaterLine(VZ_EntityRegistry* pxRegistry);
};
}  // namespace VZR
