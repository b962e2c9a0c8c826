// VZ_UI_TickItemButton: a tick item drawn as a square picture button: the picture (a texture
// rectangle) is bright while the bound int is 1 and dim otherwise. A click toggles the int;
// no callback is made. Owned by its dialog; the texture is borrowed. Main thread only.
#pragma once

#include "ui/widgets/VZ_UI_TickItem.h"

namespace VZR {

class VZ_Texture;

class VZ_UI_TickItemButton : public VZ_UI_TickItem {
public:
    VZ_UI_TickItemButton(float x, float y, float w, float h, float u, float v, float du, float dv,
                         const VZ_Texture* texture, int* bound, uint32_t style);

    int VGetType() const override { return kTypeTickItemButton; }
    void VDraw(int active, int layer) override;
    int VUpdate() override;

    float u = 0.0f, v = 0.0f, du = 1.0f, dv = 1.0f;
    const VZ_Texture* texture = nullptr;
    int hidden = 0;
};

}  // namespace VZR
