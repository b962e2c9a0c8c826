// Test support of the record tests (built into the test binaries only): records written to and
// read from files of a scratch folder that goes with the fixture. Main thread.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/VZ_FileStream.h"
#include "foundation/VZ_FileTestSupport.h"
#include "platform/VZPlatformText.h"
#include "platform/VZTestFolders.h"

namespace VZR::RecordTest {

class RecordFiles {
protected:
    explicit RecordFiles(const char* prefix) : folder(prefix) {}

    std::string NextName() { return folder.Join("r" + std::to_string(++serial) + ".bin"); }
    // The bytes a writer puts into a fresh file.
    template <class Writer> std::vector<BYTE> Bytes(Writer&& write)
    {
        const std::string name = NextName();
        VZ_FileStream xOut;
        EXPECT_TRUE(xOut.OpenWrite(Platform::ToUtf16(name).c_str()));
        EXPECT_TRUE(write(&xOut));
        EXPECT_TRUE(xOut.Close());
        return FileTest::ReadBytes(name);
    }
    // Opens the bytes for reading; the stream stays open for the caller.
    void Open(VZ_FileStream& xIn, const std::vector<BYTE>& xBytes)
    {
        const std::string name = NextName();
        FileTest::WriteBytes(name, xBytes);
        ASSERT_TRUE(xIn.OpenRead(Platform::ToUtf16(name).c_str()));
    }

    TestSupport::ScopedTempFolder folder;
    int serial = 0;
};

}  // namespace VZR::RecordTest
