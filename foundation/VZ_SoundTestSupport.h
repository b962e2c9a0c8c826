// Test support for the sound tests (tests only): WAV images made in memory, files written to a
// private temporary folder, and the MP3 fixtures of the platform's sound tests.
#pragma once

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "VZTypes.h"
#include "platform/VZPlatformText.h"

namespace VZR::SoundTest {

inline void PutDword(std::vector<BYTE>& out, DWORD value)
{
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<BYTE>(value >> (8 * i)));
}

inline void PutWord(std::vector<BYTE>& out, WORD value)
{
    out.push_back(static_cast<BYTE>(value));
    out.push_back(static_cast<BYTE>(value >> 8));
}

inline void PutTag(std::vector<BYTE>& out, const char* tag)
{
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<BYTE>(tag[i]));
}

// A mono 16-bit WAV image of the samples; claimedData (when not 0) is written as the data
// chunk's length whatever the samples are.
inline std::vector<BYTE> MonoWave(const std::vector<short>& samples, DWORD rate, DWORD claimedData = 0)
{
    const DWORD dataBytes = static_cast<DWORD>(samples.size() * 2);
    std::vector<BYTE> out;
    PutTag(out, "RIFF");
    PutDword(out, 4 + 8 + 16 + 8 + dataBytes);
    PutTag(out, "WAVE");
    PutTag(out, "fmt ");
    PutDword(out, 16);
    PutWord(out, 1);
    PutWord(out, 1);
    PutDword(out, rate);
    PutDword(out, rate * 2);
    PutWord(out, 2);
    PutWord(out, 16);
    PutTag(out, "data");
    PutDword(out, claimedData ? claimedData : dataBytes);
    for (short s : samples) PutWord(out, static_cast<WORD>(s));
    return out;
}

// A square wave: seconds long at hertz, peak amplitude.
inline std::vector<short> Square(DWORD rate, float seconds, float hertz, short amplitude)
{
    std::vector<short> samples(static_cast<size_t>(rate * seconds));
    const double half = rate / (2.0 * hertz);
    for (size_t i = 0; i < samples.size(); ++i) {
        samples[i] = (static_cast<long>(std::floor(i / half)) % 2) ? static_cast<short>(-amplitude) : amplitude;
    }
    return samples;
}

inline bool WriteBytes(const std::filesystem::path& path, const std::vector<BYTE>& bytes)
{
    std::filesystem::create_directories(path.parent_path());
    std::FILE* file = std::fopen(path.string().c_str(), "wb");
    if (!file) return false;
    const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    return std::fclose(file) == 0 && ok;
}

// A new empty folder of the test's own under the system's temporary folder.
inline std::filesystem::path MakeTempFolder()
{
    std::string pattern = (std::filesystem::temp_directory_path() / "vzsound-XXXXXX").string();
    const char* made = mkdtemp(pattern.data());
    return made ? std::filesystem::path(made) : std::filesystem::path();
}

inline std::u16string Wide(const std::filesystem::path& path)
{
    return Platform::ToUtf16(path.string());
}

// The MP3 fixtures: tone.mp3 (2 s, 440 Hz) and short.mp3 (0.25 s, 660 Hz), mono 22050 Hz.
inline std::u16string Mp3Fixture(const char* name)
{
    const std::filesystem::path folder = std::filesystem::path(VZ_SOURCE_ROOT) / "platform" / "sound" / "testdata";
    return Wide(folder / name);
}

}  // namespace VZR::SoundTest
