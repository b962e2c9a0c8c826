// The folders read at start-up (launcher key, GameSettings.XML) and the move of an old "System"
// folder, in a private folder with a private registry.
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "app/VZ_AppFolders.h"
#include "platform/VZPlatformFiles.h"
#include "platform/VZPlatformRegistry.h"
#include "platform/VZPlatformText.h"
#include "platform/VZTestFolders.h"

namespace VZR {
namespace {

using Platform::ToUtf16;
using Platform::ToUtf8;

// Gives each test a scratch folder as its working folder and points VZ_CONFIG_DIR into it, so that
// launcher values written by one test stay away from the user's settings and from other tests.
// SetUp also sets the working folder on m_folders; tests then add files or registry values before
// calling the method under test.
class AppFoldersTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_scratch.IsMade());
        m_root = m_scratch.Path();
        const char* previous = std::getenv("VZ_CONFIG_DIR");
        m_savedConfig = previous != nullptr ? previous : "";
        // Kept apart from the text so that TearDown can tell a variable that was unset from one
        // that was set but empty.
        m_hadConfig = previous != nullptr;
        ::setenv("VZ_CONFIG_DIR", (m_root + "/config").c_str(), 1);
        m_working = ToUtf16(m_root);
        m_folders.SetWorkingFolder(m_working.c_str());
    }

    void TearDown() override
    {
        if (m_hadConfig) ::setenv("VZ_CONFIG_DIR", m_savedConfig.c_str(), 1);
        else ::unsetenv("VZ_CONFIG_DIR");
    }

    // The folder part of the relative path must exist already, because opening a stream does not
    // make folders.
    void WriteFile(const std::string& relative, const std::string& text)
    {
        std::ofstream(m_root + "/" + relative, std::ios::binary) << text;
    }

    // Writes the same key and value name that ReadResourcesFolder looks up; the code under test
    // adds "\Resources" to the folder given here.
    void SetLauncherResources(const std::u16string& folder)
    {
        Platform::RegistryKey key;
        ASSERT_TRUE(key.Create(Platform::RegistryRoot::LocalMachine, u"Software\\Tarvenn Games\\Velkhub"));
        ASSERT_EQ(key.SetString(u"Resources Folder", folder.c_str()), Platform::RegistryResult::Ok);
    }

    // True for folders only; files are checked with IsFile.
    bool Exists(const std::string& relative) { return Platform::IsFolder(ToUtf16(m_root + "/" + relative).c_str()); }

    TestSupport::ScopedTempFolder m_scratch{"vz-app-folders"};
    std::string m_root, m_savedConfig;
    bool m_hadConfig = false;
    std::u16string m_working;
    VZ_AppFolders m_folders;
};

TEST_F(AppFoldersTest, DefaultsAndTheWorkingFolder)
{
    // A fresh object, since SetUp has already changed m_folders.
    VZ_AppFolders defaults;
    EXPECT_EQ(ToUtf8(defaults.m_szSounds), ".\\Sounds");
    EXPECT_EQ(ToUtf8(defaults.m_szObjectTextures), ".\\Textures\\Objects");
    EXPECT_EQ(ToUtf8(defaults.m_szPasswords), ".\\Passwords");
    EXPECT_EQ(ToUtf8(defaults.m_szResourceBase), ".");
    EXPECT_EQ(ToUtf8(defaults.m_szDataRoot), "");
    EXPECT_EQ(ToUtf8(m_folders.m_szDataRoot), m_root + "\\Sys");
    EXPECT_EQ(ToUtf8(m_folders.m_szWaterTemplates), m_root + "\\Templates\\Water");
}

TEST_F(AppFoldersTest, GameSettingsNameTheResourcesAndPasswords)
{
    // The resources folder has to exist beforehand, or the sub-folders checked at the end would
    // not be made.
    ASSERT_EQ(::mkdir((m_root + "/res").c_str(), 0700), 0);
    WriteFile("GameSettings.XML",
              "<Settings><Resources>" + m_root + "/res</Resources><Passwords>" + m_root + "/pw</Passwords></Settings>");
    m_folders.ReadResourcesFolder(m_working.c_str());
    EXPECT_EQ(ToUtf8(m_folders.m_szResources), m_root + "/res");
    // The slashes of the settings text are kept as written; only the joining separator is a
    // backslash.
    EXPECT_EQ(ToUtf8(m_folders.m_szSounds), m_root + "/res\\Sounds");
    EXPECT_EQ(ToUtf8(m_folders.m_szSecondResourceBase), m_root + "/res");
    EXPECT_EQ(ToUtf8(m_folders.m_szPasswords), m_root + "/pw");
    EXPECT_TRUE(Exists("res/Textures/Objects")) << "the resource folders are made";
    EXPECT_TRUE(Exists("res/Anims"));
}

TEST_F(AppFoldersTest, TheLauncherKeyComesBeforeGameSettings)
{
    // The launcher folder is never made on disk, yet its path is still taken: existence decides
    // only whether sub-folders are created.
    SetLauncherResources(ToUtf16(m_root + "/launcher"));
    WriteFile("GameSettings.XML", "<Settings><Resources>elsewhere</Resources></Settings>");
    m_folders.ReadResourcesFolder(m_working.c_str());
    EXPECT_EQ(ToUtf8(m_folders.m_szResources), m_root + "/launcher\\Resources");
    EXPECT_FALSE(Exists("launcher/Resources/Sounds")) << "folders are made only inside an existing one";
}

TEST_F(AppFoldersTest, AFolderThatDoesNotFitIsIgnored)
{
    // 255 characters plus the 10 of "\Resources" make 265, more than a 260-character buffer holds,
    // so the join fails and the settings file is used instead.
    SetLauncherResources(std::u16string(MAX_PATH - 5, u'a'));
    WriteFile("GameSettings.XML", "<Settings><Resources>/fits</Resources></Settings>");
    m_folders.ReadResourcesFolder(m_working.c_str());
    EXPECT_EQ(ToUtf8(m_folders.m_szResources), "/fits");
}

TEST_F(AppFoldersTest, BrokenGameSettingsChangeNothing)
{
    // The text breaks off inside a closing tag, so it is not well-formed XML and the constructor's
    // values must remain.
    WriteFile("GameSettings.XML", "<Settings><Resources>x</Res");
    m_folders.ReadResourcesFolder(m_working.c_str());
    EXPECT_EQ(ToUtf8(m_folders.m_szResources), "");
    EXPECT_EQ(ToUtf8(m_folders.m_szSounds), ".\\Sounds");
}

TEST_F(AppFoldersTest, SystemFolderMovesOnlyWhenEveryFolderCopied)
{
    // The nested "Round 1" makes the copy go down more than one level.
    for (const char* name : {"BallLogos", "CreatePlayer", "Players", "Saved Games/Round 1"})
        ASSERT_TRUE(std::filesystem::create_directories(m_root + "/System/" + name));
    WriteFile("System/Players/Ann.plr", "profile");
    WriteFile("System/Saved Games/Round 1/save.dat", "round");

    // One folder missing: nothing is removed.
    ASSERT_GT(std::filesystem::remove_all(m_root + "/System/CreatePlayer"), 0u);
    // BallLogos is copied, then the missing CreatePlayer stops the move before Players is reached.
    m_folders.MigrateSystemFolder(m_working.c_str());
    EXPECT_TRUE(Exists("System/Players"));

    ASSERT_EQ(::mkdir((m_root + "/System/CreatePlayer").c_str(), 0700), 0);
    // This second run meets the Sys/BallLogos left by the first one and must carry on past it.
    m_folders.MigrateSystemFolder(m_working.c_str());
    EXPECT_FALSE(Exists("System"));
    std::ifstream profile(m_root + "/Sys/Players/Ann.plr");
    std::string text;
    // Reads up to the first white space, which is enough for the one-word content.
    profile >> text;
    EXPECT_EQ(text, "profile");
    EXPECT_TRUE(Platform::IsFile(ToUtf16(m_root + "/Sys/Saved Games/Round 1/save.dat").c_str()));
    // An empty source folder counts as copied and still appears in the target.
    EXPECT_TRUE(Exists("Sys/CreatePlayer"));
}

}  // namespace
}  // namespace VZR
