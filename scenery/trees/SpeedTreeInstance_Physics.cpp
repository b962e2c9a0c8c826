// A course tree in the physics world: its trunk as a static triangle mesh, its crown as a sphere
// the ball passes through (contacts reported, no response).
#include <algorithm>

#include "foundation/VZ_CollisionMesh.h"
#include "physics/VZ_PhysicsWorld.h"
#include "physics/VZ_RigidBody.h"
#include "physics/VZ_SphereShape.h"
#include "physics/VZ_TriMeshShape.h"
#include "platform/d3dx/VZD3DXMath.h"
#include "scenery/trees/SpeedTreeInstance.h"
#include "scenery/trees/SpeedTreeObject.h"

namespace VZR {

namespace {

// A model-space point scaled per axis, turned and moved to the tree's world position.
VZ_Vector3 Place(const float* p, const float scale[3], const D3DXMATRIX& rotation, const float world[3])
{
    // Scale comes before rotation because it acts along the model's own axes; UpdateBounds uses
    // the same order, which keeps bodies and bounds aligned.
    const D3DXVECTOR3 scaled(p[0] * scale[0], p[1] * scale[1], p[2] * scale[2]);
    D3DXVECTOR3 turned;
    D3DXVec3TransformCoord(&turned, &scaled, &rotation);
    return VZ_Vector3(turned.x + world[0], turned.y + world[1], turned.z + world[2]);
}

}  // namespace

// Placement is baked in when a body is made, and existing bodies are skipped, so a tree that has
// moved needs RemoveFromPhysics before this call.
void SpeedTreeInstance::AddToPhysics(VZ_PhysicsWorld* pxWorld)
{
    if (!pxWorld || !m_pxModel) return;
    UpdateWorldMatrix();
    const float scale[3] = {m_vScale.x, m_vScale.y, m_vScale.z};
    const std::vector<float>& corners = m_pxModel->m_vCollisionTriangles;
    if (corners.size() >= 9 && !m_pxRigidBody) {
        auto mesh = std::make_unique<VZ_CollisionMesh>(int(corners.size() / 9), pxWorld->GetScale());
        // Nine floats make a triangle; an incomplete tail is ignored, so 20 floats give two
        // triangles.
        for (size_t i = 0; i + 9 <= corners.size(); i += 9) {
            VZ_CollisionTriangle t;
            for (int c = 0; c < 3; ++c)
                t.m_avCorner[c] = Place(&corners[i + size_t(c) * 3], scale, m_xRotation, m_afWorldPosition);
            mesh->AddTri(t);
        }
        auto body = std::make_unique<VZ_RigidBody>(nullptr, "SpeedTree");
        body->SetOwner(this);
        // The shape is given a plain pointer to the mesh, so the mesh must outlive the body;
        // m_pxCollisionMesh keeps it.
        body->SetShape(new VZ_TriMeshShape(mesh.get()));
        body->SetMass(0.0f, 0);
        pxWorld->AddBody(body.get());
        m_pxCollisionMesh = std::move(mesh);
        m_pxRigidBody = std::move(body);
    }
    if (m_pxModel->m_fLeafRadius > 0.0f && !m_pxLeafBody) {
        // A sphere cannot stretch per axis, so the smallest scale is used: scales 1, 2 and 1.5
        // leave the radius unenlarged.
        const float smallest = std::min({scale[0], scale[1], scale[2]});
        auto body = std::make_unique<VZ_RigidBody>(nullptr, "SpeedTree Leaf");
        body->SetOwner(this);
        body->SetShape(new VZ_SphereShape(pxWorld->GetScale() * m_pxModel->m_fLeafRadius * smallest));
        body->SetMass(0.0f, 0);
        body->SetBodyFlags(VZ_BODY_NO_RESPONSE);
        pxWorld->AddBody(body.get());
        body->SetPosition(Place(m_pxModel->m_afLeafCentre, scale, m_xRotation, m_afWorldPosition));
        m_pxLeafBody = std::move(body);
    }
}

void SpeedTreeInstance::RemoveFromPhysics(VZ_PhysicsWorld* pxWorld)
{
    for (std::unique_ptr<VZ_RigidBody>* body : {&m_pxRigidBody, &m_pxLeafBody}) {
        // Taken out of the world before it is freed, or the world would keep a dangling pointer.
        if (*body && pxWorld) pxWorld->RemoveBody(body->get());
        body->reset();
    }
    // Released after the bodies, since the trunk's shape refers to it. With all three empty,
    // AddToPhysics can build them again.
    m_pxCollisionMesh.reset();
}

}  // namespace VZR
