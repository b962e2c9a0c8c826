// What the entity quadtree needs to know about the objects of the layers above the foundation:
// the course lines' point-in-area test, the kind of a placed entity, the tree instances' lists
// of the tree engine, the moving entities' model positions, and the terrain quadtree that the
// entity tree follows.
//
// The foundation cannot name those classes (VZ_Line, VZ_PlacedEntity, SpeedTreeInstance,
// VZ_MovingEntity, VZ_QTNode); whoever builds a tree (the play layer, the grass) gives its root
// an implementation that knows them, and the tree hands it on to every node it splits off. The
// tree only passes entities of the kinds named below to each operation. Borrowed by the tree:
// it must outlive the tree. Main thread only.
#pragma once

#include "foundation/VZ_Vector3.h"

namespace VZR {
class VZ_Entity;
class VZ_QTNode;

class VZ_EntityQuadTreeLinks {
public:
    virtual ~VZ_EntityQuadTreeLinks() = default;

    // VZ_Line::ContainsPoint of a line filed in the line tree: true when (x, z) lies inside its
    // closed area.
    virtual bool LineContainsPoint(VZ_Entity* pxLine, float x, float z) const = 0;
    // The placed kind of an entity of type 13 (VZ_PlacedEntity): 1 a tree instance, 10 and 11
    // grass.
    virtual int GetPlacedKind(VZ_Entity* pxPlaced) const = 0;
    // SpeedTreeInstance::AddToList on a tree instance (placed kind 1) or a grass tree (kind 11).
    virtual void AddTreeToList(VZ_Entity* pxTree, int iList) const = 0;
    // The exclusion word of a tree instance (placed kind 1).
    virtual int GetTreeExclusion(VZ_Entity* pxTree) const = 0;
    // VZ_MovingEntity::GetModelPosition of a moving entity (type 15).
    virtual VZ_Vector3 GetModelPosition(VZ_Entity* pxMoving) const = 0;
    // Child i (0 to 3, in the entity tree's quadrant order) of a terrain node, or null.
    virtual VZ_QTNode* GetTerrainChild(VZ_QTNode* pxNode, int i) const = 0;
    // The lowest and highest ground height under a terrain node, metres.
    virtual void GetTerrainHeightRange(VZ_QTNode* pxNode, float* pfMin, float* pfMax) const = 0;
};
}  // namespace VZR
