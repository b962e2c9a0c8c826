// The editor's spline commands (text identifiers 50 to 55) and their target: the command spline
// and the command control point, two program-wide pointers that the editor sets before it runs
// a command. Main thread only.
#pragma once

namespace VZR {
class VZ_Hybrid;
class VZ_LineControlPt;

struct SplineCommandTarget {
    VZ_Hybrid* m_pxSpline = nullptr;
    VZ_LineControlPt* m_pxControlPoint = nullptr;
};

SplineCommandTarget& GetSplineCommandTarget();

// 50 "Make Straight Section", 51 "Make Curve Section", 52 "Straighten All", 53 "Curve All":
// nothing unless both pointers are set; both are cleared afterwards.
void OnMakeSelectedPointCorner();
void OnMakeSelectedPointSmooth();
void OnMakeAllPointsCorner();
void OnMakeAllPointsSmooth();
// 54 "Add Control Point": a control point after the command control point, at the middle of
// its segment. 55 "Double Control Points": one at the middle of every segment.
void OnInsertPointAfterSelected();
void OnSubdivideAllSegments();
}  // namespace VZR
