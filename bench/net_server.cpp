// The game server under load, over loopback only: 8 joined players relay aims and shots
// while 32 connect-and-inspect attempts come and go and a hostile client keeps sending
// malformed frames (reconnecting whenever the server drops it). Reports the relay latency
// (time from a player's send to each player's receipt of the relayed copy) and throughput,
// and checks that every joined player was served to the end. Bounded in count and time.
//
// Beside it, the same frames through a plain event-driven loopback relay (epoll, copies every
// frame to every client) give the yardstick: BM_RelayLatency measures lockstep rounds through
// either, BM_RelayCapacity the frames per second either sustains with 8 and 32 clients that
// keep a window of aims in flight. The game server's relay budget is lifted for capacity, so
// the figure is the server's own, not its limiter's.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/epoll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <memory>
#include <numeric>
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

// ConnectTo only starts the connection; this polls it for up to two seconds. A socket that falls
// back to idle has failed, so the wait ends at once instead of running out the time.
bool Connect(VZ_SocketWrapper& socket, WORD port)
{
    if (!socket.ConnectTo(kLoopback, port)) return false;
    const auto end = Clock::now() + std::chrono::seconds(2);
    while (!socket.PollConnected()) {
        if (Clock::now() > end || socket.GetState() == VZ_SOCKET_IDLE) return false;
        std::this_thread::sleep_for(std::chrono::microseconds(100));
    }
    return true;
}

// Tries to read before it looks at the clock or the state, so a message that is already there is
// returned even with a short timeout. False means that the time ran out or the socket went idle.
bool Receive(VZ_SocketWrapper& socket, VZ_NetMessage& message, int milliseconds)
{
    const auto end = Clock::now() + std::chrono::milliseconds(milliseconds);
    while (!socket.ReceiveMessage(message)) {
        if (Clock::now() > end || socket.GetState() == VZ_SOCKET_IDLE) return false;
        std::this_thread::sleep_for(std::chrono::microseconds(50));
    }
    return true;
}

// An id of 0 stands for a player that has not joined, which is also what Join returns on failure.
struct Player {
    VZ_SocketWrapper socket;
    DWORD id = 0;
};

// The server must greet with MSGID_CONNECT_OK before the player's record is sent. The id is then
// taken from the player record that the server marks as the receiver's own.
DWORD Join(Player& player, WORD port)
{
    VZ_NetMessage message;
    if (!Connect(player.socket, port) || !Receive(player.socket, message, 2000) || message.GetID() != MSGID_CONNECT_OK)
        return 0;
    BuildRecordMessage(message, MSGID_CLIENT_INFO, VZ_NetPlayerInfo());
    player.socket.QueueMessage(message);
    // Records of other players and other messages may come first and are passed over. The two
    // seconds apply to each wait, not to the whole search.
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
        // A new socket for each attempt; going out of scope at the end of the pass is what makes
        // the inspector leave.
        VZ_SocketWrapper socket;
        VZ_NetMessage message;
        // An attempt that cannot connect or hears nothing counts as neither answered nor refused,
        // so the two counters may add up to less than 32.
        if (!Connect(socket, port) || !Receive(socket, message, 2000)) continue;
        if (message.GetID() == MSGID_SERVER_FULL) {
            ++refused;
            continue;
        }
        socket.QueueMessage(VZ_NetMessage(MSGID_SERVER_INFO));
        if (Receive(socket, message, 2000) && message.GetID() == MSGID_SERVER_INFO) ++answered;
    }
}

// Malformed frames of every kind until told to stop; reconnects when dropped.
void Hostile(WORD port, const std::atomic<bool>& stop, std::atomic<int>& frames, std::atomic<int>& reconnects)
{
    // The fixed seed makes the sequence of random numbers the same in each run, though the timing
    // of the frames against the other threads still varies.
    std::mt19937 random(99);
    std::vector<BYTE> junk(VZ_NetMessage::kMaxPayload);
    auto socket = std::make_unique<VZ_SocketWrapper>();
    while (!stop.load()) {
        // The first connection is made through this same branch, since a new socket is not
        // connected yet, so the counter includes it. After a failed attempt the loop goes back to
        // check stop before it tries again.
        if (socket->GetState() != VZ_SOCKET_CONNECTED) {
            socket = std::make_unique<VZ_SocketWrapper>();
            if (!Connect(*socket, port)) continue;
            ++reconnects;
        }
        const int kind = int(random() % 4);
        if (kind == 0) {
            // SendRaw bypasses the message class, which makes the header free to choose. Read as a
            // little-endian length, the first two bytes announce 65535 bytes of payload, and none
            // follow.
            const BYTE oversized[] = {0xff, 0xff, BYTE(random()), 0};  // closes the connection
            socket->SendRaw(oversized, sizeof(oversized));
        } else {
            // Known ids with wrong sizes, unknown ids, and spoofs in other players' names.
            VZ_NetMessage message(WORD(kind == 1 ? random() % 50 : 10 + random() % 37));
            // Kind 1 takes ids 0 to 49, kinds 2 and 3 take ids 10 to 46. Kind 3 carries up to 1999
            // bytes and the other two up to 39; a length of 0 is possible as well.
            const size_t length = random() % (kind == 3 ? 2000 : 40);
            for (size_t i = 0; i < length; ++i) junk[i] = BYTE(random());
            message.Append(junk.data(), length);
            socket->QueueMessage(message);
        }
        ++frames;
        VZ_NetMessage reply;
        // Reads and discards what the server sends, so that unread data does not pile up on this
        // connection.
        while (socket->ReceiveMessage(reply)) {}
        // Holds this client below 5000 frames a second.
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
}

// Every fifth round (4, 9, 14 and so on) sends a ball state and the others an aim, so 100 rounds
// hold 20 shots and 80 aims per player. Either way the round number goes into a float field that
// RoundOf can find again.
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
    // Reads the float straight from the payload: at offset 4 of an 8-byte aim, after the sender's
    // id, or at offset 0 of a 108-byte ball state. If a record's layout changes, these numbers
    // must follow; otherwise the copies count as -1 and the rounds wait until the deadline.
    float value;
    if (message.GetID() == MSGID_AIM && message.GetLength() == 8) std::memcpy(&value, message.GetPayload() + 4, 4);
    else if (message.GetID() == MSGID_BALL_STATE && message.GetLength() == 108)
        std::memcpy(&value, message.GetPayload(), 4);
    else return -1;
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
        // Players join one after another, each with its id in hand before the next starts. A
        // failure returns before the load threads exist, so there is nothing to join.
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
        // Each player is read until 20 ms pass without a message, so the rounds start with empty
        // queues.
        for (auto& player : players)
            while (Receive(player->socket, message, 20)) {}

        std::atomic<bool> stop{false};
        std::atomic<int> answered{0}, refused{0}, hostileFrames{0}, hostileReconnects{0};
        // std::thread copies its arguments, so the flag and the counters are wrapped to reach the
        // thread as references to these very objects.
        std::thread hostile(Hostile, port, std::cref(stop), std::ref(hostileFrames), std::ref(hostileReconnects));
        std::vector<std::thread> inspectors;
        for (int i = 0; i < 4; ++i)
            inspectors.emplace_back(Inspect, port, kInspections / 4, std::ref(answered), std::ref(refused));

        std::vector<double> latencies;
        // Room for 100 * 8 * 8 = 6400 samples up front, so that the vector does not reallocate
        // while latencies are being taken.
        latencies.reserve(size_t(kRounds) * kPlayers * kPlayers);
        const auto start = Clock::now();
        const auto deadline = start + kDeadline;
        int delivered = 0;
        for (int round = 0; round < kRounds && Clock::now() < deadline; ++round) {
            const auto sent = Clock::now();
            for (auto& player : players) player->socket.QueueMessage(StampedMessage(round, player->id));
            int arrivals = 0;
            // A round is complete when all 8 players hold all 8 copies, their own included. The
            // next round does not start before that, so the relays run in lockstep.
            while (arrivals < kPlayers * kPlayers && Clock::now() < deadline) {
                for (auto& player : players) {
                    while (player->socket.ReceiveMessage(message)) {
                        // Other traffic, such as notices about inspectors coming and going, gives
                        // -1 or a different round and is left out of the count.
                        if (RoundOf(message) != round) continue;
                        latencies.push_back(std::chrono::duration<double, std::micro>(Clock::now() - sent).count());
                        ++arrivals;
                    }
                }
                std::this_thread::sleep_for(std::chrono::microseconds(50));
            }
            delivered += arrivals;
        }
        // Taken before the joins, so the time the inspectors still need does not lower the relay
        // rate. The hostile client keeps sending until they have finished, and stop must be set
        // before it is joined.
        const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        for (auto& inspector : inspectors) inspector.join();
        stop = true;
        hostile.join();

        int stillConnected = 0;
        // Looked at only after the load has ended, so a player dropped at some point during the
        // run shows up here.
        for (auto& player : players) stillConnected += player->socket.GetState() == VZ_SOCKET_CONNECTED ? 1 : 0;
        std::sort(latencies.begin(), latencies.end());
        const auto percentile = [&](double p) {
            // Relies on the sort above. With 6400 samples, p = 0.99 picks position 6335 and p =
            // 1.0 the last one, 6399, which is the maximum.
            return latencies.empty() ? 0.0 : latencies[size_t(p * double(latencies.size() - 1))];
        };
        double sum = 0.0;
        for (double l : latencies) sum += l;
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
        // The counters are already set at this point; all 8 players must still be connected and
        // all 6400 relays must have arrived.
        if (stillConnected != kPlayers || delivered != kRounds * kPlayers * kPlayers)
            state.SkipWithError("the joined players were not served to the end");
    }
}

BENCHMARK(BM_ServerRelayUnderLoad)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// A plain relay: one epoll thread, every whole frame from any client copied to every client.
class PlainRelay {
public:
    // Binds to loopback with port 0 and asks getsockname which port the system chose. The thread
    // starts last, when the sockets and the port are set. After a failure the destructor closes
    // what was opened.
    bool Start()
    {
        m_Listener = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof(address);
        if (bind(m_Listener, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0 ||
            listen(m_Listener, 128) != 0 ||
            getsockname(m_Listener, reinterpret_cast<sockaddr*>(&address), &length) != 0)
            return false;
        m_Port = ntohs(address.sin_port);
        m_Epoll = epoll_create1(0);
        Watch(m_Listener, EPOLLIN);
        m_Thread = std::thread([this] { Run(); });
        return true;
    }
    // Until the join, the client list belongs to the relay thread, so the sockets are closed only
    // after it. The thread sees the flag within about 2 ms, the timeout of its epoll_wait.
    ~PlainRelay()
    {
        m_Stop = true;
        if (m_Thread.joinable()) m_Thread.join();
        for (auto& client : m_Clients) close(client.fd);
        if (m_Epoll >= 0) close(m_Epoll);
        if (m_Listener >= 0) close(m_Listener);
    }
    WORD GetPort() const { return m_Port; }

private:
    struct Client {
        int fd;
        // in holds received bytes that do not yet make a whole frame; out holds bytes the kernel
        // has not yet accepted for sending.
        std::vector<BYTE> in, out;
    };
    void Watch(int fd, uint32_t events)
    {
        epoll_event event{};
        event.events = events;
        event.data.fd = fd;
        epoll_ctl(m_Epoll, EPOLL_CTL_ADD, fd, &event);
    }
    // Writes directly while nothing is waiting and keeps the rest: if send takes 8 of 12 bytes,
    // the last 4 go to out. Once out holds data, new bytes must queue behind it, or frames would
    // be mixed up in the stream. A failed send counts as 0 bytes taken.
    void Send(Client& client, const BYTE* bytes, size_t n)
    {
        if (client.out.empty()) {
            // MSG_NOSIGNAL makes a send to a closed connection return an error; without it SIGPIPE
            // would by default end the process.
            const ssize_t sent = send(client.fd, bytes, n, MSG_NOSIGNAL);
            const size_t done = sent > 0 ? size_t(sent) : 0;
            client.out.insert(client.out.end(), bytes + done, bytes + n);
        } else {
            client.out.insert(client.out.end(), bytes, bytes + n);
        }
    }
    void Flush(Client& client)
    {
        if (client.out.empty()) return;
        const ssize_t sent = send(client.fd, client.out.data(), client.out.size(), MSG_NOSIGNAL);
        if (sent > 0) client.out.erase(client.out.begin(), client.out.begin() + sent);
    }
    // The only code that touches the clients while the relay runs, which is why the list and its
    // buffers need no lock.
    void Run()
    {
        epoll_event events[64];
        BYTE buffer[65536];
        while (!m_Stop.load()) {
            const int n = epoll_wait(m_Epoll, events, 64, 2);
            for (int e = 0; e < n; ++e) {
                const int fd = events[e].data.fd;
                if (fd == m_Listener) {
                    // Accepts until the call fails, since one event can stand for several waiting
                    // connections.
                    for (int accepted; (accepted = accept4(m_Listener, nullptr, nullptr, SOCK_NONBLOCK)) >= 0;) {
                        const int one = 1;
                        // Turns Nagle's algorithm off, so that small frames are not held back to
                        // be merged with later ones.
                        setsockopt(accepted, IPPROTO_TCP, TCP_NODELAY, &one, sizeof(one));
                        m_Clients.push_back(Client{accepted, {}, {}});
                        // Edge-triggered: epoll reports new data once, so the recv loop below must
                        // read until nothing is left, or the remainder would sit there until more
                        // arrives.
                        Watch(accepted, EPOLLIN | EPOLLOUT | EPOLLET);
                    }
                    continue;
                }
                // Looked up anew for each event, because accepting a client may reallocate the
                // vector and leave older iterators dangling.
                auto it =
                    std::find_if(m_Clients.begin(), m_Clients.end(), [fd](const Client& c) { return c.fd == fd; });
                if (it == m_Clients.end()) continue;
                Flush(*it);
                for (ssize_t got; (got = recv(fd, buffer, sizeof(buffer), 0)) > 0;)
                    it->in.insert(it->in.end(), buffer, buffer + got);
                size_t at = 0;
                while (it->in.size() - at >= 4) {
                    // Four bytes of header, whose first two are the payload length, low byte
                    // first: 0x2C 0x01 means 300, so the frame is 304 bytes. With 20 bytes
                    // buffered and frames of 12, one is relayed and the other 8 bytes wait for
                    // more.
                    const size_t frame = 4 + size_t(it->in[at] | it->in[at + 1] << 8);
                    if (it->in.size() - at < frame) break;
                    // Send changes only the out buffers, so the pointer into in stays valid while
                    // the frame is copied to all clients, the sender among them.
                    for (auto& client : m_Clients) Send(client, it->in.data() + at, frame);
                    at += frame;
                }
                // Removes all relayed frames in one step after the loop, so the remaining bytes
                // are moved once and not per frame.
                it->in.erase(it->in.begin(), it->in.begin() + std::ptrdiff_t(at));
            }
            // Retries leftovers after each wait, at the latest when the 2 ms timeout ends it, and
            // so does not depend on an EPOLLOUT event alone.
            for (auto& client : m_Clients) Flush(client);
        }
    }
    // -1 marks a descriptor that was never opened, which the destructor checks before closing.
    int m_Listener = -1, m_Epoll = -1;
    WORD m_Port = 0;
    std::atomic<bool> m_Stop{false};
    std::thread m_Thread;
    std::vector<Client> m_Clients;
};

// The game server or the plain relay, with n clients connected (joined to the game server).
struct RelayRig {
    std::unique_ptr<VZ_Zorvik2Server> server;
    std::unique_ptr<PlainRelay> plain;
    // Declared last and therefore destroyed first, so the clients' sockets close while the server
    // or relay still exists.
    std::vector<std::unique_ptr<Player>> players;

    bool Start(bool gameServer, int clients, bool liftBudget)
    {
        WORD port;
        if (gameServer) {
            server = std::make_unique<VZ_Zorvik2Server>();
            server->SetPorts(0, 0);
            server->SetMaxPlayers(DWORD(clients));
            // Raises the limits only on request: BM_RelayCapacity asks for it, BM_RelayLatency
            // runs with the server's normal budget.
            if (liftBudget) server->SetRelayBudget(1u << 30, 1u << 30, 1u << 30);
            if (!server->Start()) return false;
            port = server->GetGamePort();
        } else {
            plain = std::make_unique<PlainRelay>();
            if (!plain->Start()) return false;
            port = plain->GetPort();
        }
        for (int i = 0; i < clients; ++i) {
            players.push_back(std::make_unique<Player>());
            Player& player = *players.back();
            // Join connects and returns the id the server gave. The plain relay knows no ids, so
            // the index plus one is used, which is never 0 and passes the same check, and the
            // socket is connected separately.
            player.id = gameServer ? Join(player, port) : DWORD(i + 1);
            if (!player.id || (!gameServer && !Connect(player.socket, port))) return false;
        }
        VZ_NetMessage message;
        // Clears the join traffic of the game server. The plain relay sends nothing by itself, so
        // there this is a pause of about 20 ms per client.
        for (auto& player : players)
            while (Receive(player->socket, message, 20)) {}
        return true;
    }
};

VZ_NetMessage AimMessage(DWORD sender, float value)
{
    VZ_NetAim aim;
    aim.m_uPlayerID = sender;
    aim.m_fAngle = value;
    VZ_NetMessage message;
    BuildRecordMessage(message, MSGID_AIM, aim);
    return message;
}

// Lockstep rounds: every client sends one aim, then waits for every client's copy.
void BM_RelayLatency(benchmark::State& state)
{
    const bool gameServer = state.range(0) == 1;
    state.SetLabel(gameServer ? "game server" : "plain epoll relay");
    for (auto _ : state) {
        RelayRig rig;
        if (!rig.Start(gameServer, kPlayers, false)) {
            state.SkipWithError("could not set up");
            return;
        }
        std::vector<double> latencies;
        VZ_NetMessage message;
        const auto start = Clock::now();
        const auto deadline = start + kDeadline;
        int delivered = 0;
        // With 64 copies a round, 500 rounds give up to 32000 samples.
        for (int round = 0; round < 500 && Clock::now() < deadline; ++round) {
            const auto sent = Clock::now();
            for (auto& player : rig.players) player->socket.QueueMessage(AimMessage(player->id, float(round)));
            int arrivals = 0;
            // Polls without a sleep, unlike the loop under load, so the latency is not stretched
            // by a pause on the receiving side.
            while (arrivals < kPlayers * kPlayers && Clock::now() < deadline) {
                for (auto& player : rig.players) {
                    while (player->socket.ReceiveMessage(message)) {
                        if (RoundOf(message) != round) continue;
                        latencies.push_back(std::chrono::duration<double, std::micro>(Clock::now() - sent).count());
                        ++arrivals;
                    }
                }
            }
            delivered += arrivals;
        }
        const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        std::sort(latencies.begin(), latencies.end());
        const auto percentile = [&](double p) {
            return latencies.empty() ? 0.0 : latencies[size_t(p * double(latencies.size() - 1))];
        };
        state.counters["latency_p50_us"] = percentile(0.50);
        state.counters["latency_p99_us"] = percentile(0.99);
        state.counters["relays_per_s"] = seconds > 0.0 ? delivered / seconds : 0.0;
    }
}
BENCHMARK(BM_RelayLatency)->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// Capacity: every client keeps up to a window of its own aims in flight (sent, its own copy
// not yet back) for two seconds; the relayed frames delivered to all clients per second.
void BM_RelayCapacity(benchmark::State& state)
{
    const bool gameServer = state.range(0) == 1;
    const int clients = int(state.range(1));
    constexpr int kWindow = 16;
    state.SetLabel(gameServer ? "game server" : "plain epoll relay");
    for (auto _ : state) {
        RelayRig rig;
        if (!rig.Start(gameServer, clients, true)) {
            state.SkipWithError("could not set up");
            return;
        }
        // For each client, sent minus ownBack is the number of its aims in flight.
        std::vector<int> sent(size_t(clients), 0), ownBack(size_t(clients), 0);
        long delivered = 0;
        VZ_NetMessage message;
        const auto start = Clock::now();
        const auto end = start + std::chrono::seconds(2);
        while (Clock::now() < end) {
            for (int i = 0; i < clients; ++i) {
                Player& player = *rig.players[size_t(i)];
                // Fills the window up to 16 aims and stops early if the socket does not take the
                // message; sent grows only after a successful call, so it counts accepted frames.
                while (sent[size_t(i)] - ownBack[size_t(i)] < kWindow &&
                       player.socket.QueueMessage(AimMessage(player.id, float(sent[size_t(i)]))))
                    ++sent[size_t(i)];
                while (player.socket.ReceiveMessage(message)) {
                    if (message.GetID() != MSGID_AIM) continue;
                    ++delivered;
                    VZ_NetAim aim;
                    // Each aim received counts as delivered, but only the client's own copy frees
                    // a place in its window. That ties the sending rate to the speed of the relay.
                    if (ParseRecordMessage(message, aim) && aim.m_uPlayerID == player.id) ++ownBack[size_t(i)];
                }
            }
        }
        // Uses the time that really passed, since the last pass may run a little beyond the two
        // seconds.
        const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        // Each frame sent is copied to all clients, so with 8 clients the delivered rate can reach
        // about 8 times this one.
        state.counters["frames_in_per_s"] = double(std::accumulate(sent.begin(), sent.end(), 0L)) / seconds;
        state.counters["frames_delivered_per_s"] = double(delivered) / seconds;
        int connected = 0;
        for (auto& player : rig.players) connected += player->socket.GetState() == VZ_SOCKET_CONNECTED ? 1 : 0;
        state.counters["clients_connected"] = connected;
    }
}
// The first number picks the relay (1 for the game server, 0 for the plain one), the second the
// number of clients.
BENCHMARK(BM_RelayCapacity)
    ->Args({0, 8})
    ->Args({1, 8})
    ->Args({0, 32})
    ->Args({1, 32})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
