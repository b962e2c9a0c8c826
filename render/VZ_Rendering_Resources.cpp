// Creation and release of device objects, with their failures logged.
#include "foundation/VZ_Log.h"
#include "render/VZ_DeviceRef.h"
#include "render/VZ_RenderingState.h"

namespace VZR {

namespace VZ_Rendering {

// Returns null when there is no device, when bytes is 0 and when the device refuses, so callers
// must test the result. Only the refusal is logged. A buffer that is returned carries one
// reference, which the caller gives back through ReleaseVertexBuffer.
IDirect3DVertexBuffer9* CreateVertexBuffer(UINT bytes, DWORD usage, DWORD fvf, D3DPOOL pool, const WCHAR* caller)
{
    (void)caller;  // names the creator for a reader of the code
    IDirect3DDevice9* device = RenderingState().pxDevice;
    if (device == nullptr || bytes == 0) return nullptr;
    IDirect3DVertexBuffer9* buffer = nullptr;
    if (FAILED(device->CreateVertexBuffer(bytes, usage, fvf, pool, &buffer, nullptr))) {
        LogMessage(u"CreateVertexBuffer Failed: %d, %d, %d, %d\n", static_cast<int>(bytes), static_cast<int>(usage),
                   static_cast<int>(fvf), static_cast<int>(pool));
        return nullptr;
    }
    return buffer;
}

IDirect3DIndexBuffer9* CreateIndexBuffer(UINT bytes, DWORD usage, D3DFORMAT format, D3DPOOL pool)
{
    VZ_RenderingState& s = RenderingState();
    if (s.pxDevice == nullptr || bytes == 0) return nullptr;
    // The count follows from the index size: 600 bytes are 300 indices in D3DFMT_INDEX16, and any
    // other format is taken as 4 bytes each, giving 150.
    const UINT indices = format == D3DFMT_INDEX16 ? bytes / 2 : bytes / 4;
    // The number of indices is held against dwMaxVertexIndex before the device is asked. Too large
    // a request returns null without a log line.
    if (indices > s.dwMaxVertexIndex) return nullptr;
    IDirect3DIndexBuffer9* buffer = nullptr;
    if (FAILED(s.pxDevice->CreateIndexBuffer(bytes, usage, format, pool, &buffer, nullptr))) {
        LogMessage(u"CreateIndexBuffer Failed: %d, %d, %d, %d\n", static_cast<int>(bytes), static_cast<int>(usage),
                   static_cast<int>(format), static_cast<int>(pool));
        return nullptr;
    }
    return buffer;
}

void ForgetIfBound(IDirect3DVertexBuffer9* buffer)
{
    // The setters skip a call when the address matches the cached one, so the cache must not
    // outlive the buffer. ForgetStreamAndIndices clears both bindings, so the index buffer has to
    // be set again as well before the next indexed draw.
    if (buffer != nullptr && RenderingState().pxStream == buffer)
        ForgetStreamAndIndices();  // a new buffer may get the same address
}

void ForgetIfBound(IDirect3DIndexBuffer9* buffer)
{
    if (buffer != nullptr && RenderingState().pxIndices == buffer) ForgetStreamAndIndices();
}

void ReleaseVertexBuffer(IDirect3DVertexBuffer9*& buffer)
{
    // The pointer is taken by reference and cleared at the end, so a second call with the same
    // variable returns here and releases nothing twice.
    if (buffer == nullptr) return;
    VZ_ReleaseBoundBuffer{}(buffer);
    buffer = nullptr;
}

void ReleaseIndexBuffer(IDirect3DIndexBuffer9*& buffer)
{
    if (buffer == nullptr) return;
    VZ_ReleaseBoundBuffer{}(buffer);
    buffer = nullptr;
}

// Returns null silently without a device, and with a log line when D3DX fails. The caller owns the
// object returned.
ID3DXRenderToSurface* CreateRenderToSurface(UINT width, UINT height, D3DFORMAT format, BOOL depthStencil,
                                            D3DFORMAT depthFormat)
{
    IDirect3DDevice9* device = RenderingState().pxDevice;
    if (device == nullptr) return nullptr;
    ID3DXRenderToSurface* result = nullptr;
    if (FAILED(D3DXCreateRenderToSurface(device, width, height, format, depthStencil, depthFormat, &result))) {
        LogMessage(u"D3DXCreateRenderToSurface Failed: %d, %d, %d, %d, %d\n", static_cast<int>(width),
                   static_cast<int>(height), static_cast<int>(format), static_cast<int>(depthStencil),
                   static_cast<int>(depthFormat));
        return nullptr;
    }
    return result;
}

void HelperCreateRenderSurface(UINT& width, UINT& height, IDirect3DTexture9** texture, IDirect3DSurface9** surface,
                               ID3DXRenderToSurface** renderToSurface)
{
    IDirect3DDevice9* device = RenderingState().pxDevice;
    // Work is done on copies, so the caller's width and height keep their values on every path
    // that returns early.
    UINT w = width, h = height, levels = 1;
    D3DFORMAT format = D3DFMT_A8R8G8B8;
    // The check may change w, h, levels and format to what the device can hold. A failure is only
    // logged, and creation is still tried with the values as they stand.
    if (device == nullptr ||
        FAILED(D3DXCheckTextureRequirements(device, &w, &h, &levels, D3DUSAGE_RENDERTARGET, &format, D3DPOOL_DEFAULT)))
        LogMessage(u"CheckTextureReqs failed in VZ_Rendering::HelperCreateRenderSurface");
    IDirect3DTexture9* created = CreateTextureChecked(w, h, levels, D3DUSAGE_RENDERTARGET, format, D3DPOOL_DEFAULT);
    if (created == nullptr) {
        LogMessage(u"Failed to create texture in VZ_Rendering::HelperCreateRenderSurface (1st time)");
        // Both sides are halved together to keep the proportions until a texture is created or a
        // side reaches 1. From 1024 x 512 the last attempt is 2 x 1.
        while (created == nullptr && w > 1 && h >= 2) {
            w /= 2;
            h /= 2;
            created = CreateTextureChecked(w, h, levels, D3DUSAGE_RENDERTARGET, format, D3DPOOL_DEFAULT);
        }
    }
    // The texture is handed out before the later steps can fail. It is null if creation failed,
    // while the other outputs are then left untouched.
    if (texture != nullptr) *texture = created;
    if (created == nullptr) return;
    SurfaceRef level;
    if (FAILED(created->GetSurfaceLevel(0, level.Out())) || level == nullptr) return;
    D3DSURFACE_DESC desc{};
    // The helper is sized from the surface that really exists, because D3DX may create a texture
    // of other dimensions or format than those asked for.
    level->GetDesc(&desc);
    Platform::ComRef<ID3DXRenderToSurface> helper(
        CreateRenderToSurface(desc.Width, desc.Height, desc.Format, FALSE, D3DFMT_UNKNOWN));
    // Detach passes the reference to the caller, who must release it. The pointer may be null here
    // if the helper could not be created.
    if (renderToSurface != nullptr) *renderToSurface = helper.Detach();
    if (surface != nullptr) *surface = level.Detach();
    // The caller learns the size finally used, which is smaller than the request if the loop above
    // had to halve it.
    width = w;
    height = h;
}

// Only D3DFMT_A8R8G8B8 is ever replaced. If the device supports neither that nor D3DFMT_A4R4G4B4,
// the format stays as it was and the failure shows up when the texture is created.
void FitTextureFormat(D3DFORMAT& format)
{
    VZ_RenderingState& s = RenderingState();
    if (s.pxDevice == nullptr || format != D3DFMT_A8R8G8B8) return;
    VZ_DeviceSource& source = DeviceSource();
    IDirect3D9* d3d = source.GetDirect3D();
    if (d3d == nullptr) return;
    const UINT adapter = source.GetAdapter();
    const D3DDEVTYPE type = source.GetDeviceType();
    const D3DFORMAT adapterFormat = source.GetAdapterFormat();
    if (SUCCEEDED(d3d->CheckDeviceFormat(adapter, type, adapterFormat, 0, D3DRTYPE_TEXTURE, D3DFMT_A8R8G8B8))) return;
    if (SUCCEEDED(d3d->CheckDeviceFormat(adapter, type, adapterFormat, 0, D3DRTYPE_TEXTURE, D3DFMT_A4R4G4B4)))
        format = D3DFMT_A4R4G4B4;
}

bool CheckStencilFormat()
{
    VZ_RenderingState& s = RenderingState();
    VZ_DeviceSource& source = DeviceSource();
    IDirect3D9* d3d = source.GetDirect3D();
    D3DDISPLAYMODE mode{};
    // Cleared before the queries, so that an early return leaves the flag false instead of keeping
    // an earlier answer.
    s.bHardwareShadowMaps = false;
    if (d3d == nullptr || FAILED(d3d->GetAdapterDisplayMode(source.GetAdapter(), &mode))) return false;
    // Asks whether D24S8 can be a depth buffer and a texture at once, under the current display
    // format. The flag kept in the state and the return value are the same.
    s.bHardwareShadowMaps = SUCCEEDED(d3d->CheckDeviceFormat(source.GetAdapter(), source.GetDeviceType(), mode.Format,
                                                             D3DUSAGE_DEPTHSTENCIL, D3DRTYPE_TEXTURE, D3DFMT_D24S8));
    return s.bHardwareShadowMaps;
}

}  // namespace VZ_Rendering

IDirect3DTexture9* CreateTextureChecked(UINT width, UINT height, UINT levels, DWORD usage, D3DFORMAT format,
                                        D3DPOOL pool)
{
    IDirect3DDevice9* device = RenderingState().pxDevice;
    if (device == nullptr) return nullptr;
    IDirect3DTexture9* texture = nullptr;
    // D3DX may adjust the size and format to suit the device, so a caller that needs exact
    // dimensions should read them from the texture.
    const HRESULT result = D3DXCreateTexture(device, width, height, levels, usage, format, pool, &texture);
    if (SUCCEEDED(result)) return texture;
    switch (result) {
    case E_OUTOFMEMORY:
        LogMessage(u"CreateTexture failed: E_OUTOFMEMORY\n");
        break;
    case D3DERR_OUTOFVIDEOMEMORY:
        LogMessage(u"CreateTexture failed: D3DERR_OUTOFVIDEOMEMORY\n");
        break;
    case D3DERR_NOTAVAILABLE:
        LogMessage(u"CreateTexture failed: D3DERR_NOTAVAILABLE\n");
        break;
    case D3DERR_INVALIDCALL:
        LogMessage(u"CreateTexture failed: D3DERR_INVALIDCALL\n");
        break;
    // Other error codes add no log line, but the function still returns null for them.
    default:
        break;
    }
    return nullptr;
}

// Returns null without a device or on failure. With discard set to TRUE the depth contents may be
// lost once another depth surface is set, so they cannot be relied on later.
IDirect3DSurface9* CreateDepthStencil(UINT width, UINT height, D3DFORMAT format, D3DMULTISAMPLE_TYPE multisample,
                                      DWORD quality, BOOL discard)
{
    IDirect3DDevice9* device = RenderingState().pxDevice;
    if (device == nullptr) return nullptr;
    IDirect3DSurface9* surface = nullptr;
    if (FAILED(device->CreateDepthStencilSurface(width, height, format, multisample, quality, discard, &surface,
                                                 nullptr))) {
        LogMessage(u"Failed to create depth stencil surface\n");
        return nullptr;
    }
    return surface;
}

}  // namespace VZR
