/*
 * Tests a golfer from club selection and stroke counting to the score text, the character's look
 * and the "Player" XML. Most tests build a computer golfer, set its public fields directly, call
 * one or two methods and check the fields that result. Match play tests put golfers into a
 * VZ_BaseGameModeData round, which takes ownership, so they keep raw pointers for later changes.
 * The look tests swap in a figure that records what the golfer hands it, and the profile and look
 * tests work on files under a test data root. The XML tests go through printed text and back, or
 * parse short hand-written elements.
 */
#include "round/golfers/VZ_Golfer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <vector>
#include <tinyxml.h>

#include "foundation/VZ_Language.h"
#include "round/golfers/VZ_GolferCharacter.h"
#include "resources/VZ_TestLanguage.h"
#include "round/golfers/VZ_RoundTestData.h"
#include "round/setup/VZ_BaseGameModeData.h"

namespace VZR {
namespace {

int Selected(const VZ_Golfer& g)
{
    return g.GetSelectedClubType();
}

// Stepping moves to the neighbouring club and wraps at both ends. The numbers alone do not give
// the order: the gap wedge, 18, comes between the pitching wedge, 14, and the sand wedge, 15.
TEST(Golfer, ClubStepping)
{
    VZ_Golfer g(VZ_Golfer::kTypeComputer);
    // This bag holds four wedges, 14, 18, 15 and 17, and leaves out the 2 and 3 irons, 6 and 7, to
    // make room.
    const int bag[14] = {0, 2, 4, 8, 9, 10, 11, 12, 13, 14, 18, 15, 17, 16};
    std::copy(bag, bag + 14, g.Bag);
    // Asserted because both loops below depend on starting from the pitching wedge.
    ASSERT_TRUE(g.SelectClub(14, false));
    const int forward[] = {18, 15, 17, 16, 0, 2};
    for (int club : forward) {
        g.NextClub();
        EXPECT_EQ(Selected(g), club);
    }
    // Continues from club 2, where the forward loop ended: back to the driver, 0, then round the
    // end of the bag to the putter, 16.
    const int back[] = {0, 16, 17, 15, 18, 14, 13};
    for (int club : back) {
        g.PreviousClub();
        EXPECT_EQ(Selected(g), club);
    }

    // The default bag has no gap wedge: the pitching wedge steps to the sand wedge.
    VZ_Golfer plain(VZ_Golfer::kTypeComputer);
    plain.SelectClub(14, false);
    plain.NextClub();
    EXPECT_EQ(Selected(plain), 15);

    // A bag with one club steps to itself.
    VZ_Golfer putterOnly(VZ_Golfer::kTypeComputer);
    // Emptying the bag first leaves the putter as the only club, so stepping has to pass the empty
    // slots and come back to it.
    putterOnly.ClearBag();
    putterOnly.PutInFirstEmptySlot(16);
    putterOnly.NextClub();
    EXPECT_EQ(Selected(putterOnly), 16);
    putterOnly.PreviousClub();
    EXPECT_EQ(Selected(putterOnly), 16);
}

// The second argument says whether a club missing from the bag may be put into it. CurrClubIndex
// is a bag slot and not a club number.
TEST(Golfer, SelectClub)
{
    VZ_Golfer g(VZ_Golfer::kTypeComputer);  // default bag: no lob wedge
    EXPECT_TRUE(g.SelectClub(16, false));
    // The putter, club 16, sits in the last slot of the default bag, which is slot 13.
    EXPECT_EQ(g.CurrClubIndex, 13);
    EXPECT_EQ(g.ShotCameraForClub(), g.PuttShotCam);
    EXPECT_FALSE(g.SelectClub(17, false));
    // A refused selection keeps the former club in hand.
    EXPECT_EQ(g.CurrClubIndex, 13);
    EXPECT_TRUE(g.SelectClub(17, true));
    // The forced lob wedge takes the place of the driver in slot 0 and is selected there.
    EXPECT_EQ(g.CurrClubIndex, 0);
    EXPECT_EQ(g.Bag[0], 17);
    EXPECT_EQ(g.ShotCameraForClub(), g.NormalShotCam);
    // The slots run from 0 to 13, so 14 is just past the bag and no club is selected.
    g.SetClubIndex(14);
    EXPECT_EQ(Selected(g), VZ_Golfer::kNoClub);
}

// CountStroke is given the par of the hole and whether the ball lay on the green before the
// stroke. Reaching the green is therefore noticed only at the following stroke, which is the one
// that sets GreenInReg.
TEST(Golfer, GreenInRegulationAndPutts)
{
    // Par 4, green reached with the first stroke: the second stroke (from the green) marks it.
    VZ_Golfer early(VZ_Golfer::kTypeComputer);
    early.SelectClub(VZ_Golfer::kClubDriver, false);
    early.CountStroke({4, false});
    EXPECT_EQ(early.GreenInReg, 0);
    early.SelectClub(VZ_Golfer::kClubPutter, false);
    // One stroke came before this one, within par - 2 = 2, so the green counts as hit in
    // regulation. Played from the green with the putter, it adds to both Putts and GreenShots.
    early.CountStroke({4, true});
    EXPECT_EQ(early.GreenInReg, 1);
    EXPECT_EQ(early.Putts, 1);
    EXPECT_EQ(early.GreenShots, 1);

    // Green reached with the second stroke: still in regulation (on in par - 2), marked by
    // the third stroke.
    VZ_Golfer regulation(VZ_Golfer::kTypeComputer);
    regulation.CountStroke({4, false});
    regulation.CountStroke({4, false});
    regulation.SelectClub(VZ_Golfer::kClubSandWedge, false);
    regulation.CountStroke({4, true});
    EXPECT_EQ(regulation.GreenInReg, 1);
    EXPECT_EQ(regulation.GreenShots, 1);
    EXPECT_EQ(regulation.Putts, 0);  // not with the putter
    EXPECT_EQ(regulation.ShotsTaken, 3);
    EXPECT_EQ(regulation.TotalShotsTaken, 3);

    // Reached with the third stroke: not in regulation.
    VZ_Golfer late(VZ_Golfer::kTypeComputer);
    for (int stroke = 0; stroke < 3; ++stroke) {
        late.CountStroke({4, false});
    }
    // Three strokes came before this one, more than the two allowed on a par 4.
    late.CountStroke({4, true});
    EXPECT_EQ(late.GreenInReg, 0);

    // No current hole: only the counts.
    VZ_Golfer practice(VZ_Golfer::kTypeComputer);
    // The flag stands for a stroke being replayed, and counting the next stroke clears it.
    practice.TakenMulligan = 1;
    practice.CountStroke();
    EXPECT_EQ(practice.ShotsTaken, 1);
    EXPECT_EQ(practice.TakenMulligan, 0);
}

// The first argument is the mulligan setting of the round: 0 allows none, 1 one on each hole, and
// 4 any number.
TEST(Golfer, Mulligans)
{
    VZ_Golfer g(VZ_Golfer::kTypeComputer);
    EXPECT_FALSE(g.CanTakeMulligan(1, &g));  // nothing struck yet
    g.CountStroke();
    EXPECT_FALSE(g.CanTakeMulligan(0, &g));
    EXPECT_TRUE(g.CanTakeMulligan(1, &g));
    // Set by hand so that the mulligan has a putt to take back along with the stroke.
    g.Putts = 1;
    g.TakeMulligan();
    EXPECT_EQ(g.ShotsTaken, 0);
    EXPECT_EQ(g.TotalShotsTaken, 0);
    EXPECT_EQ(g.Putts, 0);
    EXPECT_EQ(g.MulligansHole, 1);
    EXPECT_EQ(g.MulligansCourse, 1);
    EXPECT_EQ(g.TakenMulligan, 1);
    // This stroke also clears TakenMulligan, so the refusal on the next line comes from
    // MulligansHole being 1 and not from the flag.
    g.CountStroke();
    EXPECT_FALSE(g.CanTakeMulligan(1, &g));  // one per hole, taken
    EXPECT_TRUE(g.CanTakeMulligan(2, &g));
    // MulligansCourse is still 1 here, which shows that setting 1 looks at the count for the hole
    // alone.
    g.MulligansHole = 0;  // the next hole
    EXPECT_TRUE(g.CanTakeMulligan(1, &g));

    // Unlimited: refused only for the first stroke and for a stroke that is a mulligan.
    g.MulligansHole = 50;
    EXPECT_TRUE(g.CanTakeMulligan(4, &g));
    g.TakenMulligan = 1;
    EXPECT_FALSE(g.CanTakeMulligan(4, &g));
}

// The search is by hole number and relies on the scores being in ascending hole order.
TEST(Golfer, FindHoleScore)
{
    VZ_Golfer g(VZ_Golfer::kTypeComputer);
    // The values of an entry are hole, tee, strokes, score to par, match play points and skins
    // points.
    g.HoleScores = {{1, 1, 4, 0, 0, 0}, {2, 1, 3, 0, 0, 0}, {3, 1, 5, 0, 0, 0}};
    for (int hole = 1; hole <= 3; ++hole) {
        ASSERT_NE(g.FindHoleScore(hole), nullptr);
        EXPECT_EQ(g.FindHoleScore(hole)->HoleNum, hole);
    }
    EXPECT_EQ(g.FindHoleScore(4), nullptr);
    // The walk stops at the first larger hole number.
    g.HoleScores = {{1, 1, 4, 0, 0, 0}, {3, 1, 5, 0, 0, 0}, {1, 1, 6, 0, 0, 0}};
    // Hole 1 is listed twice, with 4 and with 6 strokes; the entry before hole 3 is the one found.
    EXPECT_EQ(g.FindHoleScore(1)->NumShots, 4);
}

// Conceding a putt counts one more stroke, and the hole must enter the statistics only after that.
// Three strokes played and one conceded make 4, a par; entered too early, the hole would count as
// a birdie.
TEST(Golfer, GimmieEntersStatisticsAfterTheConcededStroke)
{
    VZ_Golfer g(VZ_Golfer::kTypeComputer);
    g.SelectClub(VZ_Golfer::kClubPutter, false);
    // The first stroke is played from off the green and the other two from on it.
    for (int i = 0; i < 3; ++i) g.CountStroke({4, i > 0});
    const WCHAR course[] = u"Links";
    g.EndHoleOnGimmie({4, true}, {1, 4, course});
    EXPECT_EQ(g.ShotsTaken, 4);
    EXPECT_EQ(g.EndedOnGimmie, 1);
    EXPECT_EQ(g.HoleFinished, 1);
    const VZ_PlayerDataStats& stats = g.Profile.Stats;
    EXPECT_EQ(stats.Pars, 1);
    EXPECT_EQ(stats.Bogeys, 0);
    EXPECT_EQ(stats.Par4Holes, 1);
    EXPECT_EQ(stats.Par4Strokes, 4);  // the card's 4, not 3

    // A practice area enters nothing.
    VZ_Golfer practice(VZ_Golfer::kTypeComputer);
    // The -1 marks a place that is not a hole of the course, so the statistics stay empty although
    // a gimmie was given.
    practice.EndHoleOnGimmie({4, true}, {-1, 4, course});
    EXPECT_EQ(practice.Profile.Stats.HolesPlayed(), 0);
}

// Dormie means leading by exactly the number of holes left, with the hole being played counted
// among them.
TEST(Golfer, Dormie)
{
    VZ_BaseGameModeData round;
    round.Scoring = VZ_BaseGameModeData::kScoringMatch;
    round.SelectedHoles = {1, 2, 3, 4};
    auto first = std::make_unique<VZ_Golfer>(VZ_Golfer::kTypeComputer);
    auto second = std::make_unique<VZ_Golfer>(VZ_Golfer::kTypeComputer);
    // The round takes over the unique_ptrs below, so these pointers are kept to reach the golfers
    // afterwards; they are valid while the round lives.
    VZ_Golfer* a = first.get();
    VZ_Golfer* b = second.get();
    round.AddGolfer(std::move(first));
    round.AddGolfer(std::move(second));
    a->MatchPlayScore = 2;
    // Playing hole 3: holes 3 and 4 are left, and two up is dormie.
    EXPECT_TRUE(a->IsDormie(round, 3));
    // On hole 2 three holes are left, one more than the lead of 2.
    EXPECT_FALSE(a->IsDormie(round, 2));
    // The golfer who is behind is not dormie, though the difference is the same size.
    EXPECT_FALSE(b->IsDormie(round, 3));
    round.Scoring = VZ_BaseGameModeData::kScoringStroke;
    // The scores are unchanged; only the scoring differs, and outside match play there is no
    // dormie.
    EXPECT_FALSE(a->IsDormie(round, 3));
}

// The buffer needs no initial value, because GetScoreText ends it at the first character before
// anything else.
std::u16string ScoreText(const VZ_Golfer& g, const VZ_BaseGameModeData& round, int hole)
{
    WCHAR text[128];
    g.GetScoreText(text, 128, round, hole);
    return text;
}

using GolferText = VZ_TestLanguage;

// Runs on the language fixture because the match play words come from GetUIString. The round
// starts out in stroke play, so the first loop sets no scoring.
TEST_F(GolferText, ScoreText)
{
    VZ_BaseGameModeData round;
    round.SelectedHoles = {1, 2, 3, 4};
    auto first = std::make_unique<VZ_Golfer>(VZ_Golfer::kTypeComputer);
    VZ_Golfer* a = first.get();
    round.AddGolfer(std::move(first));
    const char16_t* strokes[] = {u"E", u"+3", u"-2"};
    const int values[] = {0, 3, -2};
    for (int i = 0; i < 3; ++i) {
        a->StrokePlayScore = values[i];
        EXPECT_EQ(ScoreText(*a, round, 1), strokes[i]);
    }
    a->StablefordScore = 11;
    a->SkinsScore = 4;
    // Scoring 2 is one of the two Stableford kinds and 4 is skins; 7 is none that GetScoreText
    // knows and falls through to "0".
    round.Scoring = 2;
    EXPECT_EQ(ScoreText(*a, round, 1), u"11");
    round.Scoring = 4;
    EXPECT_EQ(ScoreText(*a, round, 1), u"4");
    round.Scoring = 7;
    EXPECT_EQ(ScoreText(*a, round, 1), u"0");

    // Match play: alone, the own holes won; against the first other golfer, up, down or
    // level, with "Dormie" while the lead equals the holes left.
    round.Scoring = 3;
    a->MatchPlayScore = 2;
    EXPECT_EQ(ScoreText(*a, round, 1), u"2");
    auto second = std::make_unique<VZ_Golfer>(VZ_Golfer::kTypeComputer);
    VZ_Golfer* b = second.get();
    round.AddGolfer(std::move(second));
    b->MatchPlayScore = 2;
    EXPECT_EQ(ScoreText(*a, round, 1), u"All Square");
    a->MatchPlayScore = 4;
    // 4 against 2 is a lead of 2, but on hole 1 of 4 four holes are left, so there is no "Dormie"
    // yet. On hole 3 two are left and the suffix appears.
    EXPECT_EQ(ScoreText(*a, round, 1), u"2 Up");
    EXPECT_EQ(ScoreText(*b, round, 1), u"2 Down");
    EXPECT_EQ(ScoreText(*a, round, 3), u"2 Up - Dormie");
    // The lead and the hole stay as they were, so the missing suffix is due to the end of the
    // round alone.
    round.RoundOver = 1;
    EXPECT_EQ(ScoreText(*a, round, 3), u"2 Up");
}

// Scorings 1 and 2, the Stableford kinds, share one score, and 5 is not a known scoring and gives
// 0. Each field holds a different value, so a mix-up between them would show.
TEST(Golfer, ScoreValueByScoring)
{
    VZ_Golfer g(VZ_Golfer::kTypeComputer);
    g.StrokePlayScore = -3;
    g.StablefordScore = 9;
    g.MatchPlayScore = 2;
    g.SkinsScore = 5;
    EXPECT_EQ(g.GetScoreValue(0), -3);
    EXPECT_EQ(g.GetScoreValue(1), 9);
    EXPECT_EQ(g.GetScoreValue(2), 9);
    EXPECT_EQ(g.GetScoreValue(3), 2);
    EXPECT_EQ(g.GetScoreValue(4), 5);
    EXPECT_EQ(g.GetScoreValue(5), 0);
}

// --- XML -----------------------------------------------------------------------------------------

std::unique_ptr<VZ_Golfer> RoundTrip(const VZ_Golfer& g, std::string* text = nullptr)
{
    TiXmlDocument doc;
    // The document owns the linked element and deletes it. It stands in as the parent that SaveXML
    // adds "Player" to.
    doc.LinkEndChild(new TiXmlElement("Template"));
    EXPECT_NE(g.SaveXML(doc.RootElement()), nullptr);
    TiXmlPrinter printer;
    doc.Accept(&printer);
    TiXmlDocument again;
    again.Parse(printer.CStr());
    if (text) *text = printer.CStr();
    return VZ_Golfer::LoadXML(again.RootElement()->FirstChildElement("Player"));
}

// Only a Hand of exactly 1 mirrors the figure; 0, 2 and -1 all give false.
TEST(Golfer, TheCharacterIsMirroredExactlyForALeftHandedProfile)
{
    struct Figure : VZ_GolferCharacter {
        // The list lives in the test because the golfer owns the figure.
        std::vector<bool>* calls;
        explicit Figure(std::vector<bool>* c) : calls(c) {}
        void SetMirrored(bool mirrored) override { calls->push_back(mirrored); }
        void SetModel(const WCHAR*) override {}
        void SetTextures(const WCHAR*, const WCHAR*, const WCHAR*) override {}
    };
    std::vector<bool> calls;
    VZ_Golfer g(VZ_Golfer::kTypeComputer);
    g.ApplyHand();  // no character yet: nothing to mirror
    g.Profile.Personal.Hand = 1;
    // Setting the character applies the hand at once, which gives the first true in the expected
    // list.
    g.SetCharacter(std::make_unique<Figure>(&calls));
    for (int hand : {0, 1, 2, -1}) {
        g.Profile.Personal.Hand = hand;
        g.ApplyHand();
    }
    // One call from SetCharacter and four from the loop over 0, 1, 2 and -1; the ApplyHand before
    // there was a character adds none.
    EXPECT_EQ(calls, (std::vector<bool>{true, false, true, false, false}));
}

// What the golfer handed its figure: the models and the texture triples, as text.
struct LookFigure : VZ_GolferCharacter {
    std::vector<std::u16string> models;
    std::vector<std::u16string> textures;
    void SetMirrored(bool) override {}
    void SetModel(const WCHAR* file) override { models.push_back(file); }
    // The three names are joined with a bar so that one comparison checks all of them and their
    // order.
    void SetTextures(const WCHAR* d, const WCHAR* n, const WCHAR* s) override
    {
        textures.push_back(std::u16string(d) + u"|" + n + u"|" + s);
    }
};

// A data root whose "Characters" folder holds "Male 02.VQ2", with a model outside it that a
// name climbing out of the folder would reach.
struct LookData : VZ_RoundTestData {
    // The files hold only a word, as these tests need them to exist and not to load.
    // "Sys/Evil.VQ2" is really there, so when it is turned down the reason is the form of the name
    // and not a missing file.
    LookData()
    {
        const std::filesystem::path root = Platform::ToUtf8(Root());
        std::filesystem::create_directories(root / "Characters");
        std::filesystem::create_directories(root / "Sys");
        for (const char* file : {"Characters/Male 02.VQ2", "Characters/Male 01.VQ2", "Sys/Evil.VQ2"})
            std::ofstream(root / file) << "model";
    }
};

// A model name is accepted only when it is a plain file name that exists in "Characters". Both
// kinds of slash, "..", the empty name and a missing file are tried.
TEST(Golfer, LookNamesAreBareNamesUnderTheCharactersFolder)
{
    LookData data;
    VZ_Golfer g(VZ_Golfer::kTypeComputer);
    auto owned = std::make_unique<LookFigure>();
    LookFigure* figure = owned.get();
    g.SetCharacter(std::move(owned));

    // Names that leave the folder, name a subfolder or do not exist change nothing.
    for (const WCHAR* bad :
         {u"..\\Sys\\Evil.VQ2", u"../Sys/Evil.VQ2", u"Sub\\Male 02.VQ2", u"..", u"", u"Male 09.VQ2"}) {
        g.SetCharacterModel(bad);
        EXPECT_EQ(Platform::WideCompare(g.Profile.CharacterData.ModelFile, u"Male 01.VQ2"), 0);
    }
    // The refused names did not reach the figure either, so it keeps the model it shows.
    EXPECT_TRUE(figure->models.empty());

    g.SetCharacterLook(u"Red", u"Male 02.VQ2");
    EXPECT_EQ(figure->models, std::vector<std::u16string>{u"Male 02.VQ2"});
    ASSERT_EQ(figure->textures.size(), 1u);
    // The texture names are built from the folder and the model's name without its extension, with
    // nothing, " Normal" and " Spec" added.
    EXPECT_EQ(figure->textures[0], u"Red\\Male 02.PNG|Red\\Male 02 Normal.PNG|Red\\Male 02 Spec.PNG");

    // A texture folder that is not a bare name dresses nothing: the model's own look stays.
    g.SetCharacterLook(u"..\\..\\Sys", u"Male 02.VQ2");
    // The folder is stored as empty, and the count of 1 below is from the earlier call, so the
    // figure got no new textures.
    EXPECT_EQ(g.Profile.CharacterData.TextureFolder[0], 0);
    EXPECT_EQ(figure->textures.size(), 1u);
}

// Names read from a profile file go through the same checks as names set by a call: a refused
// model becomes "Male 01.VQ2" and a refused folder becomes empty.
TEST(Golfer, AProfileWithOutsideLookNamesGetsTheDefaultLook)
{
    LookData data;
    VZ_PlayerProfile profile;
    Platform::WideCopy(profile.Personal.Name, 16, u"Rex");
    Platform::WideCopy(profile.CharacterData.ModelFile, MAX_PATH, u"..\\Sys\\Evil.VQ2");
    Platform::WideCopy(profile.CharacterData.TextureFolder, MAX_PATH, u"..\\Sys");
    // Save has to succeed first, since the path the golfer loads from below is taken from the
    // saved profile.
    ASSERT_TRUE(profile.Save());

    VZ_Golfer g(VZ_Golfer::kTypeComputer);
    auto owned = std::make_unique<LookFigure>();
    LookFigure* figure = owned.get();
    // The figure is attached before the profile is loaded, so that it records what the loading
    // hands on.
    g.SetCharacter(std::move(owned));
    g.LoadProfile(profile.FilePath);
    EXPECT_EQ(Platform::WideCompare(g.Profile.CharacterData.ModelFile, u"Male 01.VQ2"), 0);
    EXPECT_EQ(g.Profile.CharacterData.TextureFolder[0], 0);
    EXPECT_EQ(figure->models, std::vector<std::u16string>{u"Male 01.VQ2"});
    EXPECT_TRUE(figure->textures.empty());
}

// The same rule on the third way in, the look keys of a computer player in a saved game. The
// golfer is still created; only its look falls back.
TEST(Golfer, ASavedGameWithOutsideLookNamesGetsTheDefaultLook)
{
    LookData data;
    TiXmlDocument doc;
    doc.Parse("<Player Type=\"1\" LocalID=\"2\">Bot<PlyrCharFile>..\\Sys\\Evil.VQ2</PlyrCharFile>"
              "<PlyrCharTxtr>..\\..</PlyrCharTxtr></Player>");
    auto g = VZ_Golfer::LoadXML(doc.RootElement());
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(Platform::WideCompare(g->Profile.CharacterData.ModelFile, u"Male 01.VQ2"), 0);
    EXPECT_EQ(g->Profile.CharacterData.TextureFolder[0], 0);
}

// Fields are given values unlike the usual ones, so that a key lost on the way out or back shows
// up as a difference.
TEST(Golfer, ComputerPlayerXmlRoundTrip)
{
    VZ_Golfer g(VZ_Golfer::kTypeComputer);
    g.SetName(u"Carla");
    g.LocalID = 3;
    g.Team = 1;
    g.Profile.Personal.Sex = 1;
    g.Profile.Personal.Hand = 1;
    g.Profile.Personal.PwrAcc = 0.75f;
    g.StrokePlayScore = -2;
    g.MatchPlayScore = 1;
    g.StablefordScore = 7;
    g.SkinsScore = 3;
    g.ShotsTaken = 2;
    g.TotalShotsTaken = 40;
    g.ParRelativeScore = -2;
    g.MulligansHole = 1;
    g.MulligansCourse = 2;
    g.GreenInReg = 1;
    g.CurrClubIndex = 5;
    g.ProbPrevShot = 1;
    g.HookSlice = -0.25f;
    g.VisitsLineUp = 4;
    g.EndedOnGimmie = 1;
    g.NetPlayerID = 9;
    g.TakenMulligan = 1;
    g.NormalShotCam = 6;
    g.PuttShotCam = 2;
    g.PlayerTeeValid = 1;
    g.PlayerTeeNumber = 3;
    g.HoleFinished = 1;
    g.BallDrop = 1;
    g.HoleScores = {{1, 2, 4, 0, 1, 1}, {2, 2, 3, 0, -1, 0}};
    g.ShotHistory.Valid = 1;
    g.ShotHistory.Club = 7;
    // The negative zero tests that the sign survives being written as text.
    g.ShotHistory.StartPos = {1.5f, -0.0f, 2.25f};
    // The lob and gap wedges are not in the default bag, so an 18 in the last slot can only come
    // from the saved list.
    g.Bag[13] = 18;

    std::string text;
    auto back = RoundTrip(g, &text);
    ASSERT_NE(back, nullptr) << text;
    EXPECT_NE(text.find("<PlyrClubs>0,2,4,6,7,8,9,10,11,12,13,14,15,18,</PlyrClubs>"), std::string::npos);
    EXPECT_EQ(back->GetType(), 1);
    EXPECT_EQ(Platform::WideCompare(back->GetName(), u"Carla"), 0);
    EXPECT_EQ(back->LocalID, 3);
    EXPECT_EQ(back->Team, 1);
    EXPECT_EQ(back->Profile.Personal.Sex, 1);
    EXPECT_EQ(back->Profile.Personal.Hand, 1);
    EXPECT_FLOAT_EQ(back->Profile.Personal.PwrAcc, 0.75f);
    // These are the 22 integer fields of the two tables used by SaveXML and ReadXmlFields. A field
    // added there needs a line here, and a value set above, to be covered.
    const int VZ_Golfer::*fields[] = {
        &VZ_Golfer::StrokePlayScore,  &VZ_Golfer::MatchPlayScore,  &VZ_Golfer::StablefordScore,
        &VZ_Golfer::SkinsScore,       &VZ_Golfer::ShotsTaken,      &VZ_Golfer::TotalShotsTaken,
        &VZ_Golfer::ParRelativeScore, &VZ_Golfer::MulligansHole,   &VZ_Golfer::MulligansCourse,
        &VZ_Golfer::GreenInReg,       &VZ_Golfer::CurrClubIndex,   &VZ_Golfer::ProbPrevShot,
        &VZ_Golfer::VisitsLineUp,     &VZ_Golfer::EndedOnGimmie,   &VZ_Golfer::NetPlayerID,
        &VZ_Golfer::TakenMulligan,    &VZ_Golfer::NormalShotCam,   &VZ_Golfer::PuttShotCam,
        &VZ_Golfer::PlayerTeeValid,   &VZ_Golfer::PlayerTeeNumber, &VZ_Golfer::HoleFinished,
        &VZ_Golfer::BallDrop};
    for (size_t i = 0; i < std::size(fields); ++i) {
        EXPECT_EQ((*back).*fields[i], g.*fields[i]) << "field " << i;
    }
    EXPECT_FLOAT_EQ(back->HookSlice, -0.25f);
    ASSERT_EQ(back->HoleScores.size(), 2u);
    EXPECT_EQ(back->HoleScores[0].TeeNum, 2);
    EXPECT_EQ(back->HoleScores[0].MatchPlayPts, 1);
    EXPECT_EQ(back->HoleScores[0].SkinsPts, 1);
    EXPECT_EQ(back->HoleScores[1].MatchPlayPts, -1);
    EXPECT_EQ(back->ShotHistory.Valid, 1);
    EXPECT_EQ(back->ShotHistory.Club, 7);
    // An ordinary comparison would pass for a lost sign, as -0.0 equals 0.0, so the sign bit is
    // looked at.
    EXPECT_TRUE(std::signbit(back->ShotHistory.StartPos.y));
    EXPECT_TRUE(std::equal(g.Bag, g.Bag + 14, back->Bag));
}

// A human player is restored through the profile file named in the XML, so the profile has to be
// on disk before the golfer is made and still be there when it is loaded.
TEST(Golfer, HumanPlayerXmlRoundTrip)
{
    VZ_RoundTestData data;
    VZ_PlayerProfile profile;
    Platform::WideCopy(profile.Personal.Name, 16, u"Ann Lee");
    profile.Personal.SwingType = 1;
    profile.Clubs.Bag[1] = 17;
    ASSERT_TRUE(profile.Save());

    WCHAR name[MAX_PATH];
    GetFileNameFromPath(name, profile.FilePath);
    VZ_Golfer g(name);
    EXPECT_EQ(Platform::WideCompare(g.GetName(), u"Ann Lee"), 0);
    EXPECT_EQ(g.Bag[1], 17);  // the profile's bag
    g.LocalID = 1;
    g.StrokePlayScore = 4;

    auto back = RoundTrip(g);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->GetType(), 0);
    EXPECT_EQ(Platform::WideCompare(back->GetName(), u"Ann Lee"), 0);
    // The swing type is not among the saved keys, so the 1 proves that the profile was read again,
    // while the score below comes from the XML.
    EXPECT_EQ(back->Profile.Personal.SwingType, 1);
    EXPECT_EQ(back->StrokePlayScore, 4);
    EXPECT_EQ(Platform::WideCompare(back->Profile.FilePath, profile.FilePath), 0);
}

// Tries, in turn, a missing type, a missing id, an unknown type, a human without a profile path
// and a human whose profile does not exist. Each gives null and no half-built golfer.
TEST(Golfer, PlayerXmlRefused)
{
    VZ_RoundTestData data;
    const char* refused[] = {
        "<Player LocalID=\"1\">x</Player>",
        "<Player Type=\"1\">x</Player>",
        "<Player Type=\"2\" LocalID=\"1\">x</Player>",
        "<Player Type=\"0\" LocalID=\"1\">x<Team>2</Team></Player>",
        "<Player Type=\"0\" LocalID=\"1\">x<PlyrFile>/nowhere/A.PLR</PlyrFile></Player>",
    };
    for (const char* text : refused) {
        TiXmlDocument doc;
        doc.Parse(text);
        EXPECT_EQ(VZ_Golfer::LoadXML(doc.RootElement()), nullptr) << text;
    }
    EXPECT_EQ(VZ_Golfer::LoadXML(nullptr), nullptr);
}

// Covers lists and elements that are incomplete: what cannot be read keeps its default, and the
// golfer is created all the same.
TEST(Golfer, PlayerXmlClubsAndMissingKeys)
{
    TiXmlDocument doc;
    // The second club has a space before it, which the reader skips.
    doc.Parse("<Player Type=\"1\" LocalID=\"2\">Bot<PlyrClubs>1, 3,x,5,</PlyrClubs>"
              "<HoleScores><HoleNum>4</HoleNum><NumShots>5</NumShots></HoleScores></Player>");
    auto g = VZ_Golfer::LoadXML(doc.RootElement());
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->Bag[0], 1);
    EXPECT_EQ(g->Bag[1], 3);
    EXPECT_EQ(g->Bag[2], 4);  // "x" does not read: the default stays
    EXPECT_EQ(g->Bag[3], 5);
    EXPECT_EQ(g->Bag[4], 7);  // beyond the items given
    EXPECT_FLOAT_EQ(g->Profile.Personal.PwrAcc, 0.5f);
    ASSERT_EQ(g->HoleScores.size(), 1u);
    EXPECT_EQ(g->HoleScores[0].HoleNum, 4);
    // The element has no "TeeNum", and -1 tells that apart from a tee that was saved.
    EXPECT_EQ(g->HoleScores[0].TeeNum, -1);
    EXPECT_EQ(g->HoleScores[0].NumShots, 5);
    EXPECT_EQ(g->HoleScores[0].ParRel, 0);

    // Only items closed by a comma count, and no more than 14.
    TiXmlDocument more;
    more.Parse("<Player Type=\"1\" LocalID=\"2\">Bot<PlyrClubs>"
               "1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,9</PlyrClubs></Player>");
    g = VZ_Golfer::LoadXML(more.RootElement());
    ASSERT_NE(g, nullptr);
    // The list has more ones than the bag has slots, then a 9 with no comma after it, and neither
    // the surplus nor the 9 ends up in the bag.
    for (int slot = 0; slot < 14; ++slot) EXPECT_EQ(g->Bag[slot], 1);
}

}  // namespace
}  // namespace VZR
