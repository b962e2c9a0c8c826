// Platform-internal: reads a preprocessed effect source into its description.
//
// The effect source format (GLSL 3.30 inside a small frame of effect declarations):
//
//   uniform float g_fAlphaScalar = 1.0;          parameters: float, vec2, vec3, vec4, mat4,
//   uniform mat4 mWorldMatrixArray[50];          int and bool, and arrays of them, with an
//   uniform vec4 g_LightDiffuse = vec4(1.0);     optional initial value (numbers, or a
//                                                constructor or array of numbers)
//   texture g_txObjectTexture;                   a texture parameter
//
//   sampler2D ObjectSampler = sampler_state      a sampler bound to a texture parameter, with
//   {                                            the sampler states the passes set for it
//       Texture = <g_txObjectTexture>;           (sampler2DShadow samples a depth texture with
//       MinFilter = LINEAR; AddressU = CLAMP;    comparison; "uniform" before it is optional)
//   };
//
//   vertexshader ObjectVS { ...GLSL with main()... }   stage code; may declare its own in/out
//   pixelshader ObjectPS { ...GLSL with main()... }
//
//   technique RenderObj
//   {
//       pass P0
//       {
//           VertexShader = ObjectVS;             NULL (or no line) for the generated
//           PixelShader = ObjectPS;              pass-through of the vertices
//           ZEnable = TRUE; CullMode = CCW;      render states, by their effect names
//       }
//   }
//
// Everything else at the top level (constants, structures, functions) is GLSL shared by both
// stages of every pass, kept in source order with the parameter and sampler declarations.
// Matrices are Direct3D's (row vectors): shaders transform with M * v. See VZEffectProgram.h
// for what the compiler adds around the stage code (vertex inputs, the output position, the
// pixel colour).
//
// Errors read "file(line): error: text". Any thread.
#pragma once

#include <string>

#include "platform/d3dxeffect/VZEffectDescription.h"

namespace VZR::Platform {

// Parses description.source (already filled by the preprocessor) into the rest of it. False
// with the messages in errors on failure.
bool ParseEffect(VZEffectDescription& description, std::string& errors);

// "file(line)" of an offset into the preprocessed text.
std::string DescribeEffectPosition(const VZPreprocessedSource& source, size_t offset);

}  // namespace VZR::Platform
