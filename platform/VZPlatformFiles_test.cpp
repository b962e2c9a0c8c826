#include "platform/VZPlatformFiles.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>

using namespace VZR::Platform;
namespace fs = std::filesystem;

TEST(PlatformFiles, WindowsPathFindsFileWhateverTheCase) {
    const fs::path root = fs::temp_directory_path() / ("vzfiles_" + std::to_string(::getpid()));
    fs::create_directories(root / "sys" / "Players");
    { std::FILE* f = std::fopen((root / "sys" / "Players" / "a.plr").c_str(), "wb"); ASSERT_TRUE(f); std::fclose(f); }

    const std::string game = root.string() + "\\SYS\\PLAYERS\\A.PLR";
    EXPECT_EQ(ToNativePath(game), (root / "sys" / "Players" / "a.plr").string());
    const std::u16string wide(game.begin(), game.end());
    std::FILE* f = OpenFile(wide.c_str(), "rb");
    EXPECT_NE(f, nullptr);
    if (f) std::fclose(f);

    // A file still to be created keeps its given name under the resolved folder.
    EXPECT_EQ(ToNativePath(root.string() + "\\SYS\\Players\\New.PLR"), (root / "sys" / "Players" / "New.PLR").string());
    fs::remove_all(root);
}
