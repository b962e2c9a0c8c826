/*
 * Stores and reloads the outlines of one water marker. Write puts the identifier and a count ahead
 * of the outlines, and Read follows the same order; ReadOld has no count, so it takes outlines
 * until no further record can be read and then expects the identifier. Both readers turn the
 * section end into one limit position and share ReadOutline for the points.
 */
#include "features/VZ_WaterBodyEntry.h"

#include <cstring>

#include "features/VZ_Line_SaveData.h"
#include "foundation/VZ_FileStream.h"

namespace VZR {
namespace {
DWORD LimitOf(VZ_FileStream* pxStream, DWORD dwEnd)
{
    return dwEnd ? dwEnd : pxStream->GetFileSize();
}

DWORD BytesLeft(VZ_FileStream* pxStream, DWORD dwLimit)
{
    const DWORD dwAt = pxStream->Tell();
    // The subtraction is unsigned: a position already past the limit would wrap to a huge number
    // and let any count through, so it gives 0.
    return dwAt <= dwLimit ? dwLimit - dwAt : 0;
}
}  // namespace

bool VZ_WaterBodyEntry::Write(VZ_FileStream* pxStream) const
{
    if (pxStream->Write(&m_xMarkerID, VZ_UniqueID::kStoredSize) != VZ_UniqueID::kStoredSize) return false;
    const UINT uCount = static_cast<UINT>(m_axOutlines.size());
    if (pxStream->Write(&uCount, 4) != 4) return false;
    for (const Outline& o : m_axOutlines) {
        VZ_Line_SaveData xRecord;
        // The reader learns from this count how many points follow, so it has to match the loop
        // below.
        xRecord.m_xData.uPointCount = static_cast<UINT>(o.axPoints.size());
        xRecord.m_xData.iClosed = o.iClosed;
        xRecord.m_xData.iRole = o.iRole;
        if (!xRecord.Write(pxStream)) return false;
        for (const VZ_Vector3& v : o.axPoints) {
            const float af[3] = {v.x, v.y, v.z};
            if (pxStream->Write(af, sizeof af) != sizeof af) return false;
        }
    }
    return true;
}

bool VZ_WaterBodyEntry::ReadOutline(VZ_FileStream* pxStream, DWORD dwLimit, UINT uPointCount, Outline& xOutline)
{
    // Dividing the room left, rather than multiplying the count, cannot overflow. With 100 bytes
    // left and 12 bytes a point, 8 points fit and 9 are refused.
    if (uPointCount > BytesLeft(pxStream, dwLimit) / VZ_Line_SaveData::kPointSize) return false;
    xOutline.axPoints.resize(uPointCount);
    for (VZ_Vector3& v : xOutline.axPoints) {
        float af[3];
        if (pxStream->Read(af, sizeof af) != sizeof af) return false;
        v = VZ_Vector3(af[0], af[1], af[2]);
    }
    return true;
}

bool VZ_WaterBodyEntry::Read(VZ_FileStream* pxStream, DWORD dwEnd)
{
    m_axOutlines.clear();
    const DWORD dwLimit = LimitOf(pxStream, dwEnd);
    UINT uCount = 0;
    if (BytesLeft(pxStream, dwLimit) < VZ_UniqueID::kStoredSize + 4 ||
        pxStream->Read(&m_xMarkerID, VZ_UniqueID::kStoredSize) != VZ_UniqueID::kStoredSize ||
        pxStream->Read(&uCount, 4) != 4)
        return false;
    // Each outline takes at least its 28-byte record.
    if (uCount > BytesLeft(pxStream, dwLimit) / VZ_Line_SaveData::kSize) return false;
    m_axOutlines.resize(uCount);
    for (Outline& o : m_axOutlines) {
        VZ_Line_SaveData xRecord;
        if (!xRecord.Read(pxStream)) {
            m_axOutlines.clear();
            return false;
        }
        o.iClosed = 1;  // outlines of water are always closed areas
        o.iRole = xRecord.m_xData.iRole;
        if (!ReadOutline(pxStream, dwLimit, xRecord.m_xData.uPointCount, o)) {
            m_axOutlines.clear();
            return false;
        }
    }
    // The record read above is not told the limit, so the final position is checked here. The
    // comma expression empties the outlines and yields false.
    return pxStream->Tell() <= dwLimit || (m_axOutlines.clear(), false);
}

bool VZ_WaterBodyEntry::ReadOld(VZ_FileStream* pxStream, DWORD dwEnd)
{
    m_axOutlines.clear();
    const DWORD dwLimit = LimitOf(pxStream, dwEnd);
    for (;;) {
        // A failed record read is the normal end of the run here, not an error. The position is
        // noted first so that Seek can return to where the identifier starts. An entry with no
        // outlines at all is still accepted.
        const DWORD dwAt = pxStream->Tell();
        VZ_Line_SaveData xRecord;
        if (BytesLeft(pxStream, dwLimit) < VZ_SaveData::kHeaderSize || !xRecord.Read(pxStream)) {
            pxStream->Seek(dwAt);
            break;
        }
        Outline o;
        // The closed flag keeps its default of 1; the stored one is passed over.
        o.iRole = xRecord.m_xData.iRole;
        if (!ReadOutline(pxStream, dwLimit, xRecord.m_xData.uPointCount, o)) {
            m_axOutlines.clear();
            return false;
        }
        m_axOutlines.push_back(std::move(o));
    }
    if (BytesLeft(pxStream, dwLimit) < VZ_UniqueID::kStoredSize ||
        pxStream->Read(&m_xMarkerID, VZ_UniqueID::kStoredSize) != VZ_UniqueID::kStoredSize) {
        m_axOutlines.clear();
        return false;
    }
    return true;
}
}  // namespace VZR
