#include "platform/VZPlatformLocalMessage.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>

#include "platform/VZPlatformNamedMutex.h"

namespace VZR::Platform {
namespace {

using Clock = std::chrono::steady_clock;

// A short bound for the rest of a message once its connection is accepted, and for a sender
// whose listener's queue is full.
constexpr int kReadTimeoutMs = 200;
constexpr int kQueueFullRetryMs = 200;

bool FillAddress(const std::string& path, sockaddr_un& address)
{
    std::memset(&address, 0, sizeof(address));
    address.sun_family = AF_UNIX;
    if (path.empty() || path.size() >= sizeof(address.sun_path)) return false;
    std::memcpy(address.sun_path, path.c_str(), path.size());
    return true;
}

bool PeerIsThisUser(int fd)
{
    ucred credentials{};
    socklen_t length = sizeof(credentials);
    return ::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &credentials, &length) == 0 && length == sizeof(credentials) &&
           credentials.uid == ::getuid();
}

}  // namespace

std::string LocalMessagePath(const char* name)
{
    if (!name || !*name) return {};
    for (const char* c = name; *c; ++c)
        if (!(std::isalnum(static_cast<unsigned char>(*c)) || *c == '.' || *c == '_' || *c == '-')) return {};
    if (name[0] == '.') return {};
    const std::string folder = GetRuntimeFolder();
    struct stat info {};
    // No one else may even look into the folder (mode 0700).
    if (folder.empty() || ::lstat(folder.c_str(), &info) != 0 || (info.st_mode & 077) != 0) return {};
    return folder + "/" + name;
}

bool SendLocalMessage(const char* name, const void* data, size_t size)
{
    sockaddr_un address;
    if (size > kMaxLocalMessage || !FillAddress(LocalMessagePath(name), address)) return false;
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0) return false;
    bool sent = false;
    // A stream connect on a Unix socket completes or fails at once. EAGAIN is a listener whose
    // queue is full (perhaps of someone's junk): tried again briefly, as it drains fast.
    const auto giveUp = Clock::now() + std::chrono::milliseconds(kQueueFullRetryMs);
    int connected = ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address));
    while (connected != 0 && errno == EAGAIN && Clock::now() < giveUp) {
        ::usleep(2000);
        connected = ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address));
    }
    if (connected == 0 && PeerIsThisUser(fd)) {
        const ssize_t put = ::send(fd, data, size, MSG_NOSIGNAL | MSG_DONTWAIT);
        sent = put >= 0 && size_t(put) == size;
    }
    ::close(fd);
    return sent;
}

bool LocalMessageListener::Listen(const char* name)
{
    Close();
    sockaddr_un address;
    const std::string path = LocalMessagePath(name);
    if (!FillAddress(path, address)) return false;
    struct stat info {};
    if (::lstat(path.c_str(), &info) == 0) {
        if (!S_ISSOCK(info.st_mode) || info.st_uid != ::getuid()) return false;
        ::unlink(path.c_str());
    }
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0) return false;
    if (::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) != 0 ||
        ::chmod(path.c_str(), 0600) != 0 || ::listen(fd, SOMAXCONN) != 0) {
        ::close(fd);
        ::unlink(path.c_str());
        return false;
    }
    m_iFd = fd;
    m_sPath = path;
    return true;
}

size_t LocalMessageListener::AcceptWaiting()
{
    // A few at a time, so the ones already open are read between batches.
    size_t taken = 0;
    for (; taken < kMaxOpenConnections / 2; ++taken) {
        const int client = ::accept4(m_iFd, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (client < 0) break;
        if (!PeerIsThisUser(client)) {
            ::close(client);
            continue;
        }
        if (m_Connections.size() >= kMaxOpenConnections) {
            // Room made by the oldest that has sent nothing yet, else the oldest.
            size_t drop = 0;
            while (drop < m_Connections.size() && !m_Connections[drop].bytes.empty()) ++drop;
            DropConnection(drop < m_Connections.size() ? drop : 0);
        }
        m_Connections.push_back({client, {}, Clock::now() + std::chrono::milliseconds(kReadTimeoutMs)});
    }
    return taken;
}

void LocalMessageListener::DropConnection(size_t index)
{
    ::close(m_Connections[index].iFd);
    m_Connections.erase(m_Connections.begin() + std::ptrdiff_t(index));
}

bool LocalMessageListener::Receive(std::vector<BYTE>& message, int timeoutMs)
{
    message.clear();
    if (m_iFd < 0) return false;
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs > 0 ? timeoutMs : 0);
    // Past the deadline only what has already come is read, in a bounded number of rounds: a
    // steady stream of connections cannot keep the caller here.
    int lateRounds = 0;
    for (;;) {
        std::vector<pollfd> entries{{m_iFd, POLLIN, 0}};
        auto wake = deadline;
        for (const Connection& connection : m_Connections) {
            entries.push_back({connection.iFd, POLLIN, 0});
            wake = std::min(wake, connection.until);
        }
        const auto wait = std::chrono::duration_cast<std::chrono::milliseconds>(wake - Clock::now()).count();
        if (::poll(entries.data(), entries.size(), int(std::max<long long>(0, wait))) < 0 && errno != EINTR)
            return false;
        bool progress = false;
        // Connections first, oldest first: one that came whole is handed out before any newer
        // one is taken.
        size_t dropped = 0;
        for (size_t i = 1; i < entries.size(); ++i) {
            if (entries[i].revents == 0) continue;
            const size_t index = i - 1 - dropped;
            Connection& connection = m_Connections[index];
            // All it holds now: a whole message and its end usually come in one go.
            bool ended = false, failed = false;
            for (;;) {
                BYTE buffer[4096];
                const ssize_t got = ::recv(connection.iFd, buffer, sizeof(buffer), MSG_DONTWAIT);
                if (got < 0 && errno == EINTR) continue;
                if (got < 0 && errno == EAGAIN) break;
                progress = true;
                ended = got == 0;
                failed = got < 0 || connection.bytes.size() + size_t(got) > kMaxLocalMessage;
                if (ended || failed) break;
                connection.bytes.insert(connection.bytes.end(), buffer, buffer + got);
            }
            if (ended) {
                message = std::move(connection.bytes);
                DropConnection(index);
                return true;
            }
            if (failed) {
                DropConnection(index);
                ++dropped;
            }
        }
        if (entries[0].revents != 0 && AcceptWaiting() > 0) progress = true;
        const auto now = Clock::now();
        for (size_t i = m_Connections.size(); i-- > 0;)
            if (m_Connections[i].until <= now) DropConnection(i);
        if (now >= deadline && (!progress || ++lateRounds > int(kMaxOpenConnections))) return false;
    }
}

void LocalMessageListener::Close()
{
    while (!m_Connections.empty()) DropConnection(m_Connections.size() - 1);
    if (m_iFd < 0) return;
    ::close(m_iFd);
    ::unlink(m_sPath.c_str());
    m_iFd = -1;
    m_sPath.clear();
}

}  // namespace VZR::Platform
