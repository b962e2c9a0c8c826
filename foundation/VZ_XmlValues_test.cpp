/*
 * Checks the XML value functions against documents built in memory, parsed from literals or
 * written to a scratch folder. Values that must survive a file are printed and parsed again before
 * they are read, and floats are then compared by their bits. Outputs start with a marker value
 * that differs from the expected result, so a test can tell an untouched output from one that was
 * written. The last tests cover the nesting count and its use as a gate before parsing.
 */
#include "foundation/VZ_XmlValues.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "foundation/VZ_FileTestSupport.h"

using namespace VZR;

namespace {

// Bits are compared instead of floats because -0.0 == 0.0 is true and a NaN never equals itself,
// so float comparison would miss a lost sign and reject a correct NaN.
uint32_t Bits(float f)
{
    return std::bit_cast<uint32_t>(f);
}
float FromBits(uint32_t u)
{
    return std::bit_cast<float>(u);
}

// The printer holds the text, so it is copied into a string before the printer goes out of scope.
std::string Print(const TiXmlNode& node)
{
    TiXmlPrinter printer;
    node.Accept(&printer);
    return printer.CStr();
}

// A document printed and parsed again, so values pass through the file form.
struct Reparsed {
    TiXmlDocument doc;
    // The printed string lives until the end of this statement, which covers the whole parse; the
    // new document shares no nodes with the source.
    explicit Reparsed(const TiXmlDocument& source) { doc.Parse(Print(source).c_str()); }
    const TiXmlElement* Root() const { return doc.RootElement(); }
};

}  // namespace

TEST(XmlValues, VectorTextIsTheRawBitsAndComesBackExactly)
{
    TiXmlDocument doc;
    TiXmlElement* root = static_cast<TiXmlElement*>(doc.InsertEndChild(TiXmlElement("Root")));
    TiXmlElement* added = XmlAddVector("Pos", VZ_Vector3(1.0f, 0.0f, -2.0f), root);
    ASSERT_NE(added, nullptr);
    // Zero is written as a single "0", which shows that words are not padded to eight digits.
    EXPECT_STREQ(XmlGetText(added), "3f800000, 0, c0000000");

    // -0.0, the smallest denormal and a NaN with a payload survive the file form bit for bit.
    XmlAddVector("Odd", VZ_Vector3(-0.0f, FromBits(0x00000001u), FromBits(0x7fc01234u)), root);
    Reparsed again(doc);
    // The nines make sure that a reader that returned true without writing would fail the
    // comparisons below.
    VZ_Vector3 v(9, 9, 9), odd(9, 9, 9);
    ASSERT_TRUE(XmlGetVector(again.Root(), "Pos", &v));
    EXPECT_EQ(Bits(v.x), Bits(1.0f));
    EXPECT_EQ(Bits(v.y), 0u);
    EXPECT_EQ(Bits(v.z), Bits(-2.0f));
    ASSERT_TRUE(XmlGetVector(again.Root(), "Odd", &odd));
    EXPECT_EQ(Bits(odd.x), 0x80000000u);
    EXPECT_EQ(Bits(odd.y), 0x00000001u);
    EXPECT_EQ(Bits(odd.z), 0x7fc01234u);
}

TEST(XmlValues, MatrixRoundTripsInMemoryOrder)
{
    VZ_Matrix m;
    // Every third element is -0.0, the others run from -0.6 to 0.7, so most places differ and a
    // swapped row and column would show up in the comparison.
    for (int i = 0; i < 16; ++i) m.m[i / 4][i % 4] = (i % 3 == 0) ? -0.0f : 0.1f * static_cast<float>(i) - 0.7f;
    TiXmlDocument doc;
    TiXmlNode* root = doc.InsertEndChild(TiXmlElement("Root"));
    TiXmlElement* added = XmlAddMatrix("World", m, root);
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(std::string(XmlGetText(added)).rfind("80000000, ", 0), 0u);  // row 0, column 0 first

    Reparsed again(doc);
    VZ_Matrix back;
    ASSERT_TRUE(XmlGetMatrix(again.Root(), "World", &back));
    // The index is streamed so that a failure names the element: 6 means row 1, column 2.
    for (int i = 0; i < 16; ++i) EXPECT_EQ(Bits(back.m[i / 4][i % 4]), Bits(m.m[i / 4][i % 4])) << i;
}

TEST(XmlValues, BadHexTextLeavesTheOutputUntouched)
{
    const char* const cases[] = {
        "3f800000, 0",      // two words for a vector
        "",                 // nothing
        "3f800000; 0; 0",   // wrong separator
        "3f800000 , 0, 0",  // scanf matches the comma right behind the word
        "1ffffffff, 0, 0",  // wider than 32 bits
        "zz, 0, 0",         // not hexadecimal
    };
    // Each text gets a new document, so the lookup by name cannot find the child of an earlier
    // case.
    for (const char* text : cases) {
        TiXmlDocument doc;
        TiXmlNode* root = doc.InsertEndChild(TiXmlElement("Root"));
        XmlAddString("V", text, root);
        VZ_Vector3 v(5, 6, 7);
        EXPECT_FALSE(XmlGetVector(root, "V", &v)) << text;
        // x matters most here: in several cases the first word is valid, and a reader storing
        // words as it goes would already have overwritten the 5.
        EXPECT_EQ(v.x, 5);
        EXPECT_EQ(v.y, 6);
        EXPECT_EQ(v.z, 7);
    }
    // Fifteen words are not a matrix.
    TiXmlDocument doc;
    TiXmlNode* root = doc.InsertEndChild(TiXmlElement("Root"));
    XmlAddString("M", "0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0", root);
    VZ_Matrix m{};
    m.m[3][3] = 4.0f;
    EXPECT_FALSE(XmlGetMatrix(root, "M", &m));
    EXPECT_EQ(m.m[3][3], 4.0f);
}

TEST(XmlValues, HexWordsAcceptScanfSpacing)
{
    TiXmlDocument doc;
    TiXmlNode* root = doc.InsertEndChild(TiXmlElement("Root"));
    // One text covers leading blanks, upper-case digits, a comma without a space, a tab, a 0x
    // prefix and trailing text after the last word.
    XmlAddString("V", "  3F800000,0,\t0x40000000 trailing", root);
    VZ_Vector3 v(0, 0, 0);
    ASSERT_TRUE(XmlGetVector(root, "V", &v));
    EXPECT_EQ(v.x, 1.0f);
    EXPECT_EQ(v.y, 0.0f);
    EXPECT_EQ(v.z, 2.0f);
}

TEST(XmlValues, FloatsAreWrittenWithSixDecimals)
{
    TiXmlDocument doc;
    TiXmlNode* root = doc.InsertEndChild(TiXmlElement("Root"));
    EXPECT_STREQ(XmlGetText(XmlAddFloat("Third", 1.0f / 3.0f, root)), "0.333333");
    EXPECT_STREQ(XmlGetText(XmlAddFloat("Half", 0.5f, root)), "0.500000");
    // The sign of negative zero survives the decimal form too, as "%f" prints it.
    EXPECT_STREQ(XmlGetText(XmlAddFloat("Neg", -0.0f, root)), "-0.000000");
    EXPECT_STREQ(XmlGetText(XmlAddInt("Int", -12, root)), "-12");

    Reparsed again(doc);
    float third = 0;
    ASSERT_TRUE(XmlGetFloat("Third", &third, again.Root()));
    // The expected value is what the six written decimals convert to, not the third that was
    // stored.
    EXPECT_EQ(third, std::strtof("0.333333", nullptr));
    EXPECT_NE(third, 1.0f / 3.0f);  // the decimal form does not keep every bit
    int i = 0;
    ASSERT_TRUE(XmlGetInt("Int", &i, again.Root()));
    EXPECT_EQ(i, -12);
}

TEST(XmlValues, NumericReadersFollowScanf)
{
    struct Case {
        const char* xml;
        bool ok;
        int value;
    };
    // A value of 99 in a failing case is the starting value below, so it means that the output was
    // left alone. 99999999999 does not fit an int and is clamped to the largest one.
    const Case cases[] = {
        {"<R><N>12abc</N></R>", true, 12},      {"<R><N>  -7</N></R>", true, -7},
        {"<R><N>abc</N></R>", false, 99},       {"<R><N/></R>", false, 99},  // no text at all
        {"<R><Other>5</Other></R>", false, 99}, {"<R><N>99999999999</N></R>", true, 2147483647},
        {"<R><N><!-- c -->8</N></R>", true, 8},  // the first text node counts
    };
    for (const Case& c : cases) {
        TiXmlDocument doc;
        doc.Parse(c.xml);
        int value = 99;
        EXPECT_EQ(XmlGetInt("N", &value, doc.RootElement()), c.ok) << c.xml;
        EXPECT_EQ(value, c.value) << c.xml;
    }
    // A text node that is empty (made in memory) reads as 0.
    TiXmlDocument doc;
    TiXmlNode* root = doc.InsertEndChild(TiXmlElement("Root"));
    // Built in memory because the node must exist and be empty; the parsed "<N/>" above has no
    // text node and fails instead.
    XmlAddString("E", "", root);
    int value = 99;
    float f = 9.0f;
    EXPECT_TRUE(XmlGetInt("E", &value, root));
    EXPECT_EQ(value, 0);
    EXPECT_TRUE(XmlGetFloat("E", &f, root));
    EXPECT_EQ(f, 0.0f);
    // The marker is set again, since the read before has just changed f to 0.
    f = 9.0f;
    XmlAddString("F", "fast", root);
    EXPECT_FALSE(XmlGetFloat("F", &f, root));
    EXPECT_EQ(f, 9.0f);
}

TEST(XmlValues, StringAndAttributeReaders)
{
    TiXmlDocument doc;
    // The two escaped bytes are the UTF-8 form of one letter, so the wide reader below must return
    // four characters, not five.
    doc.Parse("<R Count=\"42x\" Bad=\"none\" Scale=\"0.25\" Name=\"Gr\xC3\xBCn\"><T>Tee Box</T><Empty/></R>");
    const TiXmlElement* root = doc.RootElement();
    ASSERT_NE(root, nullptr);

    WCHAR wide[16] = u"keep";
    EXPECT_EQ(XmlGetString(root, "Missing", wide, 16), nullptr);
    EXPECT_EQ(std::u16string(wide), u"keep");
    EXPECT_NE(XmlGetString(root, "Empty", wide, 16), nullptr);  // found, nothing to copy
    EXPECT_EQ(std::u16string(wide), u"keep");
    // A length of 4 leaves room for three characters and the terminator, so "Tee Box" is cut to
    // "Tee".
    EXPECT_NE(XmlGetString(root, "T", wide, 4), nullptr);  // cut to the buffer
    EXPECT_EQ(std::u16string(wide), u"Tee");

    int count = 5;
    EXPECT_TRUE(XmlGetIntAttribute(root, "Count", &count));
    EXPECT_EQ(count, 42);
    // count still holds 42 from the read above, so the 0 proves that text without a number is
    // stored as 0 and not skipped.
    EXPECT_TRUE(XmlGetIntAttribute(root, "Bad", &count));
    EXPECT_EQ(count, 0);
    count = 5;
    EXPECT_FALSE(XmlGetIntAttribute(root, "Absent", &count));
    EXPECT_EQ(count, 5);

    float scale = 1.0f;
    // With a null output the call only asks whether the attribute exists.
    EXPECT_TRUE(XmlGetFloatAttribute(root, "Scale", nullptr));
    EXPECT_TRUE(XmlGetFloatAttribute(root, "Scale", &scale));
    EXPECT_EQ(scale, 0.25f);
    EXPECT_FALSE(XmlGetFloatAttribute(root, "Absent", &scale));
    EXPECT_EQ(scale, 0.25f);

    WCHAR name[8] = {};
    EXPECT_TRUE(XmlGetAttributeWide(root, "Name", name, 8));
    EXPECT_EQ(std::u16string(name), u"Gr\u00FCn");
    char narrow[4] = "xx";
    // The array holds four characters, so one of the four in "0.25" has to give way to the
    // terminator.
    EXPECT_TRUE(XmlGetAttributeNarrow(root, "Scale", narrow, 4));
    EXPECT_STREQ(narrow, "0.2");
    EXPECT_FALSE(XmlGetAttributeNarrow(root, "Absent", narrow, 4));
    EXPECT_STREQ(narrow, "0.2");
}

TEST(XmlValues, NullArgumentsAreRefused)
{
    TiXmlElement element("E");
    EXPECT_EQ(XmlAddInt("A", 1, nullptr), nullptr);
    EXPECT_EQ(XmlAddString(nullptr, "x", &element), nullptr);
    int i = 3;
    EXPECT_FALSE(XmlGetInt("A", &i, nullptr));
    EXPECT_FALSE(XmlGetIntAttribute(nullptr, "A", &i));
    // Neither refused read may touch i, so one check at the end covers both.
    EXPECT_EQ(i, 3);
}

// Each text holds something that a plain count of '<' would get wrong: tags inside comments, CDATA
// or quotes, a '>' within an attribute value, closed siblings, or an unfinished tag.
TEST(XmlValues, NestingDepthSkipsWhatIsNotAnElement)
{
    const struct {
        const char* text;
        int depth;
    } cases[] = {
        {"", 0},
        {"<a/>", 1},
        {"<a><b/><c></c></a>", 2},
        {"<?xml version=\"1.0\"?><a><!-- <b><c> --><![CDATA[<d><e>]]></a>", 1},
        {"<a x=\"<b>\" y='/>'><b></b></a>", 2},
        {"<!DOCTYPE a><a><b><c/></b></a>", 3},
        {"<a><b><c", 3},  // cut short: what was opened counts
    };
    // The length is passed without the terminator, and the limit stays at its default, far above
    // these depths, so the exact depth is returned.
    for (const auto& c : cases) EXPECT_EQ(XmlNestingDepth(c.text, std::strlen(c.text)), c.depth) << c.text;
}

// Gives the file tests a scratch folder under their own name, through which they write and address
// their documents.
class XmlFileTest : public FileTest::ScratchFolderTest {
protected:
    XmlFileTest() : ScratchFolderTest("vzxml") {}
};

TEST_F(XmlFileTest, DeeplyNestedDocumentsAreRefusedBeforeParsing)
{
    std::string deep;
    // Parsing this would recurse 60000 levels; the depth scan gives up at level 257, before the
    // parser is called.
    for (int i = 0; i < 60000; ++i) deep += "<a>";
    Put("deep.xml", deep);
    TiXmlDocument doc;
    EXPECT_FALSE(XmlLoadFile(doc, Path("deep.xml").c_str()));

    std::string fine;
    // Exactly the limit must still load, because only a depth greater than kXmlMaxDepth is
    // refused. The end tags make the text well formed, so the parse succeeds as well.
    for (int i = 0; i < kXmlMaxDepth; ++i) fine += "<a>";
    for (int i = 0; i < kXmlMaxDepth; ++i) fine += "</a>";
    Put("fine.xml", fine);
    EXPECT_TRUE(XmlLoadFile(doc, Path("fine.xml").c_str()));
}
