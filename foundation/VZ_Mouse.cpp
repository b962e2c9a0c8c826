/*
 * Turns mouse messages from the platform into state that stays fixed for one frame. OnMouseMessage
 * compares the buttons in each message with those of the message before and queues the
 * differences; Poll, meant to run once a frame, saves the old button state, applies the queue and
 * works out clicks and the time between left releases. The button queries then compare the old and
 * new state until the next Poll. The queue has no lock, so messages must not arrive while Poll
 * runs. Initialise registers the object's own address with the platform, so the object must stay
 * where it is until Shutdown.
 */
#include "foundation/VZ_Mouse.h"

#include <algorithm>

#include "foundation/VZ_GameClock.h"
#include "platform/input/VZPlatformInput.h"

namespace VZR {

namespace {

// The platform takes a plain function, so the object travels as the context pointer that
// Initialise passed.
void MouseMessageThunk(bool bLeft, bool bRight, bool bMiddle, int iWheelDelta, int iX, int iY, void* pContext)
{
    static_cast<VZ_Mouse*>(pContext)->OnMouseMessage(bLeft, bRight, bMiddle, iWheelDelta, iX, iY);
}

// Press: down now and up before; release: up now and down before; a click counts as both.
bool Pressed(bool bNow, bool bBefore, bool bClick)
{
    // A click begins and ends the frame with the button up, so comparing the two states alone
    // would miss it.
    return (bNow && !bBefore) || bClick;
}
bool Released(bool bNow, bool bBefore, bool bClick)
{
    return (!bNow && bBefore) || bClick;
}

}  // namespace

VZ_Mouse::~VZ_Mouse()
{
    Shutdown();
}

bool VZ_Mouse::Initialise(Platform::DirectInput* pxInput)
{
    m_pxInput = pxInput;
    // Clears the button and timing state only; the queue is emptied separately below.
    ResetState();
    Platform::SetMouseMessageHandler(&MouseMessageThunk, true, this);
    m_bRegistered = true;
    m_axQueue.clear();
    m_axQueue.reserve(kReservedEvents);
    m_iQueued = 0;
    return true;
}

void VZ_Mouse::Shutdown()
{
    // The flag lets Shutdown run again, as the destructor does after an explicit call, without
    // touching the platform's handler a second time.
    if (m_bRegistered) Platform::SetMouseMessageHandler(nullptr, false, nullptr);
    m_bRegistered = false;
    m_pxInput = nullptr;
}

void VZ_Mouse::ResetState()
{
    m_bLeft = m_bMiddle = m_bRight = false;
    m_bPrevLeft = m_bPrevMiddle = m_bPrevRight = false;
    m_bLeftClick = m_bMiddleClick = m_bRightClick = false;
    m_bWheelForwards = m_bWheelBackwards = false;
    // The message side is reset to up as well, so a button still held is queued as a new press by
    // the next message.
    m_bQueuedLeft = m_bQueuedMiddle = m_bQueuedRight = false;
    m_fTimeSinceLeftRelease = 0.0f;
    m_fTimeSinceLastEvent = 0.0f;
    m_fLeftReleaseInterval = kNoRelease;
    m_bReleaseHeldOver = false;
    m_bLeftChanged = m_bRightChanged = false;
    m_axPath.clear();
}

// m_iQueued is the number of waiting events; the vector's size is only the most slots used so far.
// With 5 slots and 2 waiting, the new event overwrites slot 2 and nothing is allocated.
void VZ_Mouse::Queue(int iType, int iX, int iY)
{
    const InputEvent xEvent{iType, iX, iY, static_cast<INT>(Platform::GetInputTime()), 0.0f};
    if (m_iQueued < static_cast<int>(m_axQueue.size())) m_axQueue[m_iQueued] = xEvent;
    else m_axQueue.push_back(xEvent);
    ++m_iQueued;
}

void VZ_Mouse::OnMouseMessage(bool bLeft, bool bRight, bool bMiddle, int iWheelDelta, int iX, int iY)
{
    // Compared with the last message, not with m_bLeft, which changes only in Poll: a press and
    // release within one frame would otherwise queue the press but lose the release.
    if (bLeft != m_bQueuedLeft) Queue(bLeft ? kInputLeftDown : kInputLeftUp, iX, iY);
    if (bMiddle != m_bQueuedMiddle) Queue(bMiddle ? kInputMiddleDown : kInputMiddleUp, iX, iY);
    if (bRight != m_bQueuedRight) Queue(bRight ? kInputRightDown : kInputRightUp, iX, iY);
    m_bQueuedLeft = bLeft;
    m_bQueuedMiddle = bMiddle;
    m_bQueuedRight = bRight;
    // Only the direction is kept, not the amount. The zeros are no position, and ApplyQueue skips
    // them.
    if (iWheelDelta != 0) Queue(iWheelDelta <= 0 ? kInputWheelBackwards : kInputWheelForwards, 0, 0);
    // Queued even when only a button changed, so every message adds a point to the path.
    Queue(kInputMouseMove, iX, iY);
}

// Applies events in order and adds to the caller's counters, which must start at 0. It may stop
// early after a left release and keep the rest. For a double click queued as down, move, up, move,
// down, move, up, move, it applies the first three and leaves five for the next Poll.
void VZ_Mouse::ApplyQueue(int* piLeftEvents, int* piMiddleEvents, int* piRightEvents)
{
    int iApplied = 0;
    bool bStop = false;
    for (int i = 0; i < m_iQueued && !bStop; ++i, ++iApplied) {
        const InputEvent& xEvent = m_axQueue[i];
        if (xEvent.iType != kInputWheelBackwards && xEvent.iType != kInputWheelForwards) {
            m_iX = xEvent.iX;
            m_iY = xEvent.iY;
        }
        switch (xEvent.iType) {
        case kInputLeftDown:
            m_bLeft = true;
            ++*piLeftEvents;
            // Kept apart from m_iX and m_iY, which may move on with later events in the same
            // frame.
            m_iLeftChangeX = xEvent.iX, m_iLeftChangeY = xEvent.iY;
            break;
        case kInputLeftUp:
            m_bLeft = false;
            ++*piLeftEvents;
            m_iLeftChangeX = xEvent.iX, m_iLeftChangeY = xEvent.iY;
            m_dwLeftReleaseTime = static_cast<DWORD>(xEvent.iData);
            // A second press queued behind a completed click (a double click within one slow
            // frame) waits for the next frame, so that each click is seen on its own.
            for (int j = i + 1; j < m_iQueued && !bStop; ++j) bStop = m_axQueue[j].iType == kInputLeftDown;
            break;
        case kInputMiddleDown:
            m_bMiddle = true;
            ++*piMiddleEvents;
            break;
        case kInputMiddleUp:
            m_bMiddle = false;
            ++*piMiddleEvents;
            break;
        case kInputRightDown:
            m_bRight = true;
            ++*piRightEvents;
            m_iRightChangeX = xEvent.iX, m_iRightChangeY = xEvent.iY;
            break;
        case kInputRightUp:
            m_bRight = false;
            ++*piRightEvents;
            m_iRightChangeX = xEvent.iX, m_iRightChangeY = xEvent.iY;
            break;
        case kInputWheelBackwards:
            m_bWheelBackwards = true;
            break;
        case kInputWheelForwards:
            m_bWheelForwards = true;
            break;
        case kInputMouseMove:
            m_axPath.push_back({xEvent.iX, xEvent.iY, static_cast<DWORD>(xEvent.iData)});
            break;
        default:
            break;
        }
    }
    // Moves the unapplied events to the front. Poll calls this only with events waiting, so at
    // least one has been applied and the overlapping copy runs towards lower slots, as std::copy
    // requires.
    std::copy(m_axQueue.begin() + iApplied, m_axQueue.begin() + m_iQueued, m_axQueue.begin());
    m_iQueued -= iApplied;
    m_bReleaseHeldOver = bStop;
}

bool VZ_Mouse::Poll(int* piX, int* piY)
{
    const float fFrameTime = VZ_GameClock::GetFrameTime();
    m_bPrevRight = m_bRight;
    m_bPrevMiddle = m_bMiddle;
    m_fTimeSinceLeftRelease += fFrameTime;
    m_fTimeSinceLastEvent += fFrameTime;
    // A claim on the mouse lasts only until the next Poll, so it must be made anew each frame.
    m_bInterfaceHoldsMouse = false;
    m_bLeftClick = m_bMiddleClick = m_bRightClick = false;
    m_bWheelForwards = m_bWheelBackwards = false;
    // The old state must be saved before ApplyQueue changes the buttons, or no press or release
    // would be seen.
    m_bPrevLeft = m_bLeft;
    m_bLeftChanged = m_bRightChanged = false;
    m_axPath.clear();

    bool bEvents = m_iQueued > 0;
    if (bEvents) {
        m_fTimeSinceLastEvent = 0.0f;
        int iLeft = 0, iMiddle = 0, iRight = 0;
        // Both values are read before ApplyQueue overwrites them; they describe the previous
        // release.
        const bool bAfterHeldOver = m_bReleaseHeldOver;
        const DWORD dwPreviousRelease = m_dwLeftReleaseTime;
        ApplyQueue(&iLeft, &iMiddle, &iRight);
        m_bLeftChanged = iLeft > 0;
        m_bRightChanged = iRight > 0;
        // Down and up again within the frame: a click.
        m_bLeftClick = !m_bPrevLeft && !m_bLeft && iLeft > 0;
        // Up before and up now, yet events came in between.
        m_bMiddleClick = !m_bPrevMiddle && !m_bMiddle && iMiddle > 0;
        m_bRightClick = !m_bPrevRight && !m_bRight && iRight > 0;
        if (m_bLeftClick || (m_bPrevLeft && !m_bLeft)) {
            // Frame times added up since the last release. For a held-over click that would be
            // about one frame, so the queued time stamps replace it: releases at 1000 and 1180
            // give 0.18.
            m_fLeftReleaseInterval = m_fTimeSinceLeftRelease;
            // The click held over from the last frame: the time between the two releases as
            // the person made them, not the length of the frame between.
            if (bAfterHeldOver && m_fLeftReleaseInterval < kNoRelease / 2.0f)
                m_fLeftReleaseInterval = static_cast<float>(m_dwLeftReleaseTime - dwPreviousRelease) / 1000.0f;
            m_fTimeSinceLeftRelease = 0.0f;
        }
    }
    // Either pointer may be null. Without events the last known position is returned.
    if (piX) *piX = m_iX;
    if (piY) *piY = m_iY;
    return bEvents;
}

bool VZ_Mouse::WasLeftButtonPressed() const
{
    // After a click within one frame, both this and WasLeftButtonReleased return true.
    return !m_bInterfaceHoldsMouse && Pressed(m_bLeft, m_bPrevLeft, m_bLeftClick);
}

bool VZ_Mouse::WasLeftButtonReleased() const
{
    return !m_bInterfaceHoldsMouse && Released(m_bLeft, m_bPrevLeft, m_bLeftClick);
}

bool VZ_Mouse::WasMiddleButtonPressed() const
{
    return !m_bInterfaceHoldsMouse && Pressed(m_bMiddle, m_bPrevMiddle, m_bMiddleClick);
}

bool VZ_Mouse::WasMiddleButtonReleased() const
{
    return !m_bInterfaceHoldsMouse && Released(m_bMiddle, m_bPrevMiddle, m_bMiddleClick);
}

bool VZ_Mouse::WasRightButtonPressed() const
{
    return !m_bInterfaceHoldsMouse && Pressed(m_bRight, m_bPrevRight, m_bRightClick);
}

bool VZ_Mouse::WasRightButtonReleased() const
{
    return !m_bInterfaceHoldsMouse && Released(m_bRight, m_bPrevRight, m_bRightClick);
}

}  // namespace VZR
