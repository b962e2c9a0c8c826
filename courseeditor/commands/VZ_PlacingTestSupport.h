// Test support of the placing tests (test binaries only): an objects folder of the test's own
// with two cube models ("SIGN.VZO" and "Furniture\BENCH.VZO"), made the placed objects' folder
// and loaded through a model manager of its own; everything is removed at the end.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <unistd.h>

#include "features/VZ_PlacedServices.h"
#include "platform/VZPlatformText.h"
#include "render/VZ_ModelManager.h"
#include "render/VZ_ModelTestSupport.h"
#include "render/VZ_ModelWriter.h"

namespace VZR::PlacingTest {
class ObjectsFolder {
public:
    explicit ObjectsFolder(const char* pszTag)
        : m_xRoot(std::filesystem::temp_directory_path() /
                  (std::string("vz_") + pszTag + "_" + std::to_string(::getpid())))
    {
        std::filesystem::create_directories(m_xRoot / "Furniture");
        const VZ_MeshSource xCube = ModelTest::Cube();
        for (const char* pszName : {"Furniture/BENCH.VZO", "SIGN.VZO"}) {
            const std::u16string sPath = Platform::ToUtf16((m_xRoot / pszName).string());
            EXPECT_TRUE(VZ_ModelWriter::SaveFile(sPath.c_str(), VZ_ModelWriter::WriteObject1({&xCube}, 0)));
        }
        m_sOldFolder = PlacedServices().m_sObjectsFolder;
        PlacedServices().m_sObjectsFolder = Platform::ToUtf16(m_xRoot.string());
        m_xModels.Initialise(PlacedServices().m_sObjectsFolder.c_str(), nullptr, nullptr);
    }
    ~ObjectsFolder()
    {
        m_xModels.ReleaseAll();
        PlacedServices().m_sObjectsFolder = m_sOldFolder;
        std::filesystem::remove_all(m_xRoot);
    }
    VZ_ModelManager& Models() { return m_xModels; }
    std::u16string Root() const { return Platform::ToUtf16(m_xRoot.string()); }
    // A copy of a file (a model of the game's content) under the folder.
    void CopyIn(const std::string& sFrom, const char* pszAs)
    {
        std::filesystem::copy_file(sFrom, m_xRoot / pszAs, std::filesystem::copy_options::overwrite_existing);
    }

private:
    std::filesystem::path m_xRoot;
    std::u16string m_sOldFolder;
    VZ_ModelManager m_xModels;
};
}  // namespace VZR::PlacingTest
