// Platform-internal: the GLSL 3.30 source of the fixed-function pipeline for one
// VZFixedFunctionKey.
//
// The vertex shader transforms with the row-vector matrices of Direct3D (uploaded as they are,
// so GLSL's column-major reading makes M * v equal v * M of Direct3D), moves transformed
// vertices half a pixel so that pixel centres fall where Direct3D 9 puts them, and turns
// XYZRHW screen positions into clip space. The fragment shader runs the texture stages,
// specular, fog and the alpha test in Direct3D's order. Both share the uniform block
// "VZFixed" (layout in VZFixedFunctionUniforms). Any thread (pure functions).
#pragma once

#include <string>

#include "platform/d3d9/VZFixedFunctionKey.h"

namespace VZR::Platform {

// Attribute locations of the vertex shader.
enum VZAttribute : unsigned {
    kAttribPosition = 0,
    kAttribBlendWeight = 1,
    kAttribNormal = 3,
    kAttribPointSize = 4,
    kAttribDiffuse = 5,
    kAttribSpecular = 6,
    kAttribTexCoord0 = 7,  // sets 0..7 at 7..14
};

// How clip space reaches GL: with clip control (upper-left origin, depth 0 to 1) clip space is
// Direct3D's as it is; without it the shader flips y and maps depth to -1..1 itself.
std::string BuildFixedFunctionVertexShader(const VZFixedFunctionKey& key, bool clipControl);
std::string BuildFixedFunctionFragmentShader(const VZFixedFunctionKey& key);

}  // namespace VZR::Platform
