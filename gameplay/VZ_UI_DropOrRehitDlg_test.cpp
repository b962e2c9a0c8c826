// The penalty dialog's three answers: Re-Hit, Drop, and the Mulligan button, whose answer
// survives the OK handling it closes through.
#include "gameplay/VZ_UI_DropOrRehitDlg.h"

#include <gtest/gtest.h>

#include "ui/VZ_UITestSupport.h"
#include "ui/core/VZ_UI_Manager.h"
#include "ui/widgets/VZ_UI_Button.h"

namespace VZR {
namespace {

class DropOrRehitTest : public UITest::UIFixture {
protected:
    void SetUp() override { SetUpUI({1024, 768, true, false}); }
};

TEST_F(DropOrRehitTest, AnswersAndTheMulliganButton)
{
    {
        VZ_UI_DropOrRehitDlg dlg(u"Ann", true, true);
        GetUIManager().Push(&dlg);
        dlg.ChooseMulligan();
        EXPECT_EQ(dlg.result, VZ_UI_DropOrRehitDlg::kMulligan);
        EXPECT_EQ(dlg.ok, 1);
        EXPECT_NE(GetUIManager().GetTopDialog(), &dlg);
    }
    {
        VZ_UI_DropOrRehitDlg dlg(u"Ann", false, false);
        GetUIManager().Push(&dlg);
        dlg.VOnOk();
        EXPECT_EQ(dlg.result, VZ_UI_DropOrRehitDlg::kRehit);
        EXPECT_FALSE(dlg.GetChild(0)->IsVisible());  // no mulligan left to take
        EXPECT_FALSE(dlg.GetChild(1)->IsVisible());  // the picture's frame only
    }
    {
        VZ_UI_DropOrRehitDlg dlg(u"Ann", false, true);
        GetUIManager().Push(&dlg);
        dlg.VOnCancel();
        EXPECT_EQ(dlg.result, VZ_UI_DropOrRehitDlg::kDrop);
        EXPECT_TRUE(dlg.GetChild(0)->IsVisible());
    }
}

}  // namespace
}  // namespace VZR
