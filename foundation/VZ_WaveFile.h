// VZ_WaveFile: the wave data of a sound, read from a WAV file or taken from raw wave data in
// memory, handed out from the start, part by part, to fill sound buffers.
//
// A file is read whole and checked by the platform's RIFF reader (platform/sound/VZRiffWave.h):
// a file whose chunks claim more bytes than it holds, or without a usable format or data
// chunk, does not open. Memory data is borrowed: it must stay valid until Close or the
// object's end.
//
// Owner: the CSound filled from it. Thread: one at a time.
#pragma once

#include <vector>

#include "VZTypes.h"
#include "platform/sound/VZDSoundRecords.h"

namespace VZR {

class VZ_WaveFile {
public:
    VZ_WaveFile() = default;
    VZ_WaveFile(const VZ_WaveFile&) = delete;
    VZ_WaveFile& operator=(const VZ_WaveFile&) = delete;

    // S_OK, or E_FAIL for a missing, unreadable or damaged file. The format is the file's 16
    // PCM fields with cbSize as stored (0 when the format chunk holds only those).
    HRESULT Open(const WCHAR* path);
    // Raw wave data of the given format (its 18 bytes are copied).
    HRESULT OpenFromMemory(const BYTE* data, DWORD size, const WAVEFORMATEX* format);
    void Close();

    // Copies up to size bytes from the read position; *read gets the count (0 at the end).
    HRESULT Read(BYTE* buffer, DWORD size, DWORD* read);
    // Back to the start of the wave data.
    HRESULT ResetFile();

    bool IsOpen() const { return m_pData != nullptr; }
    // Bytes of wave data.
    DWORD GetSize() const { return m_dwSize; }
    const WAVEFORMATEX* GetFormat() const { return IsOpen() ? &m_xFormat : nullptr; }

private:
    std::vector<BYTE> m_xImage;  // the file's bytes
    const BYTE* m_pData = nullptr;
    DWORD m_dwSize = 0;
    DWORD m_dwPosition = 0;
    WAVEFORMATEX m_xFormat{};
};

}  // namespace VZR
