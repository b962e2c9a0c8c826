// Platform-internal: the pixels of the platform's surfaces as ARGB images and as files, for
// the D3DX functions. Works on surfaces of every pool, GPU render targets included (read back
// from GL). Main thread (the device's context).
#pragma once

#include <vector>

#include "platform/d3d9/IDirect3DSurface9.h"
#include "platform/d3dx/VZD3DXTypes.h"
#include "platform/d3dx/VZImage.h"

namespace VZR::Platform {

class VZGLSurface;

// The platform's surface behind the interface, or null for a foreign or null one.
VZGLSurface* AsPlatformSurface(IDirect3DSurface9* surface);

// A rectangle of a surface as ARGB (any rectangle, also across DXT blocks).
HRESULT ReadSurfaceImage(VZGLSurface& surface, const RECT& rect, VZImage& image);
// An image of the rectangle's size into the surface (DXT: the rectangle on block edges).
bool WriteSurfaceImage(VZGLSurface& surface, const RECT& rect, const VZImage& image);
// An image scaled with a D3DX filter into a rectangle of the surface (null: the whole surface).
HRESULT WriteScaledImage(VZGLSurface& surface, const RECT* rect, const VZImage& image, DWORD filter);

// A DDS file of the surface's rectangle (null: whole) in its own format; with levels > 1 the
// surface must be level 0 of a texture and that many levels are written.
HRESULT EncodeSurfaceAsDDS(VZGLSurface& surface, const RECT* rect, UINT levels, std::vector<BYTE>& file);
// A BMP, PNG or JPEG file of the surface's rectangle.
HRESULT EncodeSurfaceAsImage(VZGLSurface& surface, const RECT& rect, D3DXIMAGE_FILEFORMAT kind,
                             std::vector<BYTE>& file);

}  // namespace VZR::Platform
