// VZ_UI_HeightGetShapeDlg: the hint panel of "Get Shape..." and "Add Water From Shape". While it
// is up the user points at a closed surface line; its outline, draped on the terrain, shows
// under the mouse, a left click takes the line, a right click cancels. No buttons, no tint.
//
// Built on the caller's stack and run modally. Main thread.
#pragma once

#include <functional>
#include <memory>

#include "foundation/VZ_Vector3.h"
#include "ui/core/VZ_UI_DlgOkCancel.h"

namespace VZR {
class VZ_Course2;
class VZ_HeightLayer;
class VZ_Line;

class VZ_UI_HeightGetShapeDlg : public VZ_UI_DlgOkCancel {
public:
    using MouseRay = std::function<bool(VZ_Vector3& vOrigin, VZ_Vector3& vDirection)>;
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
} // namespace VZR
