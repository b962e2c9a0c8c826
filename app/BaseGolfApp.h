// The golf layer of the application classes; it adds no operations of its own (the game's work
// sits in Zorvik2GameApplication). Main thread.
#pragma once

#include "app/VZGameApplication.h"

namespace VZR {

class BaseGolfApp : public VZGameApplication {};

}  // namespace VZR
