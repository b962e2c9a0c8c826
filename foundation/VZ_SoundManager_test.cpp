/*
 * Runs the sound manager against small WAV files written to a temporary folder, and checks the
 * results through reference counts, buffer volumes and the 3D values read back from the device.
 * The fixture writes the files, but each test starts the manager itself, because some need it
 * without a device or update thread. Volume tests compare what a buffer reports with the same
 * formula worked out in the test. Ring tests count messages and buffer references, and the thread
 * test polls until the posted positions arrive.
 */
#include "foundation/VZ_SoundManager.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "foundation/VZ_SoundTestSupport.h"

using namespace VZR;
namespace fs = std::filesystem;

namespace {

class SoundManagerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The last argument of 0 keeps a value already set in the environment.
        setenv("VZ_HEADLESS", "1", 0);
        m_xFolder = SoundTest::MakeTempFolder();
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs without
        // its files.
        ASSERT_FALSE(m_xFolder.empty());
        m_xSounds = m_xFolder / "Sounds";
        const std::vector<short> beep = SoundTest::Square(22050, 0.5f, 500.0f, 8000);
        ASSERT_TRUE(SoundTest::WriteBytes(m_xSounds / "GOLF" / "BEEP.WAV", SoundTest::MonoWave(beep, 22050)));
        // Half a second at 22050 Hz is 11025 samples of two bytes, or 22050 bytes, while this
        // header claims 50000.
        ASSERT_TRUE(SoundTest::WriteBytes(m_xSounds / "LIAR.WAV", SoundTest::MonoWave(beep, 22050, 50000)));
    }
    void TearDown() override
    {
        // The sounds are deleted before the files they were loaded from. The manager's destructor
        // calls Shutdown once more, which then finds no thread and no sounds.
        m_xManager.Shutdown();
        fs::remove_all(m_xFolder);
    }

    void Start(float masterVolume = 1.0f)
    {
        m_xManager.Initialise(nullptr, SoundTest::Wide(m_xSounds).c_str());
        // A failed assertion here leaves only this helper; the calling test carries on.
        ASSERT_TRUE(m_xManager.IsReady());
        // Needed even by tests that ignore volume, as the factor starts at 0 and would make every
        // scaled volume silent.
        m_xManager.SetMasterVolume(masterVolume);
    }

    std::u16string SoundPath(const char* relative) const { return SoundTest::Wide(m_xSounds / relative); }

    fs::path m_xFolder;
    fs::path m_xSounds;
    // GoogleTest builds a new fixture for each test, so sounds, folders and the master factor
    // never carry over.
    VZ_SoundManager m_xManager;
};

LONG VolumeOf(IDirectSoundBuffer8* buffer)
{
    // Starts above 0, the loudest volume DirectSound has, so a read that fails cannot pass for a
    // real volume.
    LONG volume = 1;
    EXPECT_EQ(buffer->GetVolume(&volume), DS_OK);
    return volume;
}

}  // namespace

TEST_F(SoundManagerTest, SamePathTwiceSharesOneSound)
{
    Start();
    const std::u16string path = SoundPath("GOLF/BEEP.WAV");
    VZ_SoundWrapper* first = m_xManager.Acquire(path.c_str(), 0, 2);
    ASSERT_NE(first, nullptr);
    VZ_SoundWrapper* second = m_xManager.Acquire(path.c_str(), 0, 2);
    EXPECT_EQ(first, second);
    // One reference for each Acquire, although the file was loaded once.
    EXPECT_EQ(first->GetReferenceCount(), 2);
    EXPECT_EQ(m_xManager.GetSoundCount(), 1u);
    EXPECT_NEAR(first->GetLength(), 0.5f, 0.001f);
    // Whole kilohertz: 22050 Hz is reported as 22.
    EXPECT_EQ(first->GetSampleRateKHz(), 22);
    EXPECT_EQ(first->GetSampleRate(), 22050u);
    EXPECT_EQ(first->GetBitsPerSample(), 16);
    EXPECT_EQ(first->GetChannels(), 1);
    // The caller passed no flags; CreateFromFile adds volume control by itself.
    EXPECT_EQ(first->GetFlags() & DSBCAPS_CTRLVOLUME, DWORD{DSBCAPS_CTRLVOLUME});
    EXPECT_EQ(first->GetSound()->GetBufferCount(), 2u);

    first->ReleaseReference();
    m_xManager.ReleaseUnused();
    // One of the two references is still held, so the sound must survive the first ReleaseUnused
    // and go with the second.
    EXPECT_EQ(m_xManager.GetSoundCount(), 1u);
    second->ReleaseReference();
    m_xManager.ReleaseUnused();
    EXPECT_EQ(m_xManager.GetSoundCount(), 0u);
}

TEST_F(SoundManagerTest, FindsFilesInTheSearchFoldersAndRefusesBadOnes)
{
    Start();
    // Not at the given path: found in the sounds folder's tree, and then shared.
    VZ_SoundWrapper* found = m_xManager.Acquire(u"ELSEWHERE\\BEEP.WAV", 0, 1);
    ASSERT_NE(found, nullptr);
    // The sound is stored under the path where the search found it, so asking for that full path
    // reaches the same wrapper without a second load.
    EXPECT_EQ(m_xManager.LoadFromFolder(u"GOLF\\BEEP.WAV", 0, nullptr, 1), found);
    EXPECT_EQ(found->GetReferenceCount(), 2);

    EXPECT_EQ(m_xManager.Acquire(u"NOWHERE\\MISSING.WAV", 0, 1), nullptr);
    // A data chunk that claims more bytes than the file holds.
    EXPECT_EQ(m_xManager.Acquire(SoundPath("LIAR.WAV").c_str(), 0, 1), nullptr);
    // The format reader must refuse the same file that the loader refused, and then accept the
    // good one.
    WAVEFORMATEX format{};
    EXPECT_FALSE(m_xManager.ReadWaveFormat(&format, SoundPath("LIAR.WAV").c_str()));
    ASSERT_TRUE(m_xManager.ReadWaveFormat(&format, SoundPath("GOLF/BEEP.WAV").c_str()));
    EXPECT_EQ(format.nSamplesPerSec, 22050u);

    std::vector<std::u16string> masks;
    m_xManager.AddWaveFileMask(masks);
    ASSERT_EQ(masks.size(), 1u);
    EXPECT_EQ(masks[0], u"*.WAV");
}

TEST_F(SoundManagerTest, WaveImagesInMemory)
{
    Start();
    const std::vector<short> samples = SoundTest::Square(11025, 0.2f, 300.0f, 5000);
    const std::vector<BYTE> image = SoundTest::MonoWave(samples, 11025);
    VZ_SoundWrapper* sound =
        m_xManager.CreateFromWaveMemory(u"Pack_Beep.wav", image.data(), static_cast<DWORD>(image.size()), 0x8);
    ASSERT_NE(sound, nullptr);
    // Lookups use an upper-cased key, so the stored name has to match in capitals even though it
    // was given in mixed case.
    EXPECT_EQ(Platform::WideCompare(sound->GetName(), u"PACK_BEEP.WAV"), 0);
    // The CreateFrom methods leave counting to the caller; a ReleaseUnused at this point would
    // delete the sound.
    EXPECT_EQ(sound->GetReferenceCount(), 0);
    EXPECT_EQ(sound->GetSound()->GetBufferCount(), 4u);
    EXPECT_NEAR(sound->GetLength(), 0.2f, 0.001f);

    // Claims just one 16-bit sample too many: 2205 samples take 4410 bytes and the header says
    // 4412.
    const std::vector<BYTE> lying = SoundTest::MonoWave(samples, 11025, static_cast<DWORD>(samples.size() * 2 + 2));
    EXPECT_EQ(m_xManager.CreateFromWaveMemory(u"Liar.wav", lying.data(), static_cast<DWORD>(lying.size()), 0x8),
              nullptr);

    // The fields must agree with each other: 11025 samples of 2 bytes make 22050 bytes a second.
    const WAVEFORMATEX format{WAVE_FORMAT_PCM, 1, 11025, 22050, 2, 16, 0};
    // Skips the usual 44-byte WAV header to reach bare samples; 400 bytes are 200 of them.
    VZ_SoundWrapper* raw = m_xManager.CreateFromMemory(u"Raw", image.data() + 44, 400, &format, 0);
    ASSERT_NE(raw, nullptr);
    EXPECT_EQ(raw->GetSound()->GetBufferCount(), 4u);
}

TEST_F(SoundManagerTest, NothingLoadsBeforeTheDeviceIsReady)
{
    EXPECT_FALSE(m_xManager.IsReady());
    // The file exists, so the null comes from the clear ready flag and not from a failed search.
    EXPECT_EQ(m_xManager.Acquire(SoundPath("GOLF/BEEP.WAV").c_str(), 0, 1), nullptr);
    const std::vector<BYTE> image = SoundTest::MonoWave(SoundTest::Square(11025, 0.1f, 300.0f, 5000), 11025);
    EXPECT_EQ(m_xManager.CreateFromWaveMemory(u"A.WAV", image.data(), static_cast<DWORD>(image.size()), 0), nullptr);
}

TEST_F(SoundManagerTest, MasterVolumeScalesBufferVolumes)
{
    Start(0.5f);
    EXPECT_NEAR(m_xManager.GetMasterFactor(), 0.917f, 0.0005f);
    VZ_SoundWrapper* sound = m_xManager.Acquire(SoundPath("GOLF/BEEP.WAV").c_str(), 0, 1);
    ASSERT_NE(sound, nullptr);
    IDirectSoundBuffer8* buffer = sound->GetSound()->GetBuffer(0);

    m_xManager.SetBufferVolume(buffer, 0, false);
    // Full volume gives 10000 x 0.917 - 10000, about -830. The margin of 1 allows for the cast,
    // which drops the fraction.
    EXPECT_NEAR(VolumeOf(buffer), -830, 1);
    m_xManager.SetBufferVolume(buffer, -5000, true);
    EXPECT_EQ(VolumeOf(buffer), static_cast<LONG>(5000.0f * m_xManager.GetMasterFactor() - 10000.0f));
    m_xManager.SetBufferLevel(buffer, 0.0f);
    // Level 0 lands on 0 before scaling, so it is silent whatever the factor.
    EXPECT_EQ(VolumeOf(buffer), -10000);
    m_xManager.SetBufferLevel(buffer, 1.0f);
    EXPECT_EQ(VolumeOf(buffer), static_cast<LONG>(10000.0f * m_xManager.GetMasterFactor() - 10000.0f));

    // A play applies the master factor to the volume it is given.
    IDirectSoundBuffer8* played = sound->Play(0, 0, 0, -1, 0);
    ASSERT_NE(played, nullptr);
    EXPECT_NEAR(VolumeOf(played), -830, 1);
    sound->Stop();
}

TEST_F(SoundManagerTest, StoredLevelsOutsideTheRangeTakeTheNearestEnd)
{
    Start();
    VZ_SoundWrapper* sound = m_xManager.Acquire(SoundPath("GOLF/BEEP.WAV").c_str(), 0, 1);
    ASSERT_NE(sound, nullptr);
    IDirectSoundBuffer8* buffer = sound->GetSound()->GetBuffer(0);
    const struct {
        float level;
        float factor;
        LONG volume;
    } cases[] = {{-0.5f, 0.0f, -10000}, {std::nanf(""), 0.0f, -10000}, {3.0f, 1.0f, -2000}};
    for (const auto& c : cases) {
        m_xManager.SetMasterVolume(c.level);
        // An exact comparison is fine here, since 0 and 1 are their own square roots.
        EXPECT_EQ(m_xManager.GetMasterFactor(), c.factor) << c.level;
        m_xManager.SetBufferVolume(buffer, -2000, true);
        EXPECT_EQ(VolumeOf(buffer), c.volume) << c.level;
    }
}

TEST_F(SoundManagerTest, DistanceVolumeWithThreeDSoundOff)
{
    Start(0.5f);
    // With 3D sound off, the volume is set directly on this thread, so it can be read back without
    // waiting.
    m_xManager.Set3DSound(0);
    VZ_SoundWrapper* sound = m_xManager.Acquire(SoundPath("GOLF/BEEP.WAV").c_str(), 0, 1);
    ASSERT_NE(sound, nullptr);
    IDirectSoundBuffer8* buffer = sound->GetSound()->GetBuffer(0);
    const float nearVolume = 10000.0f * m_xManager.GetMasterFactor() - 10000.0f;
    const VZ_Vector3 listener{0.0f, 0.0f, 0.0f};

    // The distance equals the minimum exactly, which still counts as near; the next call does the
    // same for the maximum, which already counts as silent.
    m_xManager.ApplyDistanceVolume(buffer, VZ_Vector3{2.0f, 0.0f, 0.0f}, listener, 2.0f, 10.0f);
    EXPECT_EQ(VolumeOf(buffer), static_cast<LONG>(nearVolume));
    m_xManager.ApplyDistanceVolume(buffer, VZ_Vector3{0.0f, 0.0f, 10.0f}, listener, 2.0f, 10.0f);
    EXPECT_EQ(VolumeOf(buffer), -10000);
    // Half way: t = 0.5, g = trunc(-10000 x 0.0625) = -625.
    m_xManager.ApplyDistanceVolume(buffer, VZ_Vector3{0.0f, 6.0f, 0.0f}, listener, 2.0f, 10.0f);
    // With a near volume of about -830, a sixteenth of the remaining 9170 is taken off, giving
    // about -1403.
    EXPECT_EQ(VolumeOf(buffer), static_cast<LONG>(nearVolume + 0.0625f * (-10000.0f - nearVolume)));
    EXPECT_EQ(m_xManager.GetUpdateRing().GetCount(), 0u);
}

TEST_F(SoundManagerTest, RingKeepsTheNewest32Messages)
{
    // Without the update thread nothing takes the messages.
    for (int i = 0; i < 33; ++i) {
        // The x position carries the number of the message, which shows later which ones were
        // kept.
        m_xManager.SetListener(VZ_Vector3{static_cast<float>(i), 0.0f, 0.0f}, VZ_Vector3{0.0f, 0.0f, 1.0f},
                               VZ_Vector3{0.0f, 1.0f, 0.0f});
    }
    VZ_SoundUpdateRing& ring = m_xManager.GetUpdateRing();
    EXPECT_EQ(ring.GetCount(), 32u);
    VZ_SoundUpdateMessage message;
    ASSERT_TRUE(ring.Take(&message));
    EXPECT_EQ(message.iType, VZ_SoundUpdateMessage::kListener);
    // Of the messages 0 to 32 the oldest was dropped, so the first one taken is number 1.
    EXPECT_FLOAT_EQ(message.xListener.vPosition.x, 1.0f);
    EXPECT_FLOAT_EQ(message.xListener.flDopplerFactor, 1.0f);
    VZ_SoundUpdateMessage last = message;
    while (ring.Take(&message)) last = message;
    EXPECT_FLOAT_EQ(last.xListener.vPosition.x, 32.0f);
}

TEST_F(SoundManagerTest, DroppedMessagesLetGoOfTheirBuffers)
{
    Start();
    VZ_SoundWrapper* sound = m_xManager.Acquire(SoundPath("GOLF/BEEP.WAV").c_str(), DSBCAPS_CTRL3D, 1);
    ASSERT_NE(sound, nullptr);
    IDirectSoundBuffer8* buffer = sound->GetSound()->GetBuffer(0);
    // A ring of its own, which the manager's running update thread never reads, so the counts
    // below stay exact.
    VZ_SoundUpdateRing ring;
    for (int i = 0; i < 33; ++i) {
        // Each message needs its own reference, because the ring releases one for every message it
        // drops.
        buffer->AddRef();
        VZ_SoundUpdateMessage message;
        message.iType = VZ_SoundUpdateMessage::kBufferPosition;
        message.pBuffer = buffer;
        ring.Post(message);
    }
    // The sound's own reference and the 32 messages'.
    EXPECT_EQ(buffer->AddRef(), 34u);
    buffer->Release();
    ring.ReleaseAll();
    // Only the sound's own reference and the probe's are left once the ring has let go of its 32.
    EXPECT_EQ(buffer->AddRef(), 2u);
    buffer->Release();
}

TEST_F(SoundManagerTest, UpdateThreadAppliesListenerAndPositions)
{
    Start();
    VZ_SoundWrapper* sound = m_xManager.Acquire(SoundPath("GOLF/BEEP.WAV").c_str(), DSBCAPS_CTRL3D, 1);
    ASSERT_NE(sound, nullptr);
    IDirectSoundBuffer8* buffer = sound->Play3D(VZ_Vector3{1.0f, 0.0f, 0.0f}, VZ_Vector3{}, 1.0f, 50.0f, 0, 0, 0);
    ASSERT_NE(buffer, nullptr);
    m_xManager.SetListener(VZ_Vector3{4.0f, 5.0f, 6.0f}, VZ_Vector3{1.0f, 0.0f, 0.0f}, VZ_Vector3{0.0f, 1.0f, 0.0f});
    // Posts a message because 3D sound is on by default; the listener position and distances
    // passed here play no part.
    m_xManager.ApplyDistanceVolume(buffer, VZ_Vector3{7.0f, 8.0f, 9.0f}, VZ_Vector3{}, 1.0f, 50.0f);

    Platform::ComRef<IDirectSound3DListener8> listener;
    ASSERT_EQ(m_xManager.Get3DListenerInterface(listener.Out()), DS_OK);
    Platform::ComRef<IDirectSound3DBuffer8> buffer3D(sound->GetSound()->Get3DBuffer(0));
    ASSERT_TRUE(buffer3D);
    DS3DLISTENER heard{};
    D3DVECTOR position{};
    // The thread applies messages at its own pace, so the test polls in 5 ms steps for up to about
    // a second. If the values never arrive, the loop just ends and the expectations below fail.
    for (int waited = 0; waited < 1000; waited += 5) {
        listener->GetAllParameters(&heard);
        buffer3D->GetPosition(&position);
        // Waits for both messages, as the listener may be updated before the buffer.
        if (heard.vPosition.z == 6.0f && position.z == 9.0f) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_FLOAT_EQ(heard.vPosition.z, 6.0f);
    EXPECT_FLOAT_EQ(heard.vOrientFront.x, 1.0f);
    EXPECT_FLOAT_EQ(position.x, 7.0f);
    EXPECT_FLOAT_EQ(position.z, 9.0f);
}

TEST_F(SoundManagerTest, AllBuffersPlayingRestartsOneOfThem)
{
    Start();
    VZ_SoundWrapper* sound = m_xManager.Acquire(SoundPath("GOLF/BEEP.WAV").c_str(), 0, 4);
    ASSERT_NE(sound, nullptr);
    CSound* inner = sound->GetSound();
    // Looping keeps each buffer busy, so every play has to move on to the next free one.
    for (DWORD i = 0; i < 4; ++i) EXPECT_EQ(sound->Play(0, DSBPLAY_LOOPING, 0, -1, 0), inner->GetBuffer(i));
    IDirectSoundBuffer8* fifth = sound->Play(0, DSBPLAY_LOOPING, 0, -1, 0);
    ASSERT_NE(fifth, nullptr);
    bool known = false;
    // Any of the four may be the one restarted; the test does not depend on which.
    for (DWORD i = 0; i < 4; ++i) known = known || fifth == inner->GetBuffer(i);
    EXPECT_TRUE(known);
    EXPECT_TRUE(inner->IsSoundPlaying());
    sound->Stop();
    EXPECT_FALSE(inner->IsSoundPlaying());
}
