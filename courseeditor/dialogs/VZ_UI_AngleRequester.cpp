/*
 * Holds three Euler angles as whole-degree slider values and hands them back in degrees or
 * radians. The constructor rounds the start rotation into m_axAngles and gives each slider a
 * pointer to its element, so the sliders and both getters share the same values.
 */
#include "courseeditor/dialogs/VZ_UI_AngleRequester.h"

#include <cmath>

#include "ui/core/VZ_UI_Screen.h"
#include "ui/core/VZ_UI_Skin.h"
#include "ui/widgets/VZ_UI_StaticText.h"
#include "foundation/VZ_Maths.h"

namespace VZR {
namespace {

// Degrees within the sliders' 0 to 359 whole degrees; 359.6 rounds to a full turn, 0.
float ToSliderDegrees(float fRadians)
{
    float f = std::round(fRadians * 180.0f / VZ_PI);
    // Wraps negative turns upwards: -90 has floor(-0.25) = -1 and becomes 270, while 725 loses two
    // turns and becomes 5.
    f -= 360.0f * std::floor(f / 360.0f);
    return f >= 360.0f ? 0.0f : f;
}
}  // namespace

VZ_UI_AngleRequester::VZ_UI_AngleRequester(int iTitle, const VZ_Vector3& vRotation)
    : VZ_UI_DlgOkCancel(0.0f, 0.0f, UI::ScreenWidth() * 0.5f, UI::ScreenHeight() * 0.36875f, u"", 0x27C),
      m_vStart(vRotation)
{
    VSetTitleById(iTitle);
    state |= kNoTint;
    const float afRadians[3] = {vRotation.x, vRotation.y, vRotation.z};
    for (int i = 0; i < 3; ++i) m_axAngles[i] = {0.0f, 359.0f, ToSliderDegrees(afRadians[i]), 1.0f, 10.0f};
    // Must follow the loop above, as GetRotation compares against these rounded values.
    m_vStartDegrees = GetDegrees();
    const float W = UI::ScreenWidth(), H = UI::ScreenHeight();
    const float afSliderY[3] = {0.089843f, 0.162108f, 0.236327f};
    const float afTextY[3] = {0.066405f, 0.138671f, 0.21289f};
    for (int i = 0; i < 3; ++i)
        AddChild(new VZ_UI_SliderBar(x + 0.036133f * W, y + afSliderY[i] * H, 0.427734f * W, 0.020508f * H,
                                     &m_axAngles[i], 0x1D));
    for (int i = 0; i < 3; ++i)
        AddChild(new VZ_UI_StaticText(x + 0.069336f * W, y + afTextY[i] * H, 0.361328f * W, 0.023438f * H, 136 + i,
                                      TemplateColour(5), 1));
}

VZ_Vector3 VZ_UI_AngleRequester::GetDegrees() const
{
    return VZ_Vector3(m_axAngles[0].value, m_axAngles[1].value, m_axAngles[2].value);
}

VZ_Vector3 VZ_UI_AngleRequester::GetRotation() const
{
    const VZ_Vector3 d = GetDegrees(), r = d * (VZ_PI / 180.0f);
    // A start of 0.5 rad shows as 29 degrees, which would come back as about 0.506; the comparison
    // returns 0.5. A slider moved away and back counts as unmoved too.
    return VZ_Vector3(d.x == m_vStartDegrees.x ? m_vStart.x : r.x, d.y == m_vStartDegrees.y ? m_vStart.y : r.y,
                      d.z == m_vStartDegrees.z ? m_vStart.z : r.z);
}
}  // namespace VZR
