/*
 * Shows a tick item as a framed picture whose brightness follows the bound int. It replaces the
 * base update and drawing entirely, so the base's grouped flag and callback play no part in its
 * clicks.
 */
#include "ui/widgets/VZ_UI_TickItemButton.h"

#include "render/VZ_Quad2D.h"
#include "render/VZ_Rendering.h"
#include "ui/core/VZ_UI_Skin.h"
#include "ui/core/VZ_UI_SkinHooks.h"

namespace VZR {

VZ_UI_TickItemButton::VZ_UI_TickItemButton(float px, float py, float pw, float ph, float pu, float pv, float pdu,
                                           float pdv, const VZ_Texture* picture, int* boundInt, uint32_t buttonStyle)
    : VZ_UI_TickItem(px, py, pw, ph, u"", boundInt, buttonStyle), u(pu), v(pv), du(pdu), dv(pdv), texture(picture)
{
    // The base constructor may have swapped the height for the tick-item metric; this restores the
    // size asked for.
    w = pw;
    h = ph;
}

int VZ_UI_TickItemButton::VUpdate()
{
    if (!IsVisible() || (style & kDisplayOnly) != 0 || VHitTest() == 0 || !LeftButtonReleased()) return 0;
    // A click without a bound int flips nothing but is still taken.
    if (bound != nullptr) *bound = *bound == 0 ? 1 : 0;
    return 1;
}

void VZ_UI_TickItemButton::VDraw(int active, int layer)
{
    if (hidden != 0 || !IsVisible()) return;
    if (GetUISkinHooks().VDrawUITickItemButton(*this, active, layer) != 0) return;
    DrawUIFrame(x, y, w, h, layer, 0xF0FFFFFFu);
    if (VHitTest() != 0) DrawUIPanel(x, y, w, h, layer, 52);
    VZ_Quad2D quad;
    quad.Initialise();
    quad.SetTexture(texture);
    // Corners run round the rectangle, from (u, v) along the top and back along the bottom.
    quad.SetUVs({u, v}, {u + du, v}, {u + du, v + dv}, {u, v + dv});
    quad.SetRect(x + 1.5f, y + 2.0f, w - 4.0f, h - 4.0f);
    quad.SetColour(IsTicked() ? 0xFFFFFFFFu : 0x80808080u);
    quad.iLayer = layer;
    VZ_Rendering::AddQuad(quad, 1);
}

}  // namespace VZR
