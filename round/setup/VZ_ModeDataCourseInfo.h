// A round's set-up filled from a published course's information (VZ_CourseInfo): the course
// identity, texts, hole numbers and named tees go into the mode data; the preview picture's
// bytes and the settings picture's name go to the caller, who owns the shared display slots.
// Main thread.
#pragma once

#include "VZTypes.h"
#include "course/VZ_CourseInfo.h"

namespace VZR {
class VZ_BaseGameModeData;
class VZ_FileStream;

// True when the course suits the request (VZ_CourseInfo's rules). What was read is kept even
// when false: holes and tees are appended, the texts and identity replaced.
// bAcceptPracticeOnly: course lists pass the mode data's AcceptsPracticeOnlyCourses; the round
// set-ups pass false. pxInfoOut, when given, receives the preview and picture name.
bool ReadCourseInfo(VZ_BaseGameModeData& xData, VZ_FileStream* pxStream, INT iRequestedKind, bool bAcceptPracticeOnly,
                    VZ_CourseInfo* pxInfoOut = nullptr);
}  // namespace VZR
