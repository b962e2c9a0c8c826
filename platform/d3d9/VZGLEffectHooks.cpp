/*
 * Gives effect code a few operations on the GL device through the plain IDirect3DDevice9 pointer,
 * each finding the real class with a dynamic_cast and doing nothing for a device of another kind.
 */
#include "platform/d3d9/VZGLEffectHooks.h"

#include "platform/d3d9/VZGLDevice.h"
#include "platform/d3d9/VZGLDirect3D.h"

namespace VZR::Platform {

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
    // False also covers a foreign device, so this answer alone does not tell the two cases apart.
    return ours != nullptr && ours->Direct3D().Capabilities().clipControl;
}

void CountEffectPrograms(IDirect3DDevice9* device, UINT programs)
{
    if (VZGLDevice* ours = dynamic_cast<VZGLDevice*>(device)) ours->Pipeline().CountMade(programs, 0, 0);
}

void ForgetEffectProgram(IDirect3DDevice9* device, GLuint program)
{
    if (VZGLDevice* ours = dynamic_cast<VZGLDevice*>(device)) ours->ForgetPipelinesOf(program);
}

bool SetDeviceProgramOverride(IDirect3DDevice9* device, VZGLProgramOverride* override)
{
    VZGLDevice* ours = dynamic_cast<VZGLDevice*>(device);
    if (ours == nullptr) return false;
    ours->SetProgramOverride(override);
    return true;
}

}  // namespace VZR::Platform
