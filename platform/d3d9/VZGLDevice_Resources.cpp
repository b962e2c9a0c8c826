// Resource creation of VZGLDevice.
#include "platform/d3d9/VZGLDevice.h"

#include "platform/d3d9/VZGLDirect3D.h"
#include "platform/d3d9/VZGLIndexBuffer.h"
#include "platform/d3d9/VZGLQuery.h"
#include "platform/d3d9/VZGLSurface.h"
#include "platform/d3d9/VZGLTexture.h"
#include "platform/d3d9/VZGLVertexBuffer.h"

namespace VZR::Platform {

namespace {

// Nulls the caller's pointer before the other arguments are judged, so a create call that fails
// later leaves null there and not a stale address. The creators call it first in their condition,
// which means the pointer is cleared even when a shared handle is what gets the call refused.
template <class T> HRESULT ClearOut(T** out)
{
    if (out == nullptr) return D3DERR_INVALIDCALL;
    *out = nullptr;
    return D3D_OK;
}

}  // namespace

// Checks neither size, levels, usage nor format itself: VZGLTexture::Create judges them, and when
// it returns null the HRESULT it left in result goes to the caller unchanged.
HRESULT VZGLDevice::CreateTexture(UINT Width, UINT Height, UINT Levels, DWORD Usage, D3DFORMAT Format, D3DPOOL Pool,
                                  IDirect3DTexture9** ppTexture, HANDLE* pSharedHandle)
{
    if (FAILED(ClearOut(ppTexture)) || pSharedHandle != nullptr) return D3DERR_INVALIDCALL;
    // GL calls act on the context that is current on the calling thread, so this comes before the
    // object is made.
    MakeCurrent();
    HRESULT result = D3D_OK;
    VZGLTexture* texture = VZGLTexture::Create(this, Width, Height, Levels, Usage, Format, Pool, result);
    if (texture == nullptr) return result;
    // Textures in the system memory and scratch pools stay out of the pipeline's count. The others
    // add one in the same position as the surfaces of CreateRenderbufferSurface.
    if (Pool != D3DPOOL_SYSTEMMEM && Pool != D3DPOOL_SCRATCH) m_pipeline->CountMade(0, 1, 0);
    *ppTexture = texture;
    return D3D_OK;
}

HRESULT VZGLDevice::CreateVertexBuffer(UINT Length, DWORD Usage, DWORD FVF, D3DPOOL Pool,
                                       IDirect3DVertexBuffer9** ppVertexBuffer, HANDLE* pSharedHandle)
{
    if (FAILED(ClearOut(ppVertexBuffer)) || pSharedHandle != nullptr) return D3DERR_INVALIDCALL;
    // The pools are numbered default 0, managed 1, system memory 2, scratch 3, so this comparison
    // refuses scratch and anything above it.
    if (Length == 0 || Pool > D3DPOOL_SYSTEMMEM) return D3DERR_INVALIDCALL;
    // Direct3D 9 does not allow dynamic usage together with the managed pool; the index buffers
    // keep the same rule.
    if ((Usage & D3DUSAGE_DYNAMIC) != 0 && Pool == D3DPOOL_MANAGED) return D3DERR_INVALIDCALL;
    // An FVF of 0 declares no vertex format, so there is nothing to check the length against.
    // Otherwise the buffer must hold at least one vertex: position plus diffuse colour takes 12 +
    // 4 = 16 bytes, so a Length of 15 is refused and 16 passes.
    if (FVF != 0) {
        const VZFVFLayout layout = DecodeFVF(FVF);
        if (!layout.valid || Length < layout.stride) return D3DERR_INVALIDCALL;
    }
    MakeCurrent();
    VZGLVertexBuffer* buffer = VZGLVertexBuffer::Create(this, Length, Usage, FVF, Pool);
    // Create gives no reason for a failure, so null is reported as lack of video memory whatever
    // the pool was.
    if (buffer == nullptr) return D3DERR_OUTOFVIDEOMEMORY;
    *ppVertexBuffer = buffer;
    return D3D_OK;
}

HRESULT VZGLDevice::CreateIndexBuffer(UINT Length, DWORD Usage, D3DFORMAT Format, D3DPOOL Pool,
                                      IDirect3DIndexBuffer9** ppIndexBuffer, HANDLE* pSharedHandle)
{
    if (FAILED(ClearOut(ppIndexBuffer)) || pSharedHandle != nullptr) return D3DERR_INVALIDCALL;
    if (Length == 0 || Pool > D3DPOOL_SYSTEMMEM) return D3DERR_INVALIDCALL;
    // The format gives the size of one index, so nothing but the 16-bit and 32-bit index formats
    // makes sense here.
    if (Format != D3DFMT_INDEX16 && Format != D3DFMT_INDEX32) return D3DERR_INVALIDCALL;
    if ((Usage & D3DUSAGE_DYNAMIC) != 0 && Pool == D3DPOOL_MANAGED) return D3DERR_INVALIDCALL;
    MakeCurrent();
    VZGLIndexBuffer* buffer = VZGLIndexBuffer::Create(this, Length, Usage, Format, Pool);
    if (buffer == nullptr) return D3DERR_OUTOFVIDEOMEMORY;
    *ppIndexBuffer = buffer;
    return D3D_OK;
}

HRESULT VZGLDevice::CreateRenderTarget(UINT Width, UINT Height, D3DFORMAT Format, D3DMULTISAMPLE_TYPE MultiSample,
                                       DWORD MultisampleQuality, BOOL Lockable, IDirect3DSurface9** ppSurface,
                                       HANDLE* pSharedHandle)
{
    if (FAILED(ClearOut(ppSurface)) || pSharedHandle != nullptr) return D3DERR_INVALIDCALL;
    if (!IsRenderTargetFormat(Format)) return D3DERR_INVALIDCALL;
    // The shared helper relies on the checks above: it neither tests ppSurface for null nor looks
    // at the shared handle.
    return CreateRenderbufferSurface(Width, Height, Format, MultiSample, MultisampleQuality, D3DUSAGE_RENDERTARGET,
                                     Lockable != FALSE, ppSurface);
}

HRESULT VZGLDevice::CreateDepthStencilSurface(UINT Width, UINT Height, D3DFORMAT Format,
                                              D3DMULTISAMPLE_TYPE MultiSample, DWORD MultisampleQuality, BOOL Discard,
                                              IDirect3DSurface9** ppSurface, HANDLE* pSharedHandle)
{
    if (FAILED(ClearOut(ppSurface)) || pSharedHandle != nullptr) return D3DERR_INVALIDCALL;
    const VZFormatInfo* format = FindFormatInfo(Format);
    // A format missing from the table and a colour format are refused alike. The null test must
    // come first, as the second half reads the entry.
    if (format == nullptr || !format->depth) return D3DERR_INVALIDCALL;
    // This call has no lockable parameter, so the helper is told false.
    return CreateRenderbufferSurface(Width, Height, Format, MultiSample, MultisampleQuality, D3DUSAGE_DEPTHSTENCIL,
                                     false, ppSurface);
}

// Common end of CreateRenderTarget and CreateDepthStencilSurface. The usage flag passed in is what
// later tells the two apart in the description, and *ppSurface is written only on success, staying
// null from ClearOut otherwise.
HRESULT VZGLDevice::CreateRenderbufferSurface(UINT width, UINT height, D3DFORMAT format,
                                              D3DMULTISAMPLE_TYPE multiSample, DWORD multisampleQuality, DWORD usage,
                                              bool lockable, IDirect3DSurface9** ppSurface)
{
    if (width == 0 || height == 0 || width > MaxTextureSize() || height > MaxTextureSize()) return D3DERR_INVALIDCALL;
    // Support is asked for the type the caller named, before the mapping below; a surface without
    // multisampling skips the question.
    if (multiSample != D3DMULTISAMPLE_NONE && !m_d3d->SupportsMultiSample(format, multiSample))
        return D3DERR_INVALIDCALL;
    // The nonmaskable type names no sample count, so it becomes four samples here. The description
    // stores the mapped type, so it reads as 4 samples and not as nonmaskable, while the quality
    // is kept as given.
    const D3DMULTISAMPLE_TYPE samples =
        multiSample == D3DMULTISAMPLE_NONMASKABLE ? D3DMULTISAMPLE_4_SAMPLES : multiSample;
    const D3DSURFACE_DESC desc = {format,  D3DRTYPE_SURFACE,   usage, D3DPOOL_DEFAULT,
                                  samples, multisampleQuality, width, height};
    VZGLSurface* surface = VZGLSurface::CreateRenderbuffer(this, desc, lockable, false);
    if (surface == nullptr) return D3DERR_OUTOFVIDEOMEMORY;
    m_pipeline->CountMade(0, 1, 0);
    *ppSurface = surface;
    return D3D_OK;
}

// Builds the surface with CreateMemory, without making the context current or adding to the
// pipeline's count. That holds for the default pool too, so such a surface can later reach the
// in-memory branch of StretchRect.
HRESULT VZGLDevice::CreateOffscreenPlainSurface(UINT Width, UINT Height, D3DFORMAT Format, D3DPOOL Pool,
                                                IDirect3DSurface9** ppSurface, HANDLE* pSharedHandle)
{
    if (FAILED(ClearOut(ppSurface)) || pSharedHandle != nullptr) return D3DERR_INVALIDCALL;
    if (Width == 0 || Height == 0 || Width > MaxTextureSize() || Height > MaxTextureSize()) return D3DERR_INVALIDCALL;
    // Leaves default, system memory and scratch.
    if (Pool == D3DPOOL_MANAGED || Pool > D3DPOOL_SCRATCH) return D3DERR_INVALIDCALL;
    const VZFormatInfo* format = FindFormatInfo(Format);
    if (format == nullptr || format->depth) return D3DERR_INVALIDCALL;
    // Outside the scratch pool a surface must have a format the device can use.
    if (Pool != D3DPOOL_SCRATCH && format->internalFormat == 0) return D3DERR_INVALIDCALL;
    // Block formats store 4 by 4 pixel blocks, so both sides must be multiples of 4: 64 by 64
    // passes, 66 by 64 fails because 66 % 4 is 2.
    if (format->blockBytes != 0 && (Width % 4 != 0 || Height % 4 != 0)) return D3DERR_INVALIDCALL;
    const D3DSURFACE_DESC desc = {Format, D3DRTYPE_SURFACE, 0, Pool, D3DMULTISAMPLE_NONE, 0, Width, Height};
    VZGLSurface* surface = VZGLSurface::CreateMemory(this, desc);
    if (surface == nullptr) return E_OUTOFMEMORY;
    *ppSurface = surface;
    return D3D_OK;
}

HRESULT VZGLDevice::CreateQuery(D3DQUERYTYPE Type, IDirect3DQuery9** ppQuery)
{
    // The type is judged before the pointer, so a caller that passes null to probe for support
    // still gets D3DERR_NOTAVAILABLE for a type that is not offered.
    if (Type != D3DQUERYTYPE_OCCLUSION && Type != D3DQUERYTYPE_EVENT) return D3DERR_NOTAVAILABLE;
    if (ppQuery == nullptr) return D3D_OK;  // asks only whether the type is offered
    *ppQuery = nullptr;
    VZGLQuery* query = VZGLQuery::Create(this, Type);
    if (query == nullptr) return D3DERR_NOTAVAILABLE;
    *ppQuery = query;
    return D3D_OK;
}

// Turns an interface pointer into this device's own class. Null comes back for a null argument,
// for a foreign implementation and for a surface of another device, so a caller that accepts null
// must also look at the pointer it passed in, as SetRenderTarget does.
VZGLSurface* VZGLDevice::AsSurface(IDirect3DSurface9* surface) const
{
    if (surface == nullptr) return nullptr;
    VZGLSurface* ours = dynamic_cast<VZGLSurface*>(surface);
    return ours != nullptr && ours->Device() == this ? ours : nullptr;
}

}  // namespace VZR::Platform
