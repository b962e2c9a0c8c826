// Test support: a private data root folder (a scoped temporary folder) with an empty
// "Sys\Players" folder (and, when asked, the default player picture), removed again with
// everything in it when the object goes. Used by the round's tests only.
#pragma once

#include <cstdlib>
#include <fstream>
#include <vector>
#include <string>

#include "foundation/VZ_PathUtils.h"
#include "platform/VZPlatformFiles.h"
#include "platform/VZPlatformText.h"
#include "platform/VZTestFolders.h"

namespace VZR {

class VZ_RoundTestData {
public:
    VZ_RoundTestData()
    {
        m_sOldRoot = GetWorkingFolderPath();
        m_sRoot = m_xScratch.IsMade() ? m_xScratch.WidePath() : u"/tmp";
        SetWorkingFolderPath(m_sRoot.c_str());
        Platform::CreateFolder((m_sRoot + u"/Sys/Players").c_str());
    }
    ~VZ_RoundTestData() { SetWorkingFolderPath(m_sOldRoot.c_str()); }
    VZ_RoundTestData(const VZ_RoundTestData&) = delete;
    VZ_RoundTestData& operator=(const VZ_RoundTestData&) = delete;

    const std::u16string& Root() const { return m_sRoot; }
    // Puts a small default player picture ("Sys\CreatePlayer\Def.tga", 4 x 4) in the root.
    void WriteDefaultPicture() const
    {
        std::vector<BYTE> tga(18, 0);
        tga[2] = 2;  // uncompressed true colour
        tga[12] = 4;
        tga[14] = 4;
        tga[16] = 32;
        tga[17] = 0x28;  // top-left origin, 8 alpha bits
        for (int i = 0; i < 16; ++i) tga.insert(tga.end(), {0x40, 0x80, 0xC0, 0xFF});
        Platform::CreateFolder((m_sRoot + u"/Sys/CreatePlayer").c_str());
        std::ofstream out(Platform::ToNativePath((m_sRoot + u"/Sys/CreatePlayer/Def.tga").c_str()), std::ios::binary);
        out.write(reinterpret_cast<const char*>(tga.data()), static_cast<std::streamsize>(tga.size()));
    }
    // A path under the data root, Windows style.
    std::u16string Path(const char16_t* relative) const { return m_sRoot + u"\\" + relative; }

private:
    TestSupport::ScopedTempFolder m_xScratch{"vz-round"};
    std::u16string m_sRoot;
    std::u16string m_sOldRoot;
};

}  // namespace VZR
