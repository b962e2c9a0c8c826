/*
 * Writes the recorder's frames to a Windows Media file and keeps count of frames and presentation
 * time. Initialise must come before Open, which refuses to start otherwise, and Shutdown takes
 * that permission back. Open turns frame rate and quality into the file's settings; WriteFrame
 * then advances the count and the time together.
 */
#include "foundation/VZ_MovieEncoderWMV.h"

#include <cmath>
#include <string>

#include "foundation/VZ_Log.h"

namespace VZR {

namespace {

constexpr float kKeyFrameSeconds = 3.0f;

}  // namespace

// The negated test also catches a rate that is not a number, which gives 0 like zero and negative
// rates. 30 frames per second give 333333.
INT64 VZ_MovieEncoderWMV::FrameDuration(float framesPerSecond)
{
    if (!(framesPerSecond > 0.0f)) return 0;
    return static_cast<INT64>(1.0 / static_cast<double>(framesPerSecond) * 10000000.0);
}

// Quality 0 gives 1310720, 0.5 gives 17039360 and 1 gives 32768000. The range is not checked here;
// Open clamps the quality first.
INT64 VZ_MovieEncoderWMV::BitRate(float quality)
{
    return static_cast<INT64>(static_cast<double>(quality) * 31457280.0 + 1310720.0);
}

bool VZ_MovieEncoderWMV::Initialise()
{
    // Nothing is asked of FFmpeg until a movie is opened: its libraries (with their codecs'
    // libraries and those libraries' start-up code) load at the first recording, not at every
    // start of the game.
    m_bInitialised = true;
    return true;
}

void VZ_MovieEncoderWMV::Shutdown()
{
    Close();
    m_bInitialised = false;
}

bool VZ_MovieEncoderWMV::Open(const WCHAR* path, int width, int height, float framesPerSecond, float quality)
{
    // Finishes a movie still open, so its frames are not mixed with the counters reset below.
    Close();
    m_iFrameCount = 0;
    m_iNextTime = 0;
    m_iFrameDuration = FrameDuration(framesPerSecond);
    if (!m_bInitialised) {
        LogMessage(u"[VZ_MovieEncoderWMV] Unable to create an empty profile\n");
        return false;
    }
    Platform::MovieSettings settings;
    settings.kind = Platform::MovieKind::WindowsMedia;
    settings.width = width;
    settings.height = height;
    settings.framesPerSecond = framesPerSecond;
    settings.bitRate = BitRate(quality < 0.0f ? 0.0f : (quality > 1.0f ? 1.0f : quality));
    settings.keyFrameSeconds = kKeyFrameSeconds;
    std::string error;
    if (!m_xFile.Open(path, settings, &error)) {
        LogMessage(u"[VZ_MovieEncoderWMV] Unable to Initialize Writing: %S\n", error.c_str());
        return false;
    }
    return true;
}

void VZ_MovieEncoderWMV::Close()
{
    if (!m_xFile.IsOpen()) return;
    std::string error;
    if (!m_xFile.Close(&error)) LogMessage(u"[VZ_MovieEncoderWMV] Unable to finish the file: %S\n", error.c_str());
}

void VZ_MovieEncoderWMV::WriteFrame(const void* pixels, int width, int height)
{
    if (!m_xFile.IsOpen()) return;
    if (!m_xFile.WriteFrame(pixels, width, height, true)) {
        LogMessage(u"[VZ_MovieEncoderWMV] Unable to Write Frame\n");
        return;
    }
    ++m_iFrameCount;
    // A failed frame returns earlier and takes up no time here.
    m_iNextTime += m_iFrameDuration;
}

}  // namespace VZR
