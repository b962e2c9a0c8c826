// VZ_SaveData: the base of every saved record (course header, hole, tee, pin, line, placed
// object, template, triangle mesh, player profile ...). A record is a transfer object: a saver
// fills one from the live object and writes it; a loader builds one with its defaults, reads
// it and then builds the live object from it.
//
// On disk a record is exactly size bytes, little-endian:
//
//   offset  width      field
//   0       int32      size      total length, header included (fixed per record class)
//   4       4 bytes    tag       four characters; a three-letter tag ends in a zero byte
//   8       int32      version   layout version of the record class
//   12      uint32     copy of the payload's first four bytes (dropped on reading)
//   16      size - 16  payload   the record class's fields, 4-byte aligned, no pointers
//
// A concrete record keeps its fields in one plain struct (static_assert'ed to size - 16
// bytes) and returns it from GetPayload; the generic read and write here then serve both
// directions. Owners may write data of their own right behind a record; size never covers it.
//
// Reading accepts a stored size up to the class's own size (an older, shorter layout: the
// fields behind it keep their defaults) and a version up to the class's own version, and
// refuses everything else: a size below 16, a larger size, another tag, a newer or negative
// version, and a header or payload cut short by the end of the stream.
//
// Owner: the saver or loader that made it. Thread: any, one at a time.
#pragma once

#include "VZTypes.h"

namespace VZR {

class VZ_FileStream;

// The 16-byte header as it lies in the stream.
struct SaveChunkHeader {
    INT iSize;
    char acTag[4];
    INT iVersion;
    DWORD dwFirstWord;  // copy of the payload's first four bytes
};
static_assert(sizeof(SaveChunkHeader) == 16, "saved-record header is 16 bytes");

class VZ_SaveData {
public:
    static constexpr INT kHeaderSize = 16;

    // Copies at most four characters of tag (a shorter tag is padded with zero bytes).
    VZ_SaveData(INT size, const char* tag, INT version);
    virtual ~VZ_SaveData() = default;

    // Reads header and payload; false when refused (the record keeps its values then).
    // A record without a payload reads nothing and reports success.
    virtual bool Read(VZ_FileStream* stream);
    // Writes the 16-byte header; returns the payload length (size - 16).
    virtual INT WriteHeader(VZ_FileStream* stream);
    // Writes the whole record: header, then size - 16 payload bytes. True when the stream
    // took every byte.
    virtual bool Write(VZ_FileStream* stream);

    // Reads and checks a header; the payload length (stored size - 16), or -1 when refused.
    // With checkTag false the record takes over the tag read.
    INT ReadHeader(VZ_FileStream* stream, bool checkTag);

    INT GetSize() const { return m_iSize; }
    const char* GetTag() const { return m_acTag; }  // four bytes, not zero-terminated
    INT GetVersion() const { return m_iVersion; }
    void SetVersion(INT version) { m_iVersion = version; }

protected:
    // The record's payload: GetSize() - 16 bytes of plain little-endian fields, or null for a
    // record that carries none.
    virtual BYTE* GetPayload() { return nullptr; }

private:
    INT m_iSize;
    char m_acTag[4];
    INT m_iVersion;
};

}  // namespace VZR
