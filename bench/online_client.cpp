// The online service client against the loopback service (vzservice): requests per second
// through VZ_ClientSock (a version request, its fresh connection, the worker's handling and the
// owner's polling) beside a bare loopback connect, send, receive and close of the same frames
// as the floor; forty clients polling at once, as a busy lobby's screens would; and a 10 MB
// upload (a play-by-mail package's worst case) beside a plain loopback send of the same bytes.
#include <benchmark/benchmark.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <thread>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "VZBenchPairing.h"
#include "bench/VZBenchSmoke.h"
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
    if (!service.Start(state)) return;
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
    if (!ok) state.SkipWithError("a request failed");
    pairing.Report(state, "client", "bare");
    state.SetItemsProcessed(state.iterations() * kRequestsPerRun);
}
BENCHMARK(BM_VersionRequests)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(VZR::Bench::Iterations(20));

void BM_FortyClientsPolling(benchmark::State& state)
{
    Service service;
    if (!service.Start(state)) return;
    std::vector<std::unique_ptr<VZ_ClientSock>> clients;
    for (int i = 0; i < kClients; ++i) clients.push_back(std::make_unique<VZ_ClientSock>(service.settings));
    bool ok = true;
    for (auto _ : state) {
        for (auto& client : clients) client->RequestVersion(Online::kProtocolVersion);
        for (auto& client : clients) ok = ok && client->AwaitResult(10000) == VZ_ClientSock::kSucceeded;
    }
    if (!ok) state.SkipWithError("a request failed");
    state.SetItemsProcessed(state.iterations() * kClients);
}
BENCHMARK(BM_FortyClientsPolling)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(VZR::Bench::Iterations(20));

constexpr size_t kUploadBytes = 10 * 1024 * 1024;

// The floor of an upload: the bytes over one loopback connection to a reader that drains them
// and answers with one byte.
bool PlainLoopbackSend(const std::vector<char>& bytes)
{
    const int listener = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || ::listen(listener, 1) != 0 ||
        ::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        ::close(listener);
        return false;
    }
    std::thread reader([&] {
        const int fd = ::accept(listener, nullptr, nullptr);
        std::vector<char> buffer(1 << 16);
        size_t got = 0;
        while (got < bytes.size()) {
            const ssize_t n = ::recv(fd, buffer.data(), buffer.size(), 0);
            if (n <= 0) break;
            got += size_t(n);
        }
        const char ack = 1;
        ::send(fd, &ack, 1, 0);
        ::close(fd);
    });
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    bool ok = ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    for (size_t sent = 0; ok && sent < bytes.size();) {
        const ssize_t n = ::send(fd, bytes.data() + sent, bytes.size() - sent, 0);
        ok = n > 0;
        sent += ok ? size_t(n) : 0;
    }
    char ack = 0;
    ok = ok && ::recv(fd, &ack, 1, 0) == 1;
    ::close(fd);
    reader.join();
    ::close(listener);
    return ok;
}

void BM_TenMegabyteUpload(benchmark::State& state)
{
    Service service;
    if (!service.Start(state)) return;
    std::vector<char> bytes(kUploadBytes);
    for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = char(i * 31 + (i >> 9));
    const std::string path = service.scratch.root + "/package.zip";
    std::ofstream(path, std::ios::binary).write(bytes.data(), std::streamsize(bytes.size()));
    VZ_UploadHeader header{u"friend@example.org", u"Walker", u"Your turn", DWORD(bytes.size())};
    VZ_ClientSock client(service.settings);
    Bench::Pairing pairing{double(kUploadBytes)};
    bool ok = true;
    for (auto _ : state) {
        pairing.Run(
            [&] {
                ok = ok && client.UploadFile(header, path) && client.AwaitResult(60000) == VZ_ClientSock::kSucceeded;
            },
            [&] { ok = ok && PlainLoopbackSend(bytes); });
        // The service keeps every upload; drop them so the scratch folder stays small.
        std::filesystem::remove_all(service.scratch.root + "/service/uploads");
        std::filesystem::create_directories(service.scratch.root + "/service/uploads");
    }
    if (!ok) state.SkipWithError("an upload failed");
    pairing.Report(state, "upload", "plain");
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kUploadBytes));
}
BENCHMARK(BM_TenMegabyteUpload)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(VZR::Bench::Iterations(5));

}  // namespace
