// The output's record of starts, heard: each start it records lands in OpenAL's mix (its wave
// file) where the record says, and a Play on a buffer already playing records nothing.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <cstdio>
#include <cstdlib>
#include <thread>
#include <vector>

#include "platform/VZTestFolders.h"
#include "platform/sound/IDirectSound8.h"
#include "platform/sound/VZSoundCaptureTestSupport.h"

namespace {

using namespace VZR;

// Runs in a process of its own (OpenAL's configuration is read once); false with the reason
// on standard error.
bool StartsLandWhereRecorded()
{
    TestSupport::ScopedTempFolder folder("vz-sound-starts");
    const std::string wave = folder.IsMade() ? SoundCapture::ChooseWaveOutput(folder.Path()) : "";
    if (wave.empty()) return std::fprintf(stderr, "no configuration written\n"), false;

    std::vector<DirectSoundStart> starts;
    std::vector<float> opening;
    {
        IDirectSound8* device = nullptr;
        if (DirectSoundCreate8(nullptr, &device, nullptr) != DS_OK) return std::fprintf(stderr, "no device\n"), false;
        // 0.1 s of a 441 Hz square wave with a 30 Hz beat, so that no other period fits as well.
        WAVEFORMATEX format{WAVE_FORMAT_PCM, 1, 22050, 44100, 2, 16, 0};
        std::vector<int16_t> samples(2205);
        for (size_t i = 0; i < samples.size(); ++i)
            samples[i] = static_cast<int16_t>(((i / 25) % 2 ? 9000 : -9000) * (1.0 + 0.5 * std::sin(i * 0.0085)));
        DSBUFFERDESC desc{};
        desc.dwSize = sizeof(DSBUFFERDESC);
        desc.dwFlags = DSBCAPS_CTRLVOLUME;
        desc.dwBufferBytes = static_cast<DWORD>(samples.size() * 2);
        desc.lpwfxFormat = &format;
        IDirectSoundBuffer8* buffer = nullptr;
        if (device->CreateSoundBuffer(&desc, &buffer, nullptr) != DS_OK)
            return std::fprintf(stderr, "no buffer\n"), false;
        void* data = nullptr;
        DWORD bytes = 0;
        buffer->Lock(0, 0, &data, &bytes, nullptr, nullptr, DSBLOCK_ENTIREBUFFER);
        std::memcpy(data, samples.data(), bytes);
        buffer->Unlock(data, bytes, nullptr, 0);
        opening = SoundCapture::OpeningOf(buffer, SoundCapture::kMixRate, 0.05f);

        DirectSoundTakeStarts();
        for (int play = 0; play < 3; ++play) {
            // The last play has ended in the mix first: on a busy machine the mixer may lag far
            // behind the wall clock, and a Play while the sound still plays starts nothing. The
            // bound only guards against a hang.
            DWORD status = DSBSTATUS_PLAYING;
            for (const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
                 (status & DSBSTATUS_PLAYING) != 0 && std::chrono::steady_clock::now() < until;) {
                buffer->GetStatus(&status);
                if (status & DSBSTATUS_PLAYING) std::this_thread::sleep_for(std::chrono::milliseconds(5));
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(150 + 70 * play));
            buffer->Play(0, 0, 0);
            buffer->Play(0, 0, 0);  // already playing: no second start
            for (const DirectSoundStart& start : DirectSoundTakeStarts()) starts.push_back(start);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        buffer->Release();
        device->Release();  // the last object: the output closes and the file is complete
    }
    SoundCapture::Mix mix;
    if (!SoundCapture::ReadMix(wave, mix)) return std::fprintf(stderr, "no finished wave file\n"), false;
    if (starts.size() != 3) return std::fprintf(stderr, "%zu starts recorded, not 3\n", starts.size()), false;
    long long previous = -1;
    for (const DirectSoundStart& start : starts) {
        const long long recorded = SoundCapture::MixFrameAt(mix, start.mixNanoseconds);
        // Searched 30 ms either side (the plays lie 150 ms and more apart): the sound must be
        // found at the record, or up to one mixing period after it (OpenAL Soft's mixer adds a
        // fixed delay of a few dozen samples).
        const long long reach = mix.rate * 3 / 100;
        const SoundCapture::Onset found = SoundCapture::FindOnset(mix, opening, recorded - reach, recorded + reach);
        std::fprintf(stderr, "recorded %lld found %lld match %.3f\n", recorded, found.frame, found.match);
        if (found.match < 0.95 || found.frame < recorded || found.frame > recorded + SoundCapture::kPeriodFrames + 64)
            return false;
        // The first start may land at the mix's very beginning when the mixer lagged.
        if (previous >= 0 && found.frame <= previous + mix.rate / 10)
            return std::fprintf(stderr, "starts out of order\n"), false;
        previous = found.frame;
    }
    return true;
}

}  // namespace

TEST(SoundStartRecord, EachStartLandsInTheMixWhereTheOutputRecordedIt)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::_Exit(StartsLandWhereRecorded() ? 0 : 1), ::testing::ExitedWithCode(0), "");
}
