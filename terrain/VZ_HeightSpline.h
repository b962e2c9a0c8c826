// VZ_HeightSpline: what the height layer needs of one of its two height splines. The splines are
// line entities of the course features (a closed spline drawn red for the area at full strength,
// yellow for the outer edge of the blending band); the terrain sees them through this interface
// only, since the course features lie above it.
//
// Ground-plane queries work on the spline's drawn points, x and z; control points are the ones
// the user edits. Owner: the height layer while the spline sits in one of its slots, else the
// undo history that took it. Units: metres. Main thread only.
#pragma once

#include <memory>
#include <vector>

#include "foundation/VZ_AABB.h"
#include "foundation/VZ_Vector2.h"
#include "foundation/VZ_Vector3.h"

namespace VZR {
class VZ_HeightSpline {
public:
    virtual ~VZ_HeightSpline() = default;

    // The point-in-line test of the course features (crossings toward +x).
    virtual bool ContainsPoint(float x, float z) const = 0;
    // The box of the drawn points; empty without points.
    virtual void GetPointBounds(VZ_AABB& xBox) const = 0;
    // 0 (no area), 1 negative, 2 positive; the layer keeps its splines at 1.
    virtual int GetWinding() const = 0;
    virtual void Reverse() = 0;
    // Distance to the nearest point of the ring (closing segment included) and that point.
    virtual float NearestPoint(const VZ_Vector2& vPoint, VZ_Vector2& vNearest) const = 0;
    // The nearest crossing of the ray (origin, direction) with the ring; false when none.
    virtual bool IntersectRay(const VZ_Vector2& vOrigin, const VZ_Vector2& vDirection, VZ_Vector2& vHit) const = 0;

    // Control points in order, and moving one (x, y, z); Rebuild redraws the curve after moves.
    virtual int GetControlPointCount() const = 0;
    virtual VZ_Vector3 GetControlPoint(int i) const = 0;
    virtual void SetControlPoint(int i, const VZ_Vector3& vPosition) = 0;
    virtual void Rebuild() = 0;
    // Role 3 for the first spline (drawn red), 4 for the second (yellow).
    virtual void SetRole(int iRole) = 0;
    // The spline's own ray test (its curve and handles, as the editor picks lines); on a hit the
    // distance along the ray in units of the direction's length.
    virtual bool HitTestRay(const VZ_Vector3& vOrigin, const VZ_Vector3& vDirection, float& fDistance) = 0;
    // Draws the spline in the render pass (the layer draws its splines in pass 5).
    virtual void Render(int iPass) = 0;
};

// How the height layer makes new splines: the lines that make them lie above the terrain, so the
// course features install a factory. Without one the layer can only take splines made elsewhere.
class VZ_HeightSplineFactory {
public:
    virtual ~VZ_HeightSplineFactory() = default;
    // A closed spline through the points (x and z; fewer than three are grown to three); null
    // without points.
    virtual std::unique_ptr<VZ_HeightSpline> FromPoints(const std::vector<VZ_Vector3>& xPoints) = 0;
    // A closed spline along the spline's outline pushed outward by the width (metres); null
    // when no outline can be made.
    virtual std::unique_ptr<VZ_HeightSpline> BorderAround(const VZ_HeightSpline& xSpline, float fWidth) = 0;
};

// Where the height layer hands splines it lets go of: the editor's undo history records the
// change and takes the spline. Without one the layer deletes a spline it drops.
class VZ_HeightSplineHistory {
public:
    virtual ~VZ_HeightSplineHistory() = default;
    // A spline was put into the slot (0 first, 1 second); the layer keeps it.
    virtual void OnSplineAdded(VZ_HeightSpline* pxSpline, int iSlot) = 0;
    // A spline left the slot: the history owns it from now on.
    virtual void OnSplineDeleted(VZ_HeightSpline* pxSpline, int iSlot) = 0;
};
}  // namespace VZR
