/*
 * Checks the text-to-section path of the language compiler from both ends. Source strings go
 * through the parser, where results and exact error texts are compared, and hand-made text maps go
 * through the container builder, whose sections are then read back with the runtime table class.
 * The tests share one small layout, so the expected ranges and section contents all follow from
 * it.
 */
#include "tools/vzlang/VZLangSource.h"

#include <gtest/gtest.h>

#include <memory>

#include "foundation/VZ_Checksum.h"
#include "foundation/VZ_FileContainer.h"
#include "foundation/VZ_LanguageTable.h"

using namespace VZR;
using namespace VZR::Tools;

namespace {

// Five identifiers, 1000000 to 1000004; the range faults below sit one step outside either end.
const LangTableLayout kLayout{"game", 1000000, 5, {"ENGLISH", "FRENCH", "RUSSIAN"}};

TEST(LangSource, ParsesLinesAndEscapes)
{
    LangTexts texts;
    std::string error;
    // The first entry ends in CR LF and must lose the CR. 1000004 has a tab but no text, which
    // still makes an entry, hence three in the map.
    ASSERT_TRUE(ParseLangSource("# comment\n\n1000000\tPlay\r\n1000003\tA\\tB\\nC\\\\D\n1000004\t\n", "g.txt", kLayout,
                                texts, error))
        << error;
    EXPECT_EQ(texts.size(), 3u);
    EXPECT_EQ(texts[1000000], u"Play");
    EXPECT_EQ(texts[1000003], u"A\tB\nC\\D");
    EXPECT_EQ(texts[1000004], u"");
    EXPECT_EQ(EscapeLangText(texts[1000003]), "A\\tB\\nC\\\\D");
}

TEST(LangSource, FaultsNameTheFileAndLine)
{
    struct Case {
        const char* text;
        const char* error;
    } cases[] = {
        {"1000000\tPlay\nPlay\n", "g.txt:2: expected ID<TAB>TEXT"},
        {"x1\tPlay\n", "g.txt:1: the identifier is not a number"},
        {"999999\tEarly\n", "g.txt:1: identifier 999999 lies outside the table (1000000 to 1000004)"},
        {"1000005\tLate\n", "g.txt:1: identifier 1000005 lies outside the table (1000000 to 1000004)"},
        {"1000001\tA\n1000001\tB\n", "g.txt:2: identifier 1000001 appears twice"},
        {"1000001\tC:\\Games\n", "g.txt:1: a backslash must be followed by \\, n or t"},
        {"1000001\ttrailing\\\n", "g.txt:1: a backslash must be followed by \\, n or t"},
        {"1000001\t\xff\xfe\n", "g.txt:1: the text is not valid UTF-8"},
    };
    for (const Case& c : cases) {
        // Fresh for each case, so no entry or message carries over from the one before.
        LangTexts texts;
        std::string error;
        EXPECT_FALSE(ParseLangSource(c.text, "g.txt", kLayout, texts, error));
        EXPECT_EQ(error, c.error);
    }
}

TEST(LangSource, EverySectionFallsBackToEnglish)
{
    std::map<std::string, LangTexts> texts;
    texts["ENGLISH"] = {{1000000, u"Play"}, {1000002, u"Quit"}};
    texts["FRENCH"] = {{1000000, u"Jouer"}};
    std::vector<BYTE> container;
    std::string error;
    ASSERT_TRUE(BuildLangContainer(kLayout, texts, 7, 8, container, error)) << error;

    // Entry i belongs to identifier 1000000 + i. FRENCH lacks 1000002 and takes "Quit"; RUSSIAN
    // has no map at all and takes everything; 1000001 is missing even in ENGLISH, so it is empty
    // throughout.
    const std::pair<const char16_t*, std::vector<std::u16string>> expected[] = {
        {u"ENGLISH", {u"Play", u"", u"Quit", u"", u""}},
        {u"FRENCH", {u"Jouer", u"", u"Quit", u"", u""}},
        {u"RUSSIAN", {u"Play", u"", u"Quit", u"", u""}},
    };
    for (const auto& [language, entries] : expected) {
        DWORD length = 0;
        std::unique_ptr<BYTE[]> section(FindContainerSection(container.data(), static_cast<DWORD>(container.size()),
                                                             HashWideString(language), &length));
        ASSERT_TRUE(section);
        VZ_LanguageTable table;
        // The check words must be the 7 and 8 given to the builder; the table takes over the
        // section buffer.
        ASSERT_EQ(table.Load(std::move(section), length, 7, 8), VZ_LanguageTable::LoadResult::Ok);
        ASSERT_EQ(table.GetCount(), 5u);
        for (DWORD i = 0; i < 5; ++i) EXPECT_EQ(std::u16string(table.GetEntry(i)), entries[i]);
    }

    // English is still present here, so only the unknown name can cause the failure; it is erased
    // afterwards to test that fault with a valid layout.
    LangTableLayout unknown = kLayout;
    unknown.languages.push_back("KLINGON");
    EXPECT_FALSE(BuildLangContainer(unknown, texts, 7, 8, container, error));
    EXPECT_EQ(error, "unknown language KLINGON");
    texts.erase("ENGLISH");
    EXPECT_FALSE(BuildLangContainer(kLayout, texts, 7, 8, container, error));
}

}  // namespace
