/*
 * Runs the resource list against real files in a temporary folder and the name check against a
 * table of good and bad names. The fixture lays out a resource base, res, beside a data root, sys,
 * and gives both to the list before each of its tests. A test then creates the files it needs,
 * adds paths as a caller would, and looks at the stored entries or at what CollectPaths returns.
 * Results that come from a folder search are compared without regard to case.
 */
#include "foundation/VZ_ResourceList.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/VZPlatformText.h"
#include "platform/VZTestFolders.h"

using namespace VZR;

namespace {

class ResourceListTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (const char* folder : {"res", "res/Textures", "res/Sounds", "sys", "sys/Snds"})
            std::filesystem::create_directories(m_xFolder.Join(folder));
        VZ_ResourceFolders xFolders;
        Set(xFolders.szResourceBase, "res");
        Set(xFolders.szTextures, "res\\Textures");
        Set(xFolders.szSounds, "res\\Sounds");
        Set(xFolders.szSecondResourceBase, "res");
        Set(xFolders.szDataRoot, "sys");
        VZ_ResourceList::SetFolders(xFolders);
    }
    // The folders are static and outlive the test's list, so empty ones are put back; otherwise
    // later tests would resolve names in this test's folder.
    void TearDown() override { VZ_ResourceList::SetFolders(VZ_ResourceFolders()); }

    void Set(WCHAR* pszOut, const std::string& sRelative)
    {
        Platform::WideCopy(pszOut, MAX_PATH, Wide(sRelative).c_str());
    }
    std::u16string Wide(const std::string& sRelative) const
    {
        return m_xFolder.WidePath() + u"\\" + Platform::ToUtf16(sRelative);
    }
    void MakeFile(const std::string& sRelative)
    {
        std::string sNative = sRelative;
        // The tests write game paths with backslashes, which are not separators on every host;
        // slashes let std::filesystem see the folders.
        for (char& c : sNative)
            if (c == '\\') c = '/';
        // An ofstream creates no folders, so the parents have to exist before it opens the file.
        std::filesystem::create_directories(std::filesystem::path(m_xFolder.Join(sNative)).parent_path());
        std::ofstream(m_xFolder.Join(sNative)) << "x";
    }
    static std::string Narrow(const WCHAR* psz) { return Platform::ToUtf8(psz); }

    TestSupport::ScopedTempFolder m_xFolder{"vz-resources"};
};

TEST_F(ResourceListTest, TexturesAreKeptOnceIgnoringCaseAndStoredWithoutTheBase)
{
    MakeFile("res\\Textures\\Bark.png");
    VZ_ResourceList xList;
    // The doubled backslash stands right after the base. Had it not been collapsed first, removing
    // the base and one separator would leave \Textures\Bark.png with a leading backslash.
    xList.AddTexture(Wide("res\\\\Textures\\Bark.png").c_str(), 3);
    xList.AddTexture(Wide("RES\\TEXTURES\\BARK.PNG").c_str(), 4);
    ASSERT_EQ(xList.Entries(VZ_ResourceList::kTextures).size(), 1u);
    const ResourceListEntry& xEntry = xList.Entries(VZ_ResourceList::kTextures)[0];
    EXPECT_EQ(Narrow(xEntry.path), "Textures\\Bark.png");
    // 3 comes from the first call; the second path differs only in case, so its 4 is discarded.
    EXPECT_EQ(xEntry.value, 3);
    EXPECT_EQ(xEntry.kind, VZ_ResourceList::kTexture);
}

TEST_F(ResourceListTest, AMovedTextureIsFoundInTheTexturesFolderAndAMissingOneListedByName)
{
    // Placed one level below the textures folder, so the test also shows that the search goes into
    // subfolders.
    MakeFile("res\\Textures\\Sub\\Stone.png");
    VZ_ResourceList xList;
    xList.AddTexture(u"C:\\Elsewhere\\Stone.png", 0);
    xList.AddTexture(u"C:\\Elsewhere\\Nowhere.png", 0);
    ASSERT_EQ(xList.Entries(VZ_ResourceList::kTextures).size(), 2u);
    // The search hands back the upper-cased name it matched.
    EXPECT_EQ(
        Platform::WideCompareNoCase(xList.Entries(VZ_ResourceList::kTextures)[0].path, u"Textures\\Sub\\Stone.png"), 0)
        << Narrow(xList.Entries(VZ_ResourceList::kTextures)[0].path);
    EXPECT_EQ(Narrow(xList.Entries(VZ_ResourceList::kTextures)[1].path), "Nowhere.png");
    std::vector<ResourcePackFile> xFiles;
    xList.CollectPaths(xFiles, false);
    ASSERT_EQ(xFiles.size(), 1u);  // the missing one is dropped
}

TEST_F(ResourceListTest, DataRootFilesBecomeSystemNamesAndCanBeLeftOut)
{
    MakeFile("sys\\Snds\\Splash.wav");
    MakeFile("res\\Sounds\\Birds.wav");
    VZ_ResourceList xList;
    xList.AddFile(Wide("sys\\Snds\\Splash.wav").c_str(), 8);
    // A bare name is not a file by itself, so this one is found through the sounds folder and ends
    // up relative to the resource base.
    xList.AddFile(u"Birds.wav", 8);
    ASSERT_EQ(xList.Entries(VZ_ResourceList::kFiles).size(), 2u);
    EXPECT_EQ(Narrow(xList.Entries(VZ_ResourceList::kFiles)[0].path), ":SYSTEM:\\Snds\\Splash.wav");
    EXPECT_EQ(Platform::WideCompareNoCase(xList.Entries(VZ_ResourceList::kFiles)[1].path, u"Sounds\\Birds.wav"), 0);

    std::vector<ResourcePackFile> xFiles;
    xList.CollectPaths(xFiles, true);
    ASSERT_EQ(xFiles.size(), 1u);
    EXPECT_EQ(Platform::WideCompareNoCase(Platform::ToUtf16(xFiles[0].szStored).c_str(), u"Sounds\\Birds.wav"), 0);

    // Kept, a data-root file is found under the data root.
    xFiles.clear();
    xList.CollectPaths(xFiles, false);
    ASSERT_EQ(xFiles.size(), 2u);
    // The splash sound was added first and entries keep their order, so it is at index 0; its
    // stored name keeps the prefix while szSource is the full path.
    EXPECT_EQ(std::string(xFiles[0].szStored), ":SYSTEM:\\Snds\\Splash.wav");
    EXPECT_EQ(Platform::WideCompareNoCase(xFiles[0].szSource, Wide("sys\\Snds\\Splash.wav").c_str()), 0)
        << Narrow(xFiles[0].szSource);
}

TEST_F(ResourceListTest, SoundsMustExistAndEmptyListsCollectNothing)
{
    VZ_ResourceList xList;
    // Unlike a missing texture, which is listed by name, a missing sound is not listed at all.
    xList.AddSound(Wide("res\\Sounds\\Missing.wav").c_str());
    xList.AddSound(nullptr);
    xList.AddTexture(u"", 0);
    EXPECT_TRUE(xList.Entries(VZ_ResourceList::kSounds).empty());
    std::vector<ResourcePackFile> xFiles;
    xList.CollectPaths(xFiles, false);
    EXPECT_TRUE(xFiles.empty());
}

// Stands in for a model and counts how often it is asked for its files. Neither the model file nor
// its texture is created: AddObject does not check the disk, and AddTexture falls back to the bare
// name. The counter is mutable because CollectResources is const.
class FakeModel : public VZ_ResourceOwner {
public:
    const WCHAR* GetResourceFilePath() const override { return u"Objects\\Hut.vzo"; }
    void CollectResources(VZ_ResourceList* pxList) const override
    {
        ++m_iCollected;
        pxList->AddTexture(u"HutWall.png", 0);
    }
    mutable int m_iCollected = 0;
};

TEST_F(ResourceListTest, AModelAddsItsTexturesOnce)
{
    FakeModel xModel;
    VZ_ResourceList xList;
    xList.AddObject(&xModel, 0);
    // Stops at the Contains check, before CollectResources, so the count stays at 1.
    xList.AddObject(&xModel, 0);
    xList.AddObject(nullptr, 0);
    EXPECT_EQ(xModel.m_iCollected, 1);
    EXPECT_EQ(xList.Entries(VZ_ResourceList::kObjects).size(), 1u);
    EXPECT_EQ(xList.Entries(VZ_ResourceList::kTextures).size(), 1u);
}

TEST(ResourceNames, OnlyNamesThatStayUnderTheirFolderAreSafe)
{
    // The refused names cover absolute paths, a drive, climbing with .. at the start, in the
    // middle and behind the prefix, a prefix without its backslash, a trailing separator, a
    // control character and a stray colon.
    const struct {
        const char16_t* name;
        bool safe;
    } kCases[] = {
        {u"Textures\\Bark.png", true},
        {u":SYSTEM:\\Snds\\a.wav", true},
        {u"a/b.png", true},
        {u"", false},
        {u"\\abs.png", false},
        {u"/etc/passwd", false},
        {u"C:\\x.png", false},
        {u"..\\x.png", false},
        {u"a\\..\\..\\x", false},
        {u":SYSTEM:..\\x", false},
        {u":SYSTEM:\\..\\x", false},
        {u"a\\", false},
        {u"a\x01.png", false},
        {u"x:stream", false},
    };
    for (const auto& xCase : kCases)
        EXPECT_EQ(VZ_ResourceList::IsSafeResourceName(xCase.name), xCase.safe) << Platform::ToUtf8(xCase.name);
    EXPECT_FALSE(VZ_ResourceList::IsSafeResourceName(nullptr));
    // Exactly MAX_PATH characters: one too many, since a buffer of that size also needs the
    // terminator.
    std::u16string sLong(MAX_PATH, u'a');
    EXPECT_FALSE(VZ_ResourceList::IsSafeResourceName(sLong.c_str()));
}

}  // namespace
