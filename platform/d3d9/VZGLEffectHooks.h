// Platform-internal: what the effect stand-in (platform/d3dxeffect) needs of the GL device.
//
// An effect pass draws with its own GL program instead of the fixed-function one. The pass
// registers itself as the device's program override between BeginPass and EndPass; while one
// is set, every draw of the device binds the override's program (in place of the program of
// its fixed-function key), applies the texture and sampler state of every stage as usual
// (stage n on texture unit n), reads the vertex attributes at the VZAttribute locations
// (VZFixedFunctionShader.h; normal at kAttribNormal, UBYTE4 or D3DCOLOR blend indices at
// kAttribBlendIndices) and, with the program current, calls BeforeDraw so the pass can upload
// its uniforms. Raster state, viewport and targets come from the device state as for any draw.
//
// Main thread, with the device's context.
#pragma once

#include <epoxy/gl.h>

#include "platform/d3d9/IDirect3DDevice9.h"

namespace VZR::Platform {

// Attribute location of the blend indices (the gap the fixed-function layout leaves).
constexpr GLuint kAttribBlendIndices = 2;

class VZGLProgramOverride {
public:
    // The linked program the draws use.
    virtual GLuint Program() const = 0;
    // Called before each draw with the program current and the stages applied.
    virtual void BeforeDraw(IDirect3DDevice9* device) = 0;
    // Texture units the program samples: units 0 to this count less one.
    virtual UINT SampledUnits() const = 0;

protected:
    ~VZGLProgramOverride() = default;
};

// Makes the device's GL context current; false when the device is not this platform's.
bool MakeEffectContextCurrent(IDirect3DDevice9* device);

// Whether the device's context turns clip space with clip control (depth 0..1 as Direct3D);
// without it shaders map depth to -1..1 themselves.
bool DeviceUsesClipControl(IDirect3DDevice9* device);

// Counts programs an effect made for the device (its counters, VZDeviceStateCache.h); before an
// effect deletes a program, the device forgets the pipelines it drew with it.
void CountEffectPrograms(IDirect3DDevice9* device, UINT programs);
void ForgetEffectProgram(IDirect3DDevice9* device, GLuint program);

// Sets (or with null clears) the program override of the device's next draws. False when the
// device is not this platform's.
bool SetDeviceProgramOverride(IDirect3DDevice9* device, VZGLProgramOverride* override);

}  // namespace VZR::Platform
