// The thirteen collision handlers of one physics world and its table of 49 entries, indexed by
// the type of the first body's shape * 7 + the type of the second's. The table is symmetric:
// both orders of a pair reach the same handler; a null entry means the pair never touches
// (static shapes never meet each other, the box meets only sphere and plane, the capsule meets
// everything but the box).
//
// Owner: its physics world (built with it). Main thread only.
#pragma once

#include "physics/VZ_BoxPlaneCollisionHandler.h"
#include "physics/VZ_CapsuleCapsuleCollisionHandler.h"
#include "physics/VZ_CapsulePlaneCollisionHandler.h"
#include "physics/VZ_CapsuleQuadTreeCollisionHandler.h"
#include "physics/VZ_CapsuleSphereCollisionHandler.h"
#include "physics/VZ_CapsuleTriMeshCollisionHandler.h"
#include "physics/VZ_CapsuleTriangleCollisionHandler.h"
#include "physics/VZ_CollisionShape.h"
#include "physics/VZ_SphereBoxCollisionHandler.h"
#include "physics/VZ_SpherePlaneCollisionHandler.h"
#include "physics/VZ_SphereQuadTreeCollisionHandler.h"
#include "physics/VZ_SphereSphereCollisionHandler.h"
#include "physics/VZ_SphereTriMeshCollisionHandler.h"
#include "physics/VZ_SphereTriangleCollisionHandler.h"

namespace VZR {
class VZ_CollisionHandlerSet {
public:
    static constexpr int kTableSize = VZ_SHAPE_TYPE_COUNT * VZ_SHAPE_TYPE_COUNT;

    // Every entry null, then the 24 entries of the pairs that touch.
    VZ_CollisionHandlerSet();
    VZ_CollisionHandlerSet(const VZ_CollisionHandlerSet&) = delete;
    VZ_CollisionHandlerSet& operator=(const VZ_CollisionHandlerSet&) = delete;

    // The handler of a pair of shape types, or null.
    VZ_CollisionHandler* Get(int iFirstType, int iSecondType) const
    {
        return m_apxTable[iFirstType * VZ_SHAPE_TYPE_COUNT + iSecondType];
    }

private:
    void Set(int iTypeA, int iTypeB, VZ_CollisionHandler* pxHandler);

    VZ_SphereTriangleCollisionHandler m_xSphereTriangle;
    VZ_SphereTriMeshCollisionHandler m_xSphereTriMesh;
    VZ_SphereQuadTreeCollisionHandler m_xSphereQuadTree;
    VZ_SphereSphereCollisionHandler m_xSphereSphere;
    VZ_SpherePlaneCollisionHandler m_xSpherePlane;
    VZ_SphereBoxCollisionHandler m_xSphereBox;
    VZ_CapsuleTriangleCollisionHandler m_xCapsuleTriangle;
    VZ_CapsuleTriMeshCollisionHandler m_xCapsuleTriMesh;
    VZ_CapsuleQuadTreeCollisionHandler m_xCapsuleQuadTree;
    VZ_CapsuleSphereCollisionHandler m_xCapsuleSphere;
    VZ_CapsuleCapsuleCollisionHandler m_xCapsuleCapsule;
    VZ_CapsulePlaneCollisionHandler m_xCapsulePlane;
    VZ_BoxPlaneCollisionHandler m_xBoxPlane;
    VZ_CollisionHandler* m_apxTable[kTableSize];
};
}  // namespace VZR
