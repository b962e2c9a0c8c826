// The language tables the build embeds in the program, loaded as start-up loads them.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "foundation/VZ_Language.h"
#include "platform/VZPlatformRegistry.h"
#include "platform/VZPlatformResources.h"
#include "platform/VZTestFolders.h"
#include "resources/VZEmbeddedResources.h"

using namespace VZR;
using Platform::RegistryKey;
using Platform::RegistryRoot;

namespace {

// Gives each test its own scratch folder, named by VZ_CONFIG_DIR while the test runs, so a setting
// stored by one test does not decide what another one loads.
class EmbeddedLanguageTest : public ::testing::Test {
protected:
    // Runs once before the first test of the suite, so the embedded tables are registered before
    // anything looks them up.
    static void SetUpTestSuite() { RegisterEmbeddedResources(); }
    void SetUp() override
    {
        m_scratch = std::make_unique<VZR::TestSupport::ScopedTempFolder>("vz-embedded-lang");
        // A failed ASSERT here makes the framework skip the test body, but TearDown still runs.
        ASSERT_TRUE(m_scratch->IsMade());
        m_folder = m_scratch->Path();
        setenv("VZ_CONFIG_DIR", m_folder.c_str(), 1);
    }
    // GetLanguage() outlives the fixture, so its tables are freed here or the next test could read
    // them. The variable is cleared before the scratch object goes, so it does not outlast the
    // folder object whose path it holds.
    void TearDown() override
    {
        GetLanguage().FreeTables();
        unsetenv("VZ_CONFIG_DIR");
        m_scratch.reset();
    }
    // ASSERT macros return from the function they stand in, which is why this returns void. A
    // failure ends Store alone: the calling test is marked as failed but carries on.
    static void Store(RegistryRoot root, const WCHAR* key, const WCHAR* name, DWORD type, std::vector<BYTE> bytes)
    {
        RegistryKey k;
        ASSERT_TRUE(k.Create(root, key));
        ASSERT_EQ(k.SetValue(name, type, bytes.data(), static_cast<DWORD>(bytes.size())), Platform::RegistryResult::Ok);
    }

    // Handed to LoadLanguageSettings by each test. The framework builds a new fixture per test, so
    // it starts empty.
    std::vector<int> allowed;
    std::unique_ptr<VZR::TestSupport::ScopedTempFolder> m_scratch;
    std::string m_folder;
};

TEST_F(EmbeddedLanguageTest, StartUpLoadsTheEnglishTexts)
{
    ASSERT_TRUE(LoadLanguageSettings(allowed));
    EXPECT_EQ(std::u16string(GetUIString(1000043)), u"Play");
    EXPECT_EQ(std::u16string(GetUIString(358)), u"Error");
    EXPECT_EQ(std::u16string(GetUIString(1000512)), u"Are You Sure You Want To Quit?");
    // Identifiers just past each table and far from both: the game table ends at 1000000 + 1318 -
    // 1 = 1001317 and the editor table at 394, so 1001318 and 395 are the first ones outside.
    for (DWORD unknown : {999999u, 1001318u, 395u, 12345678u}) EXPECT_EQ(std::u16string(GetUIString(unknown)), u"");
    EXPECT_EQ(std::u16string(GetUIString(1000001)), u"");  // inside the table, quoted nowhere

    const VZ_Language& language = GetLanguage();
    EXPECT_EQ(language.GetTable(VZ_Language::kGameTable).xTable.GetCount(), 1318u);
    EXPECT_EQ(language.GetTable(VZ_Language::kGameTable).xTable.GetFirstId(), 1000000u);
    EXPECT_EQ(language.GetTable(VZ_Language::kEditorTable).xTable.GetCount(), 395u);
    EXPECT_EQ(language.GetTable(VZ_Language::kEditorTable).xTable.GetFirstId(), 0u);
}

TEST_F(EmbeddedLanguageTest, ProgramHoldsTheBytesWrittenBesideIt)
{
    const std::pair<const char*, DWORD> tables[] = {{"/game.lang", kGameLanguageResource},
                                                    {"/editor.lang", kEditorLanguageResource}};
    for (const auto& [file, id] : tables) {
        // Binary mode, so the bytes are compared exactly as they lie on disk.
        std::ifstream in(std::string(VZ_APP_OUTPUT_DIR) + file, std::ios::binary);
        // The extra parentheses round the first iterator keep this from being read as a function
        // declaration.
        const std::string written((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        Platform::ResourceBytes embedded;
        ASSERT_TRUE(Platform::FindResourceBytes(nullptr, kLanguageResourceType, id, embedded)) << file;
        // A file that cannot be opened also reads as empty, so this stops the test before two
        // empty strings could compare equal.
        ASSERT_FALSE(written.empty()) << file;
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(embedded.data), embedded.size), written) << file;
    }
}

TEST_F(EmbeddedLanguageTest, EveryStoredLanguageLoads)
{
    for (DWORD index = 0; index <= 8; ++index) {
        // A registry DWORD is stored low byte first, so index 5 becomes the bytes 5, 0, 0, 0.
        Store(RegistryRoot::CurrentUser, u"Software\\Tarvenn Games\\Zorvik 2010", u"Lang", Platform::REG_DWORD,
              {static_cast<BYTE>(index), 0, 0, 0});
        ASSERT_TRUE(LoadLanguageSettings(allowed)) << index;
        EXPECT_EQ(GetLanguage().GetCurrentLanguage(), VZ_Language::GetPositionOfIndex(index));
        // No translations yet: every section carries the English texts.
        EXPECT_EQ(std::u16string(GetUIString(1000043)), u"Play");
        // Drops the tables so that the texts checked in the next round must come from that round's
        // load.
        GetLanguage().FreeTables();
    }
    // "Lang" 5 is Russian, table position 12.
    EXPECT_EQ(VZ_Language::GetPositionOfIndex(5), 12);
}

TEST_F(EmbeddedLanguageTest, OnlineIdAllowsOnlyFrench)
{
    Store(RegistryRoot::LocalMachine, u"Software\\Tarvenn Games\\Zorvik2010", u"OnlineID", Platform::REG_BINARY,
          {2, 1, 9});
    ASSERT_TRUE(LoadLanguageSettings(allowed));
    // Comparing whole vectors also catches extra entries: of the stored bytes 2, 1 and 9, the list
    // must end up with the single entry 1.
    EXPECT_EQ(allowed, std::vector<int>{1});
}

}  // namespace
