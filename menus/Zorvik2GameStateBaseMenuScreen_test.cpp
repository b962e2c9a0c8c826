// The page protocol of the wizard states and the base page: which call each result makes,
// refusals, pages the wizard does not handle, the buttons and the family captions.
#include "menus/Zorvik2GameStateBaseMenuScreen.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "menus/VZ_BaseMenuScreen.h"
#include "menus/VZ_MenuScreenFamilies.h"
#include "menus/VZ_MenusTestSupport.h"
#include "menus/VZ_NewMainMenuDlg.h"
#include "ui/widgets/VZ_UI_Button.h"

namespace VZR {
namespace {

// A page with nothing to draw, whose validation answer is fixed when it is made. The count of
// validations lets a test tell a refused press from one that was never looked at.
class TestPage : public VZ_BaseMenuScreen {
public:
    TestPage(int page, int accept) : VZ_BaseMenuScreen(nullptr), accept(accept) { m_iPageNumber = page; }
    void VDrawContents(int, int) override {}
    int VValidate() override
    {
        ++validations;
        return accept;
    }
    int accept;
    int validations = 0;
};

// A wizard of pages 0 and 1 that records each call; page 1's validation refuses.
class TestWizard : public Zorvik2GameStateBaseMenuScreen {
public:
    void VPreviousScreen(int page) override { calls.push_back("back " + std::to_string(page)); }
    void VNextScreen(int page) override
    {
        calls.push_back("next " + std::to_string(page));
        // Replaces the page from inside the call its own result caused, so the page being handled
        // is deleted before VNextScreen returns. The new page is made with accept 0 and therefore
        // refuses every next.
        if (page == 0) ShowScreen([] { return new TestPage(1, 0); });
    }
    void VQuitMenu(int page) override { calls.push_back("quit " + std::to_string(page)); }
    VZ_BaseMenuScreen* VCreateFirstScreen() override { return new TestPage(0, 1); }
    std::vector<std::string> calls;
};

class PageProtocolTest : public MenusTest::MenusFixture {
protected:
    void SetUp() override { SetUpMenus(); }
};

TEST_F(PageProtocolTest, EachResultMakesItsCall)
{
    // Pages 5 and 7 are numbers this wizard never makes, and 9 is no result the protocol knows.
    // Back and quit must keep their value after the update, while an unknown result must cause no
    // call and stay as it was.
    const struct {
        int page;
        int result;
        const char* call;  // null: none
        int resultAfter;
    } cases[] = {
        {0, VZ_BaseMenuScreen::kNone, nullptr, 0},
        {0, VZ_BaseMenuScreen::kBack, "back 0", 1},
        {0, VZ_BaseMenuScreen::kQuit, "quit 0", 3},
        {5, VZ_BaseMenuScreen::kBack, "back 5", 1},
        {7, 9, nullptr, 9},
    };
    for (const auto& c : cases) {
        // A new wizard for each case, so the recorded calls come from that case's single update.
        TestWizard wizard;
        wizard.Enter(&machine);
        ASSERT_NE(wizard.GetScreen(), nullptr);
        // Overwrites the number set by VCreateFirstScreen, since the protocol passes on whatever
        // number the page carries at the time of the update.
        wizard.GetScreen()->m_iPageNumber = c.page;
        wizard.GetScreen()->m_iResult = c.result;
        wizard.Update(0.016f);
        EXPECT_EQ(wizard.calls.size(), c.call != nullptr ? 1u : 0u) << c.page << " " << c.result;
        if (c.call != nullptr && !wizard.calls.empty()) {
            EXPECT_EQ(wizard.calls[0], c.call);
        }
        EXPECT_EQ(wizard.GetScreen()->m_iResult, c.resultAfter) << "back and quit are left for the wizard";
        wizard.Exit();
        EXPECT_EQ(wizard.GetScreen(), nullptr);
        EXPECT_TRUE(GetUIManager().GetItems().empty()) << "leaving takes the page away";
    }
}

TEST_F(PageProtocolTest, NextGoesOnOnlyAfterTheValidation)
{
    TestWizard wizard;
    wizard.Enter(&machine);
    // The cast holds because TestWizard makes no other kind of page.
    auto* first = static_cast<TestPage*>(wizard.GetScreen());
    first->m_iResult = VZ_BaseMenuScreen::kNext;
    wizard.Update(0.016f);
    ASSERT_EQ(wizard.calls, std::vector<std::string>{"next 0"});
    // The update has deleted the first page, so first must not be used from here on and the new
    // page is fetched again.
    auto* second = static_cast<TestPage*>(wizard.GetScreen());
    ASSERT_EQ(second->m_iPageNumber, 1) << "the next page";
    EXPECT_EQ(second->m_iResult, VZ_BaseMenuScreen::kNone);
    EXPECT_EQ(GetUIManager().GetItems().size(), 1u) << "the old page left the UI manager";

    // The second page refuses: the result is cleared, the page stays, next asks again.
    for (int press = 1; press <= 2; ++press) {
        // Each press has to set the result anew, because the refusal cleared it. The validation
        // count rising by one per press shows that the page is asked again each time.
        second->m_iResult = VZ_BaseMenuScreen::kNext;
        wizard.Update(0.016f);
        EXPECT_EQ(second->validations, press);
        EXPECT_EQ(second->m_iResult, VZ_BaseMenuScreen::kNone);
        EXPECT_EQ(wizard.GetScreen(), second);
    }
    EXPECT_EQ(wizard.calls.size(), 1u);

    // A page number the wizard does not handle repeats its call harmlessly every frame.
    second->m_iResult = VZ_BaseMenuScreen::kBack;
    // TestWizard only records the back call and leaves the page in place, so the result stands and
    // each of the three frames adds a call: 1 + 3 = 4.
    for (int frame = 0; frame < 3; ++frame) wizard.Update(0.016f);
    EXPECT_EQ(wizard.calls.size(), 4u);
    EXPECT_EQ(wizard.GetScreen(), second);
    wizard.Exit();
}

TEST_F(PageProtocolTest, SuspendedWizardGivesThePageBack)
{
    TestWizard wizard;
    wizard.Enter(&machine);
    VZ_BaseMenuScreen* page = wizard.GetScreen();
    wizard.Suspend();
    EXPECT_TRUE(GetUIManager().GetItems().empty());
    wizard.Resume();
    ASSERT_EQ(GetUIManager().GetItems().size(), 1u);
    // The same object must return, not a copy made afresh, or the values entered on the page would
    // be lost by a suspension.
    EXPECT_EQ(GetUIManager().GetItems()[0], page);
    wizard.Exit();
}

TEST_F(PageProtocolTest, ReturningToTheMainMenuOpensItsPage)
{
    class Returning : public TestWizard {
    public:
        void VQuitMenu(int) override { ReturnToMainMenu(static_cast<int>(VZ_MainMenuPage::Play)); }
    };
    TestWizard menu;
    // ReturnToMainMenu looks its target up in the machine, so a state has to be registered under
    // MainMenu first. Any state will do, as it is only compared by address and never entered.
    machine.SetState(VZ_FrontEndState::MainMenu, &menu);
    Returning wizard;
    wizard.Enter(&machine);
    wizard.GetScreen()->m_iResult = VZ_BaseMenuScreen::kQuit;
    wizard.Update(0.016f);
    EXPECT_EQ(machine.GetPendingState(), &menu);
    EXPECT_EQ(VZ_NewMainMenuDlg::s_eMainMenuStartPage, VZ_MainMenuPage::Play);
    // The start page is a static that outlives this test, so it is put back for the tests that
    // follow.
    VZ_NewMainMenuDlg::s_eMainMenuStartPage = VZ_MainMenuPage::None;
    wizard.Exit();
}

// Sets up no menus itself, because ButtonsFollowTheScreenSize needs a set-up for each screen size.
class BaseScreenTest : public MenusTest::MenusFixture {};

TEST_F(BaseScreenTest, ButtonsFollowTheScreenSize)
{
    // The two sizes differ in shape, 4:3 and 16:9, so a measure taken from the width instead of
    // the height fails in at least one of them.
    for (const auto& [w, h] : {std::pair<UINT, UINT>{1024, 768}, {1920, 1080}}) {
        SetUpMenus(w, h);
        if (real == nullptr) return;
        const float sw = static_cast<float>(w), sh = static_cast<float>(h);
        TestPage page(3, 1);
        EXPECT_EQ(page.m_iTitleId, 0);
        // At 1024 x 768 the button height is 40 and the top is 768 - 28.8 - 20 = 719.2, cut to
        // 719. The side margins also follow the height: back starts at 38 and next at 1024 - 38.4
        // - 102.4 = 883.2, cut to 883.
        const float bh = 0.052083332f * sh, top = std::trunc(sh - 0.0375f * sh - 0.5f * bh);
        const struct {
            VZ_UI_Button* button;
            float left;
            const char16_t* caption;
            int result;
        } buttons[] = {
            {page.GetNextButton(), std::trunc(sw - 0.05f * sh - 0.1f * sw), u"Next", VZ_BaseMenuScreen::kNext},
            {page.GetBackButton(), std::trunc(0.05f * sh), u"Back", VZ_BaseMenuScreen::kBack},
            {page.GetCancelButton(), std::trunc(0.45f * sw), u"Cancel", VZ_BaseMenuScreen::kQuit},
        };
        ASSERT_EQ(page.GetChildCount(), 3u);
        EXPECT_EQ(page.GetChild(0), page.GetNextButton()) << "made in the order next, back, cancel";
        for (const auto& b : buttons) {
            EXPECT_FLOAT_EQ(b.button->x, b.left) << w;
            EXPECT_FLOAT_EQ(b.button->y, top) << w;
            EXPECT_FLOAT_EQ(b.button->w, 0.1f * sw);
            EXPECT_FLOAT_EQ(b.button->h, bh);
            EXPECT_EQ(b.button->style, VZ_BaseMenuScreen::kButtonStyle);
            EXPECT_EQ(std::u16string(b.button->GetText()), b.caption);
            // Cleared first, so the value checked below can only come from this button and not
            // from the one fired before it.
            page.m_iResult = 0;
            b.button->Fire();
            EXPECT_EQ(page.m_iResult, b.result);
        }
        // Called by hand so that the next size starts from a new set-up.
        TearDown();
    }
}

// Supplies just the drawing of the contents, so the title, pictures and cancel caption that the
// test reads are the family's own.
template <class Family> class FamilyPage : public Family {
public:
    explicit FamilyPage(const VZ_MenuScreenFolders& folders) : Family(folders) {}
    void VDrawContents(int, int) override {}
};

TEST_F(BaseScreenTest, FamiliesGiveTitleBackgroundAndCaption)
{
    SetUpMenus();
    if (real == nullptr) return;
    const VZ_MenuScreenFolders folders{host.interfaceFolder.c_str(), host.dataRoot.c_str()};
    FamilyPage<VZ_BaseTarvennScreen> play(folders);
    FamilyPage<VZ_BaseCreateEditPlayerScreen> player(folders);
    EXPECT_EQ(std::u16string(play.GetCancelButton()->GetText()), u"Main Menu");
    EXPECT_EQ(std::u16string(player.GetCancelButton()->GetText()), u"Cancel");
    EXPECT_EQ(play.m_iTitleId, 1000043);
    EXPECT_EQ(player.m_iTitleId, 1001031);
    EXPECT_EQ(play.m_iPageNumber, 2147483647) << "no wizard handles a page that never set its number";
    EXPECT_NE(play.GetBackground(), nullptr) << "Tarvenn_Bckg.PNG from Bckgs.QXV";
    EXPECT_NE(play.GetLogo(), nullptr);
    EXPECT_NE(play.GetCircle(), nullptr);
    // Without folders the page has no pictures and still goes cleanly.
    FamilyPage<VZ_BaseLobbyScreen> bare(VZ_MenuScreenFolders{});
    EXPECT_EQ(bare.GetBackground(), nullptr);
    EXPECT_EQ(bare.GetLogo(), nullptr);
}

// A page's call that runs modal frames (the sends' progress boxes) updates the state again
// while the result still stands; acting again there would re-enter the call without end.
TEST_F(PageProtocolTest, ModalFramesInsideACallDoNotRepeatIt)
{
    // Stands in for calls that run modal frames by updating the state from inside VNextScreen and
    // VQuitMenu. The limit of ten recorded calls ends the recursion if the guard in VUpdate ever
    // stops working, so the test then fails on its count instead of overflowing the stack.
    class ModalWizard : public TestWizard {
    public:
        void VNextScreen(int page) override
        {
            calls.push_back("next " + std::to_string(page));
            for (int frame = 0; frame < 3 && calls.size() < 10; ++frame) Update(0.016f);
        }
        void VQuitMenu(int page) override
        {
            calls.push_back("quit " + std::to_string(page));
            if (calls.size() < 10) Update(0.016f);
        }
    };
    // Next and quit take different branches in VUpdate, next passing through the validation first,
    // and both must be covered by the guard. Page 0 accepts, so next does reach VNextScreen.
    for (const int result : {VZ_BaseMenuScreen::kNext, VZ_BaseMenuScreen::kQuit}) {
        ModalWizard wizard;
        wizard.Enter(&machine);
        wizard.GetScreen()->m_iResult = result;
        wizard.Update(0.016f);
        // The nested updates find m_bActing set and return, so just the outer call is recorded.
        EXPECT_EQ(wizard.calls.size(), 1u) << result;
        // Once the call has returned, the state acts again.
        wizard.GetScreen()->m_iResult = VZ_BaseMenuScreen::kNext;
        // This next is acted on even after a quit, which shows that the flag was cleared when the
        // first call returned. Its own nested updates again add nothing, so the count is 2.
        wizard.Update(0.016f);
        EXPECT_EQ(wizard.calls.size(), 2u) << result;
        wizard.Exit();
    }
}

}  // namespace
}  // namespace VZR
