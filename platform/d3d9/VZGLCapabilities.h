// Platform-internal: what the GL context can do, read once when the Direct3D object is made,
// and the Direct3D capabilities (D3DCAPS9) that follow from it. The caps say what this device
// really does: shader model 3 with 256 vertex-shader constants, eight texture stages, border
// addressing, occlusion queries, D24S8 depth textures; no hardware lights (the fixed pipeline
// lights with the ambient term only) and no indexed vertex blending.
// Plain value after Query; main thread with the context current.
#pragma once

#include <epoxy/gl.h>

#include "platform/d3d9/VZD3D9Records.h"

namespace VZR::Platform {

struct VZGLCapabilities {
    GLint maxTextureSize = 0;
    GLint maxSamples = 0;
    float maxPointSize = 1.0f;
    float maxAnisotropy = 1.0f;
    bool anisotropy = false;
    bool compressedTextures = false;  // S3TC (DXT1, DXT3, DXT5)
    bool clipControl = false;
    bool mirrorClamp = false;
    bool renderable[6] = {};  // by RenderableIndex
    char renderer[256] = {};
    char vendor[256] = {};
    char version[256] = {};

    void Query();
    bool IsRenderTargetFormat(D3DFORMAT format) const;
    D3DCAPS9 MakeCaps() const;

private:
    static int RenderableIndex(D3DFORMAT format);
};

}  // namespace VZR::Platform
