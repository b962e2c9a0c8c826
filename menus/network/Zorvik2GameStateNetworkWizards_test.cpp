// The network wizards' routes as tables (next, back and quit from every page), what stopping
// the client and the server means on the way back, and the online lobby's two choices.
#include "menus/network/Zorvik2GameStateNetworkWizards.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/TGlobal.h"
#include "foundation/VZ_GlobalNetwork.h"
#include "frontend/VZ_FrontEndTestSupport.h"
#include "gameplay/IVZ_RoundWorld.h"
#include "gameplay/VZ_PlayStateTestSupport.h"
#include "gameplay/modes/Zorvik2GameStateNetworkPlay.h"
#include "menus/VZ_NewMainMenuDlg.h"
#include "menus/setup/VZ_SetupTestSupport.h"

namespace VZR {
namespace {

constexpr int kBack = VZ_BaseMenuScreen::kBack, kNext = VZ_BaseMenuScreen::kNext, kQuit = VZ_BaseMenuScreen::kQuit;
// Negative, so neither marker can be mistaken for a page number, which starts at 0.
constexpr int kMain = -1;  // the main menu at its play page
constexpr int kPlay = -2;  // the network play state pending

// One table row: enter the wizard, feed it the results in walk, then give result and compare where
// it ends up. For example {{kNext}, kBack, 0} goes from course 0 to players 2 and back to 0.
struct Route {
    std::vector<int> walk;
    int result;
    // The page number expected, or kMain or kPlay when the step should leave the wizard.
    int page;
    bool clientAfter = false;  // a game client exists after the step
    bool serverAfter = false;
};

class NetworkWizardsTest : public SetupTest::SetupFixture {
protected:
    void SetUp() override
    {
        SetUpSetup();
        // Returning here does not stop the test body from running, which is why each test repeats
        // this check.
        if (real == nullptr) return;
        // Stands in for the main menu, so that a return to it can be recognised by comparing the
        // pending state with this object.
        machine.SetState(VZ_FrontEndState::MainMenu, &mainMenu);
        VZ_NewMainMenuDlg::s_eMainMenuStartPage = VZ_MainMenuPage::None;
        play.SetPorts(0, 0);
        context.pxPlay = &play;
    }
    void TearDown() override
    {
        // A failed ASSERT in CheckRoutes returns before the loop's own clean-up, so client and
        // server are stopped here too.
        play.DestroyClient();
        play.DestroyServer();
        VZ_NewMainMenuDlg::s_eMainMenuStartPage = VZ_MainMenuPage::None;
        SetupTest::SetupFixture::TearDown();
    }
    // Acts as a button press on the current page: the result is stored on it and one update lets
    // the wizard act on it. The next Step therefore applies to whichever page is then showing.
    static void Step(Zorvik2GameStateBaseMenuScreen& wizard, int result)
    {
        wizard.GetScreen()->m_iResult = result;
        wizard.Update(0.016f);
    }
    // Runs each row from a fresh entry, so rows do not depend on their order. The chosen argument
    // matters to the join wizard only.
    void CheckRoutes(Zorvik2GameStateNetworkWizard& wizard, const std::vector<Route>& routes, bool chosen = false)
    {
        wizard.SetContext(&context);
        for (const Route& route : routes) {
            std::string name = "walk";
            for (int r : route.walk) name += " " + std::to_string(r);
            SCOPED_TRACE(name + " then " + std::to_string(route.result));
            // A state left pending by the previous row would fail the rows that expect to stay on
            // a page.
            machine.SetPendingState(nullptr);
            // Set again for each row, since the Exit that ends a row clears it.
            if (auto* join = dynamic_cast<Zorvik2GameStateJoinGameMenu*>(&wizard)) join->m_bServerChosen = chosen;
            wizard.Enter(&machine);
            EXPECT_EQ(TGlobal<VZ_GlobalNetwork>::Get()->GetPresenceState(), VZ_GlobalNetwork::kPresenceNetworkPlay);
            for (int r : route.walk) Step(wizard, r);
            Step(wizard, route.result);
            if (route.page == kMain) {
                EXPECT_EQ(machine.GetPendingState(), &mainMenu);
                EXPECT_EQ(VZ_NewMainMenuDlg::s_eMainMenuStartPage, VZ_MainMenuPage::Play);
            } else if (route.page == kPlay) {
                EXPECT_EQ(machine.GetPendingState(), &play);
            } else {
                EXPECT_EQ(machine.GetPendingState(), nullptr);
                ASSERT_NE(wizard.GetScreen(), nullptr);
                EXPECT_EQ(wizard.GetScreen()->m_iPageNumber, route.page);
            }
            // Compared before the clean-up below, which would otherwise hide a client or server
            // the wizard had left running.
            EXPECT_EQ(play.GetClient() != nullptr, route.clientAfter);
            EXPECT_EQ(play.GetServer() != nullptr, route.serverAfter);
            wizard.Exit();
            play.DestroyClient();
            play.DestroyServer();
            VZ_NewMainMenuDlg::s_eMainMenuStartPage = VZ_MainMenuPage::None;
        }
    }

    VZ_GlobalNetwork network;
    IdleGameState mainMenu;
    RoundTest::TestHost playHost;
    // Built on playHost, so it must stay declared after it: members are destroyed in reverse
    // order, and the host has to outlast the play state.
    Zorvik2GameStateNetworkPlay play{playHost};
    VZ_NetworkPlayContext context;
};

TEST_F(NetworkWizardsTest, HostRoutes)
{
    if (real == nullptr) return;
    Zorvik2GameStateHostGameMenu wizard;
    // Four Nexts walk 0, 2, 3, 4 and end on server options 5. One more reaches connect 6, where
    // client and server exist, and a sixth reaches lobby 7. Back from 6 or 7 must show 5 with both
    // gone.
    const std::vector<int> toOptions = {kNext, kNext, kNext, kNext};
    std::vector<int> toConnect = toOptions;
    toConnect.push_back(kNext);
    std::vector<int> toLobby = toConnect;
    toLobby.push_back(kNext);
    CheckRoutes(wizard, {
                            {{}, kNext, 2},
                            {{}, kBack, kMain},
                            {{kNext}, kNext, 3},
                            {{kNext}, kBack, 0},
                            {{kNext, kNext}, kNext, 4},
                            {{kNext, kNext}, kBack, 2},
                            {{kNext, kNext, kNext}, kNext, 5},
                            {{kNext, kNext, kNext}, kBack, 3},
                            {{kNext, kNext, kNext}, kQuit, kMain},
                            {toOptions, kBack, 4},
                            // Start: the server made and joined from here.
                            {toOptions, kNext, 6, true, true},
                            {toConnect, kBack, 5, false, false},
                            {toConnect, kQuit, kMain, false, false},
                            {toLobby, kBack, 5, false, false},
                            {toLobby, kQuit, kMain, false, false},
                        });
}

TEST_F(NetworkWizardsTest, JoinRoutesWithAndWithoutAServerChosen)
{
    if (real == nullptr) return;
    Zorvik2GameStateJoinGameMenu wizard;
    // No server is chosen here, so Next on players 2 opens the list 8. In the second table the
    // same step goes to connect 6 and leaves a client but no server, as this machine hosts
    // nothing.
    CheckRoutes(wizard, {
                            {{}, kNext, 8},
                            {{}, kBack, kMain},
                            {{kNext}, kBack, 2},
                            {{kNext}, kQuit, kMain},
                            {{kNext}, kNext, 8},  // nothing picked: the list stays
                        });
    // From the online lobby: the server list is skipped both ways.
    CheckRoutes(wizard,
                {
                    {{}, kNext, 6, true},
                    {{kNext}, kBack, 2},
                    {{kNext}, kNext, 7, true},
                    {{kNext, kNext}, kBack, 2},
                    {{kNext, kNext}, kQuit, kMain},
                },
                true);
    // Enters and exits without a single step, so only the exit can have cleared the flag.
    wizard.m_bServerChosen = 1;
    wizard.Enter(&machine);
    wizard.Exit();
    EXPECT_EQ(wizard.m_bServerChosen, 0) << "the main menu's Join Game goes through the list again";
}

TEST_F(NetworkWizardsTest, TheOnlineLobbyJoinsWithTheServerChosenOrHosts)
{
    if (real == nullptr) return;
    Zorvik2GameStateHostGameMenu hostMenu;
    Zorvik2GameStateJoinGameMenu joinMenu;
    Zorvik2GameStateLobbyMenu lobby;
    lobby.SetContext(&context);
    lobby.SetWizards(&hostMenu, &joinMenu);
    struct Case {
        int result;
        BaseGameState* pending;
    } cases[] = {{kBack, &joinMenu}, {kNext, &hostMenu}, {kQuit, &mainMenu}};
    // The same lobby object is entered once per case, with the pending state cleared first so that
    // each result is judged alone.
    for (const Case& c : cases) {
        machine.SetPendingState(nullptr);
        lobby.Enter(&machine);
        Step(lobby, c.result);
        EXPECT_EQ(machine.GetPendingState(), c.pending) << c.result;
        lobby.Exit();
    }
    // Still set from the kBack case: the join wizard was only made pending, never entered, so its
    // exit has not cleared the flag.
    EXPECT_EQ(joinMenu.m_bServerChosen, 1);
    // Written by the kQuit case; TearDown puts this static back to None for the tests that follow.
    EXPECT_EQ(VZ_NewMainMenuDlg::s_eMainMenuStartPage, VZ_MainMenuPage::Communicate);
}

}  // namespace
}  // namespace VZR
