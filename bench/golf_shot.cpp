// A golf shot where the game spends on it: filling the club table's carries at start-up, the
// roll prediction made at every strike, and a whole drive with its roll through the ball and
// the physics world, on the flat range and on the sample course's first hole, beside a bare
// point-mass integration of the same flight with the same drag and lift (what the ball, the
// world, the course and the solver cost over the bare aerodynamics).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/VZBenchPairing.h"
#include "bench/VZBenchSupport.h"

#include "golfphysics/VZ_BallCoefficients.h"
#include "golfphysics/VZ_Clubs.h"
#include "course/VZ_Course2.h"
#include "course/VZ_GolfTemplate.h"
#include "course/VZ_GolfTemplateLibrary.h"
#include "course/VZ_Hole.h"
#include "course/VZ_WaterManager.h"
#include "golfphysics/VZ_GolfBall.h"
#include "golfphysics/VZ_PlayLayer.h"
#include "golfphysics/VZ_PlayTestSupport.h"
#include "golfphysics/VZ_ShotRange.h"
#include "platform/VZPlatformText.h"

namespace {
using namespace VZR;

SurfaceProperties Fairway()
{
    SurfaceProperties ground;
    VZ_ShotRange::ReadGround(std::string(VZ_SOURCE_ROOT) + "/data/Templates/Golf/Fairway.XML", &ground);
    return ground;
}

void BM_InitCarryTables(benchmark::State& state)
{
    for (auto _ : state) {
        VZ_Clubs::InitCarryTables();
        benchmark::DoNotOptimize(VZ_Clubs::Get(CLUB_DRIVER)->Carries[10]);
    }
}
BENCHMARK(BM_InitCarryTables)->Unit(benchmark::kMillisecond);

// The prediction the ball makes when struck: the drive simulated to rest and the world put back.
void BM_PredictRollOfADrive(benchmark::State& state)
{
    VZ_Clubs::InitCarryTables();
    VZ_ShotRange range(Fairway(), "Fairway");
    VZ_ShotResult launch;
    range.Launch(CLUB_DRIVER, 1.0f, 0.0f, 0.0f, &launch);
    VZ_Vector3 rest;
    for (auto _ : state) {
        range.Ball().PredictRoll(&rest, nullptr);
        benchmark::DoNotOptimize(rest);
    }
    state.counters["rest_z_m"] = rest.z;
}
BENCHMARK(BM_PredictRollOfADrive)->Unit(benchmark::kMillisecond);

// A full-power drive struck, flown, bounced and rolled to rest in the world, 0.01 s substeps.
void BM_DriveWithRoll(benchmark::State& state)
{
    VZ_Clubs::InitCarryTables();
    VZ_ShotRange range(Fairway(), "Fairway");
    VZ_ShotResult shot;
    for (auto _ : state) {
        shot = range.Strike(CLUB_DRIVER, 1.0f);
        benchmark::DoNotOptimize(shot);
    }
    state.counters["carry_m"] = shot.Carry;
    state.counters["total_m"] = shot.Total;
    state.counters["substeps"] = shot.Time / 0.01f;
}
BENCHMARK(BM_DriveWithRoll)->Unit(benchmark::kMillisecond);

// The same drive's flight as a bare point mass: the same launch, spin, gravity (the world's
// 10 m/s^2), air density, drag and lift tables, integrated in 0.01 s steps until it lands.
// Returns the carry (m); *steps the steps flown.
float PointMassDrive(int* steps)
{
    const float speed = VZ_Clubs::BallSpeed(CLUB_DRIVER, 1.0f);
    const VZ_ClubData& driver = *VZ_Clubs::Get(CLUB_DRIVER);
    const float halfRhoArea = 1.229f * 0.5f * 0.0014299972f;
    const float inverseMass = 1.0f / VZ_GolfBall::kMass;
    VZ_Vector3 v(0.0f, speed * Sine(driver.LaunchLoft), speed * Cosine(driver.LaunchLoft));
    const VZ_Vector3 w(-driver.Spin, 0.0f, 0.0f);
    VZ_Vector3 p(0.0f, 0.0f, 0.0f);
    int n = 0;
    while (n < 6000) {
        const float speedSquared = v.LengthSquared();
        VZ_Vector3 drag = v;
        drag.Normalise();
        VZ_Vector3::Scale(drag, drag, -0.95f * VZ_BallCoefficients::Drag(w, v) * halfRhoArea * speedSquared);
        VZ_Vector3 lift;
        VZ_Vector3::Cross(lift, w, v);
        lift.Normalise();
        VZ_Vector3::Scale(lift, lift, 1.2f * VZ_BallCoefficients::Lift(w, v) * halfRhoArea * speedSquared);
        v.x += (drag.x + lift.x) * inverseMass * 0.01f;
        v.y += ((drag.y + lift.y) * inverseMass - 10.0f) * 0.01f;
        v.z += (drag.z + lift.z) * inverseMass * 0.01f;
        p.x += v.x * 0.01f;
        p.y += v.y * 0.01f;
        p.z += v.z * 0.01f;
        ++n;
        if (p.y < 0.0f) break;
    }
    *steps = n;
    return p.z;
}

void BM_PointMassDrive(benchmark::State& state)
{
    VZ_Clubs::InitCarryTables();
    float carry = 0.0f;
    int steps = 0;
    for (auto _ : state) {
        carry = PointMassDrive(&steps);
        benchmark::DoNotOptimize(carry);
    }
    state.counters["carry_m"] = carry;
    state.counters["substeps"] = steps;
}
BENCHMARK(BM_PointMassDrive)->Unit(benchmark::kMicrosecond);

// A drive (strike with its roll prediction, flight, bounces and roll to rest) against its floor,
// the bare point-mass flight, timed back to back in every iteration in alternating order; each
// side's time is divided by its own substeps, so the ratio is the cost of a substep of the
// game's shot over a bare one. Min and median of the per-pair ratios, printed last.
void PairDriveWithPointMass(benchmark::State& state, VZ_ShotRange& range)
{
    VZ_ShotResult shot;
    int floorSteps = 0;
    float floorCarry = 0.0f;
    std::vector<double> ratios, pathStep, floorStep;
    for (auto _ : state) {
        const bool pathFirst = ratios.size() % 2 == 0;
        double pathNs = 0.0, floorNs = 0.0;
        for (int side = 0; side < 2; ++side) {
            const auto start = std::chrono::steady_clock::now();
            if ((side == 0) == pathFirst) shot = range.Strike(CLUB_DRIVER, 1.0f);
            else floorCarry = PointMassDrive(&floorSteps);
            const double ns =
                std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count();
            ((side == 0) == pathFirst ? pathNs : floorNs) = ns;
        }
        benchmark::DoNotOptimize(shot);
        benchmark::DoNotOptimize(floorCarry);
        const double substeps = std::max(1.0, static_cast<double>(shot.Time / 0.01f));
        pathStep.push_back(pathNs / substeps);
        floorStep.push_back(floorNs / std::max(1, floorSteps));
        ratios.push_back(floorStep.back() > 0.0 ? pathStep.back() / floorStep.back() : 0.0);
    }
    if (ratios.empty()) return;
    state.counters["total_m"] = shot.Total;
    state.counters["ns_drive_step"] = Bench::Pairing::Median(pathStep);
    state.counters["ns_point_mass_step"] = Bench::Pairing::Median(floorStep);
    state.counters["pairs"] = static_cast<double>(ratios.size());
    state.counters["ratio_median"] = Bench::Pairing::Median(ratios);
    state.counters["ratio_min"] = *std::min_element(ratios.begin(), ratios.end());
}

// On the flat practice range.
void BM_DriveStepAgainstPointMassStep(benchmark::State& state)
{
    VZ_Clubs::InitCarryTables();
    VZ_ShotRange range(Fairway(), "Fairway");
    PairDriveWithPointMass(state, range);
}
BENCHMARK(BM_DriveStepAgainstPointMassStep)->Unit(benchmark::kMillisecond);

// Off the sample course's first tee towards its pin, on a peg, in the course's own world (its
// terrain, areas, water, placed objects and grass in the spatial index), as a round plays it.
void BM_CourseDriveStepAgainstPointMassStep(benchmark::State& state)
{
    const std::filesystem::path file = Bench::GameDataRoot().parent_path() / "Courses" / "Sample Links.VJ2";
    if (!std::filesystem::exists(file)) {
        state.SkipWithError("build the game's content first (build/game/Courses)");
        return;
    }
    VZ_Clubs::InitCarryTables();
    VZ_WaterManager water;
    VZ_GolfTemplate defaultTemplate;
    VZ_GolfTemplateLibrary library;
    library.Initialise(&defaultTemplate,
                       Platform::ToUtf16(std::string(VZ_SOURCE_ROOT) + "/data/Templates/Golf").c_str());
    VZ_Course2 course;
    if (course.LoadFile(Platform::ToUtf16(file.string()).c_str(), COURSE_KIND_EDITOR, false) != CourseLoadResult::Ok ||
        course.FindHole(1) == nullptr) {
        state.SkipWithError("the sample course did not load");
        return;
    }
    PlayTest::BeginPlay(course, 1);
    {
        const VZ_Hole& hole = *course.FindHole(1);
        const VZ_Vector3 tee = hole.AverageTeePosition(), pin = hole.AveragePinPosition();
        VZ_ShotRange range(VZ_PlayLayer::GetWorld());
        range.SetStart(tee, std::atan2(pin.x - tee.x, pin.z - tee.z), true);
        PairDriveWithPointMass(state, range);
    }
    PlayTest::EndPlay(course);
}
BENCHMARK(BM_CourseDriveStepAgainstPointMassStep)->Unit(benchmark::kMillisecond);

}  // namespace
