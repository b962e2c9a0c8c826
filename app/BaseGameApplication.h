// The root of the application classes (BaseGameApplication, DirectXGameApplication,
// VZGameApplication, BaseGolfApp, Zorvik2GameApplication): the operations through which the
// program entry runs the one application object, its title and its window style. Every
// operation here is an empty hook (false, 0 or nothing) until a derived class gives it a body.
//
// The skin-drawing operations of the user-interface controls and the modal message box join
// this class with the user-interface framework.
//
// Owner: the program entry. Main thread.
#pragma once

#include "VZTypes.h"

namespace VZR {

class BaseGameApplication {
public:
    // A pop-up window with a caption (WS_POPUP | WS_CAPTION).
    static constexpr DWORD kPopupCaptionStyle = 0x80c00000u;

    BaseGameApplication() = default;
    virtual ~BaseGameApplication() = default;
    BaseGameApplication(const BaseGameApplication&) = delete;
    BaseGameApplication& operator=(const BaseGameApplication&) = delete;

    // The start-up sequence; true when every step succeeded.
    virtual bool VInitialise() { return false; }
    // Runs the frame loop until the window closes; the loop's exit code.
    virtual int Run() { return 0; }
    // One frame: time in seconds since the loop began, elapsed seconds since the last frame.
    virtual void VUpdate(double time, float elapsed) {}
    virtual void VRender() {}
    // Releases whatever start-up made; safe after a start-up that stopped part way.
    virtual void VShutdown() {}

    virtual const WCHAR* VGetTitle() const { return u"Override VGetTitle!!!"; }
    virtual DWORD GetWindowStyle() const { return kPopupCaptionStyle; }
};

}  // namespace VZR
