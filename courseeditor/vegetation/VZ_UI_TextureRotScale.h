// VZ_UI_TextureRotScale ("Rotate And Scale Texture"): a textured area's texture turn (whole
// degrees, 0 to 360) and scale (0.1 to 10), with the texture drawn turned and scaled in a
// preview square. RotateAndScaleTexture runs it for a line: OK stores the turn in radians and
// the scale and rebuilds the line; Cancel changes nothing. No undo step.
//
// Built on the caller's stack, pushed, run modally. Main thread only.
#pragma once

#include "render/VZ_Quad2D.h"
#include "ui/widgets/VZ_UI_DlgOkCancel.h"
#include "ui/widgets/VZ_UI_SliderBar.h"

namespace VZR {
class VZ_Line;
class VZ_Texture;

class VZ_UI_TextureRotScale : public VZ_UI_DlgOkCancel {
public:
    // afValues: rotation in radians, scale.
    VZ_UI_TextureRotScale(const float afValues[2], VZ_Texture* pxTexture);
    void VDraw(int active, int layer) override;
    // The preview quad for the sliders' values: u and v over 0..1/scale, turned about their
    // centre.
    VZ_Quad2D BuildPreview() const;

    VZ_UI_SliderValue m_xRotation;  // degrees
    VZ_UI_SliderValue m_xScale;

private:
    VZ_Texture* m_pxTexture;
};

// Runs the dialog for the line (the texture of its surface template); true on OK.
bool RotateAndScaleTexture(VZ_Line& xLine);
}  // namespace VZR
