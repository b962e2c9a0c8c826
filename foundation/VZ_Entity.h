// Base of everything that exists in the 3D world: course lines and areas, placed objects, 2D
// objects, trees, water, the course itself, cameras, rigid bodies, the ball, the golfer, pins,
// cups, markers and editor gizmos.
//
// It carries what all of them share: a position, an axis-aligned box, a type code, eight flag
// bits, its filing in an entity registry (VZ_EntityRegistry) and a 28-byte identifier by which
// saved records and editor operations refer to it. Its 29 virtual operations (the destructor
// and the 28 below, in this order) are the one interface through which registries, the entity
// quadtree, the render passes, the physics world and the editor drive any object without
// knowing its class; the defaults here do nothing.
//
// Owner: whoever created it (the course for course content, a subsystem for its own objects);
// a level-0 registry deletes the entities it filed when it is cleared. Deletion always runs the
// base destructor, which unfiles the entity and tells the entity-deletion listeners
// (VZ_EntityDestroyCallbacks.h). Not copyable: an entity's filing and identity are its own.
//
// Units: metres, y up, left-handed (+x east, +z north). Thread: main thread only.
#pragma once

#include "VZTypes.h"
#include "foundation/VZ_AABB.h"
#include "foundation/VZ_UniqueID.h"
#include "foundation/VZ_Vector3.h"

namespace VZR {
class VZ_EntityRegistry;
class VZ_PhysicsWorld;
class VZ_ResourceList;
class VZ_RigidBody;
class VZ_SoundWrapper;
class RenderEffectTechnique;

// Flag bits of VZ_Entity::GetFlags. The other bits of the word are not used.
enum : DWORD {
    VZ_ENTITY_HIDDEN = 0x01,     // not rendered by registries; registry ray picks skip it
    VZ_ENTITY_PICKED = 0x02,     // picked in the editor
    VZ_ENTITY_PLACED = 0x04,     // set by the placing constructor; lines and a few others clear it
    VZ_ENTITY_UPDATE = 0x08,     // VZ_EntityRegistry::UpdateAll calls Update
    VZ_ENTITY_SELECTED = 0x10,   // selected by the editor's surface and height modes
    VZ_ENTITY_COLLECTED = 0x20,  // with VZ_ENTITY_UPDATE: collected by the round's registry
    VZ_ENTITY_NO_SHADOW = 0x40,  // left out of the quadtree's shadow-caster query
    VZ_ENTITY_LOCKED = 0x80,     // not to be changed by the current editor mode
};

// Type codes; each class sets its own in its constructor (VZ_Entity::SetType).
enum : INT {
    VZ_ENTITY_TYPE_NONE = 0,
    VZ_ENTITY_TYPE_WATER_SURFACE = 4,
    VZ_ENTITY_TYPE_LINE = 6,
    VZ_ENTITY_TYPE_LINE_CONTROL_POINT = 7,
    VZ_ENTITY_TYPE_BORDER = 8,
    VZ_ENTITY_TYPE_FREEHAND = 9,
    VZ_ENTITY_TYPE_HYBRID = 11,
    VZ_ENTITY_TYPE_PLACED = 13,
    VZ_ENTITY_TYPE_WATER_MARKER = 14,
    VZ_ENTITY_TYPE_MOVING = 15,  // a moving entity while it moves along its path
    VZ_ENTITY_TYPE_HIERARCHY = 16,
    VZ_ENTITY_TYPE_BLEND_LINE = 17,
    VZ_ENTITY_TYPE_RIGID_BODY = 18,
    VZ_ENTITY_TYPE_OVERLAY = 19,  // overlay spline; the surface lookup skips it unless asked
    VZ_ENTITY_TYPE_WATER_LINE = 20,
    VZ_ENTITY_TYPE_CUP_RIM = 1002,
    VZ_ENTITY_TYPE_COURSE = 1021,
    VZ_ENTITY_TYPE_SHOT_MARKER = 1022,
};

// The four 8-bit query marks, one per kind of entity-quadtree query.
enum : int {
    VZ_QUERY_MARK_SHADOW = 0,
    VZ_QUERY_MARK_RADIUS = 1,
    VZ_QUERY_MARK_BOX = 2,
    VZ_QUERY_MARK_VISIBLE = 3,
    VZ_QUERY_MARK_COUNT = 4,
};

class VZ_Entity {
public:
    // At the origin with an empty box, hidden, untyped, filed nowhere, a fresh identifier.
    VZ_Entity();
    // At the position with the box of the given size about it, flags 0x0C (visible, updated
    // every frame), a fresh identifier; filed in the registry when one is given.
    VZ_Entity(VZ_EntityRegistry* pxRegistry, const VZ_Vector3& vPosition, float fSizeX, float fSizeY, float fSizeZ);
    VZ_Entity(const VZ_Entity&) = delete;
    VZ_Entity& operator=(const VZ_Entity&) = delete;

    // Leaves the registries, then tells the entity-deletion listeners.
    virtual ~VZ_Entity();

    // Drawing. The flags word is the render pass's (each drawing class gives its bits meaning).
    virtual void Render(DWORD dwFlags) {}
    virtual void RenderSecondary(DWORD dwFlags) {}
    virtual INT RenderToShadowMap() { return 0; }
    virtual void SubmitModelFlagged(DWORD dwFlags) {}
    virtual void InvalidateDeviceObjects() {}
    virtual void RestoreDeviceObjects() {}
    virtual void Update() {}
    // Asked by the editor before it lets the user drag the picked entity.
    virtual bool IsEditable() { return true; }
    // Both end with UpdateBounds, so a class that keeps its box around its position stays
    // consistent after every move.
    virtual void Move(const VZ_Vector3& vOffset);
    virtual void SetPosition(const VZ_Vector3& vPosition);
    // The entity hit by the ray (normally this one) with the ray parameter in *pfT, or null.
    // With iFlag set, callers ignore a returned entity that is locked.
    virtual VZ_Entity* RayIntersect(const VZ_Vector3& vOrigin, const VZ_Vector3& vDirection, float* pfT, INT iFlag)
    {
        return nullptr;
    }
    virtual void OnEditorPick() {}
    virtual void OnEditorRelease() {}
    virtual VZ_AABB GetBounds() { return m_xBounds; }
    virtual VZ_RigidBody* GetCollisionBody(const VZ_Vector3& vPoint) { return nullptr; }
    virtual VZ_SoundWrapper* GetSurfaceSound(const VZ_Vector3& vPoint) { return nullptr; }
    virtual bool ReservedQuery() { return false; }
    virtual void UpdateWorldMatrix() {}
    virtual void AddToPhysics(VZ_PhysicsWorld* pxWorld) {}
    virtual void RemoveFromPhysics(VZ_PhysicsWorld* pxWorld) {}
    // 0; placed objects, rigid bodies and markers answer 1, trees and cups 2.
    virtual INT IsPlaced() { return 0; }
    virtual VZ_RigidBody* GetRigidBody(INT iIndex) { return nullptr; }
    virtual void CollectResources(VZ_ResourceList* pxList) {}
    // Non-zero for objects that fade out between the camera and the ball.
    virtual INT GetViewFade() { return 0; }
    // A text shown unchanged by the editor; empty by default.
    virtual const WCHAR* GetDescription();
    virtual void RenderCulled(RenderEffectTechnique* pxTechnique, DWORD dwFlags) {}
    virtual void RenderToShadowMapHierarchy() {}
    // Classes that derive their box from their position recompute it here.
    virtual void UpdateBounds() {}

    // Stores the type and, when the entity has a registry, re-files it there under the new
    // type (it then stands in exactly one type registry).
    void SetType(INT iType);
    INT GetType() const { return m_iType; }

    const VZ_Vector3& GetPosition() const { return m_vPosition; }
    const VZ_AABB& GetOwnBounds() const { return m_xBounds; }
    void SetBounds(const VZ_AABB& xBounds) { m_xBounds = xBounds; }

    DWORD GetFlags() const { return m_dwFlags; }
    void SetFlags(DWORD dwFlags) { m_dwFlags = dwFlags; }
    bool HasFlags(DWORD dwMask) const { return (m_dwFlags & dwMask) == dwMask; }
    void AddFlags(DWORD dwMask) { m_dwFlags |= dwMask; }
    void ClearFlags(DWORD dwMask) { m_dwFlags &= ~dwMask; }
    bool IsHidden() const { return (m_dwFlags & VZ_ENTITY_HIDDEN) != 0; }
    bool IsLocked() const { return (m_dwFlags & VZ_ENTITY_LOCKED) != 0; }

    const VZ_UniqueID& GetID() const { return m_xID; }
    VZ_UniqueID& GetID() { return m_xID; }

    VZ_EntityRegistry* GetRegistry() const { return m_pxRegistry; }
    VZ_EntityRegistry* GetTypeRegistry() const { return m_pxTypeRegistry; }
    // The index in the array of the registry of that level (0 to 2), -1 when not filed there.
    INT GetRegistryIndex(int iLevel) const { return m_aiRegistryIndex[iLevel]; }

    // The query that last visited the entity, per kind (VZ_QUERY_MARK_*); written by the
    // entity quadtree only.
    BYTE GetQueryMark(int iKind) const { return m_auQueryMarks[iKind]; }
    void SetQueryMark(int iKind, BYTE uMark) { m_auQueryMarks[iKind] = uMark; }
    void ClearQueryMarks();

    // Render-group links, set and read by the effect render groups of the course features.
    RenderEffectTechnique* GetRenderGroupEffect() const { return m_pxRenderGroupEffect; }
    VZ_Entity* GetRenderGroupNext() const { return m_pxRenderGroupNext; }
    void SetRenderGroup(RenderEffectTechnique* pxEffect, VZ_Entity* pxNext)
    {
        m_pxRenderGroupEffect = pxEffect;
        m_pxRenderGroupNext = pxNext;
    }

protected:
    VZ_Vector3 m_vPosition;
    VZ_AABB m_xBounds;  // world box; empty until set
    INT m_aiRegistryIndex[3];
    DWORD m_dwFlags;
    INT m_iType;
    VZ_EntityRegistry* m_pxRegistry;      // the level-0 registry that filed it, or null
    VZ_EntityRegistry* m_pxTypeRegistry;  // the child registry of its type, or null
    VZ_UniqueID m_xID;
    BYTE m_auQueryMarks[VZ_QUERY_MARK_COUNT];
    RenderEffectTechnique* m_pxRenderGroupEffect;
    VZ_Entity* m_pxRenderGroupNext;

private:
    friend class VZ_EntityRegistry;
};
}  // namespace VZR
