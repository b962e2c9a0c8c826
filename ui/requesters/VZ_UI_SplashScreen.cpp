/*
 * Shows a start-up picture whose rectangle is worked out once, in the constructor, from the style
 * bits, the picture size and the screen size at that moment. VDraw submits that stored rectangle
 * on each call and then draws the children. VUpdate watches the mouse and VHandleKeys the
 * keyboard; both do nothing unless the splash is dismissible and visible, and both end in Dismiss.
 */
#include "ui/requesters/VZ_UI_SplashScreen.h"

#include "foundation/VZ_Input.h"
#include "foundation/VZ_Keyboard.h"
#include "foundation/VZ_Mouse.h"
#include "render/VZ_Quad2D.h"
#include "render/VZ_Rendering.h"
#include "render/VZ_Texture.h"
#include "ui/core/VZ_UI_Manager.h"
#include "ui/core/VZ_UI_Screen.h"

namespace VZR {

VZ_UI_SplashScreen::VZ_UI_SplashScreen(const VZ_Texture* picture, float px, float py, uint32_t splashStyle)
    : texture(picture)
{
    style = splashStyle;
    const float screenW = UI::ScreenWidth(), screenH = UI::ScreenHeight();
    const float tw = texture != nullptr ? static_cast<float>(texture->GetWidth()) : 0.0f;
    const float th = texture != nullptr ? static_cast<float>(texture->GetHeight()) : 0.0f;
    // The first matching style wins: fill height, then fill screen, then placement by px and py,
    // where each centring bit overrides its own coordinate. A null texture counts as 0 x 0, which
    // the test on th keeps out of the division.
    if ((style & kFillHeight) != 0) {
        h = screenH;
        w = th > 0.0f ? screenH * tw / th : screenW;
        // x goes negative when the picture is wider than the screen, cropping both sides equally.
        // On a 1024 x 768 screen a 1000 x 500 picture gets w = 1536 and x = -256.
        x = -(w - screenW) / 2.0f;
        y = 0.0f;
    } else if ((style & kFillScreen) != 0) {
        x = y = 0.0f;
        w = screenW;
        h = screenH;
    } else {
        w = tw;
        h = th;
        x = (style & kCentreX) != 0 ? (screenW - tw) / 2.0f : px;
        y = (style & kCentreY) != 0 ? (screenH - th) / 2.0f : py;
    }
}

void VZ_UI_SplashScreen::VDraw(int active, int layer)
{
    if (!IsVisible()) return;
    VZ_Quad2D picture;
    picture.Initialise();
    picture.SetTexture(texture);
    picture.SetUVCorners(0.0f, 0.0f, 1.0f, 1.0f);
    picture.SetRect(x, y, w, h);
    picture.SetColour(0xFFFFFFFFu);
    picture.iLayer = kPictureLayer;
    VZ_Rendering::AddOpaqueQuad(picture, 0);
    if ((style & kFillHeight) != 0) {
        VZ_Quad2D backing;
        backing.Initialise();
        backing.SetRect(x, y, w, h);
        backing.SetColour(0xFF000000u);
        backing.iLayer = kBackingLayer;
        VZ_Rendering::AddOpaqueQuad(backing, 0);
    }
    for (VZ_UI_Item* child : children) child->VDraw(active, layer);
}

int VZ_UI_SplashScreen::Dismiss()
{
    GetUIManager().Remove(this);
    return 1;
}

int VZ_UI_SplashScreen::VUpdate()
{
    if ((style & kDismissible) == 0 || !IsVisible()) return 0;
    // Releases count, not presses, and a right release is ignored while MouseHeld reports true.
    if (LeftButtonReleased() || (!MouseHeld() && GetMouse().WasRightButtonReleased())) return Dismiss();
    return 0;
}

int VZ_UI_SplashScreen::VHandleKeys()
{
    if ((style & kDismissible) == 0 || !IsVisible()) return 0;
    return GetKeyboard().AnyKeyDown() ? Dismiss() : 0;
}

}  // namespace VZR
