// "Save And Zip" and "Import" as the user meets them: their requesters answered through
// synthetic mouse clicks on the buttons a person would press.
#include "courseeditor/state/VZ_EditorZipImport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "course/VZ_Course2.h"
#include "course/VZ_CourseTestSupport.h"
#include "course/VZ_OldCourseFixture.h"
#include "courseeditor/file/VZ_EditorCourseCommands.h"
#include "courseeditor/shell/VZ_EditorCommandTable.h"
#include "courseeditor/file/VZ_EditorDialogAsk.h"
#include "foundation/VZ_Language.h"
#include "foundation/VZ_ZipTestSupport.h"
#include "ui/VZ_UITestSupport.h"
#include "ui/core/IVZ_UI_Host.h"
#include "ui/requesters/VZ_UI_FileRequester.h"
#include "ui/requesters/VZ_UI_MessageBox.h"
#include "ui/widgets/VZ_UI_Button.h"
#include "ui/widgets/VZ_UI_ListBox.h"
#include "ui/widgets/VZ_UI_ListBoxElement.h"

namespace VZR {
namespace {

// Reads each requester as it comes up (a message's text; in the file requester, the row of the
// file to choose, picked like a person would) and presses its OK button with the mouse.
class AnsweringHost : public IVZ_UI_Host {
public:
    std::u16string choose;
    std::vector<std::u16string> messages;
    std::vector<std::u16string> listed;

    void VRunInputUpdate() override
    {
        VZ_UI_Item* pxTop = GetUIManager().GetTopDialog();
        auto* pxDialog = dynamic_cast<VZ_UI_DlgOkCancel*>(pxTop);
        if (pxTop != m_pxSeen) {
            m_pxSeen = pxTop;
            m_iFrame = 0;
            if (auto* pxBox = dynamic_cast<VZ_UI_MessageBox*>(pxTop)) messages.emplace_back(pxBox->GetText());
            if (auto* pxRequester = dynamic_cast<VZ_UI_FileRequester*>(pxTop)) {
                VZ_UI_ListBox* pxList = pxRequester->GetList();
                for (size_t i = 0; i < pxList->GetRowCount(); ++i) {
                    listed.emplace_back(pxList->GetRow(i)->GetText());
                    if (listed.back() == choose) pxList->SelectOnly(pxList->GetRow(i));
                }
            }
        }
        ++m_iFrame;
        VZ_UI_Button* pxOk = pxDialog ? pxDialog->GetOkButton() : nullptr;
        const int x = pxOk ? int(pxOk->x) + 5 : 0, y = pxOk ? int(pxOk->y) + 5 : 0;
        GetMouse().OnMouseMessage(m_iFrame == 2, false, false, 0, x, y);
        GetMouse().Poll(nullptr, nullptr);
        OnMouseMove(x, y);
        GetUIManager().Update();
        // Requesters live on their callers' stacks: the next may come at the same address.
        if (m_iFrame >= 3) m_pxSeen = nullptr;
    }

private:
    VZ_UI_Item* m_pxSeen = nullptr;
    int m_iFrame = 0;
};

class EditorZipImportTest : public UITest::UIFixture, public CourseTest::CourseFixture {
protected:
    void SetUp() override
    {
        SetUpUI({});
        SetUIHost(&host);
    }
    void TearDown() override
    {
        SetUIHost(nullptr);
        VZ_Course2::SetEditingAllowed(true);
        UITest::UIFixture::TearDown();
    }
    AnsweringHost host;
    VZ_Course2 course;
};

TEST_F(EditorZipImportTest, SaveAndZipAsksForASaveFirstThenWritesTheArchiveBesideTheCourse)
{
    course.CreateEmpty();
    EXPECT_FALSE(SaveAndZipCourse(&course));
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0], GetUIString(1000391));
    EXPECT_FALSE(std::filesystem::exists(Path("Links.ZIP")));

    ASSERT_TRUE(course.SaveEditorFile(WidePath("Links.VJ2").c_str()));
    EXPECT_TRUE(SaveAndZipCourse(&course));
    EXPECT_EQ(host.messages.size(), 1u);
    const auto xEntries = ZipTest::ReadWithPython(Path("Links.ZIP"));
    ASSERT_EQ(xEntries.size(), 1u);
    EXPECT_EQ(xEntries[0].name, "LINKS.VJ2");
    const auto xCourse = CourseTest::ReadBytes(Path("Links.VJ2"));
    EXPECT_EQ(xEntries[0].bytes, std::string(xCourse.begin(), xCourse.end()));
}

TEST_F(EditorZipImportTest, ImportAsksAboutTheUnsavedCourseThenReadsTheChosenFile)
{
    OldFixture::Course xOld;
    xOld.splines.push_back({});
    xOld.splines[0].kind = 3;
    xOld.splines[0].own = 1;
    xOld.splines[0].points = OldFixture::Box(0, 0, 400, 300);
    OldFixture::Hole xHole;
    OldFixture::Spline xTee;
    xTee.kind = 9;
    xTee.own = 2;
    xTee.points = OldFixture::Box(-3, -3, 3, 3);
    xHole.splines = {xTee};
    xHole.pins = {{150, 0, 0}};
    xHole.origin = {50, 0, 150};
    xOld.holes = {xHole};
    xOld.grid.samples.assign(9 * 7, 16384);  // 50 m apart over 400 m by 300 m
    CourseTest::WriteBytes(Path("Old Links.VZC"), OldFixture::Write(xOld));
    CourseTest::WriteBytes(Path("Other.VJ2"), {'x'});

    // The course's file now holds another course: this one is not saved.
    course.CreateEmpty();
    ASSERT_TRUE(course.SaveEditorFile(WidePath("Links.VJ2").c_str()));
    VZ_Course2 xOther;
    xOther.CreateEmpty();
    ASSERT_TRUE(xOther.SaveEditorFile(WidePath("Links.VJ2").c_str()));
    host.choose = u"Old Links.VZC";
    // Through the menu bar's command: the imported course's ground and trees made for the
    // editor as after a load, its shot markers as handles, and the menus refreshed.
    VZ_EditorCourseServices xServices;
    xServices.pxCourse = &course;
    int iRebuilt = 0, iRefreshed = 0;
    xServices.fnRebuildTerrain = [&] { ++iRebuilt; };
    xServices.fnRefreshMenus = [&] { ++iRefreshed; };
    VZ_EditorDialogAsk xAsk;  // asked nothing here
    EXPECT_EQ(EditorCourseCommands::OnMenuBarCommand(EditorCourseCommands::Import, xServices, xAsk, xAsk), 1);
    EXPECT_EQ(iRebuilt, 1);
    EXPECT_EQ(iRefreshed, 1);
    ASSERT_EQ(host.messages.size(), 1u);  // the unsaved course's question
    EXPECT_EQ(host.messages[0], GetUIString(1000771));
    EXPECT_EQ(host.listed, std::vector<std::u16string>{u"Old Links.VZC"});  // only older course files
    ASSERT_EQ(course.GetHoles().size(), 1u);
    EXPECT_EQ(course.GetHoles()[0]->m_xTees.size(), 1u);
    EXPECT_EQ(course.GetHoles()[0]->m_xPins.size(), 1u);

    // A file cut short: "Error With File", and an empty course rather than half of one.
    OldFixture::Bytes xCut = OldFixture::Write(xOld);
    xCut.resize(xCut.size() - 30);
    CourseTest::WriteBytes(Path("Old Links.VZC"), xCut);
    host.messages.clear();
    EXPECT_FALSE(EditorImportOldCourse(&course));
    ASSERT_FALSE(host.messages.empty());
    EXPECT_EQ(host.messages.back(), GetUIString(1000125));
    EXPECT_TRUE(course.GetHoles().empty());
}

}  // namespace
}  // namespace VZR
