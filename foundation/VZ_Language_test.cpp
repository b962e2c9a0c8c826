/*
 * Builds small language resources in memory, registers them with the platform and checks which
 * texts a VZ_Language returns after loading. The fixture points VZ_CONFIG_DIR at a temporary
 * folder and registers a valid game and editor table before each test. A test then usually stores
 * a language index in the registry, calls LoadLanguageSettings and looks texts up by id. Build
 * stamps have to be set on a VZ_Language before loading, because a table with another stamp is
 * refused.
 */
#include "foundation/VZ_Language.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "foundation/VZ_Checksum.h"
#include "platform/VZPlatformRegistry.h"
#include "platform/VZPlatformResources.h"
#include "platform/VZTestFolders.h"

using namespace VZR;
using Platform::RegistryKey;
using Platform::RegistryRoot;

namespace {

constexpr DWORD kGameStamp[2] = {0xA1, 0xA2};
constexpr DWORD kEditorStamp[2] = {0xB1, 0xB2};

void PutWord(std::vector<BYTE>& out, DWORD value)
{
    // Low byte first: 0x40a41481 is written as 81 14 a4 40.
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<BYTE>(value >> (8 * i)));
}

// A resource: a section container with one table per language name.
std::vector<BYTE> Container(const std::vector<std::pair<std::u16string, std::vector<BYTE>>>& sections)
{
    std::vector<BYTE> out;
    PutWord(out, 0x40a41481);
    PutWord(out, static_cast<DWORD>(sections.size()));
    PutWord(out, 0);
    // The header is four words, so the first section begins at byte 16.
    PutWord(out, 16);
    for (const auto& [language, table] : sections) {
        PutWord(out, 0x8a3dda02);
        // The container holds only the hash of the name, so a section can be found only by hashing
        // the same spelling again.
        PutWord(out, HashWideString(language.c_str()));
        // The size counts the section's own three words as well as the table: a 40-byte table
        // gives 52.
        PutWord(out, static_cast<DWORD>(12 + table.size()));
        out.insert(out.end(), table.begin(), table.end());
    }
    return out;
}

// Each test starts with both resources registered and the stamps set on `language`, but with
// nothing loaded yet, so it can change the registry or the tables first.
class LanguageTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_scratch = std::make_unique<VZR::TestSupport::ScopedTempFolder>("vz-language");
        // A fatal failure here skips the test body, but TearDown still runs.
        ASSERT_TRUE(m_scratch->IsMade());
        m_folder = m_scratch->Path();
        setenv("VZ_CONFIG_DIR", m_folder.c_str(), 1);
        language.SetBuildStamp(VZ_Language::kGameTable, kGameStamp[0], kGameStamp[1]);
        language.SetBuildStamp(VZ_Language::kEditorTable, kEditorStamp[0], kEditorStamp[1]);
        Register(Tables(kGameStamp[1]));
    }
    void TearDown() override
    {
        // The registrations were made with raw pointers into m_game and m_editor, so they are
        // withdrawn while those vectors still exist.
        Platform::UnregisterResource(kLanguageResourceType, kGameLanguageResource);
        Platform::UnregisterResource(kLanguageResourceType, kEditorLanguageResource);
        unsetenv("VZ_CONFIG_DIR");
        m_scratch.reset();
    }

    // Game table 1000000..1000002 and editor table 0..1 in English, French and Russian.
    std::pair<std::vector<BYTE>, std::vector<BYTE>> Tables(DWORD gameCheck2) const
    {
        // Only the second game stamp varies. A caller can thus make a game table that does not
        // match the fixture's stamp while the editor table stays valid.
        auto game = [&](std::vector<std::u16string> texts) {
            return VZ_LanguageTable::Build(1000000, texts, kGameStamp[0], gameCheck2);
        };
        auto editor = [&](std::vector<std::u16string> texts) {
            return VZ_LanguageTable::Build(0, texts, kEditorStamp[0], kEditorStamp[1]);
        };
        // Ids follow the position in the list, so the empty Russian text has to stay: without it
        // the third text would move from 1000002 to 1000001.
        return {Container({{u"ENGLISH", game({u"Play", u"Practice", u"Quit"})},
                           {u"FRENCH", game({u"Jouer", u"Entra\u00eenement", u"Quitter"})},
                           {u"RUSSIAN", game({u"\u0418\u0433\u0440\u0430", u"", u"\u0412\u044b\u0445\u043e\u0434"})}}),
                Container({{u"ENGLISH", editor({u"Select", u"Create"})},
                           {u"FRENCH", editor({u"Choisir", u"Cr\u00e9er"})},
                           {u"RUSSIAN", editor({u"\u0412\u044b\u0431\u043e\u0440",
                                                u"\u0421\u043e\u0437\u0434\u0430\u0442\u044c"})}})};
    }
    void Register(std::pair<std::vector<BYTE>, std::vector<BYTE>> tables)
    {
        m_game = std::move(tables.first);
        m_editor = std::move(tables.second);
        Platform::RegisterResource(kLanguageResourceType, kGameLanguageResource, m_game.data(),
                                   static_cast<DWORD>(m_game.size()));
        Platform::RegisterResource(kLanguageResourceType, kEditorLanguageResource, m_editor.data(),
                                   static_cast<DWORD>(m_editor.size()));
    }
    static void SetStoredLanguage(DWORD index)
    {
        // A failed ASSERT leaves only this helper, not the calling test, which goes on with the
        // value that was stored before.
        RegistryKey key;
        ASSERT_TRUE(key.Create(RegistryRoot::CurrentUser, u"Software\\Tarvenn Games\\Zorvik 2010"));
        ASSERT_EQ(key.SetDword(u"Lang", index), Platform::RegistryResult::Ok);
    }
    static void SetOnlineId(DWORD type, const std::vector<BYTE>& bytes)
    {
        RegistryKey key;
        // This key lies under the local machine and its last part has no space, unlike the
        // per-user key in SetStoredLanguage.
        ASSERT_TRUE(key.Create(RegistryRoot::LocalMachine, u"Software\\Tarvenn Games\\Zorvik2010"));
        ASSERT_EQ(key.SetValue(u"OnlineID", type, bytes.data(), static_cast<DWORD>(bytes.size())),
                  Platform::RegistryResult::Ok);
    }
    // Copies the text so that EXPECT_EQ compares characters and not addresses. It relies on
    // GetString returning a non-null pointer for unknown ids too.
    std::u16string Text(DWORD id) const { return language.GetString(id); }

    VZ_Language language;
    std::vector<int> allowed;
    // Bytes behind the registered resources; they must outlive the registrations.
    std::vector<BYTE> m_game;
    std::vector<BYTE> m_editor;
    std::unique_ptr<VZR::TestSupport::ScopedTempFolder> m_scratch;
    std::string m_folder;
};

TEST_F(LanguageTest, EnglishWithoutStoredChoiceAndLookupRanges)
{
    ASSERT_TRUE(LoadLanguageSettings(language, allowed));
    // With no online id stored, all eight stored indices are allowed.
    EXPECT_EQ(allowed, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7}));
    EXPECT_EQ(language.GetCurrentLanguage(), 0);
    EXPECT_EQ(Text(1000000), u"Play");
    EXPECT_EQ(Text(1000002), u"Quit");
    EXPECT_EQ(Text(0), u"Select");
    EXPECT_EQ(Text(1), u"Create");
    // The ids lie just outside the two ranges: 2 follows the editor's 0..1, while 999999 and
    // 1000003 enclose the game's 1000000..1000002.
    for (DWORD unknown : {2u, 999999u, 1000003u, 0xFFFFFFFFu}) EXPECT_EQ(Text(unknown), u"") << unknown;
    EXPECT_NE(language.GetString(999999), nullptr);
}

TEST_F(LanguageTest, StoredIndexSelectsItsSections)
{
    SetStoredLanguage(5);  // Russian
    ASSERT_TRUE(LoadLanguageSettings(language, allowed));
    // The stored index is not the language number: index 5 selects language 12, which is also the
    // number SelectLanguage takes.
    EXPECT_EQ(language.GetCurrentLanguage(), 12);
    EXPECT_EQ(Text(1000000), u"\u0418\u0433\u0440\u0430");
    EXPECT_EQ(Text(1), u"\u0421\u043e\u0437\u0434\u0430\u0442\u044c");

    VZ_Language french;
    // A new object does not have the fixture's stamps, so each one needs both before it loads.
    french.SetBuildStamp(VZ_Language::kGameTable, kGameStamp[0], kGameStamp[1]);
    french.SetBuildStamp(VZ_Language::kEditorTable, kEditorStamp[0], kEditorStamp[1]);
    SetStoredLanguage(1);
    ASSERT_TRUE(LoadLanguageSettings(french, allowed));
    EXPECT_EQ(std::u16string(french.GetString(1000000)), u"Jouer");

    for (DWORD index : {8u, 200u}) {  // none chosen, or out of range: English
        VZ_Language other;
        other.SetBuildStamp(VZ_Language::kGameTable, kGameStamp[0], kGameStamp[1]);
        other.SetBuildStamp(VZ_Language::kEditorTable, kEditorStamp[0], kEditorStamp[1]);
        SetStoredLanguage(index);
        ASSERT_TRUE(LoadLanguageSettings(other, allowed));
        EXPECT_EQ(std::u16string(other.GetString(1000000)), u"Play");
    }
}

TEST_F(LanguageTest, OnlineIdListsTheAllowedLanguages)
{
    // The first byte is a count and the bytes after it are language indices, kept in their stored
    // order. For 5, 3, 0 the count promises five, but only 3 and 0 follow.
    struct Case {
        DWORD type;
        std::vector<BYTE> bytes;
        std::vector<int> allowed;
    } cases[] = {
        {Platform::REG_BINARY, {2, 1, 9}, {1}},     // 9 is skipped
        {Platform::REG_BINARY, {5, 3, 0}, {3, 0}},  // no more than the value holds
        {Platform::REG_BINARY, {0, 1, 2}, {}},      // the count rules
        {Platform::REG_BINARY, {}, {}},
        {Platform::REG_DWORD, {1, 0, 0, 0}, {}},                // another type allows nothing more
        {Platform::REG_BINARY, std::vector<BYTE>(300, 1), {}},  // too long to read
    };
    for (const Case& c : cases) {
        SetOnlineId(c.type, c.bytes);
        // `allowed` still holds the previous case's result, so the call has to replace the list:
        // the third case expects it empty straight after {3, 0}.
        ReadAllowedLanguages(allowed);
        EXPECT_EQ(allowed, c.allowed) << c.bytes.size();
    }
}

TEST_F(LanguageTest, MissingSectionOrStampFailsStartUp)
{
    SetStoredLanguage(6);  // Hungarian: no section in these tables
    // A valid index whose section is missing fails; it does not fall back to English as the
    // indices 8 and 200 do.
    EXPECT_FALSE(LoadLanguageSettings(language, allowed));
    EXPECT_EQ(language.GetCurrentLanguage(), VZ_Language::kNoLanguage);
    EXPECT_EQ(Text(1000000), u"");
    EXPECT_EQ(language.GetCharacterList(), nullptr);

    SetStoredLanguage(0);
    Register(Tables(kGameStamp[1] + 1));  // a game table from another build
    VZ_Language other;
    other.SetBuildStamp(VZ_Language::kGameTable, kGameStamp[0], kGameStamp[1]);
    other.SetBuildStamp(VZ_Language::kEditorTable, kEditorStamp[0], kEditorStamp[1]);
    EXPECT_FALSE(LoadLanguageSettings(other, allowed));
    // Id 0 belongs to the editor table, whose stamp is right, yet its text is empty: one refused
    // table leaves neither usable.
    EXPECT_EQ(std::u16string(other.GetString(0)), u"");  // the editor table is freed too

    Platform::UnregisterResource(kLanguageResourceType, kGameLanguageResource);
    VZ_Language none;
    EXPECT_FALSE(LoadLanguageSettings(none, allowed));
}

TEST_F(LanguageTest, CharacterListHoldsEachWideCharacterOnce)
{
    SetStoredLanguage(5);
    ASSERT_TRUE(LoadLanguageSettings(language, allowed));
    const std::u16string list = language.GetCharacterList();
    ASSERT_GE(list.size(), 256u);
    // The list ends at the first zero, so entry 0 cannot hold its own index and holds 1 instead.
    // Entries 1 to 255 equal their index, so code 1 stands twice.
    EXPECT_EQ(list[0], 1);
    for (int code = 1; code <= 255; ++code) EXPECT_EQ(list[code], code);
    // Editor texts first, then game texts, each character of 256 and above once.
    EXPECT_EQ(list.substr(256),
              u"\u0412\u044b\u0431\u043e\u0440\u0421\u0437\u0434\u0430\u0442\u044c\u0418\u0433\u0445");

    // A table with more distinct characters than the list holds.
    std::u16string many;
    for (WCHAR c = 0x4E00; c < 0x4E00 + 5000; ++c) many.push_back(c);
    // The editor's "x" is below 256 and adds no entry, which leaves the rest of the list to the
    // game text.
    Register({Container({{u"ENGLISH", VZ_LanguageTable::Build(1000000, {many}, kGameStamp[0], kGameStamp[1])}}),
              Container({{u"ENGLISH", VZ_LanguageTable::Build(0, {u"x"}, kEditorStamp[0], kEditorStamp[1])}})});
    SetStoredLanguage(0);
    VZ_Language big;
    big.SetBuildStamp(VZ_Language::kGameTable, kGameStamp[0], kGameStamp[1]);
    big.SetBuildStamp(VZ_Language::kEditorTable, kEditorStamp[0], kEditorStamp[1]);
    ASSERT_TRUE(LoadLanguageSettings(big, allowed));
    const std::u16string full = big.GetCharacterList();
    // The list is cut without failing the load: 256 fixed entries and the first 3839 of the 5000
    // characters make 4095. The last one kept is 0x4E00 + 3838 = 0x5CFE.
    EXPECT_EQ(full.size(), 4095u);
    EXPECT_EQ(full.back(), static_cast<WCHAR>(0x4E00 + 4095 - 256 - 1));
}

TEST_F(LanguageTest, SelectingTheCurrentLanguageAgainKeepsIt)
{
    ASSERT_TRUE(LoadLanguageSettings(language, allowed));
    const WCHAR* before = language.GetString(1000000);
    EXPECT_TRUE(language.SelectLanguage(0));
    // Compares addresses, not texts: selecting the current language again must not move strings
    // that callers hold.
    EXPECT_EQ(language.GetString(1000000), before);
    EXPECT_TRUE(language.SelectLanguage(1));
    EXPECT_EQ(Text(1000000), u"Jouer");
    EXPECT_FALSE(language.SelectLanguage(23));
    EXPECT_FALSE(language.SelectLanguage(-1));
    // After a failed selection the French texts are no longer returned; the previous language does
    // not stay in force.
    EXPECT_EQ(Text(1000000), u"");
}

// Menu rows keep the texts they were built with until they are rebuilt: a change of language, or a
// language that fails to load, leaves them readable, and a language selected again gives the
// same texts.
TEST_F(LanguageTest, TextsHandedOutStayReadableAcrossChangesOfLanguage)
{
    ASSERT_TRUE(LoadLanguageSettings(language, allowed));
    // One pointer from each table, so that the storage of both is checked after the changes below.
    const WCHAR* play = language.GetString(1000000);
    const WCHAR* select = language.GetString(0);
    ASSERT_TRUE(language.SelectLanguage(1));
    const WCHAR* jouer = language.GetString(1000000);
    EXPECT_EQ(std::u16string(jouer), u"Jouer");
    ASSERT_TRUE(language.SelectLanguage(12));
    EXPECT_FALSE(language.SelectLanguage(2)) << "no German tables";
    EXPECT_EQ(Text(1000000), u"");
    // These pointers are read after two successful changes and one failed one, so neither kind may
    // free the texts of earlier languages.
    EXPECT_EQ(std::u16string(play), u"Play");
    EXPECT_EQ(std::u16string(select), u"Select");
    EXPECT_EQ(std::u16string(jouer), u"Jouer");

    ASSERT_TRUE(language.SelectLanguage(0));
    // The same address as before, so returning to a language reuses its earlier storage.
    EXPECT_EQ(language.GetString(1000000), play);
    EXPECT_EQ(language.GetString(0), select);
    // U+0418 occurs in the Russian game texts only. Its absence shows that the list follows the
    // current language and does not grow with each one selected.
    EXPECT_EQ(std::u16string(language.GetCharacterList()).find(u'\u0418'), std::u16string::npos)
        << "English characters alone";
    ASSERT_TRUE(language.SelectLanguage(1));
    EXPECT_EQ(language.GetString(1000000), jouer);
    ASSERT_TRUE(language.SelectLanguage(12));
    EXPECT_NE(std::u16string(language.GetCharacterList()).find(u'\u0418'), std::u16string::npos)
        << "Russian characters";
}

}  // namespace
