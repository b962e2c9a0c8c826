/*
 * Runs the EditorHoles commands on a real course, with a scripted ask standing in for the dialogs.
 * Each test builds holes, queues the answers in m_xAsk, calls a command, then checks both the
 * course and the questions the ask recorded. The queues are used up as they are read, while the
 * records grow through the whole test, so a check on a record's size must allow for earlier calls
 * or start from a fresh ask.
 */
#include "courseeditor/holes/VZ_EditorHoleCommands.h"

#include <gtest/gtest.h>

#include "course/VZ_Course2.h"
#include "courseeditor/holes/VZ_HoleTestSupport.h"
#include "courseeditor/state/VZ_EditorTestSupport.h"
#include "foundation/VZ_EntityDestroyCallbacks.h"

namespace VZR {
namespace {
class HoleCommandsTest : public UITest::UIFixture {
protected:
    void SetUp() override
    {
        SetUpUI({});
        // The skip returns from SetUp at once, so without a device the callbacks are not created;
        // TearDown makes the same test before freeing them.
        if (real == nullptr) GTEST_SKIP() << "no headless device";
        m_xTexts.Register();
        CreateEntityDestroyCallbacks();
    }
    void TearDown() override
    {
        if (real != nullptr) {
            // The course is emptied while the destroy callbacks still exist; keep this before the
            // call that frees them.
            m_xCourse.Reset();
            FreeEntityDestroyCallbacks();
        }
        UIFixture::TearDown();
    }
    // Spans x to x + 10 and 0 to 10. The tests space their starts at least 20 apart, so no two
    // areas touch.
    VZ_Line* Area(float x) { return EditorTest::AddArea(m_xCourse, x, 0, x + 10, 10); }

    HoleTest::ShippedTexts m_xTexts;
    HoleTest::ScriptedAsk m_xAsk;
    VZ_Course2 m_xCourse;
};

// A full hole answers with its own message and the chooser runs again; Cancel ends.
TEST_F(HoleCommandsTest, TheHoleChoiceLoopReasksAfterEachFullHole)
{
    VZ_Hole* pxFull = m_xCourse.AddHole(1);
    VZ_Hole* pxFree = m_xCourse.AddHole(2);
    VZ_Line* pxGreen = Area(0);
    // One green is enough to make a hole full for the green command.
    pxFull->m_pxGreen = Area(100);
    // Ten markers, five pins and five tees put hole 1 exactly at the limits its messages report.
    for (int i = 0; i < 10; ++i) pxFull->AddShotMarker({float(i), 0, 0});
    for (int i = 0; i < 5; ++i) {
        pxFull->AddPin({float(i), 0, 0});
        pxFull->AddTee(Area(200.0f + 20.0f * float(i)));
    }
    VZ_Line* pxTee = Area(400);
    // One row per command, so that all four go through the same loop below. The green row turns
    // its pointer comparison into 0 or 1 to fit the count check.
    const struct {
        const char* pszName;
        std::function<bool()> fnRun;
        std::function<size_t()> fnCount;  // of hole 2's things
        const char16_t* pszMessage;
    } axCases[] = {
        {"shot marker",
         [&] {
             return EditorHoles::AddShotMarker(m_xCourse, m_xAsk, {1, 0, 1});
         },
         [&] { return pxFree->m_xShotMarkers.size(); },
         u"Hole 1 already has the maximum number of shot markers allowed."},
        {"pin",
         [&] {
             return EditorHoles::AddPinPosition(m_xCourse, m_xAsk, {1, 0, 1});
         },
         [&] { return pxFree->m_xPins.size(); }, u"Hole 1 already has the maximum number of pins allowed."},
        {"tee", [&] { return EditorHoles::AssignTeeToHole(m_xCourse, m_xAsk, *pxTee); },
         [&] { return pxFree->m_xTees.size(); }, u"Hole 1 already has the maximum number of tees allowed."},
        {"green", [&] { return EditorHoles::AssignGreenToHole(m_xCourse, m_xAsk, *pxGreen); },
         [&] { return size_t(pxFree->m_pxGreen == pxGreen); }, u"Hole 1 already has a green."},
    };
    for (const auto& c : axCases) {
        SCOPED_TRACE(c.pszName);
        // A fresh ask drops the answers and records of the case before, so index 0 and the sizes
        // below belong to this run.
        m_xAsk = {};
        // Hole 1 is refused twice and hole 2 accepts: two errors and one thing added.
        m_xAsk.xHoles = {1, 1, 2};
        EXPECT_TRUE(c.fnRun());
        ASSERT_EQ(m_xAsk.xErrors.size(), 2u);
        EXPECT_EQ(m_xAsk.xErrors[0], c.pszMessage);
        EXPECT_EQ(c.fnCount(), 1u);
        m_xAsk = {};
        // After the refusal the queue is empty, which the ask answers with 0, the Cancel value.
        m_xAsk.xHoles = {1};  // then Cancel
        EXPECT_FALSE(c.fnRun());
        // One preset for the refused choice and one for the cancelled one, which proves the
        // chooser opened again.
        EXPECT_EQ(m_xAsk.xHolePresets.size(), 2u);
    }
    // The refused attempts must not have pushed anything into the full hole.
    EXPECT_EQ(pxFull->m_xShotMarkers.size(), 10u);
    EXPECT_EQ(pxFull->m_xPins.size(), 5u);
}

TEST_F(HoleCommandsTest, AShotMarkerToItsOwnHoleStaysAndToAnotherMovesThere)
{
    VZ_Hole* pxOne = m_xCourse.AddHole(1);
    VZ_Hole* pxTwo = m_xCourse.AddHole(2);
    pxOne->AddShotMarker({5, 0, 5});
    pxOne->AddShotMarker({9, 0, 9});
    m_xAsk.xHoles = {1};
    EXPECT_TRUE(EditorHoles::AssignShotMarkerToHole(m_xCourse, m_xAsk, pxOne, 0));
    // The chooser opens on the marker's present hole.
    EXPECT_EQ(m_xAsk.xHolePresets, std::vector<int>{1});
    ASSERT_EQ(pxOne->m_xShotMarkers.size(), 2u);
    // Choosing the same hole must not remove and append the marker, which would put the one at x =
    // 9 first.
    EXPECT_EQ(pxOne->m_xShotMarkers[0].vPosition.x, 5.0f);
    m_xAsk.xHoles = {2};
    EXPECT_TRUE(EditorHoles::AssignShotMarkerToHole(m_xCourse, m_xAsk, pxOne, 0));
    ASSERT_EQ(pxOne->m_xShotMarkers.size(), 1u);
    EXPECT_EQ(pxOne->m_xShotMarkers[0].iIndex, 0);  // the later one moved down
    ASSERT_EQ(pxTwo->m_xShotMarkers.size(), 1u);
    EXPECT_EQ(pxTwo->m_xShotMarkers[0].vPosition.x, 5.0f);
}

// Tee numbers swap inside a hole; a tee moved to a hole that holds its number takes the number
// adding gives it, and keeps its own otherwise.
TEST_F(HoleCommandsTest, TeeNumbersSwapAndAMovedTeeTakesTheNumberAddingGivesIt)
{
    VZ_Hole* pxOne = m_xCourse.AddHole(1);
    VZ_Hole* pxTwo = m_xCourse.AddHole(2);
    VZ_Line* pxA = Area(0);
    VZ_Line* pxB = Area(20);
    pxOne->AddTee(pxA);
    // The number is overwritten by hand, leaving hole 1 with tees 1 and 3 and a gap at 2.
    pxOne->AddTee(pxB)->iNumber = 3;
    // Names are indexed from 0, so entry 2 belongs to tee number 3.
    Platform::WideCopy(m_xCourse.m_xSettings.m_xData.aacTeeSetNames[2], 32, u"Blue");
    // B holds 3 already, so A takes 3 and B gets A's old 1.
    m_xAsk.xChoices = {3};
    EXPECT_TRUE(EditorHoles::SetTeeNumber(m_xCourse, m_xAsk, *pxA));
    EXPECT_EQ(pxOne->FindTee(pxA)->iNumber, 3);
    EXPECT_EQ(pxOne->FindTee(pxB)->iNumber, 1);
    ASSERT_EQ(m_xAsk.xChoiceLists.size(), 1u);
    EXPECT_EQ(m_xAsk.xChoiceLists[0][2].first, u"3 - \"Blue\"");
    // A tee set without a name is still listed, under a substitute text.
    EXPECT_EQ(m_xAsk.xChoiceLists[0][0].first, u"1 - \"Unnamed\"");

    pxTwo->AddTee(Area(40));  // number 1
    // Hole 2 now holds 1 and 3, so 2 is the lowest free number for the tee that arrives next.
    pxTwo->AddTee(Area(60))->iNumber = 3;
    m_xAsk.xHoles = {2};
    EXPECT_TRUE(EditorHoles::AssignTeeToHole(m_xCourse, m_xAsk, *pxA));  // was 3: taken, so 2
    EXPECT_EQ(pxOne->FindTee(pxA), nullptr);
    EXPECT_EQ(pxTwo->FindTee(pxA)->iNumber, 2);
    m_xAsk.xHoles = {2};
    // Hole 2 holds 1, 2 and 3 by now, which leaves 4.
    EXPECT_TRUE(EditorHoles::AssignTeeToHole(m_xCourse, m_xAsk, *pxB));  // was 1: taken, so 4
    EXPECT_EQ(pxTwo->FindTee(pxB)->iNumber, 4);
    m_xAsk.xHoles = {1};
    EXPECT_TRUE(EditorHoles::AssignTeeToHole(m_xCourse, m_xAsk, *pxB));  // hole 1 is empty: keeps 4
    EXPECT_EQ(pxOne->FindTee(pxB)->iNumber, 4);
}

TEST_F(HoleCommandsTest, ChangeAllReachesEveryHoleAndOkOnlyThePinsHole)
{
    VZ_Hole* pxOne = m_xCourse.AddHole(1);
    VZ_Hole* pxTwo = m_xCourse.AddHole(2);
    // Round 0 answers 1 (OK) and round 1 answers 2 (change all). The values differ per round, so a
    // match in round 1 cannot be left over from round 0.
    for (int iRound = 0; iRound < 2; ++iRound) {
        const bool bAll = iRound == 1;
        // Set here because the scripted dialogs return only a result and never alter the hole.
        pxOne->m_xPinDesc.iStripes = 7 + iRound;
        pxOne->m_xFlagDesc.dwColour = 0xFF123456u + DWORD(iRound);
        m_xAsk.xPinResults = {bAll ? 2 : 1};
        m_xAsk.xFlagResults = {bAll ? 2 : 1};
        EXPECT_TRUE(EditorHoles::EditPinAppearance(m_xCourse, m_xAsk, *pxOne));
        EXPECT_TRUE(EditorHoles::EditPinFlag(m_xCourse, m_xAsk, *pxOne));
        EXPECT_EQ(pxTwo->m_xPinDesc.iStripes == pxOne->m_xPinDesc.iStripes, bAll);
        EXPECT_EQ(pxTwo->m_xFlagDesc.dwColour == pxOne->m_xFlagDesc.dwColour, bAll);
    }
    m_xAsk.xPinResults = {0};
    EXPECT_FALSE(EditorHoles::EditPinAppearance(m_xCourse, m_xAsk, *pxOne));
}

TEST_F(HoleCommandsTest, PinDifficultyAndPlaysFirstHole)
{
    // A course without holes gives 0. As holes are added the answer goes to -2, then -1, then 4: a
    // positive number wins over the negative ones, and 27 does not displace 4.
    EXPECT_EQ(EditorHoles::FirstPlayableHole(m_xCourse), 0);
    m_xCourse.AddHole(-2);
    EXPECT_EQ(EditorHoles::FirstPlayableHole(m_xCourse), -2);
    m_xCourse.AddHole(-1);
    EXPECT_EQ(EditorHoles::FirstPlayableHole(m_xCourse), -1);
    VZ_Hole* pxHole = m_xCourse.AddHole(4);
    m_xCourse.AddHole(27);
    EXPECT_EQ(EditorHoles::FirstPlayableHole(m_xCourse), 4);

    pxHole->AddPin({1, 0, 1});
    m_xAsk.xChoices = {2};
    EXPECT_TRUE(EditorHoles::SetPinDifficulty(m_xAsk, *pxHole, 0));
    EXPECT_EQ(pxHole->m_xPins[0].iDifficulty, 2);
    EXPECT_EQ(m_xAsk.xChoiceLists[0][1].first, u"Normal");
    // The single answer was used above, so the ask now returns -1 and the difficulty must stay 2.
    EXPECT_FALSE(EditorHoles::SetPinDifficulty(m_xAsk, *pxHole, 0));  // Cancel
    EXPECT_EQ(pxHole->m_xPins[0].iDifficulty, 2);
}
}  // namespace
}  // namespace VZR
