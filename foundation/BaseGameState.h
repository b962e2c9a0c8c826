// Base of every concrete game state: knows the machine that runs it and its time in the state.
// Machines call Enter .. Exit; states implement VEnter .. VExit.
//
// A state is a long-lived object (most are program-wide singletons) that a machine borrows:
// no machine owns or deletes one. The same state may be entered again later; Enter restarts
// its time in the state at 0.
//
// Units: seconds. Thread: the main thread.
#pragma once

#include "foundation/IGameState.h"

namespace VZR {

class BaseGameStateMachine;

class BaseGameState : public IGameState {
public:
    BaseGameState() = default;

    // Stores the machine, sets the time in the state to 0, calls VEnter.
    virtual void Enter(BaseGameStateMachine* machine);
    // Adds the elapsed time to the time in the state, calls VUpdate with it.
    virtual void Update(float elapsedSeconds);
    virtual void Render();
    virtual void Suspend();
    virtual void Resume();
    virtual void Exit();
    // Seconds of black fade when the state is entered / left (read by the front-end machine).
    virtual float VGetFadeInTime() { return 0.0f; }
    virtual float VGetFadeOutTime() { return 0.0f; }

    BaseGameStateMachine* GetMachine() const { return m_pMachine; }
    float GetTimeInState() const { return m_fTimeInState; }

protected:
    BaseGameStateMachine* m_pMachine = nullptr;  // the machine running the state (borrowed)
    float m_fTimeInState = 0.0f;                 // seconds since Enter
};

}  // namespace VZR
