/*
 * Edits a colour through three shared slider records, one for each channel. The constructor sets
 * their ranges and values before it builds the sliders that point at them. On each update the base
 * dialog runs first, then the colour is put together again from the records, so the records are
 * the source and the packed colour follows them. Drawing shows that packed colour as a swatch.
 */
#include "ui/requesters/VZ_UI_ColourRequester.h"

#include <cstdint>

#include "foundation/VZ_Language.h"
#include "ui/core/VZ_UI_Screen.h"
#include "ui/core/VZ_UI_Skin.h"
#include "ui/widgets/VZ_UI_Button.h"
#include "ui/widgets/VZ_UI_StaticText.h"

namespace VZR {

namespace {

DWORD Byte(DWORD c, int shift)
{
    return (c >> shift) & 0xFFu;
}

// A slider value as the byte it stands for: whole, low eight bits.
DWORD ChannelByte(float v)
{
    return static_cast<DWORD>(static_cast<int32_t>(v)) & 0xFFu;
}

}  // namespace

// An index outside 0 to 2 is moved to the nearest end, so -1 gives red and 5 gives blue.
VZ_UI_SliderValue& VZ_UI_ColourRequester::Channel(int n)
{
    static VZ_UI_SliderValue channels[3];
    return channels[n < 0 ? 0 : n > 2 ? 2 : n];
}

VZ_UI_ColourRequester::VZ_UI_ColourRequester(int titleId, DWORD initial, DWORD lowest, DWORD highest, uint32_t flags,
                                             DWORD defaultValue)
    : VZ_UI_DlgOkCancel(0.0f, 0.0f, UI::ScreenWidth() * 0.5f, UI::ScreenHeight() * 0.529297f,
                        GetUIString(static_cast<DWORD>(titleId)), 0x3F),
      defaultColour(defaultValue)
{
    // Bit positions of red, green and blue. A highest colour of 0x00C0D0E0 gives maxima of 192,
    // 208 and 224; the alpha byte plays no part.
    const int shifts[3] = {16, 8, 0};
    for (int i = 0; i < 3; ++i) {
        Channel(i).minimum = static_cast<float>(Byte(lowest, shifts[i]));
        Channel(i).maximum = static_cast<float>(Byte(highest, shifts[i]));
        Channel(i).step = 1.0f;
        Channel(i).bigStep = 10.0f;
    }
    SetColour(initial);
    const float W = UI::ScreenWidth(), H = UI::ScreenHeight();
    const int labels[3] = {kRedText, kGreenText, kBlueText};
    const float labelY[3] = {0.05664f, 0.126952f, 0.199218f}, sliderY[3] = {0.080077f, 0.15039f, 0.222655f};
    for (int i = 0; i < 3; ++i) {
        AddChild(new VZ_UI_StaticText(x + 0.069336f * W, y + labelY[i] * H, 0.361328f * W, 0.023438f * H, labels[i],
                                      TemplateColour(5), 1));
        AddChild(new VZ_UI_SliderBar(x + 0.036133f * W, y + sliderY[i] * H, 0.427734f * W, 0.020508f * H, &Channel(i),
                                     0x1D));
    }
    if ((flags & kDefaultButton) != 0)
        AddChild(new VZ_UI_Button(x + 0.202148f * W, y + 0.382812f * H, 0.095703f * W, 0.020508f * H, kDefaultText,
                                  &OnDefault, 0, this, 0));
}

// A static function, since the button takes a plain function pointer; the requester comes back
// through the data argument given to the button.
int VZ_UI_ColourRequester::OnDefault(int, void* data, int)
{
    auto* requester = static_cast<VZ_UI_ColourRequester*>(data);
    requester->SetColour(requester->defaultColour);
    return 1;
}

void VZ_UI_ColourRequester::SetColour(DWORD c)
{
    colour = c;
    Channel(0).value = static_cast<float>(Byte(c, 16));
    Channel(1).value = static_cast<float>(Byte(c, 8));
    Channel(2).value = static_cast<float>(Byte(c, 0));
}

int VZ_UI_ColourRequester::VUpdate()
{
    // Runs before the rebuild, so that changes it makes to the records reach the colour in the
    // same call. A value of 100.9 is cut to 100, or 0x64, and SetColour writes 100.0 back to the
    // record.
    const int taken = VZ_UI_DlgOkCancel::VUpdate();
    // Rebuilt every frame so a thumb being dragged (which reports nothing taken) shows at once.
    SetColour(0xFF000000u | ChannelByte(Channel(0).value) << 16 | ChannelByte(Channel(1).value) << 8 |
              ChannelByte(Channel(2).value));
    return taken != 0 ? 1 : 0;
}

void VZ_UI_ColourRequester::VDraw(int active, int layer)
{
    VZ_UI_DlgOkCancel::VDraw(active, layer);
    if (!IsVisible()) return;
    const float W = UI::ScreenWidth(), H = UI::ScreenHeight();
    const float sx = x + 0.191406f * W, sy = y + 0.28f * H, sw = 0.117188f * W, sh = 0.074219f * H;
    DrawUISolid(sx, sy, sx + sw, sy + sh, colour | 0xFF000000u, layer + 1);
    // The black rectangle reaches e pixels past the swatch on each side and is given a layer of
    // its own. With no inset there is no rim.
    const float e = H * VZ_UI_Skin::Get().inset;
    if (e > 0.0f) DrawUISolid(sx - e, sy - e, sx + sw + e, sy + sh + e, 0xFF000000u, layer + 2);
}

}  // namespace VZR
