// VZ_UI_ImageButton: a push button drawn as a textured rectangle: white under the mouse, grey
// otherwise, shifted a pixel while held, optionally upside down. Update, keys and callback
// are the push button's. The texture is borrowed. Owned by its dialog. Main thread only.
#pragma once

#include "ui/widgets/VZ_UI_Button.h"

namespace VZR {

class VZ_Texture;

class VZ_UI_ImageButton : public VZ_UI_Button {
public:
    VZ_UI_ImageButton(float x, float y, float w, float h, const VZ_Texture* texture, VZ_UI_Callback callback,
                      uint32_t style, void* data, int argument);

    int VGetType() const override { return kTypeImageButton; }
    void VDraw(int active, int layer) override;

    void SetUVRect(float u, float v, float du, float dv);
    // Top-left, top-right, bottom-right, bottom-left, each (u, v).
    void SetUVs(const float corners[8]);
    void SetTag(int value) { tag = value; }

    const VZ_Texture* texture = nullptr;
    float uvs[8] = {0.0f, 0.0f, 1.0f, 0.0f, 1.0f, 1.0f, 0.0f, 1.0f};
    int tag = -1;
    int flip = 0;
};

}  // namespace VZR
