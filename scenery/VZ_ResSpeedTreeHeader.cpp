/*
 * Reads and writes a fixed-size header followed directly by a variable block of bytes; on reading,
 * the header's size field sets the block's length, and on writing the block sets that field.
 */
#include "scenery/VZ_ResSpeedTreeHeader.h"

#include "foundation/VZ_FileStream.h"
#include "scenery/JXMPlacedSPT.h"

namespace VZR {

VZ_ResSpeedTreeHeader::VZ_ResSpeedTreeHeader() : VZ_SaveData(kSize, "RSPT", kVersion), m_xData{}
{
    m_xData.dwDataOffset = kSize;
}

bool VZ_ResSpeedTreeHeader::ReadWithData(VZ_FileStream* stream, DWORD dwAvailable)
{
    m_vData.clear();
    if (dwAvailable < DWORD(kSize) || !Read(stream)) return false;
    m_xData.acName[259] = 0;
    if (m_xData.dwDataOffset != DWORD(kSize) || !JXMPlacedSPT::IsSafeTreeName(m_xData.acName)) return false;
    const DWORD size = m_xData.dwDataSize;
    // The size check above keeps this subtraction from wrapping, and both limits are tested before
    // memory is taken for a size read from the stream.
    if (size > dwAvailable - DWORD(kSize) || size > kMaxDataSize) return false;
    m_vData.resize(size);
    if (size > 0 && stream->Read(m_vData.data(), size) != size) {
        m_vData.clear();
        return false;
    }
    return true;
}

bool VZ_ResSpeedTreeHeader::WriteWithData(VZ_FileStream* stream)
{
    m_xData.dwDataOffset = kSize;
    m_xData.dwDataSize = DWORD(m_vData.size());
    if (!Write(stream)) return false;
    return m_vData.empty() || stream->Write(m_vData.data(), DWORD(m_vData.size())) == m_vData.size();
}

} // namespace VZR
