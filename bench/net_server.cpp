// The game server under load, over loopback only: 8 joined players relay aims and shots
// while 32 connect-and-inspect attempts come and go and a hostile client keeps sending
// malformed frames (reconnecting whenever the server drops it). Reports the relay latency
// (time from a player's send to each player's receipt of the relayed copy) and throughput,
// and checks that every joined player was served to the end. Bounded in count and time.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <memory>
#include <random>
#include <thread>
#include <vector>

#include "net/game/VZ_GameProtocol.h"
#include "net/game/VZ_NetBallState.h"
#include "net/game/VZ_NetPlayerInfo.h"
#include "net/game/VZ_Zorvik2Server.h"
#include "net/transport/VZ_SocketWrapper.h"

using namespace VZR;
using Clock = std::chrono::steady_clock;

namespace {

constexpr int kPlayers = 8;
constexpr int kInspections = 32;
constexpr int kRounds = 100;  // every player sends one message per round
constexpr auto kDeadline = std::chrono::seconds(30);
const DWORD kLoopback = ResolveHostAddress("127.0.0.1");

bool Connect(VZ_SocketWrapper& socket, WORD port)
{
    if (!socket.ConnectTo(kLoopback, port))
        return false;
    const auto end = Clock::now() + std::chrono::seconds(2);
    while (!socket.PollConnected()) {
        if (Clock::now() > end || socket.GetState() == VZ_SOCKET_IDLE)
            return false;
        std::this_thread::sleep_for(std::chrono::microseconds(100));
    }
    return true;
}

bool Receive(VZ_SocketWrapper& socket, VZ_NetMessage& message, int milliseconds)
{
    const auto end = Clock::now() + std::chrono::milliseconds(milliseconds);
    while (!socket.ReceiveMessage(message)) {
        if (Clock::now() > end || socket.GetState() == VZ_SOCKET_IDLE)
            return false;
        std::this_thread::sleep_for(std::chrono::microseconds(50));
    }
    return true;
}

struct Player {
    VZ_SocketWrapper socket;
    DWORD id = 0;
};

DWORD Join(Player& player, WORD port)
{
    VZ_NetMessage message;
    if (!Connect(player.socket, port) || !Receive(player.socket, message, 2000) || message.GetID() != MSGID_CONNECT_OK)
        return 0;
    BuildRecordMessage(message, MSGID_CLIENT_INFO, VZ_NetPlayerInfo());
    player.socket.QueueMessage(message);
    while (Receive(player.socket, message, 2000)) {
        VZ_NetPlayerInfo record;
        if (message.GetID() == MSGID_PLAYER_INFO && ParseRecordMessage(message, record) && record.m_uOwnRecord)
            return record.m_uPlayerID;
    }
    return 0;
}

// Connect, ask for the set-up, leave. Counts answers and refusals.
void Inspect(WORD port, int count, std::atomic<int>& answered, std::atomic<int>& refused)
{
    for (int i = 0; i < count; ++i) {
        VZ_SocketWrapper socket;
        VZ_NetMessage message;
        if (!Connect(socket, port) || !Receive(socket, message, 2000))
            continue;
        if (message.GetID() == MSGID_SERVER_FULL) {
            ++refused;
            continue;
        }
        socket.QueueMessage(VZ_NetMessage(MSGID_SERVER_INFO));
        if (Receive(socket, message, 2000) && message.GetID() == MSGID_SERVER_INFO)
            ++answered;
    }
}

// Malformed frames of every kind until told to stop; reconnects when dropped.
void Hostile(WORD port, const std::atomic<bool>& stop, std::atomic<int>& frames, std::atomic<int>& reconnects)
{
    std::mt19937 random(99);
    std::vector<BYTE> junk(VZ_NetMessage::kMaxPayload);
    auto socket = std::make_unique<VZ_SocketWrapper>();
    while (!stop.load()) {
        if (socket->GetState() != VZ_SOCKET_CONNECTED) {
            socket = std::make_unique<VZ_SocketWrapper>();
            if (!Connect(*socket, port))
                continue;
            ++reconnects;
        }
        const int kind = int(random() % 4);
        if (kind == 0) {
            const BYTE oversized[] = {0xff, 0xff, BYTE(random()), 0};  // closes the connection
            socket->SendRaw(oversized, sizeof(oversized));
        } else {
            // Known ids with wrong sizes, unknown ids, and spoofs in other players' names.
            VZ_NetMessage message(WORD(kind == 1 ? random() % 50 : 10 + random() % 37));
            const size_t length = random() % (kind == 3 ? 2000 : 40);
            for (size_t i = 0; i < length; ++i)
                junk[i] = BYTE(random());
            message.Append(junk.data(), length);
            socket->QueueMessage(message);
        }
        ++frames;
        VZ_NetMessage reply;
        while (socket->ReceiveMessage(reply)) {
        }
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
}

VZ_NetMessage StampedMessage(int round, DWORD sender)
{
    VZ_NetMessage message;
    if (round % 5 == 4) {
        VZ_NetBallState ball;
        ball.m_Position[0] = float(round);
        BuildRecordMessage(message, MSGID_BALL_STATE, ball);
    } else {
        VZ_NetAim aim;
        aim.m_uPlayerID = sender;
        aim.m_fAngle = float(round);
        BuildRecordMessage(message, MSGID_AIM, aim);
    }
    return message;
}

// The round a relayed aim or shot was sent in, or -1.
int RoundOf(const VZ_NetMessage& message)
{
    float value;
    if (message.GetID() == MSGID_AIM && message.GetLength() == 8)
        std::memcpy(&value, message.GetPayload() + 4, 4);
    else if (message.GetID() == MSGID_BALL_STATE && message.GetLength() == 108)
        std::memcpy(&value, message.GetPayload(), 4);
    else
        return -1;
    return int(value);
}

void BM_ServerRelayUnderLoad(benchmark::State& state)
{
    for (auto _ : state) {
        VZ_Zorvik2Server server;
        server.SetPorts(0, 0);
        server.SetMaxPlayers(kPlayers + 2);  // room for a few inspectors; the rest are refused
        server.Start();
        const WORD port = server.GetGamePort();

        std::vector<std::unique_ptr<Player>> players;
        for (int i = 0; i < kPlayers; ++i) {
            players.push_back(std::make_unique<Player>());
            players.back()->id = Join(*players.back(), port);
            if (!players.back()->id) {
                state.SkipWithError("a player could not join");
                return;
            }
        }
        // Drain the announcements of later arrivals.
        VZ_NetMessage message;
        for (auto& player : players)
            while (Receive(player->socket, message, 20)) {
            }

        std::atomic<bool> stop{false};
        std::atomic<int> answered{0}, refused{0}, hostileFrames{0}, hostileReconnects{0};
        std::thread hostile(Hostile, port, std::cref(stop), std::ref(hostileFrames), std::ref(hostileReconnects));
        std::vector<std::thread> inspectors;
        for (int i = 0; i < 4; ++i)
            inspectors.emplace_back(Inspect, port, kInspections / 4, std::ref(answered), std::ref(refused));

        std::vector<double> latencies;
        latencies.reserve(size_t(kRounds) * kPlayers * kPlayers);
        const auto start = Clock::now();
        const auto deadline = start + kDeadline;
        int delivered = 0;
        for (int round = 0; round < kRounds && Clock::now() < deadline; ++round) {
            const auto sent = Clock::now();
            for (auto& player : players)
                player->socket.QueueMessage(StampedMessage(round, player->id));
            int arrivals = 0;
            while (arrivals < kPlayers * kPlayers && Clock::now() < deadline) {
                for (auto& player : players) {
                    while (player->socket.ReceiveMessage(message)) {
                        if (RoundOf(message) != round)
                            continue;
                        latencies.push_back(std::chrono::duration<double, std::micro>(Clock::now() - sent).count());
                        ++arrivals;
                    }
                }
                std::this_thread::sleep_for(std::chrono::microseconds(50));
            }
            delivered += arrivals;
        }
        const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        for (auto& inspector : inspectors)
            inspector.join();
        stop = true;
        hostile.join();

        int stillConnected = 0;
        for (auto& player : players)
            stillConnected += player->socket.GetState() == VZ_SOCKET_CONNECTED ? 1 : 0;
        std::sort(latencies.begin(), latencies.end());
        const auto percentile = [&](double p) {
            return latencies.empty() ? 0.0 : latencies[size_t(p * double(latencies.size() - 1))];
        };
        double sum = 0.0;
        for (double l : latencies)
            sum += l;
        state.counters["relays_delivered"] = delivered;
        state.counters["relays_expected"] = double(kRounds) * kPlayers * kPlayers;
        state.counters["relays_per_s"] = seconds > 0.0 ? delivered / seconds : 0.0;
        state.counters["latency_mean_us"] = latencies.empty() ? 0.0 : sum / double(latencies.size());
        state.counters["latency_p50_us"] = percentile(0.50);
        state.counters["latency_p99_us"] = percentile(0.99);
        state.counters["latency_max_us"] = percentile(1.0);
        state.counters["players_connected"] = stillConnected;
        state.counters["inspect_answered"] = answered.load();
        state.counters["inspect_refused"] = refused.load();
        state.counters["hostile_frames"] = hostileFrames.load();
        state.counters["hostile_reconnects"] = hostileReconnects.load();
        if (stillConnected != kPlayers || delivered != kRounds * kPlayers * kPlayers)
            state.SkipWithError("the joined players were not served to the end");
    }
}

BENCHMARK(BM_ServerRelayUnderLoad)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
