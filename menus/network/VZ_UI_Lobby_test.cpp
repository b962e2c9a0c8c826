// The online lobby against the loopback service (vzservice as a child process): its three lists
// on their intervals (the page's clock stepped by the test), a selection kept across a refresh,
// the probe of a clicked game replaced by a second click, the chat's fifty lines, a user in
// play drawn red, a line of one's own fetched at once; and a frame for eyes.
#include "menus/network/VZ_UI_Lobby.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "gameplay/IVZ_RoundWorld.h"
#include "gameplay/VZ_PlayStateTestSupport.h"
#include "gameplay/modes/Zorvik2GameStateNetworkPlay.h"
#include "menus/setup/VZ_SetupTestSupport.h"
#include "net/online/VZ_ClientSock.h"
#include "net/online/VZ_ServicePeerProcess_test.h"
#include "platform/VZPlatformText.h"
#include "ui/core/VZ_UI_Manager.h"
#include "ui/widgets/VZ_UI_Button.h"
#include "ui/widgets/VZ_UI_ListBox.h"
#include "ui/widgets/VZ_UI_ListBoxElement.h"

namespace VZR {
namespace {

struct Probes {
    int started = 0, alive = 0;
    DWORD address = 0;
    bool done = false;
    VZ_NetServerInfo info;
};

class HeldProbe : public IVZ_ServerProbe {
public:
    explicit HeldProbe(Probes& p) : m_r(p) { ++m_r.alive; }
    ~HeldProbe() override { --m_r.alive; }
    void Start(DWORD address, WORD) override { ++m_r.started, m_r.address = address; }
    bool IsDone() const override { return m_r.done; }
    int Error() const override { return 0; }
    VZ_NetServerInfo Info() override { return m_r.info; }

private:
    Probes& m_r;
};

VZ_GameListing Listing(const char16_t* name, DWORD port)
{
    VZ_GameListing listing;
    listing.uPort = port;
    Platform::WideCopy(listing.szName, VZ_GameListing::kNameChars, name);
    return listing;
}

class OnlineLobbyTest : public SetupTest::SetupFixture {
protected:
    void SetUp() override
    {
        SetUpSetup(1280, 720);
        if (real == nullptr) return;
#ifndef VZ_SERVICE_PROGRAM
        GTEST_SKIP() << "vzservice is not built in this configuration";
#else
        peerDir = Platform::ToUtf8(scratch.WidePath()) + "/service";
        ASSERT_TRUE(peer.Start(VZ_SERVICE_PROGRAM, peerDir, ""));
        context.xOnline.sHost = "127.0.0.1";
        context.xOnline.uPort = peer.GetPort();
        context.xOnline.sFingerprint = peer.GetFingerprint();
        context.xOnline.uReplyTimeoutMs = 3000;
#endif
        context.pxPlay = &play;
        context.fnNow = [this] { return now; };
        context.fnMakeProbe = [this] { return std::make_unique<HeldProbe>(probes); };
        probes.info.Clear();
        Platform::WideCopy(probes.info.m_szServerName, VZ_NetServerInfo::kServerNameChars, u"Harbour Club");
        Platform::WideCopy(probes.info.m_szCourseFile, MAX_PATH, u"Sample Links.VJP");
        probes.info.m_uMaxPlayers = 4;
        folders = {host.VGetInterfaceFolder(), host.VGetDataRoot()};
    }
    // Frames of the page with the clock moved on by step seconds each, until done holds. The
    // service is another process: on a busy machine its answers may take seconds.
    template <class Fn> bool Run(VZ_UI_Lobby& page, double step, Fn done)
    {
        for (const auto until = Patience(); std::chrono::steady_clock::now() < until;) {
            now += step;
            page.VUpdateContents();
            if (done()) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return false;
    }
    static std::chrono::steady_clock::time_point Patience()
    {
        return std::chrono::steady_clock::now() + std::chrono::seconds(60);
    }
    std::unique_ptr<VZ_ClientSock> Client()
    {
        return std::make_unique<VZ_ClientSock>(context.xOnline);
    }

    Testing::ServicePeerProcess peer;
    std::string peerDir;
    double now = 500.0;
    RoundTest::TestHost playHost;
    Zorvik2GameStateNetworkPlay play{playHost};
    VZ_NetworkPlayContext context;
    Probes probes;
    VZ_MenuScreenFolders folders;
};

TEST_F(OnlineLobbyTest, GamesListedSelectionKeptAndASecondClickReplacesTheProbe)
{
    if (real == nullptr) return;
    auto hostA = Client();
    hostA->RegisterGame(Listing(u"Harbour Club", 60020));
    ASSERT_EQ(hostA->AwaitResult(5000), VZ_ClientSock::kSucceeded);
    auto hostB = Client();
    hostB->RegisterGame(Listing(u"Dune Links", 60030));
    ASSERT_EQ(hostB->AwaitResult(5000), VZ_ClientSock::kSucceeded);

    VZ_UI_Lobby page(folders, context);
    EXPECT_FALSE(page.GetBackButton()->IsVisible()) << "Join Game waits for a fetched set-up";
    VZ_UI_ListBox& games = *page.GetGamesList();
    ASSERT_TRUE(Run(page, 0.05, [&] { return games.GetRowCount() == 2 && games.GetRow(0)->value == 0; }));
    EXPECT_EQ(std::u16string(games.GetRow(1)->GetText()), u"Dune Links [ 127.0.0.1 (60030) ]");

    // Nothing more for 30 s; a refresh asks at once and keeps the selected line.
    games.SelectOnly(games.GetRow(1));
    auto hostC = Client();
    hostC->RegisterGame(Listing(u"Aardvark Open", 60040));
    ASSERT_EQ(hostC->AwaitResult(5000), VZ_ClientSock::kSucceeded);
    for (int i = 0; i < 50; ++i, now += 0.5) page.VUpdateContents();
    EXPECT_EQ(games.GetRowCount(), 2u);
    page.OnRefresh();
    ASSERT_TRUE(Run(page, 0.01, [&] { return games.GetRowCount() == 3; }));
    ASSERT_NE(games.GetSelected(), nullptr);
    EXPECT_EQ(std::u16string(games.GetSelected()->GetText()), u"Dune Links [ 127.0.0.1 (60030) ]");

    // "Searching" does nothing; a second click replaces the probe; the set-up offers Join Game.
    page.OnGameSelected(nullptr);
    EXPECT_EQ(probes.started, 0);
    page.OnGameSelected(games.GetRow(0));
    page.OnGameSelected(games.GetRow(1));
    EXPECT_EQ(probes.started, 2);
    EXPECT_EQ(probes.alive, 1);
    EXPECT_EQ(probes.address, Zorvik2GameStateNetworkPlay::kLoopbackAddress);
    page.VUpdateContents();
    EXPECT_TRUE(page.IsStatusShown());
    EXPECT_EQ(page.GetStatusId(), NetText::kConnecting);
    probes.done = true;
    page.VUpdateContents();
    EXPECT_TRUE(page.IsSetupValid());
    EXPECT_TRUE(page.GetBackButton()->IsVisible());
}

TEST_F(OnlineLobbyTest, ChatKeepsFiftyLinesUsersInPlayAreRedAndOwnLinesShowAtOnce)
{
    if (real == nullptr) return;
    auto talker = Client();
    for (int i = 1; i <= 51; ++i) {
        talker->SendChat(u"walker: line " + Platform::ToUtf16(std::to_string(i)));
        ASSERT_EQ(talker->AwaitResult(5000), VZ_ClientSock::kSucceeded);
    }
    talker->RequestServerPublicKey();
    ASSERT_EQ(talker->AwaitResult(5000), VZ_ClientSock::kSucceeded);
    ASSERT_TRUE(talker->SendPresence(u"walker", u"pass", 2));
    ASSERT_EQ(talker->AwaitResult(5000), VZ_ClientSock::kSucceeded);
    ASSERT_TRUE(talker->SendPresence(u"idler", u"pass", 1));
    ASSERT_EQ(talker->AwaitResult(5000), VZ_ClientSock::kSucceeded);

    talker->RegisterGame(Listing(u"Harbour Club", 60020));
    ASSERT_EQ(talker->AwaitResult(5000), VZ_ClientSock::kSucceeded);

    VZ_UI_Lobby page(folders, context);
    VZ_UI_ListBox& chat = *page.GetChatList();
    VZ_UI_ListBox& users = *page.GetUsersList();
    VZ_UI_ListBox& games = *page.GetGamesList();
    ASSERT_TRUE(Run(page, 0.25, [&] {
        return chat.GetRowCount() == 50 && users.GetRowCount() == 2 && games.GetRowCount() == 1 &&
               games.GetRow(0)->value == 0;
    }));
    EXPECT_EQ(std::u16string(chat.GetRow(0)->GetText()), u"walker: line 2");
    EXPECT_EQ(std::u16string(chat.GetRow(49)->GetText()), u"walker: line 51");
    for (size_t i = 0; i < users.GetRowCount(); ++i) {
        auto* row = dynamic_cast<VZ_UI_LobbyUserRow*>(users.GetRow(i));
        ASSERT_NE(row, nullptr);
        const bool inPlay = std::u16string(row->GetText()) == u"walker";
        EXPECT_EQ(row->m_uColour, inPlay ? VZ_UI_Lobby::kUserRed : VZ_UI_Lobby::kUserWhite) << i;
    }

    // One's own line: fetched without waiting out the one-second poll, even when it is sent while
    // the page is fetching another's line (whose answer may come before the service has taken
    // one's own). The page's clock moves only while no chat request is under way, so it counts
    // the poll's own waits alone.
    talker->SendChat(u"walker: line 52");
    ASSERT_EQ(talker->AwaitResult(5000), VZ_ClientSock::kSucceeded);
    int requests = 0;
    bool waiting = false;
    for (const auto until = Patience(); requests < 2 && std::chrono::steady_clock::now() < until;) {
        if (!waiting) now += 0.05;
        page.VUpdateContents();
        const bool waitingNow = page.IsChatWaiting();
        requests += waitingNow && !waiting;  // the revision asked for, then the lines since it
        waiting = waitingNow;
    }
    ASSERT_EQ(requests, 2);
    Platform::WideCopy(page.GetChatEntry(), VZ_UI_Lobby::kChatChars, u"anyone for nine holes?");
    page.OnSendChat();
    EXPECT_EQ(std::u16string(page.GetChatEntry()), u"");
    const double sent = now;
    bool shown = false;
    for (const auto until = Patience(); !shown && std::chrono::steady_clock::now() < until;) {
        if (!page.IsChatWaiting()) now += 0.05;
        page.VUpdateContents();
        shown = std::u16string(chat.GetRow(chat.GetRowCount() - 1)->GetText()).ends_with(u": anyone for nine holes?");
        if (!shown) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    ASSERT_TRUE(shown);
    EXPECT_LT(now - sent, 1.0);
    EXPECT_EQ(chat.GetRowCount(), 50u);
    // The game picked and its set-up fetched, as a player about to join sees it.
    page.OnGameSelected(games.GetRow(0));
    probes.done = true;
    page.VUpdateContents();
    games.SelectOnly(games.GetRow(0));
    GetUIManager().AddItem(&page);
    SaveFrame("network_online_lobby");
    GetUIManager().Remove(&page);
}

}  // namespace
}  // namespace VZR
