/*
 * Serves bits from a cached stream word, refilled when its 32 bits are spent.
 */
#include "foundation/VZ_BitReader.h"

#include "foundation/VZ_FileStream.h"

namespace VZR {

int VZ_BitReader::ReadBit()
{
    if (!m_pxStream) return 0;
    if (m_iBitsLeft == 0) {
        BYTE bytes[4] = {};
        m_pxStream->Read(bytes, sizeof bytes);
        m_dwWord = DWORD(bytes[0]) | DWORD(bytes[1]) << 8 | DWORD(bytes[2]) << 16 | DWORD(bytes[3]) << 24;
        m_iBitsLeft = 32;
    }
    // Decremented first, so a fresh word shifts by 31 and its last bit by 0.
    --m_iBitsLeft;
    return static_cast<int>((m_dwWord >> m_iBitsLeft) & 1);
}

}  // namespace VZR
