// The building blocks of the synthesised sound effects: short gestures (noise bursts, ringing
// partials, tone glides, grains, sweeps, bubbles, bird notes, voices, claps) mixed into a
// signal at a time in seconds with a linear amplitude.
#pragma once

#include <initializer_list>
#include <utility>

#include "tools/vzsynth/VZSynthFilter.h"
#include "tools/vzsynth/VZSynthNoise.h"
#include "tools/vzsynth/VZSynthSignal.h"

namespace VZR::Synth {

using Partials = std::initializer_list<std::pair<double, double>>;  // (hertz, relative amplitude)

// Filtered noise that decays exponentially (time constant decay seconds).
void NoiseBurst(VZSynthSignal& s, VZSynthNoise& n, double at, double seconds, VZSynthFilter::Kind kind, double hertz,
                double q, double decay, double amp);
// A sine gliding exponentially from f0 to f1 hertz, decaying.
void Tone(VZSynthSignal& s, double at, double seconds, double f0, double f1, double decay, double amp);
// Inharmonic partials of a struck object, all decaying together.
void Ring(VZSynthSignal& s, double at, double seconds, Partials partials, double decay, double amp);
// count short band-passed noise grains scattered over span seconds.
void Grains(VZSynthSignal& s, VZSynthNoise& n, double at, double span, int count, double hertz, double q,
            double grainDecay, double amp);
// Band-passed noise whose centre sweeps from f0 to f1 under a smooth swell.
void Sweep(VZSynthSignal& s, VZSynthNoise& n, double at, double seconds, double f0, double f1, double q, double amp);
// A water bubble: a short sine rising in pitch.
void Bubble(VZSynthSignal& s, double at, double hertz, double amp);
// A sung bird note: the pitch follows a smooth arch from f0 through peak to f1 (peak = f0 for
// a plain glide), trilled at trillHertz by trillDepth (a fraction of the pitch), with a faint
// second harmonic and a quick rise and softer fall.
void BirdNote(VZSynthSignal& s, double at, double seconds, double f0, double peak, double f1, double trillHertz,
              double trillDepth, double amp);
// A voice "ah"/"oh": a buzz gliding f0 to f1 through formants at (f1, f2) hertz.
void Voice(VZSynthSignal& s, VZSynthNoise& n, double at, double seconds, double f0, double f1, double formant1,
           double formant2, double amp);
// One hand clap.
void Clap(VZSynthSignal& s, VZSynthNoise& n, double at, double amp);
// Filtered noise over the whole signal, its level wandering slowly (for ambience beds).
void NoiseBed(VZSynthSignal& s, VZSynthNoise& n, VZSynthFilter::Kind kind, double hertz, double q, double amp,
              double wanderHertz, double wanderDepth);

}  // namespace VZR::Synth
