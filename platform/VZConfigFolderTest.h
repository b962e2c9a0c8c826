// A test fixture that points the game's configuration folder (registry stores, key store) at
// a fresh temporary folder for each test and removes it afterwards. Tests only.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace VZR::Testing {

class ConfigFolderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/vz-config-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        m_Root = pattern;
        m_Folder = m_Root + "/config";
        ::setenv("VZ_CONFIG_DIR", m_Folder.c_str(), 1);
    }
    void TearDown() override
    {
        ::unsetenv("VZ_CONFIG_DIR");
        std::filesystem::remove_all(m_Root);
    }

    std::string m_Root;
    std::string m_Folder;
};

}  // namespace VZR::Testing
