// The pages of the network-play wizards that find and reach a game server: the server list
// (Internet listings through the online service, LAN listings through a broadcast query), which
// fetches a picked server's set-up before it offers "Join Game", and the connect page, which
// turns the joining client's outcome into back, next or quit.
//
// What the pages share is a VZ_NetworkPlayContext: the network play state (its set-up, the game
// client and server, the server address the connect page joins), the online service's and the
// LAN's settings, and how a server's set-up is fetched (a short-lived game client unless a test
// gives another). Owned by the wizard state that shows them. Main thread only; the clients'
// threads are reached through their own calls.
#pragma once

#include <functional>
#include <memory>

#include "menus/VZ_MenuScreenFamilies.h"
#include "menus/network/VZ_LanDiscovery.h"
#include "net/game/VZ_NetServerInfo.h"
#include "net/online/VZ_OnlineSettings.h"

namespace VZR {

class VZ_ClientSock;
class VZ_UI_ListBox;
class VZ_UI_ListBoxElement;
class VZ_Zorvik2Client;
class Zorvik2GameStateNetworkPlay;

namespace NetText {
constexpr int kErrorTitle = 358;
constexpr uint32_t kOkOnly = 16;  // a message box with OK alone
constexpr int kSearching = 1000567;
constexpr int kSelectServer = 1000566;
constexpr int kJoinGame = 1000565;
constexpr int kSearchType = 1000931;
constexpr int kInternet = 1000831;
constexpr int kLan = 1000830;
constexpr int kRefresh = 1000570;
constexpr int kGameServer = 1000799;
constexpr int kServerName = 1000820;
constexpr int kMaxPlayers = 1000928;
constexpr int kCourse = 1000793;
constexpr int kConnecting = 1000803;
constexpr int kServerFull = 1000808;
constexpr int kCannotConnect = 1000796;
constexpr int kPleaseWait = 311;
constexpr int kCourseMissing = 1000836;
constexpr int kCourseDiffers = 1000930;
constexpr int kOtherVersion = 1000938;
constexpr int kFileNotFound = 1000126;
constexpr int kServerTerminated = 1000564;
constexpr int kConnectionLost = 1000563;
}  // namespace NetText

// Fetches one server's set-up. The real one is a game client's RetrieveServerInfo.
class IVZ_ServerProbe {
public:
    virtual ~IVZ_ServerProbe() = default;
    virtual void Start(DWORD address, WORD port) = 0;
    // The attempt has ended (or never began).
    virtual bool IsDone() const = 0;
    // The client's error code once done; 0 with the set-up fetched.
    virtual int Error() const = 0;
    virtual VZ_NetServerInfo Info() = 0;
};
std::unique_ptr<IVZ_ServerProbe> MakeClientProbe();

struct VZ_NetworkPlayContext {
    Zorvik2GameStateNetworkPlay* pxPlay = nullptr;
    VZ_OnlineSettings xOnline;
    VZ_LanSettings xLan;
    std::function<std::unique_ptr<IVZ_ServerProbe>()> fnMakeProbe;  // null: MakeClientProbe
    std::function<double()> fnNow;                                  // seconds on a steady clock; null: a steady clock
    std::function<void()> fnBeforeEnter;  // run as a network wizard is entered (the own player)

    std::unique_ptr<IVZ_ServerProbe> MakeProbe() const { return fnMakeProbe ? fnMakeProbe() : MakeClientProbe(); }
    double Now() const;
};

// Only spaces, tabs and line breaks: a chat entry that is not sent.
bool IsBlankText(const WCHAR* text);

// The set-up shown beside a server list: "Game Server" over the name, the player limit and the
// course, right-aligned labels and white values on either side of x.
void DrawServerInfo(const VZ_NetServerInfo& info, float x, float y, int layer, bool heading);

class VZ_UI_NetworkPlayServerSelect : public VZ_BaseNetworkPlayScreen {
public:
    static constexpr int kPageNumber = 8;
    static constexpr WORD kListVersion = 1025;

    VZ_UI_NetworkPlayServerSelect(const VZ_MenuScreenFolders& folders, VZ_NetworkPlayContext& context);
    ~VZ_UI_NetworkPlayServerSelect() override;

    void VDrawContents(int active, int layer) override;
    void VUpdateContents() override;
    int VValidate() override { return m_bServerPicked; }

    // A new search of the chosen type: the list shows "Searching" until the first listing.
    void Refresh();
    // A row was picked: its server's set-up is fetched.
    void OnServerRow(const VZ_UI_ListBoxElement* row);
    // The search-type buttons (0 Internet, 1 LAN).
    void OnSearchType(int type);

    VZ_UI_ListBox* GetServerList() const { return m_pxServerList; }
    VZ_ClientSock& GetServiceClient() { return *m_pxServiceClient; }
    bool IsInfoValid() const { return m_bInfoValid != 0; }
    bool IsMessageShown() const { return m_bShowMessage != 0; }
    int GetMessageId() const { return m_iMessageId; }
    const VZ_NetServerInfo& GetServerInfo() const { return m_xServerInfo; }
    int SearchType() const;

private:
    static void ListCallback(int code, VZ_UI_ListBoxElement* row, void* page);
    static int TypeCallback(int code, void* page, int type);
    void UpdateProbe();
    void UpdateSearch();

    VZ_NetworkPlayContext* m_pxContext;
    int m_abSearchType[2] = {};
    VZ_UI_ListBox* m_pxServerList = nullptr;  // child
    int m_bSearching = 0;
    std::unique_ptr<VZ_ClientSock> m_pxServiceClient;
    int m_bServerPicked = 0;
    std::unique_ptr<IVZ_ServerProbe> m_pxProbeClient;
    int m_bProbing = 0;
    VZ_NetServerInfo m_xServerInfo;
    int m_bInfoValid = 0;
    int m_bShowMessage = 0;
    int m_iMessageId = NetText::kCannotConnect;
    VZ_LanSearch m_xLan;
};

// What the connect page does with the joining client's state.
struct VZ_ConnectOutcome {
    int iResult = 0;     // the page's result: 0 keep waiting, 1 back, 2 next, 3 quit
    int iMessageId = 0;  // the error box's text, 0 for none
    bool bDisconnect = false;
};
VZ_ConnectOutcome DecideConnectOutcome(int status, int error, float connectedSeconds);

class VZ_UI_NetworkPlayConnectToServer : public VZ_BaseNetworkPlayScreen {
public:
    static constexpr int kPageNumber = 6;
    static constexpr float kConnectTimeout = 30.0f;

    // Replaces the game client by one joining the context's server.
    VZ_UI_NetworkPlayConnectToServer(const VZ_MenuScreenFolders& folders, VZ_NetworkPlayContext& context);

    void VDrawContents(int active, int layer) override;
    void VUpdateContents() override;
    // Dots after "Please Wait" for the time shown so far (0 to 3).
    static int DotCount(float& dotTime);

private:
    VZ_NetworkPlayContext* m_pxContext;
    float m_fDotTime = 0.0f;
    bool m_bReported = false;
};

}  // namespace VZR
