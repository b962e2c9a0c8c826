// The editor's rounds: play moves on hole after hole in number order, wrapping; the walk ends
// when Escape is let go.
#include "gameplay/modes/Zorvik2GameModeCreate.h"

#include <set>

#include "gameplay/modes/VZ_ModesTestSupport.h"
#include "round/setup/VZ_BaseGameModeData.h"

namespace VZR {
namespace {

// The course has gaps on purpose: from 2 the search must step over 3 and 4, and from 5 it must
// pass 27 and wrap before it finds 1.
TEST(EditorPlay, NextHoleCyclesThroughTheCourseInNumberOrder)
{
    const std::set<int> course = {1, 2, 5};
    auto has = [&](int n) { return course.count(n) > 0; };
    EXPECT_EQ(Zorvik2GameModeCreatePlay::NextHole(1, has), 2);
    EXPECT_EQ(Zorvik2GameModeCreatePlay::NextHole(2, has), 5);
    EXPECT_EQ(Zorvik2GameModeCreatePlay::NextHole(5, has), 1);
    EXPECT_EQ(Zorvik2GameModeCreatePlay::NextHole(-1, has), 1);  // from a practice area
    // Hole 4 is its own successor, found on the last of the 27 tries after 5 to 27 and 1 to 3 have
    // failed.
    EXPECT_EQ(Zorvik2GameModeCreatePlay::NextHole(4, [](int n) { return n == 4; }), 4);
    // Starting on the last number wraps at once, so 27 is again reached only on the final try.
    EXPECT_EQ(Zorvik2GameModeCreatePlay::NextHole(27, [](int n) { return n == 27; }), 27);
    EXPECT_EQ(Zorvik2GameModeCreatePlay::NextHole(3, [](int) { return false; }), -1);
}

class EditorPlayRound : public ModesTest::ModeRound<Zorvik2GameModeCreatePlay, VZ_BaseGameModeData> {
protected:
    void SetUp() override
    {
        ModeRound::SetUp();
        // Hole numbers differ from list positions here: position 2 holds hole 5, so mixing up the
        // two shows in the results.
        world.holes = {RoundTest::Hole{1, 4, {0, 0, 0}, {0, 0, 300}}, RoundTest::Hole{2, 3, {0, 0, 400}, {0, 0, 560}},
                       RoundTest::Hole{5, 3, {0, 0, 900}, {0, 0, 1050}}};
    }
};

TEST_F(EditorPlayRound, HolesFollowOneAnotherAndASingleHoleRepeats)
{
    world.current = 1;  // hole 2
    AddGolfer();
    Begin();
    std::vector<int> played;
    for (int hole = 0; hole < 3; ++hole) {
        ASSERT_TRUE(RunTo(RoundPhase::LineUpShot));
        played.push_back(world.VGetCurrentHoleNumber());
        // The pin is copied before the stroke because finishing the hole changes the current one.
        const VZ_Vector3 pin = world.CurrentHole()->pin;
        Stroke(RoundTest::Outcome{pin, true});
    }
    EXPECT_EQ(played, (std::vector<int>{2, 5, 1}));
    EXPECT_EQ(mode.VGetExitState(), RoundExit::CourseEditor);

    // With only hole 1 left the index must point at it, and finishing it must set up the same hole
    // again instead of stalling.
    world.holes.resize(1);
    world.current = 0;
    ASSERT_TRUE(RunTo(RoundPhase::LineUpShot));
    Stroke(RoundTest::Outcome{world.CurrentHole()->pin, true});
    ASSERT_TRUE(RunTo(RoundPhase::LineUpShot));
    EXPECT_EQ(world.VGetCurrentHoleNumber(), 1);
}

class EditorTestRound : public ModesTest::ModeRound<Zorvik2GameModeCreateTest, VZ_BaseGameModeData> {};

// The walker is made with the round, walks and is steered every frame of the walk, and goes
// with the round's end.
TEST_F(EditorTestRound, TheWalkStartsAtOnceAndEscapeLeavesOnItsRelease)
{
    world.holes = {RoundTest::Hole{1, 4}};
    world.current = 0;
    AddGolfer();
    Begin();
    EXPECT_EQ(view.walkersMade, 1);
    ASSERT_TRUE(RunTo(RoundPhase::FirstPerson, 3));
    // The walk goes past hole set-up altogether, so InitHole must not have been entered.
    EXPECT_EQ(mode.Count(RoundPhase::InitHole), 0);
    EXPECT_EQ(view.cameras.back(), VZ_RoundCamera::GolfFirstPerson);
    EXPECT_TRUE(view.walking);
    // Taken before the key goes down, to show that ten frames with Escape held still steer the
    // walker and request no exit.
    const int steered = view.steered;
    view.keys[Zorvik2GameModeCreateTest::kEscapeKey] = true;
    for (int i = 0; i < 10; ++i) Frame();
    EXPECT_EQ(view.steered, steered + 10);
    EXPECT_FALSE(ctl.IsExitRequested());
    view.keys[Zorvik2GameModeCreateTest::kEscapeKey] = false;
    // One frame with the key up is enough to complete the release.
    Frame();
    ASSERT_TRUE(ctl.IsExitRequested());
    EXPECT_EQ(ctl.GetRequestedExit(), RoundExit::CourseEditor);
    ctl.Shutdown();
    EXPECT_FALSE(view.walking);
    EXPECT_EQ(view.walkersDeleted, 1);
}

}  // namespace
}  // namespace VZR
