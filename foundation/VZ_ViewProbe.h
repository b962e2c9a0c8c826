// The program-wide view probe: the segment from the ball to the camera, set by the ball as it
// moves and read by the view-fade tests of placed objects and trees (whatever stands on that
// line fades so the ball stays visible).
//
// Units: metres. Main thread only.
#pragma once

#include "foundation/VZ_Vector3.h"

namespace VZR {

struct VZ_ViewProbe {
    VZ_Vector3 vStart;  // the ball
    VZ_Vector3 vEnd;    // the camera
};

void SetViewProbe(const VZ_Vector3& vStart, const VZ_Vector3& vEnd);
// (0, 0, 0) to (0, 0, 0) until the first SetViewProbe.
const VZ_ViewProbe& GetViewProbe();

}  // namespace VZR
