/*
 * Answers questions about the machine and the running process, and starts other programs, through
 * Linux calls and the text files under /proc and /sys. The queries keep nothing between calls, so
 * they need no order. Memory and clock speed have a second source for when the first is absent:
 * sysconf behind /proc/meminfo, and /proc/cpuinfo behind cpufreq. Wide paths pass through
 * ToNativePath on their way to the system, and the current folder comes back through ToUtf16.
 */
#include "platform/VZPlatformSystem.h"

#include <cerrno>
#include <cstdint>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <string_view>

#include <spawn.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/utsname.h>
#include <unistd.h>

#include "platform/VZPlatformFiles.h"
#include "platform/VZPlatformText.h"

namespace VZR::Platform {

namespace {

// A "Name:   value kB" line of a /proc file, in bytes; false when absent.
bool ReadProcKilobytes(const char* file, std::string_view key, UINT64& bytes)
{
    std::FILE* f = std::fopen(file, "r");
    if (!f) return false;
    char line[256];
    bool found = false;
    while (!found && std::fgets(line, sizeof line, f)) {
        const std::string_view text(line);
        // The size test comes first so that text[key.size()] is a valid index; the colon test
        // keeps a key from matching a longer name that begins with it.
        if (text.size() <= key.size() || text.substr(0, key.size()) != key || text[key.size()] != ':') continue;
        unsigned long long kilobytes = 0;
        if (std::sscanf(line + key.size() + 1, "%llu", &kilobytes) == 1) {
            bytes = static_cast<UINT64>(kilobytes) * 1024u;
            found = true;
        }
    }
    std::fclose(f);
    return found;
}

WORD ArchitectureOf(std::string_view machine)
{
    // substr clamps its length, so a machine name shorter than the prefix just compares unequal.
    const auto starts = [machine](std::string_view prefix) { return machine.substr(0, prefix.size()) == prefix; };
    // x86-64 counts as Intel, as the 32-bit program it stands in for reported it.
    if (machine == "x86_64" || machine == "amd64" ||
        (machine.size() == 4 && machine[0] == 'i' && machine.substr(2) == "86"))
        return kProcessorIntel;
    if (starts("mips")) return kProcessorMips;
    if (starts("alpha")) return kProcessorAlpha;
    if (starts("ppc") || starts("powerpc")) return kProcessorPpc;
    // A name that matched nothing above, such as aarch64, gives Other; only an empty one gives
    // Unknown.
    return machine.empty() ? kProcessorUnknown : kProcessorOther;
}

}  // namespace

bool GetOsVersion(OsVersion& version)
{
    struct utsname names {};
    if (::uname(&names) != 0) return false;
    version.name = names.sysname;
    version.release = names.release;
    version.build = names.version;
    return true;
}

void GetProcessorInfo(ProcessorInfo& info)
{
    struct utsname names {};
    info.architecture = ::uname(&names) == 0 ? ArchitectureOf(names.machine) : static_cast<WORD>(kProcessorUnknown);
    const long online = ::sysconf(_SC_NPROCESSORS_ONLN);
    // sysconf returns -1 when it cannot tell; the count is then 1, never 0.
    info.count = online > 0 ? static_cast<DWORD>(online) : 1;
}

bool GetProcessorMHz(DWORD& mhz)
{
    double value = 0.0;
    if (std::FILE* f = std::fopen("/sys/devices/system/cpu/cpu0/cpufreq/cpuinfo_max_freq", "r")) {
        unsigned long long kilohertz = 0;
        // cpufreq states kHz: 3600000 becomes 3600.0 MHz.
        if (std::fscanf(f, "%llu", &kilohertz) == 1) value = static_cast<double>(kilohertz) / 1000.0;
        std::fclose(f);
    }
    if (value <= 0.0) {
        if (std::FILE* f = std::fopen("/proc/cpuinfo", "r")) {
            char line[256];
            while (value <= 0.0 && std::fgets(line, sizeof line, f)) {
                const char* colon = std::strchr(line, ':');
                if (std::string_view(line).substr(0, 7) != "cpu MHz" || !colon) continue;
                // A failed parse puts value back to 0 so that the loop goes on to the next line.
                if (std::sscanf(colon + 1, "%lf", &value) != 1) value = 0.0;
            }
            std::fclose(f);
        }
    }
    // The negated range also refuses NaN, which %lf can read, and its upper bound keeps the cast
    // below within a DWORD.
    if (!(value >= 1.0 && value < 1e6)) return false;
    mhz = static_cast<DWORD>(value + 0.5);
    return true;
}

void AdviseLargePages(void* memory, size_t bytes)
{
    constexpr uintptr_t kLargePage = kLargePageBytes;
    // The start rounds up and the end rounds down to 2 MB. A block of 0x600000 bytes at 0x300000
    // ends at 0x900000, so 0x400000 to 0x800000 is advised: two whole pages.
    const uintptr_t begin = (reinterpret_cast<uintptr_t>(memory) + kLargePage - 1) & ~(kLargePage - 1);
    const uintptr_t end = (reinterpret_cast<uintptr_t>(memory) + bytes) & ~(kLargePage - 1);
    // For a small block the end can fall below the start, and the unsigned difference would wrap
    // to a huge length.
    if (end > begin) ::madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE);
}

bool GetMemoryInfo(MemoryInfo& info)
{
    info = MemoryInfo();
    bool ok = ReadProcKilobytes("/proc/meminfo", "MemTotal", info.totalPhysical);
    // Kernels without MemAvailable still state MemFree, a lower figure because it leaves out
    // reclaimable cache.
    if (!ReadProcKilobytes("/proc/meminfo", "MemAvailable", info.availablePhysical))
        ReadProcKilobytes("/proc/meminfo", "MemFree", info.availablePhysical);
    ReadProcKilobytes("/proc/self/status", "VmRSS", info.processWorkingSet);
    // Only the total decides success; the other figures stay 0 when their lines are absent.
    if (!ok) {
        const long pages = ::sysconf(_SC_PHYS_PAGES);
        const long pageSize = ::sysconf(_SC_PAGESIZE);
        ok = pages > 0 && pageSize > 0;
        if (ok) info.totalPhysical = static_cast<UINT64>(pages) * static_cast<UINT64>(pageSize);
    }
    return ok;
}

bool GetDiskSpace(const WCHAR* folder, UINT64& totalBytes, UINT64& freeBytes)
{
    totalBytes = freeBytes = 0;
    if (!folder) return false;
    const std::string native = ToNativePath(folder);
    struct statvfs fs {};
    if (::statvfs(native.empty() ? "." : native.c_str(), &fs) != 0) return false;
    // f_blocks counts units of f_frsize, not of f_bsize.
    totalBytes = static_cast<UINT64>(fs.f_blocks) * static_cast<UINT64>(fs.f_frsize);
    freeBytes = static_cast<UINT64>(fs.f_bfree) * static_cast<UINT64>(fs.f_frsize);
    return true;
}

std::u16string GetCurrentFolder()
{
    std::string buffer(256, '\0');
    while (::getcwd(buffer.data(), buffer.size()) == nullptr) {
        // ERANGE means the path did not fit, so the buffer doubles from 256 bytes; the last
        // attempt is made with 2 MiB.
        if (errno != ERANGE || buffer.size() > (1u << 20)) return std::u16string();
        buffer.resize(buffer.size() * 2);
    }
    buffer.resize(std::strlen(buffer.c_str()));
    return ToUtf16(buffer);
}

void DebugOutput(const WCHAR* text)
{
    if (!text || !*text) return;
    const std::string utf8 = ToUtf8(text);
    // One write call: stderr is unbuffered and writes of one call are not split by others.
    [[maybe_unused]] const ssize_t written = ::write(STDERR_FILENO, utf8.data(), utf8.size());
}

DWORD GetCurrentProcessId()
{
    return static_cast<DWORD>(::getpid());
}

bool IsProcessRunning(DWORD processId)
{
    // To kill, 0 means the caller's own process group, and an id above 0x7FFFFFFF would turn into
    // a negative pid_t, which also names groups.
    if (processId == 0 || processId > 0x7FFFFFFFu) return false;
    // Signal 0 delivers nothing and only checks the target. EPERM still proves that the process
    // exists, under another user.
    return ::kill(static_cast<pid_t>(processId), 0) == 0 || errno == EPERM;
}

bool StartProgram(const WCHAR* path)
{
    if (path == nullptr || *path == 0) return false;
    const std::string native = ToNativePath(path);
    struct stat info {};
    // stat follows symbolic links, so a link to a regular executable file passes.
    if (native.empty() || native[0] != '/' || ::stat(native.c_str(), &info) != 0 || !S_ISREG(info.st_mode) ||
        ::access(native.c_str(), X_OK) != 0)
        return false;
    posix_spawn_file_actions_t actions;
    if (posix_spawn_file_actions_init(&actions) != 0) return false;
    // The game's sockets, files and the launcher link's block stay with the game.
    posix_spawn_file_actions_addclosefrom_np(&actions, 3);
    char* argv[] = {const_cast<char*>(native.c_str()), nullptr};
    pid_t child = 0;
    // posix_spawn returns its error number directly instead of setting errno. The actions are
    // destroyed whatever the result.
    const int result = posix_spawn(&child, native.c_str(), &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    return result == 0;
}

}  // namespace VZR::Platform
