/*
 * Checks an entered edit password against a stored 20-byte digest. Matches copies the text into a
 * bounded buffer, upper-casing it on request, ComputeSHA1 spreads it into bytes, pads them and
 * feeds 64-byte blocks to Block, and DigestsEqual compares the outcome. The five state words carry
 * over from block to block, so blocks must be processed in message order.
 */
#include "course/VZ_EditPassword.h"

#include <cstring>
#include <vector>

#include "platform/VZPlatformText.h"

namespace VZR {
namespace {
DWORD Rotl(DWORD x, int n)
{
    // n must be 1 to 31, because shifting a 32-bit value by 32 is undefined.
    return (x << n) | (x >> (32 - n));
}

void PutLE(BYTE* p, DWORD v)
{
    p[0] = static_cast<BYTE>(v);
    p[1] = static_cast<BYTE>(v >> 8);
    p[2] = static_cast<BYTE>(v >> 16);
    p[3] = static_cast<BYTE>(v >> 24);
}

void Block(DWORD h[5], const BYTE* pbyBlock)
{
    DWORD w[80];
    // Bytes 01 02 03 04 become 0x04030201 here, where standard SHA-1 reads 0x01020304. A library
    // SHA-1 would therefore give other digests and lock existing courses.
    for (int i = 0; i < 16; ++i)
        w[i] = DWORD(pbyBlock[4 * i]) | DWORD(pbyBlock[4 * i + 1]) << 8 | DWORD(pbyBlock[4 * i + 2]) << 16 |
               DWORD(pbyBlock[4 * i + 3]) << 24;
    for (int i = 16; i < 80; ++i) w[i] = Rotl(w[i - 3] ^ w[i - 8] ^ w[i - 14] ^ w[i - 16], 1);
    DWORD a = h[0], b = h[1], c = h[2], d = h[3], e = h[4];
    for (int i = 0; i < 80; ++i) {
        DWORD f, k;
        if (i < 20) f = (b & c) | (~b & d), k = 0x5A827999;
        else if (i < 40) f = b ^ c ^ d, k = 0x6ED9EBA1;
        else if (i < 60) f = (b & c) | (b & d) | (c & d), k = 0x8F1BBCDC;
        else f = b ^ c ^ d, k = 0xCA62C1D6;
        const DWORD t = Rotl(a, 5) + f + e + k + w[i];
        e = d;
        d = c;
        c = Rotl(b, 30);
        b = a;
        a = t;
    }
    h[0] += a;
    h[1] += b;
    h[2] += c;
    h[3] += d;
    h[4] += e;
}
}  // namespace

void VZ_EditPassword::ComputeSHA1(const WCHAR* pszText, size_t uLength, BYTE abyDigest[kDigestSize])
{
    std::vector<BYTE> xMessage;
    // The 72 covers the longest padding: one 0x80 byte, up to 63 zeros and 8 length bytes. Without
    // a reallocation, no copy of the message stays behind in a freed block.
    xMessage.reserve(uLength * 2 + 72);
    for (size_t i = 0; i < uLength; ++i) {
        xMessage.push_back(static_cast<BYTE>(pszText[i]));
        xMessage.push_back(static_cast<BYTE>(pszText[i] >> 8));
    }
    // Taken before padding, as only message bits count: 3 characters give 6 bytes, so 48.
    const DWORD dwBits = static_cast<DWORD>(xMessage.size() * 8);
    xMessage.push_back(0x80);
    while (xMessage.size() % 64 != 56) xMessage.push_back(0);
    BYTE abyLength[8] = {};
    PutLE(abyLength, dwBits);
    xMessage.insert(xMessage.end(), abyLength, abyLength + 8);

    DWORD h[5] = {0x67452301, 0xEFCDAB89, 0x98BADCFE, 0x10325476, 0xC3D2E1F0};
    for (size_t i = 0; i < xMessage.size(); i += 64) Block(h, xMessage.data() + i);
    for (int i = 0; i < 5; ++i) PutLE(abyDigest + 4 * i, h[i]);
    // The message held the password: do not leave it in freed memory.
    volatile BYTE* pbyWipe = xMessage.data();
    for (size_t i = 0; i < xMessage.size(); ++i) pbyWipe[i] = 0;
}

bool VZ_EditPassword::DigestsEqual(const BYTE* pbyA, const BYTE* pbyB)
{
    BYTE byDiff = 0;
    for (int i = 0; i < kDigestSize; ++i) byDiff |= static_cast<BYTE>(pbyA[i] ^ pbyB[i]);
    return byDiff == 0;
}

bool VZ_EditPassword::Matches(const WCHAR* pszEntered, bool bUpperCase, const BYTE* pbyStored)
{
    WCHAR acText[257] = {};
    size_t n = 0;
    // Stops at 256 characters and ignores the rest; null hashes as empty text.
    for (; n < 256 && pszEntered && pszEntered[n]; ++n) {
        WCHAR c = pszEntered[n];
        // The older format upper-cased letters beyond ASCII too (accented Latin, Cyrillic).
        if (bUpperCase) c = Platform::WideToUpper(c);
        acText[n] = c;
    }
    BYTE abyDigest[kDigestSize];
    ComputeSHA1(acText, n, abyDigest);
    volatile WCHAR* pxWipe = acText;
    for (size_t i = 0; i < n; ++i) pxWipe[i] = 0;
    return DigestsEqual(abyDigest, pbyStored);
}
}  // namespace VZR
