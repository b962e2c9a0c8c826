/*
 * Fills the table that turns two shape types into a handler: it is cleared first, then each pair
 * is written in both orders, so a lookup needs no sorting.
 */
#include "physics/VZ_CollisionHandlerSet.h"

namespace VZR {
VZ_CollisionHandlerSet::VZ_CollisionHandlerSet()
{
    // The table has no initialiser, so without this loop unregistered pairs would hold
    // indeterminate pointers instead of null.
    for (VZ_CollisionHandler*& pxEntry : m_apxTable) pxEntry = nullptr;
    Set(VZ_SHAPE_SPHERE, VZ_SHAPE_PLANE, &m_xSpherePlane);
    Set(VZ_SHAPE_BOX, VZ_SHAPE_PLANE, &m_xBoxPlane);
    Set(VZ_SHAPE_CAPSULE, VZ_SHAPE_PLANE, &m_xCapsulePlane);
    Set(VZ_SHAPE_SPHERE, VZ_SHAPE_TRIMESH, &m_xSphereTriMesh);
    Set(VZ_SHAPE_CAPSULE, VZ_SHAPE_TRIMESH, &m_xCapsuleTriMesh);
    Set(VZ_SHAPE_SPHERE, VZ_SHAPE_QUADTREE, &m_xSphereQuadTree);
    Set(VZ_SHAPE_CAPSULE, VZ_SHAPE_QUADTREE, &m_xCapsuleQuadTree);
    Set(VZ_SHAPE_SPHERE, VZ_SHAPE_SPHERE, &m_xSphereSphere);
    Set(VZ_SHAPE_SPHERE, VZ_SHAPE_BOX, &m_xSphereBox);
    Set(VZ_SHAPE_SPHERE, VZ_SHAPE_TRIANGLE, &m_xSphereTriangle);
    Set(VZ_SHAPE_SPHERE, VZ_SHAPE_CAPSULE, &m_xCapsuleSphere);
    Set(VZ_SHAPE_CAPSULE, VZ_SHAPE_TRIANGLE, &m_xCapsuleTriangle);
    Set(VZ_SHAPE_CAPSULE, VZ_SHAPE_CAPSULE, &m_xCapsuleCapsule);
}

void VZ_CollisionHandlerSet::Set(int iTypeA, int iTypeB, VZ_CollisionHandler* pxHandler)
{
    // Sphere (3) and plane (0) fill entries 21 and 3; equal types write one entry twice.
    m_apxTable[iTypeA * VZ_SHAPE_TYPE_COUNT + iTypeB] = pxHandler;
    m_apxTable[iTypeB * VZ_SHAPE_TYPE_COUNT + iTypeA] = pxHandler;
}
}  // namespace VZR
