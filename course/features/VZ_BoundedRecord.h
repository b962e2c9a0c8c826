// Reading a saved record inside a section: the record may not start or end past the section's
// end, so a damaged size or count can never read into the next section. Thread: any.
#pragma once

#include "VZTypes.h"
#include "foundation/VZ_FileStream.h"
#include "foundation/VZ_SaveData.h"

namespace VZR {

// Reads xRecord from the stream when its largest form fits before dwEnd, or when what it
// actually read ends at or before dwEnd; false otherwise (the stream is then not trustworthy
// for this section, which fails).
inline bool ReadRecordBounded(VZ_SaveData& xRecord, VZ_FileStream* pxStream, DWORD dwEnd)
{
    if (!pxStream) return false;
    const DWORD dwStart = pxStream->Tell();
    if (dwStart > dwEnd || dwEnd - dwStart < static_cast<DWORD>(VZ_SaveData::kHeaderSize)) return false;
    return xRecord.Read(pxStream) && pxStream->Tell() <= dwEnd;
}

} // namespace VZR
