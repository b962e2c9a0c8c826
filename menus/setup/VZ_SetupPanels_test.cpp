// The four set-up panels: who plays, the conditions, the rules and the course, each read from
// and committed into a set-up.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "menus/setup/VZ_SetupTestSupport.h"
#include "menus/setup/VZ_UI_CourseSelect.h"
#include "menus/setup/VZ_UI_GameOptions.h"
#include "menus/setup/VZ_UI_PlayConditions.h"
#include "menus/setup/VZ_UI_PlayerSelect.h"
#include "round/setup/VZ_GameModeDataVariants.h"
#include "ui/core/VZ_UI_Skin.h"
#include "ui/widgets/VZ_UI_Button.h"
#include "ui/widgets/VZ_UI_ListBox.h"
#include "ui/widgets/VZ_UI_StaticText.h"
#include "ui/widgets/VZ_UI_StickyButton.h"

namespace VZR {
namespace {

using SetupTest::BarePage;

// The panels in these tests are locals, so they are destroyed before page and data, the members
// they refer to. Their destructors commit into data, which is why many tests build the panel in an
// inner block and check data after its closing brace.
class SetupPanelsTest : public SetupTest::SetupFixture {
protected:
    void SetUp() override { SetUpSetup(); }
    BarePage page;
    VZ_TarvennData data;
};

// --- Player select ---

TEST_F(SetupPanelsTest, EmptySetUpGetsTheDefaultPlayer)
{
    // When real is null the test returns at once and counts as passed without having checked
    // anything. The other tests that build a panel begin the same way.
    if (real == nullptr) return;
    MakePlayer(u"Anna");
    const std::u16string bob = MakePlayer(u"Bob");
    // The default player is stored as a file name, while ProfilePaths holds the full strings
    // returned by MakePlayer; hence the FileName call.
    Platform::WideCopy(GetGameOptions().m_szDefaultPlayer, VZ_GameOptions::kTextLength, FileName(bob).c_str());
    VZ_UI_PlayerSelect panel(page, data, true);
    ASSERT_EQ(panel.m_pxSelectedList->GetRowCount(), 1u);
    EXPECT_EQ(std::u16string(panel.m_pxSelectedList->GetRow(0)->GetText()), u"Bob");
    // Two players exist and Bob has moved across, so Anna's is the one row left. A player is shown
    // in one of the two lists, not in both.
    ASSERT_EQ(panel.m_pxPlayerList->GetRowCount(), 1u);
    EXPECT_TRUE(Setup::IsNextShown(&page));
}

TEST_F(SetupPanelsTest, SelectingUpToTheLimitAndBack)
{
    if (real == nullptr) return;
    const std::u16string anna = MakePlayer(u"Anna");
    const std::u16string bob = MakePlayer(u"Bob");
    data.ProfilePaths = {anna};
    {
        // The last argument caps the selection at one, and Anna already fills it from
        // ProfilePaths. The block ends the panel's life before the commit is checked.
        VZ_UI_PlayerSelect panel(page, data, false, 1);
        // Full at one: a double click on Bob does nothing.
        panel.OnPlayerListRow(1, panel.m_pxPlayerList->GetRow(0));
        EXPECT_EQ(panel.m_pxSelectedList->GetRowCount(), 1u);
        EXPECT_EQ(panel.m_pxPlayerList->GetRowCount(), 1u);
        // Anna back to the list hides Next; Bob across shows it again.
        panel.OnSelectedListRow(1, panel.m_pxSelectedList->GetRow(0));
        EXPECT_FALSE(Setup::IsNextShown(&page));
        EXPECT_EQ(panel.m_pxPlayerList->GetRowCount(), 2u);
        // With Anna back there are two rows, Anna at 0 and Bob at 1. Now that the selection is
        // empty, the double click refused earlier goes through.
        panel.OnPlayerListRow(1, panel.m_pxPlayerList->GetRow(1));
        EXPECT_TRUE(Setup::IsNextShown(&page));
    }
    // The set-up began with Anna and ends with Bob alone: the commit replaces the old paths
    // instead of adding to them.
    EXPECT_EQ(data.ProfilePaths, std::vector<std::u16string>{bob});
}

TEST_F(SetupPanelsTest, ComputerPlayersInTheSelectedList)
{
    if (real == nullptr) return;
    const std::u16string anna = MakePlayer(u"Anna");
    const std::u16string bob = MakePlayer(u"Bob");
    data.ProfilePaths = {};
    // Both the set-up and the default player are cleared, so the selected list starts empty. With
    // a default left in place, one human would already be there and the Next check below would
    // prove nothing.
    GetGameOptions().m_szDefaultPlayer[0] = 0;
    {
        VZ_UI_PlayerSelect panel(page, data, true);
        ASSERT_NE(panel.m_pxAddComputerButton, nullptr);
        // Only a computer player: Next stays hidden.
        panel.AddComputerPlayer();
        EXPECT_FALSE(Setup::IsNextShown(&page));
        // The rest of the name is left open; the test relies on the marker alone.
        const std::u16string cpu = panel.m_pxSelectedList->GetRow(0)->GetText();
        EXPECT_NE(cpu.find(u"(CPU)"), std::u16string::npos) << Platform::ToUtf8(cpu);
        // Removing it adds nothing to the player list.
        panel.OnSelectedListRow(1, panel.m_pxSelectedList->GetRow(0));
        EXPECT_EQ(panel.m_pxSelectedList->GetRowCount(), 0u);
        // Still Anna and Bob, the two human players. A human sent back would have added a row
        // here, as the limit test shows.
        EXPECT_EQ(panel.m_pxPlayerList->GetRowCount(), 2u);
        // Bob, a computer player, then Anna: committed in the list's order.
        panel.OnPlayerListRow(1, panel.m_pxPlayerList->GetRow(1));
        panel.AddComputerPlayer();
        panel.OnPlayerListRow(1, panel.m_pxPlayerList->GetRow(0));
    }
    // The computer player stood between the two humans in the list but is committed to its own
    // vector, so the paths close up to Bob, Anna.
    EXPECT_EQ(data.ProfilePaths, (std::vector<std::u16string>{bob, anna}));
    ASSERT_EQ(data.ComputerPlayers.size(), 1u);
    EXPECT_EQ(data.ComputerPlayersEnabled, 1);
    // A page without the computer button neither shows nor keeps them.
    {
        // This panel reads what the previous block committed: two humans and one computer player.
        // It lists the two humans, and its destructor then empties ComputerPlayers, so merely
        // opening and leaving such a page changes the set-up.
        VZ_UI_PlayerSelect panel(page, data, false);
        EXPECT_EQ(panel.m_pxAddComputerButton, nullptr);
        EXPECT_EQ(panel.m_pxSelectedList->GetRowCount(), 2u);
    }
    EXPECT_TRUE(data.ComputerPlayers.empty());
}

TEST_F(SetupPanelsTest, DeletingTheDefaultPlayerMakesTheNextOneDefault)
{
    if (real == nullptr) return;
    const std::u16string anna = MakePlayer(u"Anna");
    const std::u16string bob = MakePlayer(u"Bob");
    const std::u16string carl = MakePlayer(u"Carl");
    Platform::WideCopy(GetGameOptions().m_szDefaultPlayer, VZ_GameOptions::kTextLength, FileName(bob).c_str());
    // Anna is already selected, so the default player is not moved across and the player list
    // holds Bob and Carl. That lets the default player be deleted from the list.
    data.ProfilePaths = {anna};
    VZ_UI_PlayerSelect panel(page, data, true);
    ASSERT_EQ(std::u16string(panel.m_pxPlayerList->GetRow(0)->GetText()), u"Bob");
    panel.m_pxPlayerList->SelectOnly(panel.m_pxPlayerList->GetRow(0));
    // The fixture's prepared answer has to be set before the button call, since the deletion asks
    // for confirmation while the call runs.
    answers.answerYes = true;
    panel.OnPlayerButton(2);
    EXPECT_FALSE(Platform::IsFile(bob.c_str()));
    ASSERT_EQ(panel.m_pxPlayerList->GetRowCount(), 1u);
    // The new default is Carl, the player left in the list, and not Anna, who is in the selected
    // list.
    EXPECT_EQ(std::u16string(GetGameOptions().m_szDefaultPlayer), FileName(carl));
    EXPECT_FALSE(panel.m_pxDeleteButton->IsVisible());
}

// --- Play conditions ---

TEST_F(SetupPanelsTest, ConditionsShowAndCommitTheSetUp)
{
    if (real == nullptr) return;
    // Weather 7 has no button, so the panel shows the first one, and the commit then writes 0
    // although no weather was clicked. Wind 2 is in range and comes back unchanged.
    data.Weather = 7;
    data.Wind = 2;
    data.Time = 9.5f;
    {
        VZ_UI_PlayConditions panel(data, page);
        EXPECT_EQ(panel.m_abWeather[0], 1);
        EXPECT_EQ(panel.m_abWind[2], 1);
        EXPECT_FLOAT_EQ(panel.m_xTimeRange.value, 9.5f);
        // Writing the range's value stands for moving the slider. The panel reads it on commit, so
        // 15.0 replaces the 9.5 it was opened with.
        panel.m_xTimeRange.value = 15.0f;
    }
    EXPECT_EQ(data.Weather, 0);
    EXPECT_EQ(data.Wind, 2);
    EXPECT_FLOAT_EQ(data.Time, 15.0f);
    // Each leave draws a new wind for the same class.
    const float firstAngle = data.WindAngle, firstSpeed = data.WindSpeed;
    {
        VZ_UI_PlayConditions panel(data, page);
    }
    EXPECT_EQ(data.Wind, 2);
    // Either value may differ; the check fails only if both come out as before. Wind itself stays
    // 2, since the class is the user's choice and the angle and speed are drawn from it.
    EXPECT_TRUE(data.WindAngle != firstAngle || data.WindSpeed != firstSpeed);
    // Without the wind row the commit stores None, and no wind blows.
    data.WindChoiceOffered = 0;
    {
        VZ_UI_PlayConditions panel(data, page);
    }
    // Wind was still 2 before this block, so the 0 comes from the commit and not from an earlier
    // state.
    EXPECT_EQ(data.Wind, 0);
    EXPECT_FLOAT_EQ(data.WindSpeed, 0.0f);
}

TEST_F(SetupPanelsTest, StartTimeText)
{
    // The fraction of the hour becomes minutes: 12.25 gives 0.25 * 60 = 15, and 17.99 gives 59.4,
    // shown as 59 and not carried into 18:00. Hours below ten keep their leading zero.
    const struct {
        float hours;
        const char16_t* text;
    } cases[] = {{6.0f, u"06:00"}, {6.5f, u"06:30"}, {17.99f, u"17:59"}, {12.25f, u"12:15"}, {18.0f, u"18:00"}};
    for (const auto& c : cases) {
        WCHAR text[16];
        VZ_UI_PlayConditions::FormatTime(c.hours, text, 16);
        EXPECT_EQ(std::u16string(text), c.text) << c.hours;
    }
}

// --- Game options ---

TEST_F(SetupPanelsTest, NamedTeesShowNamesAndStoreTheirNumbers)
{
    if (real == nullptr) return;
    data.TeeList.resize(3);
    // The numbers deliberately differ from the positions: the second button stands for tee 4, not
    // tee 2. A commit that stored the position would therefore be caught.
    const std::pair<int, const char16_t*> tees[] = {{2, u"Forward"}, {4, u"Middle"}, {5, u"Back"}};
    for (size_t i = 0; i < 3; ++i) {
        data.TeeList[i].Number = tees[i].first;
        data.TeeList[i].Length = 5000.0f + 100.0f * static_cast<float>(i);
        Platform::WideCopy(data.TeeList[i].Name, 32, tees[i].second);
    }
    // No tee in the list has the number 3. The panel must still come up with one button set, here
    // the third.
    data.Tee = 3;
    {
        VZ_UI_GameOptions panel(data, false, page);
        ASSERT_NE(panel.m_apxTeeButtons[2], nullptr);
        EXPECT_EQ(panel.m_apxTeeButtons[3], nullptr);
        EXPECT_EQ(std::u16string(panel.m_apxTeeButtons[1]->GetText()), u"Middle");
        EXPECT_EQ(panel.m_abTee[2], 1);
        // Calling the button's callback directly stands for a click on Middle. The choice reaches
        // data when the block ends, as that tee's number 4.
        panel.m_apxTeeButtons[1]->callback.Call(0);
    }
    EXPECT_EQ(data.Tee, 4);
}

TEST_F(SetupPanelsTest, TeeRowWithoutNamedTees)
{
    if (real == nullptr) return;
    // Without named tees the row has five numbered buttons. Tee 3 sets the flag at position 2,
    // while 0 and 9 lie outside the row and fall back to the first. Each panel commits at the end
    // of its pass, so Tee is set anew for the next one.
    for (int tee : {0, 9, 3}) {
        data.Tee = tee;
        VZ_UI_GameOptions panel(data, false, page);
        EXPECT_EQ(std::u16string(panel.m_apxTeeButtons[4]->GetText()), u"Tee 5");
        EXPECT_EQ(panel.m_abTee[tee == 3 ? 2 : 0], 1) << tee;
    }
    // More tees than the row has buttons: the first five, a later tee selects the last shown.
    data.TeeList.resize(7);
    for (int i = 0; i < 7; ++i) data.TeeList[static_cast<size_t>(i)].Number = i + 1;
    data.Tee = 7;
    {
        VZ_UI_GameOptions panel(data, false, page);
        EXPECT_EQ(panel.m_abTee[4], 1);
    }
    // Opening and leaving the page turns tee 7 into tee 5, because the commit stores the number of
    // the last button shown.
    EXPECT_EQ(data.Tee, 5);
}

TEST_F(SetupPanelsTest, ButtonTextsOfMulligansAndGimmies)
{
    WCHAR text[64];
    const char16_t* gimmies[] = {u"None", u"3\"", u"6\"", u"9\"", u"12\"", u"18\""};
    // The bound is the panel's own constant, so the six texts above must be kept in step with it:
    // a larger kGimmies would read past the array.
    for (int i = 0; i < VZ_UI_GameOptions::kGimmies; ++i) {
        VZ_UI_GameOptions::GimmieText(i, text, 64);
        EXPECT_EQ(std::u16string(text), gimmies[i]);
    }
    VZ_UI_GameOptions::MulliganText(2, text, 64);
    EXPECT_EQ(std::u16string(text), u"2 Per Hole");
    // The choice is a position and not always a count: 2 reads as two per hole, but 4 means no
    // limit.
    VZ_UI_GameOptions::MulliganText(4, text, 64);
    EXPECT_EQ(std::u16string(text), u"Unlimited");
}

TEST_F(SetupPanelsTest, CommitsOfTheRules)
{
    if (real == nullptr) return;
    data.Pin = 2;
    data.Scoring = 1;
    data.Mulligans = 3;
    data.Gimmies = 4;
    data.CourseSetup = 0;
    // A marker value: if the short form committed anything, a newly drawn number would be expected
    // to replace it.
    data.PinRand = -1;
    // The short form shows tee and pin and stores nothing.
    {
        VZ_UI_GameOptions panel(data, true, page);
        EXPECT_EQ(panel.m_abPin[2], 1);
        EXPECT_EQ(panel.m_pxScoringList, nullptr);
        // The flags are changed as a click would change them, so the unchanged Pin below shows
        // that the choice was dropped and not merely left alone.
        panel.m_abPin[2] = 0;
        panel.m_abPin[0] = 1;
    }
    EXPECT_EQ(data.Pin, 2);
    EXPECT_EQ(data.PinRand, -1);
    // Two commits store the same choices with a new PinRand each.
    VZ_UI_GameOptions panel(data, false, page);
    EXPECT_EQ(panel.m_iScoring, 1);
    // A result of 0 from find means that the text begins with these words, which ties the
    // description shown to scoring 1.
    EXPECT_EQ(std::u16string(panel.m_pxScoringText->GetText()).find(u"Points are awarded"), 0u);
    panel.Commit();
    const int firstRand = data.PinRand;
    panel.Commit();
    EXPECT_EQ(data.Pin, 2);
    EXPECT_EQ(data.Scoring, 1);
    EXPECT_EQ(data.Mulligans, 3);
    EXPECT_EQ(data.Gimmies, 4);
    EXPECT_EQ(data.CourseSetup, 0);
    EXPECT_NE(data.PinRand, firstRand);
}

// --- Course select ---

class CourseSelectTest : public SetupPanelsTest {
protected:
    // Builds the panel on the fixture's page and set-up, rooted at the Golf folder with all genres
    // offered. The caller owns the panel and must let it go before page and data, which it points
    // to.
    std::unique_ptr<VZ_UI_CourseSelect> Make(int singleHole = 0, int holeSelection = 1)
    {
        VZ_CourseSelectParams params;
        params.page = &page;
        params.data = &data;
        params.subFolder = u"Golf";
        params.singleHole = singleHole;
        params.holeSelection = holeSelection;
        for (int& g : params.genres) g = 1;
        return std::unique_ptr<VZ_UI_CourseSelect>(VZ_UI_CourseSelect::Create(params));
    }
    // Returns the row texts in list order, folders and packages alike, so callers that do not
    // depend on the order sort them first.
    std::vector<std::u16string> Rows(const VZ_UI_CourseSelect& panel) const
    {
        std::vector<std::u16string> rows;
        for (VZ_UI_ListBoxElement* row : panel.m_pxList->rows) rows.emplace_back(row->GetText());
        return rows;
    }
};

TEST_F(CourseSelectTest, FoldersPackagesAndTheNoCoursesText)
{
    if (real == nullptr) return;
    std::filesystem::create_directories(scratch.Join("Courses/Golf/Empty"));
    std::filesystem::create_directories(scratch.Join("Courses/Golf/.hidden"));
    auto panel = Make();
    // The dot folder created above is left out of the list.
    EXPECT_EQ(Rows(*panel), std::vector<std::u16string>{u"Empty"});
    // Folder rows in the skin's folder colour, unlit and unselectable, their icons centred.
    const VZ_UI_ListBoxElement* folder = panel->m_pxList->GetRow(0);
    // The row's value carries its text colour, hence the cast before comparing it with the skin's
    // colour.
    EXPECT_EQ(static_cast<DWORD>(folder->value), TemplateColour(8));
    constexpr uint32_t kFolderFlags =
        VZ_UI_ListBoxElement::kNoHighlight | VZ_UI_ListBoxElement::kNotSelectable | VZ_UI_ListBoxElement::kIconCentred;
    EXPECT_EQ(folder->flags & kFolderFlags, kFolderFlags);
    // A folder row does not count as a course: the text is shown and Next hidden even though the
    // list is not empty.
    EXPECT_TRUE(panel->m_pxNoCoursesText->IsVisible());
    EXPECT_FALSE(Setup::IsNextShown(&page));
    // Inside the empty folder: only the parent entry, no no-courses text.
    panel->OnListRow(1, panel->m_pxList->GetRow(0));
    ASSERT_EQ(panel->m_pxList->GetRowCount(), 1u);
    EXPECT_EQ(panel->m_pxList->GetRow(0)->userData, VZ_UI_CourseSelect::kRowParent);
    EXPECT_FALSE(panel->m_pxNoCoursesText->IsVisible());
    // The folder shown as the system names it, below the game's folder.
    panel->VDrawContents(0, 0);
    EXPECT_EQ(std::u16string(panel->m_pxFolderText->GetText()), u"Courses/Golf/Empty");
    // The parent entry comes back to the root and never above it.
    panel->OnListRow(1, panel->m_pxList->GetRow(0));
    EXPECT_EQ(panel->m_szFolder, panel->GetRootFolder());
    // The list is back to its first state with no parent entry, so the root offers no row that
    // leads above it.
    EXPECT_EQ(Rows(*panel), std::vector<std::u16string>{u"Empty"});
}

TEST_F(CourseSelectTest, AClickTakesTheCourseAndItsHoles)
{
    // The three sizes cover the separate layouts: 9 holes fit the first nine buttons, 18 can be
    // split into two nines, and 27 need the later buttons but offer no Front or Back Nine.
    if (real == nullptr) return;
    const struct {
        const char16_t* name;
        int holes;
    } cases[] = {{u"Links", 18}, {u"Nine", 9}, {u"Resort", 27}};
    for (const auto& c : cases)
        ASSERT_TRUE(SetupTest::WriteInfoPackage(Golf((std::u16string(c.name) + u".VJP").c_str()),
                                                SetupTest::Holes(1, c.holes)));
    auto panel = Make();
    std::vector<std::u16string> rows = Rows(*panel);
    // Sorted so that the test does not depend on the order in which the folder is read.
    std::sort(rows.begin(), rows.end());
    EXPECT_EQ(rows, (std::vector<std::u16string>{u"Links", u"Nine", u"Resort"}));
    // Packages in the skin's file colour.
    EXPECT_EQ(static_cast<DWORD>(panel->m_pxList->FindRow(u"Links")->value), TemplateColour(9));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.holes);
        // The double click that follows a click changes nothing.
        panel->OnListRow(0, panel->m_pxList->FindRow(c.name));
        panel->OnListRow(1, panel->m_pxList->FindRow(c.name));
        EXPECT_EQ(data.SelectedHoles, SetupTest::Holes(1, c.holes));
        EXPECT_EQ(std::u16string(data.CoursePath), Golf((std::u16string(c.name) + u".VJP").c_str()));
        // Front and Back Nine only for 18 holes.
        EXPECT_EQ(panel->m_pxFrontNineButton->IsVisible(), c.holes == 18);
        EXPECT_EQ(panel->m_pxBackNineButton->IsVisible(), c.holes == 18);
        EXPECT_EQ(panel->m_apxHoleButtons[10]->IsVisible(), c.holes > 9);
        EXPECT_TRUE(Setup::IsNextShown(&page));
    }
    // The loop ended on the 27-hole course, so Links is taken again before the sets that need 18
    // holes are tried. Set 3 selects holes 10 to 18; set 1 clears them all, and with no hole
    // selected Next goes away.
    panel->OnListRow(0, panel->m_pxList->FindRow(u"Links"));
    panel->OnHoleSetButton(3);
    EXPECT_EQ(data.SelectedHoles, SetupTest::Holes(10, 18));
    panel->OnHoleSetButton(1);
    EXPECT_TRUE(data.SelectedHoles.empty());
    EXPECT_FALSE(Setup::IsNextShown(&page));
}

TEST_F(CourseSelectTest, SingleHoleModeKeepsOneHole)
{
    if (real == nullptr) return;
    ASSERT_TRUE(SetupTest::WriteInfoPackage(Golf(u"Links.VJP"), SetupTest::Holes(1, 18)));
    auto panel = Make(1, 1);
    // The panel has taken the first course by itself, and of its 18 holes only hole 1 is selected.
    EXPECT_EQ(data.SelectedHoles, std::vector<int>{1});
    EXPECT_FALSE(panel->m_pxSelectAllButton->IsVisible());
    panel->m_abHole[5] = 1;  // the button toggles its own flag before calling back
    panel->OnHoleButton(5);
    EXPECT_EQ(data.SelectedHoles, std::vector<int>{5});
    // A second call for the same hole does not clear it. In this mode a hole gives way to another
    // hole, never to an empty selection.
    panel->OnHoleButton(5);
    EXPECT_EQ(data.SelectedHoles, std::vector<int>{5});
}

TEST_F(CourseSelectTest, PracticeOnlyPackageSelectsItsFirstArea)
{
    if (real == nullptr) return;
    ASSERT_TRUE(SetupTest::WriteInfoPackage(Golf(u"Range.VJP"), {-2, -1}));
    auto panel = Make();
    // The package lists -2 before -1, yet -1 is chosen, so the first area does not depend on the
    // order in the package. One area is enough to show Next, while the hole caption has nothing to
    // label.
    EXPECT_EQ(data.SelectedHoles, std::vector<int>{-1});
    EXPECT_TRUE(Setup::IsNextShown(&page));
    EXPECT_FALSE(panel->m_pxHoleCaption->IsVisible());
}

TEST_F(CourseSelectTest, TheSetUpsCourseOnlyUnderTheRoot)
{
    if (real == nullptr) return;
    std::filesystem::create_directories(scratch.Join("Courses/Golf/Club"));
    std::filesystem::create_directories(scratch.Join("Courses/Other"));
    // A.VJP is the one course directly in the root, which makes it the expected fallback. B lies
    // below the root and C beside it.
    ASSERT_TRUE(SetupTest::WriteInfoPackage(Golf(u"A.VJP"), SetupTest::Holes(1, 9)));
    ASSERT_TRUE(SetupTest::WriteInfoPackage(Golf(u"Club\\B.VJP"), SetupTest::Holes(1, 18)));
    ASSERT_TRUE(SetupTest::WriteInfoPackage(Courses() + u"\\Other\\C.VJP", SetupTest::Holes(1, 18)));
    // A course in a sub-folder opens there with its holes kept.
    Platform::WideCopy(data.CoursePath, MAX_PATH, Golf(u"Club\\B.VJP").c_str());
    data.SelectedHoles = {2, 4};
    {
        auto panel = Make();
        EXPECT_EQ(panel->m_szFolder, VZ_UI_CourseSelect::CleanFolder(Golf(u"Club")));
        // Had the panel treated B as newly chosen, all 18 holes would be selected, as after a
        // click.
        EXPECT_EQ(data.SelectedHoles, (std::vector<int>{2, 4}));
    }
    // Outside the root, or through "..": the root's first course instead.
    for (const std::u16string& path : {Courses() + u"\\Other\\C.VJP", Golf(u"..\\Other\\C.VJP")}) {
        Platform::WideCopy(data.CoursePath, MAX_PATH, path.c_str());
        auto panel = Make();
        EXPECT_EQ(std::u16string(data.CoursePath), Golf(u"A.VJP")) << Platform::ToUtf8(path);
    }
}

TEST_F(CourseSelectTest, SwitchingTheGenreOpensItsFolder)
{
    if (real == nullptr) return;
    std::filesystem::create_directories(scratch.Join("Courses/Par3"));
    ASSERT_TRUE(SetupTest::WriteInfoPackage(Golf(u"Links.VJP"), SetupTest::Holes(1, 18)));
    ASSERT_TRUE(SetupTest::WriteInfoPackage(Courses() + u"\\Par3\\Short.VJP", SetupTest::Holes(1, 9)));
    auto panel = Make();
    // The switch alone takes the new folder's first course; no row is clicked. Genre and
    // CoursePath change while the panel is alive, and the flags move together so that one genre
    // stays set.
    panel->OnGenreButton(1);
    EXPECT_EQ(data.Genre, 1);
    EXPECT_EQ(std::u16string(data.CoursePath), Courses() + u"\\Par3\\Short.VJP");
    EXPECT_EQ(panel->m_abGenre[1], 1);
    EXPECT_EQ(panel->m_abGenre[0], 0);
}

}  // namespace
}  // namespace VZR
