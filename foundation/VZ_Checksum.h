// Checksums and the password digest.
//
// CRC-32 is the standard one of ZIP and PNG (ISO-HDLC: reflected polynomial 0xEDB88320,
// initial value and final XOR 0xFFFFFFFF), computed by zlib's crc32 many bytes at a time.
// ComputeCRC32 and Crc32 are the same function under the two names callers use;
// ComputeCRC32Table is kept for start-up code and has nothing left to prepare. Name hashes
// (sounds, textures, languages, the file cache, section identifiers) are the CRC-32 of a text's bytes: UTF-16LE for
// wide text, no terminator.
//
// ComputeSHA1 is the 160-bit digest with which course edit passwords are compared. It keeps
// the shape of SHA-1 but not its result (little-endian words, its own first-round function
// and chaining); course files store digests made this way, so it must not be "corrected".
//
// Thread: any.
#pragma once

#include <cstddef>

#include "VZTypes.h"

namespace VZR {

DWORD ComputeCRC32(const void* data, size_t length);
DWORD Crc32(const void* data, size_t length);
void ComputeCRC32Table();
// Continues a CRC over more bytes: start from 0xFFFFFFFF, feed blocks, invert at the end.
DWORD Crc32Update(DWORD crc, const void* data, size_t length);

DWORD HashWideString(const WCHAR* text);
DWORD HashNarrowString(const char* text);

// CRC-32 of a file's bytes; 0 for an empty, missing or unreadable file.
DWORD ComputeFileCRC32(const WCHAR* path);

// The five digest words of a wide text; stored as 20 bytes, each word little-endian.
void ComputeSHA1(const WCHAR* text, DWORD digest[5]);

}  // namespace VZR
