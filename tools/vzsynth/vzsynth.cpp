// vzsynth: synthesises the game's sounds.
//
//   vzsynth effects FOLDER   one WAV file per row of the sound-effect table, each named as its
//                            member of "Snds.QXV" (the row's name with its first backslash
//                            made "_", e.g. "GOLFBALL_[VZR] CUP1.WAV"), ready for
//                            "vzpack create Snds.QXV FOLDER"
//   vzsynth music FOLDER     "MainMenu.wav" and "Loading.wav" (44100 Hz stereo), for encoding
//                            as "MainMenu.mp3" and "Loading.mp3"
//   vzsynth ambient FOLDER   the course ambient loops the editor offers from the sounds folder:
//                            "Birds.wav", "Birds At Dusk.wav", "Wind.wav" and "Stream.wav"
//
// The folder is created when missing. A row without a recipe or a file that cannot be written
// ends the command with a message on standard error and exit code 1.
#include <cstdio>
#include <filesystem>
#include <string>

#include "foundation/VZ_SoundEffectTable.h"
#include "platform/VZPlatformText.h"
#include "tools/vzsynth/VZSynthEffects.h"
#include "tools/vzsynth/VZSynthMusic.h"

using namespace VZR;
namespace fs = std::filesystem;

namespace {

constexpr int kExitOk = 0;
constexpr int kExitFailed = 1;
constexpr int kExitUsage = 2;

int Fail(const std::string& message)
{
    std::fprintf(stderr, "vzsynth: %s\n", message.c_str());
    return kExitFailed;
}

int Effects(const fs::path& folder)
{
    for (int row = 0; row < VZ_SoundEffectTable::kRowCount; ++row) {
        const std::string name = Platform::ToUtf8(VZ_SoundEffectTable::GetRowName(row));
        const std::unique_ptr<Synth::VZSynthSignal> sound = Synth::SynthesiseEffect(name);
        if (!sound) return Fail("no recipe for '" + name + "'");
        WCHAR member[MAX_PATH];
        VZ_SoundEffectTable::MakeMemberName(row, member, MAX_PATH);
        const fs::path file = folder / Platform::ToUtf8(member);
        if (!sound->WriteWave16(file.string())) return Fail("cannot write '" + file.string() + "'");
    }
    return kExitOk;
}

int Music(const fs::path& folder)
{
    if (!Synth::SynthesiseMenuMusic()->WriteWave16((folder / "MainMenu.wav").string())) {
        return Fail("cannot write '" + (folder / "MainMenu.wav").string() + "'");
    }
    if (!Synth::SynthesiseLoadingMusic()->WriteWave16((folder / "Loading.wav").string())) {
        return Fail("cannot write '" + (folder / "Loading.wav").string() + "'");
    }
    return kExitOk;
}

// The loops of the effect table that also serve as a course's ambient sounds, under plain names.
int Ambient(const fs::path& folder)
{
    const std::pair<const char*, const char*> loops[] = {{"Birds.wav", "MISC\\[VZR] BIRDLOOP1.WAV"},
                                                         {"Birds At Dusk.wav", "MISC\\[VZR] BIRDLOOP3.WAV"},
                                                         {"Wind.wav", "WEATHER\\[VZR] WINDBLOWINGLEAVESLOOP.WAV"},
                                                         {"Stream.wav", "MISC\\[VZR] BBROOKLOOP.WAV"}};
    for (const auto& [file, row] : loops) {
        const std::unique_ptr<Synth::VZSynthSignal> sound = Synth::SynthesiseEffect(row);
        if (!sound) return Fail(std::string("no recipe for '") + row + "'");
        if (!sound->WriteWave16((folder / file).string()))
            return Fail("cannot write '" + (folder / file).string() + "'");
    }
    return kExitOk;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: vzsynth effects FOLDER | vzsynth music FOLDER | vzsynth ambient FOLDER\n");
        return kExitUsage;
    }
    const std::string command = argv[1];
    const fs::path folder = argv[2];
    std::error_code error;
    fs::create_directories(folder, error);
    if (error) return Fail("cannot create '" + folder.string() + "': " + error.message());
    if (command == "effects") return Effects(folder);
    if (command == "music") return Music(folder);
    if (command == "ambient") return Ambient(folder);
    std::fprintf(stderr, "vzsynth: unknown command '%s'\n", command.c_str());
    return kExitUsage;
}
