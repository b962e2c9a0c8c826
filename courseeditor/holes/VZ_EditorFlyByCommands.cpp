/*
 * Carries out the editor's commands on fly-by paths, their lines and a shot marker's scale. A path
 * lies in the course's own list or in a hole's and is keyed by its line, so the commands that
 * change a path look it up with FindPath. Questions to the user go through IVZ_EditorHoleAsk, and
 * a path is changed only after a usable answer. Giving a path to another hole means removing it
 * from one list and creating it in the other with its settings carried over.
 */
#include "courseeditor/holes/VZ_EditorFlyByCommands.h"

#include <string>
#include <utility>
#include <vector>

#include "course/VZ_Course2.h"
#include "course/VZ_Hole.h"
#include "features/VZ_Hybrid.h"
#include "features/VZ_LineControlPt.h"
#include "courseeditor/holes/VZ_EditorHoleCommands.h"
#include "courseeditor/holes/VZ_ShotMarker.h"
#include "foundation/VZ_Language.h"

namespace VZR {

VZ_Hybrid* EditorFlyBy::AsFlyByLine(VZ_Entity* pxEntity)
{
    // The type is tested before the cast, since m_iRole may be read only from a real VZ_Hybrid.
    if (!pxEntity || pxEntity->GetType() != VZ_ENTITY_TYPE_HYBRID) return nullptr;
    auto* pxLine = static_cast<VZ_Hybrid*>(pxEntity);
    return pxLine->m_iRole == LINE_ROLE_RAISED_POINTS ? pxLine : nullptr;
}

VZ_FlyByPath* EditorFlyBy::FindPath(VZ_Course2& xCourse, const VZ_Line& xLine, VZ_FlyByList** ppxList,
                                    VZ_Hole** ppxHole)
{
    auto Found = [&](VZ_FlyByList& xList, VZ_Hole* pxHole) -> VZ_FlyByPath* {
        VZ_FlyByPath* pxPath = VZ_FlyByPath::FindByKey(xList, &xLine);
        if (pxPath) {
            // Written only on success, and either pointer may be null; callers set their variables
            // to null beforehand, as AssignFlyByToHole does.
            if (ppxList) *ppxList = &xList;
            if (ppxHole) *ppxHole = pxHole;
        }
        return pxPath;
    };
    // The course's list is searched first, and a path found there is reported with a null hole.
    if (VZ_FlyByPath* pxPath = Found(xCourse.m_xFlyBys, nullptr)) return pxPath;
    for (const auto& pxHole : xCourse.GetHoles())
        if (VZ_FlyByPath* pxPath = Found(pxHole->m_xFlyBys, pxHole.get())) return pxPath;
    return nullptr;
}

bool EditorFlyBy::AssignFlyByToHole(VZ_Course2& xCourse, IVZ_EditorHoleAsk& xAsk, VZ_Hybrid& xLine)
{
    VZ_FlyByList* pxOldList = nullptr;
    VZ_Hole* pxOldHole = nullptr;
    VZ_FlyByPath* pxOld = FindPath(xCourse, xLine, &pxOldList, &pxOldHole);
    const int iHole = xAsk.ChooseHole(xCourse, IVZ_EditorHoleAsk::kOfferCreate | IVZ_EditorHoleAsk::kOfferCourse,
                                      pxOldHole ? pxOldHole->m_iNumber : 0);
    VZ_FlyByList* pxNewList = iHole == IVZ_EditorHoleAsk::kCourseChoice ? &xCourse.m_xFlyBys : nullptr;
    if (iHole != 0 && !pxNewList)
        if (VZ_Hole* pxHole = xCourse.FindHole(iHole)) pxNewList = &pxHole->m_xFlyBys;
    // An answer of 0 or an unknown hole number ends here, before the old path is touched.
    if (!pxNewList) return false;

    // Carries the settings across the removal, as pxOld is not read after it. A line without a
    // path yet gets these defaults.
    VZ_FlyByPath xKept;
    xKept.m_fDuration = kNewPathDuration;
    if (const VZ_LineControlPt* pxFirst = xLine.GetFirstControlPoint()) xKept.m_vLookAt = pxFirst->GetPosition();
    if (pxOld) {
        xKept.CopyFrom(*pxOld);
        xKept.m_iExtra = pxOld->m_iExtra;
        // Removed before the new path is created, so choosing the same list again does not leave
        // two paths with one key.
        VZ_FlyByPath::Remove(*pxOldList, pxOld);
    }
    VZ_FlyByPath* pxNew = VZ_FlyByPath::Create(*pxNewList, &xLine);
    pxNew->CopyFrom(xKept);
    pxNew->m_iExtra = xKept.m_iExtra;
    return true;
}

bool EditorFlyBy::SetFlyBySpeed(VZ_Course2& xCourse, IVZ_EditorHoleAsk& xAsk, const VZ_Line& xLine)
{
    VZ_FlyByPath* pxPath = FindPath(xCourse, xLine);
    if (!pxPath) return false;
    float fValue = pxPath->m_fDuration;
    // fValue is a copy, so a cancelled dialog leaves the duration as it was. The empty last
    // argument means no live preview, unlike in ScaleShotMarker.
    if (!xAsk.AskNumber(kSpeedTitle, kMinSpeed, kMaxSpeed, kSpeedStyle, fValue, {})) return false;
    pxPath->m_fDuration = fValue;
    return true;
}

bool EditorFlyBy::SetFlyByCameraType(VZ_Course2& xCourse, IVZ_EditorHoleAsk& xAsk, const VZ_Line& xLine)
{
    VZ_FlyByPath* pxPath = FindPath(xCourse, xLine);
    if (!pxPath) return false;
    std::vector<std::pair<std::u16string, int>> xChoices;
    // The loop index is both the offset of the text and the value stored as m_iLookAtMode, so the
    // texts must stay in the order of the modes.
    for (int i = 0; i < 3; ++i) xChoices.emplace_back(GetUIString(static_cast<DWORD>(kFirstCameraTypeText + i)), i);
    const int iChoice = xAsk.ChooseOne(kCameraTypeTitle, xChoices, pxPath->m_iLookAtMode);
    // Only a negative answer means no choice; 0 is a valid mode.
    if (iChoice < 0) return false;
    pxPath->m_iLookAtMode = iChoice;
    return true;
}

void EditorFlyBy::SetClosed(VZ_Hybrid& xLine, bool bClosed)
{
    xLine.m_iClosed = bClosed ? 1 : 0;
    // Rebuilt after the flag is set, so that the line is built from its new state.
    xLine.Rebuild(1);
}

bool EditorFlyBy::ScaleShotMarker(IVZ_EditorHoleAsk& xAsk, VZ_ShotMarker& xMarker)
{
    float fValue = xMarker.GetScale().x;
    // Live on all three axes; Cancel keeps what was shown last.
    auto Apply = [&xMarker](float f) { xMarker.SetScale(VZ_Vector3(f, f, f)); };
    const bool bOk = xAsk.AskNumber(kScaleTitle, kMinMarkerScale, kMaxMarkerScale, kScaleStyle, fValue, Apply);
    if (bOk) Apply(fValue);
    // Done after OK and Cancel alike: a cancelled dialog leaves the last live scale on the marker,
    // and the hole's record must hold the same value.
    if (VZ_Hole* pxHole = xMarker.GetHole())
        if (ShotMarkerRecord* pxRecord = pxHole->FindShotMarker(xMarker.m_iIndex))
            pxRecord->fScale = xMarker.GetScale().x;
    return bOk;
}
}  // namespace VZR
