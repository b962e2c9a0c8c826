#include "platform/sound/VZMusicGraph.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "platform/VZPlatformText.h"

using namespace VZR::Platform;

namespace {

// The fixture: 2 s of a 440 Hz tone, mono, 22050 Hz.
std::u16string TonePath()
{
    const std::filesystem::path path =
        std::filesystem::path(VZ_SOURCE_ROOT) / "platform" / "sound" / "testdata" / "tone.mp3";
    return ToUtf16(path.string());
}

constexpr LONGLONG kSecond = 10000000;

class MusicGraphTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        setenv("VZ_HEADLESS", "1", 0);
        m_pGraph = MusicGraph::Create();
        ASSERT_NE(m_pGraph, nullptr);
    }

    LONGLONG Position()
    {
        LONGLONG position = -1;
        EXPECT_EQ(m_pGraph->GetCurrentPosition(&position), S_OK);
        return position;
    }

    std::unique_ptr<MusicGraph> m_pGraph;
};

}  // namespace

TEST_F(MusicGraphTest, RendersOnlyMpegAudio)
{
    LONGLONG duration = 0;
    EXPECT_EQ(m_pGraph->GetDuration(&duration), E_FAIL);
    EXPECT_EQ(m_pGraph->Run(), E_FAIL);
    EXPECT_EQ(m_pGraph->RenderFile(u"/nonexistent/Music.mp3"), E_FAIL);
    // A file that is not MPEG audio: this source file.
    EXPECT_EQ(
        m_pGraph->RenderFile(ToUtf16(std::string(VZ_SOURCE_ROOT) + "/platform/sound/VZMusicGraph_test.cpp").c_str()),
        E_FAIL);

    std::unique_ptr<MusicGraph> graph = MusicGraph::Create();
    ASSERT_EQ(graph->RenderFile(TonePath().c_str()), S_OK);
    EXPECT_EQ(graph->RenderFile(TonePath().c_str()), E_FAIL);
    ASSERT_EQ(graph->GetDuration(&duration), S_OK);
    // The encoder rounds up to whole MPEG frames (576 samples).
    EXPECT_NEAR(static_cast<double>(duration) / kSecond, 2.0, 0.07);
}

TEST_F(MusicGraphTest, PlaysStopsSeeksAndEnds)
{
    ASSERT_EQ(m_pGraph->RenderFile(TonePath().c_str()), S_OK);
    EXPECT_EQ(Position(), 0);
    ASSERT_EQ(m_pGraph->Run(), S_OK);
    EXPECT_TRUE(m_pGraph->IsRunning());
    // The player's thread moves the position as it plays: on a busy machine it may not have run
    // for a while, so the test waits for the first move (the bound only guards against a hang).
    LONGLONG played = 0;
    for (const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
         played == 0 && std::chrono::steady_clock::now() < until;) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        played = Position();
    }
    EXPECT_GT(played, 0);

    ASSERT_EQ(m_pGraph->Stop(), S_OK);
    const LONGLONG held = Position();
    std::this_thread::sleep_for(std::chrono::milliseconds(60));
    EXPECT_EQ(Position(), held);

    ASSERT_EQ(m_pGraph->SetCurrentPosition(kSecond * 3 / 2), S_OK);
    EXPECT_NEAR(static_cast<double>(Position()) / kSecond, 1.5, 0.01);

    // The last 0.1 s plays out and the position stays at the end.
    LONGLONG duration = 0;
    m_pGraph->GetDuration(&duration);
    ASSERT_EQ(m_pGraph->SetCurrentPosition(duration - kSecond / 10), S_OK);
    ASSERT_EQ(m_pGraph->Run(), S_OK);
    LONGLONG position = 0;
    for (const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
         position < duration && std::chrono::steady_clock::now() < until;) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        position = Position();
    }
    EXPECT_EQ(position, duration);
    ASSERT_EQ(m_pGraph->SetCurrentPosition(duration * 2), S_OK);
    EXPECT_EQ(Position(), duration);
}

TEST_F(MusicGraphTest, VolumeIsInHundredthsOfADecibel)
{
    LONG volume = 1;
    EXPECT_EQ(m_pGraph->GetVolume(&volume), S_OK);
    EXPECT_EQ(volume, 0);
    EXPECT_EQ(m_pGraph->SetVolume(-2500), S_OK);
    m_pGraph->GetVolume(&volume);
    EXPECT_EQ(volume, -2500);
    EXPECT_EQ(m_pGraph->SetVolume(-10001), E_INVALIDARG);
    EXPECT_EQ(m_pGraph->SetVolume(1), E_INVALIDARG);
}
