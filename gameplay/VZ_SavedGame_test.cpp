// Saved games: the file written during a shot and read back into a new round (set-up, golfers,
// cards, order of play, hole and balls bit for bit, the ball at rest), the list texts, the
// fields a file cannot change, the course identity check and failed writes.
#include "gameplay/VZ_SavedGame.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "course/VZ_Course2.h"
#include "foundation/VZ_Random.h"
#include "foundation/VZ_XmlValues.h"
#include "gameplay/VZ_RoundTestSupport.h"
#include "gameplay/VZ_SaveGameInteractive.h"
#include "gameplay/Zorvik2GameModeController.h"
#include "gameplay/Zorvik2GameModeTarvenn.h"
#include "physics/VZ_Environment.h"
#include "golfphysics/VZ_GolfBall.h"
#include "platform/VZPlatformText.h"
#include "platform/VZTestFolders.h"
#include "round/setup/VZ_GameModeDataVariants.h"

namespace VZR {
namespace {
using RoundTest::Outcome;

// Default step of Frame; RunTo's default of 400 frames therefore covers up to 100 seconds of round
// time (400 * 0.25).
constexpr float kDt = 0.25f;

// The scripted world, whose golfers also carry the ball object a saved game writes: it lies
// where the script's ball lies.
class BallWorld : public RoundTest::ScriptWorld {
public:
    // The golfer gets its ball object after the scripted ball exists. Sync passes over a golfer
    // that has none, so without CreateBall the scripted positions would never reach the object
    // that is saved.
    void VCreateBall(VZ_Golfer& g) override
    {
        ScriptWorld::VCreateBall(g);
        g.CreateBall(nullptr);
    }
    void VPlaceBall(VZ_Golfer& g, VZ_BallPlacement kind, const VZ_Vector3& p) override
    {
        ScriptWorld::VPlaceBall(g, kind, p);
        Sync();
    }
    // The script moves its balls first and Sync copies the result, so the golfers' balls are never
    // a step behind when the controller or a save reads them.
    void VStepPhysics(float dt) override
    {
        ScriptWorld::VStepPhysics(dt);
        Sync();
    }
    // Copies every scripted position into the golfer's own ball object. The map gives the golfer
    // as a pointer to const, hence the cast. It has to run after each base call that moves a ball.
    void Sync()
    {
        for (auto& [g, b] : balls)
            if (g->GetBall()) const_cast<VZ_Golfer*>(g)->GetBall()->SetPositionActual(b.pos, 1);
    }
};

std::u16string SampleCourse()
{
    return Platform::ToUtf16(VZ_SAMPLE_PUBLISHED);
}
// Answers the sample file whatever name is asked, so with this resolver the course check turns on
// the "UID" attribute and not on where the file lies.
VZ_CoursePathResolver SampleResolver()
{
    return [](const WCHAR*) { return SampleCourse(); };
}

// The elements of a root printed one by one, for a comparison character by character.
std::vector<std::string> Printed(const TiXmlElement* root, const char* name)
{
    // The siblings are walked in document order, so comparing two of these vectors also compares
    // the number and the order of the elements, not just their text.
    std::vector<std::string> out;
    for (const TiXmlElement* e = root->FirstChildElement(name); e; e = e->NextSiblingElement(name)) {
        TiXmlPrinter printer;
        e->Accept(&printer);
        out.push_back(printer.CStr());
    }
    return out;
}

// A two-hole scripted round with its set-up. The controller is declared after the mode, data, view
// and world whose addresses Begin hands it, so it is destroyed before them. A test adds its
// golfers first, calls Begin, then drives the round with Frame or RunTo; tests of the document
// alone need no Begin.
class SavedGame : public ::testing::Test {
protected:
    BallWorld world;
    RoundTest::ScriptView view;
    Zorvik2GameModeTarvenn mode;
    VZ_TarvennData data;
    Zorvik2GameModeController ctl;
    TestSupport::ScopedTempFolder temp{"vz-saved"};

    void SetUp() override
    {
        // A fixed seed makes whatever the round draws at random the same on each run.
        SeedRandom(11);
        world.holes = {RoundTest::Hole{1, 4, {0, 0, 0}, {0, 0, 300}}, RoundTest::Hole{2, 3, {0, 0, 400}, {0, 0, 560}}};
        world.current = 0;
        data.GameMode = 2;
        data.SelectedHoles = {1, 2};
        data.CourseHoles = {1, 2};
        Platform::WideCopy(data.CoursePath, MAX_PATH, SampleCourse().c_str());
        // Read from the very file SampleResolver answers, so a document built from this data
        // passes the identity check until a test alters its "UID".
        data.CourseID = VZ_Course2::ReadCourseID(SampleCourse().c_str());
        data.Scoring = VZ_BaseGameModeData::kScoringStableford;
        data.Tee = 3;
        data.Pin = 2;
        data.Mulligans = 2;
        data.Gimmies = 4;
        data.WindSpeed = 3.3f;
        data.WindAngle = 1.25f;
        data.HoleSkinValue = 4;
        data.Wind = 2;     // a wind drawn at the start, which the resumed round keeps
        data.Weather = 3;  // and it still rains
    }

    // Computer golfers: a human's "Player" names its player file, which a test has none of.
    VZ_Golfer* AddGolfer(int localId, const WCHAR* name)
    {
        auto g = std::make_unique<VZ_Golfer>(VZ_Golfer::kTypeComputer);
        g->LocalID = localId;
        g->SetName(name);
        // Taken before the move, since g is empty afterwards; data owns the golfer from then on
        // and the caller only borrows the pointer.
        VZ_Golfer* p = g.get();
        data.AddGolfer(std::move(g));
        return p;
    }

    // Wires the controller up and starts a fresh round: the null root means there is no saved game
    // to take golfers from. A resumed round passes the file's root to OnBegin instead.
    bool Begin()
    {
        ctl.SetCurrentMode(&mode);
        ctl.SetModeData(&data);
        ctl.SetWorld(&world);
        ctl.SetView(&view);
        return ctl.OnBegin(nullptr);
    }

    // One frame of the round. Physics runs before the controller, so Update judges the phase by
    // where the balls are after this step. A human golfer's swing is struck for it once the
    // line-up phase has nothing pending; computer golfers are left to the controller.
    void Frame(float dt = kDt)
    {
        view.Frame(dt);
        world.VStepPhysics(dt);
        ctl.Update(dt);
        VZ_Golfer* g = ctl.GetCurrentGolfer();
        if (g && g->GetType() == VZ_Golfer::kTypeHuman && ctl.GetPhase() == RoundPhase::LineUpShot && !ctl.HasPending())
            mode.OnClickSwingImpact();
    }

    // Runs frames until the phase is e. The phase is tested after each frame, so at least one
    // frame passes even when the round is already there. False after n frames keeps a stuck round
    // from hanging the test.
    bool RunTo(RoundPhase e, int n = 400)
    {
        for (int i = 0; i < n; ++i) {
            Frame();
            if (ctl.GetPhase() == e) return true;
        }
        return false;
    }

    std::u16string Path(const char* name) const { return Platform::ToUtf16(temp.Join(name)); }
};

// Pins the rule that a comma ends an item: "1,2,3" gives only 1 and 2, because no comma follows
// the 3. Blanks around a number are allowed, as in " 7 ,-2,", and the empty items of ",," are
// skipped rather than read as 0.
TEST(SavedGameLists, CommasEndItemsAndNonNumbersAreSkipped)
{
    const struct {
        const char* text;
        std::vector<int> values;
    } kCases[] = {
        {"1,2,3,", {1, 2, 3}}, {"1,2,3", {1, 2}},  // the last number has no comma after it
        {"1,x,3,", {1, 3}},    {" 7 ,-2,", {7, -2}}, {"", {}}, {",,", {}},
    };
    for (const auto& c : kCases) EXPECT_EQ(ParseSavedNumberList(c.text), c.values) << c.text;
}

// The full round trip: a save asked for while a ball is in flight, the file read into separate
// objects, then a second save from the resumed round to compare the golfers' text.
TEST_F(SavedGame, SavedDuringAShotAndResumedEqualBitForBit)
{
    AddGolfer(1, u"Ann");
    AddGolfer(2, u"Bob");
    ASSERT_TRUE(Begin());
    // Bob then Ann, whatever the start shuffled.
    data.OrderOfPlay = {data.FindGolferByLocalId(2), data.FindGolferByLocalId(1)};
    // Puts an entry on Ann's card, so the comparison of card sizes and of the "Player" text below
    // has something to lose.
    data.FindGolferByLocalId(1)->HoleScores.push_back(VZ_HoleScore{});
    world.outcomes.push_back(Outcome{VZ_Vector3(0.3f, 0.0f, 201.7f)});
    // The save must find a shot in progress; otherwise there would be nothing for it to finish or
    // to silence.
    ASSERT_TRUE(RunTo(RoundPhase::Shot));

    VZ_SaveGameHooks hooks;
    hooks.askSave = [] { return true; };
    // The name is given without an extension; the file is opened below as "Round one.VZS", so the
    // save has to add it.
    hooks.chooseFile = [&](const WCHAR*) { return Path("Round one"); };
    float volume = 0.8f;
    std::vector<float> volumes;
    hooks.getVolume = [&] { return volume; };
    // Records every call and also changes what getVolume answers, so the list checked below shows
    // exactly one mute to 0 and one return to 0.8.
    hooks.setVolume = [&](float v) { volumes.push_back(v), volume = v; };
    // Steps the whole round, view and controller included, so the phase can leave Shot. A second
    // per step finishes the flight in fewer steps than kDt would.
    hooks.stepRound = [&] { Frame(1.0f); };
    hooks.roundState = [&] {
        VZ_SavedRoundState s;
        s.fSkyTime = 15.5f;
        s.bHasHole = true;
        s.iHoleToPlay = world.VGetCurrentHoleNumber();
        return s;
    };
    ASSERT_EQ(SaveGameInteractive(data, ctl, Platform::ToUtf16(temp.Path()).c_str(), hooks), VZ_SaveGameResult::Saved);
    EXPECT_EQ(volumes, (std::vector<float>{0.0f, 0.8f}));  // silent while the shot finished
    // The save ran the shot to its end before writing, so the positions in the file are those of
    // balls at rest.
    EXPECT_NE(ctl.GetPhase(), RoundPhase::Shot);
    for (const auto& g : data.Players) EXPECT_TRUE(world.VIsBallAsleep(*g));

    TiXmlDocument doc;
    ASSERT_TRUE(LoadSavedGameFile(Path("Round one.VZS").c_str(), &doc));
    const TiXmlElement* root = doc.RootElement();
    EXPECT_EQ(ReadSavedGameMode(root), 2);
    // Starts at a number that is no hole of this round, so the 1 expected below can only come from
    // the file.
    int hole = 0;
    EXPECT_TRUE(ReadHoleToPlay(root, &hole));
    EXPECT_EQ(hole, 1);

    // A new round from the file.
    BallWorld world2;
    // Only the hole list is shared. The second world has no balls of its own yet, so any position
    // found in it later was restored from the file.
    world2.holes = world.holes;
    VZ_TarvennData data2;
    Zorvik2GameModeTarvenn mode2;
    RoundTest::ScriptView view2;
    Zorvik2GameModeController ctl2;
    // The order matters: the set-up is read and the hole chosen before the round begins.
    // ReadTemplate makes no golfers; OnBegin makes them from the root's "Player" elements, and the
    // order of play can only be matched to golfers that exist.
    ASSERT_TRUE(ReadTemplate(data2, root, SampleResolver()));
    world2.VSetCurrentHole(hole);
    ctl2.SetCurrentMode(&mode2);
    ctl2.SetModeData(&data2);
    ctl2.SetWorld(&world2);
    ctl2.SetView(&view2);
    ASSERT_TRUE(ctl2.OnBegin(root));

    EXPECT_EQ(data2.SelectedHoles, data.SelectedHoles);
    EXPECT_EQ(data2.Scoring, data.Scoring);
    EXPECT_EQ(data2.Tee, 3);
    EXPECT_EQ(data2.Pin, 2);
    EXPECT_EQ(data2.Mulligans, 2);
    EXPECT_EQ(data2.Gimmies, 4);
    EXPECT_EQ(data2.HoleSkinValue, 4);
    // This is the hour from roundState, not one that the set-up held. 15.5 has an exact binary
    // form and few decimals, so exact equality is fair here, unlike for the wind below.
    EXPECT_EQ(data2.Time, 15.5f);
    EXPECT_EQ(data2.Weather, 3);
    EXPECT_EQ(data2.CourseID, data.CourseID);
    EXPECT_EQ(std::u16string(data2.CoursePath), SampleCourse());
    // The wind it was saved in, not a new one ("%f" keeps six decimals).
    EXPECT_NEAR(data2.WindSpeed, data.WindSpeed, 1e-5f);
    EXPECT_NEAR(data2.WindAngle, data.WindAngle, 1e-5f);
    EXPECT_FLOAT_EQ(VZ_Environment::Get().GetWindFraction(),
                    std::min(data2.WindSpeed / VZ_Environment::kDefaultMaxWindSpeed, 1.0f));
    // ASSERT rather than EXPECT, because the next lines index the vector.
    ASSERT_EQ(data2.OrderOfPlay.size(), 2u);
    EXPECT_EQ(data2.OrderOfPlay[0]->LocalID, 2);
    EXPECT_EQ(data2.OrderOfPlay[1]->LocalID, 1);
    for (const auto& g : data.Players) {
        const VZ_Golfer* g2 = data2.FindGolferByLocalId(g->LocalID);
        ASSERT_NE(g2, nullptr);
        ASSERT_NE(g2->GetBall(), nullptr);
        const VZ_Vector3 a = g->GetBall()->GetPositionActual(), b = g2->GetBall()->GetPositionActual();
        // Compares the bytes, which is stricter than ==: 0.0 and -0.0 would count as different.
        EXPECT_EQ(std::memcmp(&a, &b, sizeof a), 0);
        EXPECT_EQ(g2->HoleScores.size(), g->HoleScores.size());
    }
    // Written again from the resumed round, every golfer's element is the same text.
    ASSERT_TRUE(SaveTemplate(data2, VZ_SavedRoundState{}, Path("again.VZS").c_str()));
    TiXmlDocument again;
    ASSERT_TRUE(LoadSavedGameFile(Path("again.VZS").c_str(), &again));
    EXPECT_EQ(Printed(again.RootElement(), "Player"), Printed(root, "Player"));
}

// These elements are written to the file but must have no effect on the set-up when it is read.
TEST_F(SavedGame, GenreFlagsAndCurrentPlayerOfAFileChangeNothing)
{
    AddGolfer(1, u"Ann");
    AddGolfer(2, u"Bob");
    VZ_SavedRoundState state;
    // Marks a current golfer in the state, so the document is built with one named.
    state.bHasCurrentPlayer = true;
    state.iCurrentPlayer = 1;
    TiXmlDocument doc;
    BuildRoundTemplate(data, state, &doc);
    TiXmlElement* root = doc.RootElement();
    root->FirstChildElement("Genre")->FirstChild()->SetValue("3");
    root->FirstChildElement("Flags")->FirstChild()->SetValue("0");
    // The 18 has no comma after it, so it is not an item and the selection stays 1 and 2.
    root->FirstChildElement("HoleSel")->FirstChild()->SetValue("1,2,18");

    VZ_TarvennData loaded;
    // A marker that differs from the file's "0", so a reader that took "Flags" over would show.
    loaded.Flags = 0x1234;
    ASSERT_TRUE(ReadTemplate(loaded, root, SampleResolver()));
    EXPECT_EQ(loaded.Genre, VZ_BaseGameModeData::kGenreGolf);
    EXPECT_EQ(loaded.Flags, 0x1234u);
    EXPECT_EQ(loaded.SelectedHoles, (std::vector<int>{1, 2}));
    // The document holds two golfers, yet none is made here; that is left to the round's load
    // step.
    EXPECT_EQ(loaded.Players.size(), 0u);
}

TEST_F(SavedGame, AnotherCourseOrAMissingOneIsRefusedAndChangesNothing)
{
    TiXmlDocument doc;
    BuildRoundTemplate(data, VZ_SavedRoundState{}, &doc);
    TiXmlElement* course = doc.RootElement()->FirstChildElement("Course");
    // A freshly generated identity stands for a different course, although the resolver still
    // leads to the sample file.
    VZ_UniqueID other;
    other.Generate();
    course->SetAttribute("UID", other.ToString());
    VZ_TarvennData loaded;
    // A marker unlike the 3 in the document; it must survive the refusal, which shows that nothing
    // is stored before the course is accepted.
    loaded.Tee = 5;
    EXPECT_FALSE(ReadTemplate(loaded, doc.RootElement(), SampleResolver()));
    EXPECT_EQ(loaded.Tee, 5);
    EXPECT_TRUE(loaded.SelectedHoles.empty());

    // With the right identity back, the same document is accepted, so the refusal above was due to
    // the "UID" alone.
    course->SetAttribute("UID", data.CourseID.ToString());
    EXPECT_TRUE(ReadTemplate(loaded, doc.RootElement(), SampleResolver()));
    // Found by its bare name in the application's courses folder.
    const std::u16string folder = VZ_Course2::GetCoursesFolder();
    // The courses folder is shared by the whole process, so it is put back afterwards. The check
    // in between is an EXPECT, which lets the test go on to restore the folder even when it fails.
    VZ_Course2::SetCoursesFolder(
        Platform::ToUtf16(std::filesystem::path(VZ_SAMPLE_PUBLISHED).parent_path().string()).c_str());
    EXPECT_TRUE(ReadTemplate(loaded, doc.RootElement(), CoursesFolderResolver()));
    VZ_Course2::SetCoursesFolder(folder.c_str());
    EXPECT_FALSE(ReadTemplate(loaded, doc.RootElement(), [](const WCHAR*) { return std::u16string(u"/no/such.VJP"); }));
    // A course file that exists is not enough: without an identity to compare, the document is
    // refused.
    course->RemoveAttribute("UID");
    EXPECT_FALSE(ReadTemplate(loaded, doc.RootElement(), SampleResolver()));
}

// A damaged file's wind is refused: the resumed round would fly the ball, drift the clouds and
// sound the wind with it.
TEST_F(SavedGame, AWindNoRoundPlaysIsRefused)
{
    TiXmlDocument doc;
    BuildRoundTemplate(data, VZ_SavedRoundState{}, &doc);
    TiXmlElement* root = doc.RootElement();
    // A speed of 10.728 is accepted and 10.75 refused, so the upper limit lies between them. An
    // angle need only be finite: -20.0 is read although it is more than three full turns.
    const struct {
        const char* speed;
        const char* angle;
        bool read;
    } cases[] = {
        {"0.000000", "0.000000", true}, {"10.728000", "6.283185", true}, {"3.5", "-20.0", true},
        {"nan", "1.0", false},          {"inf", "1.0", false},           {"-0.5", "1.0", false},
        {"10.75", "1.0", false},        {"1e30", "1.0", false},          {"5.0", "nan", false},
        {"5.0", "-inf", false},
    };
    for (const auto& c : cases) {
        root->FirstChildElement("WindSpeed")->FirstChild()->SetValue(c.speed);
        root->FirstChildElement("WindAngle")->FirstChild()->SetValue(c.angle);
        VZ_TarvennData loaded;
        // None of the cases uses 2.0, so it shows whether a refused file changed anything. The
        // rows with speed 5.0 and a bad angle need this most: the good speed must not be stored
        // before the angle has passed.
        loaded.WindSpeed = 2.0f;
        EXPECT_EQ(ReadTemplate(loaded, root, SampleResolver()), c.read) << c.speed << " " << c.angle;
        if (c.read) EXPECT_EQ(loaded.WindSpeed, std::strtof(c.speed, nullptr)) << c.speed;
        else EXPECT_EQ(loaded.WindSpeed, 2.0f) << c.speed;
    }
}

// A damaged golfer's stroke counts are refused: the HUD shows the next shot's number and the
// scores add the hole's strokes.
TEST_F(SavedGame, StrokeCountsNoRoundReachesAreRefused)
{
    AddGolfer(1, u"Ann");
    AddGolfer(2, u"Bob");
    TiXmlDocument doc;
    BuildRoundTemplate(data, VZ_SavedRoundState{}, &doc);
    // The second golfer is altered, so the check must go past the first "Player". ReadTemplate
    // makes no golfers but still looks at their counts.
    TiXmlElement* second = doc.RootElement()->FirstChildElement("Player")->NextSiblingElement("Player");
    // The edges are tried from both sides: 32767 strokes on a hole pass and 32768 do not; 884709
    // for the round (27 * 32767) pass and 884710 do not. Negative counts are refused in either
    // field.
    const struct {
        const char* hole;
        const char* round;
        bool read;
    } cases[] = {
        {"0", "0", true},           {"12", "80", true}, {"32767", "884709", true}, {"32768", "40000", false},
        {"2147483647", "5", false}, {"-1", "5", false}, {"3", "884710", false},    {"3", "-2", false},
    };
    for (const auto& c : cases) {
        second->FirstChildElement("ShotsTaken")->FirstChild()->SetValue(c.hole);
        second->FirstChildElement("TotalShotsTaken")->FirstChild()->SetValue(c.round);
        VZ_TarvennData loaded;
        EXPECT_EQ(ReadTemplate(loaded, doc.RootElement(), SampleResolver()), c.read) << c.hole << " " << c.round;
    }
}

TEST_F(SavedGame, TheCourseIsWrittenAsABareNameAndTheOldDeclarationIsRead)
{
    TiXmlDocument doc;
    BuildRoundTemplate(data, VZ_SavedRoundState{}, &doc);
    // data.CoursePath is the sample's whole path; only the file name goes into the document, and
    // the resolver supplies the folder on reading.
    EXPECT_STREQ(XmlGetText(doc.RootElement()->FirstChildElement("Course")), "Sample Links.VJP");
    TiXmlPrinter printer;
    doc.Accept(&printer);
    // rfind with position 0 tries only the start of the text, so this asks whether the document
    // begins with the declaration.
    EXPECT_EQ(std::string(printer.CStr()).rfind("<?xml version=\"1.0\" ?>", 0), 0u);

    // The form without the closing question mark.
    const std::string old = "<?xml version=\"1.0\">\n<Template Version=\"1\" GameMode=\"1\">\n</Template>\n";
    // The unnamed stream is closed at the end of this statement, so the text is on disk before the
    // file is loaded.
    std::ofstream(temp.Join("old.VZS")) << old;
    TiXmlDocument read;
    ASSERT_TRUE(LoadSavedGameFile(Path("old.VZS").c_str(), &read));
    EXPECT_EQ(ReadSavedGameMode(read.RootElement()), 1);
}

TEST_F(SavedGame, AFailedWriteKeepsTheOldFileAndTellsThePlayer)
{
    AddGolfer(1, u"Ann");
    const std::u16string target = Path("keep.VZS");
    // Known content in the file that the later refused saves are aimed at; the end of the test
    // reads it back.
    std::ofstream(temp.Join("keep.VZS")) << "old";
    ctl.SetModeData(&data);
    VZ_SaveGameHooks hooks;
    std::vector<int> messages;
    hooks.askSave = [] { return true; };
    hooks.message = [&](int text, int) { messages.push_back(text); };
    VZ_SavedRoundState state;
    state.bHasHole = true;
    state.iHoleToPlay = 1;
    hooks.roundState = [&] { return state; };
    // The folder is a file: nothing can be written under it.
    std::ofstream(temp.Join("blocked")) << "x";
    hooks.chooseFile = [&](const WCHAR*) { return Path("blocked/game"); };
    EXPECT_EQ(SaveGameInteractive(data, ctl, Path("blocked").c_str(), hooks), VZ_SaveGameResult::Failed);
    EXPECT_EQ(messages, (std::vector<int>{kSaveGameFailed}));

    // A round without a current hole has none to resume on: it is not saved (the file's
    // reader would refuse it).
    hooks.chooseFile = [&](const WCHAR*) { return target; };
    // The missing hole alone must stop this save: the question is answered Yes and the target can
    // be written.
    state.bHasHole = false;
    EXPECT_EQ(SaveGameInteractive(data, ctl, Platform::ToUtf16(temp.Path()).c_str(), hooks),
              VZ_SaveGameResult::RoundOver);
    EXPECT_EQ(messages.back(), kSaveGameRoundOver);
    state.bHasHole = true;
    // A round that is over is not saved; cancelling the requester or answering No saves nothing.
    data.RoundOver = 1;
    // Counts the steps asked of the round; a round that is over must be turned away without
    // running it on.
    int steps = 0;
    hooks.stepRound = [&] { ++steps; };
    EXPECT_EQ(SaveGameInteractive(data, ctl, Platform::ToUtf16(temp.Path()).c_str(), hooks),
              VZ_SaveGameResult::RoundOver);
    EXPECT_EQ(steps, 0);
    EXPECT_EQ(messages.back(), kSaveGameRoundOver);
    // An empty path means the requester was cancelled. RoundOver is still 1, so the result
    // Cancelled also shows that the file is asked for before the round's end is reported.
    hooks.chooseFile = [](const WCHAR*) { return std::u16string(); };
    EXPECT_EQ(SaveGameInteractive(data, ctl, Platform::ToUtf16(temp.Path()).c_str(), hooks),
              VZ_SaveGameResult::Cancelled);
    // chooseFile would still cancel here, so Declined shows that the question comes before the
    // requester.
    hooks.askSave = [] { return false; };
    EXPECT_EQ(SaveGameInteractive(data, ctl, Platform::ToUtf16(temp.Path()).c_str(), hooks),
              VZ_SaveGameResult::Declined);
    // None of the refused, cancelled or declined saves may have touched the file that was there.
    std::ifstream in(temp.Join("keep.VZS"));
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_EQ(text.str(), "old");
}

TEST_F(SavedGame, AShotThatNeverSettlesStopsTheFinishingAtItsBound)
{
    AddGolfer(1, u"Ann");
    ASSERT_TRUE(Begin());
    // Set before the stroke, so the flight that RunTo reaches has no end of its own.
    world.neverSettles = true;
    ASSERT_TRUE(RunTo(RoundPhase::Shot));
    int steps = 0;
    // Physics only: the controller would end a stuck flight on its own.
    EXPECT_EQ(FinishShotInFlight(ctl, [&] { ++steps; }), kMaxFinishSteps);
    EXPECT_EQ(steps, kMaxFinishSteps);
}

}  // namespace
}  // namespace VZR
