/*
 * Steps a wind simulation and turns its state into branch matrices and leaf angles. Advance does
 * the work in a fixed order: it draws gusts, lets strength and direction follow their targets,
 * drives the four oscillators with the resulting strength and builds the matrices from their
 * angles. The setters change targets and parameters, so their effect on the motion shows at the
 * next Advance, and the getters hand out what the last one left. SetQuantities resizes the
 * matrices and the oscillators' angle arrays together, because the loops use one index for both.
 */
#include "scenery/trees/SpeedTreeWind.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/VZPlatformFiles.h"
#include "scenery/trees/SpeedTreeRenderEffect.h"

namespace VZR {

namespace {

constexpr float kWindDegToRad = 0.017453292f;

// A new matrix: the identity with 1.1 as its third diagonal element.
D3DXMATRIX StartMatrix()
{
    D3DXMATRIX m{};
    m._11 = 1.0f;
    m._22 = 1.0f;
    m._33 = 1.1f;
    m._44 = 1.0f;
    return m;
}

// Rotation by an angle in degrees about a unit axis, row-vector convention.
D3DXMATRIX RotationAxisDegrees(float fDegrees, float x, float y, float z)
{
    const float a = fDegrees * kWindDegToRad;
    // The axis must have length 1, or the result also distorts. As a check of the sign, 90 degrees
    // about z makes _12 equal 1 and turns the row vector (1, 0, 0) into (0, 1, 0).
    const float c = std::cos(a), s = std::sin(a), t = 1.0f - c;
    D3DXMATRIX m{};
    m._11 = c + t * x * x;
    m._12 = t * x * y + s * z;
    m._13 = t * x * z - s * y;
    m._21 = t * x * y - s * z;
    m._22 = c + t * y * y;
    m._23 = t * y * z + s * x;
    m._31 = t * x * z + s * y;
    m._32 = t * y * z - s * x;
    m._33 = c + t * z * z;
    m._44 = 1.0f;
    return m;
}

// The product of the 3 x 3 rotation parts; the rest stays that of the identity.
D3DXMATRIX Multiply3x3(const D3DXMATRIX& a, const D3DXMATRIX& b)
{
    D3DXMATRIX r{};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) r.m[i][j] = a.m[i][0] * b.m[0][j] + a.m[i][1] * b.m[1][j] + a.m[i][2] * b.m[2][j];
    r._44 = 1.0f;
    return r;
}

// m = R x m (pre-multiplying), R about one principal axis.
void PreRotate(D3DXMATRIX& m, float fDegrees, int axis)
{
    const float ax[3] = {axis == 0 ? 1.0f : 0.0f, axis == 1 ? 1.0f : 0.0f, axis == 2 ? 1.0f : 0.0f};
    const D3DXMATRIX r = RotationAxisDegrees(fDegrees, ax[0], ax[1], ax[2]);
    // Works into a copy because every new row needs all three old rows. With row vectors, a
    // rotation multiplied in front acts before those already in m.
    D3DXMATRIX out = m;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 4; ++j) out.m[i][j] = r.m[i][0] * m.m[0][j] + r.m[i][1] * m.m[1][j] + r.m[i][2] * m.m[2][j];
    m = out;
}

}  // namespace

SpeedTreeWind::SpeedTreeWind()
{
    m_axOsc[0] = SpeedTreeWindOscillator(8.0f, 2.0f, 0.5f, 9.52f);
    m_axOsc[1] = SpeedTreeWindOscillator(9.0f, 1.5f, 0.8f, 10.3f);
    m_axOsc[2] = SpeedTreeWindOscillator(8.0f, 5.0f, 0.5f, 0.75f);
    m_axOsc[3] = SpeedTreeWindOscillator(8.0f, 5.0f, 0.0f, 35.0f);
    // Has to follow the assignments above, since assigning an oscillator replaces its angle array
    // as well.
    SetQuantities(3, 3);
}

void SpeedTreeWind::SetStrengthAndDirection(float fStrength, float x, float y, float z)
{
    // The finite test comes first because clamp would let a NaN through.
    m_fStrength = std::clamp(std::isfinite(fStrength) ? fStrength : 0.0f, 0.0f, 1.0f);
    const float len = std::sqrt(x * x + y * y + z * z);
    // (3, 0, 4) becomes (0.6, 0, 0.8). A zero vector skips the division and stays a zero target,
    // so the bend fades out as the followers approach it.
    if (len > 0.0f && std::isfinite(len)) {
        x /= len, y /= len, z /= len;
    }
    m_axDirection[0].m_fTarget = x;
    m_axDirection[1].m_fTarget = y;
    m_axDirection[2].m_fTarget = z;
}

void SpeedTreeWind::SetExponents(float fBranch, float fLeaf)
{
    m_fBranchExponent = fBranch;
    m_fLeafExponent = fLeaf;
}

void SpeedTreeWind::SetResponseAndLimit(float fResponse, float fLimit)
{
    m_fResponse = fResponse;
    m_fResponseLimit = fLimit;
}

void SpeedTreeWind::SetGusts(float fStrength, float fFrequency, float fDuration)
{
    m_fGustStrength = fStrength;
    m_fGustFrequency = fFrequency;
    m_fGustDuration = fDuration;
}

void SpeedTreeWind::GetGusts(float& fStrength, float& fFrequency, float& fDuration) const
{
    fStrength = m_fGustStrength;
    fFrequency = m_fGustFrequency;
    fDuration = m_fGustDuration;
}

void SpeedTreeWind::SetQuantities(int iMatrices, int iLeafAngles)
{
    const size_t m = size_t(std::max(1, iMatrices));
    const size_t l = size_t(std::max(1, iLeafAngles));
    // Reassigning the vectors invalidates pointers obtained earlier from GetWindMatrix and
    // GetLeafMatrix, and the angles stay zero until the next Advance.
    m_vWindMatrices.assign(m, StartMatrix());
    m_axOsc[0].m_vAngles.assign(m, 0.0f);
    m_axOsc[1].m_vAngles.assign(m, 0.0f);
    m_vLeafMatrices.assign(l, StartMatrix());
    m_axOsc[2].m_vAngles.assign(l, 0.0f);
    m_axOsc[3].m_vAngles.assign(l, 0.0f);
}

float SpeedTreeWind::Draw()
{
    // Unsigned arithmetic wraps by definition, so a seed gives the same sequence everywhere. The
    // upper bits are used because the low ones of such a generator repeat quickly. Seed 1 first
    // yields 41 / 32767, about 0.00125; both 0 and 1 can occur.
    m_uiRandom = m_uiRandom * 214013u + 2531011u;
    return float((m_uiRandom >> 16) & 0x7fff) / 32767.0f;
}

void SpeedTreeWind::Advance(float fTime, bool bWindMatrices, bool bLeafMatrices, float dx, float dy, float dz)
{
    // The time since the previous call; the first call measures from 0.
    const float dt = fTime - m_fLastTime;
    m_fLastTime = fTime;

    // While a gust lasts no other is drawn; once its end has passed, a new one may begin in the
    // same step.
    if (fTime > m_fGustEnd) {
        m_fGust = 0.0f;
        // Scaling the chance by the step keeps the gust rate about equal at any frame rate: a
        // frequency of 0.2 and a step of 0.05 s give 1 percent. A frequency of 0 never starts a
        // gust.
        if (Draw() < m_fGustFrequency * dt) {
            // The strength is 0.25 to 1.25 times the set value and the duration half to all of it.
            // With strength 0.4, duration 10 and draws of 0.5, the gust adds 0.3 for 7.5 seconds.
            m_fGust = (Draw() + 0.25f) * m_fGustStrength;
            m_fGustEnd = fTime + (Draw() + 1.0f) * m_fGustDuration * 0.5f;
        }
    }

    m_xStrength.m_fTarget = std::clamp(m_fGust + m_fStrength, 0.0f, 1.0f);
    m_xStrength.Update(dt, m_fResponse, m_fResponseLimit);
    // Held in range again after the step, as a negative base with a fractional exponent would make
    // pow return NaN.
    m_xStrength.m_fCurrent = std::clamp(m_xStrength.m_fCurrent, 0.0f, 1.0f);
    for (auto& d : m_axDirection) d.Update(dt, m_fResponse, m_fResponseLimit);

    const float s = m_xStrength.m_fCurrent;
    // With the initial exponents 3 and 1, a strength of 0.5 drives the branches with 0.125 and the
    // leaves with 0.5, so a light wind stirs mainly the leaves.
    const float b = std::pow(s, m_fBranchExponent);
    const float f = std::pow(s, m_fLeafExponent);
    const float cx = m_axDirection[0].m_fCurrent, cy = m_axDirection[1].m_fCurrent, cz = m_axDirection[2].m_fCurrent;
    // The length of the followed direction is a factor, so the bend shrinks while the wind swings
    // round to the opposite side. Length 1, a maximum of 20 degrees and b = 0.125 give 2.5
    // degrees.
    m_fBend = std::sqrt(cx * cx + cy * cy + cz * cz) * m_fMaxBendAngle * b;

    // The oscillators advance whatever the two flags say, so the angle arrays stay current even
    // when no matrices are built.
    m_axOsc[0].Advance(dt, b);
    m_axOsc[1].Advance(dt, b);
    m_axOsc[2].Advance(dt, f);
    m_axOsc[3].Advance(dt, f);

    if (bWindMatrices) {
        // Going through the heading gives axes of length 1 even while the followed direction is
        // shorter. Wind along +z gives h = 0, a bend axis of (-1, 0, 0) across the wind and a sway
        // axis of (0, 0, -1) along its line. A zero direction also gives h = 0, so the axes stay
        // defined.
        const float h = std::atan2(cx, cz);
        const float ch = std::cos(h), sh = std::sin(h);
        for (size_t i = 0; i < m_vWindMatrices.size(); ++i) {
            const D3DXMATRIX bendY = RotationAxisDegrees(m_axOsc[1].m_vAngles[i] + m_fBend, -ch, 0.0f, sh);
            const D3DXMATRIX swayX = RotationAxisDegrees(m_axOsc[0].m_vAngles[i], -sh, 0.0f, -ch);
            m_vWindMatrices[i] = Multiply3x3(bendY, swayX);
        }
    }
    if (bLeafMatrices) {
        // Converted to degrees because PreRotate expects them: (0, 0, 1) gives azimuth 90 and
        // pitch 0, while (1, 1, 0) gives 0 and 45.
        const float az = std::atan2(dz, dx) / kWindDegToRad;
        const float horiz = std::sqrt(dx * dx + dz * dz);
        const float pitch = std::atan2(dy, horiz) / kWindDegToRad;
        for (size_t i = 0; i < m_vLeafMatrices.size(); ++i) {
            D3DXMATRIX& m = m_vLeafMatrices[i];
            // Starting afresh each time keeps rotations from piling up over the frames. As each
            // later call acts earlier on a vertex, a leaf is first rocked about x, then rustled
            // about y, then pitched and turned to the given direction.
            m = StartMatrix();
            PreRotate(m, az, 1);
            PreRotate(m, pitch, 2);
            PreRotate(m, -m_axOsc[3].m_vAngles[i], 1);
            PreRotate(m, m_axOsc[2].m_vAngles[i], 0);
        }
    }
}

const D3DXMATRIX* SpeedTreeWind::GetWindMatrix(int i) const
{
    if (i < 0 || i >= GetNumWindMatrices()) return nullptr;
    return &m_vWindMatrices[size_t(i)];
}

const D3DXMATRIX* SpeedTreeWind::GetLeafMatrix(int i) const
{
    if (i < 0 || size_t(i) >= m_vLeafMatrices.size()) return nullptr;
    return &m_vLeafMatrices[size_t(i)];
}

void SpeedTreeWind::SetEffectWindMatrices(SpeedTreeRenderEffect& xEffect) const
{
    const int n = GetNumWindMatrices();
    if (n <= 0) return;
    std::vector<D3DMATRIX> matrices;
    for (int i = 0; i < n; ++i) matrices.push_back(*GetWindMatrix(i));
    xEffect.Parameter(SpeedTreeRenderEffectIds::kWindMatrices).SetMatrixArray(matrices.data(), UINT(n));
}

bool SpeedTreeWind::GetLeafRockingAngles(float* pDest, int n) const
{
    // Asking for 5 of 3 angles copies 3, leaves the rest of pDest untouched and still returns
    // true; a negative n ends in false.
    const int count = std::min(n, int(m_axOsc[2].m_vAngles.size()));
    if (count < 1 || !pDest) return false;
    std::copy(m_axOsc[2].m_vAngles.begin(), m_axOsc[2].m_vAngles.begin() + count, pDest);
    return true;
}

bool SpeedTreeWind::GetLeafRustlingAngles(float* pDest, int n) const
{
    const int count = std::min(n, int(m_axOsc[3].m_vAngles.size()));
    if (count < 1 || !pDest) return false;
    std::copy(m_axOsc[3].m_vAngles.begin(), m_axOsc[3].m_vAngles.begin() + count, pDest);
    return true;
}

bool SpeedTreeWind::LoadSettings(const char* pPath)
{
    if (!pPath) return false;
    std::FILE* f = std::fopen(Platform::ToNativePath(std::string(pPath)).c_str(), "rb");
    if (!f) return false;
    // Ten entries of a few numbers each: anything beyond 64 KiB is not a settings file.
    std::string text(64 * 1024, '\0');
    const size_t n = std::fread(text.data(), 1, text.size(), f);
    std::fclose(f);
    // Passes the number of bytes read rather than the buffer size, so the parse ends where the
    // file did.
    return ParseSettings(text.data(), n);
}

bool SpeedTreeWind::ParseSettings(const char* pText, size_t uiSize)
{
    size_t pos = 0;
    // strchr also finds the zero that ends its own list, hence the separate test of the character:
    // a zero byte is no white space but stops the reading, and the next word comes out empty and
    // fails.
    auto token = [&](std::string& out) {
        while (pos < uiSize && std::strchr(" \t\r\n\f\v", pText[pos]) && pText[pos]) ++pos;
        const size_t start = pos;
        while (pos < uiSize && pText[pos] && !std::strchr(" \t\r\n\f\v", pText[pos])) ++pos;
        out.assign(pText + start, pos - start);
        return !out.empty() && out.size() < 256;
    };
    auto numbers = [&](int count, float* out) {
        std::string t;
        for (int i = 0; i < count; ++i) {
            if (!token(t)) return false;
            char* end = nullptr;
            const double v = std::strtod(t.c_str(), &end);
            // The whole word must be a finite number, so "3.5x" and "inf" are refused. As the
            // setters run only after all numbers of an entry are read, a bad entry changes nothing
            // itself, though earlier entries stay in force.
            if (end == t.c_str() || *end != '\0' || !std::isfinite(v)) return false;
            out[i] = float(v);
        }
        return true;
    };
    std::string key;
    float v[4];
    // An unknown word is passed over but still uses up one of the ten entries.
    for (int entry = 0; entry < 10; ++entry) {
        if (!token(key)) return false;
        if (key == "NumWindMatricesAndLeafAngles") {
            if (!numbers(2, v)) return false;
            // Bounded so that a stray value cannot ask for millions of matrices.
            SetQuantities(int(std::clamp(v[0], 1.0f, 64.0f)), int(std::clamp(v[1], 1.0f, 64.0f)));
        } else if (key == "WindResponseAndLimit") {
            if (!numbers(2, v)) return false;
            SetResponseAndLimit(v[0], v[1]);
        } else if (key == "MaxBendAngle") {
            if (!numbers(1, v)) return false;
            SetMaxBendAngle(v[0]);
        } else if (key == "BranchExponent") {
            if (!numbers(1, v)) return false;
            m_fBranchExponent = v[0];
        } else if (key == "LeafExponent") {
            if (!numbers(1, v)) return false;
            m_fLeafExponent = v[0];
        } else if (key == "GustStrengthFreqDuration") {
            if (!numbers(3, v)) return false;
            SetGusts(v[0], v[1], v[2]);
        } else if (key == "BranchOscillationX_LaLsHaHs" || key == "BranchOscillationY_LaLsHaHs" ||
                   key == "LeafRocking_LaLsHaHs" || key == "LeafRustling_LaLsHaHs") {
            if (!numbers(4, v)) return false;
            // Character 17 is the X or Y after "BranchOscillation", and "Ro" against "Ru" tells
            // rocking from rustling. The numbers 8 0.5 2 9.52 reach Set as 8, 2, 0.5, 9.52.
            const int i = key[0] == 'B' ? (key[17] == 'X' ? 0 : 1) : (key[4] == 'R' && key[5] == 'o' ? 2 : 3);
            // The file's order is low angle, low speed, high angle, high speed.
            m_axOsc[i].Set(v[0], v[2], v[1], v[3]);
        }
    }
    return true;
}

}  // namespace VZR
