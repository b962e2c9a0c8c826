// The editor's new water bodies.
#include "course/VZ_Course2.h"
#include "features/VZ_WaterMarker.h"

namespace VZR {
VZ_WaterMarker* VZ_Course2::CreateWaterMarker(const VZ_Vector3& vPosition)
{
    return new VZ_WaterMarker(GetRegistry(), vPosition);
}
}  // namespace VZR
