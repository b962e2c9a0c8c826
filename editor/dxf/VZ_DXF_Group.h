// One group of an ASCII DXF drawing (an integer code line, then a value line) and the reading
// of groups from a line stream: the group reader, the section search and the conversions of a
// group's value.
//
// A DXF drawing comes from outside: nothing here trusts it. A line holds at most 63 characters
// (the rest of a longer line comes as the next line, as DXF writers never need more); a
// carriage return ends a line's text, so CR LF and LF files read alike. Values are kept exactly
// as written: leading and trailing blanks stay, so " SECTION" is not the keyword SECTION.
// Keyword comparisons ignore the case of A to Z.
//
// Thread: whichever reads the drawing (the main thread).
#pragma once

#include "VZTypes.h"

namespace VZR {

class VZ_FileStream;

struct VZ_DXF_Group {
    static constexpr int kValueSize = 64;  // 63 characters and the terminator

    int m_iCode = 0;
    char m_szValue[kValueSize] = {};

    // The value equals the keyword, ignoring case.
    bool Is(const char* keyword) const;
    // Group code 0 with the keyword as value: the start of a record.
    bool IsRecord(const char* keyword) const { return m_iCode == 0 && Is(keyword); }
};

// Reads the next group. False at the end of the file: when no code line is left, or when the
// file ends after the code line (a truncated last group); the group is then undefined.
bool ReadDXFGroup(VZ_FileStream& stream, VZ_DXF_Group& group);

// Searches from the start of the stream for the group pair (0 "SECTION", 2 name) and leaves the
// stream just behind it. False when the file holds no such section.
bool FindDXFSection(VZ_FileStream& stream, const char* name);

// Leading blanks, an optional sign, decimal digits up to the first other character; 0 when
// there are none. Values beyond the 32-bit range give its nearest end.
int DXFToInt(const char* text);
// Leading blanks, then hexadecimal digits (handles); the low 32 bits.
DWORD DXFToHex(const char* text);
// Leading blanks, then a decimal number ("12", "-0.5", "1.5E+03"); 0 when there is none or it
// is not a finite float.
float DXFToFloat(const char* text);
// Copies text into a field of size characters (terminator included), cut to size - 1.
void CopyDXFText(char* field, int size, const char* text);
// Equality ignoring the case of A to Z.
bool DXFNamesEqual(const char* a, const char* b);
// The key by which layers and blocks are found: the CRC-32 of the name without its spaces,
// tabs and line feeds ("Road 1" and "Road1" share a key; "road1" has another).
DWORD DXFNameKey(const char* name);

}  // namespace VZR
