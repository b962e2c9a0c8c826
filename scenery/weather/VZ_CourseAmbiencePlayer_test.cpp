#include "scenery/weather/VZ_CourseAmbiencePlayer.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "foundation/VZ_PathUtils.h"
#include "foundation/VZ_Random.h"
#include "foundation/VZ_SoundEffectTable.h"
#include "foundation/VZ_SoundManager.h"
#include "foundation/VZ_SoundTestSupport.h"
#include "foundation/VZ_SoundWrapper.h"
#include "platform/VZPlatformText.h"
#include "platform/VZTestFolders.h"
#include "scenery/weather/VZ_WeatherTestSupport.h"

namespace VZR {
namespace {

using WeatherTest::FakeBuffer;

// The course's list as the settings record holds it: the defaults of a new course.
struct List {
    INT count = 3;
    AmbientSoundEntry entries[VZCFileHeader::kMaxAmbient]{};
    List()
    {
        VZCFileHeader header;
        count = header.m_xData.iAmbientCount;
        for (int i = 0; i < VZCFileHeader::kMaxAmbient; ++i) entries[i] = header.m_xData.axAmbient[i];
    }
};

TEST(VZ_CourseAmbiencePlayer, TheCountIsClampedToTheListAndTheSlots)
{
    const struct {
        INT count;
        int sounds, slots;
    } cases[] = {{-5, 0, 0}, {0, 0, 0}, {3, 3, 3}, {4, 4, 4}, {6, 6, 4}, {8, 8, 4}, {9, 8, 4}, {0x7FFFFFFF, 8, 4}};
    List list;
    VZ_CourseAmbiencePlayer player;
    for (const auto& c : cases) {
        list.count = c.count;
        player.SetSoundList(&list.count, list.entries);
        EXPECT_EQ(player.GetSoundCount(), c.sounds) << c.count;
        EXPECT_EQ(player.Start(), c.slots) << c.count;
        EXPECT_EQ(player.GetUsedSlots(), c.slots);
        EXPECT_EQ(player.GetSound(c.sounds), nullptr);
        if (c.sounds > 0) {
            EXPECT_EQ(player.GetSound(c.sounds - 1), &list.entries[c.sounds - 1]);
        }
        for (int i = 0; i < 200; ++i) player.Update(1.0f);  // never reaches past its slots
        player.Stop();
        EXPECT_EQ(player.GetUsedSlots(), 0);
    }
    player.SetSoundList(nullptr, nullptr);
    EXPECT_EQ(player.GetSoundCount(), 0);
    EXPECT_EQ(player.Start(), 0);
}

TEST(VZ_CourseAmbiencePlayer, PausesRunOutAtRandomAndAChoiceWithoutASoundIsSpent)
{
    SeedRandom(2010u);
    List list;  // the default birds, 30 to 120 seconds apart; no sound manager: nothing loads
    VZ_CourseAmbiencePlayer player;
    player.SetSoundList(&list.count, list.entries);
    ASSERT_EQ(player.Start(), 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_GE(player.GetSlot(i).fDelay, 30.0f);
        EXPECT_LE(player.GetSlot(i).fDelay, 120.0f);
        EXPECT_EQ(player.GetSlot(i).pxSound, nullptr);
    }
    for (int second = 0; second < 29; ++second) player.Update(1.0f);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(player.GetSlot(i).fWaited, 29.0f);  // nothing chosen yet
    // Run until some slot's pause ends: it starts waiting again with a fresh pause.
    int spent = -1;
    for (int second = 29; second < 121 && spent < 0; ++second) {
        player.Update(1.0f);
        for (int i = 0; i < 3; ++i)
            if (player.GetSlot(i).fWaited == 0.0f) spent = i;
    }
    ASSERT_GE(spent, 0);
    EXPECT_EQ(player.GetPlaying(), nullptr);
    EXPECT_GE(player.GetSlot(spent).fDelay, 30.0f);
    player.Stop();
}

TEST(VZ_CourseAmbiencePlayer, NoPauseRunsWhileASoundPlays)
{
    SeedRandom(7u);
    List list;
    VZ_CourseAmbiencePlayer player;
    player.SetSoundList(&list.count, list.entries);
    player.Start();
    player.Update(20.0f);
    FakeBuffer bird;
    // Refreshing with nothing playing does nothing.
    player.RefreshVolume();
    EXPECT_EQ(player.GetRefreshTime(), 0.0f);

    player.AdoptPlaying(&bird);
    player.RefreshVolume();
    EXPECT_EQ(bird.volume, VZ_CourseAmbiencePlayer::kVolume);
    EXPECT_EQ(player.GetRefreshTime(), 5.0f);
    bird.volume = 0;
    player.Update(3.0f);
    EXPECT_EQ(bird.volume, VZ_CourseAmbiencePlayer::kVolume);  // set again while the window is open
    EXPECT_EQ(player.GetRefreshTime(), 2.0f);
    player.Update(100.0f);
    EXPECT_EQ(player.GetRefreshTime(), 0.0f);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(player.GetSlot(i).fWaited, 20.0f);  // the waiting stood still
    // The sound ends: it is forgotten and that same frame counts on.
    bird.playing = false;
    player.Update(0.5f);
    EXPECT_EQ(player.GetPlaying(), nullptr);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(player.GetSlot(i).fWaited, 20.5f);
    player.Stop();
}

// With the sound manager: the sounds are shared sounds of the sound folder, one user each while
// started; a chosen sound plays once, quietly.
// In a run that must repeat, a sound lasts its length of game time whatever the output says:
// an output that finished early (frames made slowly) keeps the pauses still, one that lags
// (frames made fast) is stopped at the sound's end; either way the waiting counts on from the
// same frame.
TEST(VZ_CourseAmbiencePlayer, OnTheGameClockASoundEndsAfterItsLength)
{
    for (const bool outputEarly : {true, false}) {
        SCOPED_TRACE(outputEarly ? "the output ended early" : "the output lags");
        SeedRandom(7u);
        List list;
        VZ_CourseAmbiencePlayer player;
        player.SetSoundList(&list.count, list.entries);
        player.SetEndsOnGameClock(true);
        player.Start();
        player.Update(20.0f);
        FakeBuffer bird;
        player.AdoptPlaying(&bird, 2.0f);
        bird.playing = !outputEarly;
        for (int frame = 0; frame < 119; ++frame) player.Update(1.0f / 60.0f);
        EXPECT_EQ(player.GetPlaying(), &bird) << "the sound still lasts on the game clock";
        for (int i = 0; i < 3; ++i) EXPECT_EQ(player.GetSlot(i).fWaited, 20.0f);
        player.RefreshVolume();
        EXPECT_EQ(player.GetRefreshTime(), 5.0f) << "a sound still playing on the game clock is refreshed";
        player.Update(0.5f);
        EXPECT_EQ(player.GetPlaying(), nullptr);
        EXPECT_FALSE(bird.playing) << "stopped at its end";
        for (int i = 0; i < 3; ++i) EXPECT_NEAR(player.GetSlot(i).fWaited, 20.5f, 1e-4f);
        player.Stop();
    }
}

TEST(VZ_CourseAmbiencePlayer, PlaysTheCoursesSoundsFromTheSoundFolder)
{
    setenv("VZ_HEADLESS", "1", 0);
    TestSupport::ScopedTempFolder folder("vz-ambience");
    const std::filesystem::path sounds = std::filesystem::path(folder.Path()) / "Sounds";
    const std::vector<short> song = SoundTest::Square(22050, 0.3f, 3000.0f, 3000);
    ASSERT_TRUE(SoundTest::WriteBytes(sounds / "MISC" / "[VZR] BIRDLOOP1.WAV", SoundTest::MonoWave(song, 22050)));
    VZ_SoundManager manager;
    manager.Initialise(nullptr, SoundTest::Wide(sounds).c_str());
    ASSERT_TRUE(manager.IsReady());
    manager.SetMasterVolume(1.0f);

    List list;
    list.count = 2;  // the first bird is there; the second's file is missing
    list.entries[0].fMinDelay = list.entries[0].fMaxDelay = 2.0f;
    list.entries[1].fMinDelay = list.entries[1].fMaxDelay = 50.0f;
    VZ_CourseAmbiencePlayer player;
    player.SetSoundList(&list.count, list.entries);
    ASSERT_EQ(player.Start(), 2);
    ASSERT_NE(player.GetSlot(0).pxSound, nullptr);
    EXPECT_EQ(player.GetSlot(0).pxSound->GetReferenceCount(), 1);
    EXPECT_EQ(player.GetSlot(1).pxSound, nullptr);
    player.Update(1.0f);
    EXPECT_EQ(player.GetPlaying(), nullptr);
    player.Update(1.0f);
    ASSERT_NE(player.GetPlaying(), nullptr);
    LONG volume = 0;
    player.GetPlaying()->GetVolume(&volume);
    EXPECT_EQ(volume, VZ_CourseAmbiencePlayer::kVolume);
    VZ_SoundWrapper* loaded = player.GetSlot(0).pxSound;
    player.Stop();
    EXPECT_EQ(player.GetPlaying(), nullptr);
    EXPECT_EQ(loaded->GetReferenceCount(), 0);
    manager.Shutdown();
}

// A new course's birds are the game's own packed birdsong: the sound-effect table loads them
// from Snds.QXV and the player's look-up in the sound folder finds them there.
TEST(VZ_CourseAmbiencePlayer, TheDefaultBirdsComeFromTheGamesSoundArchive)
{
    setenv("VZ_HEADLESS", "1", 0);
    const std::string sky = VZ_SKY_ARCHIVE;
    const std::u16string dataRoot = Platform::ToUtf16(sky.substr(0, sky.size() - 8));
    TestSupport::ScopedTempFolder folder("vz-ambience");
    VZ_SoundManager manager;
    manager.Initialise(nullptr, Platform::ToUtf16(folder.Path()).c_str());
    ASSERT_TRUE(manager.IsReady());
    SetDataRootFolder(dataRoot.c_str());
    VZ_SoundEffectTable::LoadAll();

    SeedRandom(5u);
    List list;
    VZ_CourseAmbiencePlayer player;
    player.SetSoundList(&list.count, list.entries);
    ASSERT_EQ(player.Start(), 3);
    for (int i = 0; i < 3; ++i) {
        ASSERT_NE(player.GetSlot(i).pxSound, nullptr) << i;
        EXPECT_GT(player.GetSlot(i).pxSound->GetLength(), 5.0f);  // a whole song, not a blip
    }
    bool played = false;
    for (int second = 0; second < 121 && !played; ++second) {
        player.Update(1.0f);
        played = player.GetPlaying() != nullptr;
    }
    EXPECT_TRUE(played);
    player.Stop();
    VZ_SoundEffectTable::ReleaseAll();
    SetDataRootFolder(u"");
    manager.Shutdown();
}

}  // namespace
}  // namespace VZR
