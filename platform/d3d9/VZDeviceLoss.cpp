/*
 * Recognises a VZGLDevice by its dynamic type and forwards the loss to it; a null pointer gives
 * false too.
 */
#include "platform/d3d9/VZDeviceLoss.h"

#include "platform/d3d9/VZGLDevice.h"

namespace VZR::Platform {

bool SimulateDeviceLoss(IDirect3DDevice9* device)
{
    VZGLDevice* ours = dynamic_cast<VZGLDevice*>(device);
    if (ours == nullptr) return false;
    ours->SimulateLoss();
    return true;
}

}  // namespace VZR::Platform
