/*
 * Keeps the transform and the physics parts of a placed object, and reads the kind of an entity
 * filed as placed. The setters store a value and then refresh the bounds, while the rotation is
 * kept as angles and turned into a matrix on request.
 */
#include "features/VZ_PlacedEntity.h"

#include "foundation/VZ_CollisionMesh.h"
#include "physics/VZ_PhysicsWorld.h"
#include "physics/VZ_RigidBody.h"
#include "render/VZ_Hierarchy.h"
#include "render/VZ_Obj2D.h"

namespace VZR {
VZ_PlacedEntity::VZ_PlacedEntity(VZ_EntityRegistry* pxRegistry, const VZ_Vector3& vPosition)
    : VZ_Entity(pxRegistry, vPosition, 1.0f, 1.0f, 1.0f)
{
    SetType(VZ_ENTITY_TYPE_PLACED);
}

VZ_PlacedEntity::VZ_PlacedEntity(VZ_EntityRegistry* pxRegistry, const VZ_PlacedEntity& xOther)
    : VZ_Entity(pxRegistry, xOther.GetPosition(), 1.0f, 1.0f, 1.0f), m_iKind(xOther.m_iKind),
      m_vRotation(xOther.m_vRotation), m_vScale(xOther.m_vScale), m_fHeightOffset(xOther.m_fHeightOffset)
{
    SetType(VZ_ENTITY_TYPE_PLACED);
}

// Defined here because the header only forward-declares the owned body and mesh, and deleting them
// needs their full types.
VZ_PlacedEntity::~VZ_PlacedEntity() = default;

void VZ_PlacedEntity::RemoveFromPhysics(VZ_PhysicsWorld* pxWorld)
{
    if (m_pxRigidBody) {
        // The world must let go of the body before it is deleted.
        if (pxWorld) pxWorld->RemoveBody(m_pxRigidBody.get());
        m_pxRigidBody.reset();
    }
    m_pxCollisionMesh.reset();
}

void VZ_PlacedEntity::SetScaleXYZ(float x, float y, float z)
{
    m_vScale = VZ_Vector3(x, y, z);
    UpdateBounds();
}

void VZ_PlacedEntity::SetRotation(const VZ_Vector3& vRotation)
{
    m_vRotation = vRotation;
    UpdateBounds();
}

void VZ_PlacedEntity::SetHeightOffset(float fOffset)
{
    m_fHeightOffset = fOffset;
    UpdateBounds();
}

VZ_Matrix VZ_PlacedEntity::BuildRotation() const
{
    VZ_Matrix m;
    VZ_Matrix::RotationYawPitchRoll(m, m_vRotation.y, m_vRotation.x, m_vRotation.z);
    return m;
}

INT PlacedKindOf(const VZ_Entity* pxEntity)
{
    // The type decides first: a hierarchy not filed as placed gives -1 whatever its m_iObjectKind
    // holds.
    if (!pxEntity || pxEntity->GetType() != VZ_ENTITY_TYPE_PLACED) return -1;
    if (const auto* pxPlaced = dynamic_cast<const VZ_PlacedEntity*>(pxEntity)) return pxPlaced->GetKind();
    if (const auto* pxObj2D = dynamic_cast<const VZ_Obj2D*>(pxEntity)) return pxObj2D->GetPlacedKind();
    if (const auto* pxHierarchy = dynamic_cast<const VZ_Hierarchy*>(pxEntity)) return pxHierarchy->m_iObjectKind;
    return -1;
}
}  // namespace VZR
