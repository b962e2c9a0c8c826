/*
 * Changes which hole owns a pin, shot marker, green or tee box, and edits tee numbers, pin
 * difficulty and pin or flag looks. The assigning commands hand ChooseHoleAndTry a lambda that
 * looks the hole up by number, tests its limit before changing anything, and returns false to have
 * the chooser run again. The point searches at the end turn a position on the ground into a hole
 * plus a pin or marker index, which the commands on a single pin or marker take.
 */
#include "courseeditor/holes/VZ_EditorHoleCommands.h"

#include <algorithm>
#include <cmath>

#include "course/VZ_Course2.h"
#include "course/VZ_Hole.h"
#include "features/VZ_Line.h"
#include "foundation/VZ_Language.h"
#include "platform/VZPlatformText.h"

namespace VZR {
namespace {
constexpr int kPinDifficultyTitle = 1000987;
// First of three consecutive text ids; SetPinDifficulty adds the difficulty 0 to 2 to it.
constexpr int kEasyText = 1000984;
constexpr int kTeeNumberTitle = 1000992;
constexpr int kUnnamedText = 1001118;

// Gives 0 for an entity without a hole, so the chooser gets a preset that is no hole's number.
int NumberOf(const VZ_Hole* pxHole)
{
    return pxHole ? pxHole->m_iNumber : 0;
}

// Height is left out, so a point on the terrain matches a record above or below it.
float DistanceXZ(const VZ_Vector3& a, const VZ_Vector3& b)
{
    const float dx = a.x - b.x, dz = a.z - b.z;
    return std::sqrt(dx * dx + dz * dz);
}
}  // namespace

std::u16string EditorHoles::FullHoleMessage(int iTextId, int iHole)
{
    // The text itself is the format string and takes the hole number as its one argument.
    WCHAR acText[512];
    Platform::FormatWideBuffer(acText, 512, GetUIString(static_cast<DWORD>(iTextId)), iHole);
    return acText;
}

bool EditorHoles::AddShotMarker(VZ_Course2& xCourse, IVZ_EditorHoleAsk& xAsk, const VZ_Vector3& vPoint)
{
    return ChooseHoleAndTry(xCourse, xAsk, IVZ_EditorHoleAsk::kOfferCreate, 0, kShotMarkersFullText, [&](int n) {
        // Looked up only after the choice, because the chooser may have just created the hole.
        VZ_Hole* pxHole = xCourse.FindHole(n);
        if (!pxHole || pxHole->m_xShotMarkers.size() >= kMaxShotMarkers) return false;
        pxHole->AddShotMarker(vPoint);
        return true;
    });
}

bool EditorHoles::AddPinPosition(VZ_Course2& xCourse, IVZ_EditorHoleAsk& xAsk, const VZ_Vector3& vPoint)
{
    return ChooseHoleAndTry(xCourse, xAsk, IVZ_EditorHoleAsk::kOfferCreate, 0, kPinsFullText, [&](int n) {
        VZ_Hole* pxHole = xCourse.FindHole(n);
        if (!pxHole || pxHole->m_xPins.size() >= kMaxPins) return false;
        pxHole->AddPin(vPoint);
        return true;
    });
}

bool EditorHoles::AssignShotMarkerToHole(VZ_Course2& xCourse, IVZ_EditorHoleAsk& xAsk, VZ_Hole* pxHole,
                                         int iMarkerIndex)
{
    return ChooseHoleAndTry(
        xCourse, xAsk, IVZ_EditorHoleAsk::kOfferCreate, NumberOf(pxHole), kShotMarkersFullText, [&](int n) {
            // Tested before the limit: a hole that already has ten markers would otherwise refuse
            // its own marker as one too many.
            if (pxHole && n == pxHole->m_iNumber) return true;  // nothing to do
            VZ_Hole* pxTarget = xCourse.FindHole(n);
            if (!pxTarget || pxTarget->m_xShotMarkers.size() >= kMaxShotMarkers) return false;
            const ShotMarkerRecord* pxMarker = pxHole ? pxHole->FindShotMarker(iMarkerIndex) : nullptr;
            // Without a source hole, or with an index it doesn't know, the command ends as done
            // and the target gains nothing.
            if (!pxMarker) return true;
            // Copied out first, since the record pointer must not be used once the marker is
            // deleted.
            const VZ_Vector3 vAt = pxMarker->vPosition;
            pxHole->DeleteShotMarker(pxMarker);
            pxTarget->AddShotMarker(vAt);
            return true;
        });
}

bool EditorHoles::AssignGreenToHole(VZ_Course2& xCourse, IVZ_EditorHoleAsk& xAsk, VZ_Line& xGreen)
{
    VZ_Hole* pxOwner = xCourse.FindHoleByGreen(&xGreen);
    return ChooseHoleAndTry(xCourse, xAsk, IVZ_EditorHoleAsk::kOfferCreate, NumberOf(pxOwner), kGreenTakenText,
                            [&](int n) {
                                // The owner's green slot is filled by this very green, so without
                                // this test choosing the same hole would report it as taken.
                                if (pxOwner && pxOwner->m_iNumber == n) return true;
                                VZ_Hole* pxTarget = xCourse.FindHole(n);
                                if (!pxTarget || pxTarget->m_pxGreen) return false;
                                // The old hole lets go before the new one takes the green, so two
                                // holes never point at the same line.
                                if (pxOwner) pxOwner->m_pxGreen = nullptr;
                                pxTarget->m_pxGreen = &xGreen;
                                return true;
                            });
}

bool EditorHoles::AssignTeeToHole(VZ_Course2& xCourse, IVZ_EditorHoleAsk& xAsk, VZ_Line& xTeeBox)
{
    return ChooseHoleAndTry(xCourse, xAsk, IVZ_EditorHoleAsk::kOfferCreate, NumberOf(xCourse.FindHoleByTee(&xTeeBox)),
                            kTeesFullText, [&](int n) {
                                VZ_Hole* pxTarget = xCourse.FindHole(n);
                                if (!pxTarget || pxTarget->m_xTees.size() >= kMaxTees) return false;
                                int iKept = 0;
                                // The number is read before RemoveTee, which ends the use of the
                                // old record.
                                if (VZ_Hole* pxOwner = xCourse.FindHoleByTee(&xTeeBox)) {
                                    TeeRecord* pxOld = pxOwner->FindTee(&xTeeBox);
                                    iKept = pxOld->iNumber;
                                    pxOwner->RemoveTee(pxOld);
                                }
                                TeeRecord* pxNew = pxTarget->AddTee(&xTeeBox);
                                // The tee keeps its number if it is free in the new hole. A tee
                                // numbered 3 stays 3 when the target has no 3; otherwise it keeps
                                // the number AddTee gave it.
                                if (iKept >= 1 && !pxTarget->FindTeeByIndex(iKept)) pxNew->iNumber = iKept;
                                return true;
                            });
}

void EditorHoles::GiveTeeNumber(VZ_Hole& xHole, VZ_Line& xTeeBox, int iNumber)
{
    TeeRecord* pxTee = xHole.FindTee(&xTeeBox);
    if (!pxTee) return;
    TeeRecord* pxHolder = xHole.FindTeeByIndex(iNumber);
    // The holder gets the old number before it is overwritten, which keeps numbers unique. Giving
    // 4 to tee 2 turns the former 4 into 2; if nobody holds 4, the tee simply takes it.
    if (pxHolder && pxHolder != pxTee) pxHolder->iNumber = pxTee->iNumber;
    pxTee->iNumber = iNumber;
}

bool EditorHoles::SetTeeNumber(VZ_Course2& xCourse, IVZ_EditorHoleAsk& xAsk, VZ_Line& xTeeBox)
{
    VZ_Hole* pxHole = xCourse.FindHoleByTee(&xTeeBox);
    TeeRecord* pxTee = pxHole ? pxHole->FindTee(&xTeeBox) : nullptr;
    if (!pxTee) return false;
    std::vector<std::pair<std::u16string, int>> xChoices;
    const auto& aacNames = xCourse.m_xSettings.m_xData.aacTeeSetNames;
    for (int i = 1; i <= 5; ++i) {
        // One unit longer than the 32 copied and zeroed, so a name that fills all 32 still ends in
        // a terminator.
        WCHAR acName[33] = {};
        std::copy_n(aacNames[i - 1], 32, acName);
        WCHAR acText[96];
        Platform::FormatWideBuffer(acText, 96, u"%d - \"%ls\"", i, acName[0] ? acName : GetUIString(kUnnamedText));
        xChoices.emplace_back(acText, i);
    }
    const int iChosen = xAsk.ChooseOne(kTeeNumberTitle, xChoices, pxTee->iNumber);
    // Also catches the -1 of Cancel, so GiveTeeNumber sees 1 to 5 only.
    if (iChosen < 1 || iChosen > 5) return false;
    GiveTeeNumber(*pxHole, xTeeBox, iChosen);
    return true;
}

bool EditorHoles::SetPinDifficulty(IVZ_EditorHoleAsk& xAsk, VZ_Hole& xHole, size_t uPin)
{
    if (uPin >= xHole.m_xPins.size()) return false;
    std::vector<std::pair<std::u16string, int>> xChoices;
    for (int i = 0; i < 3; ++i) xChoices.emplace_back(GetUIString(static_cast<DWORD>(kEasyText + i)), i);
    const int iChosen = xAsk.ChooseOne(kPinDifficultyTitle, xChoices, xHole.m_xPins[uPin].iDifficulty);
    // Zero is a real difficulty here, so Cancel shows as a negative key.
    if (iChosen < 0 || iChosen > 2) return false;
    xHole.m_xPins[uPin].iDifficulty = iChosen;
    return true;
}

void EditorHoles::CopyPinLookToAll(VZ_Course2& xCourse, const VZ_Hole& xFrom)
{
    for (const auto& pxHole : xCourse.GetHoles()) pxHole->m_xPinDesc = xFrom.m_xPinDesc;
}

void EditorHoles::CopyFlagToAll(VZ_Course2& xCourse, const VZ_Hole& xFrom)
{
    for (const auto& pxHole : xCourse.GetHoles()) pxHole->m_xFlagDesc = xFrom.m_xFlagDesc;
}

bool EditorHoles::EditPinAppearance(VZ_Course2& xCourse, IVZ_EditorHoleAsk& xAsk, VZ_Hole& xHole)
{
    const int iResult = xAsk.EditPin(xHole);
    // Runs after the dialog has returned, so the other holes receive the look as it was just
    // edited.
    if (iResult == 2) CopyPinLookToAll(xCourse, xHole);
    return iResult != 0;
}

bool EditorHoles::EditPinFlag(VZ_Course2& xCourse, IVZ_EditorHoleAsk& xAsk, VZ_Hole& xHole)
{
    const int iResult = xAsk.EditFlag(xHole);
    if (iResult == 2) CopyFlagToAll(xCourse, xHole);
    return iResult != 0;
}

int EditorHoles::FirstPlayableHole(const VZ_Course2& xCourse)
{
    // Positive numbers win over negative ones: holes 4 and -1 give 4, while -3 and -2 give -2.
    // Zero is never tried, which leaves it free to mean none.
    for (int n = 1; n <= 26; ++n)
        if (xCourse.FindHole(n)) return n;
    for (int n = -1; n >= -3; --n)
        if (xCourse.FindHole(n)) return n;
    return 0;
}

VZ_Hole* EditorHoles::FindHoleOfPin(VZ_Course2& xCourse, const VZ_Vector3& vPoint, float fRadius, size_t* puPin)
{
    // The first pin within the radius wins, in hole order and then pin order, even if a later one
    // is closer. On a miss puPin is left untouched.
    for (const auto& pxHole : xCourse.GetHoles())
        for (size_t i = 0; i < pxHole->m_xPins.size(); ++i)
            if (DistanceXZ(pxHole->m_xPins[i].vPosition, vPoint) <= fRadius) {
                if (puPin) *puPin = i;
                return pxHole.get();
            }
    return nullptr;
}

VZ_Hole* EditorHoles::FindHoleOfShotMarker(VZ_Course2& xCourse, const VZ_Vector3& vPoint, float fRadius, int* piIndex)
{
    for (const auto& pxHole : xCourse.GetHoles())
        for (const ShotMarkerRecord& xMarker : pxHole->m_xShotMarkers)
            if (DistanceXZ(xMarker.vPosition, vPoint) <= std::max(fRadius, xMarker.fScale)) {
                // Hands out the record's own iIndex, not its place in the list, because
                // FindShotMarker looks markers up by that value.
                if (piIndex) *piIndex = xMarker.iIndex;
                return pxHole.get();
            }
    return nullptr;
}
}  // namespace VZR
