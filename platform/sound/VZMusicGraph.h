// Music playback in place of a DirectShow filter graph: an MP3 file decoded by libmpg123 and
// streamed into OpenAL on the output the sound effects share, with the calls the music player
// makes of the graph's media control (run, stop), basic audio (volume) and media seeking
// (duration, position, seek) interfaces.
//
// Times are media time: 100-nanosecond units. Volume is DirectShow's: hundredths of a decibel,
// -10000 (silent) to 0 (full). A graph renders one file; Run plays from the current position,
// Stop holds it there. At the end of the file the position stays at the duration and nothing
// more is heard until the position is set again.
//
// A feeding thread of the graph keeps about 0.75 s of decoded sound queued while it runs.
// Owner: whoever created it (the music track). Calls from any thread; the graph locks itself.
#pragma once

#include <memory>

#include "VZTypes.h"

namespace VZR::Platform {

class MusicGraph {
public:
    // A graph on the shared sound output; null when no output at all can be opened.
    static std::unique_ptr<MusicGraph> Create();
    ~MusicGraph();
    MusicGraph(const MusicGraph&) = delete;
    MusicGraph& operator=(const MusicGraph&) = delete;

    // Opens the file at a game path and prepares it for playing: S_OK, or E_FAIL for a missing
    // file, one that holds no MPEG audio, or one whose length cannot be found. E_FAIL when a
    // file was rendered before.
    HRESULT RenderFile(const WCHAR* path);

    HRESULT Run();
    HRESULT Stop();
    bool IsRunning() const;

    // E_INVALIDARG outside -10000..0.
    HRESULT SetVolume(LONG volume);
    HRESULT GetVolume(LONG* volume) const;

    // E_FAIL until a file is rendered.
    HRESULT GetDuration(LONGLONG* duration) const;
    HRESULT GetCurrentPosition(LONGLONG* position) const;
    // Clamped to 0..duration.
    HRESULT SetCurrentPosition(LONGLONG position);

private:
    struct Stream;
    MusicGraph();

    std::unique_ptr<Stream> m_pStream;
};

}  // namespace VZR::Platform
