/*
 * Checks the effect table in three stages: names, flags and volumes without any audio; loading and
 * playing from small archives in a temporary folder; and a complete run whose mixed output is
 * written to a wave file and measured. WriteArchive puts only chosen rows into Snds.QXV, so loaded
 * and empty rows can be told apart. The fixture sets the data root and the manager up before
 * LoadAll, and releases the table before the manager shuts down.
 */
#include "foundation/VZ_SoundEffectTable.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "foundation/VZ_PathUtils.h"
#include "foundation/VZ_PellweaveFile.h"
#include "foundation/VZ_SoundManager.h"
#include "foundation/VZ_SoundTestSupport.h"
#include "foundation/VZ_SoundWrapper.h"
#include "platform/VZPlatformText.h"
#include "platform/sound/VZRiffWave.h"

using namespace VZR;
namespace fs = std::filesystem;

namespace {

// These must follow the row order of the table in the implementation.
constexpr int kCup1 = 1;
constexpr int kWaterHit = 17;
constexpr int kButtonPress = 65;
constexpr int kMouseOver = 74;

// UTF-8 text lets expectations be plain literals and prints readably on failure.
std::string Narrow(const WCHAR* text)
{
    return Platform::ToUtf8(text);
}

// Snds.QXV in the folder holding the given rows' sounds: 0.2 s of a 1 kHz square wave each.
bool WriteArchive(const fs::path& folder, std::initializer_list<int> rows)
{
    VZ_PellweaveFile writer;
    // One wave serves every row: 0.2 s at 22050 Hz is 4410 samples.
    const std::vector<BYTE> wave = SoundTest::MonoWave(SoundTest::Square(22050, 0.2f, 1000.0f, 16000), 22050);
    int index = 0;
    for (int row : rows) {
        // The file on disk is named by a counter and not like the member, so a sound can only be
        // found by its member name.
        const fs::path source = folder / "members" / ("row" + std::to_string(index++) + ".wav");
        if (!SoundTest::WriteBytes(source, wave)) return false;
        WCHAR member[MAX_PATH];
        VZ_SoundEffectTable::MakeMemberName(row, member, MAX_PATH);
        if (!writer.AddFile(SoundTest::Wide(source).c_str(), member)) return false;
    }
    // The name and folder must match the path that LoadAll builds from the data root.
    writer.SetOutputPath(SoundTest::Wide(folder / "Snds.QXV").c_str());
    return writer.Write();
}

class SoundEffectTableTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The last argument 0 keeps a value that the environment already has.
        setenv("VZ_HEADLESS", "1", 0);
        m_xFolder = SoundTest::MakeTempFolder();
        ASSERT_FALSE(m_xFolder.empty());
        SetDataRootFolder(SoundTest::Wide(m_xFolder).c_str());
        m_xManager.Initialise(nullptr, SoundTest::Wide(m_xFolder / "Sounds").c_str());
        m_xManager.SetMasterVolume(1.0f);
    }
    void TearDown() override
    {
        // The table's pointers are static and outlive the fixture, so they are released while
        // their manager still runs; otherwise the next test would find stale sounds.
        VZ_SoundEffectTable::ReleaseAll();
        m_xManager.Shutdown();
        SetDataRootFolder(nullptr);
        fs::remove_all(m_xFolder);
    }

    fs::path m_xFolder;
    // LoadAll takes no manager as a parameter; it reaches this one through VZ_SoundManager::Get.
    VZ_SoundManager m_xManager;
};

}  // namespace

TEST(SoundEffectTable, MemberNamesReplaceTheFirstBackslash)
{
    // Includes the first and last rows and each of the five flag combinations in the table.
    const struct {
        int row;
        const char* member;
        DWORD flags;
    } cases[] = {
        {0, "GOLFBALL_[VZR] BUSHHIT.WAV", 0x20010},
        {16, "GOLFBALL_[VZR] TRUNKHIT3.WAV", 0x20030},
        {17, "GOLFBALL_[VZR] WATERHIT.WAV", 0x20010},
        {40, "GOLFCLUB_CHIP.WAV", 0x8},
        {41, "FOOTSTEPS_[VZR] FOOTSTEPGRAVELL.WAV", 0x20038},
        {55, "MISC_[VZR] BBROOKLOOP.WAV", 0x20018},
        {66, "UI_WHOOSH.WAV", 0x8},
        {71, "WEATHER_[VZR] WINDBLOWINGFLAGLOOP.WAV", 0x20018},
        {74, "UI_MouseOver.wav", 0x8},
    };
    for (const auto& c : cases) {
        WCHAR member[MAX_PATH];
        ASSERT_TRUE(VZ_SoundEffectTable::MakeMemberName(c.row, member, MAX_PATH));
        EXPECT_EQ(Narrow(member), c.member) << c.row;
        EXPECT_EQ(VZ_SoundEffectTable::GetRowFlags(c.row), c.flags) << c.row;
    }
    // Every row: one backslash, and only the first one becomes "_".
    for (int row = 0; row < VZ_SoundEffectTable::kRowCount; ++row) {
        std::string name = Narrow(VZ_SoundEffectTable::GetRowName(row));
        WCHAR member[MAX_PATH];
        VZ_SoundEffectTable::MakeMemberName(row, member, MAX_PATH);
        // The expected name is built from the row name here, which works only if there is exactly
        // one backslash to replace.
        ASSERT_EQ(std::count(name.begin(), name.end(), '\\'), 1) << name;
        name[name.find('\\')] = '_';
        EXPECT_EQ(Narrow(member), name);
    }
    WCHAR none[MAX_PATH];
    // 75 is one past the last row.
    EXPECT_FALSE(VZ_SoundEffectTable::MakeMemberName(75, none, MAX_PATH));
    EXPECT_EQ(VZ_SoundEffectTable::GetRowName(-1), nullptr);
}

TEST(SoundEffectTable, LevelsBecomeVolumes)
{
    EXPECT_EQ(VZ_SoundEffectTable::LevelToVolume(0.5f), -1592);
    EXPECT_EQ(VZ_SoundEffectTable::LevelToVolume(0.0f), -10000);
    EXPECT_EQ(VZ_SoundEffectTable::LevelToVolume(1.0f), 0);
    // The fourth root of 2 gives 11892 - 10000 = 1892, which is clamped to 0.
    EXPECT_EQ(VZ_SoundEffectTable::LevelToVolume(2.0f), 0);
}

TEST_F(SoundEffectTableTest, LoadsTheRowsTheArchiveHolds)
{
    ASSERT_TRUE(WriteArchive(m_xFolder, {kCup1, VZ_SoundEffectTable::kRowTrunkHit3, kButtonPress, kMouseOver}));
    VZ_SoundEffectTable::LoadAll();
    VZ_SoundWrapper* cup = VZ_SoundEffectTable::GetSound(kCup1);
    ASSERT_NE(cup, nullptr);
    EXPECT_EQ(Narrow(cup->GetName()), "GOLFBALL\\[VZR] CUP1.WAV");
    EXPECT_EQ(cup->GetReferenceCount(), 1);
    EXPECT_EQ(cup->GetSound()->GetBufferCount(), 4u);
    // Volume control is not in the row's flags; loading adds it.
    EXPECT_EQ(cup->GetFlags(), DWORD{0x20010 | DSBCAPS_CTRLVOLUME});
    ASSERT_NE(VZ_SoundEffectTable::GetSound(kMouseOver), nullptr);
    EXPECT_EQ(VZ_SoundEffectTable::GetSound(kWaterHit), nullptr);
    // Rows that the archive lacks create no sound in the manager.
    EXPECT_EQ(m_xManager.GetSoundCount(), 4u);

    // Any path that ends in the row's name finds the table's sound.
    EXPECT_EQ(m_xManager.Acquire(u"C:\\Game\\Sounds\\GOLFBALL\\[VZR] CUP1.WAV", 0x20010, 1), cup);
    // The lookup ignores case, and the different buffer count still yields the same sound.
    EXPECT_EQ(m_xManager.LoadFromFolder(u"golfball\\[vzr] cup1.wav", 0x20010, nullptr, 4), cup);
    // One reference belongs to the table and one to each of the two lookups. ReleaseAll below
    // drops only the table's, so cup stays valid and ends at 2.
    EXPECT_EQ(cup->GetReferenceCount(), 3);

    EXPECT_EQ(VZ_SoundEffectTable::Play(kWaterHit, 0, 1.0f), nullptr);
    IDirectSoundBuffer8* played = VZ_SoundEffectTable::Play(kButtonPress, 0, 0.5f);
    ASSERT_NE(played, nullptr);
    LONG volume = 0;
    played->GetVolume(&volume);
    // With the master volume at 1 the buffer carries the unscaled volume of level 0.5.
    EXPECT_EQ(volume, -1592);
    IDirectSoundBuffer8* trunk = VZ_SoundEffectTable::PlayRow16At(VZ_Vector3{3.0f, 0.0f, 4.0f}, 2.0f, 30.0f);
    ASSERT_NE(trunk, nullptr);
    Platform::ComRef<IDirectSound3DBuffer8> trunk3D;
    ASSERT_EQ(trunk->QueryInterface(IID_IDirectSound3DBuffer8, reinterpret_cast<void**>(trunk3D.Out())), DS_OK);
    DS3DBUFFER parameters{};
    trunk3D->GetAllParameters(&parameters);
    // Read back from the playing buffer, which shows that the position and distances passed
    // through Play3D.
    EXPECT_FLOAT_EQ(parameters.vPosition.z, 4.0f);
    EXPECT_FLOAT_EQ(parameters.flMaxDistance, 30.0f);

    // TearDown releases once more, which does nothing because the slots are already null.
    VZ_SoundEffectTable::ReleaseAll();
    EXPECT_EQ(VZ_SoundEffectTable::GetSound(kCup1), nullptr);
    EXPECT_EQ(cup->GetReferenceCount(), 2);
}

TEST_F(SoundEffectTableTest, MissingArchiveLeavesEveryRowEmpty)
{
    // No archive was written, so opening it fails and every row is requested without one.
    VZ_SoundEffectTable::LoadAll();
    for (int row = 0; row < VZ_SoundEffectTable::kRowCount; ++row)
        EXPECT_EQ(VZ_SoundEffectTable::GetSound(row), nullptr);
    EXPECT_EQ(VZ_SoundEffectTable::Play(kCup1, 0, 1.0f), nullptr);
}

namespace {

// Mixes through OpenAL Soft's wave-file writer (chosen before OpenAL starts, so it runs in a
// process of its own) and checks that the effect's square wave reached the file.
bool PlayedEffectReachesTheWaveFile()
{
    const fs::path folder = SoundTest::MakeTempFolder();
    const fs::path output = folder / "mixed.wav";
    // The output has the rate of the source wave, so frames can be turned into seconds by dividing
    // by 22050.
    const std::string config = "[general]\ndrivers=wave\nchannels=stereo\nsample-type=int16\nfrequency=22050\n"
                               "[wave]\nfile=" +
                               output.string() + "\n";
    if (folder.empty() ||
        !SoundTest::WriteBytes(folder / "alsoft.conf", std::vector<BYTE>(config.begin(), config.end())))
        return false;
    // Must be set before Initialise, since OpenAL Soft reads its configuration when it starts.
    setenv("ALSOFT_CONF", (folder / "alsoft.conf").c_str(), 1);
    if (!WriteArchive(folder, {kButtonPress})) return false;
    SetDataRootFolder(SoundTest::Wide(folder).c_str());
    {
        VZ_SoundManager manager;
        manager.Initialise(nullptr, SoundTest::Wide(folder).c_str());
        manager.SetMasterVolume(1.0f);
        VZ_SoundEffectTable::LoadAll();
        if (!VZ_SoundEffectTable::Play(kButtonPress, 0, 1.0f)) return false;
        // Longer than the 0.2 s effect, so it plays to its end before the sound is released.
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        VZ_SoundEffectTable::ReleaseAll();
        manager.Shutdown();  // closes the output, which completes the file
    }
    std::vector<BYTE> bytes;
    Platform::RiffWaveInfo info;
    // The format is checked first, because the samples are then read as interleaved 16-bit stereo.
    if (!Platform::ReadWholeFile(SoundTest::Wide(output).c_str(), bytes) ||
        Platform::ParseRiffWave(bytes.data(), bytes.size(), info) != Platform::RiffWaveResult::kOk ||
        info.format.wBitsPerSample != 16 || info.format.nChannels != 2) {
        return false;
    }
    const short* samples = reinterpret_cast<const short*>(bytes.data() + info.dataOffset);
    // Counts samples of both channels; the loop steps by two and looks at the left one, and its
    // bound leaves out an incomplete last frame.
    const size_t count = info.dataSize / 2;
    int peak = 0;
    size_t loudFrames = 0;
    for (size_t i = 0; i + 1 < count; i += 2) {
        const int left = std::abs(static_cast<int>(samples[i]));
        peak = std::max(peak, left);
        // 4000 lies well under the expected level of about 0.7 x 16000 = 11200 and above silence,
        // so the count measures how long the effect sounds.
        if (left > 4000) ++loudFrames;
    }
    fs::remove_all(folder);
    // A centred mono source reaches each channel at about 0.7 of its level; 0.2 s of it.
    const double seconds = static_cast<double>(loudFrames) / 22050.0;
    // The limits leave room around 0.2 s, or 4410 frames: between 2646 and 6174 loud frames pass.
    return peak > 8000 && peak <= 16500 && seconds > 0.12 && seconds < 0.28;
}

}  // namespace

TEST(SoundEffectTableOutput, PlayedEffectSamplesArriveInTheWaveFile)
{
    // This style starts the test program afresh for the child instead of only forking, so no audio
    // state or threads of earlier tests are carried over.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // _Exit ends the child at once with the result as its exit code, without running static
    // destructors.
    EXPECT_EXIT(std::_Exit(PlayedEffectReachesTheWaveFile() ? 0 : 1), ::testing::ExitedWithCode(0), "");
}
