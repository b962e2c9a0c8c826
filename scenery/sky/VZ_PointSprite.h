// VZ_PointSprite: one textured, coloured, screen-facing square drawn with the device's
// point-sprite path (the sun, the editor's markers). Registers with VZ_PointSpriteManager while
// it exists. The owner moves and colours it directly between draws. Holds one reference to its
// texture (given by the caller), dropped at destruction. Main thread.
#pragma once

#include "VZTypes.h"
#include "foundation/VZ_Vector3.h"

namespace VZR {

class VZ_Texture;

class VZ_PointSprite {
public:
    VZ_PointSprite(float x, float y, float z, DWORD colour, VZ_Texture* texture);
    ~VZ_PointSprite();
    VZ_PointSprite(const VZ_PointSprite&) = delete;
    VZ_PointSprite& operator=(const VZ_PointSprite&) = delete;

    // Draws the one point with the blend preset, then puts point sprites and blending back off.
    void Render(int blendPreset);

    VZ_Vector3 m_vPosition;
    DWORD m_dwColour;
    VZ_Texture* m_pxTexture;
    float m_fSize = 1.0f;  // pixels at distance 1 (point scale C = 1)
    float m_fMinSize = 1.0f;
    float m_fMaxSize = 10.0f;
    VZ_PointSprite* m_pxNext = nullptr;
    VZ_PointSprite* m_pxPrev = nullptr;
};

}  // namespace VZR
