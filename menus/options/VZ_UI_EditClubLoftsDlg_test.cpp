// The club-loft dialog in play: half-degree steps held to one degree, the putter fixed, grey
// for an unadjusted club, and the player file written on OK only for a saved profile.
#include <gtest/gtest.h>

#include "menus/VZ_MenusTestSupport.h"
#include "menus/options/VZ_UI_EditClubLoftsDlg.h"
#include "menus/players/VZ_UI_PlayerCameras.h"
#include "golfphysics/VZ_Clubs.h"
#include "platform/VZPlatformText.h"
#include "round/golfers/VZ_Golfer.h"
#include "ui/core/VZ_UI_Screen.h"

namespace VZR {
namespace {

class ClubLoftsTest : public MenusTest::MenusFixture {
protected:
    void SetUp() override { SetUpMenus(1024, 768); }
    int CountButtons(const VZ_UI_EditClubLoftsDlg& dialog) const
    {
        int n = 0;
        for (VZ_UI_Item* child : dialog.children)
            if (dynamic_cast<VZ_UI_PlusMinusButton*>(child)) {
                ++n;
                // 0.02 by 0.025 of the screen's height.
                EXPECT_FLOAT_EQ(child->w, 0.02f * UI::ScreenHeight());
                EXPECT_FLOAT_EQ(child->h, 0.025f * UI::ScreenHeight());
            }
        return n;
    }
};

TEST_F(ClubLoftsTest, StepsAreHeldToADegreeAndShownAtOnce)
{
    if (real == nullptr) return;
    VZ_Golfer golfer(VZ_Golfer::kTypeHuman);
    int saves = 0;
    VZ_UI_EditClubLoftsDlg dialog(golfer, [&](VZ_Golfer&) { return ++saves > 0; });
    const int driver = golfer.Profile.Clubs.Bag[0];
    const float loft = VZ_Clubs::Get(driver)->Loft;
    EXPECT_EQ(dialog.LoftColour(driver), 0xFF404040u);
    for (int i = 0; i < 3; ++i) VZ_UI_EditClubLoftsDlg::OnLoftUp(0, &dialog, driver);
    EXPECT_EQ(golfer.Profile.Clubs.LoftAdjust[driver], 1.0f);
    EXPECT_FLOAT_EQ(dialog.ShownLoft(driver), loft + 1.0f);
    EXPECT_EQ(dialog.LoftColour(driver), 0xFF000000u);
    VZ_UI_EditClubLoftsDlg::OnLoftDown(0, &dialog, driver);
    VZ_UI_EditClubLoftsDlg::OnLoftDown(0, &dialog, driver);
    EXPECT_EQ(golfer.Profile.Clubs.LoftAdjust[driver], 0.0f);
    EXPECT_EQ(dialog.LoftColour(driver), 0xFF404040u);
    // Ids beyond the table are ignored.
    VZ_UI_EditClubLoftsDlg::OnLoftUp(0, &dialog, 24);

    // Every club but the putter has its two buttons.
    int clubs = 0, putters = 0;
    for (int club : golfer.Profile.Clubs.Bag) {
        if (club < 0 || club >= 24) continue;
        ++clubs;
        if (club == VZ_UI_EditClubLoftsDlg::kPutter) ++putters;
    }
    EXPECT_EQ(CountButtons(dialog), 2 * (clubs - putters));

    // A profile that is not saved to a file keeps the change in memory only.
    VZ_UI_EditClubLoftsDlg::OnLoftDown(0, &dialog, driver);
    EXPECT_EQ(dialog.VOnOk(), 1);
    EXPECT_EQ(saves, 0);
    EXPECT_EQ(golfer.Profile.Clubs.LoftAdjust[driver], -0.5f);
    Platform::WideCopy(golfer.Profile.FilePath, MAX_PATH, u"Sys\\Players\\Ann.VZP");
    VZ_UI_EditClubLoftsDlg saved(golfer, [&](VZ_Golfer&) { return ++saves > 0; });
    saved.VOnOk();
    EXPECT_EQ(saves, 1);
}

TEST_F(ClubLoftsTest, Frame)
{
    if (real == nullptr) return;
    VZ_Golfer golfer(VZ_Golfer::kTypeHuman);
    VZ_UI_EditClubLoftsDlg dialog(golfer, nullptr);
    const auto& bag = golfer.Profile.Clubs.Bag;
    VZ_UI_EditClubLoftsDlg::OnLoftUp(0, &dialog, bag[0]);
    VZ_UI_EditClubLoftsDlg::OnLoftUp(0, &dialog, bag[0]);
    VZ_UI_EditClubLoftsDlg::OnLoftDown(0, &dialog, bag[5]);
    GetUIManager().Push(&dialog);
    EXPECT_FALSE(DrawAndSave("options_club_lofts").empty());
    GetUIManager().Remove(&dialog);
}

}  // namespace
}  // namespace VZR
