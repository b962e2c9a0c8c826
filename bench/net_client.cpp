// Eight game clients joined to the game server through loopback: every round each client
// sends its aim and its target (two small frames back to back, as a player moving both does)
// and every client polls until it has all sixteen relayed copies. Reports relays per second
// and the relay latency (from the round's sends to each receipt), with and without
// TCP_NODELAY on the clients' game sockets, beside a plain loopback echo of the same frames (a
// thread that only copies each frame to all eight sockets, with and without TCP_NODELAY on
// its own sockets) as the floor.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "net/game/VZ_GameProtocol.h"
#include "net/game/VZ_Zorvik2Client.h"
#include "net/game/VZ_Zorvik2Server.h"
#include "net/transport/VZ_SocketWrapper.h"
#include "platform/VZPlatformFiles.h"
#include "platform/VZPlatformText.h"
#include "platform/VZTestFolders.h"

using namespace VZR;
using Clock = std::chrono::steady_clock;

namespace {

constexpr int kClients = 8;
constexpr int kRounds = 200;
constexpr auto kDeadline = std::chrono::seconds(30);
const DWORD kLoopback = ResolveHostAddress("127.0.0.1");

// A client that knows the course's id without reading it from a file. It disconnects in its own
// destructor, while its override of ReadCourseUID and m_Course still exist; in the base destructor
// virtual calls would no longer reach them.
class BenchClient : public VZ_Zorvik2Client {
public:
    explicit BenchClient(const VZ_UniqueID& course) : m_Course(course) {}
    ~BenchClient() override { Disconnect(); }
    // Ignores the path and returns the id that the benchmark also puts into the server's set-up,
    // so both sides name the same course.
    bool ReadCourseUID(VZ_UniqueID* id, const WCHAR*) override
    {
        *id = m_Course;
        return true;
    }

private:
    VZ_UniqueID m_Course;
};

constexpr int kFramesPerRound = 2;
// Each of the 8 clients sends 2 frames and each frame comes back to all 8, the sender included: 2
// * 8 * 8 = 128 receipts a round.
constexpr int kArrivalsPerRound = kFramesPerRound * kClients * kClients;

// The round's aim and target of one player.
template <class Queue> void SendRound(Queue queue, DWORD sender, int round)
{
    VZ_NetAim aim;
    aim.m_uPlayerID = sender;
    // The round number travels inside the record as a float, which holds such small integers
    // exactly, and RoundOf reads it back from the relayed copy.
    aim.m_fAngle = float(round);
    VZ_NetTarget target;
    target.m_uPlayerID = sender;
    target.m_Point[0] = float(round);
    // One message object is filled twice, so the queue callback must be done with its argument
    // when it returns.
    VZ_NetMessage message;
    BuildRecordMessage(message, MSGID_AIM, aim);
    queue(message);
    BuildRecordMessage(message, MSGID_TARGET, target);
    queue(message);
}

// Gives -1 for other ids and for records that do not parse. Rounds start at 0, so such messages
// never match the round being waited for.
int RoundOf(const VZ_NetMessage& message)
{
    VZ_NetAim aim;
    VZ_NetTarget target;
    if (message.GetID() == MSGID_AIM && ParseRecordMessage(message, aim)) return int(aim.m_fAngle);
    if (message.GetID() == MSGID_TARGET && ParseRecordMessage(message, target)) return int(target.m_Point[0]);
    return -1;
}

struct Figures {
    std::vector<double> latencies;
    int delivered = 0;
    double seconds = 0.0;

    // Sorts the samples in place first, since the percentiles are plain lookups by position. The
    // delivery check comes last and turns a run with missing relays into an error.
    void Report(benchmark::State& state)
    {
        std::sort(latencies.begin(), latencies.end());
        const auto percentile = [&](double p) {
            // The position is rounded down. With all 25600 samples, p = 0.50 gives 12799 and p =
            // 0.99 gives 25343; an empty list gives 0 instead of reading out of range.
            return latencies.empty() ? 0.0 : latencies[size_t(p * double(latencies.size() - 1))];
        };
        state.counters["relays_per_s"] = seconds > 0.0 ? delivered / seconds : 0.0;
        state.counters["latency_p50_us"] = percentile(0.50);
        state.counters["latency_p99_us"] = percentile(0.99);
        state.counters["relays_delivered"] = delivered;
        if (delivered != kRounds * kArrivalsPerRound) state.SkipWithError("not every relay arrived");
    }
};

// Runs the rounds: send(i, round) makes client i send; poll(i, message) takes one message.
template <class Send, class Poll> Figures RunRounds(Send send, Poll poll)
{
    Figures figures;
    figures.latencies.reserve(size_t(kRounds) * kArrivalsPerRound);
    const auto start = Clock::now();
    // One deadline covers all rounds together. If it passes in the middle of a round, the receipts
    // so far still count as delivered and no further round starts.
    const auto deadline = start + kDeadline;
    VZ_NetMessage message;
    for (int round = 0; round < kRounds && Clock::now() < deadline; ++round) {
        // Taken once before the first client sends, so the latency of a later client's frame also
        // contains the sends made before it.
        const auto sent = Clock::now();
        for (int i = 0; i < kClients; ++i) send(i, round);
        int arrivals = 0;
        while (arrivals < kArrivalsPerRound && Clock::now() < deadline) {
            for (int i = 0; i < kClients; ++i) {
                while (poll(i, message)) {
                    // Drops whatever else the client receives, such as notices from the server, so
                    // that only this round's relays are timed and counted.
                    if (RoundOf(message) != round) continue;
                    figures.latencies.push_back(std::chrono::duration<double, std::micro>(Clock::now() - sent).count());
                    ++arrivals;
                }
            }
            // Yields the processor to the relaying threads between polling passes. The pause is
            // also the grain of the measurement: a frame that arrives during it is stamped only
            // after it.
            std::this_thread::sleep_for(std::chrono::microseconds(50));
        }
        figures.delivered += arrivals;
    }
    figures.seconds = std::chrono::duration<double>(Clock::now() - start).count();
    return figures;
}

void BM_ClientRelay(benchmark::State& state)
{
    const bool noDelay = state.range(0) != 0;
    TestSupport::ScopedTempFolder scratch("vz-bench-courses");
    if (!scratch.IsMade()) {
        state.SkipWithError("no temporary folder");
        return;
    }
    const std::u16string courses = scratch.WidePath();
    // Gives the clients' courses folder a file with the name the server announces. Its six bytes
    // are only a filler, because BenchClient supplies the id itself.
    Platform::WriteFileAtomic((courses + u"/Bench.VJP").c_str(), "course", 6);
    VZ_UniqueID course;
    course.Generate();

    for (auto _ : state) {
        VZ_Zorvik2Server server;
        // Port 0 lets the system choose free ports, so the real numbers can be read only after
        // Start, as the client loop below does.
        server.SetPorts(0, 0);
        server.SetMaxPlayers(kClients);
        VZ_NetServerInfo& setup = server.GetSetup();
        setup.m_uVersion = kProtocolVersion;
        Platform::WideCopy(setup.m_szCourseFile, MAX_PATH, u"Bench.VJP");
        setup.m_CourseUID = course;
        server.Start();

        std::vector<std::unique_ptr<BenchClient>> clients;
        for (int i = 0; i < kClients; ++i) {
            clients.push_back(std::make_unique<BenchClient>(course));
            BenchClient& client = *clients.back();
            // Folder, data port and the no-delay choice are all set before Connect, so they are in
            // place when the connection is made.
            client.SetCoursesFolder(courses.c_str());
            client.SetDataPort(server.GetDataPort());
            client.SetNoDelay(noDelay);
            client.Connect(server.GetGamePort(), kLoopback);
        }
        // Everyone joined and knows everyone.
        const auto joinEnd = Clock::now() + std::chrono::seconds(10);
        VZ_NetMessage message;
        bool joined = false;
        while (!joined && Clock::now() < joinEnd) {
            // Starts each pass as true and is cleared by the first client that is not ready. The
            // messages are polled ahead of that test, so all clients are polled in each pass even
            // when an earlier one still lags.
            joined = true;
            for (auto& client : clients) {
                while (client->PollMessage(message)) {}
                // The own id must be known before the rounds start, because SendRound stamps it
                // into the records as the sender.
                joined = joined && client->GetStatus() == VZ_CLIENT_CONNECTED && client->GetPlayerCount() == kClients &&
                         client->GetOwnPlayerID() != 0;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        if (!joined) {
            state.SkipWithError("the clients did not all join");
            break;
        }
        Figures figures = RunRounds(
            [&](int i, int round) {
                BenchClient& client = *clients[size_t(i)];
                SendRound([&](const VZ_NetMessage& m) { client.QueueMessage(m); }, client.GetOwnPlayerID(), round);
            },
            [&](int i, VZ_NetMessage& m) { return clients[size_t(i)]->PollMessage(m); });
        figures.Report(state);
        // Disconnects and destroys the clients while the server is still running.
        clients.clear();
    }
}

// The floor: a thread that copies every frame it receives to all eight sockets.
void BM_LoopbackEcho(benchmark::State& state)
{
    const bool noDelay = state.range(0) != 0;
    const bool echoNoDelay = state.range(1) != 0;
    for (auto _ : state) {
        VZ_SocketWrapper listener;
        listener.SetPort(0);
        listener.StartListening(16);
        std::vector<std::unique_ptr<VZ_SocketWrapper>> clients;
        std::vector<std::unique_ptr<VZ_SocketWrapper>> served;
        for (int i = 0; i < kClients; ++i) {
            auto client = std::make_unique<VZ_SocketWrapper>();
            client->SetNoDelay(noDelay);
            client->ConnectTo(kLoopback, listener.GetPort());
            std::unique_ptr<VZ_SocketWrapper> accepted;
            // One thread drives both ends of the connection, so it alternates between accepting
            // and polling the client until the server side exists, then finishes the client side.
            // Both loops share the same two seconds.
            const auto end = Clock::now() + std::chrono::seconds(2);
            while (!(accepted = listener.Accept()) && Clock::now() < end) client->PollConnected();
            while (!client->PollConnected() && Clock::now() < end) {}
            if (!accepted) {
                state.SkipWithError("no connection");
                return;
            }
            accepted->SetNoDelay(echoNoDelay);
            clients.push_back(std::move(client));
            served.push_back(std::move(accepted));
        }
        std::atomic<bool> stop{false};
        // While this thread runs, it alone uses the served sockets and the main thread uses only
        // the client ends, so no socket is shared between them.
        std::thread echo([&] {
            VZ_NetMessage message;
            while (!stop.load()) {
                bool any = false;
                for (auto& socket : served) {
                    while (socket->ReceiveMessage(message)) {
                        any = true;
                        // The sender gets its copy too, as RunRounds expects: 16 frames in make
                        // 128 out per round.
                        for (auto& target : served) target->QueueMessage(message);
                    }
                }
                // Sleeps only after a full pass without a message, so a burst is relayed without
                // pauses.
                if (!any) std::this_thread::sleep_for(std::chrono::microseconds(50));
            }
        });
        Figures figures = RunRounds(
            [&](int i, int round) {
                // No server hands out ids here, so the client's index plus one serves as the
                // sender.
                SendRound([&](const VZ_NetMessage& m) { clients[size_t(i)]->QueueMessage(m); }, DWORD(i + 1), round);
            },
            [&](int i, VZ_NetMessage& m) { return clients[size_t(i)]->ReceiveMessage(m); });
        // The thread holds references to served and stop, so it must have ended before they go out
        // of scope; joining it without setting stop would wait forever.
        stop = true;
        echo.join();
        figures.Report(state);
    }
}

// One iteration already holds 200 rounds. Real time is used because the work is spread over
// threads and much of it is waiting, which the main thread's CPU time would not show.
BENCHMARK(BM_ClientRelay)
    ->ArgName("nodelay")
    ->Arg(0)
    ->Arg(1)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
// The product of the two lists gives four runs, one for each pairing of the client and echo
// settings.
BENCHMARK(BM_LoopbackEcho)
    ->ArgNames({"nodelay", "echo_nodelay"})
    ->ArgsProduct({{0, 1}, {0, 1}})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
