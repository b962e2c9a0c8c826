// Saved-game loading: which play state each file resumes in, and that every failure ends in
// the one error box with nothing pending.
#include "menus/VZ_SavedGameLoader.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include <tinyxml.h>

#include "frontend/IVZ_SavedGameReceiver.h"
#include "frontend/VZ_FrontEndTestSupport.h"
#include "menus/VZ_MenusTestSupport.h"
#include "ui/requesters/VZ_UI_FileRequester.h"

namespace VZR {
namespace {

// Being both a game state and a receiver, it passes the loader's cast, and it keeps the document
// so that a test can see which state was given it.
class ResumingState : public IdleGameState, public IVZ_SavedGameReceiver {
public:
    void VSetSavedGame(std::unique_ptr<TiXmlDocument> document) override { saved = std::move(document); }
    std::unique_ptr<TiXmlDocument> saved;
};

class SavedGameTest : public MenusTest::MenusFixture {
protected:
    void SetUp() override
    {
        SetUpMenus();
        char pattern[] = "/tmp/vz-saved-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        folder = pattern;
        machine.SetState(VZ_FrontEndState::QuickPlay, &quick);
        machine.SetState(VZ_FrontEndState::Tarvenn, &custom);
        machine.SetPendingState(nullptr);
    }
    void TearDown() override
    {
        std::filesystem::remove_all(folder);
        MenusTest::MenusFixture::TearDown();
    }
    // Writes the text byte for byte into the temporary folder and returns the path in UTF-16, the
    // form the loader takes. Writing the same name again replaces the file.
    std::u16string Write(const char* name, const std::string& text)
    {
        const std::string path = folder + "/" + name;
        // The unnamed stream is destroyed at the end of this statement, which closes the file
        // before the loader opens it.
        std::ofstream(path, std::ios::binary) << text;
        return Platform::ToUtf16(path);
    }

    std::string folder;
    ResumingState quick, custom;
};

TEST_F(SavedGameTest, GameModeChoosesThePlayState)
{
    // A missing GameMode must act like 0, and 3 is the first value above the known modes. The
    // Unreadable rows either fail to parse or have no root element.
    const struct {
        const char* text;
        VZ_SavedGameResult result;
        ResumingState* state;
    } cases[] = {
        {"<SaveGame Version=\"3\" GameMode=\"1\"><Course>Sample Links</Course></SaveGame>", VZ_SavedGameResult::Resumed,
         &quick},
        {"<?xml version=\"1.0\"?>\n<SaveGame GameMode=\"2\"/>", VZ_SavedGameResult::Resumed, &custom},
        {"<SaveGame Version=\"3\"/>", VZ_SavedGameResult::UnknownMode, nullptr},
        {"<SaveGame GameMode=\"0\"/>", VZ_SavedGameResult::UnknownMode, nullptr},
        {"<SaveGame GameMode=\"3\"/>", VZ_SavedGameResult::UnknownMode, nullptr},
        {"<SaveGame GameMode=\"1\">", VZ_SavedGameResult::Unreadable, nullptr},
        {"this is not a saved game", VZ_SavedGameResult::Unreadable, nullptr},
        {"<?xml version=\"1.0\"?><!-- only a comment -->", VZ_SavedGameResult::Unreadable, nullptr},
        {"", VZ_SavedGameResult::Unreadable, nullptr},
    };
    for (const auto& c : cases) {
        // Documents and pending state are cleared for each row; otherwise what an earlier success
        // left behind could pass for the result of a later row.
        quick.saved.reset();
        custom.saved.reset();
        machine.SetPendingState(nullptr);
        const std::u16string path = Write("Round.VZS", c.text);
        EXPECT_EQ(ResumeSavedGame(path.c_str(), machine), c.result) << c.text;
        EXPECT_EQ(machine.GetPendingState(), c.state) << c.text;
        if (c.state != nullptr) {
            EXPECT_NE(c.state->saved, nullptr) << "the document is handed over";
        }
        const ResumingState* other = c.state == &quick ? &custom : &quick;
        EXPECT_EQ(other->saved, nullptr);
    }
    const std::u16string missing = Platform::ToUtf16(folder + "/Missing.VZS");
    EXPECT_EQ(ResumeSavedGame(missing.c_str(), machine), VZ_SavedGameResult::Unreadable);
    // The file is tiny, so the size limit does not apply; the 300 opening brackets have to be
    // turned away while the XML is loaded.
    const std::u16string deep = Write("Deep.VZS", std::string(300, '<') + "a");
    EXPECT_EQ(ResumeSavedGame(deep.c_str(), machine), VZ_SavedGameResult::Unreadable);
}

TEST_F(SavedGameTest, NoPlayStateInTheBuildIsAFailureToo)
{
    // There are two ways to lack a receiver: quick play gets no state at all, custom play gets one
    // without the interface. Both must give NoPlayState.
    machine.SetState(VZ_FrontEndState::QuickPlay, nullptr);
    IdleGameState notResuming;
    machine.SetState(VZ_FrontEndState::Tarvenn, &notResuming);
    for (const char* text : {"<SaveGame GameMode=\"1\"/>", "<SaveGame GameMode=\"2\"/>"}) {
        const std::u16string path = Write("Round.VZS", text);
        EXPECT_EQ(ResumeSavedGame(path.c_str(), machine), VZ_SavedGameResult::NoPlayState);
        EXPECT_EQ(machine.GetPendingState(), nullptr);
    }
}

TEST_F(SavedGameTest, EveryFailureShowsTheOneMessage)
{
    if (real == nullptr) return;
    // Mode 7 parses but is unknown, so this failure comes after the XML was read. The good file
    // must then add no second text.
    const std::u16string bad = Write("Bad.VZS", "<SaveGame GameMode=\"7\"/>");
    const std::u16string good = Write("Good.VZS", "<SaveGame GameMode=\"1\"/>");
    answers.answerYes = true;
    ResumeOrReportSavedGame(bad.c_str(), machine);
    ASSERT_EQ(answers.texts.size(), 1u);
    EXPECT_EQ(answers.texts[0], u"Failed to load saved game");
    ResumeOrReportSavedGame(good.c_str(), machine);
    EXPECT_EQ(answers.texts.size(), 1u) << "no box when it resumed";
    EXPECT_EQ(machine.GetPendingState(), &quick);
}

TEST_F(SavedGameTest, RequesterStaysInTheSavedGamesFolderAndCancelChangesNothing)
{
    if (real == nullptr) return;
    WCHAR expected[MAX_PATH];
    GetSavedGamesFolder(host.VGetDataRoot(), expected);
    std::u16string root;
    answers.answerYes = false;
    answers.beforeAnswer = [&](VZ_UI_DlgOkCancel& dialog) {
        // The hook is given the base dialog type, so the cast picks out the requester. If none is
        // shown, root stays empty and the comparison with the expected folder fails.
        if (auto* requester = dynamic_cast<VZ_UI_FileRequester*>(&dialog)) root = requester->GetRoot();
    };
    EXPECT_EQ(LoadSavedGame(host, machine), 0);
    EXPECT_EQ(root, std::u16string(expected));
    EXPECT_EQ(machine.GetPendingState(), nullptr);
    // Cancelling is not a failure: LoadSavedGame returns before the reporting step, so no error
    // text is recorded.
    EXPECT_TRUE(answers.texts.empty());
}

}  // namespace
}  // namespace VZR
