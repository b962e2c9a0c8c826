/*
 * Edits a float range record from the mouse and places the thumb from that same record, so a value
 * the caller changes shows at the next draw. All reading and stepping goes through bound, which
 * points at the caller's record or at the slider's own. VUpdate deals with a running drag first,
 * then the thumb, the arrows and a click on the track. It clears kStepped on entry and sets it
 * again only when an arrow or track click steps, so the flag describes the latest update and does
 * not report drags. As in the scroll bar, holdTime gains one frame time per update.
 */
#include "ui/widgets/VZ_UI_SliderBar.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "foundation/VZ_GameClock.h"
#include "platform/VZPlatformText.h"
#include "render/VZ_Quad2D.h"
#include "render/VZ_Rendering.h"
#include "render/VZ_RenderingText.h"
#include "ui/core/VZ_UI_Cursor.h"
#include "ui/core/VZ_UI_DialogTemplate.h"
#include "ui/core/VZ_UI_LayoutReader.h"
#include "ui/core/VZ_UI_Metrics.h"
#include "ui/core/VZ_UI_Screen.h"
#include "ui/core/VZ_UI_Skin.h"
#include "ui/core/VZ_UI_SkinHooks.h"

namespace VZR {

namespace {

bool SliderInRect(const float r[4])
{
    return UI_IsMouseInRect(r[0], r[1], r[2], r[3]);
}

void DrawArrowGlyph(const float r[4], DWORD colour, int layer, bool forward)
{
    VZ_Quad2D quad;
    quad.Initialise();
    SetUISprite(VZ_UI_Skin::kScrollArrow, quad, nullptr);
    // The glyph fills about the middle half of the button. The slider is horizontal only, so the
    // sprite is turned back once in both cases and twice more for the forward arrow.
    quad.SetRect(r[0] + r[2] / 4.0f - 1.0f, r[1] + r[3] / 4.0f - 1.0f, r[2] / 2.0f - 1.0f, r[3] / 2.0f - 1.0f);
    quad.RotateUVsBack();
    if (forward) {
        quad.RotateUVs();
        quad.RotateUVs();
    }
    quad.SetColour(colour);
    quad.iLayer = layer;
    VZ_Rendering::AddQuad(quad, 1);
}

}  // namespace

VZ_UI_SliderBar::VZ_UI_SliderBar(float px, float py, float pw, float ph, VZ_UI_SliderValue* record,
                                 uint32_t sliderStyle)
{
    x = px;
    y = py;
    w = pw;
    h = ph;
    style = sliderStyle;
    bound = record != nullptr ? record : &own;
    ForceHeight();
}

VZ_UI_SliderBar::VZ_UI_SliderBar()
{
    x = y = w = 0.0f;
    ForceHeight();
}

void VZ_UI_SliderBar::ForceHeight()
{
    // Called after whatever sets the size (construction, resizing, reading a layout), so a height
    // that comes in from there does not last. ArrowLength depends on h and therefore on this.
    h = UI::ScreenHeight() * GetUIMetrics().scrollBarThickness;
}

void VZ_UI_SliderBar::VResizeByHandle(int handle, const float delta[2])
{
    VZ_UI_Item::VResizeByHandle(handle, delta);
    ForceHeight();
}

void VZ_UI_SliderBar::VToTemplate(VZ_UI_ItemTemplate& out, const float origin[2]) const
{
    VZ_UI_Item::VToTemplate(out, origin);
    out.type = VZ_UI_ItemTemplate::kSlider;
}

VZ_UI_Item* VZ_UI_SliderBar::VClone() const
{
    // The null record binds the copy to its own values, which are then taken from this slider's
    // own record. A caller's record is not carried over, nor is a drag or held arrow. The new
    // object belongs to whoever asked for it.
    auto* copy = new VZ_UI_SliderBar(x, y, w, h, nullptr, style);
    copy->own = own;
    return copy;
}

float VZ_UI_SliderBar::ArrowLength() const
{
    const VZ_UI_Metrics& metrics = GetUIMetrics();
    return UI::ScreenWidth() * metrics.arrowScreenFactor + metrics.arrowThicknessFactor * h;
}

void VZ_UI_SliderBar::GetBackArrowRect(float out[4]) const
{
    out[0] = x;
    out[1] = y;
    out[2] = ArrowLength();
    out[3] = h;
}

void VZ_UI_SliderBar::GetTrackRect(float out[4]) const
{
    const float a = ArrowLength();
    out[0] = x + a;
    out[1] = y;
    out[2] = w - 2.0f * a;
    out[3] = h;
}

void VZ_UI_SliderBar::GetForwardArrowRect(float out[4]) const
{
    const float a = ArrowLength();
    out[0] = x + w - a;
    out[1] = y;
    out[2] = a;
    out[3] = h;
}

static float ThumbWidth()
{
    // 60 pixels on a screen 1024 wide, in proportion on others. Unlike a scroll bar's thumb, the
    // width does not depend on the range.
    return UI::ScreenWidth() * 60.0f / 1024.0f;
}

float VZ_UI_SliderBar::VGetUsableLength() const
{
    // How far the thumb can travel: a slider 300 wide with arrows of 20 and a thumb of 60 leaves
    // 200.
    return w - ThumbWidth() - 2.0f * ArrowLength();
}

void VZ_UI_SliderBar::VGetThumbRect(float out[4]) const
{
    const float range = bound->maximum - bound->minimum;
    // With 200 pixels for a range of 0 to 100 a unit is 2 pixels, so value 25 sits 50 pixels
    // along. An empty range would divide by zero; it puts the thumb at the start instead.
    const float perUnit = range != 0.0f ? VGetUsableLength() / range : 0.0f;
    const float inset = UI::ScreenWidth() * GetUIMetrics().thumbInset;
    out[0] = inset + x + ArrowLength() + perUnit * (bound->value - bound->minimum) - 1.0f;
    out[1] = y;
    out[2] = ThumbWidth() - 2.0f * inset;
    out[3] = h - 2.0f;
}

void VZ_UI_SliderBar::VGetDragRange(float out[4]) const
{
    const float a = ArrowLength(), thumbW = ThumbWidth();
    out[0] = x + a + UI::ScreenWidth() * GetUIMetrics().thumbInset + thumbW / 2.0f - 1.0f;
    out[1] = y;
    // The same length as VGetUsableLength, so the thumb moves one pixel for each pixel of drag. An
    // override of one has to keep the other in step.
    out[2] = w - 2.0f * a - thumbW;
    out[3] = h;
}

// Each of the four steps limits only the side it moves toward, and a step too far lands on the
// limit: 0.5 less 1 with minimum 0 gives 0.
void VZ_UI_SliderBar::StepDown()
{
    bound->value = std::max(bound->value - bound->step, bound->minimum);
}
void VZ_UI_SliderBar::StepUp()
{
    bound->value = std::min(bound->value + bound->step, bound->maximum);
}
void VZ_UI_SliderBar::BigStepDown()
{
    bound->value = std::max(bound->value - bound->bigStep, bound->minimum);
}
void VZ_UI_SliderBar::BigStepUp()
{
    bound->value = std::min(bound->value + bound->bigStep, bound->maximum);
}

void VZ_UI_SliderBar::FormatValue(WCHAR* buffer, size_t capacity) const
{
    if (buffer == nullptr || capacity == 0) return;
    char text[64];
    const float value = bound->value;
    // Time goes before number, and number before percent; kPercentOfOne matters only in the last
    // case. The value counts hours here, so 13.75 becomes 13:45.
    if ((style & kTime) != 0) {
        const int hours = static_cast<int>(value);
        const int minutes = static_cast<int>((value - static_cast<float>(hours)) * 60.0f);
        std::snprintf(text, sizeof text, "%02d:%02d", hours, minutes);
    } else if ((style & kNumber) != 0) {
        if ((style & kWhole) != 0) std::snprintf(text, sizeof text, "%d", static_cast<int>(value));
        else std::snprintf(text, sizeof text, "%.2f", static_cast<double>(value));
    } else {
        // With kPercentOfOne, 0.5 shows as 50.0%, or as 50% with kWhole, which truncates and does
        // not round.
        const float v = (style & kPercentOfOne) != 0 ? value * 100.0f : value;
        if ((style & kWhole) != 0) std::snprintf(text, sizeof text, "%d%%", static_cast<int>(v));
        else std::snprintf(text, sizeof text, "%.1f%%", static_cast<double>(v));
    }
    size_t i = 0;
    // One place is kept for the terminator: a capacity of 4 cuts 50.0% to its first three
    // characters.
    for (; text[i] != 0 && i + 1 < capacity; ++i) buffer[i] = static_cast<WCHAR>(text[i]);
    buffer[i] = 0;
}

// Steps at the press, then on each update once the button has been held longer than the delay.
// kStepped is set only when a step was made, while the result is 1 during the wait as well.
int VZ_UI_SliderBar::UpdateArrow(uint32_t bit, bool back)
{
    if (!LeftButtonDown()) return 0;
    if ((sliderState & bit) != 0) {
        holdTime += VZ_GameClock::GetFrameTime();
        if (holdTime > kRepeatDelay) {
            back ? StepDown() : StepUp();
            sliderState |= kStepped;
        }
    } else {
        back ? StepDown() : StepUp();
        holdTime = 0.0f;
        sliderState |= kStepped | bit;
    }
    return 1;
}

void VZ_UI_SliderBar::DragTo(float cursorX)
{
    float range[4];
    VGetDragRange(range);
    // grabX is taken off so that the thumb keeps its place under the cursor. With a range from
    // 100, 200 wide, cursor 155 and grabX 5 give t = 0.25, which is 25 for 0 to 100. The value is
    // not rounded to the step, and a slider with no room for travel gives the minimum.
    const float t = range[2] > 0.0f ? std::clamp((cursorX - grabX - range[0]) / range[2], 0.0f, 1.0f) : 0.0f;
    bound->value = bound->minimum + (bound->maximum - bound->minimum) * t;
}

int VZ_UI_SliderBar::VUpdate()
{
    if (!IsVisible()) return 0;
    sliderState &= ~kStepped;
    const bool down = LeftButtonDown();
    const VZ_UI_CursorState& cursor = GetUICursor();
    // The drag ends where the button went up (the cursor is there): a slow frame takes the last
    // moves with the release.
    if ((sliderState & kDragging) != 0 && IsEnabled() && !MouseHeld() && LeftButtonReleased()) DragTo(cursor.uiX);
    // Stands after the release move above, which needs the drag bit. MouseHeld() ends a drag as
    // the button going up does, but without that last move.
    if (MouseHeld() || !down) sliderState &= ~(kDragging | kStepped);
    // A slider disabled during a drag keeps the value reached so far.
    if (!IsEnabled()) {
        sliderState &= ~kDragging;
        return 0;
    }
    if ((sliderState & kDragging) != 0) {
        DragTo(cursor.uiX);
        // Dragging reports 0, unlike the update that grabs the thumb, which reports 1.
        return 0;
    }
    float back[4], forward[4], thumb[4];
    GetBackArrowRect(back);
    GetForwardArrowRect(forward);
    VGetThumbRect(thumb);
    // Done before the hit test so that leaving the slider also lets go of an arrow; coming back
    // with the button down steps at once.
    if (MouseHeld() || !down) {
        sliderState &= ~(kBackHeld | kForwardHeld);
    } else {
        if (!SliderInRect(back)) sliderState &= ~kBackHeld;
        if (!SliderInRect(forward)) sliderState &= ~kForwardHeld;
    }
    if (VHitTest() == 0) return 0;
    if (SliderInRect(thumb)) {
        if (down) {
            sliderState |= kDragging;
            // The cursor's distance from the thumb's centre, fixed for the whole drag; without it
            // the thumb would jump to the cursor at the first move.
            grabX = cursor.uiX - (thumb[0] + thumb[2] / 2.0f);
            grabY = cursor.uiY - (thumb[1] + thumb[3] / 2.0f);
        }
        return 1;
    }
    if (SliderInRect(back)) return UpdateArrow(kBackHeld, true);
    if (SliderInRect(forward)) return UpdateArrow(kForwardHeld, false);
    // Only the track is left here, and it acts at the release, so one click makes one big step
    // however long the button was down.
    if (!LeftButtonReleased()) return 0;
    if (cursor.uiX < thumb[0]) BigStepDown();
    else if (cursor.uiX > thumb[0] + thumb[2]) BigStepUp();
    else return 0;
    sliderState |= kStepped;
    return 1;
}

void VZ_UI_SliderBar::VDraw(int active, int layer)
{
    if (!IsVisible()) return;
    // A nonzero result from the skin hook skips the default look, the value text included.
    if (GetUISkinHooks().VDrawUISliderBar(*this, GetUIMetrics().arrowScreenFactor, active, layer) != 0) return;
    float back[4], track[4], forward[4], thumb[4];
    GetBackArrowRect(back);
    GetTrackRect(track);
    GetForwardArrowRect(forward);
    VGetThumbRect(thumb);
    DrawUIFrame(back[0], back[1], back[2], back[3], layer, 0xF0FFFFFFu);
    DrawUIGroove(track[0] + 1.0f, track[1] + track[3] / 2.0f - 1.0f, track[2], layer, 0xF0FFFFFFu);
    DrawUIFrame(forward[0], forward[1], forward[2], forward[3], layer, 0xF0FFFFFFu);
    const bool dragging = (sliderState & kDragging) != 0;
    for (int i = 0; i < 2; ++i) {
        const float* r = i == 0 ? back : forward;
        DWORD colour = 0xC0B0BCD0u;
        if (!dragging && IsEnabled() && SliderInRect(r)) {
            DrawUIPanel(r[0] + 1.0f, r[1] + 1.0f, r[2] - 2.0f, r[3] - 2.0f, layer, 209);
            colour = 0xC0FFFFFFu;
        }
        DrawArrowGlyph(r, colour, layer + 1, i == 1);
    }
    DrawUISolid(thumb[0], thumb[1], thumb[0] + thumb[2], thumb[1] + thumb[3], 0x40B0BCD0u, layer + 1);
    // A disabled slider never lights up, and its thumb has the same colour as an enabled one that
    // is not under the cursor.
    const bool lit = IsEnabled() && (dragging || SliderInRect(thumb));
    DrawUISolid(thumb[0] + 2.0f, thumb[1] + 2.0f, thumb[0] + thumb[2] - 2.0f, thumb[1] + thumb[3] - 2.0f,
                lit ? SkinColour(0) : 0xFF505670u, layer + 1);
    if ((style & kShowValue) != 0) {
        WCHAR text[32];
        FormatValue(text, 32);
        VZ_Rendering::DrawText(nullptr, thumb[0] + thumb[2] / 2.0f, thumb[1] + thumb[3] / 2.0f, 0xFF000000u, 1u | 8u,
                               text, layer, 0, VZ_Rendering::GetDefaultFont(), 1.0f, 1.0f);
    }
}

int VZ_UI_SliderBar::VReadLayout(VZ_UI_LayoutReader& stream, const float origin[2])
{
    VZ_UI_LayoutPlacement place;
    float minimum = 0.0f, maximum = 0.0f, value = 0.0f;
    // Everything is read into locals first, in the fixed order of the lines, so a failed read
    // leaves the slider as it was, though the stream may have moved on.
    if (!stream.SkipLine() || !place.Read(stream, origin) || !stream.ReadPair("MIN/MAX", minimum, maximum) ||
        !stream.ReadFloat("DEFAULT", value))
        return 0;
    place.ApplyTo(*this);
    ForceHeight();
    // The layout fills the slider's own record. One bound to a caller's record stays bound to it,
    // and that record is not changed.
    own.minimum = minimum;
    own.maximum = maximum;
    // The value stays inside the range, whichever way round the range was written.
    own.value = std::clamp(value, std::min(minimum, maximum), std::max(minimum, maximum));
    if (bound == nullptr) bound = &own;
    return 1;
}

}  // namespace VZR
