// One layer of a DXF drawing: its record from the LAYER table (or one of the seven default
// layers of a drawing without tables), its display colour, its name key, and the geometry built
// for it after reading: a line list of its segments, or, for a height layer, a face mesh of its
// triangles.
//
// The line mesh holds course-space points in pairs (points 2k and 2k + 1 are segment k), all
// drawn white under the layer's colour; the overlay turns it into a vertex buffer.
//
// Owner: the drawing's layer array; the layer owns its meshes. Thread: main.
#pragma once

#include <memory>
#include <vector>

#include "VZTypes.h"
#include "editor/dxf/VZ_DXF_FaceMesh.h"
#include "foundation/VZ_Vector3.h"

namespace VZR {

class VZ_DXF_Layer {
public:
    static constexpr int kNameSize = 64;
    static constexpr int kColourCount = 143;

    // Empty fields and the next display colour of the program-wide colour sequence.
    VZ_DXF_Layer();
    ~VZ_DXF_Layer();
    VZ_DXF_Layer(const VZ_DXF_Layer&) = delete;
    VZ_DXF_Layer& operator=(const VZ_DXF_Layer&) = delete;

    char m_szName[kNameSize] = {};      // group 2
    DWORD m_dwHandle = 0;               // group 5
    int m_iFlags = 0;                   // group 70
    int m_iColourNumber = 0;            // group 62; kept, not used for drawing
    char m_szLineType[kNameSize] = {};  // group 6
    int m_iPlotFlag = 0;                // group 290
    int m_iLineWeight = 0;              // group 370
    DWORD m_dwDisplayColour = 0;        // ARGB, alpha 0xFF
    DWORD m_dwNameKey = 0;              // DXFNameKey of the name, set once the tables are read
    bool m_bHeightLayer = false;        // holds a three-cornered 3DFACE
    std::unique_ptr<VZ_DXF_FaceMesh> m_pFaceMesh;
    std::vector<VZ_Vector3> m_xLineMesh;  // segment end points in pairs; empty: no line mesh

    bool HasLineMesh() const { return !m_xLineMesh.empty(); }
    bool HasFaceMesh() const { return m_pFaceMesh != nullptr; }
};

// Entry n of the layer colour table as ARGB with alpha 0xFF; n is taken modulo the table size.
DWORD GetDXFLayerColour(int n);

}  // namespace VZR
