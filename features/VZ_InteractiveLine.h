// VZ_InteractiveLine: a line (VZ_Line) whose shape is given by control points that the editor
// picks, drags, adds and removes (VZ_LineControlPt). The control points form a ring parallel to,
// and independent of, the drawn points; subclasses turn them into drawn points in Rebuild (the
// spline of VZ_Hybrid).
//
// This class holds the control-point ring and its operations, the whole-line moves, the making
// of control points from other lines and point lists (VZ_InteractiveLine_FromLines.cpp), and the
// drawing of control points as point sprites through one vertex buffer shared by all
// interactive lines (VZ_InteractiveLine_Draw.cpp). A line with entity flag 0x80 (locked) is
// frozen: its control points neither move, nor are picked, nor drawn.
//
// Owner: as VZ_Line; the control points belong to the line. Units: metres. Main thread only.
#pragma once

#include "features/VZ_Line.h"
#include "features/VZ_LineControlPt.h"

namespace VZR {
class VZ_Texture;

class VZ_InteractiveLine : public VZ_Line {
public:
    // Bytes, vertices and format of the shared control-point buffer.
    static constexpr UINT kSharedBufferBytes = 0x4000;
    static constexpr UINT kSharedBufferVertices = 1024;
    static constexpr DWORD kSpriteFVF = 0x42;

    // Open, not filled, no control points.
    explicit VZ_InteractiveLine(VZ_EntityRegistry* pxRegistry);
    // The line's copy, then the control points (positions and corner flags) and both
    // point-editing flags.
    VZ_InteractiveLine(VZ_EntityRegistry* pxRegistry, const VZ_InteractiveLine& xOther);
    ~VZ_InteractiveLine() override;

    // Every control point moves, the line is rebuilt, the dependents told.
    void Move(const VZ_Vector3& vOffset) override;
    void RenderArea(DWORD dwFlags, DWORD dwColour) override;
    void Reverse() override;
    // The mean of the control points.
    VZ_Vector3 GetCentroid() override;
    // Moves the control points; the drawn points follow at the next Rebuild.
    void ScaleAbout(float fFactor, const VZ_Vector3& vCentre) override;
    virtual void ClearControlPoints();

    // --- Control-point ring --------------------------------------------------------------------
    // n new control points at the origin, each put before the first; false when the pool ran dry.
    bool AddControlPoints(UINT n);
    VZ_LineControlPt* InsertControlPointAfter(VZ_LineControlPt* pxPoint, const VZ_Vector3& vPosition);
    // Unlinks and returns it to the pool, then Rebuild (0).
    void RemoveControlPoint(VZ_LineControlPt* pxPoint);
    void CopyControlPointsFrom(const VZ_InteractiveLine& xOther);
    VZ_LineControlPt* GetFirstControlPoint() const { return m_pxFirstControlPoint; }
    UINT GetControlPointCount() const { return m_uControlPointCount; }
    // The control point index steps after the first.
    VZ_LineControlPt* ControlPointAt(UINT uIndex) const;

    // --- Control points from other shapes (VZ_InteractiveLine_FromLines.cpp) -------------------
    void ControlPointsFromLine(const VZ_Line& xSource, INT iClosed);
    void ControlPointsFromPoints(const VZ_Vector3* pvPositions, UINT n, INT iClosed);
    void BandFromPoints(const VZ_Vector3* pvPositions, UINT n, float fWidth);
    void BandFromLine(const VZ_Line& xSource, float fWidth, INT iSquareEnds, INT iKeepInside);
    void CopyPointsFrom(const VZ_Line& xOther);
    // Removes the control points outside the area; fewer than three left means none.
    void KeepPointsInside(const VZ_Line& xArea);
    // The identifier of every control point and of the line becomes null.
    void ResetPointMaterials();

    // --- Along the drawn points ------------------------------------------------------------------
    // The drawn point at that 3D distance along the line; the last one beyond its length.
    VZ_Vector3 PointAtDistance(float fDistance) const;

    // --- Shared device objects -------------------------------------------------------------------
    // Start-up: (re)creates the shared buffer and keeps the sprite texture (its count handed over).
    static void Initialise(VZ_Texture* pxTexture);
    static void RestoreStaticDeviceObjects();
    static UINT SharedBufferUsed();
    static bool HasSharedBuffer();

    INT m_iCanAddRemove = 0;  // the editor offers adding, doubling and deleting control points
    INT m_iCanMove = 1;       // moving, picking and drawing control points

protected:
    // Draws the control points as sprites into the shared buffer.
    void DrawControlPoints();
    void LinkControlPointAfter(VZ_LineControlPt* pxAfter, VZ_LineControlPt* pxPoint);
    // Appends control points at the positions (with their corner marks).
    void SetControlPoints(const VZ_Vector3* pvPositions, const INT* piCorners, UINT n);

    VZ_LineControlPt* m_pxFirstControlPoint = nullptr;
    UINT m_uControlPointCount = 0;
};

// Device loss: the shared buffer goes, and comes back with RestoreStaticDeviceObjects.
void ReleaseInteractiveLineStatics();
// Shutdown: the buffer and the texture's reference go.
void DestroyInteractiveLineStatics();
}  // namespace VZR
