// Shading helpers of the generated art: value noise, its fractal sum, and colour mixing.
// Tool code; any thread.
#pragma once

#include "VZSkinCanvas.h"

namespace VZR::SkinArt {

// A repeatable hash of a lattice point in 0..1.
float Hash(int x, int y);
// Smooth value noise in 0..1.
float Noise(float x, float y);
// Four octaves of Noise, in 0..1.
float Fractal(float x, float y);
// a to b by t, t clamped to 0..1.
Colour Mix(const Colour& a, const Colour& b, float t);
// The colour's channels times f (alpha kept).
Colour Scale(const Colour& c, float f);

}  // namespace VZR::SkinArt
