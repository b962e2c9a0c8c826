// The entity quadtree's visibility passes for the water reflection: the trees and the objects
// within the reflection's draw distance D of the camera.
#include <cmath>

#include "foundation/VZ_Entity.h"
#include "foundation/VZ_EntityQuadTree.h"
#include "foundation/VZ_EntityQuadTreeLinks.h"
#include "foundation/VZ_EntityRegistry.h"
#include "foundation/VZ_Geometry.h"

namespace VZR {
namespace {
int ClassifyInFrustum(const VZ_PlaneList* pxFrustum, const VZ_Vector3& vCentre, const VZ_Vector3& vHalf)
{
    return pxFrustum ? ClassifyBoxPlanes(*pxFrustum, vCentre, vHalf) : VZ_BOX_INSIDE;
}

int ClassifyBoxInFrustum(const VZ_PlaneList* pxFrustum, const VZ_AABB& xBox)
{
    return ClassifyInFrustum(pxFrustum, xBox.GetCentre(), xBox.GetHalfExtents());
}

// The course box grown by D in x and z, cut with the box of the view pyramid of depth D.
// False when nothing is left.
bool BuildQueryBox(const VZ_AABB& xCourseBox, const VZ_EntityQuadTree::View& xView, VZ_AABB* pxBox)
{
    const float fD = xView.m_fDistance;
    *pxBox = xCourseBox;
    pxBox->m_vMin.x -= fD;
    pxBox->m_vMin.z -= fD;
    pxBox->m_vMax.x += fD;
    pxBox->m_vMax.z += fD;
    // Half the width of the pyramid's far face: a field of view of 90 degrees and D = 250 give 250
    // * tan(45 degrees) = 250. The same half size serves right and up, so the face is square.
    const float fSide = fD * std::tan(xView.m_fFieldOfView * 0.5f);
    const VZ_Vector3 vFar = xView.m_vPosition + xView.m_vForward * fD;
    VZ_AABB xPyramid;
    xPyramid.AddPoint(xView.m_vPosition);
    for (float fRight : {-fSide, fSide}) {
        for (float fUp : {-fSide, fSide}) xPyramid.AddPoint(vFar + xView.m_vRight * fRight + xView.m_vUp * fUp);
    }
    pxBox->Intersect(xPyramid);
    return !pxBox->IsEmptyX();
}
}  // namespace

void VZ_EntityQuadTree::GatherVisibleTrees(const VZ_AABB& xCourseBox, const View& xView)
{
    VZ_AABB xQueryBox;
    if (!BuildQueryBox(xCourseBox, xView, &xQueryBox)) return;
    // The pass begins only once there is a box to search, so a call that returns early uses up no
    // generation.
    CollectVisibleTrees(xQueryBox, xView, BeginPass(SLOT_TREES));
}

void VZ_EntityQuadTree::CollectVisibleTrees(const VZ_AABB& xQueryBox, const View& xView, BYTE uPass)
{
    if (!BoxesOverlap2D(m_xBounds, xQueryBox)) return;
    // Unlike the radius walk, this goes down to the leaves even where a node lies wholly in the
    // frustum, so the query box can still rule out single branches.
    if (HasChildren()) {
        for (VZ_EntityQuadTree* pxChild : m_apxChildren) {
            if (!pxChild->m_xMainList.IsEmpty()) pxChild->CollectVisibleTrees(xQueryBox, xView, uPass);
        }
        return;
    }
    const int iClass = ClassifyInFrustum(xView.m_pxFrustum, m_vCentre, m_vHalfExtents);
    if (iClass == VZ_BOX_OUTSIDE) return;
    const float fRangeSq = xView.m_fDistance * xView.m_fDistance;
    for (VZ_Entity* pxEntity : m_xMainList) {
        // The object pass uses the same entity mark with its own generation count, so equal
        // numbers can turn up in both. They do not clash because this pass marks only tree
        // instances and the object pass skips them; the two sets must stay apart.
        if (!IsTreeInstance(pxEntity) || pxEntity->GetQueryMark(VZ_QUERY_MARK_VISIBLE) == uPass) continue;
        // The distance is taken in all three axes from the tree's position. A tree out of range
        // stays unmarked and is measured again in each further leaf that lists it.
        if ((pxEntity->GetPosition() - xView.m_vPosition).LengthSquared() > fRangeSq) continue;
        if (iClass == VZ_BOX_INSIDE || ClassifyBoxInFrustum(xView.m_pxFrustum, pxEntity->GetBounds()) != VZ_BOX_OUTSIDE)
            m_pxLinks->AddTreeToList(pxEntity, 4);
        pxEntity->SetQueryMark(VZ_QUERY_MARK_VISIBLE, uPass);
    }
}

void VZ_EntityQuadTree::GatherVisibleObjects(const VZ_AABB& xCourseBox, const View& xView, VZ_EntityList* pxOutput)
{
    VZ_AABB xQueryBox;
    if (!pxOutput || !BuildQueryBox(xCourseBox, xView, &xQueryBox)) return;
    CollectVisibleObjects(xQueryBox, xView, BeginPass(SLOT_OBJECTS), pxOutput);

    // Moving entities are not in the tree: the course files them by type.
    VZ_EntityRegistry* pxMoving =
        xView.m_pxCourseRegistry ? xView.m_pxCourseRegistry->GetTypeRegistry(VZ_ENTITY_TYPE_MOVING, false) : nullptr;
    if (!pxMoving) return;
    const float fRangeSq = xView.m_fDistance * xView.m_fDistance;
    for (VZ_Entity* pxEntity : pxMoving->GetEntities()) {
        // The range test uses the model position when the tree has links and the entity's own
        // position otherwise. Query marks play no part in this loop.
        const VZ_Vector3 vModel = m_pxLinks ? m_pxLinks->GetModelPosition(pxEntity) : pxEntity->GetPosition();
        if ((vModel - xView.m_vPosition).LengthSquared() > fRangeSq) continue;
        const VZ_AABB xBox = pxEntity->GetBounds();
        if (xBox.Overlaps(xQueryBox) && ClassifyBoxInFrustum(xView.m_pxFrustum, xBox) != VZ_BOX_OUTSIDE)
            pxOutput->Add(pxEntity);
    }
}

void VZ_EntityQuadTree::CollectVisibleObjects(const VZ_AABB& xQueryBox, const View& xView, BYTE uPass,
                                              VZ_EntityList* pxOutput)
{
    if (!BoxesOverlap2D(m_xBounds, xQueryBox)) return;
    if (HasChildren()) {
        for (VZ_EntityQuadTree* pxChild : m_apxChildren) {
            if (!pxChild->m_xMainList.IsEmpty()) pxChild->CollectVisibleObjects(xQueryBox, xView, uPass, pxOutput);
        }
        return;
    }
    const int iClass = ClassifyInFrustum(xView.m_pxFrustum, m_vCentre, m_vHalfExtents);
    if (iClass == VZ_BOX_OUTSIDE) return;
    const float fRangeSq = xView.m_fDistance * xView.m_fDistance;
    for (VZ_Entity* pxEntity : m_xMainList) {
        // Moving entities are left out here because GatherVisibleObjects adds them from the
        // registry; taking them here as well could list one twice.
        if (pxEntity->GetType() == VZ_ENTITY_TYPE_MOVING || IsTreeInstance(pxEntity) ||
            pxEntity->GetQueryMark(VZ_QUERY_MARK_VISIBLE) == uPass)
            continue;
        // Horizontal distance from the camera to the entity's footprint.
        const VZ_AABB xBox = pxEntity->GetBounds();
        const VZ_Vector3 vHalf = xBox.GetHalfExtents();
        const VZ_Vector3& vPos = pxEntity->GetPosition();
        // The half extent is taken off the distance on each axis and the rest stopped at 0: 260 m
        // away in x with a half extent of 20 leaves 240, within D = 250. Without the floor, a
        // camera 5 m from the middle would give -15, whose square counts as 15 m.
        const float fDX = std::fmax(std::fabs(vPos.x - xView.m_vPosition.x) - vHalf.x, 0.0f);
        const float fDZ = std::fmax(std::fabs(vPos.z - xView.m_vPosition.z) - vHalf.z, 0.0f);
        if (fDX * fDX + fDZ * fDZ < fRangeSq &&
            (iClass == VZ_BOX_INSIDE || ClassifyBoxInFrustum(xView.m_pxFrustum, xBox) != VZ_BOX_OUTSIDE))
            pxOutput->Add(pxEntity);
        // Marked whether or not it was taken, so an entity filed in several leaves has its box
        // worked out once per pass.
        pxEntity->SetQueryMark(VZ_QUERY_MARK_VISIBLE, uPass);
    }
}
}  // namespace VZR
