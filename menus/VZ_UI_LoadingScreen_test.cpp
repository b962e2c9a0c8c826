// The loading screen: the percentage it shows, the fill's colour, and that a long load redraws
// only when the shown percentage changes.
#include "menus/VZ_UI_LoadingScreen.h"

#include <gtest/gtest.h>

#include "menus/VZ_MenusTestSupport.h"

namespace VZR {
namespace {

class LoadingScreenTest : public MenusTest::MenusFixture {
protected:
    void SetUp() override { SetUpMenus(); }
};

TEST_F(LoadingScreenTest, PercentIsTruncatedAndTheFillBrightens)
{
    if (real == nullptr) return;
    VZ_UI_LoadingScreen screen(host.VGetInterfaceFolder());
    const struct {
        float progress;
        int percent;
        int right;
    } cases[] = {{0.0f, 0, 64}, {0.4f, 40, 140}, {0.999f, 99, 255}, {1.0f, 100, 255}};
    for (const auto& c : cases) {
        screen.SetProgress(c.progress);
        EXPECT_EQ(screen.GetShownPercent(), c.percent) << c.progress;
        EXPECT_EQ(VZ_UI_LoadingScreen::FillRightLevel(c.progress), c.right) << c.progress;
    }
    EXPECT_FLOAT_EQ(screen.x, 0.0f);
    EXPECT_FLOAT_EQ(screen.w, ScreenW());
    EXPECT_FLOAT_EQ(screen.h, ScreenH());
}

TEST_F(LoadingScreenTest, RedrawsOnlyWhenThePercentChanges)
{
    if (real == nullptr) return;
    VZ_UI_LoadingScreen screen(host.VGetInterfaceFolder());
    screen.SetMinRedrawSeconds(0.0f);
    GetUIManager().Push(&screen);
    screen.ShowNow();
    screen.BeginStage(5000);
    for (int i = 0; i < 5000; ++i) screen.SetMessage("Loading terrain");
    screen.EndStage();
    EXPECT_EQ(screen.GetShownPercent(), 100);
    EXPECT_EQ(screen.GetRedrawCount(), 101) << "the first frame and one for each percent";
    GetUIManager().Remove(&screen);

    // At the game's pace a quick load is not held up by frames: at most ten a second.
    VZ_UI_LoadingScreen paced(host.VGetInterfaceFolder());
    GetUIManager().Push(&paced);
    paced.ShowNow();
    paced.BeginStage(5000);
    for (int i = 0; i < 5000; ++i) paced.SetMessage("Loading terrain");
    paced.EndStage();
    EXPECT_LE(paced.GetRedrawCount(), 3);
    GetUIManager().Remove(&paced);
}

TEST_F(LoadingScreenTest, WithoutPicturesStillDraws)
{
    if (real == nullptr) return;
    VZ_UI_LoadingScreen screen(nullptr);
    GetUIManager().Push(&screen);
    screen.SetProgress(0.5f);
    EXPECT_FALSE(SaveFrame("menus_loading_bare").empty());
    GetUIManager().Remove(&screen);
}

}  // namespace
}  // namespace VZR
