// The editor's whole-course operations: the terrain made again over the course, and Scale All.
#include "course/VZ_Course2.h"

#include "course/VZ_GrassSectionIO.h"
#include "course/VZ_Hole.h"
#include "features/VZ_Line.h"
#include "features/VZ_PlacedEntity.h"
#include "features/VZ_WaterMarker.h"
#include "foundation/VZ_EntityRegistry.h"
#include "terrain/VZ_HeightLayer.h"
#include "terrain/VZ_QTNode.h"

namespace VZR {
namespace {
void ScalePaths(VZ_FlyByList& xList, float f)
{
    for (auto& pxPath : xList) {
        pxPath->m_vLookAt = pxPath->m_vLookAt * f;
        for (VZ_FlyByKey& xKey : pxPath->m_xKeys) xKey.vPosition = xKey.vPosition * f;
    }
}
}  // namespace

bool VZ_Course2::ReplaceTerrain(bool bKeepHeights)
{
    VZ_QTNode* pxOld = GetTerrain();
    if (!pxOld) return false;
    UpdateWorldBounds();
    VZ_QTNode* pxNew = VZ_QTNode::NewNode();
    if (!pxNew) return false;
    if (!pxNew->InitialiseRoot(*this)) {
        VZ_QTNode::FreeNode(pxNew);
        return false;
    }
    if (bKeepHeights) VZ_QTNode::CopyFrom(pxNew, pxOld);
    // The height layer lets go of the old tree's vertices before the tree goes.
    VZ_HeightLayer* pxLayer = VZ_HeightLayer::GetGlobal();
    if (pxLayer && pxLayer->GetTerrain() == pxOld) {
        VZ_AABB xBox;
        if (VZ_Line* pxBoundary = GetBoundary()) pxBoundary->GetPointBounds(xBox);
        pxLayer->SetTerrain(pxNew, xBox);
        pxLayer->Reset();
    }
    SetTerrain(pxNew);
    // Only the editor's height mode gives the layer its terrain texture: its view follows.
    if (pxLayer && pxLayer->GetTerrain() == pxNew && pxLayer->GetMegaTexture()) pxLayer->ReapplyEdit();
    // The grass grid stood on the old ground.
    if (VZ_GrassSectionIO* pxGrass = TGlobal<VZ_GrassSectionIO>::Get()) pxGrass->Release();
    return true;
}

bool VZ_Course2::RebuildTerrain()
{
    return ReplaceTerrain(true);
}

bool VZ_Course2::TerrainCoversLines() const
{
    const VZ_QTNode* pxTerrain = GetTerrain();
    if (!pxTerrain) return false;
    VZ_AABB xGround;
    pxTerrain->GetBounds(xGround);
    for (const VZ_Line* pxLine : m_xLines) {
        VZ_AABB xLine;
        pxLine->GetPointBounds(xLine);
        if (xLine.IsEmptyX()) continue;
        if (xLine.m_vMin.x < xGround.m_vMin.x || xLine.m_vMin.z < xGround.m_vMin.z ||
            xLine.m_vMax.x > xGround.m_vMax.x || xLine.m_vMax.z > xGround.m_vMax.z)
            return false;
    }
    return true;
}

void VZ_Course2::ScaleCourse(float fFactor)
{
    const VZ_Vector3 vOrigin(0.0f, 0.0f, 0.0f);
    for (VZ_Line* pxLine : m_xLines) {
        pxLine->ScaleAbout(fFactor, vOrigin);
        pxLine->Rebuild(1);
    }
    std::vector<VZ_WaterMarker*> xWater;
    for (VZ_Entity* pxEntity : std::vector<VZ_Entity*>(m_xRegistry.GetEntities())) {
        const INT iType = pxEntity->GetType();
        // Lines and their control points moved with their lines above.
        if (VZ_Line::IsLineType(iType) || iType == VZ_ENTITY_TYPE_LINE_CONTROL_POINT) continue;
        if (iType == VZ_ENTITY_TYPE_WATER_MARKER) {
            if (auto* pxWater = dynamic_cast<VZ_WaterMarker*>(pxEntity)) xWater.push_back(pxWater);
            continue;
        }
        pxEntity->SetPosition(pxEntity->GetPosition() * fFactor);
        if (iType == VZ_ENTITY_TYPE_PLACED) {
            auto* pxPlaced = static_cast<VZ_PlacedEntity*>(pxEntity);
            pxPlaced->SetScale(pxPlaced->GetScale() * fFactor);
            pxPlaced->SetHeightOffset(pxPlaced->GetHeightOffset() * fFactor);
        }
    }
    // The holes' own places go with the ground they stand on.
    for (auto& pxHole : m_xHoles) {
        for (PinRecord& xPin : pxHole->m_xPins) xPin.vPosition = xPin.vPosition * fFactor;
        for (ShotMarkerRecord& xMarker : pxHole->m_xShotMarkers) xMarker.vPosition = xMarker.vPosition * fFactor;
        ScalePaths(pxHole->m_xFlyBys, fFactor);
    }
    ScalePaths(m_xFlyBys, fFactor);
    // A flat terrain over the new extent: the old heights do not carry over.
    ReplaceTerrain(false);
    for (VZ_WaterMarker* pxWater : xWater) delete pxWater;
}
}  // namespace VZR
