// The program's log: one printf-style function, LogMessage, used by every subsystem and every
// thread, writing to "%s\LOGFILES\LOGFILE.TXT" under the working folder and always to the
// debugger output (standard error here).
//
// Formats are wide (u"..."), with the Windows meaning of the conversions: "%s" takes a wide
// string, "%S" a narrow one (see platform/VZPlatformText.h). Callers end their lines with "\n";
// nothing is added. A formatted line holds at most 2047 characters; longer output is cut.
// The file is UTF-8 with CRLF line endings and is replaced at every start.
//
// Thread: LogMessage and LogMissingFile from any thread; OpenLogFile, CloseLogFile and
// ReadTotalMemory from the main thread at start-up and shutdown.
#pragma once

#include "VZTypes.h"

namespace VZR {

// Capacity of one formatted line in wide characters, terminator included.
constexpr size_t kLogLineCapacity = 2048;

// Stores the total physical memory for the system report; called first thing at start.
void ReadTotalMemory();

// Creates "%s\LOGFILES" under the working folder, opens the log file, and writes the header,
// "\n", the system report and "\n". The working folder defaults to the process's current
// folder. False when the file could not be opened (the log then reaches the debugger only).
bool OpenLogFile(const WCHAR* header, const WCHAR* workingFolder = nullptr);

void LogMessage(const WCHAR* format, ...);
// "Missing File: %s" and a line break.
void LogMissingFile(const WCHAR* name);

void CloseLogFile();
bool IsLogFileOpen();

}  // namespace VZR
