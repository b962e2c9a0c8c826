// The follow-up to a newly drawn red height spline while the editor's "Auto Add Yellow" tick is
// on: the user gives a scale, and the yellow spline (the outer edge of the blending band) is made
// from the red one scaled about the centre of its control points, so one stroke gives both.
// Main thread.
#pragma once

#include <functional>
#include <vector>

#include "foundation/VZ_Vector3.h"
#include "VZTypes.h"

namespace VZR {
class VZ_HeightLayer;
class VZ_HeightSpline;

// What the scale may be, and where the question starts.
inline constexpr float kYellowScaleMinimum = 0.1f;
inline constexpr float kYellowScaleMaximum = 10.0f;
inline constexpr float kYellowScaleStart = 1.5f;

// The spline's control points moved away from the centre of their box by the scale in x and z
// (y kept; the layer seats the new spline on the ground).
std::vector<VZ_Vector3> ScaledSplinePoints(const VZ_HeightSpline& xSpline, float fScale);

// With the tick set in the editor's flags and a red spline in the layer: asks the scale (false
// from the question is Cancel, which adds nothing), then puts the scaled red spline into the
// yellow slot, replacing any yellow one; the layer's history records the add as one action.
void AddYellowAround(VZ_HeightLayer& xLayer, DWORD dwEditorFlags, const std::function<bool(float&)>& fnAskScale);
}  // namespace VZR
