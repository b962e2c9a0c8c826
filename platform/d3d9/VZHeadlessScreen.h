// The screen that headless Direct3D objects report (their adapter's display modes), for tests
// that start the game on a desktop of another size. Main thread, before the object is made.
#pragma once

#include <vector>

#include "platform/d3d9/VZD3D9Records.h"

namespace VZR::Platform {

// From now on: the current mode first, then the other modes offered (a virtual X server offers
// its own size only). An empty list gives back the built-in screen: 1024 x 768 current, among
// common modes from 640 x 480 to 1920 x 1200.
void SetHeadlessScreen(std::vector<D3DDISPLAYMODE> modes);

}  // namespace VZR::Platform
