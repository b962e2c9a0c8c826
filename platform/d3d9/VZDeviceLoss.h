// Device loss on demand. A GL context is not lost the way a Direct3D 9 device is when the
// screen is taken away, so this puts a device made by this platform into Direct3D's lost state
// (TestCooperativeLevel answers D3DERR_DEVICENOTRESET, Present D3DERR_DEVICELOST, draws do
// nothing) until Reset succeeds. The framework uses it around a mode change; tests use it to
// run the lost-device paths for real. Main thread.
#pragma once

#include "platform/d3d9/IDirect3DDevice9.h"

namespace VZR::Platform {

// False when the device is not one of this platform's.
bool SimulateDeviceLoss(IDirect3DDevice9* device);

}  // namespace VZR::Platform
