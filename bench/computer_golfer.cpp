// The computer golfer's decisions on the sample course, each of which runs inside one frame of
// its turn: Think from the par 5's tee (the planner's grid over the hole: build, value, score,
// smooth, pick; the flight predictions), and ComputeShot for a 10 m putt (the green model and its
// roll predictions) and a 30 m chip (the chip model's flight, slope walk and refinement).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <ctime>
#include <filesystem>

#include "VZBenchSupport.h"
#include "foundation/VZ_Random.h"
#include "gameplay/ai/VZ_AITestSupport.h"
#include "gameplay/ai/VZ_ComputerGolfer.h"
#include "physics/VZ_Environment.h"

namespace {
using namespace VZR;

std::unique_ptr<AITest::SampleCourse> OpenSample(benchmark::State& state)
{
    const std::filesystem::path game = Bench::GameDataRoot().parent_path();
    auto sample =
        std::make_unique<AITest::SampleCourse>(game.string(), (game / "Courses" / "Sample Links.VJ2").string());
    if (!sample->Ok()) {
        state.SkipWithError("the sample course is not in the build's game folder");
        return nullptr;
    }
    VZ_Environment::Get().SetDefaults();
    return sample;
}

void BM_ThinkFromParFiveTee(benchmark::State& state)
{
    auto sample = OpenSample(state);
    if (!sample) return;
    VZ_Hole* hole = sample->SetHole(sample->HoleOfPar(5));
    sample->PlaceOnTee(*hole);
    VZ_Golfer& golfer = sample->golfer;
    golfer.SelectClub(VZ_Golfer::kClubDriver, false);
    sample->round->SetAimFromDirection(hole->GetPinPosition() - golfer.GetBall()->GetPos());
    SeedRandom(1);
    for (auto _ : state) {
        golfer.SelectClub(VZ_Golfer::kClubDriver, false);
        VZ_ComputerGolfer::Think(golfer, *sample->round);
        benchmark::DoNotOptimize(golfer.AITarget);
    }
}
BENCHMARK(BM_ThinkFromParFiveTee)->Unit(benchmark::kMillisecond);

// ComputeShot from a point that far from the first hole's pin, on or off its green.
void ComputeShotFrom(benchmark::State& state, float distance, bool onGreen, int club, int shotType)
{
    auto sample = OpenSample(state);
    if (!sample) return;
    VZ_Hole* hole = sample->SetHole(1);
    VZ_Vector3 from;
    if (!sample->PointFromPin(*hole, distance, onGreen, &from)) {
        state.SkipWithError("no such point round the first pin");
        return;
    }
    sample->Place(VZ_GolfBall::PLACE_ON_GROUND, from);
    VZ_Golfer& golfer = sample->golfer;
    golfer.SelectClub(club, true);
    sample->round->shotType = shotType;
    hole->DisablePinBody();
    golfer.AITarget = hole->GetPinPosition();
    sample->round->SetAimFromDirection(golfer.AITarget - from);
    SeedRandom(1);
    for (auto _ : state) {
        VZ_ComputerGolfer::ComputeShot(golfer, *sample->round);
        benchmark::DoNotOptimize(golfer.AIVelocity);
    }
}

void BM_ComputeShotPutt10m(benchmark::State& state)
{
    ComputeShotFrom(state, 10.0f, true, VZ_Golfer::kClubPutter, 0);
}
BENCHMARK(BM_ComputeShotPutt10m)->Unit(benchmark::kMillisecond);

void BM_ComputeShotChip30m(benchmark::State& state)
{
    ComputeShotFrom(state, 30.0f, false, VZ_Golfer::kClubPitchingWedge, 1);
}
BENCHMARK(BM_ComputeShotChip30m)->Unit(benchmark::kMillisecond);

double ThreadCpuMs()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) * 1e-6;
}

// The turn's frames as the round runs them, from the par 5's tee and from 30 m short of the
// first pin: the main thread's CPU in each frame of UpdateAITurn, the longest against the 16 ms
// a frame may spend on it (ratio = longest frame / 16 ms; at most 1 when the thinking is spread).
void TurnFrames(benchmark::State& state, bool tee)
{
    auto sample = OpenSample(state);
    if (!sample) return;
    VZ_Golfer& golfer = sample->golfer;
    VZ_Hole* hole = nullptr;
    if (tee) {
        hole = sample->SetHole(sample->HoleOfPar(5));
        sample->PlaceOnTee(*hole);
        golfer.SelectClub(VZ_Golfer::kClubDriver, false);
    } else {
        hole = sample->SetHole(1);
        VZ_Vector3 from;
        if (!sample->PointFromPin(*hole, 30.0f, false, &from)) {
            state.SkipWithError("no such point round the first pin");
            return;
        }
        sample->Place(VZ_GolfBall::PLACE_ON_GROUND, from);
        golfer.SelectClub(VZ_Golfer::kClubPitchingWedge, true);
        sample->round->shotType = 1;
    }
    sample->round->SetAimFromDirection(hole->GetPinPosition() - golfer.GetBall()->GetPos());
    SeedRandom(1);
    double longest = 0.0, total = 0.0;
    int frames = 0;
    for (auto _ : state) {
        golfer.AIState = 0;
        frames = 0;
        bool ready = false;
        while (!ready && frames < 20) {
            const double start = ThreadCpuMs();
            ready = VZ_ComputerGolfer::UpdateAITurn(golfer, *sample->round);
            const double spent = ThreadCpuMs() - start;
            longest = std::max(longest, spent);
            total += spent;
            ++frames;
        }
    }
    state.counters["frames"] = frames;
    state.counters["longest_frame_ms"] = longest;
    state.counters["turn_cpu_ms"] = total / static_cast<double>(state.iterations());
    state.counters["ratio"] = longest / 16.0;
}

void BM_TurnFramesFromParFiveTee(benchmark::State& state)
{
    TurnFrames(state, true);
}
BENCHMARK(BM_TurnFramesFromParFiveTee)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_TurnFramesChip30m(benchmark::State& state)
{
    TurnFrames(state, false);
}
BENCHMARK(BM_TurnFramesChip30m)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
