// VZ_Hybrid: the editable spline of the course editor. Painted areas, paths, height splines and
// water outlines are hybrids. Each control point is either smooth, where the curve passes
// through it as a uniform Catmull-Rom spline, or a corner, where the curve runs straight to the
// next control point. Rebuild samples the curve into the drawn points of the line, on which the
// area test, the drawing and everything else work.
//
// Besides the curve (VZ_Hybrid_Curve.cpp) this class holds the HYB1 record in which a hybrid
// is saved (VZ_Hybrid_SaveData2), the creation from a VZ_HybridParams, the editor's spline
// commands (VZ_Hybrid_Commands.cpp), the ray test by which the editor picks control points and
// curve segments, and the queries along the curve with its whole-curve parameter from 0 at the
// start to 1 at the end (VZ_Hybrid_Queries.cpp); an open curve continues straight beyond its
// ends, 1000 m of extension making one unit of parameter.
//
// Entity type 11, or 19 for overlay lines (set by the course after creation).
// Owner: as VZ_Line. Units: metres, angles radians. Main thread only.
#pragma once

#include "features/VZ_HybridParams.h"
#include "features/VZ_InteractiveLine.h"

namespace VZR {
class VZ_Hybrid : public VZ_InteractiveLine {
public:
    // Samples within this squared distance of the previous one of their segment are dropped
    // (single precision 0x3c23d70b, just above 0.01).
    static constexpr float kNearSampleSq = 0.010000001f;
    // The most samples one smooth segment is cut into, whatever the stored step count says.
    static constexpr UINT kMaxSegmentSteps = 1024;

    // Type 11, segment steps 0, no control points.
    explicit VZ_Hybrid(VZ_EntityRegistry* pxRegistry);
    // Control points on a rectangle or straight line as corners (flag 0x4), or on the ellipse
    // in the box of the two corners; then Rebuild (1).
    VZ_Hybrid(VZ_EntityRegistry* pxRegistry, const VZ_HybridParams& xParams);
    // Control points reduced from the source line, or a closed band around it (flag 0x20).
    VZ_Hybrid(VZ_EntityRegistry* pxRegistry, const VZ_Line& xSource, const VZ_HybridParams& xParams);
    // The same from a list of positions.
    VZ_Hybrid(VZ_EntityRegistry* pxRegistry, const VZ_Vector3* pvPositions, UINT n, const VZ_HybridParams& xParams);
    VZ_Hybrid(VZ_EntityRegistry* pxRegistry, const VZ_Hybrid& xOther);

    // Reads one HYB1 record and its control points; null on a bad header, a count that does
    // not fit before dwEnd (absolute stream position; 0 means the end of the file) or a record
    // cut short. The hybrid is not rebuilt: the course does that after resolving templates.
    static VZ_Hybrid* Load(VZ_FileStream* pxStream, VZ_EntityRegistry* pxRegistry, DWORD dwEnd = 0);

    // --- Entity and line operations -----------------------------------------------------------
    // Sets the line's position only; points and bounds stay.
    void SetPosition(const VZ_Vector3& vPosition) override;
    VZ_Entity* RayIntersect(const VZ_Vector3& vOrigin, const VZ_Vector3& vDirection, float* pfT, INT iFlag) override;
    void Rebuild(INT iFlag) override;
    float ProjectPoint(const VZ_Vector3& vPoint, VZ_Vector3* pvNearest, VZ_Vector3* pvPerpendicular) override;
    float ProjectPointFrame(const VZ_Vector3& vPoint, VZ_Vector3* pvNearest, VZ_Vector3* pvPerpendicular,
                            VZ_Vector3* pvTangent) override;
    float ProjectPointHeading(const VZ_Vector3& vPoint, VZ_Vector3* pvNearest, float* pfHeading) override;
    void EvaluateAt(VZ_Vector3* pvPoint, VZ_Vector3* pvPerpendicular, float fParameter) override;
    void EvaluateHeadingAt(VZ_Vector3* pvPoint, float* pfHeading, float fParameter) override;
    INT OnNotify(INT iCode, VZ_Line* pxSource, const VZ_Vector3* pvVector) override;
    // Writes the HYB1 record and the control points; 1, or 0 when the stream refused a byte.
    INT Save(VZ_FileStream* pxStream) override;
    void ResolveSourceLink(VZ_EntityRegistry* pxRegistry) override;

    // --- Curve (VZ_Hybrid_Curve.cpp) -------------------------------------------------------------
    // The point at t (clamped to [0, 1]) of the segment that starts at the control point.
    VZ_Vector3 EvaluateCurve(const VZ_LineControlPt* pxP1, float t) const;
    VZ_Vector3 EvaluateTangent(const VZ_LineControlPt* pxP1, float t) const;
    // The unit tangent turned a quarter to the left in the ground plane: (-tz, 0, tx).
    VZ_Vector3 EvaluatePerpendicular(const VZ_LineControlPt* pxP1, float t) const;

    // --- Queries (VZ_Hybrid_Queries.cpp) -----------------------------------------------------------
    // The whole-curve parameter of the drawn point nearest to the point; 1e30 without segments.
    // Every output may be null.
    float NearestPointOnCurve(const VZ_Vector3& vPoint, VZ_Vector3* pvNearest, float* pfDistance,
                              VZ_LineControlPt** ppxControlPoint, float* pfLocal) const;
    VZ_Vector3 TangentAtNearestPoint(const VZ_Vector3& vPoint) const;

    // --- Editing --------------------------------------------------------------------------------------
    void Rotate(float fAngle, const VZ_Vector3& vCentre);
    void RotateAboutCentroid(float fAngle) { Rotate(fAngle, GetCentroid()); }
    void PlaceOnRectangle(const VZ_Vector3& vA, const VZ_Vector3& vB);
    void PlaceOnEllipse(const VZ_Vector3& vA, const VZ_Vector3& vB);
    // Control points closer than 2 m to the next become corners.
    void MarkClosePoints();
    // False when a segment between consecutive control points is shorter than 1 m.
    bool HasNoShortSegments() const;
    bool IsSegmentLongEnough(const VZ_LineControlPt* pxPoint) const;
    UINT SegmentCount() const;

    UINT m_uSegmentSteps = 0;
    INT m_iDropNearSamples = 1;

protected:
    void ApplyParams(const VZ_HybridParams& xParams);
    // Reads the control points behind a record: count of them, 16 bytes each.
    bool ReadControlPoints(VZ_FileStream* pxStream, UINT uCount);
    bool WriteControlPoints(VZ_FileStream* pxStream) const;
    // Extension queries of an open curve: the end drawn point and the unit direction away
    // from its neighbour; false without two drawn points.
    bool EndExtension(bool bAtEnd, VZ_Vector3& vEnd, VZ_Vector3& vDirection) const;
    float ProjectOnExtension(const VZ_Vector3& vPoint, bool bAtEnd, VZ_Vector3* pvNearest, VZ_Vector3* pvPerpendicular,
                             VZ_Vector3* pvDirection) const;
    // The segment's control point and local parameter of a whole-curve parameter.
    bool SegmentAt(float x, const VZ_LineControlPt** ppxControl, float* pfT) const;
    // The point at parameter x (below 0 or above 1) on the extension, and its direction.
    bool ExtensionAt(float x, VZ_Vector3* pvPoint, VZ_Vector3& vDirection) const;
    // After control points were made from a shape: role 2 raises them, then the rebuild and,
    // when asked, the removal of concave points.
    void FinishFromShape(const VZ_HybridParams& xParams);
    // Whether count stored control points fit between the stream's position and dwEnd (0: the
    // end of the file).
    static bool StoredPointsFit(VZ_FileStream* pxStream, UINT uCount, DWORD dwEnd);
};

// Heading of a vector in the ground plane: 0 along +z, pi/2 along +x, negative for x < 0.
float HeadingOf(const VZ_Vector3& vVector);
}  // namespace VZR
