/*
 * Feeds effect text through the preprocessor and the parser together and checks the resulting
 * description. One test reads a single larger effect and compares counts, indices and stored
 * values; the other runs small broken effects and looks for part of the message. Both go through
 * Parse, so the line numbers in the messages exercise the preprocessor's line table too.
 */
#include "platform/d3dxeffect/VZEffectParser.h"

#include <gtest/gtest.h>

#include <cstring>

namespace VZR::Platform {
namespace {

// Runs without an include handler, so an #include in a test text is an error. Preprocessor
// messages come back in the same string as the parser's.
bool Parse(const std::string& text, VZEffectDescription& d, std::string& errors)
{
    VZEffectPreprocessor pre(nullptr);
    if (!pre.Run(text.data(), text.size(), "test.fx", d.source)) {
        errors = pre.Errors();
        return false;
    }
    return ParseEffect(d, errors);
}

// Copies the bits back, since initial holds floats as DWORD patterns.
float FloatAt(const VZEffectParameterDesc& p, size_t i)
{
    float f;
    std::memcpy(&f, &p.initial[i], sizeof(f));
    return f;
}

// Checks below depend on the order here: the texture is the eighth parameter, ObjectVS the first
// shader block and ObjectPS the second.
const char* kEffect = R"(
uniform mat4 g_mWorldViewProjection;
uniform float g_fAlphaScalar = 1.5;
uniform vec4 g_LightDiffuse = vec4(1.0, 0.5, 0.25, -2.0);
uniform vec3 g_Grey = vec3(0.5);
uniform mat4 mWorldMatrixArray[3];
uniform int g_iCount = 2;
uniform bool g_bOn = true;
texture g_txObjectTexture;
sampler2D ObjectSampler = sampler_state
{
    Texture = <g_txObjectTexture>;
    MinFilter = LINEAR; MagFilter = Linear; AddressU = CLAMP; BorderColor = 0xFF00FF00;
};
const float kHalf = 0.5;
vec4 Shade(vec4 c) { return c * kHalf; }
struct Light { vec3 dir; };

vertexshader ObjectVS { void main() { gl_Position = vzOutputPosition(g_mWorldViewProjection * vzPosition); } }
pixelshader ObjectPS { void main() { vzColour = Shade(texture(ObjectSampler, vec2(0.5))); } }

technique RenderObj
{
    pass P0
    {
        VertexShader = ObjectVS;
        PixelShader = ObjectPS;
        ZEnable = TRUE; CullMode = CCW; SrcBlend = SrcAlpha; DepthBias = -0.5;
        ColorWriteEnable = RED | ALPHA;
    }
    pass { VertexShader = NULL; PixelShader = ObjectPS; }
}
)";

TEST(EffectParser, ReadsParametersSamplersCodeAndTechniques)
{
    VZEffectDescription d;
    std::string errors;
    ASSERT_TRUE(Parse(kEffect, d, errors)) << errors;

    ASSERT_EQ(d.parameters.size(), 8u);
    EXPECT_EQ(d.parameters[0].name, "g_mWorldViewProjection");
    EXPECT_EQ(d.parameters[0].initial.size(), 16u);
    EXPECT_FLOAT_EQ(FloatAt(d.parameters[1], 0), 1.5f);
    EXPECT_FLOAT_EQ(FloatAt(d.parameters[2], 1), 0.5f);
    EXPECT_FLOAT_EQ(FloatAt(d.parameters[2], 3), -2.0f);
    EXPECT_FLOAT_EQ(FloatAt(d.parameters[3], 2), 0.5f);  // one value fills the vector
    EXPECT_EQ(d.parameters[4].arraySize, 3u);
    // Sixteen components for each of three matrices, all zero as no value is given.
    EXPECT_EQ(d.parameters[4].initial.size(), 48u);
    EXPECT_EQ(d.parameters[5].initial[0], 2u);
    EXPECT_EQ(d.parameters[6].initial[0], 1u);
    EXPECT_EQ(d.parameters[7].type, VZEffectParameterType::Texture);

    ASSERT_EQ(d.samplers.size(), 1u);
    // The index of g_txObjectTexture among the parameters. The Texture line is not one of the four
    // states counted next.
    EXPECT_EQ(d.samplers[0].texture, 7);
    ASSERT_EQ(d.samplers[0].states.size(), 4u);
    EXPECT_EQ(d.samplers[0].states[0], std::make_pair(DWORD(D3DSAMP_MINFILTER), DWORD(D3DTEXF_LINEAR)));
    EXPECT_EQ(d.samplers[0].states[3], std::make_pair(DWORD(D3DSAMP_BORDERCOLOR), DWORD(0xFF00FF00u)));

    EXPECT_EQ(d.sharedDeclarations.size(), 8u);  // seven uniforms and the sampler
    // The constant, the function and the struct with its ';' give one range each.
    EXPECT_EQ(d.sharedCode.size(), 3u);
    ASSERT_EQ(d.shaders.size(), 2u);

    ASSERT_EQ(d.techniques.size(), 1u);
    const auto& passes = d.techniques[0].passes;
    ASSERT_EQ(passes.size(), 2u);
    EXPECT_EQ(passes[0].vertexShader, 0);
    EXPECT_EQ(passes[0].pixelShader, 1);
    ASSERT_EQ(passes[0].renderStates.size(), 5u);
    EXPECT_EQ(passes[0].renderStates[0], std::make_pair(DWORD(D3DRS_ZENABLE), DWORD(1)));
    EXPECT_EQ(passes[0].renderStates[1], std::make_pair(DWORD(D3DRS_CULLMODE), DWORD(D3DCULL_CCW)));
    EXPECT_EQ(passes[0].renderStates[2], std::make_pair(DWORD(D3DRS_SRCBLEND), DWORD(D3DBLEND_SRCALPHA)));
    // DepthBias is stored as the bits of a float, so the bits are compared.
    const float bias = -0.5f;
    DWORD bits;
    std::memcpy(&bits, &bias, sizeof(bits));
    EXPECT_EQ(passes[0].renderStates[3].second, bits);
    EXPECT_EQ(passes[0].renderStates[4].second, DWORD(D3DCOLORWRITEENABLE_RED | D3DCOLORWRITEENABLE_ALPHA));
    // VertexShader = NULL ends as -1, which is allowed because the pass has a pixel shader.
    EXPECT_EQ(passes[1].vertexShader, -1);
}

TEST(EffectParser, ErrorsPointAtTheSourceLine)
{
    const struct {
        const char* text;
        const char* message;
    } cases[] = {
        {"uniform mat3 m;\n", "test.fx(1): error: parameters are float"},
        {"\ntechnique T { pass { PixelShader = Missing; } }\n", "test.fx(2): error: no pixelshader named 'Missing'"},
        {"technique T { pass { ZEnable = MAYBE; } }\n", "bad value for ZEnable"},
        {"technique T { pass { Wobble = 1; } }\n", "unknown render state 'Wobble'"},
        {"technique T { }\n", "has no pass"},
        {"pixelshader P { void main() {} }\ntechnique T { pass { } }\n", "has no pixel shader"},
        {"texture t;\nsampler2D s = sampler_state { Texture = <u>; };\n",
         "test.fx(2): error: 'u' is no texture parameter"},
        {"uniform float a;\nuniform vec2 a;\n", "test.fx(2): error: 'a' is declared twice"},
        {"uniform vec4 v = vec4(1.0, 2.0);\n", "'v' needs 4 initial values"},
        {"vec4 f() {\n", "'{' without '}'"},
        {"uniform float x[0];\n", "array size of 'x' out of range"},
    };
    // Each case gets a fresh description, because ParseEffect adds to the lists it is given. The
    // message is searched for as a substring, so a case can leave out the position or the end of
    // the text.
    for (const auto& c : cases) {
        VZEffectDescription d;
        std::string errors;
        EXPECT_FALSE(Parse(c.text, d, errors)) << c.text;
        EXPECT_NE(errors.find(c.message), std::string::npos) << c.text << " gave " << errors;
    }
}

}  // namespace
}  // namespace VZR::Platform
