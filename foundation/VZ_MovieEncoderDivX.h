// VZ_MovieEncoderDivX: writes AVI files of MPEG-4 video tagged "DIVX" through the platform's
// movie files, at 737280 bytes per second. It stands behind the same interface as the Windows
// Media encoder; the recorder never selects it. Main thread.
#pragma once

#include "foundation/VZ_MovieEncoderBase.h"
#include "platform/movie/VZMovieFile.h"

namespace VZR {

class VZ_MovieEncoderDivX : public VZ_MovieEncoderBase {
public:
    static constexpr INT64 kBytesPerSecond = 737280;

    bool Initialise() override;
    void Shutdown() override;
    bool Open(const WCHAR* path, int width, int height, float framesPerSecond, float quality) override;
    void Close() override;
    void WriteFrame(const void* pixels, int width, int height) override;

    bool IsOpen() const { return m_xFile.IsOpen(); }
    INT64 GetFrameCount() const { return m_iFrameCount; }

private:
    Platform::MovieFile m_xFile;
    INT64 m_iFrameCount = 0;
};

}  // namespace VZR
