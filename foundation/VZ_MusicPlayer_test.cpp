/*
 * Checks the player's fades, replacement, volume and position, and then looping on bare tracks.
 * The player tests never start the control thread; they call ControlStepAt with times computed
 * from a track's own fade start, so fade levels do not depend on how fast the machine runs. The
 * looping test plays in real time instead, as the end of a track comes from the graph's position.
 */
#include "foundation/VZ_MusicPlayer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <thread>

#include "foundation/VZ_GameClock.h"
#include "foundation/VZ_SoundTestSupport.h"
#include "platform/VZPlatformTime.h"

using namespace VZR;

namespace {

// The counter reading a number of seconds after a stamp.
INT64 After(INT64 stamp, double seconds)
{
    return stamp + static_cast<INT64>(seconds * static_cast<double>(Platform::QueryCounterFrequency()));
}

LONG LevelVolume(float level)
{
    const float quiet = 1.0f - level;
    return static_cast<LONG>(quiet * quiet * quiet * quiet * -10000.0f);
}

LONG GraphVolume(const VZ_MusicTrack* track)
{
    // Starts at 1, outside the range of -10000 to 0, so a failed read cannot pass for a real
    // volume.
    LONG volume = 1;
    EXPECT_TRUE(track->GetGraphVolume(&volume));
    return volume;
}

class MusicPlayerTest : public ::testing::Test {
protected:
    // The last argument 0 keeps a value already set in the environment.
    void SetUp() override { setenv("VZ_HEADLESS", "1", 0); }

    // The control thread is not started: the tests run its steps at chosen times.
    VZ_MusicPlayer m_xPlayer;
    const std::u16string m_sTone = SoundTest::Mp3Fixture("tone.mp3");
};

}  // namespace

TEST_F(MusicPlayerTest, FadeInRunsAcrossTheControlSteps)
{
    m_xPlayer.PlayTrack(m_sTone.c_str(), 1, 1.0f, 2.0f);
    const VZ_MusicTrack* track = m_xPlayer.GetCurrentTrack();
    ASSERT_NE(track, nullptr);
    EXPECT_EQ(track->GetState(), VZ_MusicTrack::kFadingIn);
    // Play silences the graph before running it, so nothing is heard until the first step.
    EXPECT_EQ(GraphVolume(track), -10000);
    EXPECT_NEAR(static_cast<double>(track->GetDuration()) * 1e-7, 2.0, 0.07);

    const INT64 start = track->GetFadeStart();
    for (int step = 1; step <= 10; ++step) {
        // Each time is counted from the fade start, not from the step before. Step 1 is level 0.1,
        // which gives about -6561.
        m_xPlayer.ControlStepAt(After(start, 0.1 * step));
        const float level = std::min(0.1f * step, 1.0f);
        EXPECT_NEAR(track->GetTrackVolume(), LevelVolume(level), 2) << step;
        // The music factor is still 1, so the graph gets the track volume unscaled.
        EXPECT_EQ(GraphVolume(track), track->GetTrackVolume()) << step;
        EXPECT_EQ(track->GetState(), step < 10 ? VZ_MusicTrack::kFadingIn : VZ_MusicTrack::kPlaying) << step;
    }
    EXPECT_EQ(track->GetTrackVolume(), 0);
}

TEST_F(MusicPlayerTest, ANewTrackFadesInWhileTheOldOneFadesOut)
{
    m_xPlayer.PlayTrack(m_sTone.c_str(), 1, 0.0f, 2.0f);
    const VZ_MusicTrack* first = m_xPlayer.GetCurrentTrack();
    // Play leaves even a track without fade-in in the fading state; one step is needed to reach
    // playing.
    m_xPlayer.ControlStepAt(After(first->GetFadeStart(), 0.1));
    // A fade-in of 0 is at full volume from the first step.
    EXPECT_EQ(first->GetState(), VZ_MusicTrack::kPlaying);
    EXPECT_EQ(GraphVolume(first), 0);

    m_xPlayer.PlayTrack(m_sTone.c_str(), 1, 1.0f, 5.0f);
    const VZ_MusicTrack* second = m_xPlayer.GetCurrentTrack();
    ASSERT_EQ(m_xPlayer.GetFadingTrackCount(), 1u);
    // The track object itself has not moved, only its ownership, so the earlier pointer still
    // holds.
    ASSERT_EQ(m_xPlayer.GetFadingTrack(0), first);
    EXPECT_EQ(first->GetState(), VZ_MusicTrack::kFadingOut);
    EXPECT_FLOAT_EQ(first->GetFadeOutTime(), 2.0f);

    const INT64 start = second->GetFadeStart();
    m_xPlayer.ControlStepAt(After(start, 0.5));
    // Both are heard during the overlap.
    EXPECT_GT(GraphVolume(first), -10000);
    EXPECT_GT(GraphVolume(second), -10000);
    // The first began fading when the second was asked for, a little before the second's own
    // start (longer on a slow machine).
    const double lead = double(start - first->GetFadeStart()) / double(Platform::QueryCounterFrequency());
    // Without the lead the first track is at level 1 - 0.5 / 2 = 0.75, about -39, while the second
    // is at 0.5, or -625.
    EXPECT_NEAR(first->GetTrackVolume(), LevelVolume(float(1.0 - (0.5 + lead) / 2.0)), 2);
    EXPECT_NEAR(second->GetTrackVolume(), LevelVolume(0.5f), 2);

    // The first track's fade ends exactly here and the step deletes it, so its pointer must not be
    // used afterwards.
    m_xPlayer.ControlStepAt(After(first->GetFadeStart(), 2.0));
    EXPECT_EQ(m_xPlayer.GetFadingTrackCount(), 0u);
    EXPECT_EQ(m_xPlayer.GetCurrentTrack(), second);
    EXPECT_EQ(second->GetState(), VZ_MusicTrack::kPlaying);

    // The 1 second given here replaces the 5 seconds set when the track was started.
    m_xPlayer.StopTrack(1.0f);
    EXPECT_FALSE(m_xPlayer.HasCurrentTrack());
    EXPECT_EQ(m_xPlayer.GetPosition(), -1.0f);
    ASSERT_EQ(m_xPlayer.GetFadingTrackCount(), 1u);
    // The fade start is read before the call, which then deletes the track.
    m_xPlayer.ControlStepAt(After(second->GetFadeStart(), 1.0));
    EXPECT_EQ(m_xPlayer.GetFadingTrackCount(), 0u);
}

TEST_F(MusicPlayerTest, MusicVolumeScalesEveryTrackAtOnce)
{
    m_xPlayer.PlayTrack(m_sTone.c_str(), 1, 0.0f, 2.0f);
    const VZ_MusicTrack* track = m_xPlayer.GetCurrentTrack();
    m_xPlayer.ControlStepAt(After(track->GetFadeStart(), 0.1));
    m_xPlayer.SetVolume(0.0f);
    // Factor 0 maps every track volume to -10000.
    EXPECT_EQ(GraphVolume(track), -10000);
    m_xPlayer.SetVolume(0.5f);
    EXPECT_NEAR(m_xPlayer.GetMusicFactor(), 0.917f, 0.0005f);
    // Full volume 0 is 10000 above silence; 10000 x 0.917 - 10000 is about -830. No control step
    // has run since SetVolume.
    EXPECT_NEAR(GraphVolume(track), -830, 1);
}

TEST_F(MusicPlayerTest, StoredVolumesOutsideTheRangeTakeTheNearestEnd)
{
    m_xPlayer.PlayTrack(m_sTone.c_str(), 1, 0.0f, 2.0f);
    const VZ_MusicTrack* track = m_xPlayer.GetCurrentTrack();
    m_xPlayer.ControlStepAt(After(track->GetFadeStart(), 0.1));
    m_xPlayer.SetVolume(std::nanf(""));
    EXPECT_EQ(m_xPlayer.GetMusicFactor(), 0.0f);
    EXPECT_EQ(GraphVolume(track), -10000);
    m_xPlayer.SetVolume(-1.0f);
    EXPECT_EQ(m_xPlayer.GetMusicFactor(), 0.0f);
    m_xPlayer.SetVolume(4.0f);
    EXPECT_EQ(m_xPlayer.GetMusicFactor(), 1.0f);
    EXPECT_EQ(GraphVolume(track), 0);
}

TEST_F(MusicPlayerTest, PositionAndUnloadableFiles)
{
    EXPECT_EQ(m_xPlayer.GetPosition(), -1.0f);
    m_xPlayer.PlayTrack(u"/nonexistent/MainMenu.mp3", 1, 0.0f, 2.0f);
    ASSERT_TRUE(m_xPlayer.HasCurrentTrack());
    EXPECT_EQ(m_xPlayer.GetCurrentTrack()->GetState(), VZ_MusicTrack::kNotLoaded);
    // There is a current track this time, but with no file loaded its position cannot be read.
    EXPECT_EQ(m_xPlayer.GetPosition(), -1.0f);

    // The silent track moves to the fading list and stays there.
    m_xPlayer.PlayTrack(m_sTone.c_str(), 1, 0.0f, 2.0f);
    ASSERT_EQ(m_xPlayer.GetFadingTrackCount(), 1u);
    m_xPlayer.ControlStepAt(After(m_xPlayer.GetCurrentTrack()->GetFadeStart(), 10.0));
    EXPECT_EQ(m_xPlayer.GetFadingTrackCount(), 1u);
    EXPECT_GE(m_xPlayer.GetPosition(), 0.0f);

    // A null path only fades out the current track and starts none.
    m_xPlayer.PlayTrack(nullptr, 1, 0.0f, 2.0f);
    EXPECT_FALSE(m_xPlayer.HasCurrentTrack());
    m_xPlayer.StopAll();
    m_xPlayer.Shutdown();
    EXPECT_EQ(m_xPlayer.GetFadingTrackCount(), 0u);
}

TEST(MusicTrack, LoopingTrackRestartsAndAnotherEnds)
{
    setenv("VZ_HEADLESS", "1", 0);
    const std::u16string path = SoundTest::Mp3Fixture("short.mp3");
    VZ_MusicTrack looping;
    VZ_MusicTrack once;
    for (VZ_MusicTrack* track : {&looping, &once}) {
        track->Create();
        ASSERT_TRUE(track->LoadFile(path.c_str()));
        track->SetFadeInTime(0.0f);
        track->Play(1.0f);
        track->Update(VZ_GameClock::GetCounter(), 1.0f);
        ASSERT_EQ(track->GetState(), VZ_MusicTrack::kPlaying);
    }
    // Only this track is told not to loop; the other keeps its initial setting, which the test
    // expects to loop.
    once.SetLoop(0);

    // Control steps every 20 ms until both have played through (0.3 s).
    LONGLONG position = 0;
    bool restarted = false;
    // Gives up after 100 steps, so a track that never ends fails the checks below instead of
    // hanging.
    for (int waited = 0; waited < 2000 && (!restarted || once.GetState() == VZ_MusicTrack::kPlaying); waited += 20) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        LONGLONG before = 0;
        looping.GetPosition(&before);
        looping.Update(VZ_GameClock::GetCounter(), 1.0f);
        once.Update(VZ_GameClock::GetCounter(), 1.0f);
        looping.GetPosition(&position);
        // A restart counts only if the position had reached the end before the update and was
        // lower after it.
        restarted = restarted || (before >= looping.GetDuration() && position < before);
    }
    EXPECT_TRUE(restarted);
    EXPECT_EQ(looping.GetState(), VZ_MusicTrack::kPlaying);
    EXPECT_EQ(once.GetState(), VZ_MusicTrack::kFinished);
}
