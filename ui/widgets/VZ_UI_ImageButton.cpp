/*
 * Draws a push button as a single textured quad, built afresh from the button's fields at each
 * draw. The base button gets an empty caption and keeps the press state, while the UV setters fill
 * the corner pairs the draw reads.
 */
#include "ui/widgets/VZ_UI_ImageButton.h"

#include <algorithm>

#include "render/VZ_Quad2D.h"
#include "render/VZ_Rendering.h"
#include "ui/core/VZ_UI_Cursor.h"

namespace VZR {

VZ_UI_ImageButton::VZ_UI_ImageButton(float px, float py, float pw, float ph, const VZ_Texture* picture,
                                     VZ_UI_Callback fn, uint32_t buttonStyle, void* data, int argument)
    : VZ_UI_Button(px, py, pw, ph, u"", fn, buttonStyle, data, argument), texture(picture)
{
}

void VZ_UI_ImageButton::SetUVRect(float u, float v, float du, float dv)
{
    // Clockwise from the top left, the order SetUVs expects.
    const float corners[8] = {u, v, u + du, v, u + du, v + dv, u, v + dv};
    SetUVs(corners);
}

void VZ_UI_ImageButton::SetUVs(const float corners[8])
{
    std::copy(corners, corners + 8, uvs);
}

void VZ_UI_ImageButton::VDraw(int active, int layer)
{
    if (!IsVisible()) return;
    const float shift = pressed != 0 ? 1.0f : 0.0f;
    VZ_Quad2D quad;
    quad.Initialise();
    quad.SetTexture(texture);
    quad.SetUVValues(uvs[0], uvs[1], uvs[2], uvs[3], uvs[4], uvs[5], uvs[6], uvs[7]);
    if (flip != 0) quad.FlipUVsVertically();
    quad.SetRect(x - 0.5f + shift, y - 0.5f + shift, w, h);
    // Tested against the unshifted rectangle, so the press shift does not move the area that
    // lights up.
    quad.SetColour(UI_IsMouseInRect(x, y, w, h) ? 0xFFFFFFFFu : 0xFF808080u);
    quad.iLayer = layer + 1;
    VZ_Rendering::AddQuad(quad, 1);
}

}  // namespace VZR
