// VZ_Arrows3D: the course editor's arrows gizmo, the handle for moving one entity: six arrows
// point up, down and along +-x and +-z from the target. Picking a vertical arrow lets the mouse
// raise or lower the target (between heights 0 and 64); picking a horizontal arrow slides it
// over the horizontal plane at its height.
//
// Boxes are relative to the target's position: each arrow is 2 long and 1 thick, starting 0.1
// beyond the target's radius (half its box diagonal at construction).
//
// An editor-only entity: it lives in the application's entity registry, is never saved, and
// draws only while the editor is the top state. The target is borrowed; the editor deletes the
// gizmo before its target goes. Units: metres, y up. Main thread only.
#pragma once

#include "foundation/VZ_AABB.h"
#include "foundation/VZ_Entity.h"

namespace VZR {
class VZ_Arrows3D : public VZ_Entity {
public:
    enum Box : int { BOX_UP = 0, BOX_DOWN, BOX_PLUS_X, BOX_MINUS_X, BOX_PLUS_Z, BOX_MINUS_Z, BOX_ALL, BOX_COUNT };
    static constexpr float kMaxHeight = 64.0f;
    static constexpr float kVerticalGain = -20.0f;  // metres per unit of vertical mouse movement

    VZ_Arrows3D(VZ_Entity* pxTarget, VZ_EntityRegistry* pxRegistry);

    // The pick: the gizmo when the ray meets an arrow (the nearer of a vertical and a horizontal
    // hit; a tie goes vertical), else null. Sets which kind was picked.
    VZ_Entity* RayIntersect(const VZ_Vector3& vOrigin, const VZ_Vector3& vDirection, float* pfT, INT iFlag) override;
    // One frame of dragging: vertical by the mouse's vertical movement (dy = -20 x movement,
    // clamped to heights 0..64), else over the target's horizontal plane to where the mouse
    // ray (origin, direction) meets it; a ray parallel to the plane leaves the target.
    void DragArrowsTarget(float fMouseMoveY, const VZ_Vector3& vRayOrigin, const VZ_Vector3& vRayDirection);
    void Render(DWORD dwFlags) override;

    VZ_Entity* GetTarget() const { return m_pxTarget; }
    float GetTargetRadius() const { return m_fTargetRadius; }
    bool IsVerticalPicked() const { return m_iVerticalPicked != 0; }
    bool IsHorizontalPicked() const { return m_iHorizontalPicked != 0; }
    const VZ_AABB& GetBox(int i) const { return m_axBoxes[i]; }
    // Where the camera is, for the camera-facing strips; set by the editor before drawing.
    void SetViewPoint(const VZ_Vector3& vEye) { m_vEye = vEye; }

private:
    VZ_Entity* m_pxTarget;
    float m_fTargetRadius = 0.0f;
    INT m_iVerticalPicked = 0;
    INT m_iHorizontalPicked = 0;
    VZ_AABB m_axBoxes[BOX_COUNT];
    VZ_Vector3 m_vEye{0.0f, 100.0f, -100.0f};
};
}  // namespace VZR
