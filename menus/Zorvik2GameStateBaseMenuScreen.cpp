/*
 * Runs a wizard as a chain of pages, one alive at a time. VUpdate turns the result left on the
 * current page into one of the derived wizard's calls, and those calls usually use ShowScreen to
 * swap pages or ReturnToMainMenu to leave. Suspending only takes the page off the UI manager;
 * exiting deletes it.
 */
#include "menus/Zorvik2GameStateBaseMenuScreen.h"

#include "frontend/Zorvik2GameStateMachine.h"
#include "menus/VZ_BaseMenuScreen.h"
#include "menus/VZ_NewMainMenuDlg.h"
#include "ui/core/VZ_UI_Manager.h"

namespace VZR {

Zorvik2GameStateMachine* Zorvik2GameStateBaseMenuScreen::GetFrontEnd() const
{
    // Gives null when the state has no machine or one of another type, so callers must check.
    return dynamic_cast<Zorvik2GameStateMachine*>(m_pMachine);
}

IVZ_FrontEndHost* Zorvik2GameStateBaseMenuScreen::GetHost() const
{
    const Zorvik2GameStateMachine* machine = GetFrontEnd();
    return machine != nullptr ? machine->GetHost() : nullptr;
}

void Zorvik2GameStateBaseMenuScreen::VEnter()
{
    m_pxScreen = VCreateFirstScreen();
    if (m_pxScreen != nullptr) GetUIManager().AddItem(m_pxScreen);
}

void Zorvik2GameStateBaseMenuScreen::VUpdate(float)
{
    VZ_BaseMenuScreen* screen = m_pxScreen;
    if (screen == nullptr || m_bActing) return;
    // Clears the flag on every way out of VUpdate, exceptions included; a flag left set would make
    // the wizard ignore all later results.
    struct Acting {
        bool& flag;
        explicit Acting(bool& f) : flag(f) { flag = true; }
        ~Acting() { flag = false; }
    } acting(m_bActing);
    // Read before the call, because the wizard may delete this page through ShowScreen; nothing
    // after the call may touch screen.
    const int page = screen->m_iPageNumber;
    switch (screen->m_iResult) {
    case VZ_BaseMenuScreen::kBack:
        VPreviousScreen(page);
        break;
    case VZ_BaseMenuScreen::kNext:
        if (screen->VValidate() != 0) VNextScreen(page);
        else screen->m_iResult = VZ_BaseMenuScreen::kNone;
        break;
    case VZ_BaseMenuScreen::kQuit:
        VQuitMenu(page);
        break;
    default:
        break;
    }
}

void Zorvik2GameStateBaseMenuScreen::VSuspend()
{
    if (m_pxScreen != nullptr) GetUIManager().Remove(m_pxScreen);
}

void Zorvik2GameStateBaseMenuScreen::VResume()
{
    if (m_pxScreen != nullptr) GetUIManager().AddItem(m_pxScreen);
}

void Zorvik2GameStateBaseMenuScreen::VExit()
{
    ShowScreen(nullptr);
}

void Zorvik2GameStateBaseMenuScreen::ShowScreen(const std::function<VZ_BaseMenuScreen*()>& make)
{
    if (m_pxScreen != nullptr) {
        // Removed before it is deleted, so the UI manager does not keep a pointer to a dead page.
        GetUIManager().Remove(m_pxScreen);
        delete m_pxScreen;
        m_pxScreen = nullptr;
    }
    m_pxScreen = make ? make() : nullptr;
    if (m_pxScreen != nullptr) GetUIManager().AddItem(m_pxScreen);
}

void Zorvik2GameStateBaseMenuScreen::ReturnToMainMenu(int mainMenuPage)
{
    Zorvik2GameStateMachine* machine = GetFrontEnd();
    if (machine == nullptr) return;
    VZ_NewMainMenuDlg::s_eMainMenuStartPage = static_cast<VZ_MainMenuPage>(mainMenuPage);
    // The switch is only made pending, so this state and its page are still alive when the call
    // returns.
    machine->SetPendingState(machine->GetState(VZ_FrontEndState::MainMenu));
}

}  // namespace VZR
