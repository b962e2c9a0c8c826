/*
 * Forwards the machine's calls to the state's own V methods; Enter and Update set the machine and
 * timer first, so VEnter and VUpdate see current values.
 */
#include "foundation/BaseGameState.h"

namespace VZR {

void BaseGameState::Enter(BaseGameStateMachine* machine)
{
    m_pMachine = machine;
    m_fTimeInState = 0.0f;
    VEnter();
}

void BaseGameState::Update(float elapsedSeconds)
{
    m_fTimeInState += elapsedSeconds;
    VUpdate(elapsedSeconds);
}

void BaseGameState::Render()
{
    VRender();
}

void BaseGameState::Suspend()
{
    VSuspend();
}

void BaseGameState::Resume()
{
    VResume();
}

void BaseGameState::Exit()
{
    VExit();
}

}  // namespace VZR
