// Asks the challenge-course check about fuzzed bytes as a course package: it must answer
// (true or false) without reading outside the file whatever its counts and lengths say.
#include <cstdint>
#include <string>

#include "course/VZ_ChallengeCourse.h"
#include "fuzz/VZFuzzScratch.h"

using namespace VZR;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const std::u16string path = FuzzSupport::ScratchPathFor("challenge", ".VJP");
    if (!FuzzSupport::WriteScratch(path, data, size)) return 0;
    volatile bool challenge = IsChallengeCourse(path.c_str());
    (void)challenge;
    return 0;
}
