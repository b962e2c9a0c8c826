#include "platform/sound/IDirectSound3DBuffer8.h"
#include "platform/sound/IDirectSound3DListener8.h"
#include "platform/sound/IDirectSound8.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <vector>

namespace {

WAVEFORMATEX Pcm(WORD channels, DWORD rate, WORD bits)
{
    const WORD align = static_cast<WORD>(channels * bits / 8);
    return WAVEFORMATEX{WAVE_FORMAT_PCM, channels, rate, rate * align, align, bits, 0};
}

DSBUFFERDESC Desc(DWORD flags, DWORD bytes, WAVEFORMATEX* format)
{
    DSBUFFERDESC desc{};
    desc.dwSize = sizeof(DSBUFFERDESC);
    desc.dwFlags = flags;
    desc.dwBufferBytes = bytes;
    desc.lpwfxFormat = format;
    return desc;
}

bool WaitUntilStopped(IDirectSoundBuffer8* buffer, int milliseconds)
{
    for (int waited = 0; waited < milliseconds; waited += 10) {
        DWORD status = 0;
        buffer->GetStatus(&status);
        if (!(status & DSBSTATUS_PLAYING)) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

class DirectSoundTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // No sound card is needed: headless runs mix to the null output.
        setenv("VZ_HEADLESS", "1", 0);
        ASSERT_EQ(DirectSoundCreate8(nullptr, &m_pDevice, nullptr), DS_OK);
        ASSERT_EQ(m_pDevice->SetCooperativeLevel(nullptr, DSSCL_EXCLUSIVE), DS_OK);
    }
    void TearDown() override
    {
        if (m_pDevice) m_pDevice->Release();
    }

    IDirectSoundBuffer8* MakeBuffer(DWORD flags, WAVEFORMATEX format, DWORD bytes)
    {
        DSBUFFERDESC desc = Desc(flags, bytes, &format);
        IDirectSoundBuffer8* buffer = nullptr;
        EXPECT_EQ(m_pDevice->CreateSoundBuffer(&desc, &buffer, nullptr), DS_OK);
        return buffer;
    }

    IDirectSound8* m_pDevice = nullptr;
};

}  // namespace

TEST_F(DirectSoundTest, RefusesBadDescriptions)
{
    WAVEFORMATEX mono16 = Pcm(1, 22050, 16);
    WAVEFORMATEX stereo16 = Pcm(2, 22050, 16);
    WAVEFORMATEX float32 = Pcm(1, 22050, 32);
    float32.wFormatTag = 3;
    WAVEFORMATEX badAlign = mono16;
    badAlign.nBlockAlign = 4;
    const struct {
        const char* what;
        DSBUFFERDESC desc;
        HRESULT expected;
    } cases[] = {
        {"no format", Desc(DSBCAPS_CTRLVOLUME, 1000, nullptr), DSERR_INVALIDPARAM},
        {"too small", Desc(DSBCAPS_CTRLVOLUME, 2, &mono16), DSERR_INVALIDPARAM},
        {"float", Desc(DSBCAPS_CTRLVOLUME, 1000, &float32), DSERR_BADFORMAT},
        {"block size", Desc(DSBCAPS_CTRLVOLUME, 1000, &badAlign), DSERR_BADFORMAT},
        {"stereo 3D", Desc(DSBCAPS_CTRL3D, 1000, &stereo16), DSERR_INVALIDPARAM},
        {"primary with data", Desc(DSBCAPS_PRIMARYBUFFER, 1000, nullptr), DSERR_INVALIDPARAM},
    };
    for (const auto& c : cases) {
        IDirectSoundBuffer8* buffer = reinterpret_cast<IDirectSoundBuffer8*>(1);
        EXPECT_EQ(m_pDevice->CreateSoundBuffer(&c.desc, &buffer, nullptr), c.expected) << c.what;
        EXPECT_EQ(buffer, nullptr) << c.what;
    }
}

TEST_F(DirectSoundTest, BufferPlaysToItsEndAndStops)
{
    // 50 ms of a square wave.
    const WAVEFORMATEX format = Pcm(1, 22050, 16);
    const DWORD bytes = 22050 / 20 * 2;
    IDirectSoundBuffer8* buffer = MakeBuffer(DSBCAPS_CTRLVOLUME | DSBCAPS_CTRLFREQUENCY, format, bytes);
    ASSERT_NE(buffer, nullptr);

    void* region = nullptr;
    DWORD regionBytes = 0;
    ASSERT_EQ(buffer->Lock(0, 0, &region, &regionBytes, nullptr, nullptr, DSBLOCK_ENTIREBUFFER), DS_OK);
    ASSERT_EQ(regionBytes, bytes);
    auto* samples = static_cast<short*>(region);
    for (DWORD i = 0; i < bytes / 2; ++i) samples[i] = (i / 25) % 2 ? 8000 : -8000;
    ASSERT_EQ(buffer->Unlock(region, regionBytes, nullptr, 0), DS_OK);

    EXPECT_EQ(buffer->SetVolume(-1), DS_OK);
    LONG volume = 0;
    buffer->GetVolume(&volume);
    EXPECT_EQ(volume, -1);
    EXPECT_EQ(buffer->SetVolume(1), DSERR_INVALIDPARAM);
    EXPECT_EQ(buffer->SetPan(100), DSERR_CONTROLUNAVAIL);
    DWORD frequency = 0;
    EXPECT_EQ(buffer->SetFrequency(DSBFREQUENCY_ORIGINAL), DS_OK);
    buffer->GetFrequency(&frequency);
    EXPECT_EQ(frequency, 22050u);

    ASSERT_EQ(buffer->SetCurrentPosition(0), DS_OK);
    ASSERT_EQ(buffer->Play(0, 0, 0), DS_OK);
    DWORD status = 0;
    buffer->GetStatus(&status);
    EXPECT_EQ(status & DSBSTATUS_PLAYING, DWORD{DSBSTATUS_PLAYING});
    EXPECT_EQ(status & DSBSTATUS_LOOPING, 0u);
    EXPECT_TRUE(WaitUntilStopped(buffer, 2000));
    buffer->Release();
}

TEST_F(DirectSoundTest, StopHoldsThePositionAndDuplicatesShareData)
{
    const WAVEFORMATEX format = Pcm(1, 22050, 8);
    IDirectSoundBuffer8* buffer = MakeBuffer(DSBCAPS_CTRLVOLUME, format, 22050);
    ASSERT_NE(buffer, nullptr);
    ASSERT_EQ(buffer->Play(0, 0, DSBPLAY_LOOPING), DS_OK);
    DWORD status = 0;
    buffer->GetStatus(&status);
    EXPECT_EQ(status, DWORD{DSBSTATUS_PLAYING | DSBSTATUS_LOOPING});
    std::this_thread::sleep_for(std::chrono::milliseconds(60));
    ASSERT_EQ(buffer->Stop(), DS_OK);
    DWORD first = 0;
    DWORD later = 0;
    buffer->GetCurrentPosition(&first, nullptr);
    std::this_thread::sleep_for(std::chrono::milliseconds(40));
    buffer->GetCurrentPosition(&later, nullptr);
    EXPECT_EQ(first, later);
    buffer->GetStatus(&status);
    EXPECT_EQ(status, 0u);

    IDirectSoundBuffer8* duplicate = nullptr;
    ASSERT_EQ(m_pDevice->DuplicateSoundBuffer(buffer, &duplicate), DS_OK);
    buffer->Release();  // the duplicate keeps the data
    ASSERT_EQ(duplicate->Play(0, 0, 0), DS_OK);
    duplicate->GetStatus(&status);
    EXPECT_EQ(status, DWORD{DSBSTATUS_PLAYING});
    duplicate->Stop();
    duplicate->Release();
}

TEST_F(DirectSoundTest, HoldsMoreBuffersThanOpenALsDefaultSources)
{
    // The effect table alone keeps 75 sounds of 4 buffers.
    std::vector<IDirectSoundBuffer8*> buffers;
    for (int i = 0; i < 320; ++i) {
        IDirectSoundBuffer8* buffer = MakeBuffer(DSBCAPS_CTRLVOLUME, Pcm(1, 22050, 16), 64);
        if (!buffer) break;
        buffers.push_back(buffer);
    }
    EXPECT_EQ(buffers.size(), 320u);
    for (IDirectSoundBuffer8* buffer : buffers) buffer->Release();
}

TEST_F(DirectSoundTest, ThreeDBufferAndListenerKeepTheirParameters)
{
    DSBUFFERDESC primaryDesc = Desc(DSBCAPS_PRIMARYBUFFER | DSBCAPS_CTRL3D, 0, nullptr);
    IDirectSoundBuffer8* primary = nullptr;
    ASSERT_EQ(m_pDevice->CreateSoundBuffer(&primaryDesc, &primary, nullptr), DS_OK);
    IDirectSound3DListener8* listener = nullptr;
    ASSERT_EQ(primary->QueryInterface(IID_IDirectSound3DListener8, reinterpret_cast<void**>(&listener)), DS_OK);
    primary->Release();

    DS3DLISTENER parameters{};
    ASSERT_EQ(listener->GetAllParameters(&parameters), DS_OK);
    EXPECT_EQ(parameters.dwSize, sizeof(DS3DLISTENER));
    EXPECT_FLOAT_EQ(parameters.vOrientFront.z, 1.0f);
    parameters.vPosition = D3DVECTOR{1.0f, 2.0f, 3.0f};
    parameters.flDopplerFactor = 1.0f;
    ASSERT_EQ(listener->SetAllParameters(&parameters, DS3D_IMMEDIATE), DS_OK);
    parameters.flDistanceFactor = 0.0f;
    EXPECT_EQ(listener->SetAllParameters(&parameters, DS3D_IMMEDIATE), DSERR_INVALIDPARAM);
    DS3DLISTENER back{};
    listener->GetAllParameters(&back);
    EXPECT_FLOAT_EQ(back.vPosition.z, 3.0f);
    listener->Release();

    IDirectSoundBuffer8* buffer =
        MakeBuffer(DSBCAPS_CTRL3D | DSBCAPS_CTRLVOLUME | DSBCAPS_MUTE3DATMAXDISTANCE, Pcm(1, 22050, 16), 4410);
    ASSERT_NE(buffer, nullptr);
    IDirectSound3DBuffer8* buffer3D = nullptr;
    ASSERT_EQ(buffer->QueryInterface(IID_IDirectSound3DBuffer8, reinterpret_cast<void**>(&buffer3D)), DS_OK);
    DS3DBUFFER values{};
    ASSERT_EQ(buffer3D->GetAllParameters(&values), DS_OK);
    EXPECT_FLOAT_EQ(values.flMinDistance, DS3D_DEFAULTMINDISTANCE);
    values.vPosition = D3DVECTOR{5.0f, 0.0f, 0.0f};
    values.flMinDistance = 2.0f;
    values.flMaxDistance = 20.0f;
    ASSERT_EQ(buffer3D->SetAllParameters(&values, DS3D_IMMEDIATE), DS_OK);
    EXPECT_EQ(buffer3D->SetMaxDistance(1.0f, DS3D_IMMEDIATE), DSERR_INVALIDPARAM);
    D3DVECTOR position{};
    buffer3D->GetPosition(&position);
    EXPECT_FLOAT_EQ(position.x, 5.0f);
    buffer3D->Release();
    buffer->Release();

    IDirectSoundBuffer8* flat = MakeBuffer(DSBCAPS_CTRLVOLUME, Pcm(2, 22050, 16), 4410);
    void* none = reinterpret_cast<void*>(1);
    EXPECT_EQ(flat->QueryInterface(IID_IDirectSound3DBuffer8, &none), DSERR_NOINTERFACE);
    EXPECT_EQ(none, nullptr);
    flat->Release();
}

TEST_F(DirectSoundTest, ANewBufferHoldsSilenceForItsSampleSize)
{
    struct Case {
        WORD bits;
        BYTE silence;
    };
    for (const Case c : {Case{8, 128}, Case{16, 0}}) {
        IDirectSoundBuffer8* buffer = MakeBuffer(0, Pcm(1, 22050, c.bits), 4096);
        ASSERT_NE(buffer, nullptr);
        void* region = nullptr;
        DWORD bytes = 0;
        ASSERT_EQ(buffer->Lock(0, 0, &region, &bytes, nullptr, nullptr, DSBLOCK_ENTIREBUFFER), DS_OK);
        const std::vector<BYTE> read(static_cast<BYTE*>(region), static_cast<BYTE*>(region) + bytes);
        buffer->Unlock(region, bytes, nullptr, 0);
        EXPECT_EQ(read, std::vector<BYTE>(4096, c.silence)) << c.bits << "-bit";
        buffer->Release();
    }
}
