// The world's play-time state: the ground cut open round the cups, and the moving entities.
#include <unordered_map>
#include <vector>

#include "course/VZ_BaseWorld.h"
#include "features/VZ_MovingEntity.h"
#include "features/VZ_PlacedEntity.h"
#include "features/VZ_PlacedPS.h"
#include "features/VZ_TriangleList.h"
#include "foundation/VZ_CollisionMesh.h"
#include "terrain/VZ_QTNode.h"
#include "terrain/VZ_RenderQTNode.h"

namespace VZR {
void VZ_BaseWorld::AddCollisionPatch(VZ_QTNode* pxNode, const VZ_TriangleList& xTriangles)
{
    if (!pxNode) return;
    CollisionPatch xPatch;
    xPatch.pxNode = pxNode;
    xPatch.apxMeshes[0] = std::make_unique<VZ_CollisionMesh>(0, 1.0f);
    xPatch.apxMeshes[1] = std::make_unique<VZ_CollisionMesh>(0, 1.0f);
    const VZ_QTNode* pxTerrain = GetTerrain();
    for (const VZ_TriangleRecord* t = xTriangles.GetFirst(); t; t = t->next) {
        VZ_CollisionTriangle xTriangle;
        for (int i = 0; i < 3; ++i) {
            VZ_Vector3 v = t->corners[i];
            v.y = pxTerrain ? pxTerrain->GetHeight(v.x, v.z) : 0.0f;
            xTriangle.m_avCorner[i] = v;
        }
        xPatch.apxMeshes[0]->AddTri(xTriangle);
        xPatch.apxMeshes[1]->AddTri(xTriangle);
    }
    m_xPatches.insert(m_xPatches.begin(), std::move(xPatch));
}

const VZ_CollisionMesh* VZ_BaseWorld::FindCollisionPatch(const VZ_QTNode* pxNode) const
{
    for (const CollisionPatch& xPatch : m_xPatches)
        if (xPatch.pxNode == pxNode) return xPatch.apxMeshes[1].get();
    return nullptr;
}

void VZ_BaseWorld::DrawBatches(const VZ_QTNode* pxNode, const VZ_AABB& xTerrainSquare,
                               VZ_TerrainVertexSink& xSink) const
{
    const float fWidth = xTerrainSquare.m_vMax.x - xTerrainSquare.m_vMin.x;
    const float fDepth = xTerrainSquare.m_vMax.z - xTerrainSquare.m_vMin.z;
    if (!(fWidth > 0.0f) || !(fDepth > 0.0f)) return;
    for (const CollisionPatch& xPatch : m_xPatches) {
        if (xPatch.pxNode != pxNode) continue;
        for (const VZ_CollisionTriangle& xTriangle : xPatch.apxMeshes[0]->GetTriangles()) {
            const VZ_Vector3* v = xTriangle.m_avCorner;
            VZ_Vector3 n = CrossVector3(v[1] - v[0], v[2] - v[0]);
            const float fLength = n.Length();
            if (!(fLength > 0.0f)) continue;
            n = n * ((n.y < 0.0f ? -1.0f : 1.0f) / fLength);
            VZ_TriMeshVertex axOut[3];
            for (int i = 0; i < 3; ++i)
                axOut[i] = {v[i].x,
                            v[i].y,
                            v[i].z,
                            n.x,
                            n.y,
                            n.z,
                            (v[i].x - xTerrainSquare.m_vMin.x) / fWidth,
                            1.0f - (v[i].z - xTerrainSquare.m_vMin.z) / fDepth};
            xSink.Append(axOut, 3);
        }
        return;  // the newest patch of a node wins
    }
}

void VZ_BaseWorld::ReleaseCollisionPatches()
{
    for (CollisionPatch& xPatch : m_xPatches) xPatch.pxNode->m_wFlags &= static_cast<WORD>(~VZ_QTN_DRAPED_BATCH);
    m_xPatches.clear();
}

namespace {
void CollectNodes(const VZ_QTNode* pxNode, std::unordered_set<const VZ_QTNode*>& xOut)
{
    xOut.insert(pxNode);
    if (pxNode->HasChildren())
        for (const VZ_QTNode* pxChild : pxNode->m_apxChildren) CollectNodes(pxChild, xOut);
}

// Finds the families made since the shape was remembered: each highest node whose children are
// new goes to xTops, and every node below it maps to it in xGone. Every other node goes to xKept.
void CollectNew(VZ_QTNode* pxNode, const std::unordered_set<const VZ_QTNode*>& xOld, VZ_QTNode* pxTop,
                std::unordered_map<const VZ_QTNode*, VZ_QTNode*>& xGone, std::vector<VZ_QTNode*>& xTops,
                std::vector<VZ_QTNode*>& xKept)
{
    if (pxTop) xGone.emplace(pxNode, pxTop);
    else xKept.push_back(pxNode);
    if (!pxNode->HasChildren()) return;
    if (!pxTop && !xOld.count(pxNode->m_apxChildren[0])) {
        pxTop = pxNode;
        xTops.push_back(pxNode);
    }
    for (VZ_QTNode* pxChild : pxNode->m_apxChildren) CollectNew(pxChild, xOld, pxTop, xGone, xTops, xKept);
}

// Merges every new family back into its highest parent. A finer node may link to a coarser
// neighbour that does not link back, so merging family by family, which follows links from
// the children being freed, left such links pointing at freed nodes and then read through
// them. Here every kept node's links into a merged family move to its top first, then the
// families are freed.
void MergeNew(VZ_QTNode* pxRoot, const std::unordered_set<const VZ_QTNode*>& xOld)
{
    std::unordered_map<const VZ_QTNode*, VZ_QTNode*> xGone;
    std::vector<VZ_QTNode*> xTops, xKept;
    CollectNew(pxRoot, xOld, nullptr, xGone, xTops, xKept);
    if (xTops.empty()) return;
    for (VZ_QTNode* pxNode : xKept)
        for (VZ_QTNode*& pxNeighbour : pxNode->m_apxNeighbours)
            if (auto it = pxNeighbour ? xGone.find(pxNeighbour) : xGone.end(); it != xGone.end())
                pxNeighbour = it->second;
    for (VZ_QTNode* pxTop : xTops) {
        VZ_QTNode::FreeSubtree(pxTop);
        for (VZ_QTNode*& pxChild : pxTop->m_apxChildren) pxChild = nullptr;
    }
}
}  // namespace

void VZ_BaseWorld::RememberTerrainShape()
{
    m_xNodesBeforeCut.clear();
    VZ_QTNode* pxTerrain = GetTerrain();
    m_bTerrainRemembered = pxTerrain != nullptr;
    if (pxTerrain) CollectNodes(pxTerrain, m_xNodesBeforeCut);
}

void VZ_BaseWorld::RestoreTerrainShape()
{
    VZ_QTNode* pxTerrain = GetTerrain();
    if (m_bTerrainRemembered && pxTerrain) {
        MergeNew(pxTerrain, m_xNodesBeforeCut);
        pxTerrain->RecomputeHeights();
    }
    m_xNodesBeforeCut.clear();
    m_bTerrainRemembered = false;
}

void VZ_BaseWorld::StartMovingEntities()
{
    // Starting changes the entity's type (15 while it moves), which refiles it: take the list
    // first.
    std::vector<VZ_MovingEntity*> xMoving;
    for (INT i = 0; i < m_xRegistry.GetCount(); ++i) {
        VZ_Entity* pxEntity = m_xRegistry.GetAt(i);
        if (PlacedKindOf(pxEntity) == PLACED_MOVING_ENTITY)
            if (auto* pxMoving = dynamic_cast<VZ_MovingEntity*>(pxEntity)) xMoving.push_back(pxMoving);
    }
    for (VZ_MovingEntity* pxMoving : xMoving) pxMoving->StartMoving(1);
}

void VZ_BaseWorld::StopMovingEntities()
{
    std::vector<VZ_MovingEntity*> xPlaced, xMoving;
    for (INT i = 0; i < m_xRegistry.GetCount(); ++i) {
        VZ_Entity* pxEntity = m_xRegistry.GetAt(i);
        auto* pxEntityMoving = dynamic_cast<VZ_MovingEntity*>(pxEntity);
        if (!pxEntityMoving) continue;
        if (pxEntity->GetType() == VZ_ENTITY_TYPE_PLACED) {
            if (pxEntityMoving->GetKind() == PLACED_MOVING_ENTITY) xPlaced.push_back(pxEntityMoving);
        } else if (pxEntity->GetType() == VZ_ENTITY_TYPE_MOVING) {
            xMoving.push_back(pxEntityMoving);
        }
    }
    for (VZ_MovingEntity* pxEntity : xPlaced) pxEntity->StopMoving();
    for (VZ_MovingEntity* pxEntity : xMoving) pxEntity->StopMoving();
}

namespace {
template <class F> void ForParticleSystems(VZ_EntityRegistry& xRegistry, F fn)
{
    for (INT i = 0; i < xRegistry.GetCount(); ++i) {
        VZ_Entity* pxEntity = xRegistry.GetAt(i);
        if (PlacedKindOf(pxEntity) != PLACED_PARTICLE_SYSTEM) continue;
        if (auto* pxSystem = dynamic_cast<VZ_PlacedPS*>(pxEntity)) fn(*pxSystem);
    }
}
}  // namespace

void VZ_BaseWorld::StartParticleSystems()
{
    ForParticleSystems(m_xRegistry, [](VZ_PlacedPS& x) { x.StartEmitter(); });
}

void VZ_BaseWorld::StopParticleSystems()
{
    ForParticleSystems(m_xRegistry, [](VZ_PlacedPS& x) { x.StopEmitter(); });
}

bool VZ_BaseWorld::HasPlacedEntities() const
{
    for (INT i = 0; i < m_xRegistry.GetCount(); ++i)
        if (m_xRegistry.GetAt(i)->GetType() == VZ_ENTITY_TYPE_PLACED) return true;
    return false;
}
}  // namespace VZR
