// D3DX's texture and surface functions: image information, textures from files and from
// memory, surface loading and format conversion, saving surfaces and textures as BMP, DDS,
// PNG and JPEG, texture requirements. Main thread (they use the device).
//
// Files: PNG, JPEG, TGA and BMP (through stb) and DDS (DXT1, DXT3, DXT5 and the plain
// formats). A file that cannot be read, is corrupt or is truncated gives D3DXERR_INVALIDDATA;
// a failed texture creation gives the device's code; nothing is left half made. Filters:
// D3DX_DEFAULT is the box filter (D3DX's triangle filter is served by it) for images and mip
// levels; POINT, LINEAR, BOX and NONE are honoured. Images pass through 8 bits a channel.
// Paths are game paths (see platform/VZPlatformFiles.h).
#pragma once

#include "platform/d3d9/IDirect3DDevice9.h"
#include "platform/d3dx/ID3DXBuffer.h"
#include "platform/d3dx/VZD3DXTypes.h"

HRESULT D3DXGetImageInfoFromFileW(LPCWSTR pSrcFile, D3DXIMAGE_INFO* pSrcInfo);
HRESULT D3DXGetImageInfoFromFileInMemory(LPCVOID pSrcData, UINT SrcDataSize, D3DXIMAGE_INFO* pSrcInfo);

// Adjusts a texture request to what the device can make: D3DX_DEFAULT sizes become 256, sizes
// are kept within the device's largest texture (and DXT sizes made multiples of 4), a level
// count of 0 or D3DX_DEFAULT becomes the full chain, an unsupported format the nearest one
// that is (an alpha format with alpha).
HRESULT D3DXCheckTextureRequirements(IDirect3DDevice9* pDevice, UINT* pWidth, UINT* pHeight, UINT* pNumMipLevels,
                                     DWORD Usage, D3DFORMAT* pFormat, D3DPOOL Pool);
HRESULT D3DXCreateTexture(IDirect3DDevice9* pDevice, UINT Width, UINT Height, UINT MipLevels, DWORD Usage,
                          D3DFORMAT Format, D3DPOOL Pool, IDirect3DTexture9** ppTexture);

// Width, Height: D3DX_DEFAULT (or 0) for the file's size rounded up to powers of two,
// D3DX_DEFAULT_NONPOW2 or D3DX_FROM_FILE for the file's size. MipLevels: 0 or D3DX_DEFAULT for
// the full chain, D3DX_FROM_FILE for the file's levels. Format: D3DFMT_UNKNOWN or
// D3DFMT_FROM_FILE for the file's. A colour key (ARGB) turns matching pixels transparent black.
HRESULT D3DXCreateTextureFromFileExW(IDirect3DDevice9* pDevice, LPCWSTR pSrcFile, UINT Width, UINT Height,
                                     UINT MipLevels, DWORD Usage, D3DFORMAT Format, D3DPOOL Pool, DWORD Filter,
                                     DWORD MipFilter, D3DCOLOR ColorKey, D3DXIMAGE_INFO* pSrcInfo,
                                     PALETTEENTRY* pPalette, IDirect3DTexture9** ppTexture);
HRESULT D3DXCreateTextureFromFileInMemoryEx(IDirect3DDevice9* pDevice, LPCVOID pSrcData, UINT SrcDataSize, UINT Width,
                                            UINT Height, UINT MipLevels, DWORD Usage, D3DFORMAT Format, D3DPOOL Pool,
                                            DWORD Filter, DWORD MipFilter, D3DCOLOR ColorKey, D3DXIMAGE_INFO* pSrcInfo,
                                            PALETTEENTRY* pPalette, IDirect3DTexture9** ppTexture);
HRESULT D3DXCreateTextureFromFileInMemory(IDirect3DDevice9* pDevice, LPCVOID pSrcData, UINT SrcDataSize,
                                          IDirect3DTexture9** ppTexture);

// Loads (a rectangle of) an image file or another surface into (a rectangle of) a surface of
// any format and pool, converting and scaling with the filter.
HRESULT D3DXLoadSurfaceFromFileW(IDirect3DSurface9* pDestSurface, const PALETTEENTRY* pDestPalette,
                                 const RECT* pDestRect, LPCWSTR pSrcFile, const RECT* pSrcRect, DWORD Filter,
                                 D3DCOLOR ColorKey, D3DXIMAGE_INFO* pSrcInfo);
HRESULT D3DXLoadSurfaceFromSurface(IDirect3DSurface9* pDestSurface, const PALETTEENTRY* pDestPalette,
                                   const RECT* pDestRect, IDirect3DSurface9* pSrcSurface,
                                   const PALETTEENTRY* pSrcPalette, const RECT* pSrcRect, DWORD Filter,
                                   D3DCOLOR ColorKey);

// Saves a surface (or a rectangle of it) or a texture. DDS keeps the surface's own format (a
// texture's every level); BMP, PNG and JPEG hold 8-bit channels (BMP 32-bit pixels).
HRESULT D3DXSaveSurfaceToFileW(LPCWSTR pDestFile, D3DXIMAGE_FILEFORMAT DestFormat, IDirect3DSurface9* pSrcSurface,
                               const PALETTEENTRY* pSrcPalette, const RECT* pSrcRect);
HRESULT D3DXSaveSurfaceToFileInMemory(ID3DXBuffer** ppDestBuf, D3DXIMAGE_FILEFORMAT DestFormat,
                                      IDirect3DSurface9* pSrcSurface, const PALETTEENTRY* pSrcPalette,
                                      const RECT* pSrcRect);
HRESULT D3DXSaveTextureToFileW(LPCWSTR pDestFile, D3DXIMAGE_FILEFORMAT DestFormat, IDirect3DBaseTexture9* pSrcTexture,
                               const PALETTEENTRY* pSrcPalette);
HRESULT D3DXSaveTextureToFileInMemory(ID3DXBuffer** ppDestBuf, D3DXIMAGE_FILEFORMAT DestFormat,
                                      IDirect3DBaseTexture9* pSrcTexture, const PALETTEENTRY* pSrcPalette);
