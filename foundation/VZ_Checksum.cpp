#include "foundation/VZ_Checksum.h"

#include <zlib.h>

#include <vector>

#include "foundation/VZ_FileStream.h"
#include "foundation/VZ_FileUtils.h"
#include "platform/VZPlatformText.h"

namespace VZR {

namespace {

// zlib's crc32 computes the same standard CRC many bytes at a time; its state is kept
// uninverted, this file's inverted. Lengths go through in pieces that fit its unsigned int.
DWORD Update(DWORD crc, const void* data, size_t length)
{
    const Bytef* bytes = static_cast<const Bytef*>(data);
    uLong state = ~crc & 0xFFFFFFFFu;
    constexpr size_t kPiece = 1u << 30;
    while (length > 0) {
        const size_t take = length < kPiece ? length : kPiece;
        state = ::crc32(state, bytes, static_cast<uInt>(take));
        bytes += take;
        length -= take;
    }
    return ~static_cast<DWORD>(state);
}

constexpr DWORD Rotl(DWORD v, int n)
{
    return (v << n) | (v >> (32 - n));
}

// One 64-byte block of the password digest.
void DigestBlock(DWORD state[5], const BYTE* block)
{
    DWORD w[80];
    for (int t = 0; t < 16; ++t) {
        w[t] = DWORD(block[4 * t]) | DWORD(block[4 * t + 1]) << 8 | DWORD(block[4 * t + 2]) << 16 |
               DWORD(block[4 * t + 3]) << 24;
    }
    for (int t = 16; t < 80; ++t) w[t] = Rotl(w[t - 3] ^ w[t - 8] ^ w[t - 14] ^ w[t - 16], 1);

    DWORD a = state[0], b = state[1], c = state[2], d = state[3], e = state[4];
    for (int t = 0; t < 80; ++t) {
        DWORD f, k;
        if (t < 20) {
            // Logical, not bitwise, complement of b: stored digests depend on it.
            f = (b & c) | (d & (b == 0 ? 1u : 0u));
            k = 0x5A827999u;
        } else if (t < 40) {
            f = b ^ c ^ d;
            k = 0x6ED9EBA1u;
        } else if (t < 60) {
            f = (b & c) | (b & d) | (c & d);
            k = 0x8F1BBCDCu;
        } else {
            f = b ^ c ^ d;
            k = 0xCA62C1D6u;
        }
        const DWORD temp = Rotl(a, 5) + f + e + k + w[t];
        e = d;
        d = c;
        c = Rotl(b, 30);
        b = a;
        a = temp;
    }
    // The chaining adds the new first word, not the old words, to b..e.
    const DWORD h0 = state[0] + a;
    state[0] = h0;
    state[1] = b + h0;
    state[2] = c + h0;
    state[3] = d + h0;
    state[4] = e + h0;
}

}  // namespace

DWORD ComputeCRC32(const void* data, size_t length)
{
    if (!data) return 0;
    return ~Update(0xFFFFFFFFu, data, length);
}

void ComputeCRC32Table()
{
    // zlib's tables are constant: nothing to prepare.
}

DWORD Crc32Update(DWORD crc, const void* data, size_t length)
{
    if (!data) return crc;
    return Update(crc, data, length);
}

DWORD Crc32(const void* data, size_t length)
{
    if (!data) return 0;
    return ~Crc32Update(0xFFFFFFFFu, data, length);
}

DWORD HashWideString(const WCHAR* text)
{
    if (!text) return 0;
    const size_t count = Platform::WideLength(text);
    // UTF-16LE bytes; on this little-endian machine that is the array as it lies.
    return ComputeCRC32(text, count * sizeof(WCHAR));
}

DWORD HashNarrowString(const char* text)
{
    if (!text) return 0;
    size_t count = 0;
    while (text[count]) ++count;
    return ComputeCRC32(text, count);
}

DWORD ComputeFileCRC32(const WCHAR* path)
{
    const DWORD size = GetFileSizeByName(path);
    if (size == 0) return 0;
    VZ_FileStream stream;
    if (size <= 0x1FFFFF) {
        if (!stream.OpenRead(path)) return 0;
        std::vector<BYTE> bytes(size);
        const DWORD got = stream.Read(bytes.data(), size);
        return Crc32(bytes.data(), got);
    }
    // Large files go through a 2 MB stream buffer.
    stream.SetCapacity(0x200000);
    if (!stream.OpenRead(path)) return 0;
    std::vector<BYTE> block(0x200000);
    DWORD crc = 0xFFFFFFFFu;
    while (DWORD got = stream.Read(block.data(), static_cast<DWORD>(block.size())))
        crc = Crc32Update(crc, block.data(), got);
    return ~crc;
}

void ComputeSHA1(const WCHAR* text, DWORD digest[5])
{
    if (!digest) return;
    DWORD state[5] = {0x67452301u, 0xEFCDAB89u, 0x98BADCFEu, 0x10325476u, 0xC3D2E1F0u};
    const size_t chars = text ? Platform::WideLength(text) : 0;
    std::vector<BYTE> message(chars * 2);
    for (size_t i = 0; i < chars; ++i) {
        message[2 * i] = static_cast<BYTE>(text[i] & 0xFF);
        message[2 * i + 1] = static_cast<BYTE>(text[i] >> 8);
    }
    const DWORD bits = static_cast<DWORD>(message.size() * 8);
    message.push_back(0x80);
    while (message.size() % 64 != 56) message.push_back(0);
    for (int i = 0; i < 4; ++i) message.push_back(static_cast<BYTE>(bits >> (8 * i)));
    for (int i = 0; i < 4; ++i) message.push_back(0);
    for (size_t offset = 0; offset < message.size(); offset += 64) DigestBlock(state, message.data() + offset);
    for (int i = 0; i < 5; ++i) digest[i] = state[i];
}

}  // namespace VZR
