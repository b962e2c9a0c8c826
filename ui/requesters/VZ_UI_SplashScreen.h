// VZ_UI_SplashScreen: a picture shown at start-up, placed at a position, centred, filling the
// screen, or filling the screen's height with its proportions kept over a black backing. A
// dismissible splash takes itself off the UI manager at the first click or key; its owner
// deletes it. The texture is borrowed. Main thread only.
#pragma once

#include "ui/core/VZ_UI_Item.h"

namespace VZR {

class VZ_Texture;

class VZ_UI_SplashScreen : public VZ_UI_Item {
public:
    enum Style : uint32_t { kCentreX = 0x1, kCentreY = 0x2, kFillScreen = 0x4, kDismissible = 0x8, kFillHeight = 0x10 };
    static constexpr int kPictureLayer = 94;
    static constexpr int kBackingLayer = 95;

    VZ_UI_SplashScreen(const VZ_Texture* texture, float x, float y, uint32_t style);

    int VGetType() const override { return kTypeSplashScreen; }
    void VDraw(int active, int layer) override;
    int VUpdate() override;
    int VHandleKeys() override;

    const VZ_Texture* texture = nullptr;

private:
    int Dismiss();
};

}  // namespace VZR
