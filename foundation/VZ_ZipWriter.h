// ZIP archives for handing files to someone else: a course with the files it uses ("Save And
// Zip") and a saved game for play-by-mail. Each file is one raw-deflate entry (level 6), then
// the central directory and the end record; no data descriptors, extra fields, comments,
// encryption or 64-bit sizes.
//
// Layout (little-endian):
//   local header   0 sig 0x04034b50 | 4 need 20 | 6 flags 0 | 8 method 8 | 10 DOS time |
//                  12 DOS date | 14 CRC-32 | 18 packed size | 22 size | 26 name length |
//                  28 extra 0 | 30 name
//   central header 0 sig 0x02014b50 | 4 made 20 | 6 need 20 | 8 flags | 10 method | 12 time |
//                  14 date | 16 CRC | 20 packed | 24 size | 28 name length | 30 extra 0 |
//                  32 comment 0 | 34 disk 0 | 36 internal 0 | 38 external 0 | 42 local offset |
//                  46 name
//   end record     0 sig 0x06054b50 | 4 disk 0 | 6 disk 0 | 8 entries | 10 entries |
//                  12 directory size | 16 directory offset | 20 comment 0
//
// Every entry carries the archive's creation time in UTC, not its file's. Stored names are
// relative with "/" between components, upper-cased (ASCII); an absolute name, one with a
// drive or a "." or ".." component is refused, and names equal but for case are stored once
// (the first). The archive is written under a temporary name and renamed, so any failure (a
// source that cannot be read whole, a write, the compressor, more than 65,535 entries or an
// archive past 4 GiB) returns false and leaves no file.
//
// Thread: any; no state between calls.
#pragma once

#include <ctime>
#include <string>
#include <vector>

#include "VZTypes.h"
#include "foundation/VZ_ResourceList.h"

namespace VZR {

class VZ_FileStream;

// The stored form of a name: backslashes become "/", empty components go, ASCII upper case.
// False for a name that is empty, absolute, has a drive or ":" or a "." or ".." component.
bool MakeZipStoredName(const char* pszName, std::string& sStored);

// MS-DOS time and date words of a moment in UTC.
void ZipDosTime(std::time_t tMoment, WORD& wTime, WORD& wDate);

// Writes the files in list order (szSource: the file, szStored: its name inside).
bool WriteZipArchive(const std::vector<ResourcePackFile>& xFiles, const WCHAR* pszOutput);
// The same with the moment every entry carries.
bool WriteZipArchive(const std::vector<ResourcePackFile>& xFiles, const WCHAR* pszOutput, std::time_t tMoment);
bool ZipSingleFile(const WCHAR* pszSource, const WCHAR* pszOutput, const char* pszStored);

// Compresses the whole source file at the output's position as one raw deflate stream (level
// 6); the source's CRC-32, its size and the bytes written come back. False when the source
// cannot be read whole, it passes 4 GiB, the compressor fails or a write fails.
bool DeflateFileInto(const WCHAR* pszSource, VZ_FileStream& xOutput, DWORD& dwCRC, DWORD& dwSize, DWORD& dwPacked);

}  // namespace VZR
