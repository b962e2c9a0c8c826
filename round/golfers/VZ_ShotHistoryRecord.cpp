/*
 * Holds one snapshot at a time: Reset puts the fields into the empty state and RecordShot
 * overwrites them from a VZ_ShotStart. Valid tells the two apart, so it is set to 1 last. The HUD
 * lines are not part of VZ_ShotStart; RecordShot leaves them as they are and the caller fills
 * them.
 */
#include "round/golfers/VZ_ShotHistoryRecord.h"

namespace VZR {

VZ_ShotHistoryRecord::VZ_ShotHistoryRecord()
{
    Reset();
}

void VZ_ShotHistoryRecord::Reset()
{
    Valid = 0;
    Club = 19;
    BallOnTee = 0;
    StartPos = VZ_Vector3{};
    VZ_Matrix::Identity(StartOriMat);
    LVel = VZ_Vector3{};
    AVel = VZ_Vector3{};
    NumShots = 0;
    TotalNumShots = 0;
    ShotPower = 1.0f;
    HasHole = false;
    HoleNum = 0;
    PinInCup = 0;
    CharPos = VZ_Vector3{};
    MovingObjects.clear();
    HudMsg1[0] = 0;
    HudMsg2[0] = 0;
}

void VZ_ShotHistoryRecord::RecordShot(const VZ_ShotStart& start, int shotsTaken, int totalShotsTaken)
{
    Club = start.Club;
    BallOnTee = start.OnTee ? 1 : 0;
    StartPos = start.BallPos;
    StartOriMat = start.BallOrientation;
    LVel = start.BallLinearVelocity;
    AVel = start.BallAngularVelocity;
    NumShots = shotsTaken;
    TotalNumShots = totalShotsTaken;
    MovingObjects = start.MovingObjects;
    CharPos = start.CharPos;
    ShotPower = start.ShotPower;
    HasHole = start.HasHole;
    HoleNum = start.HasHole ? start.HoleNumber : 0;
    // The flagstick counts as in unless a real hole's pin has been taken out.
    PinInCup = 1;
    // Practice areas have negative numbers, so hole -1 reads as 1 even with its pin hidden.
    if (start.HasHole && start.HoleNumber >= 0 && start.HoleHasPin) {
        PinInCup = start.HolePinShown ? 1 : 0;
    }
    Valid = 1;
}

}  // namespace VZR
