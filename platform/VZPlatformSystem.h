// System information for the log's system report and the memory overlay, the debugger
// output, and process queries.
//
// Sources: uname, sysconf, /proc and statvfs. Thread-safe; no state.
#pragma once

#include <cstddef>
#include <string>

#include "VZTypes.h"

namespace VZR::Platform {

// The operating system as uname names it.
struct OsVersion {
    std::string name;     // "Linux"
    std::string release;  // kernel release
    std::string build;    // kernel build text
};
bool GetOsVersion(OsVersion& version);

// Processor architecture codes with the values the system report's table uses.
enum ProcessorArchitecture : WORD {
    kProcessorIntel = 0,
    kProcessorMips = 1,
    kProcessorAlpha = 2,
    kProcessorPpc = 3,
    kProcessorOther = 100,  // known, but not one the report names
    kProcessorUnknown = 0xFFFF,
};
struct ProcessorInfo {
    WORD architecture = kProcessorUnknown;
    DWORD count = 1;  // processors online
};
void GetProcessorInfo(ProcessorInfo& info);
// The processor's speed in MHz as the system states it (cpufreq's maximum, else the first
// "cpu MHz" of /proc/cpuinfo); false when it states none.
bool GetProcessorMHz(DWORD& mhz);

// Bytes. The working set is the process's resident memory.
struct MemoryInfo {
    UINT64 totalPhysical = 0;
    UINT64 availablePhysical = 0;
    UINT64 processWorkingSet = 0;
};
bool GetMemoryInfo(MemoryInfo& info);

// The large page the system can back memory with.
constexpr size_t kLargePageBytes = size_t{2} << 20;
// Asks the system to back a large block the caller is about to write whole with large pages:
// one fault per 2 MB instead of one per 4 KB page. Only the block's whole large pages are
// advised; a smaller block, or a system that declines, is left as it is. The contents are
// unchanged.
void AdviseLargePages(void* memory, size_t bytes);

// Size and free bytes (all free bytes, not only those available to this user) of the file
// system holding the folder (a game path).
bool GetDiskSpace(const WCHAR* folder, UINT64& totalBytes, UINT64& freeBytes);

// The process's current folder as a game path (no trailing separator).
std::u16string GetCurrentFolder();

// Debugger output: the text goes to standard error (UTF-8) as one write, so lines of
// different threads do not mix.
void DebugOutput(const WCHAR* text);

DWORD GetCurrentProcessId();
// True when a process with this id exists.
bool IsProcessRunning(DWORD processId);

// Starts a program and does not wait for it: the game path must name, once made native, an
// absolute path to a regular file the user may execute; it runs directly (no shell, so no
// text of the path is ever interpreted), with the path as its only argument, the game's
// environment, and none of the game's open descriptors beyond standard input, output and
// error. True when the new process was started.
bool StartProgram(const WCHAR* path);

}  // namespace VZR::Platform
