// The screen fade's alpha, numbered screenshots that never replace a file, and the movie
// recorder capturing frames through the frame grab into a Windows Media file.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "foundation/VZ_GameClock.h"
#include "foundation/VZ_PathUtils.h"
#include "platform/VZPlatformFiles.h"
#include "render/VZ_MovieRecorder.h"
#include "render/VZ_Quad2D.h"
#include "render/VZ_RenderTestSupport.h"
#include "render/VZ_Rendering.h"
#include "render/VZ_RenderingCapture.h"
#include "render/VZ_ScreenFade.h"

namespace VZR {
namespace {

// Counts from the fade's own start, so a test can place an update at an exact moment without
// waiting.
INT64 CounterAfter(const VZ_ScreenFade& fade, float seconds)
{
    return fade.GetStart() + static_cast<INT64>(static_cast<double>(seconds) * VZ_GameClock::GetCounterFrequency());
}

TEST(ScreenFade, HalfWayOutIs127AndHalfWayInIs128)
{
    ASSERT_TRUE(VZ_GameClock::Initialise());
    VZ_ScreenFade fade;
    EXPECT_EQ(fade.GetState(), VZ_ScreenFade::kIdle);
    fade.Start(true, 1.0f);
    fade.UpdateAt(CounterAfter(fade, 0.5f));
    // Half of 255 is 127.5, cut to 127; fading in takes 255 - 127 = 128.
    EXPECT_EQ(fade.GetAlpha(), 127u);
    fade.Start(false, 1.0f);
    fade.UpdateAt(CounterAfter(fade, 0.5f));
    EXPECT_EQ(fade.GetAlpha(), 128u);
    // Past the end: clamped, fully in; idle at the next update.
    fade.UpdateAt(CounterAfter(fade, 3.0f));
    // This update only clamps the time to the duration. The state changes at the following one, so
    // the final alpha can still be drawn once.
    EXPECT_FLOAT_EQ(fade.GetElapsed(), 1.0f);
    EXPECT_EQ(fade.GetAlpha(), 0u);
    EXPECT_EQ(fade.GetState(), VZ_ScreenFade::kFadingIn);
    fade.UpdateAt(CounterAfter(fade, 3.1f));
    EXPECT_EQ(fade.GetState(), VZ_ScreenFade::kIdle);
    EXPECT_EQ(fade.Render(), 0);
    // A fade of no duration is idle at its first update.
    fade.Start(true, 0.0f);
    // Elapsed and duration are both 0, so the fade already counts as finished.
    fade.Update();
    EXPECT_EQ(fade.GetState(), VZ_ScreenFade::kIdle);
}

class Capture : public RenderTest::RenderingFixture {
protected:
    void SetUp() override
    {
        SetUpModule(false, 96, 64);
        // Without a device the setup ends here; the tests and TearDown check real for the same
        // reason.
        if (real == nullptr) return;
        ASSERT_TRUE(VZ_GameClock::Initialise());
        folder = RenderTest::MakeTestFolder("capture");
        SetDataRootFolder(folder.c_str());
        // The program uses backslash paths, while std::filesystem and fopen need the host's form
        // of the same folder.
        native = Platform::ToNativePath(folder.c_str());
    }
    void TearDown() override
    {
        if (real != nullptr) {
            // The recorder shuts down before the folder that holds its movie is deleted, and
            // before the base fixture takes its own things down.
            g_xMovieRecorder.Shutdown();
            std::filesystem::remove_all(native);
        }
        RenderTest::RenderingFixture::TearDown();
    }

    // One presented frame of a colour, with a fade quad on top.
    void Frame(DWORD colour, VZ_ScreenFade* fade)
    {
        VZ_Rendering::SetClearColour(colour);
        VZ_Rendering::BeginFrame();
        if (fade != nullptr) fade->Render();
        // The grab comes before Present, after which the contents of the back buffer may no longer
        // be defined.
        VZ_Rendering::GrabMovieFrame();
        real->Present(nullptr, nullptr, nullptr, nullptr);
    }

    std::u16string folder;
    std::string native;
};

TEST_F(Capture, ScreenshotsTakeTheFirstFreeNumberAndReadBack)
{
    if (real == nullptr) return;
    namespace fs = std::filesystem;
    fs::create_directories(fs::path(native) / "SShots");
    // Takes numbers 000 and 001 with four-byte files; the size check further down would notice if
    // one were overwritten.
    for (const char* taken : {"SShot_000.bmp", "SShot_001.bmp"}) {
        std::FILE* file = std::fopen((fs::path(native) / "SShots" / taken).c_str(), "wb");
        ASSERT_NE(file, nullptr);
        std::fputs("kept", file);
        std::fclose(file);
    }
    VZ_ScreenFade fade;
    // No update runs, so elapsed stays 0 and the quad is drawn with alpha 0, leaving the clear
    // colour unchanged.
    fade.Start(true, 1000.0f);  // a fade just begun: the picture shows through
    Frame(0xFF3070C0u, &fade);
    VZ_Rendering::ResetScreenshotCounter();
    ASSERT_EQ(VZ_Rendering::SaveScreenshot(), D3D_OK);
    EXPECT_TRUE(std::u16string(VZ_Rendering::GetLastScreenshotPath()).ends_with(u"SShots\\SShot_002.bmp"));
    // Number 002 now exists as well, so the next one is 003.
    ASSERT_EQ(VZ_Rendering::SaveScreenshot(), D3D_OK);
    EXPECT_TRUE(std::u16string(VZ_Rendering::GetLastScreenshotPath()).ends_with(u"SShots\\SShot_003.bmp"));
    // The files that were there are untouched.
    EXPECT_EQ(fs::file_size(fs::path(native) / "SShots" / "SShot_000.bmp"), 4u);

    // Read back: a 32-bit bitmap of the window's size showing the frame's colour.
    IDirect3DTexture9* texture = nullptr;
    const std::u16string shot = folder + u"\\SShots\\SShot_002.bmp";
    D3DXIMAGE_INFO info{};
    ASSERT_EQ(D3DXGetImageInfoFromFileW(shot.c_str(), &info), D3D_OK);
    EXPECT_EQ(info.ImageFileFormat, D3DXIFF_BMP);
    EXPECT_EQ(info.Width, 96u);
    EXPECT_EQ(info.Height, 64u);
    ASSERT_EQ(D3DXCreateTextureFromFileExW(real, shot.c_str(), 0, 0, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED,
                                           D3DX_FILTER_NONE, D3DX_FILTER_NONE, 0, nullptr, nullptr, &texture),
              D3D_OK);
    D3DLOCKED_RECT locked{};
    ASSERT_EQ(texture->LockRect(0, &locked, nullptr, D3DLOCK_READONLY), D3D_OK);
    // The pixel at row 32, column 48, the middle of 96 by 64. Pitch is in bytes and may exceed the
    // picture's width, so it is divided by 4 to step in DWORDs: a pitch of 512 gives 32 * 128 + 48
    // = 4144.
    const DWORD centre = static_cast<const DWORD*>(locked.pBits)[32 * locked.Pitch / 4 + 48];
    // The mask leaves out alpha and compares only red, green and blue.
    EXPECT_EQ(centre & 0xFFFFFF, 0x3070C0u);
    texture->UnlockRect(0);
    texture->Release();
}

TEST_F(Capture, TheRecorderWritesEveryGrabbedFrameIntoAWindowsMediaFile)
{
    if (real == nullptr) return;
    ASSERT_TRUE(g_xMovieRecorder.Initialise());
    g_xMovieRecorder.SetMovieSize(48, 32);
    g_xMovieRecorder.SetFrameRate(25.0f);
    g_xMovieRecorder.SetQuality(0.0f);
    const std::u16string path = folder + u"\\take.wmv";
    g_xMovieRecorder.Open(path.c_str());
    ASSERT_TRUE(g_xMovieRecorder.HasCaptureSurface());
    EXPECT_EQ(VZ_MovieEncoderWMV::BitRate(0.0f), 1310720);
    EXPECT_EQ(VZ_MovieEncoderWMV::BitRate(1.0f), 32768000);
    // Durations are in units of 100 nanoseconds: 10000000 / 25 = 400000.
    EXPECT_EQ(VZ_MovieEncoderWMV::FrameDuration(25.0f), 400000);
    // The clock steps by exactly one movie frame, matching the rate set above.
    VZ_GameClock::SetFixedStep(1.0f / 25.0f);
    g_xMovieRecorder.StartRecording();
    VZ_ScreenFade fade;
    fade.Start(true, 0.0f);
    // Only red changes, from 0 to 5 * 40 = 200, so the last frame can be told from those before
    // it.
    for (int i = 0; i < 6; ++i) Frame(0xFF000000u | static_cast<DWORD>(i * 40) << 16 | 0x8040u, nullptr);
    // The frame buffer is the picture bottom-up, scaled to the movie.
    const std::vector<BYTE>& frame = g_xMovieRecorder.GetFrameBuffer();
    // 48 by 32 pixels of four bytes each: the movie's size, not the window's.
    ASSERT_EQ(frame.size(), 48u * 32u * 4u);
    EXPECT_NEAR(frame[2], 200, 2);  // red of the last frame, B G R X
    // A device reset keeps the file open and makes the surfaces again.
    g_xMovieRecorder.InvalidateDeviceObjects();
    EXPECT_FALSE(g_xMovieRecorder.HasCaptureSurface());
    g_xMovieRecorder.RestoreDeviceObjects();
    EXPECT_TRUE(g_xMovieRecorder.HasCaptureSurface());
    // A seventh frame after the surfaces are remade; the count and time below show that the
    // encoder carried on instead of starting again.
    Frame(0xFF102030u, nullptr);
    const VZ_MovieEncoderWMV& wmv = g_xMovieRecorder.GetWMVEncoder();
    EXPECT_EQ(wmv.GetFrameCount(), 7);
    EXPECT_EQ(wmv.GetNextTime(), 7 * 400000);
    g_xMovieRecorder.StopRecording();
    // Closed before the size is checked, so that the file has been finished.
    g_xMovieRecorder.Close();
    // Fixed stepping is global to the clock, so it is switched off again for the tests that
    // follow.
    VZ_GameClock::SetFixedStep(0.0f);
    EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::path(native) / "take.wmv"));
    EXPECT_GT(std::filesystem::file_size(std::filesystem::path(native) / "take.wmv"), 1000u);
}

TEST_F(Capture, OutsideFixedStepsRecordingPacesTheLoopTo30FramesASecond)
{
    if (real == nullptr) return;
    g_xMovieRecorder.Initialise();
    VZ_GameClock::SetFixedStep(0.0f);
    g_xMovieRecorder.StartRecording();
    const INT64 start = VZ_GameClock::GetCounter();
    g_xMovieRecorder.WaitForNextFrame();
    g_xMovieRecorder.WaitForNextFrame();
    // Two waits at 30 frames a second take 2 / 30, about 0.067 seconds; asking for 1.9 / 30 leaves
    // a little room for timing.
    EXPECT_GE(VZ_GameClock::SecondsSince(start), 1.9f / 30.0f);
    g_xMovieRecorder.StopRecording();
    const INT64 idle = VZ_GameClock::GetCounter();
    g_xMovieRecorder.WaitForNextFrame();
    // When not recording, the wait must return at once, well within one frame of 0.033 seconds.
    EXPECT_LT(VZ_GameClock::SecondsSince(idle), 0.02f);
}

}  // namespace
}  // namespace VZR
