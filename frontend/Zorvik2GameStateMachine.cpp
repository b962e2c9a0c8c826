#include "frontend/Zorvik2GameStateMachine.h"

#include <iterator>

#include "foundation/VZ_GameClock.h"
#include "frontend/Zorvik2GameStateDeveloperSplashScreen.h"

namespace VZR {

namespace {

INT64 GameClockCounter()
{
    return VZ_GameClock::GetCounter();
}

}  // namespace

Zorvik2GameStateMachine::Zorvik2GameStateMachine() : m_pfnCounter(&GameClockCounter)
{
    SetPendingState(&g_xDeveloperSplashState);
}

Zorvik2GameStateMachine::~Zorvik2GameStateMachine() = default;

void Zorvik2GameStateMachine::SetCounterSource(CounterSource source)
{
    m_pfnCounter = source != nullptr ? source : &GameClockCounter;
}

void Zorvik2GameStateMachine::SetState(VZ_FrontEndState role, BaseGameState* state)
{
    const int n = static_cast<int>(role);
    if (n >= 0 && n < static_cast<int>(VZ_FrontEndState::Count)) m_apxStates[n] = state;
}

BaseGameState* Zorvik2GameStateMachine::GetState(VZ_FrontEndState role) const
{
    const int n = static_cast<int>(role);
    return n >= 0 && n < static_cast<int>(VZ_FrontEndState::Count) ? m_apxStates[n] : nullptr;
}

void Zorvik2GameStateMachine::RemoveFromStack(BaseGameState* state)
{
    VZ_CriticalSection::Scoped hold(m_xLock);
    for (auto it = m_xStack.rbegin(); it != m_xStack.rend(); ++it) {
        if (*it == state) {
            m_xStack.erase(std::next(it).base());
            return;
        }
    }
}

bool Zorvik2GameStateMachine::SwitchToPending()
{
    BaseGameState* next = m_pPendingState;
    m_pPendingState = nullptr;
    const float fadeIn = next->VGetFadeInTime();
    if (fadeIn != 0.0f) m_pxFadingInState = next;
    {
        VZ_CriticalSection::Scoped hold(m_xLock);
        m_xStack.push_back(next);
    }
    // On the stack before it is entered, so that it may push over itself from VEnter.
    next->Enter(this);
    if (fadeIn == 0.0f) return false;
    m_xFadeIn.StartAt(false, fadeIn, m_pfnCounter());
    return true;
}

void Zorvik2GameStateMachine::Update(float elapsedSeconds)
{
    // 1. A fade to black: the old top is drawn but not updated until the fade has ended.
    if (m_pxFadingOutState != nullptr) {
        m_xFadeOut.UpdateAt(m_pfnCounter());
        if (m_xFadeOut.GetState() != VZ_ScreenFade::kIdle) return;
        BaseGameState* faded = m_pxFadingOutState;
        m_pxFadingOutState = nullptr;
        faded->Exit();
        RemoveFromStack(faded);
        if (m_pPendingState != nullptr && SwitchToPending()) return;
    }
    // 2. A fade from black: the new top is drawn but first updated in the call that ends it.
    if (m_pxFadingInState != nullptr) {
        m_xFadeIn.UpdateAt(m_pfnCounter());
        if (m_xFadeIn.GetState() != VZ_ScreenFade::kIdle) return;
        m_pxFadingInState = nullptr;
    }
    // 3. A replacement asked for: fade the top out, or take it off at once.
    if (m_pPendingState != nullptr) {
        if (BaseGameState* top = GetTopState()) {
            m_pPreviousState = top;
            const float fadeOut = top->VGetFadeOutTime();
            if (fadeOut != 0.0f) {
                m_pxFadingOutState = top;
                m_xFadeOut.StartAt(true, fadeOut, m_pfnCounter());
                return;
            }
            top->Exit();
            RemoveFromStack(top);
        }
        // An exit callback may have withdrawn the request.
        if (m_pPendingState != nullptr && SwitchToPending()) return;
    }
    // 4. The top state's own frame.
    if (BaseGameState* top = GetTopState()) top->Update(elapsedSeconds);
}

void Zorvik2GameStateMachine::Shutdown()
{
    m_pPendingState = nullptr;
    m_pxFadingOutState = nullptr;
    m_pxFadingInState = nullptr;
    m_xFadeOut = VZ_ScreenFade{};
    m_xFadeIn = VZ_ScreenFade{};
    while (GetStackSize() > 0) ExitTopState();
}

void Zorvik2GameStateMachine::Render()
{
    if (BaseGameState* top = GetTopState()) top->Render();
    if (m_pxFadingOutState != nullptr) m_xFadeOut.Render();
    if (m_pxFadingInState != nullptr) m_xFadeIn.Render();
}

}  // namespace VZR
