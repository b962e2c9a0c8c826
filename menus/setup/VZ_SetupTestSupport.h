// Test support of the set-up screens (test binaries only): a scratch working folder with a
// players folder and a courses folder, player files made through the round's profile code,
// and a bare page for the panels to live on. Main thread.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "course/VZ_Course2.h"
#include "course/VZ_CourseTestSupport.h"
#include "foundation/VZ_GameOptions.h"
#include "foundation/VZ_PathUtils.h"
#include "menus/VZ_BaseMenuScreen.h"
#include "menus/VZ_MenusTestSupport.h"
#include "platform/VZPlatformText.h"
#include "platform/VZTestFolders.h"
#include "round/golfers/VZ_PlayerProfile.h"

namespace VZR::SetupTest {

using CourseTest::Holes;
using CourseTest::WriteInfoPackage;

// A page with nothing of its own.
class BarePage : public VZ_BaseMenuScreen {
public:
    BarePage() : VZ_BaseMenuScreen(nullptr) {}
    void VDrawContents(int, int) override {}
};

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

}  // namespace VZR::SetupTest
