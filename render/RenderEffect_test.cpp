/*
 * Exercises effect loading, reloading, definitions and drawing on a device with a 32 by 32 target.
 * SetUp builds an archive from three short sources, and most checks then follow one path: load a
 * TestEffect, look at its handle records, draw a quad through its technique and read one pixel
 * back. The shader model level and the effect list are static, so they outlive a single effect:
 * loaded effects are released before they go out of scope, and the reload test puts the level back
 * when it ends.
 */
#include "render/RenderEffect.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "platform/VZPlatformText.h"
#include "render/MyEffectIncludeHandler.h"
#include "render/VZ_RenderTestSupport.h"
#include "render/VZ_Rendering.h"

namespace VZR {
namespace {

// A test effect from the archive, green through a nested include, and a second technique that
// the test breaks on purpose.
const char* kTestEffect = R"(#include "TestColour.fxh"
uniform vec4 g_Colour = TEST_COLOUR;
uniform float g_Unused = TEST_DEFINE;
pixelshader Flat { void main() { vzColour = g_Colour; } }
technique Solid { pass P0 { PixelShader = Flat; ZEnable = FALSE; CullMode = NONE; AlphaBlendEnable = FALSE; } }
)";
// The middle link of the include chain: Test.fx includes this text, which includes TestInner.fxh,
// so TEST_COLOUR reaches the effect two levels down.
const char* kTestColour = "#include \"TestInner.fxh\"\n";
// Opaque green, read back as 0x00FF00. It becomes the default of g_Colour, so changing this text
// alone changes what the effect draws.
const char* kTestInner = "#define TEST_COLOUR vec4(0.0, 1.0, 0.0, 1.0)\n";
// The shader reads an undeclared name, so it cannot compile, while the technique keeps the name
// Solid. A failed reload is therefore down to the compile and not to a renamed technique.
const char* kBroken =
    "pixelshader Flat { void main() { vzColour = nothing; } }\ntechnique Solid { pass { PixelShader = Flat; } }\n";

// An effect with one record of each kind that should be filled and one that should stay empty, so
// a single load shows both outcomes.
class TestEffect : public RenderEffect {
public:
    RenderEffectTechnique solid, missingTechnique;
    RenderEffectParameter colour, missingParameter;

    // g_Unused takes this definition as its default, so the source compiles only when the
    // definition reaches the compiler.
    void AddDefines() override { AddDefine("TEST_DEFINE", "7.0"); }
    void GetHandles() override
    {
        GetTechnique("Solid", solid);
        GetTechnique("Missing", missingTechnique);
        GetParameterHandle("g_Colour", colour);
        GetParameterHandle("g_Missing", missingParameter);
    }
};

// Compares an exact count, not mere presence, because loading the same effect twice must give two
// entries and a release must leave none.
bool Listed(const RenderEffect* effect, size_t times)
{
    const auto& list = RenderEffect::GetEffectList();
    return static_cast<size_t>(std::count(list.begin(), list.end(), effect)) == times;
}

class RenderEffectTest : public RenderTest::RenderingFixture {
protected:
    // Builds a fresh archive for every test, since some tests overwrite it with other sources.
    // Without a device nothing more is prepared and the archive path stays empty.
    void SetUp() override
    {
        SetUpModule(false, 32, 32);
        if (real == nullptr) return;
        folder = RenderTest::MakeTestFolder("effects");
        ASSERT_TRUE(RenderTest::BuildEffectsArchive(folder, Sources(kTestEffect)));
        GetEffectsArchivePath(archive);
    }

    // Only the top source varies; both includes stay the same, so a test that passes kBroken
    // changes one file of the three.
    std::vector<std::pair<std::u16string, std::string>> Sources(const char* test)
    {
        return {{u"Test.fx", test}, {u"TestColour.fxh", kTestColour}, {u"TestInner.fxh", kTestInner}};
    }

    // Clears to black, then draws a full-target quad when the technique begins.
    DWORD DrawWith(RenderEffectTechnique& technique)
    {
        // Black is the answer for a technique that does not begin: the quad is skipped and the
        // clear colour is read back as 0.
        ClearDevice(D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000, 1.0f, 0);
        real->BeginScene();
        if (technique.Begin(0)) {
            const RenderTestQuad quad = FullQuad();
            real->SetFVF(D3DFVF_XYZRHW | D3DFVF_DIFFUSE);
            real->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, quad.vertices, sizeof(quad.vertices[0]));
            EXPECT_TRUE(technique.End());
        }
        real->EndScene();
        // The FVF and vertex data went to the device without passing through VZ_Rendering, so its
        // cached values no longer match. Forgetting them makes later draws set them again.
        VZ_Rendering::ForgetFVF();  // set on the device directly above
        VZ_Rendering::ForgetStreamAndIndices();
        // Index 16 * 32 + 16 = 528 is row 16, column 16, inside the quad and away from its edges.
        // The mask drops alpha, so results compare as plain RRGGBB.
        return RenderTest::ReadBackBuffer(real)[16 * 32 + 16] & 0xFFFFFF;
    }

    struct RenderTestQuad {
        struct {
            float x, y, z, rhw;
            DWORD colour;
        } vertices[4];
    };
    // Corners in target pixels, in strip order: top left, top right, bottom left, bottom right.
    // The vertices are magenta, a colour no test expects, so a draw that used the vertex colour
    // instead of the effect's shader would show as 0xFF00FF.
    static RenderTestQuad FullQuad()
    {
        return {{{0, 0, 0.5f, 1, 0xFFFF00FF},
                 {32, 0, 0.5f, 1, 0xFFFF00FF},
                 {0, 32, 0.5f, 1, 0xFFFF00FF},
                 {32, 32, 0.5f, 1, 0xFFFF00FF}}};
    }

    std::u16string folder;
    WCHAR archive[MAX_PATH] = {};
};

TEST(RenderEffectDefinitions, BonePaletteFollowsTheVertexShaderConstants)
{
    // The expected size is not monotonic: 256 and 160 constants both give 50, 100 gives 30 and 80
    // gives 26, yet 5 gives 50 again.
    const struct {
        DWORD constants;
        int matrices;
    } cases[] = {{256, 50}, {160, 50}, {100, 30}, {80, 26}, {5, 50}};
    // EXPECT lets the remaining cases run after a failure, and the streamed constant count names
    // the case that failed.
    for (const auto& c : cases) EXPECT_EQ(RenderEffect::ComputeHierMaxMatrices(c.constants), c.matrices) << c.constants;
}

// No effect is loaded here; BuildDefinitions is called directly. The size is asserted first
// because the lines after it index the list. Levels 0, 1 and 2 must give SM1, SM2 and SM3, in the
// slot after the effect's own definitions.
TEST_F(RenderEffectTest, DefinitionsComeInOrderWithThePaletteLast)
{
    TestEffect effect;
    RenderEffect::SetShaderModel(1);
    effect.BuildDefinitions();
    const auto& defines = effect.GetDefinitions();
    ASSERT_EQ(defines.size(), 3u);  // the device offers border addressing: no NO_TEXADDRESSBORDER
    EXPECT_STREQ(defines[0].pszName, "TEST_DEFINE");
    EXPECT_STREQ(defines[0].szValue, "7.0");
    EXPECT_STREQ(defines[1].pszName, "SM2");
    EXPECT_STREQ(defines[1].szValue, "");
    EXPECT_STREQ(defines[2].pszName, "HIER_MAX_MATRICES");
    EXPECT_STREQ(defines[2].szValue, "50");  // the device reports 256 constants
    RenderEffect::SetShaderModel(2);
    effect.BuildDefinitions();
    EXPECT_STREQ(effect.GetDefinitions()[1].pszName, "SM3");
    RenderEffect::SetShaderModel(0);
    effect.BuildDefinitions();
    EXPECT_STREQ(effect.GetDefinitions()[1].pszName, "SM1");

    // Values are copied and cut at 255 characters.
    const std::string longValue(300, 'x');
    effect.AddDefine("LONG", longValue.c_str());
    EXPECT_EQ(std::strlen(effect.GetDefinitions().back().szValue), 255u);
}

TEST_F(RenderEffectTest, AnEffectFromTheArchiveDrawsItsColour)
{
    TestEffect effect;
    ASSERT_TRUE(effect.Load(archive, u"Test.fx", 0));
    EXPECT_FALSE(effect.solid.IsEmpty());
    EXPECT_EQ(DrawWith(effect.solid), 0x00FF00u);
    // Green came from the default in the source. Setting the parameter through its record must
    // turn the next draw red without another load.
    EXPECT_TRUE(effect.colour.SetVector(1.0f, 0.0f, 0.0f, 1.0f));
    EXPECT_EQ(DrawWith(effect.solid), 0xFF0000u);
    // The device is left as the cache believes it.
    DWORD zenable = 0;
    // The pass turns ZEnable off, so the effect has to restore it at End. Otherwise the device
    // would differ from the cached value, and later state changes could be skipped wrongly.
    real->GetRenderState(D3DRS_ZENABLE, &zenable);
    EXPECT_EQ(zenable, VZ_Rendering::GetCachedRenderState(D3DRS_ZENABLE));
    effect.Release();
}

TEST_F(RenderEffectTest, AMissingParameterOrTechniqueDrawsNothing)
{
    TestEffect effect;
    ASSERT_TRUE(effect.Load(archive, u"Test.fx", 0));
    EXPECT_TRUE(effect.missingTechnique.IsEmpty());
    EXPECT_TRUE(effect.missingParameter.IsEmpty());
    EXPECT_FALSE(effect.missingParameter.SetFloat(1.0f));
    EXPECT_FALSE(effect.missingParameter.SetTextureOf(nullptr));
    EXPECT_FALSE(effect.missingTechnique.Begin(0));
    EXPECT_FALSE(effect.missingTechnique.End());
    EXPECT_EQ(DrawWith(effect.missingTechnique), 0u);
    // A direct lookup reports the failure through its return value as well as by leaving the
    // record empty.
    RenderEffectParameter lookedUp;
    EXPECT_FALSE(effect.GetParameterHandle("g_Missing", lookedUp));
    EXPECT_TRUE(lookedUp.IsEmpty());

    // A technique begun at its pass count begins no pass and still ends.
    EXPECT_TRUE(effect.solid.Begin(1));
    // Solid has one pass, so Begin(1) finds 1 < 1 false and starts none. End still calls EndPass
    // first and goes on to End only if that succeeds, so this also requires EndPass to succeed
    // with no pass open.
    EXPECT_TRUE(effect.solid.End());
    effect.Release();
}

TEST_F(RenderEffectTest, LoadingTwiceListsTwiceAndOneReleaseRemovesBoth)
{
    TestEffect effect;
    ASSERT_TRUE(effect.Load(archive, u"Test.fx", 0));
    ID3DXEffect* first = effect.GetEffect();
    // The extra reference keeps the first effect object alive across the second load, so the new
    // one cannot reuse its address and the pointer comparison means something. The count of 0 from
    // Release then proves this was the last reference.
    first->AddRef();
    ASSERT_TRUE(effect.Load(archive, u"Test.fx", 0));
    EXPECT_NE(effect.GetEffect(), first);
    EXPECT_EQ(first->Release(), 0u);  // the second load let go of the first effect
    EXPECT_TRUE(Listed(&effect, 2));
    effect.Release();
    EXPECT_TRUE(Listed(&effect, 0));
    EXPECT_EQ(effect.GetEffect(), nullptr);
    EXPECT_TRUE(effect.solid.IsEmpty());  // no record names a released effect

    // A failed load is listed too, so a reload of all may bring it back.
    TestEffect missing;
    EXPECT_FALSE(missing.Load(archive, u"Missing.fx", 0));
    EXPECT_TRUE(Listed(&missing, 1));
    missing.Release();
    TestEffect noArchive;
    EXPECT_FALSE(noArchive.Load((folder + u"/None.QXV").c_str(), u"Test.fx", 0));
    noArchive.Release();
}

TEST_F(RenderEffectTest, AFailedReloadEmptiesEveryRecordUntilOneSucceeds)
{
    TestEffect effect;
    ASSERT_TRUE(effect.Load(archive, u"Test.fx", 0));
    ASSERT_FALSE(effect.colour.IsEmpty());
    // Overwrites the archive in the same folder, so the reload finds the broken text under the
    // path it was loaded from.
    ASSERT_TRUE(RenderTest::BuildEffectsArchive(folder, Sources(kBroken)));
    EXPECT_FALSE(effect.Reload());
    EXPECT_EQ(effect.GetEffect(), nullptr);
    EXPECT_TRUE(effect.solid.IsEmpty());
    EXPECT_TRUE(effect.colour.IsEmpty());
    // The null pointer must not be read: the empty record has to return false before it looks at
    // the values.
    EXPECT_FALSE(effect.colour.SetFloat4(nullptr));
    EXPECT_FALSE(effect.solid.Begin(0));
    EXPECT_TRUE(Listed(&effect, 1));

    ASSERT_TRUE(RenderTest::BuildEffectsArchive(folder, Sources(kTestEffect)));
    // The effect kept its list entry after the failure, which is how ReloadAll reaches it and
    // fills the same records again.
    RenderEffect::ReloadAll();
    EXPECT_NE(effect.GetEffect(), nullptr);
    EXPECT_FALSE(effect.solid.IsEmpty());
    EXPECT_EQ(DrawWith(effect.solid), 0x00FF00u);
    effect.Release();
}

TEST_F(RenderEffectTest, AReloadCompilesAgainOnlyWhenADefinitionSourceOrIncludeChanged)
{
    const int level = RenderEffect::GetShaderModelLevel();
    RenderEffect::SetShaderModel(level);  // the bone-palette size from this device's caps
    TestEffect effect;
    ASSERT_TRUE(effect.Load(archive, u"Test.fx", 0));
    struct Step {
        const char* what;
        const char* inner;  // the nested include's text
        int level;
        bool compiled;  // a new effect object
        DWORD colour;
    };
    // Steps build on one another: each is judged against the inputs of the step before. The third
    // repeats the second's text and must not compile, and the fourth changes the level alone, to 1
    // if it was 2 and otherwise to 2.
    const Step steps[] = {
        {"same inputs", kTestInner, level, false, 0x00FF00u},
        {"nested include changed", "#define TEST_COLOUR vec4(1.0, 0.0, 0.0, 1.0)\n", level, true, 0xFF0000u},
        {"same inputs again", "#define TEST_COLOUR vec4(1.0, 0.0, 0.0, 1.0)\n", level, false, 0xFF0000u},
        {"shader model changed", "#define TEST_COLOUR vec4(1.0, 0.0, 0.0, 1.0)\n", level == 2 ? 1 : 2, true, 0xFF0000u},
        {"back to the first", kTestInner, level, true, 0x00FF00u},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        // The archive is rewritten even when its text is the same, so a new file on its own must
        // not count as a change.
        ASSERT_TRUE(RenderTest::BuildEffectsArchive(
            folder, {{u"Test.fx", kTestEffect}, {u"TestColour.fxh", kTestColour}, {u"TestInner.fxh", step.inner}}));
        RenderEffect::SetShaderModel(step.level);
        ID3DXEffect* before = effect.GetEffect();
        before->AddRef();  // held, so a new effect cannot take its address
        RenderEffect::ReloadAll();
        EXPECT_EQ(effect.GetEffect() != before, step.compiled);
        before->Release();
        ASSERT_NE(effect.GetEffect(), nullptr);
        EXPECT_EQ(DrawWith(effect.solid), step.colour);
    }
    // The level is static, so it is put back for whatever runs next.
    RenderEffect::SetShaderModel(level);
    effect.Release();
}

TEST_F(RenderEffectTest, FogReachesEveryListedEffectThatHasIt)
{
    // Objects.FX includes the common fog parameters; the test effect has none.
    struct PlainEffect : public RenderEffect {};
    // PlainEffect keeps no records, so the fog values are read back from the effect object by
    // parameter name.
    PlainEffect objects;
    TestEffect test;
    ASSERT_TRUE(objects.Load(archive, u"Objects.FX", 0));
    ASSERT_TRUE(test.Load(archive, u"Test.fx", 0));
    // These values are exact in binary floating point, so they can be compared for equality.
    // Checking the third colour component shows that the whole vector arrived.
    const float colour[3] = {0.25f, 0.5f, 0.75f};
    RenderEffect::SetFogAll(0.125f, colour);
    float density = 0.0f, read[3] = {};
    ID3DXEffect* effect = objects.GetEffect();
    effect->GetFloatArray(effect->GetParameterByName(nullptr, "g_FogDensity"), &density, 1);
    effect->GetFloatArray(effect->GetParameterByName(nullptr, "g_FogColour"), read, 3);
    EXPECT_EQ(density, 0.125f);
    EXPECT_EQ(read[2], 0.75f);
    objects.Release();
    test.Release();
}

TEST_F(RenderEffectTest, AnEffectFileOnDiskIncludesFilesBesideIt)
{
    // TestInner.fxh is reached twice, through DiskInner.fxh and through TestColour.fxh. That is
    // allowed because both give TEST_COLOUR the identical definition.
    const std::string disk = std::string("#include \"DiskInner.fxh\"\n") + kTestEffect;
    const std::u16string path = folder + u"/extra/Disk.fx";
    std::FILE* file = std::fopen(Platform::ToUtf8(path).c_str(), "wb");
    ASSERT_NE(file, nullptr);
    std::fwrite(disk.data(), 1, disk.size(), file);
    // Closing flushes the text to disk before Load opens the file.
    std::fclose(file);
    file = std::fopen(Platform::ToUtf8(folder + u"/extra/DiskInner.fxh").c_str(), "wb");
    std::fputs("#include \"TestInner.fxh\"\n#define TEST_COLOUR_FROM_DISK 1\n", file);
    std::fclose(file);
    TestEffect effect;
    EXPECT_TRUE(effect.Load(path.c_str(), u"", 0));
    EXPECT_EQ(DrawWith(effect.solid), 0x00FF00u);
    effect.Release();
}

}  // namespace
}  // namespace VZR
