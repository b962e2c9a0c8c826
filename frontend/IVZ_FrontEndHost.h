// What the front end's screens need of the program around them and cannot reach from their own
// layer: the folders they read pictures and saved games from, the launcher link and the update
// check, the launcher's start, the program's end, the application's status flags, the loading
// music and the active camera's field of view. The application implements it and hands it to
// the front-end machine (Zorvik2GameStateMachine::SetHost); the screens reach it through the
// machine that runs them. The defaults answer as a program with no launcher, no update, no
// camera and no window; tests override what they watch.
//
// Main thread only.
#pragma once

#include "VZTypes.h"

namespace VZR {

class VZ_Course2;

class IVZ_FrontEndHost {
public:
    virtual ~IVZ_FrontEndHost() = default;

    // The data root (game path, no trailing backslash): packed archives, saved games.
    virtual const WCHAR* VGetDataRoot() = 0;
    // The folder of the interface's loose pictures (the menus' logo, circle, flags).
    virtual const WCHAR* VGetInterfaceFolder() = 0;
    // The folder the menu and loading music are played from.
    virtual const WCHAR* VGetMusicFolder() { return VGetDataRoot(); }

    // The launcher link is connected (the online features may be used).
    virtual bool VIsLauncherConnected() { return false; }
    // The update check has found a newer version.
    virtual bool VIsUpdateAvailable() { return false; }
    // Starts the launcher program (a native, absolute path) without a shell; true when it runs.
    virtual bool VStartLauncher(const WCHAR* path);
    // Asks the program to end after this frame.
    virtual void VPostQuit() {}
    // Sets or clears bits of the application's status flags.
    virtual void VSetStatusFlags(DWORD bits, bool on) {}
    // Stops the music and plays the loading track, looping.
    virtual void VPlayLoadingMusic() {}
    // The active camera takes the field of view (radians); false when no camera is active.
    virtual bool VSetActiveCameraFieldOfView(float radians) { return false; }
    // The options dialog exists in this build; running it modally (true when it ran, so the
    // screen size may have changed).
    virtual bool VHasOptionsDialog() { return false; }
    virtual bool VRunOptionsDialog() { return false; }
    // Enters the course editor on the course already loaded (a new one when none); false when
    // this build has no editor.
    virtual bool VOpenEditor() { return false; }
    // The playback position of the current music track in seconds, -1 when none.
    virtual float VGetMusicPosition();
    // The application's one course object (sending a game by mail loads into it); null when
    // there is none.
    virtual VZ_Course2* VGetCourse() { return nullptr; }
    // The linked launcher's player and account names (capacity in characters, terminator
    // included); false without a link.
    virtual bool VGetLauncherPlayerName(WCHAR* name, int capacity) { return false; }
    virtual bool VGetLauncherAccountName(WCHAR* name, int capacity) { return false; }
};

}  // namespace VZR
