// A course plan picture for the plan tools' tests: a hand-coloured routing of three holes on
// cream paper (fairways, greens, tees, a pond, bunkers), written as PNG.
#pragma once

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/d3dx/VZD3DXTexture.h"
#include "render/VZ_Rendering.h"

namespace VZR::PlanTest {

// Colours a lockable texture pixel by pixel and saves it as PNG. Nothing is random, so the same
// size gives the same picture. Returns false when the texture cannot be created, locked or saved,
// and releases it on each path once it exists.
inline bool WritePlanPicture(IDirect3DDevice9* pxDevice, const std::u16string& sPath, UINT uWidth, UINT uHeight)
{
    IDirect3DTexture9* pxTexture = nullptr;
    if (FAILED(pxDevice->CreateTexture(uWidth, uHeight, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &pxTexture, nullptr)))
        return false;
    D3DLOCKED_RECT xLocked;
    if (FAILED(pxTexture->LockRect(0, &xLocked, nullptr, 0))) {
        pxTexture->Release();
        return false;
    }
    // Each hole: tee (u, v), green (u, v) in 0..1 of the picture, fairway half width.
    struct Hole {
        float tu, tv, gu, gv, w;
    };
    const Hole axHoles[] = {
        {0.12f, 0.85f, 0.35f, 0.25f, 0.07f}, {0.45f, 0.18f, 0.62f, 0.80f, 0.06f}, {0.72f, 0.88f, 0.88f, 0.22f, 0.065f}};
    // Distance from a point to the line from tee to green. t runs from 0 at the tee to 1 at the
    // green and is clamped, so beyond the ends the distance is to the end point and the fairway
    // gets round ends.
    auto Segment = [](float u, float v, const Hole& h, float& t) {
        const float dx = h.gu - h.tu, dy = h.gv - h.tv;
        t = std::clamp(((u - h.tu) * dx + (v - h.tv) * dy) / (dx * dx + dy * dy), 0.0f, 1.0f);
        const float px = h.tu + t * dx - u, py = h.tv + t * dy - v;
        return std::sqrt(px * px + py * py);
    };
    // Horizontal distances are scaled to picture heights, which keeps greens and bunkers round in
    // a picture that is not square.
    const float fAspect = static_cast<float>(uWidth) / static_cast<float>(uHeight);
    for (UINT y = 0; y < uHeight; ++y) {
        // Pitch counts bytes and may exceed four per pixel, hence the step through BYTE.
        DWORD* pdwRow = reinterpret_cast<DWORD*>(static_cast<BYTE*>(xLocked.pBits) + y * xLocked.Pitch);
        for (UINT x = 0; x < uWidth; ++x) {
            const float u = (x + 0.5f) / uWidth, v = (y + 0.5f) / uHeight;
            // Paper with a faint wash, darker ink grain.
            DWORD c = 0xFFF1E6C8u - (((x * 7 + y * 13) % 17) < 2 ? 0x00080808u : 0u);
            // Later colours cover earlier ones: edge, fairway, green, bunker, tee, then the next
            // hole, and the pond over all.
            for (const Hole& h : axHoles) {
                float t = 0.0f;
                const float d = Segment(u * fAspect, v, {h.tu * fAspect, h.tv, h.gu * fAspect, h.gv, h.w}, t);
                // Wobble of a brush edge.
                const float fEdge = h.w * (0.85f + 0.15f * std::sin(t * 19.0f + h.tu * 7.0f));
                if (d < fEdge + 0.006f) c = 0xFF3E6B2Eu;
                if (d < fEdge) c = 0xFF8CC063u;
                const float gu = (u - h.gu) * fAspect, gv = v - h.gv;
                const float fGreen = std::sqrt(gu * gu + gv * gv);
                if (fGreen < h.w * 0.75f) c = 0xFF5FB84Au;
                const float bu = gu + h.w * 0.8f, bv = gv - h.w * 0.5f;
                if (std::sqrt(bu * bu + bv * bv) < h.w * 0.28f) c = 0xFFE8D49Au;
                const float tu = (u - h.tu) * fAspect, tv = v - h.tv;
                if (std::fabs(tu) < 0.012f && std::fabs(tv) < 0.02f) c = 0xFF2F5E24u;
            }
            const float pu = (u - 0.55f) * fAspect, pv = (v - 0.5f) * 1.6f;
            if (pu * pu + pv * pv < 0.006f) c = 0xFF4C86C6u;
            pdwRow[x] = c;
        }
    }
    // The pixels must be unlocked before the texture is saved.
    pxTexture->UnlockRect(0);
    const bool bSaved = SUCCEEDED(D3DXSaveTextureToFileW(sPath.c_str(), D3DXIFF_PNG, pxTexture, nullptr));
    pxTexture->Release();
    return bSaved;
}
}  // namespace VZR::PlanTest
