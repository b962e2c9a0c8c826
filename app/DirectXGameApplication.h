// The Direct3D layer of the application classes; it adds no operations of its own (the device
// work sits in VZGameApplication). Main thread.
#pragma once

#include "app/BaseGameApplication.h"

namespace VZR {

class DirectXGameApplication : public BaseGameApplication {};

}  // namespace VZR
