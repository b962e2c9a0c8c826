/*
 * Edits a private copy of the rendering options, held in plain ints and floats that the ticks and
 * sliders point at. The constructor fills that copy from the options record and builds the widgets
 * over it, and a preset button rewrites most of it through OnQuickSelect. ApplyShaderLimits runs
 * after the build, after a preset and on each update, so shadows and bloom stay within the chosen
 * shader level. VOnOk turns the copy back into option values. While a course runs, VUpdate also
 * writes brightness and contrast to the record, and VOnCancel restores them.
 */
#include "menus/options/VZ_UI_GraphicsOptionsDlg.h"

#include <algorithm>

#include "foundation/VZ_GameOptions.h"
#include "menus/options/VZ_OptionsLayout.h"
#include "ui/widgets/VZ_UI_Button.h"
#include "ui/widgets/VZ_UI_RadioButtons.h"
#include "ui/widgets/VZ_UI_StaticText.h"
#include "ui/widgets/VZ_UI_TickItem.h"

namespace VZR {

namespace {

constexpr float kTickW = 0.05f, kTickH = 0.0267f, kLevelW = 0.08f, kWideTickW = 0.1063f;
constexpr float kSliderW = 0.21f, kSliderH = 0.026f, kHeadingW = 0.19f, kHeadingH = 0.025f;
// Must stay in ascending order: the constructor takes the first entry that is large enough, and
// VOnOk indexes the same table with the ticked position.
constexpr int kTextureSizes[3] = {256, 512, 1024};

// One radio group's ticks: only the index given is set.
void Choose(int* ticks, int count, int index)
{
    // An index outside 0..count-1 would clear every tick, so the constructor clamps stored levels
    // before it calls this.
    for (int i = 0; i < count; ++i) ticks[i] = i == index ? 1 : 0;
}
// Reads a radio group back as an index: the first non-zero tick wins, and a group with none set
// counts as 0.
int Chosen(const int* ticks, int count)
{
    for (int i = 0; i < count; ++i)
        if (ticks[i] != 0) return i;
    return 0;
}

// Limits and steps in slider units. Rows of the table below and the page's sliders share one
// index, so the table must keep the order of the Slider enum.
struct SliderRange {
    float minimum, maximum, step, bigStep;
};
// Object draw distance, tree LOD, grass distance, terrain detail, reflection distance (all
// mapped from 0..1 options), brightness and contrast (the option itself).
constexpr SliderRange kRanges[VZ_UI_GraphicsOptionsDlg::kSliderCount] = {
    {300.0f, 2500.0f, 10.0f, 100.0f}, {100.0f, 500.0f, 10.0f, 100.0f}, {20.0f, 90.0f, 1.0f, 10.0f},
    {0.0f, 100.0f, 1.0f, 10.0f},      {100.0f, 500.0f, 10.0f, 100.0f}, {0.1f, 3.0f, 0.1f, 0.5f},
    {0.2f, 5.0f, 0.1f, 0.5f},
};

// Maps a 0..1 option linearly onto the slider's range, without clamping: object distance 0.5 gives
// 300 + 2200 * 0.5 = 1400.
float FromOption(const SliderRange& r, float f)
{
    return r.minimum + (r.maximum - r.minimum) * f;
}
// The inverse of FromOption, used on OK: 1400 on the object distance slider gives (1400 - 300) /
// 2200 = 0.5. The clamp keeps the stored option in 0..1, and the maximum must differ from the
// minimum.
float ToOption(const VZ_UI_SliderValue& v)
{
    return std::clamp((v.value - v.minimum) / (v.maximum - v.minimum), 0.0f, 1.0f);
}

}  // namespace

// State is loaded before the widgets are built, so each tick and slider is handed the address of a
// member that already holds its starting value.
VZ_UI_GraphicsOptionsDlg::VZ_UI_GraphicsOptionsDlg(int supportedShaderLevel, bool courseRunning)
    : VZ_UI_OptionsPage(0.0161f * UI::ScreenWidth(), 0.0521f * UI::ScreenHeight(), 0.8458f * UI::ScreenWidth(),
                        0.8405f * UI::ScreenHeight(), GetUIString(kTitleText), 0x3F),
      m_bCourseRunning(courseRunning)
{
    const VZ_GameOptions& o = GetGameOptions();
    // Each slider takes its range and steps from the table, and the lines below replace only the
    // value. Five are mapped from 0..1 options, while brightness and contrast are used as stored.
    for (int i = 0; i < kSliderCount; ++i)
        m_axSliders[i] = {kRanges[i].minimum, kRanges[i].maximum, kRanges[i].minimum, kRanges[i].step,
                          kRanges[i].bigStep};
    m_axSliders[kObjectDistance].value = FromOption(kRanges[kObjectDistance], o.m_fObjectDrawDistance);
    m_axSliders[kTreeLod].value = FromOption(kRanges[kTreeLod], o.m_fTreeLod);
    m_axSliders[kGrassDistance].value = FromOption(kRanges[kGrassDistance], o.m_fGrassDrawDistance);
    m_axSliders[kTerrainDetail].value = FromOption(kRanges[kTerrainDetail], o.m_fTerrainDetail);
    m_axSliders[kReflectionDistance].value = FromOption(kRanges[kReflectionDistance], o.m_fReflectionDrawDistance);
    m_axSliders[kBrightness].value = o.m_fBrightness;
    m_axSliders[kContrast].value = o.m_fContrast;

    // A stored level out of range is pulled to the nearest valid one, since Choose would otherwise
    // leave the group without a tick: 7 becomes 3.
    Choose(m_aiShadows, 4, std::clamp(o.m_iShadows, 0, 3));
    // Reflections are a bit mask with one bit per tick, so several can be on together: 5 sets
    // ticks 0 and 2.
    for (int i = 0; i < 3; ++i) m_aiReflections[i] = (o.m_iReflections >> i) & 1;
    m_iGrassOn = o.m_iGrass != 0 ? 1 : 0;
    // The Off tick needs an int of its own, but VOnOk reads only the On one.
    m_iGrassOff = 1 - m_iGrassOn;
    // Finds the smallest listed size that is not below the stored one: 300 gives 512. A stored
    // size above 1024 finds no match and keeps index 2.
    int texture = 2;
    for (int i = 0; i < 3; ++i)
        if (kTextureSizes[i] >= o.m_iMaxTextureSize) {
            texture = i;
            break;
        }
    Choose(m_aiTexture, 3, texture);
    m_iBlendsOn = o.m_iTextureBlending != 0 ? 1 : 0;
    m_iBlendsOff = 1 - m_iBlendsOn;
    Choose(m_aiTree, 3, std::clamp(o.m_iTreeDetail, 0, 2));
    Choose(m_aiShader, 3, std::clamp(o.m_iShaderModel, 0, 2));
    m_iBloom = o.m_iBloom != 0 ? 1 : 0;
    // Applied is the value VUpdate last wrote to the record, Opened the one VOnCancel puts back.
    // Both start at the stored value, so VUpdate writes nothing until a slider differs from it.
    m_fBrightnessApplied = m_fBrightnessOpened = o.m_fBrightness;
    m_fContrastApplied = m_fContrastOpened = o.m_fContrast;

    OptionsLayout at(*this);
    auto heading = [&](int text, float fx, float fy, float fw = kHeadingW, int font = OptionsLayout::kHeadingFont) {
        return at.Heading(text, fx, fy, fw, kHeadingH, font);
    };
    auto slider = [&](Slider s, float fx, float fy, OptionsLayout::SliderShows shows) {
        at.Slider(&m_axSliders[s], fx, fy, kSliderW, kSliderH, shows);
    };

    heading(1001121, 0.0239f, 0.0145f, 0.11f);  // Quick Select
    const int presetTexts[3] = {1001122, 1001123, 1001124};
    for (int i = 0; i < 3; ++i)
        at.Button(GetUIString(static_cast<DWORD>(presetTexts[i])), &CallQuickSelect, this, kMinimum + i, 0.0239f,
                  0.0545f + 0.04f * static_cast<float>(i), 0.1f, kTickH);

    heading(1001145, 0.2939f, 0.0145f);  // Shader Model
    VZ_UI_RadioButtons* shader = at.Group();
    const int shaderTexts[3] = {1001096, 1001097, 1001098};
    for (int i = 0; i < 3; ++i)
        m_apxShaderTicks[i] = at.Tick(shaderTexts[i], &m_aiShader[i], 0.2939f, 0.0545f + 0.04f * static_cast<float>(i),
                                      kLevelW, kTickH, shader, i);
    // Tick 0 is never hidden. Level 1 hides tick 2, level 0 hides ticks 1 and 2, and a negative
    // level leaves all three shown.
    if (supportedShaderLevel >= 0) {
        m_apxShaderTicks[2]->SetVisible(supportedShaderLevel >= 2);
        m_apxShaderTicks[1]->SetVisible(supportedShaderLevel >= 1);
    }

    heading(368, 0.5739f, 0.0145f);  // Brightness
    slider(kBrightness, 0.5739f, 0.0545f, OptionsLayout::kTwoDecimals);
    heading(369, 0.5739f, 0.0945f);  // Contrast
    slider(kContrast, 0.5739f, 0.1345f, OptionsLayout::kTwoDecimals);

    heading(1001088, 0.0239f, 0.2145f);  // Shadows
    VZ_UI_RadioButtons* shadows = at.Group();
    const int shadowTexts[4] = {157, 355, 356, 357};
    const float shadowAt[4][2] = {{0.0239f, 0.2545f}, {0.1139f, 0.2545f}, {0.0239f, 0.2945f}, {0.1139f, 0.2945f}};
    for (int i = 0; i < 4; ++i)
        m_apxShadowTicks[i] =
            at.Tick(shadowTexts[i], &m_aiShadows[i], shadowAt[i][0], shadowAt[i][1], kTickW, kTickH, shadows, i);

    heading(1000011, 0.2939f, 0.2145f);  // Max. Texture Size
    VZ_UI_RadioButtons* textureGroup = at.Group();
    for (int i = 0; i < 3; ++i)
        at.Tick(355 + i, &m_aiTexture[i], 0.2939f, 0.2545f + 0.04f * static_cast<float>(i), kTickW, kTickH,
                textureGroup, i);

    heading(1001090, 0.5739f, 0.2145f);  // Tree LOD Distance
    slider(kTreeLod, 0.5739f, 0.2545f, OptionsLayout::kWholeNumber);
    heading(1001093, 0.5739f, 0.3079f);  // Tree Detail
    VZ_UI_RadioButtons* tree = at.Group();
    for (int i = 0; i < 3; ++i)
        at.Tick(355 + i, &m_aiTree[i], 0.5739f + 0.07f * static_cast<float>(i), 0.3479f, kTickW, kTickH, tree, i);

    heading(1001091, 0.0239f, 0.3479f);  // Reflections
    const int reflectionTexts[3] = {69, 1001100, 1000708};
    // These ticks are given no radio group, because each one stands for its own bit of the mask.
    for (int i = 0; i < 3; ++i)
        at.Tick(reflectionTexts[i], &m_aiReflections[i], 0.0239f, 0.3879f + 0.04f * static_cast<float>(i), kWideTickW,
                kTickH);
    heading(1001101, 0.0339f, 0.5212f, 0.21f, 0);  // Reflection Draw Distance
    slider(kReflectionDistance, 0.0339f, 0.5479f, OptionsLayout::kWholeNumber);

    heading(1000925, 0.2939f, 0.3879f);  // Terrain Detail
    slider(kTerrainDetail, 0.2939f, 0.4279f, OptionsLayout::kPercent);
    heading(1001089, 0.2939f, 0.4945f);  // Object Draw Distance
    slider(kObjectDistance, 0.2939f, 0.5345f, OptionsLayout::kWholeNumber);

    heading(312, 0.5739f, 0.4012f);  // Grass
    VZ_UI_RadioButtons* grass = at.Group();
    at.Tick(1000396, &m_iGrassOn, 0.6339f, 0.4412f, kTickW, kTickH, grass, 1);
    at.Tick(1000397, &m_iGrassOff, 0.5739f, 0.4412f, kTickW, kTickH, grass, 0);
    heading(1000068, 0.5839f, 0.4812f, 0.21f, 0);  // Draw Distance
    slider(kGrassDistance, 0.5839f, 0.5079f, OptionsLayout::kWholeNumber);

    heading(1000216, 0.2939f, 0.6012f);  // Enable Blending
    VZ_UI_RadioButtons* blends = at.Group();
    at.Tick(1000396, &m_iBlendsOn, 0.3739f, 0.6412f, kTickW, kTickH, blends, 1);
    at.Tick(1000397, &m_iBlendsOff, 0.2939f, 0.6412f, kTickW, kTickH, blends, 0);

    m_pxPostHeading = heading(371, 0.0239f, 0.6145f);  // Post Processing
    m_pxBloomTick = at.Tick(370, &m_iBloom, 0.0239f, 0.6545f, kWideTickW, kTickH);
    // Must come after the shadow ticks, the post-processing heading and the bloom tick are made,
    // since it uses them all. It brings the loaded options into line with the loaded shader level.
    ApplyShaderLimits();
}

// Static bridge for the preset buttons: data is the page they were made with, argument the preset
// id.
int VZ_UI_GraphicsOptionsDlg::CallQuickSelect(int, void* data, int argument)
{
    static_cast<VZ_UI_GraphicsOptionsDlg*>(data)->OnQuickSelect(argument);
    return 0;
}

bool VZ_UI_GraphicsOptionsDlg::IsShaderLevelShown(int level) const
{
    return m_apxShaderTicks[level]->IsVisible();
}
bool VZ_UI_GraphicsOptionsDlg::IsShadowTickShown(int shadows) const
{
    return m_apxShadowTicks[shadows]->IsVisible();
}
bool VZ_UI_GraphicsOptionsDlg::IsBloomShown() const
{
    return m_pxBloomTick->IsVisible();
}

// Hides what the chosen shader level does not offer and also resets it, so a hidden tick cannot
// stay set and be saved. Level 0 leaves only shadow tick 0 and no bloom, while level 1 turns
// shadow tick 3 into 2 and keeps lower choices. Raising the level again shows the ticks but does
// not bring back the earlier choices.
void VZ_UI_GraphicsOptionsDlg::ApplyShaderLimits()
{
    const bool level7 = m_aiShader[0] != 0, level8 = m_aiShader[1] != 0;
    m_apxShadowTicks[1]->SetVisible(!level7);
    m_apxShadowTicks[2]->SetVisible(!level7);
    m_pxPostHeading->SetVisible(!level7);
    m_pxBloomTick->SetVisible(!level7);
    m_apxShadowTicks[3]->SetVisible(!level7 && !level8);
    if (level7) {
        Choose(m_aiShadows, 4, 0);
        m_iBloom = 0;
    } else if (level8 && m_aiShadows[3] != 0) {
        Choose(m_aiShadows, 4, 2);
    }
}

// Changes only the page's own state, which reaches the record with OK. The shader level,
// brightness and contrast are left as they are.
void VZ_UI_GraphicsOptionsDlg::OnQuickSelect(int child)
{
    // Id 41 becomes row 1, and an id outside 40..42 falls to the nearest preset.
    const int level = std::clamp(child - kMinimum, 0, 2);
    struct PresetRow {
        int tree, blends, texture, shadows, grass, reflections, bloom;
        float distances[5];  // object, tree LOD, grass, terrain, reflection
    };
    // Tree, texture and shadows are group indices, and reflections is the bit mask, where 7 sets
    // all three ticks. The distances are in slider units, not 0..1.
    static constexpr PresetRow kPresets[3] = {
        {0, 0, 0, 0, 0, 0, 0, {300.0f, 100.0f, 20.0f, 0.0f, 100.0f}},
        {1, 1, 1, 2, 0, 1, 1, {1400.0f, 300.0f, 20.0f, 50.0f, 300.0f}},
        {2, 1, 2, 3, 1, 7, 1, {2500.0f, 500.0f, 90.0f, 100.0f, 500.0f}},
    };
    const PresetRow& p = kPresets[level];
    Choose(m_aiTree, 3, p.tree);
    m_iBlendsOn = p.blends;
    m_iBlendsOff = 1 - p.blends;
    Choose(m_aiTexture, 3, p.texture);
    Choose(m_aiShadows, 4, p.shadows);
    m_iGrassOn = p.grass;
    m_iGrassOff = 1 - p.grass;
    for (int i = 0; i < 3; ++i) m_aiReflections[i] = (p.reflections >> i) & 1;
    m_iBloom = p.bloom;
    // Relies on the five distance sliders coming first in the Slider enum, in the order of the
    // row's columns.
    for (int i = 0; i < 5; ++i) m_axSliders[i].value = p.distances[i];
    // A preset can ask for more than the shader level offers: the top row's shadows of 3 become 2
    // at level 1 and 0 at level 0.
    ApplyShaderLimits();
}

// The ticks are given no change callback here, so the limits are applied again on each update.
int VZ_UI_GraphicsOptionsDlg::VUpdate()
{
    ApplyShaderLimits();
    if (m_bCourseRunning) {
        VZ_GameOptions& o = GetGameOptions();
        if (m_axSliders[kBrightness].value != m_fBrightnessApplied) {
            o.m_fBrightness = m_fBrightnessApplied = m_axSliders[kBrightness].value;
        }
        if (m_axSliders[kContrast].value != m_fContrastApplied) {
            o.m_fContrast = m_fContrastApplied = m_axSliders[kContrast].value;
        }
    }
    return VZ_UI_Dialog::VUpdate();
}

void VZ_UI_GraphicsOptionsDlg::VOnCancel()
{
    // Without a running course nothing was written to the record before OK, so there is nothing to
    // put back.
    if (m_bCourseRunning) {
        VZ_GameOptions& o = GetGameOptions();
        o.m_fBrightness = m_fBrightnessOpened;
        o.m_fContrast = m_fContrastOpened;
    }
    VZ_UI_DlgOkCancel::VOnCancel();
}

int VZ_UI_GraphicsOptionsDlg::VOnOk()
{
    VZ_GameOptions& o = GetGameOptions();
    o.m_iShadows = Chosen(m_aiShadows, 4);
    // Bits above the three ticks are kept from the record: a stored 13 with ticks 0 and 1 set
    // gives 8 | 3 = 11.
    int reflections = o.m_iReflections & ~7;
    for (int i = 0; i < 3; ++i)
        if (m_aiReflections[i] != 0) reflections |= 1 << i;
    o.m_iReflections = reflections;
    o.m_iGrass = m_iGrassOn != 0 ? 1 : 0;
    o.m_iTextureBlending = m_iBlendsOn != 0 ? 1 : 0;
    o.m_fGrassDrawDistance = ToOption(m_axSliders[kGrassDistance]);
    o.m_fTerrainDetail = ToOption(m_axSliders[kTerrainDetail]);
    o.m_fTreeLod = ToOption(m_axSliders[kTreeLod]);
    o.m_fObjectDrawDistance = ToOption(m_axSliders[kObjectDistance]);
    o.m_fReflectionDrawDistance = ToOption(m_axSliders[kReflectionDistance]);
    // A stored size that is not in the table is replaced by the one shown: 300 opens as 512 and is
    // saved as 512.
    o.m_iMaxTextureSize = kTextureSizes[Chosen(m_aiTexture, 3)];
    o.m_iTreeDetail = Chosen(m_aiTree, 3);
    o.m_iShaderModel = Chosen(m_aiShader, 3);
    o.m_iBloom = m_iBloom;
    // Stored without ToOption, matching the way the constructor loaded them.
    o.m_fBrightness = m_axSliders[kBrightness].value;
    o.m_fContrast = m_axSliders[kContrast].value;
    return VZ_UI_DlgOkCancel::VOnOk();
}

}  // namespace VZR
