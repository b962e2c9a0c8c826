// The stance pad: dragging the knob, drawing the pad, and the stance's text.
#include "play/hud/VZ_UI_HudStanceControl.h"

#include <cmath>

#include "foundation/VZ_Language.h"
#include "foundation/VZ_Maths.h"
#include "foundation/VZ_Mouse.h"
#include "foundation/VZ_Input.h"
#include "platform/VZPlatformText.h"
#include "play/hud/VZ_HUDRound.h"
#include "render/VZ_Rendering.h"
#include "render/VZ_RenderingText.h"
#include "round/golfers/VZ_Golfer.h"
#include "ui/core/VZ_UI_Cursor.h"
#include "ui/core/VZ_UI_Skin.h"
#include "ui/core/VZ_UI_SkinDrawing.h"

namespace VZR {
namespace {

constexpr DWORD kTextLow = 355;
constexpr DWORD kTextHigh = 357;
constexpr DWORD kTextFade = 1000853;
constexpr DWORD kTextDraw = 1000854;
constexpr DWORD kTextNormal = 1001021;
constexpr int kPadSprite = 34;
constexpr int kKnobSprite = 28;

// Without a device the 1024 x 768 design size stands in, so a control built at that point measures
// exactly 150 x 150.
float ScreenWidth()
{
    return VZ_Rendering::GetDevice() != nullptr ? static_cast<float>(VZ_Rendering::GetBackBufferDesc().Width) : 1024.0f;
}

float ScreenHeight()
{
    return VZ_Rendering::GetDevice() != nullptr ? static_cast<float>(VZ_Rendering::GetBackBufferDesc().Height) : 768.0f;
}

void Label(const WCHAR* text, float cx, float cy, int layer)
{
    const VZ_Vector2 size(200.0f, 40.0f);
    VZ_Rendering::DrawTextInRect(nullptr, VZ_Vector2(cx - size.x * 0.5f, cy - size.y * 0.5f), size, 0xFF000000, 0, text,
                                 layer, VZ_Rendering::GetDefaultFont());
}

}  // namespace

VZ_UI_HudStanceControl::VZ_UI_HudStanceControl(const VZ_HUDRound& round)
    : VZ_UI_MenuItem(u"Stance Control", nullptr, 0, 0, nullptr), m_xRound(round)
{
    // The size is taken from the back buffer once, here. At 1920 x 1080 it comes to 281.25 x about
    // 210.9.
    w = ScreenWidth() * 150.0f / 1024.0f;
    h = ScreenHeight() * 150.0f / 768.0f;
}

float VZ_UI_HudStanceControl::PadHalfSize() const
{
    // The smaller side decides, so the pad stays square when the two scales differ: 281.25 x 210.9
    // gives about 63.3, taken from the height.
    return 0.3f * w < 0.3f * h ? 0.3f * w : 0.3f * h;
}

void VZ_UI_HudStanceControl::Drag(float* cx, float* cy)
{
    Clamp(cx, cy);
    // The knob's centre may travel P - K, which brings its edge just to the pad's edge. With w = h
    // = 150, P is 45, K is 11.25 and the reach is 33.75.
    const float reach = PadHalfSize() - KnobHalfSize();
    float sx = (*cx - (x + w * 0.5f)) / reach, sy = (*cy - (y + h * 0.5f)) / reach;
    const float len = SquareRoot(sx * sx + sy * sy);
    // Only the stance is cut back to the unit circle, while the cursor keeps its place in the
    // rectangle. A cursor 33.75 right of and 33.75 below the centre gives (1, 1), length 1.414,
    // and is stored as about (0.707, 0.707).
    if (len > 1.0f) sx /= len, sy /= len;
    m_fStanceX = sx;
    m_fStanceY = sy;
}

void VZ_UI_HudStanceControl::Clamp(float* cx, float* cy) const
{
    *cx = *cx < x ? x : (*cx > x + w ? x + w : *cx);
    *cy = *cy < y ? y : (*cy > y + h ? y + h : *cy);
}

bool VZ_UI_HudStanceControl::DragFrame(float* cx, float* cy, bool interfaceHoldsMouse, bool leftDown)
{
    // Clamping before the test keeps the cursor inside on the frame that ends the drag as well.
    // Drag clamps once more, which changes nothing.
    Clamp(cx, cy);
    if (interfaceHoldsMouse || !leftDown) return false;
    Drag(cx, cy);
    return true;
}

// Returns 1 just on the update that starts a drag. Updates of a running drag return 0, so the
// caller goes on to its other work.
int VZ_UI_HudStanceControl::VUpdate()
{
    const VZ_Golfer* golfer = m_xRound.GetCurrentGolfer();
    if (!IsVisible() || golfer == nullptr) return 0;
    const int club = golfer->CurrClubIndex >= 0 && golfer->CurrClubIndex < VZ_Golfer::kBagSlots
                         ? golfer->Bag[golfer->CurrClubIndex]
                         : VZ_Golfer::kNoClub;
    // The putter has no stance: a drag under way is dropped and the stored offsets are left as
    // they were.
    if (club == VZ_Golfer::kClubPutter) {
        m_bDragging = false;
        return 0;
    }
    VZ_UI_CursorState& cursor = GetUICursor();
    if (m_bDragging) {
        // Worked on as copies and written back below, so the shared cursor cannot leave the
        // control while the drag runs.
        float cx = cursor.uiX, cy = cursor.uiY;
        m_bDragging = DragFrame(&cx, &cy, MouseHeld(), GetMouse().IsLeftButtonDown());
        // The drag ends where the button went up: a slow frame takes the last moves with it.
        if (!m_bDragging && !MouseHeld() && GetMouse().WasLeftButtonReleased()) Drag(&cx, &cy);
        cursor.uiX = cx;
        cursor.uiY = cy;
        return 0;
    }
    if (VHitTest() && !MouseHeld() && GetMouse().IsLeftButtonDown()) {
        // The press only starts the drag; the knob first moves on the next update.
        m_bDragging = true;
        return 1;
    }
    return 0;
}

// Lower layers lie in front: the panel is at a + 7, the pad at a + 5 and a + 4, the knob at a + 2
// and a + 1, the labels at a. Pad and knob are each drawn twice, black and then a copy inset by b,
// which leaves a black rim.
void VZ_UI_HudStanceControl::VDraw(int active, int a)
{
    if (!IsVisible()) return;
    const float t = std::round(ScreenWidth() * 10.0f / 1024.0f);
    const float b = std::round(ScreenHeight() * 0.0025f);
    const float p = PadHalfSize(), k = KnobHalfSize();
    const float cx = x + w * 0.5f, cy = y + h * 0.5f;
    DrawSkinRoundedPanelBordered(false, a + 7, x, y, w, h, t, 0xFFC0C0C0, 0xFF000000, 0);
    DrawUISprite(kPadSprite, cx - p, cy - p, 2 * p, 2 * p, 0xFF000000, a + 5);
    DrawUISprite(kPadSprite, cx - p + b, cy - p + b, 2 * (p - b), 2 * (p - b), 0xFF404040, a + 4);
    // The inverse of Drag: the offset times P - K gives the knob's centre back.
    const float kx = cx + m_fStanceX * (p - k), ky = cy + m_fStanceY * (p - k);
    DrawUISprite(kKnobSprite, kx - k, ky - k, 2 * k, 2 * k, 0xFF000000, a + 2);
    DrawUISprite(kKnobSprite, kx - k + b, ky - k + b, 2 * (k - b), 2 * (k - b), 0xFFFFFFFF, a + 1);

    const VZ_Golfer* golfer = m_xRound.GetCurrentGolfer();
    const bool left = golfer != nullptr && golfer->Profile.Personal.Hand == 1;
    // Each label is centred in the gap between the pad and the panel's edge. With h = 150 and P =
    // 45 the top gap is 30 high, so this one sits 15 below the top.
    Label(GetUIString(kTextLow), cx, (y + cy - p) * 0.5f, a);
    Label(GetUIString(kTextHigh), cx, (cy + p + y + h) * 0.5f, a);
    Label(GetUIString(left ? kTextFade : kTextDraw), (x + b + cx - p) * 0.5f, cy, a);
    Label(GetUIString(left ? kTextDraw : kTextFade), (cx + p + x + w - b) * 0.5f, cy, a);
}

void VZ_UI_HudStanceControl::GetStanceText(WCHAR* out, size_t capacity, float sx, float sy, bool leftHanded,
                                           bool noStance)
{
    const float ax = sx < 0.0f ? -sx : sx, ay = sy < 0.0f ? -sy : sy;
    // The dead zone is a square of 0.1 either way on both axes. It also keeps a zero length out of
    // the divisions below.
    if (noStance || (ax <= 0.1f && ay <= 0.1f)) {
        Platform::FormatWideBuffer(out, capacity, u"%s", GetUIString(kTextNormal));
        return;
    }
    const float len = SquareRoot(sx * sx + sy * sy);
    const float nx = sx / len, ny = sy / len;
    const WCHAR* right = GetUIString(leftHanded ? kTextDraw : kTextFade);
    const WCHAR* leftWord = GetUIString(leftHanded ? kTextFade : kTextDraw);
    const WCHAR* low = GetUIString(kTextLow);
    const WCHAR* high = GetUIString(kTextHigh);
    struct Direction {
        float x, y;
        const WCHAR* first;
        const WCHAR* second;
    };
    const float d = 0.70710677f;
    const Direction directions[7] = {
        {0.0f, -1.0f, low, nullptr}, {d, -d, low, right},     {1.0f, 0.0f, right, nullptr},    {d, d, high, right},
        {0.0f, 1.0f, high, nullptr}, {-d, d, high, leftWord}, {-1.0f, 0.0f, leftWord, nullptr}};
    for (const Direction& dir : directions) {
        // 0.3926991 is pi / 8, half of a 45 degree sector. For (0.5, -0.3) the unit vector is
        // about (0.857, -0.514), some 0.25 from up-right, so the text is low plus the right-hand
        // word. On a shared border the earlier entry wins.
        if (SafeAcos(nx * dir.x + ny * dir.y) > 0.3926991f) continue;
        if (dir.second == nullptr) Platform::FormatWideBuffer(out, capacity, u"%s", dir.first);
        else Platform::FormatWideBuffer(out, capacity, u"%s %s", dir.first, dir.second);
        return;
    }
    // The seven sectors above leave just up-left, so it needs no test.
    Platform::FormatWideBuffer(out, capacity, u"%s %s", low, leftWord);
}

}  // namespace VZR
