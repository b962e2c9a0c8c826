/*
 * Runs the main menu as a front-end state by pairing the menu dialog's life with that of the
 * state. Entering and exiting create and destroy the dialog, while suspending and resuming only
 * take it off the UI manager and put the same object back. The status badge is switched in all
 * four steps, so it follows the dialog's visibility.
 */
#include "menus/Zorvik2GameStateMainMenu.h"

#include "foundation/VZ_GlobalNetwork.h"
#include "frontend/IVZ_FrontEndHost.h"
#include "frontend/Zorvik2GameStateMachine.h"
#include "menus/VZ_NewMainMenuDlg.h"
#include "ui/core/VZ_UI_Manager.h"

namespace VZR {

Zorvik2GameStateMainMenu g_xMainMenuState;

namespace {

// The main-menu badge shows while the main menu is up, not on every screen after it.
void ShowMenuBadge(BaseGameStateMachine* pMachine, bool on)
{
    auto* machine = dynamic_cast<Zorvik2GameStateMachine*>(pMachine);
    // Without a host, or under another kind of machine, the badge is skipped.
    if (IVZ_FrontEndHost* host = machine != nullptr ? machine->GetHost() : nullptr)
        host->VSetStatusFlags(VZ_NewMainMenuDlg::kMenuStatusFlag, on);
}

}  // namespace

void Zorvik2GameStateMainMenu::VEnter()
{
    auto* machine = dynamic_cast<Zorvik2GameStateMachine*>(m_pMachine);
    IVZ_FrontEndHost* host = machine != nullptr ? machine->GetHost() : nullptr;
    // The old pointer isn't looked at, so VExit must come between two entries.
    m_pxDialog = new VZ_NewMainMenuDlg(host, machine);
    GetUIManager().AddItem(m_pxDialog);
    ShowMenuBadge(m_pMachine, true);
    if (VZ_GlobalNetwork* network = TGlobal<VZ_GlobalNetwork>::Get())
        network->SetPresenceState(VZ_GlobalNetwork::kPresenceInMenus);
}

void Zorvik2GameStateMainMenu::VSuspend()
{
    ShowMenuBadge(m_pMachine, false);
    if (m_pxDialog != nullptr) GetUIManager().Remove(m_pxDialog);
}

void Zorvik2GameStateMainMenu::VResume()
{
    ShowMenuBadge(m_pMachine, true);
    if (m_pxDialog != nullptr) GetUIManager().AddItem(m_pxDialog);
}

void Zorvik2GameStateMainMenu::VExit()
{
    ShowMenuBadge(m_pMachine, false);
    if (m_pxDialog == nullptr) return;
    // Removal comes before the delete so the manager isn't left holding a freed dialog.
    GetUIManager().Remove(m_pxDialog);
    delete m_pxDialog;
    m_pxDialog = nullptr;
}

}  // namespace VZR
