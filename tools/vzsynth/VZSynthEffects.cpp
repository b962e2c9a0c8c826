/*
 * Turns a sound effect's row name into a finished mono signal made from tones, noise and filters
 * rather than from a recording. A table built on first use maps each name to a length, a level and
 * a function that layers sounds into an empty signal, and the helpers above it are the layers
 * those functions share. SynthesiseEffect looks up the name, seeds a noise source from it, runs
 * the function, then treats the ends and sets the level, in that order. The table does not change
 * once built; the signal and noise source are created afresh for each call.
 */
#include "tools/vzsynth/VZSynthEffects.h"

#include <cmath>
#include <functional>
#include <map>

#include "tools/vzsynth/VZSynthGestures.h"

namespace VZR::Synth {

namespace {

using Kind = VZSynthFilter::Kind;
using S = VZSynthSignal;
using N = VZSynthNoise;

// One row of the table. The length leaves out the crossfade, which SynthesiseEffect adds when it
// creates the signal, so a loop of 7 seconds with a crossfade of 1 is made in a signal 8 seconds
// long.
struct Recipe {
    double seconds;
    double peak;           // normalised to this; 0 keeps the level as made
    double loopCrossfade;  // seconds; 0 for a one-shot
    // Adds its layers to the signal it is given. Random draws come from the one noise source in
    // the order the layers run, so adding, removing or swapping a layer that draws also changes
    // the random values used by the layers after it.
    std::function<void(S&, N&)> make;
};

// FNV-1a hash of the name. The same name gives the same seed on every run, and renaming an effect
// changes its noise. The arithmetic relies on uint32_t wrapping round on overflow, and reading the
// bytes as unsigned char keeps values above 127 from being sign-extended before the exclusive or.
uint32_t Seed(const std::string& name)
{
    uint32_t hash = 2166136261u;
    for (unsigned char c : name) hash = (hash ^ c) * 16777619u;
    return hash;
}

// --- Ball impacts ----------------------------------------------------------------------------

void SoftThud(S& s, N& n, double at, double hertz, double amp)
{
    // The pitch passed in is where the tone ends, not where it begins: 140 Hz starts at 224 Hz and
    // drops.
    Tone(s, at, 0.25, hertz * 1.6, hertz, 0.05, amp);
    NoiseBurst(s, n, at, 0.12, Kind::kLowPass, 900.0, 0.7, 0.02, amp * 0.6);
}

void CupRattle(S& s, N& n, int bounces, double gap)
{
    double at = 0.01;
    double level = 1.0;
    for (int i = 0; i < bounces; ++i) {
        Ring(s, at, 0.2, {{1850.0, 1.0}, {3120.0, 0.6}, {4470.0, 0.35}}, 0.045, 0.5 * level);
        NoiseBurst(s, n, at, 0.01, Kind::kHighPass, 2500.0, 0.7, 0.002, 0.6 * level);
        at += gap;
        gap *= n.Range(0.55, 0.75);
        level *= 0.72;
    }
    // The loop has already moved the time on past the last bounce, so the closing thud waits one
    // more shortened gap and then 0.02 seconds.
    SoftThud(s, n, at + 0.02, 140.0, 0.5);
}

// The upper partials are not whole multiples of the base, which makes the ring sound like struck
// metal rather than a musical note. A base of 1180 Hz puts the highest at 6372 Hz.
void PinPing(S& s, N& n, double base)
{
    NoiseBurst(s, n, 0.0, 0.01, Kind::kHighPass, 3000.0, 0.7, 0.002, 0.7);
    Ring(s, 0.0, 0.9, {{base, 1.0}, {base * 2.41, 0.7}, {base * 3.93, 0.45}, {base * 5.4, 0.25}}, 0.35, 0.6);
}

void WoodKnock(S& s, N& n, double at, double hertz, double amp)
{
    NoiseBurst(s, n, at, 0.2, Kind::kBandPass, hertz, 9.0, 0.05, amp * 3.0);
    Ring(s, at, 0.2, {{hertz, 1.0}, {hertz * 2.7, 0.3}}, 0.04, amp * 0.5);
    NoiseBurst(s, n, at, 0.01, Kind::kHighPass, 2000.0, 0.7, 0.002, amp * 0.4);
}

// Separate grains over a quiet continuous sweep at a quarter of their amplitude, which fills the
// spaces between them. The sweep runs from 20 percent below the given pitch to 20 percent above,
// so 3200 Hz gives 2560 to 3840 Hz.
void Rustle(S& s, N& n, double at, double span, int grains, double hertz, double amp)
{
    Grains(s, n, at, span, grains, hertz, 2.0, 0.006, amp);
    Sweep(s, n, at, span, hertz * 0.8, hertz * 1.2, 1.0, amp * 0.25);
}

void Splash(S& s, N& n, double at, double amp)
{
    VZSynthFilter filter(Kind::kLowPass, 6000.0, 0.7, s.GetRate());
    const long start = s.FrameAt(at);
    // Used as a length, not a position: the number of frames in 0.45 seconds. By then the decay
    // has brought the noise down to about 1 percent, so stopping there is not heard as a cut.
    const long frames = s.FrameAt(0.45);
    for (long i = 0; i < frames; ++i) {
        const double t = static_cast<double>(i) / s.GetRate();
        // The cutoff slides from 6400 Hz at the start to about 2600 Hz after 0.15 seconds. It is
        // recomputed once in 32 frames, which saves work while the steps stay small.
        if (i % 32 == 0) filter.Set(6000.0 * std::exp(-t / 0.15) + 400.0, 0.7);
        // The rise over the first 4 milliseconds keeps the noise from starting with a click.
        s.AddAll(start + i, amp * std::min(1.0, t / 0.004) * std::exp(-t / 0.1) * filter.Process(n.White()));
    }
    for (int i = 0; i < 9; ++i) Bubble(s, at + 0.03 + n.Uniform() * 0.3, n.Range(500.0, 1400.0), amp * 0.35);
}

// --- Club strikes --------------------------------------------------------------------------------

void Strike(S& s, N& n, double brightness, Partials ring, double ringDecay, double amp)
{
    NoiseBurst(s, n, 0.0, 0.03, Kind::kHighPass, brightness, 0.8, 0.004, amp);
    Ring(s, 0.0, 0.5, ring, ringDecay, amp * 0.5);
    NoiseBurst(s, n, 0.0, 0.15, Kind::kLowPass, 700.0, 0.7, 0.025, amp * 0.4);
}

// --- Footsteps -------------------------------------------------------------------------------------

void Footstep(S& s, N& n, const std::string& surface)
{
    // The surface must match one of these strings exactly, and they must agree with the first
    // column of the surfaces table in Recipes. A name that matches none adds nothing and leaves
    // the signal silent.
    if (surface == "GRAVEL") {
        Grains(s, n, 0.0, 0.16, 40, 2600.0, 1.5, 0.004, 0.8);
        SoftThud(s, n, 0.0, 90.0, 0.3);
    } else if (surface == "ROUGH") {
        Sweep(s, n, 0.0, 0.22, 2500.0, 1500.0, 0.8, 0.6);
        SoftThud(s, n, 0.02, 80.0, 0.4);
    } else if (surface == "SAND") {
        NoiseBurst(s, n, 0.0, 0.25, Kind::kBandPass, 3500.0, 0.8, 0.06, 0.8);
        Grains(s, n, 0.0, 0.12, 20, 4000.0, 1.0, 0.003, 0.4);
    } else if (surface == "SGRASS") {
        SoftThud(s, n, 0.0, 85.0, 0.7);
        Rustle(s, n, 0.0, 0.12, 12, 3000.0, 0.3);
    } else if (surface == "TARMAC") {
        NoiseBurst(s, n, 0.0, 0.05, Kind::kBandPass, 2200.0, 3.0, 0.008, 1.2);
        // A second, weaker contact 0.09 seconds after the first makes the step sound like heel and
        // then toe. WOOD does the same with two knocks.
        NoiseBurst(s, n, 0.09, 0.05, Kind::kBandPass, 1800.0, 3.0, 0.01, 0.8);
        SoftThud(s, n, 0.0, 100.0, 0.3);
    } else if (surface == "WOOD") {
        WoodKnock(s, n, 0.0, 180.0, 0.7);
        WoodKnock(s, n, 0.08, 240.0, 0.4);
    } else if (surface == "WATER") {
        Splash(s, n, 0.0, 0.5);
    }
}

// --- Ambience ----------------------------------------------------------------------------------

void Brook(S& s, N& n)
{
    NoiseBed(s, n, Kind::kLowPass, 1200.0, 0.7, 0.5, 0.3, 0.4);
    NoiseBed(s, n, Kind::kBandPass, 3000.0, 1.0, 0.15, 0.7, 0.6);
    // The count follows the signal's full length, crossfade included, so density stays at 30 a
    // second if the recipe's length changes. The brook's 7 + 1 seconds give 240 bubbles.
    const int bubbles = static_cast<int>(s.GetSeconds() * 30.0);
    for (int i = 0; i < bubbles; ++i)
        Bubble(s, n.Uniform() * s.GetSeconds(), n.Range(350.0, 1300.0), n.Range(0.05, 0.2));
}

// Songs of three birds heard across the course, each phrase a little different: a fluty
// warbler ending in a twitter, a finch's quickening trill that falls to a flourish, and a tit's
// see-saw call. A faint echo off the trees follows every note.
void BirdPhrase(S& s, N& n, int species, double& at)
{
    // The time is passed by reference and left after the phrase's last note, so the caller only
    // has to add its pause. Species 0 and 1 have their own cases and any other number gets the
    // see-saw call.
    const double key = n.Range(0.92, 1.08);  // each phrase in its own key
    switch (species) {
    case 0: {
        const int notes = 3 + static_cast<int>(n.Uniform() * 4);
        for (int i = 0; i < notes; ++i) {
            const double length = n.Range(0.12, 0.3);
            // Both pitches share the key, and the highest low of 2200 is below the lowest high of
            // 2300, so low stays under high whatever is drawn.
            const double low = n.Range(1500.0, 2200.0) * key, high = n.Range(2300.0, 3200.0) * key;
            if (n.Uniform() < 0.5) BirdNote(s, at, length, low, high, low * n.Range(0.9, 1.1), 7.0, 0.015, 0.6);
            else BirdNote(s, at, length, high, high * 1.05, low, 6.0, 0.02, 0.55);
            at += length + n.Range(0.03, 0.1);
        }
        for (int i = 0; i < 5; ++i) {  // the twitter
            BirdNote(s, at, 0.035, 5200.0 * key, 6400.0 * key, 4800.0 * key, 0.0, 0.0, 0.25);
            at += 0.045;
        }
        break;
    }
    case 1: {
        const int notes = 8 + static_cast<int>(n.Uniform() * 6);
        double gap = 0.09;
        for (int i = 0; i < notes; ++i) {
            // Multiplying by 1800.0 before dividing keeps this out of integer division. With 8
            // notes the pitch steps down from 5200 to 3625 Hz before the key is applied.
            const double pitch = (5200.0 - 1800.0 * i / notes) * key;
            BirdNote(s, at, 0.05, pitch * 1.1, pitch * 1.15, pitch * 0.85, 0.0, 0.0, 0.45 + 0.3 * i / notes);
            at += gap;
            // The gap reaches its floor after seven notes. The floor stays above the 0.05 second
            // note length, so however quick the trill gets, its notes do not overlap.
            gap = std::max(0.055, gap * 0.93);
        }
        BirdNote(s, at + 0.02, 0.32, 2600.0 * key, 4300.0 * key, 2300.0 * key, 40.0, 0.05, 0.7);
        at += 0.36;
        break;
    }
    default: {
        const int pairs = 3 + static_cast<int>(n.Uniform() * 3);
        for (int i = 0; i < pairs; ++i) {
            BirdNote(s, at, 0.11, 5400.0 * key, 5500.0 * key, 5300.0 * key, 0.0, 0.0, 0.45);
            BirdNote(s, at + 0.14, 0.15, 3700.0 * key, 3750.0 * key, 3500.0 * key, 0.0, 0.0, 0.55);
            // The second note of a pair ends at 0.29 seconds, which leaves a rest of 0.07 before
            // the next pair.
            at += 0.36;
        }
        break;
    }
    }
}

void BirdSong(S& s, N& n, int species)
{
    // The song alone, then its echo: a quieter, duller copy a little later.
    VZSynthSignal dry(s.GetRate(), 1, s.GetSeconds());
    double at = n.Range(0.2, 0.6);
    // No phrase starts in the last 2.5 seconds, which leaves room for its notes: five see-saw
    // pairs take 1.8. A signal of 2.7 seconds or less would get no song at all, since the first
    // phrase starts at 0.2 or later.
    while (at < s.GetSeconds() - 2.5) {
        BirdPhrase(dry, n, species, at);
        at += n.Range(0.9, 2.4);
    }
    VZSynthFilter dull(Kind::kLowPass, 2500.0, 0.7, s.GetRate());
    const long delay = s.FrameAt(0.085);
    const long frames = static_cast<long>(s.GetFrames());
    for (long i = 0; i < frames; ++i) {
        // The echo reads the dry song and not the output, so it sounds once instead of feeding
        // back. The test on the delay also keeps a negative index from turning into a huge size_t.
        // The filter carries state from one sample to the next, so the frames must be visited in
        // order.
        const double echo = i >= delay ? dull.Process(dry.Get(static_cast<size_t>(i - delay), 0)) : 0.0;
        s.AddAll(i, dry.Get(static_cast<size_t>(i), 0) + 0.22 * echo);
    }
}

void Applause(S& s, N& n, double claps)
{
    const int count = static_cast<int>(claps * s.GetSeconds());
    for (int i = 0; i < count; ++i) {
        // Denser at the start, thinning out towards the end.
        const double x = 1.0 - std::sqrt(n.Uniform());
        // The square root puts three quarters of the claps in the first half. The last 0.1 seconds
        // are kept free so that a late clap has time to die away.
        const double when = x * (s.GetSeconds() - 0.1);
        Clap(s, n, when, n.Range(0.3, 1.0) * (1.0 - 0.6 * x));
    }
}

void Crowd(S& s, N& n, int voices, double f0, double f1, double formant1, double formant2)
{
    for (int i = 0; i < voices; ++i) {
        const double pitch = n.Range(0.8, 1.3);
        const double start = n.Range(0.0, 0.25);
        // Start and end margins together can take 0.65 seconds, so the signal must be longer than
        // that for each length to stay positive.
        const double length = s.GetSeconds() - start - n.Range(0.05, 0.4);
        Voice(s, n, start, length, f0 * pitch, f1 * pitch, formant1 * n.Range(0.9, 1.1), formant2 * n.Range(0.9, 1.1),
              0.3);
    }
}

void Rain(S& s, N& n, double drops, bool onWater)
{
    NoiseBed(s, n, Kind::kHighPass, 2500.0, 0.7, onWater ? 0.1 : 0.2, 0.2, 0.3);
    // The hush of rain falling all round, and the low rumble of a downpour on the ground.
    NoiseBed(s, n, Kind::kBandPass, 1200.0, 0.5, 0.12 + drops / 15000.0, 0.13, 0.25);
    // This bed and the one above grow with the drop rate, so heavy rain gains body as well as more
    // drops. Here 1500 drops a second give 0.25 and 350 give about 0.06.
    NoiseBed(s, n, Kind::kLowPass, 300.0, 0.7, drops / 6000.0, 0.07, 0.3);
    const int count = static_cast<int>(drops * s.GetSeconds());
    for (int i = 0; i < count; ++i) {
        const double when = n.Uniform() * s.GetSeconds();
        if (onWater) {
            Bubble(s, when, n.Range(900.0, 3200.0), n.Range(0.05, 0.25));
        } else {
            // Most drops patter far off; now and then one splashes close by, lower and louder.
            if (n.Uniform() < 0.06)
                NoiseBurst(s, n, when, 0.05, Kind::kBandPass, n.Range(900.0, 2200.0), 1.2, 0.008, n.Range(0.4, 0.9));
            else NoiseBurst(s, n, when, 0.02, Kind::kBandPass, n.Range(2500.0, 6000.0), 2.0, 0.0025, n.Range(0.1, 0.5));
        }
    }
}

void FlagFlap(S& s, N& n)
{
    NoiseBed(s, n, Kind::kLowPass, 500.0, 0.7, 0.2, 0.2, 0.5);
    double at = 0.0;
    // Flaps start 0.09 to 0.22 seconds apart and are given 0.12 seconds each, so close ones
    // overlap. The step is never zero, so the loop is sure to end.
    while (at < s.GetSeconds()) {
        NoiseBurst(s, n, at, 0.12, Kind::kBandPass, n.Range(300.0, 700.0), 1.2, 0.03, n.Range(0.4, 1.0));
        at += n.Range(0.09, 0.22);
    }
}

// --- The table ---------------------------------------------------------------------------------------

const std::map<std::string, Recipe>& Recipes()
{
    // Built once, on the first call, and thread-safe under the rules for static locals. The
    // references and iterators that SynthesiseEffect takes from it stay valid because nothing
    // alters the map afterwards.
    static const std::map<std::string, Recipe> recipes = [] {
        std::map<std::string, Recipe> r;
        // The crossfade comes last here so that one-shots can leave it out, although it sits
        // before the function in Recipe. Adding a name twice replaces the earlier row without
        // warning.
        const auto add = [&r](const std::string& name, double seconds, double peak, std::function<void(S&, N&)> make,
                              double loop = 0.0) {
            r[name] = Recipe{seconds, peak, loop, std::move(make)};
        };
        // The doubled backslash is a single one in the key. Lookups are exact, including case and
        // the space after the bracket.
        const std::string ball = "GOLFBALL\\[VZR] ";
        add(ball + "BUSHHIT.WAV", 0.5, 0.8, [](S& s, N& n) {
            Rustle(s, n, 0.0, 0.35, 60, 3200.0, 0.6);
            SoftThud(s, n, 0.0, 110.0, 0.4);
        });
        add(ball + "CUP1.WAV", 0.8, 0.8, [](S& s, N& n) { CupRattle(s, n, 4, 0.12); });
        add(ball + "CUP2.WAV", 0.8, 0.8, [](S& s, N& n) { CupRattle(s, n, 5, 0.09); });
        add(ball + "CUP3.WAV", 0.8, 0.8, [](S& s, N& n) { CupRattle(s, n, 3, 0.16); });
        add(ball + "FLAGHIT.WAV", 0.6, 0.8, [](S& s, N& n) {
            Ring(s, 0.0, 0.4, {{620.0, 1.0}, {1540.0, 0.5}}, 0.08, 0.6);
            Sweep(s, n, 0.02, 0.45, 600.0, 300.0, 1.5, 0.4);
        });
        add(ball + "GRAVELHIT.WAV", 0.45, 0.8, [](S& s, N& n) {
            SoftThud(s, n, 0.0, 120.0, 0.5);
            Grains(s, n, 0.0, 0.3, 45, 2800.0, 1.5, 0.004, 0.7);
        });
        add(ball + "MUDHIT.WAV", 0.35, 0.8, [](S& s, N& n) {
            Tone(s, 0.0, 0.3, 140.0, 60.0, 0.07, 0.9);
            NoiseBurst(s, n, 0.0, 0.2, Kind::kLowPass, 500.0, 1.0, 0.04, 0.6);
        });
        add(ball + "PINHIT.WAV", 0.9, 0.8, [](S& s, N& n) { PinPing(s, n, 1180.0); });
        add(ball + "PINHIT2.WAV", 0.9, 0.8, [](S& s, N& n) { PinPing(s, n, 980.0); });
        add(ball + "ROUGHHIT.WAV", 0.4, 0.7, [](S& s, N& n) {
            SoftThud(s, n, 0.0, 100.0, 0.8);
            Rustle(s, n, 0.0, 0.2, 25, 2800.0, 0.4);
        });
        add(ball + "SANDHIT.WAV", 0.45, 0.75, [](S& s, N& n) {
            SoftThud(s, n, 0.0, 90.0, 0.6);
            NoiseBurst(s, n, 0.0, 0.35, Kind::kBandPass, 3000.0, 0.7, 0.08, 0.8);
        });
        add(ball + "SHORTGRASSHIT.WAV", 0.3, 0.7, [](S& s, N& n) {
            SoftThud(s, n, 0.0, 130.0, 1.0);
            NoiseBurst(s, n, 0.0, 0.08, Kind::kBandPass, 2000.0, 1.0, 0.012, 0.3);
        });
        add(ball + "TARMACHIT.WAV", 0.4, 0.85, [](S& s, N& n) {
            NoiseBurst(s, n, 0.0, 0.06, Kind::kBandPass, 3000.0, 4.0, 0.01, 2.0);
            Ring(s, 0.0, 0.3, {{2200.0, 1.0}, {3700.0, 0.5}}, 0.04, 0.5);
        });
        add(ball + "LEAVES.WAV", 0.8, 0.7, [](S& s, N& n) { Rustle(s, n, 0.0, 0.7, 90, 3500.0, 0.6); });
        add(ball + "TRUNKHIT1.WAV", 0.35, 0.85, [](S& s, N& n) { WoodKnock(s, n, 0.0, 360.0, 1.0); });
        add(ball + "TRUNKHIT2.WAV", 0.35, 0.85, [](S& s, N& n) { WoodKnock(s, n, 0.0, 520.0, 1.0); });
        add(ball + "TRUNKHIT3.WAV", 0.35, 0.85, [](S& s, N& n) { WoodKnock(s, n, 0.0, 770.0, 1.0); });
        add(ball + "WATERHIT.WAV", 0.6, 0.85, [](S& s, N& n) { Splash(s, n, 0.0, 1.0); });
        for (int i = 1; i <= 6; ++i) {
            // The number is captured by value because the function runs long after this loop has
            // ended. Even numbers get a second knock: TREE2 knocks at 440 Hz, then at 500 Hz 0.16
            // seconds later. TREE6 has the longest rustle, ending at 0.83 seconds, inside the 0.9
            // allowed.
            add(ball + "TREE" + std::to_string(i) + ".WAV", 0.9, 0.8, [i](S& s, N& n) {
                WoodKnock(s, n, 0.0, 300.0 + 70.0 * i, 0.8);
                if (i % 2 == 0) WoodKnock(s, n, 0.12 + 0.02 * i, 420.0 + 40.0 * i, 0.5);
                Rustle(s, n, 0.03, 0.5 + 0.05 * i, 50 + 10 * i, 3000.0 + 150.0 * i, 0.5);
            });
        }

        const std::string club = "GOLFCLUB\\[VZR] ";
        add(club + "CLUBGROUNDHIT.WAV", 0.4, 0.8, [](S& s, N& n) {
            SoftThud(s, n, 0.0, 95.0, 1.0);
            NoiseBurst(s, n, 0.0, 0.3, Kind::kBandPass, 1500.0, 0.8, 0.06, 0.6);
        });
        add(club + "CLUBSANDHIT.WAV", 0.6, 0.8, [](S& s, N& n) {
            NoiseBurst(s, n, 0.0, 0.5, Kind::kBandPass, 3200.0, 0.6, 0.12, 1.0);
            SoftThud(s, n, 0.0, 80.0, 0.5);
        });
        const char* strengths[] = {"HARD", "MED", "SOFT"};
        for (int i = 0; i < 3; ++i) {
            // Gives 1.0, 0.7 and 0.4 for hard, medium and soft. Since the level is normalised
            // afterwards, the peaks of 0.9, 0.7 and 0.5 are what set the final loudness. For the
            // metal driver this value also shortens the ring, from 0.12 to 0.048.
            const double amp = 1.0 - 0.3 * i;
            add(club + strengths[i] + "DRIVERMETAL.WAV", 0.6, 0.9 - 0.2 * i, [amp](S& s, N& n) {
                Strike(s, n, 4000.0, {{4600.0, 1.0}, {6900.0, 0.6}, {2750.0, 0.4}}, 0.12 * amp, amp);
            });
            add(club + strengths[i] + "DRIVERWOOD.WAV", 0.5, 0.9 - 0.2 * i, [amp](S& s, N& n) {
                Strike(s, n, 2500.0, {{900.0, 1.0}, {1650.0, 0.5}}, 0.05, amp);
            });
            add(club + strengths[i] + "IRON.WAV", 0.45, 0.9 - 0.2 * i, [amp](S& s, N& n) {
                Strike(s, n, 3500.0, {{2500.0, 1.0}, {5200.0, 0.4}}, 0.05, amp);
            });
        }
        add(club + "HARDPUTT.WAV", 0.3, 0.7, [](S& s, N& n) { Strike(s, n, 2000.0, {{1250.0, 1.0}}, 0.03, 1.0); });
        add(club + "SOFTPUTT.WAV", 0.3, 0.45, [](S& s, N& n) { Strike(s, n, 1800.0, {{1150.0, 1.0}}, 0.025, 0.7); });
        add(club + "SHAFTTHROUGHAIR.WAV", 0.45, 0.6,
            [](S& s, N& n) { Sweep(s, n, 0.0, 0.4, 500.0, 2500.0, 2.0, 1.0); });
        add(club + "TEEHIT.WAV", 0.35, 0.8, [](S& s, N& n) {
            Strike(s, n, 3000.0, {{1900.0, 1.0}, {4100.0, 0.4}}, 0.04, 1.0);
            WoodKnock(s, n, 0.004, 1400.0, 0.3);
        });
        add(club + "SOFTTEEHIT.WAV", 0.35, 0.55, [](S& s, N& n) {
            Strike(s, n, 2600.0, {{1700.0, 1.0}}, 0.03, 0.8);
            WoodKnock(s, n, 0.004, 1300.0, 0.25);
        });
        add("GOLFCLUB\\CHIP.WAV", 0.4, 0.75, [](S& s, N& n) {
            Strike(s, n, 3000.0, {{2300.0, 1.0}, {4800.0, 0.3}}, 0.035, 0.9);
            NoiseBurst(s, n, 0.0, 0.2, Kind::kBandPass, 2500.0, 0.8, 0.04, 0.3);
        });

        // The first column selects the branch in Footstep and the second forms the file name, so a
        // new surface needs both a row here and a branch there.
        const char* surfaces[][2] = {{"GRAVEL", "FOOTSTEPGRAVEL"}, {"ROUGH", "FOOTSTEPROUGH"},
                                     {"SAND", "FOOTSTEPSAND"},     {"SGRASS", "FOOTSTEPSGRASS"},
                                     {"TARMAC", "FOOTSTEPTARMAC"}, {"WOOD", "FOOTSTEPWOOD"},
                                     {"WATER", "FOOTSTEPWATER"}};
        for (const auto& surface : surfaces) {
            // Left and right share one recipe and differ only because their names give different
            // noise seeds.
            for (const char* side : {"L", "R"}) {
                const std::string kind = surface[0];
                add(std::string("FOOTSTEPS\\[VZR] ") + surface[1] + side + ".WAV", 0.35, 0.6,
                    [kind](S& s, N& n) { Footstep(s, n, kind); });
            }
        }

        const std::string misc = "MISC\\[VZR] ";
        add(
            misc + "BBROOKLOOP.WAV", 7.0, 0.5, [](S& s, N& n) { Brook(s, n); }, 1.0);
        // File numbers start at 1 and species at 0, so BIRDLOOP3 is species 2, which takes the
        // default case in BirdPhrase.
        for (int i = 0; i < 3; ++i) {
            add(
                misc + "BIRDLOOP" + std::to_string(i + 1) + ".WAV", 9.0, 0.45, [i](S& s, N& n) { BirdSong(s, n, i); },
                1.0);
        }
        // The figure is claps a second, so the three sizes come to 2000, 770 and 175 claps over
        // their lengths.
        add(misc + "CROWDAPPHEAVY.WAV", 4.0, 0.8, [](S& s, N& n) { Applause(s, n, 500.0); });
        add(misc + "CROWDAPPMED.WAV", 3.5, 0.65, [](S& s, N& n) { Applause(s, n, 220.0); });
        add(misc + "CROWDAPPLIGHT.WAV", 2.5, 0.5, [](S& s, N& n) { Applause(s, n, 70.0); });
        add(misc + "CROWDCHEER.WAV", 3.0, 0.8, [](S& s, N& n) {
            Crowd(s, n, 24, 180.0, 260.0, 750.0, 1250.0);
            Applause(s, n, 250.0);
        });
        add(misc + "CROWDGROAN.WAV", 2.2, 0.7, [](S& s, N& n) { Crowd(s, n, 24, 200.0, 120.0, 500.0, 850.0); });

        add("UI\\[VZR] BUTTONINACTIVE.WAV", 0.15, 0.5, [](S& s, N&) { Tone(s, 0.0, 0.12, 190.0, 170.0, 0.04, 1.0); });
        add("UI\\[VZR] BUTTONPRESS.WAV", 0.1, 0.6, [](S& s, N& n) {
            NoiseBurst(s, n, 0.0, 0.03, Kind::kBandPass, 2400.0, 3.0, 0.004, 1.5);
            Tone(s, 0.0, 0.06, 1500.0, 1400.0, 0.015, 0.5);
        });
        add("UI\\WHOOSH.WAV", 0.5, 0.55, [](S& s, N& n) { Sweep(s, n, 0.0, 0.45, 300.0, 3000.0, 1.5, 1.0); });
        add("UI\\MouseOver.wav", 0.05, 0.35, [](S& s, N&) { Tone(s, 0.0, 0.04, 2600.0, 2500.0, 0.008, 1.0); });

        const std::string weather = "WEATHER\\[VZR] ";
        add(
            weather + "RAINONGROUNDHARDLOOP.WAV", 6.0, 0.55, [](S& s, N& n) { Rain(s, n, 1500.0, false); }, 1.0);
        add(
            weather + "RAINONGROUNDSOFTLOOP.WAV", 6.0, 0.35, [](S& s, N& n) { Rain(s, n, 350.0, false); }, 1.0);
        add(
            weather + "RAINONWATERHARDLOOP.WAV", 6.0, 0.55, [](S& s, N& n) { Rain(s, n, 900.0, true); }, 1.0);
        add(
            weather + "RAINONWATERSOFTLOOP.WAV", 6.0, 0.35, [](S& s, N& n) { Rain(s, n, 250.0, true); }, 1.0);
        add(
            weather + "WINDBLOWINGFLAGLOOP.WAV", 5.0, 0.5, [](S& s, N& n) { FlagFlap(s, n); }, 1.0);
        add(
            weather + "WINDBLOWINGLEAVESLOOP.WAV", 7.0, 0.45,
            [](S& s, N& n) {
                NoiseBed(s, n, Kind::kBandPass, 3500.0, 0.8, 0.3, 0.25, 0.8);
                // The grains cover the whole signal, crossfade included, so the part blended into
                // the loop is as dense as the rest: 480 grains over 8 seconds.
                Grains(s, n, 0.0, s.GetSeconds(), static_cast<int>(s.GetSeconds() * 60.0), 4000.0, 2.0, 0.004, 0.3);
            },
            1.0);
        add(
            weather + "WINDTHROUGHAIRLOOP.WAV", 7.0, 0.45,
            [](S& s, N& n) {
                NoiseBed(s, n, Kind::kLowPass, 350.0, 0.7, 0.6, 0.15, 0.7);
                NoiseBed(s, n, Kind::kBandPass, 900.0, 6.0, 0.25, 0.2, 0.9);
            },
            1.0);
        return r;
    }();
    return recipes;
}

}  // namespace

// Returns null for a name that is not in the table, so callers must check. The sound is made again
// on each call and the caller owns the result.
std::unique_ptr<VZSynthSignal> SynthesiseEffect(const std::string& rowName)
{
    const auto found = Recipes().find(rowName);
    if (found == Recipes().end()) return nullptr;
    const Recipe& recipe = found->second;
    auto signal = std::make_unique<VZSynthSignal>(kEffectRate, 1, recipe.seconds + recipe.loopCrossfade);
    VZSynthNoise noise(Seed(rowName));
    recipe.make(*signal, noise);
    // A loop has to join end to start without a dip, so only one-shots get their edges faded, over
    // 2 milliseconds, to avoid clicks.
    if (recipe.loopCrossfade > 0.0) {
        signal->MakeLoop(recipe.loopCrossfade);
    } else {
        signal->FadeEdges(0.002);
    }
    // Done last because layering, crossfading and fading all change the level, so a peak set any
    // earlier would not hold.
    if (recipe.peak > 0.0) signal->Normalise(recipe.peak);
    return signal;
}

}  // namespace VZR::Synth
