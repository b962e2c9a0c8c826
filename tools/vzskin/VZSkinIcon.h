// The program's icon, built into the executable: a golf ball by a flagstick on a green disc,
// 64 x 64 with a transparent surround so it reads on light and dark task bars.
// Tool code; any thread.
#pragma once

#include "VZSkinCanvas.h"

namespace VZR::SkinArt {

Canvas DrawAppIcon();

}  // namespace VZR::SkinArt
