/*
 * Picks random practice spots around the pin, at terrain height. Both searches draw a bounded
 * number of candidates, so they end on any course; a chip search that finds no clear spot falls
 * back to a putt position.
 */
#include "gameplay/modes/VZ_PracticeSpots.h"

#include <cmath>

#include "foundation/VZ_Random.h"
#include "gameplay/IVZ_RoundWorld.h"

namespace VZR::PracticeSpots {
namespace {
constexpr float kTwoPi = 6.2831855f;

float Unit()
{
    return static_cast<float>(RandomNext()) / 32767.0f;
}

VZ_Vector3 OnGround(const IVZ_RoundWorld& xWorld, float x, float z)
{
    return VZ_Vector3(x, xWorld.VTerrainHeight(x, z), z);
}
}  // namespace

VZ_Vector3 PuttPosition(const IVZ_RoundWorld& xWorld, const VZ_Vector3& vPin)
{
    float fMinX = 0.0f, fMinZ = 0.0f, fMaxX = 0.0f, fMaxZ = 0.0f;
    if (xWorld.VGetGreenBounds(&fMinX, &fMinZ, &fMaxX, &fMaxZ)) {
        for (int i = 0; i < kPuttTries; ++i) {
            const float x = fMinX + (fMaxX - fMinX) * Unit();
            const float z = fMinZ + (fMaxZ - fMinZ) * Unit();
            if (!xWorld.VIsInsideGreen(VZ_Vector3(x, 0.0f, z))) continue;
            if (std::hypot(x - vPin.x, z - vPin.z) < kPuttNearest) continue;
            return OnGround(xWorld, x, z);
        }
    }
    // Reached without green bounds or when every try failed: a point kPuttNearest plus a random
    // share of kPuttSpread from the pin, not tested against the green.
    const float fAngle = kTwoPi * Unit();
    const float d = kPuttNearest + kPuttSpread * Unit();
    return OnGround(xWorld, vPin.x + d * std::cos(fAngle), vPin.z + d * std::sin(fAngle));
}

VZ_Vector3 ChipPosition(const IVZ_RoundWorld& xWorld, const VZ_Vector3& vPin)
{
    float w = kChipSphere;
    // Each failed round halves the clearance asked for, so tight surroundings can still give a
    // spot: the third round tests with a quarter of kChipSphere.
    for (int iRound = 0; iRound < kChipRounds; ++iRound, w *= 0.5f) {
        float fAngle = kTwoPi * Unit();
        for (int iStep = 0; iStep < kChipSteps; ++iStep) {
            fAngle += kChipStepAngle;
            const float d = kChipNearest + kChipSpread * Unit();
            const VZ_Vector3 vSpot = OnGround(xWorld, vPin.x + d * std::cos(fAngle), vPin.z + d * std::sin(fAngle));
            if (xWorld.VIsChipSpotClear(vSpot, w)) return vSpot;
        }
    }
    return PuttPosition(xWorld, vPin);
}

}  // namespace VZR::PracticeSpots
