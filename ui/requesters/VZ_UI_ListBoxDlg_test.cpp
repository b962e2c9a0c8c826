// The list dialog, the radio-choice dialog and the movie-recording dialog: OK rules, fitting
// to rows and choices, and the recording defaults.
#include "ui/requesters/VZ_UI_ListBoxDlg.h"

#include <gtest/gtest.h>

#include <string>

#include "foundation/VZ_Input.h"
#include "ui/VZ_UITestSupport.h"
#include "ui/requesters/VZ_UI_RadioButtonDialog.h"
#include "ui/requesters/VZ_UI_RecordVideoDlg.h"
#include "ui/widgets/VZ_UI_EditBox.h"
#include "ui/widgets/VZ_UI_ListBox.h"
#include "ui/widgets/VZ_UI_ListBoxElement.h"
#include "ui/widgets/VZ_UI_TickItem.h"

namespace VZR {
namespace {

class ChoiceDialogTest : public UITest::UIFixture {
protected:
    void SetUp() override { SetUpUI({1024, 768, true, false}); }
    void TearDown() override
    {
        // The input hooks are global and would outlive the test, so they are cleared before the
        // fixture is torn down.
        SetTextInputHook(nullptr, nullptr);
        SetKeyInputHook(nullptr, nullptr);
        UITest::UIFixture::TearDown();
    }
};

TEST_F(ChoiceDialogTest, ListDialogNeedsARowAndFitsSixteen)
{
    VZ_UI_ListBoxDlg dialog(u"Choose Tee");
    GetUIManager().Push(&dialog);
    for (int i = 0; i < 30; ++i)
        dialog.AddRow((u"Tee " + std::u16string(1, static_cast<char16_t>(u'A' + i % 26))).c_str(), i);
    // Adding rows selects none of them, so OK is refused and the ok flag stays 0.
    EXPECT_EQ(dialog.VOnOk(), 0);
    EXPECT_EQ(dialog.ok, 0);
    // The argument 4 does not limit the height here: with thirty rows the list must come out as
    // high as for sixteen, and need its vertical scroll bar.
    dialog.FitToRows(4);
    VZ_UI_ListBox* list = dialog.GetList();
    EXPECT_FLOAT_EQ(list->h, list->HeightForRows(16) + 10.0f) << "thirty rows are shown sixteen at a time";
    EXPECT_EQ(list->needV, 1);
    // Index 99 is clamped to the last of the thirty rows, which was added with userData 29.
    EXPECT_EQ(dialog.GetRow(99)->userData, 29);
    VZ_UI_ListBox::Callback callback = list->callback;
    // Calls the callback by hand with the list's own user data, which is the dialog. GetRow(3)
    // also moves the selection from row 29 to row 3, so VOnOk finds a selected row and accepts it.
    callback(VZ_UI_ListBox::kDoubleClicked, dialog.GetRow(3), list->userData);
    EXPECT_EQ(dialog.ok, 1);
    EXPECT_EQ(dialog.GetSelection()->userData, 3);
}

TEST_F(ChoiceDialogTest, RadioChoiceDialog)
{
    VZ_UI_RadioButtonDialog dialog(u"Camera");
    for (int key : {10, 20, 30})
        dialog.AddChoice((u"View " + std::u16string(1, static_cast<char16_t>(u'0' + key / 10))).c_str(), key);
    EXPECT_GT(dialog.h, 3.0f * GetFontLineHeight(VZ_Rendering::GetDefaultFont()));
    GetUIManager().Push(&dialog);
    dialog.VOnOk();
    // Unlike the list dialog, a missing choice is reported through the result, as -1.
    EXPECT_EQ(dialog.result, -1) << "nothing chosen";
    // Select takes the key given to AddChoice, not an index: key 20 belongs to the second choice,
    // which is index 1 below.
    dialog.Select(20);
    EXPECT_EQ(dialog.GetChoices()[1]->selected, 1);
    GetUIManager().Push(&dialog);
    dialog.VOnOk();
    EXPECT_EQ(dialog.result, 20);
}

TEST_F(ChoiceDialogTest, RecordingDefaultsAndEmptyName)
{
    VZ_UI_RecordVideoDlg dialog(354);
    EXPECT_EQ(dialog.GetResolutionChoice(), 0);
    EXPECT_EQ(dialog.GetFrameRateChoice(), 1) << "25 frames a second";
    EXPECT_EQ(dialog.GetDataRateChoice(), 2);
    ASSERT_NE(dialog.GetNameBox(), nullptr);
    EXPECT_TRUE(dialog.GetNameBox()->HoldsInput());
    GetUIManager().Push(&dialog);
    EXPECT_EQ(dialog.VOnOk(), 0) << "no name: the error shows and the dialog stays";
    EXPECT_EQ(GetUIManager().GetModalStack().front(), &dialog);
    // The name box holds the input, so this character becomes the file name that lets the second
    // OK through.
    DispatchCharacter(u'A', 1);
    // Choosing 60 through its tick item clears 25.
    auto* sixty = static_cast<VZ_UI_TickItem*>(dialog.GetChild(9));
    Click(sixty->x + 2.0f, sixty->y + sixty->h / 2.0f);
    EXPECT_EQ(dialog.GetFrameRateChoice(), 3);
    EXPECT_EQ(dialog.VOnOk(), 1);
    EXPECT_EQ(std::u16string(dialog.GetFileName()), u"A");
}

}  // namespace
}  // namespace VZR
