/*
 * Checks the machine by comparing the exact order of callbacks that three recording states write
 * to one shared event list. Several tests clear the list after their set-up, so that only the step
 * under test is compared. The states just record, except where a test installs an update hook that
 * calls back into the machine.
 */
#include "foundation/BaseGameStateMachine.h"

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

using namespace VZR;

namespace {

using Events = std::vector<std::string>;

// Records every callback as "<name>:<callback>" and, on entry, whether it was on the stack.
class RecordingState : public BaseGameState {
public:
    // The list is kept by reference and shared by the states of a test, which makes the order
    // across states visible; it must outlive them.
    RecordingState(const char* name, Events& events) : m_sName(name), m_rEvents(events) {}

    void VEnter() override
    {
        // Tells the two routes apart: a pushed state is entered before it is stacked, a pending
        // one after.
        const bool onTop = GetMachine() && GetMachine()->GetTopState() == this;
        Record(onTop ? "Enter(on stack)" : "Enter");
    }
    void VUpdate(float elapsed) override
    {
        // Seconds become whole milliseconds by truncation, so 0.125 is recorded as 125.
        Record("Update " + std::to_string(static_cast<int>(elapsed * 1000)));
        // Runs after the record, so the events the hook causes follow this state's own update in
        // the list.
        if (m_fnOnUpdate) m_fnOnUpdate();
    }
    void VRender() override { Record("Render"); }
    void VSuspend() override { Record("Suspend"); }
    void VResume() override { Record("Resume"); }
    void VExit() override { Record("Exit"); }

    std::function<void()> m_fnOnUpdate;

private:
    void Record(const std::string& what) { m_rEvents.push_back(m_sName + ":" + what); }

    std::string m_sName;
    Events& m_rEvents;
};

class StateMachineTest : public ::testing::Test {
protected:
    // Declared before the states because members are constructed in order and the states bind to
    // this list.
    Events events;
    RecordingState a{"A", events};
    RecordingState b{"B", events};
    RecordingState c{"C", events};
    BaseGameStateMachine machine;
};

TEST_F(StateMachineTest, EmptyMachineDoesNothing)
{
    machine.Render();
    machine.Update(0.1f);
    machine.ExitTopState();
    machine.PopStates(0);
    EXPECT_EQ(machine.GetTopState(), nullptr);
    EXPECT_TRUE(events.empty());
}

TEST_F(StateMachineTest, PushEntersBeforeStackingAndPopResumes)
{
    machine.PushState(&a);
    machine.PushState(&b);
    EXPECT_EQ(machine.GetTopState(), &b);
    machine.Render();
    machine.PopState();
    EXPECT_EQ(machine.GetTopState(), &a);
    EXPECT_EQ(events, (Events{"A:Enter", "A:Suspend", "B:Enter", "B:Render", "B:Exit", "A:Resume"}));
    // A popped state still reports the machine that entered it.
    EXPECT_EQ(b.GetMachine(), &machine);
}

TEST_F(StateMachineTest, PopStatesCountsAndZeroDoesNothing)
{
    machine.PushState(&a);
    machine.PushState(&b);
    machine.PushState(&c);
    events.clear();
    machine.PopStates(0);
    EXPECT_TRUE(events.empty());
    machine.PopStates(2);
    // B is resumed only to be exited by the second pop, because each pop finishes with a resume
    // before the next begins.
    EXPECT_EQ(events, (Events{"C:Exit", "B:Resume", "B:Exit", "A:Resume"}));
    EXPECT_EQ(machine.GetTopState(), &a);
}

TEST_F(StateMachineTest, OnlyTheLastPendingStateIsEntered)
{
    machine.SetPendingState(&a);
    machine.SetPendingState(&b);
    EXPECT_TRUE(events.empty());  // nothing happens before the update
    machine.Update(0.02f);
    // The update that applies the request also updates the new state, with the same elapsed time.
    EXPECT_EQ(events, (Events{"B:Enter(on stack)", "B:Update 20"}));
    EXPECT_EQ(machine.GetTopState(), &b);
    EXPECT_EQ(machine.GetPreviousState(), nullptr);  // the stack was empty
    EXPECT_EQ(machine.GetPendingState(), nullptr);
}

TEST_F(StateMachineTest, ReplacementNeverResumesTheStateBelow)
{
    machine.PushState(&a);
    machine.PushState(&b);
    events.clear();
    machine.SetPendingState(&c);
    machine.Update(0.01f);
    EXPECT_EQ(events, (Events{"B:Exit", "C:Enter(on stack)", "C:Update 10"}));
    EXPECT_EQ(machine.GetPreviousState(), &b);
    // A is still below C: the replacement removed one entry and added one.
    EXPECT_EQ(machine.GetStackSize(), 2);
}

TEST_F(StateMachineTest, ReturnToPreviousStateEntersItAgainFromZero)
{
    machine.SetPendingState(&a);
    machine.Update(0.5f);
    machine.Update(0.25f);
    // 0.5 + 0.25: the update that entered the state counts towards its time as well.
    EXPECT_FLOAT_EQ(a.GetTimeInState(), 0.75f);
    machine.SetPendingState(&b);
    machine.Update(0.1f);
    events.clear();

    machine.ReturnToPreviousState();
    machine.Update(0.125f);
    EXPECT_EQ(events, (Events{"B:Exit", "A:Enter(on stack)", "A:Update 125"}));
    // Entering again restarts the time, so only the last 0.125 s counts and the earlier 0.75 s is
    // gone.
    EXPECT_FLOAT_EQ(a.GetTimeInState(), 0.125f);
    // Returning is itself a replacement, so B is now the previous state and a second return would
    // go back to it.
    EXPECT_EQ(machine.GetPreviousState(), &b);
}

TEST_F(StateMachineTest, ExitTopStateDoesNotResume)
{
    machine.PushState(&a);
    machine.PushState(&b);
    events.clear();
    machine.ExitTopState();
    EXPECT_EQ(events, (Events{"B:Exit"}));
    EXPECT_EQ(machine.GetTopState(), &a);
    EXPECT_TRUE(IsTopStateOf(&machine, &a));
    EXPECT_FALSE(IsTopStateOf(&machine, &b));
    EXPECT_FALSE(IsTopStateOf(nullptr, &a));
}

TEST_F(StateMachineTest, StatesChangeTheMachineFromTheirOwnCallbacks)
{
    // A state may push, or ask for its own replacement, while the machine's lock is held.
    a.m_fnOnUpdate = [this] { machine.PushState(&b); };
    b.m_fnOnUpdate = [this] {
        machine.SetPendingState(&c);
        machine.Update(0.0f);  // the next phase begins in the same frame
    };
    machine.PushState(&a);
    // A's hook pushes B during this update; B gets its first update in the next call.
    machine.Update(0.001f);
    EXPECT_EQ(machine.GetTopState(), &b);
    events.clear();
    machine.Update(0.002f);
    // The nested Update replaces B and gives C its 0 ms update; the outer call had already chosen
    // B, so C is not updated again with 2 ms.
    EXPECT_EQ(events, (Events{"B:Update 2", "B:Exit", "C:Enter(on stack)", "C:Update 0"}));
    EXPECT_EQ(machine.GetTopState(), &c);
    EXPECT_EQ(machine.GetStackSize(), 2);
}

}  // namespace
