/*
 * Fills in the inherited spline's settings, then its points, and rebuilds it last.
 */
#include "play/camera/VZ_CameraSpline.h"

namespace VZR {

VZ_CameraSpline::VZ_CameraSpline(const VZ_Vector3* pvPoints, UINT n, bool bClosed) : VZ_Hybrid(nullptr)
{
    m_iClosed = bClosed ? 1 : 0;
    m_uSegmentSteps = kSegmentSteps;
    m_iDrawable = 0;
    SetControlPoints(pvPoints, nullptr, n);
    Rebuild(1);
}

std::unique_ptr<VZ_Hybrid> VZ_CameraSpline::Make(const std::vector<VZ_Vector3>& xPoints, bool bClosed)
{
    // An empty vector passes a count of 0 and a pointer that may be null.
    return std::make_unique<VZ_CameraSpline>(xPoints.data(), static_cast<UINT>(xPoints.size()), bClosed);
}

}  // namespace VZR
