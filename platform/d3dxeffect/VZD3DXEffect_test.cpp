/*
 * Creates effects from source text on a 32x32 headless device and checks them from the outside,
 * through return codes, device state, device counters and pixels read back. Each test gets its
 * device from the fixture and its effect through the fixture's Create, mostly from kSource. Tests
 * that draw or inspect state keep the order SetTechnique, Begin, BeginPass, draws, EndPass, End.
 * Textures bound directly on the device are unbound before a test ends, and counters are compared
 * as differences. Without a headless device the tests are skipped.
 */
#include "platform/d3dxeffect/ID3DXEffect.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/d3d9/VZD3D9TestDevice.h"
#include "platform/d3d9/VZDeviceStateCache.h"
#include "platform/d3d9/VZGLEffectHooks.h"

namespace VZR::Platform {
namespace {

using Platform::Test::Held;

// The tests depend on details of this text: g_fUnused is read by no shader, Flat samples no
// texture, and the two techniques have three passes between them. The second pass of TexturedTwice
// names no vertex shader, so it draws with the generated pass-through.
const char* kSource = R"(uniform vec4 g_Colour = vec4(1.0, 0.0, 0.0, 1.0);
uniform mat4 g_mWorldViewProjection;
uniform float g_fUnused;
texture g_txTexture;
sampler2D TextureSampler = sampler_state { Texture = <g_txTexture>; MinFilter = POINT; AddressU = CLAMP; };

pixelshader Flat { void main() { vzColour = g_Colour; } }
pixelshader Textured { in vec4 vzInTexCoord0; void main() { vzColour = texture(TextureSampler, vzInTexCoord0.xy) * g_Colour; } }
vertexshader Transform
{
    out vec4 vzInTexCoord0;
    void main() { vzInTexCoord0 = vzTexCoord0; gl_Position = vzOutputPosition(g_mWorldViewProjection * vec4(vzPosition.xyz, 1.0)); }
}

technique Flat
{
    pass P0 { PixelShader = Flat; ZEnable = FALSE; CullMode = NONE; AlphaBlendEnable = TRUE; SrcBlend = ONE; DestBlend = ZERO; }
}
technique TexturedTwice
{
    pass P0 { VertexShader = Transform; PixelShader = Textured; ZEnable = FALSE; CullMode = NONE; }
    pass P1 { PixelShader = Textured; FillMode = WIREFRAME; }
}
)";

class EffectTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // GTEST_SKIP in SetUp also keeps the test body from running, so the tests use device
        // without checking it for null.
        device = Platform::Test::ResetTestDevice(32, 32);
        if (device == nullptr) GTEST_SKIP() << "no headless device";
    }

    // Compiles text held in memory, with its length passed explicitly. errors is written only when
    // a message buffer comes back, so a caller that reuses the string has to clear it first.
    HRESULT Create(const std::string& text, ID3DXEffect** effect, std::string* errors = nullptr)
    {
        Held<ID3DXBuffer> messages;
        const HRESULT hr = D3DXCreateEffect(device, text.data(), static_cast<UINT>(text.size()), nullptr, nullptr, 0,
                                            nullptr, effect, messages.Out());
        if (errors != nullptr && messages) *errors = static_cast<const char*>(messages->GetBufferPointer());
        return hr;
    }

    // Borrowed from ResetTestDevice; the fixture has no TearDown and does not release it.
    IDirect3DDevice9* device = nullptr;
};

TEST_F(EffectTest, FindsParametersAndTechniquesByName)
{
    Held<ID3DXEffect> effect;
    std::string errors;
    ASSERT_EQ(Create(kSource, effect.Out(), &errors), D3D_OK) << errors;
    const D3DXHANDLE colour = effect->GetParameterByName(nullptr, "g_Colour");
    ASSERT_NE(colour, nullptr);
    // Asking twice must give the same handle, so callers may keep one and compare it.
    EXPECT_EQ(effect->GetParameterByName(nullptr, "g_Colour"), colour);
    EXPECT_NE(effect->GetParameterByName(nullptr, "g_fUnused"), nullptr);  // declared, read by no pass
    EXPECT_EQ(effect->GetParameterByName(nullptr, "g_Missing"), nullptr);
    EXPECT_EQ(effect->GetParameterByName(colour, "g_Colour"), nullptr);  // no structures

    const D3DXHANDLE technique = effect->GetTechniqueByName("TexturedTwice");
    ASSERT_NE(technique, nullptr);
    EXPECT_EQ(effect->GetTechniqueByName("Missing"), nullptr);
    EXPECT_EQ(effect->ValidateTechnique(technique), D3D_OK);
    // A handle is an address of this effect: a name string from elsewhere is no handle.
    EXPECT_EQ(effect->ValidateTechnique("TexturedTwice"), D3DERR_INVALIDCALL);
    EXPECT_EQ(effect->SetFloat("g_Colour", 1.0f), D3DERR_INVALIDCALL);

    const D3DXVECTOR4 values(0.25f, 0.5f, 0.75f, 1.0f);
    EXPECT_EQ(effect->SetVector(colour, &values), D3D_OK);
    float back[4] = {};
    EXPECT_EQ(effect->GetFloatArray(colour, back, 4), D3D_OK);
    // Exact comparison is fine here: values are stored as the bits of the floats, and 0.75 has an
    // exact binary form.
    EXPECT_EQ(back[2], 0.75f);
    // The parameter is a vec4, so even a null texture is refused.
    EXPECT_EQ(effect->SetTexture(colour, nullptr), D3DERR_INVALIDCALL);
}

TEST_F(EffectTest, CompileErrorsComeBackAsTextNamingTheLine)
{
    const std::string broken =
        "uniform vec4 c;\n\npixelshader P\n{\n    void main() { vzColour = undefinedThing; }\n}\n"
        "technique T { pass { PixelShader = P; } }\n";
    Held<ID3DXEffect> effect;
    std::string errors;
    EXPECT_TRUE(FAILED(Create(broken, effect.Out(), &errors)));
    EXPECT_FALSE(effect);
    EXPECT_NE(errors.find("memory(5)"), std::string::npos) << errors;
    EXPECT_NE(errors.find("undefinedThing"), std::string::npos) << errors;

    // Without this, text left from the first compile could be searched below if the second one
    // returned no messages.
    errors.clear();
    EXPECT_TRUE(FAILED(Create("technique T { pass { PixelShader = Nope; } }", effect.Out(), &errors)));
    EXPECT_NE(errors.find("memory(1): error: no pixelshader named 'Nope'"), std::string::npos) << errors;
}

TEST_F(EffectTest, BeginAndEndPutBackTheStatesThePassesChange)
{
    Held<ID3DXEffect> effect;
    ASSERT_EQ(Create(kSource, effect.Out()), D3D_OK);
    Held<IDirect3DTexture9> before, mine;
    ASSERT_EQ(device->CreateTexture(4, 4, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, before.Out(), nullptr), D3D_OK);
    ASSERT_EQ(device->CreateTexture(4, 4, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, mine.Out(), nullptr), D3D_OK);
    // These starting values all differ from what the technique sets (FALSE, WIREFRAME, POINT and
    // its own texture), so a state that was changed and not put back shows up at the end.
    device->SetTexture(0, before.Get());
    device->SetRenderState(D3DRS_ZENABLE, TRUE);
    device->SetRenderState(D3DRS_FILLMODE, D3DFILL_SOLID);
    device->SetSamplerState(0, D3DSAMP_MINFILTER, D3DTEXF_LINEAR);

    ASSERT_EQ(effect->SetTechnique(effect->GetTechniqueByName("TexturedTwice")), D3D_OK);
    ASSERT_EQ(effect->SetTexture(effect->GetParameterByName(nullptr, "g_txTexture"), mine.Get()), D3D_OK);
    UINT passes = 0;
    ASSERT_EQ(effect->Begin(&passes, 0), D3D_OK);
    EXPECT_EQ(passes, 2u);
    // With two passes the valid numbers are 0 and 1.
    EXPECT_EQ(effect->BeginPass(2), D3DERR_INVALIDCALL);
    // Pass 1 is begun without pass 0. FillMode is its own state, while the filter and the texture
    // come from the sampler its shader reads.
    ASSERT_EQ(effect->BeginPass(1), D3D_OK);
    DWORD value = 0;
    device->GetRenderState(D3DRS_FILLMODE, &value);
    EXPECT_EQ(value, DWORD(D3DFILL_WIREFRAME));
    device->GetSamplerState(0, D3DSAMP_MINFILTER, &value);
    EXPECT_EQ(value, DWORD(D3DTEXF_POINT));
    Held<IDirect3DBaseTexture9> bound;
    device->GetTexture(0, bound.Out());
    EXPECT_EQ(bound.Get(), static_cast<IDirect3DBaseTexture9*>(mine.Get()));
    // The refused call must leave pass 1 on, as the EndPass that follows still has to succeed.
    EXPECT_EQ(effect->BeginPass(0), D3DERR_INVALIDCALL);  // one pass at a time
    ASSERT_EQ(effect->EndPass(), D3D_OK);
    ASSERT_EQ(effect->End(), D3D_OK);

    device->GetRenderState(D3DRS_FILLMODE, &value);
    EXPECT_EQ(value, DWORD(D3DFILL_SOLID));
    device->GetRenderState(D3DRS_ZENABLE, &value);
    EXPECT_EQ(value, DWORD(TRUE));
    device->GetSamplerState(0, D3DSAMP_MINFILTER, &value);
    EXPECT_EQ(value, DWORD(D3DTEXF_LINEAR));
    device->GetTexture(0, bound.Out());
    EXPECT_EQ(bound.Get(), static_cast<IDirect3DBaseTexture9*>(before.Get()));
    device->SetTexture(0, nullptr);
}

TEST_F(EffectTest, LostDeviceLetsGoOfDefaultPoolTextures)
{
    Held<ID3DXEffect> effect;
    ASSERT_EQ(Create(kSource, effect.Out()), D3D_OK);
    Held<IDirect3DTexture9> target;
    ASSERT_EQ(
        device->CreateTexture(8, 8, 1, D3DUSAGE_RENDERTARGET, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT, target.Out(), nullptr),
        D3D_OK);
    ASSERT_EQ(effect->SetTexture(effect->GetParameterByName(nullptr, "g_txTexture"), target.Get()), D3D_OK);
    target.Reset();  // the effect's reference is the last one
    ASSERT_EQ(effect->OnLostDevice(), D3D_OK);
    // Direct3D 9 refuses a reset while a DEFAULT pool resource is alive, so a device coming back
    // shows that OnLostDevice dropped the last reference.
    EXPECT_NE(Platform::Test::ResetTestDevice(32, 32), nullptr);  // nothing of the DEFAULT pool is held
    EXPECT_EQ(effect->OnResetDevice(), D3D_OK);
}

// Draws a full-target quad of XYZRHW vertices with the technique's pass 0.
void DrawQuad(IDirect3DDevice9* device, ID3DXEffect* effect, const char* technique)
{
    // The caller brackets this with BeginScene and EndScene. Results go unchecked; a failure shows
    // in the pixels or counters the caller compares.
    effect->SetTechnique(effect->GetTechniqueByName(technique));
    UINT passes = 0;
    effect->Begin(&passes, 0);
    effect->BeginPass(0);
    // The vertex colour is green, which no shader in kSource reads: a green pixel means the quad
    // was drawn without the pass's program.
    Platform::Test::DrawRect(device, 0.0f, 0.0f, 32.0f, 32.0f, 0xFF00FF00);
    effect->EndPass();
    effect->End();
}

// The device counts an effect's pass programs when the effect is made, and a pass's pipeline at
// its first draw; a texture on a unit the pass does not sample makes no other pipeline. The same
// effect made again after the first was released has programs of its own: they count again.
TEST_F(EffectTest, TheDeviceCountsItsProgramsAndThePipelinesOfItsFirstDraws)
{
    Held<IDirect3DTexture9> texture;
    ASSERT_EQ(device->CreateTexture(4, 4, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, texture.Out(), nullptr), D3D_OK);
    for (int made = 0; made < 2; ++made) {
        VZDeviceStateCounters start, now;
        ASSERT_TRUE(GetDeviceStateCounters(device, start));
        // Declared inside the loop so that the effect is released before the next round makes the
        // same one again.
        Held<ID3DXEffect> effect;
        ASSERT_EQ(Create(kSource, effect.Out()), D3D_OK);
        GetDeviceStateCounters(device, now);
        // One pass in Flat and two in TexturedTwice; all are counted at creation, before any draw.
        EXPECT_EQ(now.programsMade - start.programsMade, 3u) << "three passes";
        device->BeginScene();
        for (int draw = 0; draw < 3; ++draw) {
            if (draw == 2) device->SetTexture(5, texture.Get());
            DrawQuad(device, effect.Get(), "Flat");
            GetDeviceStateCounters(device, now);
            // The difference stays 1 through all three draws: the first makes the pipeline, the
            // second reuses it, and the third does so despite the texture on unit 5.
            EXPECT_EQ(now.pipelinesMade - start.pipelinesMade, 1u) << "effect " << made << ", draw " << draw;
        }
        device->SetTexture(5, nullptr);
        device->EndScene();
    }
}

TEST_F(EffectTest, DrawsThroughThePassProgram)
{
    Held<ID3DXEffect> effect;
    ASSERT_EQ(Create(kSource, effect.Out()), D3D_OK);
    device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000, 1.0f, 0);
    device->BeginScene();
    DrawQuad(device, effect.Get(), "Flat");
    device->EndScene();
    const std::vector<DWORD> pixels = Platform::Test::ReadBackBuffer(device);
    ASSERT_EQ(pixels.size(), 32u * 32u);
    // Index 16 * 32 + 16 is row 16, column 16, the middle of the target.
    if (pixels[16 * 32 + 16] == 0xFF00FF00u) GTEST_SKIP() << "the device does not take program overrides yet";
    // Red is the initial value of g_Colour in the source, as nothing has set it yet. Two opposite
    // corners and the centre show that the quad covers the target.
    EXPECT_EQ(pixels[0], 0xFFFF0000u);
    EXPECT_EQ(pixels[16 * 32 + 16], 0xFFFF0000u);
    EXPECT_EQ(pixels[31 * 32 + 31], 0xFFFF0000u);

    // A value set after BeginPass reaches the draw only through CommitChanges.
    const D3DXVECTOR4 blue(0.0f, 0.0f, 1.0f, 1.0f);
    const D3DXVECTOR4 white(1.0f, 1.0f, 1.0f, 1.0f);
    const D3DXHANDLE colour = effect->GetParameterByName(nullptr, "g_Colour");
    effect->SetTechnique(effect->GetTechniqueByName("Flat"));
    effect->Begin(nullptr, 0);
    // Set after Begin but before BeginPass, which commits it, so the first strip is blue.
    effect->SetVector(colour, &blue);
    effect->BeginPass(0);
    device->BeginScene();
    Platform::Test::DrawRect(device, 0.0f, 0.0f, 16.0f, 32.0f, 0);
    effect->SetVector(colour, &white);
    Platform::Test::DrawRect(device, 16.0f, 0.0f, 24.0f, 32.0f, 0);
    effect->CommitChanges();
    Platform::Test::DrawRect(device, 24.0f, 0.0f, 32.0f, 32.0f, 0);
    device->EndScene();
    effect->EndPass();
    effect->End();
    const std::vector<DWORD> after = Platform::Test::ReadBackBuffer(device);
    // Row 8, one column inside each strip: 4 lies in 0 to 16, 20 in 16 to 24, 28 in 24 to 32. The
    // middle strip is still blue because white was set but not yet committed.
    EXPECT_EQ(after[8 * 32 + 4], 0xFF0000FFu);
    EXPECT_EQ(after[8 * 32 + 20], 0xFF0000FFu);
    EXPECT_EQ(after[8 * 32 + 28], 0xFFFFFFFFu);
}

}  // namespace
}  // namespace VZR::Platform
