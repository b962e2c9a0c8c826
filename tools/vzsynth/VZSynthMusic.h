// The menu and loading music, synthesised: soft pads, a plucked arpeggio, bass and light
// drums over a four-chord progression, 44100 Hz stereo, to be encoded as MP3.
//
// The menu music runs 92 beats a minute, so that two bars last about 5.2 s: the main menu's
// background slides change on that grid, and the track (about 177 s) outlasts the menu's
// last cue at 170 s. The loading music (about 43 s) joins its end to its start.
// Deterministic.
#pragma once

#include <memory>

#include "tools/vzsynth/VZSynthSignal.h"

namespace VZR::Synth {

constexpr int kMusicRate = 44100;

std::unique_ptr<VZSynthSignal> SynthesiseMenuMusic();
std::unique_ptr<VZSynthSignal> SynthesiseLoadingMusic();

}  // namespace VZR::Synth
