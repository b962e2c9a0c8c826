// Zorvik2GameStateDeveloperSplashScreen: the start-up splash, the first state of the front-end
// machine. It shows "Splash1.PNG" while the application finishes its start-up; the application
// updates it once by hand after the fonts exist, which puts the "Loading" caption on the
// picture (and, in a build marked for reviewers, a line saying so under it). The captions are
// made at most once per entry however often the state is updated, and belong to the splash
// item (they go with it when the state is left).
//
// One program-wide object, g_xDeveloperSplashState. Thread: the main thread.
#pragma once

#include "frontend/Zorvik2GameStateSplashScreen.h"

namespace VZR {

class VZ_UI_StaticText;

class Zorvik2GameStateDeveloperSplashScreen : public Zorvik2GameStateSplashScreen {
public:
    static constexpr const WCHAR* kPictureName = u"Splash1.PNG";
    static constexpr int kLoadingTextId = 277;  // "Loading"
    static constexpr DWORD kCaptionColour = 0xffffffffu;
    static constexpr uint32_t kCaptionStyle = 0x21;  // centred across and down
    static constexpr int kCaptionFont = 2;
    static constexpr int kReviewFont = 0;

    void VEnter() override;
    // Makes the captions once the font table exists.
    void VUpdate(float elapsedSeconds) override;
    void VExit() override;

    // The "Loading" caption while entered, once made (owned by the splash item).
    VZ_UI_StaticText* GetCaption() const { return m_pxCaption; }

private:
    VZ_UI_StaticText* m_pxCaption = nullptr;
};

extern Zorvik2GameStateDeveloperSplashScreen g_xDeveloperSplashState;

}  // namespace VZR
