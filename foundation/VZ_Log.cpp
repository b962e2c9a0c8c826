#include "foundation/VZ_Log.h"

#include <cstdarg>
#include <cstdio>
#include <string>

#include "foundation/VZ_CriticalSection.h"
#include "foundation/VZ_PathUtils.h"
#include "foundation/VZ_StringUtils.h"
#include "platform/VZPlatformFiles.h"
#include "platform/VZPlatformSystem.h"
#include "platform/VZPlatformText.h"
#include "platform/VZPlatformTime.h"

namespace VZR {

namespace {

struct LogState {
    LogState() { lock.Initialise(); }
    VZ_CriticalSection lock;    // serialises writes to the file
    std::FILE* file = nullptr;  // null while no log is open
    UINT64 totalMemory = 0;     // bytes, read once at start
};

// Never destroyed: threads may still log while the program's statics are torn down.
LogState& SharedState()
{
    static LogState* state = new LogState();
    return *state;
}

// The text as the file holds it: UTF-8, each line break as CR LF.
std::string ToFileText(const WCHAR* text)
{
    const std::string utf8 = Platform::ToUtf8(text);
    std::string out;
    out.reserve(utf8.size() + 16);
    for (char c : utf8) {
        if (c == '\n') out.push_back('\r');
        out.push_back(c);
    }
    return out;
}

// Caller holds the lock.
void WriteToFile(std::FILE* file, const WCHAR* text)
{
    const std::string bytes = ToFileText(text);
    std::fwrite(bytes.data(), 1, bytes.size(), file);  // write errors are ignored
    std::fflush(file);
}

void ReportLine(std::FILE* file, const WCHAR* format, ...)
{
    WCHAR line[kLogLineCapacity];
    va_list args;
    va_start(args, format);
    Platform::FormatWideBufferV(line, kLogLineCapacity, format, args);
    va_end(args);
    WriteToFile(file, line);
}

// The host is no Windows: there is no platform id or Windows version to map onto the Windows
// lines, so the line names the system as it reports itself (name, release, build).
void ReportOsVersion(std::FILE* file)
{
    Platform::OsVersion version;
    if (!Platform::GetOsVersion(version)) {
        ReportLine(file, u"FAILED TO DETECT WINDOWS VERSION\n");
        return;
    }
    ReportLine(file, u"%S %S - Build %S\n", version.name.c_str(), version.release.c_str(), version.build.c_str());
}

void ReportProcessor(std::FILE* file)
{
    Platform::ProcessorInfo info;
    Platform::GetProcessorInfo(info);
    switch (info.architecture) {
    case Platform::kProcessorIntel:
        ReportLine(file, u"Intel Processor\n");
        break;
    case Platform::kProcessorMips:
        ReportLine(file, u"MIPS Processor\n");
        break;
    case Platform::kProcessorAlpha:
        ReportLine(file, u"ALPHA Processor\n");
        break;
    case Platform::kProcessorPpc:
        ReportLine(file, u"PPC Processor\n");
        break;
    case Platform::kProcessorUnknown:
        ReportLine(file, u"Unknown Processor\n");
        break;
    default:
        break;
    }
    ReportLine(file, u"Number of processors: %d\n", static_cast<int>(info.count));
}

// Time-stamp-counter ticks spent in a busy wait of the given milliseconds on the performance
// counter; false without a time-stamp counter.
bool MeasureTimeStampTicks(UINT64 waitMs, INT64& ticks)
{
    const UINT64 frequency = Platform::QueryCounterFrequency();
    UINT64 tscStart = 0;
    if (frequency == 0 || !Platform::ReadTimeStampCounter(tscStart)) return false;
    const UINT64 counterStart = Platform::QueryCounter();
    const UINT64 waitTicks = waitMs * frequency / 1000u;
    while (Platform::QueryCounter() - counterStart < waitTicks) {}
    UINT64 tscEnd = 0;
    Platform::ReadTimeStampCounter(tscEnd);
    ticks = static_cast<INT64>(tscEnd - tscStart);
    return true;
}

// Processor speed in MHz: as the system states it, else measured by a 50 ms busy wait on the
// time-stamp counter; all ones when neither works.
DWORD MeasureProcessorMHz()
{
    DWORD stated = 0;
    if (Platform::GetProcessorMHz(stated)) return stated;
    INT64 busy = 0;
    INT64 overhead = 0;
    if (!MeasureTimeStampTicks(50, busy) || !MeasureTimeStampTicks(0, overhead)) return 0xFFFFFFFFu;
    const INT64 ticks = busy > overhead ? busy - overhead : 0;
    return static_cast<DWORD>(ticks / 50 / 1000);
}

void ReportProcessorSpeed(std::FILE* file)
{
    const DWORD mhz = MeasureProcessorMHz();
    if (mhz < 1000) ReportLine(file, u"Processor Speed = %d MHz\n", static_cast<int>(mhz));
    else ReportLine(file, u"Processor Speed = %.1f GHz\n", static_cast<double>(mhz) / 1000.0);
}

void ReportDisk(std::FILE* file, const WCHAR* folder)
{
    UINT64 total = 0;
    UINT64 freeBytes = 0;
    Platform::GetDiskSpace(folder, total, freeBytes);
    ReportLine(file, u"Hard Drive Size (containing working folder '%s'): %I64d (GB)\n", NativePathText(folder).c_str(),
               static_cast<long long>(total >> 30));
    ReportLine(file, u"Hard Drive Free Space: %I64d (MB)\n", static_cast<long long>(freeBytes >> 20));
}

void ReportTime(std::FILE* file)
{
    SYSTEMTIME now{};
    Platform::GetSystemTimeUtc(now);
    ReportLine(file, u"%S\n", FormatSystemTime(now));
}

void WriteSystemReport(std::FILE* file, const WCHAR* folder, UINT64 totalMemory)
{
    ReportOsVersion(file);
    ReportProcessor(file);
    ReportProcessorSpeed(file);
    ReportLine(file, u"Total Physical RAM = %d Mb\n", static_cast<int>(totalMemory >> 20));
    ReportDisk(file, folder);
    ReportTime(file);
}

}  // namespace

void ReadTotalMemory()
{
    Platform::MemoryInfo info;
    Platform::GetMemoryInfo(info);
    LogState& state = SharedState();
    VZ_CriticalSection::Scoped hold(state.lock);
    state.totalMemory = info.totalPhysical;
}

bool OpenLogFile(const WCHAR* header, const WCHAR* workingFolder)
{
    const std::u16string folder = workingFolder ? std::u16string(workingFolder) : Platform::GetCurrentFolder();
    const std::u16string logFolder = Platform::FormatWide(u"%s\\LOGFILES", folder.c_str());
    Platform::CreateSingleFolder(logFolder.c_str());
    const std::u16string path = Platform::FormatWide(u"%s\\LOGFILE.TXT", logFolder.c_str());

    LogState& state = SharedState();
    VZ_CriticalSection::Scoped hold(state.lock);
    if (state.file) std::fclose(state.file);
    state.file = Platform::OpenFile(path.c_str(), "wb");
    if (!state.file) return false;
    WriteToFile(state.file, header ? header : u"");
    WriteToFile(state.file, u"\n");
    WriteSystemReport(state.file, folder.c_str(), state.totalMemory);
    WriteToFile(state.file, u"\n");
    return true;
}

void LogMessage(const WCHAR* format, ...)
{
    if (!format) return;
    WCHAR line[kLogLineCapacity];
    va_list args;
    va_start(args, format);
    Platform::FormatWideBufferV(line, kLogLineCapacity, format, args);
    va_end(args);

    LogState& state = SharedState();
    state.lock.Enter();
    if (state.file) WriteToFile(state.file, line);
    state.lock.Leave();
    Platform::DebugOutput(line);
}

void LogMissingFile(const WCHAR* name)
{
    LogMessage(u"Missing File: %s", name ? name : u"");
    LogMessage(u"\n");
}

void CloseLogFile()
{
    LogState& state = SharedState();
    VZ_CriticalSection::Scoped hold(state.lock);
    if (state.file) std::fclose(state.file);
    state.file = nullptr;
}

bool IsLogFileOpen()
{
    LogState& state = SharedState();
    VZ_CriticalSection::Scoped hold(state.lock);
    return state.file != nullptr;
}

}  // namespace VZR
