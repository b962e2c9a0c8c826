// The editor's commands on a camera fly-by: a fly-by line (a spline line of the fly-by role)
// becomes a path of a hole or of the course (Assign To...), and a line that is a path gets its
// speed, camera type, camera keys and a preview; the line opens and closes; a shot marker is
// scaled. Questions go through IVZ_EditorHoleAsk, so the rules run without a window.
//
// A path keyed to a line travels along that line; its keys are the camera's targets at curve
// parameters of the line. Main thread only; everything is borrowed.
#pragma once

#include "course/VZ_FlyByPath.h"

namespace VZR {
class IVZ_EditorHoleAsk;
class VZ_Course2;
class VZ_Hole;
class VZ_Hybrid;
class VZ_Line;
class VZ_ShotMarker;

namespace EditorFlyBy {
constexpr int kSpeedTitle = 1001007;
constexpr int kCameraTypeTitle = 1001008;
constexpr int kFirstCameraTypeText = 1001009;  // then "Fixed Target", "User Defined"
constexpr float kMinSpeed = 0.1f, kMaxSpeed = 100.0f;
constexpr int kSpeedStyle = 63;
constexpr int kScaleTitle = 49;
constexpr float kMinMarkerScale = 0.1f, kMaxMarkerScale = 4.0f;
constexpr int kScaleStyle = 636;
constexpr float kNewPathDuration = 50.0f;

// Whether the entity is a fly-by line (a spline line of the fly-by role).
VZ_Hybrid* AsFlyByLine(VZ_Entity* pxEntity);
// The path of the line: the course's list first, then each hole's. The list that holds it and
// its hole (null for the course's) when asked; null when the line is no path.
VZ_FlyByPath* FindPath(VZ_Course2& xCourse, const VZ_Line& xLine, VZ_FlyByList** ppxList = nullptr,
                       VZ_Hole** ppxHole = nullptr);

// The hole chooser (holes, a new hole, or the course), preset to the path's hole; the line's
// path moves there with its values and keys, or a new path is made (duration 50, its fixed
// target at the line's first control point). False on Cancel.
bool AssignFlyByToHole(VZ_Course2& xCourse, IVZ_EditorHoleAsk& xAsk, VZ_Hybrid& xLine);
// The speed requester (0.1 to 100) and the camera type choice; nothing without a path.
bool SetFlyBySpeed(VZ_Course2& xCourse, IVZ_EditorHoleAsk& xAsk, const VZ_Line& xLine);
bool SetFlyByCameraType(VZ_Course2& xCourse, IVZ_EditorHoleAsk& xAsk, const VZ_Line& xLine);
// The line's closed flag, and the line drawn again.
void SetClosed(VZ_Hybrid& xLine, bool bClosed);
// A live scale requester (0.1 to 4) on the marker's three axes; its record keeps the value.
bool ScaleShotMarker(IVZ_EditorHoleAsk& xAsk, VZ_ShotMarker& xMarker);
}  // namespace EditorFlyBy
}  // namespace VZR
