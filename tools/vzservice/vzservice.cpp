// vzservice: a small stand-in for the online service, for tests, benchmarks and trying the
// game's online screens on one machine. It speaks the service's requests and replies on
// 127.0.0.1 and keeps everything as files in its folder; it shares no code with the game's
// client, so a fault on either side shows.
//
//   vzservice --dir DIR [--port N] [--fault NAME]
//
// Prints "PORT FINGERPRINT" as its first line (port 0 binds any free port; the fingerprint is
// the SHA-256 of the public key blob it hands out) and serves until stdin closes or SIGTERM.
// The RSA-1024 key is made once and kept in DIR/service.key (mode 0600).
//
// Files in DIR: games.bin (74-byte listings, the address taken from the sender; a listing
// registered twice is refused with result 1), chat.bin
// (648-byte lines; the revision is their count), logins.txt and presences.txt (the decrypted
// account, with "verified" when accounts.txt holds "name<TAB>password" for it, else "unknown"),
// uploads/N.bin (header and file), results/N.bin (800 bytes), tournaments/N.bin (840 bytes),
// version (the latest version as decimal text; 0 when absent).
//
// Faults: refuse (nothing listens on the port), close-before-reply, never-reply, bad-counts
// (list replies whose counts overrun their frames), bad-key (a key blob whose bit length
// disagrees with its size), other-key (a valid key other than the printed fingerprint's),
// endless-list (list replies of full frames that never end), other-ids (small frames of another
// id and never the reply). The last two send until the client closes, at most 60 s.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <openssl/core_names.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/provider.h>
#include <openssl/rsa.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;

namespace {

std::atomic<bool> g_stop{false};

enum class Fault { None, Refuse, CloseBeforeReply, NeverReply, BadCounts, BadKey, OtherKey, EndlessList, OtherIds };

struct Service {
    fs::path dir;
    Fault fault = Fault::None;
    EVP_PKEY* key = nullptr;  // decrypts the session keys
    Bytes blob;               // the blob handed out
    OSSL_LIB_CTX* legacy = nullptr;
    std::mutex lock;  // the files
};

void PutU32(uint8_t* p, uint32_t v)
{
    for (int i = 0; i < 4; ++i) p[i] = uint8_t(v >> (8 * i));
}

uint32_t GetU32(const uint8_t* p)
{
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

EVP_PKEY* LoadOrMakeKey(const fs::path& path)
{
    if (FILE* f = std::fopen(path.c_str(), "rb")) {
        EVP_PKEY* key = PEM_read_PrivateKey(f, nullptr, nullptr, nullptr);
        std::fclose(f);
        if (key) return key;
    }
    EVP_PKEY* key = EVP_PKEY_Q_keygen(nullptr, nullptr, "RSA", size_t(1024));
    if (!key) return nullptr;
    const mode_t old = umask(077);
    FILE* f = std::fopen(path.c_str(), "wb");
    umask(old);
    if (f) {
        PEM_write_PrivateKey(f, key, nullptr, nullptr, 0, nullptr, nullptr);
        std::fclose(f);
    }
    return key;
}

// The public half as the platform's PUBLICKEYBLOB: numbers little-endian.
Bytes PublicBlob(EVP_PKEY* key)
{
    BIGNUM* n = nullptr;
    BIGNUM* e = nullptr;
    EVP_PKEY_get_bn_param(key, OSSL_PKEY_PARAM_RSA_N, &n);
    EVP_PKEY_get_bn_param(key, OSSL_PKEY_PARAM_RSA_E, &e);
    const int bits = BN_num_bits(n);
    Bytes blob(20 + bits / 8, 0);
    const uint8_t header[8] = {6, 2, 0, 0, 0x00, 0xA4, 0, 0};
    std::memcpy(blob.data(), header, 8);
    std::memcpy(blob.data() + 8, "RSA1", 4);
    PutU32(blob.data() + 12, uint32_t(bits));
    PutU32(blob.data() + 16, uint32_t(BN_get_word(e)));
    BN_bn2lebinpad(n, blob.data() + 20, bits / 8);
    BN_free(n);
    BN_free(e);
    return blob;
}

std::string Fingerprint(const Bytes& blob)
{
    uint8_t digest[32];
    unsigned size = 0;
    EVP_Digest(blob.data(), blob.size(), digest, &size, EVP_sha256(), nullptr);
    std::string text;
    char hex[3];
    for (unsigned i = 0; i < size; ++i) {
        std::snprintf(hex, sizeof hex, "%02x", digest[i]);
        text += hex;
    }
    return text;
}

// --- Frames -----------------------------------------------------------------------------------

bool ReadAll(int fd, uint8_t* p, size_t n)
{
    while (n > 0) {
        pollfd pfd{fd, POLLIN, 0};
        if (poll(&pfd, 1, 50) == 0) {
            if (g_stop) return false;
            continue;
        }
        const ssize_t got = recv(fd, p, n, 0);
        if (got <= 0) return false;
        p += got;
        n -= size_t(got);
    }
    return true;
}

bool ReadFrame(int fd, uint16_t& id, Bytes& payload)
{
    uint8_t head[4];
    if (!ReadAll(fd, head, 4)) return false;
    const uint16_t length = uint16_t(head[0] | head[1] << 8);
    id = uint16_t(head[2] | head[3] << 8);
    if (length > 4092) return false;
    payload.resize(length);
    return ReadAll(fd, payload.data(), length);
}

bool SendFrame(int fd, uint16_t id, const Bytes& payload)
{
    Bytes frame(4 + payload.size());
    frame[0] = uint8_t(payload.size());
    frame[1] = uint8_t(payload.size() >> 8);
    frame[2] = uint8_t(id);
    frame[3] = uint8_t(id >> 8);
    // An empty payload's data() may be null, which memcpy must not be given even for no bytes.
    if (!payload.empty()) std::memcpy(frame.data() + 4, payload.data(), payload.size());
    size_t sent = 0;
    while (sent < frame.size()) {
        const ssize_t n = send(fd, frame.data() + sent, frame.size() - sent, MSG_NOSIGNAL);
        if (n <= 0) return false;
        sent += size_t(n);
    }
    return true;
}

// --- Files ------------------------------------------------------------------------------------

Bytes ReadFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void WriteFile(const fs::path& path, const Bytes& bytes)
{
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

void AppendFile(const fs::path& path, const uint8_t* bytes, size_t n)
{
    std::ofstream(path, std::ios::binary | std::ios::app)
        .write(reinterpret_cast<const char*>(bytes), std::streamsize(n));
}

// The next free N.bin in a subfolder.
void StoreNumbered(Service& s, const char* folder, const Bytes& bytes)
{
    const fs::path dir = s.dir / folder;
    fs::create_directories(dir);
    for (int i = 0;; ++i) {
        const fs::path path = dir / (std::to_string(i) + ".bin");
        if (!fs::exists(path)) {
            WriteFile(path, bytes);
            return;
        }
    }
}

std::string Utf8(const std::u16string& text)
{
    std::string out;
    for (char16_t c : text) {
        if (c < 0x80) out.push_back(char(c));
        else if (c < 0x800) {
            out.push_back(char(0xC0 | c >> 6));
            out.push_back(char(0x80 | (c & 0x3F)));
        } else {
            out.push_back(char(0xE0 | c >> 12));
            out.push_back(char(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(char(0x80 | (c & 0x3F)));
        }
    }
    return out;
}

// A zero-terminated UTF-16 text at offset; the offset moves past it. False when unterminated.
bool TakeText(const Bytes& bytes, size_t& offset, std::u16string& text)
{
    text.clear();
    while (offset + 1 < bytes.size()) {
        const char16_t c = char16_t(bytes[offset] | bytes[offset + 1] << 8);
        offset += 2;
        if (c == 0) return true;
        text.push_back(c);
    }
    return false;
}

// --- Credentials ------------------------------------------------------------------------------

// u32 n, a SIMPLEBLOB of n bytes, then RC4 ciphertext: the plain bytes after the blob.
bool DecryptCredentials(Service& s, const Bytes& payload, Bytes& plain)
{
    if (payload.size() < 4) return false;
    const uint32_t n = GetU32(payload.data());
    if (n < 12 || payload.size() < 4 + size_t(n)) return false;
    Bytes secret(payload.begin() + 16, payload.begin() + 4 + n);
    std::reverse(secret.begin(), secret.end());  // little-endian on the wire
    EVP_PKEY_CTX* ctx = EVP_PKEY_CTX_new(s.key, nullptr);
    uint8_t rc4[512] = {};
    size_t got = sizeof rc4;
    const bool ok = ctx && EVP_PKEY_decrypt_init(ctx) == 1 &&
                    EVP_PKEY_CTX_set_rsa_padding(ctx, RSA_PKCS1_PADDING) == 1 &&
                    EVP_PKEY_decrypt(ctx, rc4, &got, secret.data(), secret.size()) == 1 && (got == 5 || got == 16);
    EVP_PKEY_CTX_free(ctx);
    if (!ok) return false;
    // A 40-bit key is followed by 11 zero bytes of salt: a 16-byte RC4 key.
    plain.assign(payload.begin() + 4 + n, payload.end());
    EVP_CIPHER* cipher = EVP_CIPHER_fetch(s.legacy, "RC4", nullptr);
    EVP_CIPHER_CTX* c = EVP_CIPHER_CTX_new();
    int outLength = 0;
    const bool done =
        cipher && c && EVP_DecryptInit_ex2(c, cipher, rc4, nullptr, nullptr) == 1 &&
        (plain.empty() || EVP_DecryptUpdate(c, plain.data(), &outLength, plain.data(), int(plain.size())) == 1);
    EVP_CIPHER_CTX_free(c);
    EVP_CIPHER_free(cipher);
    return done;
}

// "verified" when accounts.txt has the name with this password, else "unknown".
std::string CheckAccount(Service& s, const std::string& name, const std::string& password)
{
    std::ifstream in(s.dir / "accounts.txt");
    std::string line;
    while (std::getline(in, line))
        if (line == name + "\t" + password) return "verified";
    return "unknown";
}

bool RecordCredentials(Service& s, const Bytes& payload, bool presence)
{
    Bytes plain;
    if (!DecryptCredentials(s, payload, plain)) return false;
    size_t offset = 0;
    std::u16string name, password;
    if (!TakeText(plain, offset, name) || !TakeText(plain, offset, password)) return false;
    if (presence && offset + 4 > plain.size()) return false;
    std::string line = Utf8(name);
    if (presence) line += "\t" + std::to_string(GetU32(plain.data() + offset));
    line += "\t" + CheckAccount(s, Utf8(name), Utf8(password)) + "\n";
    std::lock_guard<std::mutex> lock(s.lock);
    AppendFile(s.dir / (presence ? "presences.txt" : "logins.txt"), reinterpret_cast<const uint8_t*>(line.data()),
               line.size());
    return true;
}

// --- Replies ----------------------------------------------------------------------------------

// Records of size bytes in replies of at most perReply. With withLast each reply is led by a
// last byte: a full reply is never the last, so a final one (perhaps empty) follows, carrying
// the tail. Without it a reply of count 0 ends the list.
void SendChunks(Service& s, int fd, uint16_t id, const Bytes& records, size_t size, size_t perReply, bool withLast,
                const Bytes& tail)
{
    const size_t count = records.size() / size;
    for (size_t i = 0;;) {
        const size_t n = std::min(count - i, perReply);
        const bool last = withLast ? count - i < perReply : n == 0;
        Bytes reply;
        if (withLast) reply.push_back(last ? 1 : 0);
        reply.push_back(uint8_t(s.fault == Fault::BadCounts ? n + 1 : n));
        reply.insert(reply.end(), records.begin() + long(i * size), records.begin() + long((i + n) * size));
        i += n;
        if (withLast && last) reply.insert(reply.end(), tail.begin(), tail.end());
        SendFrame(fd, id, reply);
        if (last) return;
    }
}

Bytes U32Reply(uint32_t v)
{
    Bytes b(4);
    PutU32(b.data(), v);
    return b;
}

uint32_t ReadVersion(Service& s)
{
    std::ifstream in(s.dir / "version");
    uint32_t v = 0;
    in >> v;
    return v;
}

// The users: the latest state of every name in presences.txt, as 132-byte entries.
Bytes UserEntries(Service& s)
{
    std::map<std::string, uint32_t> states;
    std::ifstream in(s.dir / "presences.txt");
    std::string line;
    while (std::getline(in, line)) {
        const size_t tab = line.find('\t');
        if (tab == std::string::npos) continue;
        states[line.substr(0, tab)] = uint32_t(std::strtoul(line.c_str() + tab + 1, nullptr, 10));
    }
    Bytes entries;
    for (const auto& [name, state] : states) {
        Bytes entry(132, 0);
        PutU32(entry.data(), state);
        for (size_t i = 0; i < name.size() && i < 63; ++i) entry[4 + 2 * i] = uint8_t(name[i]);  // ASCII names
        entries.insert(entries.end(), entry.begin(), entry.end());
    }
    return entries;
}

void Upload(Service& s, int fd, const Bytes& header)
{
    if (header.size() != 3080) return;
    SendFrame(fd, 39, {});
    const uint32_t size = GetU32(header.data() + 3076);
    Bytes file = header;
    uint16_t id = 0;
    Bytes chunk;
    while (file.size() < 3080 + size_t(size)) {
        if (!ReadFrame(fd, id, chunk) || id != 40) return;
        file.insert(file.end(), chunk.begin(), chunk.end());
    }
    {
        std::lock_guard<std::mutex> lock(s.lock);
        StoreNumbered(s, "uploads", file);
    }
    SendFrame(fd, 40, {});
}

void RemoveListing(Service& s, const Bytes& listing, uint32_t address, int fd)
{
    std::lock_guard<std::mutex> lock(s.lock);
    Bytes games = ReadFile(s.dir / "games.bin");
    for (size_t i = 0; i + 74 <= games.size(); i += 74) {
        if (GetU32(&games[i]) == address && std::memcmp(&games[i + 4], &listing[4], 70) == 0) {
            games.erase(games.begin() + long(i), games.begin() + long(i + 74));
            WriteFile(s.dir / "games.bin", games);
            SendFrame(fd, 28, {0});
            return;
        }
    }
    SendFrame(fd, 28, {1});
}

void Serve(Service& s, int fd, uint32_t address)
{
    uint16_t id = 0;
    Bytes payload;
    if (!ReadFrame(fd, id, payload)) return;
    if (s.fault == Fault::CloseBeforeReply) return;
    if (s.fault == Fault::NeverReply) {
        while (ReadFrame(fd, id, payload)) {}
        return;
    }
    const auto flood = [&](uint16_t floodId, const Bytes& frame) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (!g_stop && std::chrono::steady_clock::now() < end && SendFrame(fd, floodId, frame)) {}
    };
    if (s.fault == Fault::OtherIds) return flood(uint16_t(id + 1), Bytes(4, 0));
    if (s.fault == Fault::EndlessList && (id == 29 || id == 38 || id == 50)) {
        const size_t size = id == 29 ? 74 : id == 38 ? 648 : 132;
        const size_t count = id == 29 ? 10 : id == 38 ? 6 : 30;
        Bytes frame(id == 29 ? 1 : 2, 0);
        frame.back() = uint8_t(count);
        frame.resize(frame.size() + size * count, 'x');
        return flood(id, frame);
    }
    switch (id) {
    case 1:
        SendFrame(fd, 1, s.blob);
        break;
    case 27: {
        if (payload.size() != 74) return void(SendFrame(fd, 27, {1}));
        PutU32(payload.data(), address);
        std::lock_guard<std::mutex> lock(s.lock);
        const Bytes games = ReadFile(s.dir / "games.bin");
        for (size_t i = 0; i + 74 <= games.size(); i += 74)
            if (std::memcmp(&games[i], payload.data(), 74) == 0) return void(SendFrame(fd, 27, {1}));  // listed already
        AppendFile(s.dir / "games.bin", payload.data(), payload.size());
        SendFrame(fd, 27, {0});
        break;
    }
    case 28:
        if (payload.size() != 74) return void(SendFrame(fd, 28, {1}));
        RemoveListing(s, payload, address, fd);
        break;
    case 29: {
        Bytes games;
        {
            std::lock_guard<std::mutex> lock(s.lock);
            games = ReadFile(s.dir / "games.bin");
        }
        SendChunks(s, fd, 29, games, 74, 10, false, {});
        break;
    }
    case 32: {
        std::lock_guard<std::mutex> lock(s.lock);
        SendFrame(fd, 32, U32Reply(uint32_t(UserEntries(s).size() / 132)));
        break;
    }
    case 35:
    case 49:
        if (RecordCredentials(s, payload, id == 49)) SendFrame(fd, id, {});
        break;
    case 36: {
        Bytes line(648, 0);
        std::memcpy(line.data(), payload.data(), std::min<size_t>(payload.size(), 646));
        std::lock_guard<std::mutex> lock(s.lock);
        AppendFile(s.dir / "chat.bin", line.data(), line.size());
        SendFrame(fd, 36, {});
        break;
    }
    case 37: {
        std::lock_guard<std::mutex> lock(s.lock);
        SendFrame(fd, 37, U32Reply(uint32_t(ReadFile(s.dir / "chat.bin").size() / 648)));
        break;
    }
    case 38: {
        if (payload.size() != 4) return;
        Bytes chat;
        {
            std::lock_guard<std::mutex> lock(s.lock);
            chat = ReadFile(s.dir / "chat.bin");
        }
        const size_t revision = chat.size() / 648;
        const size_t since = std::min<size_t>(GetU32(payload.data()), revision);
        SendChunks(s, fd, 38, Bytes(chat.begin() + long(since * 648), chat.end()), 648, 6, true,
                   U32Reply(uint32_t(revision)));
        break;
    }
    case 39:
        Upload(s, fd, payload);
        break;
    case 42:
        SendFrame(fd, 42, U32Reply(ReadVersion(s)));
        break;
    case 46:
    case 51: {
        if (payload.size() != (id == 46 ? 800u : 840u)) return;
        std::lock_guard<std::mutex> lock(s.lock);
        StoreNumbered(s, id == 46 ? "results" : "tournaments", payload);
        SendFrame(fd, id, {});
        break;
    }
    case 50: {
        Bytes users;
        {
            std::lock_guard<std::mutex> lock(s.lock);
            users = UserEntries(s);
        }
        SendChunks(s, fd, 50, users, 132, 30, true, {});
        break;
    }
    default:
        break;
    }
}

void OnTerm(int)
{
    g_stop = true;
}

int Usage()
{
    std::fprintf(stderr, "usage: vzservice --dir DIR [--port N] [--fault refuse|close-before-reply|never-reply|"
                         "bad-counts|bad-key|other-key|endless-list|other-ids]\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv)
{
    Service s;
    int port = 0;
    const std::map<std::string, Fault> faults = {{"refuse", Fault::Refuse},
                                                 {"close-before-reply", Fault::CloseBeforeReply},
                                                 {"never-reply", Fault::NeverReply},
                                                 {"bad-counts", Fault::BadCounts},
                                                 {"bad-key", Fault::BadKey},
                                                 {"other-key", Fault::OtherKey},
                                                 {"endless-list", Fault::EndlessList},
                                                 {"other-ids", Fault::OtherIds}};
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string name = argv[i];
        if (name == "--dir") s.dir = argv[i + 1];
        else if (name == "--port") port = std::atoi(argv[i + 1]);
        else if (name == "--fault" && faults.count(argv[i + 1])) s.fault = faults.at(argv[i + 1]);
        else return Usage();
    }
    if (s.dir.empty() || argc % 2 == 0) return Usage();
    fs::create_directories(s.dir);
    s.key = LoadOrMakeKey(s.dir / "service.key");
    s.legacy = OSSL_LIB_CTX_new();
    if (!s.key || !s.legacy || !OSSL_PROVIDER_load(s.legacy, "legacy") || !OSSL_PROVIDER_load(s.legacy, "default")) {
        std::fprintf(stderr, "vzservice: no key or no RC4\n");
        return 1;
    }
    s.blob = PublicBlob(s.key);
    const std::string fingerprint = Fingerprint(s.blob);
    if (s.fault == Fault::BadKey) PutU32(s.blob.data() + 12, 2048);
    if (s.fault == Fault::OtherKey) s.blob = PublicBlob(EVP_PKEY_Q_keygen(nullptr, nullptr, "RSA", size_t(1024)));

    signal(SIGTERM, OnTerm);
    signal(SIGPIPE, SIG_IGN);
    const int listener = socket(AF_INET, SOCK_STREAM, 0);
    const int one = 1;
    setsockopt(listener, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(uint16_t(port));
    socklen_t length = sizeof address;
    if (bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        std::perror("vzservice: bind");
        return 1;
    }
    // Refusing: the port stays bound (nobody else takes it) but nothing listens.
    if (s.fault != Fault::Refuse) listen(listener, 64);
    std::printf("%u %s\n", unsigned(ntohs(address.sin_port)), fingerprint.c_str());
    std::fflush(stdout);

    std::atomic<int> active{0};
    while (!g_stop) {
        pollfd fds[2] = {{0, POLLIN, 0}, {listener, POLLIN, 0}};
        if (poll(fds, 2, 100) <= 0) continue;
        if (fds[0].revents) {
            char c;
            if (read(0, &c, 1) <= 0) break;  // stdin closed: the parent is gone
        }
        if (fds[1].revents & POLLIN) {
            sockaddr_in peer{};
            socklen_t peerLength = sizeof peer;
            const int fd = accept(listener, reinterpret_cast<sockaddr*>(&peer), &peerLength);
            if (fd < 0) continue;
            setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
            ++active;
            std::thread([&s, &active, fd, peer] {
                Serve(s, fd, peer.sin_addr.s_addr);
                close(fd);
                --active;
            }).detach();
        }
    }
    g_stop = true;
    // Every connection sees the stop within 50 ms.
    for (int i = 0; i < 200 && active > 0; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    close(listener);
    EVP_PKEY_free(s.key);
    return 0;
}
