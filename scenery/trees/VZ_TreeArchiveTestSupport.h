// Test support (built into the test binaries only): small tree archives the tree engine loads,
// and the engine over them with the population law's hooks.
#pragma once

#include <cstdio>
#include <fstream>
#include <initializer_list>
#include <string>

#include "features/VZ_AreaPopulation.h"
#include "foundation/VZ_HookRecords.h"
#include "foundation/VZ_PellweaveFile.h"
#include "platform/VZPlatformText.h"
#include "platform/VZTestFolders.h"
#include "scenery/trees/VZ_TreePopulation.h"
#include "scenery/trees/Zorvik2SpeedTreeEngine.h"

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

// The game's tree engine over a scratch objects folder holding the named tree archives, with
// the population law's tree hooks installed while it lives. Ready() tells whether it all worked.
class PopulationTrees {
public:
    explicit PopulationTrees(std::initializer_list<const char*> xNames)
    {
        m_bReady = m_xEngine.Initialise(SpeedTreeEngineParams()) == 1;
        m_xEngine.m_strObjectsFolder = m_xFolder.WidePath();
        for (const char* pszName : xNames) m_bReady = m_bReady && WriteTreeArchive(m_xFolder.Join(pszName));
        InstallTreePopulationHooks();
    }
    bool Ready() const { return m_bReady; }
    Zorvik2SpeedTreeEngine& Engine() { return m_xEngine; }

private:
    TestSupport::ScopedTempFolder m_xFolder{"vz-population-trees"};
    VZ_ScopedHook m_xHooks{PopulateTreeHooks()};
    Zorvik2SpeedTreeEngine m_xEngine;
    bool m_bReady = false;
};

}  // namespace VZR::TreeTest
