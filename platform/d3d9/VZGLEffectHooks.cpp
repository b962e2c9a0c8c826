#include "platform/d3d9/VZGLEffectHooks.h"

#include "platform/d3d9/VZGLDevice.h"
#include "platform/d3d9/VZGLDirect3D.h"

namespace VZR::Platform {

namespace {

// The device offers program overrides from the version that has SetProgramOverride; this
// keeps the effect stand-in building against a device without it.
template <class Device>
bool ForwardOverride(Device* device, VZGLProgramOverride* override)
{
    if constexpr (requires { device->SetProgramOverride(override); }) {
        device->SetProgramOverride(override);
        return true;
    } else {
        return false;
    }
}

}  // namespace

bool MakeEffectContextCurrent(IDirect3DDevice9* device)
{
    VZGLDevice* ours = dynamic_cast<VZGLDevice*>(device);
    if (ours == nullptr) return false;
    ours->MakeCurrent();
    return true;
}

bool DeviceUsesClipControl(IDirect3DDevice9* device)
{
    VZGLDevice* ours = dynamic_cast<VZGLDevice*>(device);
    return ours != nullptr && ours->Direct3D().Capabilities().clipControl;
}

bool SetDeviceProgramOverride(IDirect3DDevice9* device, VZGLProgramOverride* override)
{
    VZGLDevice* ours = dynamic_cast<VZGLDevice*>(device);
    return ours != nullptr && ForwardOverride(ours, override);
}

}  // namespace VZR::Platform
