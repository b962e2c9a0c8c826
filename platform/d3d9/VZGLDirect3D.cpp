/*
 * Answers Direct3D 9's adapter and device questions from one OpenGL context and makes the device
 * that draws on it. Create takes the context over, makes it current and only then fills the
 * capabilities, which the later format, multisample and caps answers read; display modes come from
 * the context itself. CreateDevice raises a flag that DeviceDestroyed lowers, so one device lives
 * at a time.
 */
#include "platform/d3d9/VZGLDirect3D.h"

#include <cstdio>
#include <cstring>
#include <vector>

#include "platform/d3d9/VZEGLContext.h"
#include "platform/d3d9/VZGLDevice.h"
#include "platform/d3d9/VZGLFormat.h"

namespace VZR::Platform {

namespace {

bool IsAdapterFormat(D3DFORMAT format)
{
    return format == D3DFMT_X8R8G8B8 || format == D3DFMT_R5G6B5 || format == D3DFMT_X1R5G5B5;
}

// The four parts of a version "a.b.c" found in a text (the driver's own version when the text
// names one, as Mesa's does), most significant first.
void ParseVersion(const char* text, WORD (&parts)[4])
{
    // A text holding "Mesa 1.2.3" is read from the 1 on, so a GL version that stands earlier in it
    // is passed over.
    const char* start = std::strstr(text, "Mesa ");
    start = start != nullptr ? start + 5 : text;
    unsigned values[4] = {0, 0, 0, 0};
    // sscanf stops at the first part that does not match and leaves the rest at zero: "1.2.3 x"
    // gives 1, 2, 3, 0.
    std::sscanf(start, "%u.%u.%u.%u", &values[0], &values[1], &values[2], &values[3]);
    for (int i = 0; i < 4; ++i) parts[i] = static_cast<WORD>(values[i]);
}

}  // namespace

VZGLDirect3D* VZGLDirect3D::Create(std::unique_ptr<VZGLContext> context)
{
    // The order matters: the GL version can be read only once the context is current. epoxy
    // reports major times ten plus minor, so 33 is GL 3.3. On failure the unique_ptr destroys the
    // context.
    if (context == nullptr || !context->MakeCurrent() || epoxy_gl_version() < 33) return nullptr;
    VZGLDirect3D* d3d = new VZGLDirect3D(std::move(context));
    d3d->m_caps.Query();
    return d3d;
}

ULONG VZGLDirect3D::AddRef()
{
    return ++m_refs;
}

ULONG VZGLDirect3D::Release()
{
    // The count is copied first because the members are gone after the delete, which also destroys
    // the owned context.
    const ULONG left = --m_refs;
    if (left == 0) delete this;
    return left;
}

HRESULT VZGLDirect3D::GetAdapterIdentifier(UINT Adapter, DWORD Flags, D3DADAPTER_IDENTIFIER9* pIdentifier)
{
    if (Adapter != 0 || pIdentifier == nullptr) return D3DERR_INVALIDCALL;
    std::memset(pIdentifier, 0, sizeof(*pIdentifier));
    std::snprintf(pIdentifier->Driver, sizeof(pIdentifier->Driver), "%s", m_caps.vendor);
    std::snprintf(pIdentifier->Description, sizeof(pIdentifier->Description), "%s", m_caps.renderer);
    std::snprintf(pIdentifier->DeviceName, sizeof(pIdentifier->DeviceName), "\\\\.\\DISPLAY1");
    WORD parts[4];
    ParseVersion(m_caps.version, parts);
    pIdentifier->DriverVersion.HighPart = static_cast<LONG>((static_cast<DWORD>(parts[0]) << 16) | parts[1]);
    pIdentifier->DriverVersion.LowPart = (static_cast<DWORD>(parts[2]) << 16) | parts[3];
    return D3D_OK;
}

UINT VZGLDirect3D::GetAdapterModeCount(UINT Adapter, D3DFORMAT Format)
{
    if (Adapter != 0 || Format != D3DFMT_X8R8G8B8) return 0;
    std::vector<D3DDISPLAYMODE> modes;
    m_context->GetModes(modes);
    return static_cast<UINT>(modes.size());
}

HRESULT VZGLDirect3D::EnumAdapterModes(UINT Adapter, D3DFORMAT Format, UINT Mode, D3DDISPLAYMODE* pMode)
{
    if (Adapter != 0 || pMode == nullptr) return D3DERR_INVALIDCALL;
    if (Format != D3DFMT_X8R8G8B8) return D3DERR_NOTAVAILABLE;
    std::vector<D3DDISPLAYMODE> modes;
    m_context->GetModes(modes);
    // The list is fetched anew on each call, so the index is checked against this list and not
    // against a count returned earlier.
    if (Mode >= modes.size()) return D3DERR_INVALIDCALL;
    *pMode = modes[Mode];
    return D3D_OK;
}

HRESULT VZGLDirect3D::GetAdapterDisplayMode(UINT Adapter, D3DDISPLAYMODE* pMode)
{
    if (Adapter != 0 || pMode == nullptr) return D3DERR_INVALIDCALL;
    *pMode = m_context->GetCurrentMode();
    return D3D_OK;
}

HRESULT VZGLDirect3D::CheckDeviceFormat(UINT Adapter, D3DDEVTYPE DeviceType, D3DFORMAT AdapterFormat, DWORD Usage,
                                        D3DRESOURCETYPE RType, D3DFORMAT CheckFormat)
{
    if (Adapter != 0) return D3DERR_INVALIDCALL;
    if (DeviceType != D3DDEVTYPE_HAL || !IsAdapterFormat(AdapterFormat)) return D3DERR_NOTAVAILABLE;
    const VZFormatInfo* format = FindFormatInfo(CheckFormat);
    const bool renderTarget = (Usage & D3DUSAGE_RENDERTARGET) != 0;
    const bool depth = (Usage & D3DUSAGE_DEPTHSTENCIL) != 0;
    bool ok = false;
    switch (RType) {
    case D3DRTYPE_SURFACE:
        // The depth comparison works both ways: a depth format needs the depth usage, and a colour
        // format must come without it.
        ok = format != nullptr && format->internalFormat != 0 &&
             (!renderTarget || m_caps.IsRenderTargetFormat(CheckFormat)) && depth == format->depth;
        break;
    case D3DRTYPE_TEXTURE:
        // Stricter than a surface: the format must be marked usable as a texture, and one stored
        // in blocks also needs the compressed texture capability.
        ok = format != nullptr && format->texture && depth == format->depth &&
             (!renderTarget || m_caps.IsRenderTargetFormat(CheckFormat)) &&
             (format->blockBytes == 0 || m_caps.compressedTextures);
        break;
    case D3DRTYPE_VERTEXBUFFER:
        ok = true;
        break;
    case D3DRTYPE_INDEXBUFFER:
        ok = CheckFormat == D3DFMT_INDEX16 || CheckFormat == D3DFMT_INDEX32;
        break;
    }
    return ok ? D3D_OK : D3DERR_NOTAVAILABLE;
}

bool VZGLDirect3D::SupportsMultiSample(D3DFORMAT format, D3DMULTISAMPLE_TYPE type) const
{
    // Accepted before the lookup, so even a format missing from the table passes without
    // multisampling.
    if (type == D3DMULTISAMPLE_NONE) return true;
    const VZFormatInfo* info = FindFormatInfo(format);
    if (info == nullptr || (!info->depth && !m_caps.IsRenderTargetFormat(format)) || format == D3DFMT_R32F)
        return false;
    // The type's value is its sample count, save NONMASKABLE, which is taken as 4. Type 3 fails
    // below as 3 & 2 is 2; type 4 passes as 4 & 3 is 0, if the driver's maximum allows it.
    const int samples = type == D3DMULTISAMPLE_NONMASKABLE ? 4 : static_cast<int>(type);
    // GL renderbuffers come with power-of-two sample counts; others would be rounded up.
    const bool powerOfTwo = (samples & (samples - 1)) == 0;
    return samples >= 2 && samples <= 16 && powerOfTwo && samples <= m_caps.maxSamples;
}

HRESULT VZGLDirect3D::CheckDeviceMultiSampleType(UINT Adapter, D3DDEVTYPE DeviceType, D3DFORMAT SurfaceFormat,
                                                 BOOL Windowed, D3DMULTISAMPLE_TYPE MultiSampleType,
                                                 DWORD* pQualityLevels)
{
    if (Adapter != 0) return D3DERR_INVALIDCALL;
    if (pQualityLevels != nullptr) *pQualityLevels = 0;
    if (DeviceType != D3DDEVTYPE_HAL || !SupportsMultiSample(SurfaceFormat, MultiSampleType))
        return D3DERR_NOTAVAILABLE;
    if (pQualityLevels != nullptr) *pQualityLevels = 1;  // one quality per sample count
    return D3D_OK;
}

HRESULT VZGLDirect3D::GetDeviceCaps(UINT Adapter, D3DDEVTYPE DeviceType, D3DCAPS9* pCaps)
{
    if (Adapter != 0 || pCaps == nullptr) return D3DERR_INVALIDCALL;
    if (DeviceType != D3DDEVTYPE_HAL) return D3DERR_NOTAVAILABLE;
    *pCaps = m_caps.MakeCaps();
    return D3D_OK;
}

HRESULT VZGLDirect3D::CreateDevice(UINT Adapter, D3DDEVTYPE DeviceType, HWND hFocusWindow, DWORD BehaviorFlags,
                                   D3DPRESENT_PARAMETERS* pPresentationParameters,
                                   IDirect3DDevice9** ppReturnedDeviceInterface)
{
    if (ppReturnedDeviceInterface == nullptr) return D3DERR_INVALIDCALL;
    *ppReturnedDeviceInterface = nullptr;
    if (Adapter != 0 || pPresentationParameters == nullptr) return D3DERR_INVALIDCALL;
    if (DeviceType != D3DDEVTYPE_HAL) return D3DERR_NOTAVAILABLE;
    if (m_deviceAlive) return D3DERR_INVALIDCALL;  // one device per context at a time
    const HRESULT result = VZGLDevice::Create(this, *pPresentationParameters, ppReturnedDeviceInterface);
    // Set on success alone, so a failed attempt can be repeated; DeviceDestroyed clears it.
    if (SUCCEEDED(result)) m_deviceAlive = true;
    return result;
}

}  // namespace VZR::Platform

IDirect3D9* Direct3DCreate9(UINT SDKVersion)
{
    // A caller built against another SDK version gets null; a null context from
    // VZEGLContext::Create also ends in null, through the first test in Create.
    if (SDKVersion != D3D_SDK_VERSION) return nullptr;
    return VZR::Platform::VZGLDirect3D::Create(VZR::Platform::VZEGLContext::Create());
}
