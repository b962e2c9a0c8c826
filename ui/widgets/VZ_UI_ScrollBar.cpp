/*
 * Turns mouse input into changes of a borrowed scroll model and draws the bar from the same
 * rectangles it hit-tests. Those rectangles are worked out anew at each call from the bar's size,
 * the metrics and the model, so there is no cached layout to refresh. VUpdate looks at a running
 * drag first, then the thumb, the arrows and the track, and passes distances to the model, which
 * asks the bar back for TrackLength to scale them. barState and holdTime carry a drag or a held
 * arrow from one update to the next, and holdTime grows by one frame time per update, so VUpdate
 * belongs in the frame loop once.
 */
#include "ui/widgets/VZ_UI_ScrollBar.h"

#include <algorithm>
#include <cmath>

#include "foundation/VZ_GameClock.h"
#include "render/VZ_Quad2D.h"
#include "render/VZ_Rendering.h"
#include "render/VZ_RenderingText.h"
#include "ui/core/VZ_UI_Cursor.h"
#include "ui/core/VZ_UI_Metrics.h"
#include "ui/core/VZ_UI_Screen.h"
#include "ui/core/VZ_UI_Skin.h"
#include "ui/core/VZ_UI_SkinHooks.h"
#include "ui/widgets/VZ_UI_ScrollModel.h"

namespace VZR {

namespace {

bool InRect(const float r[4])
{
    return UI_IsMouseInRect(r[0], r[1], r[2], r[3]);
}

// One sprite serves all four directions: one turn back for a horizontal bar, two turns more for
// the forward arrow. The glyph takes about the middle half of the button: a button 20 wide at x
// 100 gets a glyph 9 wide at 104.
void DrawScrollGlyph(const float r[4], DWORD colour, int layer, bool horizontal, bool forward)
{
    VZ_Quad2D quad;
    quad.Initialise();
    SetUISprite(VZ_UI_Skin::kScrollArrow, quad, nullptr);
    quad.SetRect(r[0] + r[2] / 4.0f - 1.0f, r[1] + r[3] / 4.0f - 1.0f, r[2] / 2.0f - 1.0f, r[3] / 2.0f - 1.0f);
    if (horizontal) quad.RotateUVsBack();
    if (forward) {
        quad.RotateUVs();
        quad.RotateUVs();
    }
    quad.SetColour(colour);
    quad.iLayer = layer;
    VZ_Rendering::AddQuad(quad, 1);
}

}  // namespace

VZ_UI_ScrollBar::VZ_UI_ScrollBar(float px, float py, float pw, float ph, VZ_UI_ScrollModel* scrolled, uint32_t barStyle)
    : model(scrolled)
{
    x = px;
    y = py;
    w = pw;
    h = ph;
    style = barStyle;
    if (model == nullptr) return;
    // The model needs this link to convert pixels: without an owner ScrollByPixels only clamps. A
    // bar without a model has already returned and keeps the size it was given.
    model->owner = this;
    const float thickness = UI::ScreenHeight() * GetUIMetrics().scrollBarThickness;
    if (IsHorizontal()) h = thickness;
    else w = thickness;
}

float VZ_UI_ScrollBar::ArrowLength() const
{
    const VZ_UI_Metrics& metrics = GetUIMetrics();
    return IsHorizontal() ? metrics.arrowScreenFactor * UI::ScreenWidth() + metrics.arrowThicknessFactor * h
                          : metrics.arrowScreenFactor * UI::ScreenHeight() + metrics.arrowThicknessFactor * w;
}

float VZ_UI_ScrollBar::TrackLength() const
{
    // The full length and the two arrows are truncated separately, so this can differ by a
    // fraction from the track rectangle: length 400 with arrows of 20.3 gives 400 - 40 = 360.
    return UI::Trunc(IsHorizontal() ? w : h) - UI::Trunc(2.0f * ArrowLength());
}

void VZ_UI_ScrollBar::GetBackArrowRect(float out[4]) const
{
    const float a = ArrowLength();
    out[0] = x;
    out[1] = y;
    out[2] = IsHorizontal() ? a : w;
    out[3] = IsHorizontal() ? h : a;
}

void VZ_UI_ScrollBar::GetTrackRect(float out[4]) const
{
    const float a = ArrowLength();
    if (IsHorizontal()) {
        out[0] = x + a;
        out[1] = y;
        out[2] = w - 2.0f * a;
        out[3] = h;
    } else {
        out[0] = x;
        out[1] = y + a;
        out[2] = w;
        // The vertical track runs one pixel into the forward arrow. This length also caps the
        // thumb in VGetThumbRect.
        out[3] = h - 2.0f * a + 1.0f;
    }
}

void VZ_UI_ScrollBar::GetForwardArrowRect(float out[4]) const
{
    const float a = ArrowLength();
    if (IsHorizontal()) {
        out[0] = x + w - a;
        out[1] = y;
        out[2] = a;
        out[3] = h;
    } else {
        out[0] = x;
        out[1] = y + h - a;
        out[2] = w;
        out[3] = a;
    }
}

void VZ_UI_ScrollBar::VGetThumbRect(float out[4]) const
{
    const float track = TrackLength(), a = ArrowLength();
    const int total = model != nullptr ? model->total : 0;
    // The thumb takes the share of the track that the page takes of the content: track 360, page
    // 250 and total 1000 give 90. An inset of 3 at both ends and one pixel more then leave 83. For
    // no content the result is below 0, as the inset still comes off.
    float len = total != 0 ? track * static_cast<float>(model->page) / static_cast<float>(total) : 0.0f;
    float trackRect[4];
    GetTrackRect(trackRect);
    // When the page is larger than the content the share exceeds 1; the cap keeps the thumb on the
    // track.
    len = std::min(len, IsHorizontal() ? trackRect[2] : trackRect[3]);
    const VZ_UI_Metrics& metrics = GetUIMetrics();
    const float inset = metrics.thumbInset * (IsHorizontal() ? UI::ScreenWidth() : UI::ScreenHeight());
    len -= 2.0f * inset;
    const float offset = model != nullptr ? static_cast<float>(model->PixelOffset(track)) : 0.0f;
    if (IsHorizontal()) {
        out[0] = x + a + offset + inset;
        out[1] = y + inset - 1.0f;
        out[2] = len - 1.0f;
        out[3] = h - 2.0f * inset - 1.0f;
    } else {
        out[0] = x + inset - 1.0f;
        out[1] = y + a + offset + inset;
        out[2] = w - 2.0f * inset;
        out[3] = len - 1.0f;
    }
}

void VZ_UI_ScrollBar::LineUp()
{
    // The line height counts as a distance on the track, so the model scales it up: 16 pixels on a
    // track of 360 with a total of 1000 move the view by 44.
    if (model != nullptr) model->ScrollByPixels(-std::trunc(GetFontLineHeight(VZ_Rendering::GetDefaultFont())));
}

void VZ_UI_ScrollBar::LineDown()
{
    if (model != nullptr) model->ScrollByPixels(std::trunc(GetFontLineHeight(VZ_Rendering::GetDefaultFont())));
}

void VZ_UI_ScrollBar::SetFraction(float f)
{
    // Half of total 1000 with page 200 gives position 400. If the page is larger than the total, a
    // positive f gives a negative position until the model's Clamp runs.
    if (model != nullptr)
        model->position = static_cast<int>(std::trunc(f * static_cast<float>(model->total - model->page)));
}

// The first frame on the arrow steps at once, zeroes the timer and sets the held bit; later frames
// only add time until the delay has passed. The timer is not reset between repeats, so from then
// on there is one step per update. The result is 1 while waiting too, since the arrow has the
// mouse.
int VZ_UI_ScrollBar::UpdateArrow(const float rect[4], uint32_t bit, bool back)
{
    if (!LeftButtonDown()) return 0;
    if ((barState & bit) != 0) {
        holdTime += VZ_GameClock::GetFrameTime();
        if (holdTime > kRepeatDelay) back ? LineUp() : LineDown();
    } else {
        back ? LineUp() : LineDown();
        holdTime = 0.0f;
        barState |= bit;
    }
    return 1;
}

int VZ_UI_ScrollBar::VUpdate()
{
    if (!IsVisible() || model == nullptr) return 0;
    const bool down = LeftButtonDown();
    // The drag ends where the button went up: a slow frame takes the last moves with the release.
    if ((barState & kDragging) != 0 && !down && LeftButtonReleased()) {
        const VZ_UI_CursorState& cursor = GetUICursor();
        model->ScrollByPixels(IsHorizontal() ? cursor.uiDeltaX : cursor.uiDeltaY);
    }
    // Must follow the release move above, which still tests this bit.
    if (!down) barState &= ~kDragging;
    // A running drag does not look at the cursor's place, so the mouse may leave the bar without
    // ending it.
    if ((barState & kDragging) != 0) {
        const VZ_UI_CursorState& cursor = GetUICursor();
        model->ScrollByPixels(IsHorizontal() ? cursor.uiDeltaX : cursor.uiDeltaY);
        return 1;
    }
    float back[4], forward[4], thumb[4];
    GetBackArrowRect(back);
    GetForwardArrowRect(forward);
    VGetThumbRect(thumb);
    // This runs before the hit test so that a held arrow is also let go when the cursor has left
    // the bar. Sliding back onto the arrow with the button down then counts as a new press and
    // steps at once.
    if (!down) {
        barState &= ~(kBackHeld | kForwardHeld);
    } else {
        if (!InRect(back)) barState &= ~kBackHeld;
        if (!InRect(forward)) barState &= ~kForwardHeld;
    }
    if (VHitTest() == 0) return 0;
    if (InRect(thumb)) {
        if (!down) return 0;
        // Grabbing moves nothing yet; the next update applies the first cursor delta.
        barState |= kDragging;
        return 1;
    }
    if (InRect(back)) return UpdateArrow(back, kBackHeld, true);
    if (InRect(forward)) return UpdateArrow(forward, kForwardHeld, false);
    // Thumb and arrows have returned by now, so a release here belongs to the track. One that is
    // level with the thumb but beside it falls through both comparisons and does nothing.
    if (!LeftButtonReleased()) return 0;
    const VZ_UI_CursorState& cursor = GetUICursor();
    const float mouse = IsHorizontal() ? cursor.uiX : cursor.uiY;
    const float start = IsHorizontal() ? thumb[0] : thumb[1];
    const float end = start + (IsHorizontal() ? thumb[2] : thumb[3]);
    if (mouse < start) {
        model->ScrollByPages(-1);
        return 1;
    }
    if (mouse > end) {
        model->ScrollByPages(1);
        return 1;
    }
    return 0;
}

void VZ_UI_ScrollBar::VDraw(int active, int layer)
{
    if (!IsVisible()) return;
    // A nonzero result from the skin hook replaces all the drawing below.
    if (GetUISkinHooks().VDrawUIScrollBar(*this, GetUIMetrics().arrowScreenFactor, active, layer) != 0) return;
    float back[4], track[4], forward[4], thumb[4];
    GetBackArrowRect(back);
    GetTrackRect(track);
    GetForwardArrowRect(forward);
    VGetThumbRect(thumb);
    for (const float* r : {back, track, forward}) DrawUIFrame(r[0], r[1], r[2], r[3], layer, 0xF0FFFFFFu);
    // During a drag the thumb stays lit wherever the cursor is, and the arrows do not light up
    // under it.
    const bool dragging = (barState & kDragging) != 0;
    for (int i = 0; i < 2; ++i) {
        const float* r = i == 0 ? back : forward;
        DWORD colour = 0xC0B0BCD0u;
        if (!dragging && InRect(r)) {
            DrawUIPanel(r[0] + 1.0f, r[1] + 1.0f, r[2] - 2.0f, r[3] - 2.0f, layer, 209);
            colour = 0xC0FFFFFFu;
        }
        DrawScrollGlyph(r, colour, layer + 1, IsHorizontal(), i == 1);
    }
    // The thumb rectangle holds a size but this call gets the far corner, hence the sums. The
    // second, smaller fill leaves a fainter rim of two pixels.
    DrawUISolid(thumb[0], thumb[1], thumb[0] + thumb[2], thumb[1] + thumb[3], 0x40B0BCD0u, layer + 3);
    const DWORD inner = dragging || InRect(thumb) ? 0xB0B0BCD0u : 0x80B0BCD0u;
    DrawUISolid(thumb[0] + 2.0f, thumb[1] + 2.0f, thumb[0] + thumb[2] - 2.0f, thumb[1] + thumb[3] - 2.0f, inner,
                layer + 3);
}

}  // namespace VZR
