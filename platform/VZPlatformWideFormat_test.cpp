/*
 * Tests the field parser and the formatters' refusals directly, without the full formatting call.
 * Parse wraps the parser in a variadic function so that tests can supply '*' values and see where
 * parsing stopped. The first two tests compare the parsed parts with expected ones, and the last
 * checks that a formatter leaves other conversions alone.
 */
#include "platform/VZPlatformWideFormat.h"

#include <gtest/gtest.h>

#include <climits>

using namespace VZR::Platform;

namespace {

// Parses one field (the text after '%'), with '*' values taken from the arguments.
WideFormatSpec Parse(const char16_t* text, const char16_t** end, ...)
{
    va_list args;
    // The list starts after end, the last named parameter, so only the '*' values are in it.
    va_start(args, end);
    const char16_t* p = text;
    WideFormatSpec field = ParseWideFormatSpec(p, &args);
    va_end(args);
    *end = p;
    return field;
}

}  // namespace

TEST(WideFormatSpec, ParsesEachPart)
{
    // One row holds the text after '%', the parts it should give, and how many characters the
    // parser should consume.
    struct Case {
        const char16_t* text;
        const char* flags;
        int width, precision;
        bool leftAlign;
        WideFormatLength length;
        bool narrow, wide;
        char16_t conversion;
        size_t consumed;
    };
    using L = WideFormatLength;
    // In "-08.3fX" the 0 is taken as a flag, which leaves 8 as the width, and the X stays unread
    // after six characters. "llx" sets the wide mark because the first 'l' does so before the
    // second is seen. "12" ends inside the field, so the conversion is 0. The last row is capped
    // at 100000, yet all eleven digits and the 'd' are consumed.
    const Case cases[] = {
        {u"d", "", -1, -1, false, L::kDefault, false, false, u'd', 1},
        {u"-08.3fX", "-0", 8, 3, true, L::kDefault, false, false, u'f', 6},
        {u"I64d", "", -1, -1, false, L::kLongLong, false, false, u'd', 4},
        {u"I32u", "", -1, -1, false, L::kDefault, false, false, u'u', 4},
        {u"Iu", "", -1, -1, false, L::kSize, false, false, u'u', 2},
        {u"hs", "", -1, -1, false, L::kShort, true, false, u's', 2},
        {u"hhd", "", -1, -1, false, L::kChar, true, false, u'd', 3},
        {u"lS", "", -1, -1, false, L::kLong, false, true, u'S', 2},
        {u"llx", "", -1, -1, false, L::kLongLong, false, true, u'x', 3},
        {u"Lg", "", -1, -1, false, L::kLongDouble, false, false, u'g', 2},
        {u"zu", "", -1, -1, false, L::kSize, false, false, u'u', 2},
        {u"+ #x", "+ #", -1, -1, false, L::kDefault, false, false, u'x', 4},
        {u"12", "", 12, -1, false, L::kDefault, false, false, 0, 2},
        {u"99999999999d", "", 100000, -1, false, L::kDefault, false, false, u'd', 12},
    };
    for (const Case& c : cases) {
        const char16_t* end = nullptr;
        const WideFormatSpec field = Parse(c.text, &end);
        SCOPED_TRACE(testing::Message() << "case with conversion " << static_cast<int>(c.conversion));
        EXPECT_EQ(field.flags, c.flags);
        EXPECT_EQ(field.width, c.width);
        EXPECT_EQ(field.precision, c.precision);
        EXPECT_EQ(field.leftAlign, c.leftAlign);
        EXPECT_EQ(field.length, c.length);
        EXPECT_EQ(field.narrowText, c.narrow);
        EXPECT_EQ(field.wideText, c.wide);
        EXPECT_EQ(field.conversion, c.conversion);
        // Catches a parser that gets the parts right but stops in the wrong place, which would
        // spoil the text after the field.
        EXPECT_EQ(static_cast<size_t>(end - c.text), c.consumed);
    }
}

TEST(WideFormatSpec, StarWidthAndPrecisionComeFromTheArguments)
{
    const char16_t* end = nullptr;
    // Width is read before precision, so 7 and 2 must not change places.
    WideFormatSpec field = Parse(u"*.*f", &end, 7, 2);
    EXPECT_EQ(field.width, 7);
    EXPECT_EQ(field.precision, 2);
    EXPECT_FALSE(field.leftAlign);

    // A negative width aligns left; a negative precision is no precision.
    field = Parse(u"*.*f", &end, -5, -1);
    EXPECT_EQ(field.width, 5);
    EXPECT_TRUE(field.leftAlign);
    EXPECT_EQ(field.precision, -1);

    // The one negative width that cannot be negated: it becomes 0 but still aligns left.
    field = Parse(u"*d", &end, INT_MIN);
    EXPECT_EQ(field.width, 0);
    EXPECT_TRUE(field.leftAlign);
}

TEST(WideFormatSpec, EachFormatterTakesOnlyItsConversions)
{
    // The flags name the formatter that owns the conversion; 'q' belongs to none, so all four must
    // refuse it.
    struct Case {
        char16_t conversion;
        bool text, integer, floating, pointer;
    };
    const Case cases[] = {
        {u's', true, false, false, false}, {u'C', true, false, false, false}, {u'd', false, true, false, false},
        {u'X', false, true, false, false}, {u'o', false, true, false, false}, {u'e', false, false, true, false},
        {u'A', false, false, true, false}, {u'p', false, false, false, true}, {u'q', false, false, false, false},
    };
    for (const Case& c : cases) {
        // Only the conversion is set, since the refusal depends on nothing else in the field.
        WideFormatSpec field;
        field.conversion = c.conversion;
        std::u16string out;
        // The formatters refuse before they read an argument, so no va_list is touched.
        if (!c.text) {
            EXPECT_FALSE(FormatWideText(out, field, nullptr)) << static_cast<char>(c.conversion);
        }
        // An owning formatter is skipped, because it would go on to read a value through the null
        // list.
        if (!c.integer) {
            EXPECT_FALSE(FormatWideInteger(out, field, nullptr)) << static_cast<char>(c.conversion);
        }
        if (!c.floating) {
            EXPECT_FALSE(FormatWideFloat(out, field, nullptr)) << static_cast<char>(c.conversion);
        }
        if (!c.pointer) {
            EXPECT_FALSE(FormatWidePointer(out, field, nullptr)) << static_cast<char>(c.conversion);
        }
        // A refusal must also leave the output untouched, or text would be left behind before the
        // next formatter is tried.
        EXPECT_TRUE(out.empty());
    }
}
