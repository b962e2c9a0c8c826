// The select-hole dialog: the holes the course has and the mode allows, the jump, Cancel, and
// a frame of the dialog over a round for eyes (build/frames/ui_setup_select_hole.png).
#include "menus/setup/VZ_UI_SelectHole.h"

#include <gtest/gtest.h>

#include "course/VZ_CourseTestSupport.h"
#include "course/VZ_Hole.h"
#include "frontend/VZ_FrontEndTestSupport.h"
#include "gameplay/VZ_RoundTestSupport.h"
#include "gameplay/Zorvik2GameModeController.h"
#include "menus/VZ_MenusTestSupport.h"

namespace VZR {
namespace {

// Shares one small round between the tests: nine numbered holes and a driving range, entered alike
// in the course and the scripted world, plus three idle states that stand for the play modes. The
// tests push one of these states to choose what the dialog allows. Without the `real` resources a
// test returns early.
class SelectHoleTest : public MenusTest::MenusFixture {
protected:
    void SetUp() override
    {
        SetUpMenus(1280, 720);
        // Nine holes with their pars, and a driving range.
        const int pars[] = {4, 3, 5, 4, 3, 4, 5, 3, 4};
        // Hole n takes pars[n - 1], so the par 3s fall on holes 2, 5 and 8. The expected lists in
        // the tests depend on this order.
        for (int n = 1; n <= 9; ++n) {
            course.AddHole(n)->m_iPar = pars[n - 1];
            world.holes.push_back({n, pars[n - 1]});
        }
        course.AddHole(-1);
        world.holes.push_back({-1, 3});
        machine.SetState(VZ_FrontEndState::NearestPin, &nearestPin);
        machine.SetState(VZ_FrontEndState::LongestDrive, &longestDrive);
        machine.SetState(VZ_FrontEndState::Tarvenn, &customPlay);
    }
    // The idle states are members of this class and are destroyed before the base fixture's
    // members, so none may stay on the stack.
    void TearDown() override
    {
        while (machine.GetTopState() != nullptr) machine.PopState();
        MenusTest::MenusFixture::TearDown();
    }
    VZ_UI_SelectHole::Round Round()
    {
        return {&course, &world, &machine, [this] { ++skipped; }};
    }
    // Walks the 30 children in order: 0 to 26 are holes 1 to 27, and child 27 gives 26 - 27 = -1,
    // the first range. A range therefore comes last in the list.
    std::vector<int> Shown(const VZ_UI_SelectHole& dialog) const
    {
        std::vector<int> holes;
        for (int child = 0; child < 30; ++child)
            if (dialog.GetChild(static_cast<size_t>(child))->IsVisible())
                holes.push_back(VZ_UI_SelectHole::HoleOfChild(child));
        return holes;
    }

    CourseTest::CourseFixture courseFiles;
    VZ_Course2 course;
    RoundTest::ScriptWorld world;
    IdleGameState nearestPin, longestDrive, customPlay;
    // Counts the calls to skipNextRender, one expected for a jump and none for a cancel.
    int skipped = 0;
};

TEST_F(SelectHoleTest, HolesTheCourseHasAndTheModeAllows)
{
    if (real == nullptr) return;
    const struct {
        BaseGameState* top;
        std::vector<int> shown;
    } cases[] = {
        {&customPlay, {1, 2, 3, 4, 5, 6, 7, 8, 9, -1}},
        // A challenge offers its holes and no practice range.
        {&nearestPin, {2, 5, 8}},
        {&longestDrive, {1, 3, 4, 6, 7, 9}},
    };
    // The state must be on top before the dialog is built, because the buttons' visibility is read
    // straight after construction.
    for (const auto& c : cases) {
        machine.PushState(c.top);
        VZ_UI_SelectHole dialog(Round());
        EXPECT_EQ(Shown(dialog), c.shown);
        machine.PopState();
    }
}

TEST_F(SelectHoleTest, ChoosingAHoleJumpsThereAndCancelChangesNothing)
{
    if (real == nullptr) return;
    world.VSetCurrentHole(1);
    {
        VZ_UI_SelectHole dialog(Round());
        GetUIManager().Push(&dialog);
        dialog.VOnCancel();
        EXPECT_EQ(dialog.ok, 0);
    }
    EXPECT_EQ(world.VGetCurrentHoleNumber(), 1);
    EXPECT_EQ(skipped, 0);
    Zorvik2GameModeController controller;
    // With the scripted answer set to no, the modal run ends without a choice, so the helper
    // reports no change and the hole stays 1.
    answers.answerYes = false;
    EXPECT_FALSE(ShowSelectHoleDialog(Round(), controller));
    EXPECT_EQ(world.VGetCurrentHoleNumber(), 1);

    VZ_UI_SelectHole dialog(Round());
    GetUIManager().Push(&dialog);
    // Calling the handler directly replaces a click. It has to do the whole jump itself: close as
    // OK, remember hole 7, move the world there and skip one frame.
    dialog.OnHoleButton(7);
    EXPECT_EQ(dialog.ok, 1);
    EXPECT_EQ(dialog.GetChosenHole(), 7);
    EXPECT_EQ(world.VGetCurrentHoleNumber(), 7);
    EXPECT_EQ(skipped, 1);
}

TEST_F(SelectHoleTest, FrameOverARound)
{
    if (real == nullptr) return;
    machine.PushState(&customPlay);
    VZ_UI_SelectHole dialog(Round());
    GetUIManager().Push(&dialog);
    EXPECT_FALSE(DrawAndSave("setup_select_hole").empty());
    // The dialog lives on the stack, so the manager has to let go of it before the test returns.
    GetUIManager().Remove(&dialog);
}

}  // namespace
}  // namespace VZR
