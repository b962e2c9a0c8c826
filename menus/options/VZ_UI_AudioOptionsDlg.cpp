/*
 * Edits the volumes, crowd sounds and 3D sound through local copies taken from the game options
 * when the page is built. Each VUpdate lets the base dialog move the sliders first, then starts or
 * stops the looping test sound, then passes on a volume that has changed. The two ticks stay local
 * until VOnOk writes them.
 */
#include "menus/options/VZ_UI_AudioOptionsDlg.h"

#include "foundation/IVZ_GameOptionsTarget.h"
#include "foundation/VZ_GameOptions.h"
#include "foundation/VZ_SoundEffectTable.h"
#include "foundation/VZ_SoundManager.h"
#include "foundation/VZ_SoundWrapper.h"
#include "menus/options/VZ_OptionsLayout.h"
#include "platform/sound/VZDSoundRecords.h"
#include "ui/widgets/VZ_UI_TickItem.h"

namespace VZR {

VZ_UI_AudioOptionsDlg::VZ_UI_AudioOptionsDlg(IVZ_GameOptionsTarget* target)
    : VZ_UI_OptionsPage(0.0f, 0.0f, 0.5f * UI::ScreenWidth(), 0.517578f * UI::ScreenHeight(), GetUIString(kTitleText),
                        63),
      m_pxTarget(target)
{
    const VZ_GameOptions& options = GetGameOptions();
    // The options hold volumes as fractions and the sliders as percentages, so 0.75 becomes 75.
    // The applied copies start equal to the sliders, so the first VUpdate sends nothing.
    m_xSound.value = m_fSoundApplied = options.m_fSoundVolume * 100.0f;
    m_xMusic.value = m_fMusicApplied = options.m_fMusicVolume * 100.0f;
    m_iCrowdSounds = options.m_iCrowdSounds != 0 ? 1 : 0;
    m_i3DSound = options.m_i3DSound != 0 ? 1 : 0;

    OptionsLayout at(*this);
    at.Heading(1000094, 0.015625f, 0.041667f, 0.1875f);
    // This slider is kept because VUpdate reads its state to drive the test loop; the music slider
    // has no such use.
    m_pxSoundSlider = at.Slider(&m_xSound, 0.035156f, 0.083333f, 0.429688f, 0.022135f, OptionsLayout::kPercent);
    at.Heading(1000095, 0.015625f, 0.135417f, 0.1875f);
    at.Slider(&m_xMusic, 0.035156f, 0.177083f, 0.429688f, 0.022135f, OptionsLayout::kPercent);
    at.Heading(1000096, 0.015625f, 0.229167f, 0.1875f);
    at.Tick(205, &m_iCrowdSounds, 0.039063f, 0.270833f, 0.132813f, 0.020833f);
    at.Heading(1000097, 0.015625f, 0.322917f, 0.1875f);
    at.Tick(205, &m_i3DSound, 0.039063f, 0.364583f, 0.132813f, 0.020833f);
    m_pxTestSound = VZ_SoundEffectTable::GetSound(kTestSoundRow);
}

VZ_UI_AudioOptionsDlg::~VZ_UI_AudioOptionsDlg()
{
    // The buffer plays looping, so it would not end by itself when the page goes.
    StopTestSound();
}

void VZ_UI_AudioOptionsDlg::StopTestSound()
{
    // VUpdate calls this on every frame the slider is idle, so having no buffer is the usual case.
    if (m_pxTestBuffer == nullptr) return;
    m_pxTestBuffer->Stop();
    m_pxTestBuffer = nullptr;
}

int VZ_UI_AudioOptionsDlg::VUpdate()
{
    // The loop and the levels follow the slider even in a frame the dialog takes no input, so
    // the loop stops as soon as the slider is let go.
    const int result = VZ_UI_Dialog::VUpdate();
    const bool worked = (m_pxSoundSlider->sliderState & (VZ_UI_SliderBar::kDragging | VZ_UI_SliderBar::kStepped)) != 0;
    VZ_SoundManager* sounds = VZ_SoundManager::Get();
    if (worked && m_pxTestSound != nullptr) {
        if (m_pxTestBuffer != nullptr) {
            DWORD status = 0;
            // A buffer that has stopped or cannot report its status is dropped here, so the next
            // block starts a fresh one in the same frame.
            if (FAILED(m_pxTestBuffer->GetStatus(&status)) || (status & DSBSTATUS_PLAYING) == 0) StopTestSound();
        }
        if (m_pxTestBuffer == nullptr) {
            const VZ_Vector3 origin{0.0f, 0.0f, 0.0f};
            if ((m_pxTestSound->GetFlags() & DSBCAPS_CTRL3D) != 0 && sounds != nullptr) {
                // The listener is moved to the same origin that Play3D is given, so its earlier
                // position has no effect on the test.
                sounds->SetListener(origin, VZ_Vector3{0.0f, 0.0f, 1.0f}, VZ_Vector3{0.0f, 1.0f, 0.0f});
                m_pxTestBuffer = m_pxTestSound->Play3D(origin, origin, 1.0f, 10.0f, 0, DSBPLAY_LOOPING, 0);
            } else {
                m_pxTestBuffer = m_pxTestSound->Play(0, DSBPLAY_LOOPING, 0, 0, 0);
            }
        }
        if (m_pxTestBuffer != nullptr && sounds != nullptr) sounds->SetBufferLevel(m_pxTestBuffer, 1.0f);
    } else if (!worked) {
        StopTestSound();
    }
    // Comparing floats exactly is enough, as the applied value is a plain copy of the slider's.
    // Moving from 50 to 51 sends 0.51 once, then nothing until the next change.
    if (m_xSound.value != m_fSoundApplied) {
        SetSoundVolumeOption(m_xSound.value / 100.0f, m_pxTarget);
        m_fSoundApplied = m_xSound.value;
    }
    if (m_xMusic.value != m_fMusicApplied) {
        SetMusicVolumeOption(m_xMusic.value / 100.0f, m_pxTarget);
        m_fMusicApplied = m_xMusic.value;
    }
    return result;
}

int VZ_UI_AudioOptionsDlg::VOnOk()
{
    VZ_GameOptions& options = GetGameOptions();
    options.m_iCrowdSounds = m_iCrowdSounds;
    options.m_i3DSound = m_i3DSound;
    // Both volumes are sent again without comparing, which also covers a value changed since the
    // last VUpdate.
    SetSoundVolumeOption(m_xSound.value / 100.0f, m_pxTarget);
    SetMusicVolumeOption(m_xMusic.value / 100.0f, m_pxTarget);
    return VZ_UI_DlgOkCancel::VOnOk();
}

}  // namespace VZR
