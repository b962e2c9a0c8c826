/*
 * Checks the text form, the parser, the stored byte order and random creation, mostly against one
 * fixed sample GUID.
 */
#include "platform/VZPlatformGuid.h"

#include <cstring>
#include <string>

#include <gtest/gtest.h>

using namespace VZR::Platform;

namespace {

// All sixteen bytes differ, so any swapped or misplaced byte changes the result.
const GUID kSample = {0x12345678, 0x9ABC, 0xDEF0, {0x01, 0x23, 0x45, 0x67, 0x89, 0xAB, 0xCD, 0xEF}};

bool Same(const GUID& a, const GUID& b)
{
    // Comparing raw memory works because the fields (4, 2, 2 and 8 bytes) leave no padding.
    return std::memcmp(&a, &b, sizeof a) == 0;
}

TEST(Guid, TextFormIsTheRegistryForm)
{
    WCHAR text[39];
    EXPECT_EQ(GuidToString(kSample, text, 39), 39);
    EXPECT_EQ(std::u16string(text), u"{12345678-9ABC-DEF0-0123-456789ABCDEF}");
    // 38 characters hold the text but not its terminator.
    EXPECT_EQ(GuidToString(kSample, text, 38), 0);

    GUID parsed{};
    ASSERT_TRUE(GuidFromString(u"{12345678-9abc-def0-0123-456789abcdef}", parsed));
    EXPECT_TRUE(Same(parsed, kSample));
}

TEST(Guid, MalformedTextIsRefused)
{
    // Covers missing braces, trailing text, a digit too few, a non-hexadecimal letter, a missing
    // hyphen and a text that breaks off between the two digits of a byte.
    const WCHAR* bad[] = {
        u"",
        u"12345678-9ABC-DEF0-0123-456789ABCDEF",
        u"{12345678-9ABC-DEF0-0123-456789ABCDEF",
        u"{12345678-9ABC-DEF0-0123-456789ABCDEF}x",
        u"{12345678-9ABC-DEF0-0123-456789ABCDE}",
        u"{12345678-9ABC-DEF0-0123-456789ABCDEG}",
        u"{12345678-9ABC-DEF00123-456789ABCDEF}",
        u"{1234567",
    };
    for (const WCHAR* text : bad) {
        GUID guid = kSample;
        EXPECT_FALSE(GuidFromString(text, guid));
        EXPECT_TRUE(Same(guid, kSample));
    }
    GUID guid{};
    EXPECT_FALSE(GuidFromString(nullptr, guid));
}

TEST(Guid, StoredBytesUseWindowsOrder)
{
    BYTE bytes[16];
    GuidToBytes(kSample, bytes);
    const BYTE expected[16] = {0x78, 0x56, 0x34, 0x12, 0xBC, 0x9A, 0xF0, 0xDE,
                               0x01, 0x23, 0x45, 0x67, 0x89, 0xAB, 0xCD, 0xEF};
    EXPECT_EQ(0, std::memcmp(bytes, expected, 16));
    GUID back{};
    GuidFromBytes(bytes, back);
    EXPECT_TRUE(Same(back, kSample));
}

TEST(Guid, NewGuidsAreRandomVersionFour)
{
    GUID a{};
    GUID b{};
    ASSERT_TRUE(CreateGuid(a));
    ASSERT_TRUE(CreateGuid(b));
    // With 122 random bits, two equal GUIDs mean a broken source, not chance.
    EXPECT_FALSE(Same(a, b));
    EXPECT_EQ(a.Data3 >> 12, 4);
    EXPECT_EQ(a.Data4[0] & 0xC0, 0x80);
}

}  // namespace
