/*
 * Runs two wizard pages for hosting a network game: one edits the name, listing type and player
 * limit, the other gathers players and chat until the round starts. The options page copies the
 * shared play data into its own fields when built and writes them back when destroyed. The lobby
 * works frame by frame: VUpdateContents polls the client, turns messages into chat rows or player
 * rows, and on the host keeps the game findable. Starting takes a round trip: the host's StartGame
 * broadcasts a message, and each lobby moves on once its own client receives it.
 */
#include "menus/network/VZ_NetworkLobbyPages.h"

#include <algorithm>

#include "foundation/VZ_Language.h"
#include "gameplay/IVZ_RoundWorld.h"
#include "gameplay/modes/Zorvik2GameStateNetworkPlay.h"
#include "menus/players/VZ_UI_PlayerListBox.h"
#include "menus/setup/VZ_SetupPanel.h"
#include "net/game/VZ_GameProtocol.h"
#include "net/game/VZ_Zorvik2Client.h"
#include "net/game/VZ_Zorvik2Server.h"
#include "net/online/VZ_ClientSock.h"
#include "platform/VZPlatformText.h"
#include "round/setup/VZ_GameModeDataVariants.h"
#include "ui/core/VZ_UI_Skin.h"
#include "ui/requesters/VZ_UI_MessageBox.h"
#include "ui/widgets/VZ_UI_Button.h"
#include "ui/widgets/VZ_UI_EditBox.h"
#include "ui/widgets/VZ_UI_ListBox.h"
#include "ui/widgets/VZ_UI_ListBoxElement.h"
#include "ui/widgets/VZ_UI_StaticText.h"

namespace VZR {

namespace {

constexpr DWORD kBlack = 0xff000000u;

VZ_UI_StaticText* AddLabel(VZ_BaseMenuScreen& page, float x, float y, float w, float h, int textId, DWORD colour)
{
    auto* label = new VZ_UI_StaticText(x, y, w, h, textId, colour, 0);
    label->SetFont(2);
    page.AddChild(label);
    return label;
}

}  // namespace

// --- Server options ---

VZ_UI_NetworkPlayServerOptions::VZ_UI_NetworkPlayServerOptions(const VZ_MenuScreenFolders& folders,
                                                               VZ_NetworkPlayContext& context)
    : VZ_BaseNetworkPlayScreen(folders), m_pxContext(&context)
{
    m_iTitleId = NetText::kGameServer;
    m_iPageNumber = kPageNumber;
    if (m_pxNextButton != nullptr) m_pxNextButton->VSetText(GetUIString(NetText::kStart));
    const float sw = Setup::ScreenW(), sh = Setup::ScreenH();
    VZ_NetworkPlayData& data = context.pxPlay->GetData();
    // The page edits its own copy, so the shared data keeps the old name until the destructor
    // runs. A stored name wins over the default.
    Platform::WideCopy(m_szName, kNameChars,
                       data.GameName[0] != 0 ? data.GameName : GetUIString(NetText::kServerDefaultName));

    AddLabel(*this, 0.046875f * sw, 0.125f * sh, 0.09765625f * sw, 0.052083332f * sh, NetText::kServerName, kBlack);
    auto* name = new VZ_UI_EditBox(0.046875f * sw, 0.16875f * sh, 0.3125f * sw, 0.052083332f * sh, m_szName, kNameChars,
                                   0xffffffffu, 0, nullptr, nullptr, 0);
    name->font = 2;
    AddChild(name);
    AddLabel(*this, 0.046875f * sw, 0.275f * sh, 0.09765625f * sw, 0.052083332f * sh, NetText::kType, kBlack);
    const int types[2] = {NetText::kInternet, NetText::kLan};
    // The index i is both the slot in m_abType and the type passed to TypeCallback: 0 is Internet,
    // 1 is LAN. On a screen 1280 wide the buttons start at 60 and 267.5, each 195 wide.
    for (int i = 0; i < 2; ++i)
        Setup::AddStickyButton(*this, (0.046875f + float(i) * (0.15234375f + 0.009765625f)) * sw, 0.31875f * sh,
                               0.15234375f * sw, 0.065104164f * sh, GetUIString(DWORD(types[i])), &m_abType[i],
                               &TypeCallback, this, i);
    // Setting 1 selects LAN and any other value falls back to Internet, so exactly one button
    // starts pressed.
    Setup::SetOnly(m_abType, 2, data.Setting == 1 ? 1 : 0);
    AddLabel(*this, 0.046875f * sw, 0.425f * sh, 0.341796875f * sw, 0.052083332f * sh, NetText::kMaxPlayers, kBlack);
    m_xPlayers.minimum = 2.0f;
    m_xPlayers.maximum = 8.0f;
    m_xPlayers.step = 1.0f;
    m_xPlayers.bigStep = 1.0f;
    // Clamped so that a stored limit outside the slider's range still starts on a valid position:
    // 0 becomes 2 and 12 becomes 8.
    m_xPlayers.value = float(std::clamp(data.MaxPlayers, 2, 8));
    m_pxSlider = new VZ_UI_SliderBar(0.046875f * sw, 0.4875f * sh, 0.3125f * sw, 0.05f * sh, &m_xPlayers,
                                     VZ_UI_SliderBar::kShowValue | VZ_UI_SliderBar::kNumber | VZ_UI_SliderBar::kWhole);
    AddChild(m_pxSlider);
    // Match play overrides the limit set above. With a stored limit of 6 the value is first 6,
    // then 2, and the range shrinks to 2..2 with the slider disabled, so the destructor stores 2.
    if (data.Scoring == VZ_BaseGameModeData::kScoringMatch) {
        m_xPlayers.value = 2.0f;
        m_xPlayers.minimum = m_xPlayers.maximum = 2.0f;
        m_pxSlider->SetEnabled(false);
        AddLabel(*this, 0.09765625f * sw, 0.5859375f * sh, 0.6f * sw, 0.052083332f * sh, NetText::kMatchPlayPlayers,
                 kBlack);
    }
}

// Destruction is what saves the page, whichever way it was left, so the play state behind the
// context must outlive it. Code that needs the new name, type or limit has to run after the page
// is gone.
VZ_UI_NetworkPlayServerOptions::~VZ_UI_NetworkPlayServerOptions()
{
    VZ_NetworkPlayData& data = m_pxContext->pxPlay->GetData();
    // The edit box works directly in this buffer, so the last slot is forced to zero before the
    // text is read as a string.
    m_szName[kNameChars - 1] = 0;
    // An emptied entry keeps the default name: a game listed without a name could not be told
    // apart from the others in the server lists.
    Platform::WideCopy(data.GameName, kNameChars,
                       IsBlankText(m_szName) ? GetUIString(NetText::kServerDefaultName) : m_szName);
    data.Setting = GetTypeChoice();
    data.MaxPlayers = int(m_xPlayers.value);
}

int VZ_UI_NetworkPlayServerOptions::GetTypeChoice() const
{
    return Setup::FirstSet(m_abType, 2);
}

void VZ_UI_NetworkPlayServerOptions::OnTypeChoice(int type)
{
    // The sticky buttons write into m_abType too; setting the whole pair again leaves one choice
    // pressed and the other released.
    Setup::SetOnly(m_abType, 2, type == 1 ? 1 : 0);
}

int VZ_UI_NetworkPlayServerOptions::TypeCallback(int, void* page, int type)
{
    static_cast<VZ_UI_NetworkPlayServerOptions*>(page)->OnTypeChoice(type);
    return 1;
}

// --- Lobby ---

VZ_UI_NetworkPlayLobby::VZ_UI_NetworkPlayLobby(const VZ_MenuScreenFolders& folders, VZ_NetworkPlayContext& context)
    : VZ_BaseNetworkPlayScreen(folders), m_pxContext(&context), m_xLan(context.xLan)
{
    m_iTitleId = NetText::kLobby;
    m_iPageNumber = kPageNumber;
    const float sw = Setup::ScreenW(), sh = Setup::ScreenH();
    if (m_pxNextButton != nullptr) m_pxNextButton->VSetText(GetUIString(NetText::kStart));
    // Guests have no start button. They leave the lobby when the starting message arrives.
    Setup::ShowNext(this, IsHost());
    AddLabel(*this, 0.0390625f * sw, 0.1f * sh, 0.146484375f * sw, 0.052083332f * sh, NetText::kPlayers, kBlack);
    AddLabel(*this, 0.296875f * sw, 0.1f * sh, 0.146484375f * sw, 0.052083332f * sh, NetText::kChat, kBlack);
    m_pxPlayerList =
        new VZ_UI_PlayerListBox(Setup::ListPos(0.0390625f * sw), Setup::ListPos(0.15f * sh),
                                Setup::Floor(0.224609375f * sw), Setup::Floor(0.5729167f * sh), nullptr, 24, this);
    AddChild(m_pxPlayerList);
    m_pxChatList = new VZ_UI_ListBox(Setup::ListPos(0.296875f * sw), Setup::ListPos(0.15f * sh),
                                     Setup::Floor(0.6396484375f * sw), Setup::Floor(0.475f * sh), nullptr, 0, this);
    AddChild(m_pxChatList);
    // The box edits m_szChat in place, and both the box's callback and the Send button end in
    // OnSendChat, which reads that buffer.
    m_pxChatEntry = new VZ_UI_EditBox(
        0.296875f * sw, 0.65f * sh, 0.576171875f * sw, 0.071614586f * sh, m_szChat, kChatChars, 0xffffffffu,
        VZ_UI_EditBox::kKeepFocus,
        [](int, void* page, int) {
            static_cast<VZ_UI_NetworkPlayLobby*>(page)->OnSendChat();
            return 1;
        },
        this, 0);
    m_pxChatEntry->font = 2;
    AddChild(m_pxChatEntry);
    auto* send = new VZ_UI_Button(
        0.8828125f * sw, 0.65f * sh, 0.075f * sw, 0.075f * sh, NetText::kSend,
        [](int, void* page, int) {
            static_cast<VZ_UI_NetworkPlayLobby*>(page)->OnSendChat();
            return 1;
        },
        0, this, 0);
    send->font = 2;
    AddChild(send);
    // Only a host answers LAN queries, so a guest's socket stays closed.
    if (IsHost()) m_xLan.Open();
    // Shows the players the client already knows, without waiting for the next player message.
    SyncPlayers();
}

// Unregistering comes first because it needs both the service client and the play data; the client
// is released last.
VZ_UI_NetworkPlayLobby::~VZ_UI_NetworkPlayLobby()
{
    UnregisterFromPortal();
    CloseLanSocket();
    m_pxServiceClient.reset();
}

bool VZ_UI_NetworkPlayLobby::IsHost() const
{
    return m_pxContext->pxPlay != nullptr && m_pxContext->pxPlay->GetServer() != nullptr;
}

// A missing play state counts as LAN only. The portal methods test this first, which keeps them
// from reaching Listing(), where pxPlay is used without a check.
bool VZ_UI_NetworkPlayLobby::IsLanOnly() const
{
    return m_pxContext->pxPlay == nullptr || m_pxContext->pxPlay->GetData().Setting == 1;
}

// Builds the entry that both the online service and LAN queries receive, read afresh on each call.
// Callers must have made sure that pxPlay is set; the port is filled in only while a server
// exists.
VZ_GameListing VZ_UI_NetworkPlayLobby::Listing() const
{
    VZ_GameListing listing;
    listing.uAddress = 0;
    if (VZ_Zorvik2Server* server = m_pxContext->pxPlay->GetServer()) listing.uPort = server->GetGamePort();
    listing.uVersion = Online::kProtocolVersion;
    Platform::WideCopy(listing.szName, VZ_GameListing::kNameChars, m_pxContext->pxPlay->GetData().GameName);
    return listing;
}

// Sends the entry through the client and adds no row itself: the sender's own line appears when
// the chat message comes back through VUpdateContents. The entry is emptied even if it was blank
// or there is no client.
void VZ_UI_NetworkPlayLobby::OnSendChat()
{
    VZ_Zorvik2Client* client = m_pxContext->pxPlay != nullptr ? m_pxContext->pxPlay->GetClient() : nullptr;
    if (!IsBlankText(m_szChat) && client != nullptr) {
        // A chat message is one line, so pasted line breaks become spaces: "Ready when\nyou are"
        // goes out as "Ready when you are".
        std::replace(m_szChat, m_szChat + kChatChars, u'\n', u' ');
        client->SendChat(m_szChat);
    }
    m_szChat[0] = 0;
}

void VZ_UI_NetworkPlayLobby::AddChatLine(const std::u16string& line)
{
    std::vector<std::u16string> pieces;
    m_pxChatList->WrapText(line.c_str(), pieces);
    for (const std::u16string& piece : pieces) {
        while (m_pxChatList->GetRowCount() >= kMaxChatLines + 1) m_pxChatList->RemoveRow(m_pxChatList->GetRow(0));
        m_pxChatList->AddRow(piece.c_str())->flags |= VZ_UI_ListBoxElement::kNotSelectable;
    }
    m_pxChatList->ScrollToEnd();
}

// Rebuilds the whole list from the client's records instead of patching it, so joins, changes and
// departures need no separate handling. Row pointers taken earlier must not be used afterwards.
void VZ_UI_NetworkPlayLobby::SyncPlayers()
{
    VZ_Zorvik2Client* client = m_pxContext->pxPlay != nullptr ? m_pxContext->pxPlay->GetClient() : nullptr;
    if (client == nullptr) return;
    m_pxPlayerList->Clear();
    VZ_NetPlayerInfo record;
    for (int i = 0; client->GetPlayerInfoAt(i, &record); ++i) {
        record.m_szName[VZ_NetPlayerInfo::kNameChars - 1] = 0;
        m_pxPlayerList->AddPlayer(record);
    }
}

// Handles at most one message per call, so a burst is spread over several frames. Without a
// client, or once the lost connection has been reported, nothing here runs, including the host's
// listing work.
void VZ_UI_NetworkPlayLobby::VUpdateContents()
{
    VZ_Zorvik2Client* client = m_pxContext->pxPlay != nullptr ? m_pxContext->pxPlay->GetClient() : nullptr;
    if (client == nullptr || m_bReported) return;
    if (client->GetStatus() != VZ_CLIENT_CONNECTED || client->GetSocketState() == VZ_SOCKET_IDLE) {
        // Set before the box is shown, so that later calls return at the top and the player is
        // told once.
        m_bReported = true;
        RunMessageBox(GetUIString(NetText::kErrorTitle), GetUIString(NetText::kServerDisconnected), NetText::kOkOnly);
        m_iResult = kBack;
        return;
    }
    VZ_NetMessage message;
    if (client->PollMessage(message)) {
        switch (message.GetID()) {
        case MSGID_CHAT: {
            DWORD sender = 0;
            WCHAR text[kChatChars] = {};
            VZ_NetPlayerInfo record;
            // Chat carries a sender ID, not a name. A message whose sender has no record in the
            // client is dropped, since the line could not be labelled.
            if (ParseChatMessage(message, &sender, text, kChatChars) && client->FindPlayerInfo(sender, &record)) {
                record.m_szName[VZ_NetPlayerInfo::kNameChars - 1] = 0;
                AddChatLine(std::u16string(record.m_szName) + u": " + text);
            }
            break;
        }
        case MSGID_PLAYER_INFO:
        case MSGID_PLAYER_LEFT:
            SyncPlayers();
            break;
        case MSGID_GAME_STARTING:
            // The flag lets VValidate accept the page, and the result asks the wizard to go on.
            // The host comes through here as well, by way of its own client.
            m_bStarting = true;
            m_iResult = kNext;
            break;
        default:
            break;
        }
    }
    if (IsHost()) {
        RegisterWithPortal();
        m_xLan.Answer(Listing(), m_pxContext->Now());
    }
    m_pxPlayerList->RefreshFromClient(client);
}

// Called every frame by the host and limits itself by time. The first call creates the client and
// registers at once; later ones wait until more than 60 s have passed, so after a registration at
// 1000 s a call at 1060 s does nothing and one at 1061 s registers again.
void VZ_UI_NetworkPlayLobby::RegisterWithPortal()
{
    if (IsLanOnly() || !IsHost() || m_bStarting) return;
    const double now = m_pxContext->Now();
    if (!m_pxServiceClient) m_pxServiceClient = std::make_unique<VZ_ClientSock>(m_pxContext->xOnline);
    else if (now - m_fLastRegistration <= kRegisterSeconds) return;
    m_pxServiceClient->RegisterGame(Listing());
    m_fLastRegistration = now;
    ++m_iRegistrations;
}

// The service client exists only after a first registration, so a game that was never listed sends
// nothing here.
void VZ_UI_NetworkPlayLobby::UnregisterFromPortal()
{
    if (IsLanOnly() || !m_pxServiceClient) return;
    m_pxServiceClient->Cancel();
    m_pxServiceClient->UnregisterGame(Listing());
}

// The host's first press returns 0, which keeps the page open while the start message travels.
// When it has arrived, m_bStarting makes the next call return 1.
int VZ_UI_NetworkPlayLobby::VValidate()
{
    if (m_bStarting) return 1;
    StartGame();
    return 0;
}

void VZ_UI_NetworkPlayLobby::StartGame()
{
    VZ_Zorvik2Server* server = m_pxContext->pxPlay != nullptr ? m_pxContext->pxPlay->GetServer() : nullptr;
    const int scoring = m_pxContext->pxPlay != nullptr ? m_pxContext->pxPlay->GetData().Scoring : 0;
    const int joined = server != nullptr ? server->GetJoinedCount() : 0;
    int refusal = 0;
    // Match play is refused with 1 or 3 players, skins with fewer than 2; other scoring starts
    // with any number. A refusal returns before anything changes, so the lobby stays open and
    // listed.
    if (scoring == VZ_BaseGameModeData::kScoringMatch && joined != 2) refusal = NetText::kMatchPlayPlayers;
    else if (scoring == VZ_BaseGameModeData::kScoringSkins && joined < 2) refusal = NetText::kSkinsPlayers;
    if (refusal != 0) {
        RunMessageBox(GetUIString(NetText::kErrorTitle), GetUIString(DWORD(refusal)), NetText::kOkOnly);
        return;
    }
    if (server == nullptr) return;
    // New players are shut out before the broadcast, because one who joined after it would not
    // receive the starting message.
    server->SetAccepting(false);
    UnregisterFromPortal();
    CloseLanSocket();
    server->Broadcast(VZ_NetMessage(MSGID_GAME_STARTING));
}

}  // namespace VZR
