#include "platform/VZPlatformSharedMemory.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/VZPlatformNamedMutex.h"
#include "platform/VZPlatformText.h"

namespace VZR::Platform {

namespace {

// Largest block this side maps: the launcher's block is a few kilobytes.
constexpr size_t kMaxSharedSize = 64u << 20;

// Blocks are kept apart per runtime folder, as the single-instance lock is: two games with
// their own runtime folders each meet only their own launcher.
std::string RuntimeTag()
{
    uint64_t hash = 1469598103934665603ull;
    for (unsigned char c : GetRuntimeFolder()) hash = (hash ^ c) * 1099511628211ull;
    char text[24];
    std::snprintf(text, sizeof text, "%016llx.", static_cast<unsigned long long>(hash));
    return text;
}

bool MakeShmName(const WCHAR* name, char (&out)[128])
{
    if (!name || !*name) return false;
    std::string shm = "/zorvik2010." + RuntimeTag();
    for (unsigned char c : ToUtf8(name)) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                           c == '.' || c == '-' || c == '_';
        shm.push_back(plain ? static_cast<char>(c) : '_');
    }
    if (shm.size() >= sizeof out) return false;
    std::memcpy(out, shm.c_str(), shm.size() + 1);
    return true;
}

}  // namespace

bool SharedMemory::Create(const WCHAR* name, size_t size)
{
    Close();
    if (size == 0 || size > kMaxSharedSize || !MakeShmName(name, m_szName)) return false;
    const int fd = ::shm_open(m_szName, O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    void* data = MAP_FAILED;
    if (::ftruncate(fd, static_cast<off_t>(size)) == 0)
        data = ::mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    ::close(fd);
    if (data == MAP_FAILED) {
        ::shm_unlink(m_szName);
        return false;
    }
    m_pData = data;
    m_uSize = size;
    m_bCreator = true;
    return true;
}

bool SharedMemory::Open(const WCHAR* name)
{
    Close();
    if (!MakeShmName(name, m_szName)) return false;
    const int fd = ::shm_open(m_szName, O_RDWR | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    struct stat st{};
    void* data = MAP_FAILED;
    size_t size = 0;
    if (::fstat(fd, &st) == 0 && st.st_size > 0 && static_cast<size_t>(st.st_size) <= kMaxSharedSize) {
        size = static_cast<size_t>(st.st_size);
        data = ::mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    }
    ::close(fd);
    if (data == MAP_FAILED) return false;
    m_pData = data;
    m_uSize = size;
    m_bCreator = false;
    return true;
}

void SharedMemory::Close()
{
    if (m_pData) ::munmap(m_pData, m_uSize);
    if (m_bCreator && m_szName[0]) ::shm_unlink(m_szName);
    m_pData = nullptr;
    m_uSize = 0;
    m_bCreator = false;
    m_szName[0] = 0;
}

}  // namespace VZR::Platform
