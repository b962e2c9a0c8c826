// The program-wide random generator and the gradient noise built on it.
//
// One linear congruential generator serves the whole program: seed = seed * 1103515245 + 12345
// (mod 2^32), each draw (seed >> 16) & 0x7fff. Every call anywhere advances the one sequence, so
// what a subsystem sees depends on everything drawn before it; replays reproduce it by seeding.
// The noise tables are drawn from the same generator at start-up and fixed from then on.
// Main thread only; nothing here is locked.
#pragma once

#include <cstdint>

#include "foundation/VZ_Vector2.h"

namespace VZR {
inline constexpr uint32_t VZ_RANDOM_MULTIPLIER = 1103515245u;
inline constexpr uint32_t VZ_RANDOM_INCREMENT = 12345u;
inline constexpr int32_t VZ_RANDOM_MAX = 32767;

// One step of the generator on any state word: the program-wide one or a private one.
inline int32_t RandomStep(uint32_t& uState)
{
    uState = uState * VZ_RANDOM_MULTIPLIER + VZ_RANDOM_INCREMENT;
    return static_cast<int32_t>((uState >> 16) & 0x7fff);
}

// Next value of the program-wide sequence, 0..32767.
int32_t RandomNext();
// A second entry to RandomNext.
int32_t RandomNextForwarder();
void SeedRandom(uint32_t uSeed);
// The program-wide state word, for a pass that runs on its own seed and puts it back.
uint32_t GetRandomSeed();

// Puts the program-wide sequence back where it stood when the scope began: a look ahead that
// draws numbers (a shot's prediction) leaves the game's sequence as it found it.
class VZ_RandomSequenceKeeper {
public:
    VZ_RandomSequenceKeeper() : m_uSaved(GetRandomSeed()) {}
    ~VZ_RandomSequenceKeeper() { SeedRandom(m_uSaved); }
    VZ_RandomSequenceKeeper(const VZ_RandomSequenceKeeper&) = delete;
    VZ_RandomSequenceKeeper& operator=(const VZ_RandomSequenceKeeper&) = delete;

private:
    uint32_t m_uSaved;
};

// a + r * ((b + 0.99) - a) in floats with r = RandomNext / 32767, truncated towards zero: every
// integer from a to b can come out when a <= b.
int32_t RandomInt(int32_t iLow, int32_t iHigh);
// False for p <= 0, true for p >= 1 (neither draws); otherwise p >= RandomNext / 32767.
bool RandomChance(float fProbability);
// a + (b - a) * RandomNext / 32767.
float RandomFloat(float fLow, float fHigh);

// Start-up: seeds with the calendar time in seconds, builds the noise tables and frees every
// private generator state. ShutdownRandom has nothing to release.
void InitialiseRandom();
// The same from a given seed: a run that must repeat exactly (a scripted run).
void InitialiseRandom(uint32_t uSeed);
void ShutdownRandom();

// Draws the noise tables from the program-wide sequence (6 draws per entry, then the shuffle).
void InitialiseNoiseTables();
// Smooth 2D gradient noise in about [-1, 1], 0 at integer lattice points, repeating every 256
// units. The point holds (x, z); defined for coordinates above -4096.
float GradientNoise2D(const VZ_Vector2& vPoint);
inline float GradientNoise2D(float fX, float fZ)
{
    return GradientNoise2D(VZ_Vector2(fX, fZ));
}
}  // namespace VZR
