// The entity quadtree's box, radius and shadow-caster queries and its plane-list walks.
#include "foundation/VZ_Entity.h"
#include "foundation/VZ_EntityQuadTree.h"
#include "foundation/VZ_EntityQuadTreeLinks.h"
#include "foundation/VZ_Geometry.h"

namespace VZR {
namespace {
// Inside when there are no planes to cull against.
int Classify(const VZ_PlaneList* pxPlanes, const VZ_Vector3& vCentre, const VZ_Vector3& vHalf)
{
    // Only a crossing result sends the plane-guided walks below into the children, so without
    // planes they stop at the node they are asked of and work from that node alone.
    return pxPlanes ? ClassifyBoxPlanes(*pxPlanes, vCentre, vHalf) : VZ_BOX_INSIDE;
}

int ClassifyBox(const VZ_PlaneList* pxPlanes, const VZ_AABB& xBox)
{
    return Classify(pxPlanes, xBox.GetCentre(), xBox.GetHalfExtents());
}

float Square(float f)
{
    return f * f;
}

// Whether a node (its centre fDistSq away, radius fNodeRadius) may stick out of the query
// sphere. A node larger than the sphere always may: (R - r)^2 alone would call it inside.
bool IsPartial(float fDistSq, float fQueryRadius, float fNodeRadius)
{
    // For a query radius of 10, a node radius of 50 and a centre 20 away, 400 is not above (10 -
    // 50)^2 = 1600, so only the first test catches the node. With radii of 100 and 20 the node
    // counts as inside up to 80 away.
    return fQueryRadius < fNodeRadius || fDistSq > Square(fQueryRadius - fNodeRadius);
}

void AddTo(VZ_EntityList* pxList, VZ_Entity* pxEntity)
{
    if (pxList) pxList->Add(pxEntity);
}
}  // namespace

void VZ_EntityQuadTree::QueryBox(const VZ_AABB& xBox, VZ_EntityList* pxOutput, BYTE uMark)
{
    // The stamp becomes a generation once, here, and the walk hands that value down, because the
    // mark states used are those of the node the query is asked of.
    BoxWalk(xBox, pxOutput, BeginQuery(SLOT_BOX, uMark));
}

void VZ_EntityQuadTree::BoxWalk(const VZ_AABB& xBox, VZ_EntityList* pxOutput, BYTE uMark)
{
    if (!m_xBounds.Overlaps(xBox)) return;
    if (HasChildren()) {
        for (VZ_EntityQuadTree* pxChild : m_apxChildren) {
            if (!pxChild->m_xMainList.IsEmpty()) pxChild->BoxWalk(xBox, pxOutput, uMark);
        }
        return;
    }
    // The entity's own box is not tested: a leaf that overlaps the query box gives out its placed
    // entities even where their boxes miss it, so a caller needing an exact answer must test the
    // results.
    for (VZ_Entity* pxEntity : m_xMainList) {
        if (pxEntity->GetQueryMark(VZ_QUERY_MARK_BOX) == uMark) continue;
        if (pxEntity->IsPlaced() != 0) AddTo(pxOutput, pxEntity);
        pxEntity->SetQueryMark(VZ_QUERY_MARK_BOX, uMark);
    }
}

void VZ_EntityQuadTree::QueryRadius(const RadiusQuery& xQuery, int iTreeList)
{
    RadiusWalk(xQuery, BeginQuery(SLOT_RADIUS, xQuery.m_uMark), iTreeList, false);
}

void VZ_EntityQuadTree::QueryRadiusSecondary(const RadiusQuery& xQuery, int iTreeList)
{
    RadiusWalk(xQuery, BeginQuery(SLOT_RADIUS, xQuery.m_uMark), iTreeList, true);
}

void VZ_EntityQuadTree::RadiusWalk(const RadiusQuery& xQuery, BYTE uMark, int iTreeList, bool bSecondary)
{
    if ((bSecondary ? m_xSecondList : m_xMainList).IsEmpty()) return;
    const float fDistSq = (xQuery.m_vCentre - m_vCentre).LengthSquared();
    if (fDistSq > Square(xQuery.m_fRadius + m_fRadius)) return;
    const VZ_PlaneList* pxPlanes = xQuery.m_pxPlanes ? xQuery.m_pxPlanes : xQuery.m_pxCameraFrustum;
    const int iClass = Classify(pxPlanes, m_vCentre, m_vHalfExtents);
    if (iClass == VZ_BOX_OUTSIDE) return;
    // Only a node that crosses the planes is refined. An inside node is served from its own list,
    // and a crossing leaf is visited whole, with no plane test per entity.
    if (iClass == VZ_BOX_CROSSING && HasChildren()) {
        for (VZ_EntityQuadTree* pxChild : m_apxChildren) pxChild->RadiusWalk(xQuery, uMark, iTreeList, bSecondary);
        return;
    }
    RadiusVisit(xQuery, uMark, iTreeList, bSecondary, fDistSq);
}

void VZ_EntityQuadTree::RadiusVisit(const RadiusQuery& xQuery, BYTE uMark, int iTreeList, bool bSecondary,
                                    float fDistSq)
{
    // A node not wholly inside the sphere passes only entities near enough to its centre.
    const bool bPartial = IsPartial(fDistSq, xQuery.m_fRadius, m_fRadius);
    // The entity's position is compared, not its box, with 10 m of slack: a query of radius 100
    // admits positions up to 110 away from a partial node.
    const float fLimitSq = Square(xQuery.m_fRadius + 10.0f);
    for (VZ_Entity* pxEntity : bSecondary ? m_xSecondList : m_xMainList) {
        if (pxEntity->GetType() != VZ_ENTITY_TYPE_PLACED || pxEntity->GetQueryMark(VZ_QUERY_MARK_RADIUS) == uMark)
            continue;
        // Marked before the distance test, so an entity turned down here is not measured again
        // when another leaf lists it.
        pxEntity->SetQueryMark(VZ_QUERY_MARK_RADIUS, uMark);
        if (bPartial && (pxEntity->GetPosition() - xQuery.m_vCentre).LengthSquared() > fLimitSq) continue;
        const int iKind = PlacedKind(pxEntity);
        if (bSecondary) {
            if (iKind == 11) m_pxLinks->AddTreeToList(pxEntity, iTreeList);
            else AddTo(xQuery.m_pxOutput, pxEntity);
            continue;
        }
        if (iKind == 1) {
            // List 2 gets the tree ahead of the exclusion and fade tests, so those decide only
            // between the fading list, the caller's list and neither.
            m_pxLinks->AddTreeToList(pxEntity, 2);
            if (xQuery.m_iFlag && m_pxLinks->GetTreeExclusion(pxEntity) != 0) continue;
            if (pxEntity->GetViewFade() != 0) AddTo(xQuery.m_pxFading, pxEntity);
            else m_pxLinks->AddTreeToList(pxEntity, iTreeList);
            continue;
        }
        AddTo(pxEntity->GetViewFade() != 0 ? xQuery.m_pxFading : xQuery.m_pxOutput, pxEntity);
    }
}

void VZ_EntityQuadTree::QueryShadowCasters(const ShadowQuery& xQuery)
{
    ShadowWalk(xQuery, BeginQuery(SLOT_SHADOW, xQuery.m_uMark));
}

void VZ_EntityQuadTree::ShadowWalk(const ShadowQuery& xQuery, BYTE uMark)
{
    if (m_xMainList.IsEmpty()) return;
    const float fDistSq = (xQuery.m_vCentre - m_vCentre).LengthSquared();
    if (xQuery.m_iUseRadius && fDistSq > Square(xQuery.m_fRadius + m_fRadius)) return;
    const bool bPartial = IsPartial(fDistSq, xQuery.m_fRadius, m_fRadius);
    const int iFirst = Classify(xQuery.m_pxPlanes[0], m_vCentre, m_vHalfExtents);
    if (iFirst == VZ_BOX_OUTSIDE || Classify(xQuery.m_pxPlanes[1], m_vCentre, m_vHalfExtents) == VZ_BOX_OUTSIDE) return;
    // The first plane list alone decides on descending; the second can only reject. A node inside
    // the first but crossing the second is visited whole, and ShadowVisit sorts its entities by
    // their own boxes.
    if (iFirst == VZ_BOX_CROSSING && HasChildren()) {
        for (VZ_EntityQuadTree* pxChild : m_apxChildren) pxChild->ShadowWalk(xQuery, uMark);
        return;
    }
    ShadowVisit(xQuery, uMark, bPartial);
}

void VZ_EntityQuadTree::ShadowVisit(const ShadowQuery& xQuery, BYTE uMark, bool bPartial)
{
    for (VZ_Entity* pxEntity : m_xMainList) {
        if (pxEntity->GetType() != VZ_ENTITY_TYPE_PLACED || (pxEntity->GetFlags() & VZ_ENTITY_NO_SHADOW) ||
            pxEntity->GetQueryMark(VZ_QUERY_MARK_SHADOW) == uMark)
            continue;
        pxEntity->SetQueryMark(VZ_QUERY_MARK_SHADOW, uMark);
        const VZ_AABB xBox = pxEntity->GetBounds();
        // Each box reaches out by its own radius: with a query radius of 100 and a box radius of
        // 5, a caster is kept up to 105 away. A node wholly inside the sphere skips this test.
        if (bPartial && xQuery.m_iUseRadius &&
            (xBox.GetCentre() - xQuery.m_vCentre).LengthSquared() > Square(xQuery.m_fRadius + xBox.GetRadius()))
            continue;
        if (ClassifyBox(xQuery.m_pxPlanes[0], xBox) == VZ_BOX_OUTSIDE ||
            ClassifyBox(xQuery.m_pxPlanes[1], xBox) == VZ_BOX_OUTSIDE)
            continue;
        if (IsTreeInstance(pxEntity)) m_pxLinks->AddTreeToList(pxEntity, 2);
        else AddTo(xQuery.m_pxOutput, pxEntity);
    }
}

void VZ_EntityQuadTree::GetVisibleBounds(const VZ_PlaneList* pxPlanes, VZ_AABB* pxBox)
{
    const int iClass = Classify(pxPlanes, m_vCentre, m_vHalfExtents);
    if (iClass == VZ_BOX_OUTSIDE) return;
    if (iClass == VZ_BOX_CROSSING && HasChildren()) {
        for (VZ_EntityQuadTree* pxChild : m_apxChildren) pxChild->GetVisibleBounds(pxPlanes, pxBox);
        return;
    }
    // The box is only grown, so the caller prepares it and gets it back unchanged when nothing is
    // visible. A crossing leaf adds its whole bounds, so the result can reach past the planes.
    pxBox->AddBox(m_xBounds);
}

void VZ_EntityQuadTree::FindFarthestAlong(FarthestQuery* pxQuery)
{
    const int iClass = Classify(pxQuery->m_pxPlanes, m_vCentre, m_vHalfExtents);
    if (iClass == VZ_BOX_OUTSIDE) return;
    if (iClass == VZ_BOX_CROSSING && HasChildren()) {
        for (VZ_EntityQuadTree* pxChild : m_apxChildren) pxChild->FindFarthestAlong(pxQuery);
        return;
    }
    // The direction must have unit length for this to be the sphere's farthest point. A centre 100
    // ahead of the origin with a radius of 20 then gives a distance of 120.
    const VZ_Vector3 vPoint = m_vCentre + pxQuery->m_vDirection * m_fRadius;
    const float fDistance = DotVector3(vPoint - pxQuery->m_vOrigin, pxQuery->m_vDirection);
    // The strict comparison keeps the first of equal nodes. When no node beats the distance passed
    // in, the best point and node stay as the caller set them.
    if (fDistance > pxQuery->m_fBestDistance) {
        pxQuery->m_fBestDistance = fDistance;
        pxQuery->m_vBestPoint = vPoint;
        pxQuery->m_pxBestNode = this;
    }
}
}  // namespace VZR
