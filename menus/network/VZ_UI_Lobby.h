// The online lobby: the games hosted on the Internet, the lobby's chat and the users online,
// each fed by its own online-service client on its own interval, so a frame never waits for the
// network. A click on a game fetches that server's set-up (a short-lived probe); once it
// arrives its name, player limit and course are shown and "Join Game" offered, which joins the
// clicked server through the join wizard. "Host Game" opens the host wizard.
//
// Lists are read only after their request succeeded; texts from the service are bounded by
// their fields (the service client terminates them). A failed request is retried at its poll's
// interval and shows nothing.
//
// Owned by the lobby menu state. Main thread only; the service clients' workers fetch in the
// background.
#pragma once

#include <memory>
#include <string>

#include "menus/network/VZ_NetworkLobbyPages.h"
#include "ui/widgets/VZ_UI_ListBoxElement.h"

namespace VZR {

class VZ_ClientSock;
class VZ_UI_EditBox;

namespace NetText {
constexpr int kGamesAvailable = 1001127;
constexpr int kUsers = 1001242;
constexpr int kHostGame = 1000087;
constexpr int kJoinGameLobby = 1000089;
}  // namespace NetText

// A users-list row in its own colour.
class VZ_UI_LobbyUserRow : public VZ_UI_ListBoxElement {
public:
    explicit VZ_UI_LobbyUserRow(DWORD colour) : m_uColour(colour) {}
    void VDraw(float x, float y, int layer, int hot) override;
    DWORD m_uColour;
};

class VZ_UI_Lobby : public VZ_BaseLobbyScreen {
public:
    static constexpr int kPageNumber = 0;
    static constexpr int kChatChars = 256;
    static constexpr size_t kMaxChatLines = 50;
    static constexpr DWORD kUserRed = 0xffff0000u;
    static constexpr DWORD kUserWhite = 0xffffffffu;

    VZ_UI_Lobby(const VZ_MenuScreenFolders& folders, VZ_NetworkPlayContext& context);
    ~VZ_UI_Lobby() override;

    void VDrawContents(int active, int layer) override;
    void VUpdateContents() override;
    // "Host Game" always goes on.
    int VValidate() override { return 1; }

    void OnSendChat();
    void OnRefresh() { m_fGameInterval = 0.0; }
    void OnGameSelected(const VZ_UI_ListBoxElement* row);

    WCHAR* GetChatEntry() { return m_szChat; }
    VZ_UI_ListBox* GetGamesList() const { return m_pxGames; }
    VZ_UI_ListBox* GetUsersList() const { return m_pxUsers; }
    VZ_UI_ListBox* GetChatList() const { return m_pxChat; }
    bool IsSetupValid() const { return m_bSetupValid; }
    bool IsStatusShown() const { return m_bStatus; }
    int GetStatusId() const { return m_iStatusId; }
    bool IsProbing() const { return m_pxInspect != nullptr; }
    // The chat's service clients have a request under way (a frame now only waits).
    bool IsChatWaiting() const;
    // The account the chat is signed with: the launcher's, else the settings'.
    std::u16string GetAccountName() const;

private:
    static void GamesCallback(int code, VZ_UI_ListBoxElement* row, void* page);
    bool Due(double& stamp, double interval);
    void PollUserList();
    void PollGameList();
    void PollRevisionList();
    void CheckInspectClient();
    void ShowJoin(bool shown);

    VZ_NetworkPlayContext* m_pxContext;
    std::unique_ptr<VZ_ClientSock> m_pxUserClient, m_pxGameClient, m_pxChatSender, m_pxChatPoller;
    int m_iUserState = 0;
    DWORD m_uUserCounter = 0;
    double m_fUserStamp = 0.0, m_fUserInterval = 0.2;
    bool m_bGameRequest = false;
    double m_fGameStamp = 0.0, m_fGameInterval = 0.1;
    int m_iChatState = 1;
    DWORD m_uRevision = 0;
    double m_fChatStamp = 0.0, m_fChatInterval = 0.2;
    bool m_bChatSent = false;            // a line was sent; the poll fetches once the send has ended
    VZ_UI_ListBox* m_pxGames = nullptr;  // children
    VZ_UI_ListBox* m_pxUsers = nullptr;
    VZ_UI_ListBox* m_pxChat = nullptr;
    VZ_UI_EditBox* m_pxChatEntry = nullptr;
    WCHAR m_szChat[kChatChars] = {};
    std::unique_ptr<IVZ_ServerProbe> m_pxInspect;
    VZ_GameListing m_xSelected;
    VZ_NetServerInfo m_xSetup;
    bool m_bSetupValid = false;
    bool m_bStatus = false;
    int m_iStatusId = 0;
};

}  // namespace VZR
