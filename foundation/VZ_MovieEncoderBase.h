// VZ_MovieEncoderBase: what the movie recorder needs of a movie writer. The recorder hands it
// whole frames of 32-bit pixels (the Windows RGB32 layout: B, G, R, X bytes, rows bottom first)
// at a fixed frame rate. Failures are only logged by the encoders: a movie that cannot be
// written produces no file and the game goes on.
//
// Owner: the movie recorder (VZ_MovieRecorder). Main thread.
#pragma once

#include "VZTypes.h"

namespace VZR {

class VZ_MovieEncoderBase {
public:
    virtual ~VZ_MovieEncoderBase() = default;
    // False (logged) when this kind of movie cannot be written on this machine.
    virtual bool Initialise() = 0;
    virtual void Shutdown() = 0;
    // Quality 0 to 1. False (logged) when the file cannot be started; later frames then write
    // nothing.
    virtual bool Open(const WCHAR* path, int width, int height, float framesPerSecond, float quality) = 0;
    virtual void Close() = 0;
    virtual void WriteFrame(const void* pixels, int width, int height) = 0;
};

}  // namespace VZR
