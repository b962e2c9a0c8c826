// Test support: a tree engine over a fresh folder holding one small broadleaf description,
// "OAK.SPT", and course trees planted from it. For tests of the layers that hold trees on a
// course (the play layer, the round's world). Tests only; main thread.
#pragma once

#include <fstream>
#include <memory>
#include <string>

#include "foundation/VZ_Vector3.h"
#include "platform/VZTestFolders.h"
#include "scenery/trees/JXMPlacedSPT.h"
#include "scenery/trees/SpeedTreeInstance.h"
#include "scenery/trees/Zorvik2SpeedTreeEngine.h"

namespace VZR::TreeTest {

class OakStand {
public:
    // Check IsReady (an ASSERT in the test) before planting.
    explicit OakStand(const std::string& sFolderPrefix) : m_xFolder(sFolderPrefix)
    {
        std::ofstream(m_xFolder.Join("OAK.SPT"), std::ios::binary)
            << "VZTREE 1\nkind broadleaf\nsize 30 0\ntrunk 0.8 0.3\nlimbs 6 2\nleaves 6 2 2\nlods 3\nimages 4\n";
        m_bReady = m_xEngine.Initialise(SpeedTreeEngineParams()) == 1;
        m_xEngine.m_strObjectsFolder = m_xFolder.WidePath();
    }
    bool IsReady() const { return m_bReady; }
    Zorvik2SpeedTreeEngine& Engine() { return m_xEngine; }

    // A course tree of the oak at p, in no registry; it must go before the stand does.
    std::unique_ptr<SpeedTreeInstance> Plant(const VZ_Vector3& p)
    {
        JXMPlacedSPT xRecord;
        xRecord.SetName(u"OAK.SPT");
        xRecord.m_xData.afPosition[0] = p.x;
        xRecord.m_xData.afPosition[1] = p.y;
        xRecord.m_xData.afPosition[2] = p.z;
        return std::make_unique<SpeedTreeInstance>(&m_xEngine, xRecord, 0);
    }

private:
    TestSupport::ScopedTempFolder m_xFolder;
    Zorvik2SpeedTreeEngine m_xEngine;
    bool m_bReady = false;
};

}  // namespace VZR::TreeTest
