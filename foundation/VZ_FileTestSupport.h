// Helpers of the tests that work on real files: a scratch file or folder for each test under
// the system's temporary folder, named <prefix>_<process id>_<test name> so that test processes
// running side by side never meet, and plain reads and writes that go around the code under
// test. Not used by the game.
#pragma once

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "VZTypes.h"
#include "foundation/VZ_FileStream.h"
#include "platform/VZPlatformText.h"

namespace VZR::FileTest {
// The running test's scratch path; nothing is created.
inline std::filesystem::path ScratchPath(const char* pszPrefix)
{
    return std::filesystem::temp_directory_path() / (std::string(pszPrefix) + "_" + std::to_string(::getpid()) + "_" +
                                                     ::testing::UnitTest::GetInstance()->current_test_info()->name());
}

// Writes the file whole; a file that cannot be made fails the test.
inline void WriteBytes(const std::filesystem::path& xFile, const void* pBytes, size_t uCount)
{
    std::FILE* f = std::fopen(xFile.c_str(), "wb");
    ASSERT_TRUE(f);
    if (uCount != 0) std::fwrite(pBytes, 1, uCount, f);
    std::fclose(f);
}

inline void WriteBytes(const std::filesystem::path& xFile, const std::vector<BYTE>& xBytes)
{
    WriteBytes(xFile, xBytes.data(), xBytes.size());
}

// The file's bytes, as many as could be read; none when it is missing.
inline std::vector<BYTE> ReadBytes(const std::filesystem::path& xFile)
{
    std::error_code xError;
    const std::uintmax_t uSize = std::filesystem::file_size(xFile, xError);
    std::vector<BYTE> xOut(xError ? 0 : static_cast<size_t>(uSize));
    std::FILE* f = std::fopen(xFile.c_str(), "rb");
    if (f) {
        if (!xOut.empty()) xOut.resize(std::fread(xOut.data(), 1, xOut.size(), f));
        std::fclose(f);
    }
    return xOut;
}

// The file's bytes as a string; "<missing>" when it cannot be opened.
inline std::string ReadText(const std::filesystem::path& xFile)
{
    std::FILE* f = std::fopen(xFile.c_str(), "rb");
    if (!f) return "<missing>";
    std::string sOut;
    char acBuffer[4096];
    size_t uRead;
    while ((uRead = std::fread(acBuffer, 1, sizeof acBuffer, f)) > 0) sOut.append(acBuffer, uRead);
    std::fclose(f);
    return sOut;
}

// A chunk written to, or read from, a file of its own with VZ_FileStream (for the records that
// have WriteChunk / ReadChunk). False when opening, the chunk or closing failed.
template <class T> bool WriteChunkFile(T& xChunk, const std::u16string& sPath)
{
    VZ_FileStream xStream;
    if (!xStream.OpenWrite(sPath.c_str())) return false;
    const bool bOk = xChunk.WriteChunk(&xStream);
    return xStream.Close() && bOk;
}

template <class T> bool ReadChunkFile(T& xChunk, const std::u16string& sPath)
{
    VZ_FileStream xStream;
    return xStream.OpenRead(sPath.c_str()) && xChunk.ReadChunk(&xStream);
}

// One scratch file for each test, not made in advance, removed after the test.
class ScratchFileTest : public ::testing::Test {
protected:
    explicit ScratchFileTest(const char* pszPrefix) : m_pszPrefix(pszPrefix) {}
    void SetUp() override { file = ScratchPath(m_pszPrefix); }
    void TearDown() override { std::filesystem::remove(file); }

    std::u16string Path() const { return Platform::ToUtf16(file.string()); }
    void Put(const std::vector<BYTE>& bytes) const { WriteBytes(file, bytes); }
    std::vector<BYTE> Get() const { return ReadBytes(file); }

    std::filesystem::path file;

private:
    const char* m_pszPrefix;
};

// One empty scratch folder for each test, removed with everything in it after the test. Path
// gives the game's form of a path below it (backslash separators).
class ScratchFolderTest : public ::testing::Test {
protected:
    explicit ScratchFolderTest(const char* pszPrefix) : m_pszPrefix(pszPrefix) {}
    void SetUp() override
    {
        root = ScratchPath(m_pszPrefix);
        std::filesystem::remove_all(root);
        std::filesystem::create_directories(root);
    }
    void TearDown() override { std::filesystem::remove_all(root); }

    std::u16string Path(const std::string& relative) const
    {
        return Platform::ToUtf16(root.string() + "\\" + relative);
    }
    // Writes the file, making the folders it needs.
    void Put(const std::filesystem::path& relative, const std::string& bytes = "x") const
    {
        std::filesystem::create_directories((root / relative).parent_path());
        WriteBytes(root / relative, bytes.data(), bytes.size());
    }
    std::string Get(const std::filesystem::path& relative) const { return ReadText(root / relative); }

    std::filesystem::path root;

private:
    const char* m_pszPrefix;
};
}  // namespace VZR::FileTest
