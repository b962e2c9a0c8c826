// Test support of the front-end tests (test binaries only): a state without fades that does
// nothing, for a machine to hand over to (a stand-in for a play state or the next screen).
#pragma once

#include "foundation/BaseGameState.h"

namespace VZR {

class IdleGameState : public BaseGameState {
public:
    void VEnter() override {}
    void VUpdate(float) override {}
    void VRender() override {}
    void VSuspend() override {}
    void VResume() override {}
    void VExit() override {}
};

}  // namespace VZR
