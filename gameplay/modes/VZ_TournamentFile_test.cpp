// The tournament set-up file and the result record: elements matched by CRC-32 with their
// limits, the key text, the record byte for byte, the command line's path.
#include "gameplay/modes/VZ_TournamentFile.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <fstream>

#include "platform/VZPlatformText.h"
#include "platform/VZTestFolders.h"
#include "round/golfers/VZ_Golfer.h"
#include "round/setup/VZ_GameModeDataVariants.h"

namespace VZR {
namespace {

// Wraps the settings in a minimal document and runs ReadSetup directly, without a file. It returns
// the d it was given, so a check can use the result at once, and a second call with the same d
// shows what a repeated read leaves behind.
VZ_TournamentPlayData& Read(VZ_TournamentPlayData& d, const char* pszSetup)
{
    TiXmlDocument doc;
    doc.Parse((std::string("<tour><setup>") + pszSetup + "</setup></tour>").c_str());
    const TiXmlElement* setup = doc.RootElement()->FirstChildElement("setup");
    Tournament::ReadSetup(*setup, d);
    return d;
}

// Each row pairs the children of one setup element with a check on the data they give, covering
// values below, inside and above the limits.
TEST(TournamentFile, ElementsAreMatchedByTheirNamesCrcAndKeptInTheirLimits)
{
    struct Case {
        const char* xml;
        std::function<bool(const VZ_TournamentPlayData&)> check;
    } cases[] = {
        {"<scoring>3</scoring>", [](auto& d) { return d.Scoring == 0; }},
        {"<scoring>2</scoring>", [](auto& d) { return d.Scoring == 2; }},
        {"<scoring>-1</scoring>", [](auto& d) { return d.Scoring == 0; }},
        {"<time>20</time>", [](auto& d) { return d.Time == 18.0f; }},
        {"<time>4</time>", [](auto& d) { return d.Time == 6.0f; }},
        {"<time>9.5</time>", [](auto& d) { return d.Time == 9.5f; }},
        {"<holes>1,2,3</holes>",
         [](auto& d) {
             return d.SelectedHoles == std::vector<int>{1, 2, 3};
         }},
        {"<holes>4,5, 6</holes>",
         [](auto& d) {
             // The space after the second comma ends the list, so the 6 is not read.
             return d.SelectedHoles == std::vector<int>{4, 5};
         }},
        {"<mulligans>9</mulligans>", [](auto& d) { return d.Mulligans == 4; }},
        {"<mulligans>-2</mulligans>", [](auto& d) { return d.Mulligans == 4; }},  // unsigned: the top
        {"<gimmies>7</gimmies>", [](auto& d) { return d.Gimmies == 5; }},
        {"<weather>5</weather><wind>2</wind>", [](auto& d) { return d.Weather == 3 && d.Wind == 2; }},
        {"<pinDifficulty>8</pinDifficulty><pinRand>17</pinRand>",
         [](auto& d) { return d.Pin == 2 && d.PinRand == 17; }},
        {"<courseSetup>3</courseSetup><tee>4</tee>", [](auto& d) { return d.CourseSetup == 2 && d.Tee == 4; }},
        {"<windSpeed>30</windSpeed><windAngle>1.5</windAngle>",
         [](auto& d) { return d.WindSpeed == 10.728f && d.WindAngle == 1.5f; }},
        {"<Scoring>2</Scoring><unknown>1</unknown>", [](auto& d) { return d.Scoring == 0; }},  // names are exact
    };
    for (const Case& c : cases) {
        // New data for each row, so no value carries over from the row before. The row with the
        // unknown names relies on this: its 0 is the value Scoring had before the read.
        VZ_TournamentPlayData d;
        EXPECT_TRUE(c.check(Read(d, c.xml))) << c.xml;
    }
}

// Reads three times into the same data, so the later keys also show that old texts are replaced.
TEST(TournamentFile, TheKeyTextJoinsNameCourseDatesAndTimes)
{
    VZ_TournamentPlayData d;
    // Set to the opposite of what is expected, so that the 0 checked below must come from
    // ReadSetup.
    d.LeaderboardOffered = 1;
    Read(d, "<name>Spring Cup</name><course>Sample Links</course>");
    EXPECT_EQ(std::u16string(d.KeyText), u"Spring Cup@Sample Links@@@@.xml");
    EXPECT_EQ(d.Genre, VZ_BaseGameModeData::kGenreGolf);
    EXPECT_EQ(d.LeaderboardOffered, 0);
    EXPECT_EQ(d.WindChoiceOffered, 1);

    Read(d, "<name>Cup</name><course>Links</course><startDate>3/4/2026</startDate><startTime>9:5</startTime>"
            "<endDate>12/11/2026</endDate><endTime>18:30</endTime>");
    // Single digits are padded to two places, in the dates as well as the times.
    EXPECT_EQ(std::u16string(d.KeyText), u"Cup@Links@03_04_2026@09_05@12_11_2026@18_30.xml");
    // Read again without dates: none survive from before.
    Read(d, "<name>Cup</name><course>Links</course>");
    EXPECT_EQ(std::u16string(d.KeyText), u"Cup@Links@@@@.xml");

    // A long name is cut to 260 characters, never inside a character.
    std::string sLong(258, 'a');
    sLong += "\xF0\x9F\x8F\x8C";  // one character of two UTF-16 units at 258 and 259
    Read(d, ("<name>" + sLong + "</name>").c_str());
    // The name has 260 units and 259 would fit beside the terminator. Unit 258 is the first half
    // of the pair, so it goes too and 258 remain.
    EXPECT_EQ(std::u16string(d.TournamentName).size(), 258u);
}

// Takes the failures in the order ProcessTourFile meets them: no file, broken XML, no setup
// element. One good file follows, to show that the same folder and data can succeed.
TEST(TournamentFile, FilesWithoutSetupOrRootFail)
{
    TestSupport::ScopedTempFolder folder("vz-tour");
    // The stream is a temporary, so the file is flushed and closed before its path is returned and
    // read.
    const auto write = [&](const char* name, const char* text) {
        std::ofstream(folder.Join(name)) << text;
        return Platform::ToUtf16(folder.Join(name));
    };
    VZ_TournamentPlayData d;
    EXPECT_FALSE(Tournament::ProcessTourFile(Platform::ToUtf16(folder.Join("none.xml")).c_str(), d));
    EXPECT_FALSE(Tournament::ProcessTourFile(write("bad.xml", "<tour><setup>").c_str(), d));
    EXPECT_FALSE(Tournament::ProcessTourFile(write("nosetup.xml", "<tour><x/></tour>").c_str(), d));
    EXPECT_TRUE(Tournament::ProcessTourFile(write("ok.xml", "<tour><setup><name>A</name></setup></tour>").c_str(), d));
    // Only the name is set, so the five separators stand side by side. Nothing from the failed
    // files shows up in the key.
    EXPECT_EQ(std::u16string(d.KeyText), u"A@@@@@.xml");
}

TEST(TournamentFile, ThePathFollowsTourOnTheCommandLine)
{
    // The launcher writes the quoted path straight after the switch; the path keeps its case.
    EXPECT_EQ(Tournament::PathFromCommandLine("game.exe -TOUR\"/Data/Tours/Spring.xml\""), u"/Data/Tours/Spring.xml");
    // Here the one character skipped after the switch is a space instead of a quote, and there is
    // no closing quote to remove.
    EXPECT_EQ(Tournament::PathFromCommandLine("game.exe -tour /data/t.xml"), u"/data/t.xml");
    EXPECT_EQ(Tournament::PathFromCommandLine("game.exe"), u"");
}

// Reads the record back by offset instead of through the writer's helpers, so a moved field or a
// changed byte order fails here. Holes 1 and 3 have scores; hole 2 and the last hole stand for
// those not played.
TEST(TournamentFile, TheResultRecordByteForByte)
{
    VZ_TournamentPlayData d;
    Read(d, "<name>N</name><course>C</course>");
    VZ_Golfer g(VZ_Golfer::kTypeHuman);
    g.SetName(u"Ann");
    g.Profile.Personal.SwingType = 2;
    // Hole 1 took 5 strokes, one over par, and hole 3 took 3, one under.
    g.HoleScores = {VZ_HoleScore{1, 1, 5, 1}, VZ_HoleScore{3, 1, 3, -1}};
    const auto r = Tournament::BuildResultRecord(d, u"acct", g);
    ASSERT_EQ(r.size(), 800u);
    EXPECT_EQ(r[0], 1);
    EXPECT_EQ(r[1], 4);
    // Joins low and high byte into units and stops at the first zero unit or after n units, so a
    // field filled to the end is not overrun.
    const auto text = [&](size_t at, size_t n) {
        std::u16string s;
        for (size_t i = 0; i < n && (r[at + 2 * i] | r[at + 2 * i + 1]); ++i)
            s += static_cast<char16_t>(r[at + 2 * i] | r[at + 2 * i + 1] << 8);
        return s;
    };
    // Signed, so that the stored bytes FF FF read as -1.
    const auto word = [&](size_t at) { return static_cast<short>(r[at] | r[at + 1] << 8); };
    const auto dword = [&](size_t at) {
        return static_cast<int>(r[at] | r[at + 1] << 8 | r[at + 2] << 16 | r[at + 3] << 24);
    };
    EXPECT_EQ(text(2, 260), u"N@C@@@@.xml");
    // The key "N@C@@@@.xml" has 11 units, so unit 11, at byte 24, is the first one after the text.
    EXPECT_EQ(r[2 + 2 * 11], 0);  // the rest of the field is zero
    EXPECT_EQ(text(522, 64), u"acct");
    EXPECT_EQ(text(650, 16), u"Ann");
    // The gap between the golfer's name, which ends at 682, and the swing type at 684.
    EXPECT_EQ(word(682), 0);
    EXPECT_EQ(dword(684), 2);
    // 5 + 3: holes that were not played leave the total alone.
    EXPECT_EQ(dword(688), 8);
    EXPECT_EQ(word(692), 5);
    // Hole 2 sits one entry of two bytes after hole 1, at 692 + 2.
    EXPECT_EQ(word(694), -1);
    EXPECT_EQ(word(696), 3);
    // Entry 26 is hole 27, at byte 744, right before the second table.
    EXPECT_EQ(word(692 + 2 * 26), -1);
    EXPECT_EQ(word(746), 1);
    EXPECT_EQ(word(748), 999);
    // A real score of one under par. In this table -1 is a result and 999 marks a hole not played.
    EXPECT_EQ(word(750), -1);
    // Byte 798, so the last entry ends exactly at the record's 800 bytes.
    EXPECT_EQ(word(746 + 2 * 26), 999);
}

}  // namespace
}  // namespace VZR
