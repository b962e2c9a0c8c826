// The courses that ship with the game, each made through the game's own course code by a
// builder of this folder and written by `vzcourse build NAME`.
#pragma once

#include "course/VZ_Course2.h"

namespace VZR {
struct BuiltInCourse {
    const char* name;                    // the course's name and its files' name
    bool (*build)(VZ_Course2& xCourse);  // fills the course (reset first); false when a template is missing
};

inline constexpr const char* kSampleCourseName = "Sample Links";

// The built-in course of the name; null for none.
const BuiltInCourse* FindBuiltInCourse(const char* pszName);
}  // namespace VZR
