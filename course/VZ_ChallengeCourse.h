// Whether a published course package suits the challenges (nearest the pin, longest drive): a
// playable course (".VJP") whose information lists more than 8 real holes (numbered above 0;
// practice areas are below 0). Only the header and the information's hole list are read, so
// the check is cheap enough for a random pick over many packages.
//
// The package is outside input: every count and section length is bounded by the file and by
// its enclosing section; a count past its section, a section past the end of its container or
// a wrong magic answers false.
//
// Thread: any; one call reads one file.
#pragma once

#include "VZTypes.h"

namespace VZR {

// More real holes than this make a challenge course.
constexpr int kChallengeCourseMinimumExclusive = 8;

bool IsChallengeCourse(const WCHAR* path);

}  // namespace VZR
