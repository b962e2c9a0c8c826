/*
 * Checks the text helpers against fixed answers: UTF-8 and UTF-16 conversion, wide formatting with
 * Windows meanings, bounded copies, and comparison that ignores case. The tests share no state.
 * Formatting and narrow comparison run through tables, so a new case there is one more row.
 */
#include "platform/VZPlatformText.h"

#include <gtest/gtest.h>

#include <strings.h>

using namespace VZR::Platform;

TEST(PlatformText, Utf8RoundTripIncludingSurrogatePairs)
{
    const std::u16string text = u"Gr\u00fcn \u0416 \U0001F3CC";
    EXPECT_EQ(ToUtf16(ToUtf8(text)), text);
    EXPECT_EQ(ToUtf8(u"abc"), "abc");
    EXPECT_EQ(ToUtf16("\xE2\x82"), u"\uFFFD");  // truncated sequence
}

TEST(PlatformText, WindowsFormatMeanings)
{
    struct Case {
        std::u16string expected, got;
    } cases[] = {
        {u"Exe Build: Dec - 10:00\n", FormatWide(u"Exe Build: %s - %s\n", u"Dec", u"10:00")},
        {u"narrow x", FormatWide(u"%S x", "narrow")},
        {u"-12345678901", FormatWide(u"%I64d", static_cast<long long>(-12345678901LL))},
        {u"  7|7  |007", FormatWide(u"%3d|%-3d|%03d", 7, 7, 7)},
        {u"1.50 0x1f", FormatWide(u"%.2f 0x%x", 1.5, 31u)},
        {u"ab  |z", FormatWide(u"%-4.2s|%c", u"abc", u'z')},
        {u"100%", FormatWide(u"%d%%", 100)},
        {u"(null)", FormatWide(u"%s", static_cast<const char16_t*>(nullptr))},
    };
    for (const Case& c : cases) EXPECT_EQ(c.got, c.expected);
}

TEST(PlatformText, BufferFormattingTruncatesAndTerminates)
{
    WCHAR buf[5];
    // Five units hold four characters and the terminator, so 12345 is cut to 1234 and answers -1;
    // text that fits answers its length.
    EXPECT_EQ(FormatWideBuffer(buf, 5, u"%d", 12345), -1);
    EXPECT_EQ(std::u16string(buf), u"1234");
    EXPECT_EQ(FormatWideBuffer(buf, 5, u"%d", 12), 2);
}

TEST(PlatformText, WideStringHelpers)
{
    WCHAR buf[6];
    EXPECT_TRUE(WideCopy(buf, 6, u"abc"));
    // Six units hold five characters, so only "de" of "def" fits after "abc".
    EXPECT_FALSE(WideAppend(buf, 6, u"def"));
    EXPECT_EQ(std::u16string(buf), u"abcde");
    EXPECT_EQ(WideCompareNoCase(u"Sys\\Players", u"SYS\\PLAYERS"), 0);
    EXPECT_LT(WideCompare(u"a", u"b"), 0);
    const WCHAR* hello = u"hello";
    EXPECT_EQ(WideFind(hello, u"ll"), hello + 2);
    EXPECT_EQ(WideFind(u"hello", u"xl"), nullptr);
}

// The sign of strcasecmp in the C locale: only ASCII letters fold, other bytes compare unsigned.
TEST(PlatformText, NarrowCompareNoCaseSigns)
{
    struct Case {
        const char* a;
        const char* b;
        int sign;
    };
    // "[" (0x5B) and "_" (0x5F) lie between the upper- and lower-case letters, so their signs hold
    // only when letters fold to lower case: "[" sorts before "a" (0x61) but would sort after "A"
    // (0x41).
    const Case cases[] = {
        {"yes", "YES", 0},   {"True", "true", 0}, {"", "", 0},       {nullptr, "", 0}, {"a", "b", -1},
        {"B", "a", 1},       {"abc", "ab", 1},    {"ab", "abc", -1}, {"[", "a", -1},   {"_", "A", -1},
        {"\xE9", "\xC9", 1}, {"\x80", "z", 1},    {"Z", "z", 0},     {"@", "`", -1},
    };
    for (const Case& c : cases) {
        const int got = NarrowCompareNoCase(c.a, c.b);
        EXPECT_EQ((got > 0) - (got < 0), c.sign) << (c.a ? c.a : "(null)") << " / " << c.b;
        // The C library's function may not be given null, so the null row is compared as an empty
        // string.
        const int libc = ::strcasecmp(c.a ? c.a : "", c.b);
        EXPECT_EQ((libc > 0) - (libc < 0), c.sign) << (c.a ? c.a : "(null)") << " / " << c.b;
    }
}
