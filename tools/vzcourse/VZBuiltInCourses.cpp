/*
 * Finds a built-in course's builder by searching a small fixed table, so a new course needs a row
 * here.
 */
#include "tools/vzcourse/VZBuiltInCourses.h"

#include <cstring>

#include "tools/vzcourse/VZParklandCourse.h"
#include "tools/vzcourse/VZSampleCourse.h"

namespace VZR {
namespace {
const BuiltInCourse kCourses[] = {
    {kSampleCourseName, &BuildSampleCourse},
    {"Thornfield Park", &BuildParklandCourse},
};
}  // namespace

const BuiltInCourse* FindBuiltInCourse(const char* pszName)
{
    // The match is exact, including case, and pszName must not be null.
    for (const BuiltInCourse& xCourse : kCourses)
        if (std::strcmp(xCourse.name, pszName) == 0) return &xCourse;
    return nullptr;
}
}  // namespace VZR
