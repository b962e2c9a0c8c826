// The Resources section without a device: other files (ambient sounds) packed on publish and
// found again on load, and damaged or hostile sub-sections.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "course/VZ_Course2.h"
#include "course/VZ_CourseTestSupport.h"
#include "course/VZ_ResourceRecords.h"
#include "foundation/VZ_ResourceList.h"

using namespace VZR;
using namespace VZR::CourseTest;

namespace {
class CourseResources : public ::testing::Test, public CourseFixture {
protected:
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
    void TearDown() override { VZ_ResourceList::SetFolders(VZ_ResourceFolders()); }

    // The published file and the offset of its Resources section.
    std::vector<BYTE> Published(DWORD* pdwResources)
    {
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
    EXPECT_EQ(GetWord(xBytes, dwResources + 12), kFileContainerMagic);
    ASSERT_EQ(GetWord(xBytes, dwResources + 16), 1u);
    const DWORD dwSub = GetWord(xBytes, dwResources + 24);
    EXPECT_EQ(GetWord(xBytes, dwSub + 4), ResourceSection::kOther);
    EXPECT_EQ(GetWord(xBytes, dwSub + 12 + 536), 544u); // data offset
    EXPECT_EQ(GetWord(xBytes, dwSub + 12 + 540), 7u);   // data size

    VZ_Course2 loaded;
    ASSERT_EQ(loaded.LoadFile(WidePath("r.VJP").c_str(), COURSE_KIND_PUBLISHED, false), CourseLoadResult::Ok);
    ASSERT_EQ(loaded.GetOtherResources().size(), 1u);
    const VZ_Course2::OtherResource& xOther = loaded.GetOtherResources()[0];
    EXPECT_EQ(Platform::WideCompareNoCase(xOther.acPath, WidePath("res\\Sounds\\Birds.wav").c_str()), 0)
        << Platform::ToUtf8(xOther.acPath);
    ASSERT_EQ(xOther.dwSize, 7u);
    EXPECT_EQ(std::string(xBytes.begin() + xOther.dwOffset, xBytes.begin() + xOther.dwOffset + 7), "ambient");
}

TEST_F(CourseResources, DamagedOrHostileRecordsAreRefused)
{
    DWORD dwResources = 0;
    const std::vector<BYTE> xGood = Published(&dwResources);
    ASSERT_NE(dwResources, 0u);
    const DWORD dwRecord = GetWord(xGood, dwResources + 24) + 12;
    struct Case {
        const char* what;
        std::function<void(std::vector<BYTE>&)> damage;
        CourseLoadResult result;
        size_t others;
    };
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
             for (int i = 0; psz[i]; ++i) b[dwRecord + 16 + 2 * i] = static_cast<BYTE>(psz[i]), b[dwRecord + 17 + 2 * i] = 0;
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
        std::vector<BYTE> xBytes = xGood;
        x.damage(xBytes);
        WriteBytes(Path("d.VJP"), xBytes);
        VZ_Course2 loaded;
        EXPECT_EQ(loaded.LoadFile(WidePath("d.VJP").c_str(), COURSE_KIND_PUBLISHED, false), x.result) << x.what;
        EXPECT_EQ(loaded.GetOtherResources().size(), x.others) << x.what;
    }
}
} // namespace
