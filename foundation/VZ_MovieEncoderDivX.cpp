/*
 * Passes the recorder's frames on to a platform movie file that writes them as AVI. Open starts a
 * file, WriteFrame adds to it and Close finishes it; Open also closes a file left open before. A
 * frame that comes while no file is open is dropped without a log line.
 */
#include "foundation/VZ_MovieEncoderDivX.h"

#include <string>

#include "foundation/VZ_Log.h"

namespace VZR {

bool VZ_MovieEncoderDivX::Initialise()
{
    return Platform::IsMovieKindAvailable(Platform::MovieKind::AviDivx);
}

void VZ_MovieEncoderDivX::Shutdown()
{
    Close();
}

bool VZ_MovieEncoderDivX::Open(const WCHAR* path, int width, int height, float framesPerSecond, float quality)
{
    Close();
    m_iFrameCount = 0;
    if (!Platform::IsMovieKindAvailable(Platform::MovieKind::AviDivx)) {
        LogMessage(u"[VZ_MovieRecorder] AVIMakeCompressedStream failed\n");
        LogMessage(u"[VZ_MovieRecorder] AVIERR_NOCOMPRESSOR\n");
        return false;
    }
    Platform::MovieSettings settings;
    settings.kind = Platform::MovieKind::AviDivx;
    settings.width = width;
    settings.height = height;
    settings.framesPerSecond = framesPerSecond;
    // The setting counts bits: 737280 x 8 = 5898240 per second, whatever the frame size.
    settings.bitRate = kBytesPerSecond * 8;
    std::string error;
    if (!m_xFile.Open(path, settings, &error)) {
        LogMessage(u"[VZ_MovieRecorder] AVIERR_FILEOPEN\n");
        return false;
    }
    LogMessage(u"[VZ_MovieRecorder] Success\n");
    return true;
}

void VZ_MovieEncoderDivX::Close()
{
    if (m_xFile.IsOpen() && !m_xFile.Close(nullptr)) LogMessage(u"MovieRec: Failed to write to stream\n");
}

void VZ_MovieEncoderDivX::WriteFrame(const void* pixels, int width, int height)
{
    if (!m_xFile.IsOpen()) return;
    if (!m_xFile.WriteFrame(pixels, width, height, true)) {
        LogMessage(u"MovieRec: Failed to write to stream\n");
        return;
    }
    // Reached only after a successful write, so failed frames are not counted.
    ++m_iFrameCount;
}

}  // namespace VZR
