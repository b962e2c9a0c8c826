// Walks a fixed-size little-endian record in either direction, so that one field list per
// record (its Serialise function) both writes and reads it.
//
// Every field names its byte offset; the cursor checks that the offsets follow each other
// with no gap or overlap and that the record ends at its stated size, so the field list is
// also the record's layout table. Reading forces every text field to end with a terminator
// and never reads past the given bytes. Used by one thread at a time.
#pragma once

#include <cassert>
#include <cstddef>

#include "VZTypes.h"

namespace VZR {

class VZ_WireCursor {
public:
    // Writes into bytes[0..size).
    VZ_WireCursor(BYTE* bytes, size_t size);
    // Reads from bytes[0..size).
    VZ_WireCursor(const BYTE* bytes, size_t size);

    bool IsWriting() const { return m_pWrite != nullptr; }

    void U32(size_t offset, DWORD& value);
    void I32(size_t offset, INT& value);
    void U64(size_t offset, QWORD& value);
    void F32(size_t offset, float& value);  // the float's bits, unchanged
    void F32Array(size_t offset, float* values, size_t count);
    void I32Array(size_t offset, INT* values, size_t count);
    // A UTF-16 text field of chars code units, zero-terminated inside the field; written with
    // zeros after the terminator.
    void Text(size_t offset, WCHAR* text, size_t chars);
    void Bytes(size_t offset, BYTE* bytes, size_t n);
    // A reserved or local field: written as zeros, skipped on reading.
    void Zero(size_t offset, size_t n);

    // True when every field was in order and in range and the last one ended at size.
    bool Finish(size_t size) const { return m_bOk && m_uPos == size; }

private:
    bool Begin(size_t offset, size_t n);

    BYTE* m_pWrite = nullptr;
    const BYTE* m_pRead = nullptr;
    size_t m_uSize = 0;
    size_t m_uPos = 0;
    bool m_bOk = true;
};

// A fixed-size record R (with Serialise(VZ_WireCursor&) and kWireSize) as the payload of a
// message, and back. Decoding fails unless the payload is exactly kWireSize bytes.
template <class R> void EncodeRecord(const R& record, BYTE* bytes)
{
    VZ_WireCursor cursor(bytes, R::kWireSize);
    const_cast<R&>(record).Serialise(cursor);  // a writing cursor only reads the fields
    assert(cursor.Finish(R::kWireSize) && "the field list must cover the record exactly");
}

template <class R> bool DecodeRecord(R& record, const BYTE* bytes, size_t size)
{
    if (size != R::kWireSize) return false;
    R decoded = record;
    VZ_WireCursor cursor(bytes, size);
    decoded.Serialise(cursor);
    if (!cursor.Finish(R::kWireSize)) return false;
    record = decoded;
    return true;
}

}  // namespace VZR
