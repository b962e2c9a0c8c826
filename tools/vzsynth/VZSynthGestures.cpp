/*
 * Builds sounds by adding shaped sines and filtered noise to a signal, so gestures may overlap and
 * whatever was there before stays. Times in seconds become frame numbers through the signal's
 * rate, and samples past the end are dropped there. Ring is made of Tone calls, while Grains and
 * Clap go through NoiseBurst. Gestures that take a noise source advance it, so adding, removing or
 * reordering one changes the random values that later calls on the same source receive.
 */
#include "tools/vzsynth/VZSynthGestures.h"

#include <algorithm>
#include <cmath>

namespace VZR::Synth {

namespace {

constexpr double kAttack = 0.0015;

// Linear rise from 0 to 1 over the first 1.5 ms, about 33 samples at 22050 Hz, so a decaying sound
// starts from zero instead of with a step.
double Attack(double t)
{
    return std::min(1.0, t / kAttack);
}

}  // namespace

void NoiseBurst(VZSynthSignal& s, VZSynthNoise& n, double at, double seconds, VZSynthFilter::Kind kind, double hertz,
                double q, double decay, double amp)
{
    VZSynthFilter filter(kind, hertz, q, s.GetRate());
    const long start = s.FrameAt(at);
    const long frames = s.FrameAt(seconds);
    for (long i = 0; i < frames; ++i) {
        const double t = static_cast<double>(i) / s.GetRate();
        s.AddAll(start + i, amp * Attack(t) * std::exp(-t / decay) * filter.Process(n.White()));
    }
}

void Tone(VZSynthSignal& s, double at, double seconds, double f0, double f1, double decay, double amp)
{
    const long start = s.FrameAt(at);
    const long frames = s.FrameAt(seconds);
    double phase = 0.0;
    for (long i = 0; i < frames; ++i) {
        const double t = static_cast<double>(i) / s.GetRate();
        // Equal times give equal pitch ratios: from 400 to 100 Hz, the half-way pitch is 200 Hz.
        // Both frequencies must be above zero.
        const double f = f0 * std::pow(f1 / f0, t / seconds);
        // Phase is summed step by step because the pitch moves; sin(2 pi f t) with a changing f
        // would give the wrong pitch.
        phase += 2.0 * M_PI * f / s.GetRate();
        s.AddAll(start + i, amp * Attack(t) * std::exp(-t / decay) * std::sin(phase));
    }
}

void Ring(VZSynthSignal& s, double at, double seconds, Partials partials, double decay, double amp)
{
    // Position in the list sets the decay, so partials should be listed from low to high: the
    // third one has index 2 and decays with decay / 1.7.
    int index = 0;
    for (const auto& [hertz, level] : partials) {
        // Higher partials die away sooner, as in struck metal and wood.
        const double partialDecay = decay / (1.0 + 0.35 * index++);
        Tone(s, at, seconds, hertz, hertz, partialDecay, amp * level);
    }
}

void Grains(VZSynthSignal& s, VZSynthNoise& n, double at, double span, int count, double hertz, double q,
            double grainDecay, double amp)
{
    for (int i = 0; i < count; ++i) {
        // Each draw has its own statement, which fixes the order of draws and so the sound. Two
        // draws among one call's arguments could be evaluated in either order.
        const double when = at + n.Uniform() * span;
        const double centre = hertz * n.Range(0.7, 1.4);
        // Six time constants bring the envelope down to about 0.25%, so cutting the grain off
        // there is hardly audible.
        NoiseBurst(s, n, when, grainDecay * 6.0, VZSynthFilter::Kind::kBandPass, centre, q, grainDecay,
                   amp * n.Range(0.4, 1.0));
    }
}

void Sweep(VZSynthSignal& s, VZSynthNoise& n, double at, double seconds, double f0, double f1, double q, double amp)
{
    VZSynthFilter filter(VZSynthFilter::Kind::kBandPass, f0, q, s.GetRate());
    const long start = s.FrameAt(at);
    const long frames = s.FrameAt(seconds);
    for (long i = 0; i < frames; ++i) {
        const double x = static_cast<double>(i) / frames;
        // Retuning every 32 samples, about 1.5 ms at 22050 Hz, is fine enough for a smooth sweep
        // and saves the pow, sin and cos on the other samples.
        if (i % 32 == 0) filter.Set(f0 * std::pow(f1 / f0, x), q);
        // Squared sine: zero at the start, full half way, and back towards zero at the end, so no
        // separate attack is needed.
        const double swell = std::pow(std::sin(M_PI * x), 2.0);
        s.AddAll(start + i, amp * swell * filter.Process(n.White()));
    }
}

void Bubble(VZSynthSignal& s, double at, double hertz, double amp)
{
    const double seconds = 0.05;
    const long start = s.FrameAt(at);
    const long frames = s.FrameAt(seconds);
    double phase = 0.0;
    for (long i = 0; i < frames; ++i) {
        const double t = static_cast<double>(i) / s.GetRate();
        // The pitch climbs in a straight line to 1.6 times hertz at 0.05 s, though the 12 ms decay
        // has made the sound faint by then.
        phase += 2.0 * M_PI * hertz * (1.0 + 12.0 * t) / s.GetRate();
        s.AddAll(start + i, amp * Attack(t) * std::exp(-t / 0.012) * std::sin(phase));
    }
}

void BirdNote(VZSynthSignal& s, double at, double seconds, double f0, double peak, double f1, double trillHertz,
              double trillDepth, double amp)
{
    const long start = s.FrameAt(at);
    const long frames = s.FrameAt(seconds);
    double phase = 0.0;
    for (long i = 0; i < frames; ++i) {
        const double x = static_cast<double>(i) / frames;
        const double t = static_cast<double>(i) / s.GetRate();
        // A quadratic through f0, peak (half way) and f1.
        const double glide = f0 * (1.0 - x) * (1.0 - 2.0 * x) + 4.0 * peak * x * (1.0 - x) + f1 * x * (2.0 * x - 1.0);
        const double f = glide * (1.0 + trillDepth * std::sin(2.0 * M_PI * trillHertz * t));
        phase += 2.0 * M_PI * f / s.GetRate();
        // Rises over the first 12% of the note, then falls to zero at its end; x stays below 1, so
        // the base of pow stays positive.
        const double envelope = std::min(1.0, x / 0.12) * std::pow(1.0 - x, 0.7);
        s.AddAll(start + i, amp * envelope * (std::sin(phase) + 0.12 * std::sin(2.0 * phase)));
    }
}

void Voice(VZSynthSignal& s, VZSynthNoise& n, double at, double seconds, double f0, double f1, double formant1,
           double formant2, double amp)
{
    VZSynthFilter first(VZSynthFilter::Kind::kBandPass, formant1, 6.0, s.GetRate());
    VZSynthFilter second(VZSynthFilter::Kind::kBandPass, formant2, 8.0, s.GetRate());
    const long start = s.FrameAt(at);
    const long frames = s.FrameAt(seconds);
    const double vibrato = n.Range(4.5, 6.5);
    // Phase here counts cycles, not radians, and starts at a random point so that layered voices
    // don't begin in step.
    double phase = n.Uniform();
    for (long i = 0; i < frames; ++i) {
        const double x = static_cast<double>(i) / frames;
        const double t = static_cast<double>(i) / s.GetRate();
        const double f = (f0 + (f1 - f0) * x) * (1.0 + 0.015 * std::sin(2.0 * M_PI * vibrato * t));
        phase += f / s.GetRate();
        phase -= std::floor(phase);
        // A sawtooth from -1 to 1 plus a little noise for breath; it is rich in harmonics, which
        // the two formant filters then pick out.
        const double buzz = 2.0 * phase - 1.0 + 0.1 * n.White();
        const double envelope = std::min(1.0, x * 6.0) * std::min(1.0, (1.0 - x) * 3.0);
        s.AddAll(start + i, amp * envelope * (first.Process(buzz) + 0.6 * second.Process(buzz)));
    }
}

void Clap(VZSynthSignal& s, VZSynthNoise& n, double at, double amp)
{
    const double centre = n.Range(900.0, 1800.0);
    NoiseBurst(s, n, at, 0.06, VZSynthFilter::Kind::kBandPass, centre, 1.5, 0.009, amp);
}

void NoiseBed(VZSynthSignal& s, VZSynthNoise& n, VZSynthFilter::Kind kind, double hertz, double q, double amp,
              double wanderHertz, double wanderDepth)
{
    VZSynthFilter filter(kind, hertz, q, s.GetRate());
    const double phase = n.Uniform() * 2.0 * M_PI;
    const long frames = static_cast<long>(s.GetFrames());
    for (long i = 0; i < frames; ++i) {
        const double t = static_cast<double>(i) / s.GetRate();
        // The level moves between 1 - wanderDepth and 1: a depth of 0.4 keeps it from 0.6 to 1.
        // The random phase lets several beds drift apart.
        const double wander = 1.0 - wanderDepth * 0.5 * (1.0 + std::sin(2.0 * M_PI * wanderHertz * t + phase));
        s.AddAll(i, amp * wander * filter.Process(n.White()));
    }
}

}  // namespace VZR::Synth
