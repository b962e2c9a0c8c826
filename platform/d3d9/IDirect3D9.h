// The Direct3D 9 object: its one adapter (the GL renderer), the adapter's display modes, what
// the device can do with each format, and device creation.
//
// Direct3DCreate9 makes the headless object: an EGL surfaceless context (Mesa) that draws
// into off-screen back buffers. The sample framework makes the object for its window
// (framework/VZFramework.h). One device at a time per object. Main thread only.
#pragma once

#include "platform/d3d9/IDirect3DDevice9.h"
#include "platform/d3d9/IVZUnknown.h"
#include "platform/d3d9/VZD3D9Records.h"

class IDirect3D9 : public IVZUnknown {
public:
    virtual UINT GetAdapterCount() = 0;
    virtual HRESULT GetAdapterIdentifier(UINT Adapter, DWORD Flags, D3DADAPTER_IDENTIFIER9* pIdentifier) = 0;
    virtual UINT GetAdapterModeCount(UINT Adapter, D3DFORMAT Format) = 0;
    virtual HRESULT EnumAdapterModes(UINT Adapter, D3DFORMAT Format, UINT Mode, D3DDISPLAYMODE* pMode) = 0;
    virtual HRESULT GetAdapterDisplayMode(UINT Adapter, D3DDISPLAYMODE* pMode) = 0;
    virtual HRESULT CheckDeviceFormat(UINT Adapter, D3DDEVTYPE DeviceType, D3DFORMAT AdapterFormat, DWORD Usage,
                                      D3DRESOURCETYPE RType, D3DFORMAT CheckFormat) = 0;
    // S_OK when the format can be multisampled that way; pQualityLevels (optional) receives the
    // number of quality levels (1 for each supported sample count).
    virtual HRESULT CheckDeviceMultiSampleType(UINT Adapter, D3DDEVTYPE DeviceType, D3DFORMAT SurfaceFormat,
                                               BOOL Windowed, D3DMULTISAMPLE_TYPE MultiSampleType,
                                               DWORD* pQualityLevels) = 0;
    virtual HRESULT GetDeviceCaps(UINT Adapter, D3DDEVTYPE DeviceType, D3DCAPS9* pCaps) = 0;
    virtual HRESULT CreateDevice(UINT Adapter, D3DDEVTYPE DeviceType, HWND hFocusWindow, DWORD BehaviorFlags,
                                 D3DPRESENT_PARAMETERS* pPresentationParameters,
                                 IDirect3DDevice9** ppReturnedDeviceInterface) = 0;

protected:
    ~IDirect3D9() = default;
};

// The headless Direct3D object, or null when no EGL context can be made.
IDirect3D9* Direct3DCreate9(UINT SDKVersion);
