// The keyed section container: the one framing of every chunked file and data block (course
// files with their nested hole and resource containers, model files, player files, the
// language tables). All words little-endian.
//
//   FileContainerHeader, 16 bytes          FileSectionHeader, 12 bytes
//   0  magic 0x40a41481                    0  magic 0x8a3dda02
//   4  section count                       4  section identifier (often a name's CRC-32)
//   8  reserved, written 0, never read     8  length of the whole section, header included
//   12 first-section offset, counted
//      from the start of the stream
//
// Sections follow one another without gaps: the next header stands at a section's start
// plus its length. Readers find sections by identifier and skip the rest by length.
//
// Outside bytes are never trusted: a section header is accepted only when it was read whole,
// carries the magic, has a length of at least 12 and ends within the bytes available (the
// stream's size, or the enclosing block). Every walk therefore advances by at least 12 bytes
// per section inside a bounded range, so a huge count cannot walk garbage.
//
// Writing: WriteContainerStart / WriteSectionStart write placeholders; WriteSectionEnd and
// WriteContainerEnd seek back, write the real lengths and count, and return to the end.
//
// Thread: any, one stream at a time.
#pragma once

#include "VZTypes.h"

namespace VZR {

class VZ_FileStream;

constexpr DWORD kFileContainerMagic = 0x40a41481;
constexpr DWORD kFileSectionMagic = 0x8a3dda02;

struct FileContainerHeader {
    DWORD dwMagic;
    DWORD dwSectionCount;
    DWORD dwReserved;
    DWORD dwFirstSection;  // absolute offset of the first section in the stream

    FileContainerHeader();

    // Reads 16 bytes at the stream's position. True when all came and the magic is right.
    bool Read(VZ_FileStream* stream);
    bool Write(VZ_FileStream* stream) const;
};
static_assert(sizeof(FileContainerHeader) == 16, "container header is 16 bytes");

struct FileSectionHeader {
    DWORD dwMagic;
    DWORD dwID;
    DWORD dwLength;  // whole section, these 12 bytes included

    FileSectionHeader();
    explicit FileSectionHeader(DWORD id);

    // Reads 12 bytes at the stream's position. True when all came, the magic is right, the
    // length is at least 12 and the section ends at or before limit (an absolute offset;
    // the stream's size when limit is 0).
    bool Read(VZ_FileStream* stream, DWORD limit = 0);
    bool Write(VZ_FileStream* stream) const;
    DWORD GetDataLength() const { return dwLength - sizeof(FileSectionHeader); }
};
static_assert(sizeof(FileSectionHeader) == 12, "section header is 12 bytes");

// Writes a container header with count 0 and its first-section offset right behind it;
// returns where it stands.
DWORD WriteContainerStart(VZ_FileStream* stream);
// Rewrites the header at start with the count and returns to the end. True when it went in.
bool WriteContainerEnd(VZ_FileStream* stream, DWORD start, DWORD sectionCount);
// Writes a section header of length 12; returns where it stands.
DWORD WriteSectionStart(VZ_FileStream* stream, DWORD id);
// Rewrites the section header at start with the length up to here; returns to the end.
bool WriteSectionEnd(VZ_FileStream* stream, DWORD start, DWORD id);

// The data of the first section with the identifier in the container that opens the file
// at path, as a new array (free with delete[]), or null: a missing file, a damaged header,
// a damaged or cut-short section before the match, no such section. outLength receives the
// data's length on success only.
BYTE* LoadContainerSection(const WCHAR* path, DWORD id, DWORD* outLength = nullptr);

// The same over a container held whole in memory, size bytes long; the walk never reads
// outside those bytes.
BYTE* FindContainerSection(const void* container, DWORD size, DWORD id, DWORD* outLength = nullptr);

}  // namespace VZR
