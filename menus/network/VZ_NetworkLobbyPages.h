// The host's server options page (the game's name, Internet or LAN, the number of players) and
// the network lobby shown to the host and to every player who joined: the players, the chat,
// and for the host the "Start" button. While a hosted game waits here the lobby keeps it listed
// with the online service (an Internet game, every 60 s) and answers LAN queries.
//
// "Start" counts the players who joined (not bare connections, which a probe also opens), so
// match play needs exactly two and skins two or more.
//
// Owned by the wizard state that shows them. Main thread only.
#pragma once

#include <memory>

#include "menus/network/VZ_NetworkPlayPages.h"
#include "ui/widgets/VZ_UI_SliderBar.h"

namespace VZR {

class VZ_ClientSock;
class VZ_UI_EditBox;
class VZ_UI_PlayerListBox;
class VZ_UI_StaticText;

namespace NetText {
constexpr int kStart = 1000560;
constexpr int kServerDefaultName = 1000798;
constexpr int kType = 310;
constexpr int kMatchPlayPlayers = 1001238;
constexpr int kSkinsPlayers = 1001162;
constexpr int kLobby = 1000825;
constexpr int kPlayers = 1001025;
constexpr int kChat = 1000569;
constexpr int kSend = 1000559;
constexpr int kServerDisconnected = 1000806;
}  // namespace NetText

class VZ_UI_NetworkPlayServerOptions : public VZ_BaseNetworkPlayScreen {
public:
    static constexpr int kPageNumber = 5;
    static constexpr int kNameChars = 32;

    VZ_UI_NetworkPlayServerOptions(const VZ_MenuScreenFolders& folders, VZ_NetworkPlayContext& context);
    // Stores the name ("Server" for an empty one), the listing choice and the player limit.
    ~VZ_UI_NetworkPlayServerOptions() override;

    void VDrawContents(int, int) override {}
    void OnTypeChoice(int type);

    WCHAR* GetName() { return m_szName; }
    VZ_UI_SliderValue& GetPlayers() { return m_xPlayers; }
    VZ_UI_SliderBar* GetSlider() const { return m_pxSlider; }
    int GetTypeChoice() const;

private:
    static int TypeCallback(int code, void* page, int type);

    VZ_NetworkPlayContext* m_pxContext;
    WCHAR m_szName[kNameChars] = {};
    int m_abType[2] = {};
    VZ_UI_SliderValue m_xPlayers;
    VZ_UI_SliderBar* m_pxSlider = nullptr;  // child
};

class VZ_UI_NetworkPlayLobby : public VZ_BaseNetworkPlayScreen {
public:
    static constexpr int kPageNumber = 7;
    static constexpr int kChatChars = 256;
    static constexpr size_t kMaxChatLines = 128;  // one more and the first goes
    static constexpr double kRegisterSeconds = 60.0;

    VZ_UI_NetworkPlayLobby(const VZ_MenuScreenFolders& folders, VZ_NetworkPlayContext& context);
    ~VZ_UI_NetworkPlayLobby() override;

    void VDrawContents(int, int) override {}
    void VUpdateContents() override;
    // Host: starts the game (when the rules allow) and stays until message 30 arrives.
    int VValidate() override;

    void OnSendChat();
    // The chat list's line for a message from that player (word-wrapped to the list).
    void AddChatLine(const std::u16string& line);
    void StartGame();

    WCHAR* GetChatEntry() { return m_szChat; }
    VZ_UI_ListBox* GetChatList() const { return m_pxChatList; }
    VZ_UI_PlayerListBox* GetPlayerList() const { return m_pxPlayerList; }
    bool IsHost() const;
    bool IsLanOpen() const { return m_xLan.IsOpen(); }
    VZ_ClientSock* GetServiceClient() const { return m_pxServiceClient.get(); }
    int Registrations() const { return m_iRegistrations; }

private:
    void RegisterWithPortal();
    void UnregisterFromPortal();
    void CloseLanSocket() { m_xLan.Close(); }
    VZ_GameListing Listing() const;
    bool IsLanOnly() const;
    void SyncPlayers();

    VZ_NetworkPlayContext* m_pxContext;
    VZ_UI_PlayerListBox* m_pxPlayerList = nullptr;  // children
    VZ_UI_ListBox* m_pxChatList = nullptr;
    VZ_UI_EditBox* m_pxChatEntry = nullptr;
    WCHAR m_szChat[kChatChars] = {};
    std::unique_ptr<VZ_ClientSock> m_pxServiceClient;
    double m_fLastRegistration = 0.0;
    int m_iRegistrations = 0;
    VZ_LanAnswerer m_xLan;
    bool m_bStarting = false;  // message 30 arrived
    bool m_bReported = false;
};

}  // namespace VZR
