// VZ_MovieEncoderWMV: writes Windows Media video files (WMV2 in ASF) through the platform's
// movie files, at the bit rate that the quality gives and a key frame at least every three
// seconds. Frames are stamped in 100-ns units, one frame duration apart. Main thread.
#pragma once

#include "foundation/VZ_MovieEncoderBase.h"
#include "platform/movie/VZMovieFile.h"

namespace VZR {

class VZ_MovieEncoderWMV : public VZ_MovieEncoderBase {
public:
    // trunc(1 / fps x 10000000), in 100-ns units.
    static INT64 FrameDuration(float framesPerSecond);
    // trunc(quality x 31457280 + 1310720) bits per second.
    static INT64 BitRate(float quality);

    bool Initialise() override;
    void Shutdown() override;
    bool Open(const WCHAR* path, int width, int height, float framesPerSecond, float quality) override;
    void Close() override;
    void WriteFrame(const void* pixels, int width, int height) override;

    bool IsOpen() const { return m_xFile.IsOpen(); }
    INT64 GetFrameCount() const { return m_iFrameCount; }
    // The presentation time of the next frame, 100-ns units.
    INT64 GetNextTime() const { return m_iNextTime; }
    INT64 GetFrameDuration() const { return m_iFrameDuration; }

private:
    bool m_bInitialised = false;
    Platform::MovieFile m_xFile;
    INT64 m_iFrameCount = 0;
    INT64 m_iNextTime = 0;
    INT64 m_iFrameDuration = 0;
};

}  // namespace VZR
