// Zorvik2GameStateBaseMenuScreen: the base of every set-up wizard state. The state shows one
// page (a VZ_BaseMenuScreen) at a time as a top-level item of the UI manager and, every frame,
// reads the result the page's buttons left (the page protocol):
//   back (1)  -> VPreviousScreen(page number)
//   next (2)  -> the page's VValidate; on non-zero VNextScreen(page number), on 0 the result is
//                cleared and the page stays (it has said why)
//   quit (3)  -> VQuitMenu(page number)
// Back and quit are not cleared here: the wizard normally replaces the page or the state; a
// page number the wizard does not handle leaves the result standing and the same harmless call
// is repeated each frame. While a call runs (a send's progress box, a question) its modal frames
// update the state again with the result still standing: those updates do nothing.
//
// Entering starts at VCreateFirstScreen; leaving deletes the page, so a state object (one per
// wizard, program-wide) can be entered again. Suspended under a pushed state the page leaves
// the UI manager and comes back on resume. Fades 0.1 s.
//
// Thread: the main thread.
#pragma once

#include <functional>

#include "foundation/BaseGameState.h"

namespace VZR {

class IVZ_FrontEndHost;
class VZ_BaseMenuScreen;
class Zorvik2GameStateMachine;

class Zorvik2GameStateBaseMenuScreen : public BaseGameState {
public:
    static constexpr float kFadeSeconds = 0.1f;

    void VEnter() override;
    void VUpdate(float elapsedSeconds) override;
    void VRender() override {}
    void VSuspend() override;
    void VResume() override;
    void VExit() override;
    float VGetFadeInTime() override { return kFadeSeconds; }
    float VGetFadeOutTime() override { return kFadeSeconds; }

    virtual void VPreviousScreen(int pageNumber) = 0;
    virtual void VNextScreen(int pageNumber) = 0;
    virtual void VQuitMenu(int pageNumber) = 0;
    // The wizard's first page, not yet on the UI manager; null when it could not be made.
    virtual VZ_BaseMenuScreen* VCreateFirstScreen() = 0;

    VZ_BaseMenuScreen* GetScreen() const { return m_pxScreen; }

protected:
    // The page replacement every step uses: the old page off the UI manager and deleted (its
    // destructor commits its values), then the new one made (it reads those values), stored
    // and put up. A maker that gives null leaves no page.
    void ShowScreen(const std::function<VZ_BaseMenuScreen*()>& make);
    // Back to the main menu opening at that item page (VZ_MainMenuPage).
    void ReturnToMainMenu(int mainMenuPage);
    Zorvik2GameStateMachine* GetFrontEnd() const;
    IVZ_FrontEndHost* GetHost() const;

    VZ_BaseMenuScreen* m_pxScreen = nullptr;  // owned; on the UI manager while entered
    bool m_bActing = false;                   // a page's call is running
};

}  // namespace VZR
