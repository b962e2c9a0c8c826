// Reading WAV files: the RIFF container of form WAVE with its "fmt " and "data" chunks, from a
// file or from an image in memory, in place of the Windows multimedia file functions.
//
// Outside bytes are never trusted: the RIFF chunk and every chunk inside it must lie within the
// bytes available (a chunk that claims more, such as a data chunk with a lying length, makes
// the whole file refused), the format chunk must hold at least the 16 bytes of PCM fields, and
// a format's extra-size field must fit its chunk. The pad byte after an odd-sized last chunk
// may be missing. Chunks other than "fmt " and "data" are passed over; the first of each
// counts.
//
// Thread-safe; no state.
#pragma once

#include <vector>

#include "VZTypes.h"
#include "platform/sound/VZDSoundRecords.h"

namespace VZR::Platform {

enum class RiffWaveResult {
    kOk,
    kNotRiff,         // too short for a RIFF header, or not "RIFF"
    kNotWave,         // a RIFF of another form
    kChunkOutside,    // a chunk (the RIFF itself included) claims bytes that are not there
    kNoFormat,        // no "fmt " chunk
    kFormatTooShort,  // "fmt " under 16 bytes, or an extra size that overruns the chunk
    kNoData,          // no "data" chunk
};

struct RiffWaveInfo {
    WAVEFORMATEX format{};  // the 16 PCM bytes; cbSize from the chunk when it holds 18 or more
    DWORD formatChunkSize = 0;
    size_t dataOffset = 0;  // from the start of the image
    DWORD dataSize = 0;
};

// Parses an image of a whole WAV file.
RiffWaveResult ParseRiffWave(const BYTE* image, size_t size, RiffWaveInfo& info);

// The whole file at a game path; false when it cannot be opened or read, or is larger than a
// RIFF file can be (4 GB).
bool ReadWholeFile(const WCHAR* path, std::vector<BYTE>& bytes);

}  // namespace VZR::Platform
