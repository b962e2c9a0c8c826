// The server list and the connect page: listings merged into the list as they arrive, a picked
// server probed (through a probe the test steps), the search type kept between pages, the
// connect page's outcomes; and frames of both pages for eyes.
#include <gtest/gtest.h>

#include <unistd.h>

#include "foundation/VZ_GameClock.h"
#include "gameplay/VZ_PlayStateTestSupport.h"
#include "gameplay/modes/Zorvik2GameStateNetworkPlay.h"
#include "menus/network/VZ_NetworkPlayPages.h"
#include "menus/setup/VZ_SetupPanel.h"
#include "menus/setup/VZ_SetupTestSupport.h"
#include "net/game/VZ_Zorvik2Client.h"
#include "net/online/VZ_ClientSock.h"
#include "platform/VZPlatformText.h"
#include "ui/core/VZ_UI_Manager.h"
#include "ui/widgets/VZ_UI_Button.h"
#include "ui/widgets/VZ_UI_ListBox.h"
#include "ui/widgets/VZ_UI_ListBoxElement.h"

namespace VZR {
namespace {

// A probe whose outcome the test sets.
struct ProbeState {
    int started = 0;
    // Raised by the probe's constructor and lowered by its destructor, so a value of 1 after a
    // second pick shows that the first probe is gone.
    int alive = 0;
    DWORD address = 0;
    WORD port = 0;
    bool done = false;
    int error = 0;
    VZ_NetServerInfo info;
};

class SteppedProbe : public IVZ_ServerProbe {
public:
    // The probe holds only a reference, so the state must outlive it, and a test can change the
    // outcome after the page has made the probe.
    explicit SteppedProbe(ProbeState& state) : m_rState(state) { ++m_rState.alive; }
    ~SteppedProbe() override { --m_rState.alive; }
    void Start(DWORD address, WORD port) override
    {
        // Only records the call; the probe does not finish until the test sets done.
        ++m_rState.started;
        m_rState.address = address;
        m_rState.port = port;
    }
    bool IsDone() const override { return m_rState.done; }
    int Error() const override { return m_rState.error; }
    VZ_NetServerInfo Info() override { return m_rState.info; }

private:
    ProbeState& m_rState;
};

VZ_GameListing Listing(const char16_t* name, const char* address, DWORD port)
{
    VZ_GameListing listing;
    // The address is parsed into the same form the page hands to the probe, so the tests can
    // compare the two directly.
    listing.uAddress = Platform::SocketParseDotted(address);
    listing.uPort = port;
    Platform::WideCopy(listing.szName, VZ_GameListing::kNameChars, name);
    return listing;
}

std::vector<std::u16string> Rows(const VZ_UI_ListBox& list)
{
    // Copies every row's text, so one comparison checks the number of rows, their order and their
    // wording.
    std::vector<std::u16string> rows;
    for (size_t i = 0; i < list.GetRowCount(); ++i) rows.emplace_back(list.GetRow(i)->GetText());
    return rows;
}

class NetworkPagesTest : public SetupTest::SetupFixture {
protected:
    void SetUp() override
    {
        SetUpSetup(1280, 720);
        // Returning here does not stop the test body from running, which is why each test repeats
        // the check.
        if (real == nullptr) return;
        folders = {host.VGetInterfaceFolder(), host.VGetDataRoot()};
        context.pxPlay = &play;
        // A loopback broadcast, so the queries stay on this machine. The lowest byte, 0x7F, is the
        // 127 that comes first in the address.
        context.xLan.uBroadcast = 0xFFFFFF7Fu;  // 127.255.255.255
        // Derived from the process id so that test runs side by side seldom share ports. The
        // result is even and the query port is the odd one after it: process 12345 gives 34690 and
        // 34691.
        context.xLan.uHostPort = WORD(30000 + (getpid() % 5000) * 2);
        context.xLan.uQueryPort = WORD(context.xLan.uHostPort + 1);
        // Every probe the page makes reports to the one ProbeState, so its counts run on across
        // picks.
        context.fnMakeProbe = [this] { return std::make_unique<SteppedProbe>(probe); };
        probe.info.Clear();
        Platform::WideCopy(probe.info.m_szServerName, VZ_NetServerInfo::kServerNameChars, u"Harbour Club");
        Platform::WideCopy(probe.info.m_szCourseFile, MAX_PATH, u"Sample Links.VJP");
        probe.info.m_uMaxPlayers = 4;
    }
    // The page on the UI manager for one frame, saved for eyes.
    void Shown(VZ_BaseMenuScreen& page, const char* name)
    {
        GetUIManager().AddItem(&page);
        SaveFrame(name);
        // The tests' pages are local variables, so the manager must let go of the page before it
        // goes out of scope.
        GetUIManager().Remove(&page);
    }
    // Declared before the play state, which is built from it and has to be destroyed first.
    RoundTest::TestHost playHost;
    Zorvik2GameStateNetworkPlay play{playHost};
    VZ_NetworkPlayContext context;
    ProbeState probe;
    VZ_MenuScreenFolders folders;
};

TEST_F(NetworkPagesTest, ListingsReplaceSearchingAndAreAppendedOnceInArrivalOrder)
{
    if (real == nullptr) return;
    VZ_UI_NetworkPlayServerSelect page(folders, context);
    VZ_UI_ListBox& list = *page.GetServerList();
    const std::u16string searching = GetUIString(NetText::kSearching);
    EXPECT_EQ(Rows(list), std::vector<std::u16string>{searching});
    EXPECT_FALSE(page.GetNextButton()->IsVisible());
    page.VUpdateContents();
    EXPECT_EQ(Rows(list), std::vector<std::u16string>{searching}) << "nothing found leaves Searching";

    // Put straight into the service client, so merging is tested without any network traffic.
    page.GetServiceClient().AddGame(Listing(u"Harbour Club", "192.168.1.20", 60020));
    page.VUpdateContents();
    EXPECT_EQ(Rows(list), std::vector<std::u16string>{u"Harbour Club [ 192.168.1.20 (60020) ]"});
    page.GetServiceClient().AddGame(Listing(u"Dune Links", "10.0.0.7", 61000));
    page.VUpdateContents();
    // A second update with nothing new shows that listings already in the list are not added
    // again.
    page.VUpdateContents();
    EXPECT_EQ(Rows(list), (std::vector<std::u16string>{u"Harbour Club [ 192.168.1.20 (60020) ]",
                                                       u"Dune Links [ 10.0.0.7 (61000) ]"}));
    // The row's value is the listing's index, which OnServerRow uses to look the listing up.
    EXPECT_EQ(list.GetRow(1)->value, 1);

    // A new search starts over.
    page.Refresh();
    EXPECT_EQ(Rows(list), std::vector<std::u16string>{searching});
    EXPECT_EQ(page.GetServiceClient().GetGameCount(), 0u);
}

TEST_F(NetworkPagesTest, ALanSearchListsTheHostUnderItsRealAddress)
{
    if (real == nullptr) return;
    // Has to be set before the page is built, because its constructor reads the search type and
    // starts searching at once.
    context.pxPlay->GetData().Setting = 1;
    VZ_LanAnswerer lobby(context.xLan);
    ASSERT_TRUE(lobby.Open());
    VZ_UI_NetworkPlayServerSelect page(folders, context);
    EXPECT_EQ(page.SearchType(), 1);
    VZ_GameListing claimed = Listing(u"Garage Open", "8.8.8.8", 60020);
    // Answering and polling take turns on one thread until the placeholder row is replaced. It
    // gives up after 400 rounds of 5 ms, about two seconds.
    for (int i = 0; i < 400 && page.GetServerList()->GetRow(0)->value == -1; ++i) {
        lobby.Answer(claimed, 0.0);
        page.VUpdateContents();
        usleep(5000);
    }
    EXPECT_EQ(Rows(*page.GetServerList()), std::vector<std::u16string>{u"Garage Open [ 127.0.0.1 (60020) ]"});
}

TEST_F(NetworkPagesTest, PickingARowProbesItsServerAndOnlyASuccessOffersJoin)
{
    if (real == nullptr) return;
    VZ_UI_NetworkPlayServerSelect page(folders, context);
    VZ_UI_ListBox& list = *page.GetServerList();
    // The placeholder's value is -1, so the pick is refused before a probe is made and the page
    // does not validate.
    page.OnServerRow(list.GetRow(0));  // "Searching"
    EXPECT_EQ(probe.started, 0);
    EXPECT_EQ(page.VValidate(), 0);

    page.GetServiceClient().AddGame(Listing(u"Full House", "192.168.1.20", 60020));
    page.GetServiceClient().AddGame(Listing(u"Harbour Club", "192.168.1.21", 60030));
    page.GetServiceClient().AddGame(Listing(u"Everyone", "255.255.255.255", 60040));
    page.VUpdateContents();
    // Rows follow arrival order, so row 2 is the broadcast listing.
    page.OnServerRow(list.GetRow(2));
    EXPECT_EQ(probe.started, 0) << "a listing of a broadcast address is not probed";

    page.OnServerRow(list.GetRow(0));
    EXPECT_EQ(probe.started, 1);
    EXPECT_EQ(probe.address, Platform::SocketParseDotted("192.168.1.20"));
    EXPECT_EQ(probe.port, 60020);
    // The probe is not done yet, so this update shows the waiting state: the message is up and
    // Back is hidden.
    page.VUpdateContents();
    EXPECT_TRUE(page.IsMessageShown());
    EXPECT_EQ(page.GetMessageId(), NetText::kConnecting);
    EXPECT_FALSE(page.GetBackButton()->IsVisible());

    probe.done = true;
    probe.error = VZ_CLIENT_SERVER_FULL;
    // The failed probe ends here: Back returns, Next stays hidden and the message names the
    // reason.
    page.VUpdateContents();
    EXPECT_EQ(page.GetMessageId(), NetText::kServerFull);
    EXPECT_FALSE(page.GetNextButton()->IsVisible());
    EXPECT_TRUE(page.GetBackButton()->IsVisible());

    // Another pick replaces the probe.
    probe.done = false;
    // The state is shared with the old probe, so its outcome has to be cleared before the next
    // pick.
    probe.error = 0;
    page.OnServerRow(list.GetRow(1));
    EXPECT_EQ(probe.started, 2);
    // Two probes were started but only one is left, so the pick destroyed the first.
    EXPECT_EQ(probe.alive, 1);
    probe.done = true;
    page.VUpdateContents();
    EXPECT_TRUE(page.IsInfoValid());
    EXPECT_TRUE(page.GetNextButton()->IsVisible());
    EXPECT_EQ(std::u16string(page.GetServerInfo().m_szServerName), u"Harbour Club");
    EXPECT_NE(page.VValidate(), 0);
    // Only for the saved picture, since calling OnServerRow directly does not go through the
    // list's own selection.
    list.SelectOnly(list.GetRow(1));
    Shown(page, "network_server_select");
}

TEST_F(NetworkPagesTest, TheSearchTypeIsKeptForTheNextPage)
{
    if (real == nullptr) return;
    {
        // The inner scope destroys the page, and its destructor is what stores the search type.
        VZ_UI_NetworkPlayServerSelect page(folders, context);
        EXPECT_EQ(page.SearchType(), 0);
        page.OnSearchType(1);
    }
    EXPECT_EQ(play.GetData().Setting, 1);
    VZ_UI_NetworkPlayServerSelect again(folders, context);
    EXPECT_EQ(again.SearchType(), 1);
}

TEST(ConnectOutcome, WaitsThirtySecondsThenGoesBackAndMapsEveryError)
{
    // The errors are written as plain numbers, so renumbering the client's constants would show up
    // here. The rows at 30.0 and 30.1 seconds pin the timeout: the first still waits, the second
    // goes back and disconnects.
    struct Case {
        int status;
        int error;
        float seconds;
        int result;
        int message;
        bool disconnect;
    } cases[] = {
        {VZ_CLIENT_CONNECTING, 9, 0.0f, 0, 0, false},
        {VZ_CLIENT_CONNECTING, 9, 30.0f, 0, 0, false},
        {VZ_CLIENT_CONNECTING, 9, 30.1f, 1, NetText::kCannotConnect, true},
        {VZ_CLIENT_CONNECTING, 2, 31.0f, 1, NetText::kCourseMissing, true},
        {VZ_CLIENT_CONNECTING, 3, 31.0f, 1, NetText::kCourseDiffers, true},
        {VZ_CLIENT_CONNECTING, 8, 31.0f, 1, NetText::kServerFull, true},
        {VZ_CLIENT_CONNECTED, 0, 0.0f, 2, 0, false},
        {VZ_CLIENT_IDLE, 1, 0.0f, 3, NetText::kOtherVersion, false},
        {VZ_CLIENT_IDLE, 4, 0.0f, 3, NetText::kOtherVersion, false},
        {VZ_CLIENT_IDLE, 6, 0.0f, 3, NetText::kOtherVersion, false},
        {VZ_CLIENT_IDLE, 2, 0.0f, 3, NetText::kFileNotFound, false},
        {VZ_CLIENT_IDLE, 3, 0.0f, 3, NetText::kCourseDiffers, false},
        {VZ_CLIENT_IDLE, 7, 0.0f, 3, NetText::kServerTerminated, false},
        {VZ_CLIENT_IDLE, 8, 0.0f, 3, NetText::kServerFull, false},
        {VZ_CLIENT_IDLE, 0, 0.0f, 3, NetText::kConnectionLost, false},
        {VZ_CLIENT_IDLE, 5, 0.0f, 3, NetText::kConnectionLost, false},
    };
    for (const Case& c : cases) {
        const VZ_ConnectOutcome got = DecideConnectOutcome(c.status, c.error, c.seconds);
        EXPECT_EQ(got.iResult, c.result) << c.status << "/" << c.error << " at " << c.seconds;
        EXPECT_EQ(got.iMessageId, c.message) << c.status << "/" << c.error;
        EXPECT_EQ(got.bDisconnect, c.disconnect) << c.status << "/" << c.error;
    }
    // A variable is needed because DotCount takes its argument by reference and shortens it when a
    // cycle ends.
    float t = 0.4f;
    EXPECT_EQ(VZ_UI_NetworkPlayConnectToServer::DotCount(t), 0);
    t = 1.2f;
    EXPECT_EQ(VZ_UI_NetworkPlayConnectToServer::DotCount(t), 2);
    t = 2.1f;
    EXPECT_EQ(VZ_UI_NetworkPlayConnectToServer::DotCount(t), 0);
    // Compared with a tolerance because 2.1 minus 2.0 is not exactly 0.1 in floating point.
    EXPECT_NEAR(t, 0.1f, 1e-5f);
}

TEST_F(NetworkPagesTest, TheConnectPageReachesALoopbackServerAndGoesOn)
{
    if (real == nullptr) return;
    play.SetPorts(0, 0);
    Platform::WideCopy(play.GetData().GameName, 32, u"Harbour Club");
    // The server and its address must be in place before the page is built, because the page's
    // constructor creates the joining client straight away.
    ASSERT_TRUE(play.CreateServer());
    play.SetLocalServerAddress();
    VZ_UI_NetworkPlayConnectToServer page(folders, context);
    ASSERT_NE(play.GetClient(), nullptr);
    // The first half second of the cycle draws no dots, so time is moved on before the picture is
    // taken.
    VZ_GameClock::Advance(1.2f);
    Shown(page, "network_connect");
    // The handshake needs repeated updates, so this polls every 2 ms and stops at the first
    // result, or after 2000 rounds, at least four seconds.
    for (int i = 0; i < 2000 && page.m_iResult == VZ_BaseMenuScreen::kNone; ++i) {
        page.VUpdateContents();
        usleep(2000);
    }
    // The sample course is not in the scratch courses folder: the server's course is missing here.
    EXPECT_EQ(page.m_iResult, VZ_BaseMenuScreen::kQuit);
    ASSERT_FALSE(answers.texts.empty());
    // This text belongs to the quit branch; a missing course reported after the timeout would have
    // given another one.
    EXPECT_EQ(answers.texts.back(), GetUIString(NetText::kFileNotFound));
}

}  // namespace
}  // namespace VZR
