// The scale dialogs of placed objects, applied to the object while they are open (no darkened
// backdrop, so the object stays in view):
//
// VZ_UI_ObjScaleDlg: three sliders, height (y) on top, width (x), length (z), within the
// caller's limits, and "Uniform Scaling" (ticked at the start when the three factors are
// equal): with it, moving one slider sets all three. Cancel gives back the starting scale.
//
// VZ_UI_Obj2DScaleDlg: width and height of a 2D object (0.1 to 100); the length stays 1.
//
// Built on the caller's stack, pushed, run modally and read (ok). Main thread only.
#pragma once

#include "foundation/VZ_Vector3.h"
#include "ui/widgets/VZ_UI_DlgOkCancel.h"
#include "ui/widgets/VZ_UI_SliderBar.h"

namespace VZR {
class VZ_Obj2D;
class VZ_PlacedEntity;

class VZ_UI_ObjScaleDlg : public VZ_UI_DlgOkCancel {
public:
    VZ_UI_ObjScaleDlg(VZ_PlacedEntity& xEntity, float fMinimum, float fMaximum);
    int VUpdate() override;
    void VOnCancel() override;

    // The slider moved first (x, y, z order) since the last look wins when uniform; then the
    // entity takes the values.
    void FollowSliders();

    VZ_UI_SliderValue m_axRecords[3];  // x, y, z
    int m_iUniform = 0;

protected:
    VZ_UI_ObjScaleDlg(float fHeight, uint32_t uStyle, const VZ_Vector3& vStart);
    // Of the given axes, the first that moved carries the others along when uniform.
    void FollowAxes(int iAxes);
    virtual void ApplyScale();

    VZ_Vector3 m_vStart;
    float m_afPrevious[3] = {};

private:
    VZ_PlacedEntity* m_pxEntity = nullptr;
};

class VZ_UI_Obj2DScaleDlg : public VZ_UI_ObjScaleDlg {
public:
    explicit VZ_UI_Obj2DScaleDlg(VZ_Obj2D& xObject);
    void VOnCancel() override;

protected:
    void ApplyScale() override;

private:
    VZ_Obj2D* m_pxObject;
};
}  // namespace VZR
