// The start state of a golfer's current shot: ball, club, stroke counts, character position,
// the course's moving objects, the hole and its flagstick, and the HUD's two message lines at
// the moment the shot was struck. The round puts it all back for a mulligan or a replay of the shot, and saves it
// with the golfer as the "Replay" element.
//
// Owner: embedded in every golfer; the round controller keeps two copies of its own.
// Thread: main thread. Units: metres, metres per second, radians per second.
//
// The hole is kept by its number (HasHole says whether one is set); the caller that restores
// the shot finds the hole by that number on the loaded course.
#pragma once

#include <vector>

#include "VZTypes.h"
#include "features/VZ_MovingEntityState.h"
#include "foundation/VZ_Matrix.h"
#include "foundation/VZ_Vector3.h"

class TiXmlNode;
class TiXmlElement;

namespace VZR {

// The state of the world when a shot is struck, gathered by the caller from the ball, the
// character, the HUD and the course.
struct VZ_ShotStart {
    int Club = 19;       // selected club id, 19 for none
    bool OnTee = false;  // the ball sits on a tee peg
    VZ_Vector3 BallPos{};
    VZ_Matrix BallOrientation{};
    VZ_Vector3 BallLinearVelocity{};
    VZ_Vector3 BallAngularVelocity{};
    VZ_Vector3 CharPos{};
    float ShotPower = 1.0f;  // the HUD's meter power
    bool HasHole = false;
    int HoleNumber = 0;
    bool HolePinShown = true;  // the hole has a pin and it is shown
    bool HoleHasPin = false;
    std::vector<VZ_MovingEntityState> MovingObjects;  // the course's moving objects in motion
};

class VZ_ShotHistoryRecord {
public:
    static constexpr int kMessageLength = 256;

    VZ_ShotHistoryRecord();

    void Reset();
    // Records the shot about to be struck by a golfer with these stroke counts.
    void RecordShot(const VZ_ShotStart& start, int shotsTaken, int totalShotsTaken);

    // Appends the "Replay" element to parent (callers write it only when Valid is set).
    TiXmlElement* SaveXML(TiXmlNode* parent) const;
    // Reads the keys that are present; always succeeds.
    void LoadXML(const TiXmlElement* element);

    int Valid = 0;
    int Club = 19;
    int BallOnTee = 0;
    VZ_Vector3 StartPos{};
    VZ_Matrix StartOriMat{};
    VZ_Vector3 LVel{};
    VZ_Vector3 AVel{};
    int NumShots = 0;
    int TotalNumShots = 0;
    float ShotPower = 1.0f;
    bool HasHole = false;  // Hole set
    int HoleNum = 0;       // the hole's number when set
    int PinInCup = 0;
    VZ_Vector3 CharPos{};
    std::vector<VZ_MovingEntityState> MovingObjects;  // not saved
    WCHAR HudMsg1[kMessageLength] = {};
    WCHAR HudMsg2[kMessageLength] = {};
};

}  // namespace VZR
