// Reads fuzzed bytes as a player file through every reader of the profile: the full load,
// the personal record, the picture bytes and the statistics.
#include <cstdio>
#include <string>

#include "foundation/VZ_FileStream.h"
#include "fuzz/VZFuzzScratch.h"
#include "platform/VZPlatformText.h"
#include "round/golfers/VZ_PlayerProfile.h"

using namespace VZR;

namespace {

const std::u16string& ScratchPath()
{
    static const std::u16string path = FuzzSupport::ScratchPathFor("player", ".PLR");
    return path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (!FuzzSupport::WriteScratch(ScratchPath(), data, size)) return 0;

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
