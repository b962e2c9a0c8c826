// Reads fuzzed bytes as a player file through every reader of the profile: the full load,
// the personal record, the picture bytes and the statistics.
#include <unistd.h>

#include <cstdio>
#include <string>

#include "foundation/VZ_FileStream.h"
#include "platform/VZPlatformText.h"
#include "round/golfers/VZ_PlayerProfile.h"

using namespace VZR;

namespace {

const std::u16string& ScratchPath() {
    static const std::u16string path =
        Platform::ToUtf16("/tmp/vz_fuzz_player_" + std::to_string(::getpid()) + ".PLR");
    return path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::FILE* file = std::fopen(Platform::ToUtf8(ScratchPath()).c_str(), "wb");
    if (!file) return 0;
    if (size) std::fwrite(data, 1, size, file);
    std::fclose(file);

    const WCHAR* path = ScratchPath().c_str();
    VZ_PlayerProfile profile;
    profile.Load(path, true);
    VZ_PlayerProfile stats;
    VZ_PlayerProfile::LoadStats(stats, path);
    std::vector<BYTE> picture;
    VZ_PlayerProfile::ReadPictureBytes(path, picture);
    VZ_FileStream stream;
    if (stream.OpenRead(path)) {
        VZ_PlayerDataPersonal personal;
        VZ_PlayerProfile::ReadPersonal(&stream, personal);
    }
    return 0;
}
