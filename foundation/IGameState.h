// The interface of every game state: front-end screens, play modes, the phases of a round,
// camera behaviours and editor modes. States implement these; machines call the wrappers of
// BaseGameState instead.
//
// Thread: the main thread (the machine that runs the state).
#pragma once

namespace VZR {

class IGameState {
public:
    virtual void VEnter() = 0;                       // the state becomes active
    virtual void VUpdate(float elapsedSeconds) = 0;  // per frame while on top
    virtual void VRender() = 0;                      // per frame while on top
    virtual void VSuspend() = 0;                     // another state was pushed on top of it
    virtual void VResume() = 0;                      // the state above it was popped
    virtual void VExit() = 0;                        // the state leaves the machine
    virtual ~IGameState() = default;
};

}  // namespace VZR
