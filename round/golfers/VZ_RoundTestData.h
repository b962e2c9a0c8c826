// Test support: a private data root folder (a scoped temporary folder) with an empty
// "Sys\Players" folder, removed again with everything in it when the object goes. Used by the
// round's tests only.
#pragma once

#include <cstdlib>
#include <string>

#include "foundation/VZ_PathUtils.h"
#include "platform/VZPlatformFiles.h"
#include "platform/VZPlatformText.h"
#include "platform/VZTestFolders.h"

namespace VZR {

class VZ_RoundTestData {
public:
    VZ_RoundTestData() {
        m_sOldRoot = GetWorkingFolderPath();
        m_sRoot = m_xScratch.IsMade() ? m_xScratch.WidePath() : u"/tmp";
        SetWorkingFolderPath(m_sRoot.c_str());
        Platform::CreateFolder((m_sRoot + u"/Sys/Players").c_str());
    }
    ~VZ_RoundTestData() {
        SetWorkingFolderPath(m_sOldRoot.c_str());
    }
    VZ_RoundTestData(const VZ_RoundTestData&) = delete;
    VZ_RoundTestData& operator=(const VZ_RoundTestData&) = delete;

    const std::u16string& Root() const { return m_sRoot; }
    // A path under the data root, Windows style.
    std::u16string Path(const char16_t* relative) const { return m_sRoot + u"\\" + relative; }

private:
    TestSupport::ScopedTempFolder m_xScratch{"vz-round"};
    std::u16string m_sRoot;
    std::u16string m_sOldRoot;
};

}  // namespace VZR
