/*
 * Checks the synthesised effects and music against what the game needs from them. The main test
 * takes each row of the effect table through synthesis, WAV parsing and the sound manager, so a
 * row without a recipe or with an unreadable image fails under its own name. The others check that
 * repeated synthesis gives equal bytes and that the music has the expected lengths.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>

#include "foundation/VZ_SoundEffectTable.h"
#include "foundation/VZ_SoundManager.h"
#include "platform/VZPlatformText.h"
#include "platform/sound/VZRiffWave.h"
#include "tools/vzsynth/VZSynthEffects.h"
#include "tools/vzsynth/VZSynthMusic.h"

using namespace VZR;

namespace {

// Reads channel 0 only. The count must be above zero and the range must lie inside the signal,
// since Get does no bounds check.
double Rms(const Synth::VZSynthSignal& s, size_t from, size_t count)
{
    double sum = 0.0;
    for (size_t i = from; i < from + count; ++i) sum += static_cast<double>(s.Get(i, 0)) * s.Get(i, 0);
    return std::sqrt(sum / static_cast<double>(count));
}

}  // namespace

// Every row of the effect table is made, is a WAV file the game's loader takes, and sounds.
TEST(VZSynth, EveryEffectRowLoadsThroughTheSoundManager)
{
    // Set before the manager is created; the final 0 keeps a value already present in the
    // environment.
    setenv("VZ_HEADLESS", "1", 0);
    VZ_SoundManager manager;
    manager.Initialise(nullptr, u"");
    ASSERT_TRUE(manager.IsReady());
    for (int row = 0; row < VZ_SoundEffectTable::kRowCount; ++row) {
        const std::string name = Platform::ToUtf8(VZ_SoundEffectTable::GetRowName(row));
        const std::unique_ptr<Synth::VZSynthSignal> sound = Synth::SynthesiseEffect(name);
        // An assertion rather than an expectation, because the next lines use the pointer.
        ASSERT_NE(sound, nullptr) << name;
        const std::vector<uint8_t> image = sound->ToWave16();
        Platform::RiffWaveInfo info;
        ASSERT_EQ(Platform::ParseRiffWave(image.data(), image.size(), info), Platform::RiffWaveResult::kOk) << name;
        EXPECT_EQ(info.format.nChannels, 1) << name;
        EXPECT_EQ(info.format.nSamplesPerSec, 22050u) << name;
        EXPECT_EQ(info.format.wBitsPerSample, 16) << name;

        float peak = 0.0f;
        for (size_t i = 0; i < sound->GetFrames(); ++i) peak = std::max(peak, std::fabs(sound->Get(i, 0)));
        // The bounds catch a recipe that is nearly silent and one left without headroom below full
        // scale.
        EXPECT_GT(peak, 0.2f) << name;
        EXPECT_LE(peak, 0.95f) << name;
        if (name.find("LOOP.WAV") != std::string::npos) {
            // A loop carries on across its join: no fade to silence at either end.
            const size_t window = 22050 / 10;
            const double head = Rms(*sound, 0, window);
            const double tail = Rms(*sound, sound->GetFrames() - window, window);
            // Together the two checks keep the first and last tenth of a second within a factor of
            // five of each other. Silence at both ends fails too, as the comparison is strict.
            EXPECT_GT(head, 0.2 * tail) << name;
            EXPECT_GT(tail, 0.2 * head) << name;
        }

        VZ_SoundWrapper* loaded =
            manager.CreateFromWaveMemory(VZ_SoundEffectTable::GetRowName(row), image.data(),
                                         static_cast<DWORD>(image.size()), VZ_SoundEffectTable::GetRowFlags(row));
        ASSERT_NE(loaded, nullptr) << name;
        // The loader's length must agree with the signal's to within 1 ms, about 22 frames, which
        // shows that the header sizes and rate were read as meant.
        EXPECT_NEAR(loaded->GetLength(), sound->GetSeconds(), 0.001) << name;
    }
    EXPECT_EQ(Synth::SynthesiseEffect("GOLFBALL\\[VZR] NOSUCH.WAV"), nullptr);
}

TEST(VZSynth, SoundsAreTheSameEveryRun)
{
    const std::string name = "GOLFBALL\\[VZR] CUP2.WAV";
    // Both calls run in one process, so state carried over from the first synthesis would show up
    // as different bytes.
    EXPECT_EQ(Synth::SynthesiseEffect(name)->ToWave16(), Synth::SynthesiseEffect(name)->ToWave16());
}

TEST(VZSynth, MusicOutlastsTheMenuCues)
{
    const std::unique_ptr<Synth::VZSynthSignal> menu = Synth::SynthesiseMenuMusic();
    EXPECT_EQ(menu->GetRate(), 44100);
    EXPECT_EQ(menu->GetChannels(), 2);
    // The main menu's last background cue is at 170 s.
    EXPECT_GT(menu->GetSeconds(), 172.0);
    // The rendered length is about 178.9 s, so a changed tempo or bar count soon falls outside
    // this range.
    EXPECT_LT(menu->GetSeconds(), 185.0);
    const std::unique_ptr<Synth::VZSynthSignal> loading = Synth::SynthesiseLoadingMusic();
    // 18 bars of 2.4 s; the crossfade second has already been cut off.
    EXPECT_NEAR(loading->GetSeconds(), 43.2, 0.05);
}
