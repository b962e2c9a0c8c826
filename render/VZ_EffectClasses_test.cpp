/*
 * Loads the effect classes from an archive built for each test and checks them against the real
 * effect sources: the names they look up exist, the shadow records and technique choices follow
 * the module's settings, and values that are set can be read back from the effect. The shadow map
 * count and the hardware shadow map switch are shared by all effects, so a test sets them before
 * loading and the fixture puts them back. Loaded effects are entered in shared lists, so tests
 * release them before they go out of scope.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "platform/VZPlatformText.h"
#include "render/MyEffectIncludeHandler.h"
#include "render/VZ_GrassEffect.h"
#include "render/VZ_LinesEffect.h"
#include "render/VZ_ObjectsEffect.h"
#include "render/VZ_PostProcessingEffect.h"
#include "render/VZ_RainEffect.h"
#include "render/VZ_RenderTestSupport.h"
#include "render/VZ_Rendering.h"
#include "render/VZ_SceneLighting.h"
#include "render/VZ_ShadowMapCount.h"
#include "render/VZ_ShadowMapEffect.h"
#include "render/VZ_SkyEffect.h"
#include "render/VZ_WaterEffect.h"

namespace VZR {
namespace {

// Tests start with hardware shadow maps off and may change that switch and the map count freely,
// since TearDown resets both.
class EffectClasses : public RenderTest::RenderingFixture {
protected:
    void SetUp() override
    {
        SetUpModule(false, 32, 32);
        if (real == nullptr) return;
        VZ_Rendering::SetHardwareShadowMaps(false);  // the headless device has them: test both paths
        // A fatal failure in SetUp keeps the test body from running, so no test goes on with an
        // archive that was not built.
        ASSERT_TRUE(RenderTest::BuildEffectsArchive(RenderTest::MakeTestFolder("classes")));
        GetEffectsArchivePath(archive);
    }

    void TearDown() override
    {
        // The shared settings are reset before the base fixture takes the module down.
        SetShadowMapCount(0);
        VZ_Rendering::SetHardwareShadowMaps(false);
        RenderTest::RenderingFixture::TearDown();
    }

    // Every technique and parameter record of a class is filled.
    template <class Effect> void ExpectComplete(Effect& effect, const char* file)
    {
        // A failed load ends only this helper, so the calling test still goes on to the next
        // effect. The name stays narrow for the failure message and is widened for Load.
        ASSERT_TRUE(effect.Load(archive, Platform::ToUtf16(file).c_str(), 0)) << file;
        // The ids run from 0 to the count without gaps, so an int can walk them. A failure prints
        // the file and the name that was not found.
        for (int t = 0; t < Effect::kTechniqueCount; ++t)
            EXPECT_FALSE(effect.Technique(static_cast<typename Effect::TechniqueId>(t)).IsEmpty())
                << file << " " << Effect::TechniqueName(static_cast<typename Effect::TechniqueId>(t));
        for (int p = 0; p < Effect::kParameterCount; ++p)
            EXPECT_FALSE(effect.Parameter(static_cast<typename Effect::ParameterId>(p)).IsEmpty())
                << file << " " << Effect::ParameterName(static_cast<typename Effect::ParameterId>(p));
        effect.Release();
    }

    // Reads the value from the effect itself, not from the record, so it shows that a setter got
    // through. An empty record gives -1, which no test expects, so the comparison fails instead of
    // going through a null effect. The index must stay below 32.
    float Read(RenderEffectParameter& parameter, int index = 0)
    {
        float values[32] = {};
        if (parameter.IsEmpty()) return -1.0f;
        parameter.pxEffect->GetFloatArray(parameter.hParameter, values, 32);
        return values[index];
    }

    WCHAR archive[MAX_PATH] = {};
};

// The sources are compiled under definitions that depend on the map count and the hardware switch,
// so a name may exist in one configuration and be absent in another. Both are set before the
// effects are created and loaded.
TEST_F(EffectClasses, EveryEffectSourceHasEveryNameItsClassLooksUp)
{
    for (int configuration = 0; configuration < 2; ++configuration) {
        // One map without hardware shadow maps, then three with them.
        SetShadowMapCount(configuration == 0 ? 1 : 3);
        VZ_Rendering::SetHardwareShadowMaps(configuration == 1);
        VZ_ObjectsEffect objects;
        ExpectComplete(objects, "Objects.FX");
        VZ_WaterEffect water;
        ExpectComplete(water, "Water.FX");
        VZ_GrassEffect grass;
        ExpectComplete(grass, "Grass.fx");
        VZ_ShadowMapEffect shadow;
        ExpectComplete(shadow, "ShadowMap.fx");
        VZ_SkyEffect sky;
        ExpectComplete(sky, "Sky.FX");
        VZ_RainEffect rain;
        ExpectComplete(rain, "Rain.FX");
        VZ_LinesEffect lines;
        ExpectComplete(lines, "Lines.FX");
        VZ_PostProcessingEffect post;
        ExpectComplete(post, "PostProcess.fx");
    }
}

TEST_F(EffectClasses, ShadowRecordsFollowTheMapCount)
{
    SetShadowMapCount(1);
    VZ_ObjectsEffect objects;
    objects.BuildDefinitions();
    const auto& defines = objects.GetDefinitions();
    // Fatal, because the lines below index the first two definitions.
    ASSERT_GE(defines.size(), 2u);
    EXPECT_STREQ(defines[0].pszName, "NUM_SHADOW_MAPS");  // no hardware maps: no USE_NVIDIA_HW_SHADOWMAPPING
    EXPECT_STREQ(defines[0].szValue, "1");
    EXPECT_STREQ(defines[1].pszName, "SMAP_SIZE");
    EXPECT_STREQ(defines[1].szValue, "1024.0");

    ASSERT_TRUE(objects.Load(archive, u"Objects.FX", 0));
    using S = VZ_BaseEffectUsesShadow;
    // With one map, the records of map 1 and the shared ones such as the fade scale are filled,
    // while those of maps 2 and 3 stay empty.
    EXPECT_FALSE(objects.Shadow(S::kShadowDepthMap1).IsEmpty());
    EXPECT_FALSE(objects.Shadow(S::kFadeScale).IsEmpty());
    EXPECT_TRUE(objects.Shadow(S::kShadowDepthMap2).IsEmpty());
    EXPECT_TRUE(objects.Shadow(S::kLightMatrix3).IsEmpty());
    // A reference to the live list, so the counts further down see later loads and releases.
    const auto& list = S::GetShadowEffectList();
    EXPECT_EQ(std::count(list.begin(), list.end(), &objects), 1);

    // The fade covers the last quarter of the range: it starts at 150 * 0.75 = 112.5 and its scale
    // is 1 / (150 - 112.5) = 1 / 37.5.
    S::SetMaxShadowZAll(150.0f, 0.0f, 0.0f);
    EXPECT_EQ(Read(objects.Shadow(S::kMaxShadowZ1)), 150.0f);
    EXPECT_EQ(Read(objects.Shadow(S::kFadeStart)), 112.5f);
    EXPECT_FLOAT_EQ(Read(objects.Shadow(S::kFadeScale)), 1.0f / 37.5f);
    S::SetShadowScalarAll(0.5f);
    EXPECT_EQ(Read(objects.Shadow(S::kShadowScalar)), 0.5f);

    // A reload with fewer maps leaves no record naming the released effect: raising the count
    // again before the next reload sets nothing through them.
    SetShadowMapCount(3);
    // Reload picks up the new count, which is why the third map's record is now filled.
    ASSERT_TRUE(objects.Reload());
    EXPECT_FALSE(objects.Shadow(S::kShadowDepthMap3).IsEmpty());
    SetShadowMapCount(1);
    ASSERT_TRUE(objects.Reload());
    EXPECT_TRUE(objects.Shadow(S::kShadowDepthMap2).IsEmpty());
    EXPECT_TRUE(objects.Shadow(S::kMaxShadowZ3).IsEmpty());
    SetShadowMapCount(3);
    // The count says three maps but the effect was loaded for one, so the setters must skip its
    // empty records. Nothing is compared here: the calls only have to get through. Null textures
    // are allowed.
    S::SetShadowMapsAll(nullptr, nullptr, nullptr);
    S::SetMaxShadowZAll(10.0f, 20.0f, 30.0f);
    SetShadowMapCount(1);

    // A shadow-using effect that fails to load is listed, but not as shadow-using.
    VZ_WaterEffect missing;
    // The return value is 0 here as it is for the effects that do load, so it does not tell the
    // two apart; the lists checked below do.
    EXPECT_EQ(missing.LoadFromArchive(u"Missing.FX", 0), 0);
    const auto& all = RenderEffect::GetEffectList();
    EXPECT_EQ(std::count(all.begin(), all.end(), &missing), 1);
    EXPECT_EQ(std::count(list.begin(), list.end(), &missing), 0);
    // Released although it never loaded, since the general list still names it.
    missing.Release();
    objects.Release();
    EXPECT_EQ(std::count(list.begin(), list.end(), &objects), 0);
}

// The choices are compared by address: a getter must return the very record that the id names, not
// merely an equal one.
TEST_F(EffectClasses, TechniquesAreChosenAsTheClassesSay)
{
    SetShadowMapCount(1);
    VZ_ObjectsEffect objects;
    ASSERT_EQ(objects.LoadFromArchive(u"Objects.FX", 0), 0);
    using O = VZ_ObjectsEffect;
    // The first flag selects bump mapping and the second adds specular only on top of it, so
    // (false, true) gives the plain shadowed technique.
    EXPECT_EQ(&objects.GetShadowedObjectTechnique(false, true), &objects.Technique(O::kRenderObjWithShadows));
    EXPECT_EQ(&objects.GetShadowedObjectTechnique(true, false), &objects.Technique(O::kRenderObjWithShadowsAndBump));
    EXPECT_EQ(&objects.GetShadowedHierarchyTechnique(true, true),
              &objects.Technique(O::kRenderHierWithShadowsAndBumpAndSpecular));
    EXPECT_EQ(&objects.GetObjectTechnique(3), &objects.Technique(O::kRenderObjNoTexture));
    EXPECT_EQ(&objects.GetObjectTechnique(7), &objects.Technique(O::kRenderObj));
    EXPECT_EQ(&objects.GetHierarchyTechnique(2), &objects.Technique(O::kRenderHierSelected));

    SetSceneAmbientColour(0xFF808080);
    // The scene colour reaches the effect only through this call. Channel 0x80 becomes 128 / 255,
    // about 0.502, and the light's alpha is 1, while the material's ambient alpha is 0.
    objects.SetFrameParameters();
    EXPECT_NEAR(Read(objects.Parameter(O::kLightAmbient), 0), 0.502f, 0.001f);
    EXPECT_EQ(Read(objects.Parameter(O::kLightAmbient), 3), 1.0f);
    EXPECT_EQ(Read(objects.Parameter(O::kMaterialAmbientColor), 3), 0.0f);
    objects.Release();

    VZ_ShadowMapEffect shadow;
    ASSERT_EQ(shadow.LoadFromArchive(u"ShadowMap.fx", 0), 0);
    // Hardware shadow maps are still off from SetUp, so the 32F variants are chosen.
    EXPECT_EQ(&shadow.GetAlphaTechnique(), &shadow.Technique(VZ_ShadowMapEffect::kRenderShadowWithAlpha32F));
    EXPECT_EQ(&shadow.GetHierarchyTechnique(), &shadow.Technique(VZ_ShadowMapEffect::kRenderHierarchyShadow32F));
    VZ_Rendering::SetHardwareShadowMaps(true);
    // The switch is read at the time of the call: the choice changes without a reload.
    EXPECT_EQ(&shadow.GetAlphaTechnique(), &shadow.Technique(VZ_ShadowMapEffect::kRenderShadowWithAlpha));
    // The definitions, unlike the choice of technique, have to be built again to follow the
    // switch. The hardware definition then comes first.
    shadow.BuildDefinitions();
    EXPECT_STREQ(shadow.GetDefinitions()[0].pszName, "USE_NVIDIA_HW_SHADOWMAPPING");
    EXPECT_STREQ(shadow.GetDefinitions()[0].szValue, "1");
    shadow.Release();

    VZ_WaterEffect water;
    ASSERT_EQ(water.LoadFromArchive(u"Water.FX", 0), 0);
    // The flag selects the rain variant.
    EXPECT_EQ(&water.GetTechnique(true), &water.Technique(VZ_WaterEffect::kNewTechRain));
    EXPECT_EQ(&water.GetTechnique(false), &water.Technique(VZ_WaterEffect::kNewTech));
    water.Release();
}

// The offsets are fractions of the size passed in, here 1024 by 768, and not of the 32 by 32 back
// buffer the fixture asked for.
TEST_F(EffectClasses, PostProcessingFilterOffsetsFollowTheBackBuffer)
{
    VZ_PostProcessingEffect post;
    ASSERT_EQ(post.LoadFromArchive(u"PostProcess.fx", 0), 0);
    post.BuildDefinitions();
    ASSERT_EQ(post.GetDefinitions().size(), 2u);  // only the common ones: SM and the palette
    post.SetFilterOffsets(1024, 768);
    using P = VZ_PostProcessingEffect;
    EXPECT_FLOAT_EQ(Read(post.Parameter(P::kDOFpixelSizeHigh), 0), 1.0f / 1024.0f);
    EXPECT_FLOAT_EQ(Read(post.Parameter(P::kDOFpixelSizeHigh), 1), 1.0f / 768.0f);
    // The first sample of the down filter lies 1.5 texels right and 1.5 texels up, each divided by
    // its own dimension; up is negative in v.
    EXPECT_FLOAT_EQ(Read(post.Parameter(P::kTexelCoordsDownFilter), 0), 1.5f / 1024.0f);
    EXPECT_FLOAT_EQ(Read(post.Parameter(P::kTexelCoordsDownFilter), 1), -1.5f / 768.0f);
    // The horizontal kernel starts 6 texels to the left, -6 / 1024 in u, and leaves v at 0 so that
    // it blurs along the row only.
    EXPECT_FLOAT_EQ(Read(post.Parameter(P::kBloomPixelKernelHoriz), 0), -6.0f / 1024.0f);
    EXPECT_EQ(Read(post.Parameter(P::kBloomPixelKernelHoriz), 1), 0.0f);
    post.Release();
}

}  // namespace
}  // namespace VZR
