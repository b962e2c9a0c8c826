/*
 * Holds the program-wide random state and the noise tables drawn from it. The integer, chance and
 * float helpers all scale one RandomNext draw, and the table builder uses the same sequence, so
 * adding, removing or reordering a draw shifts what later callers receive. GradientNoise2D only
 * reads the tables, so InitialiseNoiseTables must run before it, normally through
 * InitialiseRandom.
 */
#include "foundation/VZ_Random.h"

#include <ctime>

#include "foundation/VZ_NodePool.h"

namespace VZR {
namespace {
uint32_t s_uRandomSeed = 0;

constexpr int kNoiseB = 256;
// The lookup adds two values of up to 255, so an index can reach 510. Storing the 256 entries
// twice spares a second wrap.
constexpr int kNoiseSize = 2 * kNoiseB + 2;

// Only the permutation and the 2D gradients are read; the other two are filled because their
// draws are part of the sequence.
struct NoiseTables {
    int aiPermutation[kNoiseSize];
    float afGradient1[kNoiseSize];
    VZ_Vector2 avGradient2[kNoiseSize];
    float afGradient3[kNoiseSize][3];
};
NoiseTables s_xNoise{};

float NoiseDraw()
{
    // Gives multiples of 1/256 from -1 (draw 0) to 0.99609375 (draw 511), which floats hold
    // exactly.
    return static_cast<float>((RandomNext() % 512) - 256) / 256.0f;
}

// Divides by the length; a zero vector (both draws 256) stays zero rather than becoming NaN.
void NormaliseGradient(float* pf, int iCount)
{
    float fSquared = 0.0f;
    for (int i = 0; i < iCount; ++i) fSquared += pf[i] * pf[i];
    const float fLength = SquareRoot(fSquared);
    if (fLength == 0.0f) return;
    for (int i = 0; i < iCount; ++i) pf[i] = pf[i] / fLength;
}
}  // namespace

int32_t RandomNext()
{
    return RandomStep(s_uRandomSeed);
}

int32_t RandomNextForwarder()
{
    return RandomNext();
}

void SeedRandom(uint32_t uSeed)
{
    s_uRandomSeed = uSeed;
}

uint32_t GetRandomSeed()
{
    return s_uRandomSeed;
}

int32_t RandomInt(int32_t iLow, int32_t iHigh)
{
    const float r = static_cast<float>(RandomNext()) / static_cast<float>(VZ_RANDOM_MAX);
    const float fLow = static_cast<float>(iLow);
    // For 0 to 5 the largest draw gives 5.99, cut to 5; without the 0.99 only that one draw would
    // reach the top value.
    return static_cast<int32_t>(fLow + r * ((static_cast<float>(iHigh) + 0.99f) - fLow));
}

bool RandomChance(float fProbability)
{
    if (fProbability <= 0.0f) return false;
    if (fProbability >= 1.0f) return true;
    // For 0.5, draw 16383 gives 0.49998 and passes while 16384 gives 0.50002 and fails.
    return fProbability >= static_cast<float>(RandomNext()) / static_cast<float>(VZ_RANDOM_MAX);
}

float RandomFloat(float fLow, float fHigh)
{
    return fLow + (fHigh - fLow) * static_cast<float>(RandomNext()) / static_cast<float>(VZ_RANDOM_MAX);
}

void InitialiseNoiseTables()
{
    NoiseTables& t = s_xNoise;
    for (int i = 0; i < kNoiseB; ++i) {
        t.aiPermutation[i] = i;
        t.afGradient1[i] = NoiseDraw();
        float af2[2];
        for (float& f : af2) f = NoiseDraw();
        NormaliseGradient(af2, 2);
        t.avGradient2[i] = VZ_Vector2(af2[0], af2[1]);
        for (float& f : t.afGradient3[i]) f = NoiseDraw();
        NormaliseGradient(t.afGradient3[i], 3);
    }
    // Takes 255 draws after the 1536 above. j comes from all 256 entries, not just those up to i;
    // narrowing it would change the tables a seed produces.
    for (int i = kNoiseB - 1; i > 0; --i) {
        const int j = RandomNext() % kNoiseB;
        const int iSwap = t.aiPermutation[i];
        t.aiPermutation[i] = t.aiPermutation[j];
        t.aiPermutation[j] = iSwap;
    }
    // Must run upwards: for i = 256 and 257 it reads entries that its own first two passes wrote.
    for (int i = 0; i < kNoiseB + 2; ++i) {
        t.aiPermutation[kNoiseB + i] = t.aiPermutation[i];
        t.afGradient1[kNoiseB + i] = t.afGradient1[i];
        t.avGradient2[kNoiseB + i] = t.avGradient2[i];
        for (int k = 0; k < 3; ++k) t.afGradient3[kNoiseB + i][k] = t.afGradient3[i][k];
    }
}

float GradientNoise2D(const VZ_Vector2& vPoint)
{
    const NoiseTables& t = s_xNoise;
    // The offset makes the cast round down for negative coordinates, and as 16 * 256 it vanishes
    // in the mask. For -4.6 the sum is 4091.4: cell 251, fraction 0.4.
    const float tx = vPoint.x + 4096.0f;
    const float tz = vPoint.y + 4096.0f;
    const int ix = static_cast<int>(tx);
    const int iz = static_cast<int>(tz);
    const int bx0 = ix & (kNoiseB - 1), bx1 = (bx0 + 1) & (kNoiseB - 1);
    const int bz0 = iz & (kNoiseB - 1), bz1 = (bz0 + 1) & (kNoiseB - 1);
    const float rx0 = tx - static_cast<float>(ix), rx1 = rx0 - 1.0f;
    const float rz0 = tz - static_cast<float>(iz), rz1 = rz0 - 1.0f;

    const int i = t.aiPermutation[bx0];
    const int j = t.aiPermutation[bx1];
    const int b00 = t.aiPermutation[i + bz0];
    const int b10 = t.aiPermutation[j + bz0];
    const int b01 = t.aiPermutation[i + bz1];
    const int b11 = t.aiPermutation[j + bz1];

    // This weight has zero slope at 0 and 1, so neighbouring cells join without a crease.
    const float sx = rx0 * rx0 * (3.0f - 2.0f * rx0);
    const float sz = rz0 * rz0 * (3.0f - 2.0f * rz0);
    const VZ_Vector2* g = t.avGradient2;

    float u = g[b00].x * rx0 + g[b00].y * rz0;
    float v = g[b10].x * rx1 + g[b10].y * rz0;
    const float a = u + sx * (v - u);
    u = g[b01].x * rx0 + g[b01].y * rz1;
    v = g[b11].x * rx1 + g[b11].y * rz1;
    const float b = u + sx * (v - u);
    return a + sz * (b - a);
}

void InitialiseRandom()
{
    InitialiseRandom(static_cast<uint32_t>(std::time(nullptr)));
}

void InitialiseRandom(uint32_t uSeed)
{
    // Seeding comes first because the tables are drawn from it; afterwards the sequence stands
    // 1791 draws past the seed.
    SeedRandom(uSeed);
    InitialiseNoiseTables();
    RandomStatePool().Reset();
}

void ShutdownRandom() {}
}  // namespace VZR
