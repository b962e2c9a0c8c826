// The ground as one static rigid body. Its collision shape is the terrain quadtree itself
// (VZ_QuadTreeShape); its bounce, friction and rolling resistance are those of the surface
// under each contact point (fairway, rough, green, bunker...), looked up from the course's
// painted areas at the moment of the contact, and it lets a ball pass into water instead of
// bouncing off the ground under it. Where no area lies under a contact it uses the body
// defaults (0.5 each).
//
// Owner: the play layer creates exactly one, adds it to the world and appends it to the
// world's always-tested bodies; its owner link is the course. The quadtree, the course's
// collision patches, the surface quadtree and the template source are borrowed.
//
// The surface lookup: the terrain's side of the contact (world point on B: the handlers make the
// terrain the second body) times the world's inverse scale gives the point in metres; the
// surface quadtree finds the area under its x and z (overlays not included).
//
// Main thread only (called from the physics step).
#pragma once

#include "physics/VZ_RigidBody.h"

namespace VZR {
class VZ_CollisionPatchSource;
class VZ_EntityQuadTree;
class VZ_GolfTemplate;
class VZ_QTNode;
class VZ_SurfaceTemplateSource;

class VZ_TerrainRigidBody : public VZ_RigidBody {
public:
    // "Terrain" in the registry (may be null), shape over the quadtree root, static, owner the
    // course. The body belongs to the world for its scale; adding it is the caller's.
    VZ_TerrainRigidBody(VZ_EntityRegistry* pxRegistry, VZ_QTNode* pxRoot, VZ_Entity* pxCourse,
                        const VZ_CollisionPatchSource* pxPatches, VZ_PhysicsWorld* pxWorld);

    // The play layer's surface quadtree and the template of its areas; without them every
    // contact uses the body defaults.
    void SetSurfaceLookup(VZ_EntityQuadTree* pxSurfaceTree, const VZ_SurfaceTemplateSource* pxTemplates);

    // 1 when the area under the point is a water line and the other body is the golf ball (it
    // has an owner and its ball marker is 1); 0 under the surface of a water body (a marker of
    // the owning course holding the point, its level above it), where the water line is the bed.
    INT IgnoreContact(const VZ_ContactPoint& xPoint, VZ_RigidBody* pxOther) override;
    // CoR, kinetic friction and Rolling of the active surface properties under the point.
    float GetRestitution(VZ_RigidBody* pxOther, const VZ_ContactPoint& xPoint) override;
    float GetFriction(VZ_RigidBody* pxOther, const VZ_ContactPoint& xPoint) override;
    float GetRolling(VZ_RigidBody* pxOther, const VZ_ContactPoint& xPoint) override;

private:
    // The terrain's side of the contact, in metres.
    VZ_Vector3 PointMetres(const VZ_ContactPoint& xPoint) const;
    // The area under the contact, or null. A contact point's set-up asks it up to four times
    // (bounce, water, friction, rolling) at the same point: the last answer is kept for that
    // point while the world's pass count says the course cannot have changed; so is its template.
    VZ_Entity* FindArea(const VZ_ContactPoint& xPoint) const;
    const VZ_GolfTemplate* FindTemplate(const VZ_ContactPoint& xPoint) const;

    VZ_EntityQuadTree* m_pxSurfaceTree = nullptr;
    const VZ_SurfaceTemplateSource* m_pxTemplates = nullptr;
    mutable uint64_t m_uAreaPass = 0;  // 0: nothing kept
    mutable VZ_Vector3 m_vAreaPoint{0.0f, 0.0f, 0.0f};
    mutable VZ_Entity* m_pxArea = nullptr;
    // The kept area's template, once asked for (its lookup is a cast).
    mutable const VZ_GolfTemplate* m_pxAreaTemplate = nullptr;
    mutable bool m_bAreaTemplateKept = false;
};
}  // namespace VZR
