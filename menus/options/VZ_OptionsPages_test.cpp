// The graphics and audio options pages: what the device and the shader level allow, the
// presets, the record they read and write, and what acts at once.
#include <gtest/gtest.h>

#include "foundation/IVZ_GameOptionsTarget.h"
#include "foundation/VZ_GameOptions.h"
#include "foundation/VZ_PathUtils.h"
#include "foundation/VZ_SoundEffectTable.h"
#include "foundation/VZ_SoundManager.h"
#include "menus/VZ_MenusTestSupport.h"
#include "menus/options/VZ_UI_AudioOptionsDlg.h"
#include "menus/options/VZ_UI_GraphicsOptionsDlg.h"
#include "platform/sound/VZDSoundRecords.h"

namespace VZR {
namespace {

using G = VZ_UI_GraphicsOptionsDlg;

// The options record is shared by the whole program, so each test starts from its defaults and not
// from what the test before it stored. Each test returns at once, without checking anything, when
// the fixture's real is null.
class OptionsPagesTest : public MenusTest::MenusFixture {
protected:
    void SetUp() override
    {
        SetUpMenus(1024, 768);
        GetGameOptions().SetDefaults(nullptr);
    }
};

TEST_F(OptionsPagesTest, ShaderLevelsOfferedByTheDevice)
{
    if (real == nullptr) return;
    struct Case {
        int supported;
        bool dx8, dx9;
    };
    // Level 0 is offered in every case. An unreadable device (-1) hides nothing, so its row equals
    // that of level 2.
    for (const Case& c : {Case{2, true, true}, Case{1, true, false}, Case{0, false, false}, Case{-1, true, true}}) {
        SCOPED_TRACE(c.supported);
        G page(c.supported, false);
        EXPECT_TRUE(page.IsShaderLevelShown(0));
        EXPECT_EQ(page.IsShaderLevelShown(1), c.dx8);
        EXPECT_EQ(page.IsShaderLevelShown(2), c.dx9);
    }
}

TEST_F(OptionsPagesTest, LowerShaderLevelsLimitShadowsAndBloom)
{
    if (real == nullptr) return;
    GetGameOptions().m_iShaderModel = 2;
    G page(2, false);
    // Each tick array holds 1 at the chosen index and 0 elsewhere; Maximum chooses shadow index 3.
    page.OnQuickSelect(G::kMaximum);
    ASSERT_EQ(page.ShadowTicks()[3], 1);
    // DirectX 8: High becomes Medium and is no longer offered.
    page.ShaderTicks()[2] = 0;
    // Writing the ticks directly tells the page nothing, so the limits have to be applied by hand
    // on the next line.
    page.ShaderTicks()[1] = 1;
    page.ApplyShaderLimits();
    EXPECT_EQ(page.ShadowTicks()[2], 1);
    EXPECT_EQ(page.ShadowTicks()[3], 0);
    EXPECT_FALSE(page.IsShadowTickShown(3));
    EXPECT_TRUE(page.IsShadowTickShown(2));
    EXPECT_TRUE(page.IsBloomShown());
    // DirectX 7: no shadows, no bloom, and neither offered; a preset cannot bring them back.
    page.ShaderTicks()[1] = 0;
    page.ShaderTicks()[0] = 1;
    // No call to ApplyShaderLimits this time. The preset's own table asks for shadows 3 and bloom
    // 1, so the checks below hold only if the preset applies the limits for level 0 itself.
    page.OnQuickSelect(G::kMaximum);
    EXPECT_EQ(page.ShadowTicks()[0], 1);
    EXPECT_EQ(page.Bloom(), 0);
    for (int s : {1, 2, 3}) EXPECT_FALSE(page.IsShadowTickShown(s));
    EXPECT_FALSE(page.IsBloomShown());
    EXPECT_EQ(page.VOnOk(), 1);
    // The record stores the index of the chosen tick, here 0 for no shadows.
    EXPECT_EQ(GetGameOptions().m_iShadows, 0);
    EXPECT_EQ(GetGameOptions().m_iBloom, 0);
    EXPECT_EQ(GetGameOptions().m_iShaderModel, 0);
}

// Runs each preset through a new page and its OK, so the values compared are those that reach the
// record and not just the page's widgets.
TEST_F(OptionsPagesTest, PresetsWriteTheirTable)
{
    if (real == nullptr) return;
    struct Case {
        int preset;
        int tree, blends, textureSize, shadows, grass, reflections, bloom;
        float object, treeLod, grassDistance, terrain, reflection;  // as the record stores them
    };
    const Case cases[] = {
        {G::kMinimum, 0, 0, 256, 0, 0, 0, 0, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f},
        {G::kBalanced, 1, 1, 512, 2, 0, 1, 1, 0.5f, 0.5f, 0.0f, 0.5f, 0.5f},
        {G::kMaximum, 2, 1, 1024, 3, 1, 7, 1, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.preset);
        // Level 2 is needed here: a lower one would cut the shadows of Maximum from 3 to 2 or to
        // 0.
        GetGameOptions().m_iShaderModel = 2;
        // The page owns the low three bits only. Maximum therefore stores 0x18 | 7 = 0x1F,
        // Balanced 0x19, and Minimum leaves 0x18.
        GetGameOptions().m_iReflections = 0x18;  // bits beyond the page's three are kept
        G page(2, false);
        page.OnQuickSelect(c.preset);
        ASSERT_EQ(page.VOnOk(), 1);
        const VZ_GameOptions& o = GetGameOptions();
        EXPECT_EQ(o.m_iTreeDetail, c.tree);
        EXPECT_EQ(o.m_iTextureBlending, c.blends);
        EXPECT_EQ(o.m_iMaxTextureSize, c.textureSize);
        EXPECT_EQ(o.m_iShadows, c.shadows);
        EXPECT_EQ(o.m_iGrass, c.grass);
        EXPECT_EQ(o.m_iReflections, 0x18 | c.reflections);
        EXPECT_EQ(o.m_iBloom, c.bloom);
        // The sliders work in units of their own and the record in fractions from 0 to 1, so the
        // converted values are compared with a tolerance.
        EXPECT_NEAR(o.m_fObjectDrawDistance, c.object, 1e-5f);
        EXPECT_NEAR(o.m_fTreeLod, c.treeLod, 1e-5f);
        EXPECT_NEAR(o.m_fGrassDrawDistance, c.grassDistance, 1e-5f);
        EXPECT_NEAR(o.m_fTerrainDetail, c.terrain, 1e-5f);
        EXPECT_NEAR(o.m_fReflectionDrawDistance, c.reflection, 1e-5f);
        EXPECT_EQ(o.m_iShaderModel, 2) << "presets leave the shader level";
    }
}

TEST_F(OptionsPagesTest, RecordValuesOpenAndSaveInRange)
{
    if (real == nullptr) return;
    VZ_GameOptions& o = GetGameOptions();
    // Not one of the offered sizes 256, 512 and 1024. It opens as the middle tick, and OK then
    // stores 512 in its place.
    o.m_iMaxTextureSize = 300;
    o.m_fObjectDrawDistance = 0.5f;
    {
        G page(2, false);
        EXPECT_EQ(page.TextureTicks()[1], 1);
        // The record's fraction 0.5 stands at 1400 in this slider's units.
        EXPECT_FLOAT_EQ(page.GetSlider(G::kObjectDistance).value, 1400.0f);
        // A value beyond a slider's range is stored at the range's end.
        page.GetSlider(G::kTreeLod).value = 900.0f;
        // This one leaves the range at its lower end and is stored as 0, while the 900 above is
        // stored as 1.
        page.GetSlider(G::kGrassDistance).value = 5.0f;
        page.VOnOk();
    }
    EXPECT_EQ(o.m_iMaxTextureSize, 512);
    EXPECT_FLOAT_EQ(o.m_fTreeLod, 1.0f);
    EXPECT_FLOAT_EQ(o.m_fGrassDrawDistance, 0.0f);
    o.m_iMaxTextureSize = 4096;
    // A new page is built because the changed size has to be read from the record. 4096 is above
    // the largest choice and opens as that choice.
    G large(2, false);
    EXPECT_EQ(large.TextureTicks()[2], 1);
}

TEST_F(OptionsPagesTest, BrightnessActsLiveOnlyInARoundAndCancelPutsItBack)
{
    if (real == nullptr) return;
    VZ_GameOptions& o = GetGameOptions();
    o.m_fBrightness = 1.0f;
    o.m_fContrast = 1.2f;
    {
        // Built with no course running: VUpdate must leave the record alone even though the slider
        // has moved.
        G menu(2, false);
        menu.GetSlider(G::kBrightness).value = 2.0f;
        menu.VUpdate();
        EXPECT_EQ(o.m_fBrightness, 1.0f);
    }
    G round(2, true);
    round.GetSlider(G::kBrightness).value = 2.0f;
    round.GetSlider(G::kContrast).value = 3.0f;
    round.VUpdate();
    EXPECT_EQ(o.m_fBrightness, 2.0f);
    EXPECT_EQ(o.m_fContrast, 3.0f);
    // Cancel has to bring back both values the record held when the page was built, although
    // VUpdate has overwritten them since.
    round.VOnCancel();
    EXPECT_EQ(o.m_fBrightness, 1.0f);
    EXPECT_EQ(o.m_fContrast, 1.2f);
}

// A target that records the levels it is given.
class VolumeTarget : public IVZ_GameOptionsTarget {
public:
    // Only the two volume calls keep what they are given; the others are here because the
    // interface demands them.
    int VSetShaderModel(int iLevel) override { return iLevel; }
    void VSetGrassDrawDistance(float) override {}
    void VSetDrawDistance(float) override {}
    void VSetReflectionDrawDistance(float) override {}
    void VSetTreeLodDistance(float) override {}
    void VSetShadowMapCount(int) override {}
    void VSetMusicVolume(float fLevel) override { music = fLevel; }
    void VSetSoundVolume(float fLevel) override { sound = fLevel; }
    void VSet3DSound(bool) override {}
    void VSetMouseSensitivity(float) override {}
    void VSetMaxTextureSize(int) override {}
    void VSetTreeDetailLevel(int) override {}
    void VReloadEffects() override {}
    void VSetHeightLayerDetail(float) override {}
    void VSetCameraFieldOfView(float) override {}
    // Both start at -1, outside the levels from 0 to 1 that the page sends, so a matching level
    // proves that the call was made.
    float sound = -1.0f, music = -1.0f;
};

// Drags the sound slider with simulated mouse frames and follows the test sound from silence to
// playing and back. The sound manager and the effect table must be ready before the page is used,
// as the sound played comes from a row of that table.
TEST_F(OptionsPagesTest, SoundSliderPlaysTheBrookWhileWorked)
{
    if (real == nullptr) return;
    VZ_SoundManager sounds;
    sounds.Initialise(nullptr, host.dataRoot.c_str());
    ASSERT_TRUE(sounds.IsReady());
    SetDataRootFolder(host.dataRoot.c_str());
    VZ_SoundEffectTable::LoadAll();
    ASSERT_NE(VZ_SoundEffectTable::GetSound(VZ_UI_AudioOptionsDlg::kTestSoundRow), nullptr);

    VZ_GameOptions& o = GetGameOptions();
    o.m_fSoundVolume = 0.5f;
    o.m_fMusicVolume = 0.8f;
    VolumeTarget target;
    {
        VZ_UI_AudioOptionsDlg page(&target);
        GetUIManager().Push(&page);
        GetUIManager().Update();
        // Merely opening the page plays nothing.
        EXPECT_EQ(page.GetTestBuffer(), nullptr);
        float thumb[4];
        page.GetSoundSlider()->VGetThumbRect(thumb);
        // The thumb's rectangle is x, y, width and height, so this is its centre.
        const float tx = thumb[0] + thumb[2] / 2.0f, ty = thumb[1] + thumb[3] / 2.0f;
        // The drag takes two frames: the press has to land on the thumb first, then the mouse
        // moves 60 pixels with the button still held.
        MouseFrame(tx, ty, true);
        GetUIManager().Update();
        MouseFrame(tx + 60.0f, ty, true);
        GetUIManager().Update();
        ASSERT_NE(page.GetTestBuffer(), nullptr);
        DWORD status = 0;
        page.GetTestBuffer()->GetStatus(&status);
        EXPECT_NE(status & DSBSTATUS_PLAYING, 0u);
        EXPECT_GT(o.m_fSoundVolume, 0.5f) << "the level follows the slider at once";
        EXPECT_FLOAT_EQ(target.sound, o.m_fSoundVolume);
        // After the release the page gets two updates, and only after the second must the buffer
        // be gone.
        MouseFrame(tx + 60.0f, ty, false);
        GetUIManager().Update();
        GetUIManager().Update();
        EXPECT_EQ(page.GetTestBuffer(), nullptr);

        // Music at 0 is silent at once; Cancel keeps the volumes as last set.
        page.GetMusicValue().value = 0.0f;
        // The value was written without the mouse, so an update is run by hand to pass it on to
        // the target.
        page.VUpdate();
        EXPECT_EQ(target.music, 0.0f);
        // How far 60 pixels move the level depends on the slider's width, so the level reached is
        // remembered instead of being written as a number.
        const float sound = o.m_fSoundVolume;
        // Flips the page's own copy between 0 and 1; the record must not follow.
        page.Sound3D() = 1 - o.m_i3DSound;
        const int was3D = o.m_i3DSound;
        page.VOnCancel();
        EXPECT_EQ(o.m_fMusicVolume, 0.0f);
        EXPECT_EQ(o.m_fSoundVolume, sound);
        EXPECT_EQ(o.m_i3DSound, was3D) << "3D sound changes only on OK";
    }
    // Runs after the page's scope has ended, and takes things down in the reverse order of the
    // setup.
    VZ_SoundEffectTable::ReleaseAll();
    SetDataRootFolder(u"");
    sounds.Shutdown();
}

TEST_F(OptionsPagesTest, AudioOkWritesTheTicks)
{
    if (real == nullptr) return;
    VZ_GameOptions& o = GetGameOptions();
    o.m_iCrowdSounds = 0;
    o.m_i3DSound = 0;
    VolumeTarget target;
    VZ_UI_AudioOptionsDlg page(&target);
    page.CrowdSounds() = 1;
    page.Sound3D() = 1;
    // The slider counts in percent, so 25 is stored as 0.25. No update runs before OK, so VOnOk
    // itself has to bring the level to both the record and the target.
    page.GetSoundValue().value = 25.0f;
    EXPECT_EQ(page.VOnOk(), 1);
    EXPECT_EQ(o.m_iCrowdSounds, 1);
    EXPECT_EQ(o.m_i3DSound, 1);
    EXPECT_FLOAT_EQ(o.m_fSoundVolume, 0.25f);
    EXPECT_FLOAT_EQ(target.sound, 0.25f);
}

}  // namespace
}  // namespace VZR
