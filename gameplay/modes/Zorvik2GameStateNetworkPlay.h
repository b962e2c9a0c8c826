// The play state of a network round, and the home of what network play shares between the
// front end's screens: the set-up, the host's game server, the game client, the server's
// address. The host and join screens and the lobby fill these before the state is entered; on
// entry the joined game's set-up is applied, the course loaded through the application's course
// load and the round begun with the golfers the client knows; every frame one game message is
// dispatched to the round and the remote golfer's aim and target are eased; a lost server ends
// the round with "Server Has Disconnected", the host's round-over with the leaderboard and the
// scorecard. Leaving deletes the client and the server, so each game starts with new ones.
//
// Owned by the application (one for the run). Main thread; the client's and the server's threads
// are reached only through their own locked calls.
#pragma once

#include <memory>
#include <string>

#include "gameplay/Zorvik2GameStateBasePlay.h"
#include "gameplay/modes/VZ_NetRoundLink.h"
#include "gameplay/modes/Zorvik2GameModeNetworkPlay.h"
#include "play/hud/VZ_UI_HudNetLeaderboard.h"
#include "net/game/VZ_Zorvik2Client.h"
#include "net/game/VZ_Zorvik2Server.h"

namespace VZR {

// What the round tells the screens over it (the chat overlay): its start with the game
// client, every game message it takes, its end.
class IVZ_NetRoundWatcher {
public:
    virtual ~IVZ_NetRoundWatcher() = default;
    virtual void VOnRoundEnter(VZ_Zorvik2Client* pxClient) = 0;
    virtual void VOnMessage(const VZ_NetMessage& xMessage) = 0;
    virtual void VOnRoundExit() = 0;
};

class Zorvik2GameStateNetworkPlay : public Zorvik2GameStateBasePlay {
public:
    static constexpr int kServerDisconnectedText = 1000806;
    static constexpr DWORD kLoopbackAddress = 0x0100007F;  // 127.0.0.1 in network order

    using Zorvik2GameStateBasePlay::Zorvik2GameStateBasePlay;
    ~Zorvik2GameStateNetworkPlay() override;

    // --- Filled by the front end's screens before entry ---
    VZ_NetworkPlayData& GetData() { return m_xData; }
    // The folder the joined game's course is looked up in (the application's courses folder).
    void SetCoursesFolder(const WCHAR* pszFolder) { m_sCoursesFolder = pszFolder ? pszFolder : u""; }
    // The own player's profile file (the local default player).
    void SetLocalProfile(const WCHAR* pszPath) { m_sProfile = pszPath ? pszPath : u""; }
    // The game and data ports of the server made and joined (the game's own by default; 0 lets
    // the system choose for a server).
    void SetPorts(WORD uGamePort, WORD uDataPort) { m_uGamePort = uGamePort, m_uDataPort = uDataPort; }
    // A new server from the set-up, started; false when it could not start.
    bool CreateServer();
    void DestroyServer() { m_pxServer.reset(); }
    // A new client joining the server's address and port; returns once the attempt runs.
    void CreateClient();
    void DestroyClient() { m_pxClient.reset(); }
    void SetServerAddress(DWORD uAddress) { m_uAddress = uAddress; }
    void SetLocalServerAddress() { m_uAddress = kLoopbackAddress; }
    VZ_Zorvik2Server* GetServer() { return m_pxServer.get(); }
    // Borrowed; null for none.
    void SetWatcher(IVZ_NetRoundWatcher* pxWatcher) { m_pxWatcher = pxWatcher; }
    VZ_Zorvik2Client* GetClient() { return m_pxClient.get(); }
    Zorvik2GameModeNetworkPlay& GetMode() { return m_xMode; }

    void VEnter() override;
    void VUpdate(float fDt) override;
    void VExit() override;
    // The compact leaderboard is shown while another player lines up.
    bool ShowsNetLeaderboard() const;
    // What the compact leaderboard reads of this round (distance texts through the formatter).
    VZ_NetLeaderboardView MakeNetLeaderboardView(std::function<std::u16string(float, int)> fnFormat) const;
    // One game message applied to the round.
    void HandleMessage(const VZ_NetMessage& xMessage) { m_xMode.HandleMessage(xMessage); }

protected:
    void VBeforeBegin() override;

private:
    void Leave(RoundExit eExit);

    VZ_NetworkPlayData m_xData;
    Zorvik2GameModeNetworkPlay m_xMode;
    std::unique_ptr<VZ_Zorvik2Server> m_pxServer;
    std::unique_ptr<VZ_Zorvik2Client> m_pxClient;
    std::unique_ptr<VZ_ClientServerLink> m_pxLink;
    DWORD m_uAddress = kLoopbackAddress;
    WORD m_uGamePort = kGamePort;
    WORD m_uDataPort = kDataPort;
    std::u16string m_sCoursesFolder;
    std::u16string m_sProfile;
    bool m_bLeft = false;  // the round has asked to be left; nothing more runs
    // Game time since the host's round-over arrived while this machine's round still ran.
    float m_fRoundOverWait = 0.0f;
    // How long this machine's round may take to reach its own end once the host's has: the
    // last stroke's result arrives just before the round-over, and the phases that score it
    // still run here. Past this, the machine leaves as it stands.
    static constexpr float kRoundOverGraceSeconds = 10.0f;
    IVZ_NetRoundWatcher* m_pxWatcher = nullptr;
};

}  // namespace VZR
