/*
 * Checks the string helpers with literal inputs and expected texts, concentrating on edges: null
 * arguments, full buffers, missing terminators and characters that need several units. Tables
 * drive the number parsing and file name cases; the other tests call the helpers directly. Where a
 * conversion or a file name is refused, the tests often check what is left in the output as well
 * as the result.
 */
#include "foundation/VZ_StringUtils.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

using namespace VZR;

TEST(StringUtils, ParseFloatReadsSignDigitsAndFraction)
{
    struct Case {
        const WCHAR* text;
        float value;
    };
    // Parsing stops quietly at the first character it can't use: "1e3" gives 1 because exponents
    // aren't read, and "abc" gives 0.
    const Case cases[] = {
        {u"  -12.5x", -12.5f}, {u"1e3", 1.0f}, {u"+3", 3.0f},    {u"", 0.0f},          {u".25", 0.25f},
        {u"\t7.", 7.0f},       {u"abc", 0.0f}, {u"-0.5", -0.5f}, {u"100.75", 100.75f},
    };
    for (const Case& c : cases) EXPECT_FLOAT_EQ(ParseFloat(c.text), c.value);
    EXPECT_EQ(ParseFloat(nullptr), 0.0f);
}

TEST(StringUtils, CleaningAndCounting)
{
    WCHAR out[64];
    // The carriage return survives because the blank test covers only tab, line feed and space.
    StripWhitespaceW(out, u" a\tb\nc d\r");
    EXPECT_EQ(std::u16string(out), u"abcd\r");
    char narrow[64];
    StripWhitespace(narrow, " x y\tz\n");
    EXPECT_STREQ(narrow, "xyz");
    StripInvalidFileNameChars(out, u"My \"Player\": a*b/c;d<e>f?g\\h|i\r\n");
    EXPECT_EQ(std::u16string(out), u"My Player abcdefghi");
    EXPECT_EQ(std::u16string(RemoveCharacters(out, u"john@home@x", u"@")), u"johnhomex");

    WCHAR title[] = u"the (old) [BIG] course";
    TitleCase(title);
    EXPECT_EQ(std::u16string(title), u"The (Old) [Big] Course");

    EXPECT_EQ(CountChar(u"a,b,,c", u','), 3);
    EXPECT_EQ(CountNonWhitespace(u" a b\t\nc "), 3);

    char line[] = "first\nsecond";
    TerminateAtNewline(line, 3);
    EXPECT_STREQ(line, "first\nsecond");  // no line feed within the length
    TerminateAtNewline(line, sizeof line);
    EXPECT_STREQ(line, "first");
}

TEST(StringUtils, BareFileNamesStayInsideTheirFolder)
{
    struct Case {
        const WCHAR* input;
        bool ok;
        const char16_t* output;
    };
    // Separators go first, so "..\\..\\Sys" turns into "....Sys" and fails on its adjacent dots,
    // while "/\\:" ends up empty. The single dot in "v1.5 final" is allowed.
    const Case cases[] = {
        {u"Morning Tour", true, u"Morning Tour"},
        {u"a\\b/c:d", true, u"abcd"},
        {u"..", false, u""},
        {u"..\\..\\Sys", false, u""},
        {u".", false, u""},
        {u"", false, u""},
        {u"/\\:", false, u""},
        {u"v1.5 final", true, u"v1.5 final"},
    };
    for (const Case& c : cases) {
        WCHAR out[16];
        EXPECT_EQ(MakeBareFileName(out, c.input, 16), c.ok) << WideToNarrowTemp(c.input);
        EXPECT_EQ(std::u16string(out), c.output);
    }
    WCHAR small[4];
    EXPECT_FALSE(MakeBareFileName(small, u"abcd", 4));  // does not fit with its terminator
    EXPECT_FALSE(MakeBareFileName(small, nullptr, 4));
}

TEST(StringUtils, TrimAlwaysLeavesATerminatedText)
{
    WCHAR text[] = u" \t hello world \n ";
    TrimWhitespace(text, 32);
    EXPECT_EQ(std::u16string(text), u"hello world");

    // A fixed field read from a file with no terminator in it.
    WCHAR field[6] = {u'a', u'b', u'c', u'd', u'e', u'f'};
    TrimWhitespace(field, 6);
    EXPECT_EQ(std::u16string(field), u"abcde");
    WCHAR blank[] = u"   ";
    // Skipping leading blanks consumes all three units, so nothing is left to move and only the
    // terminator is written.
    TrimWhitespace(blank, 4);
    EXPECT_EQ(std::u16string(blank), u"");
}

TEST(StringUtils, ConversionsTerminateAndNeverSplitACharacter)
{
    char narrow[8];
    EXPECT_TRUE(WideToNarrow(narrow, u"abc", sizeof narrow));
    EXPECT_STREQ(narrow, "abc");
    // The text needs 9 bytes and 7 are available. The cut falls after "f", between characters, so
    // nothing more is removed.
    EXPECT_FALSE(WideToNarrow(narrow, u"abcdéfgh", sizeof narrow));  // é takes two bytes
    EXPECT_STREQ(narrow, "abcd\xc3\xa9"
                         "f");
    EXPECT_FALSE(WideToNarrow(narrow, u"abcdef\u00e9", sizeof narrow));
    EXPECT_STREQ(narrow, "abcdef");
    EXPECT_FALSE(WideToNarrow(nullptr, u"x", 4));
    EXPECT_FALSE(WideToNarrow(narrow, u"x", 0));

    WCHAR wide[4];
    EXPECT_TRUE(NarrowToWide(wide, "h\xc3\xa9", 4));
    EXPECT_EQ(std::u16string(wide), u"hé");
    // The last character takes two units, making four in all with no room for the terminator.
    // Cutting at three would leave half a pair, so only "ab" remains.
    EXPECT_FALSE(NarrowToWide(wide, "ab\xf0\x9f\x8f\x8c", 4));  // a surrogate pair does not fit whole
    EXPECT_EQ(std::u16string(wide), u"ab");

    // Each letter takes one byte, so the cut leaves the 4096-unit buffer full except for its
    // terminator.
    const std::u16string huge(5000, u'w');
    EXPECT_EQ(std::strlen(WideToNarrowTemp(huge.c_str())), 4095u);
    EXPECT_STREQ(WideToNarrowTemp(nullptr), "");
    EXPECT_EQ(std::u16string(NarrowToWideTemp("Sys")), u"Sys");
}

TEST(StringUtils, SystemTimeFormat)
{
    // The third field is the day of the week, which the text leaves out; the 9 after it is the day
    // of the month.
    const SYSTEMTIME t = {2010, 7, 3, 9, 8, 5, 3, 42};
    EXPECT_STREQ(FormatSystemTime(t), "08:05:03:42 09/07/2010");
}
