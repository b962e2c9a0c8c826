// The course's edit password: only a 20-byte digest is kept, inside the settings record, so it
// travels with every course file. The digest is SHA-1 over the password's UTF-16LE bytes with
// the byte order that stored files rely on: each 64-byte block's sixteen message words are
// read little-endian, the padding ends with the bit length as a little-endian 32-bit value
// followed by four zero bytes, and H0..H4 are stored little-endian.
//
// The password itself is never kept, logged or shown; digests are compared in constant time.
// Thread: any.
#pragma once

#include "VZTypes.h"

namespace VZR {
class VZ_EditPassword {
public:
    static constexpr int kDigestSize = 20;

    // The digest of length characters of text (no terminator hashed).
    static void ComputeSHA1(const WCHAR* pszText, size_t uLength, BYTE abyDigest[kDigestSize]);
    // Equal digests, compared without an early exit.
    static bool DigestsEqual(const BYTE* pbyA, const BYTE* pbyB);
    // True when the entered text, upper-cased first when bUpperCase, gives the stored digest.
    static bool Matches(const WCHAR* pszEntered, bool bUpperCase, const BYTE* pbyStored);
};
}  // namespace VZR
