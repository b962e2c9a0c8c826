// The user interface in the application: its start-up (the UI manager with the skin atlas,
// the tint, the cursor and the layout values the game uses), its end, the message box, and
// the host the UI's modal loops and cursor run through.
#include "app/Zorvik2GameApplication.h"

#include "foundation/VZ_Input.h"
#include "foundation/VZ_Log.h"
#include "foundation/VZ_PortalLink.h"
#include "foundation/VZ_GameOptions.h"
#include "foundation/VZ_StringUtils.h"
#include "round/golfers/VZ_Golfer.h"
#include "menus/Zorvik2GameStateMainMenu.h"
#include "menus/players/Zorvik2GameStateCreateEditPlayer.h"
#include "menus/players/Zorvik2GameStateViewPlayers.h"
#include "menus/setup/VZ_UI_PlayerSelect.h"
#include "platform/framework/VZFramework.h"
#include "ui/core/VZ_UI_Cursor.h"
#include "render/VZ_Rendering.h"
#include "ui/core/VZ_UI_Manager.h"
#include "ui/core/VZ_UI_Skin.h"
#include "ui/core/VZ_UI_SkinHooks.h"
#include "ui/requesters/VZ_UI_MessageBox.h"

namespace VZR {

// Builds the interface in one pass: the manager takes the skin, the hooks and the input client are
// set, then the cursor and the layout values. A missing atlas or cursor image is logged and does
// not stop the start-up, so the function has no failure result. ShutdownUserInterface takes down
// what is set here.
void Zorvik2GameApplication::InitialiseUserInterface()
{
    WCHAR archive[MAX_PATH];
    // Stays null both when the path cannot be joined and when the archive has no such image; the
    // manager is initialised with that null either way.
    VZ_Texture* skin = nullptr;
    if (JoinFolder(archive, m_xFolders.m_szDataRoot, u"UI.QXV")) {
        skin = m_xTextureManager.GetFromArchive(archive, u"Kitparts.png", VZ_TextureManager::kNoAverageColour);
        // Without its atlas the interface still works, drawn in plain colours.
        if (skin == nullptr) LogMessage(u"Missing File: %s\\Kitparts.png\n", archive);
    }
    VZ_UI_Manager& ui = GetUIManager();
    ui.Initialise(skin);
    ui.SetTintEnabled(true);
    InstallInterfaceHooks();
    SetInputClient(&ui);
    if (LoadCursorImages(m_xTextureManager, archive) == 0) LogMessage(u"Missing File: %s\\Cursor0.png\n", archive);
    InitialiseCursor();
    VZ_UI_GameSkin::ApplyGameLayout();
    // Set last, once every step above has run; ShutdownUserInterface does nothing until this is
    // true.
    m_bInterfaceReady = true;
    LogMessage(u"   User interface initialised OK\n");
}

void Zorvik2GameApplication::ShutdownUserInterface()
{
    // Makes a second call, or a call before the start-up, do nothing.
    if (!m_bInterfaceReady) return;
    GetUIManager().Clear();
    // The hooks, the input client and the host are global registrations, and the last two can
    // point at objects that go away with the application. Each is set to null so that nothing is
    // called through them afterwards.
    SetUISkinHooks(nullptr);
    SetInputClient(nullptr);
    SetUIHost(nullptr);
    m_bInterfaceReady = false;
}

int Zorvik2GameApplication::VMessageBox(const WCHAR* title, const WCHAR* text, uint32_t flags)
{
    return RunMessageBox(title, text, flags);
}

void Zorvik2GameApplication::VRunInputUpdate()
{
    // The idle timers are not updated until input is ready, because the && stops at the first
    // false. m_bInputSeen is only ever raised here: a later update without input leaves it true.
    if (m_bInputReady && UpdateInputIdleTimers()) m_bInputSeen = true;
}

bool Zorvik2GameApplication::VIsWindowActive()
{
    const Platform::VZFramework* framework = GetFramework();
    // Without a framework the window counts as inactive.
    return framework != nullptr && framework->IsActive();
}

void Zorvik2GameApplication::VGetClientRect(int& left, int& top, int& right, int& bottom)
{
    // In the pointer's pixels, which are the back buffer's however large the window is.
    left = top = right = bottom = 0;
    // With no framework the rectangle stays 0, 0, 0, 0. Otherwise left and top remain 0, so right
    // and bottom equal the width and height: a back buffer of 1024 by 768 gives 0, 0, 1024, 768.
    if (const Platform::VZFramework* framework = GetFramework()) {
        right = static_cast<int>(framework->GetBackBufferSurfaceDesc().Width);
        bottom = static_cast<int>(framework->GetBackBufferSurfaceDesc().Height);
    }
}

void Zorvik2GameApplication::VSetSystemCursorPos(int x, int y)
{
    if (Platform::VZFramework* framework = GetFramework()) framework->WarpCursor(x, y);
}

bool Zorvik2GameApplication::VIsLauncherConnected()
{
    return GetPortalLink().IsConnected();
}

bool Zorvik2GameApplication::VGetLauncherPlayerName(WCHAR* name, int capacity)
{
    // The connection is tested first, so without a launcher this returns false and the caller's
    // buffer is left as it was. The account name below follows the same rule.
    return GetPortalLink().IsConnected() && GetPortalLink().GetPlayerName(name, capacity);
}

bool Zorvik2GameApplication::VGetLauncherAccountName(WCHAR* name, int capacity)
{
    return GetPortalLink().IsConnected() && GetPortalLink().GetAccountName(name, capacity);
}

void Zorvik2GameApplication::VPostQuit()
{
    // The exit code is 0; before there is a framework the request is dropped.
    if (Platform::VZFramework* framework = GetFramework()) framework->Shutdown(0);
}

void Zorvik2GameApplication::VSetStatusFlags(DWORD bits, bool on)
{
    // Changes only the bits passed in and keeps the others. With flags 0x5 and bits 0x1, off gives
    // 0x4, and on again gives 0x5.
    m_dwStatusFlags = on ? m_dwStatusFlags | bits : m_dwStatusFlags & ~bits;
}

// Draws at most one badge. A replay being recorded wins over status bit 0x1, and with neither
// nothing is drawn.
void Zorvik2GameApplication::DrawStatusBadge()
{
    // The badges are sprites of the skin atlas, so without its texture there is nothing to draw
    // them from.
    if (VZ_UI_Skin::Get().texture == nullptr) return;
    constexpr int kRecordingSprite = 33, kMenuSprite = 31;
    constexpr float kWidth = 126.0f, kTop = 25.0f, kRightMargin = 20.0f;
    constexpr DWORD kColour = 0xa0ffffffu;
    constexpr int kLayer = 3;
    float height = 0.0f;
    int sprite = 0;
    if (m_bReplayRecording) {
        sprite = kRecordingSprite;
        height = 20.0f;
    } else if ((m_dwStatusFlags & 0x1) != 0) {
        sprite = kMenuSprite;
        height = 23.0f;
    } else {
        return;
    }
    const float screenWidth = static_cast<float>(VZ_Rendering::GetBackBufferDesc().Width);
    // The left edge is measured back from the right of the screen: at a width of 1024 it is 1024 -
    // 20 - 126 = 878, which leaves a margin of 20.
    DrawUISprite(sprite, screenWidth - kRightMargin - kWidth, kTop, kWidth, height, kColour, kLayer);
}

// The states this build has; the wizards and the other modes' play states join as they are
// built.
void Zorvik2GameApplication::RegisterFrontEndStates()
{
    // The state machine is given plain pointers throughout; the states themselves are members of
    // the application or globals, and must outlive their registration.
    m_xStateMachine.SetHost(this);
    m_xStateMachine.SetState(VZ_FrontEndState::MainMenu, &g_xMainMenuState);
    m_xStateMachine.SetState(VZ_FrontEndState::Tarvenn, &GetCustomPlayState());
    m_xStateMachine.SetState(VZ_FrontEndState::QuickPlay, &GetQuickPlayState());
    m_xStateMachine.SetState(VZ_FrontEndState::Create, &m_xCreateState);
    m_xStateMachine.SetState(VZ_FrontEndState::TarvennMenu, &m_xCustomPlayMenu);
    // Each play state is created only if it does not exist yet, so another call keeps the objects,
    // and the pointers already handed out to them stay valid.
    if (!m_pxPracticePlay) m_pxPracticePlay = std::make_unique<Zorvik2GameStatePracticePlay>(*this);
    if (!m_pxNearestPin) m_pxNearestPin = std::make_unique<Zorvik2GameStateNearestPin>(*this, m_xChallengeData);
    if (!m_pxLongestDrive) m_pxLongestDrive = std::make_unique<Zorvik2GameStateLongestDrive>(*this, m_xChallengeData);
    m_xStateMachine.SetState(VZ_FrontEndState::PracticePlay, m_pxPracticePlay.get());
    m_xStateMachine.SetState(VZ_FrontEndState::NearestPin, m_pxNearestPin.get());
    m_xStateMachine.SetState(VZ_FrontEndState::LongestDrive, m_pxLongestDrive.get());
    if (!m_pxTournamentPlay) m_pxTournamentPlay = std::make_unique<Zorvik2GameStateTournamentPlay>(*this);
    m_xStateMachine.SetState(VZ_FrontEndState::TournamentPlay, m_pxTournamentPlay.get());
    // Takes an address inside the practice play state, so that state must have been created above.
    m_xPracticeMenu.SetData(&m_pxPracticePlay->GetData());
    // The same data object was passed to both challenge play states when they were created.
    m_xChallengesMenu.SetData(&m_xChallengeData);
    // The other wizards' rows show once the play states they start are registered above.
    if (m_xStateMachine.HasState(VZ_FrontEndState::PracticePlay))
        m_xStateMachine.SetState(VZ_FrontEndState::PracticePlayMenu, &m_xPracticeMenu);
    // One wizard serves both challenges, so it is registered only when both play states are there.
    if (m_xStateMachine.HasState(VZ_FrontEndState::NearestPin) &&
        m_xStateMachine.HasState(VZ_FrontEndState::LongestDrive))
        m_xStateMachine.SetState(VZ_FrontEndState::ChallengesMenu, &m_xChallengesMenu);
    // They send to the online service instead of starting a round.
    m_xStateMachine.SetState(VZ_FrontEndState::CreateTournamentMenu, &m_xCreateTournamentMenu);
    m_xStateMachine.SetState(VZ_FrontEndState::PlayMailMenu, &m_xPlayMailMenu);
    m_xStateMachine.SetState(VZ_FrontEndState::ViewPlayers, &g_xViewPlayersState);
    m_xStateMachine.SetState(VZ_FrontEndState::CreateEditPlayer, &g_xCreateEditPlayerState);
    // The set-up pages' Create and Edit Player open the player editor over the wizard; a saved
    // player joins the page's list.
    const VZ_UI_PlayerSelect::EditPlayer editPlayer = [this](const WCHAR* file, VZ_UI_PlayerListBox& list) {
        // A null file opens the editor for a new player, with 0 as the second argument; a path
        // opens that player for editing, with 1.
        g_xCreateEditPlayerState.PrepareCreateEditPlayer(file, file != nullptr ? 1 : 0);
        // Replaced each time the editor is opened, so a save reports to the page that opened it.
        // The list is held by reference and must still exist when the player is saved.
        g_xCreateEditPlayerState.m_fnSaved = [&list](const WCHAR* path) {
            // An edited player's row shows the new name and picture.
            if (VZ_UI_ListBoxPlayerElement* row = list.FindRowByFile(path)) row->RefreshFromFile();
            else list.AddPlayerFile(path);
            // Needed in both cases: an added row has to find its place, and an edited name can
            // move an existing one.
            list.Sort();
        };
        m_xStateMachine.PushState(&g_xCreateEditPlayerState);
    };
    m_xCustomPlayMenu.SetEditPlayer(editPlayer);
    m_xPracticeMenu.SetEditPlayer(editPlayer);
    m_xChallengesMenu.SetEditPlayer(editPlayer);
    RegisterNetworkStates(editPlayer);
}

void Zorvik2GameApplication::RegisterNetworkStates(const VZ_UI_PlayerSelect::EditPlayer& editPlayer)
{
    // Sets up the network play state and the context that the host, join and lobby menus share.
    // The settings are loaded before the lobby is registered, as that depends on them.
    if (!m_pxNetworkPlay) m_pxNetworkPlay = std::make_unique<Zorvik2GameStateNetworkPlay>(*this);
    m_pxNetworkPlay->SetCoursesFolder(m_szCoursesFolder);
    m_pxNetworkPlay->SetWatcher(&m_xRoundChat);
    m_xNetworkContext.pxPlay = m_pxNetworkPlay.get();
    m_xNetworkContext.xOnline = VZ_OnlineSettings::Load();
    m_xNetworkContext.xLan = VZ_LanSettings::Load();
    // The own player is the default player at the moment the wizard is entered.
    m_xNetworkContext.fnBeforeEnter = [this] {
        WCHAR acBare[MAX_PATH];
        // Only the file name of the stored default player is used, joined to the players folder.
        // If it is empty or cannot be taken, the profile set earlier remains.
        if (MakeBareFileName(acBare, GetGameOptions().m_szDefaultPlayer, MAX_PATH) && acBare[0])
            m_pxNetworkPlay->SetLocalProfile((VZ_Golfer::PlayersFolder() + u"\\" + acBare).c_str());
    };
    // All three menus point at the one context, so a change to it is seen by each of them.
    m_xHostGameMenu.SetContext(&m_xNetworkContext);
    m_xJoinGameMenu.SetContext(&m_xNetworkContext);
    m_xLobbyMenu.SetContext(&m_xNetworkContext);
    m_xLobbyMenu.SetWizards(&m_xHostGameMenu, &m_xJoinGameMenu);
    m_xHostGameMenu.SetEditPlayer(editPlayer);
    m_xJoinGameMenu.SetEditPlayer(editPlayer);
    m_xStateMachine.SetState(VZ_FrontEndState::HostGameMenu, &m_xHostGameMenu);
    m_xStateMachine.SetState(VZ_FrontEndState::JoinGameMenu, &m_xJoinGameMenu);
    // The online lobby needs the service.
    if (m_xNetworkContext.xOnline.HasService()) m_xStateMachine.SetState(VZ_FrontEndState::LobbyMenu, &m_xLobbyMenu);
}

}  // namespace VZR
