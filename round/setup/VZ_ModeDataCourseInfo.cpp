/*
 * Reads a course's information into a temporary record, copies it into the mode data whatever the
 * result, and then passes the record on to a caller that asked for it.
 */
#include "round/setup/VZ_ModeDataCourseInfo.h"

#include <cstring>

#include "round/setup/VZ_BaseGameModeData.h"

namespace VZR {

bool ReadCourseInfo(VZ_BaseGameModeData& xData, VZ_FileStream* pxStream, INT iRequestedKind, bool bAcceptPracticeOnly,
                    VZ_CourseInfo* pxInfoOut)
{
    VZ_CourseInfo xInfo;
    const bool bResult = ReadCourseInfo(pxStream, iRequestedKind, bAcceptPracticeOnly, &xInfo);
    xData.CourseID = xInfo.xCourseID;
    // Clearing the whole array first leaves nothing of an earlier name beyond the bytes copied.
    std::memset(xData.CourseName, 0, sizeof(xData.CourseName));
    std::memcpy(xData.CourseName, xInfo.acName, sizeof(xInfo.acName));
    std::memcpy(xData.CourseAuthor, xInfo.acAuthor, sizeof(xInfo.acAuthor));
    std::memcpy(xData.CourseDescription, xInfo.acDescription, sizeof(xInfo.acDescription));
    xData.CourseHoles.insert(xData.CourseHoles.end(), xInfo.xHoles.begin(), xInfo.xHoles.end());
    for (const VZ_CourseTeeSummary& xTee : xInfo.xTees) {
        VZ_TeeRecord xRecord;
        xRecord.Size = xTee.iSize;
        xRecord.Number = xTee.iTeeNumber;
        xRecord.Length = xTee.fLength;
        std::memcpy(xRecord.Name, xTee.acName, sizeof(xRecord.Name));
        xData.TeeList.push_back(xRecord);
    }
    // Must come last: the move may empty the holes and tees copied above.
    if (pxInfoOut) *pxInfoOut = std::move(xInfo);
    return bResult;
}
}  // namespace VZR
