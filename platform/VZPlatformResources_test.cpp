/*
 * Takes one entry through the resource table: registered, found in another letter case, missed by
 * number, type and module, replaced and removed. The table lives as long as the process, so the
 * entry is taken out again at the end.
 */
#include "platform/VZPlatformResources.h"

#include <gtest/gtest.h>

using namespace VZR::Platform;

namespace {

const BYTE kFirst[] = {1, 2, 3};
const BYTE kSecond[] = {9, 8};

TEST(PlatformResources, FoundByTypeIgnoringCaseAndId)
{
    RegisterResource(u"VZ_TEST_BLOB", 7, kFirst, sizeof kFirst);
    ResourceBytes bytes;
    ASSERT_TRUE(FindResourceBytes(nullptr, u"vz_test_blob", 7, bytes));
    EXPECT_EQ(bytes.data, kFirst);
    EXPECT_EQ(bytes.size, 3u);

    EXPECT_FALSE(FindResourceBytes(nullptr, u"VZ_TEST_BLOB", 8, bytes));
    // The hit above left kFirst in bytes; a miss has to clear it, not leave the old pointer.
    EXPECT_EQ(bytes.data, nullptr);
    EXPECT_FALSE(FindResourceBytes(nullptr, u"VZ_OTHER", 7, bytes));
    // Only the executable's own module holds resources.
    int other = 0;
    EXPECT_FALSE(FindResourceBytes(&other, u"VZ_TEST_BLOB", 7, bytes));

    RegisterResource(u"VZ_TEST_BLOB", 7, kSecond, sizeof kSecond);
    ASSERT_TRUE(FindResourceBytes(nullptr, u"VZ_TEST_BLOB", 7, bytes));
    EXPECT_EQ(bytes.data, kSecond);

    EXPECT_TRUE(UnregisterResource(u"VZ_TEST_BLOB", 7));
    EXPECT_FALSE(UnregisterResource(u"VZ_TEST_BLOB", 7));
    EXPECT_FALSE(FindResourceBytes(nullptr, u"VZ_TEST_BLOB", 7, bytes));
}

}  // namespace
