// The start-up splash on the front-end machine over the generated picture: faded in, its
// "Loading" caption made once (and the reviewers' line when the build is marked), the cursor
// hidden while it shows and back when it is left; a missing picture leaves it black.
#include <gtest/gtest.h>

#include <string>

#include "foundation/VZ_BuildFlags.h"
#include "foundation/VZ_GameClock.h"
#include "frontend/VZ_FrontEndTestSupport.h"
#include "frontend/Zorvik2GameStateDeveloperSplashScreen.h"
#include "frontend/Zorvik2GameStateMachine.h"
#include "platform/VZPlatformRegistry.h"
#include "platform/VZPlatformText.h"
#include "platform/VZTestFolders.h"
#include "ui/VZ_UITestSupport.h"
#include "ui/core/VZ_UI_Cursor.h"
#include "ui/requesters/VZ_UI_SplashScreen.h"
#include "ui/widgets/VZ_UI_StaticText.h"

namespace VZR {
namespace {

// Drives the program-wide splash object through a machine of its own. The picture folder is a
// static that outlives each test, so it is set on the way in and reset on the way out.
class StartUpSplash : public UITest::UIFixture {
protected:
    void SetUp() override
    {
        SetUpUI({1024, 768, true, true});
        if (real == nullptr) return;
        ASSERT_TRUE(VZ_GameClock::Initialise());
        ForgetBuildFlags();
#ifdef VZ_INTERFACE_ART_DIR
        Zorvik2GameStateSplashScreen::SetPictureFolder(Platform::ToUtf16(VZ_INTERFACE_ART_DIR).c_str());
#endif
    }
    void TearDown() override
    {
        // Goes first, because it exits the splash, which takes its item off the UI manager and
        // releases its picture before the base fixture tears down.
        machine.Shutdown();
        Zorvik2GameStateSplashScreen::SetPictureFolder(nullptr);
        ForgetBuildFlags();
        UITest::UIFixture::TearDown();
    }

    // Frames until the machine settles (the fades run on the wall clock), then a few more.
    void RunFrames(int extra)
    {
        // The 0.016 passed in does not move the fades, so the sleep lets real time go by. 2000
        // passes of at least 1 ms give a half-second fade ample time, and the bound keeps a stuck
        // fade from hanging the test.
        for (int i = 0; i < 2000 && (machine.IsFading() || machine.GetPendingState() != nullptr); ++i) {
            machine.Update(0.016f);
            usleep(1000);
        }
        for (int i = 0; i < extra; ++i) machine.Update(0.016f);
    }

    // A failed ASSERT here returns from this helper only; the calling test records the failure and
    // carries on.
    static void MarkReviewVersion(DWORD value)
    {
        Platform::RegistryKey key;
        ASSERT_TRUE(key.Create(Platform::RegistryRoot::CurrentUser, u"Software\\Tarvenn Games\\Zorvik 2010"));
        ASSERT_EQ(key.SetDword(u"ReviewVers", value), Platform::RegistryResult::Ok);
        ForgetBuildFlags();
    }

    Zorvik2GameStateMachine machine;
};

TEST_F(StartUpSplash, ShowsThePictureWithItsCaptionOnceAndLeavesCleanly)
{
    for (DWORD review : {0u, 1u}) {
        SCOPED_TRACE(review);
        MarkReviewVersion(review);
        // The constructor already made the splash pending, but the second round needs this call,
        // since Shutdown emptied the slot.
        machine.SetPendingState(&g_xDeveloperSplashState);
        // With an empty stack there is nothing to fade out, so this one update enters the splash
        // and starts its fade-in, then returns before any VUpdate.
        machine.Update(0.016f);
        ASSERT_EQ(machine.GetTopState(), &g_xDeveloperSplashState);
        EXPECT_TRUE(machine.IsFadingIn());
        EXPECT_FALSE(IsMouseCursorShown());
        VZ_UI_SplashScreen* item = g_xDeveloperSplashState.GetSplashItem();
        ASSERT_NE(item, nullptr) << "the generated Splash1.PNG";
        EXPECT_EQ(GetUIManager().GetItems().back(), item);
        EXPECT_FLOAT_EQ(item->w, ScreenW());
        EXPECT_FLOAT_EQ(item->h, ScreenH());
        EXPECT_EQ(g_xDeveloperSplashState.GetCaption(), nullptr) << "no update while fading in";

        RunFrames(20);
        VZ_UI_StaticText* caption = g_xDeveloperSplashState.GetCaption();
        ASSERT_NE(caption, nullptr);
        EXPECT_EQ(std::u16string(caption->GetText()), u"Loading");
        EXPECT_FLOAT_EQ(caption->x, 0.5f * ScreenW() - 150.0f);
        EXPECT_FLOAT_EQ(caption->y, 0.75f * ScreenH() - 25.0f);
        EXPECT_EQ(caption->font, 2);
        ASSERT_EQ(item->children.size(), review != 0 ? 2u : 1u) << "made once, however often updated";
        if (review != 0) {
            // The caption is added first, so index 1 is the reviewers' line, and the cast relies
            // on that order.
            auto* line = static_cast<VZ_UI_StaticText*>(item->children[1]);
            EXPECT_EQ(std::u16string(line->GetText()), u"- Review Version - 90% Complete -");
            // Holds only while the font table has more than kCaptionFont entries; with fewer, both
            // lines share one y.
            EXPECT_GT(line->y, caption->y);
        }
        if (review == 0) {
            EXPECT_FALSE(DrawAndSave("splash_startup").empty());
        }

        // The machine only borrows this local state, so the Shutdown at the end of the round must
        // take it off the stack before it goes out of scope.
        IdleGameState next;
        machine.SetPendingState(&next);
        RunFrames(0);
        EXPECT_EQ(machine.GetTopState(), &next);
        EXPECT_TRUE(IsMouseCursorShown()) << "leaving the splash restores the cursor";
        EXPECT_EQ(g_xDeveloperSplashState.GetSplashItem(), nullptr);
        EXPECT_TRUE(GetUIManager().GetItems().empty());
        machine.Shutdown();
    }
}

TEST_F(StartUpSplash, MissingPictureLeavesTheScreenBlackWithoutCaption)
{
    TestSupport::ScopedTempFolder empty("vz-splash");
    // The setter copies the path into its own string, so the pointer need not outlive the call.
    Zorvik2GameStateSplashScreen::SetPictureFolder(empty.WidePath().c_str());
    machine.SetPendingState(&g_xDeveloperSplashState);
    RunFrames(5);
    EXPECT_EQ(g_xDeveloperSplashState.GetSplashItem(), nullptr);
    EXPECT_EQ(g_xDeveloperSplashState.GetCaption(), nullptr);
    EXPECT_TRUE(GetUIManager().GetItems().empty());
    // The cursor is hidden before the picture is looked for, so it is gone even though no item was
    // made.
    EXPECT_FALSE(IsMouseCursorShown());
    machine.Shutdown();
    EXPECT_TRUE(IsMouseCursorShown());
}

}  // namespace
}  // namespace VZR
