// Test support of the camera states (built into the test binary only).
#pragma once

#include "play/camera/VZCameraStatesTV.h"

namespace VZR {
// The TV base with its position search open to the test.
class OpenTVStyle : public VZCameraStateBaseTVStyle {
public:
    void VEnter() override {}
    using VZCameraStateBaseTVStyle::ChooseTVPosition;
};
}  // namespace VZR
