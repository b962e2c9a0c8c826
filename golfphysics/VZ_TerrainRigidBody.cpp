/*
 * Answers the physics step's questions about a contact with the ground: whether to ignore it, and
 * which restitution, friction and rolling values apply there. The contact becomes a point in
 * metres, the point leads to a painted area, and for the three coefficients the area leads to a
 * template. The last area and its template are shared between these calls as mutable members, good
 * for one point in one pass.
 */
#include "golfphysics/VZ_TerrainRigidBody.h"

#include <cstring>

#include "course/VZ_Course2.h"
#include "course/VZ_GolfTemplate.h"
#include "features/VZ_WaterMarker.h"
#include "foundation/VZ_EntityQuadTree.h"
#include "physics/VZ_ContactPoint.h"
#include "physics/VZ_PhysicsWorld.h"
#include "physics/VZ_QuadTreeShape.h"
#include "physics/VZ_SurfaceTemplateSource.h"

namespace VZR {
VZ_TerrainRigidBody::VZ_TerrainRigidBody(VZ_EntityRegistry* pxRegistry, VZ_QTNode* pxRoot, VZ_Entity* pxCourse,
                                         const VZ_CollisionPatchSource* pxPatches, VZ_PhysicsWorld* pxWorld)
    : VZ_RigidBody(pxRegistry, "Terrain")
{
    SetWorld(pxWorld);
    SetShape(new VZ_QuadTreeShape(pxRoot, pxPatches, pxWorld));
    SetMass(0.0f, 0);
    SetOwner(pxCourse);
}

void VZ_TerrainRigidBody::SetSurfaceLookup(VZ_EntityQuadTree* pxSurfaceTree,
                                           const VZ_SurfaceTemplateSource* pxTemplates)
{
    m_pxSurfaceTree = pxSurfaceTree;
    m_pxTemplates = pxTemplates;
    // Pass 0 voids the kept answer, so an area found in the former tree cannot be returned after
    // the lookup changes.
    m_uAreaPass = 0;
    m_bAreaTemplateKept = false;
}

VZ_Vector3 VZ_TerrainRigidBody::PointMetres(const VZ_ContactPoint& xPoint) const
{
    // Without a world the point is taken as it stands; with an inverse scale of 0.1, a coordinate
    // of 25 becomes 2.5.
    const float fInverse = GetWorld() != nullptr ? GetWorld()->GetInverseScale() : 1.0f;
    return xPoint.m_vWorldB * fInverse;
}

VZ_Entity* VZ_TerrainRigidBody::FindArea(const VZ_ContactPoint& xPoint) const
{
    if (m_pxSurfaceTree == nullptr) return nullptr;
    const VZ_Vector3 vPoint = PointMetres(xPoint);
    // A zero pass, which also stands for having no world, fails the test below, so such a call
    // searches the tree again.
    const uint64_t uPass = GetWorld() != nullptr ? GetWorld()->GetPassCount() : 0;
    // The same bits of the same point in the same pass: the lookup's answer cannot differ.
    if (uPass != 0 && uPass == m_uAreaPass && std::memcmp(&vPoint, &m_vAreaPoint, sizeof(vPoint)) == 0) return m_pxArea;
    m_pxArea = m_pxSurfaceTree->FindSurfaceAt(vPoint, false);
    m_bAreaTemplateKept = false;
    m_vAreaPoint = vPoint;
    m_uAreaPass = uPass;
    return m_pxArea;
}

const VZ_GolfTemplate* VZ_TerrainRigidBody::FindTemplate(const VZ_ContactPoint& xPoint) const
{
    if (m_pxTemplates == nullptr) return nullptr;
    VZ_Entity* pxArea = FindArea(xPoint);
    if (m_uAreaPass == 0 || pxArea != m_pxArea)  // not kept (no pass count): asked afresh
        return pxArea != nullptr ? m_pxTemplates->GetSurfaceTemplate(pxArea) : nullptr;
    if (!m_bAreaTemplateKept) {
        // Null is a valid answer too, so the flag, not the pointer, tells whether the template was
        // already asked for.
        m_pxAreaTemplate = pxArea != nullptr ? m_pxTemplates->GetSurfaceTemplate(pxArea) : nullptr;
        m_bAreaTemplateKept = true;
    }
    return m_pxAreaTemplate;
}

INT VZ_TerrainRigidBody::IgnoreContact(const VZ_ContactPoint& xPoint, VZ_RigidBody* pxOther)
{
    if (pxOther->GetOwner() == nullptr || pxOther->GetBallMarker() != 1) return 0;
    VZ_Entity* pxArea = FindArea(xPoint);
    if (pxArea == nullptr || pxArea->GetType() != VZ_ENTITY_TYPE_WATER_LINE) return 0;
    // Under a water body's surface the painted water is its bed: the ball has already entered
    // the water at the surface and sinks to rest on the ground there, not through it.
    const VZ_Vector3 vPoint = PointMetres(xPoint);
    // An owner that is not a VZ_Course2, or a point without a water marker, leaves the contact
    // ignored. The comparison is strict: at level 3.0 a point at 2.9 keeps its contact, one at
    // exactly 3.0 does not.
    if (auto* pxCourse = dynamic_cast<VZ_Course2*>(GetOwner()))
        if (const VZ_WaterMarker* pxWater = pxCourse->FindWaterMarkerAt(vPoint);
            pxWater && vPoint.y < pxWater->m_fLevel)
            return 0;
    return 1;
}

float VZ_TerrainRigidBody::GetRestitution(VZ_RigidBody* pxOther, const VZ_ContactPoint& xPoint)
{
    const VZ_GolfTemplate* pxTemplate = FindTemplate(xPoint);
    // The body's own value covers a null template source, no area and an area without a template
    // alike.
    return pxTemplate != nullptr ? pxTemplate->GetActiveProperties().CoR : GetRestitutionValue();
}

float VZ_TerrainRigidBody::GetFriction(VZ_RigidBody* pxOther, const VZ_ContactPoint& xPoint)
{
    const VZ_GolfTemplate* pxTemplate = FindTemplate(xPoint);
    return pxTemplate != nullptr ? pxTemplate->GetKineticFriction() : GetFrictionValue();
}

float VZ_TerrainRigidBody::GetRolling(VZ_RigidBody* pxOther, const VZ_ContactPoint& xPoint)
{
    const VZ_GolfTemplate* pxTemplate = FindTemplate(xPoint);
    return pxTemplate != nullptr ? pxTemplate->GetActiveProperties().Rolling : GetRollingValue();
}
}  // namespace VZR
