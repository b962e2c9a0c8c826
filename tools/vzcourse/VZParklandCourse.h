// The second built-in course, "Thornfield Park", made through the game's own course code:
// eighteen holes of parkland (par 72, pars 3, 4 and 5 in both nines) in six rows of three,
// played east and west in turn; fairways with soft edges, semi-rough, rough, fringed greens
// with three pins each, green and fairway bunkers, four ponds, two tees a hole, shot markers,
// lines of trees between the holes and woods at the park's ends, a fly-by down the first hole,
// on rolling ground with raised greens and tees.
#pragma once

#include "course/VZ_Course2.h"

namespace VZR {
// Fills the course (reset first); false when a surface template cannot be loaded or a pond
// holds no water.
bool BuildParklandCourse(VZ_Course2& xCourse);
}  // namespace VZR
