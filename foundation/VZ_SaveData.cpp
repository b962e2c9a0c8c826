/*
 * Moves fixed-size records between a stream and the plain payload that a derived class exposes
 * through GetPayload. Read lets ReadHeader check and consume the 16 header bytes, then fetches the
 * payload by way of a scratch buffer; Write sends the header and then the payload. A refusal does
 * not move the stream back, so a caller that wants to try something else must reposition it.
 */
#include "foundation/VZ_SaveData.h"

#include <bit>
#include <cstring>
#include <vector>

#include "foundation/VZ_FileStream.h"

namespace VZR {

static_assert(std::endian::native == std::endian::little, "records are stored as raw little-endian images");

VZ_SaveData::VZ_SaveData(INT size, const char* tag, INT version) : m_iSize(size), m_acTag{}, m_iVersion(version)
{
    // A null tag leaves all four bytes zero.
    for (int i = 0; tag && i < 4 && tag[i]; ++i) m_acTag[i] = tag[i];
}

INT VZ_SaveData::ReadHeader(VZ_FileStream* stream, bool checkTag)
{
    if (!stream) return -1;
    // The first 12 bytes are checked before the last header word is read, so a refused field
    // leaves the stream 12 bytes on and an accepted header 16.
    BYTE head[12];
    if (stream->Read(head, sizeof head) != sizeof head) return -1;
    INT size;
    char tag[4];
    INT version;
    std::memcpy(&size, head, 4);
    std::memcpy(tag, head + 4, 4);
    std::memcpy(&version, head + 8, 4);

    // A stored size below the header's own 16 bytes cannot be a record.
    if (size < kHeaderSize || size > m_iSize) return -1;
    if (checkTag) {
        if (std::memcmp(tag, m_acTag, 4) != 0) return -1;
    } else {
        std::memcpy(m_acTag, tag, 4);
    }
    if (version < 0 || version > m_iVersion) return -1;

    DWORD firstWord;
    if (stream->Read(&firstWord, sizeof firstWord) != sizeof firstWord) return -1;
    // The record adopts the stored version, and a later Write stores that number again.
    m_iVersion = version;
    return size - kHeaderSize;
}

bool VZ_SaveData::Read(VZ_FileStream* stream)
{
    BYTE* payload = GetPayload();
    // Returns before the stream is touched, so even a null stream passes here.
    if (!payload) return true;
    const INT length = ReadHeader(stream, true);
    if (length < 0) return false;
    // Read into a scratch copy first, so a payload cut short leaves the record as it was; the
    // usual record's scratch is on the stack (a load reads thousands of records).
    BYTE small[256];
    std::vector<BYTE> large;
    BYTE* scratch = small;
    // A payload of 256 bytes still fits on the stack; 257 goes to the vector.
    if (static_cast<size_t>(length) > sizeof small) {
        large.resize(static_cast<size_t>(length));
        scratch = large.data();
    }
    if (length > 0 && stream->Read(scratch, static_cast<DWORD>(length)) != static_cast<DWORD>(length)) return false;
    if (length > 0) std::memcpy(payload, scratch, static_cast<size_t>(length));
    return true;
}

INT VZ_SaveData::WriteHeader(VZ_FileStream* stream)
{
    const INT length = m_iSize - kHeaderSize;
    if (!stream) return length;
    SaveChunkHeader header;
    header.iSize = m_iSize;
    std::memcpy(header.acTag, m_acTag, 4);
    header.iVersion = m_iVersion;
    header.dwFirstWord = 0;
    // A payload under four bytes leaves the word 0, since copying it would read past the end.
    if (const BYTE* payload = GetPayload(); payload && length >= 4) std::memcpy(&header.dwFirstWord, payload, 4);
    stream->Write(&header, sizeof header);
    return length;
}

bool VZ_SaveData::Write(VZ_FileStream* stream)
{
    if (!stream) return false;
    const DWORD before = stream->Tell();
    // The qualified name bypasses any override of WriteHeader in a derived class.
    const INT length = VZ_SaveData::WriteHeader(stream);
    const BYTE* payload = GetPayload();
    if (payload && length > 0) stream->Write(payload, static_cast<DWORD>(length));
    // Without a payload only 16 bytes are written, so such a record succeeds only if its size is
    // 16.
    return stream->Tell() - before == static_cast<DWORD>(m_iSize) && !stream->HasError();
}

}  // namespace VZR
