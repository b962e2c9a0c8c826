/*
 * Forwards the start, stop and clock calls to the borrowed recorder and translates what it
 * recorded into swing events. A drain takes the items into a local list, and the conversion
 * appends them to the caller's list in their recorded order with their own stamps. The last
 * present is put on the same clock as the events, so a click can be compared with the frame shown
 * at its time.
 */
#include "play/hud/VZ_RecorderSwingInput.h"

#include "foundation/InputEvent.h"
#include "foundation/VZ_RecordDInputThread.h"
#include "platform/framework/VZFramework.h"

namespace VZR {

void VZ_RecorderSwingInput::VStart(int capacity)
{
    m_xRecorder.StartRecording(capacity);
}

void VZ_RecorderSwingInput::VStartAfterRelease(int capacity, bool bindingIsMouse, int bindingCode)
{
    // The keyboard's items are not kept before a recording: a key-bound swing starts afresh.
    m_xRecorder.StartRecording(capacity, bindingIsMouse ? bindingCode - 1 : -1);
}

void VZ_RecorderSwingInput::VStop()
{
    if (m_xRecorder.IsRecording()) m_xRecorder.StopRecording();
}

bool VZ_RecorderSwingInput::VIsRecording() const
{
    return m_xRecorder.IsRecording();
}

float VZ_RecorderSwingInput::VNow() const
{
    return m_xRecorder.SecondsNow();
}

float VZ_RecorderSwingInput::VPresentedAt() const
{
    const Platform::VZFramework* framework = Platform::VZFramework::Current();
    // Negative tells the shot meter that no present time is known; it then stamps the drawn frame
    // with the current input time.
    if (framework == nullptr || framework->GetPresentCount() == 0 || !m_xRecorder.IsRecording()) return -1.0f;
    return m_xRecorder.SecondsAt(framework->GetLastPresentInputTime());
}

void VZ_RecorderSwingInput::VDrain(std::vector<SwingEvent>& out, bool bindingIsMouse, int bindingCode)
{
    std::vector<InputEvent> items;
    m_xRecorder.TakeEvents(items);
    Convert(items, out, bindingIsMouse, bindingCode);
}

void VZ_RecorderSwingInput::Convert(const std::vector<InputEvent>& items, std::vector<SwingEvent>& out,
                                    bool bindingIsMouse, int bindingCode)
{
    for (size_t i = 0; i < items.size(); ++i) {
        const InputEvent& item = items[i];
        SwingEvent e;
        e.time = item.fTime;
        const int type = item.iType;
        if (type >= kInputRecordedButtonDown && type < kInputRecordedMoveX) {
            // Each button has a down code followed by its up code: binding code 2 gives base + 2
            // for down and base + 3 for up.
            const int down = kInputRecordedButtonDown + 2 * (bindingCode - 1);
            if (bindingIsMouse && type == down) e.pressed = 1;
            else if (bindingIsMouse && type == down + 1) e.released = 1;
        } else if (type == kInputRecordedMoveX || type == kInputRecordedMoveY) {
            const bool x = type == kInputRecordedMoveX;
            (x ? e.dx : e.dy) = item.iData;
            const int other = x ? kInputRecordedMoveY : kInputRecordedMoveX;
            // Stamps must match exactly; the partner is then consumed here, or its movement would
            // count twice.
            if (i + 1 < items.size() && items[i + 1].iType == other && items[i + 1].fTime == item.fTime) {
                (x ? e.dy : e.dx) = items[i + 1].iData;
                ++i;
            }
        } else if (!bindingIsMouse && type == kInputRecordedKeyDown + bindingCode) {
            e.pressed = 1;
        } else if (!bindingIsMouse && type == kInputRecordedKeyUp + bindingCode) {
            e.released = 1;
        }
        // Unmatched items still go out, carrying only their time.
        out.push_back(e);
    }
}

}  // namespace VZR
