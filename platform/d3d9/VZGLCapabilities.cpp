/*
 * Reads the limits and extensions of the current GL context once and turns them into Direct3D's
 * answers. Query fills the record, probing the render target formats by building small
 * framebuffers; IsRenderTargetFormat and MakeCaps then work from the stored values without calling
 * GL. Query must therefore run first, with the context current. Before it, the record holds its
 * cautious defaults.
 */
#include "platform/d3d9/VZGLCapabilities.h"

#include <cstdio>
#include <cstring>

#include "platform/d3d9/VZGLFormat.h"

namespace VZR::Platform {

namespace {

// The position in this table is the index into renderable, so the table, that array and the loops
// over 6 must keep the same size.
const D3DFORMAT kRenderTargetFormats[6] = {D3DFMT_A8R8G8B8, D3DFMT_X8R8G8B8, D3DFMT_R5G6B5,
                                           D3DFMT_X1R5G5B5, D3DFMT_A1R5G5B5, D3DFMT_A4R4G4B4};

// A format counts as a render target when a GL framebuffer with it attached is complete.
bool ProbeRenderable(const VZFormatInfo& format)
{
    GLuint texture = 0, framebuffer = 0;
    glGenTextures(1, &texture);
    BindScratchTexture(texture);
    // A null pointer allocates the 4 x 4 image without contents, which is enough for the
    // completeness check.
    glTexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(format.internalFormat), 4, 4, 0, format.transferFormat,
                 format.transferType, nullptr);
    // The texture has a single level; with GL's default maximum level it would count as lacking
    // the rest of its mip chain.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
    BindScratchTexture(0);
    glGenFramebuffers(1, &framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
    const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glDeleteFramebuffers(1, &framebuffer);
    glDeleteTextures(1, &texture);
    // A format that GL refuses leaves errors queued. They are drained here so that a later
    // glGetError check does not take them for its own.
    while (glGetError() != GL_NO_ERROR) {}
    return complete;
}

// Cuts a long string to fit and ends it with a zero. glGetString answers null on an error, which
// becomes an empty string.
void CopyString(char* target, size_t size, const GLubyte* source)
{
    std::snprintf(target, size, "%s", source != nullptr ? reinterpret_cast<const char*>(source) : "");
}

}  // namespace

int VZGLCapabilities::RenderableIndex(D3DFORMAT format)
{
    for (int i = 0; i < 6; ++i)
        if (kRenderTargetFormats[i] == format) return i;
    return -1;
}

void VZGLCapabilities::Query()
{
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxTextureSize);
    glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
    // Starts at 1 so that the limit stays usable if GL writes nothing.
    GLfloat pointRange[2] = {1.0f, 1.0f};
    glGetFloatv(GL_POINT_SIZE_RANGE, pointRange);
    maxPointSize = pointRange[1];
    anisotropy = epoxy_has_gl_extension("GL_EXT_texture_filter_anisotropic") || epoxy_gl_version() >= 46;
    // The limit may be asked for only where anisotropy exists; elsewhere maxAnisotropy keeps its
    // default of 1.
    if (anisotropy) glGetFloatv(GL_MAX_TEXTURE_MAX_ANISOTROPY_EXT, &maxAnisotropy);
    compressedTextures = epoxy_has_gl_extension("GL_EXT_texture_compression_s3tc");
    // epoxy gives the version as major * 10 + minor, so 45 is GL 4.5, where clip control became
    // core.
    clipControl = epoxy_gl_version() >= 45 || epoxy_has_gl_extension("GL_ARB_clip_control");
    mirrorClamp = epoxy_gl_version() >= 44;
    // The result is dereferenced unchecked, so each format of the table needs an entry in the
    // format list.
    for (int i = 0; i < 6; ++i) renderable[i] = ProbeRenderable(*FindFormatInfo(kRenderTargetFormats[i]));
    CopyString(renderer, sizeof(renderer), glGetString(GL_RENDERER));
    CopyString(vendor, sizeof(vendor), glGetString(GL_VENDOR));
    CopyString(version, sizeof(version), glGetString(GL_VERSION));
}

bool VZGLCapabilities::IsRenderTargetFormat(D3DFORMAT format) const
{
    if (format == D3DFMT_R32F) return true;  // GL 3.0 requires R32F to be renderable
    const int index = RenderableIndex(format);
    // The index is -1 for a format outside the table, so it is tested before the array is read.
    return index >= 0 && renderable[index];
}

D3DCAPS9 VZGLCapabilities::MakeCaps() const
{
    D3DCAPS9 caps;
    // Zero means unsupported or none in nearly all fields, so whatever is not set below is
    // reported as absent.
    std::memset(&caps, 0, sizeof(caps));
    caps.DeviceType = D3DDEVTYPE_HAL;
    caps.AdapterOrdinal = 0;
    caps.PrimitiveMiscCaps = D3DPMISCCAPS_CULLNONE | D3DPMISCCAPS_CULLCW | D3DPMISCCAPS_CULLCCW |
                             D3DPMISCCAPS_COLORWRITEENABLE | D3DPMISCCAPS_BLENDOP;
    caps.RasterCaps = D3DPRASTERCAPS_DITHER | D3DPRASTERCAPS_ZTEST | D3DPRASTERCAPS_FOGVERTEX |
                      D3DPRASTERCAPS_FOGTABLE | D3DPRASTERCAPS_FOGRANGE | D3DPRASTERCAPS_WFOG |
                      D3DPRASTERCAPS_SCISSORTEST | D3DPRASTERCAPS_SLOPESCALEDEPTHBIAS | D3DPRASTERCAPS_DEPTHBIAS;
    // Anisotropy is announced in two places, here and among the filter bits; both follow the same
    // flag so that they cannot disagree.
    if (anisotropy) caps.RasterCaps |= D3DPRASTERCAPS_ANISOTROPY;
    caps.ZCmpCaps = 0xFF;  // every comparison
    caps.AlphaCmpCaps = 0xFF;
    caps.SrcBlendCaps = 0x1FFF;  // every blend factor
    caps.DestBlendCaps = 0x1FFF;
    caps.StencilCaps = 0xFF;                                            // every stencil operation
    caps.TextureCaps = D3DPTEXTURECAPS_ALPHA | D3DPTEXTURECAPS_MIPMAP;  // any size, not only powers of 2
    caps.TextureFilterCaps = D3DPTFILTERCAPS_MINFPOINT | D3DPTFILTERCAPS_MINFLINEAR | D3DPTFILTERCAPS_MIPFPOINT |
                             D3DPTFILTERCAPS_MIPFLINEAR | D3DPTFILTERCAPS_MAGFPOINT | D3DPTFILTERCAPS_MAGFLINEAR;
    if (anisotropy) caps.TextureFilterCaps |= D3DPTFILTERCAPS_MINFANISOTROPIC;
    caps.TextureAddressCaps = D3DPTADDRESSCAPS_WRAP | D3DPTADDRESSCAPS_MIRROR | D3DPTADDRESSCAPS_CLAMP |
                              D3DPTADDRESSCAPS_BORDER | D3DPTADDRESSCAPS_INDEPENDENTUV;
    if (mirrorClamp) caps.TextureAddressCaps |= D3DPTADDRESSCAPS_MIRRORONCE;
    caps.MaxTextureWidth = static_cast<DWORD>(maxTextureSize);
    caps.MaxTextureHeight = static_cast<DWORD>(maxTextureSize);
    caps.MaxAnisotropy = static_cast<DWORD>(maxAnisotropy);
    caps.MaxTextureBlendStages = 8;
    caps.MaxSimultaneousTextures = 8;
    caps.MaxActiveLights = 0;
    caps.MaxVertexBlendMatrices = 4;
    caps.MaxVertexBlendMatrixIndex = 0;
    caps.MaxPointSize = maxPointSize;
    caps.MaxPrimitiveCount = 0x00FFFFFF;
    caps.MaxVertexIndex = 0x00FFFFFF;
    caps.MaxStreams = 1;
    caps.MaxStreamStride = 512;
    caps.VertexShaderVersion = D3DVS_VERSION(3, 0);
    caps.MaxVertexShaderConst = 256;
    caps.PixelShaderVersion = D3DPS_VERSION(3, 0);
    caps.NumSimultaneousRTs = 2;
    return caps;
}

}  // namespace VZR::Platform
