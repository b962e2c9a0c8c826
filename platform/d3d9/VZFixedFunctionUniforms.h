// Platform-internal: the uniform block "VZFixed" shared by every fixed-function program, in
// std140 layout (only mat4 and vec4 members, so the C++ record matches byte for byte).
// Matrices are Direct3D's row-major matrices copied unchanged. Plain value; main thread.
#pragma once

namespace VZR::Platform {

struct VZFixedFunctionUniforms {
    float worldView[16];  // world * view
    float projection[16];
    float world[4][16];  // world matrices 0..3, for vertex blending
    float view[16];
    float viewport[4];       // x, y, width, height in pixels
    float pixelOffset[4];    // clip-space shift of half a pixel: 1 / width, -1 / height
    float textureFactor[4];  // D3DRS_TEXTUREFACTOR as r, g, b, a
    float fogColour[4];
    float fogParams[4];  // start, end, density, 1 / (end - start)
    float ambient[4];
    float alphaRef[4];    // reference 0..255
    float pointSize[4];   // size, minimum, maximum
    float pointScale[4];  // A, B, C, viewport height
    float stageConstant[8][4];
};
static_assert(sizeof(VZFixedFunctionUniforms) == 720, "std140 layout of VZFixed");

// The GLSL declaration of the same block.
inline const char* FixedFunctionUniformBlockSource()
{
    return "layout(std140) uniform VZFixed {\n"
           "    mat4 uWorldView;\n"
           "    mat4 uProjection;\n"
           "    mat4 uWorld[4];\n"
           "    mat4 uView;\n"
           "    vec4 uViewport;\n"
           "    vec4 uPixelOffset;\n"
           "    vec4 uTextureFactor;\n"
           "    vec4 uFogColour;\n"
           "    vec4 uFogParams;\n"
           "    vec4 uAmbient;\n"
           "    vec4 uAlphaRef;\n"
           "    vec4 uPointSize;\n"
           "    vec4 uPointScale;\n"
           "    vec4 uStageConstant[8];\n"
           "};\n";
}

}  // namespace VZR::Platform
