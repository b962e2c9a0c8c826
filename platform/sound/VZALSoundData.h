// The wave data of a DirectSound buffer and of its duplicates, with the OpenAL buffer that
// holds a copy for playing. Internal to platform/.
//
// OpenAL will not replace the data of a buffer that a source holds, so new data (Unlock) goes
// into a fresh OpenAL buffer when the old one is in use; sources take the fresh one at their
// next Play, and replaced buffers are deleted with the data, after every source is gone.
//
// Under the output's lock.
#pragma once

#include <memory>
#include <vector>

#include <AL/al.h>

#include "platform/sound/VZDSoundRecords.h"

namespace VZR::Platform {

class ALSoundData {
public:
    // Zeroed data of the given size; the format must be one that FormatIsPlayable accepts.
    ALSoundData(const WAVEFORMATEX& format, DWORD bytes);
    ~ALSoundData();
    ALSoundData(const ALSoundData&) = delete;
    ALSoundData& operator=(const ALSoundData&) = delete;

    // 8- or 16-bit PCM, one or two channels, a block size that matches, a rate from
    // DSBFREQUENCY_MIN to DSBFREQUENCY_MAX.
    static bool FormatIsPlayable(const WAVEFORMATEX& format);

    BYTE* GetBytes() { return m_xBytes.data(); }
    DWORD GetSize() const { return static_cast<DWORD>(m_xBytes.size()); }
    const WAVEFORMATEX& GetFormat() const { return m_xFormat; }

    // Copies the data into an OpenAL buffer; false when OpenAL refused it.
    bool Upload();
    // The OpenAL buffer with the latest data; 0 before the first upload.
    ALuint GetBuffer() const { return m_uBuffer; }

private:
    std::vector<BYTE> m_xBytes;
    WAVEFORMATEX m_xFormat;
    ALenum m_eFormat;
    ALuint m_uBuffer = 0;
    std::vector<ALuint> m_xReplaced;
};

}  // namespace VZR::Platform
