// What course lists, a round's set-up and a network join read of a published course (".VJP")
// without loading it: its texts, hole numbers, named tees with their lengths, the preview
// picture's bytes, the course's settings picture and which kind of play it is made for. The
// information section is written by VZ_Course2::WriteInfoChunk; this reads it back.
//
// Information sub-sections (inside the course's Info section, a nested section container):
//   0x365B0394 names     name 128, author 128, description 256 wide characters
//   0x54152F32 kind      one 32-bit course-kind value (1 counts as 0; 3 suits every request)
//   0xBF2C6EAB holes     32-bit count n, n signed hole numbers (below 0: practice areas)
//   0xC12BAE8F tees      32-bit count n, n 76-byte tee records (VZ_CourseTeeSummary)
//   0xE67FCB10 preview   32-bit size s, s bytes of an image file
//
// Outside bytes: a tee record whose size is not 76, a count that runs past its section and a
// preview above 10 MiB are refused; every text comes back terminated. A refused course returns
// false and keeps what was read so far (callers treat it as not usable for the request).
//
// Thread: any, one stream at a time. No device: the preview stays bytes for the caller.
#pragma once

#include <vector>

#include "VZTypes.h"
#include "foundation/VZ_UniqueID.h"

namespace VZR {
class VZ_FileStream;

namespace CourseInfoSection {
constexpr DWORD kNames = 0x365B0394;
constexpr DWORD kCourseKind = 0x54152F32;
constexpr DWORD kHoleNumbers = 0xBF2C6EAB;
constexpr DWORD kTees = 0xC12BAE8F;
constexpr DWORD kPreview = 0xE67FCB10;
}  // namespace CourseInfoSection

// Requested course kinds.
constexpr INT kCourseKindGolf = 0;
constexpr INT kCourseKindMini = 2;
constexpr INT kCourseKindAny = 3;
// The largest preview picture read (10 MiB).
constexpr DWORD kMaxCoursePreviewBytes = 0xA00000;

// One named tee of the course, as stored:
//   0 size (76)   4 tee number 1..5   8 float length in metres over the real holes
//   12 name, 32 wide characters
struct VZ_CourseTeeSummary {
    INT iSize;
    INT iTeeNumber;
    float fLength;
    WCHAR acName[32];
};
static_assert(sizeof(VZ_CourseTeeSummary) == 76, "stored tee summary is 76 bytes");

struct VZ_CourseInfo {
    VZ_UniqueID xCourseID;
    WCHAR acName[128] = {};
    WCHAR acAuthor[128] = {};
    WCHAR acDescription[256] = {};
    std::vector<INT> xHoles;                 // appended in file order
    std::vector<VZ_CourseTeeSummary> xTees;  // appended in file order
    std::vector<BYTE> xPreview;              // the image file's bytes; empty when none
    WCHAR acSettingsPicture[260] = {};       // the settings' preview name (textures folder)
};

// The course-kind request of a front-end genre: 0 "Golf" and 1 "Par 3" ask for 0, 2 "Mini
// Golf" and 3 "Crazy Golf" for 2.
INT CourseKindForGenre(INT iGenre);

// Reads a published course's header and its information and settings sections into pxInfo.
// True when the course suits the request: the information names at least one hole, one above
// 0 unless practice-only courses are accepted, and its kind matches iRequestedKind.
bool ReadCourseInfo(VZ_FileStream* pxStream, INT iRequestedKind, bool bAcceptPracticeOnly, VZ_CourseInfo* pxInfo);

// The information section's nested container, the stream at its start and dwEnd its end.
bool ReadCourseInfoChunk(VZ_FileStream* pxStream, DWORD dwEnd, INT iRequestedKind, bool bAcceptPracticeOnly,
                         VZ_CourseInfo* pxInfo);
}  // namespace VZR
