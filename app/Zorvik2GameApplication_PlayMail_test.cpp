// A hole sent by play-by-mail from the running game, by a person at the screen (input events at
// the platform boundary only): the game runs linked to the launcher (vzlauncher over a stand-in
// game), the online service is the loopback tool. From the main menu: Communicate, PlayMail,
// the sample course's first hole, the friend's address and a message, Send; the person reads
// the progress box and the end message, then is back at the menu. The service holds one upload
// whose archive opens to a course of that one hole; the launcher heard the sent game.
//
// Every wait is bounded: the service's port line, the client's reply time-out, the person's
// frames (past them, or past a wall-clock guard, the program is told to end, which ends any
// modal loop), the launcher's output.
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "app/VZ_AppTestSupport.h"
#include "app/VZ_ScriptedPersonTestSupport.h"
#include "app/Zorvik2GameApplication.h"
#include "course/VZ_Course2.h"
#include "foundation/VZ_Language.h"
#include "foundation/VZ_PortalLink.h"
#include "foundation/VZ_ZipTestSupport.h"
#include "menus/VZ_NewMainMenuDlg.h"
#include "menus/Zorvik2GameStateBaseMenuScreen.h"
#include "menus/Zorvik2GameStateMainMenu.h"
#include "menus/network/VZ_LauncherTestSupport.h"
#include "menus/setup/VZ_PlayMailSend.h"
#include "menus/setup/VZ_SetupPages.h"
#include "menus/setup/VZ_UI_CourseSelect.h"
#include "menus/setup/VZ_UI_SendPages.h"
#include "net/online/VZ_OnlineRecords.h"
#include "net/online/VZ_OnlineSettings.h"
#include "net/online/VZ_ServicePeerProcess_test.h"
#include "platform/VZPlatformSharedMemory.h"
#include "platform/VZTestFolders.h"
#include "ui/core/VZ_UI_Manager.h"
#include "ui/requesters/VZ_UI_MessageBox.h"
#include "ui/widgets/VZ_UI_Button.h"
#include "ui/widgets/VZ_UI_EditBox.h"
#include "ui/widgets/VZ_UI_ListBox.h"
#include "ui/widgets/VZ_UI_StickyButton.h"

namespace VZR {
namespace {

namespace fs = std::filesystem;
using AppTest::Person;

constexpr uint32_t kSeed = 20261215u;
// Frames the person may take, modal frames included (the whole run takes about 700).
constexpr int kFrameBudget = 4000;
constexpr int kDrawEvery = 4;
constexpr const char16_t* kBlockName = u"Glenvarra2011.exe";

// The modal box on top, when it is a message box.
const VZ_UI_MessageBox* TopMessageBox()
{
    const std::vector<VZ_UI_Item*>& modal = GetUIManager().GetModalStack();
    return modal.empty() ? nullptr : dynamic_cast<const VZ_UI_MessageBox*>(modal.front());
}

std::string ReadFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class PlayMailFromTheMenu : public ::testing::Test {
protected:
    void SetUp() override
    {
#if !defined(VZ_SERVICE_PROGRAM) || !defined(VZ_LAUNCHER_PROGRAM)
        GTEST_SKIP() << "vzservice or vzlauncher is not built in this configuration";
#else
        ASSERT_TRUE(scratch.IsMade());
        folder = scratch.Path();
        AppTest::LinkTree(VZ_GAME_DIR, folder, {"Sys", "Courses"});
        // The settings store, the temporaries and the launcher's socket all the test's own.
        Env("VZ_CONFIG_DIR", folder + "/config");
        Env("TMPDIR", folder + "/tmp");
        Env("XDG_RUNTIME_DIR", folder + "/run");
        for (const char* made : {"/tmp", "/run", "/launcher"}) fs::create_directories(folder + made);
        ::chmod((folder + "/run").c_str(), 0700);

        // Both children start before the game has threads of its own.
        ASSERT_TRUE(service.Start(VZ_SERVICE_PROGRAM, folder + "/service"));
        VZ_OnlineSettings settings;
        settings.sHost = "127.0.0.1";
        settings.uPort = service.GetPort();
        settings.sFingerprint = service.GetFingerprint();
        settings.uReplyTimeoutMs = 10000;
        ASSERT_TRUE(settings.Save());
        ASSERT_TRUE(VZ_OnlineSettings::SaveAccount(u"walker", u"pass word"));
        ASSERT_TRUE(launcher.Start(VZ_LAUNCHER_PROGRAM, folder + "/launcher", 0));
        Platform::SharedMemory block;
        ASSERT_TRUE(launcher.WaitForBlock(block));
        block.Close();
        // What the program's entry does before the application starts.
        ASSERT_TRUE(GetPortalLink().CreateInstanceMutex(u"VZPlayMailTest"));
        ASSERT_TRUE(GetPortalLink().Attach(kBlockName));
        linked = true;
#endif
    }
    void TearDown() override
    {
        AppTest::StopApplication(app);
        if (linked) GetPortalLink().Detach();
        if (launcher.Pid() > 0) {
            EXPECT_EQ(launcher.Release(), 0);
        }
        service.Stop();
        for (auto& [name, value] : savedEnv) {
            if (value.has_value()) ::setenv(name.c_str(), value->c_str(), 1);
            else ::unsetenv(name.c_str());
        }
    }
    void Env(const std::string& name, const std::string& value)
    {
        const char* old = std::getenv(name.c_str());
        savedEnv.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
        ::setenv(name.c_str(), value.c_str(), 1);
    }

    // Each of the person's frames: what the progress box says, the frame for eyes once the box
    // has been drawn, and the frame budget.
    void Watch()
    {
        ++frames;
        if (frames > kFrameBudget) {
            overBudget = true;
            game->VPostQuit();
            return;
        }
        const VZ_UI_MessageBox* box = TopMessageBox();
        const bool progress = box != nullptr && box->flags == 0 && box->GetText() != nullptr;
        if (progress && (progressTexts.empty() || progressTexts.back() != box->GetText()))
            progressTexts.emplace_back(box->GetText());
    }

    // The play-by-mail wizard's page once the fades are over; null before.
    template <class Page> Page* WizardPage(int number)
    {
        Zorvik2GameStateMachine& machine = game->GetStateMachine();
        auto* wizard = dynamic_cast<Zorvik2GameStateBaseMenuScreen*>(machine.GetState(VZ_FrontEndState::PlayMailMenu));
        if (wizard == nullptr || machine.GetTopState() != wizard || machine.IsFading() ||
            wizard->GetScreen() == nullptr || wizard->GetScreen()->m_iPageNumber != number)
            return nullptr;
        return dynamic_cast<Page*>(wizard->GetScreen());
    }
    VZ_UI_CourseSelect* CoursePanel()
    {
        auto* page = WizardPage<VZ_UI_PlayMailCourseSelect>(0);
        return page != nullptr ? static_cast<VZ_UI_CourseSelect*>(page->m_pxPanel) : nullptr;
    }

    void Look(const char* frame)
    {
        AppTest::Look(person, game, drawNext, frame);
    }

    // Starts the game and runs frames until the person is done, the budget is spent or the
    // program ends.
    bool Run()
    {
        bool started = false;
        app = AppTest::StartApplication(folder, started, [this](Zorvik2GameApplication& a) {
            game = &a;
            a.SetScriptedRun(kSeed);
            a.SetScriptedInput([this] {
                Watch();
                person.Act();
            });
        });
        if (!started) return false;
        for (int frame = 0; frame < kFrameBudget && !person.Done() && !overBudget; ++frame) {
            if (frame % kDrawEvery != 0 && !drawNext) app->SkipNextRender();
            if (!app->RunFrame()) break;
        }
        return true;
    }

    TestSupport::ScopedTempFolder scratch{"vz-app-playmail"};
    std::string folder;
    std::vector<std::pair<std::string, std::optional<std::string>>> savedEnv;
    Testing::ServicePeerProcess service;
    Testing::LauncherUnderTest launcher;
    bool linked = false;
    std::unique_ptr<Zorvik2GameApplication> app;
    Zorvik2GameApplication* game = nullptr;
    Person person;
    bool drawNext = false;
    int frames = 0;
    bool overBudget = false;
    std::vector<std::u16string> progressTexts;
};

TEST_F(PlayMailFromTheMenu, APlayerSendsTheFirstHoleToAFriendThroughTheMenus)
{
    AppTest::OpenFromPage(person, game, "Communicate", VZ_NewMainMenuDlg::kCommunicate, "PlayMail",
                          VZ_NewMainMenuDlg::kPlayMail);

    // The course page opens on the courses' folder; the first row is the sample course.
    person.WaitFor("the course page", [this] { return CoursePanel() != nullptr; });
    std::u16string firstCourse;
    auto row = std::make_shared<AppTest::ScreenSpot>();
    person.Click("the sample course", [this, row, &firstCourse]() -> const AppTest::ScreenSpot* {
        VZ_UI_CourseSelect* panel = CoursePanel();
        if (panel == nullptr || panel->m_pxList->GetRowCount() == 0) return nullptr;
        firstCourse = panel->m_pxList->GetRow(0)->GetText();
        *row = AppTest::FirstRow(*panel->m_pxList);
        return row.get();
    });
    // Hole 2 first, then the mind changed: one hole at a time is sent.
    for (int hole : {2, 1})
        person.Click("a hole", [this, hole]() -> const VZ_UI_Item* {
            return CoursePanel() != nullptr ? CoursePanel()->m_apxHoleButtons[hole] : nullptr;
        });
    person.Click("Next", [this]() -> const VZ_UI_Item* {
        return WizardPage<VZ_UI_PlayMailCourseSelect>(0) != nullptr
                   ? WizardPage<VZ_UI_PlayMailCourseSelect>(0)->GetNextButton()
                   : nullptr;
    });

    // The e-mail page: "From" is the launcher's player, locked; the person fills the rest.
    auto email = [this] { return WizardPage<VZ_UI_PlayMailEmail>(2); };
    person.WaitFor("the e-mail page", [email] { return email() != nullptr; });
    std::u16string from;
    bool fromLocked = false;
    person.Then("From read", [email, &from, &fromLocked] {
        from = email()->m_pxFromEdit->DisplayText();
        fromLocked = (email()->m_pxFromEdit->style & VZ_UI_PlayMailEmail::kLocked) != 0;
        return true;
    });
    person.Click("To", [email]() -> const VZ_UI_Item* { return email() != nullptr ? email()->m_pxToEdit : nullptr; });
    person.Type("friend@example.org");
    person.Click("the message",
                 [email]() -> const VZ_UI_Item* { return email() != nullptr ? email()->m_pxMessageEdit : nullptr; });
    person.Type("Your turn. Mind the pond!");
    Look("playmail_menu_email.png");
    person.Click("Send",
                 [email]() -> const VZ_UI_Item* { return email() != nullptr ? email()->GetNextButton() : nullptr; });

    // The end of the send: a box with a button.
    auto ending = [] {
        const VZ_UI_MessageBox* box = TopMessageBox();
        return box != nullptr && box->flags != 0 ? box : nullptr;
    };
    person.WaitFor("the end message", [ending] { return ending() != nullptr; });
    std::u16string endText;
    person.Then("the end message read", [ending, &endText] {
        endText = ending()->GetText();
        return true;
    });
    Look("playmail_menu_sent.png");
    person.Click("OK",
                 [ending]() -> const VZ_UI_Item* { return ending() != nullptr ? ending()->GetOkButton() : nullptr; });
    person.WaitFor("the main menu", [this] {
        return game->GetStateMachine().GetTopState() == &g_xMainMenuState && !game->GetStateMachine().IsFading();
    });

    ASSERT_TRUE(Run());
    ASSERT_FALSE(overBudget) << "over budget (" << frames << " frames) waiting on " << person.Waiting();
    ASSERT_TRUE(person.Done()) << "waiting on " << person.Waiting();

    // What the person saw.
    EXPECT_EQ(firstCourse, u"Sample Links");
    EXPECT_EQ(from, u"walker");
    EXPECT_TRUE(fromLocked);
    EXPECT_EQ(endText, GetUIString(PlayMailText::kSent));
    const std::u16string uploading = GetUIString(PlayMailText::kUploading);
    const std::vector<std::u16string> steps = {GetUIString(PlayMailText::kLoading),
                                               GetUIString(PlayMailText::kCreating), GetUIString(PlayMailText::kSaving),
                                               GetUIString(PlayMailText::kCompressing), uploading};
    ASSERT_GE(progressTexts.size(), steps.size());
    EXPECT_EQ(std::vector<std::u16string>(progressTexts.begin(), progressTexts.begin() + steps.size()), steps);
    // Then the upload's percentages, rising, the last 100 (none when it ended before a poll).
    int percent = -1;
    for (size_t i = steps.size(); i < progressTexts.size(); ++i) {
        const std::u16string& text = progressTexts[i];
        ASSERT_EQ(text.rfind(uploading + u" ", 0), 0u) << Platform::ToUtf8(text);
        const int now = std::stoi(Platform::ToUtf8(text.substr(uploading.size() + 1)));
        EXPECT_GE(now, percent);
        percent = now;
    }
    if (percent >= 0) {
        EXPECT_EQ(percent, 100);
    }

    // The launcher heard the sent game; no temporary is left.
    EXPECT_TRUE(launcher.WaitForPrinted("vzlauncher: play-by-mail game sent: VZT"));
    EXPECT_TRUE(fs::is_empty(folder + "/tmp"));

    // The service holds one upload: the addressing, and an archive of the one-hole course.
    const fs::path uploads = fs::path(folder) / "service" / "uploads";
    ASSERT_TRUE(fs::exists(uploads / "0.bin"));
    EXPECT_FALSE(fs::exists(uploads / "1.bin"));
    const std::string stored = ReadFile(uploads / "0.bin");
    ASSERT_GT(stored.size(), 3080u);
    const auto* bytes = reinterpret_cast<const BYTE*>(stored.data());
    EXPECT_EQ(GetWideField(bytes + 2, 256), u"friend@example.org");
    EXPECT_EQ(GetWideField(bytes + 514, 256), u"walker");
    EXPECT_EQ(GetWideField(bytes + 1026, 1024), u"Your turn. Mind the pond!");
    const std::string zip = folder + "/got.zip";
    std::ofstream(zip, std::ios::binary) << stored.substr(3080);
    const auto entries = ZipTest::ReadWithPython(zip);
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].name, "GOLF.PLAYMAIL2");
    EXPECT_TRUE(entries[0].crcOk);
    const std::string unpacked = folder + "/got.VJP";
    std::ofstream(unpacked, std::ios::binary) << entries[0].bytes;
    VZ_Course2 received;
    ASSERT_EQ(received.LoadFile(Platform::ToUtf16(unpacked).c_str(), COURSE_KIND_PUBLISHED, true),
              CourseLoadResult::Ok);
    ASSERT_EQ(received.GetHoles().size(), 1u);
    EXPECT_EQ(received.GetHoles()[0]->m_iNumber, 1);
}

}  // namespace
}  // namespace VZR
