/*
 * Quantises a sample's floats to the whole numbers its bit fields hold, clamping first so
 * out-of-range input lands on the nearest end.
 */
#include "scenery/grass/VZ_GrassSample.h"

#include <algorithm>

namespace VZR {

namespace {
float Clamp01(float f)
{
    // NaN lands on 0.
    return f > 0.0f ? (f < 1.0f ? f : 1.0f) : 0.0f;
}
} // namespace

int VZ_GrassSample::EncodeLength(float fLength)
{
    return static_cast<int>(Clamp01(fLength) * 127.0f);
}

int VZ_GrassSample::EncodeDensity(float fDensity)
{
    return static_cast<int>(Clamp01(fDensity) * 63.0f);
}

void VZ_GrassSample::EncodeColour(float r, float g, float b, int& iRed, int& iGreen, int& iBlue)
{
    // Full intensity scales to 32, one past the 5-bit field, hence the cap; 0.5 gives 16.
    iRed = std::min(static_cast<int>(Clamp01(r) * 32.0f), 31);
    iGreen = std::min(static_cast<int>(Clamp01(g) * 64.0f), 63);
    iBlue = std::min(static_cast<int>(Clamp01(b) * 32.0f), 31);
}

int VZ_GrassSample::EncodeHeight(float fHeight, float fMin, float fMax)
{
    // Written negated so that a NaN bound also returns 0.
    if (!(fMax > fMin)) return 0;
    return static_cast<int>(Clamp01((fHeight - fMin) / (fMax - fMin)) * 255.0f);
}

} // namespace VZR
