/*
 * Moves the host, join and online-lobby menus from page to page. Each menu answers a page's Next
 * or Back by switching on that page's own number, then shows another page or gives the front-end
 * machine a new pending state. The wizards borrow one context, whose play state supplies the data
 * their pages edit and makes and destroys the game client and server, so SetContext has to come
 * before entry. Backing out of the connect or lobby page, or quitting, first stops what was
 * started. The online lobby only picks a wizard, and tells the join wizard through m_bServerChosen
 * that the server is known.
 */
#include "menus/network/Zorvik2GameStateNetworkWizards.h"

#include "foundation/TGlobal.h"
#include "foundation/VZ_GlobalNetwork.h"
#include "gameplay/IVZ_RoundWorld.h"
#include "gameplay/modes/Zorvik2GameStateNetworkPlay.h"
#include "menus/network/VZ_NetworkLobbyPages.h"
#include "menus/network/VZ_UI_Lobby.h"
#include "menus/setup/VZ_SetupPages.h"

namespace VZR {

namespace {
constexpr int kMainMenuPlayPage = static_cast<int>(VZ_MainMenuPage::Play);
constexpr int kMainMenuCommunicatePage = static_cast<int>(VZ_MainMenuPage::Communicate);
}  // namespace

void Zorvik2GameStateNetworkWizard::SetContext(VZ_NetworkPlayContext* context)
{
    m_pxContext = context;
    // The wizard's data is the play state's own object, not a copy, so what the pages set is
    // already in place when play starts.
    SetData(context != nullptr && context->pxPlay != nullptr ? &context->pxPlay->GetData() : nullptr);
}

void Zorvik2GameStateNetworkWizard::VEnter()
{
    if (VZ_GlobalNetwork* network = TGlobal<VZ_GlobalNetwork>::Get())
        network->SetPresenceState(VZ_GlobalNetwork::kPresenceNetworkPlay);
    if (m_pxContext != nullptr && m_pxContext->fnBeforeEnter) m_pxContext->fnBeforeEnter();
    Zorvik2GameStateSetupWizard::VEnter();
}

void Zorvik2GameStateNetworkWizard::VQuitMenu(int)
{
    StopClientAndServer();
    ReturnToMainMenu(kMainMenuPlayPage);
}

void Zorvik2GameStateNetworkWizard::StopClient()
{
    if (m_pxContext != nullptr && m_pxContext->pxPlay != nullptr) m_pxContext->pxPlay->DestroyClient();
}

// The client goes first, so it does not outlive a local server it is joined to.
void Zorvik2GameStateNetworkWizard::StopClientAndServer()
{
    StopClient();
    if (m_pxContext != nullptr && m_pxContext->pxPlay != nullptr) m_pxContext->pxPlay->DestroyServer();
}

// Client and server are left running, because the play state made pending here is the one that
// holds them.
void Zorvik2GameStateNetworkWizard::StartNetworkPlay()
{
    Zorvik2GameStateMachine* machine = GetFrontEnd();
    if (machine == nullptr || m_pxContext == nullptr || m_pxContext->pxPlay == nullptr) return;
    machine->SetPendingState(m_pxContext->pxPlay);
    if (IVZ_FrontEndHost* host = GetHost()) host->VPlayLoadingMusic();
}

// --- Host ---

VZ_BaseMenuScreen* Zorvik2GameStateHostGameMenu::VCreateFirstScreen()
{
    return new VZ_UI_NetworkPlayCourseSelect(Folders(), GetData());
}

void Zorvik2GameStateHostGameMenu::VNextScreen(int pageNumber)
{
    switch (pageNumber) {
    case 0:
        Show<VZ_UI_NetworkPlayPlayerSelect>();
        break;
    case 2:
        // Page 3 is optional: with game options hidden, Next on 2 goes straight to 4. Back on 4
        // makes the same test, so both directions skip it alike.
        if (GameOptionsShown()) Show<VZ_UI_NetworkPlayGameOptions>();
        else Show<VZ_UI_NetworkPlayPlayConditions>();
        break;
    case 3:
        Show<VZ_UI_NetworkPlayPlayConditions>();
        break;
    case 4:
        ShowNet<VZ_UI_NetworkPlayServerOptions>();
        break;
    case 5:
        // The options page commits its choices as it goes; the server is made from them.
        ShowScreen([this]() -> VZ_BaseMenuScreen* {
            if (m_pxContext->pxPlay != nullptr) {
                m_pxContext->pxPlay->CreateServer();
                // The host joins its own server through the same connect page as a joining player,
                // so the address must be set before that page is built.
                m_pxContext->pxPlay->SetLocalServerAddress();
            }
            return new VZ_UI_NetworkPlayConnectToServer(Folders(), *m_pxContext);
        });
        break;
    case 6:
        ShowNet<VZ_UI_NetworkPlayLobby>();
        break;
    case 7:
        StartNetworkPlay();
        break;
    default:
        break;
    }
}

void Zorvik2GameStateHostGameMenu::VPreviousScreen(int pageNumber)
{
    switch (pageNumber) {
    case 0:
        ReturnToMainMenu(kMainMenuPlayPage);
        break;
    case 2:
        Show<VZ_UI_NetworkPlayCourseSelect>();
        break;
    case 3:
        Show<VZ_UI_NetworkPlayPlayerSelect>();
        break;
    case 4:
        if (GameOptionsShown()) Show<VZ_UI_NetworkPlayGameOptions>();
        else Show<VZ_UI_NetworkPlayPlayerSelect>();
        break;
    case 5:
        Show<VZ_UI_NetworkPlayPlayConditions>();
        break;
    case 6:
    case 7:
        // Next on page 5 creates a server each time, so the one running has to go before the
        // options can be changed.
        StopClientAndServer();
        ShowNet<VZ_UI_NetworkPlayServerOptions>();
        break;
    default:
        break;
    }
}

// --- Join ---

VZ_BaseMenuScreen* Zorvik2GameStateJoinGameMenu::VCreateFirstScreen()
{
    auto* page = new VZ_UI_NetworkPlayPlayerSelect(Folders(), GetData());
    OfferPlayerEditor(page);
    return page;
}

void Zorvik2GameStateJoinGameMenu::VNextScreen(int pageNumber)
{
    switch (pageNumber) {
    case 2:
        // A server chosen in the online lobby skips page 8 here; Back from 6 or 7 tests the same
        // flag and returns to the players.
        if (m_bServerChosen) ShowNet<VZ_UI_NetworkPlayConnectToServer>();
        else ShowNet<VZ_UI_NetworkPlayServerSelect>();
        break;
    case 8:
        ShowNet<VZ_UI_NetworkPlayConnectToServer>();
        break;
    case 6:
        ShowNet<VZ_UI_NetworkPlayLobby>();
        break;
    case 7:
        StartNetworkPlay();
        break;
    default:
        break;
    }
}

void Zorvik2GameStateJoinGameMenu::VPreviousScreen(int pageNumber)
{
    switch (pageNumber) {
    case 2:
        ReturnToMainMenu(kMainMenuPlayPage);
        break;
    case 8:
        Show<VZ_UI_NetworkPlayPlayerSelect>();
        break;
    case 6:
    case 7:
        StopClient();
        if (m_bServerChosen) Show<VZ_UI_NetworkPlayPlayerSelect>();
        else ShowNet<VZ_UI_NetworkPlayServerSelect>();
        break;
    default:
        break;
    }
}

void Zorvik2GameStateJoinGameMenu::VExit()
{
    Zorvik2GameStateNetworkWizard::VExit();
    // Cleared on leaving, not on entering: the online lobby sets the flag before this wizard is
    // entered, and a reset on entry would lose the choice.
    m_bServerChosen = 0;
}

// --- Online lobby ---

VZ_BaseMenuScreen* Zorvik2GameStateLobbyMenu::VCreateFirstScreen()
{
    IVZ_FrontEndHost* host = GetHost();
    const VZ_MenuScreenFolders folders = host != nullptr
                                             ? VZ_MenuScreenFolders{host->VGetInterfaceFolder(), host->VGetDataRoot()}
                                             : VZ_MenuScreenFolders{};
    return new VZ_UI_Lobby(folders, *m_pxContext);
}

void Zorvik2GameStateLobbyMenu::VPreviousScreen(int pageNumber)
{
    Zorvik2GameStateMachine* machine = GetFrontEnd();
    if (pageNumber != 0 || machine == nullptr || m_pxJoinMenu == nullptr) return;
    // Back is the lobby's "Join Game". The flag is set only once the join wizard is known to be
    // reachable.
    m_pxJoinMenu->m_bServerChosen = 1;
    machine->SetPendingState(m_pxJoinMenu);
}

void Zorvik2GameStateLobbyMenu::VNextScreen(int pageNumber)
{
    Zorvik2GameStateMachine* machine = GetFrontEnd();
    if (pageNumber == 0 && machine != nullptr && m_pxHostMenu != nullptr) machine->SetPendingState(m_pxHostMenu);
}

void Zorvik2GameStateLobbyMenu::VQuitMenu(int)
{
    ReturnToMainMenu(kMainMenuCommunicatePage);
}

}  // namespace VZR
