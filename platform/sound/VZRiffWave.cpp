/*
 * Finds the format and sample data of a WAV image in one forward walk over its chunks, checking
 * each claimed size against the room left before stepping past it. ParseRiffWave passes the format
 * chunk to ReadFormat and records the data chunk as an offset and size into the caller's image,
 * copying no samples. ReadWholeFile stands apart: it loads bytes and parses nothing.
 */
#include "platform/sound/VZRiffWave.h"

#include <cstdio>
#include <cstring>

#include "platform/VZPlatformFiles.h"

namespace VZR::Platform {

namespace {

constexpr size_t kChunkHeaderSize = 8;
constexpr size_t kRiffHeaderSize = 12;
constexpr DWORD kPcmFormatSize = 16;

// Builds the value from little-endian bytes, so host byte order and alignment don't matter. The
// casts keep the top byte from being shifted into the sign bit of an int.
DWORD ReadDword(const BYTE* p)
{
    return static_cast<DWORD>(p[0]) | (static_cast<DWORD>(p[1]) << 8) | (static_cast<DWORD>(p[2]) << 16) |
           (static_cast<DWORD>(p[3]) << 24);
}

WORD ReadWord(const BYTE* p)
{
    return static_cast<WORD>(p[0] | (p[1] << 8));
}

bool IsTag(const BYTE* p, const char* tag)
{
    return std::memcmp(p, tag, 4) == 0;
}

bool ReadFormat(const BYTE* chunk, DWORD size, RiffWaveInfo& info)
{
    if (size < kPcmFormatSize) return false;
    WAVEFORMATEX& format = info.format;
    format.wFormatTag = ReadWord(chunk);
    format.nChannels = ReadWord(chunk + 2);
    format.nSamplesPerSec = ReadDword(chunk + 4);
    format.nAvgBytesPerSec = ReadDword(chunk + 8);
    format.nBlockAlign = ReadWord(chunk + 12);
    format.wBitsPerSample = ReadWord(chunk + 14);
    format.cbSize = 0;
    if (size >= sizeof(WAVEFORMATEX)) {
        format.cbSize = ReadWord(chunk + 16);
        // The subtraction cannot wrap inside this branch. An 18-byte chunk has no room for extra
        // bytes, so a cbSize of 4 there is refused.
        if (format.cbSize > size - sizeof(WAVEFORMATEX)) return false;
    }
    info.formatChunkSize = size;
    return true;
}

}  // namespace

RiffWaveResult ParseRiffWave(const BYTE* image, size_t size, RiffWaveInfo& info)
{
    info = RiffWaveInfo{};
    if (!image || size < kRiffHeaderSize || !IsTag(image, "RIFF")) return RiffWaveResult::kNotRiff;
    if (!IsTag(image + 8, "WAVE")) return RiffWaveResult::kNotWave;
    const size_t riffSize = ReadDword(image + 4);
    // The RIFF size counts from byte 8 and so includes the 4-byte form tag.
    if (riffSize < 4 || riffSize > size - kChunkHeaderSize) return RiffWaveResult::kChunkOutside;
    const size_t end = kChunkHeaderSize + riffSize;

    bool haveFormat = false;
    bool haveData = false;
    size_t position = kRiffHeaderSize;
    while (end - position >= kChunkHeaderSize) {
        const BYTE* header = image + position;
        const DWORD chunkSize = ReadDword(header + 4);
        const size_t body = position + kChunkHeaderSize;
        // Comparing with the room left avoids a sum that a huge claimed size could wrap.
        if (chunkSize > end - body) return RiffWaveResult::kChunkOutside;
        if (IsTag(header, "fmt ") && !haveFormat) {
            if (!ReadFormat(image + body, chunkSize, info)) return RiffWaveResult::kFormatTooShort;
            haveFormat = true;
        } else if (IsTag(header, "data") && !haveData) {
            info.dataOffset = body;
            info.dataSize = chunkSize;
            haveData = true;
        }
        // Chunks start on even offsets; the last one's pad byte may be missing.
        const size_t next = body + chunkSize + (chunkSize & 1u);
        // A 3-byte data body at 44 with end 47 gives next 48; looping again would wrap end -
        // position.
        if (next >= end) break;
        position = next;
    }
    if (!haveFormat) return RiffWaveResult::kNoFormat;
    if (!haveData) return RiffWaveResult::kNoData;
    return RiffWaveResult::kOk;
}

bool ReadWholeFile(const WCHAR* path, std::vector<BYTE>& bytes)
{
    bytes.clear();
    std::FILE* file = OpenFile(path, "rb");
    if (!file) return false;
    bool ok = std::fseek(file, 0, SEEK_END) == 0;
    const long length = ok ? std::ftell(file) : -1;
    ok = ok && length >= 0 && static_cast<unsigned long>(length) <= 0xFFFFFFFFul && std::fseek(file, 0, SEEK_SET) == 0;
    if (ok) {
        bytes.resize(static_cast<size_t>(length));
        // An empty file succeeds with no bytes; a short read fails.
        ok = bytes.empty() || std::fread(bytes.data(), 1, bytes.size(), file) == bytes.size();
    }
    std::fclose(file);
    if (!ok) bytes.clear();
    return ok;
}

}  // namespace VZR::Platform
