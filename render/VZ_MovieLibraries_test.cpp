// A program that records no movie loads no video library: FFmpeg's libraries, with the hundred
// shared objects of their codecs, are opened when a movie is first asked for. The game's start
// sets the movie recorder up and so must not ask: some of those libraries' own start-up code
// runs instructions a memory checker cannot follow, which ended every checked run of the game.
#include <gtest/gtest.h>
#include <link.h>

#include <cstdlib>
#include <cstring>

#include "platform/movie/VZMovieFile.h"
#include "render/VZ_MovieRecorder.h"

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

TEST(MovieLibraries, TheRecordersStartUpLeavesThemClosed)
{
    // In a fresh copy of the program: this one may have opened them already.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::_Exit(g_xMovieRecorder.Initialise() && !CodecLibraryLoaded() ? 0 : 1),
                ::testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace VZR
