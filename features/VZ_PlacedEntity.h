// VZ_PlacedEntity: the base of every object placed on the course as a unit rather than painted
// (3D and grass objects, moving entities, water markers, particle systems, the play objects of
// a hole). It adds to the entity a kind code, an orientation, a per-axis scale, a height offset
// above the position, and the rigid body and collision mesh that stand for the object in the
// physics world while the course is played.
//
// Every setter of scale, rotation and height offset ends with UpdateBounds so that the box
// (and the entity's filing in the spatial quadtree) follows every change.
//
// Owner: the course's entity registry. Thread: main.
#pragma once

#include <memory>

#include "foundation/VZ_Entity.h"
#include "foundation/VZ_Matrix.h"

namespace VZR {
class VZ_Line;
class VZ_CollisionMesh;
class VZ_FileStream;
class VZ_Model;
class VZ_RigidBody;

enum PlacedObjectKind : INT {
    PLACED_OBJ3D = 0,
    PLACED_TREE = 1,
    PLACED_OBJ2D = 2,
    PLACED_CAMERA_MARKER = 3,
    PLACED_WATER_MARKER = 4,
    PLACED_PARTICLE_SYSTEM = 5,
    PLACED_MOVING_ENTITY = 6,
    PLACED_HIERARCHY = 7,
    PLACED_TEST_START = 9,
    PLACED_GRASS_OBJECT = 10,
    PLACED_GRASS_TREE = 11,
    PLACED_PIN = 999,
    PLACED_CUP = 1000,
    PLACED_CHARACTER = 1004,
    PLACED_SHOT_MARKER = 1008,
};

class VZ_PlacedEntity : public VZ_Entity {
public:
    // At the position with a unit box, type 13, kind 0, no rotation, scale 1, no offset.
    VZ_PlacedEntity(VZ_EntityRegistry* pxRegistry, const VZ_Vector3& vPosition);
    // At the other's position with its kind, rotation, scale and offset; never its body.
    VZ_PlacedEntity(VZ_EntityRegistry* pxRegistry, const VZ_PlacedEntity& xOther);
    ~VZ_PlacedEntity() override;

    // Takes the body out of the world and deletes it and its mesh; nothing without them.
    void RemoveFromPhysics(VZ_PhysicsWorld* pxWorld) override;
    INT IsPlaced() override { return 1; }
    VZ_RigidBody* GetRigidBody(INT) override { return m_pxRigidBody.get(); }

    // Writes the entity's saved record; 1 when written (the base writes nothing).
    virtual INT Save(VZ_FileStream*) { return 1; }
    virtual void SetScale(const VZ_Vector3& vScale) { SetScaleXYZ(vScale.x, vScale.y, vScale.z); }
    virtual void SetScaleXYZ(float x, float y, float z);
    virtual void SetUniformScale(float s) { SetScaleXYZ(s, s, s); }
    virtual void GetRotation(VZ_Vector3& vOut) const { vOut = m_vRotation; }
    virtual void SetRotation(const VZ_Vector3& vRotation);
    virtual void SetHeightOffset(float fOffset);
    virtual void UpdateTechnique() {}
    virtual VZ_Model* GetModel() { return nullptr; }
    virtual const WCHAR* GetName() { return nullptr; }

    INT GetKind() const { return m_iKind; }
    void SetKind(INT iKind) { m_iKind = iKind; }
    const VZ_Vector3& GetRotationAngles() const { return m_vRotation; }
    const VZ_Vector3& GetScale() const { return m_vScale; }
    float GetHeightOffset() const { return m_fHeightOffset; }
    // The position raised by the height offset: where the model stands.
    VZ_Vector3 GetRaisedPosition() const { return m_vPosition + VZ_Vector3(0.0f, m_fHeightOffset, 0.0f); }
    // Yaw-pitch-roll rotation of the angles (pitch x, yaw y, roll z).
    VZ_Matrix BuildRotation() const;
    VZ_CollisionMesh* GetCollisionMesh() const { return m_pxCollisionMesh.get(); }

    // The line that scattered this grass object or grass tree (it removes them again); null
    // for everything placed by hand. Borrowed.
    VZ_Line* m_pxOwnerLine = nullptr;

protected:
    INT m_iKind = PLACED_OBJ3D;
    VZ_Vector3 m_vRotation{0.0f, 0.0f, 0.0f};
    VZ_Vector3 m_vScale{1.0f, 1.0f, 1.0f};
    float m_fHeightOffset = 0.0f;
    std::unique_ptr<VZ_RigidBody> m_pxRigidBody;
    std::unique_ptr<VZ_CollisionMesh> m_pxCollisionMesh;
};

// The placed kind of an entity filed as placed (type 13), -1 for any other. Not every such entity
// is a VZ_PlacedEntity: 2D objects and hierarchies (the flagstick) carry their kind in their own
// classes, so the kind is read through the entity's real class, never by a blind cast.
INT PlacedKindOf(const VZ_Entity* pxEntity);
}  // namespace VZR
