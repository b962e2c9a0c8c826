// Platform-internal: what the parser reads out of an effect source: its parameters, samplers,
// shader blocks, shared GLSL code and techniques with their passes. Positions are offsets
// into the preprocessed text, which the description keeps with its line map so that the
// compiler can point its messages at the source. Plain value; any thread.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "platform/d3d9/VZD3D9Constants.h"
#include "platform/d3dxeffect/VZEffectPreprocessor.h"

namespace VZR::Platform {

enum class VZEffectParameterType { Float, Vec2, Vec3, Vec4, Mat4, Int, Bool, Texture };

// 32-bit values per element of a type (a texture has none: it holds an object).
UINT EffectParameterComponents(VZEffectParameterType type);
const char* EffectParameterGLSLType(VZEffectParameterType type);

struct VZEffectParameterDesc {
    std::string name;
    VZEffectParameterType type = VZEffectParameterType::Float;
    UINT arraySize = 0;          // 0: not an array
    std::vector<DWORD> initial;  // components x max(1, arraySize); floats as their bits
};

struct VZEffectSamplerDesc {
    std::string name;
    std::string glslType;                         // sampler2D, sampler2DShadow or samplerCube
    int texture = -1;                             // index of the texture parameter, -1 for none
    std::vector<std::pair<DWORD, DWORD>> states;  // D3DSAMPLERSTATETYPE and value, in source order
};

struct VZEffectTextRange {
    size_t begin = 0;
    size_t end = 0;
};

struct VZEffectShaderDesc {
    std::string name;
    bool vertex = false;
    VZEffectTextRange body;  // inside the braces
};

struct VZEffectPassDesc {
    std::string name;
    int vertexShader = -1;  // -1: the pass draws with the generated pass-through
    int pixelShader = -1;
    std::vector<std::pair<DWORD, DWORD>> renderStates;  // D3DRENDERSTATETYPE and value
    VZEffectTextRange where;
};

struct VZEffectTechniqueDesc {
    std::string name;
    std::vector<VZEffectPassDesc> passes;
};

struct VZEffectDescription {
    VZPreprocessedSource source;
    std::vector<VZEffectParameterDesc> parameters;
    std::vector<VZEffectSamplerDesc> samplers;
    std::vector<VZEffectShaderDesc> shaders;
    std::vector<VZEffectTechniqueDesc> techniques;
    // GLSL shared by both stages of every pass, in source order: the declarations made of the
    // parameters and samplers, and the code outside any block.
    std::vector<std::string> sharedDeclarations;  // generated uniform lines
    std::vector<VZEffectTextRange> sharedCode;    // ranges of the source
};

}  // namespace VZR::Platform
