#include "courseeditor/file/VZ_EditorFileCommands.h"

#include "courseeditor/file/VZ_EditorCourseCommands.h"
#include "courseeditor/shell/VZ_EditorCommandTable.h"
#include "courseeditor/state/VZ_EditorTestSupport.h"
#include "ui/widgets/VZ_UI_Menu.h"
#include "ui/widgets/VZ_UI_MenuDescription.h"
#include "courseeditor/state/VZ_CreateSurfacePopupMenu.h"
#include "ui/widgets/VZ_UI_MenuItem.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>
#include <cstddef>
#include <deque>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "course/VZ_Course2.h"
#include "course/VZ_CourseRecords.h"
#include "foundation/VZ_Language.h"
#include "courseeditor/holes/VZ_HoleTestSupport.h"
#include "foundation/VZ_EntityDestroyCallbacks.h"
#include "render/VZ_RenderTestSupport.h"
#include "platform/VZPlatformText.h"
#include "terrain/VZ_LoadProgress.h"

namespace VZR {
namespace {
namespace fs = std::filesystem;

std::string ReadBytes(const fs::path& xPath)
{
    std::ifstream xIn(xPath, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(xIn), std::istreambuf_iterator<char>());
}

struct CountingProgress : VZ_LoadProgress {
    int iStages = 0;
    void BeginStage(int) override { ++iStages; }
    void SetMessage(const char*) override {}
    void EndStage() override {}
};

// Answers from a script; every question is recorded.
struct ScriptedFileAsk : IVZ_EditorFileAsk {
    std::deque<std::u16string> xNames;  // empty text: Cancel
    std::u16string sPassword;
    bool bConfirm = true, bOptions = true;
    int iTextureSize = 512, iCourseType = 0;
    std::vector<std::u16string> xInitialPasswords, xPatterns;
    std::vector<int> xMessages;
    int iConfirms = 0, iProgress = 0;
    CountingProgress xProgress;

    bool AskSaveName(const WCHAR* pszPattern, const WCHAR*, const WCHAR* pszPassword, std::u16string& sName,
                     std::u16string& sOutPassword) override
    {
        xPatterns.emplace_back(pszPattern);
        xInitialPasswords.emplace_back(pszPassword);
        return AskLoadName(sName) && (sOutPassword = sPassword.empty() ? pszPassword : sPassword, true);
    }
    bool AskLoadName(std::u16string& sName) override
    {
        if (xNames.empty() || xNames.front().empty()) return xNames.empty() ? false : (xNames.pop_front(), false);
        sName = xNames.front();
        xNames.pop_front();
        return true;
    }
    bool AskPublishOptions(int& iSize, int& iType) override
    {
        iSize = iTextureSize;
        iType = iCourseType;
        return bOptions;
    }
    bool AskPassword(std::u16string& s) override { return AskLoadName(s); }
    std::deque<bool> xConfirms;  // answers in turn; bConfirm once they run out
    bool Confirm(int, int) override
    {
        ++iConfirms;
        if (xConfirms.empty()) return bConfirm;
        const bool b = xConfirms.front();
        xConfirms.pop_front();
        return b;
    }
    void ShowMessage(int, int iText) override { xMessages.push_back(iText); }
    VZ_LoadProgress* BeginProgress(bool) override { return ++iProgress, &xProgress; }
    void EndProgress() override {}
};

class FileCommandsTest : public UITest::UIFixture {
protected:
    void SetUp() override
    {
        SetUpUI({});
        if (real == nullptr) GTEST_SKIP() << "no headless device";
        m_xTexts.Register();
        CreateEntityDestroyCallbacks();
        m_sOldFolder = VZ_Course2::GetCoursesFolder();
        const std::u16string sFolder = RenderTest::MakeTestFolder("editor-file");
        m_xFolder = Platform::ToUtf8(sFolder);
        VZ_Course2::SetCoursesFolder(sFolder.c_str());
        m_xCourse.CreateEmpty();
        VZ_Course2::SetEditingAllowed(true);
    }
    void TearDown() override
    {
        if (real != nullptr) {
            m_xCourse.Reset();
            FreeEntityDestroyCallbacks();
            VZ_Course2::SetCoursesFolder(m_sOldFolder.c_str());
            VZ_Course2::SetEditingAllowed(true);
        }
        UIFixture::TearDown();
    }
    bool Exists(const char* pszName) const { return fs::exists(m_xFolder / pszName); }

    HoleTest::ShippedTexts m_xTexts;
    ScriptedFileAsk m_xAsk;
    VZ_Course2 m_xCourse;
    fs::path m_xFolder;
    std::u16string m_sOldFolder;
};

// F5 on a full disk: the error is shown, nothing is replaced, the course keeps its name and
// identifier; with room again the same F5 saves.
TEST_F(FileCommandsTest, AFullDiskAtF5ShowsTheErrorAndKeepsTheName)
{
    m_xAsk.xNames = {u"Heath"};
    ASSERT_TRUE(EditorFile::SaveAs(m_xCourse, m_xAsk, false));
    EXPECT_EQ(std::u16string(m_xCourse.GetFileName()), u"Heath.VJ2");
    EXPECT_EQ(m_xCourse.CheckFileIdentity(), 0);
    const auto uSize = fs::file_size(m_xFolder / "Heath.VJ2");
    m_xCourse.AddHole(1);

    rlimit xOld{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &xOld), 0);
    const auto pfnOld = std::signal(SIGXFSZ, SIG_IGN);
    rlimit xFull = xOld;
    xFull.rlim_cur = 1024;  // the disk fills after a kilobyte
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &xFull), 0);
    const bool bSaved = EditorFile::SaveAs(m_xCourse, m_xAsk, false);
    setrlimit(RLIMIT_FSIZE, &xOld);
    std::signal(SIGXFSZ, pfnOld);

    EXPECT_FALSE(bSaved);
    EXPECT_EQ(m_xAsk.xMessages, std::vector<int>{EditorFile::kSaveFailed});
    EXPECT_NE(std::u16string(GetUIString(EditorFile::kSaveFailed)).find(u"unchanged"), std::u16string::npos);
    EXPECT_EQ(std::u16string(m_xCourse.GetFileName()), u"Heath.VJ2");
    EXPECT_EQ(fs::file_size(m_xFolder / "Heath.VJ2"), uSize);  // the old file stands
    EXPECT_EQ(m_xCourse.CheckFileIdentity(), 0);
    EXPECT_TRUE(EditorFile::SaveAs(m_xCourse, m_xAsk, false));
    EXPECT_NE(fs::file_size(m_xFolder / "Heath.VJ2"), uSize);
}

TEST_F(FileCommandsTest, SaveAsAsksForANameKeepsThePasswordAndNeverReplacesThePublishedFile)
{
    m_xAsk.xNames = {u""};  // Cancel
    EXPECT_FALSE(EditorFile::SaveAs(m_xCourse, m_xAsk, false));
    EXPECT_TRUE(fs::is_empty(m_xFolder));
    m_xAsk.sPassword = u"fore";
    m_xAsk.xNames = {u"Links.txt"};
    ASSERT_TRUE(EditorFile::SaveAs(m_xCourse, m_xAsk, true));
    EXPECT_TRUE(Exists("Links.VJ2"));
    EXPECT_TRUE(m_xCourse.HasEditPassword());
    // Asked again, the field holds the text that keeps the password.
    m_xAsk.sPassword.clear();
    m_xAsk.xNames = {u"Links"};
    ASSERT_TRUE(EditorFile::SaveAs(m_xCourse, m_xAsk, true));
    EXPECT_EQ(m_xAsk.xInitialPasswords.back(), EditorFile::kKeepPassword);
    EXPECT_TRUE(m_xCourse.HasEditPassword());
    // Publish's field starts empty: confirming it removes the password.
    m_xAsk.xNames = {u"Links"};
    m_xAsk.iCourseType = 2;
    ASSERT_TRUE(EditorFile::Publish(m_xCourse, m_xAsk));
    EXPECT_EQ(m_xAsk.xInitialPasswords.back(), u"");
    EXPECT_FALSE(m_xCourse.HasEditPassword());
    EXPECT_TRUE(Exists("Links.VJP"));
    EXPECT_EQ(std::u16string(m_xCourse.GetFileName()), u"Links.VJP");
    EXPECT_GE(m_xAsk.xProgress.iStages, 1);
    const auto uPublished = fs::file_size(m_xFolder / "Links.VJP");
    ASSERT_TRUE(EditorFile::SaveAs(m_xCourse, m_xAsk, false));  // F5 after the publish
    EXPECT_EQ(fs::file_size(m_xFolder / "Links.VJP"), uPublished);
    EXPECT_EQ(std::u16string(m_xCourse.GetFileName()), u"Links.VJ2");
    // Cancelled options write nothing but keep the requester's name.
    m_xAsk.xNames = {u"Other"};
    m_xAsk.bOptions = false;
    EXPECT_FALSE(EditorFile::Publish(m_xCourse, m_xAsk));
    EXPECT_FALSE(Exists("Other.VJP"));
    EXPECT_EQ(std::u16string(m_xCourse.GetFileName()), u"Other.VJP");
}

TEST_F(FileCommandsTest, LoadAsksBeforeDroppingAnUnsavedCourseAndRefusesAPublishedFile)
{
    m_xAsk.xNames = {u"Saved"};
    ASSERT_TRUE(EditorFile::SaveAs(m_xCourse, m_xAsk, false));
    m_xAsk.xNames = {u"Links"};
    m_xAsk.bOptions = true;
    ASSERT_TRUE(EditorFile::Publish(m_xCourse, m_xAsk));
    m_xCourse.AddHole(3);
    m_xCourse.FixFileName(u"Gone.VJ2");  // no such file: unsaved
    m_xAsk.bConfirm = false;
    m_xAsk.xNames = {u"Saved.VJ2"};
    EXPECT_FALSE(EditorFile::LoadCourse(m_xCourse, m_xAsk, false));
    EXPECT_EQ(m_xAsk.iConfirms, 1);
    EXPECT_NE(m_xCourse.FindHole(3), nullptr);
    m_xAsk.bConfirm = true;
    EXPECT_TRUE(EditorFile::LoadCourse(m_xCourse, m_xAsk, false));
    EXPECT_EQ(m_xCourse.FindHole(3), nullptr);
    EXPECT_EQ(m_xAsk.iProgress, 2);  // the publish's and the load's
    m_xAsk.xNames = {u"Links.VJP"};
    EXPECT_FALSE(EditorFile::LoadCourse(m_xCourse, m_xAsk, false));
    EXPECT_EQ(m_xAsk.xMessages.back(), EditorFile::kErrorWithFile);
    EXPECT_TRUE(EditorFile::NewCourse(m_xCourse, m_xAsk, false));
    EXPECT_EQ(m_xCourse.GetFileName()[0], 0);
}

// A new course has no file: untouched, Load and Reset drop it without a question; once the
// editor changed it, both ask first, and Cancel keeps it.
TEST_F(FileCommandsTest, AnEditedNewCourseIsAskedAboutBeforeLoadOrResetDropIt)
{
    m_xAsk.xNames = {u"Saved"};
    ASSERT_TRUE(EditorFile::SaveAs(m_xCourse, m_xAsk, false));
    VZ_EditorCourseServices xServices;
    xServices.pxCourse = &m_xCourse;
    bool bEdited = false;
    xServices.fnIsCourseEdited = [&] { return bEdited; };
    HoleTest::ScriptedAsk xHoleAsk;
    // Reset asks "reset?" first, answered yes here; then the unsaved question when there is one.
    const struct {
        int iCommand;
        bool bEdited;
        std::deque<bool> xAnswers;
        int iQuestions;
        bool bKept;
    } axCases[] = {
        {EditorCourseCommands::Load, false, {}, 0, false},
        {EditorCourseCommands::Load, true, {false}, 1, true},
        {EditorCourseCommands::Load, true, {true}, 1, false},
        {EditorCourseCommands::Reset, false, {true}, 1, false},
        {EditorCourseCommands::Reset, true, {true, false}, 2, true},
        {EditorCourseCommands::Reset, true, {true, true}, 2, false},
    };
    for (const auto& c : axCases) {
        m_xCourse.Reset();
        m_xCourse.CreateEmpty();
        ASSERT_EQ(m_xCourse.GetFileName()[0], 0);
        m_xCourse.AddHole(3);
        bEdited = c.bEdited;
        m_xAsk.iConfirms = 0;
        m_xAsk.xConfirms = c.xAnswers;
        m_xAsk.bConfirm = false;
        m_xAsk.xNames = {u"Saved.VJ2"};
        EXPECT_EQ(EditorCourseCommands::OnMenuBarCommand(c.iCommand, xServices, m_xAsk, xHoleAsk), 1);
        EXPECT_EQ(m_xAsk.iConfirms, c.iQuestions) << c.iCommand << " edited " << c.bEdited;
        EXPECT_EQ(m_xCourse.FindHole(3) != nullptr, c.bKept) << c.iCommand << " edited " << c.bEdited;
    }
    m_xAsk.xConfirms.clear();
}

// Reset asks first (Cancel keeps the course); confirmed, the new course's ground is made, the
// camera framed again and the menus refreshed, which shows the editing rows of the unlocked course.
TEST_F(FileCommandsTest, ResetAsksThenMakesANewUnlockedCourseAndRefreshesTheMenus)
{
    m_xAsk.xNames = {u"Saved"};
    ASSERT_TRUE(EditorFile::SaveAs(m_xCourse, m_xAsk, false));
    m_xCourse.AddHole(3);
    VZ_Course2::SetEditingAllowed(false);
    VZ_EditorCourseServices xServices;
    xServices.pxCourse = &m_xCourse;
    int iRebuilt = 0, iCamera = 0, iRefreshed = 0;
    xServices.fnRebuildTerrain = [&] { ++iRebuilt; };
    xServices.fnResetCamera = [&] { ++iCamera; };
    xServices.fnRefreshMenus = [&] { ++iRefreshed; };
    HoleTest::ScriptedAsk xHoleAsk;
    m_xAsk.bConfirm = false;
    EXPECT_EQ(EditorCourseCommands::OnMenuBarCommand(EditorCourseCommands::Reset, xServices, m_xAsk, xHoleAsk), 1);
    EXPECT_EQ(m_xAsk.iConfirms, 1);
    EXPECT_NE(m_xCourse.FindHole(3), nullptr) << "Cancel keeps the course";
    EXPECT_EQ(iRebuilt + iCamera + iRefreshed, 0);
    m_xAsk.bConfirm = true;
    EXPECT_EQ(EditorCourseCommands::OnMenuBarCommand(EditorCourseCommands::Reset, xServices, m_xAsk, xHoleAsk), 1);
    EXPECT_EQ(m_xCourse.FindHole(3), nullptr);
    EXPECT_TRUE(VZ_Course2::IsEditingAllowed());
    EXPECT_EQ(iRebuilt, 1);
    EXPECT_EQ(iCamera, 1);
    EXPECT_EQ(iRefreshed, 1);
}

TEST_F(FileCommandsTest, TheEditPasswordUnlocksOnlyWhenItMatches)
{
    m_xCourse.SetEditPassword(PasswordChange::Set, u"Secret");
    m_xAsk.xNames = {u"secret"};
    EXPECT_FALSE(EditorFile::AskEditPassword(m_xCourse, m_xAsk));
    EXPECT_FALSE(VZ_Course2::IsEditingAllowed());
    m_xAsk.xNames = {u""};
    VZ_Course2::SetEditingAllowed(true);
    EXPECT_FALSE(EditorFile::AskEditPassword(m_xCourse, m_xAsk));  // Cancel changes nothing
    EXPECT_TRUE(VZ_Course2::IsEditingAllowed());
    VZ_Course2::SetEditingAllowed(false);
    m_xAsk.xNames = {u"Secret"};
    EXPECT_TRUE(EditorFile::AskEditPassword(m_xCourse, m_xAsk));
    EXPECT_TRUE(VZ_Course2::IsEditingAllowed());
}

// Play starts on the first hole; without holes Play starts nothing and says why while Test walks
// the course all the same; without the player's file Play shows the message and stays; Test
// starts on hole 1.
TEST_F(FileCommandsTest, PlayAndTestChooseTheirHoleAndOnlyPlayNeedsOne)
{
    HoleTest::ScriptedAsk xHoleAsk;
    int iPlays = 0, iTests = 0;
    bool bPlayer = false;
    VZ_EditorCourseServices s;
    s.pxCourse = &m_xCourse;
    s.fnStartPlay = [&] { ++iPlays; };
    s.fnStartTest = [&] { ++iTests; };
    s.fnPlayerFileExists = [&] { return bPlayer; };
    using namespace EditorCourseCommands;
    EXPECT_EQ(OnMenuBarCommand(Play, s, m_xAsk, xHoleAsk), 1);
    EXPECT_EQ(OnMenuBarCommand(EditorCourseCommands::Test, s, m_xAsk, xHoleAsk), 1);
    EXPECT_EQ(iPlays, 0);
    EXPECT_EQ(iTests, 1) << "a course without a hole is walked";
    EXPECT_EQ(m_xCourse.GetCurrentHole(), nullptr);
    EXPECT_EQ(m_xAsk.xMessages, std::vector<int>{kNoHoleText});
    m_xAsk.xMessages.clear();
    iTests = 0;
    m_xCourse.AddHole(-2);
    m_xCourse.AddHole(3);
    m_xCourse.AddHole(1);
    int iPlayers = 0, iBack = 0;
    s.fnShowPlayers = [&] { ++iPlayers; };
    s.fnReturnToEditor = [&] { ++iBack; };
    OnMenuBarCommand(Play, s, m_xAsk, xHoleAsk);
    EXPECT_EQ(iPlays, 0);
    EXPECT_EQ(m_xAsk.xMessages, std::vector<int>{kNeedPlayerText});
    EXPECT_EQ(iPlayers, 1) << "on to the players screen";
    EXPECT_EQ(m_xCourse.GetCurrentHole()->m_iNumber, 1);
    // Leaving the players screen still without a player goes back to the editor.
    EXPECT_FALSE(StartCreatePlay(s));
    EXPECT_EQ(iBack, 1);
    bPlayer = true;
    EXPECT_TRUE(StartCreatePlay(s));
    EXPECT_EQ(iPlays, 1);
    iPlays = 0;
    m_xCourse.SetCurrentHole(-2);
    OnMenuBarCommand(Play, s, m_xAsk, xHoleAsk);
    EXPECT_EQ(iPlays, 1);
    EXPECT_EQ(m_xCourse.GetCurrentHole()->m_iNumber, 1);
    m_xCourse.SetCurrentHole(3);
    OnMenuBarCommand(EditorCourseCommands::Test, s, m_xAsk, xHoleAsk);
    EXPECT_EQ(iTests, 1);
    EXPECT_EQ(m_xCourse.GetCurrentHole()->m_iNumber, 1);
    EXPECT_EQ(OnMenuBarCommand(17, s, m_xAsk, xHoleAsk), 0);
}

// Every way the editor writes the course, and every round it starts, runs the one recipe first;
// what it stores reaches the file by F5 and by File > Save alike.
TEST_F(FileCommandsTest, EveryWriteAndRoundRunsTheOneRecipeFirst)
{
    HoleTest::ScriptedAsk xHoleAsk;
    std::vector<std::string> xSteps;
    VZ_EditorCourseServices s;
    s.pxCourse = &m_xCourse;
    // The recipe here leaves a mark the file keeps, as storing the markers and the trees do.
    WCHAR* pszMark = m_xCourse.m_xSettings.m_xData.acDescription;
    s.fnPrepareWrite = [&] {
        xSteps.push_back("recipe");
        Platform::WideCopy(pszMark, 256, u"kept by the recipe");
    };
    s.fnStartPlay = [&] { xSteps.push_back("play"); };
    s.fnStartTest = [&] { xSteps.push_back("test"); };
    s.fnPlayerFileExists = [] { return true; };
    using namespace EditorCourseCommands;

    // F5 (a course without a name: asked for), then File > Save (always asked) under the same
    // name, the recipe's mark taken out in between: the same edits. Each save draws the file's
    // authenticity mark (16 to 32 random words) from the mark's generator, seeded alike here.
    m_xCourse.AddHole(1);
    m_xCourse.AddHole(2);
    m_xAsk.xNames = {u"Recipe"};
    VZ_Course2::SeedMark(5);
    ASSERT_TRUE(SaveCourse(s, m_xAsk, false));
    const std::string sF5 = ReadBytes(m_xFolder / "Recipe.VJ2");
    pszMark[0] = 0;
    m_xAsk.xNames = {u"Recipe"};
    VZ_Course2::SeedMark(5);
    EXPECT_EQ(OnMenuBarCommand(Save, s, m_xAsk, xHoleAsk), 1);
    EXPECT_EQ(xSteps, (std::vector<std::string>{"recipe", "recipe"}));
    std::string sSave = ReadBytes(m_xFolder / "Recipe.VJ2");
    // Every save also stamps the file with a new identifier (its time, a serial number and a
    // GUID) in the header's payload, after the record's own 16 bytes: that field is set aside.
    constexpr size_t kIDAt = 16 + offsetof(Course2FileHeaderPayload, xID);
    ASSERT_GT(sF5.size(), kIDAt + sizeof(VZ_UniqueID));
    ASSERT_EQ(sSave.size(), sF5.size());
    EXPECT_NE(sSave.compare(kIDAt, sizeof(VZ_UniqueID), sF5, kIDAt, sizeof(VZ_UniqueID)), 0) << "a new identifier";
    sSave.replace(kIDAt, sizeof(VZ_UniqueID), sF5, kIDAt, sizeof(VZ_UniqueID));
    EXPECT_TRUE(sF5 == sSave) << "F5 and File > Save wrote different bytes";
    const std::string sMark("k\0e\0p\0t\0 \0b\0y\0 \0t\0h\0e\0 \0r\0e\0c\0i\0p\0e\0", 36);
    EXPECT_NE(sSave.find(sMark), std::string::npos) << "what the recipe stored";

    const struct {
        int iCommand;
        const char* pszAfter;  // what follows the recipe ("" for a write)
    } axCommands[] = {{Publish, ""}, {SaveAndZip, ""}, {Play, "play"}, {EditorCourseCommands::Test, "test"}};
    for (const auto& c : axCommands) {
        xSteps.clear();
        m_xAsk.xNames = {u"Recipe"};
        m_xAsk.bOptions = false;  // Publish stops at its options: only the order matters here
        EXPECT_EQ(OnMenuBarCommand(c.iCommand, s, m_xAsk, xHoleAsk), 1) << c.iCommand;
        ASSERT_FALSE(xSteps.empty()) << c.iCommand;
        EXPECT_EQ(xSteps.front(), "recipe") << c.iCommand;
        if (c.pszAfter[0]) {
            EXPECT_EQ(xSteps.back(), c.pszAfter) << c.iCommand;
        }
    }
}

// The popup's hole rows follow what lies under the click: ground, a pin, a tee box.
TEST_F(FileCommandsTest, PopupHoleRowsFollowWhatIsUnderTheClick)
{
    VZ_Hole* pxHole = m_xCourse.AddHole(1);
    pxHole->AddPin({50, 0, 50});
    VZ_Line* pxTee = EditorTest::AddArea(m_xCourse, 0, 0, 10, 10);
    VZ_EditorCourseServices s;
    s.pxCourse = &m_xCourse;
    using namespace EditorCourseCommands;
    VZ_CreateSurfacePopupMenu xPopup(nullptr, 0, false, nullptr, nullptr);
    AddPopupRows(xPopup, nullptr, nullptr);
    auto Shown = [&](int iId) { return xPopup.FindItem(iId) && xPopup.FindItem(iId)->IsVisible(); };
    const struct {
        VZ_Vector3 vPoint;
        VZ_Entity* pxEntity;
        std::vector<int> xShown, xHidden;
    } axCases[] = {
        {{200, 0, 200}, nullptr, {AddPin, AddShotMarker}, {PinFlag, AssignTee, SetTeeNumber}},
        {{50.5f, 0, 50}, nullptr, {PinDifficulty, RemovePin, PinAppearance, PinFlag}, {AddPin, AssignTee}},
        {{5, 0, 5}, pxTee, {AssignTee, AssignGreen, AddPin, EditTemplate}, {SetTeeNumber, PinFlag}},
    };
    for (const auto& c : axCases) {
        s.vPopupPoint = c.vPoint;
        s.bPopupPicked = true;
        ShowPopupRows(xPopup, c.pxEntity, s);
        for (int iId : c.xShown) EXPECT_TRUE(Shown(iId)) << iId;
        for (int iId : c.xHidden) EXPECT_FALSE(Shown(iId)) << iId;
    }
    pxHole->AddTee(pxTee);
    ShowPopupRows(xPopup, pxTee, s);
    EXPECT_TRUE(Shown(SetTeeNumber));
    // The pin near the click: removing it through the popup's command.
    s.vPopupPoint = {50.5f, 0, 50};
    HoleTest::ScriptedAsk xHoleAsk;
    EXPECT_EQ(OnObjectCommand(RemovePin, nullptr, nullptr, s, xHoleAsk), 1);
    EXPECT_TRUE(pxHole->m_xPins.empty());
}
}  // namespace
}  // namespace VZR
