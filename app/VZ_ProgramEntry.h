// The program entry: the single running copy, the log, the launcher link, and the run of the
// application object (start-up, frame loop, shutdown).
//
// Exit codes: 0 after a normal end; -1 when another copy runs (or the single-instance lock
// cannot be made); kExitStartupFailed when a start-up step failed (the user has been shown
// why); kExitBadSetting when VZ_MAX_FRAMES is set to something other than a positive whole
// number; the framework's own non-zero code when the device could not be kept alive.
//
// The environment variable VZ_MAX_FRAMES (a positive whole number) ends the frame loop after
// that many frames, for unattended runs. For scripted runs and developers: VZ_SCRIPT_SEED=N runs
// the game clock in fixed steps of 1/60 s, stamps input on that clock and seeds the random
// numbers with N, so that a script of input events plays the same game every time;
// VZ_RESUME=NAME resumes the saved game NAME of the saved-games folder at start-up, as the main
// menu's Load does. A malformed value ends the program with kExitBadSetting. Main thread.
#pragma once

#include <string>

#include "VZTypes.h"

namespace VZR {

class Zorvik2GameApplication;

constexpr int kExitAlreadyRunning = -1;
constexpr int kExitStartupFailed = 1;
constexpr int kExitBadSetting = 2;

// The whole program: the frame limit's check, total memory, working folder,
// StartSingleInstance, log ("Exe Build: %s - %s\n", then "App Started\n\n"), the settings
// folder's check, AttachToLauncher, RunApplication, then the launcher detach. The lock comes
// before the log, so a second copy leaves the running copy's log alone.
// commandLine: the arguments after the program's name, separated by blanks.
int WinMain(Zorvik2GameApplication& app, const char* commandLine);

// Takes the single-instance lock "Glenvarra 2011". False after showing (and writing to
// stderr) "Error: Application already running" or "Error: Application failed to start
// (0x00000001)".
bool StartSingleInstance();

// Tries the launcher's block "Glenvarra2011.exe"; its result is only logged.
void AttachToLauncher();

// Logs and prints one warning when the settings folder cannot be written: the game runs on,
// but nothing it stores (options, device choice) will be kept.
void WarnIfSettingsCannotBeSaved();

// VInitialise; only when it succeeded, Run; always VShutdown. The exit code.
int RunApplication(Zorvik2GameApplication& app);

// The scripted run's seed, VZ_SCRIPT_SEED: a whole decimal number 0..4294967295. False for
// anything else.
bool ReadScriptSeed(const char* value, uint32_t* seed);

// The saved game VZ_RESUME names: a file name in the saved-games folder, ".VZS" added when it has
// no extension. False for an empty name or one with a folder in it.
bool ReadResumeName(const char* value, std::u16string* name);

// The frame limit of VZ_MAX_FRAMES: 0 (no limit) when unset or empty, the number when it is a
// positive whole decimal number, -1 for anything else ("abc", "0", "-5", "100 ").
int ReadFrameLimit(const char* value);

}  // namespace VZR
