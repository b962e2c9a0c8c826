// The host's server options and the network lobby over a loopback game: a host (server and
// client) and a guest, each with its own network play state, as two machines would have.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "gameplay/IVZ_RoundWorld.h"
#include "gameplay/VZ_PlayStateTestSupport.h"
#include "gameplay/modes/VZ_NetworkSetup.h"
#include "gameplay/modes/Zorvik2GameStateNetworkPlay.h"
#include "menus/network/VZ_NetworkLobbyPages.h"
#include "menus/network/VZ_UI_ChatBox.h"
#include "menus/network/VZ_NetworkPlayPages.h"
#include "net/game/VZ_GameProtocol.h"
#include "menus/players/VZ_PlayerPicture.h"
#include "menus/players/VZ_PlayersTestSupport.h"
#include "menus/players/VZ_UI_PlayerListBox.h"
#include "menus/setup/VZ_SetupTestSupport.h"
#include "net/game/VZ_Zorvik2Client.h"
#include "net/game/VZ_Zorvik2Server.h"
#include "platform/VZPlatformText.h"
#include "ui/core/VZ_UI_Manager.h"
#include "ui/widgets/VZ_UI_Button.h"
#include "ui/widgets/VZ_UI_ListBox.h"
#include "ui/widgets/VZ_UI_ListBoxElement.h"

namespace VZR {
namespace {

const std::u16string kGameCourses = Platform::ToUtf16(std::string(VZ_GAME_DIR) + "/Courses");

// Polls fn about every 5 ms, so the default 10000 ms gives 2000 tries plus one last call after the
// final sleep. The time spent inside fn comes on top. Many callers pump the lobbies inside fn, so
// the condition itself drives the game forward.
template <class Fn> bool WaitFor(Fn fn, int ms = 10000)
{
    for (int i = 0; i < ms / 5; ++i) {
        if (fn()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return fn();
}

VZ_NetMessage Record(WORD id, DWORD value)
{
    VZ_NetMessage message;
    BuildValueMessage(message, id, value);
    return message;
}

// Copies the texts out of the list, so the result stays valid when rows are removed and two lists
// can be compared directly.
std::vector<std::u16string> Rows(const VZ_UI_ListBox& list)
{
    std::vector<std::u16string> rows;
    for (size_t i = 0; i < list.GetRowCount(); ++i) rows.emplace_back(list.GetRow(i)->GetText());
    return rows;
}

// Joins two independent play states in one process over real loopback sockets. Both contexts read
// the same clock, the member now, so a test moves time by changing it. Lobbies are locals of the
// test bodies and are therefore destroyed before TearDown takes the play states' clients and
// server away, which their destructors still need.
class LobbyTest : public SetupTest::SetupFixture {
protected:
    void SetUp() override
    {
        SetUpSetup(1280, 720);
        // Returning here does not stop the test body from running, so each test repeats this check
        // before it uses the set-up.
        if (real == nullptr) return;
        folders = {host.VGetInterfaceFolder(), host.VGetDataRoot()};
        for (VZ_NetworkPlayContext* c : {&hostContext, &guestContext}) {
            c->xLan.uBroadcast = 0xFFFFFF7Fu;
            // Ports come in pairs derived from the process ID, so that test processes running side
            // by side are unlikely to collide: ID 12345 gives 44690 and 44691. The highest pair is
            // 49998 and 49999, which fits a WORD. Both contexts get the same pair, or the guest's
            // query would miss the host.
            c->xLan.uHostPort = WORD(40000 + (getpid() % 5000) * 2);
            c->xLan.uQueryPort = WORD(c->xLan.uHostPort + 1);
            c->fnNow = [this] { return now; };
        }
        hostContext.pxPlay = &hostPlay;
        guestContext.pxPlay = &guestPlay;
        // The host's game data is filled the way a received server record would fill it, through
        // ApplyGameSetup; the tests then adjust single fields.
        VZ_NetServerInfo record;
        record.Clear();
        Platform::WideCopy(record.m_szCourseFile, MAX_PATH, u"Sample Links.VJP");
        record.m_uHoleMask = 1;
        ASSERT_TRUE(ApplyGameSetup(hostPlay.GetData(), record, kGameCourses.c_str()));
        hostPlay.GetData().SelectedHoles = {1};
        hostPlay.GetData().MaxPlayers = 4;
        hostPlay.GetData().Setting = 1;  // LAN
        Platform::WideCopy(hostPlay.GetData().GameName, 32, u"Harbour Club");
    }
    void TearDown() override
    {
        // Clients go before the server, and all of them before the base fixture is torn down.
        guestPlay.DestroyClient();
        hostPlay.DestroyClient();
        hostPlay.DestroyServer();
        SetupTest::SetupFixture::TearDown();
    }
    // A player file with a picture made from a photo; its path.
    std::u16string MakePlayerWithPicture(const char16_t* name)
    {
        const std::string photo = scratch.Join("Photo.tga");
        PlayersTest::WriteBytes(photo, PlayersTest::MakeTga(320, 400, 0xFF2060C0u));
        VZ_PlayerProfile profile;
        Platform::WideCopy(profile.Personal.Name, 16, name);
        // The test needs the picture inside the profile, not the texture, so the texture is
        // released before the profile is saved.
        IDirect3DTexture9* texture = PlayerPicture::SetPictureFromFile(profile, Platform::ToUtf16(photo).c_str());
        EXPECT_NE(texture, nullptr);
        PlayerPicture::ReleasePicture(texture);
        EXPECT_TRUE(profile.Save());
        return profile.FilePath;
    }
    // The host's server and client, then the guest's client, both connected.
    void StartGame(bool guestPicture = false)
    {
        for (Zorvik2GameStateNetworkPlay* play : {&hostPlay, &guestPlay}) play->SetCoursesFolder(kGameCourses.c_str());
        hostPlay.SetLocalProfile(MakePlayer(u"Anna").c_str());
        guestPlay.SetLocalProfile((guestPicture ? MakePlayerWithPicture(u"Bob") : MakePlayer(u"Bob")).c_str());
        // Ports of 0 let the system choose, so the real numbers are known only once the server
        // exists. That is why the guest's ports are set after CreateServer, from the server
        // itself.
        hostPlay.SetPorts(0, 0);
        ASSERT_TRUE(hostPlay.CreateServer());
        hostPlay.SetLocalServerAddress();
        hostPlay.CreateClient();
        guestPlay.SetLocalServerAddress();
        guestPlay.SetPorts(hostPlay.GetServer()->GetGamePort(), hostPlay.GetServer()->GetDataPort());
        guestPlay.CreateClient();
        // Both clients connect in the background; a lobby built earlier would see a client that is
        // not connected and report a lost server.
        ASSERT_TRUE(WaitFor([&] {
            return hostPlay.GetClient()->GetStatus() == VZ_CLIENT_CONNECTED &&
                   guestPlay.GetClient()->GetStatus() == VZ_CLIENT_CONNECTED;
        }));
    }
    // Each update takes at most one message from a client, so several frames are needed to work
    // through a queue. The default is 20 frames, about 100 ms, with a sleep between them that lets
    // the sockets deliver.
    void Pump(VZ_UI_NetworkPlayLobby& a, VZ_UI_NetworkPlayLobby& b, int frames = 20)
    {
        for (int i = 0; i < frames; ++i) {
            a.VUpdateContents();
            b.VUpdateContents();
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }
    // Writes straight into the buffer the edit box works on, which stands for typing without any
    // key events.
    void Type(VZ_UI_NetworkPlayLobby& lobby, const char16_t* text)
    {
        Platform::WideCopy(lobby.GetChatEntry(), VZ_UI_NetworkPlayLobby::kChatChars, text);
    }

    VZ_MenuScreenFolders folders;
    double now = 1000.0;
    // The hosts are declared before the play states that hold them, so they are built first and
    // destroyed last.
    RoundTest::TestHost hostHost, guestHost;
    Zorvik2GameStateNetworkPlay hostPlay{hostHost}, guestPlay{guestHost};
    VZ_NetworkPlayContext hostContext, guestContext;
};

// The inner scopes matter: the page stores its choices in its destructor, so the data can be
// checked only after the closing brace.
TEST_F(LobbyTest, ServerOptionsKeepTheirChoicesAndMatchPlayFixesTwoPlayers)
{
    if (real == nullptr) return;
    VZ_NetworkPlayData& data = hostPlay.GetData();
    data.GameName[0] = 0;
    data.Scoring = VZ_BaseGameModeData::kScoringMatch;
    // A limit of 6 contradicts match play on purpose; the page must show 2 and later store 2.
    data.MaxPlayers = 6;
    {
        VZ_UI_NetworkPlayServerOptions page(folders, hostContext);
        EXPECT_EQ(std::u16string(page.GetName()), GetUIString(NetText::kServerDefaultName));
        EXPECT_EQ(page.GetPlayers().value, 2.0f);
        EXPECT_FALSE(page.GetSlider()->IsEnabled());
        EXPECT_EQ(page.GetTypeChoice(), 1);
        GetUIManager().AddItem(&page);
        SaveFrame("network_server_options");
        // The page lives on the stack, so it has to leave the UI manager before its scope ends.
        GetUIManager().Remove(&page);
        page.GetName()[0] = 0;  // emptied by the host
        page.OnTypeChoice(0);
    }
    EXPECT_EQ(std::u16string(data.GameName), u"Server");
    EXPECT_EQ(data.Setting, 0);
    EXPECT_EQ(data.MaxPlayers, 2);

    // With match play off the slider is free again. It starts from the 2 stored by the first page,
    // and 5 is then stored in its place.
    data.Scoring = 0;
    {
        VZ_UI_NetworkPlayServerOptions page(folders, hostContext);
        EXPECT_TRUE(page.GetSlider()->IsEnabled());
        page.GetPlayers().value = 5.0f;
        Platform::WideCopy(page.GetName(), 32, u"Dune Links");
    }
    EXPECT_EQ(data.MaxPlayers, 5);
    EXPECT_EQ(std::u16string(data.GameName), u"Dune Links");
}

// Follows one game through chat, refused starts and a real start. The steps build on each other:
// the guest leaves midway, so the later checks run with one joined player.
TEST_F(LobbyTest, TwoPlayersChatAndTheHostStartsBothLobbies)
{
    if (real == nullptr) return;
    StartGame();
    VZ_UI_NetworkPlayLobby hostLobby(folders, hostContext), guestLobby(folders, guestContext);
    EXPECT_TRUE(hostLobby.GetNextButton()->IsVisible());
    EXPECT_FALSE(guestLobby.GetNextButton()->IsVisible());
    EXPECT_TRUE(hostLobby.IsLanOpen());
    EXPECT_FALSE(guestLobby.IsLanOpen());
    Pump(hostLobby, guestLobby);
    EXPECT_TRUE(WaitFor([&] {
        Pump(hostLobby, guestLobby, 1);
        return hostLobby.GetPlayerList()->GetRowCount() == 2 && guestLobby.GetPlayerList()->GetRowCount() == 2;
    }));

    Type(guestLobby, u"   \t ");
    guestLobby.OnSendChat();
    EXPECT_EQ(std::u16string(guestLobby.GetChatEntry()), u"") << "a blank entry is cleared unsent";
    Type(guestLobby, u"Ready when\nyou are");
    guestLobby.OnSendChat();
    // Waiting for Bob's line before Anna writes fixes the order of the two messages, which the row
    // comparison below relies on.
    ASSERT_TRUE(WaitFor([&] {
        Pump(hostLobby, guestLobby, 1);
        return hostLobby.GetChatList()->GetRowCount() >= 1;
    }));
    Type(hostLobby, u"Teeing off now");
    hostLobby.OnSendChat();
    ASSERT_TRUE(WaitFor([&] {
        Pump(hostLobby, guestLobby, 1);
        return hostLobby.GetChatList()->GetRowCount() >= 2 && guestLobby.GetChatList()->GetRowCount() >= 2;
    }));
    const std::vector<std::u16string> hostRows = Rows(*hostLobby.GetChatList());
    // Equal rows on both sides show that senders see their own lines too, in the same order as the
    // other player.
    EXPECT_EQ(hostRows, Rows(*guestLobby.GetChatList()));
    ASSERT_EQ(hostRows.size(), 2u);
    EXPECT_EQ(hostRows[0], u"Bob: Ready when you are");
    EXPECT_EQ(hostRows[1], u"Anna: Teeing off now");
    GetUIManager().AddItem(&hostLobby);
    SaveFrame("network_lobby_chat");
    GetUIManager().Remove(&hostLobby);

    // Match play needs exactly two who joined, skins two or more; a bare connection counts for
    // neither.
    VZ_SocketWrapper probe;
    // The probe opens a connection but never joins. If it were counted, the wait below for exactly
    // one joined player would not succeed.
    ASSERT_TRUE(probe.ConnectTo(Zorvik2GameStateNetworkPlay::kLoopbackAddress, hostPlay.GetServer()->GetGamePort()));
    hostPlay.GetData().Scoring = VZ_BaseGameModeData::kScoringMatch;
    guestPlay.DestroyClient();
    ASSERT_TRUE(WaitFor([&] { return hostPlay.GetServer()->GetJoinedCount() == 1; }));
    // Imitates a press of the start button, which sets this result before VValidate is asked.
    hostLobby.m_iResult = VZ_BaseMenuScreen::kNext;
    EXPECT_EQ(hostLobby.VValidate(), 0);
    hostPlay.GetData().Scoring = VZ_BaseGameModeData::kScoringSkins;
    EXPECT_EQ(hostLobby.VValidate(), 0);
    ASSERT_GE(answers.texts.size(), 2u);
    // The two refusals were answered in order, so the last two recorded texts are match play, then
    // skins. The server still accepting players shows that a refusal changes nothing.
    EXPECT_EQ(answers.texts[answers.texts.size() - 2], GetUIString(NetText::kMatchPlayPlayers));
    EXPECT_EQ(answers.texts.back(), GetUIString(NetText::kSkinsPlayers));
    EXPECT_TRUE(hostPlay.GetServer()->IsAccepting());

    // Stroke play starts: no more players, the LAN socket closed, message 30 for everyone.
    hostPlay.GetData().Scoring = 0;
    EXPECT_EQ(hostLobby.VValidate(), 0);
    EXPECT_FALSE(hostPlay.GetServer()->IsAccepting());
    EXPECT_FALSE(hostLobby.IsLanOpen());
    // Clears the result set by hand above; otherwise the wait would end on the old kNext instead
    // of on the arriving message.
    hostLobby.m_iResult = VZ_BaseMenuScreen::kNone;
    EXPECT_TRUE(WaitFor([&] {
        hostLobby.VUpdateContents();
        return hostLobby.m_iResult == VZ_BaseMenuScreen::kNext;
    }));
    // The same call that returned 0 before now returns 1, because the starting message has been
    // received.
    EXPECT_EQ(hostLobby.VValidate(), 1);
}

// The picture a guest's profile holds crosses the data channel and replaces the default one
// in the host's list; the host without a picture keeps his.
TEST_F(LobbyTest, AJoinedPlayersPictureShowsInTheHostsPlayerList)
{
    if (real == nullptr) return;
    StartGame(true);
    VZ_UI_NetworkPlayLobby hostLobby(folders, hostContext), guestLobby(folders, guestContext);
    // Looks the row up by name on each call. The lobby rebuilds its rows when player messages
    // arrive, so a pointer kept across a pump could point to a removed row.
    const auto rowOf = [&](const char16_t* name) -> const VZ_UI_ListBoxPlayerElement* {
        const VZ_UI_PlayerListBox& list = *hostLobby.GetPlayerList();
        for (size_t i = 0; i < list.GetRowCount(); ++i)
            if (const VZ_UI_ListBoxPlayerElement* row = list.GetPlayerRow(i);
                row && std::u16string(row->GetText()) == name)
                return row;
        return nullptr;
    };
    // The picture may arrive later than the player's row, so the wait asks for a row that has a
    // texture and is no longer marked as using a default picture.
    ASSERT_TRUE(WaitFor([&] {
        Pump(hostLobby, guestLobby, 1);
        const VZ_UI_ListBoxPlayerElement* bob = rowOf(u"Bob");
        return bob != nullptr && bob->m_pxPicture != nullptr && bob->m_iDefaultPicture == 0;
    }));
    EXPECT_EQ(rowOf(u"Bob")->m_iPictureFailed, 0);
    const VZ_UI_ListBoxPlayerElement* anna = rowOf(u"Anna");
    ASSERT_NE(anna, nullptr);
    // Either state is accepted for Anna: no texture at all, or one marked as a default.
    EXPECT_TRUE(anna->m_pxPicture == nullptr || anna->m_iDefaultPicture != 0) << "no picture was sent for Anna";
}

// Only the guest has a lobby here. The chat limit is tested by adding rows directly, without the
// network, and then the server is removed underneath the lobby.
TEST_F(LobbyTest, TheChatKeepsOneHundredAndTwentyNineLinesAndALostServerSendsTheGuestBack)
{
    if (real == nullptr) return;
    StartGame();
    VZ_UI_NetworkPlayLobby guestLobby(folders, guestContext);
    for (int i = 1; i <= 130; ++i) guestLobby.AddChatLine(u"line " + Platform::ToUtf16(std::to_string(i)));
    EXPECT_EQ(guestLobby.GetChatList()->GetRowCount(), 129u);
    EXPECT_EQ(std::u16string(guestLobby.GetChatList()->GetRow(0)->GetText()), u"line 2");

    // Drops earlier answers so that the count of one below covers the lost connection alone.
    answers.texts.clear();
    hostPlay.DestroyClient();
    hostPlay.DestroyServer();
    EXPECT_TRUE(WaitFor([&] {
        guestLobby.VUpdateContents();
        return guestLobby.m_iResult == VZ_BaseMenuScreen::kBack;
    }));
    ASSERT_EQ(answers.texts.size(), 1u);
    EXPECT_EQ(answers.texts[0], GetUIString(NetText::kServerDisconnected));
}

TEST_F(LobbyTest, TheRoundsChatShowsChatAndDeparturesUnderTheNamesItKnew)
{
    if (real == nullptr) return;
    StartGame();
    // No lobby polls the clients in this test, so the loops drain both queues by hand until the
    // host knows two players and the guest has its own ID.
    ASSERT_TRUE(WaitFor([&] {
        VZ_NetMessage m;
        while (hostPlay.GetClient()->PollMessage(m)) {}
        while (guestPlay.GetClient()->PollMessage(m)) {}
        return hostPlay.GetClient()->GetPlayerCount() == 2 && guestPlay.GetClient()->GetOwnPlayerID() != 0;
    }));
    const DWORD guest = guestPlay.GetClient()->GetOwnPlayerID();
    ASSERT_NE(guest, 0u);
    VZ_NetPlayerInfo known;
    // Bob's record must be in the host's client before the round chat starts, since the chat takes
    // the names it shows from what is known by then.
    ASSERT_TRUE(hostPlay.GetClient()->FindPlayerInfo(guest, &known));
    VZ_NetworkRoundChat chat;
    chat.VOnRoundEnter(hostPlay.GetClient());
    ASSERT_NE(chat.GetChatBox(), nullptr);
    VZ_NetMessage line;
    // The messages are built here and handed straight to the chat, so the order is fixed and the
    // real guest stays connected.
    ASSERT_TRUE(BuildChatMessage(line, guest, u"Nice drive!"));
    chat.VOnMessage(line);
    chat.VOnMessage(Record(MSGID_PLAYER_LEFT, guest));
    chat.VOnMessage(Record(MSGID_PLAYER_LEFT, 99));  // nobody it knew
    const auto& lines = chat.GetChatBox()->GetLines();
    // Three messages give two lines: the departure of ID 99 adds none. A departure is shown as a
    // line with player ID 0 and the name inside the text.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].sName, u"Bob");
    EXPECT_EQ(lines[0].sText, u"Nice drive!");
    EXPECT_EQ(lines[1].uPlayerID, 0u);
    EXPECT_EQ(lines[1].sText, u"Bob has left the game");
    // The chat box is gone after this call, and with it the lines referred to above, so they are
    // checked first.
    chat.VOnRoundExit();
    EXPECT_EQ(chat.GetChatBox(), nullptr);
}

// A LAN game from the host's options to the start, the guest finding it by the LAN query and
// fetching its set-up with a real probe, both through the connect page and the lobby.
TEST_F(LobbyTest, AHostedLanGameIsFoundJoinedChattedInAndStarted)
{
    if (real == nullptr) return;
    for (Zorvik2GameStateNetworkPlay* p : {&hostPlay, &guestPlay}) p->SetCoursesFolder(kGameCourses.c_str());
    hostPlay.SetLocalProfile(MakePlayer(u"Anna").c_str());
    guestPlay.SetLocalProfile(MakePlayer(u"Bob").c_str());
    {
        // Building and destroying the page without touching it writes the same name, LAN setting
        // and limit back, as a host who just clicks on would.
        VZ_UI_NetworkPlayServerOptions options(folders, hostContext);
    }
    hostPlay.SetPorts(0, 0);
    ASSERT_TRUE(hostPlay.CreateServer());
    hostPlay.SetLocalServerAddress();
    // Runs the connect page until it has a result, for the host first and later for the guest. The
    // page itself brings the client into being here; the test makes no call to CreateClient.
    auto connectAndEnter = [&](VZ_NetworkPlayContext& context) {
        VZ_UI_NetworkPlayConnectToServer connect(folders, context);
        EXPECT_TRUE(WaitFor([&] {
            connect.VUpdateContents();
            return connect.m_iResult != VZ_BaseMenuScreen::kNone;
        }));
        EXPECT_EQ(connect.m_iResult, VZ_BaseMenuScreen::kNext);
    };
    connectAndEnter(hostContext);
    // The host's lobby must exist before the guest searches, because it opens the LAN socket and
    // answers queries during its updates.
    VZ_UI_NetworkPlayLobby hostLobby(folders, hostContext);

    guestPlay.GetData().Setting = 1;
    {
        VZ_UI_NetworkPlayServerSelect select(folders, guestContext);
        // Both sides are updated in turn: the guest's page searches and the host's lobby replies.
        // The wait goes by the value of row 0, as that row can be read before an answer has come.
        ASSERT_TRUE(WaitFor([&] {
            hostLobby.VUpdateContents();
            select.VUpdateContents();
            return select.GetServerList()->GetRow(0)->value == 0;
        }));
        select.OnServerRow(select.GetServerList()->GetRow(0));
        ASSERT_TRUE(WaitFor([&] {
            select.VUpdateContents();
            // Also stops on a message other than the connecting one, so a failed fetch ends the
            // wait early and the assertion after it reports the failure.
            return select.IsInfoValid() || (select.IsMessageShown() && select.GetMessageId() != NetText::kConnecting);
        }));
        ASSERT_TRUE(select.IsInfoValid());
        EXPECT_EQ(std::u16string(select.GetServerInfo().m_szServerName), u"Harbour Club");
        EXPECT_NE(select.VValidate(), 0);
    }
    // The listing names the game port; the data port of a server on system-chosen ports is the
    // one thing a LAN listing does not carry.
    guestPlay.SetPorts(hostPlay.GetServer()->GetGamePort(), hostPlay.GetServer()->GetDataPort());
    connectAndEnter(guestContext);
    VZ_UI_NetworkPlayLobby guestLobby(folders, guestContext);
    ASSERT_TRUE(WaitFor([&] {
        Pump(hostLobby, guestLobby, 1);
        return hostLobby.GetPlayerList()->GetRowCount() == 2 && guestLobby.GetPlayerList()->GetRowCount() == 2;
    }));

    Type(guestLobby, u"Found you");
    guestLobby.OnSendChat();
    ASSERT_TRUE(WaitFor([&] {
        Pump(hostLobby, guestLobby, 1);
        return hostLobby.GetChatList()->GetRowCount() == 1 && guestLobby.GetChatList()->GetRowCount() == 1;
    }));
    EXPECT_EQ(std::u16string(hostLobby.GetChatList()->GetRow(0)->GetText()), u"Bob: Found you");
    EXPECT_EQ(hostLobby.VValidate(), 0);  // starts; the lobby waits for message 30
    ASSERT_TRUE(WaitFor([&] {
        Pump(hostLobby, guestLobby, 1);
        return hostLobby.m_iResult == VZ_BaseMenuScreen::kNext && guestLobby.m_iResult == VZ_BaseMenuScreen::kNext;
    }));
    EXPECT_EQ(guestLobby.VValidate(), 1);
}

// Time is moved by hand, so the 60 s interval is checked without waiting. The registrations are
// counted when the call is made, so no reply from the service is needed.
TEST_F(LobbyTest, OnlyAnInternetGameIsListedWithTheServiceEverySixtySeconds)
{
    if (real == nullptr) return;
    StartGame();
    {
        VZ_UI_NetworkPlayLobby lan(folders, hostContext);
        // Three updates, each 61 s apart, would be enough for three registrations if the game were
        // not LAN only.
        for (int i = 0; i < 3; ++i, now += 61.0) lan.VUpdateContents();
        EXPECT_EQ(lan.GetServiceClient(), nullptr) << "a LAN game never talks to the service";
        EXPECT_EQ(lan.Registrations(), 0);
    }
    // Changed only after the LAN lobby is gone, since its destructor still reads the setting. The
    // new lobby can then open the same LAN port.
    hostPlay.GetData().Setting = 0;
    VZ_UI_NetworkPlayLobby internet(folders, hostContext);
    internet.VUpdateContents();
    EXPECT_NE(internet.GetServiceClient(), nullptr);
    EXPECT_EQ(internet.Registrations(), 1);
    // The loop left the clock at 1183, when the first registration is made. At 1242 only 59 s have
    // passed and nothing is sent; at 1244 it is 61 s and the second one follows.
    now += 59.0;
    internet.VUpdateContents();
    EXPECT_EQ(internet.Registrations(), 1);
    now += 2.0;
    internet.VUpdateContents();
    EXPECT_EQ(internet.Registrations(), 2);
}

}  // namespace
}  // namespace VZR
