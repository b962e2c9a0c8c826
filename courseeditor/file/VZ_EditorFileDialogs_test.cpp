#include "courseeditor/file/VZ_EditorFileDialogs.h"

#include <gtest/gtest.h>

#include "course/VZ_Course2.h"
#include "courseeditor/holes/VZ_HoleTestSupport.h"
#include "ui/core/IVZ_UI_Host.h"
#include "ui/core/VZ_UI_Manager.h"
#include "ui/widgets/VZ_UI_EditBox.h"

namespace VZR {
namespace {
using FileDialogsTest = HoleTest::DialogFixture;

TEST_F(FileDialogsTest, PublishDefaultsTo512AndAllClubsAndOffersPutterOnly)
{
    VZ_UI_PublishDlg xDialog;
    EXPECT_EQ(xDialog.GetTextureSize(), 512);
    EXPECT_EQ(xDialog.GetCourseType(), 0);
    EXPECT_FALSE(xDialog.GetChild(6)->IsVisible());  // the pitch-and-putt type
    EXPECT_EQ(xDialog.GetChild(7)->y, xDialog.GetChild(6)->y);
    Shoot(xDialog, "editor_publish_dialog");
    xDialog.ChooseCourseType(2);
    xDialog.ChooseTextureSize(2);
    EXPECT_EQ(xDialog.GetCourseType(), 2);
    EXPECT_EQ(xDialog.GetTextureSize(), 1024);
    xDialog.ChooseCourseType(1);  // no such option: nothing changes
    EXPECT_EQ(xDialog.GetCourseType(), 2);
    std::fill(std::begin(xDialog.m_aiSizes), std::end(xDialog.m_aiSizes), 0);
    EXPECT_EQ(xDialog.GetTextureSize(), 256);
}

TEST_F(FileDialogsTest, TheProgressFillRunsFromNothingToFullWidthWhite)
{
    const float f = 2.0f;
    const auto xEmpty = VZ_UI_EditorCourseProgressDlg::FillFor(100, 200, 360, 5, f, 0.0f);
    EXPECT_EQ(xEmpty.w, 0.0f);
    EXPECT_EQ(xEmpty.dwRight, 0xFF000000u);
    const auto xFull = VZ_UI_EditorCourseProgressDlg::FillFor(100, 200, 360, 5, f, 1.0f);
    EXPECT_FLOAT_EQ(xFull.w, 356.0f);  // 8 pixels short of the frame's inner width: a grey margin
    EXPECT_FLOAT_EQ(xFull.x, 98.0f);
    EXPECT_EQ(xFull.dwRight, 0xFFFFFFFFu);
    EXPECT_EQ(VZ_UI_EditorCourseProgressDlg::FillFor(0, 0, 100, 5, f, 0.5f).dwRight, 0xFF808080u);
    EXPECT_EQ(VZ_UI_EditorCourseProgressDlg::PercentOf(0.0f), 0);
    EXPECT_EQ(VZ_UI_EditorCourseProgressDlg::PercentOf(0.999f), 99);
    EXPECT_EQ(VZ_UI_EditorCourseProgressDlg::PercentOf(1.0f), 100);

    VZ_UI_EditorCoursePublishDlg xPublish;
    xPublish.SetProgress(0.62f);
    Shoot(xPublish, "editor_publish_progress");
    VZ_UI_EditorCourseLoadDlg xLoad;
    xLoad.SetProgress(0.35f);
    Shoot(xLoad, "editor_load_progress");
    // Without being shown a stage step runs no frame.
    xLoad.BeginStage(2);
    xLoad.Step();
    xLoad.EndStage();
    EXPECT_EQ(xLoad.GetFrames(), 0);
}

// Counts the program's frames and those in which the game's own update would have run.
class FrameCounter : public IVZ_UI_Host {
public:
    void VRunFrame() override
    {
        ++frames;
        if (!GetUIManager().IsInModal()) ++gameFrames;
    }
    int frames = 0;
    int gameFrames = 0;
};

// A course load reports many more steps than the bar has percentages: shown, the dialog runs its
// first frame and then one per percentage the bar moves, not one per step (each is drawn and
// presented at the screen's size). The game stands still in those frames: the editor's own
// update must not meet the course half loaded or half published.
TEST_F(FileDialogsTest, TheLoadBarRunsAFrameOnlyWhenItsPercentageMoves)
{
    FrameCounter xHost;
    SetUIHost(&xHost);
    VZ_UI_EditorCourseLoadDlg xLoad;
    xLoad.SetMinRedrawSeconds(0.0f);
    xLoad.Show();
    EXPECT_EQ(xLoad.GetFrames(), 1);
    xLoad.BeginStage(2000);
    for (int i = 0; i < 2000; ++i) xLoad.Step();
    xLoad.EndStage();
    xLoad.Close();
    SetUIHost(nullptr);
    EXPECT_LE(xLoad.GetFrames(), 101);
    EXPECT_GE(xLoad.GetFrames(), 90) << "the bar still moves with the load";
    EXPECT_EQ(xHost.frames, xLoad.GetFrames());
    EXPECT_EQ(xHost.gameFrames, 0);
    EXPECT_FALSE(GetUIManager().IsInModal());
}

TEST_F(FileDialogsTest, DetailsTakeAtMost127And255CharactersAndStoreOnOk)
{
    VZ_Course2 xCourse;
    Platform::WideCopy(xCourse.m_xSettings.m_xData.acName, 128, u"Heath");
    VZ_UI_EditDetailsDlg xDialog(xCourse);
    EXPECT_EQ(std::u16string(xDialog.m_acName), u"Heath");
    Shoot(xDialog, "editor_course_details");
    const struct {
        size_t uItem;
        const WCHAR* pszBuffer;
        size_t uMost;
    } axBoxes[] = {{1, xDialog.m_acName, 127}, {3, xDialog.m_acAuthor, 127}, {5, xDialog.m_acDescription, 255}};
    for (const auto& b : axBoxes) {
        auto* pxBox = dynamic_cast<VZ_UI_EditBox*>(xDialog.GetChild(b.uItem));
        ASSERT_NE(pxBox, nullptr);
        pxBox->TakeInput();
        for (int i = 0; i < 300; ++i) pxBox->OnCharacter(u'a' + char16_t(i % 26));
        EXPECT_EQ(std::u16string(b.pszBuffer).size(), b.uMost) << b.uItem;
    }
    EXPECT_NE(dynamic_cast<VZ_UI_EditBox*>(xDialog.GetChild(5))->style & VZ_UI_EditBox::kMultiLine, 0u);
    xDialog.VOnOk();
    EXPECT_EQ(std::u16string(xCourse.m_xSettings.m_xData.acName).size(), 127u);
    EXPECT_EQ(std::u16string(xCourse.m_xSettings.m_xData.acDescription).size(), 255u);
}
}  // namespace
}  // namespace VZR
