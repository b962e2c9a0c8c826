// VZ_UI_GraphicsOptionsDlg: the options page of rendering quality: shadows, texture size,
// shader level, reflections, draw distances, grass, blending, tree detail, bloom, brightness
// and contrast, with three quick-select presets. OK writes the options record (whoever opened
// the options applies it); only brightness and contrast act at once, while a course runs, and
// Cancel puts them back.
//
// Levels the device cannot run are not offered: "DirectX 9" needs shader 3.0, "DirectX 8"
// shader 2.0; DirectX 7 has no shadows and no bloom, DirectX 8 no high shadows.
//
// Main thread only.
#pragma once

#include "menus/options/VZ_TabbedDlg.h"
#include "ui/widgets/VZ_UI_SliderBar.h"

namespace VZR {

class VZ_UI_Item;

class VZ_UI_GraphicsOptionsDlg : public VZ_UI_OptionsPage {
public:
    static constexpr int kTitleText = 1000057;  // "Graphics Options"
    enum Preset { kMinimum = 40, kBalanced = 41, kMaximum = 42 };
    enum Slider {
        kObjectDistance,
        kTreeLod,
        kGrassDistance,
        kTerrainDetail,
        kReflectionDistance,
        kBrightness,
        kContrast,
        kSliderCount
    };

    // supportedShaderLevel: 2 shader 3.0, 1 shader 2.0, 0 neither; -1 when the device's
    // capabilities cannot be read (every level offered). courseRunning: brightness and
    // contrast follow their sliders live.
    VZ_UI_GraphicsOptionsDlg(int supportedShaderLevel, bool courseRunning);

    int VUpdate() override;
    int VOnOk() override;
    void VOnCancel() override;

    void OnQuickSelect(int child);
    void ApplyShaderLimits();

    // The page's state, as its ticks and sliders hold it.
    int* ShaderTicks() { return m_aiShader; }
    int* ShadowTicks() { return m_aiShadows; }
    int* TextureTicks() { return m_aiTexture; }
    int* ReflectionTicks() { return m_aiReflections; }
    int& Bloom() { return m_iBloom; }
    int& GrassOn() { return m_iGrassOn; }
    int& BlendsOn() { return m_iBlendsOn; }
    int* TreeTicks() { return m_aiTree; }
    VZ_UI_SliderValue& GetSlider(Slider s) { return m_axSliders[s]; }
    bool IsShaderLevelShown(int level) const;
    bool IsShadowTickShown(int shadows) const;
    bool IsBloomShown() const;

private:
    static int CallQuickSelect(int code, void* data, int argument);

    int m_aiShader[3] = {};
    int m_aiTree[3] = {};
    int m_iBlendsOn = 0, m_iBlendsOff = 0;
    int m_aiTexture[3] = {};
    int m_aiShadows[4] = {};
    int m_iGrassOn = 0, m_iGrassOff = 0;
    int m_aiReflections[3] = {};
    int m_iBloom = 0;
    VZ_UI_SliderValue m_axSliders[kSliderCount];
    float m_fBrightnessApplied = 1.0f, m_fContrastApplied = 1.0f;
    float m_fBrightnessOpened = 1.0f, m_fContrastOpened = 1.0f;

    bool m_bCourseRunning;
    VZ_UI_Item* m_apxShaderTicks[3] = {};
    VZ_UI_Item* m_apxShadowTicks[4] = {};
    VZ_UI_Item* m_pxPostHeading = nullptr;
    VZ_UI_Item* m_pxBloomTick = nullptr;
};

}  // namespace VZR
