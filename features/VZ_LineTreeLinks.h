// The links of a line tree: an entity quadtree that holds only course lines (the surface
// lookup under the ball, the golfer and the grass). Its lookups ask nothing but the lines' area
// test; the object questions of the links never arise there and get neutral answers. Stateless;
// one instance serves any number of line trees. Main thread only.
#pragma once

#include "features/VZ_Line.h"
#include "foundation/VZ_EntityQuadTreeLinks.h"

namespace VZR {
class VZ_LineTreeLinks final : public VZ_EntityQuadTreeLinks {
public:
    bool LineContainsPoint(VZ_Entity* pxLine, float x, float z) const override
    {
        return VZ_Line::ContainsPointOf(pxLine, x, z);
    }
    int GetPlacedKind(VZ_Entity*) const override { return 0; }
    void AddTreeToList(VZ_Entity*, int) const override {}
    int GetTreeExclusion(VZ_Entity*) const override { return 0; }
    VZ_Vector3 GetModelPosition(VZ_Entity* pxEntity) const override { return pxEntity->GetPosition(); }
    VZ_QTNode* GetTerrainChild(VZ_QTNode*, int) const override { return nullptr; }
    void GetTerrainHeightRange(VZ_QTNode*, float* pfMin, float* pfMax) const override { *pfMin = *pfMax = 0.0f; }
};
}  // namespace VZR
