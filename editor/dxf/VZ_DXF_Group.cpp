/*
 * Turns the lines of a DXF stream into groups, and a group's value into numbers, bounded text or
 * lookup keys. ReadDXFGroup takes two lines per call, so a caller has to stay in step with the
 * code and value pairs; FindDXFSection rewinds and searches through it. The number conversions
 * report no error: text that holds no number simply gives 0.
 */
#include "editor/dxf/VZ_DXF_Group.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "foundation/VZ_Checksum.h"
#include "foundation/VZ_FileStream.h"
#include "foundation/VZ_StringUtils.h"

namespace VZR {

namespace {

char UpperAscii(char c)
{
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

const char* SkipBlanks(const char* text)
{
    while (*text == ' ' || *text == '\t') ++text;
    return text;
}

}  // namespace

bool DXFNamesEqual(const char* a, const char* b)
{
    for (;; ++a, ++b) {
        // The mismatch test comes first, so a zero in a means that b has ended too; a shorter
        // string fails at its terminator, and neither is read past its end.
        if (UpperAscii(*a) != UpperAscii(*b)) return false;
        if (*a == 0) return true;
    }
}

bool VZ_DXF_Group::Is(const char* keyword) const
{
    return DXFNamesEqual(m_szValue, keyword);
}

bool ReadDXFGroup(VZ_FileStream& stream, VZ_DXF_Group& group)
{
    char code[VZ_DXF_Group::kValueSize];
    if (stream.IsEOF()) return false;
    stream.ReadLineNarrow(code, sizeof code);
    // A code line that ends the file leaves its group without a value: the file was cut short.
    if (stream.IsEOF()) return false;
    stream.ReadLineNarrow(group.m_szValue, VZ_DXF_Group::kValueSize);
    group.m_iCode = DXFToInt(code);
    return true;
}

bool FindDXFSection(VZ_FileStream& stream, const char* name)
{
    stream.Seek(0);
    VZ_DXF_Group group;
    while (ReadDXFGroup(stream, group)) {
        if (!group.IsRecord("SECTION")) continue;
        if (!ReadDXFGroup(stream, group)) return false;
        if (group.m_iCode == 2 && group.Is(name)) return true;
    }
    return false;
}

int DXFToInt(const char* text)
{
    const char* p = SkipBlanks(text);
    bool negative = false;
    if (*p == '-' || *p == '+') negative = (*p++ == '-');
    int64_t value = 0;
    for (; *p >= '0' && *p <= '9'; ++p) {
        value = value * 10 + (*p - '0');
        // Clamping to 2147483648 in every round keeps the next value * 10 + 9 within 64 bits,
        // however many digits follow; negated, that limit is exactly the lowest int.
        if (value > int64_t(INT32_MAX) + 1) value = int64_t(INT32_MAX) + 1;  // saturate
    }
    if (negative) value = -value;
    if (value > INT32_MAX) value = INT32_MAX;
    return static_cast<int>(value);
}

DWORD DXFToHex(const char* text)
{
    const char* p = SkipBlanks(text);
    DWORD value = 0;
    for (;; ++p) {
        const char c = UpperAscii(*p);
        int digit;
        if (c >= '0' && c <= '9') digit = c - '0';
        else if (c >= 'A' && c <= 'F') digit = c - 'A' + 10;
        else break;
        value = (value << 4) | static_cast<DWORD>(digit);
    }
    return value;
}

float DXFToFloat(const char* text)
{
    const char* p = SkipBlanks(text);
    if (*p == '+') ++p;
    float value = 0.0f;
    // from_chars takes no plus sign, hence the skip above. "1e99" fails as out of range, while
    // "nan" parses and is caught by isfinite.
    const auto result = std::from_chars(p, p + std::strlen(p), value, std::chars_format::general);
    if (result.ec != std::errc() || !std::isfinite(value)) return 0.0f;
    return value;
}

void CopyDXFText(char* field, int size, const char* text)
{
    if (size <= 0) return;
    int i = 0;
    for (; i < size - 1 && text[i]; ++i) field[i] = text[i];
    field[i] = 0;
}

DWORD DXFNameKey(const char* name)
{
    char stripped[VZ_DXF_Group::kValueSize];
    char bounded[VZ_DXF_Group::kValueSize];
    // Names are cut to 63 characters before hashing, so longer ones that differ only after that
    // share a key.
    CopyDXFText(bounded, sizeof bounded, name);
    StripWhitespace(stripped, bounded);
    return HashNarrowString(stripped);
}

}  // namespace VZR
