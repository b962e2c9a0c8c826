// The slideshow on an injected music position: the fade before each cue, the fade in, the
// wrap when the track starts over, the end mark, and the shuffle bag.
#include "menus/VZ_MainMenuSlideshow.h"

#include <gtest/gtest.h>

#include <set>

#include "foundation/VZ_Random.h"

namespace VZR {
namespace {

// Runs frames of 1/50 s from `from` to `to` seconds of music (the clock runs with the music);
// returns the music positions at which a new picture was due.
std::vector<float> Play(VZ_MainMenuSlideshow& show, float from, float to, double& now)
{
    std::vector<float> changes;
    for (float position = from; position < to; position += 0.02f) {
        now += 0.02;
        if (show.Update(position, now)) changes.push_back(position);
    }
    return changes;
}

TEST(MainMenuSlideshow, ChangesJustBeforeEachCue)
{
    VZ_MainMenuSlideshow show;
    double now = 100.0;
    show.Reset(now);
    EXPECT_TRUE(show.IsFadingIn()) << "the first picture comes in";
    const std::vector<float> changes = Play(show, 0.0f, 30.0f, now);
    // Fading out starts 0.6 s before 10.6, 21.1 and 26.3; the picture changes 0.6 s later.
    ASSERT_EQ(changes.size(), 3u);
    const float cues[3] = {10.6f, 21.1f, 26.3f};
    for (size_t i = 0; i < 3; ++i) EXPECT_NEAR(changes[i], cues[i] + 0.02f, 0.05f) << i;
    EXPECT_EQ(show.GetCueIndex(), 4);
}

TEST(MainMenuSlideshow, FadesOutOverSixTenthsAndInOverTwoTenths)
{
    VZ_MainMenuSlideshow show;
    double now = 0.0;
    show.Reset(now);
    EXPECT_FALSE(show.Update(5.0f, now + 0.1));
    EXPECT_TRUE(show.IsFadingIn());
    EXPECT_FALSE(show.Update(5.0f, now + 0.25));
    EXPECT_FALSE(show.IsFadingIn());
    EXPECT_EQ(show.GetBlackAlpha(now + 0.25), 0);
    // 10.0 = 10.6 - 0.6: the fade out starts.
    EXPECT_FALSE(show.Update(10.0f, 10.0));
    ASSERT_TRUE(show.IsFadingOut());
    EXPECT_NEAR(show.GetNextZoomSeconds(), 21.1f - 10.0f, 1e-4f);
    EXPECT_EQ(show.GetBlackAlpha(10.3), 128);
    EXPECT_EQ(show.GetBlackAlpha(10.6), 255);
    EXPECT_FALSE(show.Update(10.5f, 10.5)) << "not before 0.6 s";
    EXPECT_TRUE(show.Update(10.61f, 10.61));
    EXPECT_TRUE(show.IsFadingIn());
    EXPECT_EQ(show.GetBlackAlpha(10.71), 128);
    EXPECT_NEAR(show.GetZoomSeconds(), 11.1f, 1e-4f);
    show.Update(10.9f, 10.9);
    EXPECT_FALSE(show.IsFadingIn());
}

TEST(MainMenuSlideshow, WrapsWhenTheTrackStartsOverAndStopsAtTheEndMark)
{
    VZ_MainMenuSlideshow show;
    double now = 0.0;
    show.Reset(now);
    // Entering late in the track skips the cues already past.
    Play(show, 150.0f, 152.0f, now);
    EXPECT_EQ(show.GetCueIndex(), 36);
    const std::vector<float> late = Play(show, 152.0f, 200.0f, now);
    ASSERT_EQ(late.size(), 2u) << "156.8 and 170.0";
    EXPECT_EQ(show.GetCueIndex(), VZ_MainMenuSlideshow::kCueCount) << "on the end mark";
    EXPECT_LT(show.GetZoomSeconds(), 0.0f) << "the last change zooms to nothing";
    EXPECT_EQ(Play(show, 200.0f, 230.0f, now).size(), 0u) << "nothing past the end mark";
    // The track starts again: the cues start again, from the first.
    const std::vector<float> again = Play(show, 0.0f, 12.0f, now);
    ASSERT_EQ(again.size(), 2u);
    EXPECT_NEAR(again[0], 0.6f, 0.05f);
    EXPECT_NEAR(again[1], 10.6f, 0.05f);
    // No music: nothing moves.
    const int cue = show.GetCueIndex();
    EXPECT_EQ(Play(show, -1.0f, -0.99f, now).size(), 0u);
    EXPECT_EQ(show.GetCueIndex(), cue);
}

TEST(MainMenuSlideshow, EveryPictureOnceBeforeARepeat)
{
    SeedRandom(1234);
    VZ_MainMenuSlideshow show;
    show.FillBag(3);
    for (int round = 0; round < 4; ++round) {
        std::set<int> seen;
        for (int i = 0; i < 3; ++i) seen.insert(show.DrawFromBag());
        EXPECT_EQ(seen, (std::set<int>{0, 1, 2})) << round;
    }
    VZ_MainMenuSlideshow empty;
    empty.FillBag(0);
    EXPECT_EQ(empty.DrawFromBag(), -1);
}

TEST(MainMenuSlideshow, ZoomStaysInsideThePicture)
{
    SeedRandom(99);
    VZ_MainMenuSlideshow show;
    for (int i = 0; i < 50; ++i) {
        show.ChooseZoom(1920.0f, 1080.0f, 4.0f / 3.0f);
        for (const auto* r : {&show.GetStart(), &show.GetEnd()}) {
            EXPECT_GE(r->u, 0.0f);
            EXPECT_GE(r->v, 0.0f);
            EXPECT_LE(r->u + r->w, 1.0001f);
            EXPECT_LE(r->v + r->h, 1.0001f);
        }
        // The crop keeps the screen's aspect.
        const auto& big = show.GetStart().w > show.GetEnd().w ? show.GetStart() : show.GetEnd();
        EXPECT_NEAR(big.w * 1920.0f / (big.h * 1080.0f), 4.0f / 3.0f, 1e-3f);
    }
}

}  // namespace
}  // namespace VZR
