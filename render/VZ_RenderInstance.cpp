#include "render/VZ_RenderInstance.h"

namespace VZR {

// The matrices and angles are the caller's to fill; they start as identity and no turn so that
// an instance the caller leaves unturned draws upright rather than at whatever the stack held.
VZ_RenderInstance::VZ_RenderInstance()
    : xRotation(1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1), xWorld(1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1),
      xAngles(0.0f, 0.0f, 0.0f), xPosition(0.0f, 0.0f, 0.0f), xScale(1.0f, 1.0f, 1.0f), iBlendPreset(0), iMirrored(0),
      iRenderType(0), iRotationDirty(1), pxTextureOverride(nullptr), pxBumpOverride(nullptr),
      pxSpecularOverride(nullptr), dwFlags(0), fAlpha(1.0f), dwCullMode(D3DCULL_CCW), dwAlphaRef(0)
{
}

}  // namespace VZR
