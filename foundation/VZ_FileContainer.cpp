/*
 * Writes and reads the container framing, over a file stream or a block of memory. Writing needs a
 * fixed order: container start, then start, data and end for each section, then container end,
 * with the offset from each start call passed to its matching end call. Both finders begin at the
 * first-section offset and step by section length until the identifier matches, the count is used
 * up or a header fails its checks. Found data comes back as a new array that the caller frees.
 */
#include "foundation/VZ_FileContainer.h"

#include <cstring>
#include <new>

#include "foundation/VZ_FileStream.h"

namespace VZR {

namespace {

constexpr DWORD kSectionHeaderSize = sizeof(FileSectionHeader);

// The section data copied into a new array; null when the allocation fails.
BYTE* CopyOut(const BYTE* data, DWORD length, DWORD* outLength)
{
    // A length of 0 still gives a non-null array, which is how callers tell an empty section from
    // a missing one.
    BYTE* copy = new (std::nothrow) BYTE[length];
    if (!copy) return nullptr;
    if (length) std::memcpy(copy, data, length);
    if (outLength) *outLength = length;
    return copy;
}

DWORD ReadWord(const BYTE* at)
{
    DWORD value;
    // Copied bytewise because sections are not aligned: one with 7 data bytes at offset 16 puts
    // the next header at 35.
    std::memcpy(&value, at, sizeof value);
    return value;
}

}  // namespace

FileContainerHeader::FileContainerHeader()
    : dwMagic(kFileContainerMagic), dwSectionCount(0), dwReserved(0), dwFirstSection(sizeof(FileContainerHeader))
{
}

bool FileContainerHeader::Read(VZ_FileStream* stream)
{
    // The bytes are read straight into this object, so its fields are meaningful only after a true
    // result.
    if (!stream || stream->Read(this, sizeof *this) != sizeof *this) return false;
    return dwMagic == kFileContainerMagic;
}

bool FileContainerHeader::Write(VZ_FileStream* stream) const
{
    return stream && stream->Write(this, sizeof *this) == sizeof *this;
}

FileSectionHeader::FileSectionHeader() : dwMagic(kFileSectionMagic), dwID(0), dwLength(kSectionHeaderSize) {}

FileSectionHeader::FileSectionHeader(DWORD id) : dwMagic(kFileSectionMagic), dwID(id), dwLength(kSectionHeaderSize) {}

bool FileSectionHeader::Read(VZ_FileStream* stream, DWORD limit)
{
    if (!stream) return false;
    // Taken before the read moves the stream, because dwLength counts from the header's first
    // byte.
    const DWORD start = stream->Tell();
    if (limit == 0) limit = stream->GetFileSize();
    if (stream->Read(this, sizeof *this) != sizeof *this) return false;
    if (dwMagic != kFileSectionMagic || dwLength < kSectionHeaderSize) return false;
    // Compared by subtraction because a sum could wrap: start 16 plus length 0xFFFFFFF8 gives 8 in
    // 32 bits and would pass. Checking start first keeps the subtraction from wrapping.
    return start <= limit && dwLength <= limit - start;
}

bool FileSectionHeader::Write(VZ_FileStream* stream) const
{
    return stream && stream->Write(this, sizeof *this) == sizeof *this;
}

DWORD WriteContainerStart(VZ_FileStream* stream)
{
    if (!stream) return 0;
    const DWORD start = stream->Tell();
    FileContainerHeader header;
    // The offset counts from the start of the stream, not of the container: a container at 48 has
    // its first section at 64.
    header.dwFirstSection = start + sizeof header;
    header.Write(stream);
    return start;
}

bool WriteContainerEnd(VZ_FileStream* stream, DWORD start, DWORD sectionCount)
{
    if (!stream) return false;
    const DWORD end = stream->Tell();
    // The header is built afresh, not read back, so the first-section offset has to be set again
    // along with the count.
    FileContainerHeader header;
    header.dwSectionCount = sectionCount;
    header.dwFirstSection = start + sizeof header;
    stream->Seek(start);
    const bool ok = header.Write(stream);
    stream->Seek(end);
    return ok;
}

DWORD WriteSectionStart(VZ_FileStream* stream, DWORD id)
{
    if (!stream) return 0;
    const DWORD start = stream->Tell();
    FileSectionHeader(id).Write(stream);
    return start;
}

bool WriteSectionEnd(VZ_FileStream* stream, DWORD start, DWORD id)
{
    if (!stream) return false;
    const DWORD end = stream->Tell();
    // The identifier written here replaces the one from WriteSectionStart, so both calls must be
    // given the same id.
    FileSectionHeader header(id);
    // The difference includes the header: 7 data bytes give 19.
    header.dwLength = end - start;
    stream->Seek(start);
    const bool ok = header.Write(stream);
    stream->Seek(end);
    return ok;
}

BYTE* LoadContainerSection(const WCHAR* path, DWORD id, DWORD* outLength)
{
    VZ_FileStream stream;
    if (!stream.OpenRead(path)) return nullptr;
    const DWORD fileSize = stream.GetFileSize();
    FileContainerHeader container;
    if (!container.Read(&stream) || container.dwFirstSection > fileSize) return nullptr;

    DWORD position = container.dwFirstSection;
    for (DWORD i = 0; i < container.dwSectionCount; ++i) {
        // Reading a header leaves the stream at that section's data, so each round must seek to
        // the next header itself.
        stream.Seek(position);
        FileSectionHeader section;
        if (!section.Read(&stream, fileSize)) return nullptr;
        if (section.dwID != id) {
            // Cannot wrap or pass the end of the file, since Read has accepted the section against
            // fileSize.
            position += section.dwLength;
            continue;
        }
        // Read has ensured a length of at least 12, so this cannot go below zero. The stream now
        // stands at the data.
        const DWORD length = section.GetDataLength();
        BYTE* data = new (std::nothrow) BYTE[length];
        if (!data) return nullptr;
        if (stream.Read(data, length) != length) {
            delete[] data;
            return nullptr;
        }
        if (outLength) *outLength = length;
        return data;
    }
    return nullptr;
}

BYTE* FindContainerSection(const void* container, DWORD size, DWORD id, DWORD* outLength)
{
    if (!container || size < sizeof(FileContainerHeader)) return nullptr;
    const BYTE* base = static_cast<const BYTE*>(container);
    if (ReadWord(base) != kFileContainerMagic) return nullptr;
    const DWORD count = ReadWord(base + 4);
    // Applied from the block's first byte, so the container must stand at the start of the stream
    // its offset was written for.
    DWORD position = ReadWord(base + 12);

    for (DWORD i = 0; i < count; ++i) {
        // The order matters: position is known to be within size before the subtraction, and 12
        // bytes must remain before the header words are read.
        if (position > size || size - position < kSectionHeaderSize) return nullptr;
        const BYTE* at = base + position;
        const DWORD length = ReadWord(at + 8);
        if (ReadWord(at) != kFileSectionMagic || length < kSectionHeaderSize || length > size - position)
            return nullptr;
        if (ReadWord(at + 4) == id) return CopyOut(at + kSectionHeaderSize, length - kSectionHeaderSize, outLength);
        position += length;
    }
    return nullptr;
}

}  // namespace VZR
