// VZ_RenderInstance: the per-draw record that an entity builds on the stack and passes to the
// model and hierarchy draws, which give its fields their meaning. The caller fills the cached
// rotation, the explicit world matrix and the angles (pitch, yaw, roll, radians), which start
// as identity and no turn; the rest start as the constructor sets them. Plain value; main thread.
#pragma once

#include "foundation/VZ_Matrix.h"
#include "foundation/VZ_Vector3.h"
#include "platform/VZDirectX.h"

namespace VZR {

struct VZ_RenderInstance {
    VZ_Matrix xRotation;  // cached rotation matrix
    VZ_Matrix xWorld;     // explicit world matrix
    VZ_Vector3 xAngles;   // pitch, yaw, roll
    VZ_Vector3 xPosition;
    VZ_Vector3 xScale;
    INT iBlendPreset;
    INT iMirrored;
    INT iRenderType;
    INT iRotationDirty;
    IDirect3DBaseTexture9* pxTextureOverride;
    IDirect3DBaseTexture9* pxBumpOverride;
    IDirect3DBaseTexture9* pxSpecularOverride;
    DWORD dwFlags;  // 0x10000, 0x40000, 0x80000, 0x100000, 0x200000
    float fAlpha;
    DWORD dwCullMode;
    DWORD dwAlphaRef;

    // Position (0, 0, 0), scale (1, 1, 1), preset, mirror and render type 0, rotation dirty,
    // no overrides or flags, alpha 1, counter-clockwise culling, alpha reference 0.
    VZ_RenderInstance();
};

}  // namespace VZR
