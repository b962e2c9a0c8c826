/*
 * Holds the main menu's row tables and hands them out by page. Each row pairs a label and a
 * command with an optional visibility callback, which asks the dialog passed as the user value
 * whether the row applies. The tables have static storage, so list rows can keep pointers into
 * them for the whole run.
 */
#include "menus/VZ_MainMenuPages.h"

#include "frontend/Zorvik2GameStateMachine.h"
#include "menus/VZ_NewMainMenuDlg.h"

namespace VZR {

namespace {

using Dlg = VZ_NewMainMenuDlg;

// Each role makes its own plain function, because the visible field holds a bare function pointer
// that cannot carry the role itself. The user value must have started as a VZ_NewMainMenuDlg
// pointer, since the cast from void checks nothing. Without a machine the row is hidden.
template <VZ_FrontEndState Role> int HasState(void* dialog)
{
    const Zorvik2GameStateMachine* machine = static_cast<Dlg*>(dialog)->GetMachine();
    return machine != nullptr && machine->HasState(Role) ? 1 : 0;
}

constexpr int kBackToMainMenu = 1001140;

const VZ_MainMenuItem kBar[] = {
    {1, 4, Dlg::kOptions, &Dlg::ShowsOptions},
    {1, 5, Dlg::kExit, nullptr},
    {0, 0, 0, nullptr},
};
const VZ_MainMenuItem kRoot[] = {
    {1, 1, Dlg::kOpenCreate, nullptr},
    {1, 2, Dlg::kOpenPlay, nullptr},
    {1, 3, Dlg::kCommunicate, nullptr},
    {1, 1000562, Dlg::kUpdate, &Dlg::ShowsUpdate},
    {0, 0, 0, nullptr},
};
const VZ_MainMenuItem kCreate[] = {
    {1, 1001170, Dlg::kCreateCourse, &HasState<VZ_FrontEndState::Create>},
    {1, 1001025, Dlg::kPlayers, &HasState<VZ_FrontEndState::ViewPlayers>},
    {1, 1001171, Dlg::kCreateTournament, nullptr},
    {1, kBackToMainMenu, Dlg::kOpenRoot, nullptr},
    {0, 0, 0, nullptr},
};
const VZ_MainMenuItem kPlay[] = {
    {1, 1000043, Dlg::kCustomPlay, &HasState<VZ_FrontEndState::TarvennMenu>},
    {1, 1000046, Dlg::kNetworkPlay, nullptr},
    {1, 1001134, Dlg::kChallenges, &HasState<VZ_FrontEndState::ChallengesMenu>},
    {1, 1000044, Dlg::kPractice, &HasState<VZ_FrontEndState::PracticePlayMenu>},
    {1, 14, Dlg::kLoad, nullptr},
    {1, kBackToMainMenu, Dlg::kOpenRoot, nullptr},
    {0, 0, 0, nullptr},
};
const VZ_MainMenuItem kCommunicate[] = {
    {1, 1000825, Dlg::kLobby, &HasState<VZ_FrontEndState::LobbyMenu>},
    {1, 1000051, Dlg::kPlayMail, &HasState<VZ_FrontEndState::PlayMailMenu>},
    {1, kBackToMainMenu, Dlg::kOpenRoot, nullptr},
    {0, 0, 0, nullptr},
};
// Unlike the other pages with a way back, the last row sends kOpenPlayFromNetwork instead of
// kOpenRoot.
const VZ_MainMenuItem kNetworkPlay[] = {
    {1, 1000825, Dlg::kLobby, &HasState<VZ_FrontEndState::LobbyMenu>},
    {1, 1000087, Dlg::kHostGame, &HasState<VZ_FrontEndState::HostGameMenu>},
    {1, 1000089, Dlg::kJoinGame, &HasState<VZ_FrontEndState::JoinGameMenu>},
    {1, 329, Dlg::kOpenPlayFromNetwork, nullptr},
    {0, 0, 0, nullptr},
};

}  // namespace

const VZ_MainMenuItem* MainMenuPageTable(VZ_MainMenuPage page)
{
    switch (page) {
    case VZ_MainMenuPage::Bar:
        return kBar;
    case VZ_MainMenuPage::Create:
        return kCreate;
    case VZ_MainMenuPage::Play:
        return kPlay;
    case VZ_MainMenuPage::Communicate:
        return kCommunicate;
    case VZ_MainMenuPage::NetworkPlay:
        return kNetworkPlay;
    // Root, None and a value outside the enum all reach the final return, so the caller never gets
    // null.
    case VZ_MainMenuPage::Root:
    case VZ_MainMenuPage::None:
        break;
    }
    return kRoot;
}

}  // namespace VZR
