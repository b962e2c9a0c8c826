/*
 * Keeps one result for each pair of hole and golfer in a list, and stands a marker at the current
 * golfer's entry. Update takes the golfer and hole from the controller, Refresh copies the
 * matching entry's position, and Render sizes the picture by its distance from the camera. After a
 * new result is stored for the pair on show, Forget has to be called, or Refresh keeps the old
 * position.
 */
#include "gameplay/modes/VZ_ChallengeResults.h"

#include <algorithm>

#include "gameplay/Zorvik2GameModeController.h"
#include "render/VZ_SceneView.h"
#include "round/setup/VZ_GameModeDataVariants.h"

namespace VZR {

VZ_ChallengeResult* FindChallengeResult(VZ_ChallengeResultList& xList, int iHole, const VZ_Golfer* pxGolfer)
{
    for (VZ_ChallengeResult& r : xList)
        if (r.Hole == iHole && r.Golfer == pxGolfer) return &r;
    return nullptr;
}

void StoreChallengeResult(const VZ_ChallengeResult& xEntry, VZ_ChallengeResultList& xList)
{
    if (VZ_ChallengeResult* pxOld = FindChallengeResult(xList, xEntry.Hole, xEntry.Golfer)) *pxOld = xEntry;
    else xList.push_back(xEntry);
}

void ClearChallengeResults(VZ_ChallengeResultList& xList)
{
    xList.clear();
}

VZ_ChallengeMarker::VZ_ChallengeMarker(VZ_EntityRegistry* pxRegistry, VZ_Texture* pxTexture)
    : VZ_Obj2D(pxRegistry, VZ_Vector3{}, pxTexture)
{
    AddFlags(kMarkerFlags);
}

void VZ_ChallengeMarker::Forget()
{
    m_pxGolfer = nullptr;
    m_iHole = 0;
}

void VZ_ChallengeMarker::Refresh(const VZ_Golfer* pxGolfer, int iHole)
{
    // While no golfer is held the list is searched at each call, so a first result appears without
    // a Forget.
    if (m_pxGolfer && pxGolfer == m_pxGolfer && iHole == m_iHole) return;
    if (!m_xSource.pxData) return;
    const int iKind = m_xSource.pxData->m_iChallengeType;
    // The kind indexes the two list pointers, so any other value returns early and leaves the
    // marker as it was.
    if (iKind != 0 && iKind != 1) return;
    const VZ_ChallengeResultList* pxList = m_xSource.apxLists[iKind];
    const VZ_ChallengeResult* pxEntry = nullptr;
    if (pxList)
        for (const VZ_ChallengeResult& r : *pxList)
            if (r.Hole == iHole && r.Golfer == pxGolfer) pxEntry = &r;
    // A null list ends here too, and hides the marker.
    if (!pxEntry) {
        Forget();
        return;
    }
    m_pxGolfer = pxEntry->Golfer;
    m_iHole = pxEntry->Hole;
    SetPosition(pxEntry->Position);
}

float VZ_ChallengeMarker::ScaleForDistance(float d)
{
    if (d < kNear) return kNearScale;
    if (d > kFar) return kFarScale;
    // At 105 m, halfway: 0.5 + 3.5 * 95 / 190 = 2.25.
    return kNearScale + (kFarScale - kNearScale) * (d - kNear) / (kFar - kNear);
}

void VZ_ChallengeMarker::Update()
{
    const Zorvik2GameModeController* pxController = m_xSource.pxController;
    if (!pxController || !pxController->IsBegun()) return;
    const int iHole = pxController->World().VHasCurrentHole() ? pxController->World().VGetCurrentHoleNumber() : 0;
    Refresh(pxController->GetCurrentGolfer(), iHole);
}

void VZ_ChallengeMarker::Render(DWORD)
{
    if (!m_pxGolfer) return;
    const float s = ScaleForDistance((GetPosition() - GetSceneCamera().vPosition).Length());
    SetScale(VZ_Vector3(s, s, s));
    Draw();
}

}  // namespace VZR
