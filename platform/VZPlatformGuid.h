// Globally unique identifiers: random version-4 GUIDs from the system's random source, their
// registry text form "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}" (upper-case hexadecimal, 38
// characters), and their 16-byte stored form in Windows byte order (Data1, Data2 and Data3
// little-endian, then the 8 bytes of Data4).
//
// Thread-safe; no state.
#pragma once

#include <cstddef>

#include "VZTypes.h"

namespace VZR::Platform {

// Characters of the text form, braces included, without the terminator.
constexpr int kGuidTextLength = 38;

// A new random version-4 GUID. False only when the system's random source fails.
bool CreateGuid(GUID& guid);
// As many as asked, up to 256 from each read of the random source (a line's control points and
// a course load's identifiers take theirs together). False only when the source fails; the GUIDs of the failed read are
// left as they were.
bool CreateGuids(GUID* pxGuids, size_t uCount);

// Writes the text form into buffer (capacity in characters). Returns the characters written
// including the terminator (39), or 0 when the buffer is too small (nothing is written then).
int GuidToString(const GUID& guid, WCHAR* buffer, int capacity);

// Parses exactly the text form (braces required, hexadecimal in either case, nothing after
// the closing brace). False on anything else; guid is then left unchanged.
bool GuidFromString(const WCHAR* text, GUID& guid);

void GuidToBytes(const GUID& guid, BYTE bytes[16]);
void GuidFromBytes(const BYTE bytes[16], GUID& guid);

}  // namespace VZR::Platform
