// A golf shot where the game spends on it: filling the club table's carries at start-up, the
// roll prediction made at every strike, and a whole drive with its roll through the ball and
// the physics world beside a bare point-mass integration of the same flight with the same drag
// and lift (what the ball, the world and the solver cost over the bare aerodynamics).
#include <benchmark/benchmark.h>

#include <string>

#include "physics/golf/VZ_BallCoefficients.h"
#include "physics/golf/VZ_Clubs.h"
#include "physics/golf/VZ_GolfBall.h"
#include "physics/golf/VZ_ShotRange.h"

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
void BM_PointMassDrive(benchmark::State& state)
{
    VZ_Clubs::InitCarryTables();
    const float speed = VZ_Clubs::BallSpeed(CLUB_DRIVER, 1.0f);
    const VZ_ClubData& driver = *VZ_Clubs::Get(CLUB_DRIVER);
    const float halfRhoArea = 1.229f * 0.5f * 0.0014299972f;
    const float inverseMass = 1.0f / VZ_GolfBall::kMass;
    float carry = 0.0f;
    int steps = 0;
    for (auto _ : state) {
        VZ_Vector3 v(0.0f, speed * Sine(driver.LaunchLoft), speed * Cosine(driver.LaunchLoft));
        const VZ_Vector3 w(-driver.Spin, 0.0f, 0.0f);
        VZ_Vector3 p(0.0f, 0.0f, 0.0f);
        steps = 0;
        while (steps < 6000) {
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
            ++steps;
            if (p.y < 0.0f) break;
        }
        carry = p.z;
        benchmark::DoNotOptimize(carry);
    }
    state.counters["carry_m"] = carry;
    state.counters["substeps"] = steps;
}
BENCHMARK(BM_PointMassDrive)->Unit(benchmark::kMicrosecond);

} // namespace
