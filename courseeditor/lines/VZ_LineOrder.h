// The drawing order of the course's lines (later in the course's list draws over earlier): a
// line moves with its group (its borders in turn, each one's blend, and its own blend) kept
// together below it: from bottom to top the outermost border's blend, that border, ..., the
// first border's blend, the first border, the line's blend, the line. The boundary line stays
// first. Each returns false when nothing moved. Main thread only.
#pragma once

namespace VZR {
class VZ_BaseWorld;
class VZ_Line;

// Puts the line's group just below the line.
void KeepLineGroupTogether(VZ_BaseWorld& xWorld, VZ_Line& xLine);
bool BringLineToTop(VZ_BaseWorld& xWorld, VZ_Line& xLine);
bool SendLineToBottom(VZ_BaseWorld& xWorld, VZ_Line& xLine);
// Just above the picked line.
bool MoveLineAbove(VZ_BaseWorld& xWorld, VZ_Line& xLine, VZ_Line& xPicked);
// Just below the picked line's group's bottom (its blend, else itself), the line's borders'
// blends between the line and that anchor.
bool MoveLineBelow(VZ_BaseWorld& xWorld, VZ_Line& xLine, VZ_Line& xPicked);

// A border of 2 m round the line's outermost border (the line itself without one), just below
// that one's blend (or it); returns it, in the course. The caller records its undo step.
VZ_Line* AddLineBorder(VZ_BaseWorld& xWorld, VZ_Line& xLine);
// A blend of 0.2 m just below the line; none when it has one already.
VZ_Line* AddLineBlend(VZ_BaseWorld& xWorld, VZ_Line& xLine);
}  // namespace VZR
