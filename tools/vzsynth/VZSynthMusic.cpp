/*
 * Renders two pieces from a table of tempo, chords and bar ranges. Render walks the bars in order
 * and, for those inside each range, adds pads, plucked notes, bass and drums to one stereo signal,
 * with a level per bar for the fades. One seeded noise source feeds the plucks, the hats and the
 * choice of melody notes, so any change to the draws alters everything random after it. The public
 * functions then finish the signal, with edge fades or a loop join, and normalise it last.
 */
#include "tools/vzsynth/VZSynthMusic.h"

#include <array>
#include <cmath>
#include <vector>

#include "tools/vzsynth/VZSynthFilter.h"
#include "tools/vzsynth/VZSynthNoise.h"

namespace VZR::Synth {

namespace {

using Chord = std::array<int, 3>;  // MIDI notes, lowest first

// Equal temperament with note 69 at 440 Hz; twelve steps double the pitch, so note 57 gives 220
// Hz.
double NoteHertz(int midi)
{
    return 440.0 * std::pow(2.0, (midi - 69) / 12.0);
}

// Adds to both channels with an equal-power pan (-1 left to 1 right).
void AddPanned(VZSynthSignal& s, long frame, double value, double pan)
{
    // Maps pan to an angle from 0 to a quarter turn. The squares of cosine and sine add up to 1,
    // so loudness holds as the pan moves; the centre gives each side about 0.707.
    const double angle = (pan + 1.0) * M_PI / 4.0;
    s.Add(frame, 0, value * std::cos(angle));
    s.Add(frame, 1, value * std::sin(angle));
}

void Pad(VZSynthSignal& s, double at, double seconds, const Chord& chord, double amp)
{
    const double attack = 0.8;
    const double release = 1.2;
    const long start = s.FrameAt(at);
    // The release is added after the held time, so a chord dies away under the 0.8 s attack of the
    // next one.
    const long frames = s.FrameAt(seconds + release);
    int voice = 0;
    for (int note : chord) {
        // Two sawtooths per note, 0.4% flat on the left and 0.4% sharp on the right, beat slowly
        // against each other and widen the sound.
        for (double detune : {-0.004, 0.004}) {
            VZSynthFilter filter(VZSynthFilter::Kind::kLowPass, 1400.0, 0.7, s.GetRate());
            const double hertz = NoteHertz(note) * (1.0 + detune);
            const double pan = detune < 0.0 ? -0.5 : 0.5;
            // Starts the voices a quarter cycle apart so that their jumps don't all land on the
            // same sample.
            double phase = 0.25 * voice++;
            for (long i = 0; i < frames; ++i) {
                const double t = static_cast<double>(i) / s.GetRate();
                phase += hertz / s.GetRate();
                phase -= std::floor(phase);
                double envelope = std::min(1.0, t / attack);
                if (t > seconds) envelope *= std::max(0.0, 1.0 - (t - seconds) / release);
                AddPanned(s, start + i, amp * envelope * filter.Process(2.0 * phase - 1.0), pan);
            }
        }
    }
}

// A plucked string (Karplus-Strong).
void Pluck(VZSynthSignal& s, VZSynthNoise& n, double at, int midi, double amp, double pan)
{
    // The line holds one period of the note: 440 Hz at 44100 Hz gives 100 samples. At least two
    // are needed, since each step averages a sample with its neighbour.
    const int length = std::max(2, static_cast<int>(s.GetRate() / NoteHertz(midi)));
    std::vector<double> line(static_cast<size_t>(length));
    for (double& x : line) x = n.White();
    const long start = s.FrameAt(at);
    const long frames = s.FrameAt(1.4);
    size_t index = 0;
    for (long i = 0; i < frames; ++i) {
        const size_t next = (index + 1) % line.size();
        const double out = line[index];
        // Averaging dulls the noise a little on each pass, so high harmonics die first, as on a
        // real string; 0.996 adds a slight loss at all pitches.
        line[index] = 0.996 * 0.5 * (line[index] + line[next]);
        index = next;
        AddPanned(s, start + i, amp * out, pan);
    }
}

void Bass(VZSynthSignal& s, double at, double seconds, int midi, double amp)
{
    const double hertz = NoteHertz(midi);
    const long start = s.FrameAt(at);
    const long frames = s.FrameAt(seconds);
    for (long i = 0; i < frames; ++i) {
        const double t = static_cast<double>(i) / s.GetRate();
        const double envelope = std::min(1.0, t / 0.01) * std::exp(-t / (seconds * 0.6));
        // With a fixed pitch the phase can come straight from t, without a running sum. The second
        // harmonic helps the note carry on small speakers.
        const double x = std::sin(2.0 * M_PI * hertz * t) + 0.3 * std::sin(4.0 * M_PI * hertz * t);
        AddPanned(s, start + i, amp * envelope * x, 0.0);
    }
}

void Kick(VZSynthSignal& s, double at, double amp)
{
    const long start = s.FrameAt(at);
    const long frames = s.FrameAt(0.35);
    double phase = 0.0;
    for (long i = 0; i < frames; ++i) {
        const double t = static_cast<double>(i) / s.GetRate();
        // The pitch drops from 120 Hz towards 45 Hz with a 30 ms time constant, which gives the
        // drum its thump.
        phase += 2.0 * M_PI * (45.0 + 75.0 * std::exp(-t / 0.03)) / s.GetRate();
        AddPanned(s, start + i, amp * std::exp(-t / 0.12) * std::sin(phase), 0.0);
    }
}

void Hat(VZSynthSignal& s, VZSynthNoise& n, double at, double amp)
{
    VZSynthFilter filter(VZSynthFilter::Kind::kHighPass, 7000.0, 0.7, s.GetRate());
    const long start = s.FrameAt(at);
    const long frames = s.FrameAt(0.08);
    for (long i = 0; i < frames; ++i) {
        const double t = static_cast<double>(i) / s.GetRate();
        AddPanned(s, start + i, amp * std::exp(-t / 0.018) * filter.Process(n.White()), 0.3);
    }
}

// Bar ranges include From and exclude To. The progression must not be empty, because Render takes
// the bar number modulo its size.
struct Arrangement {
    double bpm;
    int bars;
    std::vector<Chord> progression;  // one chord per two bars, repeated
    int arpeggioFrom, arpeggioTo;    // bars
    int rhythmFrom, rhythmTo;
    int melodyFrom, melodyTo;
    int fadeInBars, fadeOutBars;
};

std::unique_ptr<VZSynthSignal> Render(const Arrangement& a, uint32_t seed, double extraSeconds)
{
    const double beat = 60.0 / a.bpm;
    const double bar = 4.0 * beat;
    // The extra seconds give the last notes room to ring; samples beyond them are dropped by Add.
    auto s = std::make_unique<VZSynthSignal>(kMusicRate, 2, a.bars * bar + extraSeconds);
    VZSynthNoise n(seed);
    const int pattern[8] = {0, 1, 2, 3, 2, 1, 2, 3};
    const int pentatonic[5] = {0, 3, 5, 7, 10};

    for (int barIndex = 0; barIndex < a.bars; ++barIndex) {
        const double barStart = barIndex * bar;
        const Chord& chord = a.progression[(barIndex / 2) % a.progression.size()];
        double level = 1.0;
        // Steps the level bar by bar without reaching zero. With 2 fade-in bars the levels are
        // 1/3, 2/3, then 1; with 8 fade-out bars of 68, bar 60 has 8/9 and bar 67 has 1/9.
        if (barIndex < a.fadeInBars) level = (barIndex + 1.0) / (a.fadeInBars + 1.0);
        if (barIndex >= a.bars - a.fadeOutBars) level = (a.bars - barIndex) / (a.fadeOutBars + 1.0);

        // A pad lasts two bars, matching the chord change, so it starts on even bars only and
        // keeps that bar's level through the next.
        if (barIndex % 2 == 0) Pad(*s, barStart, 2.0 * bar, chord, 0.1 * level);
        if (barIndex >= a.arpeggioFrom && barIndex < a.arpeggioTo) {
            for (int step = 0; step < 8; ++step) {
                const int index = pattern[step];
                // Pattern values 0 to 2 pick a chord note an octave up; 3 picks the lowest chord
                // note two octaves up.
                const int note = index < 3 ? chord[index] + 12 : chord[0] + 24;
                Pluck(*s, n, barStart + step * beat / 2.0, note, 0.22 * level, step % 2 ? 0.4 : -0.4);
            }
        }
        if (barIndex >= a.rhythmFrom && barIndex < a.rhythmTo) {
            Bass(*s, barStart, 2.0 * beat, chord[0] - 12, 0.35 * level);
            Bass(*s, barStart + 2.0 * beat, 2.0 * beat, chord[0] - 12, 0.3 * level);
            Kick(*s, barStart, 0.5 * level);
            Kick(*s, barStart + 2.0 * beat, 0.4 * level);
            for (int step = 0; step < 4; ++step) Hat(*s, n, barStart + (step + 0.5) * beat, 0.12 * level);
        }
        if (barIndex >= a.melodyFrom && barIndex < a.melodyTo) {
            for (int step = 0; step < 4; ++step) {
                // Leaves out about three melody notes in ten. A skipped step uses one draw and no
                // pluck noise, so changing the odds reshapes the rest of the tune.
                if (n.Uniform() < 0.3) continue;
                const int note = chord[0] + 24 + pentatonic[static_cast<int>(n.Uniform() * 5)];
                Pluck(*s, n, barStart + step * beat, note, 0.25 * level, 0.1);
            }
        }
    }
    return s;
}

}  // namespace

std::unique_ptr<VZSynthSignal> SynthesiseMenuMusic()
{
    // A minor: Am, F, C, G.
    const Arrangement menu{92.0, 68, {{57, 60, 64}, {53, 57, 60}, {55, 60, 64}, {55, 59, 62}}, 8, 60, 24, 48, 32, 48,
                           2,    8};
    // 68 bars at 92 beats a minute last about 177.4 s, and the tail brings the signal to about
    // 178.9 s.
    auto s = Render(menu, 1u, 1.5);
    s->FadeEdges(0.01);
    s->Normalise(0.8);
    return s;
}

std::unique_ptr<VZSynthSignal> SynthesiseLoadingMusic()
{
    // D minor: Dm, Bb, F, C; no fades, so that the end joins the start.
    const Arrangement loading{100.0, 18, {{50, 53, 57}, {46, 50, 53}, {53, 57, 60}, {48, 52, 55}}, 0, 18, 2, 18, 8, 16,
                              0,     0};
    // 18 bars of 2.4 s make 43.2 s. The extra second must match the crossfade below, which cuts it
    // off again and leaves the join on a bar line. The last two bars return to the first chord, so
    // the harmony joins too.
    auto s = Render(loading, 2u, 1.0);
    s->MakeLoop(1.0);
    // Normalising comes after the join because the blend can raise the peak.
    s->Normalise(0.8);
    return s;
}

}  // namespace VZR::Synth
