// The moving object's path tools, each a hint panel run modally over the live 3D view:
// - VZ_UI_MovingEntityCreatePathDlg: Space held while the mouse moves over the ground draws a
//   stroke; letting go of Space makes a stroke of 3 or more points the object's closed path
//   (always of one winding) and ends with OK. A shorter stroke is dropped and the panel stays;
//   Escape keeps the old path.
// - VZ_UI_MovingEntityEditPathDlg: the path's control points are picked and dragged over the
//   ground, alone or as a group (Ctrl adds to it), a single one with its own arrows gizmo. The
//   edits stay when Escape ends it; the path's length is recomputed then.
// - VZ_UI_PreviewMovingObjDlg: the object runs along its path until Escape, then stands at
//   the path's start again.
// None records an undo step: the moving object's path and model live in no registry. The
// ground is the plane y = 0.
//
// Built on the caller's stack and run modally. Main thread only.
#pragma once

#include <memory>

#include "courseeditor/dialogs/VZ_UI_EditorHintDlg.h"
#include "courseeditor/state/VZ_EditorContext.h"
#include "foundation/VZ_Vector3.h"

namespace VZR {
class VZ_Arrows3D;
class VZ_CreateStateSurfaceHeight;
class VZ_Entity;
class VZ_Freehand;
class VZ_MovingEntity;

class VZ_UI_MovingEntityCreatePathDlg : public VZ_UI_EditorHintDlg {
public:
    VZ_UI_MovingEntityCreatePathDlg(VZ_MovingEntity& xEntity, const VZ_EditorContext& xContext);
    ~VZ_UI_MovingEntityCreatePathDlg() override;

    VZ_Freehand* GetStroke() const { return m_pxStroke.get(); }

protected:
    int VUpdateTool() override;

private:
    void StartStroke();
    void AddStrokePoint();
    void BeginStroke();
    void FinishPath();

    VZ_MovingEntity& m_xEntity;
    VZ_EditorContext m_xContext;
    std::unique_ptr<VZ_Freehand> m_pxStroke;
    VZ_Vector3 m_vLastPoint{0.0f, 0.0f, 0.0f};
    int m_iPointAdded = 0;
    bool m_bSpaceWasDown = false;
};

class VZ_UI_MovingEntityEditPathDlg : public VZ_UI_EditorHintDlg {
public:
    // The group, selection and moves are the Surface sub-state's.
    VZ_UI_MovingEntityEditPathDlg(VZ_MovingEntity& xEntity, VZ_CreateStateSurfaceHeight& xState);
    ~VZ_UI_MovingEntityEditPathDlg() override;

    void VDraw(int active, int layer) override;
    VZ_Arrows3D* GetGizmo() const { return m_pxGizmo.get(); }
    VZ_Entity* GetGrabbed() const { return m_pxGrabbed; }

protected:
    int VUpdateTool() override;

private:
    // bAtPress: through where this frame's left press was made, not the cursor.
    VZ_Entity* PickUnderMouse(bool bAtPress = false) const;
    void DeleteGizmo();

    VZ_MovingEntity& m_xEntity;
    VZ_CreateStateSurfaceHeight& m_xState;
    std::unique_ptr<VZ_Arrows3D> m_pxGizmo;
    VZ_Entity* m_pxGrabbed = nullptr;
    VZ_Vector3 m_vDragStart{0.0f, 0.0f, 0.0f};
    bool m_bDragStartValid = false;
    float m_fLastMouseY = 0.0f;
};

class VZ_UI_PreviewMovingObjDlg : public VZ_UI_EditorHintDlg {
public:
    explicit VZ_UI_PreviewMovingObjDlg(VZ_MovingEntity& xEntity);
    ~VZ_UI_PreviewMovingObjDlg() override;
    void VDraw(int active, int layer) override;

protected:
    int VUpdateTool() override;

private:
    VZ_MovingEntity& m_xEntity;
};
}  // namespace VZR
