/*
 * Runs the online lobby page: open games on the left, chat in the middle, users on the right. Each
 * update steps three independent polls, each with its own client, time stamp and interval, so a
 * slow answer to one does not hold up the others. Sending chat has a fourth client, and its
 * completion makes the chat poll fetch early. Choosing a game starts a probe of that server; its
 * outcome decides whether the join button shows and whether server details or a status text is
 * drawn.
 */
#include "menus/network/VZ_UI_Lobby.h"

#include <algorithm>

#include "foundation/TGlobal.h"
#include "foundation/VZ_GlobalNetwork.h"
#include "foundation/VZ_Language.h"
#include "foundation/VZ_Log.h"
#include "foundation/VZ_PortalLink.h"
#include "gameplay/IVZ_RoundWorld.h"
#include "gameplay/modes/Zorvik2GameStateNetworkPlay.h"
#include "menus/setup/VZ_SetupPanel.h"
#include "net/game/VZ_Zorvik2Client.h"
#include "net/online/VZ_ClientSock.h"
#include "platform/VZPlatformText.h"
#include "render/VZ_RenderingText.h"
#include "ui/core/VZ_UI_Skin.h"
#include "ui/widgets/VZ_UI_Button.h"
#include "ui/widgets/VZ_UI_EditBox.h"
#include "ui/widgets/VZ_UI_ListBox.h"
#include "ui/widgets/VZ_UI_ListBoxElement.h"
#include "ui/widgets/VZ_UI_StaticText.h"

namespace VZR {

namespace {

constexpr DWORD kLobbyBlack = 0xff000000u;

}  // namespace

// Draws in the colour given when the row was made, which is how PollUserList marks users in state
// 2 in red. The last argument has no effect on the drawing.
void VZ_UI_LobbyUserRow::VDraw(float x, float y, int layer, int)
{
    VZ_Rendering::DrawText(nullptr, x, y, m_uColour, 0, text, layer + 1, 0, VGetFont(), VZ_Rendering::GetTextScaleX(),
                           VZ_Rendering::GetTextScaleY());
}

VZ_UI_Lobby::VZ_UI_Lobby(const VZ_MenuScreenFolders& folders, VZ_NetworkPlayContext& context)
    : VZ_BaseLobbyScreen(folders), m_pxContext(&context),
      m_pxUserClient(std::make_unique<VZ_ClientSock>(context.xOnline)),
      m_pxGameClient(std::make_unique<VZ_ClientSock>(context.xOnline)),
      m_pxChatSender(std::make_unique<VZ_ClientSock>(context.xOnline)),
      m_pxChatPoller(std::make_unique<VZ_ClientSock>(context.xOnline))
{
    m_iPageNumber = kPageNumber;
    m_xSetup.Clear();
    const double now = context.Now();
    // All three polls count from now, so each waits its own interval before its first request.
    m_fUserStamp = m_fGameStamp = m_fChatStamp = now;
    const float sw = Setup::ScreenW(), sh = Setup::ScreenH();
    // The base screen's back button serves as the join button here and its next button as the host
    // button. Join starts hidden because no server has answered yet.
    if (m_pxBackButton != nullptr) m_pxBackButton->VSetText(GetUIString(NetText::kJoinGameLobby));
    if (m_pxNextButton != nullptr) m_pxNextButton->VSetText(GetUIString(NetText::kHostGame));
    ShowJoin(false);
    // The captions' boxes are one line high, so none of them lies over the lists below; their
    // text is drawn from the top either way.
    auto label = [&](float x, int id) {
        // Positions are fractions of the screen: at a width of 1280, 0.0390625 puts the left
        // column at 50 pixels.
        auto* item = new VZ_UI_StaticText(x * sw, 0.1f * sh, 0.5f * sw, 0.05f * sh, id, kLobbyBlack, 0);
        item->SetFont(2);
        AddChild(item);
    };
    label(0.0390625f, NetText::kGamesAvailable);
    label(0.2265625f, NetText::kChat);
    label(0.7890625f, NetText::kUsers);
    auto list = [&](float x, float y, float w, float h, VZ_UI_ListBox::Callback callback) {
        auto* made = new VZ_UI_ListBox(Setup::ListPos(x * sw), Setup::ListPos(y * sh), Setup::Floor(w * sw),
                                       Setup::Floor(h * sh), callback, 0, this);
        AddChild(made);
        return made;
    };
    // Only the games list has a callback. It gets this page as a plain pointer, which
    // GamesCallback casts back.
    m_pxGames = list(0.0390625f, 0.15f, 0.1625f, 0.5875f, &GamesCallback);
    m_pxUsers = list(0.7890625f, 0.15f, 0.1625f, 0.625f, nullptr);
    m_pxChat = list(0.2265625f, 0.15f, 0.53125f, 0.5f, nullptr);
    // The box edits m_szChat in place, so OnSendChat reads the typed text straight from the
    // member. The offsets leave a margin of 4 pixels at each side and 2 above and below.
    m_pxChatEntry = new VZ_UI_EditBox(
        0.215f * sw + 4.0f, 0.66f * sh + 2.0f, 0.49f * sw - 8.0f, 0.075f * sh - 4.0f, m_szChat, kChatChars, 0xffffffffu,
        VZ_UI_EditBox::kKeepFocus,
        [](int, void* page, int) {
            static_cast<VZ_UI_Lobby*>(page)->OnSendChat();
            return 1;
        },
        this, 0);
    m_pxChatEntry->font = 2;
    AddChild(m_pxChatEntry);
    auto button = [&](float x, float y, float w, float h, int id, VZ_UI_Callback callback) {
        auto* made = new VZ_UI_Button(x * sw, y * sh, w * sw, h * sh, id, callback, 0, this, 0);
        made->font = 2;
        AddChild(made);
    };
    button(0.71f, 0.66f, 0.065f, 0.075f, NetText::kSend, [](int, void* page, int) {
        static_cast<VZ_UI_Lobby*>(page)->OnSendChat();
        return 1;
    });
    button(0.0390625f, 0.775f, 0.1625f, 0.04f, NetText::kRefresh, [](int, void* page, int) {
        static_cast<VZ_UI_Lobby*>(page)->OnRefresh();
        return 1;
    });
}

VZ_UI_Lobby::~VZ_UI_Lobby()
{
    // Once the game client is gone, OnGameSelected returns early should a selection still arrive.
    m_pxInspect.reset();
    m_pxUserClient.reset();
    m_pxGameClient.reset();
    m_pxChatSender.reset();
    m_pxChatPoller.reset();
}

// Prefers the launcher's account, but only in link states 7 and 9 and with both name and password
// filled in. Otherwise the stored account's name is returned.
std::u16string VZ_UI_Lobby::GetAccountName() const
{
    VZ_PortalLink& link = GetPortalLink();
    WCHAR name[256] = {};
    WCHAR password[256] = {};
    const bool fromLauncher = (link.GetStatus() == 7 || link.GetStatus() == 9) && link.GetAccountName(name, 256) &&
                              link.GetAccountPassword(password, 256) && name[0] != 0 && password[0] != 0;
    // The password was read only to see that there is one. Writing through a volatile pointer
    // keeps the compiler from dropping the clearing as writes nobody reads, and it happens before
    // either return.
    volatile WCHAR* wipe = password;
    for (int i = 0; i < 256; ++i) wipe[i] = 0;
    if (fromLauncher) return name;
    std::u16string account, secret;
    VZ_OnlineSettings::LoadAccount(account, secret);
    WipeSecret(secret);
    return account;
}

bool VZ_UI_Lobby::IsChatWaiting() const
{
    // The sender's result counts only while a sent line is still waiting to be fetched;
    // m_bChatSent is cleared once PollRevisionList has taken note of it.
    return m_pxChatPoller->GetResult() == VZ_ClientSock::kPending ||
           (m_bChatSent && m_pxChatSender->GetResult() == VZ_ClientSock::kPending);
}

void VZ_UI_Lobby::ShowJoin(bool shown)
{
    if (m_pxBackButton != nullptr) m_pxBackButton->SetVisible(shown);
}

// A true result also restarts the interval, so ask once per step. With stamp 10 and interval 5,
// 14.9 gives false, while 15.2 gives true and moves the stamp to 15.2. Time missed is not made up.
bool VZ_UI_Lobby::Due(double& stamp, double interval)
{
    const double now = m_pxContext->Now();
    if (now - stamp < interval) return false;
    stamp = now;
    return true;
}

void VZ_UI_Lobby::VUpdateContents()
{
    if (VZ_GlobalNetwork* network = TGlobal<VZ_GlobalNetwork>::Get()) network->SetPresenceState(1);
    PollUserList();
    PollGameList();
    PollRevisionList();
}

// Cycles through asking for the count, comparing it, asking for the list and filling the rows. One
// step at most is taken per interval, and a pending answer is looked at again after the next one.
void VZ_UI_Lobby::PollUserList()
{
    if (!Due(m_fUserStamp, m_fUserInterval)) return;
    VZ_ClientSock& client = *m_pxUserClient;
    switch (m_iUserState) {
    case 2:
        if (client.GetResult() == VZ_ClientSock::kPending) return;
        // The full list is fetched only if the count differs from the last one, or if either is 0.
        // With 12 known, 12 goes back to state 1 and 13 goes on to state 3. Joins and departures
        // that cancel out are not noticed.
        m_iUserState =
            client.GetResult() == VZ_ClientSock::kSucceeded &&
                    (m_uUserCounter == 0 || client.GetUserCount() == 0 || client.GetUserCount() != m_uUserCounter)
                ? 3
                : 1;
        break;
    case 3:
        client.RequestList50();
        m_iUserState = 4;
        break;
    case 4:
        if (client.GetResult() == VZ_ClientSock::kPending) return;
        // A failed request leaves the old rows and the old counter, so a count that still differs
        // leads to another fetch.
        if (client.GetResult() == VZ_ClientSock::kSucceeded) {
            m_pxUsers->Clear();
            for (const VZ_UserEntry& user : client.GetUsers()) {
                auto* row = new VZ_UI_LobbyUserRow(user.uState == 2 ? kUserRed : kUserWhite);
                row->SetText(user.sName.c_str());
                row->flags |= VZ_UI_ListBoxElement::kNotSelectable;
                m_pxUsers->AddElement(row);
            }
            m_uUserCounter = client.GetUserCount();
        }
        m_fUserInterval = 5.0;
        m_iUserState = 1;
        break;
    default:
        client.RequestCount32();
        m_iUserState = 2;
        break;
    }
}

void VZ_UI_Lobby::PollGameList()
{
    // Comes before the interval check, so a running probe is looked at on every update and not at
    // the pace of the list.
    if (m_pxInspect) CheckInspectClient();
    if (!Due(m_fGameStamp, m_fGameInterval)) return;
    VZ_ClientSock& client = *m_pxGameClient;
    if (!m_bGameRequest) {
        // The placeholder appears only in an empty list; a later refresh keeps the old rows until
        // the new ones arrive.
        if (m_pxGames->GetRowCount() == 0)
            m_pxGames->AddRow(GetUIString(NetText::kSearching), -1)->flags |= VZ_UI_ListBoxElement::kNotSelectable;
        client.ClearGames();
        client.RequestGameList(VZ_UI_NetworkPlayServerSelect::kListVersion);
        m_bGameRequest = true;
        return;
    }
    if (client.GetResult() == VZ_ClientSock::kPending) return;
    m_bGameRequest = false;
    if (client.GetResult() == VZ_ClientSock::kSucceeded) {
        const VZ_UI_ListBoxElement* selected = m_pxGames->GetSelected();
        // The text is copied because Clear takes away the row it came from. The choice is found
        // again by its text, since a game's index may differ in the new list.
        const std::u16string remembered = selected != nullptr ? selected->GetText() : u"";
        m_pxGames->Clear();
        for (size_t i = 0; i < client.GetGameCount(); ++i) {
            VZ_GameListing listing;
            if (!client.GetGame(i, listing)) break;
            // The row's value is the game's index in the client, which OnGameSelected uses to
            // fetch the listing.
            VZ_UI_ListBoxElement* row = m_pxGames->AddRow(Lan::ListingRow(listing).c_str(), int(i));
            if (!remembered.empty() && Platform::WideCompareNoCase(row->GetText(), remembered.c_str()) == 0) {
                m_pxGames->SelectOnly(row);
                m_pxGames->ScrollToRow(row);
            }
        }
    }
    // The wait restarts when the answer has been handled, whether it succeeded or failed.
    m_fGameStamp = m_pxContext->Now();
    m_fGameInterval = 30.0;
}

void VZ_UI_Lobby::PollRevisionList()
{
    // A line just sent is asked for once the service has taken it: asking earlier could miss it
    // and leave it to the next one-second poll. A request already under way may have been
    // answered before the service took the line, so the line waits for that request to end.
    if (m_bChatSent && m_pxChatSender->GetResult() != VZ_ClientSock::kPending &&
        (m_iChatState == 0 || m_iChatState == 1)) {
        m_bChatSent = false;
        m_iChatState = 3;
        m_fChatInterval = 0.2;  // the fetch ended since the line was sent set the one-second pace
        // Dating the stamp back by one interval spares the fetch a further wait: at 50.0 the stamp
        // becomes 49.8.
        m_fChatStamp = m_pxContext->Now() - m_fChatInterval;
    }
    if (!Due(m_fChatStamp, m_fChatInterval)) return;
    VZ_ClientSock& client = *m_pxChatPoller;
    switch (m_iChatState) {
    case 2: {
        const int result = client.GetResult();
        if (result == VZ_ClientSock::kPending) return;
        const DWORD revision = client.GetChatRevision();
        // Nothing is fetched if the request failed or the revision is the one already held. A
        // revision of 0 on either side does not count as unchanged, so the lines are then
        // requested.
        if (result != VZ_ClientSock::kSucceeded || (m_uRevision != 0 && revision == m_uRevision && revision != 0))
            m_iChatState = 1;
        else m_iChatState = 3;
        break;
    }
    case 3:
        client.RequestSince(m_uRevision);
        m_iChatState = 4;
        break;
    case 4:
        if (client.GetResult() == VZ_ClientSock::kPending) return;
        if (client.GetResult() == VZ_ClientSock::kSucceeded) {
            for (const VZ_ChatLine& line : client.GetChatLines()) {
                std::vector<std::u16string> pieces;
                m_pxChat->WrapText(line.sText.c_str(), pieces);
                // A long message becomes several rows, so the limit counts wrapped rows and not
                // messages. The oldest row makes way for each new one.
                for (const std::u16string& piece : pieces) {
                    while (m_pxChat->GetRowCount() >= kMaxChatLines) m_pxChat->RemoveRow(m_pxChat->GetRow(0));
                    m_pxChat->AddRow(piece.c_str())->flags |= VZ_UI_ListBoxElement::kNotSelectable;
                }
            }
            m_pxChat->ScrollToEnd();
            // Moves on only after a successful fetch, so a failed one is asked for again from the
            // same revision.
            m_uRevision = client.GetChatRevision();
        }
        m_iChatState = 1;
        m_fChatInterval = 1.0;
        break;
    default:
        client.RequestRevision();
        m_fChatInterval = 0.2;
        m_iChatState = 2;
        break;
    }
}

// Blank text is discarded without being sent. The sender's name is put into the message itself, as
// in "Anna: hello", with line breaks turned into spaces.
void VZ_UI_Lobby::OnSendChat()
{
    if (!IsBlankText(m_szChat)) {
        std::replace(m_szChat, m_szChat + kChatChars, u'\n', u' ');
        m_pxChatSender->SendChat(GetAccountName() + u": " + m_szChat);
        m_fChatInterval = 0.2;
        // Fetched as soon as the service has it, not after the poll's wait (PollRevisionList).
        m_bChatSent = true;
    }
    m_szChat[0] = 0;
}

void VZ_UI_Lobby::GamesCallback(int, VZ_UI_ListBoxElement* row, void* page)
{
    LogMessage(u"VZ_UI_Lobby::ListBoxCB\n");
    static_cast<VZ_UI_Lobby*>(page)->OnGameSelected(row);
}

void VZ_UI_Lobby::OnGameSelected(const VZ_UI_ListBoxElement* row)
{
    // No row counts as index -1, the same value the searching placeholder has, and both stop here.
    const int index = row != nullptr ? row->value : -1;
    LogMessage(u"   uServerIndex = %d\n", index);
    if (index < 0 || !m_pxGameClient) return;
    LogMessage(u"   Num game servers = %d\n", int(m_pxGameClient->GetGameCount()));
    // A new request empties the client's games while the old rows are still on screen, so a row's
    // index can lie beyond the current count.
    if (size_t(index) >= m_pxGameClient->GetGameCount()) {
        LogMessage(u"   Invalid game server\n");
        return;
    }
    LogMessage(u"   Getting game server...\n");
    if (!m_pxGameClient->GetGame(size_t(index), m_xSelected)) {
        LogMessage(u"   No server at that index\n");
        ShowJoin(false);
        return;
    }
    // The service may list any address; only a unicast one is contacted.
    if (!Lan::IsUnicastAddress(m_xSelected.uAddress)) return;
    LogMessage(u"   Attempting to retrieve server info.\n");
    // Drops a probe still running for an earlier choice, so its late answer cannot be taken for
    // this server's.
    m_pxInspect.reset();
    LogMessage(u"   Creating a new temp. client\n");
    m_pxInspect = m_pxContext->MakeProbe();
    LogMessage(u"   Sending RetrieveServerInfo request\n");
    const WORD port = WORD(m_xSelected.uPort & 0xFFFF);
    m_pxInspect->Start(m_xSelected.uAddress, port);
    LogMessage(u"   Sent\n");
    // Hides the details of the previous server until this one has answered.
    m_bSetupValid = false;
    LogMessage(u"   Setting curr IP and port\n");
    if (Zorvik2GameStateNetworkPlay* play = m_pxContext->pxPlay) {
        play->SetServerAddress(m_xSelected.uAddress);
        play->SetPorts(port, kDataPort);
    }
    LogMessage(u"   Finished callback\n");
}

// Needs a probe to be present; PollGameList checks that. The status is rewritten on each update
// until the probe is done.
void VZ_UI_Lobby::CheckInspectClient()
{
    if (!m_pxInspect->IsDone()) {
        m_bStatus = true;
        m_iStatusId = NetText::kConnecting;
        ShowJoin(false);
        return;
    }
    const int error = m_pxInspect->Error();
    if (error != 0) {
        m_bStatus = true;
        m_iStatusId = error == VZ_CLIENT_SERVER_FULL ? NetText::kServerFull : NetText::kCannotConnect;
        ShowJoin(false);
    } else {
        // The details are copied out before the probe is released below. Releasing it in both
        // outcomes means each result is handled once.
        m_xSetup = m_pxInspect->Info();
        m_bSetupValid = true;
        ShowJoin(true);
    }
    m_pxInspect.reset();
}

void VZ_UI_Lobby::VDrawContents(int, int layer)
{
    const float sw = Setup::ScreenW(), sh = Setup::ScreenH();
    // Valid server details win over the status text, since m_bStatus stays set after a successful
    // probe.
    if (m_bSetupValid) {
        DrawServerInfo(m_xSetup, 0.35f * sw, 0.775f * sh, layer, false);
    } else if (m_bStatus) {
        const WCHAR* text = GetUIString(DWORD(m_iStatusId));
        // Half the measured width is taken off, which centres the text on 0.35 of the screen
        // width.
        VZ_Rendering::DrawText(nullptr, 0.35f * sw - 0.5f * VZ_Rendering::GetTextWidth(text, 2, 1.0f, 0.0f),
                               0.775f * sh, kLobbyBlack, 0, text, layer + 1, 0, 2, 1.0f, 1.0f);
    }
}

}  // namespace VZR
