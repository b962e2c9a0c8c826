/*
 * Serves wave bytes through one pointer, size and read position, whether they sit in the object's
 * own file image or in the caller's memory. Both open calls close first, so a failed one leaves
 * nothing open to read.
 */
#include "foundation/VZ_WaveFile.h"

#include <algorithm>
#include <cstring>

#include "platform/sound/VZRiffWave.h"

namespace VZR {

HRESULT VZ_WaveFile::Open(const WCHAR* path)
{
    Close();
    if (!path || !Platform::ReadWholeFile(path, m_xImage)) return E_FAIL;
    Platform::RiffWaveInfo info;
    if (Platform::ParseRiffWave(m_xImage.data(), m_xImage.size(), info) != Platform::RiffWaveResult::kOk) {
        Close();
        return E_FAIL;
    }
    m_xFormat = info.format;
    // This points into the image vector, which must keep its buffer until Close.
    m_pData = m_xImage.data() + info.dataOffset;
    m_dwSize = info.dataSize;
    return S_OK;
}

HRESULT VZ_WaveFile::OpenFromMemory(const BYTE* data, DWORD size, const WAVEFORMATEX* format)
{
    Close();
    if (!data || !format) return E_INVALIDARG;
    m_xFormat = *format;
    m_pData = data;
    m_dwSize = size;
    return S_OK;
}

void VZ_WaveFile::Close()
{
    m_xImage.clear();
    m_xImage.shrink_to_fit();
    m_pData = nullptr;
    m_dwSize = 0;
    m_dwPosition = 0;
    m_xFormat = WAVEFORMATEX{};
}

HRESULT VZ_WaveFile::Read(BYTE* buffer, DWORD size, DWORD* read)
{
    if (read) *read = 0;
    if (!IsOpen() || !buffer) return E_FAIL;
    // The position never passes the size, so this cannot wrap: 10 bytes with 8 read leave 2, even
    // when 4 are asked for.
    const DWORD count = std::min(size, m_dwSize - m_dwPosition);
    std::memcpy(buffer, m_pData + m_dwPosition, count);
    m_dwPosition += count;
    if (read) *read = count;
    return S_OK;
}

HRESULT VZ_WaveFile::ResetFile()
{
    if (!IsOpen()) return E_FAIL;
    m_dwPosition = 0;
    return S_OK;
}

}  // namespace VZR
