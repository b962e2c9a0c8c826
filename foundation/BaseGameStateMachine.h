// A stack of game states: the top state gets the per-frame update and render; pushing a state
// suspends the one below, popping resumes it; one pending state, set at any time, replaces the
// top at the start of the next Update, so a state can ask to be replaced from inside its own
// update. The replaced state becomes the previous state (ReturnToPreviousState brings it back).
//
// Used by the front-end machine, the phase machine of a round, the editor's inner machine and
// each camera's machine.
//
// Ownership: the machine never owns its states (they are long-lived objects); neither the
// stack nor the destructor deletes them.
// Thread: the main thread drives the machine; other threads only read GetTopState. The lock is
// held around every access to the stack; the callbacks Exit, Suspend, Resume, Update and Render
// run under it, Enter runs outside it. The lock is recursive, so a state may push, pop or set a
// pending state from its own callbacks.
#pragma once

#include <vector>

#include "foundation/BaseGameState.h"
#include "foundation/VZ_CriticalSection.h"

namespace VZR {

class BaseGameStateMachine {
public:
    BaseGameStateMachine();
    virtual ~BaseGameStateMachine();
    BaseGameStateMachine(const BaseGameStateMachine&) = delete;
    BaseGameStateMachine& operator=(const BaseGameStateMachine&) = delete;

    // Records the state that replaces the top at the next Update (a later call wins).
    virtual void SetPendingState(BaseGameState* state);
    // Makes the previous state the pending state.
    virtual void ReturnToPreviousState();
    // Suspends the top, enters the state, then puts it on the stack.
    virtual void PushState(BaseGameState* state);
    virtual void PopStates(int count);
    // Exits and removes the top, then resumes the new top.
    virtual void PopState();
    // Applies the pending state, then updates the top with the elapsed seconds.
    virtual void Update(float elapsedSeconds);
    virtual void Render();
    // Exits and removes the top without resuming the state below.
    virtual void ExitTopState();

    // The top state, or null when the stack is empty.
    BaseGameState* GetTopState();

    BaseGameState* GetPendingState() const { return m_pPendingState; }
    BaseGameState* GetPreviousState() const { return m_pPreviousState; }
    int GetStackSize();

protected:
    VZ_CriticalSection m_xLock;
    std::vector<BaseGameState*> m_xStack;       // top at the end (borrowed)
    BaseGameState* m_pPendingState = nullptr;   // replaces the top at the next Update
    BaseGameState* m_pPreviousState = nullptr;  // the last top a pending state replaced

private:
    void ApplyPendingState();
};

// True when the state is the top of the given machine (the machine that an owner such as the
// round controller holds); false for a null machine.
bool IsTopStateOf(BaseGameStateMachine* machine, const IGameState* state);

}  // namespace VZR
