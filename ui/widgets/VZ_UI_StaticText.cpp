/*
 * Stores a label's text, wraps it when the style asks for that, and draws it from an anchor point
 * chosen by the style. Changes of text, font or size go through VSetText, which rebuilds the
 * wrapped lines, so the width, style and font must be in place before it runs. The lines point
 * into a second buffer, which leaves the full text intact for measuring, cloning and wrapping
 * again. VDraw only reads this state.
 */
#include "ui/widgets/VZ_UI_StaticText.h"

#include <algorithm>
#include <cmath>

#include "platform/VZPlatformText.h"
#include "render/VZ_RenderingText.h"
#include "ui/core/VZ_UI_DialogTemplate.h"
#include "ui/core/VZ_UI_LayoutReader.h"
#include "ui/core/VZ_UI_Skin.h"

namespace VZR {

namespace {

int FontForStyle(uint32_t style)
{
    return (style & VZ_UI_StaticText::kSmallFont) != 0 ? VZ_Rendering::GetSecondDefaultFont()
                                                       : VZ_Rendering::GetDefaultFont();
}

void DrawLayoutHighlight(const VZ_UI_Item& item, int layer, float shift)
{
    DrawUISolid(item.x + shift, item.y + shift, item.x + item.w + shift, item.y + item.h + shift, 0x40FFFFFFu,
                layer + 5);
}

}  // namespace

VZ_UI_StaticText::VZ_UI_StaticText()
{
    x = y = w = h = 0.0f;
    font = VZ_Rendering::GetDefaultFont();
}

VZ_UI_StaticText::VZ_UI_StaticText(float px, float py, float pw, float ph, const WCHAR* text, DWORD textColour,
                                   uint32_t textStyle)
{
    x = px;
    y = py;
    w = pw;
    h = ph;
    colour = textColour;
    style = textStyle;
    font = FontForStyle(style);
    // Comes last because wrapping reads the width, style and font set above.
    VSetText(text);
}

VZ_UI_StaticText::VZ_UI_StaticText(float px, float py, float pw, float ph, int id, DWORD textColour, uint32_t textStyle)
    : VZ_UI_StaticText(px, py, pw, ph, u"", textColour, textStyle)
{
    SetTextById(id);
    textId = id;
}

void VZ_UI_StaticText::VSetText(const WCHAR* text)
{
    if (text == nullptr) {
        m_szText[0] = 0;
        m_iLength = 0;
        return;
    }
    // SetFont and VResizeByHandle pass the item's own buffer to have it wrapped again; the copy
    // onto itself is then skipped.
    if (text != m_szText) Platform::WideCopy(m_szText, kTextCapacity, text);
    m_iLength = static_cast<int>(Platform::WideLength(m_szText));
    if ((style & kWrap) == 0) return;
    // The old pointers go before the buffer they point into is overwritten.
    m_apLines.clear();
    Platform::WideCopy(m_szWrap, kTextCapacity, m_szText);
    // Wraps to whole pixels: a width of 100.7 counts as 100.
    VZ_Rendering::WrapText(m_szWrap, m_apLines, std::trunc(w), font);
}

void VZ_UI_StaticText::SetFont(int newFont)
{
    font = newFont;
    VSetText(m_szText);
}

void VZ_UI_StaticText::FitScale()
{
    // Starts from the global scale on each call, so repeated calls do not shrink the text further
    // and further.
    scaleX = VZ_Rendering::GetTextScaleX();
    scaleY = VZ_Rendering::GetTextScaleY();
    const float width = VZ_Rendering::GetTextWidth(m_szText, font, scaleX, 0.0f);
    // Both scales shrink by the same factor to keep the letter shapes: text 200 wide in an item
    // 100 wide gets half of each. Text that already fits is not enlarged.
    if (width > w && width > 0.0f) {
        scaleX *= w / width;
        scaleY *= w / width;
    }
}

void VZ_UI_StaticText::VResizeByHandle(int handle, const float delta[2])
{
    VZ_UI_Item::VResizeByHandle(handle, delta);
    // Keeps room for at least one line; the text is then wrapped again because the width may have
    // changed.
    h = std::max(h, GetFontLineHeight(font));
    VSetText(m_szText);
}

void VZ_UI_StaticText::VToTemplate(VZ_UI_ItemTemplate& out, const float origin[2]) const
{
    VZ_UI_Item::VToTemplate(out, origin);
    out.type = VZ_UI_ItemTemplate::kStaticText;
    out.text = m_szText;
}

VZ_UI_Item* VZ_UI_StaticText::VClone() const
{
    auto* copy = new VZ_UI_StaticText(x, y, w, h, u"", colour, style);
    copy->font = VZ_Rendering::GetDefaultFont();
    // Set after the font, since wrapping measures with it. The caller receives the new item and
    // must take ownership.
    copy->VSetText(m_szText);
    return copy;
}

void VZ_UI_StaticText::VDraw(int, int layer)
{
    // Drawn before the visibility test, so a hidden label still shows its area in the layout
    // highlight.
    if ((style & kLayoutHighlight) != 0) DrawLayoutHighlight(*this, layer, 0.0f);
    if (!IsVisible()) return;
    float ax = x, ay = y;
    DWORD flags = 0;
    if ((style & kCentreX) != 0) {
        // The anchor moves and a flag tells the text drawing how to align to it: x 100 and width
        // 200 give 200 as the centre. Centring wins if kRight is set too.
        ax = x + w / 2.0f;
        flags |= VZ_TextRecord::kCentred;
    } else if ((style & kRight) != 0) {
        ax = x + w;
        flags |= VZ_TextRecord::kRightAligned;
    }
    if ((style & kShadow) != 0) flags |= VZ_TextRecord::kShadow;
    if ((style & kCentreY) != 0) {
        ay = y + h / 2.0f;
        flags |= VZ_TextRecord::kVCentred;
    }
    if ((style & kWrap) == 0) {
        VZ_Rendering::DrawText(nullptr, ax, ay, colour, flags, m_szText, layer + 1, 0xFFFFFFFFu, font, scaleX, scaleY);
        return;
    }
    const float lineHeight = GetFontLineHeight(font);
    // Each line is placed one line height below the last, so with a height of 20 they start at 0,
    // 20 and 40 from the anchor.
    for (size_t i = 0; i < m_apLines.size(); ++i)
        VZ_Rendering::DrawText(nullptr, ax, ay + static_cast<float>(i) * lineHeight, colour, flags, m_apLines[i],
                               layer + 1, 0xFFFFFFFFu, font, scaleX, scaleY);
}

int VZ_UI_StaticText::VReadLayout(VZ_UI_LayoutReader& stream, const float origin[2])
{
    std::u16string caption;
    VZ_UI_LayoutPlacement place;
    uint32_t newColour = 0;
    // Everything is read into locals first, so a failed read returns 0 and leaves the label as it
    // was.
    if (!place.ReadCaptioned(stream, origin, caption) || !stream.ReadHex("COLOUR", newColour)) return 0;
    // The rectangle must be applied before VSetText, which wraps to its width.
    place.ApplyTo(*this);
    colour = newColour;
    VSetText(caption.c_str());
    return 1;
}

}  // namespace VZR
