// Movie recording and screenshots: the start of a recording for the replays and fly-bys, and
// the screenshot key.
#include <cmath>

#include "app/Zorvik2GameApplication.h"
#include "foundation/VZ_FileUtils.h"
#include "foundation/VZ_GameClock.h"
#include "foundation/VZ_GameOptions.h"
#include "foundation/VZ_KeyBindings.h"
#include "foundation/VZ_Log.h"
#include "foundation/VZ_PathUtils.h"
#include "golfphysics/VZ_PlayLayer.h"
#include "platform/VZPlatformText.h"
#include "render/VZ_MovieRecorder.h"
#include "render/VZ_Rendering.h"
#include "render/VZ_RenderingCapture.h"

namespace VZR {

namespace {

// Numbered names tried for a recording whose file exists; a folder this full is not searched on.
constexpr int kMaxMovieNumber = 1000;

// Rounded, then made even.
int EvenSide(float value)
{
    // Clearing the lowest bit takes an odd side down by one: a 1366 wide window at half size gives
    // 683, which becomes 682.
    return static_cast<int>(std::lround(value)) & ~1;
}

}  // namespace

// Size kinds 1 and 2 halve and quarter the window and other kinds keep it whole. The result is
// then shrunk, never enlarged, to fit 1920 by 1080 with its proportions kept. A 2560x1600 window
// at full size becomes 1920x1200 at the width limit, then 1728x1080 at the height limit.
void Zorvik2GameApplication::ComputeMovieSize(int windowWidth, int windowHeight, int sizeKind, int& width, int& height)
{
    float w = static_cast<float>(windowWidth), h = static_cast<float>(windowHeight);
    const float divisor = sizeKind == 1 ? 2.0f : (sizeKind == 2 ? 4.0f : 1.0f);
    w /= divisor;
    h /= divisor;
    if (w > 1920.0f) {
        // The height is scaled first because the factor needs the width from before it is capped.
        h *= 1920.0f / w;
        w = 1920.0f;
    }
    if (h > 1080.0f) {
        w *= 1080.0f / h;
        h = 1080.0f;
    }
    width = EvenSide(w);
    height = EvenSide(h);
}

// Kind 2 and unknown kinds fall to the default of 30, so the result is never zero and can be
// divided into 1 for the clock's step.
float Zorvik2GameApplication::MovieFrameRate(int rateKind)
{
    switch (rateKind) {
    case 0:
        return 24.0f;
    case 1:
        return 25.0f;
    case 3:
        return 60.0f;
    default:
        return 30.0f;
    }
}

float Zorvik2GameApplication::MovieQuality(int qualityKind)
{
    return qualityKind == 0 ? 0.0f : (qualityKind == 1 ? 0.5f : 1.0f);
}

// The path is both input and result, so its buffer must hold MAX_PATH characters. It is rewritten
// only when a numbered name is free; on false it still holds the taken name.
bool Zorvik2GameApplication::FindFreeMoviePath(WCHAR* path)
{
    if (!FileExists(path)) return true;
    WCHAR folder[MAX_PATH], name[MAX_PATH];
    GetFolderOfPath(folder, path);
    GetFileNameFromPath(name, path);
    ChangeFileExtension(name, u"");
    for (int number = 2; number <= kMaxMovieNumber; ++number) {
        WCHAR candidate[MAX_PATH];
        // Numbers have at least two digits, so a taken "Clip.WMV" is followed by "Clip_02.WMV".
        // Whatever extension came in, the numbered name ends in .WMV.
        if (folder[0] != 0) Platform::FormatWideBuffer(candidate, MAX_PATH, u"%s\\%s_%02d.WMV", folder, name, number);
        else Platform::FormatWideBuffer(candidate, MAX_PATH, u"%s_%02d.WMV", name, number);
        if (!FileExists(candidate)) {
            Platform::FormatWideBuffer(path, MAX_PATH, u"%s", candidate);
            return true;
        }
    }
    return false;
}

void Zorvik2GameApplication::StartMovieRecording(int sizeKind, int rateKind, int qualityKind, const WCHAR* filePath)
{
    LogMessage(u"Starting Recording...\n");
    const D3DSURFACE_DESC& window = VZ_Rendering::GetBackBufferDesc();
    int width = 0, height = 0;
    ComputeMovieSize(static_cast<int>(window.Width), static_cast<int>(window.Height), sizeKind, width, height);
    const float framesPerSecond = MovieFrameRate(rateKind);
    g_xMovieRecorder.SetMovieSize(width, height);
    g_xMovieRecorder.SetFrameRate(framesPerSecond);
    g_xMovieRecorder.SetQuality(MovieQuality(qualityKind));
    // Every recorded frame advances the game by exactly one movie frame.
    VZ_GameClock::SetFixedStep(1.0f / framesPerSecond);

    WCHAR path[MAX_PATH];
    Platform::FormatWideBuffer(path, MAX_PATH, u"%s", filePath != nullptr ? filePath : u"");
    LogMessage(u"   Creating video: %s\n", path);
    if (FileExists(path)) {
        if (!FindFreeMoviePath(path)) {
            LogMessage(u"   No free file name beside %s\n", filePath);
            // The fixed step was set before the name search, so giving up must clear it or the
            // game would go on advancing by movie frames with no recording.
            VZ_GameClock::SetFixedStep(0.0f);
            return;
        }
        LogMessage(u"   File exists, using: %s\n", path);
    }
    LogMessage(u"   Opening output file\n");
    g_xMovieRecorder.Open(path);
    LogMessage(u"   Starting recording\n");
    g_xMovieRecorder.StartRecording();
    m_iRecordingStart = VZ_GameClock::GetCounter();
}

// Ends what StartMovieRecording began: recording stops before the file is closed, then the clock's
// fixed step is cleared.
void Zorvik2GameApplication::StopMovieRecording()
{
    g_xMovieRecorder.StopRecording();
    g_xMovieRecorder.Close();
    VZ_GameClock::SetFixedStep(0.0f);
    if (VZ_PlayLayer::IsActive()) VZ_PlayLayer::UpdateVegetationFocus();
}

void Zorvik2GameApplication::TakeScreenshotOnKey()
{
    const VZ_KeyBindings& keys = GetGameOptions().m_xKeyBindings;
    // Both keys act on release. If both come up in the same frame, only the plain screenshot is
    // taken.
    if (keys.IsActionReleased(kActionTakeScreenshot)) VZ_Rendering::SaveScreenshot();
    else if (keys.IsActionReleased(kActionTakeHighResScreenshot)) RenderCleanScreenshot();
}

}  // namespace VZR
