// The pictures the ball's effects take from the game's interface archive: the flag's numerals,
// the spray's dot and the ring on water. A missing one draws its particles as flat squares.
#include <gtest/gtest.h>

#include <string>

#include "foundation/VZ_PellweaveFile.h"
#include "platform/VZPlatformText.h"
#include "platform/d3dx/VZD3DXTexture.h"

namespace VZR {
namespace {

TEST(GolfBallArt, TheInterfaceArchiveHoldsThePicturesOfTheBallsEffects)
{
    VZ_PellweaveFile archive;
    const std::u16string path = Platform::ToUtf16(std::string(VZ_GAME_DIR) + "/Sys/UI.QXV");
    ASSERT_TRUE(archive.Open(path.c_str()));
    ASSERT_TRUE(archive.LoadDirectory());
    for (const char* name : {"FLAGSTUFF.PNG", "ALPHAPTCL.PNG", "RAIN SPLASH.PNG"}) {
        SCOPED_TRACE(name);
        BYTE* data = nullptr;
        DWORD size = 0;
        archive.ReadEntryByName(name, &data, &size);
        ASSERT_NE(data, nullptr);
        D3DXIMAGE_INFO info{};
        EXPECT_TRUE(SUCCEEDED(D3DXGetImageInfoFromFileInMemory(data, size, &info)));
        EXPECT_GE(info.Width, 32u);
        EXPECT_GE(info.Height, 16u);
        delete[] data;
    }
}

}  // namespace
}  // namespace VZR
