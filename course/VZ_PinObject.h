// What a hole needs of the flagstick entity of one of its pins while a round is played. The
// flagstick itself (model, cloth flag, wind sway, textures) lives above the course, where the
// cloth and the ball are; the layer that owns it installs the factory the hole makes its pins
// with. Without a factory a hole has cups but no flagsticks (tools, course tests).
//
// Owner: the hole's pin record; the entity is filed in the course registry. Main thread.
#pragma once

#include "VZTypes.h"
#include "foundation/VZ_Vector3.h"

namespace VZR {
class VZ_Entity;
class VZ_EntityRegistry;
class VZ_Hole;
class VZ_PhysicsWorld;

class VZ_PinObject {
public:
    virtual ~VZ_PinObject() = default;
    virtual VZ_Entity* GetEntity() = 0;
    // The flag without cloth when bNoFlag is set (the round's option); then the flag, the
    // textures and the collision body are built again.
    virtual void RebuildFlag(bool bNoFlag, VZ_PhysicsWorld* pxWorld) = 0;
    // Drops the play-time flag objects: textures, cloth, body.
    virtual void ReleaseFlagObjects(VZ_PhysicsWorld* pxWorld) = 0;

    using Factory = VZ_PinObject* (*)(VZ_EntityRegistry* pxRegistry, const VZ_Vector3& vPosition, VZ_Hole* pxHole);
};
}  // namespace VZR
