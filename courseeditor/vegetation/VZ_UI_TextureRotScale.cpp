/*
 * Builds a dialog with two sliders over a texture preview and applies the result to a line. The
 * slider bars write into m_xRotation and m_xScale, and BuildPreview reads those records afresh at
 * each VDraw, so the picture follows a drag without any update step. RotateAndScaleTexture
 * converts between the line's radians and the dialog's degrees and touches the line only after OK.
 */
#include "courseeditor/vegetation/VZ_UI_TextureRotScale.h"

#include <cmath>

#include "features/VZ_BaseTemplate.h"
#include "features/VZ_Line.h"
#include "courseeditor/commands/VZ_CreateMenuCommands.h"
#include "foundation/VZ_Language.h"
#include "render/VZ_Rendering.h"
#include "ui/core/VZ_UI_Screen.h"
#include "ui/core/VZ_UI_Skin.h"
#include "ui/widgets/VZ_UI_StaticText.h"
#include "foundation/VZ_Maths.h"

namespace VZR {
namespace {
enum : int { kTextTitle = 244, kRotScaleTextPreview = 131, kTextRotate = 48, kTextScale = 49 };
constexpr uint32_t kWholeNumbers = 0x1D, kRotScaleTwoDecimals = 0xD;
}  // namespace

VZ_UI_TextureRotScale::VZ_UI_TextureRotScale(const float afValues[2], VZ_Texture* pxTexture)
    : VZ_UI_DlgOkCancel(0.0f, 0.0f, UI::ScreenWidth() * 0.5f, UI::ScreenHeight() * 0.800781f, GetUIString(kTextTitle),
                        0x3F),
      m_pxTexture(pxTexture)
{
    const float W = UI::ScreenWidth(), H = UI::ScreenHeight();
    // The records open with minimum, maximum and current value. A stored turn of pi / 2 becomes 90
    // here.
    m_xRotation = {0.0f, 360.0f, afValues[0] * 180.0f / VZ_PI, 1.0f, 10.0f};
    m_xScale = {0.1f, 10.0f, afValues[1], 1.0f, 10.0f};
    AddChild(new VZ_UI_StaticText(x + 0.019531f * W, y + 0.050781f * H, 0.132813f * W, 0.02474f * H,
                                  kRotScaleTextPreview, TemplateColour(5), 0));
    AddChild(new VZ_UI_StaticText(x + 0.019531f * W, y + 0.467448f * H, 0.130859f * W, 0.02474f * H, kTextRotate,
                                  TemplateColour(5), 0));
    // The bar is given the record's address, so the record has to be a member that lives as long
    // as the dialog.
    AddChild(new VZ_UI_SliderBar(x + 0.049805f * W, y + 0.509115f * H, 0.400391f * W, 0.022135f * H, &m_xRotation,
                                 kWholeNumbers));
    AddChild(new VZ_UI_StaticText(x + 0.019531f * W, y + 0.571615f * H, 0.130859f * W, 0.02474f * H, kTextScale,
                                  TemplateColour(5), 0));
    AddChild(new VZ_UI_SliderBar(x + 0.049805f * W, y + 0.613281f * H, 0.400391f * W, 0.022135f * H, &m_xScale,
                                 kRotScaleTwoDecimals));
}

VZ_Quad2D VZ_UI_TextureRotScale::BuildPreview() const
{
    const float W = UI::ScreenWidth(), H = UI::ScreenHeight();
    const float fLeft = x + 0.113281f * W, fTop = y + 0.102865f * H;
    VZ_Quad2D xQuad;
    xQuad.Initialise();
    xQuad.SetCorners(fLeft, fTop, fLeft + 0.273438f * W, fTop + 0.333333f * H);
    // A larger scale shows less of the texture: 2 gives 0.5, a quarter of the picture enlarged,
    // and 0.1 gives ten repeats each way. The test keeps a scale of zero from dividing.
    const float fRepeat = m_xScale.value > 0.0f ? 1.0f / m_xScale.value : 1.0f;
    xQuad.SetUVCorners(0.0f, 0.0f, fRepeat, fRepeat);
    // Turns the coordinates already in the quad, so it must follow SetUVCorners. The quad itself
    // stays upright.
    xQuad.RotateUVsByAngle(m_xRotation.value * VZ_PI / 180.0f);
    xQuad.SetColour(0xffffffffu);
    return xQuad;
}

void VZ_UI_TextureRotScale::VDraw(int active, int layer)
{
    VZ_UI_DlgOkCancel::VDraw(active, layer);
    // Without a texture the dialog still works, with neither picture nor frame.
    if (!m_pxTexture) return;
    VZ_Quad2D xQuad = BuildPreview();
    xQuad.SetTexture(m_pxTexture);
    xQuad.iLayer = layer + 1;
    VZ_Rendering::AddOpaqueQuad(xQuad, 2);
    // The skin's inset is a fraction of the screen height, so 2/768 gives 2 pixels at a height of
    // 768. Zero means no frame.
    const float f = VZ_UI_Skin::Get().inset * UI::ScreenHeight();
    if (f <= 0.0f) return;
    VZ_Quad2D xFrame;
    xFrame.Initialise();
    // Corners 0 and 2 are top left and bottom right, so the frame grows by f on all four sides.
    xFrame.SetCorners(xQuad.axCorners[0].x - f, xQuad.axCorners[0].y - f, xQuad.axCorners[2].x + f,
                      xQuad.axCorners[2].y + f);
    xFrame.SetColour(0xff000000u);
    xFrame.iLayer = layer + 2;  // behind the picture it frames
    VZ_Rendering::AddOpaqueQuad(xFrame, 0);
}

bool RotateAndScaleTexture(VZ_Line& xLine)
{
    const float afValues[2] = {xLine.m_fTextureRotation, xLine.m_fTextureScale};
    VZ_UI_TextureRotScale xDialog(afValues, xLine.GetTemplate() ? xLine.GetTemplate()->GetTexture() : nullptr);
    // The line is still untouched at this point, so Cancel has nothing to restore.
    if (!RunModalDialog(xDialog)) return false;
    xLine.m_fTextureRotation = xDialog.m_xRotation.value * VZ_PI / 180.0f;
    xLine.m_fTextureScale = xDialog.m_xScale.value;
    // Rebuilding comes after both fields are set, so one rebuild covers turn and scale.
    xLine.Rebuild(1);
    return true;
}
}  // namespace VZR
