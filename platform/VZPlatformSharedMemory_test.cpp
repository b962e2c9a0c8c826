#include "platform/VZPlatformSharedMemory.h"

#include <cstring>
#include <string>

#include <unistd.h>

#include <gtest/gtest.h>

#include "platform/VZPlatformText.h"

using namespace VZR::Platform;

TEST(SharedMemory, OpenerMapsTheCreatorsBlock)
{
    const std::u16string name = ToUtf16("VZTest.exe " + std::to_string(getpid()));
    SharedMemory missing;
    EXPECT_FALSE(missing.Open(name.c_str()));

    SharedMemory creator;
    ASSERT_TRUE(creator.Create(name.c_str(), 1000));
    SharedMemory duplicate;
    EXPECT_FALSE(duplicate.Create(name.c_str(), 1000));
    std::memcpy(creator.GetData(), "hello", 6);

    SharedMemory opener;
    ASSERT_TRUE(opener.Open(name.c_str()));
    EXPECT_EQ(opener.GetSize(), 1000u);
    EXPECT_STREQ(static_cast<const char*>(opener.GetData()), "hello");
    static_cast<char*>(opener.GetData())[0] = 'j';
    EXPECT_EQ(static_cast<const char*>(creator.GetData())[0], 'j');

    creator.Close();
    SharedMemory late;
    EXPECT_FALSE(late.Open(name.c_str()));
}
