// The device stand-in's state cache, measured: what a frame's draws sent to GL and what the
// cache kept back, and a switch that bypasses the cache (every draw then sends its whole state:
// raster state, viewport, program, uniforms, textures, samplers and vertex source), so the
// cache's worth can be measured; and what the device made, which a frame waits for (programs
// compiled, textures created, a driver's code for a pipeline's first draw). For benchmarks,
// tests and diagnostics; the game never bypasses.
//
// Works on devices this platform made; other devices (test recorders) answer false. Main
// thread, with the device.
#pragma once

#include <cstdint>

#include "platform/d3d9/IDirect3DDevice9.h"

namespace VZR::Platform {

struct VZDeviceStateCounters {
    uint64_t draws = 0;              // draw calls that reached GL
    uint64_t stateChanges = 0;       // GL state sets the draws made (binds, enables, functions...)
    uint64_t redundantFiltered = 0;  // sets left out because GL already held the value
    uint64_t textureBinds = 0;       // glBindTexture calls of the draws
    uint64_t programsMade = 0;       // GL programs compiled: fixed-function states and effect passes
    uint64_t texturesMade = 0;       // textures and render-target or depth surfaces created
    uint64_t pipelinesMade = 0;      // draws of a pipeline no draw had used before (VZGLDrawPipelines.h)
};

// Counters since the last reset (or the device's creation).
bool GetDeviceStateCounters(IDirect3DDevice9* device, VZDeviceStateCounters& counters);
bool ResetDeviceStateCounters(IDirect3DDevice9* device);
// True: every draw sends its whole state, whatever GL already holds.
bool SetDeviceStateCacheBypass(IDirect3DDevice9* device, bool bypass);

}  // namespace VZR::Platform
