// What the HUD shows, on the ball tests' small course: the aim marker's size, the result
// messages and score names, the hole caption, the green grid's colours and index order and its
// placement, the wind row's texts and arrow, the swing panel's slide, the shot types and clubs
// the bar offers, the lie's slope and the hole widget's arrow, and the player panel's lines.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "course/VZ_Hole.h"
#include "foundation/VZ_DistanceText.h"
#include "foundation/VZ_GameOptions.h"
#include "physics/VZ_Environment.h"
#include "golfphysics/VZ_Clubs.h"
#include "golfphysics/VZ_GolfBallTestSupport.h"
#include "platform/VZPlatformText.h"
#include "play/hud/VZ_GreenGrid.h"
#include "play/hud/VZ_HUD2010.h"
#include "play/hud/VZ_HUDShow.h"
#include "play/hud/VZ_UI_HudPanels.h"
#include "play/hud/VZ_UI_HudWidgets.h"
#include "round/golfers/VZ_Golfer.h"
#include "resources/VZ_TestLanguage.h"
#include "round/setup/VZ_BaseGameModeData.h"
#include "ui/widgets/VZ_UI_Menu.h"

namespace VZR {
namespace {

// Converts to UTF-8 so that expectations can use plain literals and a failed comparison prints
// readable text.
std::string U8(const WCHAR* text)
{
    return Platform::ToUtf8(text);
}

// Returns the identity by value, so it can be passed straight to the ball's Place as its
// orientation.
VZ_Matrix Identity()
{
    VZ_Matrix m;
    return VZ_Matrix::Identity(m);
}

// A round held at the line-up phase. Tests change its public fields between calls, and the getters
// read them afresh, so the HUD sees a new kind of play or scoring the next time it asks.
class ShowRound : public VZ_HUDRound {
public:
    int GetPhase() const override { return kPhaseLineUpShot; }
    VZ_Golfer* GetCurrentGolfer() const override { return golfer; }
    int GetPlayKind() const override { return kind; }
    const VZ_BaseGameModeData* GetModeData() const override { return &mode; }
    // Not owned: the fixture points it at its own golfer in SetUp.
    VZ_Golfer* golfer = nullptr;
    int kind = kPlayRound;
    VZ_BaseGameModeData mode;
};

class HUDShowTest : public VZ_TestLanguage {
protected:
    // This static function hides the base class's one and gtest calls only the hiding one, so the
    // language set-up has to be called by hand before the carry tables are built.
    static void SetUpTestSuite()
    {
        VZ_TestLanguage::SetUpTestSuite();
        VZ_Clubs::InitCarryTables();
    }
    // The environment and the game options are reached through global accessors, so a value set by
    // an earlier test would still be there. The defaults are restored here and the units are noted
    // for TearDown.
    void SetUp() override
    {
        VZ_Environment::Get().SetDefaults();
        m_iUnits = GetGameOptions().m_iUnits;
        // The ball has to exist before Place below, which uses GetBall() without a check.
        golfer.CreateBall(nullptr);
        round.golfer = &golfer;
        hole().m_iPar = 4;
        // The distance tests count from this spot: a last hit from x = -140 gives 100 metres to x
        // = -40.
        Place(VZ_Vector3(-40.0f, 0.0f, 0.0f));
    }
    void TearDown() override { GetGameOptions().m_iUnits = m_iUnits; }
    void Place(const VZ_Vector3& p) { golfer.GetBall()->Place(VZ_GolfBall::PLACE_ON_GROUND, p, Identity(), false); }
    VZ_Hole& hole() { return *course.m_xCourse.GetCurrentHole(); }
    // Writes the bag index directly, so neither the golfer's own club selection nor the HUD's
    // club-change handling runs. A club that is not in the bag leaves the index as it was.
    void SelectClub(int club)
    {
        for (int i = 0; i < VZ_Golfer::kBagSlots; ++i)
            if (golfer.Bag[i] == club) golfer.CurrClubIndex = i;
    }
    // Builds the result message for a ball in the cup after the given strokes. The cup flag is up
    // only during the build, so the same ball serves the next case, while ShotsTaken keeps its
    // value for later queries.
    std::string Holed(int strokes)
    {
        golfer.ShotsTaken = strokes;
        golfer.GetBall()->BallInCup = 1;
        hud.BuildResultMessage();
        golfer.GetBall()->BallInCup = 0;
        return U8(hud.GetMessageLine1());
    }

    // Declaration order matters: hud holds a reference to round, and round points at golfer, so
    // hud is built last and destroyed first.
    GolfBallTest::Course course;
    VZ_Golfer golfer{VZ_Golfer::kTypeHuman};
    ShowRound round;
    VZ_HUD2010 hud{round};
    // The units in force before the test, put back by TearDown because several tests change the
    // global option.
    int m_iUnits = 0;
};

TEST(HUDMarker, SizeGrowsWithDistanceUpTo300Yards)
{
    // The size runs linearly from the near to the far value over 300 yards, 274.32 m. Half of
    // that, 137.16 m, gives 0.2 + 2.8 * 0.5 = 1.6, and past the end the size stays at 3.0.
    EXPECT_FLOAT_EQ(VZ_HUD::MarkerSize(0.2f, 3.0f, 0.0f), 0.2f);
    EXPECT_FLOAT_EQ(VZ_HUD::MarkerSize(0.2f, 3.0f, 137.16f), 1.6f);
    EXPECT_FLOAT_EQ(VZ_HUD::MarkerSize(0.2f, 3.0f, 274.32f), 3.0f);
    EXPECT_FLOAT_EQ(VZ_HUD::MarkerSize(0.2f, 3.0f, 500.0f), 3.0f);
}

TEST_F(HUDShowTest, MarkerSizesAndDistanceTextFollowTheClub)
{
    SelectClub(VZ_Golfer::kClubDriver);
    EXPECT_FLOAT_EQ(hud.GetMarkerNearSize(), 0.2f);
    EXPECT_FLOAT_EQ(hud.GetMarkerFarSize(), 3.0f);
    EXPECT_TRUE(hud.ShowsMarkerDistance());
    SelectClub(VZ_Golfer::kClubPutter);
    // The putter is the one club that hides the distance text; ShowsMarkerDistance compares
    // against nothing else.
    EXPECT_FALSE(hud.ShowsMarkerDistance());
    // Nothing is drawn without a device or a marker model, and nothing breaks.
    hud.VDrawAimMarker();
}

TEST_F(HUDShowTest, ScoreNamesOfAHoledBall)
{
    // A single stroke wins over the score against par: 1 on a par 3 would otherwise be an eagle
    // and 1 on a par 5 four under. Names cover two under to three over; outside that the text
    // counts the strokes, as in 8 - 4 = "4 Over Par".
    const struct {
        int strokes, par;
        const char* text;
    } cases[] = {
        {1, 3, "Hole In One!"}, {1, 5, "Hole In One!"}, {2, 4, "Eagle!"},       {3, 4, "Birdie"},
        {4, 4, "Par"},          {5, 4, "Bogey"},        {6, 4, "Double Bogey"}, {7, 4, "Triple Bogey"},
        {8, 4, "4 Over Par"},   {2, 5, "3 Under Par"},  {2, 6, "4 Under Par"},
    };
    for (const auto& c : cases) {
        hole().m_iPar = c.par;
        EXPECT_EQ(Holed(c.strokes), c.text) << c.strokes << " on a par " << c.par;
    }
    // The index keeps the table's rule (the reactions read it): three under in two is 7.
    hole().m_iPar = 5;
    // Sets up the state the index is read from: Holed leaves ShotsTaken at 2, so on a par 5 the
    // difference is 2 - 5 = -3.
    EXPECT_EQ(Holed(2), "3 Under Par");
    int difference = 0;
    EXPECT_EQ(hud.GetScoreNameIndex(&difference), 7);
    EXPECT_EQ(difference, -3);
    // The lines go into the golfer's last-shot record.
    EXPECT_EQ(U8(golfer.ShotHistory.HudMsg1), "3 Under Par");
}

TEST_F(HUDShowTest, StablefordCountsPoints)
{
    round.mode.Scoring = VZ_BaseGameModeData::kScoringStableford;
    hole().m_iPar = 4;
    // The second argument is the score against par, so 5 strokes on a par 4 ask for +1. The
    // assertion stops the test if that is not one point, because the singular "1 Point" below
    // depends on it.
    const int bogeyPoints = GetStablefordPoints(VZ_BaseGameModeData::kScoringStableford, 1);
    ASSERT_EQ(bogeyPoints, 1);
    EXPECT_EQ(Holed(5), "1 Point");
    // Three strokes on a par 4 are -1. The number comes from the points function itself, so this
    // line checks the plural wording and not the points table.
    EXPECT_EQ(Holed(3), std::to_string(GetStablefordPoints(VZ_BaseGameModeData::kScoringStableford, -1)) + " Points");
}

TEST_F(HUDShowTest, DistanceToGoAndHazards)
{
    WCHAR text[64];
    // 0.02 m is about 0.79 inch, so imperial units give the "less than one inch" text, while
    // metric units print the same length with two decimals.
    VZ_HUD::FormatDistanceToGo(text, 64, 0.02f, 17, kUnitsImperial);
    EXPECT_EQ(U8(text), "< 1\" To Go");
    VZ_HUD::FormatDistanceToGo(text, 64, 0.02f, 17, kUnitsMetric);
    EXPECT_EQ(U8(text), "0.02 Metres To Go");

    GetGameOptions().m_iUnits = kUnitsMetric;
    golfer.GetBall()->LastHitFrom = VZ_Vector3(-140.0f, 0.0f, 0.0f);
    hud.BuildResultMessage();
    EXPECT_EQ(U8(hud.GetMessageLine1()), "115 Metres To Go");
    EXPECT_EQ(U8(hud.GetMessageLine2()), "Distance Hit 100 Metres");
    // Building a message also has to raise the flag that marks messages as present.
    EXPECT_NE(hud.GetFlags() & VZ_HUD::kFlagMessages, 0u);

    // Nothing else changes, so this shows that the water result takes precedence over the distance
    // to go.
    golfer.GetBall()->BallInWater = 1;
    hud.BuildResultMessage();
    EXPECT_EQ(U8(hud.GetMessageLine1()), "Water Hazard");
}

// Nearest the pin: a first ball on the course is a personal best, but a ball in the water or
// out of bounds is no result at all and says where it went.
TEST_F(HUDShowTest, NearestThePinNeverCallsALostBallAPersonalBest)
{
    GetGameOptions().m_iUnits = kUnitsMetric;
    round.kind = VZ_HUDRound::kPlayNearestPin;
    hud.BuildResultMessage();
    EXPECT_EQ(U8(hud.GetMessageLine1()), "New Personal Best!");
    golfer.GetBall()->BallInWater = 1;
    hud.BuildResultMessage();
    EXPECT_EQ(U8(hud.GetMessageLine1()), "Water Hazard");
    // The second line has to be empty here, so text from the previous build cannot stay beside the
    // hazard.
    EXPECT_EQ(U8(hud.GetMessageLine2()), "");
    golfer.GetBall()->BallInWater = 0;
    Place(VZ_Vector3(0.0f, 0.0f, 500.0f));  // off the course
    hud.BuildResultMessage();
    EXPECT_EQ(U8(hud.GetMessageLine1()), "Out Of Bounds");
    round.kind = VZ_HUDRound::kPlayRound;
}

TEST_F(HUDShowTest, HoleCaptionAndPracticeArea)
{
    GetGameOptions().m_iUnits = kUnitsMetric;
    hud.SetHoleCaption();
    EXPECT_EQ(U8(hud.GetMessageLine1()), "Hole 1");
    // rfind with start position 0 can match only at the beginning, so this checks the prefix and
    // leaves the hole's length open. A missing prefix gives npos and fails.
    EXPECT_EQ(U8(hud.GetMessageLine2()).rfind("Par 4 - ", 0), 0u) << U8(hud.GetMessageLine2());

    // A practice area has the hole number -1 and a practice kind. The caption then names the area
    // and drops the par and length line.
    hole().m_iNumber = -1;
    hole().m_iPracticeKind = 1;
    hud.SetHoleCaption();
    EXPECT_EQ(U8(hud.GetMessageLine1()), "Driving Range");
    EXPECT_EQ(U8(hud.GetMessageLine2()), "");
    hole().m_iNumber = 1;
    hole().m_iPracticeKind = 0;
}

// Heights blend in two steps on each side of green. Going up, red rises to full at 0.25 and green
// then fades out by 0.5: 0.125 gives red 0x80, and 0.3 gives green 255 * 0.8 = 204 = 0xCC. Going
// down, blue takes the place of red. Beyond 0.5 either way the colour stays at its end value.
TEST(HUDGreenGrid, ColoursByHeight)
{
    const struct {
        float d;
        DWORD colour;
    } cases[] = {
        {0.0f, 0xFF00FF00}, {0.125f, 0xFF80FF00},  {0.3f, 0xFFFFCC00},  {0.5f, 0xFFFF0000},
        {0.6f, 0xFFFF0000}, {-0.125f, 0xFF00FF80}, {-0.3f, 0xFF00CCFF}, {-0.6f, 0xFF0000FF},
    };
    for (const auto& c : cases) EXPECT_EQ(VZ_GreenGrid::HeightColour(c.d), c.colour) << c.d;
}

TEST(HUDGreenGrid, IndicesRunRowsThenColumns)
{
    // A grid of n by n points lists each point twice, once in its row and once in its column, so n
    // = 3 needs 2 * 3 * 3 = 18 entries.
    uint16_t indices[18];
    VZ_GreenGrid::FillIndices(indices, 3);
    const std::vector<uint16_t> expected = {0, 1, 2, 3, 4, 5, 6, 7, 8, 0, 3, 6, 1, 4, 7, 2, 5, 8};
    EXPECT_EQ(std::vector<uint16_t>(indices, indices + 18), expected);
}

TEST_F(HUDShowTest, WindRowTextArrowAndFit)
{
    WCHAR text[64];
    // The speed comes in metres a second. 5.364 m/s is 11.999 mph, so "12" shows that the value is
    // rounded and not cut off.
    VZ_UI_HudWind::FormatSpeed(text, 64, 5.364f, 0);
    EXPECT_EQ(U8(text), "12 mph");
    VZ_UI_HudWind::FormatSpeed(text, 64, 5.28f, 1);
    EXPECT_EQ(U8(text), "19 kph");
    // Unit 2 is neither of the two named systems, and the wind row gives it kph: 5.28 * 3.6 =
    // 19.008. The swing panel treats the same unit differently.
    VZ_UI_HudWind::FormatSpeed(text, 64, 5.28f, 2);
    EXPECT_EQ(U8(text), "19 kph");
    VZ_UI_HudWind::FormatSpeed(text, 64, 0.0f, 0);
    EXPECT_EQ(U8(text), "0 mph");

    const VZ_Vector3 north(0.0f, 0.0f, 1.0f), east(1.0f, 0.0f, 0.0f);
    EXPECT_NEAR(VZ_UI_HudWind::ArrowAngle(north, north), 0.0f, 1e-3f);
    // The camera is pitched down but still faces north. Only its heading may count, so the angle
    // stays 0.
    EXPECT_NEAR(VZ_UI_HudWind::ArrowAngle(VZ_Vector3(0.0f, -0.6f, 0.8f), north), 0.0f, 1e-3f);
    const float sideways = VZ_UI_HudWind::ArrowAngle(north, east);
    // A quarter turn may come out as pi/2 or as 3 pi/2. Both lie pi/2 from pi, so the check
    // accepts either direction of turning.
    EXPECT_NEAR(std::fabs(sideways - 3.14159265f), 3.14159265f / 2.0f, 1e-3f);
    // A camera looking straight down: the wind alone turns the arrow, never NaN.
    const float down = VZ_UI_HudWind::ArrowAngle(VZ_Vector3(0.0f, -1.0f, 0.0f), east);
    EXPECT_TRUE(std::isfinite(down));
    // With no heading to use, the result equals that of a camera facing north.
    EXPECT_FLOAT_EQ(down, sideways);

    EXPECT_FLOAT_EQ(VZ_UI_HudWind::FitScale(100.0f, 50.0f, 30.0f), 1.0f);  // fits: scale 1
    // Text and arrow need 90 + 30 = 120 in a width of 60, so both are scaled by 60 / 120 = 0.5.
    EXPECT_FLOAT_EQ(VZ_UI_HudWind::FitScale(60.0f, 90.0f, 30.0f), 0.5f);   // shrinks uniformly
    EXPECT_FLOAT_EQ(VZ_UI_HudWind::FitScale(60.0f, 40.0f, 0.0f), 1.0f);    // calm: no arrow room
}

// Steps the panel through its states with chosen times: 0.75 s sliding in, 3 s held, 0.5 s sliding
// out. W is the screen's width, where the slide starts and ends, and f is the resting place.
TEST_F(HUDShowTest, SwingPanelSlidesInHoldsAndLeaves)
{
    VZ_UI_HudSwingInfo& panel = hud.GetShow().swingInfo;
    constexpr float W = 1024.0f, f = 700.0f;
    EXPECT_EQ(panel.GetState(), VZ_UI_HudSwingInfo::kHidden);
    panel.Show();
    panel.UpdateSlide(0.375f, f, W);
    EXPECT_EQ(panel.GetState(), VZ_UI_HudSwingInfo::kSlidingIn);
    // 0.375 s is half of the slide in, so x is midway: 700 + 324 * 0.5 = 862.
    EXPECT_FLOAT_EQ(panel.GetSlideX(), f + (W - f) * 0.5f);
    panel.UpdateSlide(0.375f, f, W);
    EXPECT_EQ(panel.GetState(), VZ_UI_HudSwingInfo::kShown);
    EXPECT_FLOAT_EQ(panel.GetSlideX(), f);
    // Holding has its own clock, which starts when the slide ends: 2.9 s is still shown, and the
    // next 0.1 s completes the 3 s.
    panel.UpdateSlide(2.9f, f, W);
    EXPECT_EQ(panel.GetState(), VZ_UI_HudSwingInfo::kShown);
    panel.UpdateSlide(0.1f, f, W);
    EXPECT_EQ(panel.GetState(), VZ_UI_HudSwingInfo::kSlidingOut);
    panel.UpdateSlide(0.25f, f, W);
    // 0.25 s is half of the slide out, so x passes the same midpoint, 862, on its way back to W.
    EXPECT_FLOAT_EQ(panel.GetSlideX(), W + (f - W) * 0.5f);
    panel.UpdateSlide(0.25f, f, W);
    EXPECT_EQ(panel.GetState(), VZ_UI_HudSwingInfo::kHidden);

    // Only the meter's swing is recorded, never a trial with its own power.
    SelectClub(VZ_Golfer::kClubDriver);
    float spin = 0.0f;
    const float trial = 0.5f;
    VZ_Vector3 v;
    // The second argument carries a trial power. With it set, the recorded head speed has to stay
    // 0; the call below passes null and is recorded.
    hud.GetVel(&spin, &trial, &v, false, nullptr, true);
    EXPECT_EQ(hud.GetSwingHeadSpeed(), 0.0f);
    hud.GetVel(&spin, nullptr, &v, false, nullptr, true);
    EXPECT_GT(hud.GetSwingHeadSpeed(), 0.0f);
    // The struck ball leaves faster than the club head arrives, which also catches the two speeds
    // being stored the wrong way round.
    EXPECT_GT(hud.GetSwingBallSpeed(), hud.GetSwingHeadSpeed());

    hud.SetLastSwing(0.95f, 45.0f, 66.0f);
    WCHAR text[256];
    GetGameOptions().m_iUnits = kUnitsMetric;
    panel.FormatClubHeadText(text, 256);
    // The trailing space is part of the text, and 0.95 appears as 95%.
    EXPECT_EQ(U8(text), "Club Head Speed: 45 m/s (95%) ");
    panel.FormatBallSpeedText(text, 256);
    EXPECT_EQ(U8(text), "66 m/s");
    GetGameOptions().m_iUnits = 2;  // neither metric nor imperial: miles an hour here
    panel.FormatClubHeadText(text, 256);
    // 45 m/s is 100.66 mph, rounded to 101.
    EXPECT_EQ(U8(text), "Club Head Speed: 101 mph (95%) ");
}

TEST_F(HUDShowTest, ShotTypesOfferedByLieAndClub)
{
    // Collects the types offered for one lie and club. Types 0 to 4 are tried in order, so the
    // result can be compared with a sorted list.
    auto offered = [](bool bunker, int club) {
        std::vector<int> out;
        for (int t = 0; t < 5; ++t)
            if (VZ_UI_HudShotType::IsOffered(t, bunker, club, 0)) out.push_back(t);
        return out;
    };
    EXPECT_EQ(offered(true, 10), (std::vector<int>{0, 2}));         // Normal, Blast
    EXPECT_EQ(offered(false, 10), (std::vector<int>{0, 1, 3, 4}));  // Normal, Chip, Flop, Chip & Run
    // A putter leaves only the normal shot.
    EXPECT_EQ(offered(false, VZ_HUD::kClubPutter), (std::vector<int>{0}));

    VZ_UI_HudShotType widget(hud);
    SelectClub(VZ_Golfer::kClubDriver);
    widget.RebuildMenu();
    // An assertion and not an expectation, because the next lines dereference the submenu.
    ASSERT_NE(widget.submenu, nullptr);
    // The driver off the sand gets the same four types as club 10 above.
    EXPECT_EQ(widget.submenu->GetRows().size(), 4u);
    // The pointer is kept to tell whether the next call builds a new menu or leaves this one in
    // place.
    VZ_UI_Menu* built = widget.submenu;
    hud.SetAimAngle(0.3f);
    widget.RebuildMenu();
    EXPECT_EQ(widget.submenu, built);  // the aim alone changes nothing
    SelectClub(VZ_Golfer::kClubPutter);
    widget.RebuildMenu();
    ASSERT_NE(widget.submenu, nullptr);
    EXPECT_EQ(widget.submenu->GetRows().size(), 1u);
    WCHAR text[64];
    hud.SetShotType(0);
    widget.GetValueText(text, 64);
    // The text joins the shot type's name and the power scale as a percentage.
    EXPECT_EQ(U8(text), "Normal (100%)");
}

TEST_F(HUDShowTest, ClubGridInFourColumns)
{
    // The columns are not one run of ranges: 14 and 18 share column 2 while 16, between them, has
    // column 3. Code that uses a column has to ask ColumnOf and not compare club numbers.
    EXPECT_EQ(VZ_UI_HudClubs::ColumnOf(0), 0);
    EXPECT_EQ(VZ_UI_HudClubs::ColumnOf(4), 0);
    EXPECT_EQ(VZ_UI_HudClubs::ColumnOf(5), 1);
    EXPECT_EQ(VZ_UI_HudClubs::ColumnOf(13), 1);
    EXPECT_EQ(VZ_UI_HudClubs::ColumnOf(14), 2);
    EXPECT_EQ(VZ_UI_HudClubs::ColumnOf(18), 2);
    EXPECT_EQ(VZ_UI_HudClubs::ColumnOf(16), 3);

    VZ_UI_HudClubs widget(hud);
    widget.x = 300.0f;
    widget.RebuildMenu();
    ASSERT_NE(widget.submenu, nullptr);
    int clubs = 0;
    // Each comparison adds 0 or 1, which counts the filled bag slots. The menu must have one row
    // for each of them.
    for (int slot = 0; slot < VZ_Golfer::kBagSlots; ++slot) clubs += golfer.Bag[slot] != VZ_Golfer::kNoClub;
    ASSERT_EQ(widget.submenu->GetRows().size(), static_cast<size_t>(clubs));
    for (VZ_UI_MenuItem* row : widget.submenu->GetRows()) {
        // A row's id is its club number, not its bag slot, so the column can be worked out from
        // it.
        const int column = VZ_UI_HudClubs::ColumnOf(row->id);
        // Rows are placed from the submenu's own left edge, each column taking a quarter of the
        // widget's width.
        EXPECT_FLOAT_EQ(row->x, widget.submenu->x + column * widget.w / 4.0f) << row->id;
        EXPECT_FLOAT_EQ(row->w, widget.w / 4.0f);
    }
}

TEST_F(HUDShowTest, LieSlopeAndHoleArrow)
{
    WCHAR text[64];
    // Ground rising ahead along +z: the normal leans back toward -z.
    const float s = std::tan(0.07f * 3.14159265f / 2.0f + 0.0001f);
    VZ_Vector3 normal(0.0f, 1.0f, -s);
    normal.Normalise();
    VZ_UI_HudLie::SlopeText(text, 64, normal, 0.0f);
    EXPECT_EQ(U8(text), " (Uphill 7%)");
    // Level ground is flat whichever way the aim points; 0.7 is an arbitrary aim.
    VZ_UI_HudLie::SlopeText(text, 64, VZ_Vector3(0.0f, 1.0f, 0.0f), 0.7f);
    EXPECT_EQ(U8(text), " (Flat)");
    // Aimed the other way the same ground falls away.
    VZ_UI_HudLie::SlopeText(text, 64, normal, 3.14159265f);
    EXPECT_EQ(U8(text), " (Downhill 7%)");

    VZ_UI_HudLie lie(hud);
    // The round's tee peg flag is set before the ball is placed on the tee, and the lie then names
    // the peg.
    course.m_xRound.m_dwFlags |= VZ_ROUND_TEE_PEGS;
    golfer.GetBall()->Place(VZ_GolfBall::PLACE_ON_TEE, VZ_Vector3(-40.0f, 0.0f, 0.0f), Identity(), false);
    lie.GetLieText(text, 64);
    EXPECT_EQ(U8(text), "Tee Peg");
    // At rest on the ground the lie has its slope; in the air (moving, touching nothing) it is
    // empty, never "(Flat)".
    Place(VZ_Vector3(-40.0f, 0.0f, 0.0f));
    // The motion state is set directly, so no simulation has to run to bring the ball to rest.
    golfer.GetBall()->SetMotionTypeDirect(VZ_MOTION_ASLEEP);
    lie.GetLieText(text, 64);
    // Only the slope part is looked for, because the rest of the text depends on the surface under
    // the ball.
    EXPECT_NE(U8(text).find("(Flat)"), std::string::npos) << U8(text);
    golfer.GetBall()->SetMotionTypeDirect(VZ_MOTION_ACTIVE);
    // Both conditions are needed for a ball in the air: it is active, and no contact remains from
    // lying on the ground.
    golfer.GetBall()->ClearContactCount();
    lie.GetLieText(text, 64);
    EXPECT_EQ(U8(text), "");
    golfer.GetBall()->SetMotionTypeDirect(VZ_MOTION_ASLEEP);

    // The arrow has three positions: 0 for a clearly positive value, pi for a clearly negative
    // one, and sideways at pi/2 when the value is almost zero.
    EXPECT_FLOAT_EQ(VZ_UI_HudInfo::ArrowTurn(1.5f), 0.0f);
    EXPECT_FLOAT_EQ(VZ_UI_HudInfo::ArrowTurn(-1.5f), 3.14159265f);
    EXPECT_FLOAT_EQ(VZ_UI_HudInfo::ArrowTurn(0.005f), 3.14159265f / 2.0f);
}

TEST_F(HUDShowTest, PlayerPanelLines)
{
    golfer.SetName(u"Ann");
    VZ_UI_HudPlayerInfo& panel = hud.GetShow().playerInfo;
    VZ_UI_HudPlayerInfo::Lines lines;
    // Under skins scoring the right-hand part shows what the hole is worth, singular for 1 and
    // plural for 3.
    round.mode.Scoring = VZ_BaseGameModeData::kScoringSkins;
    round.mode.HoleSkinValue = 1;
    panel.BuildLines(&lines);
    EXPECT_EQ(U8(lines.right), "Value: 1 Skin");
    EXPECT_EQ(U8(lines.shot), " 1");
    round.mode.HoleSkinValue = 3;
    // The lines are cleared before each rebuild, so that text left from the previous one cannot
    // satisfy an expectation.
    lines = {};
    panel.BuildLines(&lines);
    EXPECT_EQ(U8(lines.right), "Value: 3 Skins");

    round.kind = VZ_HUDRound::kPlayPractice;
    hole().m_iNumber = -1;
    hole().m_iPracticeKind = 1;
    lines = {};
    panel.BuildLines(&lines);
    EXPECT_EQ(U8(lines.area), "Driving Range");
    EXPECT_EQ(U8(lines.name), "Ann");
    EXPECT_EQ(U8(lines.right), "Practice");
    // The width is measured on the name with the score and the mode's part after it.
    WCHAR score[64], measure[512];
    // The expected score text comes from the golfer for the same hole number, -1 on the range. The
    // check therefore covers how the line is put together and not the score's own format.
    golfer.GetScoreText(score, 64, round.mode, -1);
    panel.PlayerLineMeasure(measure, 512);
    EXPECT_EQ(U8(measure), "Ann (" + U8(score) + ")    Practice");
    round.kind = VZ_HUDRound::kPlayRound;
    hole().m_iNumber = 1;
    golfer.GetScoreText(score, 64, round.mode, 1);
    panel.PlayerLineMeasure(measure, 512);
    // The spacing differs by mode and counts towards the measured width: three spaces before the
    // shot and two before the value, against four before "Practice".
    EXPECT_EQ(U8(measure), "Ann (" + U8(score) + ")   Shot 1  Value: 3 Skins");
    hole().m_iNumber = 1;
    hole().m_iPracticeKind = 0;
}

}  // namespace
}  // namespace VZR

namespace VZR {
namespace {

TEST(HUDBar, WidgetsShrinkAlikeToEndInsideTheScreen)
{
    // The bar as 800 x 600 lays it out: the "Menu" row, then six widgets 6.25 px apart.
    const float sw = 800.0f, gap = sw / 128.0f;
    // The row widths add up to 776; with six gaps of 6.25 and the start at 2, the bar ends at
    // 815.5, past the 800 px screen.
    VZ_UI_Menu bar(0.0f, 0.0f, nullptr, VZ_UI_Menu::kBar);
    float x = 2.0f;
    for (float w : {90.0f, 117.2f, 109.4f, 113.3f, 117.2f, 107.8f, 121.1f}) {
        auto* row = new VZ_UI_MenuItem(u"Row", nullptr, 0, 1, nullptr);
        row->w = w;
        bar.AddItem(row);
        // Set after AddItem, so this is the position that stands when the bar is fitted.
        row->x = x;
        x += w + gap;
    }
    const std::vector<VZ_UI_MenuItem*>& rows = bar.GetRows();
    // The ratio of two widgets is kept to show that all of them shrink by one factor and none is
    // cut on its own.
    const float before = rows[2]->w / rows[1]->w;
    VZ_HUD::FitBarWidgets(bar, 1, sw);
    EXPECT_FLOAT_EQ(rows[0]->w, 90.0f);  // the bar's own row keeps its size
    // The last widget has to end one gap before the edge, at 793.75. The six widgets get 664.25 of
    // their 686 px, a factor of about 0.968.
    EXPECT_NEAR(rows.back()->x + rows.back()->w, sw - gap, 0.01f);
    EXPECT_NEAR(rows[2]->w / rows[1]->w, before, 1e-4f);
    // Positions are laid out again from the new widths, with the gap itself unscaled.
    for (size_t i = 1; i < rows.size(); ++i) EXPECT_NEAR(rows[i]->x, rows[i - 1]->x + rows[i - 1]->w + gap, 0.01f);
    // A bar that fits is left alone.
    const float fitted = rows[1]->w;
    VZ_HUD::FitBarWidgets(bar, 1, 1024.0f);
    EXPECT_FLOAT_EQ(rows[1]->w, fitted);
}

}  // namespace
}  // namespace VZR
