/*
 * Loads image files into textures and surfaces, fits texture requests to the device, and saves
 * surfaces and textures as files. Loading reads a file into memory, decodes it, settles size,
 * format and level count, creates the texture and fills its levels in order, each scaled level
 * coming from the one before. The file variants wrap the in-memory ones, and pixel transfer goes
 * through the surface helpers. PrepareTextureLevels and CreatePreparedTexture split loading in
 * two: decoding and scaling without a device, then creating and filling the texture.
 */
#include "platform/d3dx/VZD3DXTexture.h"

#include <algorithm>
#include <vector>

#include "platform/d3d9/IDirect3D9.h"
#include "platform/d3d9/VZGLFormat.h"
#include "platform/d3d9/VZGLSurface.h"
#include "platform/d3d9/VZGLTexture.h"
#include "platform/d3dx/VZD3DXBuffer.h"
#include "platform/d3dx/VZD3DXSurfaceIO.h"
#include "platform/d3dx/VZImageFile.h"
#include "platform/d3dx/VZPixelCodec.h"
#include "platform/d3dx/VZPreparedTexture.h"

using namespace VZR::Platform;

namespace {

// Rounds up: 300 gives 512, 256 stays 256, and 0 gives 1. The bound of 1 << 30 ends the loop for
// huge values, where further shifting would overflow to 0 and never finish.
UINT NextPowerOfTwo(UINT value)
{
    UINT result = 1;
    while (result < value && result < (1u << 30)) result <<= 1;
    return result;
}

// Picks the fallback format in D3DXCheckTextureRequirements, so that a replaced format does not
// lose its alpha. DXT1 counts because its blocks can hold transparent pixels.
bool HasAlpha(D3DFORMAT format)
{
    switch (format) {
    case D3DFMT_A8R8G8B8:
    case D3DFMT_A1R5G5B5:
    case D3DFMT_A4R4G4B4:
    case D3DFMT_A8:
    case D3DFMT_A8L8:
    case D3DFMT_DXT1:
    case D3DFMT_DXT3:
    case D3DFMT_DXT5:
        return true;
    default:
        return false;
    }
}

bool DeviceTakes(IDirect3DDevice9* device, D3DFORMAT format, DWORD usage, D3DPOOL pool)
{
    // Scratch textures are never used by the device for drawing, so it is enough that the pixel
    // codec can convert the format.
    if (pool == D3DPOOL_SCRATCH) return CanConvertFormat(format);
    IDirect3D9* d3d = nullptr;
    if (FAILED(device->GetDirect3D(&d3d))) return false;
    // Only the render target and depth usages are passed on; other usage bits have no say in
    // whether the format is accepted.
    const HRESULT result =
        d3d->CheckDeviceFormat(0, D3DDEVTYPE_HAL, D3DFMT_X8R8G8B8,
                               usage & (D3DUSAGE_RENDERTARGET | D3DUSAGE_DEPTHSTENCIL), D3DRTYPE_TEXTURE, format);
    // GetDirect3D hands out a reference, which has to be given back before returning.
    d3d->Release();
    return SUCCEEDED(result);
}

// Fills the levels of a texture from an image file: a DDS level of the texture's format and
// size is copied as it is, everything else is converted and scaled.
HRESULT LoadTextureLevels(IDirect3DTexture9* texture, const VZImageFile& file, DWORD filter, DWORD mipFilter,
                          D3DCOLOR colourKey)
{
    // Holds the ARGB pixels of the level just filled, as the source for the next one.
    VZImage previous;
    for (UINT level = 0; level < texture->GetLevelCount(); ++level) {
        IDirect3DSurface9* surface = nullptr;
        if (FAILED(texture->GetSurfaceLevel(level, &surface))) return D3DERR_INVALIDCALL;
        // The cast is unchecked and relies on the texture coming from the platform's own device.
        VZGLSurface* target = static_cast<VZGLSurface*>(surface);
        const D3DSURFACE_DESC desc = target->Desc();
        bool ok = false;
        // Raw copying needs the same format and size and no colour key, since keying works on
        // decoded pixels. Take a DDS with levels of 256, 128 and 64 for a four-level texture that
        // matches it: levels 0 to 2 are copied and level 3 is scaled to 32 from the decoded 64.
        const bool rawLevel = file.info.ImageFileFormat == D3DXIFF_DDS && colourKey == 0 &&
                              level < file.dds.levels.size() && file.dds.format == desc.Format &&
                              file.dds.levels[level].width == desc.Width &&
                              file.dds.levels[level].height == desc.Height;
        if (rawLevel) {
            const VZDDSLevel& source = file.dds.levels[level];
            ok = target->WritePixels(target->FullRect(), file.data + source.offset, source.pitch);
            // The next level is scaled from this one when the file runs out of levels.
            if (ok)
                ok = DecodePixels(desc.Format, file.data + source.offset, source.pitch, desc.Width, desc.Height,
                                  previous);
        } else {
            VZImage image;
            // Level 0 is scaled from the file's top image with the caller's filter, the others
            // from the level above with the mip filter.
            const VZImage& from = level == 0 ? file.top : previous;
            const VZFilter how = FilterFromD3DX(level == 0 ? filter : mipFilter, VZFilter::Box);
            ok = ResampleImage(from, desc.Width, desc.Height, how, image);
            // Keying level 0 is enough, because every lower level is scaled from the keyed image.
            if (ok && level == 0) ApplyColourKey(image, colourKey);
            ok = ok && WriteSurfaceImage(*target, target->FullRect(), image);
            // Moved only after the write, which still needs the image.
            previous = std::move(image);
        }
        // Released before the result is tested, so a failed level does not leak its surface. The
        // texture itself stays with the caller, who releases it on failure.
        surface->Release();
        if (!ok) return D3DXERR_INVALIDDATA;
    }
    return D3D_OK;
}

// Turns a requested side into pixels. For a file 300 wide, 0 or D3DX_DEFAULT gives 512,
// D3DX_DEFAULT_NONPOW2 or D3DX_FROM_FILE gives 300, and any other value is taken as it is.
UINT ResolveSize(UINT requested, UINT fromFile)
{
    if (requested == 0 || requested == D3DX_DEFAULT) return NextPowerOfTwo(fromFile);
    if (requested == D3DX_DEFAULT_NONPOW2 || requested == D3DX_FROM_FILE) return fromFile;
    return requested;
}

}  // namespace

HRESULT D3DXGetImageInfoFromFileInMemory(LPCVOID pSrcData, UINT SrcDataSize, D3DXIMAGE_INFO* pSrcInfo)
{
    if (pSrcData == nullptr || SrcDataSize == 0) return D3DERR_INVALIDCALL;
    // Filled in a local first, so the caller's structure stays untouched when the data cannot be
    // read. With pSrcInfo null the call merely tests whether the data is a known image.
    D3DXIMAGE_INFO info{};
    if (!ReadImageInfo(static_cast<const BYTE*>(pSrcData), SrcDataSize, info)) return D3DXERR_INVALIDDATA;
    if (pSrcInfo != nullptr) *pSrcInfo = info;
    return D3D_OK;
}

HRESULT D3DXGetImageInfoFromFileW(LPCWSTR pSrcFile, D3DXIMAGE_INFO* pSrcInfo)
{
    if (pSrcFile == nullptr) return D3DERR_INVALIDCALL;
    std::vector<BYTE> bytes;
    // An empty file is reported as invalid data here; passed on, it would come back as an invalid
    // call.
    if (!ReadFileBytes(pSrcFile, bytes) || bytes.empty()) return D3DXERR_INVALIDDATA;
    return D3DXGetImageInfoFromFileInMemory(bytes.data(), static_cast<UINT>(bytes.size()), pSrcInfo);
}

// Each pointer is both request and answer, and each may be null, which stands for the default. The
// answers are written only at the very end, so a failure leaves the caller's values as they were.
HRESULT D3DXCheckTextureRequirements(IDirect3DDevice9* pDevice, UINT* pWidth, UINT* pHeight, UINT* pNumMipLevels,
                                     DWORD Usage, D3DFORMAT* pFormat, D3DPOOL Pool)
{
    if (pDevice == nullptr) return D3DERR_INVALIDCALL;
    D3DCAPS9 caps;
    pDevice->GetDeviceCaps(&caps);
    D3DFORMAT format = pFormat != nullptr ? *pFormat : D3DFMT_UNKNOWN;
    if (format == D3DFMT_UNKNOWN || static_cast<UINT>(format) == D3DX_DEFAULT) format = D3DFMT_A8R8G8B8;
    if (!DeviceTakes(pDevice, format, Usage, Pool)) {
        // The request is replaced by a 32-bit format that keeps alpha if there was any: DXT5 falls
        // back to A8R8G8B8, R5G6B5 to X8R8G8B8. If the device refuses that too, nothing is left to
        // offer.
        const D3DFORMAT fallback = HasAlpha(format) ? D3DFMT_A8R8G8B8 : D3DFMT_X8R8G8B8;
        if (!DeviceTakes(pDevice, fallback, Usage, Pool)) return D3DERR_NOTAVAILABLE;
        format = fallback;
    }
    UINT width = pWidth != nullptr ? *pWidth : D3DX_DEFAULT;
    UINT height = pHeight != nullptr ? *pHeight : D3DX_DEFAULT;
    if (width == 0 || width == D3DX_DEFAULT) width = 256;
    if (height == 0 || height == D3DX_DEFAULT) height = 256;
    // The sides are limited one by one, so the proportions can change when only one exceeds its
    // limit.
    width = std::min<UINT>(width, caps.MaxTextureWidth);
    height = std::min<UINT>(height, caps.MaxTextureHeight);
    // Block formats need sides in multiples of 4: 30 becomes 32, and 33 becomes 36.
    if (IsBlockFormat(format)) {
        width = (width + 3) & ~3u;
        height = (height + 3) & ~3u;
    }
    UINT levels = pNumMipLevels != nullptr ? *pNumMipLevels : D3DX_DEFAULT;
    // Counted from the final size, so it must follow the limits and the rounding. Zero, the
    // default and counts beyond the chain all mean the full chain: 256 x 256 has 9 levels, so a
    // request for 12 becomes 9.
    const UINT chain = VZGLTexture::FullChainLength(width, height);
    if (levels == 0 || levels == D3DX_DEFAULT || levels > chain) levels = chain;
    if (pWidth != nullptr) *pWidth = width;
    if (pHeight != nullptr) *pHeight = height;
    if (pNumMipLevels != nullptr) *pNumMipLevels = levels;
    if (pFormat != nullptr) *pFormat = format;
    return D3D_OK;
}

HRESULT D3DXCreateTexture(IDirect3DDevice9* pDevice, UINT Width, UINT Height, UINT MipLevels, DWORD Usage,
                          D3DFORMAT Format, D3DPOOL Pool, IDirect3DTexture9** ppTexture)
{
    if (pDevice == nullptr || ppTexture == nullptr) return D3DERR_INVALIDCALL;
    *ppTexture = nullptr;
    // The by-value parameters double as in and out values, so the texture is created with the
    // corrected request. The caller learns the real size and format only from the texture.
    const HRESULT checked = D3DXCheckTextureRequirements(pDevice, &Width, &Height, &MipLevels, Usage, &Format, Pool);
    if (FAILED(checked)) return checked;
    return pDevice->CreateTexture(Width, Height, MipLevels, Usage, Format, Pool, ppTexture, nullptr);
}

HRESULT D3DXCreateTextureFromFileInMemoryEx(IDirect3DDevice9* pDevice, LPCVOID pSrcData, UINT SrcDataSize, UINT Width,
                                            UINT Height, UINT MipLevels, DWORD Usage, D3DFORMAT Format, D3DPOOL Pool,
                                            DWORD Filter, DWORD MipFilter, D3DCOLOR ColorKey, D3DXIMAGE_INFO* pSrcInfo,
                                            PALETTEENTRY* pPalette, IDirect3DTexture9** ppTexture)
{
    if (pDevice == nullptr || ppTexture == nullptr || pSrcData == nullptr || SrcDataSize == 0)
        return D3DERR_INVALIDCALL;
    *ppTexture = nullptr;
    VZImageFile file;
    // Decoding comes before any device work, so bad data never leaves a texture behind.
    if (!ReadImageFile(static_cast<const BYTE*>(pSrcData), SrcDataSize, file)) return D3DXERR_INVALIDDATA;
    UINT width = ResolveSize(Width, file.info.Width);
    UINT height = ResolveSize(Height, file.info.Height);
    // D3DX_FROM_FILE has to be resolved here, as the requirements check does not know the file.
    UINT levels = MipLevels == D3DX_FROM_FILE ? file.info.MipLevels : MipLevels;
    D3DFORMAT format = (Format == D3DFMT_UNKNOWN || Format == D3DFMT_FROM_FILE) ? file.info.Format : Format;
    // May still change all four values; LoadTextureLevels therefore goes by the description of
    // each created level and not by the request.
    HRESULT result = D3DXCheckTextureRequirements(pDevice, &width, &height, &levels, Usage, &format, Pool);
    if (FAILED(result)) return result;
    IDirect3DTexture9* texture = nullptr;
    result = pDevice->CreateTexture(width, height, levels, Usage, format, Pool, &texture, nullptr);
    if (FAILED(result)) return result;
    result = LoadTextureLevels(texture, file, Filter, MipFilter, ColorKey);
    // A half-filled texture is not handed out: it is released, and the caller's pointer stays
    // null.
    if (FAILED(result)) {
        texture->Release();
        return result;
    }
    // Describes the file and not the texture: for an image 300 wide it says 300 even when the
    // texture was made 512 wide.
    if (pSrcInfo != nullptr) *pSrcInfo = file.info;
    *ppTexture = texture;
    return D3D_OK;
}

HRESULT D3DXCreateTextureFromFileExW(IDirect3DDevice9* pDevice, LPCWSTR pSrcFile, UINT Width, UINT Height,
                                     UINT MipLevels, DWORD Usage, D3DFORMAT Format, D3DPOOL Pool, DWORD Filter,
                                     DWORD MipFilter, D3DCOLOR ColorKey, D3DXIMAGE_INFO* pSrcInfo,
                                     PALETTEENTRY* pPalette, IDirect3DTexture9** ppTexture)
{
    // The output pointer is checked here because it is cleared before the file is read, so an
    // unreadable file also leaves null. The device is checked by the in-memory function.
    if (pSrcFile == nullptr || ppTexture == nullptr) return D3DERR_INVALIDCALL;
    *ppTexture = nullptr;
    std::vector<BYTE> bytes;
    if (!ReadFileBytes(pSrcFile, bytes) || bytes.empty()) return D3DXERR_INVALIDDATA;
    return D3DXCreateTextureFromFileInMemoryEx(pDevice, bytes.data(), static_cast<UINT>(bytes.size()), Width, Height,
                                               MipLevels, Usage, Format, Pool, Filter, MipFilter, ColorKey, pSrcInfo,
                                               pPalette, ppTexture);
}

HRESULT D3DXCreateTextureFromFileInMemory(IDirect3DDevice9* pDevice, LPCVOID pSrcData, UINT SrcDataSize,
                                          IDirect3DTexture9** ppTexture)
{
    // The defaults give sides rounded up to powers of two, a full mip chain, the file's own format
    // and the managed pool. The colour key of 0 leaves matching DDS levels free to be copied raw.
    return D3DXCreateTextureFromFileInMemoryEx(pDevice, pSrcData, SrcDataSize, D3DX_DEFAULT, D3DX_DEFAULT, D3DX_DEFAULT,
                                               0, D3DFMT_UNKNOWN, D3DPOOL_MANAGED, D3DX_DEFAULT, D3DX_DEFAULT, 0,
                                               nullptr, nullptr, ppTexture);
}

HRESULT D3DXLoadSurfaceFromFileW(IDirect3DSurface9* pDestSurface, const PALETTEENTRY* pDestPalette,
                                 const RECT* pDestRect, LPCWSTR pSrcFile, const RECT* pSrcRect, DWORD Filter,
                                 D3DCOLOR ColorKey, D3DXIMAGE_INFO* pSrcInfo)
{
    VZGLSurface* target = AsPlatformSurface(pDestSurface);
    if (target == nullptr || pSrcFile == nullptr) return D3DERR_INVALIDCALL;
    std::vector<BYTE> bytes;
    VZImageFile file;
    if (!ReadFileBytes(pSrcFile, bytes) || !ReadImageFile(bytes.data(), bytes.size(), file)) return D3DXERR_INVALIDDATA;
    // Only the pixels are moved out; file.info is still needed for pSrcInfo at the end.
    VZImage source = std::move(file.top);
    // The crop reads from and writes to the same image. A rectangle that cannot be cropped is the
    // caller's error, hence the different code from unreadable data.
    if (pSrcRect != nullptr && !CropImage(source, *pSrcRect, source)) return D3DERR_INVALIDCALL;
    // Keyed before scaling, so the key is compared with the file's own pixels and not with blended
    // ones.
    ApplyColourKey(source, ColorKey);
    const HRESULT result = WriteScaledImage(*target, pDestRect, source, Filter);
    if (SUCCEEDED(result) && pSrcInfo != nullptr) *pSrcInfo = file.info;
    return result;
}

// Copies by way of an ARGB image, so the two surfaces may differ in format and size.
// VZD3DXRenderToSurface::EndScene uses it to bring the intermediate picture into the caller's
// surface.
HRESULT D3DXLoadSurfaceFromSurface(IDirect3DSurface9* pDestSurface, const PALETTEENTRY* pDestPalette,
                                   const RECT* pDestRect, IDirect3DSurface9* pSrcSurface,
                                   const PALETTEENTRY* pSrcPalette, const RECT* pSrcRect, DWORD Filter,
                                   D3DCOLOR ColorKey)
{
    VZGLSurface* target = AsPlatformSurface(pDestSurface);
    VZGLSurface* source = AsPlatformSurface(pSrcSurface);
    if (target == nullptr || source == nullptr) return D3DERR_INVALIDCALL;
    const RECT sourceRect = pSrcRect != nullptr ? *pSrcRect : source->FullRect();
    VZImage image;
    // The source is read completely before anything is written, so an error while reading leaves
    // the target unchanged.
    const HRESULT read = ReadSurfaceImage(*source, sourceRect, image);
    if (FAILED(read)) return read;
    ApplyColourKey(image, ColorKey);
    return WriteScaledImage(*target, pDestRect, image, Filter);
}

// --- Saving ----------------------------------------------------------------------------------

HRESULT D3DXSaveSurfaceToFileInMemory(ID3DXBuffer** ppDestBuf, D3DXIMAGE_FILEFORMAT DestFormat,
                                      IDirect3DSurface9* pSrcSurface, const PALETTEENTRY* pSrcPalette,
                                      const RECT* pSrcRect)
{
    if (ppDestBuf == nullptr) return D3DERR_INVALIDCALL;
    *ppDestBuf = nullptr;
    VZGLSurface* source = AsPlatformSurface(pSrcSurface);
    if (source == nullptr) return D3DERR_INVALIDCALL;
    const RECT rect = pSrcRect != nullptr ? *pSrcRect : source->FullRect();
    std::vector<BYTE> bytes;
    // DDS keeps the surface's own format and gets a single level. The other kinds are encoded from
    // ARGB, and those EncodeSurfaceAsImage does not write are refused there.
    const HRESULT result = DestFormat == D3DXIFF_DDS ? EncodeSurfaceAsDDS(*source, &rect, 1, bytes)
                                                     : EncodeSurfaceAsImage(*source, rect, DestFormat, bytes);
    if (FAILED(result)) return result;
    *ppDestBuf = VZD3DXBuffer::Create(std::move(bytes));
    return D3D_OK;
}

HRESULT D3DXSaveTextureToFileInMemory(ID3DXBuffer** ppDestBuf, D3DXIMAGE_FILEFORMAT DestFormat,
                                      IDirect3DBaseTexture9* pSrcTexture, const PALETTEENTRY* pSrcPalette)
{
    if (ppDestBuf == nullptr) return D3DERR_INVALIDCALL;
    *ppDestBuf = nullptr;
    // The cast yields null for a null pointer and for any texture that is not a VZGLTexture, so
    // one test covers both.
    VZGLTexture* texture = dynamic_cast<VZGLTexture*>(pSrcTexture);
    if (texture == nullptr) return D3DERR_INVALIDCALL;
    std::vector<BYTE> bytes;
    VZGLSurface& top = *texture->Level(0);
    // Only DDS can carry the mip chain, so it gets every level; the other kinds save just the top
    // one.
    const HRESULT result = DestFormat == D3DXIFF_DDS ? EncodeSurfaceAsDDS(top, nullptr, texture->LevelCount(), bytes)
                                                     : EncodeSurfaceAsImage(top, top.FullRect(), DestFormat, bytes);
    if (FAILED(result)) return result;
    *ppDestBuf = VZD3DXBuffer::Create(std::move(bytes));
    return D3D_OK;
}

HRESULT D3DXSaveSurfaceToFileW(LPCWSTR pDestFile, D3DXIMAGE_FILEFORMAT DestFormat, IDirect3DSurface9* pSrcSurface,
                               const PALETTEENTRY* pSrcPalette, const RECT* pSrcRect)
{
    if (pDestFile == nullptr) return D3DERR_INVALIDCALL;
    ID3DXBuffer* buffer = nullptr;
    // The picture is encoded in memory first, so a failure there leaves the destination file
    // untouched.
    const HRESULT result = D3DXSaveSurfaceToFileInMemory(&buffer, DestFormat, pSrcSurface, pSrcPalette, pSrcRect);
    if (FAILED(result)) return result;
    const BYTE* data = static_cast<const BYTE*>(buffer->GetBufferPointer());
    // The bytes are copied into a vector for WriteFileBytes, and the buffer may be released only
    // after that.
    const bool written = WriteFileBytes(pDestFile, std::vector<BYTE>(data, data + buffer->GetBufferSize()));
    buffer->Release();
    return written ? D3D_OK : D3DERR_INVALIDCALL;
}

HRESULT D3DXSaveTextureToFileW(LPCWSTR pDestFile, D3DXIMAGE_FILEFORMAT DestFormat, IDirect3DBaseTexture9* pSrcTexture,
                               const PALETTEENTRY* pSrcPalette)
{
    if (pDestFile == nullptr) return D3DERR_INVALIDCALL;
    ID3DXBuffer* buffer = nullptr;
    // Works like D3DXSaveSurfaceToFileW, but a DDS file receives all levels of the texture.
    const HRESULT result = D3DXSaveTextureToFileInMemory(&buffer, DestFormat, pSrcTexture, pSrcPalette);
    if (FAILED(result)) return result;
    const BYTE* data = static_cast<const BYTE*>(buffer->GetBufferPointer());
    const bool written = WriteFileBytes(pDestFile, std::vector<BYTE>(data, data + buffer->GetBufferSize()));
    buffer->Release();
    return written ? D3D_OK : D3DERR_INVALIDCALL;
}

namespace VZR::Platform {

bool PrepareTextureLevels(const WCHAR* path, UINT width, UINT height, UINT levels, VZPreparedTexture& prepared)
{
    // Cleared before any check, so after a false return there are no stale levels, and
    // CreatePreparedTexture refuses the empty result.
    prepared.levels.clear();
    std::vector<BYTE> bytes;
    VZImageFile file;
    // The cheap argument checks come first and spare reading the file. DDS files are turned down
    // because their stored levels would be lost by scaling from the top image; they go through the
    // ordinary loading functions.
    if (path == nullptr || width == 0 || height == 0 || levels == 0 || !ReadFileBytes(path, bytes) ||
        !ReadImageFile(bytes.data(), bytes.size(), file) || file.info.ImageFileFormat == D3DXIFF_DDS)
        return false;
    // As LoadTextureLevels scales them: level 0 from the file, each next from the one before.
    const VZFilter how = FilterFromD3DX(D3DX_DEFAULT, VZFilter::Box);
    // Sized once before the loop: growing the vector inside it could move the elements and leave
    // the reference to the previous level dangling.
    prepared.levels.resize(levels);
    for (UINT level = 0; level < levels; ++level) {
        const VZImage& from = level == 0 ? file.top : prepared.levels[level - 1];
        // Each side is halved per level but never falls below 1: 8 x 2 gives 4 x 1, 2 x 1 and 1 x
        // 1.
        if (!ResampleImage(from, std::max(1u, width >> level), std::max(1u, height >> level), how,
                           prepared.levels[level])) {
            prepared.levels.clear();
            return false;
        }
    }
    return true;
}

HRESULT CreatePreparedTexture(IDirect3DDevice9* device, const VZPreparedTexture& prepared, D3DFORMAT format,
                              D3DPOOL pool, IDirect3DTexture9** texture)
{
    // Refusing an empty list also keeps the level count below from being 0, which Direct3D would
    // take as a request for a full chain.
    if (device == nullptr || texture == nullptr || prepared.levels.empty()) return D3DERR_INVALIDCALL;
    *texture = nullptr;
    const VZImage& top = prepared.levels.front();
    IDirect3DTexture9* made = nullptr;
    // Size and level count are passed as prepared, without D3DXCheckTextureRequirements, so an
    // unsupported format fails here and is not replaced.
    HRESULT result = device->CreateTexture(top.width, top.height, static_cast<UINT>(prepared.levels.size()), 0, format,
                                           pool, &made, nullptr);
    if (FAILED(result)) return result;
    for (UINT level = 0; level < made->GetLevelCount() && SUCCEEDED(result); ++level) {
        IDirect3DSurface9* surface = nullptr;
        // The index is tested before the surface is fetched, so leaving the loop here has no
        // surface to release.
        if (level >= prepared.levels.size() || FAILED(made->GetSurfaceLevel(level, &surface))) {
            result = D3DXERR_INVALIDDATA;
            break;
        }
        VZGLSurface* target = static_cast<VZGLSurface*>(surface);
        const VZImage& image = prepared.levels[level];
        // The sizes must agree exactly, since WriteSurfaceImage does not scale. A mismatch ends
        // the loop through result, after the surface has been released.
        if (target->Desc().Width != image.width || target->Desc().Height != image.height ||
            !WriteSurfaceImage(*target, target->FullRect(), image))
            result = D3DXERR_INVALIDDATA;
        surface->Release();
    }
    // All failures in the loop meet here, so the unfinished texture is released in one place and
    // *texture stays null.
    if (FAILED(result)) {
        made->Release();
        return result;
    }
    *texture = made;
    return D3D_OK;
}

}  // namespace VZR::Platform
