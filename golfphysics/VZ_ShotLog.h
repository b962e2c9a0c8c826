// VZ_ShotLog: the record of a shot's exact starting numbers that the ball writes to the log at
// every strike, every float given by its 32-bit pattern in lower-case hexadecimal so that two
// machines or a replay can be compared bit for bit; and the program-wide shot counter.
//
// Main thread (the counter is not locked).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "foundation/VZ_Matrix.h"
#include "foundation/VZ_Vector3.h"

namespace VZR {

// The start state of a shot as the log shows it.
struct VZ_ShotRecord {
    int PlayerNumber = -1;   // the current golfer's, -1 without a round or golfer
    bool Replay = false;     // a replay is playing
    float WindSpeed = 0.0f;  // of the environment
    float WindAngle = 0.0f;
    VZ_Vector3 Position{};         // world units
    VZ_Matrix Orientation{};       // row by row
    VZ_Vector3 LinearVelocity{};   // world units per second
    VZ_Vector3 AngularVelocity{};  // rad/s
    VZ_Vector3 LastHitFrom{};
    float ShotDirection = 0.0f;  // the HUD's aim angle
    bool HasGolfer = false;      // the round has a current golfer: the tee and club line follows
    int OnTee = 0;
    int Club = 19;  // 19 when the bag slot is 14 or more
};

class VZ_ShotLog {
public:
    // The 32-bit pattern of a float.
    static uint32_t Bits(float value);
    // The record's lines in order, each with its own line breaks, for shot number n.
    static std::vector<std::string> FormatLines(int shotNumber, const VZ_ShotRecord& record);
    // Counts the shot and writes its lines, one log call each. Returns the shot number.
    static int Write(const VZ_ShotRecord& record);
    static int ShotCounter();
    static void SetShotCounter(int value);
};

}  // namespace VZR
