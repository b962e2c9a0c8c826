// Test support: hearing what the sound output mixed. OpenAL Soft's wave-file writer takes the
// place of the sound card (chosen through ALSOFT_CONF before the process's first OpenAL call),
// and the file it leaves when the output closes is read back and searched for a sound's onset
// near where the output's record of starts (DirectSoundTakeStarts) says it began.
//
// OpenAL Soft reads its configuration once per process: a test that hears the mix runs in a
// process whose first sound output is the one it chose (CTest gives each test its own).
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/sound/IDirectSoundBuffer8.h"
#include "platform/sound/VZRiffWave.h"

namespace VZR::SoundCapture {

// Small mixing periods keep a start within a few milliseconds of the mix position it records.
constexpr int kMixRate = 22050;
constexpr int kPeriodFrames = 256;

// Writes the configuration that makes OpenAL mix into folder/mixed.wav (stereo, 16 bits,
// kMixRate) and points ALSOFT_CONF at it. The wave file's path, or empty on failure.
inline std::string ChooseWaveOutput(const std::string& folder)
{
    const std::string wave = folder + "/mixed.wav";
    const std::string config =
        "[general]\ndrivers=wave\nchannels=stereo\nsample-type=int16\nfrequency=" + std::to_string(kMixRate) +
        "\nperiod_size=" + std::to_string(kPeriodFrames) +
        "\nperiods=2\nresampler=linear\nhrtf=false\n[wave]\nfile=" + wave + "\n";
    std::ofstream out(folder + "/alsoft.conf", std::ios::binary);
    out << config;
    if (!out) return {};
    out.close();
    ::setenv("ALSOFT_CONF", (folder + "/alsoft.conf").c_str(), 1);
    return wave;
}

// The mix, one array per channel, as floats -1..1.
struct Mix {
    int rate = 0;
    std::vector<float> left, right;
};

// The wave file the writer completed when the output closed; false when it is missing, not
// finished (no data size) or not 16-bit stereo.
inline bool ReadMix(const std::string& path, Mix& mix)
{
    std::ifstream in(path, std::ios::binary);
    std::vector<BYTE> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    Platform::RiffWaveInfo info;
    if (bytes.empty() || Platform::ParseRiffWave(bytes.data(), bytes.size(), info) != Platform::RiffWaveResult::kOk ||
        info.format.nChannels != 2 || info.format.wBitsPerSample != 16 || info.dataSize == 0)
        return false;
    const size_t frames = info.dataSize / 4;
    mix.rate = static_cast<int>(info.format.nSamplesPerSec);
    mix.left.resize(frames);
    mix.right.resize(frames);
    for (size_t i = 0; i < frames; ++i) {
        int16_t pair[2];
        std::memcpy(pair, bytes.data() + info.dataOffset + i * 4, sizeof pair);
        mix.left[i] = pair[0] / 32768.0f;
        mix.right[i] = pair[1] / 32768.0f;
    }
    return true;
}

// The mix frame where the output's clock stood at the given time.
inline long long MixFrameAt(const Mix& mix, long long nanoseconds)
{
    return nanoseconds * mix.rate / 1000000000LL;
}

// The first `seconds` of a buffer's wave data (the first channel), resampled to the mix's
// rate; empty when the buffer cannot be read.
inline std::vector<float> OpeningOf(IDirectSoundBuffer8* buffer, int rate, float seconds)
{
    WAVEFORMATEX format{};
    if (buffer == nullptr || buffer->GetFormat(&format, sizeof format, nullptr) != DS_OK || format.nSamplesPerSec == 0)
        return {};
    void* data = nullptr;
    DWORD bytes = 0;
    if (buffer->Lock(0, 0, &data, &bytes, nullptr, nullptr, DSBLOCK_ENTIREBUFFER) != DS_OK) return {};
    std::vector<float> source;
    const size_t frames = bytes / format.nBlockAlign;
    for (size_t i = 0; i < frames; ++i) {
        const BYTE* at = static_cast<const BYTE*>(data) + i * format.nBlockAlign;
        if (format.wBitsPerSample == 16) {
            int16_t value;
            std::memcpy(&value, at, sizeof value);
            source.push_back(value / 32768.0f);
        } else {
            source.push_back((static_cast<int>(*at) - 128) / 128.0f);
        }
    }
    buffer->Unlock(data, bytes, nullptr, 0);
    std::vector<float> out;
    const double step = static_cast<double>(format.nSamplesPerSec) / rate;
    for (size_t i = 0; i < static_cast<size_t>(seconds * rate); ++i) {
        const double at = i * step;
        const size_t k = static_cast<size_t>(at);
        if (k + 1 >= source.size()) break;
        const double f = at - k;
        out.push_back(static_cast<float>(source[k] * (1.0 - f) + source[k + 1] * f));
    }
    return out;
}

// Where a sound's opening was found in the mix, and how plainly.
struct Onset {
    long long frame = -1;  // where the sound's opening matches the mix best
    double match = 0.0;    // the normalised correlation there, the better channel's (1: alone)
    long long length = 0;  // the opening's length in frames
};

// The prediction-error filter (a[0] = 1) that flattens the spectrum of x[from, to). Identity
// where x is silent.
inline std::vector<double> Whitener(const std::vector<float>& x, long long from, long long to, int order)
{
    std::vector<double> r(order + 1, 0.0);
    from = std::max(0LL, from);
    to = std::min(to, static_cast<long long>(x.size()));
    for (int lag = 0; lag <= order; ++lag)
        for (long long n = from + lag; n < to; ++n)
            r[lag] += static_cast<double>(x[static_cast<size_t>(n)]) * x[static_cast<size_t>(n - lag)];
    std::vector<double> a(order + 1, 0.0);
    a[0] = 1.0;
    if (r[0] <= 1e-9) return a;
    r[0] *= 1.0 + 1e-3;  // a faint white floor keeps pure tones from making the filter unstable
    double error = r[0];
    for (int i = 1; i <= order && error > 0.0; ++i) {
        double acc = r[i];
        for (int j = 1; j < i; ++j) acc += a[j] * r[i - j];
        const double k = -acc / error;
        const std::vector<double> previous = a;
        for (int j = 1; j < i; ++j) a[j] = previous[j] + k * previous[i - j];
        a[i] = k;
        error *= 1.0 - k * k;
    }
    return a;
}

// x[from, to) through the filter (samples outside x count as silence).
inline std::vector<double> Filtered(const std::vector<float>& x, long long from, long long to,
                                    const std::vector<double>& a)
{
    std::vector<double> out;
    for (long long n = from; n < to; ++n) {
        double v = 0.0;
        for (long long j = 0; j < static_cast<long long>(a.size()); ++j)
            if (n - j >= 0 && n - j < static_cast<long long>(x.size()))
                v += a[static_cast<size_t>(j)] * x[static_cast<size_t>(n - j)];
        out.push_back(v);
    }
    return out;
}

// Searches the mix for the sound's opening starting from `from` to `to` (mix frames). Other
// sounds playing at once (birdsong, a stream) swamp the plain correlation of a soft sound: a
// putt 25 dB under the course's birds correlates below 0.1. So mix and opening are both seen
// through the filter that flattens the mix's spectrum around the search (a tenth of a second
// either side), as an ear picks a click out of birdsong: the birds' steady tones are notched
// away, and what is left of them no longer looks like the sound.
inline Onset FindOnset(const Mix& mix, const std::vector<float>& opening, long long from, long long to)
{
    Onset best;
    best.length = static_cast<long long>(opening.size());
    const long long frames = static_cast<long long>(mix.left.size());
    from = std::max(0LL, from);
    to = std::min(to, frames - best.length);
    if (best.length == 0 || to < from) return best;
    const long long around = mix.rate / 10;
    for (const std::vector<float>* channel : {&mix.left, &mix.right}) {
        const std::vector<double> a = Whitener(*channel, from - around, to + best.length + around, 32);
        const std::vector<double> sound = Filtered(opening, 0, best.length, a);
        const std::vector<double> heard = Filtered(*channel, from, to + best.length, a);
        double energy = 0.0;
        for (double v : sound) energy += v * v;
        if (energy <= 0.0) continue;
        for (long long start = from; start <= to; ++start) {
            double dot = 0.0, power = 0.0;
            for (long long i = 0; i < best.length; ++i) {
                const double m = heard[static_cast<size_t>(start - from + i)];
                dot += m * sound[static_cast<size_t>(i)];
                power += m * m;
            }
            const double match = power > 0.0 ? dot / std::sqrt(power * energy) : 0.0;
            if (match > best.match) best.frame = start, best.match = match;
        }
    }
    return best;
}

// A sound heard in the search: found, and matching far above chance. Through the filter, what
// else plays is left close to white noise, whose correlation with an opening of n frames spreads
// as 1/sqrt(n) and tops about 4/sqrt(n) over a search of a few thousand frames; 6/sqrt(n) (0.2
// for 40 ms) is out of its reach, and a putt 50 dB under birdsong falls short of it.
inline bool Heard(const Onset& onset)
{
    return onset.frame >= 0 && onset.length > 0 && onset.match >= 6.0 / std::sqrt(static_cast<double>(onset.length));
}

}  // namespace VZR::SoundCapture
