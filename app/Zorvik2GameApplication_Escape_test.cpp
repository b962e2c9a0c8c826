// Escape on the main menu's quit question, as a person at the screen gives it (input events at
// the platform boundary, sent from the frames' message pump, so they reach the question's modal
// loop): the question goes and the game stays on the main menu.
#include <memory>
#include <string>
#include <typeinfo>

#include <gtest/gtest.h>

#include "app/VZ_AppTestSupport.h"
#include "app/VZ_ScriptedPersonTestSupport.h"
#include "app/Zorvik2GameApplication.h"
#include "menus/VZ_MainMenuItemList.h"
#include "platform/framework/VZFramework.h"
#include "menus/VZ_NewMainMenuDlg.h"
#include "menus/Zorvik2GameStateMainMenu.h"
#include "platform/VZTestFolders.h"
#include "platform/input/VZPlatformKeyCodes.h"
#include "ui/core/VZ_UI_Manager.h"
#include "ui/requesters/VZ_UI_MessageBox.h"

namespace VZR {
namespace {

// The main menu's "Quit" in its bar, once the menu shows.
const VZ_MainMenuRow* QuitRow(Zorvik2GameApplication& game)
{
    if (AppTest::MainMenuRow(game, VZ_NewMainMenuDlg::kOpenPlay) == nullptr) return nullptr;
    VZ_NewMainMenuDlg* menu = g_xMainMenuState.GetDialog();
    const VZ_MainMenuRow* row = menu != nullptr ? menu->GetBarList().FindCommand(VZ_NewMainMenuDlg::kExit) : nullptr;
    return row != nullptr && menu->GetBarList().IsRowShown(*row) ? row : nullptr;
}

const VZ_UI_MessageBox* Question()
{
    const std::vector<VZ_UI_Item*>& modal = GetUIManager().GetModalStack();
    return modal.empty() ? nullptr : dynamic_cast<const VZ_UI_MessageBox*>(modal.front());
}

TEST(EscapeKey, ClosesTheMainMenusQuitQuestion)
{
    TestSupport::ScopedTempFolder scratch("vz-app-escape");
    ASSERT_TRUE(scratch.IsMade());
    AppTest::LinkTree(VZ_GAME_DIR, scratch.Path(), {"Sys", "Courses"});
    ASSERT_TRUE(AppTest::SavePlayerOne(scratch.Path(), 0));
    AppTest::Person person;
    Zorvik2GameApplication* game = nullptr;
    bool started = false;
    auto app = AppTest::StartApplication(scratch.Path(), started, [&](Zorvik2GameApplication& a) {
        game = &a;
        a.SetScriptedRun(20261217u);
        // A question that Escape leaves open would hold its modal loop for ever: the run ends.
        a.SetScriptedInput([&person, &a, frames = 0]() mutable {
            if (++frames == 3000 && a.GetFramework() != nullptr) a.GetFramework()->Shutdown(0);
            person.Act();
        });
    });
    ASSERT_TRUE(started);

    bool asked = false, closed = false;
    person.WaitFor("the main menu", [&] { return QuitRow(*game) != nullptr; });
    person.Wait(40);  // the rows grow in
    person.Click("Quit", [&] { return QuitRow(*game); });
    person.WaitFor("the quit question", [&] { return asked = Question() != nullptr; });
    AppTest::Tap(person, "Escape", Platform::DIK_ESCAPE);
    person.WaitFor("the question gone", [&] { return closed = Question() == nullptr; });
    bool running = true;
    for (int frame = 0; frame < 3000 && !person.Done() && running; ++frame) running = app->RunFrame();
    for (int frame = 0; frame < 10 && running; ++frame) running = app->RunFrame();
    VZ_UI_Item* top = GetUIManager().GetTopDialog();
    const std::string onTop = top != nullptr ? typeid(*top).name() : "nothing";
    const bool onMenu = game->GetStateMachine().GetTopState() == &g_xMainMenuState;
    AppTest::StopApplication(app);
    EXPECT_TRUE(asked) << "waiting on " << person.Waiting() << ", on top: " << onTop << " main menu " << onMenu;
    EXPECT_TRUE(closed) << "waiting on " << person.Waiting();
    EXPECT_TRUE(running) << "Escape answers No, never Yes";
}

}  // namespace
}  // namespace VZR
