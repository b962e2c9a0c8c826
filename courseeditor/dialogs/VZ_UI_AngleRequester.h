// VZ_UI_AngleRequester: three sliders turning an object about its X, Y and Z axes in whole
// degrees (0 to 359). The caller runs it frame by frame, turning the object to the sliders after
// each, and restores or records on Cancel or OK. No tint: the object stays in view behind it.
//
// Built on the caller's stack. Main thread.
#pragma once

#include "foundation/VZ_Vector3.h"
#include "ui/widgets/VZ_UI_DlgOkCancel.h"
#include "ui/widgets/VZ_UI_SliderBar.h"

namespace VZR {

class VZ_UI_AngleRequester : public VZ_UI_DlgOkCancel {
public:
    // vRotation: radians about X, Y and Z, each shown within 0 to 359 degrees.
    VZ_UI_AngleRequester(int iTitle, const VZ_Vector3& vRotation);
    // The sliders' angles in degrees.
    VZ_Vector3 GetDegrees() const;
    // The turn the sliders give, in radians; an axis whose slider has not moved keeps its exact
    // start rather than the whole degrees the slider shows.
    VZ_Vector3 GetRotation() const;

    VZ_UI_SliderValue m_axAngles[3];

private:
    VZ_Vector3 m_vStart;  // radians
    VZ_Vector3 m_vStartDegrees;
};
}  // namespace VZR
