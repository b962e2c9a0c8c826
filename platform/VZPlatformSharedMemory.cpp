#include "platform/VZPlatformSharedMemory.h"

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/VZPlatformNamedMutex.h"
#include "platform/VZPlatformText.h"

namespace VZR::Platform {

namespace {

// Largest block this side takes: the launcher's block is a few hundred bytes.
constexpr size_t kMaxSharedSize = 1u << 20;

// A regular file of this user that no one else may read or write.
bool IsPrivateFile(int fd)
{
    struct stat st {};
    return ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::geteuid() && (st.st_mode & 077) == 0;
}

}  // namespace

std::string SharedMemory::PathFor(const WCHAR* name)
{
    if (!name || !*name) return {};
    const std::string folder = GetRuntimeFolder();
    if (folder.empty()) return {};
    std::string file;
    for (unsigned char c : ToUtf8(name)) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
                           c == '-' || c == '_';
        file.push_back(plain ? static_cast<char>(c) : '_');
    }
    if (file.empty() || file[0] == '.' || file.size() > 200) return {};
    return folder + "/" + file + ".block";
}

bool SharedMemory::Create(const WCHAR* name, size_t size)
{
    Close();
    const std::string path = PathFor(name);
    if (size == 0 || size > kMaxSharedSize || path.empty()) return false;
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) return false;
    // The lock tells a live creator from one that ended without removing its block.
    const bool ok = ::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::fchmod(fd, 0600) == 0 && IsPrivateFile(fd) &&
                    ::ftruncate(fd, 0) == 0 && ::ftruncate(fd, static_cast<off_t>(size)) == 0;
    if (!ok) {
        ::close(fd);
        return false;
    }
    m_iFd = fd;
    m_bCreator = true;
    m_sPath = path;
    return true;
}

bool SharedMemory::Open(const WCHAR* name)
{
    Close();
    const std::string path = PathFor(name);
    if (path.empty()) return false;
    const int fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0) return false;
    const size_t size = [fd] {
        struct stat st {};
        return ::fstat(fd, &st) == 0 && st.st_size > 0 ? static_cast<size_t>(st.st_size) : size_t(0);
    }();
    if (!IsPrivateFile(fd) || size == 0 || size > kMaxSharedSize) {
        ::close(fd);
        return false;
    }
    m_iFd = fd;
    m_bCreator = false;
    m_sPath = path;
    return true;
}

void SharedMemory::Close()
{
    if (m_iFd < 0) return;
    // The name goes before the lock: a new creator never meets a removed file it locked.
    if (m_bCreator) ::unlink(m_sPath.c_str());
    ::close(m_iFd);
    m_iFd = -1;
    m_bCreator = false;
    m_sPath.clear();
}

size_t SharedMemory::GetSize() const
{
    struct stat st {};
    if (m_iFd < 0 || ::fstat(m_iFd, &st) != 0 || st.st_size <= 0) return 0;
    return static_cast<size_t>(st.st_size);
}

bool SharedMemory::Read(size_t offset, void* data, size_t size) const
{
    if (m_iFd < 0 || size > kMaxSharedSize || offset > kMaxSharedSize) return false;
    size_t done = 0;
    while (done < size) {
        const ssize_t got = ::pread(m_iFd, static_cast<BYTE*>(data) + done, size - done, off_t(offset + done));
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) return false;
        done += size_t(got);
    }
    return true;
}

bool SharedMemory::Write(size_t offset, const void* data, size_t size)
{
    // Never past the end: a block cut short stays short rather than growing a hole.
    if (m_iFd < 0 || offset + size > GetSize()) return false;
    size_t done = 0;
    while (done < size) {
        const ssize_t put = ::pwrite(m_iFd, static_cast<const BYTE*>(data) + done, size - done, off_t(offset + done));
        if (put < 0 && errno == EINTR) continue;
        if (put <= 0) return false;
        done += size_t(put);
    }
    return true;
}

}  // namespace VZR::Platform
