/*
 * Cuts a loaded course down to one hole and a box, in place. A caller runs load, bounds, crop and
 * save in that order, and the box measured by the second call drives the third. All of them work
 * on the one course object passed in, so the crop shows up in whatever is saved next. Inside the
 * crop the boundary comes first, because hybrid lines are later clipped against it, and the
 * resource purge comes last.
 */
#include "course/VZ_PlayMailCourse.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "course/VZ_Course2.h"
#include "course/VZ_CourseFormat.h"
#include "course/VZ_GolfTemplateLibrary.h"
#include "features/VZ_Hybrid.h"
#include "foundation/TGlobal.h"
#include "foundation/VZ_FileStream.h"
#include "foundation/VZ_SoundManager.h"
#include "render/VZ_ModelManager.h"
#include "render/VZ_TextureManager.h"
#include "terrain/VZ_QTNode.h"

namespace VZR {
namespace {

// Terrain flat within this height variance merges once the course is cut down.
constexpr float kMergeThreshold = 0.25f;
constexpr UINT kHybridCropSteps = 4;
constexpr INT kPlayMailTextureLimit = 32;
constexpr INT kEntityTypeTwo = 2;

// Two boxes that only touch are not outside, since the comparisons are strict; height is ignored.
// With a crop of x -50 to 50, a line spanning -400 to -300 is outside because -300 < -50, while
// one spanning -200 to 20 overlaps and stays.
bool OutsideXZ(const VZ_AABB& xLine, const VZ_AABB& xCrop)
{
    return xLine.m_vMin.x > xCrop.m_vMax.x || xLine.m_vMin.z > xCrop.m_vMax.z || xLine.m_vMax.x < xCrop.m_vMin.x ||
           xLine.m_vMax.z < xCrop.m_vMin.z;
}

void DropLine(VZ_Course2& xCourse, VZ_Line* pxLine)
{
    // The course lets go of the line while the pointer is still valid; the caller must not read
    // through pxLine afterwards.
    xCourse.RemoveEntity(pxLine);
    delete pxLine;
}

// Compares addresses only and never reads through pxLine, which lets CropLines ask about a border
// source that may already be deleted.
bool HasLine(const VZ_Course2& xCourse, const VZ_Line* pxLine)
{
    const auto& xLines = xCourse.GetLines();
    return std::find(xLines.begin(), xLines.end(), pxLine) != xLines.end();
}

void SetBoundaryToBox(VZ_Course2& xCourse, const VZ_AABB& xBox)
{
    auto* pxBoundary = dynamic_cast<VZ_InteractiveLine*>(xCourse.GetBoundary());
    if (!pxBoundary) return;
    // The corners run round the box, each differing from the next in one coordinate, so the
    // outline does not cross itself.
    const VZ_Vector3 avCorners[4] = {{xBox.m_vMin.x, 0.0f, xBox.m_vMin.z},
                                     {xBox.m_vMin.x, 0.0f, xBox.m_vMax.z},
                                     {xBox.m_vMax.x, 0.0f, xBox.m_vMax.z},
                                     {xBox.m_vMax.x, 0.0f, xBox.m_vMin.z}};
    pxBoundary->ClearControlPoints();
    pxBoundary->ClearPoints();
    if (!pxBoundary->AddControlPoints(4)) return;
    for (UINT i = 0; i < 4; ++i) {
        VZ_LineControlPt* pxPoint = pxBoundary->ControlPointAt(i);
        pxPoint->PlaceWithoutBounds(avCorners[i]);
        pxPoint->m_iCorner = 1;  // a rectangle: straight sides
        pxPoint->UpdateBounds();
    }
    // Rebuilt once, after all four control points stand in their final places.
    pxBoundary->Rebuild(1);
}

// Merges flat terrain nodes, then derives heights and normals again from what is left. The normals
// take the course bounds, so these are updated beforehand; the second update follows the merge
// because the terrain has changed.
void SimplifyTerrain(VZ_Course2& xCourse)
{
    xCourse.UpdateWorldBounds();
    if (VZ_QTNode* pxRoot = xCourse.GetTerrain()) {
        pxRoot->MarkMergeable(kMergeThreshold, pxRoot->GetMaxLevel());
        pxRoot->TryMerge();
        pxRoot->RecomputeHeights();
        pxRoot->RefreshNormals(xCourse.GetBounds(), false);
    }
    xCourse.UpdateWorldBounds();
}

// Works in two passes, because a border's fate depends on whether its source line survived the
// first one.
void CropLines(VZ_Course2& xCourse, const VZ_AABB& xBox)
{
    const VZ_Line* pxBoundary = xCourse.GetBoundary();
    // The borders' sources, taken before any line goes: a dropped source leaves its border's
    // pointer dangling.
    std::vector<std::pair<VZ_Line*, VZ_Line*>> xBorders;
    for (VZ_Line* pxLine : xCourse.GetLines())
        if (pxLine != pxBoundary && pxLine->GetType() == VZ_ENTITY_TYPE_BORDER)
            xBorders.emplace_back(pxLine, pxLine->GetBorderSource());

    // A copy, because DropLine changes the course's own list during the loop. The first line is
    // skipped as the boundary, so the list must not be empty.
    const std::vector<VZ_Line*> xFirst(xCourse.GetLines().begin() + 1, xCourse.GetLines().end());
    for (VZ_Line* pxLine : xFirst) {
        if (pxLine->GetType() == VZ_ENTITY_TYPE_BORDER) continue;
        if (OutsideXZ(pxLine->GetOwnBounds(), xBox)) {
            DropLine(xCourse, pxLine);
            continue;
        }
        if (pxLine->GetType() != VZ_ENTITY_TYPE_HYBRID) continue;
        auto* pxHybrid = static_cast<VZ_Hybrid*>(pxLine);
        pxHybrid->m_uSegmentSteps = kHybridCropSteps;
        pxHybrid->KeepPointsInside(*pxBoundary);
        // Two points enclose no area, so at least three must remain. The rebuild waits until the
        // points outside are gone.
        if (pxHybrid->GetControlPointCount() > 2) pxHybrid->Rebuild(1);
        else DropLine(xCourse, pxLine);
    }
    for (const auto& [pxBorder, pxSource] : xBorders) {
        // The order of these tests matters: HasLine must confirm that the source still exists
        // before its point count is read. A border without a source is dropped.
        if (pxSource && HasLine(xCourse, pxSource) && pxSource->GetPointCount() > 2 &&
            !OutsideXZ(pxBorder->GetOwnBounds(), xBox)) {
            pxBorder->Rebuild(1);
        } else {
            DropLine(xCourse, pxBorder);
        }
    }
}

void CropEntities(VZ_Course2& xCourse, INT iHole, const VZ_AABB& xBox)
{
    // Collected first, since deleting an entity also takes it out of the registry being walked.
    std::vector<VZ_Entity*> xOutside;
    for (VZ_Entity* pxEntity : xCourse.GetRegistry()->GetEntities())
        if (!xBox.ContainsXZ(pxEntity->GetPosition())) xOutside.push_back(pxEntity);
    for (VZ_Entity* pxEntity : xOutside) {
        // Only these four types are deleted here. Others stay even when their position is outside;
        // lines, for one, are judged by their bounds in CropLines.
        switch (pxEntity->GetType()) {
        case VZ_ENTITY_TYPE_PLACED:
        case kEntityTypeTwo:
        case VZ_ENTITY_TYPE_WATER_MARKER:
        case VZ_ENTITY_TYPE_MOVING:
            delete pxEntity;
            break;
        default:
            break;
        }
    }
    // Pins and shot markers are the hole's records.
    if (VZ_Hole* pxHole = xCourse.FindHole(iHole)) {
        // Counts down so that a deletion shifts only records already visited: removing pin 1 of
        // two leaves pin 0 in place. The test comes before the decrement, so an empty list ends at
        // once.
        for (size_t i = pxHole->m_xPins.size(); i-- > 0;)
            if (!xBox.ContainsXZ(pxHole->m_xPins[i].vPosition)) pxHole->DeletePin(&pxHole->m_xPins[i]);
        for (size_t i = pxHole->m_xShotMarkers.size(); i-- > 0;)
            if (!xBox.ContainsXZ(pxHole->m_xShotMarkers[i].vPosition))
                pxHole->DeleteShotMarker(&pxHole->m_xShotMarkers[i]);
    }
}

// The stored trees and grass trees (planted only at play time) standing outside.
void CropTreeRecords(VZ_Course2& xCourse, const VZ_AABB& xBox)
{
    for (std::vector<PlacedTreePayload>* pxTrees : {&xCourse.m_xTrees, &xCourse.m_xGrassTrees})
        std::erase_if(*pxTrees, [&](const PlacedTreePayload& xTree) {
            return !xBox.ContainsXZ(VZ_Vector3(xTree.afPosition[0], xTree.afPosition[1], xTree.afPosition[2]));
        });
}

void DropOtherHoles(VZ_Course2& xCourse, INT iHole)
{
    // Raw pointers are gathered first because DeleteHole changes the list being walked. If no hole
    // has the number iHole, every hole goes.
    std::vector<VZ_Hole*> xOthers;
    for (const auto& pxHole : xCourse.GetHoles())
        if (pxHole->m_iNumber != iHole) xOthers.push_back(pxHole.get());
    for (VZ_Hole* pxHole : xOthers) xCourse.DeleteHole(pxHole);
}

}  // namespace

bool PlayMailLoadCourse(VZ_Course2& xCourse, const WCHAR* pszName)
{
    xCourse.Reset();
    return xCourse.Load(pszName, COURSE_KIND_PUBLISHED, true);
}

bool PlayMailCourseBounds(VZ_Course2& xCourse, VZ_AABB& xBox, INT iHole)
{
    const VZ_Hole* pxHole = xCourse.FindHole(iHole);
    VZ_AABB xHoleBox;
    // The hole's own bounds serve only as a check; the result comes from the focus band.
    if (!pxHole || !pxHole->GetBounds(xHoleBox)) return false;
    // The band is a temporary line owned here and freed on return.
    const std::unique_ptr<VZ_Line> pxBand = pxHole->BuildFocusArea(0);
    if (!pxBand) return false;
    pxBand->GetPointBounds(xBox);
    return !xBox.IsEmptyX();
}

void PlayMailCropCourse(VZ_Course2& xCourse, INT iHole, const VZ_AABB& xBox)
{
    SetBoundaryToBox(xCourse, xBox);
    SimplifyTerrain(xCourse);
    CropLines(xCourse, xBox);
    CropEntities(xCourse, iHole, xBox);
    CropTreeRecords(xCourse, xBox);
    DropOtherHoles(xCourse, iHole);
    // Last, because resources count as unused only after the lines, entities and holes that used
    // them are gone.
    VZ_Course2::PurgeUnusedResources();
}

bool PlayMailSave(VZ_Course2& xCourse, const WCHAR* pszPath, const WCHAR* pszFallback)
{
    return xCourse.SavePlayMailFile(pszPath, kPlayMailTextureLimit, 0, pszFallback);
}

}  // namespace VZR
