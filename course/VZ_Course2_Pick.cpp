// The editor's picking on the course: which entity lies under the mouse ray.
#include "course/VZ_Course2.h"

#include "features/VZ_Hybrid.h"
#include "features/VZ_HybridHeightSpline.h"
#include "features/VZ_PlacedEntity.h"
#include "foundation/VZ_EntityRegistry.h"
#include "terrain/VZ_HeightLayer.h"

namespace VZR {
namespace {
// Finds what a mouse ray hits on the course, for the editor. PickEntity asks one group after
// another and stops at the first answer: placed objects and trees, shot markers, water markers,
// then either the course's lines or, under the height rules, the camera markers and the splines of
// the global height layer. RayIntersect is the line test at the end of that path. The searches
// start from kFar as their distance.
constexpr float kFar = 1e30f;

// When locked lines are skipped, the body of a line with one of these roles still counts as a hit.
// For other roles RayIntersect then accepts only a control point.
bool BodyCountsWhenSkippingLocked(INT iRole)
{
    return iRole == LINE_ROLE_DERIVED_SHAPE || iRole == LINE_ROLE_RAISED_POINTS ||
           iRole == LINE_ROLE_SELECTION_SPLINE || iRole == LINE_ROLE_FALLOFF_SPLINE;
}

// The nearest camera marker (a placed entity of kind 3) of the registry.
VZ_Entity* NearestCameraMarker(VZ_EntityRegistry* pxRegistry, const VZ_Vector3& vOrigin, const VZ_Vector3& vDirection)
{
    VZ_EntityRegistry* pxPlaced = pxRegistry ? pxRegistry->GetTypeRegistry(VZ_ENTITY_TYPE_PLACED, false) : nullptr;
    if (!pxPlaced) return nullptr;
    VZ_Entity* pxBest = nullptr;
    float fBest = kFar;
    for (INT i = 0; i < pxPlaced->GetCount(); ++i) {
        VZ_Entity* pxEntity = pxPlaced->GetAt(i);
        if (pxEntity->IsHidden() || PlacedKindOf(pxEntity) != PLACED_CAMERA_MARKER) continue;
        float t = fBest;
        // The first hit is taken whatever its distance, a later one only when it is strictly
        // nearer. Of two markers at the same distance the earlier in the registry stays.
        if (pxEntity->RayIntersect(vOrigin, vDirection, &t, 0) && (!pxBest || t < fBest)) {
            pxBest = pxEntity;
            fBest = t;
        }
    }
    return pxBest;
}
}  // namespace

VZ_Entity* VZ_Course2::PickEntity(const VZ_Vector3& vOrigin, const VZ_Vector3& vDirection, INT iSkipLocked,
                                  INT iHeightRules, DWORD dwViewFlags, VZ_EntityRegistry* pxMarkers)
{
    if (m_bLoading) return nullptr;
    VZ_EntityRegistry& xRegistry = *GetRegistry();
    const bool bObjects = (dwViewFlags & PICK_SHOW_OBJECTS) != 0;
    const bool bTrees = (dwViewFlags & PICK_SHOW_TREES) != 0;

    VZ_Entity* pxFound = xRegistry.FindNearest(VZ_ENTITY_TYPE_PLACED, vOrigin, vDirection, kFar, iSkipLocked);
    if (pxFound) {
        const INT iKind = PlacedKindOf(pxFound);
        const bool bTree = iKind == PLACED_TREE;
        // The view flags are applied to the nearest placed entity after the search. If its kind is
        // switched off, the pick goes on to the markers and lines.
        if (bTree ? !bTrees : !bObjects) pxFound = nullptr;
    }
    if (!pxFound && bObjects)
        pxFound = xRegistry.FindNearest(VZ_ENTITY_TYPE_SHOT_MARKER, vOrigin, vDirection, kFar, iSkipLocked);
    if (!pxFound) pxFound = xRegistry.FindNearest(VZ_ENTITY_TYPE_WATER_MARKER, vOrigin, vDirection, kFar, iSkipLocked);
    if (pxFound) return pxFound;

    if (!iHeightRules) {
        float t = kFar;
        return RayIntersect(vOrigin, vDirection, &t, iSkipLocked);
    }
    if (VZ_Entity* pxMarker = NearestCameraMarker(pxMarkers, vOrigin, vDirection)) return pxMarker;
    VZ_HeightLayer* pxLayer = VZ_HeightLayer::GetGlobal();
    if (!pxLayer) return nullptr;
    float fDistance = 0.0f;
    auto* pxSpline = dynamic_cast<VZ_HybridHeightSpline*>(pxLayer->PickSpline(vOrigin, vDirection, fDistance));
    if (!pxSpline) return nullptr;
    VZ_Hybrid& xLine = pxSpline->GetLine();
    float t = kFar;
    VZ_Entity* pxHit = xLine.RayIntersect(vOrigin, vDirection, &t, 0);
    // The layer has already chosen this spline, so its line is the answer even when the line's own
    // test finds nothing.
    return pxHit ? pxHit : &xLine;
}

// Lines are tested in list order and a later hit replaces an earlier one without comparing
// distances. With hits at 40 on the first line and 55 on the third, the third is returned and *pfT
// is 55. If nothing counts, *pfT is left untouched.
VZ_Entity* VZ_Course2::RayIntersect(const VZ_Vector3& vOrigin, const VZ_Vector3& vDirection, float* pfT,
                                    INT iSkipLocked)
{
    VZ_Entity* pxFound = nullptr;
    for (VZ_Line* pxLine : GetLines()) {
        float t = kFar;
        VZ_Entity* pxHit = pxLine->RayIntersect(vOrigin, vDirection, &t, iSkipLocked);
        if (!pxHit) continue;
        const bool bOnPoint = pxHit != pxLine;  // a control point
        if (iSkipLocked && !bOnPoint && !BodyCountsWhenSkippingLocked(pxLine->m_iRole)) continue;
        pxFound = pxHit;
        if (pfT) *pfT = t;
    }
    return pxFound;
}
}  // namespace VZR
