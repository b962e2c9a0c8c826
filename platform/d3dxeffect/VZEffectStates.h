// Platform-internal: the render and sampler states that an effect's passes and sampler blocks
// may set, by their effect names (case does not matter, as in D3DX effect files), and the
// names of their values (TRUE, CCW, SRCALPHA, LESSEQUAL, LINEAR, CLAMP, ...). Values may also
// be numbers; float states (depth bias, point sizes, fog range) take float numbers, and
// COLORWRITEENABLE takes RED|GREEN|BLUE|ALPHA. Pure functions; any thread.
#pragma once

#include <string>

#include "VZTypes.h"

namespace VZR::Platform {

enum class VZStateValueKind {
    Integer,
    Bool,
    Float,
    Cull,
    Blend,
    BlendOp,
    Compare,
    Fill,
    Shade,
    StencilOp,
    ColourWrite,
    Filter,
    Address,
    ZBuffer
};

// The render state of that name and its kind of value; false for a name this effect format
// does not know.
bool FindEffectRenderState(const std::string& name, DWORD& state, VZStateValueKind& kind);
bool FindEffectSamplerState(const std::string& name, DWORD& state, VZStateValueKind& kind);

// The value written after '=' (a name, a number, or names joined by '|'); false when it is not
// a value of that kind.
bool ParseEffectStateValue(VZStateValueKind kind, const std::string& text, DWORD& value);

// The float render states, whose values are float bits.
bool IsFloatRenderState(DWORD state);

}  // namespace VZR::Platform
