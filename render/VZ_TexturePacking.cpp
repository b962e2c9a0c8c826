/*
 * Turns textures into DDS bytes no larger than a given limit, for packing. EncodeTextureForPacking
 * takes an image file or a texture already held, asks DecidePackedTextureSize for the size and
 * returns the bytes to the caller, while ShrinkTextureToDDS rewrites a file in place and clamps
 * the size itself. Both go through EncodeAtSize, which resamples only when the size changes.
 * Device objects are kept in Held, so early returns release them.
 */
#include "render/VZ_TexturePacking.h"

#include <algorithm>

#include "foundation/VZ_FileStream.h"
#include "foundation/VZ_Log.h"
#include "platform/d3dx/VZD3DXTexture.h"
#include "render/VZ_Rendering.h"
#include "render/VZ_Texture.h"

namespace VZR {

namespace {

// Releases a device object when the holder goes.
template <class T> struct Held {
    // Owns one reference. Pass its address to a call that fills it only while it is null, or the
    // earlier reference is lost, and do not copy a filled holder, since both copies would release.
    T* p = nullptr;
    ~Held()
    {
        if (p) p->Release();
    }
};

// A one-level managed texture with the image file in its top surface; null on failure.
IDirect3DTexture9* LoadOneLevel(const WCHAR* pszFile)
{
    D3DXIMAGE_INFO xInfo{};
    if (FAILED(D3DXGetImageInfoFromFileW(pszFile, &xInfo))) return nullptr;
    D3DFORMAT eFormat = xInfo.Format;
    // The load below converts to the surface's format, so an L8 image goes on as 32-bit colour.
    if (eFormat == D3DFMT_L8) eFormat = D3DFMT_A8R8G8B8;
    IDirect3DTexture9* pxTexture = CreateTextureChecked(xInfo.Width, xInfo.Height, 1, 0, eFormat, D3DPOOL_MANAGED);
    if (!pxTexture) return nullptr;
    Held<IDirect3DSurface9> xSurface;
    if (FAILED(pxTexture->GetSurfaceLevel(0, &xSurface.p)) ||
        FAILED(D3DXLoadSurfaceFromFileW(xSurface.p, nullptr, nullptr, pszFile, nullptr, D3DX_DEFAULT, 0, nullptr))) {
        pxTexture->Release();
        return nullptr;
    }
    return pxTexture;
}

// The surface copied into a new texture of the given size (same format); null on failure.
IDirect3DTexture9* Resized(IDirect3DSurface9* pxSource, UINT uWidth, UINT uHeight, D3DFORMAT eFormat)
{
    IDirect3DTexture9* pxTexture = CreateTextureChecked(uWidth, uHeight, 1, 0, eFormat, D3DPOOL_MANAGED);
    if (!pxTexture) return nullptr;
    Held<IDirect3DSurface9> xSurface;
    if (FAILED(pxTexture->GetSurfaceLevel(0, &xSurface.p)) ||
        FAILED(D3DXLoadSurfaceFromSurface(xSurface.p, nullptr, nullptr, pxSource, nullptr, nullptr, D3DX_DEFAULT, 0))) {
        pxTexture->Release();
        return nullptr;
    }
    return pxTexture;
}

bool SaveDDS(IDirect3DSurface9* pxSurface, std::vector<BYTE>& xOut)
{
    Held<ID3DXBuffer> xBuffer;
    if (FAILED(D3DXSaveSurfaceToFileInMemory(&xBuffer.p, D3DXIFF_DDS, pxSurface, nullptr, nullptr)) || !xBuffer.p)
        return false;
    const BYTE* pBytes = static_cast<const BYTE*>(xBuffer.p->GetBufferPointer());
    // Copied out because the buffer is released on return.
    xOut.assign(pBytes, pBytes + xBuffer.p->GetBufferSize());
    return !xOut.empty();
}

// The surface at the size, as DDS bytes.
bool EncodeAtSize(IDirect3DSurface9* pxSurface, const PackedTextureSize& xSize, std::vector<BYTE>& xOut)
{
    D3DSURFACE_DESC xDesc{};
    if (FAILED(pxSurface->GetDesc(&xDesc))) return false;
    if (xDesc.Width == xSize.uWidth && xDesc.Height == xSize.uHeight) return SaveDDS(pxSurface, xOut);
    // Declared before its surface, so the surface is released first.
    Held<IDirect3DTexture9> xSmaller;
    xSmaller.p = Resized(pxSurface, xSize.uWidth, xSize.uHeight, xDesc.Format);
    if (!xSmaller.p) return false;
    Held<IDirect3DSurface9> xSurface;
    return SUCCEEDED(xSmaller.p->GetSurfaceLevel(0, &xSurface.p)) && SaveDDS(xSurface.p, xOut);
}

}  // namespace

// With bPlayMail the shape is kept, otherwise each side is clamped alone: 2048x1024 with a limit
// of 512 gives 512x256 or 512x512. bNeverShrink counts only without bPlayMail, and a limit of 0
// means none.
PackedTextureSize DecidePackedTextureSize(UINT uWidth, UINT uHeight, UINT uLargest, bool bPlayMail, bool bNeverShrink)
{
    PackedTextureSize xSize{uWidth, uHeight};
    if ((!bPlayMail && bNeverShrink) || (uWidth <= uLargest && uHeight <= uLargest) || uLargest == 0) return xSize;
    const UINT uLimitedWidth = std::min(uWidth, uLargest);
    const UINT uLimitedHeight = std::min(uHeight, uLargest);
    xSize = {uLimitedWidth, uLimitedHeight};
    if (bPlayMail) {
        // The shape stays: the longer side takes the limit, the other follows.
        if (uWidth < uHeight) xSize.uWidth = static_cast<UINT>(static_cast<UINT64>(uLimitedHeight) * uWidth / uHeight);
        else xSize.uHeight = static_cast<UINT>(static_cast<UINT64>(uLimitedWidth) * uHeight / uWidth);
    }
    // The division can reach 0: 3000x10 with a limit of 256 gives 256 * 10 / 3000 = 0, raised to 1
    // here.
    xSize.uWidth = std::max(xSize.uWidth, 1u);
    xSize.uHeight = std::max(xSize.uHeight, 1u);
    return xSize;
}

// A file name takes precedence over pxHeld. xDDS is empty for every result but Encoded, while
// pxSize is filled once the source's size is known, even if encoding then fails.
PackedTexture EncodeTextureForPacking(const WCHAR* pszFile, const VZ_Texture* pxHeld, UINT uLargest, bool bPlayMail,
                                      bool bNeverShrink, std::vector<BYTE>& xDDS, PackedTextureSize* pxSize)
{
    xDDS.clear();
    Held<IDirect3DTexture9> xLoaded;
    IDirect3DTexture9* pxSource = nullptr;
    if (pszFile) {
        xLoaded.p = LoadOneLevel(pszFile);
        if (!xLoaded.p) {
            LogMessage(u"<Publish>: Failed to load texture %s\n", pszFile);
            return PackedTexture::NotLoaded;
        }
        pxSource = xLoaded.p;
    } else if (pxHeld) {
        // Not put into xLoaded, which would release a reference this function does not own.
        pxSource = pxHeld->GetTexture();
    }
    if (!pxSource) return PackedTexture::NotLoaded;
    Held<IDirect3DSurface9> xSurface;
    D3DSURFACE_DESC xDesc{};
    if (FAILED(pxSource->GetSurfaceLevel(0, &xSurface.p)) || FAILED(xSurface.p->GetDesc(&xDesc)))
        return PackedTexture::NotLoaded;
    const PackedTextureSize xSize =
        DecidePackedTextureSize(xDesc.Width, xDesc.Height, uLargest, bPlayMail, bNeverShrink);
    if (pxSize) *pxSize = xSize;
    return EncodeAtSize(xSurface.p, xSize, xDDS) ? PackedTexture::Encoded : PackedTexture::NotEncoded;
}

// The file keeps its name but holds DDS afterwards, even when it was already small enough.
// Failures are not reported to the caller. A limit of 0 counts as 1 here.
void ShrinkTextureToDDS(const WCHAR* pszPath, UINT uLargest)
{
    D3DXIMAGE_INFO xInfo{};
    // A path that is null or not a readable image is left alone without a log line.
    if (!pszPath || FAILED(D3DXGetImageInfoFromFileW(pszPath, &xInfo))) return;
    Held<IDirect3DTexture9> xLoaded;
    xLoaded.p = LoadOneLevel(pszPath);
    if (!xLoaded.p) {
        LogMessage(u"<Publish>: Failed to load texture %s\n", pszPath);
        return;
    }
    Held<IDirect3DSurface9> xSurface;
    D3DSURFACE_DESC xDesc{};
    if (FAILED(xLoaded.p->GetSurfaceLevel(0, &xSurface.p)) || FAILED(xSurface.p->GetDesc(&xDesc))) return;
    // Each side clamped on its own: archive textures are square or meant to be stretched.
    const PackedTextureSize xSize{std::min(xDesc.Width, std::max(uLargest, 1u)),
                                  std::min(xDesc.Height, std::max(uLargest, 1u))};
    std::vector<BYTE> xBytes;
    if (!EncodeAtSize(xSurface.p, xSize, xBytes)) return;
    // The stream writes beside the file and replaces it only when every byte went in.
    VZ_FileStream xStream;
    if (!xStream.OpenWrite(pszPath)) return;
    // After a short write Discard drops the new bytes and the old file stays.
    if (xStream.Write(xBytes.data(), static_cast<DWORD>(xBytes.size())) != xBytes.size()) {
        xStream.Discard();
        return;
    }
    xStream.Close();
}

}  // namespace VZR
