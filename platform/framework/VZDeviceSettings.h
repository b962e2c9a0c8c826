// The sample framework's device choice: adapter, device type, adapter format, behaviour flags
// and Direct3D 9's present parameters. Stored by the options pages as the 72-byte registry
// value "D3DDevice": 18 little-endian 32-bit words in the order of the fields below, the
// present parameters in Direct3D's 32-bit layout (bytes 16 to 71), the window handle's slot
// written as 0 and ignored on reading. Plain value; any thread.
#pragma once

#include <cstddef>

#include "platform/d3d9/VZD3D9Records.h"

namespace VZR::Platform {

struct VZDeviceSettings {
    UINT AdapterOrdinal = 0;
    D3DDEVTYPE DeviceType = D3DDEVTYPE_HAL;
    D3DFORMAT AdapterFormat = D3DFMT_X8R8G8B8;
    DWORD BehaviorFlags = D3DCREATE_HARDWARE_VERTEXPROCESSING;
    D3DPRESENT_PARAMETERS pp{};

    static constexpr size_t kStoredSize = 72;

    // The 72 stored bytes.
    void Store(BYTE (&bytes)[kStoredSize]) const;
    // Reads a stored record; false (and nothing changed) unless exactly 72 bytes are given.
    bool Load(const BYTE* bytes, size_t size);
};

}  // namespace VZR::Platform
