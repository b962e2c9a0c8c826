// The network-play wizards and the online lobby's menu state.
//
//   host   course 0 -> players 2 -> game options 3 -> conditions 4 -> server options 5
//          -> (the server started here, joined on 127.0.0.1) connect 6 -> lobby 7 -> network play
//          back from connect and lobby stops the client and the server, then server options
//   join   players 2 -> server list 8 (skipped when the online lobby chose the server)
//          -> connect 6 -> lobby 7 -> network play
//          back from connect and lobby deletes the client, then the server list (or players)
//   lobby  the online lobby 0: its "Join Game" is the join wizard with the server chosen,
//          "Host Game" the host wizard; quit opens the main menu at its communicate page
//
// Quit from the host and join wizards deletes the game client (and the host's server) and opens
// the main menu at its play page. Entering either sets the presence to network play. The
// network play state is made pending directly (it is the context's, not a front-end role).
//
// Program-wide objects registered with the front-end machine. Main thread only.
#pragma once

#include "menus/network/VZ_NetworkPlayPages.h"
#include "menus/setup/Zorvik2GameStateSetupWizards.h"

namespace VZR {

class Zorvik2GameStateNetworkWizard : public Zorvik2GameStateSetupWizard<VZ_NetworkPlayData> {
public:
    // The network play state and settings the pages work with (borrowed).
    void SetContext(VZ_NetworkPlayContext* context);
    VZ_NetworkPlayContext* GetContext() const { return m_pxContext; }

    void VEnter() override;
    void VQuitMenu(int) override;

protected:
    template <class Page> void ShowNet()
    {
        ShowScreen([this] { return new Page(Folders(), *m_pxContext); });
    }
    void StartNetworkPlay();
    void StopClient();
    void StopClientAndServer();

    VZ_NetworkPlayContext* m_pxContext = nullptr;
};

class Zorvik2GameStateHostGameMenu : public Zorvik2GameStateNetworkWizard {
public:
    VZ_BaseMenuScreen* VCreateFirstScreen() override;
    void VPreviousScreen(int pageNumber) override;
    void VNextScreen(int pageNumber) override;
};

class Zorvik2GameStateJoinGameMenu : public Zorvik2GameStateNetworkWizard {
public:
    VZ_BaseMenuScreen* VCreateFirstScreen() override;
    void VPreviousScreen(int pageNumber) override;
    void VNextScreen(int pageNumber) override;
    // The next entry (the main menu's "Join Game") goes through the server list again.
    void VExit() override;

    int m_bServerChosen = 0;
};

class Zorvik2GameStateLobbyMenu : public Zorvik2GameStateBaseMenuScreen {
public:
    void SetContext(VZ_NetworkPlayContext* context) { m_pxContext = context; }
    // The wizards the lobby's two choices lead to (borrowed).
    void SetWizards(Zorvik2GameStateHostGameMenu* host, Zorvik2GameStateJoinGameMenu* join)
    {
        m_pxHostMenu = host;
        m_pxJoinMenu = join;
    }
    VZ_BaseMenuScreen* VCreateFirstScreen() override;
    void VPreviousScreen(int pageNumber) override;
    void VNextScreen(int pageNumber) override;
    void VQuitMenu(int) override;

private:
    VZ_NetworkPlayContext* m_pxContext = nullptr;
    Zorvik2GameStateHostGameMenu* m_pxHostMenu = nullptr;
    Zorvik2GameStateJoinGameMenu* m_pxJoinMenu = nullptr;
};

}  // namespace VZR
