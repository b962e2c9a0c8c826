// Where practice balls start: a chip 25 to 45 yards from the pin on a clear lie, or a putt on
// the green at least a yard from the pin. The world answers what lies where; the random draws
// are the program's (VZ_Random). Units: metres. Main thread.
#pragma once

#include "foundation/VZ_Vector3.h"

namespace VZR {
class IVZ_RoundWorld;

namespace PracticeSpots {
constexpr float kChipNearest = 22.86f;  // 25 yards
constexpr float kChipSpread = 18.288f;  // to 45 yards
constexpr float kChipSphere = 2.0f;     // the first round's clearance; halved each round
constexpr int kChipRounds = 4;
constexpr int kChipSteps = 16;
constexpr float kChipStepAngle = 0.3926991f;  // pi / 8
constexpr float kPuttNearest = 0.9144f;       // a yard
constexpr float kPuttSpread = 1.8288f;        // the fallback reaches 3 yards
constexpr int kPuttTries = 20;

// A spot on the current hole's green, at least kPuttNearest from the pin; after kPuttTries
// misses (or without a green), a point 1 to 3 yards from the pin in a random direction.
VZ_Vector3 PuttPosition(const IVZ_RoundWorld& xWorld, const VZ_Vector3& vPin);
// A clear spot on a ring around the pin; the putting rule when every candidate is blocked, off
// the course or in water.
VZ_Vector3 ChipPosition(const IVZ_RoundWorld& xWorld, const VZ_Vector3& vPin);
}  // namespace PracticeSpots

}  // namespace VZR
