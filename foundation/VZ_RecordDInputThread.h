// The input recording of a mouse swing: a worker thread that every 10 ms moves the raw items of
// a recording mouse (exclusive, foreground, eight buttons, relative axes, 256 buffered items)
// and of the keyboard's buffer into the recorded list, each stamped with the seconds since the
// recording started (from the item's own time stamp, so the 10 ms pace does not blur it).
//
// The play code brackets a swing with StartRecording and StopRecording and reads the list under
// the recording lock (GetLock). While a recording runs the keyboard's per-frame poll reads
// nothing: the thread owns the keyboard's buffer.
//
// Owner: the program's input (VZ_Input.h). StartRecording, StopRecording and AcquireMouse on the
// main thread; the thread itself writes the list under the lock.
#pragma once

#include <atomic>
#include <memory>
#include <vector>

#include "VZTypes.h"
#include "foundation/InputEvent.h"
#include "foundation/VZ_CriticalSection.h"
#include "foundation/VZ_ThreadBase.h"
#include "platform/input/VZPlatformInput.h"

namespace VZR {

class VZ_Keyboard;

class VZ_RecordDInputThread : public VZ_ThreadBase {
public:
    static constexpr DWORD kMouseBufferSize = 256;
    static constexpr DWORD kStepMilliseconds = 10;

    VZ_RecordDInputThread();
    ~VZ_RecordDInputThread() override;

    // DirectInput for the recording mouse and the keyboard whose buffer is read; borrowed.
    void SetDevices(Platform::DirectInput* pxInput, VZ_Keyboard* pxKeyboard);

    // Creates the recording mouse (a failure leaves it absent), sets the recording flag,
    // empties the list with room for at least iMinimumEvents, and starts the thread. With a
    // mouse button (0 left, 1 right, 2 middle) the list begins with the mouse items made after
    // that button's last release: a swing begun on a release keeps the moves made in the same
    // slow frame, before the game read the release.
    void StartRecording(int iMinimumEvents, int iAfterReleaseOf = -1);
    // Stops the thread (bounded wait), clears the flag and releases the recording mouse.
    void StopRecording();
    bool IsRecording() const { return m_bRecording.load(); }
    bool HasRecordingMouse() const;
    // Acquires the recording mouse again, when it exists (the window was activated).
    void AcquireMouse();

    // The recorded list: read it while holding the lock.
    VZ_CriticalSection& GetLock() { return m_xLock; }
    const std::vector<InputEvent>& GetEvents() const { return m_axEvents; }
    int GetStepCount() const { return m_iSteps.load(); }
    // Moves what the devices hold into the list, then hands the list to out (appended) and
    // empties it, under the lock.
    void TakeEvents(std::vector<InputEvent>& out);
    // Seconds on the recording's clock now (the clock of the events' stamps); main thread.
    float SecondsNow() const { return SecondsSinceStart(Platform::GetInputTime()); }
    // Seconds on the recording's clock of a stamp of the input clock (GetInputTime).
    float SecondsAt(DWORD dwInputTime) const { return SecondsSinceStart(dwInputTime); }

protected:
    void VOnStart() override;
    int VStep() override;

private:
    void CreateMouse();
    void TakeItemsAfterRelease(int iButton);
    void AppendMouseItems(Platform::InputDevice& xMouse);
    void AppendKeyboardItems();
    float SecondsSinceStart(DWORD dwTimeStamp) const;

    Platform::DirectInput* m_pxInput = nullptr;
    VZ_Keyboard* m_pxKeyboard = nullptr;
    std::unique_ptr<Platform::InputDevice> m_pxMouse;  // guarded by m_xLock
    // Always buffering, so that a recording can begin with what came just before it; the
    // oldest items make room. Main thread only.
    std::unique_ptr<Platform::InputDevice> m_pxRecentMouse;
    std::atomic<bool> m_bRecording{false};
    std::atomic<int> m_iSteps{0};
    mutable VZ_CriticalSection m_xLock;
    std::vector<InputEvent> m_axEvents;  // guarded by m_xLock
    DWORD m_dwStartTime = 0;             // input clock, milliseconds; set before the thread starts
};

}  // namespace VZR
