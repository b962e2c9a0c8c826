// VZ_UI_AudioOptionsDlg: the options page of the sound and music volumes, crowd sounds and 3D
// sound. The volumes act at once while their sliders move (and stay as last set, whichever
// way the page closes); a brook loop plays while the sound slider is worked, so the player
// hears the level. Crowd sounds and 3D sound are written on OK.
//
// Main thread only.
#pragma once

#include "menus/options/VZ_TabbedDlg.h"
#include "platform/sound/IDirectSoundBuffer8.h"
#include "ui/widgets/VZ_UI_SliderBar.h"

namespace VZR {

class IVZ_GameOptionsTarget;
class VZ_SoundWrapper;

class VZ_UI_AudioOptionsDlg : public VZ_UI_OptionsPage {
public:
    static constexpr int kTitleText = 1000104;  // "Audio Options"
    static constexpr int kTestSoundRow = 55;    // the brook loop

    explicit VZ_UI_AudioOptionsDlg(IVZ_GameOptionsTarget* target);
    ~VZ_UI_AudioOptionsDlg() override;

    int VUpdate() override;
    int VOnOk() override;

    VZ_UI_SliderBar* GetSoundSlider() const { return m_pxSoundSlider; }
    VZ_UI_SliderValue& GetSoundValue() { return m_xSound; }
    VZ_UI_SliderValue& GetMusicValue() { return m_xMusic; }
    int& CrowdSounds() { return m_iCrowdSounds; }
    int& Sound3D() { return m_i3DSound; }
    IDirectSoundBuffer8* GetTestBuffer() const { return m_pxTestBuffer; }

private:
    void StopTestSound();

    VZ_UI_SliderBar* m_pxSoundSlider = nullptr;  // a child
    VZ_UI_SliderValue m_xSound{0.0f, 100.0f, 0.0f, 1.0f, 10.0f};
    VZ_UI_SliderValue m_xMusic{0.0f, 100.0f, 0.0f, 1.0f, 10.0f};
    int m_iCrowdSounds = 0;
    int m_i3DSound = 0;
    float m_fSoundApplied = 0.0f, m_fMusicApplied = 0.0f;
    VZ_SoundWrapper* m_pxTestSound = nullptr;       // of the effect table, not owned
    IDirectSoundBuffer8* m_pxTestBuffer = nullptr;  // playing while the slider is worked
    IVZ_GameOptionsTarget* m_pxTarget;
};

}  // namespace VZR
