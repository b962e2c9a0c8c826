// The course's play-time passes: what a round builds on the loaded course and takes away again.
#include "course/VZ_Course2.h"
#include "course/VZ_GolfTemplate.h"
#include "course/VZ_GolfTemplateLibrary.h"

namespace VZR {
void VZ_Course2::ChoosePins(INT iChoice, INT iRandom)
{
    for (auto& pxHole : m_xHoles) pxHole->ChoosePin(iChoice, iRandom);
}

void VZ_Course2::CutCups()
{
    RememberTerrainShape();
    for (auto& pxHole : m_xHoles) pxHole->CutCups(*this);
}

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
} // namespace VZR
