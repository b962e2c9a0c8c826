#include "platform/VZPlatformLocalMessage.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstring>

#include "platform/VZPlatformNamedMutex.h"

namespace VZR::Platform {
namespace {

// A short bound for the rest of a message once its connection is accepted.
constexpr int kReadTimeoutMs = 200;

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

bool ReadAll(int fd, std::vector<BYTE>& message)
{
    message.clear();
    BYTE buffer[4096];
    for (;;) {
        pollfd entry{fd, POLLIN, 0};
        if (::poll(&entry, 1, kReadTimeoutMs) <= 0) return false;
        const ssize_t got = ::recv(fd, buffer, sizeof(buffer), MSG_DONTWAIT);
        if (got == 0) return true;
        if (got < 0) {
            if (errno == EINTR || errno == EAGAIN) continue;
            return false;
        }
        if (message.size() + size_t(got) > kMaxLocalMessage) return false;
        message.insert(message.end(), buffer, buffer + got);
    }
}

}  // namespace

std::string LocalMessagePath(const char* name)
{
    if (!name || !*name) return {};
    for (const char* c = name; *c; ++c)
        if (!(std::isalnum(static_cast<unsigned char>(*c)) || *c == '.' || *c == '_' || *c == '-')) return {};
    if (name[0] == '.') return {};
    const std::string folder = GetRuntimeFolder();
    struct stat info{};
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
    // A stream connect on a Unix socket completes or fails at once; EAGAIN (a full backlog)
    // counts as failure, so nothing ever waits for a listener.
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) == 0 && PeerIsThisUser(fd)) {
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
    struct stat info{};
    if (::lstat(path.c_str(), &info) == 0) {
        if (!S_ISSOCK(info.st_mode) || info.st_uid != ::getuid()) return false;
        ::unlink(path.c_str());
    }
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return false;
    if (::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) != 0 ||
        ::chmod(path.c_str(), 0600) != 0 || ::listen(fd, 8) != 0) {
        ::close(fd);
        ::unlink(path.c_str());
        return false;
    }
    m_iFd = fd;
    m_sPath = path;
    return true;
}

bool LocalMessageListener::Receive(std::vector<BYTE>& message, int timeoutMs)
{
    if (m_iFd < 0) return false;
    pollfd entry{m_iFd, POLLIN, 0};
    if (::poll(&entry, 1, timeoutMs) <= 0) return false;
    const int client = ::accept4(m_iFd, nullptr, nullptr, SOCK_CLOEXEC);
    if (client < 0) return false;
    const bool ok = PeerIsThisUser(client) && ReadAll(client, message);
    ::close(client);
    if (!ok) message.clear();
    return ok;
}

void LocalMessageListener::Close()
{
    if (m_iFd < 0) return;
    ::close(m_iFd);
    ::unlink(m_sPath.c_str());
    m_iFd = -1;
    m_sPath.clear();
}

}  // namespace VZR::Platform
