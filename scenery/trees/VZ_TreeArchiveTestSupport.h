// Test support (built into the test binaries only): small tree archives the tree engine loads.
#pragma once

#include <cstdio>
#include <fstream>
#include <string>

#include "foundation/VZ_PellweaveFile.h"
#include "platform/VZPlatformText.h"

namespace VZR::TreeTest {

// A tree archive at sPath (a ".VZM") holding one small broadleaf description, as the engine
// loads it; false when it could not be written.
inline bool WriteTreeArchive(const std::string& sPath)
{
    const std::string sDescription = sPath + ".SPT";
    std::ofstream(sDescription, std::ios::binary)
        << "VZTREE 1\nkind broadleaf\nsize 30 0\ntrunk 0.8 0.3\nlimbs 6 2\nleaves 6 2 2\nlods 3\nimages 4\n";
    VZ_PellweaveFile xArchive;
    bool bOk = xArchive.AddFile(Platform::ToUtf16(sDescription).c_str(), u"TREE.SPT");
    xArchive.SetOutputPath(Platform::ToUtf16(sPath).c_str());
    bOk = bOk && xArchive.Write();
    std::remove(sDescription.c_str());
    return bOk;
}

} // namespace VZR::TreeTest
