/*
 * Records mouse and keyboard input as a list of time-stamped events. SetDevices comes first, then
 * StartRecording, which creates the recording mouse, sets the clock, carries over recent mouse
 * items and starts the thread. VStep then moves buffered device items into m_axEvents, and
 * TakeEvents does the same on the caller's thread before handing the list over. m_xLock guards the
 * list and the recording mouse, since both threads use them; the Append functions and
 * TakeItemsAfterRelease expect it to be held already.
 */
#include "foundation/VZ_RecordDInputThread.h"

#include <algorithm>

#include "foundation/VZ_Keyboard.h"
#include "platform/VZPlatformThread.h"

namespace VZR {

namespace {

constexpr int kMouseButtons = 8;

InputEvent Recorded(int iType, int iData, float fTime)
{
    return InputEvent{iType, 0, 0, iData, fTime};
}

}  // namespace

VZ_RecordDInputThread::VZ_RecordDInputThread()
{
    m_xLock.Initialise();
}

VZ_RecordDInputThread::~VZ_RecordDInputThread()
{
    // StopRecording takes the lock itself, so the lock can only be deleted after it.
    StopRecording();
    m_xLock.Delete();
}

void VZ_RecordDInputThread::SetDevices(Platform::DirectInput* pxInput, VZ_Keyboard* pxKeyboard)
{
    using namespace Platform;
    m_pxInput = pxInput;
    m_pxKeyboard = pxKeyboard;
    // Cleared first, so if a step below fails the pointer stays null and TakeItemsAfterRelease
    // carries nothing over.
    m_pxRecentMouse.reset();
    std::unique_ptr<InputDevice> pxRecent;
    // This second mouse is non-exclusive and works in the background, so it can gather movement
    // before the exclusive recording mouse exists. It is stored only once the whole chain has
    // succeeded; otherwise the local pointer frees it.
    if (pxInput && SUCCEEDED(pxInput->CreateDevice(InputDeviceType::Mouse, pxRecent)) &&
        SUCCEEDED(pxRecent->SetDataFormat(InputDataFormat::Mouse2)) &&
        SUCCEEDED(pxRecent->SetCooperativeLevel(nullptr, DISCL_NONEXCLUSIVE | DISCL_BACKGROUND)) &&
        SUCCEEDED(pxRecent->SetBufferSize(kMouseBufferSize)) && SUCCEEDED(pxRecent->Acquire()))
        m_pxRecentMouse = std::move(pxRecent);
}

void VZ_RecordDInputThread::CreateMouse()
{
    using namespace Platform;
    std::unique_ptr<InputDevice> pxMouse;
    const bool bMade = m_pxInput && SUCCEEDED(m_pxInput->CreateDevice(InputDeviceType::Mouse, pxMouse)) &&
                       SUCCEEDED(pxMouse->SetDataFormat(InputDataFormat::Mouse2)) &&
                       SUCCEEDED(pxMouse->SetCooperativeLevel(nullptr, DISCL_EXCLUSIVE | DISCL_FOREGROUND)) &&
                       SUCCEEDED(pxMouse->SetBufferSize(kMouseBufferSize));
    // The result is not needed here: a read that fails in AppendMouseItems tries to acquire again.
    if (bMade) pxMouse->Acquire();
    VZ_CriticalSection::Scoped xGuard(m_xLock);
    // Replacing the pointer destroys the previous device, so it happens under the lock, when a
    // step cannot be reading from it. The slower set-up above is done without the lock. On failure
    // the pointer is null and only keys are recorded.
    m_pxMouse = bMade ? std::move(pxMouse) : nullptr;
}

void VZ_RecordDInputThread::StartRecording(int iMinimumEvents, int iAfterReleaseOf)
{
    CreateMouse();
    m_bRecording = true;
    // The clock starts here, on the caller's thread, so that SecondsNow and the stamps agree.
    m_dwStartTime = Platform::GetInputTime();
    {
        // The list is emptied and the carried-over items added before Start, so they come ahead of
        // anything the thread appends.
        VZ_CriticalSection::Scoped xGuard(m_xLock);
        m_axEvents.clear();
        if (iMinimumEvents > 0) m_axEvents.reserve(static_cast<size_t>(iMinimumEvents));
        TakeItemsAfterRelease(iAfterReleaseOf);
    }
    m_iSteps = 0;
    Start();
}

void VZ_RecordDInputThread::TakeItemsAfterRelease(int iButton)
{
    if (!m_pxRecentMouse) return;
    std::vector<InputEvent> axRecent;
    // AppendMouseItems writes to m_axEvents, so the list is swapped out while the recent items are
    // read and then swapped back, which also keeps its reserved space.
    axRecent.swap(m_axEvents);
    AppendMouseItems(*m_pxRecentMouse);  // empties the recent buffer whatever is kept
    axRecent.swap(m_axEvents);
    if (iButton < 0 || iButton >= kMouseButtons) return;
    const int iRelease = kInputRecordedButtonDown + 2 * iButton + 1;
    const auto xLast = std::find_if(axRecent.rbegin(), axRecent.rend(),
                                    [&](const InputEvent& xEvent) { return xEvent.iType == iRelease; });
    // No release among the recent items: nothing of them belongs to this recording.
    if (xLast == axRecent.rend()) return;
    // base() of the reverse iterator points just past the release found, so the release itself is
    // left out. From down, up, move X, move Y the two moves are kept. Items stamped before the
    // clock was set get time 0.
    m_axEvents.insert(m_axEvents.end(), xLast.base(), axRecent.end());
}

void VZ_RecordDInputThread::StopRecording()
{
    // Called without holding the lock, because a step in progress may need it to finish.
    Stop();
    m_bRecording = false;
    VZ_CriticalSection::Scoped xGuard(m_xLock);
    if (m_pxMouse) m_pxMouse->Unacquire();
    // Items still in the mouse's own buffer go with it, so the last TakeEvents belongs before this
    // call. Events already in the list stay until they are taken or the next recording starts.
    m_pxMouse.reset();
}

void VZ_RecordDInputThread::TakeEvents(std::vector<InputEvent>& out)
{
    VZ_CriticalSection::Scoped xGuard(m_xLock);
    // What the devices hold now joins the list first: the reader gets every item stamped before
    // this call, however late the thread's last step ran (a busy machine, or frames that pass
    // quickly because they are not drawn), so a swing depends on the stamps alone.
    if (m_bRecording) {
        if (m_pxMouse) AppendMouseItems(*m_pxMouse);
        AppendKeyboardItems();
    }
    // Appends to out without clearing it, and empties the list so that an event is handed over
    // once.
    out.insert(out.end(), m_axEvents.begin(), m_axEvents.end());
    m_axEvents.clear();
}

bool VZ_RecordDInputThread::HasRecordingMouse() const
{
    VZ_CriticalSection::Scoped xGuard(m_xLock);
    return m_pxMouse != nullptr;
}

void VZ_RecordDInputThread::AcquireMouse()
{
    VZ_CriticalSection::Scoped xGuard(m_xLock);
    if (m_pxMouse) m_pxMouse->Acquire();
}

void VZ_RecordDInputThread::VOnStart() {}

int VZ_RecordDInputThread::VStep()
{
    // Sleeps before taking the lock, so TakeEvents is not held up by the wait.
    Platform::SleepMilliseconds(kStepMilliseconds);
    if (IsStopRequested()) return 0;
    VZ_CriticalSection::Scoped xGuard(m_xLock);
    // Mouse items go in ahead of keys in each batch, so the order between the two devices must be
    // read from the time stamps, not from the position in the list.
    if (m_pxMouse) AppendMouseItems(*m_pxMouse);
    AppendKeyboardItems();
    ++m_iSteps;
    return 1;
}

float VZ_RecordDInputThread::SecondsSinceStart(DWORD dwTimeStamp) const
{
    // Items queued just before the thread took its start time count from the start.
    const INT iMilliseconds = static_cast<INT>(dwTimeStamp - m_dwStartTime);
    // The unsigned difference read as signed survives the millisecond counter wrapping: start
    // 0xFFFFFFF0 and stamp 0x10 give 32 ms, 0.032 s. A stamp 5 ms before the start gives -5 and so
    // 0.
    return iMilliseconds > 0 ? static_cast<float>(iMilliseconds) / 1000.0f : 0.0f;
}

void VZ_RecordDInputThread::AppendMouseItems(Platform::InputDevice& xMouse)
{
    Platform::DIDEVICEOBJECTDATA axItems[kMouseBufferSize];
    // Goes in as the room in axItems and comes back as the number of items read.
    DWORD dwCount = kMouseBufferSize;
    if (FAILED(xMouse.GetDeviceData(axItems, &dwCount))) {
        // Nothing is added on a failed read; the device is acquired again so that a later call can
        // succeed.
        xMouse.Acquire();
        return;
    }
    for (DWORD i = 0; i < dwCount; ++i) {
        const Platform::DIDEVICEOBJECTDATA& xItem = axItems[i];
        const float fTime = SecondsSinceStart(xItem.dwTimeStamp);
        // Movement is relative and signed, so 0xFFFFFFFF is a move of -1.
        const INT iAmount = static_cast<INT>(xItem.dwData);
        if (xItem.dwOfs == Platform::DIMOFS_X) m_axEvents.push_back(Recorded(kInputRecordedMoveX, iAmount, fTime));
        else if (xItem.dwOfs == Platform::DIMOFS_Y) m_axEvents.push_back(Recorded(kInputRecordedMoveY, iAmount, fTime));
        else if (xItem.dwOfs == Platform::DIMOFS_Z) m_axEvents.push_back(Recorded(kInputRecordedMoveZ, iAmount, fTime));
        else if (xItem.dwOfs >= Platform::DIMOFS_BUTTON0 && xItem.dwOfs < Platform::DIMOFS_BUTTON0 + kMouseButtons) {
            const int iButton = static_cast<int>(xItem.dwOfs - Platform::DIMOFS_BUTTON0);
            // The high bit is set while the button is down. Down and up types alternate, so
            // releasing button 2 gives kInputRecordedButtonDown + 5, the form
            // TakeItemsAfterRelease searches for.
            const int iUp = (xItem.dwData & 0x80) ? 0 : 1;
            m_axEvents.push_back(Recorded(kInputRecordedButtonDown + 2 * iButton + iUp, 0, fTime));
        }
    }
}

void VZ_RecordDInputThread::AppendKeyboardItems()
{
    // The device belongs to the VZ_Keyboard and is asked for on each call, not kept.
    Platform::InputDevice* pxKeyboard = m_pxKeyboard ? m_pxKeyboard->GetDevice() : nullptr;
    if (!pxKeyboard) return;
    Platform::DIDEVICEOBJECTDATA axItems[VZ_Keyboard::kBufferSize];
    DWORD dwCount = VZ_Keyboard::kBufferSize;
    if (FAILED(pxKeyboard->GetDeviceData(axItems, &dwCount))) {
        pxKeyboard->Acquire();
        return;
    }
    for (DWORD i = 0; i < dwCount; ++i) {
        // The low byte is the key code, added to the down or up base: code 30 pressed gives
        // kInputRecordedKeyDown + 30.
        const DWORD dwCode = axItems[i].dwOfs & 0xFF;
        const int iBase = (axItems[i].dwData & 0x80) ? kInputRecordedKeyDown : kInputRecordedKeyUp;
        m_axEvents.push_back(Recorded(iBase + static_cast<int>(dwCode), 0, SecondsSinceStart(axItems[i].dwTimeStamp)));
    }
}

}  // namespace VZR
