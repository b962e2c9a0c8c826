/*
 * Checks a wave format, keeps the raw bytes in memory and copies them into an OpenAL buffer each
 * time Upload runs. The bytes stay after a copy, so they can be changed and uploaded again.
 */
#include "platform/sound/VZALSoundData.h"

#include <algorithm>

namespace VZR::Platform {

namespace {

// Anything not mono counts as stereo and anything not 8-bit as 16-bit, so the format must have
// passed FormatIsPlayable first.
ALenum ALFormatOf(const WAVEFORMATEX& format)
{
    if (format.nChannels == 1) return format.wBitsPerSample == 8 ? AL_FORMAT_MONO8 : AL_FORMAT_MONO16;
    return format.wBitsPerSample == 8 ? AL_FORMAT_STEREO8 : AL_FORMAT_STEREO16;
}

}  // namespace

bool ALSoundData::FormatIsPlayable(const WAVEFORMATEX& format)
{
    if (format.wFormatTag != WAVE_FORMAT_PCM) return false;
    if (format.nChannels != 1 && format.nChannels != 2) return false;
    if (format.wBitsPerSample != 8 && format.wBitsPerSample != 16) return false;
    // 16-bit stereo needs 2 * 16 / 8 = 4. A matching block size is also never zero, which Upload's
    // remainder depends on.
    if (format.nBlockAlign != format.nChannels * format.wBitsPerSample / 8) return false;
    return format.nSamplesPerSec >= DSBFREQUENCY_MIN && format.nSamplesPerSec <= DSBFREQUENCY_MAX;
}

ALSoundData::ALSoundData(const WAVEFORMATEX& format, DWORD bytes)
    // Filled once with silence, which for unsigned 8-bit data is 128.
    : m_xBytes(bytes, format.wBitsPerSample == 8 ? BYTE{128} : BYTE{0}), m_xFormat(format),
      m_eFormat(ALFormatOf(format))
{
    m_xFormat.cbSize = 0;
}

ALSoundData::~ALSoundData()
{
    if (m_uBuffer) alDeleteBuffers(1, &m_uBuffer);
    if (!m_xReplaced.empty()) alDeleteBuffers(static_cast<ALsizei>(m_xReplaced.size()), m_xReplaced.data());
}

bool ALSoundData::Upload()
{
    // OpenAL takes whole sample frames only.
    const ALsizei size = static_cast<ALsizei>(GetSize() - GetSize() % m_xFormat.nBlockAlign);
    const ALsizei rate = static_cast<ALsizei>(m_xFormat.nSamplesPerSec);
    if (m_uBuffer) {
        // Clears any earlier error, so the check below answers for this upload alone.
        alGetError();
        alBufferData(m_uBuffer, m_eFormat, m_xBytes.data(), size, rate);
        if (alGetError() == AL_NO_ERROR) return true;
        // A source may still hold the refused buffer, so its name is kept for the destructor to
        // delete.
        m_xReplaced.push_back(m_uBuffer);
        m_uBuffer = 0;
    }
    alGetError();
    alGenBuffers(1, &m_uBuffer);
    if (alGetError() != AL_NO_ERROR) {
        m_uBuffer = 0;
        return false;
    }
    alBufferData(m_uBuffer, m_eFormat, m_xBytes.data(), size, rate);
    return alGetError() == AL_NO_ERROR;
}

}  // namespace VZR::Platform
