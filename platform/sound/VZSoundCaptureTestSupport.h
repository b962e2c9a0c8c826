// Test support: hearing what the sound output mixed. OpenAL Soft's wave-file writer takes the
// place of the sound card (chosen through ALSOFT_CONF before the process's first OpenAL call),
// and the file it leaves when the output closes is read back and searched for a sound's onset
// near where the output's record of starts (DirectSoundTakeStarts) says it began.
//
// OpenAL Soft reads its configuration once per process: a test that hears the mix runs in a
// process whose first sound output is the one it chose (CTest gives each test its own).
#pragma once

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
    const std::string config = "[general]\ndrivers=wave\nchannels=stereo\nsample-type=int16\nfrequency=" +
                               std::to_string(kMixRate) + "\nperiod_size=" + std::to_string(kPeriodFrames) +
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

struct Onset {
    long long frame = -1;  // where the sound's opening matches the mix best
    double match = 0.0;    // the normalised correlation there, the better channel's (1: alone)
};

// Searches the mix for the sound's opening starting from `from` to `to` (mix frames).
inline Onset FindOnset(const Mix& mix, const std::vector<float>& opening, long long from, long long to)
{
    Onset best;
    double energy = 0.0;
    for (float v : opening) energy += static_cast<double>(v) * v;
    if (energy <= 0.0) return best;
    const long long frames = static_cast<long long>(mix.left.size());
    const long long length = static_cast<long long>(opening.size());
    for (long long start = std::max(0LL, from); start <= to && start + length <= frames; ++start) {
        for (const std::vector<float>* channel : {&mix.left, &mix.right}) {
            double dot = 0.0, power = 0.0;
            for (long long i = 0; i < length; ++i) {
                const double m = (*channel)[static_cast<size_t>(start + i)];
                dot += m * opening[static_cast<size_t>(i)];
                power += m * m;
            }
            const double match = power > 0.0 ? dot / std::sqrt(power * energy) : 0.0;
            if (match > best.match) best = Onset{start, match};
        }
    }
    return best;
}

}  // namespace VZR::SoundCapture
