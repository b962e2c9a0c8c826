// Where the terrain quadtree shape finds the collision patches that the course keeps for the
// terrain nodes around the cups (the ground cut open for the hole): VZ_BaseWorld's
// FindCollisionPatch. The course implements it; the shape only asks, and only for nodes that
// carry the has-cup-patch flag. Borrowed by the shape; main thread only.
#pragma once

namespace VZR {
class VZ_CollisionMesh;
class VZ_QTNode;

class VZ_CollisionPatchSource {
public:
    virtual ~VZ_CollisionPatchSource() = default;
    // The collision mesh of the node's patch (corners in metres), or null.
    virtual const VZ_CollisionMesh* FindCollisionPatch(const VZ_QTNode* pxNode) const = 0;
};
}  // namespace VZR
