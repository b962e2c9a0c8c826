// Test support of the play states (tests only): the application's side of a play state, over a
// course loaded from a file, a scripted presentation and a stand-in portal link.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "course/VZ_CourseTestSupport.h"
#include "gameplay/VZ_CourseRoundWorld.h"
#include "gameplay/VZ_RoundTestSupport.h"
#include "gameplay/Zorvik2GameModeController.h"
#include "gameplay/Zorvik2GameStateBasePlay.h"
#include "course/VZ_Cup.h"
#include "golfphysics/VZ_Pin.h"
#include "platform/VZPlatformText.h"
#include "render/VZ_ModelManager.h"
#include "ui/requesters/VZ_UI_BaseLoadingDlg.h"

namespace VZR::RoundTest {

// Puts a play state on top of a host whose answers are plain fields. The course is loaded from a
// real file and gets a real course world, while the view is a ScriptView and the portal, the
// prompts and the sending answer from what the test has set. Calls that would leave the state,
// quit or show something are only counted or recorded. PlayStateTest installs the shared cup and
// flagstick models around a host, and SetCoursePath names the course file in the mode data before
// the state is run.
class TestHost : public IVZ_PlayHost {
public:
    bool VLoadCourse(const WCHAR* pszName) override
    {
        // Counts attempts, so a load that fails is counted too.
        ++loads;
        // A bare name (a saved game's) lies in the courses folder, as the application has it.
        const std::u16string sName(pszName);
        // Either slash makes the name a path: "a/b.VJ2" is opened as given, while "b.VJ2" gets the
        // courses folder and a backslash in front.
        const std::u16string sPath = sName.find_first_of(u"\\/") == std::u16string::npos
                                         ? std::u16string(VZ_Course2::GetCoursesFolder()) + u"\\" + sName
                                         : sName;
        const bool bPublished = sName.size() > 4 && (sName.ends_with(u".VJP") || sName.ends_with(u".vjp"));
        const bool bLoaded = course.LoadFile(sPath.c_str(), bPublished ? COURSE_KIND_PUBLISHED : COURSE_KIND_EDITOR,
                                             false) == CourseLoadResult::Ok;
        // The hook runs before the caller hears of the success, so the state first sees the course
        // with the test's change in it.
        if (bLoaded && afterLoad) afterLoad(course);
        return bLoaded;
    }
    VZ_Course2* VGetCourse() override { return &course; }
    void VResetCourse() override { ++resets; }
    Zorvik2GameModeController& VGetController() override { return controller; }
    std::unique_ptr<IVZ_RoundWorld> VMakeWorld(VZ_BaseGameModeData& xData) override
    {
        return std::make_unique<VZ_CourseRoundWorld>(course, xData);
    }
    IVZ_RoundView* VGetView() override { return &view; }
    VZ_UI_BaseLoadingDlg* VShowLoading() override
    {
        ++shows;
        return &loading;
    }
    // A hide counts only while a show is still open: after one show, a second hide leaves the
    // count at 1. Equal counts therefore mean that no loading screen is left up.
    void VHideLoading() override { hides += shows > hides ? 1 : 0; }
    void VShowMessage(int iText, int iTitle) override { messages.push_back({iText, iTitle}); }
    void VLeaveFor(RoundExit e) override { exits.push_back(e); }
    std::u16string VGetDataFolder() override { return dataFolder; }
    std::u16string VGetDefaultPlayer() override { return defaultPlayer; }
    // The stand-in portal link.
    int VGetPortalStatus() override { return portalStatus; }
    bool VGetPortalAccount(WCHAR* pszOut, int iCount) override
    {
        // The buffer must also hold the closing zero, so a five-letter account needs a count of at
        // least 6. On failure the buffer is left untouched.
        if (account.empty() || iCount <= static_cast<int>(account.size())) return false;
        std::copy(account.begin(), account.end(), pszOut);
        pszOut[account.size()] = 0;
        return true;
    }
    std::string VGetCommandLine() override { return commandLine; }
    bool VAskYesNo(int, int) override { return answerYes; }
    bool VSendTournamentRecord(const BYTE* p, size_t n) override
    {
        // The bytes are copied, and kept even when sendOk makes the send fail, so a test can read
        // what was attempted.
        sent.assign(p, p + n);
        return sendOk;
    }
    void VQuit() override { ++quits; }
    void VShowRoundResults() override { ++results; }

    CourseTest::CourseFixture fixture;
    VZ_Course2 course;
    std::function<void(VZ_Course2&)> afterLoad;  // a test's change to the loaded course
    Zorvik2GameModeController controller;
    ScriptView view;
    std::u16string dataFolder;
    std::u16string defaultPlayer;
    VZ_UI_BaseLoadingDlg loading{0.0f, 0.0f, 0.5f, 0.5f, u"Loading", 0};
    int loads = 0, resets = 0, quits = 0, shows = 0, hides = 0, results = 0;
    int portalStatus = 3;  // unlinked
    std::u16string account;
    std::string commandLine;
    bool answerYes = true;
    bool sendOk = true;
    std::vector<BYTE> sent;
    std::vector<std::pair<int, int>> messages;
    std::vector<RoundExit> exits;
};

// A play state's test: the cup and flagstick models of the content's objects archive.
class PlayStateTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const std::u16string sObjects = Platform::ToUtf16(std::string(VZ_GAME_DIR) + "/Sys/Objs.QXV");
        VZ_Cup::SetSharedModel(models.GetFromArchive(sObjects.c_str(), u"UnitCup.VQ2", 0));
        VZ_Pin::SetSharedModel(models.GetFromArchive(sObjects.c_str(), u"PIN.VQ2", 0));
    }
    void TearDown() override
    {
        // The shared pointers are cleared while the model manager still lives; it is destroyed
        // with the fixture, after this call.
        VZ_Cup::SetSharedModel(nullptr);
        VZ_Pin::SetSharedModel(nullptr);
    }
    VZ_ModelManager models;
    TestHost host;
};

inline void SetCoursePath(VZ_BaseGameModeData& d, const std::string& path)
{
    const std::u16string w = Platform::ToUtf16(path);
    std::copy(w.begin(), w.end(), d.CoursePath);
    // The copy above brings over the characters alone, so the end of the string is written here.
    d.CoursePath[w.size()] = 0;
}

}  // namespace VZR::RoundTest
