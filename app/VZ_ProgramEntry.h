// The program entry: the log, the single running copy, the launcher link, and the run of the
// application object (start-up, frame loop, shutdown).
//
// Exit codes: 0 after a normal end; -1 when another copy runs (or the single-instance lock
// cannot be made); kExitStartupFailed when a start-up step failed (the user has been shown
// why); the framework's own non-zero code when the device could not be kept alive.
//
// The environment variable VZ_MAX_FRAMES (a positive number) ends the frame loop after that
// many frames, for unattended runs. Main thread.
#pragma once

#include "VZTypes.h"

namespace VZR {

class Zorvik2GameApplication;

constexpr int kExitAlreadyRunning = -1;
constexpr int kExitStartupFailed = 1;

// The whole program: total memory, working folder, log ("Exe Build: %s - %s\n", then
// "App Started\n\n"), StartSingleInstance, RunApplication, then the launcher detach.
// commandLine: the arguments after the program's name, separated by blanks.
int WinMain(Zorvik2GameApplication& app, const char* commandLine);

// Takes the single-instance lock "Glenvarra 2011" and tries the launcher's block
// "Glenvarra2011.exe" (its result is only logged). False after showing "Error: Application
// already running" or "Error: Application failed to start (0x00000001)".
bool StartSingleInstance();

// VInitialise; only when it succeeded, Run; always VShutdown. The exit code.
int RunApplication(Zorvik2GameApplication& app);

// The frame limit of VZ_MAX_FRAMES: a positive decimal number, else 0 (no limit).
int ReadFrameLimit(const char* value);

}  // namespace VZR
