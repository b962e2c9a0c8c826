// The editor's commands on the holes of the course: adding pins and shot markers, giving tee
// boxes, greens and shot markers to holes, tee numbers, pin difficulty, and copying a hole's
// pin or flag look to every hole. Each command asks the user through IVZ_EditorHoleAsk (the
// editor runs its modal dialogs; tests answer from a script), so the rules run without a
// window.
//
// The hole choice loop: the hole chooser runs, preset to the entity's hole; Cancel ends the
// command; a full hole answers with its message and the chooser runs again.
//
// Main thread only; everything is borrowed.
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "VZTypes.h"
#include "foundation/VZ_Vector3.h"

namespace VZR {
class VZ_Course2;
class VZ_FlyByPath;
class VZ_Hole;
class VZ_Line;
struct ShotMarkerRecord;
struct VZ_UI_NumberRequesterDesc;

class IVZ_EditorHoleAsk {
public:
    // Bits of ChooseHole's flags: "Create Hole" offered; "Assign To Course" offered.
    enum : int { kOfferCreate = 1, kOfferCourse = 2 };
    static constexpr int kCourseChoice = 99999;

    virtual ~IVZ_EditorHoleAsk() = default;
    // The hole chooser: the chosen hole's number (kCourseChoice: the course itself), 0 when
    // cancelled. It may create a hole (kOfferCreate).
    virtual int ChooseHole(VZ_Course2& xCourse, int iFlags, int iCurrent) = 0;
    // A message under the title "Error" with an OK button.
    virtual void ShowError(const WCHAR* pszText) = 0;
    // One of the choices (text, key) under the title text id; the chosen key, or -1 on Cancel.
    virtual int ChooseOne(int iTitleId, const std::vector<std::pair<std::u16string, int>>& xChoices, int iCurrent) = 0;
    // The pin or flag dialog on the hole: 0 cancelled, 1 OK, 2 "Change All".
    virtual int EditPin(VZ_Hole& xHole) = 0;
    virtual int EditFlag(VZ_Hole& xHole) = 0;
    // A number requester (title text id, range, dialog style) starting on fValue; with fnLive it
    // is handed the value after every frame. False on Cancel, else the value in fValue.
    virtual bool AskNumber(int iTitleId, float fMinimum, float fMaximum, int iStyle, float& fValue,
                           const std::function<void(float)>& fnLive) = 0;
    // A number requester as described (its steps, a "Default" button); false on Cancel, else
    // the value in fValue.
    virtual bool RequestNumber(const VZ_UI_NumberRequesterDesc& xDesc, float& fValue) = 0;
    // The texture chooser over the textures folder, starting at the current name: the chosen
    // picture's name relative to that folder, empty on Cancel.
    virtual std::u16string ChoosePicture(const WCHAR* pszCurrent) = 0;
    // The fly-by camera dialogs on a path keyed to its line: the key editor (or the fixed
    // target for camera type 1), and the preview that flies it.
    virtual void EditFlyByCamera(VZ_FlyByPath& xPath) = 0;
    virtual void PreviewFlyBy(VZ_FlyByPath& xPath) = 0;
};

namespace EditorHoles {
constexpr size_t kMaxShotMarkers = 10;
constexpr size_t kMaxPins = 5;
constexpr size_t kMaxTees = 5;
// Message text ids ("Hole %d already has ...").
constexpr int kShotMarkersFullText = 1001001;
constexpr int kPinsFullText = 1000981;
constexpr int kGreenTakenText = 1000991;
constexpr int kTeesFullText = 1000990;

// The hole choice loop around one attempt: fnTry(hole number) answers true when done, false
// when the hole is full (then the message with the number is shown and the chooser runs
// again). True when an attempt succeeded; false on Cancel.
template <class Try>
bool ChooseHoleAndTry(VZ_Course2& xCourse, IVZ_EditorHoleAsk& xAsk, int iFlags, int iPreset, int iFullText, Try fnTry);
// The message of a full hole.
std::u16string FullHoleMessage(int iTextId, int iHole);

bool AddShotMarker(VZ_Course2& xCourse, IVZ_EditorHoleAsk& xAsk, const VZ_Vector3& vPoint);
bool AddPinPosition(VZ_Course2& xCourse, IVZ_EditorHoleAsk& xAsk, const VZ_Vector3& vPoint);
// The marker of that hole (or of none) moves to the chosen hole; nothing when chosen its own.
bool AssignShotMarkerToHole(VZ_Course2& xCourse, IVZ_EditorHoleAsk& xAsk, VZ_Hole* pxHole, int iMarkerIndex);
bool AssignGreenToHole(VZ_Course2& xCourse, IVZ_EditorHoleAsk& xAsk, VZ_Line& xGreen);
bool AssignTeeToHole(VZ_Course2& xCourse, IVZ_EditorHoleAsk& xAsk, VZ_Line& xTeeBox);
// The five choices "i - \"name\"" (or "Unnamed"); on a choice the tee takes the number and a
// tee of that number in the same hole takes the old one.
bool SetTeeNumber(VZ_Course2& xCourse, IVZ_EditorHoleAsk& xAsk, VZ_Line& xTeeBox);
// Swaps with the holder of the number; both stay in the hole.
void GiveTeeNumber(VZ_Hole& xHole, VZ_Line& xTeeBox, int iNumber);
bool SetPinDifficulty(IVZ_EditorHoleAsk& xAsk, VZ_Hole& xHole, size_t uPin);
// The pin and flag dialogs; "Change All" copies the hole's look to every hole.
bool EditPinAppearance(VZ_Course2& xCourse, IVZ_EditorHoleAsk& xAsk, VZ_Hole& xHole);
bool EditPinFlag(VZ_Course2& xCourse, IVZ_EditorHoleAsk& xAsk, VZ_Hole& xHole);
void CopyPinLookToAll(VZ_Course2& xCourse, const VZ_Hole& xFrom);
void CopyFlagToAll(VZ_Course2& xCourse, const VZ_Hole& xFrom);

// The hole that Play starts on: the first of 1..26 that exists, else of -1, -2, -3; 0 when the
// course has none.
int FirstPlayableHole(const VZ_Course2& xCourse);
// The hole of a pin or shot marker near the point (its record within fRadius), for the popup.
VZ_Hole* FindHoleOfPin(VZ_Course2& xCourse, const VZ_Vector3& vPoint, float fRadius, size_t* puPin);
VZ_Hole* FindHoleOfShotMarker(VZ_Course2& xCourse, const VZ_Vector3& vPoint, float fRadius, int* piIndex);
}  // namespace EditorHoles

template <class Try>
bool EditorHoles::ChooseHoleAndTry(VZ_Course2& xCourse, IVZ_EditorHoleAsk& xAsk, int iFlags, int iPreset, int iFullText,
                                   Try fnTry)
{
    for (;;) {
        const int iHole = xAsk.ChooseHole(xCourse, iFlags, iPreset);
        if (iHole == 0) return false;
        if (fnTry(iHole)) return true;
        xAsk.ShowError(FullHoleMessage(iFullText, iHole).c_str());
    }
}
}  // namespace VZR
