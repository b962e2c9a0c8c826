/*
 * Runs a stack of borrowed states along two routes. Pushes and pops act at once and pair Suspend
 * with Resume on the state below. A pending state waits for the next Update, which exits the old
 * top, stacks and enters the new one, and leaves the state below untouched. Callbacks can re-enter
 * the machine, so the stack is examined afresh after each of them.
 */
#include "foundation/BaseGameStateMachine.h"

#include <iterator>

namespace VZR {

namespace {

// Removes the state's topmost entry. An exit callback may itself have pushed or popped, so the
// state that was exited is removed rather than whatever is now on top.
void RemoveExited(std::vector<BaseGameState*>& stack, BaseGameState* state)
{
    // Searches from the top down, so if a state is stacked twice the upper entry goes; if the
    // callback already removed it, nothing happens.
    for (auto it = stack.rbegin(); it != stack.rend(); ++it) {
        if (*it == state) {
            // A reverse iterator's base() lies one past its element, hence the step: for the top
            // of three entries, next(it).base() is index 2, the top itself.
            stack.erase(std::next(it).base());
            return;
        }
    }
}

}  // namespace

BaseGameStateMachine::BaseGameStateMachine()
{
    m_xLock.Initialise();
}

BaseGameStateMachine::~BaseGameStateMachine()
{
    m_xStack.clear();
    m_xStack.shrink_to_fit();
    m_xLock.Delete();
}

void BaseGameStateMachine::SetPendingState(BaseGameState* state)
{
    m_pPendingState = state;
}

void BaseGameStateMachine::ReturnToPreviousState()
{
    // With no previous state recorded this stores null, which also drops a request already
    // waiting.
    SetPendingState(m_pPreviousState);
}

void BaseGameStateMachine::PushState(BaseGameState* state)
{
    if (!state) return;
    m_xLock.Enter();
    if (!m_xStack.empty()) m_xStack.back()->Suspend();
    m_xLock.Leave();
    // Entered before it is on the stack.
    state->Enter(this);
    m_xLock.Enter();
    m_xStack.push_back(state);
    m_xLock.Leave();
}

void BaseGameStateMachine::PopStates(int count)
{
    // A count beyond the stack depth is harmless, because PopState returns at once on an empty
    // stack.
    for (int i = 0; i < count; ++i) PopState();
}

void BaseGameStateMachine::PopState()
{
    m_xLock.Enter();
    if (m_xStack.empty()) {
        m_xLock.Leave();
        return;
    }
    BaseGameState* top = m_xStack.back();
    top->Exit();
    RemoveExited(m_xStack, top);
    m_xLock.Leave();
    m_xLock.Enter();
    if (!m_xStack.empty()) m_xStack.back()->Resume();
    m_xLock.Leave();
}

void BaseGameStateMachine::ApplyPendingState()
{
    m_xLock.Enter();
    if (!m_xStack.empty()) {
        BaseGameState* top = m_xStack.back();
        m_pPreviousState = top;
        top->Exit();
        RemoveExited(m_xStack, top);
    }
    m_xLock.Leave();
    // Read after Exit, so a state set by the exit callback wins; cleared before Enter, so a
    // request made while entering waits for the next Update.
    BaseGameState* next = m_pPendingState;
    m_pPendingState = nullptr;
    if (!next) return;  // the exit callback withdrew the request
    m_xLock.Enter();
    m_xStack.push_back(next);
    m_xLock.Leave();
    // On the stack before it is entered.
    next->Enter(this);
}

void BaseGameStateMachine::Update(float elapsedSeconds)
{
    if (m_pPendingState) ApplyPendingState();
    m_xLock.Enter();
    if (!m_xStack.empty()) m_xStack.back()->Update(elapsedSeconds);
    m_xLock.Leave();
}

void BaseGameStateMachine::Render()
{
    m_xLock.Enter();
    if (!m_xStack.empty()) m_xStack.back()->Render();
    m_xLock.Leave();
}

void BaseGameStateMachine::ExitTopState()
{
    m_xLock.Enter();
    if (!m_xStack.empty()) {
        BaseGameState* top = m_xStack.back();
        top->Exit();
        RemoveExited(m_xStack, top);
    }
    m_xLock.Leave();
}

BaseGameState* BaseGameStateMachine::GetTopState()
{
    VZ_CriticalSection::Scoped hold(m_xLock);
    return m_xStack.empty() ? nullptr : m_xStack.back();
}

int BaseGameStateMachine::GetStackSize()
{
    VZ_CriticalSection::Scoped hold(m_xLock);
    return static_cast<int>(m_xStack.size());
}

bool IsTopStateOf(BaseGameStateMachine* machine, const IGameState* state)
{
    return machine && state && machine->GetTopState() == state;
}

}  // namespace VZR
