// VZ_CreateStateSurfaceHeight: the base of the editor's Surface and Height modes, with the
// editing machinery both share: the selected entity (under the mouse), picking with the mouse
// ray, grabbing and dragging entities and line control points (alone or as a drag group), the
// arrows gizmo on a camera fly-by point, the freehand stroke drawn with the space bar, and the
// lines a finished stroke becomes.
//
// Entity flags used: 2 in the drag group, 0x10 selected. Every drag ends with one move action
// for the grabbed entity (also after a click without movement). The state listens for deleted
// entities while entered and lets go of them all when left, so none of its pointers outlives
// its entity.
//
// The Surface mode works on the ground plane y = 0, the Height mode on the terrain (the height
// rules). One static object per mode. Main thread only.
#pragma once

#include <memory>
#include <vector>

#include "courseeditor/state/VZ_EditorContext.h"
#include "features/VZ_AreaPopulation.h"
#include "features/VZ_HybridParams.h"
#include "foundation/BaseGameState.h"
#include "foundation/VZ_Vector3.h"

namespace VZR {
class VZ_Arrows3D;
class VZ_Entity;
class VZ_Freehand;
class VZ_Hybrid;
class VZ_Line;

class VZ_CreateStateBase : public BaseGameState {};

class VZ_CreateStateSurfaceHeight : public VZ_CreateStateBase {
public:
    // Kinds of line a stroke becomes, as the spline type requester names them.
    enum LineKind : int { LINE_CLOSED_SHAPE, LINE_OPEN_SHAPE, LINE_CART_PATH, LINE_FLY_BY };

    VZ_CreateStateSurfaceHeight();
    ~VZ_CreateStateSurfaceHeight() override;

    void SetContext(const VZ_EditorContext& xContext) { m_xContext = xContext; }
    const VZ_EditorContext& GetContext() const { return m_xContext; }

    void VEnter() override;
    void VUpdate(float) override {}
    void VRender() override {}
    void VSuspend() override {}
    void VResume() override {}
    void VExit() override;

    // ---- Selection and picking --------------------------------------------------------------
    VZ_Entity* Select(VZ_Entity* pxEntity);
    void ClearSelection();
    VZ_Entity* GetSelected() const { return m_pxSelected; }
    // bAtPress: through where this frame's left press was made (the editor context's press), not
    // the cursor.
    VZ_Entity* PickUnderMouse(int iSkipLocked, int iHeightRules, bool bAtPress = false);
    // The gizmo when the mouse ray meets it, else the course's pick.
    VZ_Entity* PickForDrag(int iSkipLocked, int iHeightRules, bool bAtPress = false);
    VZ_Entity* PickAlongRay(const VZ_Vector3& vOrigin, const VZ_Vector3& vDirection);

    // ---- Dragging ---------------------------------------------------------------------------
    void StartDrag(int iHeightRules);
    // bAtRelease: to where this frame's left release was made (the editor context's press).
    void DragUpdate(int iMoveGroup, int iHeightRules, bool bAtRelease = false);
    void EndDrag();
    void FinishDrag();
    void AddToGroup(VZ_Entity* pxEntity, int iAllowGizmo);
    void ClearGroup();
    void MoveGroup(const VZ_Vector3& vDisplacement);
    int GetGroupCount() const { return static_cast<int>(m_xGroup.size()); }
    const std::vector<VZ_Entity*>& GetGroup() const { return m_xGroup; }
    void ReleaseGizmoFor(VZ_Entity* pxEntity);
    VZ_Arrows3D* GetGizmo() const { return m_pxGizmo.get(); }
    VZ_Entity* GetGrabbed() const { return m_pxGrabbed; }
    void SetCarrying(VZ_Entity* pxEntity);
    bool IsCarrying() const { return m_bCarrying; }
    static void OnEntityDestroyed(VZ_Entity* pxEntity, void* pState);

    // ---- Strokes and lines ------------------------------------------------------------------
    void BeginStroke();
    void ExtendStroke();
    // The stroke extended through every place the mouse moved this frame between the two
    // input-clock times (a slow frame takes many moves); where the mouse stands when none did.
    void ExtendStrokeAlongPath(DWORD dwFrom, DWORD dwTo);
    VZ_Freehand* GetStroke() const { return m_pxStroke.get(); }
    void DeleteStroke();
    // The stroke turned to the standard winding (and closed when asked).
    void NormaliseStroke(bool bClose);
    VZ_Line* CreateClosedShape(VZ_Freehand& xStroke);
    // A body of water's outline (type 20) with the closed shape's settings.
    VZ_Line* CreateWater(VZ_Freehand& xStroke);
    VZ_Line* CreateOpenShape(VZ_Freehand& xStroke);
    VZ_Line* CreateCartPath(VZ_Freehand& xStroke);
    VZ_Line* CreateFlyByPath(VZ_Freehand& xStroke);
    void SelectInStroke(VZ_Freehand& xStroke);
    // The line settings of each kind of editor line (width for the open shape and cart path).
    static VZ_HybridParams LineSettingsFor(LineKind eKind, float fWidth);
    // The mouse ray (or the press's, bAtPress) against the ground plane (Surface) or the terrain
    // (height rules).
    bool MouseGroundPoint(int iHeightRules, VZ_Vector3& vPoint, bool bAtPress = false) const;
    // The same through a place on the screen (pixels).
    bool GroundPointAt(float fX, float fY, int iHeightRules, VZ_Vector3& vPoint) const;

    // The area population law (the course's line decorations use the same one below the editor).
    static int PopulateArea(const VZ_PopulateParams& xParams) { return VZR::PopulateArea(xParams); }

    // Asks a width (title string id, start value 1.0, range 0.01..50.0); false on Cancel. The
    // mode's own requester; the base answers with the start value.
    virtual bool AskWidth(int iTitle, float& fWidth);

protected:
    // A line just added from a stroke: its undo action pushed, the course marked changed.
    VZ_Line* RecordNewLine(VZ_Line* pxLine);
    VZ_Line* AddStrokeLine(VZ_Freehand& xStroke, const VZ_HybridParams& xParams, bool bRoleZero);
    void DeleteGizmo();

    VZ_EditorContext m_xContext;
    std::vector<VZ_Entity*> m_xGroup;
    VZ_Entity* m_pxGrabbed = nullptr;
    bool m_bCarrying = false;
    bool m_bHaveLastPoint = false;
    VZ_Entity* m_pxSelected = nullptr;
    std::unique_ptr<VZ_Arrows3D> m_pxGizmo;
    VZ_Vector3 m_vDragStart{0.0f, 0.0f, 0.0f};
    VZ_Vector3 m_vDragEnd{0.0f, 0.0f, 0.0f};
    VZ_Vector3 m_vLastGround{0.0f, 0.0f, 0.0f};
    std::unique_ptr<VZ_Freehand> m_pxStroke;
    // Exact starting state of the grabbed entity, for its move action.
    VZ_Vector3 m_vGrabbedStart{0.0f, 0.0f, 0.0f};
    std::vector<VZ_Vector3> m_xGrabbedPoints;
    float m_fLastMouseY = 0.0f;
    bool m_bListening = false;
};
}  // namespace VZR
