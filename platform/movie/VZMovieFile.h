// The movie stand-in: writes 32-bit RGB frames into a video file through FFmpeg (libavformat,
// libavcodec, libswscale). Two kinds of file: Windows Media video (WMV2 in an ASF container)
// and AVI (MPEG-4 video tagged "DIVX").
//
// Frames are copied into a bounded queue and encoded on a thread of the file's own, so the
// frame loop only waits when the encoder has fallen a whole queue behind (every frame is kept:
// a recording runs the game in fixed steps, one rendered frame per movie frame).
//
// The file is written under a temporary name beside the final one and renamed only when Close
// has written every frame and the trailer; a file that fails to open or encode is removed and
// never appears under its final name.
//
// Owner: the caller. Open, WriteFrame and Close from one thread (the main thread); the encoder
// thread is the file's own and ends in Close or the destructor.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "VZTypes.h"

namespace VZR::Platform {

enum class MovieKind {
    WindowsMedia,  // WMV2 video in ASF
    AviDivx,       // MPEG-4 part 2 video in AVI, fourcc "DIVX"
};

struct MovieSettings {
    MovieKind kind = MovieKind::WindowsMedia;
    int width = 0;  // pixels, even, 16 to 8192
    int height = 0;
    float framesPerSecond = 30.0f;  // 1 to 240
    int64_t bitRate = 0;            // bits per second
    float keyFrameSeconds = 3.0f;   // longest time between key frames
};

// True when the FFmpeg libraries in use carry an encoder and a container for the kind.
bool IsMovieKindAvailable(MovieKind kind);

class MovieFile {
public:
    static constexpr int kQueueFrames = 6;

    MovieFile();
    ~MovieFile();  // closes an open file (a failed close removes it)
    MovieFile(const MovieFile&) = delete;
    MovieFile& operator=(const MovieFile&) = delete;

    // Opens a game path (UTF-16, either separator). False with a reason in error when the
    // settings are out of range or the file or encoder cannot be made; nothing is left behind.
    bool Open(const WCHAR* path, const MovieSettings& settings, std::string* error);
    bool IsOpen() const;

    // Queues one frame of width x height 32-bit pixels (B, G, R, X bytes, the Windows RGB32
    // layout), rows bottom first when bottomUp. The size must be the file's. False when the file
    // is not open, the size differs or the encoder has failed (the file will not be kept).
    bool WriteFrame(const void* pixels, int width, int height, bool bottomUp);

    // Encodes what is queued, writes the trailer and renames the file to its final name. False
    // with the reason when any step failed since Open; the file is then removed.
    bool Close(std::string* error);

    // Frames handed to WriteFrame since Open.
    int64_t GetFramesQueued() const;

    struct Impl;

private:
    std::unique_ptr<Impl> m_pxImpl;
};

}  // namespace VZR::Platform
