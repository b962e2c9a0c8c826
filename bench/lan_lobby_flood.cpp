// A host lobby's LAN answering under a flood of queries: each frame (1/60 s of the answerer's
// clock) a sender fires N queries at the host port, then the lobby's one Answer call runs and
// is timed alone. The counters show the answers a second (held at the per-sender limit however
// large the flood) and the datagrams read a frame (held at the per-frame cap); the quiet case
// is the frame with no datagram waiting.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include "menus/network/VZ_LanDiscovery.h"

namespace {

using namespace VZR;

constexpr DWORD kLoopback = 0x0100007Fu;

void BM_LanAnswerUnderFlood(benchmark::State& state)
{
    VZ_LanSettings settings;
    settings.uHostPort = WORD(50000 + getpid() % 5000);
    VZ_LanAnswerer host(settings);
    if (!host.Open()) {
        state.SkipWithError("the host port could not be bound");
        return;
    }
    VZ_SocketWrapper flood;
    flood.BindUDP(0, 0);
    VZ_GameListing listing;
    listing.uPort = 60020;
    const VZ_NetMessage query(Lan::kMessageId);
    const int perFrame = int(state.range(0));
    double now = 0.0;
    int64_t answers = 0;
    for (auto _ : state) {
        state.PauseTiming();
        for (int i = 0; i < perFrame; ++i) flood.SendTo(query, kLoopback, settings.uHostPort);
        now += 1.0 / 60.0;
        state.ResumeTiming();
        answers += host.Answer(listing, now);
    }
    state.counters["answers_per_s"] = double(answers) / now;
    state.counters["queries_per_frame"] = perFrame;
}
BENCHMARK(BM_LanAnswerUnderFlood)->Arg(0)->Arg(16)->Arg(256)->Unit(benchmark::kMicrosecond);

}  // namespace
