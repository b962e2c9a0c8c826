// The main menu's commands: opening pages, starting the wizards and screens through the
// front-end machine, the questions, saved-game loading and the launcher's start.
#include "menus/VZ_NewMainMenuDlg.h"

#include "foundation/VZ_Language.h"
#include "foundation/VZ_Log.h"
#include "foundation/VZ_MusicPlayer.h"
#include "foundation/VZ_PortalLink.h"
#include "frontend/IVZ_FrontEndHost.h"
#include "frontend/Zorvik2GameStateMachine.h"
#include "menus/VZ_SavedGameLoader.h"
#include "platform/VZPlatformFiles.h"
#include "platform/VZPlatformRegistry.h"
#include "ui/requesters/VZ_UI_MessageBox.h"

namespace VZR {

namespace {

// Yes and No, and Escape answers No. Named apart from the dialog style bit kYesNo (0x8000),
// which the menu's own members would otherwise find first: a question without its Cancel bit.
constexpr uint32_t kYesNoQuestion = 0x8030;
// The lowest of the bits in kYesNoQuestion, which is 0x8000 + 0x20 + 0x10; alone it leaves the box
// with nothing to decide.
constexpr uint32_t kOkOnly = 0x10;
// The numbers down to kLauncherFailed are text ids that Ask looks up in the language tables, so
// they must match the tables' entries.
constexpr int kConfirmTitle = 56;
constexpr int kQuitQuestion = 1000512;
constexpr int kUpdateTitle = 1000562;
constexpr int kUpdateQuestion = 1001158;
constexpr int kCommunicateTitle = 3;
constexpr int kLauncherQuestion = 1001159;
constexpr int kErrorTitle = 358;
constexpr int kLauncherFailed = 1001195;
constexpr const WCHAR* kLauncherKey = u"Software\\Tarvenn Games\\Velkhub";

// Returns after the box is answered: nonzero for Yes, 0 for No.
int Ask(int title, int text, uint32_t flags)
{
    return RunMessageBox(GetUIString(static_cast<DWORD>(title)), GetUIString(static_cast<DWORD>(text)), flags);
}

void StopMusic(float fadeSeconds)
{
    if (VZ_MusicPlayer* music = TGlobal<VZ_MusicPlayer>::Get()) {
        music->StopAll();
        music->StopTrack(fadeSeconds);
    }
}

}  // namespace

// Row tests return 1 to show the row and 0 to hide it; without a host the row is hidden.
int VZ_NewMainMenuDlg::ShowsUpdate(void* dialog)
{
    IVZ_FrontEndHost* host = static_cast<VZ_NewMainMenuDlg*>(dialog)->m_pxHost;
    return host != nullptr && host->VIsUpdateAvailable() ? 1 : 0;
}

int VZ_NewMainMenuDlg::ShowsOptions(void* dialog)
{
    IVZ_FrontEndHost* host = static_cast<VZ_NewMainMenuDlg*>(dialog)->m_pxHost;
    return host != nullptr && host->VHasOptionsDialog() ? 1 : 0;
}

// Marks the state as pending without entering it; the machine enters it in its own update. An
// unregistered state gives false and leaves an earlier pending state in place.
bool VZ_NewMainMenuDlg::MakePending(int role)
{
    if (m_pxMachine == nullptr) return false;
    BaseGameState* state = m_pxMachine->GetState(static_cast<VZ_FrontEndState>(role));
    if (state == nullptr) return false;
    m_pxMachine->SetPendingState(state);
    return true;
}

void VZ_NewMainMenuDlg::LauncherPrompt()
{
    // Yes may end the program, since LaunchPortalProgram posts the quit once the launcher has
    // started.
    if (Ask(kCommunicateTitle, kLauncherQuestion, kYesNoQuestion) != 0) LaunchPortalProgram();
}

int VZ_NewMainMenuDlg::OpenWhenConnected(VZ_MainMenuPage page, bool connected)
{
    if (!connected) {
        // The result is 0 even if the launcher was started, because no page opened and the row
        // must not stay chosen.
        LauncherPrompt();
        return 0;
    }
    OpenPage(page);
    return 1;
}

int VZ_NewMainMenuDlg::OnCommand(int command)
{
    // Read once before any question runs, so what happens during a dialog does not change the
    // branch taken.
    const bool connected = m_pxHost != nullptr && m_pxHost->VIsLauncherConnected();
    switch (command) {
    case kOpenRoot:
        OpenPage(VZ_MainMenuPage::Root);
        return 1;
    case kOpenCreate:
        OpenPage(VZ_MainMenuPage::Create);
        return 1;
    case kOpenPlay:
    case kOpenPlayFromNetwork:
        OpenPage(VZ_MainMenuPage::Play);
        return 1;
    case kCommunicate:
        return OpenWhenConnected(VZ_MainMenuPage::Communicate, connected);
    case kNetworkPlay:
        return OpenWhenConnected(VZ_MainMenuPage::NetworkPlay, connected);
    // The wizards set their mode's genre to 0 when they are entered: the custom-play,
    // challenge and practice data belong to the round.
    case kCustomPlay:
        MakePending(static_cast<int>(VZ_FrontEndState::TarvennMenu));
        return 0;
    case kChallenges:
        MakePending(static_cast<int>(VZ_FrontEndState::ChallengesMenu));
        return 0;
    case kPractice:
        MakePending(static_cast<int>(VZ_FrontEndState::PracticePlayMenu));
        return 0;
    case kLoad:
        // The loader takes both by reference, so neither may be null here.
        if (m_pxHost != nullptr && m_pxMachine != nullptr) return LoadSavedGame(*m_pxHost, *m_pxMachine);
        return 0;
    case kOptions:
        // A true result may mean a new screen size, and the rows' positions are computed from that
        // size.
        if (m_pxHost != nullptr && m_pxHost->VRunOptionsDialog()) LayoutLists();
        return 0;
    case kExit:
        // The music fades and the quit is posted after Yes; after No nothing has changed.
        if (Ask(kConfirmTitle, kQuitQuestion, kYesNoQuestion) != 0) {
            StopMusic(1.0f);
            if (m_pxHost != nullptr) m_pxHost->VPostQuit();
        }
        return 0;
    case kUpdate:
        if (Ask(kUpdateTitle, kUpdateQuestion, kYesNoQuestion) != 0) LaunchPortalProgram();
        return 0;
    case kLobby:
        MakePending(static_cast<int>(VZ_FrontEndState::LobbyMenu));
        return 0;
    case kPlayMail:
        MakePending(static_cast<int>(VZ_FrontEndState::PlayMailMenu));
        return 0;
    case kHostGame:
        MakePending(static_cast<int>(VZ_FrontEndState::HostGameMenu));
        return 0;
    case kJoinGame:
        MakePending(static_cast<int>(VZ_FrontEndState::JoinGameMenu));
        return 0;
    case kPlayers:
        // This screen is pushed onto the machine, while the wizards become its pending state
        // through MakePending.
        if (m_pxMachine != nullptr && m_pxMachine->HasState(VZ_FrontEndState::ViewPlayers))
            m_pxMachine->PushState(m_pxMachine->GetState(VZ_FrontEndState::ViewPlayers));
        return 0;
    case kCreateCourse:
        // The state is checked before the music stops, so a command without an editor leaves the
        // menu and its music alone. If the host is missing or does not open the editor, the state
        // is made pending directly.
        if (m_pxMachine != nullptr && m_pxMachine->HasState(VZ_FrontEndState::Create)) {
            StopMusic(2.0f);
            // The application gives the editor its course before the editor's state is entered.
            if (m_pxHost == nullptr || !m_pxHost->VOpenEditor())
                MakePending(static_cast<int>(VZ_FrontEndState::Create));
        }
        return 0;
    case kCreateTournament:
        // OpenWhenConnected does not fit here, because this command leads to a state and not to a
        // page.
        if (!connected) {
            LauncherPrompt();
            return 0;
        }
        MakePending(static_cast<int>(VZ_FrontEndState::CreateTournamentMenu));
        return 0;
    // An unknown number, such as the 12345 in the tests, does nothing and reports that no page
    // opened.
    default:
        return 0;
    }
}

// Goes from the registry key to the path, the file and the host's start. A failure at any step
// leaves started false, so all failures end in the one message below.
void VZ_NewMainMenuDlg::LaunchPortalProgram()
{
    LogMessage(u"Closing app to launch the portal...\n");
    WCHAR path[MAX_PATH] = {};
    Platform::RegistryKey key;
    bool started = false;
    if (key.Open(Platform::RegistryRoot::LocalMachine, kLauncherKey) && GetLauncherPath(path, key)) {
        LogMessage(u"Path to portal = '%s'\n", path);
        if (Platform::IsFile(path)) {
            LogMessage(u"File exists\n");
            // The host reports whether the launcher started; without a host this counts as a
            // failure.
            started = m_pxHost != nullptr && m_pxHost->VStartLauncher(path);
            if (started) LogMessage(u"hr > 32\n");
        }
    }
    // The program ends only for a launcher that runs; otherwise the menu stays with its music.
    if (!started) {
        LogMessage(u"The portal could not be started\n");
        Ask(kErrorTitle, kLauncherFailed, kOkOnly);
        return;
    }
    // Reached after a successful start; the music gets a one-second fade and the quit is posted
    // last.
    StopMusic(1.0f);
    if (m_pxHost != nullptr) m_pxHost->VPostQuit();
}

}  // namespace VZR
