// Test support of the editor's tests (test binaries only): course content made in place.
#pragma once

#include "course/VZ_Course2.h"
#include "course/features/VZ_Hybrid.h"

namespace VZR::EditorTest {
// A closed rectangular area (role 0) from (x0, z0) to (x1, z1), added to the course.
inline VZ_Hybrid* AddArea(VZ_Course2& xCourse, float x0, float z0, float x1, float z1)
{
    const VZ_Vector3 a[4] = {{x0, 0, z0}, {x1, 0, z0}, {x1, 0, z1}, {x0, 0, z1}};
    VZ_HybridParams xParams;
    xParams.m_iClosed = xParams.m_iFilled = 1;
    auto* pxLine = new VZ_Hybrid(xCourse.GetRegistry(), a, 4, xParams);
    pxLine->m_iRole = LINE_ROLE_DERIVED_SHAPE;
    xCourse.AddEntity(pxLine);
    return pxLine;
}
} // namespace VZR::EditorTest
