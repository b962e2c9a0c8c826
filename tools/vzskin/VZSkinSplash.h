// The start-up pictures the build draws beside the skin: the title splash (a course at
// morning: sky, hills, a tree line, a striped fairway to a green with its flag, a ball on a
// tee), the start-up splash made from it and the developer splash (the studio's emblem on a dark backdrop). Both 1024 x
// 768. Tool code; any thread.
#pragma once

#include "VZSkinCanvas.h"

namespace VZR::SkinArt {

Canvas DrawTitleSplash();
// The title picture with a shaded band for the start-up splash's "Loading" caption.
Canvas DrawStartUpSplash();
Canvas DrawDeveloperSplash();

}  // namespace VZR::SkinArt
