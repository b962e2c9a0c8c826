/*
 * Saves profiles to real files in a test data folder, then checks the stored bytes, what loads
 * back and what is refused. Most tests start from SampleProfile, save it, look at the raw file
 * through ReadAll, Word and Sections, and compare the loaded profile with ExpectSameRecords. The
 * damage tests patch a single word of a good file and expect Load to fail. PlayerFile tests need
 * no rendering device, while PlayerPicture tests do, because pictures have to become textures
 * there.
 */
#include "round/golfers/VZ_PlayerProfile.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <algorithm>
#include <csignal>
#include <cstring>
#include <fstream>
#include <iterator>

#include "foundation/VZ_FileContainer.h"
#include "foundation/VZ_FileStream.h"
#include "foundation/VZ_PathUtils.h"
#include "render/VZ_RenderTestSupport.h"
#include "round/golfers/VZ_RoundTestData.h"

namespace VZR {
namespace {

using Bytes = std::vector<BYTE>;

// Stream buffer iterators take every byte as it is, without skipping whitespace. A file that
// cannot be opened gives an empty vector, so comparisons fail instead of crashing.
Bytes ReadAll(const std::u16string& path)
{
    std::ifstream in(Platform::ToNativePath(path.c_str()), std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

void WriteAll(const std::u16string& path, const Bytes& bytes)
{
    std::ofstream out(Platform::ToNativePath(path.c_str()), std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// Copies the bytes because the offset need not be aligned. The caller makes sure that four bytes
// exist at that offset.
DWORD Word(const Bytes& b, size_t at)
{
    DWORD v;
    std::memcpy(&v, b.data() + at, 4);
    return v;
}

// Overwrites four bytes in place, so the file's size and all other offsets stay the same.
void PutWord(Bytes& b, size_t at, DWORD v)
{
    std::memcpy(b.data() + at, &v, 4);
}

// The section types of a player file in stored order, with their lengths.
std::vector<std::pair<DWORD, DWORD>> Sections(const Bytes& file)
{
    std::vector<std::pair<DWORD, DWORD>> out;
    // The word at 12 is the offset of the first section, and the word at 4 is the section count.
    size_t at = Word(file, 12);
    // Also stops when no full 12-byte section header is left, so a wrong length cannot lead the
    // reads past the end.
    for (DWORD i = 0; i < Word(file, 4) && at + 12 <= file.size(); ++i) {
        EXPECT_EQ(Word(file, at), kFileSectionMagic);
        out.emplace_back(Word(file, at + 4), Word(file, at + 8));
        at += Word(file, at + 8);
    }
    // The lengths must add up to exactly the file size, with no gap and nothing behind the last
    // section.
    EXPECT_EQ(at, file.size());
    return out;
}

// The values differ from the defaults, such as SwingType 3 instead of 2 and EquipmentValue 14
// instead of 15, so a record that was not read back shows up. There is no picture and no path, so
// the first Save names a new file.
VZ_PlayerProfile SampleProfile()
{
    VZ_PlayerProfile p;
    Platform::WideCopy(p.Personal.Name, 16, u"Jo Smith");
    p.Personal.Sex = 1;
    p.Personal.Hand = 1;
    p.Personal.SwingType = 3;
    p.Personal.PwrAcc = 0.8f;
    p.Personal.MeterX = -0.5f;
    Platform::WideCopy(p.CharacterData.ModelFile, MAX_PATH, u"Female 02.VQ2");
    Platform::WideCopy(p.CharacterData.TextureFolder, MAX_PATH, u"Red");
    p.Clubs.Bag[3] = 18;
    p.Clubs.LoftAdjust[5] = 0.5f;
    p.Clubs.EquipmentValue = 14;
    p.BallData.BallColour = 0x7F00FF00;
    Platform::WideCopy(p.BallData.LogoTextures[1], MAX_PATH, u"Mine.PNG");
    p.Stats.Rounds = 3;
    p.Stats.BestRound = -4;
    p.Stats.LongestDrive = 250.5f;
    Platform::WideCopy(p.Stats.LongestDriveCourse, 128, u"Links");
    return p;
}

// Casting to the Fields bases limits the comparison to the stored values. It is bytewise, so text
// behind a terminator counts as well. The picture is not compared here, and the tests check it
// separately.
void ExpectSameRecords(const VZ_PlayerProfile& a, const VZ_PlayerProfile& b)
{
    auto same = [](const auto& x, const auto& y) { return std::memcmp(&x, &y, sizeof(x)) == 0; };
    EXPECT_TRUE(same(static_cast<const VZ_PlayerDataPersonalFields&>(a.Personal),
                     static_cast<const VZ_PlayerDataPersonalFields&>(b.Personal)));
    EXPECT_TRUE(same(static_cast<const VZ_PlayerDataCharacterFields&>(a.CharacterData),
                     static_cast<const VZ_PlayerDataCharacterFields&>(b.CharacterData)));
    EXPECT_TRUE(same(static_cast<const VZ_PlayerDataClubsFields&>(a.Clubs),
                     static_cast<const VZ_PlayerDataClubsFields&>(b.Clubs)));
    EXPECT_TRUE(same(static_cast<const VZ_PlayerDataBallFields&>(a.BallData),
                     static_cast<const VZ_PlayerDataBallFields&>(b.BallData)));
    EXPECT_TRUE(same(static_cast<const VZ_PlayerDataStatsFields&>(a.Stats),
                     static_cast<const VZ_PlayerDataStatsFields&>(b.Stats)));
}

// The test framework builds a new fixture for each test, so the file counts below see only that
// test's own files.
class PlayerFile : public ::testing::Test {
protected:
    VZ_RoundTestData data;
};

TEST_F(PlayerFile, RoundTripWithoutPicture)
{
    VZ_PlayerProfile profile = SampleProfile();
    ASSERT_TRUE(profile.Save());
    const Bytes file = ReadAll(profile.FilePath);
    EXPECT_EQ(Word(file, 0), kFileContainerMagic);
    EXPECT_EQ(Word(file, 4), 5u);
    EXPECT_EQ(Word(file, 12), 16u);
    // Each length is the 12-byte section header plus the record, so the personal section takes 132
    // bytes and the next one starts at 16 + 132 = 148.
    const std::vector<std::pair<DWORD, DWORD>> expected = {{VZ_PlayerProfile::kSectionPersonal, 12 + 120},
                                                           {VZ_PlayerProfile::kSectionCharacter, 12 + 1056},
                                                           {VZ_PlayerProfile::kSectionClubs, 12 + 172},
                                                           {VZ_PlayerProfile::kSectionBall, 12 + 2100},
                                                           {VZ_PlayerProfile::kSectionStats, 12 + 912}};
    EXPECT_EQ(Sections(file), expected);
    // The record header repeats the payload's first word.
    EXPECT_EQ(Word(file, 28), 120u);
    EXPECT_EQ(std::memcmp(file.data() + 32, "PPER", 4), 0);
    // The record header ends with the repeated word at 40, and the payload itself starts at 44.
    EXPECT_EQ(Word(file, 40), Word(file, 44));

    VZ_PlayerProfile back;
    ASSERT_TRUE(back.Load(profile.FilePath, true));
    ExpectSameRecords(profile, back);
    // Load was asked for a picture, but this data root has no default one, so the bytes stay
    // empty.
    EXPECT_TRUE(back.PictureBytes.empty());
    EXPECT_EQ(back.Loaded, 1);
    EXPECT_EQ(Platform::WideCompare(back.FilePath, profile.FilePath), 0);
}

TEST_F(PlayerFile, RoundTripWithPicture)
{
    VZ_PlayerProfile profile = SampleProfile();
    // Not a real image, just a tag and seven bytes. Load must still keep them, because there is no
    // default picture to replace them with.
    profile.PictureBytes = {'D', 'D', 'S', ' ', 1, 2, 3, 4, 5, 6, 7};
    ASSERT_TRUE(profile.Save());
    EXPECT_EQ(profile.Image.PictureSize, 11);
    const Bytes file = ReadAll(profile.FilePath);
    EXPECT_EQ(Word(file, 4), 6u);
    const auto sections = Sections(file);
    ASSERT_EQ(sections.size(), 6u);
    // The picture section comes second, directly behind the personal one.
    const DWORD order[] = {VZ_PlayerProfile::kSectionPersonal,  VZ_PlayerProfile::kSectionImage,
                           VZ_PlayerProfile::kSectionCharacter, VZ_PlayerProfile::kSectionClubs,
                           VZ_PlayerProfile::kSectionBall,      VZ_PlayerProfile::kSectionStats};
    for (size_t i = 0; i < 6; ++i) EXPECT_EQ(sections[i].first, order[i]);
    // Section header, picture record and the 11 picture bytes, 43 in all.
    EXPECT_EQ(sections[1].second, 12u + 20u + 11u);

    VZ_PlayerProfile back;
    ASSERT_TRUE(back.Load(profile.FilePath, true));
    ExpectSameRecords(profile, back);
    EXPECT_EQ(back.PictureBytes, profile.PictureBytes);
    EXPECT_EQ(back.Image.PictureSize, 11);

    Bytes picture;
    EXPECT_TRUE(VZ_PlayerProfile::ReadPictureBytes(profile.FilePath, picture));
    EXPECT_EQ(picture, profile.PictureBytes);
    VZ_FileStream stream;
    ASSERT_TRUE(stream.OpenRead(profile.FilePath));
    VZ_PlayerDataPersonal personal;
    EXPECT_TRUE(VZ_PlayerProfile::ReadPersonal(&stream, personal));
    EXPECT_EQ(Platform::WideCompare(personal.Name, u"Jo Smith"), 0);
    VZ_PlayerProfile statsOnly;
    // LoadStats fills only the statistics of an otherwise default profile.
    EXPECT_TRUE(VZ_PlayerProfile::LoadStats(statsOnly, profile.FilePath));
    EXPECT_EQ(statsOnly.Stats.Rounds, 3);
    EXPECT_EQ(VZ_PlayerProfile::PlayerFileCount(), 1);
}

// Player files with the rendering module up, so that pictures make textures.
class PlayerPicture : public RenderTest::RenderingFixture {
protected:
    void SetUp() override
    {
        SetUpModule(false);
        // Without a device no texture can be made and every picture would count as unusable, so
        // the tests are skipped instead of failing.
        if (real == nullptr) GTEST_SKIP() << "no headless device";
    }
    VZ_RoundTestData data;
};

// With the default picture in the data root, a new profile and a file without a picture read
// with its picture show it; a file read without asking for the picture stays without.
TEST_F(PlayerPicture, TheDefaultPictureStandsInForAMissingOne)
{
    data.WriteDefaultPicture();

    VZ_PlayerProfile fresh;
    fresh.Reset();
    // Guards the comparison of four bytes below.
    ASSERT_GT(fresh.PictureBytes.size(), 4u);
    EXPECT_EQ(std::memcmp(fresh.PictureBytes.data(), "DDS ", 4), 0);
    EXPECT_EQ(fresh.Image.PictureSize, static_cast<INT>(fresh.PictureBytes.size()));

    // The sample has no picture, so the saved file has no picture section.
    VZ_PlayerProfile profile = SampleProfile();
    ASSERT_TRUE(profile.Save());
    VZ_PlayerProfile with;
    ASSERT_TRUE(with.Load(profile.FilePath, true));
    // Both profiles encode the same Def.tga, so their bytes must match exactly.
    EXPECT_EQ(with.PictureBytes, fresh.PictureBytes);
    VZ_PlayerProfile without;
    ASSERT_TRUE(without.Load(profile.FilePath, false));
    EXPECT_TRUE(without.PictureBytes.empty());
}

TEST_F(PlayerFile, NewFileIsNamedFromThePlayer)
{
    VZ_PlayerProfile first;
    Platform::WideCopy(first.Personal.Name, 16, u"Al B:c");
    ASSERT_TRUE(first.Save());
    VZ_PlayerProfile second = first;
    // The copy carries the first file's path and would be saved over it. Clearing the path forces
    // a new name.
    second.FilePath[0] = 0;
    ASSERT_TRUE(second.Save());
    WCHAR name[MAX_PATH];
    GetFileNameFromPath(name, first.FilePath);
    // The space and the colon are dropped and the letters are upper case. The second profile has
    // the same name, so it gets the next number.
    EXPECT_EQ(Platform::ToUtf8(name), "ALBC_00000.PLR");
    GetFileNameFromPath(name, second.FilePath);
    EXPECT_EQ(Platform::ToUtf8(name), "ALBC_00001.PLR");
    EXPECT_EQ(VZ_PlayerProfile::PlayerFileCount(), 2);
}

TEST_F(PlayerFile, SectionsInAnyOrderAndUnknownOnesLoad)
{
    VZ_PlayerProfile source = SampleProfile();
    const std::u16string path = data.Path(u"Sys\\Players\\Mixed.PLR");
    {
        VZ_FileStream out;
        ASSERT_TRUE(out.OpenWrite(path.c_str()));
        const DWORD start = WriteContainerStart(&out);
        auto section = [&](DWORD id, VZ_SaveData* record) {
            const DWORD s = WriteSectionStart(&out, id);
            if (record) {
                record->Write(&out);
            } else {
                // These four bytes are not a valid record, so loading works only if the unknown
                // section is skipped and not parsed.
                out.Write("junk", 4);
            }
            WriteSectionEnd(&out, s, id);
        };
        section(VZ_PlayerProfile::kSectionStats, &source.Stats);
        section(0x12345678, nullptr);
        section(VZ_PlayerProfile::kSectionBall, &source.BallData);
        section(VZ_PlayerProfile::kSectionPersonal, &source.Personal);
        section(VZ_PlayerProfile::kSectionClubs, &source.Clubs);
        section(VZ_PlayerProfile::kSectionCharacter, &source.CharacterData);
        // The count has to match the six section calls above.
        WriteContainerEnd(&out, start, 6);
        ASSERT_TRUE(out.Close());
    }
    VZ_PlayerProfile back;
    ASSERT_TRUE(back.Load(path.c_str(), false));
    ExpectSameRecords(source, back);
}

TEST_F(PlayerFile, NamesThatFillTheirFieldsEndWhenRead)
{
    VZ_PlayerProfile source = SampleProfile();
    // Every unit is filled, so none of these names has a terminator in the file.
    std::fill(std::begin(source.Personal.Name), std::end(source.Personal.Name), u'N');
    std::fill(std::begin(source.CharacterData.ModelFile), std::end(source.CharacterData.ModelFile), u'M');
    std::fill(std::begin(source.BallData.LogoTextures[2]), std::end(source.BallData.LogoTextures[2]), u'L');
    std::fill(std::begin(source.Stats.LongestDriveCourse), std::end(source.Stats.LongestDriveCourse), u'C');
    source.Stats.LongestDriveHole = 0x00070007;  // no zero unit right behind the name
    ASSERT_TRUE(source.Save());
    // A full name names the file with all its 16 characters and nothing behind them.
    WCHAR fileName[MAX_PATH];
    GetFileNameFromPath(fileName, source.FilePath);
    EXPECT_EQ(Platform::ToUtf8(fileName), "NNNNNNNNNNNNNNNN_00000.PLR");

    VZ_PlayerProfile back;
    ASSERT_TRUE(back.Load(source.FilePath, false));
    // Reading puts a terminator into the last unit, so a 16-unit name comes back with 15
    // characters.
    EXPECT_EQ(Platform::WideLength(back.Personal.Name), 15u);
    EXPECT_EQ(Platform::WideLength(back.CharacterData.ModelFile), size_t(MAX_PATH - 1));
    EXPECT_EQ(Platform::WideLength(back.BallData.LogoTextures[2]), size_t(MAX_PATH - 1));
    EXPECT_EQ(Platform::WideLength(back.Stats.LongestDriveCourse), 127u);
    // Ending the course name must not touch the field right behind it.
    EXPECT_EQ(back.Stats.LongestDriveHole, 0x00070007);

    VZ_FileStream stream;
    ASSERT_TRUE(stream.OpenRead(source.FilePath));
    VZ_PlayerDataPersonal personal;
    // The reader without a profile has to end a full name in the same way as Load.
    ASSERT_TRUE(VZ_PlayerProfile::ReadPersonal(&stream, personal));
    EXPECT_EQ(Platform::WideLength(personal.Name), 15u);
}

// One 32-bit word to overwrite in a good file. The name becomes the last part of the test's name.
struct BadFile {
    const char* name;
    size_t offset;  // in a file with a picture (PPER at 16, PIMG at 148)
    DWORD value;
};

class PlayerFileRefused : public PlayerFile, public ::testing::WithParamInterface<BadFile> {};

TEST_P(PlayerFileRefused, LoadFails)
{
    VZ_PlayerProfile profile = SampleProfile();
    // The length of 40 matters: the table below uses 41 as the smallest size that no longer fits.
    profile.PictureBytes = Bytes(40, 7);
    ASSERT_TRUE(profile.Save());
    Bytes file = ReadAll(profile.FilePath);
    // Confirms the offsets used by the table. If the layout moved, this fails first instead of the
    // patch landing in some other field.
    ASSERT_EQ(Word(file, 148 + 4), VZ_PlayerProfile::kSectionImage);
    PutWord(file, GetParam().offset, GetParam().value);
    const std::u16string bad = data.Path(u"Sys\\Players\\Bad.PLR");
    WriteAll(bad, file);

    VZ_PlayerProfile loaded;
    EXPECT_FALSE(loaded.Load(bad.c_str(), true));
    // A refused file must not leave its path or the loaded mark behind.
    EXPECT_EQ(loaded.Loaded, 0);
    EXPECT_EQ(loaded.FilePath[0], 0);
}

// The offsets follow from the layout. The section length is at 16 + 8, and 11 is less than the
// header's own 12 bytes. The personal record's size is at 28, where 121 is one more than its 120.
// A section length of 12 + 100 ends before that record does. PictureSize is at 148 + 12 + 16 =
// 176, behind the section and record headers, and 0xFFFFFFFF reads as -1.
INSTANTIATE_TEST_SUITE_P(
    Damage, PlayerFileRefused,
    ::testing::Values(BadFile{"ContainerMagic", 0, 0x40A41480}, BadFile{"SectionMagic", 16, 0},
                      BadFile{"SectionTooShort", 16 + 8, 11}, BadFile{"SectionPastTheEnd", 16 + 8, 0x00FFFFFF},
                      BadFile{"RecordLargerThanItsClass", 28, 121}, BadFile{"RecordBelowHeaderSize", 28, 8},
                      BadFile{"RecordOtherTag", 32, 0x58455050},  // "PPEX"
                      BadFile{"RecordNewerVersion", 36, 1}, BadFile{"RecordPastItsSection", 16 + 8, 12 + 100},
                      BadFile{"PictureLargerThanSection", 176, 41}, BadFile{"PictureSizeNegative", 176, 0xFFFFFFFF}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PlayerFile, FailedSaveKeepsTheOldFileAndProfile)
{
    VZ_PlayerProfile profile = SampleProfile();
    ASSERT_TRUE(profile.Save());
    const Bytes before = ReadAll(profile.FilePath);

    // Writes beyond 1000 bytes fail (EFBIG) while the limit holds.
    profile.PictureBytes = Bytes(5000, 1);
    // Save sets the size to 5000 before writing, so the failure has to put this value back.
    const INT oldSize = profile.Image.PictureSize;
    struct rlimit old {};
    getrlimit(RLIMIT_FSIZE, &old);
    // The signal's default action would end the test process. Ignored, it lets the write return an
    // error that Save can report.
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = old;
    // Only the soft limit is lowered. The hard limit stays, so the old value can be restored
    // afterwards.
    small.rlim_cur = 1000;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    const bool saved = profile.Save();
    // Restored before the checks, so the limit does not affect any file written later, test output
    // included.
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);

    EXPECT_FALSE(saved);
    EXPECT_EQ(profile.Image.PictureSize, oldSize);
    EXPECT_EQ(ReadAll(profile.FilePath), before);
    EXPECT_EQ(VZ_PlayerProfile::PlayerFileCount(), 1);  // no temporary file left behind

    // A folder that does not exist: nothing written, the profile keeps its path.
    VZ_PlayerProfile lost = SampleProfile();
    // A profile with a path is saved to that path, and Save creates only the players folder, so
    // this one is still missing.
    Platform::WideCopy(lost.FilePath, MAX_PATH, data.Path(u"Missing\\Sub\\A.PLR").c_str());
    EXPECT_FALSE(lost.Save());
    EXPECT_EQ(Platform::WideCompare(lost.FilePath, data.Path(u"Missing\\Sub\\A.PLR").c_str()), 0);
}

TEST_F(PlayerFile, MissingFileAndReset)
{
    VZ_PlayerProfile profile = SampleProfile();
    EXPECT_FALSE(profile.Load(data.Path(u"Sys\\Players\\None.PLR").c_str(), true));
    // The file cannot be opened, so Load returns before it reads any record.
    EXPECT_EQ(profile.Personal.Sex, 1);  // untouched
    // Gives Reset a picture to drop. With no default available, the bytes must end up empty rather
    // than stay.
    profile.PictureBytes = Bytes(3, 1);
    profile.Reset();
    const VZ_PlayerProfile fresh;
    // The constructor alone must give the same records as Reset.
    ExpectSameRecords(profile, fresh);
    EXPECT_TRUE(profile.PictureBytes.empty());  // no default picture in this data root
    EXPECT_EQ(profile.Personal.SwingType, 2);
    EXPECT_EQ(profile.Personal.NormalShotCam, 4);
    EXPECT_EQ(profile.Personal.PuttShotCam, 3);
    EXPECT_EQ(profile.Clubs.EquipmentValue, 15);
    EXPECT_EQ(profile.BallData.BallColour, -1);
    EXPECT_EQ(Platform::WideCompare(profile.CharacterData.ModelFile, u"Male 01.VQ2"), 0);
    // The largest INT marks that there is no best round yet, so a first finished round with any
    // real score is lower and replaces it.
    EXPECT_EQ(profile.Stats.BestRound, 2147483647);
}

}  // namespace
}  // namespace VZR
