// A change of language while menus are on the screen, made as a person makes it, through input
// events only: in a round, the HUD's "Menu", its "Options", the "Game" page, the French flag and
// OK. The menu behind the dialog is drawn in the frame of the OK and after it; once the dialog
// has closed it reads in French.
//
// The game ships English alone; the test stands in tables of two languages, English and a
// "French" that is the English with a mark before every text, so that a text of either language
// is told apart on the screen.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/VZ_AppTestSupport.h"
#include "app/VZ_ScriptedPersonTestSupport.h"
#include "app/Zorvik2GameApplication.h"
#include "foundation/VZ_FileContainer.h"
#include "foundation/VZ_GameOptions.h"
#include "foundation/VZ_Language.h"
#include "menus/VZ_UI_GameOptionsDlg.h"
#include "menus/options/VZ_OptionsDlg.h"
#include "platform/VZPlatformResources.h"
#include "platform/VZPlatformText.h"
#include "platform/VZTestFolders.h"
#include "play/hud/VZ_HUD2010.h"
#include "play/hud/VZ_HUDMenus.h"
#include "resources/VZEmbeddedResources.h"
#include "ui/widgets/VZ_UI_Menu.h"
#include "ui/widgets/VZ_UI_MenuItem.h"
#include "ui/widgets/VZ_UI_TickItemButton.h"

namespace VZR {
namespace {

using AppTest::ScreenSpot;

constexpr uint32_t kSeed = 20261216u;
constexpr int kMaxFrames = 60 * 60 * 3;
constexpr int kFrenchIndex = 1;            // the second flag
constexpr const WCHAR* kMark = u"\u00BB";  // before every French text

void PutWord(std::vector<BYTE>& out, DWORD word)
{
    for (int b = 0; b < 4; ++b) out.push_back(static_cast<BYTE>(word >> (8 * b)));
}

// A language container with the sections in order, each under its language's identifier.
std::vector<BYTE> Container(const std::vector<std::pair<DWORD, std::vector<BYTE>>>& sections)
{
    std::vector<BYTE> out;
    PutWord(out, kFileContainerMagic);
    PutWord(out, static_cast<DWORD>(sections.size()));
    PutWord(out, 0);
    PutWord(out, 16);
    for (const auto& [id, bytes] : sections) {
        PutWord(out, kFileSectionMagic);
        PutWord(out, id);
        PutWord(out, static_cast<DWORD>(12 + bytes.size()));
        out.insert(out.end(), bytes.begin(), bytes.end());
    }
    return out;
}

// The loaded English table again, and the same texts marked, as the tables of both languages.
std::vector<BYTE> EnglishAndFrench(int table)
{
    const VZ_LanguageTable& english = GetLanguage().GetTable(table).xTable;
    std::vector<std::u16string> plain, marked;
    for (DWORD i = 0; i < english.GetCount(); ++i) {
        plain.emplace_back(english.GetEntry(i));
        marked.push_back(plain.back().empty() ? plain.back() : kMark + plain.back());
    }
    DWORD check1 = 0, check2 = 0;
    GetLanguage().GetBuildStamp(table, check1, check2);
    return Container(
        {{VZ_Language::GetLanguageSectionId(0), VZ_LanguageTable::Build(english.GetFirstId(), plain, check1, check2)},
         {VZ_Language::GetLanguageSectionId(VZ_UI_GameOptionsDlg::LanguagePosition(kFrenchIndex)),
          VZ_LanguageTable::Build(english.GetFirstId(), marked, check1, check2)}});
}

VZ_HUD2010* Hud(Zorvik2GameApplication& game)
{
    return dynamic_cast<VZ_HUD2010*>(game.GetHUD());
}

VZ_OptionsDlg* OptionsDialog()
{
    return AppTest::TopDialog<VZ_OptionsDlg>();
}

VZ_UI_GameOptionsDlg* GamePage()
{
    VZ_OptionsDlg* dialog = OptionsDialog();
    return dialog != nullptr ? dynamic_cast<VZ_UI_GameOptionsDlg*>(dialog->GetCurrentPage()) : nullptr;
}

class LanguageChange : public ::testing::Test {
protected:
    void TearDown() override
    {
        AppTest::StopApplication(app);
        // The program's own tables for whatever runs next in this process.
        RegisterEmbeddedResources();
    }

    // The round started and the stand-in tables registered; false when the game did not start.
    bool StartRound()
    {
        bool started = false;
        if (!scratch.IsMade()) return false;
        AppTest::LinkTree(VZ_GAME_DIR, scratch.Path(), {"Sys"});
        if (!AppTest::SavePlayerOne(scratch.Path(), 0)) return false;
        app = AppTest::StartScriptedRound(scratch.Path(), "course=Sample Links;holes=1;players=1;computers=0", kSeed,
                                          started);
        if (!started) return false;
        game = app.get();
        app->SetScriptedInput([this] { person.Act(); });
        for (int t = 0; t < 2; ++t) {
            tables[t] = EnglishAndFrench(t);
            Platform::RegisterResource(kLanguageResourceType,
                                       t == VZ_Language::kEditorTable ? kEditorLanguageResource : kGameLanguageResource,
                                       tables[t].data(), static_cast<DWORD>(tables[t].size()));
        }
        return true;
    }

    // The HUD's "Menu" and the rows of its submenu, each a language text by its command: the
    // texts as the rows draw them.
    std::vector<std::u16string> MenuTexts() const
    {
        std::vector<std::u16string> texts;
        VZ_HUD2010* hud = Hud(*game);
        VZ_UI_Menu* bar = hud != nullptr ? hud->GetMenus().GetBar() : nullptr;
        VZ_UI_Menu* submenu = hud != nullptr ? hud->GetMenus().GetSubmenu() : nullptr;
        if (bar == nullptr || submenu == nullptr) return texts;
        texts.emplace_back(bar->FindItem(HudCmd::kMenu)->text);
        for (VZ_UI_MenuItem* row : submenu->GetRows()) texts.emplace_back(row->text);
        return texts;
    }
    std::vector<std::u16string> MenuTextsWanted() const
    {
        std::vector<std::u16string> texts;
        VZ_HUD2010* hud = Hud(*game);
        VZ_UI_Menu* submenu = hud != nullptr ? hud->GetMenus().GetSubmenu() : nullptr;
        if (submenu == nullptr) return texts;
        texts.emplace_back(GetUIString(HudCmd::kMenu));
        for (VZ_UI_MenuItem* row : submenu->GetRows()) texts.emplace_back(GetUIString(static_cast<DWORD>(row->id)));
        return texts;
    }

    TestSupport::ScopedTempFolder scratch{"vz-app-language"};
    std::unique_ptr<Zorvik2GameApplication> app;
    Zorvik2GameApplication* game = nullptr;
    AppTest::Person person;
    std::vector<BYTE> tables[2];  // the registered resources' bytes, borrowed by the registry
};

TEST_F(LanguageChange, InPlayTheHudsMenusReadInTheChosenLanguageOnceTheOptionsClose)
{
    ASSERT_TRUE(StartRound());
    auto hudRow = [this](int id) -> const VZ_UI_Item* {
        VZ_HUD2010* hud = Hud(*game);
        VZ_UI_Menu* bar = hud != nullptr ? hud->GetMenus().GetBar() : nullptr;
        return bar != nullptr && bar->IsVisible() ? bar->FindItem(id) : nullptr;
    };
    auto optionsRow = [this]() -> const VZ_UI_Item* {
        VZ_HUD2010* hud = Hud(*game);
        VZ_UI_Menu* submenu = hud != nullptr ? hud->GetMenus().GetSubmenu() : nullptr;
        return submenu != nullptr && submenu->IsVisible() ? submenu->FindItem(HudCmd::kOptions) : nullptr;
    };
    auto gameTab = std::make_shared<ScreenSpot>();
    std::vector<std::u16string> before;

    AppTest::ClickThroughToAddress(person, game);
    person.WaitFor("the HUD's menu", [&] { return hudRow(HudCmd::kMenu) != nullptr; });
    person.Then("the menu in English", [&] {
        before = MenuTexts();
        return true;
    });
    person.Click("Menu", [&] { return hudRow(HudCmd::kMenu); });
    person.Click("Options", optionsRow);
    person.WaitFor("the options", [] { return OptionsDialog() != nullptr; });
    person.Click("the Game tab", [gameTab]() -> const ScreenSpot* {
        VZ_OptionsDlg* dialog = OptionsDialog();
        if (dialog == nullptr || dialog->GetTabs().empty()) return nullptr;
        const VZ_TabbedDlg::Tab& tab = dialog->GetTabs().back();
        *gameTab = {tab.x, tab.y, tab.w, tab.h};
        return gameTab.get();
    });
    person.Click("the French flag", []() -> const VZ_UI_Item* {
        VZ_UI_GameOptionsDlg* page = GamePage();
        return page != nullptr && page->GetFlags().size() > kFrenchIndex ? page->GetFlags()[kFrenchIndex] : nullptr;
    });
    person.Click("OK", []() -> const VZ_UI_Item* {
        VZ_OptionsDlg* dialog = OptionsDialog();
        return dialog != nullptr ? dialog->GetOkButton() : nullptr;
    });
    person.WaitFor("the options closed", [] { return OptionsDialog() == nullptr; });
    person.Then("a look", [this] { return AppTest::SaveFrontBuffer(*game, "language_hud_menu.png"); });

    for (int frame = 0; frame < kMaxFrames && !person.Done(); ++frame) app->RunFrame();
    ASSERT_TRUE(person.Done()) << "waiting on " << person.Waiting();

    // What the person sees: French stored and selected, and the HUD's menus in French.
    EXPECT_EQ(ReadLanguageIndex(), static_cast<DWORD>(kFrenchIndex));
    EXPECT_EQ(GetLanguage().GetCurrentLanguage(), VZ_UI_GameOptionsDlg::LanguagePosition(kFrenchIndex));
    ASSERT_FALSE(before.empty());
    const std::vector<std::u16string> after = MenuTexts();
    EXPECT_EQ(after, MenuTextsWanted());
    ASSERT_EQ(after.size(), before.size());
    for (size_t i = 0; i < after.size(); ++i) {
        EXPECT_EQ(before[i].rfind(kMark, 0), std::u16string::npos) << "English before: " << Platform::ToUtf8(before[i]);
        if (!before[i].empty()) {
            EXPECT_EQ(after[i], kMark + before[i]);
        }
    }
}

}  // namespace
}  // namespace VZR
