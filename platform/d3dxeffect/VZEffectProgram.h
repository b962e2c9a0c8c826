// Platform-internal: the GL program of one effect pass, made from the effect's shared code and
// the pass's shader blocks.
//
// Around the effect's code the compiler adds, for the vertex stage, the vertex inputs at the
// device's attribute locations:
//   vec4 vzPosition (w = 1 for XYZ), vec4 vzBlendWeight, vec4 vzBlendIndices (0..255),
//   vec3 vzNormal, float vzPointSize, vec4 vzDiffuse, vec4 vzSpecular, vec4 vzTexCoord0..7
// and vec4 vzOutputPosition(vec4 clip), which turns a Direct3D clip-space position into
// gl_Position with Direct3D's pixel centres; for the pixel stage the output vec4 vzColour,
// after which the device's alpha test (ALPHATESTENABLE, ALPHAFUNC, ALPHAREF) is applied as
// Direct3D applies it to a pixel shader's colour. A pass without a vertex shader gets one that
// transforms like the fixed pipeline (pre-transformed XYZRHW vertices, or world x view x
// projection of the device) and hands vzInDiffuse, vzInSpecular and vzInTexCoord0..7 to the
// pixel shader.
//
// Sampler units are given to the samplers the pass uses, in declaration order, from unit 0.
// Compiler messages point at the effect's own files and lines. Main thread with the device's
// context current.
#pragma once

#include <epoxy/gl.h>

#include <string>
#include <vector>

#include "platform/d3dxeffect/VZEffectDescription.h"

namespace VZR::Platform {

constexpr UINT kMaxEffectSamplerUnits = 8;

struct VZEffectPassProgram {
    GLuint program = 0;
    std::vector<GLint> parameterLocations;  // per parameter; -1 where the pass does not read it
    std::vector<int> samplerUnits;          // per sampler; -1 where the pass does not read it
    GLint pixelOffset = -1;
    GLint alphaTest = -1;
    GLint viewport = -1;
    GLint worldViewProjection = -1;
    GLint pretransformed = -1;
    bool generatedVertexShader = false;
};

// Compiles and links the pass; false with messages appended to errors.
bool BuildEffectPassProgram(const VZEffectDescription& description, const VZEffectPassDesc& pass, bool clipControl,
                            VZEffectPassProgram& out, std::string& errors);

void DeleteEffectPassProgram(VZEffectPassProgram& program);

}  // namespace VZR::Platform
