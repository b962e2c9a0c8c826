// Test helpers of the grass (test binaries only): square grass areas as course lines, a line
// tree over a terrain, and a course file's sections.
#pragma once

#include <memory>
#include <vector>

#include "course/VZ_Course2.h"
#include "features/VZ_Line.h"
#include "features/VZ_LineTreeLinks.h"
#include "foundation/VZ_AABB.h"
#include "foundation/VZ_EntityQuadTree.h"
#include "terrain/VZ_QTNode.h"

namespace VZR::GrassTest {

struct GrassSettings {
    float fMinLength = 0.3f, fMaxLength = 0.5f, fMinDensity = 0.6f, fMaxDensity = 1.0f;
    DWORD adwColours[3] = {0x506f4d, 0x81a037, 0x5f9739};
    INT iEnabled = 1;
};

// A closed, filled, square line with the grass settings (not drawn).
inline VZ_Line* MakeArea(VZ_EntityRegistry* pxRegistry, float x0, float z0, float x1, float z1,
                         const GrassSettings& xGrass = {})
{
    auto* pxLine = new VZ_Line(pxRegistry, 1, 1);
    pxLine->m_iDrawable = 0;
    pxLine->m_iRole = 0;
    pxLine->AddPoint(VZ_Vector3(x0, 0.0f, z0));
    pxLine->AddPoint(VZ_Vector3(x1, 0.0f, z0));
    pxLine->AddPoint(VZ_Vector3(x1, 0.0f, z1));
    pxLine->AddPoint(VZ_Vector3(x0, 0.0f, z1));
    pxLine->Rebuild(0);
    pxLine->m_iGrassEnabled = xGrass.iEnabled;
    pxLine->m_fGrassMinHeight = xGrass.fMinLength;
    pxLine->m_fGrassMaxHeight = xGrass.fMaxLength;
    pxLine->m_fGrassMinDensity = xGrass.fMinDensity;
    pxLine->m_fGrassMaxDensity = xGrass.fMaxDensity;
    pxLine->m_dwGrassColour = xGrass.adwColours[0];
    pxLine->m_dwGrassColour1 = xGrass.adwColours[1];
    pxLine->m_dwGrassColour2 = xGrass.adwColours[2];
    return pxLine;
}

// A line tree over the terrain's square holding the lines, with 32-unit leaves.
class LineTree {
public:
    LineTree(VZ_QTNode* pxTerrain, const std::vector<VZ_Line*>& xLines)
    {
        VZ_AABB xBox;
        pxTerrain->GetBounds(xBox);
        m_pxRoot = AllocSpatialNode();
        m_pxRoot->SetSquare(xBox.m_vMin.x, xBox.m_vMin.z, xBox.m_vMax.x, xBox.m_vMax.z);
        m_pxRoot->SetLinks(&m_xLinks);
        for (VZ_Line* pxLine : xLines) m_pxRoot->AddMain(pxLine);
        m_pxRoot->Subdivide(32.0f);
    }
    ~LineTree() { FreeSpatialNode(m_pxRoot); }
    LineTree(const LineTree&) = delete;
    LineTree& operator=(const LineTree&) = delete;
    VZ_EntityQuadTree* Get() const { return m_pxRoot; }

private:
    VZ_LineTreeLinks m_xLinks;
    VZ_EntityQuadTree* m_pxRoot = nullptr;
};

}  // namespace VZR::GrassTest
