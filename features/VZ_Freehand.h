// VZ_Freehand: a line drawn stroke by stroke with the mouse. The editor draws shapes on the
// ground with it (then turned into splines); the play presentation uses the screen kind as a
// lasso in screen coordinates. A stroke point is added only when it lies far enough from the
// last one, the spacing depending on how far the camera is; loops the stroke makes can be cut
// away while it is drawn (Simplify).
//
// Each stroke point keeps the mark given with it, which a control point made from it takes as
// its corner flag. Entity type 9. Owner: as VZ_Line. Units: metres (screen pixels in mode 3).
// Main thread only.
#pragma once

#include "features/VZ_Line.h"

namespace VZR {
// Modes of a freehand stroke.
enum : INT {
    FREEHAND_CAMERA_HEIGHT = 1,  // spacing follows the camera's height
    FREEHAND_NO_SPACING = 2,
    FREEHAND_SCREEN = 3,           // points are screen positions (x, y), drawn as a screen strip
    FREEHAND_CAMERA_DISTANCE = 4,  // spacing follows the camera's distance to the stroke's end
    FREEHAND_FIXED_SPACING = 5,
};

class VZ_Freehand : public VZ_Line {
public:
    VZ_Freehand(VZ_EntityRegistry* pxRegistry, INT iMode);
    ~VZ_Freehand() override;

    void InvalidateDeviceObjects() override;
    void RestoreDeviceObjects() override;
    void RenderArea(DWORD dwFlags, DWORD dwColour) override;
    void Rebuild(INT iFlag) override;
    // The line's, then Rebuild (1).
    void ClearPoints() override;

    // Null when not forced and the last point lies nearer than MinSpacing; otherwise the new
    // point with its mark, after Simplify when asked and a Rebuild. Null as well when the loop
    // removal took the new point away.
    virtual VZ_LinePoint* AddStrokePoint(const VZ_Vector3& vPosition, INT iMark, INT iForce, INT iSimplify);
    // Cuts the loops the stroke made; returns how many.
    virtual INT Simplify();
    // The area test in the stroke's plane: (x, z), or screen (x, y) in mode 3 (closed strokes
    // only, no box test, strict x test).
    virtual bool ContainsPoint(float a, float b) const;

    float MinSpacing() const;
    INT GetMode() const { return m_iMode; }
    UINT GetStripVertexCount() const { return m_uStripVertices; }

    float m_fFixedSpacing = 10.0f;
    DWORD m_dwStrokeColour = 0x80ffffff;
    INT m_iDepthTest = 1;

private:
    bool RemoveOneLoop();
    void ReleaseStrip();

    INT m_iMode;
    bool m_bHasStrip = false;
    IDirect3DVertexBuffer9* m_pxStripBuffer = nullptr;
    UINT m_uStripVertices = 0;
    INT m_iStripLost = 0;
};
}  // namespace VZR
