// Reading a published course's information without loading the course.
#include "course/VZ_CourseInfo.h"

#include <algorithm>
#include <cstring>

#include "course/VZCFileHeader.h"
#include "course/VZ_CourseFormat.h"
#include "course/VZ_CourseRecords.h"
#include "foundation/VZ_FileContainer.h"
#include "foundation/VZ_FileStream.h"

namespace VZR {
namespace {
// Zeroes the last element whether or not the read succeeded, so the array is terminated even after
// a short read. A stored text that fills all 128 characters keeps 127.
template <size_t N> bool ReadText(VZ_FileStream* pxStream, WCHAR (&acText)[N])
{
    const bool bOk = pxStream->Read(acText, sizeof(acText)) == sizeof(acText);
    acText[N - 1] = 0;
    return bOk;
}

// Refuses before reading when fewer than four bytes remain before dwEnd, so a word is not taken
// from the following section.
bool InfoReadWord(VZ_FileStream* pxStream, DWORD dwEnd, DWORD* pdwOut)
{
    return pxStream->Tell() + 4 <= dwEnd && pxStream->Read(pdwOut, 4) == 4;
}

// n records of uSize bytes fit between the stream's position and dwEnd.
bool CountFits(VZ_FileStream* pxStream, DWORD dwEnd, DWORD dwCount, size_t uSize)
{
    const DWORD dwPos = pxStream->Tell();
    // The first test keeps dwEnd - dwPos from wrapping. The product is formed in 64 bits because
    // 0x40000000 items of 4 bytes come to 2^32, which would be 0 in 32 bits and seem to fit.
    return dwPos <= dwEnd && static_cast<uint64_t>(dwCount) * uSize <= dwEnd - dwPos;
}

// Kinds as the course states them: 1 plays as 0; an unreadable kind suits everything.
INT StoredKind(VZ_FileStream* pxStream, DWORD dwEnd)
{
    DWORD dwKind = 0;
    if (!InfoReadWord(pxStream, dwEnd, &dwKind)) return kCourseKindAny;
    return dwKind == 1 ? 0 : static_cast<INT>(dwKind);
}

// Numbers are appended as they are read, so pxInfo keeps them even when the answer is false. A
// list of -1, -2 gives false unless bAcceptPracticeOnly is set; a count of 0 gives false either
// way.
bool ReadHoleNumbers(VZ_FileStream* pxStream, DWORD dwEnd, bool bAcceptPracticeOnly, VZ_CourseInfo* pxInfo)
{
    DWORD dwCount = 0;
    if (!InfoReadWord(pxStream, dwEnd, &dwCount) || dwCount == 0) return false;
    if (!CountFits(pxStream, dwEnd, dwCount, 4)) return false;
    bool bAnyReal = false;
    for (DWORD i = 0; i < dwCount; ++i) {
        INT iNumber = 0;
        if (pxStream->Read(&iNumber, 4) != 4) return false;
        pxInfo->xHoles.push_back(iNumber);
        bAnyReal |= iNumber > 0;
    }
    return bAnyReal || bAcceptPracticeOnly;
}

// Unlike the hole list, a count of 0 is accepted here and leaves xTees as it was. A false result
// makes ReadCourseInfoChunk refuse the course.
bool ReadTees(VZ_FileStream* pxStream, DWORD dwEnd, VZ_CourseInfo* pxInfo)
{
    DWORD dwCount = 0;
    if (!InfoReadWord(pxStream, dwEnd, &dwCount)) return false;
    if (!CountFits(pxStream, dwEnd, dwCount, sizeof(VZ_CourseTeeSummary))) return false;
    for (DWORD i = 0; i < dwCount; ++i) {
        VZ_CourseTeeSummary xTee{};
        if (pxStream->Read(&xTee, sizeof(xTee)) != sizeof(xTee)) return false;
        // Only the record this reader knows: a different size would misplace every later one.
        if (xTee.iSize != static_cast<INT>(sizeof(xTee))) return false;
        xTee.acName[31] = 0;
        pxInfo->xTees.push_back(xTee);
    }
    return true;
}

// The picture is optional, so failure is not reported: xPreview stays as it was and the caller
// goes on to the next section.
void ReadPreview(VZ_FileStream* pxStream, DWORD dwEnd, VZ_CourseInfo* pxInfo)
{
    DWORD dwSize = 0;
    if (!InfoReadWord(pxStream, dwEnd, &dwSize)) return;
    // The stated size is checked against the limit and the section before the buffer is allocated,
    // so a damaged size cannot ask for a huge block.
    if (dwSize == 0 || dwSize > kMaxCoursePreviewBytes || !CountFits(pxStream, dwEnd, dwSize, 1)) return;
    std::vector<BYTE> xBytes(dwSize);
    if (pxStream->Read(xBytes.data(), dwSize) == dwSize) pxInfo->xPreview = std::move(xBytes);
}

// Reads the whole settings record but keeps just its logo name. The position is checked after the
// read, so a record that ran past its section is dropped before the copy.
bool ReadSettingsPicture(VZ_FileStream* pxStream, DWORD dwEnd, VZ_CourseInfo* pxInfo)
{
    VZCFileHeader xSettings;
    if (!xSettings.Read(pxStream) || pxStream->Tell() > dwEnd) return false;
    std::memcpy(pxInfo->acSettingsPicture, xSettings.m_xData.acLogo, sizeof(pxInfo->acSettingsPicture));
    pxInfo->acSettingsPicture[259] = 0;
    return true;
}
}  // namespace

INT CourseKindForGenre(INT iGenre)
{
    return iGenre >= 2 ? kCourseKindMini : kCourseKindGolf;
}

// The result comes from the hole-number section, so a container without one gives false. A kind
// mismatch or a bad tee list ends the walk at once, and sections after it stay unread.
bool ReadCourseInfoChunk(VZ_FileStream* pxStream, DWORD dwEnd, INT iRequestedKind, bool bAcceptPracticeOnly,
                         VZ_CourseInfo* pxInfo)
{
    FileContainerHeader xContainer;
    if (!xContainer.Read(pxStream)) return false;
    bool bResult = false;
    DWORD dwPos = xContainer.dwFirstSection;
    for (DWORD i = 0; i < xContainer.dwSectionCount; ++i) {
        if (!pxStream->Seek(dwPos)) return false;
        FileSectionHeader xSection;
        if (!xSection.Read(pxStream, dwEnd)) return false;
        // The length counts from the section's header, so the next position does not depend on how
        // much of the body was read.
        const DWORD dwSectionEnd = dwPos + xSection.dwLength;
        switch (xSection.dwID) {
        case CourseInfoSection::kNames:
            if (xSection.GetDataLength() >=
                sizeof(pxInfo->acName) + sizeof(pxInfo->acAuthor) + sizeof(pxInfo->acDescription)) {
                ReadText(pxStream, pxInfo->acName);
                ReadText(pxStream, pxInfo->acAuthor);
                ReadText(pxStream, pxInfo->acDescription);
            }
            break;
        case CourseInfoSection::kCourseKind:
            if (iRequestedKind != kCourseKindAny) {
                const INT iKind = StoredKind(pxStream, dwSectionEnd);
                // With request 0, a stored 1 arrives as 0 and matches, while a stored 2 is
                // refused. A stored 3 or an unreadable kind passes.
                if (iKind != iRequestedKind && iKind != kCourseKindAny) return false;
            }
            break;
        case CourseInfoSection::kHoleNumbers:
            bResult = ReadHoleNumbers(pxStream, dwSectionEnd, bAcceptPracticeOnly, pxInfo);
            break;
        case CourseInfoSection::kTees:
            if (!ReadTees(pxStream, dwSectionEnd, pxInfo)) return false;
            break;
        case CourseInfoSection::kPreview:
            ReadPreview(pxStream, dwSectionEnd, pxInfo);
            break;
        default:
            break;
        }
        dwPos = dwSectionEnd;
    }
    return bResult;
}

// Rewinds first, so one stream can be read repeatedly. Holes and tees are appended, so each call
// needs a fresh pxInfo.
bool ReadCourseInfo(VZ_FileStream* pxStream, INT iRequestedKind, bool bAcceptPracticeOnly, VZ_CourseInfo* pxInfo)
{
    pxStream->Seek(0);
    VZ_Course2FileHeader xHeader;
    if (!xHeader.Read(pxStream) || xHeader.m_xData.dwKind != COURSE_KIND_PUBLISHED) return false;
    pxInfo->xCourseID = xHeader.m_xData.xID;

    FileContainerHeader xContainer;
    if (!xContainer.Read(pxStream)) return false;
    const DWORD dwFileSize = pxStream->GetFileSize();
    bool bHaveInfo = false, bResult = false;
    int iHandled = 0;
    DWORD dwPos = xContainer.dwFirstSection;
    // Stops after two handled sections, which spares reading the headers of the rest.
    for (DWORD i = 0; i < xContainer.dwSectionCount && iHandled < 2; ++i) {
        if (!pxStream->Seek(dwPos)) return false;
        FileSectionHeader xSection;
        if (!xSection.Read(pxStream, dwFileSize)) return false;
        const DWORD dwEnd = dwPos + xSection.dwLength;
        if (xSection.dwID == CourseSection::kInfo) {
            bHaveInfo = true;
            bResult = ReadCourseInfoChunk(pxStream, dwEnd, iRequestedKind, bAcceptPracticeOnly, pxInfo);
            ++iHandled;
        } else if (xSection.dwID == CourseSection::kSettings) {
            // The result is ignored: unreadable settings cost the picture name, not the course.
            ReadSettingsPicture(pxStream, dwEnd, pxInfo);
            ++iHandled;
        }
        dwPos = dwEnd;
    }
    return bHaveInfo && bResult;
}
}  // namespace VZR
