/*
 * Compares requests with Remaining() before bytes are taken from the stream, and sends failures
 * through Fail(), whose flag makes later reads fail as well. One decoder serves both the copying
 * path and the path that reads in the stream's buffer. BeginBits has to run before ReadBit and
 * ClaimSplit, which share the counters it resets.
 */
#include "terrain/VZ_QTSectionCursor.h"

#include <cmath>
#include <cstdint>
#include <cstring>

#include "foundation/VZ_BitReader.h"
#include "foundation/VZ_FileStream.h"

namespace VZR {
VZ_QTSectionCursor::VZ_QTSectionCursor(VZ_FileStream& xStream, DWORD dwEnd, int iNodeBudget)
    : m_xStream(xStream), m_dwEnd(dwEnd), m_iNodeBudget(iNodeBudget)
{
    // An end beyond the file is pulled back to the file size, so an overstated section length
    // cannot make Remaining() promise bytes that do not exist.
    const DWORD dwFileSize = xStream.GetFileSize();
    if (m_dwEnd > dwFileSize) m_dwEnd = dwFileSize;
}

DWORD VZ_QTSectionCursor::Remaining() const
{
    const DWORD dwPosition = m_xStream.Tell();
    return dwPosition < m_dwEnd ? m_dwEnd - dwPosition : 0;
}

bool VZ_QTSectionCursor::ReadBytes(BYTE* puOut, DWORD dwCount)
{
    if (m_bFailed || dwCount > Remaining()) return Fail();
    if (m_xStream.Read(puOut, dwCount) != dwCount) return Fail();
    return true;
}

bool VZ_QTSectionCursor::ReadByte(BYTE& uOut)
{
    return ReadBytes(&uOut, 1);
}

namespace {
// iCount little-endian floats from pu; false at the first that is not finite or too large.
bool DecodeFloats(const BYTE* pu, float* pfOut, int iCount)
{
    for (int i = 0; i < iCount; ++i, pu += 4) {
        // Shifts give the same word on any host: the bytes 00 00 80 3F become 0x3F800000, which is
        // 1.0f. Values decoded before a rejected one stay in pfOut.
        const uint32_t uBits = uint32_t(pu[0]) | uint32_t(pu[1]) << 8 | uint32_t(pu[2]) << 16 | uint32_t(pu[3]) << 24;
        float f;
        std::memcpy(&f, &uBits, sizeof f);
        if (!std::isfinite(f) || std::fabs(f) > VZ_QTSectionCursor::kMaxMagnitude) return false;
        pfOut[i] = f;
    }
    return true;
}
}  // namespace

bool VZ_QTSectionCursor::ReadFloats(float* pfOut, int iCount)
{
    BYTE auBytes[64];
    // The buffer holds 16 floats, and the range check comes before the cast, so a negative count
    // does not turn into a huge byte count.
    if (iCount < 0 || iCount > 16 || !ReadBytes(auBytes, static_cast<DWORD>(iCount) * 4)) return Fail();
    return DecodeFloats(auBytes, pfOut, iCount) || Fail();
}

bool VZ_QTSectionCursor::ReadRecord(float* pfOut, int iCount, BYTE& uOut)
{
    const DWORD dwFloatBytes = static_cast<DWORD>(iCount) * 4;
    const BYTE* pu = nullptr;
    // Whatever cannot be decoded in place falls back to the two plain reads, which then settle
    // success or failure.
    if (m_bFailed || iCount < 0 || iCount > 16 || dwFloatBytes + 1 > Remaining() ||
        !(pu = m_xStream.Peek(dwFloatBytes + 1)))
        return ReadFloats(pfOut, iCount) && ReadByte(uOut);
    const DWORD dwAt = m_xStream.Tell();
    if (!DecodeFloats(pu, pfOut, iCount)) {
        m_xStream.Seek(dwAt + dwFloatBytes);  // where the floats' read would have left it
        return Fail();
    }
    uOut = pu[dwFloatBytes];
    m_xStream.Seek(dwAt + dwFloatBytes + 1);
    return true;
}

void VZ_QTSectionCursor::BeginBits()
{
    m_dwBitsStart = m_xStream.Tell();
    m_dwBitsRead = 0;
    m_dwSplitsRead = 0;
}

bool VZ_QTSectionCursor::ReadBit(VZ_BitReader& xBits, int& iBit)
{
    if (m_bFailed) return false;
    if (m_dwBitsRead % 32 == 0) {
        // The bit reader fetches the next word now: it must lie whole inside the section.
        const DWORD dwBefore = m_xStream.Tell();
        if (Remaining() < 4) return Fail();
        iBit = xBits.ReadBit();
        if (m_xStream.Tell() != dwBefore + 4) return Fail();
    } else {
        iBit = xBits.ReadBit();
    }
    ++m_dwBitsRead;
    return true;
}

bool VZ_QTSectionCursor::ClaimSplit()
{
    ++m_dwSplitsRead;
    const uint64_t uWords = (uint64_t(m_dwBitsRead) + 31) / 32;
    // After 33 bits and 10 splits, 2 words take 8 bytes and the heights 4 * (1 + 40) = 164, so 172
    // bytes must follow the bits' start. The sums are 64-bit so that large counts cannot wrap.
    const uint64_t uNeeded = 4 * uWords + 4 * (1 + 4 * uint64_t(m_dwSplitsRead));
    const uint64_t uAvailable = m_dwEnd > m_dwBitsStart ? m_dwEnd - m_dwBitsStart : 0;
    if (uNeeded > uAvailable) return Fail();
    return true;
}
}  // namespace VZR
