// Continuous collision of a fast sphere: for a straight move of a sphere, the earliest time at
// which it touches a triangle of one static body (a triangle mesh, the terrain quadtree or a
// single triangle; other shapes never report a hit). The physics world keeps one and reuses it
// for every sweep (VZ_PhysicsWorld::SweepTest), which decides when to sweep and what to do with
// the hit.
//
// Times are fractions of the move: 0 at the start, 1 at the end. Units: world units.
// Main thread only; one move at a time.
#pragma once

#include "foundation/VZ_Vector3.h"
#include "physics/VZ_SweptHit.h"

namespace VZR {
class VZ_CollisionShape;
class VZ_RigidBody;

class VZ_SweptSphereTest {
public:
    // Stores the move; the maximum fraction is 1 + (radius / 2) / |end - start|, so a plane
    // crossing up to half a radius past the end still counts. |end - start| must not be 0.
    void SetMove(const VZ_Vector3& vStart, const VZ_Vector3& vEnd, float fRadius, float fMinFraction,
                 float fRadiusFraction);

    // True when the move touches the body; xHit then holds the earliest touch found. For a mesh
    // or the terrain the fraction is set to 1 first and a hit must come before it.
    bool TestBody(VZ_RigidBody* pxBody, VZ_SweptHit& xHit);

    float GetMinFraction() const { return m_fMinFraction; }
    float GetRadiusFraction() const { return m_fRadiusFraction; }
    float GetMaxFraction() const { return m_fMaxFraction; }

private:
    enum Variant {
        VARIANT_MESH,
        VARIANT_QUADTREE,
    };

    bool TestTriangles(VZ_RigidBody* pxBody, VZ_SweptHit& xHit, Variant eVariant);
    bool TestSingleTriangle(VZ_RigidBody* pxBody, VZ_SweptHit& xHit);
    void TriangleStep(const VZ_Vector3& t0, const VZ_Vector3& t1, const VZ_Vector3& t2);
    static void MeshCallback(int iTriangle, void* pUser);
    static void QuadTreeCallback(const VZ_Vector3& t0, const VZ_Vector3& t1, const VZ_Vector3& t2, void* pUser);

    VZ_Vector3 m_vStart{0.0f, 0.0f, 0.0f};
    VZ_Vector3 m_vEnd{0.0f, 0.0f, 0.0f};
    float m_fRadius = 0.0f;
    float m_fMinFraction = 0.0f;     // a hit must come strictly after it
    float m_fRadiusFraction = 0.0f;  // radius / move length; kept for the caller
    float m_fMaxFraction = 0.0f;
    float m_fLength = 0.0f;  // the move's length in the world

    // The body under test.
    VZ_Vector3 m_vLocalStart{0.0f, 0.0f, 0.0f};
    VZ_Vector3 m_vLocalEnd{0.0f, 0.0f, 0.0f};
    VZ_RigidBody* m_pxBody = nullptr;
    const VZ_CollisionShape* m_pxShape = nullptr;
    VZ_SweptHit* m_pxResult = nullptr;
    Variant m_eVariant = VARIANT_MESH;
};
}  // namespace VZR
