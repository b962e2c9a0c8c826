/*
 * Holds read keyboard items in a queue, m_axPending, in front of a table with a current and a
 * previous half. Poll appends what the device has buffered, copies the current half over the
 * previous one and lets ApplyPending move a leading run of the queue into the current half. The
 * queries read only these arrays, so their answers stay the same until the next Poll or a
 * ClearState. Poll does nothing until Initialise has kept a device.
 */
#include "foundation/VZ_Keyboard.h"

#include <cstring>

#include "foundation/IVZ_InputClient.h"
#include "foundation/VZ_Log.h"
#include "foundation/VZ_RecordDInputThread.h"

namespace VZR {

namespace {

constexpr int kLastAnyKey = 68;  // F10: AnyKeyDown looks at Esc to F10

bool IsCode(int iCode)
{
    return iCode >= 0 && iCode < VZ_Keyboard::kKeyCount;
}

}  // namespace

bool VZ_Keyboard::Initialise(Platform::DirectInput* pxInput, HWND hWindow, DWORD dwFlags)
{
    Release();
    ClearState();
    if (!pxInput || FAILED(pxInput->CreateDevice(Platform::InputDeviceType::Keyboard, m_pxDevice))) {
        LogMessage(u"VZ_Keyboard::Initialise Failed to create device\n");
        m_pxDevice.reset();
        return false;
    }
    const char16_t* failure = nullptr;
    if (FAILED(m_pxDevice->SetDataFormat(Platform::InputDataFormat::Keyboard)))
        failure = u"VZ_Keyboard::Initialise Failed to SetDataFormat\n";
    else if (FAILED(m_pxDevice->SetCooperativeLevel(hWindow, dwFlags | Platform::DISCL_NONEXCLUSIVE |
                                                                 Platform::DISCL_FOREGROUND)))
        failure = u"VZ_Keyboard::Initialise Failed to SetCooperativeLevel\n";
    else if (FAILED(m_pxDevice->SetBufferSize(kBufferSize)))
        failure = u"VZ_Keyboard::Initialise Failed to SetProperty\n";
    if (failure) {
        LogMessage(failure);
        m_pxDevice.reset();
        return false;
    }
    // Without the focus the acquisition waits for the first poll.
    m_pxDevice->Acquire();
    return true;
}

void VZ_Keyboard::Release()
{
    if (!m_pxDevice) return;
    m_pxDevice->Unacquire();
    m_pxDevice.reset();
}

bool VZ_Keyboard::Poll()
{
    if (!m_pxDevice || (m_pxRecorder && m_pxRecorder->IsRecording())) return false;
    Platform::DIDEVICEOBJECTDATA axItems[kBufferSize];
    DWORD dwCount = kBufferSize;
    HRESULT hr = m_pxDevice->Poll();
    if (SUCCEEDED(hr)) hr = m_pxDevice->GetDeviceData(axItems, &dwCount);
    if (hr == Platform::DIERR_INPUTLOST || hr == Platform::DIERR_NOTACQUIRED) {
        m_pxDevice->Acquire();
        return false;
    }
    if (FAILED(hr)) return false;

    // A full backlog (items piling up faster than frames take them) is taken whole rather
    // than dropped.
    if (m_axPending.size() + dwCount > 2 * kBufferSize) {
        // With 200 items kept and 60 just read, 260 exceeds 256, so the 200 go into the current
        // half at once. This comes before the copy below, so their final states count as the
        // previous frame's.
        for (const Platform::DIDEVICEOBJECTDATA& item : m_axPending)
            if (item.dwOfs < static_cast<DWORD>(kKeyCount)) m_aiKeys[item.dwOfs] = (item.dwData & 0x80) ? 1 : 0;
        m_axPending.clear();
    }
    m_axPending.insert(m_axPending.end(), axItems, axItems + dwCount);

    // The copy must come before ApplyPending; after it both halves would match and no change would
    // show.
    std::memcpy(m_aiKeys + kKeyCount, m_aiKeys, kKeyCount * sizeof(INT));
    const DWORD dwTaken = ApplyPending();
    // Keys held when the window lost the focus would otherwise never see their release.
    if (!Platform::InputWindowHasFocus()) {
        // Only the current half is cleared: the previous one still has the key down, so this frame
        // reads as its release.
        std::memset(m_aiKeys, 0, kKeyCount * sizeof(INT));
        m_axPending.clear();
    }
    if (m_pxClient) m_pxClient->VHandleKeys();
    return dwTaken > 0;
}

DWORD VZ_Keyboard::ApplyPending()
{
    // Marks the keys changed in this call. With Ctrl down, M down, M up, Ctrl up waiting, the
    // first poll takes two items and stops at M up, the second takes M up alone, the third Ctrl
    // up.
    bool abChanged[kKeyCount] = {};
    DWORD dwTaken = 0;
    for (const Platform::DIDEVICEOBJECTDATA& item : m_axPending) {
        if (item.dwOfs >= static_cast<DWORD>(kKeyCount)) {
            // An item outside the table still counts as taken, so the erase below removes it and
            // it cannot block the queue.
            ++dwTaken;
            continue;
        }
        if (abChanged[item.dwOfs]) break;
        const bool bDown = (item.dwData & 0x80) != 0;
        m_aiKeys[item.dwOfs] = bDown ? 1 : 0;
        m_adwKeyTimes[item.dwOfs] = item.dwTimeStamp;
        abChanged[item.dwOfs] = true;
        ++dwTaken;
        if (!bDown) break;
    }
    m_axPending.erase(m_axPending.begin(), m_axPending.begin() + dwTaken);
    return dwTaken;
}

bool VZ_Keyboard::IsKeyDown(int iCode) const
{
    return IsCode(iCode) && m_aiKeys[iCode] != 0;
}

bool VZ_Keyboard::WasKeyDown(int iCode) const
{
    return IsCode(iCode) && m_aiKeys[kKeyCount + iCode] != 0;
}

DWORD VZ_Keyboard::GetKeyTime(int iCode) const
{
    return IsCode(iCode) ? m_adwKeyTimes[iCode] : 0;
}

bool VZ_Keyboard::GetFirstKeyDown(int* piCode) const
{
    // Codes 0 and 255 are not looked at; piCode is left alone when nothing is down.
    for (int iCode = 1; iCode <= 254; ++iCode) {
        if (m_aiKeys[iCode] == 0) continue;
        if (piCode) *piCode = iCode;
        return true;
    }
    return false;
}

bool VZ_Keyboard::AnyKeyDown() const
{
    for (int iCode = 0; iCode <= kLastAnyKey; ++iCode)
        if (m_aiKeys[iCode] != 0) return true;
    return false;
}

void VZ_Keyboard::ClearState()
{
    std::memset(m_aiKeys, 0, sizeof m_aiKeys);
    m_axPending.clear();
}

}  // namespace VZR
