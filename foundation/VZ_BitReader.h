// VZ_BitReader: reads single bits from a stream, 32-bit little-endian word by word, each
// word from bit 31 down to bit 0 (the terrain's split-bit stream).
//
// Owner: the reader of the stream; the stream is borrowed and set by the owner. Thread: one.
#pragma once

#include "VZTypes.h"

namespace VZR {

class VZ_FileStream;

class VZ_BitReader {
public:
    VZ_BitReader() = default;

    void SetStream(VZ_FileStream* stream)
    {
        m_pxStream = stream;
        m_iBitsLeft = 0;
    }
    VZ_FileStream* GetStream() const { return m_pxStream; }

    // 0 or 1; 0 when no stream is set. A word cut short by the end of the stream counts its
    // missing bytes as zero.
    int ReadBit();

private:
    VZ_FileStream* m_pxStream = nullptr;
    DWORD m_dwWord = 0;
    int m_iBitsLeft = 0;  // 0 to 32
};

}  // namespace VZR
