// The course's play-time passes: what a round builds on the loaded course and takes away again.
#include <cstdlib>
#include <vector>

#include "course/VZ_Course2.h"
#include "course/VZ_GolfTemplate.h"
#include "course/VZ_GolfTemplateLibrary.h"
#include "course/VZ_WaterManager.h"
#include "features/VZ_WaterMarker.h"
#include "features/VZ_WaterSurfaceHooks.h"

namespace VZR {
// Sets a loaded course up for a round and takes the additions away again: pins, cups, surface
// conditions and water. The work on pins and cups is handed to the holes in m_xHoles. CutCups and
// ReleaseCollision belong together, since the terrain shape remembered by the first is put back by
// the second. Water markers at nearly the same level are gathered into groups that share one
// surface, until ReleaseWaterSurfaces deletes the surfaces and unlinks the markers.
void VZ_Course2::ChoosePins(INT iChoice, INT iRandom)
{
    for (auto& pxHole : m_xHoles) pxHole->ChoosePin(iChoice, iRandom);
}

void VZ_Course2::CutCups()
{
    // This must come before the first cut. Otherwise the remembered shape would already contain
    // cups, and ReleaseCollision would bring them back.
    RememberTerrainShape();
    for (auto& pxHole : m_xHoles) pxHole->CutCups(*this);
}

// The condition is set on the templates of the global library, not on this course, so it reaches
// whatever else uses them. Without a library nothing happens.
void VZ_Course2::SetSurfaceConditions(INT iConditions)
{
    VZ_GolfTemplateLibrary* pxLibrary = TGlobal<VZ_GolfTemplateLibrary>::Get();
    if (!pxLibrary) return;
    for (size_t i = 0; i < pxLibrary->GetCount(); ++i)
        if (VZ_GolfTemplate* pxTemplate = pxLibrary->GetTemplate(i)) pxTemplate->SelectCondition(iConditions);
}

void VZ_Course2::CreatePins(bool bNoFlag, VZ_PhysicsWorld* pxWorld)
{
    for (auto& pxHole : m_xHoles) pxHole->RebuildPinFlags(&m_xRegistry, bNoFlag, pxWorld);
}

void VZ_Course2::ReleasePinObjects(VZ_PhysicsWorld* pxWorld)
{
    for (auto& pxHole : m_xHoles) pxHole->ReleasePinObjects(pxWorld);
}

void VZ_Course2::ReleaseCollision(VZ_PhysicsWorld* pxWorld)
{
    ReleaseCollisionPatches();
    for (auto& pxHole : m_xHoles) pxHole->DeletePinObjects(pxWorld);
    RestoreTerrainShape();
}

// --- Water surfaces --------------------------------------------------------------------------

INT VZ_Course2::WaterLevelCentimetres(float fLevel)
{
    // The cast cuts towards zero: a level of 1.239 gives 123, and -0.509 gives -50.
    return static_cast<INT>(static_cast<double>(fLevel) * 100.0);
}

// Keeps a level only if it is at least 6 cm from those already kept, so the order of the markers
// matters. From 100, 104, 108 it keeps 100 and 108.
std::vector<INT> VZ_Course2::GroupWaterLevels(const std::vector<INT>& xMarkerLevels)
{
    std::vector<INT> xLevels;
    for (INT L : xMarkerLevels) {
        bool bNear = false;
        for (INT iLevel : xLevels)
            if (std::abs(iLevel - L) < 6) bNear = true;
        if (!bNear) xLevels.push_back(L);
    }
    return xLevels;
}

void VZ_Course2::BuildWaterSurfaces()
{
    s_iWaterSurfaceCount = 0;
    std::vector<VZ_WaterMarker*> xWork;
    for (INT i = 0; i < m_xRegistry.GetCount(); ++i)
        if (m_xRegistry.GetAt(i)->GetType() == VZ_ENTITY_TYPE_WATER_MARKER)
            xWork.push_back(static_cast<VZ_WaterMarker*>(m_xRegistry.GetAt(i)));
    s_bHasWaterSurfaces = !xWork.empty();
    if (xWork.empty()) return;

    std::vector<INT> xMarkerLevels;
    for (VZ_WaterMarker* pxMarker : xWork) {
        pxMarker->UpdateIfVisible();
        xMarkerLevels.push_back(WaterLevelCentimetres(pxMarker->m_fLevel));
    }
    const VZ_WaterSurfaceHooks& xHooks = WaterSurfaceHooks();
    for (INT L : GroupWaterLevels(xMarkerLevels)) {
        std::vector<VZ_WaterMarker*> xGroup;
        for (size_t i = 0; i < xWork.size();) {
            if (std::abs(L - WaterLevelCentimetres(xWork[i]->m_fLevel)) <= 5) {
                // A marker leaves the work list with its first matching group. At levels 100 and
                // 108, a marker at 104 fits both but joins only the 100 group.
                xGroup.push_back(xWork[i]);
                xWork.erase(xWork.begin() + static_cast<std::ptrdiff_t>(i));
            } else {
                ++i;
            }
        }
        if (xGroup.empty()) continue;
        // The box starts inside out, so the first bounds taken in replace both corners.
        VZ_AABB xBox(VZ_Vector3(1e30f, 1e30f, 1e30f), VZ_Vector3(-1e30f, -1e30f, -1e30f));
        for (VZ_WaterMarker* pxMarker : xGroup) pxMarker->GetLinesBounds(xBox);
        VZ_Entity* pxSurface = xHooks.pfnCreate
                                   ? xHooks.pfnCreate(&m_xRegistry, xGroup.front()->m_fLevel, xBox.m_vMin.x,
                                                      xBox.m_vMin.z, xBox.m_vMax.x, xBox.m_vMax.z)
                                   : nullptr;
        ++s_iWaterSurfaceCount;
        for (VZ_WaterMarker* pxMarker : xGroup) {
            pxMarker->SetWaterSurface(pxSurface);
            pxMarker->BuildSurfaceMesh();
        }
    }
}

void VZ_Course2::ReleaseWaterSurfaces()
{
    if (VZ_WaterManager* pxWater = TGlobal<VZ_WaterManager>::Get()) pxWater->Clear();
    // The surfaces are gathered first, so that no deletion happens while the registry is being
    // walked.
    std::vector<VZ_Entity*> xSurfaces;
    for (INT i = 0; i < m_xRegistry.GetCount(); ++i)
        if (m_xRegistry.GetAt(i)->GetType() == VZ_ENTITY_TYPE_WATER_SURFACE) xSurfaces.push_back(m_xRegistry.GetAt(i));
    if (xSurfaces.empty()) return;
    for (VZ_Entity* pxSurface : xSurfaces) delete pxSurface;
    // The markers still hold pointers to the deleted surfaces and must drop them.
    for (INT i = 0; i < m_xRegistry.GetCount(); ++i)
        if (m_xRegistry.GetAt(i)->GetType() == VZ_ENTITY_TYPE_WATER_MARKER)
            static_cast<VZ_WaterMarker*>(m_xRegistry.GetAt(i))->SetWaterSurface(nullptr);
}
}  // namespace VZR
