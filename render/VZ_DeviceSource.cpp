/*
 * Answers questions about the device by asking the current framework afresh on each call. No
 * pointer or setting is kept between calls, so the answers follow a framework that appears,
 * changes or goes away. Without a framework they fall back to null, zero or a fixed default, so
 * callers must be ready for a null device.
 */
#include "render/VZ_DeviceSource.h"

#include "platform/framework/VZFramework.h"

namespace VZR {

using Platform::VZFramework;

IDirect3DDevice9* VZ_FrameworkDeviceSource::GetDevice()
{
    VZFramework* framework = VZFramework::Current();
    return framework != nullptr ? framework->GetDevice() : nullptr;
}

IDirect3D9* VZ_FrameworkDeviceSource::GetDirect3D()
{
    VZFramework* framework = VZFramework::Current();
    return framework != nullptr ? framework->GetD3D() : nullptr;
}

// Without a framework the whole description is zeroed, so width and height read as 0.
D3DSURFACE_DESC VZ_FrameworkDeviceSource::GetBackBufferDesc()
{
    VZFramework* framework = VZFramework::Current();
    return framework != nullptr ? framework->GetBackBufferSurfaceDesc() : D3DSURFACE_DESC{};
}

UINT VZ_FrameworkDeviceSource::GetAdapter()
{
    VZFramework* framework = VZFramework::Current();
    return framework != nullptr ? framework->GetDeviceSettings().AdapterOrdinal : 0;
}

D3DDEVTYPE VZ_FrameworkDeviceSource::GetDeviceType()
{
    VZFramework* framework = VZFramework::Current();
    return framework != nullptr ? framework->GetDeviceSettings().DeviceType : D3DDEVTYPE_HAL;
}

D3DFORMAT VZ_FrameworkDeviceSource::GetAdapterFormat()
{
    VZFramework* framework = VZFramework::Current();
    return framework != nullptr ? framework->GetDeviceSettings().AdapterFormat : D3DFMT_X8R8G8B8;
}

D3DMULTISAMPLE_TYPE VZ_FrameworkDeviceSource::GetMultiSampleType()
{
    VZFramework* framework = VZFramework::Current();
    return framework != nullptr ? framework->GetDeviceSettings().pp.MultiSampleType : D3DMULTISAMPLE_NONE;
}

// No framework counts as windowed; the null test comes first and guards the call after it.
bool VZ_FrameworkDeviceSource::IsWindowed()
{
    VZFramework* framework = VZFramework::Current();
    return framework == nullptr || framework->IsWindowed();
}

// A null rect gives false before it is dereferenced.
bool VZ_FrameworkDeviceSource::GetWindowScreenRect(RECT* rect)
{
    VZFramework* framework = VZFramework::Current();
    return framework != nullptr && rect != nullptr && framework->GetClientScreenRect(*rect);
}

}  // namespace VZR
