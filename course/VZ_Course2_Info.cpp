// The Info section of published and play-by-mail files: what course lists show without
// loading the course (names, hole numbers, tee-set lengths, course type).
#include <cstring>

#include "course/VZ_Course2.h"
#include "course/VZ_CourseInfo.h"
#include "foundation/VZ_FileContainer.h"
#include "foundation/VZ_FileStream.h"

namespace VZR {
namespace {
using namespace CourseInfoSection;
constexpr DWORD kInfoNames = kNames;
constexpr DWORD kInfoHoleNumbers = kHoleNumbers;
constexpr DWORD kInfoTeeSets = kTees;
constexpr DWORD kInfoCourseType = kCourseKind;
using TeeSetSummary = VZ_CourseTeeSummary;
}  // namespace

// Writes the Info section as a container of subsections. The count is known after the last writer
// has run, so it goes to WriteContainerEnd. Each writer's return value is added to it: a writer
// returns 1 for a subsection written and 0 for none, or the stored count would not match the
// contents.
INT VZ_Course2::WriteInfoChunk(VZ_FileStream* pxStream, INT iCourseType)
{
    const DWORD dwStart = WriteSectionStart(pxStream, CourseSection::kInfo);
    const DWORD dwContainer = WriteContainerStart(pxStream);
    DWORD dwCount = 0;
    dwCount += static_cast<DWORD>(WriteInfoNames(pxStream));
    dwCount += static_cast<DWORD>(WriteInfoPreview(pxStream));
    dwCount += static_cast<DWORD>(WriteInfoHoleNumbers(pxStream));
    dwCount += static_cast<DWORD>(WriteInfoHoleSummaries(pxStream));
    dwCount += static_cast<DWORD>(WriteInfoValue(pxStream, kInfoCourseType, iCourseType));
    WriteContainerEnd(pxStream, dwContainer, dwCount);
    WriteSectionEnd(pxStream, dwStart, CourseSection::kInfo);
    return 1;
}

INT VZ_Course2::WriteInfoNames(VZ_FileStream* pxStream)
{
    const CourseSettingsPayload& d = m_xSettings.m_xData;
    const DWORD dwSub = WriteSectionStart(pxStream, kInfoNames);
    // The three texts are written as whole fixed-size arrays, so no lengths are stored and a
    // reader must use the same sizes.
    pxStream->Write(d.acName, sizeof(d.acName));
    pxStream->Write(d.acAuthor, sizeof(d.acAuthor));
    pxStream->Write(d.acDescription, sizeof(d.acDescription));
    WriteSectionEnd(pxStream, dwSub, kInfoNames);
    return 1;
}

INT VZ_Course2::WriteInfoHoleNumbers(VZ_FileStream* pxStream)
{
    const DWORD dwSub = WriteSectionStart(pxStream, kInfoHoleNumbers);
    const DWORD dwHoles = static_cast<DWORD>(m_xHoles.size());
    // The count comes first, then one number per hole in the order of m_xHoles. Negative numbers
    // are written too, unlike in the tee-set lengths, which can leave those holes out.
    pxStream->Write(&dwHoles, 4);
    for (const auto& pxHole : m_xHoles) pxStream->Write(&pxHole->m_iNumber, 4);
    WriteSectionEnd(pxStream, dwSub, kInfoHoleNumbers);
    return 1;
}

// Sums the course length for tee sets 1 to 5. A set is kept if each counted hole has that tee:
// with holes 1, 2 and -1, the last is not counted, and a set missing on hole 2 is dropped whole
// rather than given a short length.
INT VZ_Course2::WriteInfoHoleSummaries(VZ_FileStream* pxStream)
{
    const CourseSettingsPayload& d = m_xSettings.m_xData;
    // Numbered holes only, unless the course has nothing but practice ranges.
    bool bAnyNumbered = false;
    for (const auto& pxHole : m_xHoles) bAnyNumbered |= pxHole->m_iNumber >= 0;
    std::vector<TeeSetSummary> xSets;
    for (INT iTee = 1; iTee <= 5; ++iTee) {
        TeeSetSummary xSet{};
        xSet.iSize = sizeof(TeeSetSummary);
        xSet.iTeeNumber = iTee;
        // Tee numbers start at 1 and the name table at 0, so tee 1 takes name 0.
        std::memcpy(xSet.acName, d.aacTeeSetNames[iTee - 1], sizeof(xSet.acName));
        bool bKeep = true;
        for (const auto& pxHole : m_xHoles) {
            if (bAnyNumbered && pxHole->m_iNumber < 0) continue;
            if (!pxHole->FindTeeByIndex(iTee)) {
                bKeep = false;
                break;
            }
            xSet.fLength += pxHole->GetLength(iTee);
        }
        // With no holes nothing clears bKeep, so all five sets are kept with length 0.
        if (bKeep) xSets.push_back(xSet);
    }
    // Returns before the section is started, so nothing is written and the 0 keeps the container's
    // count right.
    if (xSets.empty()) return 0;
    const DWORD dwSub = WriteSectionStart(pxStream, kInfoTeeSets);
    const DWORD dwSets = static_cast<DWORD>(xSets.size());
    pxStream->Write(&dwSets, 4);
    pxStream->Write(xSets.data(), static_cast<DWORD>(xSets.size() * sizeof(TeeSetSummary)));
    WriteSectionEnd(pxStream, dwSub, kInfoTeeSets);
    return 1;
}

INT VZ_Course2::WriteInfoValue(VZ_FileStream* pxStream, DWORD dwID, INT iValue)
{
    const DWORD dwSub = WriteSectionStart(pxStream, dwID);
    pxStream->Write(&iValue, 4);
    WriteSectionEnd(pxStream, dwSub, dwID);
    return 1;
}
}  // namespace VZR
