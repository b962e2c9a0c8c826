// VZ_Quad2D: the screen quad that every screen, HUD, text and editor overlay fills on the
// stack and hands to the quad queue (VZ_Rendering::AddOpaqueQuad, AddQuad, AddAlphaQuad in
// VZ_QuadQueue.h). Corners, colours and uvs run top-left, top-right, bottom-right,
// bottom-left; positions are back-buffer pixels. Layer 0 is in front, 97 at the back.
//
// The setters change the record in place and leave the fields they do not name alone.
// Clipping treats the corners as an axis-aligned rectangle; rotated quads are drawn right but
// clipped as if they were not rotated. Plain value; main thread.
#pragma once

#include "foundation/VZ_Vector2.h"
#include "platform/VZDirectX.h"

namespace VZR {

class VZ_Texture;

struct VZ_Quad2D {
    enum Flags : DWORD {
        kNoAlphaTest = 1u << 0,  // opaque list only
        kWrap = 1u << 1,         // opaque list only: repeat the texture instead of clamping
        kOwnDepth = 1u << 2,     // use fDepth instead of the layer's depth
    };
    static constexpr int kLayerCount = 98;

    VZ_Vector2 axCorners[4];
    DWORD adwColours[4];  // ARGB
    VZ_Vector2 axUVs[4];
    INT iBlendPreset;
    INT iLayer;
    DWORD dwFlags;
    IDirect3DBaseTexture9* pxTexture;  // null draws untextured
    float fDepth;
    VZ_Quad2D* pxNext;  // link inside a layer list; the queue's

    void Initialise();
    void SetRect(float x, float y, float width, float height);
    void SetCorners(float left, float top, float right, float bottom);
    void SetPositions(const VZ_Vector2& p0, const VZ_Vector2& p1, const VZ_Vector2& p2, const VZ_Vector2& p3);
    void SetUVs(const VZ_Vector2& t0, const VZ_Vector2& t1, const VZ_Vector2& t2, const VZ_Vector2& t3);
    void SetUVRect(float u, float v, float width, float height);
    void SetUVCorners(float left, float top, float right, float bottom);
    void SetUVValues(float u0, float v0, float u1, float v1, float u2, float v2, float u3, float v3);
    void SetColour(DWORD argb);
    void SetCornerColours(DWORD c0, DWORD c1, DWORD c2, DWORD c3);
    // Alpha byte of every colour = a clamped to 0..1, times 255, truncated.
    void SetAlpha(float a);
    // Alpha byte of every colour = alpha / 255 x f, times 255, rounded and clamped.
    void ScaleColours(float f);
    void SetTexture(const VZ_Texture* texture);
    void RotateUVs();
    void RotateUVsBack();
    void FlipUVsVertically();
    void RotateUVsByAngle(float angle);
    void RotateAboutPoint(float angle, const VZ_Vector2& point);
    void RotateAboutCentre(float angle);
    void ScaleAboutCentre(float f);
    void ScaleAbout(const VZ_Vector2& origin, float scaleX, float scaleY);
    void RoundCorners();
    void Grow(float dx, float dy);
    void AdjustEdges(float left, float top, float right, float bottom);
};

// The record the quad buckets take: x of the four corners, y of the four corners, colours,
// u of the four corners, v of the four corners, then blend preset, z and texture.
struct VZ_BucketQuad {
    float afX[4];
    float afY[4];
    DWORD adwColours[4];
    float afU[4];
    float afV[4];
    INT iBlendPreset;
    float fZ;
    IDirect3DBaseTexture9* pxTexture;
};

// Corners of a bucket quad as VZ_Quad2D::SetRect sets them.
void SetQuadCorners(VZ_BucketQuad& quad, float x, float y, float width, float height);

}  // namespace VZR
