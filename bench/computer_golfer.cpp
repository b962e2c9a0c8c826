// The computer golfer's decisions on the sample course, each of which runs inside one frame of
// its turn: Think from the par 5's tee (the planner's grid over the hole: build, value, score,
// smooth, pick; the flight predictions), and ComputeShot for a 10 m putt (the green model and its
// roll predictions) and a 30 m chip (the chip model's flight, slope walk and refinement); and a
// whole turn in the running game beside its floor.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <filesystem>

#include "VZBenchSupport.h"
#include "bench/VZBenchPairing.h"
#include "bench/VZBenchRound.h"
#include "bench/VZBenchSmoke.h"
#include "foundation/VZ_GameClock.h"
#include "foundation/VZ_Random.h"
#include "gameplay/ai/VZ_AITestSupport.h"
#include "gameplay/ai/VZ_ComputerGolfer.h"
#include "physics/VZ_Environment.h"
#include "round/golfers/VZ_Golfer.h"
#include "round/setup/VZ_BaseGameModeData.h"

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
BENCHMARK(BM_TurnFramesFromParFiveTee)->Unit(benchmark::kMillisecond)->Iterations(VZR::Bench::Iterations(5));

void BM_TurnFramesChip30m(benchmark::State& state)
{
    TurnFrames(state, false);
}
BENCHMARK(BM_TurnFramesChip30m)->Unit(benchmark::kMillisecond)->Iterations(VZR::Bench::Iterations(5));

// A computer golfer's turn in the running game beside its floor: two computer golfers on the
// sample course's first hole, the game on its own clock at the pace the headless frame allows
// (the whole frame step, drawing included). Each iteration is one turn, from the golfer's
// address to the next golfer's; its floor is the same turn's length on the game clock, the
// address and swing animations, the flight and roll and the round's hold times as the round
// times them. The ratio (wall over game time) is what a player waits beyond those: the
// thinking's frames, and frames so slow that the game clock falls behind the wall's. The game
// clock takes at most a second from one frame, so the ratio alone hides a frame shorter than
// that: beside it each whole frame is timed, the longest ("longest_frame_ms") and those over
// 100 ms ("frames_over_100ms", per turn) printed too.
void BM_TurnInGameOverItsFloor(benchmark::State& state)
{
    std::error_code error;
    if (!std::filesystem::exists(std::filesystem::path(VZ_GAME_DIR) / "Sys" / "Effects.QXV", error)) {
        state.SkipWithError("build the game's content first (game/Sys/Effects.QXV)");
        return;
    }
    static TestSupport::ScopedTempFolder scratch("vz-bench-computer-turn");
    if (!scratch.IsMade() || !Bench::LinkGameFolder(VZ_GAME_DIR, scratch.Path())) {
        state.SkipWithError("no built game folder");
        return;
    }
    auto app = Bench::StartRoundAtAddress(scratch.Path(), {}, "course=Sample Links;holes=1;players=1;computers=1");
    if (!app) {
        state.SkipWithError("the round did not reach the first address");
        return;
    }
    Zorvik2GameModeController& round = app->GetRoundController();
    for (auto& golfer : round.GetModeData()->Players) golfer->Profile.Personal.Type = VZ_Golfer::kTypeComputer;
    Bench::Pairing pairing(1.0);
    constexpr double kLongestTurnSeconds = 300.0;
    double longestFrame = 0.0;
    int longFrames = 0;
    for (auto _ : state) {
        const VZ_Golfer* golfer = round.GetCurrentGolfer();
        const float gameStart = VZ_GameClock::GetTotalTime();
        const auto wallStart = std::chrono::steady_clock::now();
        double wall = 0.0;
        bool handedOver = false;
        RoundPhase last = round.GetPhase();
        for (;;) {
            const auto frameStart = std::chrono::steady_clock::now();
            if (handedOver || wall >= kLongestTurnSeconds || !app->RunFrame()) break;
            const double frame =
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - frameStart).count();
            longestFrame = std::max(longestFrame, frame);
            if (frame > 100.0) ++longFrames;
            const RoundPhase phase = round.GetPhase();
            handedOver = phase != last && phase == RoundPhase::LineUpShot && round.GetCurrentGolfer() != golfer;
            last = phase;
            wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
        }
        if (!handedOver) {
            state.SkipWithError("the turn did not hand over to the next golfer");
            break;
        }
        pairing.Add(wall * 1e9, static_cast<double>(VZ_GameClock::GetTotalTime() - gameStart) * 1e9);
    }
    AppTest::StopApplication(app);
    state.counters["longest_frame_ms"] = longestFrame;
    state.counters["frames_over_100ms"] = static_cast<double>(longFrames) / static_cast<double>(state.iterations());
    pairing.Report(state, "turn", "floor");
}
BENCHMARK(BM_TurnInGameOverItsFloor)->Unit(benchmark::kSecond)->Iterations(VZR::Bench::Iterations(3));

}  // namespace
