// Test support of the player screens' tests (test binaries only): the menus' UI fixture over a
// private working folder with "Sys\Players" and a "CreatePlayer" folder holding a default
// picture, the options' default player kept and restored, and small makers of player files
// and picture files. Main thread.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "foundation/VZ_GameOptions.h"
#include "foundation/VZ_PathUtils.h"
#include "menus/VZ_MenusTestSupport.h"
#include "platform/VZPlatformText.h"
#include "platform/VZTestFolders.h"
#include "round/golfers/VZ_PlayerProfile.h"

namespace VZR::PlayersTest {

// An uncompressed 32-bit TGA of one colour with a darker band, top row first.
inline std::vector<BYTE> MakeTga(int width, int height, DWORD argb)
{
    std::vector<BYTE> out(18, 0);
    out[2] = 2;
    out[12] = static_cast<BYTE>(width & 0xFF);
    out[13] = static_cast<BYTE>(width >> 8);
    out[14] = static_cast<BYTE>(height & 0xFF);
    out[15] = static_cast<BYTE>(height >> 8);
    out[16] = 32;
    out[17] = 0x28;  // top-left origin, 8 alpha bits
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const DWORD c = (y > height / 2 && y < height * 3 / 4) ? (argb & 0xFF7F7F7Fu) : argb;
            out.push_back(static_cast<BYTE>(c));
            out.push_back(static_cast<BYTE>(c >> 8));
            out.push_back(static_cast<BYTE>(c >> 16));
            out.push_back(static_cast<BYTE>(c >> 24));
        }
    return out;
}

inline void WriteBytes(const std::filesystem::path& path, const std::vector<BYTE>& bytes)
{
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

class PlayersFixture : public MenusTest::MenusFixture {
protected:
    void SetUpPlayers()
    {
        SetUpMenus();
        if (real == nullptr) return;
        ASSERT_TRUE(scratch.IsMade());
        oldWorking = GetWorkingFolderPath();
        oldDataRoot = GetDataRootFolder();
        oldDefault = GetGameOptions().m_szDefaultPlayer;
        GetGameOptions().m_szDefaultPlayer[0] = 0;
        root = scratch.Path();
        SetWorkingFolderPath(Platform::ToUtf16(root).c_str());
        SetDataRootFolder(Platform::ToUtf16(root + "/Sys").c_str());
        std::filesystem::create_directories(root + "/Sys/Players");
        WriteBytes(root + "/Sys/CreatePlayer/Def.tga", MakeTga(160, 200, 0xFF8090A0u));
        restore = true;
    }

    void TearDown() override
    {
        MenusTest::MenusFixture::TearDown();
        if (!restore) return;
        SetWorkingFolderPath(oldWorking.c_str());
        // A root derived from the working folder stays derived.
        SetDataRootFolder(oldDataRoot == oldWorking + u"\\Sys" ? u"" : oldDataRoot.c_str());
        Platform::WideCopy(GetGameOptions().m_szDefaultPlayer, VZ_GameOptions::kTextLength, oldDefault.c_str());
    }

    // A saved player file of that name (and picture, when given); its path.
    std::u16string SavePlayer(const WCHAR* name, const std::vector<BYTE>& pictureDDS = {})
    {
        VZ_PlayerProfile profile;
        profile.Reset();
        Platform::WideCopy(profile.Personal.Name, 16, name);
        profile.PictureBytes = pictureDDS;
        EXPECT_TRUE(profile.Save());
        return profile.FilePath;
    }

    std::string PlayersPath() const { return root + "/Sys/Players"; }
    size_t PlayerFiles() const
    {
        size_t n = 0;
        for (const auto& entry : std::filesystem::directory_iterator(PlayersPath())) n += entry.is_regular_file();
        return n;
    }

    TestSupport::ScopedTempFolder scratch{"vz-players"};
    std::string root;
    std::u16string oldWorking, oldDataRoot, oldDefault;
    bool restore = false;
};

}  // namespace VZR::PlayersTest
