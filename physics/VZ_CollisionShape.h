// The collision shape a rigid body carries: it tells the world which pairwise handler applies
// (its type code), the inverse inertia tensor for a mass, and the axis-aligned box it occupies
// at a placement. Abstract; the shapes the game uses are the sphere (ball, walker, foliage,
// probes), the capsule (tee peg), the triangle mesh (objects, trees, water markers, cup) and the
// terrain quadtree (the terrain body). Triangles are temporaries of the mesh handlers; plane
// and box shapes exist only so that their handlers can be exercised.
//
// Owner: the rigid body it was given to (VZ_RigidBody::SetShape). Units: world units (metres
// times the world scale). A placement is a position and a row-major rotation matrix used with
// row vectors: a local point p lies at p * R + position. Main thread only.
#pragma once

#include "VZTypes.h"
#include "foundation/VZ_Matrix.h"
#include "foundation/VZ_Vector3.h"

namespace VZR {
// Type codes; they index the handler table (first * 7 + second).
enum CollisionShapeType : INT {
    VZ_SHAPE_PLANE = 0,
    VZ_SHAPE_TRIMESH = 1,
    VZ_SHAPE_QUADTREE = 2,
    VZ_SHAPE_SPHERE = 3,
    VZ_SHAPE_BOX = 4,
    VZ_SHAPE_TRIANGLE = 5,
    VZ_SHAPE_CAPSULE = 6,
    VZ_SHAPE_NONE = 7,  // written by the base constructor; no finished shape keeps it
    VZ_SHAPE_TYPE_COUNT = 7,
};

class VZ_CollisionShape {
public:
    VZ_CollisionShape() = default;
    VZ_CollisionShape(const VZ_CollisionShape&) = delete;
    VZ_CollisionShape& operator=(const VZ_CollisionShape&) = delete;
    virtual ~VZ_CollisionShape() = default;

    // The whole 4 x 4 matrix: zeros off the diagonal, 1 in the fourth diagonal element, the
    // three inverse principal moments for the mass in the first three.
    virtual void GetInverseInertia(float fMass, VZ_Matrix& xOut) const = 0;
    // The axis-aligned box of the shape at the placement.
    virtual void GetWorldBounds(const VZ_Vector3& vPosition, const VZ_Matrix& xOrientation, VZ_Vector3& vMin,
                                VZ_Vector3& vMax) const = 0;

    INT GetType() const { return m_iType; }
    const VZ_Vector3& GetLocalMin() const { return m_vLocalMin; }
    const VZ_Vector3& GetLocalMax() const { return m_vLocalMax; }

protected:
    // The diagonal inverse-inertia matrix with the three given moments.
    static void DiagonalInverseInertia(float fX, float fY, float fZ, VZ_Matrix& xOut);

    INT m_iType = VZ_SHAPE_NONE;
    VZ_Vector3 m_vLocalMin{0.0f, 0.0f, 0.0f};  // the shape's box in its own frame (not kept by the capsule)
    VZ_Vector3 m_vLocalMax{0.0f, 0.0f, 0.0f};
};
}  // namespace VZR
