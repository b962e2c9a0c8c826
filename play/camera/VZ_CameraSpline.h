// VZ_CameraSpline: a spline the camera states fly along, through exactly the points given (the
// editor's splines thin their points; a camera path must keep every one), smooth everywhere.
// Owned by the state that made it; filed in no registry. Units: metres. Main thread only.
#pragma once

#include <memory>
#include <vector>

#include "features/VZ_Hybrid.h"

namespace VZR {

class VZ_CameraSpline : public VZ_Hybrid {
public:
    static constexpr UINT kSegmentSteps = 32;
    VZ_CameraSpline(const VZ_Vector3* pvPoints, UINT n, bool bClosed);

    static std::unique_ptr<VZ_Hybrid> Make(const std::vector<VZ_Vector3>& xPoints, bool bClosed);
    // The drawn point at that distance along the spline.
    VZ_Vector3 At(float fDistance) const { return PointAtDistance(fDistance); }
};

}  // namespace VZR
