// The program-wide view probe: the segment between the camera and the ball, set by the ball as
// it moves (VZ_PlacedServices::SetViewFadeProbe) and read by the view-fade tests of placed
// objects and trees (whatever stands on that line fades so the ball stays visible). It runs
// from the camera, so that a ball lying inside a tree's box still finds the tree in its way.
//
// Units: metres. Main thread only.
#pragma once

#include "foundation/VZ_Vector3.h"

namespace VZR {

struct VZ_ViewProbe {
    VZ_Vector3 vStart;  // the camera
    VZ_Vector3 vEnd;    // the ball
};

void SetViewProbe(const VZ_Vector3& vStart, const VZ_Vector3& vEnd);
// (0, 0, 0) to (0, 0, 0) until the first SetViewProbe.
const VZ_ViewProbe& GetViewProbe();

}  // namespace VZR
