// The records of the Resources section (0x01AE3501) of published and play-by-mail course
// files. The section's data is a nested container; each sub-section holds one record followed
// at once by the packed file (the record's data offset equals its size):
//
//   sub-section  record  size  file
//   0x4592B98F   RTXT     548  the texture as a DDS file
//   0xB777B679   RSND     568  the whole WAV file (its 18-byte format copied in the record)
//   0x78120D4C   ROBJ     548  the model file, texture names relative to its folder
//   0xDD41CED6   RSPT     552  the tree file (record kept by the tree engine)
//   0xDE5C5B5A   RGEN     544  the file unchanged
//
// Every record starts with the name the course's objects know the file by (260 wide
// characters): ":SYSTEM:\..." for a file under the data root, else a path under the resources
// folder. Names and sizes come from outside: readers check both before anything is used.
//
// Thread: main.
#pragma once

#include <cstddef>

#include "VZTypes.h"
#include "course/VZ_CourseRecords.h"

namespace VZR {

namespace ResourceSection {
constexpr DWORD kTexture = 0x4592B98F;
constexpr DWORD kSound = 0xB777B679;
constexpr DWORD kObject = 0x78120D4C;
constexpr DWORD kTree = 0xDD41CED6;
constexpr DWORD kOther = 0xDE5C5B5A;
}  // namespace ResourceSection

// RTXT and ROBJ share one layout.
struct ResFilePayload {
    WCHAR acName[260];
    DWORD dwFlags;
    DWORD dwDataOffset;
    DWORD dwDataSize;
};
static_assert(sizeof(ResFilePayload) == 548 - 16);
static_assert(offsetof(ResFilePayload, dwFlags) == 536 - 16);

class VZ_ResTextureHeader : public VZ_PayloadRecord<ResFilePayload> {
public:
    VZ_ResTextureHeader() : VZ_PayloadRecord(548, "RTXT", 1) { m_xData.dwDataOffset = 548; }
};

class VZ_ResObjectHeader : public VZ_PayloadRecord<ResFilePayload> {
public:
    VZ_ResObjectHeader() : VZ_PayloadRecord(548, "ROBJ", 1) { m_xData.dwDataOffset = 548; }
};

struct ResSoundPayload {
    WCHAR acName[260];
    DWORD dwFlags;
    DWORD dwDataOffset;
    DWORD dwDataSize;
    BYTE abWaveFormat[18];
    WORD wReserved;
};
static_assert(sizeof(ResSoundPayload) == 568 - 16);
static_assert(offsetof(ResSoundPayload, abWaveFormat) == 548 - 16);

class VZ_ResSoundHeader : public VZ_PayloadRecord<ResSoundPayload> {
public:
    VZ_ResSoundHeader() : VZ_PayloadRecord(568, "RSND", 1) { m_xData.dwDataOffset = 568; }
};

// The tree record's payload: the course reads it when it takes a tree out of another course
// file (the play-by-mail fallback); the tree engine's record (VZ_ResSpeedTreeHeader) reads and
// writes it with its data.
struct ResTreePayload {
    WCHAR acName[260];
    DWORD dwFlags;
    DWORD dwSecond;
    DWORD dwDataOffset;
    DWORD dwDataSize;
};
static_assert(sizeof(ResTreePayload) == 552 - 16);
static_assert(offsetof(ResTreePayload, dwDataOffset) == 544 - 16);

class VZ_ResTreeHeader : public VZ_PayloadRecord<ResTreePayload> {
public:
    VZ_ResTreeHeader() : VZ_PayloadRecord(552, "RSPT", 1) { m_xData.dwDataOffset = 552; }
};

struct ResGenericPayload {
    WCHAR acName[260];
    DWORD dwDataOffset;
    DWORD dwDataSize;
};
static_assert(sizeof(ResGenericPayload) == 544 - 16);

class VZ_ResGenericHeader : public VZ_PayloadRecord<ResGenericPayload> {
public:
    VZ_ResGenericHeader() : VZ_PayloadRecord(544, "RGEN", 1) { m_xData.dwDataOffset = 544; }
};

}  // namespace VZR
