/*
 * Checks the hole, tee name, pin and flag dialogs against a course that each test builds for
 * itself. Most steps call the dialogs' methods directly and set their fields, in place of clicks,
 * and then compare the course or hole with what was stored. Children are found by their index in
 * the layout tables, so reordering a table breaks the visibility checks here. Some dialogs are
 * also passed to Shoot under a picture name.
 */
#include "courseeditor/holes/VZ_UI_HoleDialogs.h"

#include <gtest/gtest.h>

#include "course/VZ_Course2.h"
#include "courseeditor/holes/VZ_HoleTestSupport.h"
#include "courseeditor/holes/VZ_UI_EditFlag.h"
#include "courseeditor/holes/VZ_UI_PinDlg.h"
#include "foundation/VZ_EntityDestroyCallbacks.h"
#include "foundation/VZ_PathUtils.h"
#include "ui/core/VZ_UI_Manager.h"
#include "ui/widgets/VZ_UI_ListBox.h"
#include "ui/widgets/VZ_UI_ListBoxElement.h"
#include "ui/widgets/VZ_UI_SliderBar.h"

namespace VZR {
namespace {
class HoleDialogsTest : public HoleTest::DialogFixture {
protected:
    // The base SetUp comes first because the check of real depends on it. TearDown makes the same
    // check, so it undoes only what was set up here.
    void SetUp() override
    {
        DialogFixture::SetUp();
        if (real == nullptr) return;
        CreateEntityDestroyCallbacks();
        // The interface archive with the flag numerals.
        SetDataRootFolder(Platform::ToUtf16(std::string(VZ_GAME_DIR) + "/Sys").c_str());
    }
    void TearDown() override
    {
        if (real != nullptr) {
            // The course is emptied while the entity destroy callbacks still exist; freeing them
            // first would leave its entities to be destroyed without them.
            m_xCourse.Reset();
            FreeEntityDestroyCallbacks();
            SetDataRootFolder(u"");
        }
        DialogFixture::TearDown();
    }
    static bool Shown(const VZ_UI_Item& xDialog, size_t n) { return xDialog.GetChild(n)->IsVisible(); }

    VZ_Course2 m_xCourse;
};

TEST_F(HoleDialogsTest, TheHolesListShowsEachHoleAndDeletesTheCurrentOne)
{
    VZ_Hole* pxSeven = m_xCourse.AddHole(7);
    VZ_Hole* pxRange = m_xCourse.AddHole(-1);
    pxRange->m_iPracticeKind = 1;
    VZ_Hole* pxTwelve = m_xCourse.AddHole(12);
    pxTwelve->AddPin({1, 0, 1});
    pxTwelve->AddPin({2, 0, 2});
    pxTwelve->m_pxGreen = reinterpret_cast<VZ_Line*>(pxSeven);  // only its presence is read
    EXPECT_EQ(HoleDialogs::HoleRowText(*pxSeven), u"07 --- Green = No --- Pin = 0 --- Tee = 0 --- Flyby = 0");
    // The "DR" comes from practice kind 1, not from the number -1: with kind 0 the row would start
    // with "-1".
    EXPECT_EQ(HoleDialogs::HoleRowText(*pxRange), u"DR --- Green = No --- Pin = 0 --- Tee = 0 --- Flyby = 0");
    EXPECT_EQ(HoleDialogs::HoleRowText(*pxTwelve), u"12 --- Green = Yes --- Pin = 2 --- Tee = 0 --- Flyby = 0");
    {
        VZ_UI_HolesDlg xDialog(m_xCourse);
        ASSERT_EQ(xDialog.GetList()->GetRowCount(), 3u);
        EXPECT_FALSE(Shown(xDialog, 1));
        // Rows follow the order in which the holes were added, 7, -1 and 12, so row 2 is hole 12.
        xDialog.GetList()->Select(xDialog.GetList()->GetRow(2));
        Shoot(xDialog, "editor_holes_list");
        // False leaves out the question, which would otherwise run modally and wait for an answer.
        EXPECT_EQ(xDialog.DeleteSelected(false), 0 + 1);
        // Hole 7 is made current and then deleted through row 0, which is what leaves the course
        // without a current hole below.
        m_xCourse.SetCurrentHole(7);
        xDialog.GetList()->Select(xDialog.GetList()->GetRow(0));
        xDialog.DeleteSelected(false);
        EXPECT_EQ(xDialog.GetList()->GetRowCount(), 1u);
        EXPECT_EQ(xDialog.DeleteSelected(false), 0);  // nothing selected
    }
    // The hole was deleted through the list, so the pointer no longer refers to anything.
    pxTwelve = nullptr;
    EXPECT_EQ(m_xCourse.FindHole(12), nullptr);
    EXPECT_EQ(m_xCourse.GetCurrentHole(), nullptr);
    ASSERT_EQ(m_xCourse.GetHoles().size(), 1u);
}

TEST_F(HoleDialogsTest, TheChooserOffersWhatExistsAndCreatesFreeNumbers)
{
    {
        VZ_UI_SelectOrCreateHoleDlg xEmpty(m_xCourse, 1, 0);
        EXPECT_TRUE(Shown(xEmpty, 32));   // "None"
        EXPECT_TRUE(Shown(xEmpty, 31));   // "Create Hole"
        EXPECT_FALSE(Shown(xEmpty, 33));  // "Assign To Course"
    }
    for (int n : {1, 2, 3}) m_xCourse.AddHole(n);
    VZ_UI_HoleNumberDlg xNumbers(m_xCourse);
    // Holes 1, 2 and 3 take slots 0 to 2, so the free numbers start at slot 3.
    for (size_t i = 0; i < 30; ++i) EXPECT_EQ(Shown(xNumbers, i), i >= 3) << i;

    VZ_UI_SelectOrCreateHoleDlg xChooser(m_xCourse, 3, 2);
    EXPECT_FALSE(Shown(xChooser, 32));
    EXPECT_TRUE(Shown(xChooser, 33));
    // Slot i is child 1 + i in this dialog: child 2 stands for hole 2, which exists, while child 4
    // for hole 4 and child 28 for range -1 are hidden.
    EXPECT_TRUE(Shown(xChooser, 2) && !Shown(xChooser, 4) && !Shown(xChooser, 28));
    Shoot(xChooser, "editor_select_hole");
    GetUIManager().Push(&xChooser);
    // Passing the number skips the number dialog, so no nested modal loop starts.
    EXPECT_EQ(xChooser.CreateHole(-1), 1);
    EXPECT_EQ(xChooser.GetResult(), -1);
    const VZ_Hole* pxRange = m_xCourse.FindHole(-1);
    ASSERT_NE(pxRange, nullptr);
    EXPECT_EQ(pxRange->m_iPracticeKind, 1);
    EXPECT_EQ(std::u16string(pxRange->m_acName), u"Unnamed");
    EXPECT_EQ(HoleDialogs::HoleRowText(*pxRange).substr(0, 2), u"DR");
    EXPECT_EQ(xChooser.CreateHole(2), 0);  // taken
}

TEST_F(HoleDialogsTest, PinValuesAndStripes)
{
    VZ_Hole* pxHole = m_xCourse.AddHole(1);
    VZ_Hole* pxOther = m_xCourse.AddHole(2);
    {
        VZ_UI_PinDlg xDialog(pxHole);
        // The slider holds a float and the hole a whole count; 3.9 is stored as 3, so it is cut
        // off, not rounded.
        xDialog.m_axSliders[0].value = 3.9f;
        xDialog.m_axSliders[3].value = 1.5f;
        xDialog.m_dwStripeColour = 0xFFFF2020u;
        xDialog.VOnOk();
    }
    EXPECT_EQ(pxHole->m_xPinDesc.iStripes, 3);
    EXPECT_EQ(pxHole->m_xPinDesc.fHeight, 1.5f);
    EXPECT_EQ(pxHole->m_xPinDesc.dwStripeColour, 0xFFFF2020u);
    EXPECT_EQ(pxOther->m_xPinDesc.iStripes, 4);  // OK stays in the pin's hole

    // Four stripes from a quarter up to the top: stripes and three equal gaps.
    const auto xStripes = VZ_UI_PinDlg::StripesFor(100.0f, 280.0f, 4.0f, 25.0f, 0.0f);
    // A quarter of 280 is 70, so the stripes fill 210 units and end at 100 + 210 = 310. Four
    // stripes and three gaps make seven equal parts of 210 / 7 = 30. Stripe 0 is the lowest, from
    // 280 to 310, and stripe 3 the highest, starting at 100.
    ASSERT_EQ(xStripes.size(), 4u);
    EXPECT_FLOAT_EQ(xStripes[0].fTop + xStripes[0].fHeight, 100.0f + 210.0f);
    EXPECT_FLOAT_EQ(xStripes[0].fHeight, 30.0f);
    EXPECT_FLOAT_EQ(xStripes[3].fTop, 100.0f);
    EXPECT_FLOAT_EQ(xStripes[0].fTop - (xStripes[1].fTop + xStripes[1].fHeight), 30.0f);
    // No stripes come back when the two margins use up the whole height (60 + 40), when they
    // overlap (70 + 40), or when the count is below one.
    EXPECT_TRUE(VZ_UI_PinDlg::StripesFor(0, 280, 4, 60, 40).empty());
    EXPECT_TRUE(VZ_UI_PinDlg::StripesFor(0, 280, 4, 70, 40).empty());
    EXPECT_TRUE(VZ_UI_PinDlg::StripesFor(0, 280, 0.9f, 0, 0).empty());

    pxHole->m_xPinDesc.fStripesStart = 10.0f;
    VZ_UI_PinDlg xLook(pxHole);
    // Besides raising its own flag, ChangeAll ends the dialog as OK does, which the ok check
    // shows.
    xLook.ChangeAll();
    EXPECT_EQ(xLook.m_iChangeAll, 1);
    EXPECT_EQ(xLook.ok, 1);
    VZ_UI_PinDlg xShown(pxHole);
    xShown.m_axSliders[0].value = 5.0f;
    Shoot(xShown, "editor_pin_dialog");
}

TEST_F(HoleDialogsTest, FlagSizesClampToHalfThePinAndClearThenCancelKeepsTheTexture)
{
    VZ_Hole* pxHole = m_xCourse.AddHole(7);
    // The largest flag size is half the pin's height, here 2.2 / 2 = 1.1. A stored width of 1.5
    // comes down to 1.1 and a height of 0.05 goes up to the minimum of 0.1, while 0.6 by 0.4
    // passes unchanged.
    pxHole->m_xPinDesc.fHeight = 2.2f;
    const struct {
        float fStoredWidth, fStoredHeight, fWidth, fHeight;
    } axCases[] = {{1.5f, 0.05f, 1.1f, 0.1f}, {0.6f, 0.4f, 0.6f, 0.4f}};
    for (const auto& c : axCases) {
        pxHole->m_xFlagDesc.fWidth = c.fStoredWidth;
        pxHole->m_xFlagDesc.fHeight = c.fStoredHeight;
        VZ_UI_EditFlag xDialog(pxHole);
        EXPECT_FLOAT_EQ(xDialog.m_xWidth.minimum, 0.1f);
        EXPECT_FLOAT_EQ(xDialog.m_xWidth.maximum, 1.1f);
        EXPECT_FLOAT_EQ(xDialog.m_xWidth.value, c.fWidth);
        EXPECT_FLOAT_EQ(xDialog.m_xHeight.value, c.fHeight);
    }
    Platform::WideCopy(pxHole->m_xFlagDesc.acTexture, 260, u"Flags\\Chequer.png");
    {
        VZ_UI_EditFlag xDialog(pxHole);
        // Clearing empties the dialog's own copy of the texture name; the hole keeps its name when
        // the dialog is then cancelled.
        xDialog.ClearTexture();
        EXPECT_EQ(xDialog.m_acTexture[0], 0);
        xDialog.VOnCancel();
    }
    EXPECT_EQ(std::u16string(pxHole->m_xFlagDesc.acTexture), u"Flags\\Chequer.png");
    {
        VZ_UI_EditFlag xDialog(pxHole);
        xDialog.ClearTexture();
        xDialog.m_dwColour = 0xFFE03030u;
        xDialog.m_iShowNumber = 1;
        xDialog.m_xWidth.value = 0.9f;
        // ChangeAll stores the values in the hole as well, so the cleared texture, colour and
        // width are found there afterwards.
        xDialog.ChangeAll();
        EXPECT_EQ(xDialog.m_iChangeAll, 1);
    }
    EXPECT_EQ(pxHole->m_xFlagDesc.acTexture[0], 0);
    EXPECT_EQ(pxHole->m_xFlagDesc.dwColour, 0xFFE03030u);
    EXPECT_FLOAT_EQ(pxHole->m_xFlagDesc.fWidth, 0.9f);
    const struct {
        // Only positive numbers have numerals to show on the flag; 0 and the negative practice
        // numbers give a digit count of 0.
        int iNumber, iDigits;
    } axDigits[] = {{7, 1}, {12, 2}, {-1, 0}, {0, 0}};
    for (const auto& d : axDigits) EXPECT_EQ(VZ_UI_EditFlag::DigitCount(d.iNumber), d.iDigits) << d.iNumber;

    VZ_UI_EditFlag xShown(pxHole);
    Shoot(xShown, "editor_flag_dialog");
    // The number is changed in place so that the second picture has a flag with two digits.
    pxHole->m_iNumber = 12;
    pxHole->m_xFlagDesc.dwColour = 0xFFFFD040u;
    VZ_UI_EditFlag xTwelve(pxHole);
    Shoot(xTwelve, "editor_flag_dialog_12");
}

TEST_F(HoleDialogsTest, TeeNamesChangeOnlyOnOk)
{
    Platform::WideCopy(m_xCourse.m_xSettings.m_xData.aacTeeSetNames[0], 32, u"Championship");
    {
        VZ_UI_SetTeeNamesDlg xDialog(m_xCourse);
        EXPECT_EQ(std::u16string(xDialog.GetName(0)), u"Championship");
        // GetName returns the dialog's editing buffer, so writing to it stands for typing into the
        // box.
        Platform::WideCopy(xDialog.GetName(0), 32, u"Back");
        xDialog.VOnCancel();
    }
    EXPECT_EQ(std::u16string(m_xCourse.m_xSettings.m_xData.aacTeeSetNames[0]), u"Championship");
    VZ_UI_SetTeeNamesDlg xDialog(m_xCourse);
    Platform::WideCopy(xDialog.GetName(4), 32, u"Forward");
    xDialog.VOnOk();
    EXPECT_EQ(std::u16string(m_xCourse.m_xSettings.m_xData.aacTeeSetNames[4]), u"Forward");
}
}  // namespace
}  // namespace VZR
