// The set-up wizards' routes (next, back and quit from every page), what their last page
// starts, and the pages that check the rules.
#include "menus/setup/Zorvik2GameStateSetupWizards.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/VZ_Language.h"
#include "frontend/VZ_FrontEndTestSupport.h"
#include "menus/VZ_NewMainMenuDlg.h"
#include "menus/setup/VZ_SetupPages.h"
#include "menus/setup/VZ_SetupTestSupport.h"
#include "menus/setup/VZ_UI_GameOptions.h"
#include "menus/setup/VZ_UI_PlayerSelect.h"
#include "ui/widgets/VZ_UI_Button.h"
#include "ui/widgets/VZ_UI_ListBox.h"
#include "ui/widgets/VZ_UI_ListBoxElement.h"
#include "ui/widgets/VZ_UI_StaticText.h"
#include "ui/widgets/VZ_UI_StickyButton.h"

namespace VZR {
namespace {

constexpr int kBack = VZ_BaseMenuScreen::kBack, kNext = VZ_BaseMenuScreen::kNext, kQuit = VZ_BaseMenuScreen::kQuit;
// Negative, so it can't be mistaken for a page number, which starts at 0.
constexpr int kMain = -1;  // the main menu at its play page

// Where a route ends: a page number, the main menu, or a play state made pending.
struct Route {
    std::vector<int> walk;  // results applied from the first page to reach the page tested
    int result;
    int page;  // the page shown after, kMain, or 0 with a play state
    // Count is one past the roles in use and so means no play state. CheckRoutes looks at this
    // field first and ignores page when a play state is named.
    VZ_FrontEndState play = VZ_FrontEndState::Count;
};

// Runs wizards against a machine whose main menu and play states are idle stubs, so a route can be
// judged by which stub became pending.
class SetupWizardsTest : public SetupTest::SetupFixture {
protected:
    void SetUp() override
    {
        SetUpSetup();
        // StartPlay looks its target up by role and gives up when none is registered, so each role
        // a route can end in needs a stub here.
        for (VZ_FrontEndState role :
             {VZ_FrontEndState::MainMenu, VZ_FrontEndState::Tarvenn, VZ_FrontEndState::PracticePlay,
              VZ_FrontEndState::NearestPin, VZ_FrontEndState::LongestDrive})
            machine.SetState(role, &stubs[static_cast<int>(role)]);
        // The start page is a static that outlives a test. It is cleared before and after, so that
        // a Play left by one test can't satisfy the check of another.
        VZ_NewMainMenuDlg::s_eMainMenuStartPage = VZ_MainMenuPage::None;
    }
    void TearDown() override
    {
        VZ_NewMainMenuDlg::s_eMainMenuStartPage = VZ_MainMenuPage::None;
        SetupTest::SetupFixture::TearDown();
    }
    // Puts the result on the shown page as a button would, then runs one update of about a 60 Hz
    // frame for the wizard to act on it. The update may replace the page, so a page pointer taken
    // before a step must be fetched again after it. There must be a page on show.
    static void Step(Zorvik2GameStateBaseMenuScreen& wizard, int result)
    {
        wizard.GetScreen()->m_iResult = result;
        wizard.Update(0.016f);
    }
    // Each route from a fresh entry; prepare runs after the entry (a genre, a challenge type).
    template <class Prepare>
    void CheckRoutes(Zorvik2GameStateBaseMenuScreen& wizard, const std::vector<Route>& routes, Prepare prepare)
    {
        // As an example, the walk Next, Next in custom play goes from page 0 to 2 to 4, and a Back
        // after it must show page 2.
        for (const Route& route : routes) {
            std::string name = "walk";
            for (int r : route.walk) name += " " + std::to_string(r);
            name += " then " + std::to_string(route.result);
            SCOPED_TRACE(name);
            // Cleared for each route, else a route that failed to start anything could pass on the
            // state left pending by the one before.
            machine.SetPendingState(nullptr);
            // The host's counter grows over all routes, so the checks compare it with its value at
            // the start of this one.
            const int music = host.loadingMusic;
            wizard.Enter(&machine);
            // Entering sets the genre to Golf, so a genre chosen any earlier would be overwritten.
            prepare();
            for (int r : route.walk) Step(wizard, r);
            Step(wizard, route.result);
            if (route.play != VZ_FrontEndState::Count) {
                EXPECT_EQ(machine.GetPendingState(), machine.GetState(route.play));
                EXPECT_EQ(host.loadingMusic, music + 1);
            } else if (route.page == kMain) {
                // Quit and Back from the first page both end here: the main menu is pending and
                // the static tells it which page to open.
                EXPECT_EQ(machine.GetPendingState(), machine.GetState(VZ_FrontEndState::MainMenu));
                EXPECT_EQ(VZ_NewMainMenuDlg::s_eMainMenuStartPage, VZ_MainMenuPage::Play);
            } else {
                EXPECT_EQ(machine.GetPendingState(), nullptr);
                // A failed ASSERT returns from CheckRoutes at once, so the routes left in the
                // table are not run. It guards the page number read below.
                ASSERT_NE(wizard.GetScreen(), nullptr);
                EXPECT_EQ(wizard.GetScreen()->m_iPageNumber, route.page);
                EXPECT_EQ(host.loadingMusic, music);
            }
            wizard.Exit();
            VZ_NewMainMenuDlg::s_eMainMenuStartPage = VZ_MainMenuPage::None;
        }
    }

    // One stub for each role, so that a role's value is its index. The roles that SetUp does not
    // register stay unused.
    IdleGameState stubs[static_cast<int>(VZ_FrontEndState::Count)];
};

const VZ_FrontEndState kNone = VZ_FrontEndState::Count;

TEST_F(SetupWizardsTest, CustomPlayRoutes)
{
    // When real is null the test ends here, which gtest reports as a pass.
    if (real == nullptr) return;
    Zorvik2GameStateTarvennMenu wizard;
    // On entry the genre is Golf, which shows the game options, so the pages run 0, 2, 4, 6 and
    // the fourth Next starts play. The second table changes the genre after entry and page 4 drops
    // out: 0, 2, 6, with play started by the third Next.
    CheckRoutes(wizard,
                {
                    {{}, kNext, 2, kNone},
                    {{}, kBack, kMain, kNone},
                    {{}, kQuit, kMain, kNone},
                    {{kNext}, kNext, 4, kNone},
                    {{kNext}, kBack, 0, kNone},
                    {{kNext}, kQuit, kMain, kNone},
                    {{kNext, kNext}, kNext, 6, kNone},
                    {{kNext, kNext}, kBack, 2, kNone},
                    {{kNext, kNext}, kQuit, kMain, kNone},
                    {{kNext, kNext, kNext}, kNext, 0, VZ_FrontEndState::Tarvenn},
                    {{kNext, kNext, kNext}, kBack, 4, kNone},
                    {{kNext, kNext, kNext}, kQuit, kMain, kNone},
                },
                [] {});
    // Crazy Golf is no custom-play genre: its game options are skipped both ways.
    CheckRoutes(wizard,
                {
                    {{kNext}, kNext, 6, kNone},
                    {{kNext, kNext}, kBack, 2, kNone},
                    {{kNext, kNext}, kNext, 0, VZ_FrontEndState::Tarvenn},
                },
                [&] { wizard.GetData().SetGenre(VZ_BaseGameModeData::kGenreCrazyGolf); });
}

TEST_F(SetupWizardsTest, PracticeRoutes)
{
    if (real == nullptr) return;
    // The routes run with Crazy Golf, the genre that makes custom play skip its game options, so
    // page 2 appearing between 1 and 3 shows that practice does not skip them.
    Zorvik2GameStatePracticePlayMenu wizard;
    // Every genre shows the game options in practice.
    CheckRoutes(wizard,
                {
                    {{}, kNext, 1, kNone},
                    {{}, kBack, kMain, kNone},
                    {{}, kQuit, kMain, kNone},
                    {{kNext}, kNext, 2, kNone},
                    {{kNext}, kBack, 0, kNone},
                    {{kNext}, kQuit, kMain, kNone},
                    {{kNext, kNext}, kNext, 3, kNone},
                    {{kNext, kNext}, kBack, 1, kNone},
                    {{kNext, kNext}, kQuit, kMain, kNone},
                    {{kNext, kNext, kNext}, kNext, 0, VZ_FrontEndState::PracticePlay},
                    {{kNext, kNext, kNext}, kBack, 2, kNone},
                    {{kNext, kNext, kNext}, kQuit, kMain, kNone},
                },
                [&] { wizard.GetData().SetGenre(VZ_BaseGameModeData::kGenreCrazyGolf); });
}

TEST_F(SetupWizardsTest, ChallengeRoutes)
{
    if (real == nullptr) return;
    Zorvik2GameStateChallengesMenu wizard;
    // Four steps lead from the type page 0 through 1, 2 and 3 to the conditions page 4.
    const std::vector<int> toConditions = {kNext, kNext, kNext, kNext};
    CheckRoutes(wizard,
                {
                    {{}, kNext, 1, kNone},
                    {{}, kBack, kMain, kNone},
                    {{}, kQuit, kMain, kNone},
                    {{kNext}, kNext, 2, kNone},
                    {{kNext}, kBack, 0, kNone},
                    {{kNext}, kQuit, kMain, kNone},
                    {{kNext, kNext}, kNext, 3, kNone},
                    {{kNext, kNext}, kBack, 1, kNone},
                    {{kNext, kNext}, kQuit, kMain, kNone},
                    {{kNext, kNext, kNext}, kNext, 4, kNone},
                    {{kNext, kNext, kNext}, kBack, 2, kNone},
                    {{kNext, kNext, kNext}, kQuit, kMain, kNone},
                    {toConditions, kNext, 0, VZ_FrontEndState::NearestPin},
                    {toConditions, kBack, 3, kNone},
                    {toConditions, kQuit, kMain, kNone},
                },
                [&] { wizard.GetData().m_iChallengeType = 0; });
    // The type matters only to what the last page starts, so one route is enough for type 1. The
    // wizard keeps its set-up between entries, which is why each table sets the type itself.
    CheckRoutes(wizard, {{toConditions, kNext, 0, VZ_FrontEndState::LongestDrive}},
                [&] { wizard.GetData().m_iChallengeType = 1; });
}

TEST_F(SetupWizardsTest, ChallengeTypeIsKeptWhenTheUserBacksOut)
{
    if (real == nullptr) return;
    Zorvik2GameStateChallengesMenu wizard;
    wizard.Enter(&machine);
    auto* page = dynamic_cast<VZ_UI_ChallengeTypeSelect*>(wizard.GetScreen());
    ASSERT_NE(page, nullptr);
    // The button writes the type to the set-up straight away. That is why it survives the Back
    // below, which leaves page 0 without any Next to commit it.
    page->OnTypeButton(1);
    EXPECT_EQ(std::u16string(page->m_pxDescription->GetText()), GetUIString(1001222));
    Step(wizard, kBack);
    wizard.Exit();
    EXPECT_EQ(wizard.GetData().m_iChallengeType, 1);
    // Shown again on the next entry; an out-of-range choice picks the first type.
    wizard.Enter(&machine);
    // Entering again creates a new page, so the old pointer is of no use. The new page must take
    // its pressed button from the kept type: entry 1 of the array is set.
    page = dynamic_cast<VZ_UI_ChallengeTypeSelect*>(wizard.GetScreen());
    EXPECT_EQ(page->m_abChallengeType[1], 1);
    // Choice 5 is outside the types and becomes 0, replacing the kept 1.
    page->OnTypeButton(5);
    EXPECT_EQ(wizard.GetData().m_iChallengeType, 0);
    wizard.Exit();
}

TEST_F(SetupWizardsTest, CustomPlayFillsTheRegisteredPlayStatesSetUp)
{
    if (real == nullptr) return;
    // The wizard borrows this set-up, so it is declared first and outlives the wizard.
    VZ_TarvennData own;
    Zorvik2GameStateTarvennMenu wizard;
    // With a set-up given, VEnter finds the pointer filled and does not look for the registered
    // play state's.
    wizard.SetData(&own);
    // Starts at a genre other than Golf, so that the check below proves the entry wrote to this
    // set-up and not to the wizard's own.
    own.Genre = VZ_BaseGameModeData::kGenrePar3;
    wizard.Enter(&machine);
    EXPECT_EQ(&wizard.GetData(), &own);
    EXPECT_EQ(own.Genre, VZ_BaseGameModeData::kGenreGolf);
    wizard.Exit();
}

TEST_F(SetupWizardsTest, PlayerPagesOfferThePlayerEditorWhenThereIsOne)
{
    if (real == nullptr) return;
    Zorvik2GameStateTarvennMenu wizard;
    std::vector<std::u16string> edited;
    wizard.Enter(&machine);
    Step(wizard, kNext);
    auto* page = dynamic_cast<VZ_UI_TarvennPlayerSelect*>(wizard.GetScreen());
    ASSERT_NE(page, nullptr);
    // No editor has been set yet, so the page offers no way to create a player.
    EXPECT_FALSE(static_cast<VZ_UI_PlayerSelect*>(page->m_pxPanel)->m_pxCreateButton->IsVisible());
    Step(wizard, kBack);
    // Show hands the editor over when it creates a page, so a page already on show would not get
    // it. The test therefore goes back first and opens the player page anew. A null file stands
    // for a new player and is recorded as "new".
    wizard.SetEditPlayer(
        [&](const WCHAR* file, VZ_UI_ListBox&) { edited.emplace_back(file != nullptr ? file : u"new"); });
    Step(wizard, kNext);
    page = dynamic_cast<VZ_UI_TarvennPlayerSelect*>(wizard.GetScreen());
    ASSERT_NE(page, nullptr);
    auto* panel = static_cast<VZ_UI_PlayerSelect*>(page->m_pxPanel);
    EXPECT_TRUE(panel->m_pxCreateButton->IsVisible());
    // Firing the button must reach the function given above, with a null file.
    panel->m_pxCreateButton->Fire();
    EXPECT_EQ(edited, std::vector<std::u16string>{u"new"});
    wizard.Exit();
}

// --- The pages that check the rules ---

class RulesPagesTest : public SetupTest::SetupFixture {
protected:
    // No wizard and no stub states are needed: the pages are built directly over a set-up.
    void SetUp() override { SetUpSetup(); }
    // Finds the row by the scoring value it carries and not by its position, so the order of the
    // list can change. With no matching row nothing is chosen, and a case that expects match play
    // or skins would then fail on data.Scoring.
    static void ChooseScoring(VZ_UI_GameOptions& panel, int scoring)
    {
        for (VZ_UI_ListBoxElement* row : panel.m_pxScoringList->rows) {
            if (row->userData != scoring) continue;
            panel.m_pxScoringList->SelectOnly(row);
            panel.OnScoringRow(row);
        }
    }
    VZ_TarvennData data;
};

TEST_F(RulesPagesTest, MatchPlayAndSkinsNeedTheirPlayers)
{
    if (real == nullptr) return;
    // Match play is refused with 3 players and with 1, and accepted with 2. Skins is refused with
    // 1 and accepted with 4, and stroke play accepts a lone player. In the third row the computer
    // player is not counted because enabled is 0, which leaves 1 of the 2.
    const struct {
        int scoring;
        int humans;
        int computers;
        int enabled;
        int refusal;  // 0: accepted
    } cases[] = {
        {VZ_BaseGameModeData::kScoringMatch, 3, 0, 1, 1001238}, {VZ_BaseGameModeData::kScoringMatch, 1, 1, 1, 0},
        {VZ_BaseGameModeData::kScoringMatch, 1, 1, 0, 1001238},  // computer players not allowed
        {VZ_BaseGameModeData::kScoringSkins, 1, 0, 1, 1001162}, {VZ_BaseGameModeData::kScoringSkins, 2, 2, 1, 0},
        {VZ_BaseGameModeData::kScoringStroke, 1, 0, 1, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.scoring * 100 + c.humans * 10 + c.computers);
        // What counts is the number of entries in the two lists, one for each human and each
        // computer player.
        data.ProfilePaths.assign(static_cast<size_t>(c.humans), u"player.PLR");
        data.ComputerPlayers.assign(static_cast<size_t>(c.computers), VZ_ComputerPlayer{});
        // Each case starts from stroke play, so a match or skins value found after the check must
        // come from the choice made here.
        data.Scoring = VZ_BaseGameModeData::kScoringStroke;
        VZ_UI_TarvennGameOptions page({}, data);
        data.ComputerPlayersEnabled = c.enabled;
        ChooseScoring(*static_cast<VZ_UI_GameOptions*>(page.m_pxPanel), c.scoring);
        // Emptied just before the check, so that the texts counted below come from this case
        // alone.
        answers.texts.clear();
        EXPECT_EQ(page.VValidate(), c.refusal == 0 ? 1 : 0);
        // The choice is committed whether or not the page goes on.
        EXPECT_EQ(data.Scoring, c.scoring);
        if (c.refusal != 0) {
            ASSERT_EQ(answers.texts.size(), 1u);
            EXPECT_EQ(answers.texts[0], GetUIString(static_cast<DWORD>(c.refusal)));
        } else {
            EXPECT_TRUE(answers.texts.empty());
        }
    }
}

TEST_F(RulesPagesTest, TournamentsOfferStrokePlayOnly)
{
    if (real == nullptr) return;
    VZ_CreateTournamentData tournament;
    // The set-up asks for a scoring that the page does not offer. The panel must fall back to its
    // one row, stroke play, and VValidate must write that over the skins value.
    tournament.Scoring = VZ_BaseGameModeData::kScoringSkins;
    VZ_UI_CreateTournamentGameOptions page({}, tournament);
    auto* panel = static_cast<VZ_UI_GameOptions*>(page.m_pxPanel);
    ASSERT_EQ(panel->m_pxScoringList->GetRowCount(), 1u);
    EXPECT_EQ(panel->m_iScoring, VZ_BaseGameModeData::kScoringStroke);
    EXPECT_EQ(page.VValidate(), 1);
    EXPECT_EQ(tournament.Scoring, VZ_BaseGameModeData::kScoringStroke);
}

TEST_F(RulesPagesTest, PracticeAndChallengeKeepTheirHiddenRules)
{
    if (real == nullptr) return;
    VZ_PracticePlayData practice;
    practice.Scoring = VZ_BaseGameModeData::kScoringSkins;
    practice.Mulligans = 2;
    practice.Gimmies = 3;
    {
        // The block destroys the page before the values are checked, so both building and
        // destroying it must leave the set-up alone. VValidate is not called here.
        VZ_UI_PracticePlayGameOptions page({}, practice);
        auto* panel = static_cast<VZ_UI_GameOptions*>(page.m_pxPanel);
        EXPECT_FALSE(panel->m_pxScoringList->IsVisible());
        EXPECT_FALSE(panel->m_apxGimmieButtons[0]->IsVisible());
    }
    EXPECT_EQ(practice.Scoring, VZ_BaseGameModeData::kScoringSkins);
    EXPECT_EQ(practice.Mulligans, 2);
    EXPECT_EQ(practice.Gimmies, 3);
}

}  // namespace
}  // namespace VZR
