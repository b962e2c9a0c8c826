// The mouse as the game reads it once per frame: the window's mouse messages are queued as
// they arrive and the poll turns them into the left, middle and right button states of this
// and the previous frame, clicks seen within one frame, the wheel, the cursor position and the
// times since the last left release and the last mouse event.
//
// Edge tests (pressed, released) are false while the user interface holds the mouse, a flag
// the interface sets while the cursor is over one of its items and each poll clears.
//
// Units: client pixels; seconds of the game clock's frame time.
// Owner: the program's input (VZ_Input.h). Main thread only (messages arrive from the pump).
#pragma once

#include <vector>

#include "VZTypes.h"
#include "foundation/InputEvent.h"

namespace VZR {

namespace Platform {
class DirectInput;
}

class VZ_Mouse {
public:
    static constexpr size_t kReservedEvents = 128;
    static constexpr float kNoRelease = 100000.0f;  // release interval after a reset

    VZ_Mouse() = default;
    ~VZ_Mouse();
    VZ_Mouse(const VZ_Mouse&) = delete;
    VZ_Mouse& operator=(const VZ_Mouse&) = delete;

    // Keeps DirectInput for the recording device, resets the state, registers for the window's
    // mouse messages (moves included) and reserves the queue. True.
    bool Initialise(Platform::DirectInput* pxInput);
    // Stops receiving mouse messages.
    void Shutdown();

    // Takes the queued messages into this frame's state; the position outputs (may be null)
    // get the cursor position. True when messages came.
    bool Poll(int* piX, int* piY);
    void ResetState();

    // One mouse message (the handler the pump calls): the button states after it, the wheel
    // delta (positive forwards) and the position.
    void OnMouseMessage(bool bLeft, bool bRight, bool bMiddle, int iWheelDelta, int iX, int iY);

    bool WasLeftButtonPressed() const;
    bool WasLeftButtonReleased() const;
    bool WasMiddleButtonPressed() const;
    bool WasMiddleButtonReleased() const;
    bool WasRightButtonPressed() const;
    bool WasRightButtonReleased() const;

    bool IsLeftButtonDown() const { return m_bLeft; }
    bool IsMiddleButtonDown() const { return m_bMiddle; }
    bool IsRightButtonDown() const { return m_bRight; }
    bool WasWheelTurnedForwards() const { return m_bWheelForwards; }
    bool WasWheelTurnedBackwards() const { return m_bWheelBackwards; }
    int GetX() const { return m_iX; }
    int GetY() const { return m_iY; }
    // Where the left button last went down or up in this frame's messages, else the cursor: a
    // slow frame can take the release and the moves after it, and a click counts where it was
    // made.
    int GetLeftChangeX() const { return m_bLeftChanged ? m_iLeftChangeX : m_iX; }
    int GetLeftChangeY() const { return m_bLeftChanged ? m_iLeftChangeY : m_iY; }
    // The same for the right button.
    int GetRightChangeX() const { return m_bRightChanged ? m_iRightChangeX : m_iX; }
    int GetRightChangeY() const { return m_bRightChanged ? m_iRightChangeY : m_iY; }
    // Where this frame's button change was made, the left button's first, else the cursor.
    int GetButtonChangeX() const { return m_bLeftChanged ? m_iLeftChangeX : GetRightChangeX(); }
    int GetButtonChangeY() const { return m_bLeftChanged ? m_iLeftChangeY : GetRightChangeY(); }
    float GetTimeSinceLeftRelease() const { return m_fTimeSinceLeftRelease; }
    float GetLeftReleaseInterval() const { return m_fLeftReleaseInterval; }
    float GetTimeSinceLastEvent() const { return m_fTimeSinceLastEvent; }

    // The next completed click counts as a single click (the list box calls this after it
    // reported a double click).
    void CancelDoubleClick()
    {
        m_fLeftReleaseInterval = 1000.0f;
        m_fTimeSinceLeftRelease += 1000.0f;
        m_bReleaseHeldOver = false;
    }

    // The user interface holds the mouse: set by the interface, cleared at each poll.
    void SetInterfaceHoldsMouse(bool bHolds) { m_bInterfaceHoldsMouse = bHolds; }
    bool DoesInterfaceHoldMouse() const { return m_bInterfaceHoldsMouse; }

    Platform::DirectInput* GetDirectInput() const { return m_pxInput; }
    int GetQueuedCount() const { return m_iQueued; }

    // A place the cursor moved through, with the input clock's time (milliseconds) of the move.
    struct PathPoint {
        int iX, iY;
        DWORD dwTime;
    };
    // Every place the cursor moved through since the previous poll, oldest first: a frame can
    // take many moves, of which the position keeps only the last.
    const std::vector<PathPoint>& GetFramePath() const { return m_axPath; }

private:
    void Queue(int iType, int iX, int iY);
    void ApplyQueue(int* piLeftEvents, int* piMiddleEvents, int* piRightEvents);

    Platform::DirectInput* m_pxInput = nullptr;
    bool m_bRegistered = false;

    bool m_bLeft = false, m_bMiddle = false, m_bRight = false;
    bool m_bPrevLeft = false, m_bPrevMiddle = false, m_bPrevRight = false;
    bool m_bLeftClick = false, m_bMiddleClick = false, m_bRightClick = false;
    bool m_bWheelForwards = false, m_bWheelBackwards = false;
    bool m_bInterfaceHoldsMouse = false;
    int m_iX = 0, m_iY = 0;
    int m_iLeftChangeX = 0, m_iLeftChangeY = 0;  // place of this frame's last left press or release
    bool m_bLeftChanged = false;                 // this frame's messages pressed or released the left button
    int m_iRightChangeX = 0, m_iRightChangeY = 0;
    bool m_bRightChanged = false;
    float m_fTimeSinceLeftRelease = 0.0f;
    float m_fLeftReleaseInterval = kNoRelease;
    float m_fTimeSinceLastEvent = 0.0f;
    DWORD m_dwLeftReleaseTime = 0;    // input clock of the last left release applied
    bool m_bReleaseHeldOver = false;  // the last poll left a second click queued

    // Button states as last queued: a press and release within one frame queue both.
    bool m_bQueuedLeft = false, m_bQueuedMiddle = false, m_bQueuedRight = false;
    std::vector<InputEvent> m_axQueue;  // its size is the high-water mark
    std::vector<PathPoint> m_axPath;    // this frame's moves
    int m_iQueued = 0;                  // records in use
};

}  // namespace VZR
