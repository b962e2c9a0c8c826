// Small helpers every part of the user interface uses: the back buffer's size in pixels as
// floats (0 before a device exists), truncation toward zero and rounding to whole pixels.
// Main thread.
#pragma once

#include <cmath>

#include "render/VZ_Rendering.h"

namespace VZR::UI {

inline float ScreenWidth()
{
    return static_cast<float>(VZ_Rendering::GetBackBufferDesc().Width);
}
inline float ScreenHeight()
{
    return static_cast<float>(VZ_Rendering::GetBackBufferDesc().Height);
}
// Toward zero, as a float.
inline float Trunc(float v)
{
    return std::trunc(v);
}
// trunc(v + 0.5).
inline float Round(float v)
{
    return std::trunc(v + 0.5f);
}

}  // namespace VZR::UI
