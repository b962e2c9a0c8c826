// Platform-internal: how each Direct3D format is stored in memory and in OpenGL.
//
// Memory layouts are Direct3D's (A8R8G8B8 is the bytes B, G, R, A; DXT formats are rows of
// 4 x 4 blocks). The GL side stores rows top first, so row 0 in memory is row 0 in GL and
// texture v = GL t. Channels a format lacks read as Direct3D reads them (X8R8G8B8 alpha 1,
// L8 grey, A8 black with alpha) through texture swizzles. Any thread (the table is constant).
#pragma once

#include <epoxy/gl.h>

#include "platform/d3d9/VZD3D9Constants.h"

namespace VZR::Platform {

struct VZFormatInfo {
    D3DFORMAT format;
    UINT bytesPerPixel;     // bytes of one pixel; 0 for block formats
    UINT blockBytes;        // bytes of one 4 x 4 block; 0 for pixel formats
    bool depth;             // a depth (or depth-stencil) format
    bool stencil;           // has stencil bits
    bool texture;           // may be a texture's format
    bool renderTarget;      // may be a colour render target (confirmed by a GL probe)
    GLenum internalFormat;  // 0 when GL cannot hold it (memory-only formats)
    GLenum transferFormat;  // glTexImage / glReadPixels format for the memory layout
    GLenum transferType;
    GLint swizzle[4];  // GL_TEXTURE_SWIZZLE_R/G/B/A
};

// The texture unit the device uses to create and fill textures, beside the stages' units.
constexpr GLuint kScratchTextureUnit = 8;
// Binds a texture (0 for none) on the scratch unit and makes that unit active.
inline void BindScratchTexture(GLuint texture)
{
    glActiveTexture(GL_TEXTURE0 + kScratchTextureUnit);
    glBindTexture(GL_TEXTURE_2D, texture);
}

// The format's description, or null for a format the device does not know.
const VZFormatInfo* FindFormatInfo(D3DFORMAT format);

bool IsBlockFormat(D3DFORMAT format);
// Bytes of one row (of blocks) for a width, and the number of rows (of blocks) for a height.
UINT FormatRowPitch(const VZFormatInfo& info, UINT width);
UINT FormatRowCount(const VZFormatInfo& info, UINT height);
// Bytes of a whole image of that size.
size_t FormatImageSize(const VZFormatInfo& info, UINT width, UINT height);

}  // namespace VZR::Platform
