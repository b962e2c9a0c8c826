#include "render/VZ_RenderInstance.h"

namespace VZR {

VZ_RenderInstance::VZ_RenderInstance()
    : xPosition(0.0f, 0.0f, 0.0f),
      xScale(1.0f, 1.0f, 1.0f),
      iBlendPreset(0),
      iMirrored(0),
      iRenderType(0),
      iRotationDirty(1),
      pxTextureOverride(nullptr),
      pxBumpOverride(nullptr),
      pxSpecularOverride(nullptr),
      dwFlags(0),
      fAlpha(1.0f),
      dwCullMode(D3DCULL_CCW),
      dwAlphaRef(0)
{
}

}  // namespace VZR
