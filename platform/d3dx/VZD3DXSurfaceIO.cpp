/*
 * Moves pixels between the platform's surfaces, ARGB images and encoded files. Reading fetches the
 * raw bytes and decodes them; writing encodes an image of the exact size and hands the bytes to
 * the surface, with WriteScaledImage resampling first. Block-compressed formats can only be read
 * and written in whole 4 x 4 blocks, so rectangles across blocks are widened and then cropped or
 * painted over. DDS output skips the ARGB step and keeps the raw bytes, while the other file kinds
 * go through it.
 */
#include "platform/d3dx/VZD3DXSurfaceIO.h"

#include <algorithm>

#include "platform/d3d9/VZGLSurface.h"
#include "platform/d3d9/VZGLTexture.h"
#include "platform/d3dx/VZDDSFile.h"
#include "platform/d3dx/VZImageFile.h"
#include "platform/d3dx/VZPixelCodec.h"

namespace VZR::Platform {

namespace {

// Right and bottom are exclusive, so they may equal the surface size. Empty and inverted
// rectangles are refused, which keeps the later casts of width and height to UINT from wrapping.
bool Inside(const VZGLSurface& surface, const RECT& rect)
{
    return rect.left >= 0 && rect.top >= 0 && rect.left < rect.right && rect.top < rect.bottom &&
           rect.right <= static_cast<LONG>(surface.Desc().Width) &&
           rect.bottom <= static_cast<LONG>(surface.Desc().Height);
}

// The rectangle grown to whole 4 x 4 blocks (clipped to the surface).
RECT BlockRect(const VZGLSurface& surface, const RECT& rect)
{
    const LONG width = static_cast<LONG>(surface.Desc().Width), height = static_cast<LONG>(surface.Desc().Height);
    // Clearing the two low bits rounds down to a multiple of 4; adding 3 first rounds up. On a 16
    // x 16 surface {5, 2, 9, 6} becomes {4, 0, 12, 8}; on one 10 wide, the right edge stops at 10.
    const LONG mask = ~static_cast<LONG>(3);
    return {rect.left & mask, rect.top & mask, std::min<LONG>(width, (rect.right + 3) & mask),
            std::min<LONG>(height, (rect.bottom + 3) & mask)};
}

// Sizes the buffer for the rectangle with tightly computed rows and returns that pitch, which the
// decoder needs to step through the bytes.
bool ReadRaw(VZGLSurface& surface, const RECT& rect, std::vector<BYTE>& bytes, UINT& pitch)
{
    const VZFormatInfo& format = surface.Format();
    const UINT width = static_cast<UINT>(rect.right - rect.left), height = static_cast<UINT>(rect.bottom - rect.top);
    pitch = FormatRowPitch(format, width);
    bytes.assign(FormatImageSize(format, width, height), 0);
    return surface.ReadPixels(rect, bytes.data(), pitch, bytes.size());
}

}  // namespace

VZGLSurface* AsPlatformSurface(IDirect3DSurface9* surface)
{
    return surface != nullptr ? dynamic_cast<VZGLSurface*>(surface) : nullptr;
}

HRESULT ReadSurfaceImage(VZGLSurface& surface, const RECT& rect, VZImage& image)
{
    if (!Inside(surface, rect)) return D3DERR_INVALIDCALL;
    const D3DFORMAT format = surface.Desc().Format;
    if (!CanConvertFormat(format)) return D3DERR_INVALIDCALL;
    // Only block formats need the larger rectangle; for the others the crop below falls away.
    const RECT read = IsBlockFormat(format) ? BlockRect(surface, rect) : rect;
    std::vector<BYTE> bytes;
    UINT pitch = 0;
    if (!ReadRaw(surface, read, bytes, pitch)) return D3DERR_INVALIDCALL;
    VZImage whole;
    if (!DecodePixels(format, bytes.data(), pitch, static_cast<UINT>(read.right - read.left),
                      static_cast<UINT>(read.bottom - read.top), whole))
        return E_OUTOFMEMORY;
    // The wanted rectangle in the coordinates of the decoded image: {5, 2, 9, 6} read as {4, 0,
    // 12, 8} gives {1, 2, 5, 6}.
    const RECT inner = {rect.left - read.left, rect.top - read.top, rect.right - read.left, rect.bottom - read.top};
    if (inner.left == 0 && inner.top == 0 && static_cast<UINT>(inner.right) == whole.width &&
        static_cast<UINT>(inner.bottom) == whole.height) {
        image = std::move(whole);
        return D3D_OK;
    }
    return CropImage(whole, inner, image) ? D3D_OK : E_OUTOFMEMORY;
}

bool WriteSurfaceImage(VZGLSurface& surface, const RECT& rect, const VZImage& image)
{
    const VZFormatInfo& format = surface.Format();
    if (!Inside(surface, rect) || !CanConvertFormat(format.format)) return false;
    const UINT width = static_cast<UINT>(rect.right - rect.left), height = static_cast<UINT>(rect.bottom - rect.top);
    // No scaling happens here; a caller with another size goes through WriteScaledImage.
    if (image.width != width || image.height != height) return false;
    const UINT pitch = FormatRowPitch(format, width);
    std::vector<BYTE> bytes(FormatImageSize(format, width, height));
    // The surface is touched only after the whole image has been encoded.
    return EncodePixels(format.format, image, bytes.data(), pitch) && surface.WritePixels(rect, bytes.data(), pitch);
}

HRESULT WriteScaledImage(VZGLSurface& surface, const RECT* rect, const VZImage& image, DWORD filter)
{
    const RECT target = rect != nullptr ? *rect : surface.FullRect();
    if (!Inside(surface, target) || !CanConvertFormat(surface.Desc().Format)) return D3DERR_INVALIDCALL;
    VZImage scaled;
    if (!ResampleImage(image, static_cast<UINT>(target.right - target.left),
                       static_cast<UINT>(target.bottom - target.top), FilterFromD3DX(filter, VZFilter::Box), scaled))
        return E_OUTOFMEMORY;
    // Plain formats take any rectangle that passed Inside. A block format is written directly only
    // when the surface accepts the rectangle as it stands.
    if (!IsBlockFormat(surface.Desc().Format) || surface.IsValidRect(target))
        return WriteSurfaceImage(surface, target, scaled) ? D3D_OK : D3DERR_INVALIDCALL;
    // A rectangle across DXT blocks: the whole blocks are read, painted over and written back.
    const RECT blocks = BlockRect(surface, target);
    VZImage around;
    const HRESULT read = ReadSurfaceImage(surface, blocks, around);
    if (FAILED(read)) return read;
    // With target {5, 2, 9, 6} and blocks {4, 0, 12, 8}, scaled pixel (0, 0) lands on (1, 2). The
    // pixels around it keep their decoded colours, but are compressed again with the rest.
    for (UINT y = 0; y < scaled.height; ++y)
        for (UINT x = 0; x < scaled.width; ++x)
            around.At(x + target.left - blocks.left, y + target.top - blocks.top) = scaled.At(x, y);
    return WriteSurfaceImage(surface, blocks, around) ? D3D_OK : D3DERR_INVALIDCALL;
}

HRESULT EncodeSurfaceAsDDS(VZGLSurface& surface, const RECT* rect, UINT levels, std::vector<BYTE>& file)
{
    const D3DFORMAT format = surface.Desc().Format;
    // A pitch of 0 for a single pixel marks a format that cannot be written as DDS.
    if (DDSRowPitch(format, 1) == 0) return D3DERR_INVALIDCALL;
    const RECT top = rect != nullptr ? *rect : surface.FullRect();
    if (!surface.IsValidRect(top)) return D3DERR_INVALIDCALL;
    // A single level needs no container, so a surface outside a texture can be saved too. The null
    // test must stay ahead of LevelCount.
    if (levels > 1 && (surface.Container() == nullptr || levels > surface.Container()->LevelCount()))
        return D3DERR_INVALIDCALL;
    std::vector<std::vector<BYTE>> data(levels);
    for (UINT level = 0; level < levels; ++level) {
        VZGLSurface& source = level == 0 ? surface : *surface.Container()->Level(level);
        // The rectangle applies to level 0 only; lower levels are written whole.
        const RECT area = level == 0 ? top : source.FullRect();
        UINT pitch = 0;
        if (!ReadRaw(source, area, data[level], pitch)) return D3DERR_INVALIDCALL;
    }
    file = WriteDDS(format, static_cast<UINT>(top.right - top.left), static_cast<UINT>(top.bottom - top.top), data);
    return D3D_OK;
}

HRESULT EncodeSurfaceAsImage(VZGLSurface& surface, const RECT& rect, D3DXIMAGE_FILEFORMAT kind, std::vector<BYTE>& file)
{
    if (kind != D3DXIFF_BMP && kind != D3DXIFF_DIB && kind != D3DXIFF_PNG && kind != D3DXIFF_JPG)
        return D3DERR_INVALIDCALL;
    VZImage image;
    const HRESULT read = ReadSurfaceImage(surface, rect, image);
    if (FAILED(read)) return read;
    file = WriteImageFile(image, kind);
    return file.empty() ? E_OUTOFMEMORY : D3D_OK;
}

}  // namespace VZR::Platform
