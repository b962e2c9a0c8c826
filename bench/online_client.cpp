// The online service client against the loopback service (vzservice): requests per second
// through VZ_ClientSock (a version request, its fresh connection, the worker's handling and the
// owner's polling) beside a bare loopback connect, send, receive and close of the same frames
// as the floor; and forty clients polling at once, as a busy lobby's screens would.
#include <benchmark/benchmark.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "VZBenchPairing.h"
#include "net/online/VZ_ClientSock.h"
#include "net/online/VZ_ServicePeerProcess_test.h"

#ifndef VZ_SERVICE_PROGRAM
#define VZ_SERVICE_PROGRAM "vzservice"  // from the path
#endif

using namespace VZR;

namespace {

constexpr int kRequestsPerRun = 20;
constexpr int kClients = 40;

// A folder for the service's files and the client's key store, removed at the end.
struct Scratch {
    Scratch()
    {
        char pattern[] = "/tmp/vz-bench-online-XXXXXX";
        root = ::mkdtemp(pattern);
        ::setenv("VZ_CONFIG_DIR", (root + "/config").c_str(), 1);
    }
    ~Scratch()
    {
        ::unsetenv("VZ_CONFIG_DIR");
        std::filesystem::remove_all(root);
    }
    std::string root;
};

// The service running in a scratch folder, and settings that point at it.
struct Service {
    Scratch scratch;
    Testing::ServicePeerProcess process;
    VZ_OnlineSettings settings;

    bool Start(benchmark::State& state)
    {
        if (!process.Start(VZ_SERVICE_PROGRAM, scratch.root + "/service")) {
            state.SkipWithError("vzservice did not start");
            return false;
        }
        settings.sHost = "127.0.0.1";
        settings.uPort = process.GetPort();
        settings.sFingerprint = process.GetFingerprint();
        return true;
    }
};

// The floor: one blocking connection per request carrying the same frames.
bool BareVersionRequest(unsigned short port)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    const int one = 1;
    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(port);
    const unsigned char request[6] = {2, 0, MSGID_GET_VERSION, 0, 0x01, 0x04};
    unsigned char reply[8];
    size_t got = 0;
    bool ok = ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
              ::send(fd, request, sizeof request, 0) == sizeof request;
    while (ok && got < sizeof reply) {
        const ssize_t n = ::recv(fd, reply + got, sizeof reply - got, 0);
        ok = n > 0;
        got += ok ? size_t(n) : 0;
    }
    ::close(fd);
    return ok;
}

void BM_VersionRequests(benchmark::State& state)
{
    Service service;
    if (!service.Start(state))
        return;
    VZ_ClientSock client(service.settings);
    Bench::Pairing pairing(kRequestsPerRun);
    bool ok = true;
    for (auto _ : state) {
        pairing.Run(
            [&] {
                for (int i = 0; i < kRequestsPerRun; ++i) {
                    client.RequestVersion(Online::kProtocolVersion);
                    ok = ok && client.AwaitResult(10000) == VZ_ClientSock::kSucceeded;
                }
            },
            [&] {
                for (int i = 0; i < kRequestsPerRun; ++i) ok = ok && BareVersionRequest(service.process.GetPort());
            });
    }
    if (!ok)
        state.SkipWithError("a request failed");
    pairing.Report(state, "client", "bare");
    state.SetItemsProcessed(state.iterations() * kRequestsPerRun);
}
BENCHMARK(BM_VersionRequests)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(20);

void BM_FortyClientsPolling(benchmark::State& state)
{
    Service service;
    if (!service.Start(state))
        return;
    std::vector<std::unique_ptr<VZ_ClientSock>> clients;
    for (int i = 0; i < kClients; ++i) clients.push_back(std::make_unique<VZ_ClientSock>(service.settings));
    bool ok = true;
    for (auto _ : state) {
        for (auto& client : clients) client->RequestVersion(Online::kProtocolVersion);
        for (auto& client : clients) ok = ok && client->AwaitResult(10000) == VZ_ClientSock::kSucceeded;
    }
    if (!ok)
        state.SkipWithError("a request failed");
    state.SetItemsProcessed(state.iterations() * kClients);
}
BENCHMARK(BM_FortyClientsPolling)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(20);

}  // namespace
