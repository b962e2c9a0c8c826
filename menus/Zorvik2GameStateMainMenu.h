// Zorvik2GameStateMainMenu: the front-end state of the main menu. Entering builds the menu
// dialog (VZ_NewMainMenuDlg) and puts it on the UI manager, marks the application's status
// "in the menus" and sets the presence state to 3; the dialog does the rest through the UI
// manager. Leaving deletes the dialog, so every return builds it afresh. Under a pushed screen
// (the player list) the dialog leaves the UI manager and comes back on resume. Fades 0.1 s.
//
// One program-wide object (g_xMainMenuState), registered on the front-end machine as
// VZ_FrontEndState::MainMenu. Thread: the main thread.
#pragma once

#include "foundation/BaseGameState.h"

namespace VZR {

class VZ_NewMainMenuDlg;

class Zorvik2GameStateMainMenu : public BaseGameState {
public:
    static constexpr float kFadeSeconds = 0.1f;

    void VEnter() override;
    void VUpdate(float) override {}
    void VRender() override {}
    void VSuspend() override;
    void VResume() override;
    void VExit() override;
    float VGetFadeInTime() override { return kFadeSeconds; }
    float VGetFadeOutTime() override { return kFadeSeconds; }

    // The dialog while entered, else null.
    VZ_NewMainMenuDlg* GetDialog() const { return m_pxDialog; }

private:
    VZ_NewMainMenuDlg* m_pxDialog = nullptr;  // owned; on the UI manager while entered
};

extern Zorvik2GameStateMainMenu g_xMainMenuState;

}  // namespace VZR
