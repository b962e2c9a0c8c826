/*
 * Runs two menu pages: one lists game servers and asks a picked one for its set-up, the other
 * waits for the joining client to connect. On each update the list page first looks at the probe,
 * then turns listings held by the service client into rows whose value is the listing's index. An
 * accepted pick stores the server's address and ports in the shared play state, from which the
 * connect page has its client created. That page passes the client's status, error and elapsed
 * time to DecideConnectOutcome and acts on a final answer once. Both keep a pointer to the
 * context, so the context has to outlive them.
 */
#include "menus/network/VZ_NetworkPlayPages.h"

#include <algorithm>
#include <chrono>

#include "foundation/VZ_GameClock.h"
#include "foundation/VZ_Language.h"
#include "gameplay/IVZ_RoundWorld.h"
#include "gameplay/modes/Zorvik2GameStateNetworkPlay.h"
#include "menus/setup/VZ_SetupPanel.h"
#include "net/game/VZ_Zorvik2Client.h"
#include "net/online/VZ_ClientSock.h"
#include "platform/VZPlatformText.h"
#include "render/VZ_RenderingText.h"
#include "ui/core/VZ_UI_Skin.h"
#include "ui/requesters/VZ_UI_MessageBox.h"
#include "ui/widgets/VZ_UI_Button.h"
#include "ui/widgets/VZ_UI_ListBox.h"
#include "ui/widgets/VZ_UI_ListBoxElement.h"
#include "ui/widgets/VZ_UI_StaticText.h"

namespace VZR {

namespace {

constexpr DWORD kPagesBlack = 0xff000000u;
constexpr DWORD kWhite = 0xffffffffu;

class ClientProbe : public IVZ_ServerProbe {
public:
    void Start(DWORD address, WORD port) override { m_xClient.RetrieveServerInfo(address, port); }
    bool IsDone() const override
    {
        // Being idle is not enough to end the probe: as long as the error code still reads in
        // progress, the attempt counts as running.
        return m_xClient.GetStatus() == VZ_CLIENT_IDLE && m_xClient.GetError() != VZ_CLIENT_IN_PROGRESS;
    }
    int Error() const override { return m_xClient.GetError(); }
    VZ_NetServerInfo Info() override { return m_xClient.GetServerInfo(); }

private:
    VZ_Zorvik2Client m_xClient;
};

std::u16string Field(const WCHAR* text, size_t capacity)
{
    // The search stops at capacity, so an array filled to its last character without a terminator
    // is still read within its bounds.
    return std::u16string(text, std::find(text, text + capacity, u'\0'));
}

}  // namespace

bool IsBlankText(const WCHAR* text)
{
    // An empty string skips the loop and counts as blank. The text must be non-null and
    // terminated.
    for (; *text != 0; ++text)
        if (*text != u' ' && *text != u'\t' && *text != u'\r' && *text != u'\n') return false;
    return true;
}

std::unique_ptr<IVZ_ServerProbe> MakeClientProbe()
{
    return std::make_unique<ClientProbe>();
}

double VZ_NetworkPlayContext::Now() const
{
    // A steady clock has no fixed starting point, so only the difference between two of these
    // values means anything.
    return fnNow ? fnNow() : std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

void DrawServerInfo(const VZ_NetServerInfo& info, float x, float y, int layer, bool heading)
{
    const DWORD label = heading ? UIColour(0, 0xffu) : kPagesBlack;
    const DWORD value = heading ? kWhite : kPagesBlack;
    if (heading) {
        const WCHAR* title = GetUIString(NetText::kGameServer);
        // Half the title's width is taken off x to centre it. The width is measured in font 3, the
        // font it is drawn in, and the two must stay the same.
        VZ_Rendering::DrawText(nullptr, x - 0.5f * VZ_Rendering::GetTextWidth(title, 3, 1.0f, 0.0f), y, label, 0, title,
                               layer + 1, 0, 3, 1.0f, 1.0f);
        y += GetFontLineHeight(3);
    }
    WCHAR players[16];
    Platform::FormatWideBuffer(players, 16, u"%u", unsigned(info.m_uMaxPlayers));
    // Paired by index with the labels below, so a new entry needs the same place in both arrays
    // and a larger loop bound.
    const std::u16string values[3] = {Field(info.m_szServerName, VZ_NetServerInfo::kServerNameChars), players,
                                      Field(info.m_szCourseFile, MAX_PATH)};
    const int labels[3] = {NetText::kServerName, NetText::kMaxPlayers, NetText::kCourse};
    for (int i = 0; i < 3; ++i) {
        const WCHAR* text = GetUIString(DWORD(labels[i]));
        // Taking off the label's full width makes it end at x, where the value's colon starts, so
        // the colons line up however long the translated labels are.
        VZ_Rendering::DrawText(nullptr, x - VZ_Rendering::GetTextWidth(text, 2, 1.0f, 0.0f), y, label, 0, text,
                               layer + 1, 0, 2, 1.0f, 1.0f);
        const std::u16string line = u" : " + values[i];
        VZ_Rendering::DrawText(nullptr, x, y, value, 0, line.c_str(), layer + 1, 0, 2, 1.0f, 1.0f);
        y += GetFontLineHeight(2);
    }
}

// --- Server select ---

VZ_UI_NetworkPlayServerSelect::VZ_UI_NetworkPlayServerSelect(const VZ_MenuScreenFolders& folders,
                                                             VZ_NetworkPlayContext& context)
    : VZ_BaseNetworkPlayScreen(folders), m_pxContext(&context),
      m_pxServiceClient(std::make_unique<VZ_ClientSock>(context.xOnline)), m_xLan(context.xLan)
{
    m_iTitleId = NetText::kSelectServer;
    m_iPageNumber = kPageNumber;
    const float sw = Setup::ScreenW(), sh = Setup::ScreenH();
    if (m_pxNextButton != nullptr) {
        // Twice as wide, its right edge kept.
        m_pxNextButton->VSetText(GetUIString(NetText::kJoinGame));
        // The shift uses the old width and so has to come before the doubling: x 800 with w 100
        // becomes x 700 with w 200, and the right edge stays at 900.
        m_pxNextButton->x -= m_pxNextButton->w;
        m_pxNextButton->w *= 2.0f;
        // Stays hidden until UpdateProbe has a server's set-up to show.
        m_pxNextButton->SetVisible(false);
    }
    Setup::AddCaption(*this, 0.046875f * sw, 0.125f * sh, 0.09765625f * sw, 0.052083332f * sh, NetText::kSearchType);
    const int types[2] = {NetText::kInternet, NetText::kLan};
    // Each button starts one width plus one gap after the last: on a screen 1280 wide the left
    // edges are at 60 and 265.
    for (int i = 0; i < 2; ++i)
        Setup::AddStickyButton(*this, (0.046875f + float(i) * (0.15234375f + 0.0078125f)) * sw, 0.16875f * sh,
                               0.15234375f * sw, 0.065104164f * sh, GetUIString(DWORD(types[i])), &m_abSearchType[i],
                               &TypeCallback, this, i);
    m_pxServerList =
        new VZ_UI_ListBox(Setup::ListPos(0.046875f * sw), Setup::ListPos(0.26250002f * sh),
                          Setup::Floor(0.48828125f * sw), Setup::Floor(0.44270834f * sh), &ListCallback, 0, this);
    AddChild(m_pxServerList);
    // The lambda captures nothing and gets the page back through the void pointer, so the cast
    // must name the same type as the pointer passed in.
    auto* refresh = new VZ_UI_Button(
        0.1953125f * sw, 0.7421875f * sh, 0.15625f * sw, 0.065104164f * sh, NetText::kRefresh,
        [](int, void* page, int) {
            static_cast<VZ_UI_NetworkPlayServerSelect*>(page)->Refresh();
            return 1;
        },
        0, this, 0);
    refresh->font = 2;
    AddChild(refresh);
    // The type chosen on the last such page; any value other than 1 falls back to Internet.
    const int kept = context.pxPlay != nullptr ? context.pxPlay->GetData().Setting : 0;
    Setup::SetOnly(m_abSearchType, 2, kept == 1 ? 1 : 0);
    // Comes last because it fills the list and reads the search type, which must both be set up by
    // then.
    Refresh();
}

VZ_UI_NetworkPlayServerSelect::~VZ_UI_NetworkPlayServerSelect()
{
    // Saved on the way out so that the next page opens with the same type; the play state must
    // still exist at this point.
    if (m_pxContext->pxPlay != nullptr) m_pxContext->pxPlay->GetData().Setting = SearchType();
    m_pxProbeClient.reset();
    m_pxServiceClient.reset();  // stops its worker
}

int VZ_UI_NetworkPlayServerSelect::SearchType() const
{
    return Setup::FirstSet(m_abSearchType, 2);
}

void VZ_UI_NetworkPlayServerSelect::Refresh()
{
    Setup::ShowNext(this, false);
    m_bShowMessage = 0;
    m_bInfoValid = 0;
    if (m_bSearching) {
        m_pxServiceClient->Cancel();
        m_bSearching = 0;
    }
    m_pxServerList->Clear();
    // The value -1 marks this row as a placeholder: OnServerRow refuses it, and UpdateSearch looks
    // for it when the first listing arrives.
    VZ_UI_ListBoxElement* searching = m_pxServerList->AddRow(GetUIString(NetText::kSearching), -1);
    searching->flags |= VZ_UI_ListBoxElement::kNotSelectable;
    // Row values are indices into these listings, so the rows and the listings have to be emptied
    // together.
    m_pxServiceClient->ClearGames();
    // Whichever way is asked, the results are read from the service client: UpdateSearch hands it
    // to the LAN search's Poll to collect the answers.
    if (SearchType() == 0) m_pxServiceClient->RequestGameList(kListVersion);
    else m_xLan.SendQuery();
    m_bSearching = 1;
}

void VZ_UI_NetworkPlayServerSelect::OnSearchType(int type)
{
    Setup::SetOnly(m_abSearchType, 2, type == 1 ? 1 : 0);
    Refresh();
}

int VZ_UI_NetworkPlayServerSelect::TypeCallback(int, void* page, int type)
{
    static_cast<VZ_UI_NetworkPlayServerSelect*>(page)->OnSearchType(type);
    return 1;
}

void VZ_UI_NetworkPlayServerSelect::ListCallback(int, VZ_UI_ListBoxElement* row, void* page)
{
    static_cast<VZ_UI_NetworkPlayServerSelect*>(page)->OnServerRow(row);
}

void VZ_UI_NetworkPlayServerSelect::OnServerRow(const VZ_UI_ListBoxElement* row)
{
    VZ_GameListing listing;
    // The checks run in this order so that a null row is not read and the placeholder's -1 is not
    // turned into a huge index. GetGame then refuses an index it has no listing for.
    if (row == nullptr || row->value < 0 || !m_pxServiceClient->GetGame(size_t(row->value), listing)) return;
    // A listing names any address; only a unicast one is probed.
    if (!Lan::IsUnicastAddress(listing.uAddress)) return;
    // Only the low 16 bits are kept, so 70000 would become 4464.
    const WORD port = WORD(listing.uPort & 0xFFFF);
    if (Zorvik2GameStateNetworkPlay* play = m_pxContext->pxPlay) {
        play->SetServerAddress(listing.uAddress);
        play->SetPorts(port, kDataPort);
    }
    // VValidate returns this flag, so the page validates from the first accepted pick onwards.
    m_bServerPicked = 1;
    // The old probe is destroyed before the new one is made. Assigning directly would build the
    // new one first and have both alive for a moment.
    m_pxProbeClient.reset();
    m_pxProbeClient = m_pxContext->MakeProbe();
    m_pxProbeClient->Start(listing.uAddress, port);
    m_bProbing = 1;
    // Takes the previous server's set-up off the screen while the new one is being fetched.
    m_bInfoValid = 0;
    m_bShowMessage = 0;
}

void VZ_UI_NetworkPlayServerSelect::UpdateProbe()
{
    if (!m_bProbing || !m_pxProbeClient) return;
    if (!m_pxProbeClient->IsDone()) {
        if (m_pxBackButton != nullptr) m_pxBackButton->SetVisible(false);
        m_bShowMessage = 1;
        m_iMessageId = NetText::kConnecting;
        return;
    }
    // Back returns once the probe is over, whatever it found.
    if (m_pxBackButton != nullptr) m_pxBackButton->SetVisible(true);
    // Cleared before the result is read, so each probe is dealt with once and later updates return
    // at the top.
    m_bProbing = 0;
    const int error = m_pxProbeClient->Error();
    if (error != 0) {
        m_bShowMessage = 1;
        // Only a full server gets a text of its own; all other errors share the general one.
        m_iMessageId = error == VZ_CLIENT_SERVER_FULL ? NetText::kServerFull : NetText::kCannotConnect;
        Setup::ShowNext(this, false);
        return;
    }
    // Copied into the page because the drawing code reads it every frame, while the next pick
    // destroys the probe.
    m_xServerInfo = m_pxProbeClient->Info();
    // VDrawContents prefers the set-up to the message, so the "Connecting" message can stay set
    // without being drawn.
    m_bInfoValid = 1;
    Setup::ShowNext(this, true);
}

void VZ_UI_NetworkPlayServerSelect::UpdateSearch()
{
    if (!m_bSearching) return;
    m_xLan.Poll(*m_pxServiceClient);
    const size_t count = m_pxServiceClient->GetGameCount();
    // With no listings yet, the "Searching" row stays.
    if (count == 0) return;
    // The placeholder has to go before the rows are counted below; otherwise the loop would start
    // at 1 and listing 0 would not be shown.
    if (m_pxServerList->GetRowCount() == 1 && m_pxServerList->GetRow(0)->value == -1) m_pxServerList->Clear();
    // The row count is also the index of the next listing to show: with one row and three
    // listings, 1 and 2 are added, and a repeated update adds nothing.
    for (size_t i = m_pxServerList->GetRowCount(); i < count; ++i) {
        VZ_GameListing listing;
        // Stops instead of skipping, since a skipped listing would break the match between row
        // number and listing index.
        if (!m_pxServiceClient->GetGame(i, listing)) break;
        m_pxServerList->AddRow(Lan::ListingRow(listing).c_str(), int(i));
    }
}

void VZ_UI_NetworkPlayServerSelect::VUpdateContents()
{
    UpdateProbe();
    UpdateSearch();
}

void VZ_UI_NetworkPlayServerSelect::VDrawContents(int, int layer)
{
    const float sw = Setup::ScreenW(), sh = Setup::ScreenH();
    if (m_bInfoValid) {
        DrawServerInfo(m_xServerInfo, 0.7f * sw, 0.4f * sh, layer, true);
    } else if (m_bShowMessage) {
        const WCHAR* text = GetUIString(DWORD(m_iMessageId));
        VZ_Rendering::DrawText(nullptr, 0.7f * sw - 0.5f * VZ_Rendering::GetTextWidth(text, 2, 1.0f, 0.0f), 0.4f * sh,
                               kPagesBlack, 0, text, layer + 1, 0, 2, 1.0f, 1.0f);
    }
}

// --- Connect ---

VZ_ConnectOutcome DecideConnectOutcome(int status, int error, float connectedSeconds)
{
    VZ_ConnectOutcome outcome;
    if (status == VZ_CLIENT_CONNECTING) {
        // Exactly 30 seconds still waits. An error reported while connecting is held back until
        // the time is up, and then only chooses the text.
        if (connectedSeconds <= VZ_UI_NetworkPlayConnectToServer::kConnectTimeout) return outcome;
        // The client is still trying at this point, so the caller has to stop it; the other
        // outcomes leave this false.
        outcome.bDisconnect = true;
        outcome.iResult = VZ_BaseMenuScreen::kBack;
        switch (error) {
        case VZ_CLIENT_COURSE_MISSING:
            outcome.iMessageId = NetText::kCourseMissing;
            break;
        case VZ_CLIENT_COURSE_DIFFERS:
            outcome.iMessageId = NetText::kCourseDiffers;
            break;
        case VZ_CLIENT_SERVER_FULL:
            outcome.iMessageId = NetText::kServerFull;
            break;
        default:
            outcome.iMessageId = NetText::kCannotConnect;
            break;
        }
        return outcome;
    }
    if (status == VZ_CLIENT_CONNECTED) {
        outcome.iResult = VZ_BaseMenuScreen::kNext;
        return outcome;
    }
    // Neither connecting nor connected means the attempt is over, so this quits at once whatever
    // the elapsed time.
    outcome.iResult = VZ_BaseMenuScreen::kQuit;
    switch (error) {
    case VZ_CLIENT_NO_WELCOME:
    case VZ_CLIENT_BAD_VERSION:
    case VZ_CLIENT_NO_DATA_CHANNEL:
        outcome.iMessageId = NetText::kOtherVersion;
        break;
    case VZ_CLIENT_COURSE_MISSING:
        // The same error gives a different text here than after a timeout.
        outcome.iMessageId = NetText::kFileNotFound;
        break;
    case VZ_CLIENT_COURSE_DIFFERS:
        outcome.iMessageId = NetText::kCourseDiffers;
        break;
    case 7:
        outcome.iMessageId = NetText::kServerTerminated;
        break;
    case VZ_CLIENT_SERVER_FULL:
        outcome.iMessageId = NetText::kServerFull;
        break;
    default:
        outcome.iMessageId = NetText::kConnectionLost;
        break;
    }
    return outcome;
}

VZ_UI_NetworkPlayConnectToServer::VZ_UI_NetworkPlayConnectToServer(const VZ_MenuScreenFolders& folders,
                                                                   VZ_NetworkPlayContext& context)
    : VZ_BaseNetworkPlayScreen(folders), m_pxContext(&context)
{
    m_iTitleId = NetText::kConnecting;
    m_iPageNumber = kPageNumber;
    // The player does not confirm this page; VUpdateContents moves it on by setting the result.
    Setup::ShowNext(this, false);
    const float sw = Setup::ScreenW(), sh = Setup::ScreenH();
    auto* wait = new VZ_UI_StaticText(0.0f, 0.5f * sh, sw, 0.065104164f * sh, NetText::kPleaseWait, UIColour(0, 0xffu),
                                      VZ_UI_StaticText::kCentreX);
    wait->SetFont(2);
    AddChild(wait);
    // Without a play state there is no client, and VUpdateContents then returns early and leaves
    // the result unset.
    if (context.pxPlay != nullptr) context.pxPlay->CreateClient();
}

void VZ_UI_NetworkPlayConnectToServer::VUpdateContents()
{
    VZ_Zorvik2Client* client = m_pxContext->pxPlay != nullptr ? m_pxContext->pxPlay->GetClient() : nullptr;
    if (client == nullptr || m_bReported) return;
    const VZ_ConnectOutcome outcome =
        DecideConnectOutcome(client->GetStatus(), client->GetError(), client->GetConnectedTime());
    if (outcome.iResult == kNone) return;
    // The outcome was worked out beforehand, so whatever disconnecting does to the client's error
    // cannot change the message.
    if (outcome.bDisconnect) client->Disconnect();
    // Set before the box is run, so an update that came while it is open would return at the check
    // above.
    m_bReported = true;
    if (outcome.iMessageId != 0)
        RunMessageBox(GetUIString(NetText::kErrorTitle), GetUIString(DWORD(outcome.iMessageId)), NetText::kOkOnly);
    m_iResult = outcome.iResult;
}

int VZ_UI_NetworkPlayConnectToServer::DotCount(float& dotTime)
{
    if (dotTime > 2.0f) {
        // One cycle is taken off instead of resetting to zero, which keeps the surplus: 2.1
        // becomes 0.1 and the rhythm does not drift.
        dotTime -= 2.0f;
        return 0;
    }
    // Each count lasts half a second, with the upper limit included: 0.5 still gives no dots, 1.2
    // gives two and 1.8 gives three.
    return dotTime <= 0.5f ? 0 : dotTime <= 1.0f ? 1 : dotTime <= 1.5f ? 2 : 3;
}

void VZ_UI_NetworkPlayConnectToServer::VDrawContents(int active, int layer)
{
    if (active) m_fDotTime += VZ_GameClock::GetFrameTime();
    const int dots = DotCount(m_fDotTime);
    if (dots == 0) return;
    // Places not needed hold a terminator, so the string ends after the right number of dots.
    const WCHAR text[4] = {u'.', dots > 1 ? u'.' : u'\0', dots > 2 ? u'.' : u'\0', u'\0'};
    // The left edge is fixed, so dots already shown stay put as more are added.
    VZ_Rendering::DrawText(nullptr, 0.544921875f * Setup::ScreenW(), 0.5f * Setup::ScreenH(), UIColour(0, 0xffu), 0,
                           text, layer + 1, 0, 2, 1.0f, 1.0f);
}

}  // namespace VZR
