// The front-end machine's staged replacement on a clock of the test's own: what each state
// sees (enter, update, exit) frame by frame for every pairing of fade times, one request
// replacing another, push and pop without fades, and the start-up splash.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/VZ_GameClock.h"
#include "frontend/Zorvik2GameStateDeveloperSplashScreen.h"
#include "frontend/Zorvik2GameStateMachine.h"

namespace VZR {
namespace {

INT64 s_iNow = 1000000;
INT64 TestCounter()
{
    return s_iNow;
}

std::string s_sLog;
int s_iFrame = 0;

// A state that notes each call with the frame it came in.
class NotingState : public BaseGameState {
public:
    NotingState(const char* name, float fadeIn, float fadeOut) : m_name(name), m_in(fadeIn), m_out(fadeOut) {}
    void VEnter() override { Note("enter"); }
    void VUpdate(float) override { Note("update"); }
    void VRender() override {}
    void VSuspend() override { Note("suspend"); }
    void VResume() override { Note("resume"); }
    void VExit() override { Note("exit"); }
    float VGetFadeInTime() override { return m_in; }
    float VGetFadeOutTime() override { return m_out; }

private:
    void Note(const char* what) { s_sLog += std::to_string(s_iFrame) + ":" + m_name + "." + what + " "; }
    std::string m_name;
    float m_in, m_out;
};

// Exits whatever is still on the machine before the test's own states go.
struct LeaveAtEnd {
    Zorvik2GameStateMachine& machine;
    ~LeaveAtEnd() { machine.Shutdown(); }
};

class FrontEndMachine : public ::testing::Test {
protected:
    static constexpr float kStep = 0.04f;  // seconds between frames

    void SetUp() override
    {
        ASSERT_TRUE(VZ_GameClock::Initialise());
        machine.SetCounterSource(&TestCounter);
        s_sLog.clear();
        s_iFrame = 0;
    }
    void TearDown() override { machine.Shutdown(); }

    // One frame: the clock moves on, then the machine's update.
    void Frame()
    {
        ++s_iFrame;
        s_iNow += static_cast<INT64>(kStep * VZ_GameClock::GetCounterFrequency());
        machine.Update(kStep);
    }
    // Puts a state on top (its fade-in run out) and forgets what that noted.
    void Start(BaseGameState& state)
    {
        machine.SetPendingState(&state);
        Frame();
        for (int i = 0; i < 100 && machine.IsFading(); ++i) Frame();
        ASSERT_EQ(machine.GetTopState(), &state);
        ASSERT_FALSE(machine.IsFading());
        s_sLog.clear();
        s_iFrame = 0;
    }

    Zorvik2GameStateMachine machine;
};

// Fades of 0.1 s at 0.04 s a frame: frames 1-4 dark (elapsed 0, .04, .08, .1), the fade ends
// at the first advance after its time is up (frame 5).
TEST_F(FrontEndMachine, StagedReplacementFrameByFrame)
{
    struct Case {
        const char* name;
        bool withOld;
        float oldOut, newIn;
        int secondRequestFrame;  // 0: none; else C replaces B in that frame
        const char* expected;
        int frames;
    } cases[] = {
        {"menu to menu", true, 0.1f, 0.1f, 0, "5:A.exit 5:B.enter 9:B.update 10:B.update ", 10},
        {"menu to play", true, 0.1f, 0.0f, 0, "5:A.exit 5:B.enter 5:B.update 6:B.update ", 6},
        {"play to menu", true, 0.0f, 0.1f, 0, "1:A.exit 1:B.enter 5:B.update 6:B.update ", 6},
        {"play to play", true, 0.0f, 0.0f, 0, "1:A.exit 1:B.enter 1:B.update 2:B.update ", 2},
        {"empty stack, no fade", false, 0.0f, 0.0f, 0, "1:B.enter 1:B.update ", 1},
        {"empty stack, fade in", false, 0.0f, 0.1f, 0, "1:B.enter 5:B.update ", 5},
        {"second request in the same frame", true, 0.0f, 0.0f, 1, "1:A.exit 1:C.enter 1:C.update ", 1},
        {"second request during the fade-out", true, 0.1f, 0.0f, 3, "5:A.exit 5:C.enter 5:C.update ", 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Zorvik2GameStateMachine m;
        m.SetCounterSource(&TestCounter);
        NotingState a("A", 0.0f, c.oldOut), b("B", c.newIn, 0.0f), c2("C", 0.0f, 0.0f);
        LeaveAtEnd leave{m};
        s_iFrame = 0;
        if (c.withOld) {
            m.SetPendingState(&a);
            m.Update(kStep);
            ASSERT_EQ(m.GetTopState(), &a);
        }
        s_sLog.clear();
        m.SetPendingState(&b);
        for (s_iFrame = 1; s_iFrame <= c.frames; ++s_iFrame) {
            if (s_iFrame == c.secondRequestFrame) m.SetPendingState(&c2);
            s_iNow += static_cast<INT64>(kStep * VZ_GameClock::GetCounterFrequency());
            m.Update(kStep);
            if (s_iFrame >= 1 && s_iFrame <= 4 && c.oldOut > 0.0f && c.withOld) {
                EXPECT_TRUE(m.IsFadingOut()) << "frame " << s_iFrame;
                EXPECT_EQ(m.GetTopState(), &a) << "the old state stays drawn under the fade";
            }
        }
        EXPECT_EQ(s_sLog, c.expected);
        EXPECT_FALSE(m.IsFading());
        EXPECT_EQ(m.GetPendingState(), nullptr);
        if (c.withOld) {
            EXPECT_EQ(m.GetPreviousState(), &a);
        }
    }
}

TEST_F(FrontEndMachine, FadeAlphaDarkensThenLightens)
{
    NotingState a("A", 0.0f, 0.1f), b("B", 0.1f, 0.0f);
    LeaveAtEnd leave{machine};
    Start(a);
    machine.SetPendingState(&b);
    Frame();  // fade-out starts
    Frame();  // 0.04 of 0.1
    EXPECT_EQ(machine.GetFadeOut().GetState(), VZ_ScreenFade::kFadingOut);
    EXPECT_NEAR(static_cast<int>(machine.GetFadeOut().GetAlpha()), 102, 1);
    for (int i = 0; i < 3; ++i) Frame();  // the switch
    ASSERT_TRUE(machine.IsFadingIn());
    EXPECT_EQ(machine.GetFadeIn().GetAlpha(), 255u) << "the new state starts black";
    Frame();
    EXPECT_NEAR(static_cast<int>(machine.GetFadeIn().GetAlpha()), 255 - 102, 1);
}

TEST_F(FrontEndMachine, PushAndPopRunAtOnceWithoutFades)
{
    NotingState wizard("W", 0.1f, 0.1f), editor("E", 0.1f, 0.1f), next("N", 0.1f, 0.1f);
    LeaveAtEnd leave{machine};
    Start(wizard);
    machine.SetPendingState(&next);
    machine.PushState(&editor);
    EXPECT_EQ(s_sLog, "0:W.suspend 0:E.enter ");
    EXPECT_EQ(machine.GetTopState(), &editor);
    EXPECT_FALSE(machine.IsFading());
    EXPECT_EQ(machine.GetPendingState(), &next) << "the pending slot is untouched";
    machine.PopState();
    EXPECT_EQ(s_sLog, "0:W.suspend 0:E.enter 0:E.exit 0:W.resume ");
    EXPECT_EQ(machine.GetTopState(), &wizard);
    EXPECT_FALSE(machine.IsFading());
}

TEST_F(FrontEndMachine, StartsWithTheSplashFadedInOverHalfASecond)
{
    EXPECT_EQ(machine.GetPendingState(), &g_xDeveloperSplashState);
    EXPECT_EQ(machine.GetTopState(), nullptr) << "nothing is entered before the first update";
    Frame();
    EXPECT_EQ(machine.GetTopState(), &g_xDeveloperSplashState);
    ASSERT_TRUE(machine.IsFadingIn());
    EXPECT_FLOAT_EQ(machine.GetFadeIn().GetDuration(), 0.5f);
    int frames = 1;
    while (machine.IsFading() && frames < 100) {
        Frame();
        ++frames;
    }
    EXPECT_EQ(frames, 15) << "0.5 s at 0.04 s a frame: 13 frames to reach it, one more to end";
}

}  // namespace
}  // namespace VZR
