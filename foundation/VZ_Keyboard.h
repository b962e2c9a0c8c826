// The keyboard: DirectInput's system keyboard read buffered (128 items) once per frame into a
// table of the current and the previous state of every key, by DirectInput key code.
//
// A key's press and release between two polls (a quick tap, a quick Ctrl+M) must still show
// as a frame with the key down and then one with it released: a poll takes items in order but
// stops before an item for a key it has already changed, and after the first release, keeping
// the rest for the next polls. So every press and every release is seen by at least one frame,
// with the keys held around it.
//
// The tables are one block of 512 int32 entries: the current state of code k at k (1 down,
// 0 up) and the previous frame's at k + 256.
//
// Owner: the program's input (VZ_Input.h). Main thread, except that the input-recording thread
// reads the device's buffer while a recording runs; the poll then reads nothing.
#pragma once

#include <memory>
#include <vector>

#include "VZTypes.h"
#include "platform/input/VZPlatformInput.h"

namespace VZR {

class IVZ_InputClient;
class VZ_RecordDInputThread;

class VZ_Keyboard {
public:
    static constexpr int kKeyCount = 256;
    static constexpr DWORD kBufferSize = 128;

    VZ_Keyboard() = default;
    VZ_Keyboard(const VZ_Keyboard&) = delete;
    VZ_Keyboard& operator=(const VZ_Keyboard&) = delete;

    // Clears both tables, creates the device with the keyboard format, the cooperative flags
    // plus non-exclusive and foreground, a buffer of 128 items, and acquires it. False after
    // logging the failing step; no device is kept then.
    bool Initialise(Platform::DirectInput* pxInput, HWND hWindow, DWORD dwFlags);
    // Unacquires and releases the device.
    void Release();

    // Reads the buffered items into the current table (the old one becomes the previous), as
    // far as the rule above lets one frame take them. True when items were taken. False without a device, while a
    // recording runs, on a failed read, and when the device had lost its acquisition (it is acquired again).
    bool Poll();

    bool IsKeyDown(int iCode) const;
    bool WasKeyDown(int iCode) const;  // in the previous frame
    // The input clock's time (milliseconds) at which the key took its present state; 0 before
    // its first change.
    DWORD GetKeyTime(int iCode) const;
    // The lowest code from 1 to 254 that is down.
    bool GetFirstKeyDown(int* piCode) const;
    // A key with code 0 to 68 (Esc to F10) is down.
    bool AnyKeyDown() const;
    // Clears both tables and the items kept for the next polls.
    void ClearState();

    const INT* GetKeyTable() const { return m_aiKeys; }
    Platform::InputDevice* GetDevice() const { return m_pxDevice.get(); }

    // The recording whose thread owns the buffer while it runs, and the interface that handles
    // keys after each read; both borrowed, null for none.
    void SetRecorder(const VZ_RecordDInputThread* pxRecorder) { m_pxRecorder = pxRecorder; }
    void SetClient(IVZ_InputClient* pxClient) { m_pxClient = pxClient; }

private:
    // Applies the kept items the rule lets this poll take; the count taken.
    DWORD ApplyPending();

    std::unique_ptr<Platform::InputDevice> m_pxDevice;
    INT m_aiKeys[2 * kKeyCount] = {};
    DWORD m_adwKeyTimes[kKeyCount] = {};
    std::vector<Platform::DIDEVICEOBJECTDATA> m_axPending;  // read, left for the next polls, oldest first
    const VZ_RecordDInputThread* m_pxRecorder = nullptr;
    IVZ_InputClient* m_pxClient = nullptr;
};

}  // namespace VZR
