// SpeedTreeWind: turns the course's wind (strength 0..1 and a direction) into the motion of
// trees. Every frame it yields a few wind matrices (branch bend and sway) and two arrays of
// leaf angles (rocking and rustling); each tree vertex picks one matrix and one leaf angle, so
// neighbouring trees move out of step. Strength and direction follow their targets through
// damped followers, random gusts add to the strength, and four oscillators make the periodic
// motion, slow and wide in calm air and fast and narrow in a storm (or the other way round,
// as set).
//
// Owned by the tree engine; main thread only. Angles in degrees, time in seconds.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/d3dx/VZD3DXMathTypes.h"
#include "scenery/trees/SpeedTreeWindController.h"
#include "scenery/trees/SpeedTreeWindOscillator.h"

namespace VZR {

class SpeedTreeRenderEffect;

class SpeedTreeWind {
public:
    SpeedTreeWind();

    // Strength clamped to 0..1; a non-zero direction is normalised and becomes the target of
    // the direction followers.
    void SetStrengthAndDirection(float fStrength, float x, float y, float z);
    void SetMaxBendAngle(float fDegrees) { m_fMaxBendAngle = fDegrees; }
    void SetExponents(float fBranch, float fLeaf);
    void SetResponseAndLimit(float fResponse, float fLimit);
    void SetGusts(float fStrength, float fFrequency, float fDuration);
    // Each: low-wind angle, high-wind angle (degrees), low-wind speed, high-wind speed.
    void SetBranchOscillationX(float la, float ha, float ls, float hs) { m_axOsc[0].Set(la, ha, ls, hs); }
    void SetBranchOscillationY(float la, float ha, float ls, float hs) { m_axOsc[1].Set(la, ha, ls, hs); }
    void SetLeafRocking(float la, float ha, float ls, float hs) { m_axOsc[2].Set(la, ha, ls, hs); }
    void SetLeafRustling(float la, float ha, float ls, float hs) { m_axOsc[3].Set(la, ha, ls, hs); }
    // Matrix and leaf-angle counts, each at least 1; every matrix restarts.
    void SetQuantities(int iMatrices, int iLeafAngles);

    // Steps everything to time fTime (seconds since an arbitrary start).
    void Advance(float fTime, bool bWindMatrices, bool bLeafMatrices, float dx, float dy, float dz);

    int GetNumWindMatrices() const { return int(m_vWindMatrices.size()); }
    const D3DXMATRIX* GetWindMatrix(int i) const;
    // Every wind matrix into the effect's "gWindMatrices" (nothing without matrices).
    void SetEffectWindMatrices(SpeedTreeRenderEffect& xEffect) const;
    int GetNumLeafAngles() const { return int(m_axOsc[2].m_vAngles.size()); }
    const D3DXMATRIX* GetLeafMatrix(int i) const;
    // Copy min(n, count) angles; false when that is below 1.
    bool GetLeafRockingAngles(float* pDest, int n) const;
    bool GetLeafRustlingAngles(float* pDest, int n) const;

    // Reads a settings text file (key words followed by their numbers, at most ten entries);
    // values take effect as read. False when the file does not open or ends before ten
    // entries.
    bool LoadSettings(const char* pPath);
    // The same parse over text in memory.
    bool ParseSettings(const char* pText, size_t uiSize);

    float GetBend() const { return m_fBend; }
    float GetCurrentStrength() const { return m_xStrength.m_fCurrent; }
    float GetGust() const { return m_fGust; }
    float GetMaxBendAngle() const { return m_fMaxBendAngle; }
    void GetGusts(float& fStrength, float& fFrequency, float& fDuration) const;
    const SpeedTreeWindOscillator& GetOscillator(int i) const { return m_axOsc[i & 3]; }
    const SpeedTreeWindController& GetStrengthFollower() const { return m_xStrength; }
    const SpeedTreeWindController& GetDirectionFollower(int i) const { return m_axDirection[i % 3]; }
    // Seeds the gust draws (a private generator: the program-wide one stays untouched).
    void SeedGusts(uint32_t uiSeed) { m_uiRandom = uiSeed; }

private:
    float Draw();  // 0..1, fifteen bits

    SpeedTreeWindOscillator m_axOsc[4];  // branch X, branch Y, leaf rocking, leaf rustling
    float m_fMaxBendAngle = 0.0f;
    float m_fResponse = 0.5f, m_fResponseLimit = 0.001f;
    float m_fGustStrength = 0.0f, m_fGustFrequency = 0.0f, m_fGustDuration = 0.0f;
    float m_fBranchExponent = 3.0f, m_fLeafExponent = 1.0f;
    float m_fLastTime = 0.0f;
    float m_fStrength = 0.0f;
    float m_fGust = 0.0f, m_fGustEnd = 0.0f;
    SpeedTreeWindController m_xStrength;
    SpeedTreeWindController m_axDirection[3];
    float m_fBend = 0.0f;
    std::vector<D3DXMATRIX> m_vWindMatrices;
    std::vector<D3DXMATRIX> m_vLeafMatrices;
    uint32_t m_uiRandom = 1;
};

}  // namespace VZR
