// Reading a saved record inside a section: the record may not start or end past the section's
// end, so a damaged size or count can never read into the next section. Thread: any.
#pragma once

#include "VZTypes.h"
#include "foundation/VZ_FileStream.h"
#include "foundation/VZ_SaveData.h"

namespace VZR {

// Reads a record (a VZ_SaveData with its payload in m_xData) that must lie wholly before dwEnd;
// false, and the payload as it was, when the header is refused, the record is cut short or it
// would cross the end (the section then fails).
template <class Record> bool ReadRecordBounded(Record& xRecord, VZ_FileStream* pxStream, DWORD dwEnd)
{
    if (!pxStream) return false;
    const DWORD dwStart = pxStream->Tell();
    if (dwStart > dwEnd || dwEnd - dwStart < static_cast<DWORD>(VZ_SaveData::kHeaderSize)) return false;
    const auto xKept = xRecord.m_xData;
    if (xRecord.Read(pxStream) && pxStream->Tell() <= dwEnd) return true;
    xRecord.m_xData = xKept;
    return false;
}

}  // namespace VZR
