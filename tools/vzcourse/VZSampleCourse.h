// The built-in sample course, made through the game's own course code: three holes (a par 3
// over a pond, a par 4 dogleg, a par 5), tee boxes, fairways, semi-rough, rough, fringes,
// greens with several pins, bunkers, the pond, out of bounds, paths, shot markers, a practice
// ground (driving, chipping and putting ranges: holes -1, -2, -3) and the settings record, on shaped ground (gentle
// slopes, raised greens, a basin under the pond) refined to 32 m or finer over the course.
#pragma once

#include "course/VZ_Course2.h"

namespace VZR {
// Fills the course (reset first). Surface templates come from the library by name; false when
// one of them cannot be loaded.
bool BuildSampleCourse(VZ_Course2& xCourse);

// The ground of the sample course at (x, z), in metres.
float SampleCourseHeight(float x, float z);
}  // namespace VZR
