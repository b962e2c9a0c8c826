/*
 * Draws a dialog's layered backdrop and turns numbers and text ids into UTF-16 strings the caller
 * owns.
 */
#include "play/hud/VZ_HudDialogDraw.h"

#include <cmath>

#include "foundation/VZ_Language.h"
#include "platform/VZPlatformText.h"
#include "ui/core/VZ_UI_Skin.h"

namespace VZR::HudDialog {

void DrawBackdrop(float x, float y, float w, float h, int layer)
{
    // The far edges are truncated, not the size: x 10.6 with w 5.6 gives edges 10 and 16, so 6
    // pixels.
    const float x0 = std::trunc(x), y0 = std::trunc(y), x1 = std::trunc(x + w), y1 = std::trunc(y + h);
    DrawUISolid(x0 - 1.0f, y0 - 1.0f, x1 + 1.0f, y1 + 1.0f, 0x32000000u, layer + 5);
    DrawUISolid(x0, y0, x1, y1, 0x4B000000u, layer + 4);
    DrawUISolid(x0 - 4.0f, y0 - 4.0f, x1 + 4.0f, y1 + 4.0f, 0x32000000u, layer + 7);
    DrawUISolid(x0 - 3.0f, y0 - 3.0f, x1 + 3.0f, y1 + 3.0f, 0x32000000u, layer + 7);
    // The frame takes a width and height where the solids take corners.
    DrawUIFrame(x0, y0, x1 - x0, y1 - y0, layer, 0x80FFFFFFu);
}

std::u16string Number(int n)
{
    return Platform::ToUtf16(std::to_string(n));
}

std::u16string Text(int id)
{
    return std::u16string(GetUIString(static_cast<DWORD>(id)));
}

}  // namespace VZR::HudDialog
