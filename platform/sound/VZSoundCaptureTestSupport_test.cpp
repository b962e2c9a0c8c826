// The mix matcher hears a short sound through birdsong, as a person would, and does not hear one
// that is missing or lost far under it.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "platform/sound/VZSoundCaptureTestSupport.h"

namespace {

using namespace VZR;

constexpr int kRate = SoundCapture::kMixRate;

// A putter's click: a broadband burst and the head's ring at 1150 Hz, dying away within a few
// dozen milliseconds.
std::vector<float> Click()
{
    std::mt19937 random(7);
    std::normal_distribution<float> noise(0.0f, 1.0f);
    std::vector<float> click(kRate / 10);
    for (size_t i = 0; i < click.size(); ++i) {
        const float t = static_cast<float>(i) / kRate;
        click[i] = 0.5f * noise(random) * std::exp(-t / 0.008f) + 0.3f * std::sin(7226.0f * t) * std::exp(-t / 0.025f);
    }
    return click;
}

// Two seconds of birds: warbling tones between 2 and 6 kHz whose loudness swells and fades,
// over a faint hiss; peaks near 0.3.
std::vector<float> Birdsong()
{
    std::mt19937 random(11);
    std::normal_distribution<float> hiss(0.0f, 0.004f);
    std::vector<float> birds(2 * kRate);
    const double pi = std::acos(-1.0);
    const struct {
        double hz, warble, rate, swell;
    } voices[] = {{2400, 300, 9, 1.3}, {3900, 500, 14, 2.1}, {5600, 250, 6, 0.7}};
    std::vector<double> phase(std::size(voices), 0.0);
    for (size_t i = 0; i < birds.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        double v = 0.0;
        for (size_t k = 0; k < std::size(voices); ++k) {
            phase[k] += 2 * pi * (voices[k].hz + voices[k].warble * std::sin(2 * pi * voices[k].rate * t)) / kRate;
            v += 0.1 * (0.6 + 0.4 * std::sin(2 * pi * voices[k].swell * t + k)) * std::sin(phase[k]);
        }
        birds[i] = static_cast<float>(v) + hiss(random);
    }
    return birds;
}

TEST(SoundCapture, HearsAShortSoundThroughBirdsongButNotOneMissingOutsideTheSearchOrLostUnderIt)
{
    const std::vector<float> click = Click();
    const std::vector<float> birds = Birdsong();                                  // about 0.1 RMS
    const std::vector<float> opening(click.begin(), click.begin() + kRate / 25);  // its first 40 ms, 0.2 RMS
    const long long at = kRate * 5 / 4;  // where the output says the click started
    const long long reach = kRate / 60;  // a frame either side
    const struct {
        const char* name;
        float birds, click;
        long long late;  // frames after `at` the click really starts
        bool heard;
    } cases[] = {
        {"alone", 0.0f, 0.3f, 0, true},
        {"through birdsong", 1.0f, 0.3f, 0, true},
        // 24 dB under the birds: the plain correlation is about 0.06.
        {"soft through birdsong", 1.0f, 0.03f, 0, true},
        {"missing", 1.0f, 0.0f, 0, false},
        {"started after the search", 1.0f, 0.3f, 2 * reach, false},
        {"lost 54 dB under birdsong", 1.0f, 0.001f, 0, false},
    };
    for (const auto& c : cases) {
        SoundCapture::Mix mix;
        mix.rate = kRate;
        mix.left.resize(birds.size());
        for (size_t i = 0; i < birds.size(); ++i) {
            const long long k = static_cast<long long>(i) - at - c.late;
            mix.left[i] =
                c.birds * birds[i] + (k >= 0 && k < static_cast<long long>(click.size()) ? c.click * click[k] : 0.0f);
        }
        mix.right = mix.left;
        const SoundCapture::Onset onset = SoundCapture::FindOnset(mix, opening, at - reach, at + reach);
        EXPECT_EQ(SoundCapture::Heard(onset), c.heard) << c.name << ": match " << onset.match << " at " << onset.frame;
        if (c.heard) {
            EXPECT_LE(std::llabs(onset.frame - at), 2) << c.name;
        }
    }
}

}  // namespace
