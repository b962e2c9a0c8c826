// The Resources section without a device: other files (ambient sounds) packed on publish and
// found again on load, and damaged or hostile sub-sections.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>

#include "course/VZ_Course2.h"
#include "course/VZ_CourseTestSupport.h"
#include "course/VZ_Hole.h"
#include "course/VZ_ResourceRecords.h"
#include "foundation/VZ_Checksum.h"
#include "foundation/VZ_HookRecords.h"
#include "foundation/VZ_Language.h"
#include "foundation/VZ_LanguageTable.h"
#include "foundation/VZ_Log.h"
#include "platform/VZPlatformResources.h"
#include "platform/VZPlatformText.h"
#include "foundation/VZ_ResourceList.h"
#include "foundation/VZ_ZipTestSupport.h"
#include "resources/VZ_TestLanguage.h"
#include "terrain/VZ_QTNode.h"
#include "terrain/VZ_LoadProgress.h"

using namespace VZR;
using namespace VZR::CourseTest;

namespace {
// Saves courses to a temporary folder as published, editor and play-by-mail files, then checks the
// result by reading raw words at fixed offsets, by loading the file into a second course, or both.
// The first fixture supplies a course with one ambient sound; a derived one adds a course with an
// object and a tree, whose files can be deleted so that a play-by-mail save has to take them from
// an earlier published file. Further fixtures install language tables to check hole titles, labels
// and default names, and the last test unpacks a zip package. Resource folders, tree hooks and
// language tables are shared by the whole process, so set-up must come before any course is
// created or saved, and tear-down puts the folders and tables back.
class CourseResources : public ::testing::Test, public CourseFixture {
protected:
    // The folders are set before the course is created or published, because the course names its
    // sound only as Birds.wav and the full path has to come from szSounds. The sound is seven
    // bytes of plain text, not real audio, so the tests can compare it as a string and expect a
    // size of 7.
    void SetUp() override
    {
        std::filesystem::create_directories(Path("res/Sounds"));
        std::filesystem::create_directories(Path("sys"));
        VZ_ResourceFolders xFolders;
        Platform::WideCopy(xFolders.szResourceBase, MAX_PATH, WidePath("res").c_str());
        Platform::WideCopy(xFolders.szSounds, MAX_PATH, WidePath("res\\Sounds").c_str());
        Platform::WideCopy(xFolders.szTextures, MAX_PATH, WidePath("res\\Textures").c_str());
        Platform::WideCopy(xFolders.szDataRoot, MAX_PATH, WidePath("sys").c_str());
        VZ_ResourceList::SetFolders(xFolders);
        WriteBytes(Path("res/Sounds/Birds.wav"), {'a', 'm', 'b', 'i', 'e', 'n', 't'});
        course.Reset();
        course.CreateEmpty();
        CourseSettingsPayload& d = course.m_xSettings.m_xData;
        d.iAmbientCount = 1;
        Platform::WideCopy(d.axAmbient[0].acFile, 260, u"Birds.wav");
    }
    // The folder settings are static, so a default set replaces them; otherwise the next test
    // would look in this test's directory.
    void TearDown() override { VZ_ResourceList::SetFolders(VZ_ResourceFolders()); }

    // The published file and the offset of its Resources section.
    std::vector<BYTE> Published(DWORD* pdwResources)
    {
        // An EXPECT and not an ASSERT, since a fatal assertion can only be used in a function
        // returning void. When no Resources section is found, *pdwResources keeps its value, which
        // is why callers start it at 0 and then check that it changed.
        EXPECT_TRUE(course.PublishFile(WidePath("r.VJP").c_str(), 512, 0));
        std::vector<BYTE> xBytes = ReadBytes(Path("r.VJP"));
        for (const SectionInfo& x : Sections(xBytes))
            if (x.dwID == CourseSection::kResources) *pdwResources = x.dwOffset;
        return xBytes;
    }

    VZ_Course2 course;
};

TEST_F(CourseResources, AnAmbientSoundTravelsAsAnOtherFile)
{
    DWORD dwResources = 0;
    const std::vector<BYTE> xBytes = Published(&dwResources);
    ASSERT_NE(dwResources, 0u);
    // The section has a 12-byte header, then a container: its magic at +12, the number of
    // sub-sections at +16 and the file offset of the first one at +24.
    EXPECT_EQ(GetWord(xBytes, dwResources + 12), kFileContainerMagic);
    ASSERT_EQ(GetWord(xBytes, dwResources + 16), 1u);
    // The offset stored here counts from the start of the file, not of the section. A sub-section
    // has its identifier at +4, its length at +8 and its record at +12.
    const DWORD dwSub = GetWord(xBytes, dwResources + 24);
    EXPECT_EQ(GetWord(xBytes, dwSub + 4), ResourceSection::kOther);
    // The record holds the data offset at +536 and the data size at +540, so it ends at 544. The
    // offset counts from the start of the record, so 544 means that the sound follows directly.
    EXPECT_EQ(GetWord(xBytes, dwSub + 12 + 536), 544u);  // data offset
    EXPECT_EQ(GetWord(xBytes, dwSub + 12 + 540), 7u);    // data size

    VZ_Course2 loaded;
    ASSERT_EQ(loaded.LoadFile(WidePath("r.VJP").c_str(), COURSE_KIND_PUBLISHED, false), CourseLoadResult::Ok);
    ASSERT_EQ(loaded.GetOtherResources().size(), 1u);
    const VZ_Course2::OtherResource& xOther = loaded.GetOtherResources()[0];
    EXPECT_EQ(Platform::WideCompareNoCase(xOther.acPath, WidePath("res\\Sounds\\Birds.wav").c_str()), 0)
        << Platform::ToUtf8(xOther.acPath);
    ASSERT_EQ(xOther.dwSize, 7u);
    // After loading, dwOffset is a position in the whole file, unlike the 544 in the record, so it
    // can index the published bytes directly.
    EXPECT_EQ(std::string(xBytes.begin() + xOther.dwOffset, xBytes.begin() + xOther.dwOffset + 7), "ambient");
    // Found again by name, in any case, as an open file at its data.
    std::u16string sUpper = WidePath("res\\Sounds\\Birds.wav");
    // Only a to z are changed, by hand, so the result does not depend on a locale. The path
    // differs from the packed one in case alone.
    for (char16_t& c : sUpper) c = (c >= u'a' && c <= u'z') ? static_cast<char16_t>(c - u'a' + u'A') : c;
    EXPECT_TRUE(loaded.HasEmbeddedFile(sUpper.c_str()));
    // The whole path is compared, so the bare file name finds nothing.
    EXPECT_FALSE(loaded.HasEmbeddedFile(u"Birds.wav"));
    DWORD dwSize = 0;
    std::FILE* pFile = loaded.OpenEmbeddedFile(sUpper.c_str(), &dwSize);
    ASSERT_NE(pFile, nullptr);
    // One byte longer than the sound and zeroed, so the seven bytes read are already terminated
    // for the string comparison below.
    char acData[8] = {};
    EXPECT_EQ(std::fread(acData, 1, dwSize, pFile), 7u);
    std::fclose(pFile);
    EXPECT_EQ(std::string(acData), "ambient");
    // dwSize still holds 7 from the call that succeeded, so the 0 expected next shows that a
    // failed lookup clears it.
    EXPECT_EQ(loaded.OpenEmbeddedFile(u"Birds.wav", &dwSize), nullptr);
    EXPECT_EQ(dwSize, 0u);
}

// Each record of the Resources section is decoded whole and may take long (a tree's pictures);
// the ten steps of its stage need not move the shown percentage, so the load's progress is kept
// showing after every record.
TEST_F(CourseResources, TheLoadKeepsItsProgressShowingAfterEachResource)
{
    const char* const apszNames[] = {"Birds.wav", "Wind.wav", "Sea.wav", "Crowd.wav"};
    CourseSettingsPayload& d = course.m_xSettings.m_xData;
    d.iAmbientCount = 4;
    for (int i = 0; i < 4; ++i) {
        // Birds.wav is written again here with other contents. All four files must exist before
        // publishing, or the count of 4 checked below would not be reached.
        WriteBytes(Path(std::string("res/Sounds/") + apszNames[i]), {'s', 'o', 'u', 'n', 'd'});
        Platform::WideCopy(d.axAmbient[i].acFile, 260, Platform::ToUtf16(apszNames[i]).c_str());
    }
    DWORD dwResources = 0;
    const std::vector<BYTE> xBytes = Published(&dwResources);
    ASSERT_NE(dwResources, 0u);
    ASSERT_EQ(GetWord(xBytes, dwResources + 16), 4u);

    // The calls counted inside the Resources section's stage of ten steps.
    struct Recorder : VZ_LoadProgress {
        std::vector<int> xStages;
        int iInResources = 0;
        void BeginStage(int iSteps) override { xStages.push_back(iSteps); }
        void SetMessage(const char*) override {}
        void EndStage() override { xStages.pop_back(); }
        void KeepShowing() override
        {
            // The stack's top is the innermost open stage, so calls made in a nested stage with
            // another number of steps are not counted. The empty check matters because a call may
            // also come when no stage is open.
            if (!xStages.empty() && xStages.back() == 10) ++iInResources;
        }
    } xProgress;
    VZ_Course2 loaded;
    loaded.SetLoadProgress(&xProgress);
    ASSERT_EQ(loaded.LoadFile(WidePath("r.VJP").c_str(), COURSE_KIND_PUBLISHED, false), CourseLoadResult::Ok);
    loaded.SetLoadProgress(nullptr);
    EXPECT_EQ(loaded.GetOtherResources().size(), 4u);
    // At least four, one for each packed sound; further calls within the same stage do no harm.
    EXPECT_GE(xProgress.iInResources, 4);
}

// A texture file that does not load is logged once as not loaded and left out; the save goes on.
TEST_F(CourseResources, ATextureThatDoesNotLoadIsLoggedOnceAndLeftOut)
{
    std::filesystem::create_directories(Path("res/Textures"));
    // The file exists but its bytes are not a PNG, so it is the decoding that fails and not the
    // search for the file.
    WriteBytes(Path("res/Textures/Preview.png"), {'n', 'o', 't', ' ', 'a', ' ', 'p', 'n', 'g'});
    Platform::WideCopy(course.m_xSettings.m_xData.acLogo, 260, u"Preview.png");
    std::filesystem::create_directories(Path("log"));
    ASSERT_TRUE(OpenLogFile(u"test\n", WidePath("log").c_str()));
    DWORD dwResources = 0;
    const std::vector<BYTE> xBytes = Published(&dwResources);
    // The log is closed before it is read back, so that buffered lines are in the file.
    CloseLogFile();
    const std::vector<BYTE> xLog = ReadBytes(Path("log/LOGFILES/LOGFILE.TXT"));
    const std::string sLog(xLog.begin(), xLog.end());
    EXPECT_NE(sLog.find("<Publish>: Failed to load texture"), std::string::npos) << sLog;
    // The failure must be reported as a load failure alone, with no second message about output
    // for the same texture.
    EXPECT_EQ(sLog.find("[Publish] Failed to output texture"), std::string::npos) << sLog;
    ASSERT_NE(dwResources, 0u);
    EXPECT_EQ(GetWord(xBytes, dwResources + 16), 1u);  // the ambient sound only
}

// A publish shows the triangle meshes as a stage of one step for every 64-metre node, each
// stage closed again.
TEST_F(CourseResources, PublishingShowsTheTriangleMeshesAsAStageOfTheirNodes)
{
    struct Recorder : VZ_LoadProgress {
        std::vector<int> xBegun;
        int iOpen = 0;
        void BeginStage(int iSteps) override
        {
            xBegun.push_back(iSteps);
            ++iOpen;
        }
        void SetMessage(const char*) override {}
        void EndStage() override { --iOpen; }
    } xProgress;
    int iNodes = 0;
    course.GetTerrain()->CountMeshNodes(VZ_Course2::kMeshNodeSize, iNodes);
    // The check further down looks for a stage by its number of steps alone, so a very small count
    // could be matched by some unrelated stage.
    ASSERT_GT(iNodes, 6);
    course.SetLoadProgress(&xProgress);
    DWORD dwResources = 0;
    Published(&dwResources);
    // The course belongs to the fixture and outlives the recorder, a local of this test, so the
    // pointer has to be cleared before the test ends.
    course.SetLoadProgress(nullptr);
    EXPECT_EQ(xProgress.iOpen, 0);
    EXPECT_NE(std::find(xProgress.xBegun.begin(), xProgress.xBegun.end(), iNodes), xProgress.xBegun.end())
        << ::testing::PrintToString(xProgress.xBegun);
}

TEST_F(CourseResources, DamagedOrHostileRecordsAreRefused)
{
    DWORD dwResources = 0;
    const std::vector<BYTE> xGood = Published(&dwResources);
    ASSERT_NE(dwResources, 0u);
    // Skips the sub-section's 12-byte header, so the offsets in the cases are those of the record
    // itself: name from +16, data offset at +536, data size at +540.
    const DWORD dwRecord = GetWord(xGood, dwResources + 24) + 12;
    struct Case {
        const char* what;
        std::function<void(std::vector<BYTE>&)> damage;
        CourseLoadResult result;
        size_t others;
    };
    // Two kinds of damage are told apart. Wrong sizes, offsets, counts or magic make the whole
    // load fail: a data offset of 600 is refused because the record is 544 bytes long, and a size
    // of 0x10000 because the sub-section holds only seven bytes of data. A name that points
    // outside its folder leaves the structure intact, so the course loads and only that file is
    // dropped.
    const Case kCases[] = {
        {"data size 0", [&](auto& b) { PutWord(b, dwRecord + 540, 0); }, CourseLoadResult::ReaderFailed, 0},
        {"data past the sub-section", [&](auto& b) { PutWord(b, dwRecord + 540, 0x10000); },
         CourseLoadResult::ReaderFailed, 0},
        {"data offset not the record size", [&](auto& b) { PutWord(b, dwRecord + 536, 600); },
         CourseLoadResult::ReaderFailed, 0},
        {"bad container magic", [&](auto& b) { PutWord(b, dwResources + 12, 1); }, CourseLoadResult::ReaderFailed, 0},
        {"count past the section", [&](auto& b) { PutWord(b, dwResources + 16, 0x1000000); },
         CourseLoadResult::ReaderFailed, 0},
        {"name leaving its folder",
         [&](auto& b) {
             const char16_t* psz = u"..\\..\\x";
             // Names are stored as two-byte characters with the low byte first, so character i
             // lies at +16 + 2 * i. The loop stops before the terminator, so the rest of the old
             // name stays behind the new start.
             for (int i = 0; psz[i]; ++i)
                 b[dwRecord + 16 + 2 * i] = static_cast<BYTE>(psz[i]), b[dwRecord + 17 + 2 * i] = 0;
         },
         CourseLoadResult::Ok, 0},
        {"absolute name",
         [&](auto& b) {
             b[dwRecord + 16] = '/';
             b[dwRecord + 17] = 0;
         },
         CourseLoadResult::Ok, 0},
    };
    for (const Case& x : kCases) {
        // Damage is done to a fresh copy, so cases do not add up, and a new course takes each
        // load, so nothing left by an earlier case can be counted.
        std::vector<BYTE> xBytes = xGood;
        x.damage(xBytes);
        WriteBytes(Path("d.VJP"), xBytes);
        VZ_Course2 loaded;
        EXPECT_EQ(loaded.LoadFile(WidePath("d.VJP").c_str(), COURSE_KIND_PUBLISHED, false), x.result) << x.what;
        EXPECT_EQ(loaded.GetOtherResources().size(), x.others) << x.what;
    }
}
}  // namespace

namespace {
// A model file the course's objects use, listed as the model manager would list it.
class ListedModel final : public VZ_ResourceOwner {
public:
    explicit ListedModel(std::u16string sPath) : m_sPath(std::move(sPath)) {}
    // The pointer leads into m_sPath and is valid only as long as this object lives.
    const WCHAR* GetResourceFilePath() const override { return m_sPath.c_str(); }
    void CollectResources(VZ_ResourceList*) const override {}

private:
    std::u16string m_sPath;
};

// A course whose objects use one model file and whose one tree stands in the objects folder.
class ObjectCourse final : public VZ_Course2 {
public:
    std::u16string m_sModel;
    // The base class lists its own files first and the model is added after them. xModel lives
    // only until this method returns, so the list has to take what it needs from it during
    // AddObject.
    void CollectResources(VZ_ResourceList* pxList) override
    {
        VZ_Course2::CollectResources(pxList);
        const ListedModel xModel(m_sModel);
        pxList->AddObject(&xModel, 0);
    }
};

// A file named by a game path (backslashes), read through the game's own stream.
std::vector<BYTE> ReadGameFile(const WCHAR* pszFile)
{
    VZ_FileStream xIn;
    std::vector<BYTE> xBytes;
    if (xIn.OpenRead(pszFile)) {
        xBytes.resize(xIn.GetFileSize());
        // A short read empties the result, so callers see either the whole file or nothing. An
        // empty vector therefore stands for a file that did not open, one that was cut short and
        // one that has no bytes.
        if (xIn.Read(xBytes.data(), static_cast<DWORD>(xBytes.size())) != xBytes.size()) xBytes.clear();
    }
    return xBytes;
}

// The tree engine's writer stood in for: the record and the file, unchanged.
bool WriteTestTree(VZ_FileStream* pxStream, const WCHAR* pszName, const WCHAR* pszFile, DWORD dwFlags, DWORD dwSecond,
                   INT)
{
    // The file is read before anything is written, because the record in front of the data has to
    // carry its size. An unreadable or empty tree file makes the function return false with the
    // stream untouched.
    const std::vector<BYTE> xBytes = ReadGameFile(pszFile);
    VZ_ResTreeHeader xRecord;
    Platform::WideCopy(xRecord.m_xData.acName, 260, pszName);
    xRecord.m_xData.dwFlags = dwFlags;
    xRecord.m_xData.dwSecond = dwSecond;
    xRecord.m_xData.dwDataSize = static_cast<DWORD>(xBytes.size());
    return !xBytes.empty() && xRecord.Write(pxStream) &&
           pxStream->Write(xBytes.data(), static_cast<DWORD>(xBytes.size())) == xBytes.size();
}

class PlayMailFallback : public CourseResources {
protected:
    void SetUp() override
    {
        // The base set-up comes first, since it sets the resource folders that the paths and the
        // new course below depend on.
        CourseResources::SetUp();
        std::filesystem::create_directories(Path("res/Objects"));
        std::filesystem::create_directories(Path("sys/Objects/Trees"));
        WriteBytes(Path("res/Objects/Shed.VQ2"), {'s', 'h', 'e', 'd'});
        // Trees lie under the data root, sys, while objects lie under the resource base, res, so
        // the tests cover both roots.
        WriteBytes(Path("sys/Objects/Trees/OAK.VZM"), {'o', 'a', 'k', '!', '!'});
        shed.m_sModel = WidePath("res\\Objects\\Shed.VQ2");
        shed.CreateEmpty();
        // Starting from a default record gives the fields not set here their usual values. The 77
        // is a marker that the published tree record must carry as its second value.
        PlacedTreePayload xTree = VZ_PlacedTreeRecord().m_xData;
        Platform::WideCopy(xTree.acModel, 260, u"Trees\\OAK.VZM");
        xTree.iModelSize = 77;
        shed.m_xTrees.push_back(xTree);
    }

    // The Resources sub-sections of a file: identifier and bytes.
    static std::vector<std::pair<DWORD, std::vector<BYTE>>> Packed(const std::vector<BYTE>& xBytes)
    {
        std::vector<std::pair<DWORD, std::vector<BYTE>>> xOut;
        for (const SectionInfo& x : Sections(xBytes)) {
            if (x.dwID != CourseSection::kResources) continue;
            DWORD dwSub = GetWord(xBytes, x.dwOffset + 24);
            for (DWORD i = 0; i < GetWord(xBytes, x.dwOffset + 16); ++i) {
                const DWORD dwLength = GetWord(xBytes, dwSub + 8);
                xOut.push_back({GetWord(xBytes, dwSub + 4),
                                std::vector<BYTE>(xBytes.begin() + dwSub, xBytes.begin() + dwSub + dwLength)});
                dwSub += dwLength;
            }
        }
        return xOut;
    }
    // Returns the first entry with this identifier, or null. The pointer leads into xPacked, so
    // that vector must outlive it; never pass a temporary.
    static const std::vector<BYTE>* Find(const std::vector<std::pair<DWORD, std::vector<BYTE>>>& xPacked, DWORD dwID)
    {
        for (const auto& x : xPacked)
            if (x.first == dwID) return &x.second;
        return nullptr;
    }

    VZ_ScopedHook treeHooks{&VZ_Course2::GetTreeResourceHooks, &VZ_Course2::SetTreeResourceHooks,
                            TreeResourceHooks{.write = &WriteTestTree}};
    ObjectCourse shed;
};

// A play-by-mail save on a machine without the course's object and tree files takes them from
// the published course the game came in: the object's sub-section byte for byte, the tree's
// file through the tree writer. Without the fallback, or with one that is not a published
// course, they are left out and the save still succeeds.
TEST_F(PlayMailFallback, MissingObjectsAndTreesComeFromThePublishedCourse)
{
    ASSERT_TRUE(shed.PublishFile(WidePath("game.VJP").c_str(), 512, 0));
    const auto xPublished = Packed(ReadBytes(Path("game.VJP")));
    const std::vector<BYTE>* pxObject = Find(xPublished, ResourceSection::kObject);
    const std::vector<BYTE>* pxTree = Find(xPublished, ResourceSection::kTree);
    ASSERT_NE(pxObject, nullptr);
    ASSERT_NE(pxTree, nullptr);
    EXPECT_EQ(GetWord(*pxTree, 12 + 540), 77u);  // the kit's integer travels as the second value

    // With both files gone from disk, game.VJP is the only place their contents can still come
    // from.
    std::filesystem::remove(Path("res/Objects/Shed.VQ2"));
    std::filesystem::remove(Path("sys/Objects/Trees/OAK.VZM"));
    ASSERT_TRUE(shed.SavePlayMailFile(WidePath("mail.VJP").c_str(), 32, 0, WidePath("game.VJP").c_str()));
    const auto xMail = Packed(ReadBytes(Path("mail.VJP")));
    ASSERT_NE(Find(xMail, ResourceSection::kObject), nullptr);
    EXPECT_EQ(*Find(xMail, ResourceSection::kObject), *pxObject);
    ASSERT_NE(Find(xMail, ResourceSection::kTree), nullptr);
    // The tree is written anew and not copied, yet it must come out identical: the test writer
    // passes the file through unchanged, so a difference would mean that the name, flags or second
    // value was lost on the way.
    EXPECT_EQ(*Find(xMail, ResourceSection::kTree), *pxTree);
    EXPECT_EQ(Find(xMail, ResourceSection::kSound), nullptr);

    // The fallback file loads again as a course with its packed files.
    VZ_Course2 loaded;
    EXPECT_EQ(loaded.LoadFile(WidePath("mail.VJP").c_str(), COURSE_KIND_PUBLISHED, false), CourseLoadResult::Ok);

    // The three cases are no fallback at all, a file that does not exist, and a real course file
    // of the wrong kind. The empty string is turned into a null pointer for the call.
    for (const char* pszFallback : {"", "none.VJP", "editor.VJ2"}) {
        if (std::string(pszFallback) == "editor.VJ2") {
            ASSERT_TRUE(course.SaveEditorFile(WidePath("editor.VJ2").c_str()));
        }
        // Kept in a named variable so that the pointer from c_str() stays valid during the save.
        const std::u16string sFallback = pszFallback[0] ? WidePath(pszFallback) : u"";
        ASSERT_TRUE(
            shed.SavePlayMailFile(WidePath("bare.VJP").c_str(), 32, 0, pszFallback[0] ? sFallback.c_str() : nullptr))
            << pszFallback;
        const auto xBare = Packed(ReadBytes(Path("bare.VJP")));
        EXPECT_EQ(Find(xBare, ResourceSection::kObject), nullptr) << pszFallback;
        EXPECT_EQ(Find(xBare, ResourceSection::kTree), nullptr) << pszFallback;
    }
}

// The fallback is matched by bare file name, case ignored, and only within its own kind; a
// damaged fallback file gives nothing rather than a crash.
TEST_F(PlayMailFallback, FallbackLookupMatchesBareNamesOfItsKind)
{
    ASSERT_TRUE(shed.PublishFile(WidePath("game.VJP").c_str(), 512, 0));
    std::vector<BYTE> xSub;
    // Both the folder and the case differ from the packed name, so only the bare name, compared
    // without case, can match. The bytes returned start at the sub-section header, hence the
    // identifier at +4.
    EXPECT_TRUE(VZ_Course2::FindFallbackResource(WidePath("game.VJP").c_str(), ResourceSection::kObject,
                                                 u"Elsewhere\\SHED.vq2", xSub));
    EXPECT_EQ(GetWord(xSub, 4), ResourceSection::kObject);
    // The name is packed, but as an object, so asking for a tree must fail.
    EXPECT_FALSE(
        VZ_Course2::FindFallbackResource(WidePath("game.VJP").c_str(), ResourceSection::kTree, u"Shed.VQ2", xSub));
    EXPECT_FALSE(
        VZ_Course2::FindFallbackResource(WidePath("game.VJP").c_str(), ResourceSection::kObject, u"Barn.VQ2", xSub));
    WCHAR acTemp[MAX_PATH];
    // The tree's data goes to a temporary file whose path is returned in acTemp; the caller has to
    // delete it.
    ASSERT_TRUE(VZ_Course2::ExtractFallbackTree(WidePath("game.VJP").c_str(), u"oak.vzm", acTemp));
    EXPECT_EQ(ReadGameFile(acTemp), (std::vector<BYTE>{'o', 'a', 'k', '!', '!'}));
    Platform::DeleteFile(acTemp);

    // Cut short anywhere: never a crash, never a match past the end.
    const std::vector<BYTE> xGood = ReadBytes(Path("game.VJP"));
    // The cuts fall near the start, in the middle and three bytes before the end, so the lookup
    // meets missing headers as well as lengths that run past the end.
    for (size_t uCut : {size_t(10), size_t(60), xGood.size() / 2, xGood.size() - 3}) {
        WriteBytes(Path("cut.VJP"), std::vector<BYTE>(xGood.begin(), xGood.begin() + static_cast<long>(uCut)));
        // The result is ignored on purpose: depending on the cut the object may still be whole,
        // and either answer is right.
        VZ_Course2::FindFallbackResource(WidePath("cut.VJP").c_str(), ResourceSection::kObject, u"Shed.VQ2", xSub);
        if (VZ_Course2::ExtractFallbackTree(WidePath("cut.VJP").c_str(), u"OAK.VZM", acTemp))
            Platform::DeleteFile(acTemp);
    }
}
}  // namespace

// The play-by-mail record names the course's first hole in the player's language: "Hole" and
// the number, or a practice range's abbreviation. A German table shows the texts are looked up.
class PlayMailTitle : public VZ_TestLanguage, public CourseFixture {};

class PlayMailGermanTitle : public ::testing::Test, public CourseFixture {
protected:
    static constexpr DWORD kGameResource = 0x7e01, kEditorResource = 0x7e02;
    // Builds a language resource in the same container form as the Resources section: a 16-byte
    // header with magic, count 2 and first offset 16, then one sub-section for each language. Here
    // the word at +4 of a sub-section is the hash of the language's name, and the length counts
    // the 12-byte header, so a table of 100 bytes gives 112.
    static std::vector<BYTE> Container(const std::vector<BYTE>& english, const std::vector<BYTE>& german)
    {
        std::vector<BYTE> out(16);
        PutWord(out, 0, 0x40a41481);
        PutWord(out, 4, 2);
        PutWord(out, 12, 16);
        for (const auto& [name, table] : {std::pair(u"ENGLISH", &english), std::pair(u"GERMAN", &german)}) {
            std::vector<BYTE> head(12);
            PutWord(head, 0, 0x8a3dda02);
            PutWord(head, 4, HashWideString(name));
            PutWord(head, 8, static_cast<DWORD>(12 + table->size()));
            out.insert(out.end(), head.begin(), head.end());
            out.insert(out.end(), table->begin(), table->end());
        }
        return out;
    }
    void SetUp() override
    {
        // One slot for each identifier from 1000201 to 1000998, 798 in all, with the index being
        // the identifier less 1000201; 1000378 lands in slot 177. Slots not filled below stay
        // empty strings.
        std::vector<std::u16string> texts(1000998 - 1000201 + 1);
        const auto at = [&](DWORD id) -> std::u16string& { return texts[id - 1000201]; };
        at(1000201) = u"Unbenannt";
        at(1000202) = u"Anonym";
        at(1000378) = u"Loch";
        at(1000994) = u"AB";
        at(1000996) = u"CB";
        at(1000998) = u"PB";
        // The last two numbers given to Build are repeated in ConfigureTable below, 1 and 2 for
        // the game table, 3 and 4 for the editor table; change them together.
        m_game =
            Container(VZ_LanguageTable::Build(1000378, {u"Hole"}, 1, 2), VZ_LanguageTable::Build(1000201, texts, 1, 2));
        m_editor =
            Container(VZ_LanguageTable::Build(0, {u"Select"}, 3, 4), VZ_LanguageTable::Build(0, {u"Auswahl"}, 3, 4));
        Platform::RegisterResource(kLanguageResourceType, kGameResource, m_game.data(),
                                   static_cast<DWORD>(m_game.size()));
        Platform::RegisterResource(kLanguageResourceType, kEditorResource, m_editor.data(),
                                   static_cast<DWORD>(m_editor.size()));
        VZ_Language& language = GetLanguage();
        // The language object is shared by the process, so tables left from earlier use are
        // dropped before the new ones are configured and German is selected.
        language.FreeTables();
        language.ConfigureTable(VZ_Language::kGameTable, kLanguageResourceType, kGameResource, nullptr, 1, 2);
        language.ConfigureTable(VZ_Language::kEditorTable, kLanguageResourceType, kEditorResource, nullptr, 3, 4);
        ASSERT_TRUE(language.SelectLanguage(2));  // German
    }
    // The tables are freed before the resources they were loaded from are unregistered.
    void TearDown() override
    {
        GetLanguage().FreeTables();
        Platform::UnregisterResource(kLanguageResourceType, kGameResource);
        Platform::UnregisterResource(kLanguageResourceType, kEditorResource);
    }
    // Members and not locals of SetUp, because the registration is given pointers into them and
    // they must last until TearDown unregisters them.
    std::vector<BYTE> m_game, m_editor;
};

TEST_F(PlayMailGermanTitle, FirstHoleTitleComesFromTheLanguageTable)
{
    struct Case {
        INT number;
        INT kind;
        std::u16string title;
    };
    // An ordinary hole gets the word and its number, while practice ranges have negative numbers
    // that must not show in the title.
    const Case cases[] = {{7, 0, u"Loch 7"}, {-1, 1, u"AB"}, {-2, 2, u"CB"}, {-3, 3, u"PB"}};
    for (const Case& c : cases) {
        VZ_Course2 course;
        course.CreateEmpty();
        course.AddHole(c.number)->m_iPracticeKind = c.kind;
        ASSERT_TRUE(course.SavePlayMailFile(WidePath("title.VJP").c_str(), 32, 0, nullptr));
        const std::vector<BYTE> bytes = ReadBytes(Path("title.VJP"));
        std::u16string terminated = c.title;
        // The terminator is part of the search, so a title of "Loch 7" would not be satisfied by
        // "Loch 70". That makes 7 characters, or 14 bytes, to look for anywhere in the file.
        terminated.push_back(0);
        const auto* pBegin = reinterpret_cast<const BYTE*>(terminated.data());
        EXPECT_NE(std::search(bytes.begin(), bytes.end(), pBegin, pBegin + terminated.size() * 2), bytes.end())
            << Platform::ToUtf8(c.title);
    }
}

// A new course is named and signed in the player's language.
TEST_F(PlayMailGermanTitle, ANewCourseTakesItsNameAndAuthorFromTheLanguageTable)
{
    VZ_Course2 course;
    course.CreateEmpty();
    EXPECT_EQ(std::u16string(course.m_xSettings.m_xData.acName), u"Unbenannt");
    EXPECT_EQ(std::u16string(course.m_xSettings.m_xData.acAuthor), u"Anonym");
}

TEST_F(PlayMailTitle, HoleLabels)
{
    struct Case {
        INT number;
        INT kind;
        std::u16string label;
    };
    // The number is the label only for kind 0. The last case has a kind that is not known, and
    // there GetLabel must leave the buffer as it was, which the text filled in beforehand shows.
    const Case cases[] = {{12, 0, u"12"}, {-1, 1, u"DR"}, {-2, 2, u"CR"}, {-3, 3, u"PR"}, {-4, 9, u"untouched"}};
    for (const Case& c : cases) {
        VZ_Hole hole;
        hole.m_iNumber = c.number;
        hole.m_iPracticeKind = c.kind;
        WCHAR text[16] = u"untouched";
        hole.GetLabel(16, text);
        EXPECT_EQ(std::u16string(text), c.label) << c.number;
    }
    // A short text keeps what fits, terminated.
    VZ_Hole range;
    range.m_iPracticeKind = 2;
    // The size passed counts characters including the terminator, so of "CR" only the C fits. Both
    // places start as x, so a missing terminator would show.
    WCHAR text[2] = {u'x', u'x'};
    range.GetLabel(2, text);
    EXPECT_EQ(std::u16string(text), u"C");
}

// Only the editor's and the published saves rename the course; a play-by-mail copy does not.
TEST_F(PlayMailTitle, PlayMailSaveKeepsTheCourseFileName)
{
    VZ_Course2 course;
    course.CreateEmpty();
    course.AddHole(1);
    ASSERT_TRUE(course.SaveEditorFile(WidePath("Links.VJ2").c_str()));
    EXPECT_EQ(std::u16string(course.GetFileName()), u"Links.VJ2");
    ASSERT_TRUE(course.SavePlayMailFile(WidePath("mail.VJP").c_str(), 32, 0, nullptr));
    EXPECT_EQ(std::u16string(course.GetFileName()), u"Links.VJ2");
    ASSERT_TRUE(course.PublishFile(WidePath("Links.VJP").c_str(), 32, 0));
    EXPECT_EQ(std::u16string(course.GetFileName()), u"Links.VJP");
}

namespace {
// "Save And Zip": the course file and every file it uses, next to the course file and named
// after it even when a folder above has a dot; a course using no files holds only itself.
TEST_F(PlayMailFallback, ZipPackageHoldsTheCourseAndEveryFileItUses)
{
    std::filesystem::create_directories(Path("res/Textures"));
    WriteBytes(Path("res/Textures/Preview.png"), {'p', 'n', 'g'});
    Platform::WideCopy(shed.m_xSettings.m_xData.acLogo, 260, u"Preview.png");
    // Birds.wav itself was written by the base fixture; this course only has to name it.
    Platform::WideCopy(shed.m_xSettings.m_xData.axAmbient[0].acFile, 260, u"Birds.wav");
    shed.m_xSettings.m_xData.iAmbientCount = 1;
    std::filesystem::create_directories(Path("my.courses"));
    VZ_Course2::SetCoursesFolder(WidePath("my.courses").c_str());
    EXPECT_FALSE(shed.ZipResources());  // never saved: no file name
    ASSERT_TRUE(shed.SaveEditorFile(WidePath("my.courses\\Shed Links.VJ2").c_str()));
    ASSERT_TRUE(shed.ZipResources());
    // The package takes the course's name with its extension replaced. Only a dot in the last part
    // of the path counts, so the one in my.courses must not be taken for the start of an
    // extension.
    const auto xEntries = ZipTest::ReadWithPython(Path("my.courses/Shed Links.ZIP"));
    // Entry names are in capitals with forward slashes and relative to their root, so the object
    // from res and the tree from sys end up under the same OBJECTS folder.
    const std::pair<const char*, std::string> kExpected[] = {
        {"SHED LINKS.VJ2", "my.courses/Shed Links.VJ2"},        {"TEXTURES/PREVIEW.PNG", "res/Textures/Preview.png"},
        {"SOUNDS/BIRDS.WAV", "res/Sounds/Birds.wav"},           {"OBJECTS/SHED.VQ2", "res/Objects/Shed.VQ2"},
        {"OBJECTS/TREES/OAK.VZM", "sys/Objects/Trees/OAK.VZM"},
    };
    // An exact count, so that a file packed twice or one that does not belong fails the test even
    // though the loop below only looks for expected names.
    ASSERT_EQ(xEntries.size(), std::size(kExpected));
    for (const auto& [pszName, sFile] : kExpected) {
        const std::string sName = pszName;  // a structured binding cannot be captured before C++20 in every compiler
        const auto it = std::find_if(xEntries.begin(), xEntries.end(), [&](const auto& e) { return e.name == sName; });
        ASSERT_NE(it, xEntries.end()) << pszName;
        const std::vector<BYTE> xBytes = ReadBytes(Path(sFile));
        EXPECT_EQ(it->bytes, std::string(xBytes.begin(), xBytes.end())) << pszName;
        EXPECT_TRUE(it->crcOk) << pszName;
    }
    EXPECT_EQ(xEntries[0].name, "SHED LINKS.VJ2");  // the course comes first

    VZ_Course2 plain;
    plain.CreateEmpty();
    ASSERT_TRUE(plain.SaveEditorFile(WidePath("my.courses\\Plain.VJ2").c_str()));
    ASSERT_TRUE(plain.ZipResources());
    const auto xPlain = ZipTest::ReadWithPython(Path("my.courses/Plain.ZIP"));
    ASSERT_EQ(xPlain.size(), 1u);
    EXPECT_EQ(xPlain[0].name, "PLAIN.VJ2");
}
}  // namespace
