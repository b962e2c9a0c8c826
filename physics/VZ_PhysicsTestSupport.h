// Helpers of the physics tests and benchmark: bodies of the usual kinds built in a few lines.
// Not used by the game.
#pragma once

#include <memory>
#include <vector>

#include "physics/VZ_CapsuleShape.h"
#include "foundation/VZ_CollisionMesh.h"
#include "physics/VZ_PhysicsWorld.h"
#include "physics/VZ_RigidBody.h"
#include "physics/VZ_SphereShape.h"
#include "physics/VZ_TriMeshShape.h"

namespace VZR::PhysicsTest {
inline constexpr float kScale = 100.0f;
inline constexpr float kBallRadius = 0.02135f;  // metres
inline constexpr float kBallMass = 0.04593f;    // kg

// A dynamic sphere at a position in metres, added to the world (and swept when asked).
inline std::unique_ptr<VZ_RigidBody> MakeSphere(VZ_PhysicsWorld& xWorld, const VZ_Vector3& vMetres,
                                                float fRadiusMetres = kBallRadius, float fMass = kBallMass,
                                                bool bSwept = false)
{
    auto pxBody = std::make_unique<VZ_RigidBody>(nullptr, "Sphere");
    pxBody->SetWorld(&xWorld);
    pxBody->SetShape(new VZ_SphereShape(fRadiusMetres * xWorld.GetScale()));
    pxBody->SetMass(fMass, 0);
    pxBody->SetPosition(vMetres);
    xWorld.AddBody(pxBody.get());
    if (bSwept) xWorld.AddSphereBody(pxBody.get());
    return pxBody;
}

// A static triangle-mesh body with its mesh (the mesh must outlive the body).
struct MeshBody {
    std::unique_ptr<VZ_CollisionMesh> m_pxMesh;
    std::unique_ptr<VZ_RigidBody> m_pxBody;
};

// Triangles in metres; the mesh is built at the world's scale and the body placed at the origin.
inline MeshBody MakeMeshBody(VZ_PhysicsWorld& xWorld, const std::vector<VZ_CollisionTriangle>& axTriangles,
                             bool bAdd = true)
{
    MeshBody x;
    x.m_pxMesh = std::make_unique<VZ_CollisionMesh>(static_cast<int>(axTriangles.size()), xWorld.GetScale());
    for (const VZ_CollisionTriangle& t : axTriangles) x.m_pxMesh->AddTri(t);
    x.m_pxBody = std::make_unique<VZ_RigidBody>(nullptr, "Obj3D");
    x.m_pxBody->SetWorld(&xWorld);
    x.m_pxBody->SetShape(new VZ_TriMeshShape(x.m_pxMesh.get()));
    x.m_pxBody->SetMass(0.0f, 0);
    x.m_pxBody->SetPosition(VZ_Vector3(0.0f, 0.0f, 0.0f));
    if (bAdd) xWorld.AddBody(x.m_pxBody.get());
    return x;
}

// Two triangles making the square -half..half in x and z at height y, normals up.
inline std::vector<VZ_CollisionTriangle> GroundSquare(float fHalf, float fY = 0.0f)
{
    const VZ_Vector3 a(-fHalf, fY, -fHalf), b(-fHalf, fY, fHalf), c(fHalf, fY, fHalf), d(fHalf, fY, -fHalf);
    return {VZ_CollisionTriangle{{a, b, c}}, VZ_CollisionTriangle{{a, c, d}}};
}

// A thin vertical wall across x at position x0 (metres), facing -x, from z -half..half and
// y 0..height.
inline std::vector<VZ_CollisionTriangle> WallAcrossX(float x0, float fHalf, float fHeight)
{
    const VZ_Vector3 a(x0, 0.0f, -fHalf), b(x0, fHeight, -fHalf), c(x0, fHeight, fHalf), d(x0, 0.0f, fHalf);
    return {VZ_CollisionTriangle{{a, c, b}}, VZ_CollisionTriangle{{a, d, c}}};
}

inline VZ_Matrix Identity()
{
    VZ_Matrix x;
    return VZ_Matrix::Identity(x);
}
}  // namespace VZR::PhysicsTest

#include "foundation/VZ_EntityQuadTree.h"
#include "foundation/VZ_EntityQuadTreeLinks.h"

namespace VZR::PhysicsTest {
// What an entity quadtree needs to file test entities: an area is its own box in x and z.
class TestQuadTreeLinks : public VZ_EntityQuadTreeLinks {
public:
    bool LineContainsPoint(VZ_Entity* pxLine, float x, float z) const override
    {
        return pxLine->GetOwnBounds().ContainsPoint2D(x, z);
    }
    int GetPlacedKind(VZ_Entity*) const override { return 0; }
    void AddTreeToList(VZ_Entity*, int) const override {}
    int GetTreeExclusion(VZ_Entity*) const override { return 0; }
    VZ_Vector3 GetModelPosition(VZ_Entity* pxMoving) const override { return pxMoving->GetPosition(); }
    VZ_QTNode* GetTerrainChild(VZ_QTNode*, int) const override { return nullptr; }
    void GetTerrainHeightRange(VZ_QTNode*, float* pfMin, float* pfMax) const override
    {
        *pfMin = 0.0f;
        *pfMax = 0.0f;
    }
};

// A rectangle of ground (metres) standing in for a painted area or a water line.
class TestArea : public VZ_Entity {
public:
    TestArea(float fMinX, float fMinZ, float fMaxX, float fMaxZ, INT iType)
    {
        m_xBounds = VZ_AABB(VZ_Vector3(fMinX, 0, fMinZ), VZ_Vector3(fMaxX, 0, fMaxZ));
        m_iType = iType;
    }
};

// An entity quadtree over a square (metres) holding the given entities, subdivided to 16.
struct TestIndex {
    TestIndex(float fMin, float fMax, const std::vector<VZ_Entity*>& apxEntities)
    {
        m_pxRoot = AllocSpatialNode();
        m_pxRoot->SetSquare(fMin, fMin, fMax, fMax);
        m_pxRoot->SetLinks(&m_xLinks);
        for (VZ_Entity* pxEntity : apxEntities) m_pxRoot->AddMain(pxEntity);
        m_pxRoot->Subdivide(16.0f);
        m_pxRoot->RecalculateBounds();
    }
    ~TestIndex() { FreeSpatialNode(m_pxRoot); }
    TestIndex(const TestIndex&) = delete;
    TestIndex& operator=(const TestIndex&) = delete;

    TestQuadTreeLinks m_xLinks;
    VZ_EntityQuadTree* m_pxRoot = nullptr;
};
}  // namespace VZR::PhysicsTest
