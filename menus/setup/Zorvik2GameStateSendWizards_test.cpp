// The sending wizards' routes, their last pages (the e-mail page and the tournament's details)
// and their frames for eyes (build/frames/ui_send_*.png).
#include "menus/setup/Zorvik2GameStateSendWizards.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "course/VZ_Course2.h"
#include "foundation/VZ_Language.h"
#include "frontend/VZ_FrontEndTestSupport.h"
#include "menus/VZ_NewMainMenuDlg.h"
#include "menus/setup/VZ_PlayMailSend.h"
#include "menus/setup/VZ_SetupTestSupport.h"
#include "menus/setup/VZ_UI_SendPages.h"
#include "ui/core/VZ_UI_Manager.h"
#include "ui/widgets/VZ_UI_EditBox.h"

namespace VZR {
namespace {

constexpr int kBack = VZ_BaseMenuScreen::kBack, kNext = VZ_BaseMenuScreen::kNext, kQuit = VZ_BaseMenuScreen::kQuit;
// Cannot be mistaken for a page, since the wizards number theirs from 0 to 3.
constexpr int kMain = -1;

// walk holds the button results that lead to the page under test, and result is the step being
// checked. {{kNext, kNext}, kBack, 1} goes from page 0 to 2, then expects Back to show page 1.
struct Route {
    std::vector<int> walk;
    int result;
    int page;  // the page shown after, or kMain
};

// Sets the wizards up with a scripted host, a course of its own and an idle state in place of the
// main menu, so a route can be checked by the pending state and the start page it leaves.
class SendWizardsTest : public SetupTest::SetupFixture {
protected:
    void SetUp() override
    {
        SetUpSetup(1280, 720);
        if (real == nullptr) return;
        // A store of the test's own: no online service is set.
        ::setenv("VZ_CONFIG_DIR", scratch.Join("config").c_str(), 1);
        machine.SetState(VZ_FrontEndState::MainMenu, &mainMenu);
        // The start page is static and outlives a test, so it is cleared here and again in
        // TearDown.
        VZ_NewMainMenuDlg::s_eMainMenuStartPage = VZ_MainMenuPage::None;
        answers.answerYes = true;
        // The host hands out this course, so it is the one the play-by-mail wizard empties on
        // exit.
        host.course = &course;
        course.CreateEmpty();
    }
    void TearDown() override
    {
        VZ_NewMainMenuDlg::s_eMainMenuStartPage = VZ_MainMenuPage::None;
        course.Reset();
        ::unsetenv("VZ_CONFIG_DIR");
        SetupTest::SetupFixture::TearDown();
    }
    // Sets the result a button press would leave on the page, then runs one update so that the
    // wizard acts on it. The page may be replaced or gone afterwards, so callers fetch it anew.
    static void Step(Zorvik2GameStateBaseMenuScreen& wizard, int result)
    {
        wizard.GetScreen()->m_iResult = result;
        wizard.Update(0.016f);
    }
    // Every route from a fresh entry; before runs ahead of each step on the page then shown.
    template <class Before>
    void CheckRoutes(Zorvik2GameStateBaseMenuScreen& wizard, const std::vector<Route>& routes, VZ_MainMenuPage home,
                     Before before)
    {
        // Enters and exits the wizard once per route, so each walk begins at page 0.
        for (const Route& route : routes) {
            std::string name = "walk";
            for (int r : route.walk) name += " " + std::to_string(r);
            SCOPED_TRACE(name + " then " + std::to_string(route.result));
            // An earlier route may have left the main menu pending, which would fail the check for
            // no pending state below.
            machine.SetPendingState(nullptr);
            wizard.Enter(&machine);
            for (int r : route.walk) {
                // Called ahead of each step, because a step can build a new page whose fields are
                // empty again.
                before(wizard);
                Step(wizard, r);
            }
            before(wizard);
            Step(wizard, route.result);
            // Leaving must both request the main menu and name the page it opens at. Staying must
            // request nothing and show the expected page.
            if (route.page == kMain) {
                EXPECT_EQ(machine.GetPendingState(), &mainMenu);
                EXPECT_EQ(VZ_NewMainMenuDlg::s_eMainMenuStartPage, home);
            } else {
                EXPECT_EQ(machine.GetPendingState(), nullptr);
                // A failure here returns from CheckRoutes at once, so the remaining routes are not
                // run.
                ASSERT_NE(wizard.GetScreen(), nullptr);
                EXPECT_EQ(wizard.GetScreen()->m_iPageNumber, route.page);
            }
            wizard.Exit();
            // Cleared between routes, or a start page set by one route could satisfy the check of
            // the next.
            VZ_NewMainMenuDlg::s_eMainMenuStartPage = VZ_MainMenuPage::None;
        }
    }

    IdleGameState mainMenu;
    VZ_Course2 course;
};

TEST_F(SendWizardsTest, CreateTournamentRoutesAndTheSendsOutcomeBox)
{
    if (real == nullptr) return;
    Zorvik2GameStateCreateTournamentMenu wizard;
    // Three steps forward from page 0 reach the details page, number 3.
    const std::vector<int> toDetails = {kNext, kNext, kNext};
    // Only the final route presses Next on the details page and so reaches the send. The box text
    // checked afterwards comes from there.
    CheckRoutes(wizard,
                {
                    {{}, kNext, 1},
                    {{}, kBack, kMain},
                    {{}, kQuit, kMain},
                    {{kNext}, kNext, 2},
                    {{kNext}, kBack, 0},
                    {{kNext, kNext}, kNext, 3},
                    {{kNext, kNext}, kBack, 1},
                    {{kNext, kNext}, kQuit, kMain},
                    {toDetails, kBack, 2},
                    {toDetails, kQuit, kMain},
                    {toDetails, kNext, kMain},
                },
                VZ_MainMenuPage::Create, [](auto&) {});
    // No service is set: the send fails and says so.
    EXPECT_EQ(answers.texts.back(), GetUIString(PlayMailText::kTournamentFailed));
    // Nobody typed a name, so the page's default must have been committed to the wizard's data.
    EXPECT_EQ(std::u16string(wizard.GetData().m_szTournamentName),
              GetUIString(VZ_UI_CreateTournamentTourDetails::kDefaultName));
}

TEST_F(SendWizardsTest, PlayMailRoutesLeaveAnEmptyCourse)
{
    if (real == nullptr) return;
    Zorvik2GameStatePlayMailMenu wizard;
    // The e-mail page needs an address to go on.
    auto address = [](Zorvik2GameStateBaseMenuScreen& w) {
        // On the course page the cast gives null and nothing is written. On the e-mail page the
        // box's buffer is the set-up's own recipient field, which is what VValidate reads.
        if (auto* page = dynamic_cast<VZ_UI_PlayMailEmail*>(w.GetScreen()))
            Platform::WideCopy(page->m_pxToEdit->buffer, 256, u"friend@example.org");
    };
    // The last route goes through the send and then exits, so the course checks below see what
    // VExit leaves.
    CheckRoutes(wizard,
                {
                    {{}, kNext, 2},
                    {{}, kBack, kMain},
                    {{}, kQuit, kMain},
                    {{kNext}, kBack, 0},
                    {{kNext}, kQuit, kMain},
                    {{kNext}, kNext, kMain},
                },
                VZ_MainMenuPage::Communicate, address);
    EXPECT_TRUE(course.GetHoles().empty());
    EXPECT_EQ(course.GetLines().size(), 1u) << "an empty course: its boundary alone";
    EXPECT_NE(course.GetTerrain(), nullptr);
}

TEST_F(SendWizardsTest, TheEmailPageChecksTheAddressAndStartsEmpty)
{
    if (real == nullptr) return;
    const VZ_MenuScreenFolders folders{host.VGetInterfaceFolder(), host.VGetDataRoot()};
    VZ_PlayMailData data;
    // "@." is accepted because the check asks for both characters and nothing more. The refused
    // cases lack the dot, the "@", or both.
    const struct {
        const char16_t* to;
        bool ok;
    } cases[] = {
        {u"friend@example.org", true},  {u"a@b.c", true}, {u"@.", true}, {u"friend@example", false},
        {u"friend.example.org", false}, {u"", false},
    };
    VZ_UI_PlayMailEmail page(folders, data, &host);
    for (const auto& c : cases) {
        // Narrows the text one character at a time for the trace, which works because these
        // addresses are plain ASCII.
        SCOPED_TRACE(std::string(c.to, c.to + std::char_traits<char16_t>::length(c.to)));
        answers.texts.clear();
        // Writes to the data and not to the page, which is enough because the page validates the
        // data itself.
        Platform::WideCopy(data.m_szTo, 256, c.to);
        EXPECT_EQ(page.VValidate(), c.ok ? 1 : 0);
        // A message box must appear when the address is refused, and not otherwise.
        EXPECT_EQ(answers.texts.empty(), c.ok);
        if (!c.ok) {
            EXPECT_EQ(answers.texts.back(), GetUIString(VZ_UI_PlayMailEmail::kInvalidTo));
        }
    }
    EXPECT_EQ(page.m_pxToEdit->buffer, data.m_szTo) << "the fields edit the set-up itself";
    EXPECT_EQ(page.m_pxFromEdit->style & VZ_UI_PlayMailEmail::kLocked, 0u);

    // Back to the course page and forward again: every field starts empty.
    Platform::WideCopy(data.m_szFrom, 256, u"me");
    Platform::WideCopy(data.m_szMessage, 1024, u"hello");
    VZ_UI_PlayMailEmail again(folders, data, &host);
    // The characters are unsigned, so the sum is 0 only if all three texts are empty.
    EXPECT_EQ(data.m_szTo[0] + data.m_szFrom[0] + data.m_szMessage[0], 0);

    // A linked launcher names the sender, and the field takes no input.
    host.connected = true;
    host.playerName = u"Launcher Walker";
    // The constructor clears the addressing and then fills in the sender, so the name must still
    // be there afterwards. Only the From field may be locked.
    VZ_UI_PlayMailEmail linked(folders, data, &host);
    EXPECT_EQ(std::u16string(data.m_szFrom), u"Launcher Walker");
    EXPECT_NE(linked.m_pxFromEdit->style & VZ_UI_PlayMailEmail::kLocked, 0u);
    EXPECT_EQ(linked.m_pxToEdit->style & VZ_UI_PlayMailEmail::kLocked, 0u);
}

TEST_F(SendWizardsTest, TheDetailsPageCleansTheNameAndKeepsTheChoices)
{
    if (real == nullptr) return;
    const VZ_MenuScreenFolders folders{host.VGetInterfaceFolder(), host.VGetDataRoot()};
    VZ_CreateTournamentData data;
    {
        // The inner scope matters: its end destroys the page, and the checks after it look at what
        // the destructor committed.
        VZ_UI_CreateTournamentTourDetails page(folders, data);
        EXPECT_EQ(std::u16string(page.m_szName), u"Tournament");
        EXPECT_EQ(page.m_abStart[0], 1) << "Immediately";
        EXPECT_EQ(page.m_abDuration[3], 1) << "4 Weeks";
        EXPECT_EQ(Setup::FirstSet(page.m_abDuration, 8), 3);

        // The third case mixes the "@", a line break and the characters refused in file names;
        // only the letters at both ends survive.
        const struct {
            const char16_t* typed;
            const char16_t* stored;  // null: refused
        } cases[] = {
            {u"My:Cup?Home", u"MyCupHome"},
            {u"@@??", nullptr},
            {u"a\"*/:;<>?\\|@\nb", u"ab"},
            {u"Spring Cup", u"Spring Cup"},
        };
        for (const auto& c : cases) {
            answers.texts.clear();
            Platform::WideCopy(page.m_szName, 32, c.typed);
            EXPECT_EQ(page.VValidate(), c.stored ? 1 : 0);
            if (c.stored) {
                EXPECT_EQ(std::u16string(data.m_szTournamentName), c.stored);
            } else {
                EXPECT_EQ(page.m_szName[0], 0) << "the cleaned, empty name stays";
                ASSERT_FALSE(answers.texts.empty());
                EXPECT_EQ(answers.texts.back(), GetUIString(VZ_UI_CreateTournamentTourDetails::kInvalidName));
            }
        }
        // Nothing validates the page after these calls, so the choices and the name below can
        // reach the data only through the destructor.
        page.OnStartButton(2);
        page.OnDurationButton(9);  // past the last: the first
        // Going back stores what was typed, uncleaned.
        Platform::WideCopy(page.m_szName, 32, u"Late?Cup");
    }
    EXPECT_EQ(std::u16string(data.m_szTournamentName), u"Late?Cup");
    EXPECT_EQ(data.m_iStartChoice, 2);
    EXPECT_EQ(data.m_iDurationChoice, 0);
    // A new page over the same data must bring back the name and the start choice, as when the
    // player returns to it.
    VZ_UI_CreateTournamentTourDetails next(folders, data);
    EXPECT_EQ(std::u16string(next.m_szName), u"Late?Cup");
    EXPECT_EQ(next.m_abStart[2], 1);
}

TEST_F(SendWizardsTest, PagesAndTheProgressBoxForEyes)
{
    if (real == nullptr) return;
    const VZ_MenuScreenFolders folders{host.VGetInterfaceFolder(), host.VGetDataRoot()};
    VZ_PlayMailData mail;
    auto* email = new VZ_UI_PlayMailEmail(folders, mail, &host);
    // Filled in after the page is built, because its constructor empties these fields.
    Platform::WideCopy(mail.m_szTo, 256, u"sam.fairway@example.org");
    Platform::WideCopy(mail.m_szFrom, 256, u"Anna");
    Platform::WideCopy(mail.m_szMessage, 1024, u"Hole 1 of Sample Links, your turn. Mind the pond on the left!");
    GetUIManager().AddItem(email);
    EXPECT_FALSE(SaveFrame("send_email").empty());

    VZ_UI_MessageBox progress(GetUIString(PlayMailText::kPlayMail),
                              (std::u16string(GetUIString(PlayMailText::kUploading)) + u" 42%").c_str(), 0);
    // The e-mail page is still in the manager, so the saved frame shows the box over it.
    GetUIManager().Push(&progress);
    EXPECT_FALSE(SaveFrame("send_progress").empty());
    GetUIManager().Remove(&progress);
    GetUIManager().Remove(email);
    // The test made the page with new and deletes it itself, after the manager has let go of it.
    delete email;

    VZ_CreateTournamentData data;
    auto* details = new VZ_UI_CreateTournamentTourDetails(folders, data);
    GetUIManager().AddItem(details);
    EXPECT_FALSE(SaveFrame("send_tour_details").empty());
    GetUIManager().Remove(details);
    // Deleting the page commits to data once more, so data has to be still alive here.
    delete details;
}

}  // namespace
}  // namespace VZR
