// The HUD's launch prediction and the shot meter's band: what a change of club, shot type,
// stance, lie or power scale costs. GetPredictedDistance on a cache miss runs the full-power
// flight and roll and the suggested power's two trials; BuildArc samples a swing and rebuilds
// the band and its tables.
#include <benchmark/benchmark.h>

#include "physics/VZ_Environment.h"
#include "golfphysics/VZ_Clubs.h"
#include "golfphysics/VZ_GolfBallTestSupport.h"
#include "play/hud/VZ_HUD2010.h"
#include "play/hud/VZ_HUDTestSupport.h"
#include "play/hud/VZ_ShotMeter.h"
#include "round/golfers/VZ_Golfer.h"

namespace {
using namespace VZR;

class BenchRound : public VZ_HUDRound {
public:
    int GetPhase() const override { return kPhaseLineUpShot; }
    VZ_Golfer* GetCurrentGolfer() const override { return golfer; }
    VZ_Golfer* golfer = nullptr;
};

// A pitching wedge 60 m from the pin on the test course: within reach, so both trials run.
void BM_PredictedDistanceCacheMiss(benchmark::State& state)
{
    VZ_Clubs::InitCarryTables();
    VZ_Environment::Get().SetDefaults();
    GolfBallTest::Course course;
    VZ_Golfer golfer(VZ_Golfer::kTypeHuman);
    golfer.CreateBall(nullptr);
    VZ_Matrix identity;
    VZ_Matrix::Identity(identity);
    golfer.GetBall()->Place(VZ_GolfBall::PLACE_ON_GROUND, VZ_Vector3(15.0f, 0.0f, 0.0f), identity, false);
    for (int i = 0; i < VZ_Golfer::kBagSlots; ++i)
        if (golfer.Bag[i] == VZ_Golfer::kClubPitchingWedge) golfer.CurrClubIndex = i;
    course.m_xRound.m_iClub = VZ_Golfer::kClubPitchingWedge;
    BenchRound round;
    round.golfer = &golfer;
    VZ_HUD2010 hud(round);
    hud.SetAimFromDirection(VZ_Vector3(1.0f, 0.0f, 0.0f));
    course.m_xRound.m_fAim = hud.GetAimAngle();
    bool half = false;
    float d = 0.0f;
    for (auto _ : state) {
        half = !half;
        hud.SetPowerScale(half ? 0.5f : 1.0f);  // a new key: the prediction runs again
        d = hud.GetPredictedDistance();
        benchmark::DoNotOptimize(d);
    }
    state.counters["distance_m"] = d;
    state.counters["suggested"] = hud.GetSuggestedPower();
}
BENCHMARK(BM_PredictedDistanceCacheMiss)->Unit(benchmark::kMillisecond);

void BM_BuildArc(benchmark::State& state)
{
    HUDTest::Context context;
    context.golfer.Club = 0;
    VZ_ShotMeter meter(context);
    for (auto _ : state) {
        meter.BuildArc();
        benchmark::DoNotOptimize(meter.GetDownswingTable().data());
    }
}
BENCHMARK(BM_BuildArc)->Unit(benchmark::kMicrosecond);

}  // namespace
