// A program that records no movie loads no video library: FFmpeg's libraries, with the hundred
// shared objects of their codecs, are opened when a movie is first asked for.
#include <gtest/gtest.h>
#include <link.h>

#include <cstring>

#include "platform/movie/VZMovieFile.h"

namespace VZR {
namespace {

bool CodecLibraryLoaded()
{
    int found = 0;
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void* data) {
            if (info->dlpi_name != nullptr && std::strstr(info->dlpi_name, "libavcodec.so") != nullptr)
                *static_cast<int*>(data) = 1;
            return 0;
        },
        &found);
    return found != 0;
}

// Read as the program starts, before any test: a whole program run in one process records a
// movie in another test.
const bool g_codecLoadedAtStart = CodecLibraryLoaded();

TEST(MovieLibraries, AreOpenedAtTheFirstMovieNotAtTheProgramsStart)
{
    EXPECT_FALSE(g_codecLoadedAtStart);
    EXPECT_TRUE(Platform::IsMovieKindAvailable(Platform::MovieKind::WindowsMedia));
    EXPECT_TRUE(CodecLibraryLoaded());
}

}  // namespace
}  // namespace VZR
