// The file and save requesters on a temporary folder tree: listing order, hidden folders,
// patterns, walking into folders and back up to (never above) the root, arrow keys, the
// chosen path, and the save requester's name stripping and new folders.
#include "ui/requesters/VZ_UI_FileRequester.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/VZPlatformText.h"
#include "platform/VZTestFolders.h"
#include "ui/VZ_UITestSupport.h"
#include "ui/requesters/VZ_UI_SaveRequester.h"
#include "ui/widgets/VZ_UI_EditBox.h"
#include "ui/widgets/VZ_UI_ListBox.h"
#include "ui/widgets/VZ_UI_ListBoxElement.h"
#include "ui/widgets/VZ_UI_StaticText.h"

namespace VZR {
namespace {

class FileRequesterTest : public UITest::UIFixture {
protected:
    // Builds one tree for both requesters: nested folders, a hidden one, an empty one, and files
    // with different endings at several depths.
    void SetUp() override
    {
        SetUpUI({1024, 768, true, false});
        ASSERT_TRUE(folder.IsMade());
        for (const char* dir : {"Courses", "Courses/Links", "Courses/Parkland", ".hidden", "Replays"})
            std::filesystem::create_directories(folder.Join(dir));
        for (const char* file : {"Notes.txt", "Alder Creek.crs", "Courses/Links/Dunmore.crs", "Courses/Readme.txt",
                                 "Courses/Birch.crs", "Replays/First.rpl"})
            std::ofstream(folder.Join(file)) << "x";
    }
    // Both input hooks are cleared before the base tears down, so that neither stays set for the
    // next test.
    void TearDown() override
    {
        SetTextInputHook(nullptr, nullptr);
        SetKeyInputHook(nullptr, nullptr);
        UITest::UIFixture::TearDown();
    }

    // Copies the row texts in list order, so a whole listing can be compared at once.
    static std::vector<std::u16string> Rows(const VZ_UI_FileRequester& requester)
    {
        std::vector<std::u16string> rows;
        for (size_t i = 0; i < requester.GetList()->GetRowCount(); ++i)
            rows.emplace_back(requester.GetList()->GetRow(i)->GetText());
        return rows;
    }
    // Gives the first row with this text, which matters where a file is listed twice, or null when
    // there is none.
    static VZ_UI_ListBoxElement* Row(const VZ_UI_FileRequester& requester, const std::u16string& text)
    {
        for (size_t i = 0; i < requester.GetList()->GetRowCount(); ++i)
            if (requester.GetList()->GetRow(i)->GetText() == text) return requester.GetList()->GetRow(i);
        return nullptr;
    }
    // The second pattern also matches what the first one does, so .crs files are expected twice.
    FileList Description(const WCHAR* sub = u"")
    {
        FileList d(u"*.crs", folder.WidePath().c_str());
        d.patterns.emplace_back(u"*.*");
        d.subFolder = sub;
        return d;
    }

    TestSupport::ScopedTempFolder folder{"vz-ui-files"};
};

TEST_F(FileRequesterTest, ListingOrderAndPatterns)
{
    VZ_UI_FileRequester requester(Description());
    EXPECT_EQ(Rows(requester), (std::vector<std::u16string>{u"Courses", u"Replays", u"Alder Creek.crs",
                                                            u"Alder Creek.crs", u"Notes.txt"}))
        << "folders (no hidden ones), then each pattern's files; a file matching two patterns twice";
    VZ_UI_ListBoxElement* courses = Row(requester, u"Courses");
    ASSERT_NE(courses, nullptr);
    EXPECT_NE(courses->flags & VZ_UI_ListBoxElement::kHasIcon, 0u);
    EXPECT_FALSE(VZ_UI_FileRequester::IsFileRow(*courses));

    // The callback is called directly with the requester as its data, in place of a real double
    // click. Entering a folder clears the list, so the courses pointer is not used after this.
    VZ_UI_FileRequester::ListBoxCB(VZ_UI_ListBox::kDoubleClicked, courses, &requester);
    EXPECT_EQ(std::u16string(requester.GetSubFolder()), u"Courses");
    EXPECT_EQ(Rows(requester), (std::vector<std::u16string>{u"[Parent Directory]", u"Links", u"Parkland", u"Birch.crs",
                                                            u"Birch.crs", u"Readme.txt"}));
    // Row 0 is the parent row. "Courses" has no backslash to cut at, so going up leaves an empty
    // sub-folder.
    VZ_UI_FileRequester::ListBoxCB(VZ_UI_ListBox::kDoubleClicked, requester.GetList()->GetRow(0), &requester);
    EXPECT_EQ(std::u16string(requester.GetSubFolder()), u"") << "the parent of a first-level folder is the root";
    EXPECT_NE(Rows(requester).front(), u"[Parent Directory]") << "no parent row at the root";
}

// The player reads the root as the system names it, not in the game's backslash form.
TEST_F(FileRequesterTest, TheRootIsShownAsTheSystemNamesIt)
{
    // The root comes with a doubled and a trailing backslash, both of which the constructor must
    // remove.
    VZ_UI_FileRequester requester(FileList(u"*.crs", (folder.WidePath() + u"\\Courses\\\\Links\\").c_str()));
    // The label gets the shown root in VHandleKeys, so one call is needed before its text is read.
    requester.VHandleKeys();
    EXPECT_EQ(std::u16string(requester.GetRootLabel()->GetText()), Platform::ToUtf16(folder.Join("Courses/Links")));
}

TEST_F(FileRequesterTest, StartFolderStaysInsideTheRoot)
{
    // Each case takes its own way through the check. Slashes are turned round and a trailing or
    // leading one is dropped, a ".." anywhere or a colon refuses the whole path, and "Missing" is
    // well formed but falls back in Refresh because no such folder exists.
    const struct {
        const WCHAR* start;
        const WCHAR* expected;
    } cases[] = {
        {u"Courses\\Links", u"Courses\\Links"},
        {u"Courses/Links/", u"Courses\\Links"},
        {u"..", u""},
        {u"Courses\\..\\..", u""},
        {u"\\Replays", u"Replays"},
        {u"C:\\Windows", u""},
        {u"Missing", u""},
    };
    for (const auto& c : cases) {
        VZ_UI_FileRequester requester(Description(c.start));
        const std::u16string sub = requester.GetSubFolder();
        EXPECT_EQ(sub, c.expected) << Platform::ToUtf8(c.start);
    }
}

TEST_F(FileRequesterTest, ChoosingAFileAndArrowKeys)
{
    VZ_UI_FileRequester requester(Description(u"Courses"));
    GetUIManager().Push(&requester);
    EXPECT_EQ(requester.VOnOk(), 0) << "nothing chosen: stays open";
    VZ_UI_ListBox* list = requester.GetList();
    // The rows are the parent, Links, Parkland, Birch.crs twice and Readme.txt, at indexes 0 to 5.
    // The first step up goes from 5 to the second Birch.crs at 4.
    list->SelectOnly(Row(requester, u"Readme.txt"));
    list->SelectPrevious();
    EXPECT_EQ(std::u16string(list->GetSelected()->GetText()), u"Birch.crs");
    // The first of these two steps reaches index 3. The second finds only folder rows above, so
    // the selection stays there.
    list->SelectPrevious();
    list->SelectPrevious();
    EXPECT_EQ(list->GetSelected()->index, 3) << "folder rows are skipped";
    // On a file row the double click goes through VOnOk, which fills the result path and sets ok.
    VZ_UI_FileRequester::ListBoxCB(VZ_UI_ListBox::kDoubleClicked, list->GetSelected(), &requester);
    EXPECT_EQ(requester.ok, 1);
    EXPECT_EQ(std::u16string(requester.GetResultPath()), folder.WidePath() + u"\\Courses\\Birch.crs");
}

TEST_F(FileRequesterTest, SaveNameStrippingAndNewFolders)
{
    // The initial name is a full path: its folder part becomes the sub-folder and its file is
    // selected in the list.
    VZ_UI_SaveRequester requester(Description(), 0, (folder.WidePath() + u"\\Courses\\Links\\Dunmore.crs").c_str());
    GetUIManager().Push(&requester);
    EXPECT_EQ(std::u16string(requester.GetSubFolder()), u"Courses\\Links") << "starts in the initial name's folder";
    ASSERT_NE(requester.GetList()->GetSelected(), nullptr);
    EXPECT_EQ(std::u16string(requester.GetList()->GetSelected()->GetText()), u"Dunmore.crs");

    // A parent name is refused, and so is a name made up only of characters that are stripped,
    // since nothing is left of it.
    EXPECT_FALSE(requester.CreateNewFolder(u".."));
    EXPECT_FALSE(requester.CreateNewFolder(u"/:*"));
    // Only the slashes are taken out, so the dots remain inside one plain name, "Back..Nine", and
    // the folder is made in the current sub-folder instead of a level above.
    EXPECT_TRUE(requester.CreateNewFolder(u"Back/../Nine"));
    EXPECT_TRUE(std::filesystem::is_directory(folder.Join("Courses/Links/Back..Nine")));

    VZ_UI_EditBox* name = requester.GetNameBox();
    // The text is written straight into the box's buffer, which is where VOnOk finds the name.
    name->buffer[0] = 0;
    EXPECT_EQ(requester.VOnOk(), 0) << "an empty name keeps it open";
    // The colon and the star are stripped, so "Ho:le*7" is saved as "Hole7", and the result path
    // is built from the stripped name.
    Platform::WideCopy(name->buffer, MAX_PATH, u"Ho:le*7");
    EXPECT_EQ(requester.VOnOk(), 1);
    EXPECT_EQ(std::u16string(requester.GetFileName()), u"Hole7");
    EXPECT_EQ(std::u16string(requester.GetResultPath()), folder.WidePath() + u"\\Courses\\Links\\Hole7");

    // This requester is never pushed; its constructor alone settles the folder.
    VZ_UI_SaveRequester outside(Description(), 0, u"/somewhere/else/Card.crs");
    EXPECT_EQ(std::u16string(outside.GetSubFolder()), u"") << "a folder outside the root falls back to the root";
}

}  // namespace
}  // namespace VZR
