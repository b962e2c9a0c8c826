// The game's sound effects, synthesised: one recipe for each row of the sound-effect table
// (foundation/VZ_SoundEffectTable.h), found by the row's name. Every effect is mono, 16-bit,
// 22050 Hz; the loops (names ending in "LOOP.WAV") join seamlessly end to start.
//
// Deterministic: the same name gives the same samples on every run.
#pragma once

#include <memory>
#include <string>

#include "tools/vzsynth/VZSynthSignal.h"

namespace VZR::Synth {

constexpr int kEffectRate = 22050;

// The effect for a row name such as "GOLFBALL\[VZR] CUP1.WAV" (UTF-8); null for a name that
// has no recipe.
std::unique_ptr<VZSynthSignal> SynthesiseEffect(const std::string& rowName);

}  // namespace VZR::Synth
