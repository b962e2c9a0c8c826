// VZ_GrassSample: one stored grass sample, 5 bytes little-endian, 65 x 65 of them per 32-unit
// cell of the grass grid (0.5-unit spacing). The course file's grass section carries them as
// they are, so the layout below is the stored one:
//
//   bytes 0-1  bits 0-5 density 0..63, 6-12 length 0..127, 13 mirror x, 14 mirror z,
//              15 boundary (the sample's probes found more than one area)
//   byte  2    ground height: 0..255 across the cell's minimum..maximum height
//   bytes 3-4  bits 0-4 blue 0..31, 5-10 green 0..63, 11-15 red 0..31
//
// Decoded values: density = value / 63, length = value / 127 units, colour channels value / 32,
// / 64, / 32. Any thread (plain data).
#pragma once

#include <algorithm>
#include <cstdint>

namespace VZR {

struct VZ_GrassSample {
    uint8_t m_abBytes[5];

    static constexpr int kPerRow = 65;
    static constexpr int kPerCell = kPerRow * kPerRow;
    static constexpr int kCellBytes = kPerCell * 5;  // 21125

    uint16_t Word0() const { return static_cast<uint16_t>(m_abBytes[0] | (m_abBytes[1] << 8)); }
    uint16_t Word1() const { return static_cast<uint16_t>(m_abBytes[3] | (m_abBytes[4] << 8)); }
    void SetWord0(uint16_t w)
    {
        m_abBytes[0] = static_cast<uint8_t>(w);
        m_abBytes[1] = static_cast<uint8_t>(w >> 8);
    }
    void SetWord1(uint16_t w)
    {
        m_abBytes[3] = static_cast<uint8_t>(w);
        m_abBytes[4] = static_cast<uint8_t>(w >> 8);
    }

    int Density() const { return Word0() & 0x3F; }
    int Length() const { return (Word0() >> 6) & 0x7F; }
    bool MirrorX() const { return (Word0() >> 13) & 1; }
    bool MirrorZ() const { return (Word0() >> 14) & 1; }
    bool Boundary() const { return (Word0() >> 15) & 1; }
    int Height() const { return m_abBytes[2]; }
    int Red() const { return (Word1() >> 11) & 0x1F; }
    int Green() const { return (Word1() >> 5) & 0x3F; }
    int Blue() const { return Word1() & 0x1F; }

    float DensityValue() const { return static_cast<float>(Density()) / 63.0f; }
    float LengthValue() const { return static_cast<float>(Length()) / 127.0f; }
    float RedValue() const { return static_cast<float>(Red()) / 32.0f; }
    float GreenValue() const { return static_cast<float>(Green()) / 64.0f; }
    float BlueValue() const { return static_cast<float>(Blue()) / 32.0f; }

    // Fields are masked to their widths.
    void SetDensityLength(int iDensity, int iLength)
    {
        SetWord0(static_cast<uint16_t>((Word0() & 0xE000) | (iDensity & 0x3F) | ((iLength & 0x7F) << 6)));
    }
    void SetFlags(bool bMirrorX, bool bMirrorZ, bool bBoundary)
    {
        SetWord0(static_cast<uint16_t>((Word0() & 0x1FFF) | (bMirrorX ? 1u << 13 : 0u) | (bMirrorZ ? 1u << 14 : 0u) |
                                       (bBoundary ? 1u << 15 : 0u)));
    }
    void SetHeight(int iHeight) { m_abBytes[2] = static_cast<uint8_t>(iHeight); }
    void SetColour(int iRed, int iGreen, int iBlue)
    {
        SetWord1(static_cast<uint16_t>(((iRed & 0x1F) << 11) | ((iGreen & 0x3F) << 5) | (iBlue & 0x1F)));
    }

    // Encoding of 0..1 values (clamped): whole(x * 127), whole(x * 63), and the colour channels
    // whole(c * 32), whole(c * 64), whole(c * 32) capped at 31, 63, 31; the ground height
    // whole(clamp((y - min) / (max - min), 0, 1) * 255), 0 for an empty range.
    static int EncodeLength(float fLength) { return static_cast<int>(Clamp01(fLength) * 127.0f); }
    static int EncodeDensity(float fDensity) { return static_cast<int>(Clamp01(fDensity) * 63.0f); }
    static void EncodeColour(float r, float g, float b, int& iRed, int& iGreen, int& iBlue)
    {
        iRed = std::min(static_cast<int>(Clamp01(r) * 32.0f), 31);
        iGreen = std::min(static_cast<int>(Clamp01(g) * 64.0f), 63);
        iBlue = std::min(static_cast<int>(Clamp01(b) * 32.0f), 31);
    }
    static int EncodeHeight(float fHeight, float fMin, float fMax)
    {
        if (!(fMax > fMin)) return 0;
        return static_cast<int>(Clamp01((fHeight - fMin) / (fMax - fMin)) * 255.0f);
    }

private:
    // NaN lands on 0.
    static float Clamp01(float f) { return f > 0.0f ? (f < 1.0f ? f : 1.0f) : 0.0f; }
};
static_assert(sizeof(VZ_GrassSample) == 5, "a stored grass sample is 5 bytes");

}  // namespace VZR
