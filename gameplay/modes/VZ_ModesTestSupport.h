// Test support of the other ways to play (tests only): a headless round of one mode on the
// scripted course and presentation, with frames, strokes and a run to a phase.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "foundation/VZ_Random.h"
#include "gameplay/VZ_RoundTestSupport.h"
#include "gameplay/Zorvik2GameModeController.h"

namespace VZR::ModesTest {

// Counts the phases a mode begins.
template <class Mode> class Counting : public Mode {
public:
    std::vector<RoundPhase> begun;
#define VZ_COUNT_PHASE(name)                                                                                           \
    void VBegin##name() override                                                                                       \
    {                                                                                                                  \
        begun.push_back(RoundPhase::name);                                                                             \
        Mode::VBegin##name();                                                                                          \
    }
    VZ_ROUND_PHASES(VZ_COUNT_PHASE)
#undef VZ_COUNT_PHASE
    int Count(RoundPhase e) const
    {
        return static_cast<int>(std::count(begun.begin(), begun.end(), e));
    }
};

template <class Mode, class Data> class ModeRound : public ::testing::Test {
protected:
    static constexpr float kDt = 0.25f;

    RoundTest::ScriptWorld world;
    RoundTest::ScriptView view;
    Counting<Mode> mode;
    Data data;
    Zorvik2GameModeController ctl;
    std::vector<VZ_Golfer*> golfers;

    void SetUp() override { SeedRandom(11); }

    VZ_Golfer* AddGolfer(int type = VZ_Golfer::kTypeHuman)
    {
        auto g = std::make_unique<VZ_Golfer>(type);
        g->LocalID = static_cast<int>(golfers.size()) + 1;
        g->Profile.Personal.SwingType = 0;
        golfers.push_back(g.get());
        data.AddGolfer(std::move(g));
        return golfers.back();
    }

    void Begin()
    {
        ctl.SetCurrentMode(&mode);
        ctl.SetModeData(&data);
        ctl.SetWorld(&world);
        ctl.SetView(&view);
        ASSERT_TRUE(ctl.OnBegin(nullptr));
    }

    // One frame; a human golfer lining up swings at once.
    void Frame()
    {
        view.Frame(kDt);
        world.VStepPhysics(kDt);
        ctl.Update(kDt);
        VZ_Golfer* g = ctl.GetCurrentGolfer();
        if (swing && g && g->GetType() == VZ_Golfer::kTypeHuman && ctl.GetPhase() == RoundPhase::LineUpShot &&
            !ctl.HasPending())
            mode.OnClickSwingImpact();
    }

    bool RunTo(RoundPhase e, int n = 400)
    {
        for (int i = 0; i < n; ++i) {
            Frame();
            if (ctl.GetPhase() == e) return true;
        }
        return false;
    }

    // The current golfer's next stroke comes to rest as scripted; runs until ShotOver's choice
    // has begun.
    void Stroke(const RoundTest::Outcome& o)
    {
        world.outcomes.push_back(o);
        const int before = mode.Count(RoundPhase::ShotOver);
        for (int i = 0; i < 400 && mode.Count(RoundPhase::ShotOver) == before; ++i) Frame();
        ASSERT_GT(mode.Count(RoundPhase::ShotOver), before);
        Frame();
    }

    bool swing = true;
};

inline RoundTest::Outcome RestAt(float x, float z)
{
    return RoundTest::Outcome{VZ_Vector3(x, 0.0f, z)};
}

}  // namespace VZR::ModesTest
