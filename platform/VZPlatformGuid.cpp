/*
 * Creates random version-4 GUIDs and converts GUIDs to and from their text and stored forms. Text
 * and random bytes both pass through a 16-byte array in text order, most significant byte first;
 * the stored form has its own pair of functions with the low byte first. Everything is done with
 * shifts, so the results do not depend on the machine's byte order.
 */
#include "platform/VZPlatformGuid.h"

#include <cerrno>

#include <sys/random.h>

namespace VZR::Platform {

namespace {

constexpr char16_t kHexDigits[] = u"0123456789ABCDEF";

// Returns -1 for anything that is not a digit, the terminator included, which is what stops the
// parser at the end of a short text.
int HexValue(WCHAR c)
{
    if (c >= u'0' && c <= u'9') return c - u'0';
    if (c >= u'A' && c <= u'F') return c - u'A' + 10;
    if (c >= u'a' && c <= u'f') return c - u'a' + 10;
    return -1;
}

// The 16 bytes in the order the text form shows them (Data1..3 most significant first).
void ToTextOrder(const GUID& guid, BYTE out[16])
{
    // The shifts run 24, 16, 8, 0, so 0x12345678 gives 12 34 56 78.
    for (int i = 0; i < 4; ++i) out[i] = static_cast<BYTE>(guid.Data1 >> (24 - 8 * i));
    out[4] = static_cast<BYTE>(guid.Data2 >> 8);
    out[5] = static_cast<BYTE>(guid.Data2);
    out[6] = static_cast<BYTE>(guid.Data3 >> 8);
    out[7] = static_cast<BYTE>(guid.Data3);
    for (int i = 0; i < 8; ++i) out[8 + i] = guid.Data4[i];
}

void FromTextOrder(const BYTE in[16], GUID& guid)
{
    // Widened to DWORD before shifting: a byte would otherwise become a signed int, and 0x80 or
    // more shifted by 24 would overflow it.
    guid.Data1 = (DWORD(in[0]) << 24) | (DWORD(in[1]) << 16) | (DWORD(in[2]) << 8) | DWORD(in[3]);
    guid.Data2 = static_cast<WORD>((in[4] << 8) | in[5]);
    guid.Data3 = static_cast<WORD>((in[6] << 8) | in[7]);
    for (int i = 0; i < 8; ++i) guid.Data4[i] = in[8 + i];
}

// Number of bytes (text order) shown up to the end of each hyphen-separated group.
constexpr int kGroupEnds[] = {4, 6, 8, 10, 16};

}  // namespace

bool CreateGuid(GUID& guid)
{
    return CreateGuids(&guid, 1);
}

bool CreateGuids(GUID* pxGuids, size_t uCount)
{
    // Up to 256 GUIDs a read; a longer read may come back short or interrupted, and goes on.
    constexpr size_t kPerRead = 256;
    // For 600 GUIDs the batches are 256, 256 and 88.
    for (size_t first = 0; first < uCount; first += kPerRead) {
        const size_t n = uCount - first < kPerRead ? uCount - first : kPerRead;
        BYTE bytes[kPerRead][16];
        size_t filled = 0;
        while (filled < n * 16) {
            const ssize_t got = ::getrandom(bytes[0] + filled, n * 16 - filled, 0);
            if (got < 0) {
                if (errno == EINTR) continue;
                // GUIDs of earlier batches have already been stored and keep their new values.
                return false;
            }
            filled += static_cast<size_t>(got);
        }
        for (size_t i = 0; i < n; ++i) {
            // In text order byte 6 is the high byte of Data3 and byte 8 is Data4[0]. For example,
            // 0xAB becomes 0x4B here, and 0xFF becomes 0xBF on the next line.
            bytes[i][6] = static_cast<BYTE>((bytes[i][6] & 0x0F) | 0x40);  // version 4
            bytes[i][8] = static_cast<BYTE>((bytes[i][8] & 0x3F) | 0x80);  // RFC 4122 variant
            FromTextOrder(bytes[i], pxGuids[first + i]);
        }
    }
    return true;
}

int GuidToString(const GUID& guid, WCHAR* buffer, int capacity)
{
    if (!buffer || capacity < kGuidTextLength + 1) return 0;
    BYTE bytes[16];
    ToTextOrder(guid, bytes);
    int pos = 0;
    buffer[pos++] = u'{';
    int byte = 0;
    for (int group = 0; group < 5; ++group) {
        if (group > 0) buffer[pos++] = u'-';
        // The byte index runs on from group to group; the ends 4, 6, 8, 10 and 16 give groups of
        // 8, 4, 4, 4 and 12 digits.
        for (; byte < kGroupEnds[group]; ++byte) {
            buffer[pos++] = kHexDigits[bytes[byte] >> 4];
            buffer[pos++] = kHexDigits[bytes[byte] & 0x0F];
        }
    }
    buffer[pos++] = u'}';
    buffer[pos++] = 0;
    return pos;
}

bool GuidFromString(const WCHAR* text, GUID& guid)
{
    if (!text || text[0] != u'{') return false;
    BYTE bytes[16];
    int pos = 1;
    int byte = 0;
    for (int group = 0; group < 5; ++group) {
        if (group > 0 && text[pos++] != u'-') return false;
        for (; byte < kGroupEnds[group]; ++byte) {
            const int high = HexValue(text[pos]);
            // The second digit is read only when the first is valid, so a text that ends early is
            // never read past its terminator.
            const int low = high < 0 ? -1 : HexValue(text[pos + 1]);
            if (low < 0) return false;
            bytes[byte] = static_cast<BYTE>((high << 4) | low);
            pos += 2;
        }
    }
    if (text[pos] != u'}' || text[pos + 1] != 0) return false;
    // Only a fully accepted text gets here; until then the bytes stay in the local array and the
    // caller's GUID is untouched.
    FromTextOrder(bytes, guid);
    return true;
}

void GuidToBytes(const GUID& guid, BYTE bytes[16])
{
    // The shifts run upwards, so 0x12345678 is stored as 78 56 34 12.
    for (int i = 0; i < 4; ++i) bytes[i] = static_cast<BYTE>(guid.Data1 >> (8 * i));
    bytes[4] = static_cast<BYTE>(guid.Data2);
    bytes[5] = static_cast<BYTE>(guid.Data2 >> 8);
    bytes[6] = static_cast<BYTE>(guid.Data3);
    bytes[7] = static_cast<BYTE>(guid.Data3 >> 8);
    for (int i = 0; i < 8; ++i) bytes[8 + i] = guid.Data4[i];
}

void GuidFromBytes(const BYTE bytes[16], GUID& guid)
{
    guid.Data1 = DWORD(bytes[0]) | (DWORD(bytes[1]) << 8) | (DWORD(bytes[2]) << 16) | (DWORD(bytes[3]) << 24);
    guid.Data2 = static_cast<WORD>(bytes[4] | (bytes[5] << 8));
    guid.Data3 = static_cast<WORD>(bytes[6] | (bytes[7] << 8));
    for (int i = 0; i < 8; ++i) guid.Data4[i] = bytes[8 + i];
}

}  // namespace VZR::Platform
