// Test support of the set-up screens (test binaries only): a scratch data root with a players
// folder and a courses folder, player files made through the round's profile code, small
// published packages holding only the course information (hole numbers, named tees), and a
// bare page for the panels to live on. Main thread.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "course/VZ_Course2.h"
#include "course/VZ_CourseFormat.h"
#include "course/VZ_CourseInfo.h"
#include "course/VZ_CourseRecords.h"
#include "foundation/VZ_FileContainer.h"
#include "foundation/VZ_FileStream.h"
#include "foundation/VZ_GameOptions.h"
#include "foundation/VZ_PathUtils.h"
#include "menus/VZ_BaseMenuScreen.h"
#include "menus/VZ_MenusTestSupport.h"
#include "platform/VZPlatformText.h"
#include "platform/VZTestFolders.h"
#include "round/golfers/VZ_PlayerProfile.h"

namespace VZR::SetupTest {

// A page with nothing of its own.
class BarePage : public VZ_BaseMenuScreen {
public:
    BarePage() : VZ_BaseMenuScreen(nullptr) {}
    void VDrawContents(int, int) override {}
};

struct Tee {
    int number;
    float metres;
    const char16_t* name;
};

// A published package holding a header and the information's kind, hole and tee sections.
inline bool WritePackage(const std::u16string& path, const std::vector<INT>& holes, const std::vector<Tee>& tees = {},
                         INT kind = 0)
{
    VZ_FileStream stream;
    if (!stream.OpenWrite(path.c_str())) return false;
    VZ_Course2FileHeader header;
    header.m_xData.dwKind = COURSE_KIND_PUBLISHED;
    header.Write(&stream);
    const DWORD outer = WriteContainerStart(&stream);
    const DWORD info = WriteSectionStart(&stream, CourseSection::kInfo);
    const DWORD inner = WriteContainerStart(&stream);
    DWORD section = WriteSectionStart(&stream, CourseInfoSection::kCourseKind);
    stream.Write(&kind, sizeof(kind));
    WriteSectionEnd(&stream, section, CourseInfoSection::kCourseKind);
    section = WriteSectionStart(&stream, CourseInfoSection::kHoleNumbers);
    const DWORD count = static_cast<DWORD>(holes.size());
    stream.Write(&count, sizeof(count));
    if (count != 0) stream.Write(holes.data(), count * sizeof(INT));
    WriteSectionEnd(&stream, section, CourseInfoSection::kHoleNumbers);
    section = WriteSectionStart(&stream, CourseInfoSection::kTees);
    const DWORD teeCount = static_cast<DWORD>(tees.size());
    stream.Write(&teeCount, sizeof(teeCount));
    for (const Tee& tee : tees) {
        VZ_CourseTeeSummary record{};
        record.iSize = sizeof(record);
        record.iTeeNumber = tee.number;
        record.fLength = tee.metres;
        Platform::WideCopy(record.acName, 32, tee.name);
        stream.Write(&record, sizeof(record));
    }
    WriteSectionEnd(&stream, section, CourseInfoSection::kTees);
    WriteContainerEnd(&stream, inner, 3);
    WriteSectionEnd(&stream, info, CourseSection::kInfo);
    WriteContainerEnd(&stream, outer, 1);
    return stream.Close();
}

inline std::vector<INT> Holes(int first, int last, std::vector<INT> extra = {})
{
    for (int n = first; n <= last; ++n) extra.push_back(n);
    return extra;
}

// The menus' fixture over a scratch working folder: "Sys\Players" and "Courses\Golf" made, the
// courses folder set, no default player.
class SetupFixture : public MenusTest::MenusFixture {
protected:
    void SetUpSetup(UINT width = 1024, UINT height = 768)
    {
        SetUpMenus(width, height);
        m_sOldRoot = GetWorkingFolderPath();
        SetWorkingFolderPath(scratch.WidePath().c_str());
        std::filesystem::create_directories(scratch.Join("Sys/Players"));
        std::filesystem::create_directories(scratch.Join("Courses/Golf"));
        m_sOldCourses = VZ_Course2::GetCoursesFolder();
        VZ_Course2::SetCoursesFolder(Courses().c_str());
        GetGameOptions().m_szDefaultPlayer[0] = 0;
    }
    void TearDown() override
    {
        GetGameOptions().m_szDefaultPlayer[0] = 0;
        VZ_Course2::SetCoursesFolder(m_sOldCourses.c_str());
        SetWorkingFolderPath(m_sOldRoot.c_str());
        MenusTest::MenusFixture::TearDown();
    }
    std::u16string Courses() const { return scratch.WidePath() + u"\\Courses"; }
    std::u16string Golf(const char16_t* file) const { return Courses() + u"\\Golf\\" + file; }
    // A player file with that name; returns its path.
    std::u16string MakePlayer(const char16_t* name)
    {
        VZ_PlayerProfile profile;
        Platform::WideCopy(profile.Personal.Name, 16, name);
        EXPECT_TRUE(profile.Save());
        return profile.FilePath;
    }
    static std::u16string FileName(const std::u16string& path) { return path.substr(path.find_last_of(u"\\/") + 1); }

    TestSupport::ScopedTempFolder scratch{"vz-setup"};

private:
    std::u16string m_sOldRoot, m_sOldCourses;
};

} // namespace VZR::SetupTest
