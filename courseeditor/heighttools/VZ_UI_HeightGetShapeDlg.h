// The editor's hint panels, small text boxes in the top left corner without buttons or tint
// while the user points at a line: a left click takes it, a right click cancels.
// VZ_UI_HeightGetShapeDlg serves "Get Shape..." and "Add Water From Shape": the closed surface
// line under the mouse shows its outline draped on the terrain. VZ_UI_PickLineDlg serves "Move
// Above..." and "Move Below...": the line under the mouse is highlighted as the editor's
// selection.
//
// Built on the caller's stack and run modally. Main thread.
#pragma once

#include <functional>
#include <memory>

#include "foundation/VZ_Vector3.h"
#include "courseeditor/dialogs/VZ_UI_EditorHintDlg.h"

namespace VZR {
class VZ_Course2;
class VZ_HeightLayer;
class VZ_Line;

class VZ_Entity;

// The editor's hint panel, untinted, ended by the mouse rather than by Escape.
class VZ_UI_HintPanel : public VZ_UI_EditorHintDlg {
public:
    using MouseRay = std::function<bool(VZ_Vector3& vOrigin, VZ_Vector3& vDirection)>;
    // Two lines of text (string ids); as wide as the wider needs, at most 0.9 of the screen.
    VZ_UI_HintPanel(int iFirstText, int iSecondText);

protected:
    // A right click released outside the interface: cancelled.
    bool CancelledByRightClick();
};

class VZ_UI_HeightGetShapeDlg : public VZ_UI_HintPanel {
public:
    // Added to the camera's near plane while the draped outline is drawn.
    static constexpr float kOutlineNearOffset = 0.004f;

    VZ_UI_HeightGetShapeDlg(VZ_Course2* pxCourse, VZ_HeightLayer* pxLayer, MouseRay fnMouseRay);
    ~VZ_UI_HeightGetShapeDlg() override;

    int VUpdate() override;
    void VDraw(int active, int layer) override;

    // The closed surface line straight under the ground point (a control point stands for its
    // line; role 1 and open lines are passed over), its outline draped into the working line;
    // null when there is none.
    VZ_Line* ShapeAt(const VZ_Vector3& vGround);
    VZ_Line* GetPicked() const { return m_pxPicked; }
    const VZ_Line* GetWorkingLine() const { return m_pxWorking.get(); }

private:
    VZ_Course2* m_pxCourse;
    VZ_HeightLayer* m_pxLayer;
    MouseRay m_fnMouseRay;
    VZ_Line* m_pxPicked = nullptr;
    std::unique_ptr<VZ_Line> m_pxWorking;
};

class VZ_UI_PickLineDlg : public VZ_UI_HintPanel {
public:
    enum Flags : int { kAllowRoleOne = 1, kMoveAbove = 2, kMoveBelow = 4 };
    using Select = std::function<void(VZ_Entity*)>;
    // fnSelect highlights the line under the mouse (null: none).
    VZ_UI_PickLineDlg(VZ_Course2* pxCourse, int iFlags, MouseRay fnMouseRay, Select fnSelect);
    int VUpdate() override;
    // A border, spline, overlay or water line the ray meets (role 1 only when allowed); null
    // when there is none.
    VZ_Line* LineAlong(const VZ_Vector3& vOrigin, const VZ_Vector3& vDirection) const;
    VZ_Line* GetPicked() const { return m_pxPicked; }

private:
    VZ_Course2* m_pxCourse;
    int m_iFlags;
    MouseRay m_fnMouseRay;
    Select m_fnSelect;
    VZ_Line* m_pxPicked = nullptr;
};
}  // namespace VZR
