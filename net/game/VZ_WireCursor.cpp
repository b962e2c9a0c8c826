/*
 * Moves fixed-layout little-endian fields between variables and a byte buffer, with one set of
 * calls serving both directions: a set m_pWrite means writing, otherwise the fields are read. Each
 * field passes through Begin, which demands that offsets follow one another without gap or
 * overlap. The first failure sticks, so later fields are neither read nor written.
 */
#include "net/game/VZ_WireCursor.h"

#include <cstring>

namespace VZR {

namespace {

DWORD GetU32(const BYTE* p)
{
    return DWORD(p[0]) | DWORD(p[1]) << 8 | DWORD(p[2]) << 16 | DWORD(p[3]) << 24;
}

void PutU32(BYTE* p, DWORD v)
{
    p[0] = BYTE(v);
    p[1] = BYTE(v >> 8);
    p[2] = BYTE(v >> 16);
    p[3] = BYTE(v >> 24);
}

}  // namespace

VZ_WireCursor::VZ_WireCursor(BYTE* bytes, size_t size) : m_pWrite(bytes), m_uSize(size) {}

VZ_WireCursor::VZ_WireCursor(const BYTE* bytes, size_t size) : m_pRead(bytes), m_uSize(size) {}

bool VZ_WireCursor::Begin(size_t offset, size_t n)
{
    // Subtracting keeps the bounds test from overflowing on a huge n, as m_uPos never passes
    // m_uSize.
    if (!m_bOk || offset != m_uPos || n > m_uSize - m_uPos) {
        m_bOk = false;
        return false;
    }
    m_uPos += n;
    return true;
}

void VZ_WireCursor::U32(size_t offset, DWORD& value)
{
    if (!Begin(offset, 4)) return;
    if (m_pWrite) PutU32(m_pWrite + offset, value);
    else value = GetU32(m_pRead + offset);
}

void VZ_WireCursor::I32(size_t offset, INT& value)
{
    DWORD bits = DWORD(value);
    U32(offset, bits);
    value = INT(bits);
}

void VZ_WireCursor::U64(size_t offset, QWORD& value)
{
    DWORD low = DWORD(value);
    DWORD high = DWORD(value >> 32);
    // Low half first: 0x0000000100000002 goes out as 02 00 00 00 01 00 00 00.
    U32(offset, low);
    U32(offset + 4, high);
    value = QWORD(low) | QWORD(high) << 32;
}

void VZ_WireCursor::F32(size_t offset, float& value)
{
    DWORD bits;
    // Copies the bit pattern, since a cast would convert the number.
    std::memcpy(&bits, &value, 4);
    U32(offset, bits);
    std::memcpy(&value, &bits, 4);
}

void VZ_WireCursor::F32Array(size_t offset, float* values, size_t count)
{
    for (size_t i = 0; i < count; ++i) F32(offset + 4 * i, values[i]);
}

void VZ_WireCursor::I32Array(size_t offset, INT* values, size_t count)
{
    for (size_t i = 0; i < count; ++i) I32(offset + 4 * i, values[i]);
}

void VZ_WireCursor::Text(size_t offset, WCHAR* text, size_t chars)
{
    if (chars == 0 || !Begin(offset, 2 * chars)) return;
    if (m_pWrite) {
        BYTE* p = m_pWrite + offset;
        bool ended = false;
        for (size_t i = 0; i < chars; ++i) {
            // Zeros everything after the terminator, so leftover characters stay off the wire; the
            // last unit is always 0, cutting text to chars - 1.
            const WCHAR c = (ended || i == chars - 1) ? WCHAR(0) : text[i];
            ended = ended || c == 0;
            p[2 * i] = BYTE(c);
            p[2 * i + 1] = BYTE(c >> 8);
        }
        return;
    }
    const BYTE* p = m_pRead + offset;
    for (size_t i = 0; i < chars; ++i) text[i] = WCHAR(p[2 * i] | (p[2 * i + 1] << 8));
    // The peer may have sent no terminator.
    text[chars - 1] = 0;
}

void VZ_WireCursor::Bytes(size_t offset, BYTE* bytes, size_t n)
{
    if (!Begin(offset, n)) return;
    if (m_pWrite) std::memcpy(m_pWrite + offset, bytes, n);
    else std::memcpy(bytes, m_pRead + offset, n);
}

void VZ_WireCursor::Zero(size_t offset, size_t n)
{
    if (!Begin(offset, n)) return;
    // Reading skips these bytes without checking them.
    if (m_pWrite) std::memset(m_pWrite + offset, 0, n);
}

}  // namespace VZR
