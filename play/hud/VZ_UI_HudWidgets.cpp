/*
 * Draws the HUD bar's boxes from live state: the wind from the environment, the others by way of
 * the round's current golfer, his ball and his club. The shot type and club boxes also own
 * submenus, which RebuildMenu makes afresh only when the values it remembers have changed. A
 * chosen row calls a static function with the widget as its data, and that passes the choice on to
 * the HUD or the golfer. The stance box shows the offsets the HUD holds and gives the stance pad
 * its updates while its submenu is open. Text that must share a box with an arrow is measured
 * first and scaled down to fit.
 */
#include "play/hud/VZ_UI_HudWidgets.h"

#include <algorithm>
#include <cmath>

#include "course/VZ_Course2.h"
#include "course/VZ_GolfTemplate.h"
#include "course/VZ_Hole.h"
#include "foundation/VZ_GameClock.h"
#include "foundation/VZ_GameOptions.h"
#include "foundation/VZ_Language.h"
#include "foundation/VZ_Matrix.h"
#include "foundation/VZ_StringUtils.h"
#include "physics/VZ_Environment.h"
#include "golfphysics/VZ_Clubs.h"
#include "golfphysics/VZ_GolfBall.h"
#include "golfphysics/VZ_PlayLayer.h"
#include "platform/VZPlatformText.h"
#include "play/hud/VZ_HUD.h"
#include "play/hud/VZ_UI_HudStanceControl.h"
#include "render/VZ_Quad2D.h"
#include "render/VZ_Rendering.h"
#include "render/VZ_RenderingText.h"
#include "render/VZ_SceneView.h"
#include "round/golfers/VZ_Golfer.h"
#include "ui/core/VZ_UI_Screen.h"
#include "ui/core/VZ_UI_Skin.h"
#include "ui/core/VZ_UI_SkinDrawing.h"
#include "ui/widgets/VZ_UI_Menu.h"
#include "foundation/VZ_Maths.h"

namespace VZR {

using Platform::FormatWideBuffer;

namespace {

constexpr int kArrowSprite = VZ_UI_Skin::kWindArrow;
constexpr DWORD kTextWind = 60, kTextMph = 194, kTextKph = 196;
constexpr DWORD kTextLie = 1000523, kWidgetTextShot = 1000498, kTextStance = 1001020, kTextClub = 1001019;
constexpr DWORD kWidgetTextHole = 1000378, kTextTeePeg = 1001273;
constexpr DWORD kTextFlat = 1001315, kTextUphill = 1001316, kTextDownhill = 1001317;
constexpr int kMenuStyle = 4;

// Width is a share of a 1024-wide design, so 140 becomes 262.5 on a 1920-wide back buffer. It is
// worked out when the widget is built, not on each draw.
void SizeWidget(VZ_UI_MenuItem& item, float widthOf1024)
{
    item.w = UI::ScreenWidth() * widthOf1024 / 1024.0f;
    item.h = UI::ScreenHeight() * MenuItemHeight();
}

float UIWidth(const WCHAR* text, float scale = 1.0f)
{
    return VZ_Rendering::GetTextWidth(text, VZ_Rendering::GetDefaultFont(), scale, 0.0f);
}

// Skin sprite 32's width over its height.
float ArrowRatio()
{
    const VZ_UI_SkinSprite& s = VZ_UI_Skin::Sprite(kArrowSprite);
    // A sprite without a height counts as square, which avoids a division by zero.
    return s.height > 0 ? static_cast<float>(s.width) / static_cast<float>(s.height) : 1.0f;
}

// A white arrow turned by angle about its centre, scaled there, with a black copy inset by
// the rim on top of it.
void DrawRimmedArrow(float cx, float cy, float w, float h, float angle, float scale, float rim, int layer)
{
    VZ_Quad2D quad;
    quad.Initialise();
    SetUISprite(kArrowSprite, quad, nullptr);
    quad.SetRect(cx - w / 2.0f, cy - h / 2.0f, w, h);
    quad.RotateAboutCentre(angle);
    quad.ScaleAboutCentre(scale);
    quad.SetColour(0xFFFFFFFF);
    quad.iLayer = layer + 1;
    // Copied after the turn and the scaling, so the black arrow starts out exactly over the white
    // one.
    VZ_Quad2D rimmed = quad;
    VZ_Rendering::AddQuad(quad, 1);
    // The copy is turned upright before it shrinks, so the rim is taken off along the arrow's own
    // sides, and is then turned back. As the scaling is already done, the rim keeps its width
    // whatever the scale.
    rimmed.RotateAboutCentre(-angle);
    rimmed.Grow(-rim, -rim);
    rimmed.RotateAboutCentre(angle);
    rimmed.SetColour(0xFF000000);
    rimmed.iLayer = layer;
    VZ_Rendering::AddQuad(rimmed, 1);
}

// Works in place and changes only A to Z; other letters, accented ones among them, stay as they
// are.
void LowerCase(WCHAR* text)
{
    for (; *text != 0; ++text)
        if (*text >= u'A' && *text <= u'Z') *text = static_cast<WCHAR>(*text - u'A' + u'a');
}

VZ_Golfer* Golfer(const VZ_HUD& hud)
{
    return hud.GetRound().GetCurrentGolfer();
}

// 19 stands for no club: there is no golfer, or the index lies outside the bag. The index is
// checked before the bag is read.
int ClubOf(const VZ_Golfer* golfer)
{
    if (golfer == nullptr || golfer->CurrClubIndex < 0 || golfer->CurrClubIndex >= VZ_Golfer::kBagSlots) return 19;
    return golfer->Bag[golfer->CurrClubIndex];
}

bool InBunker(const VZ_GolfBall* ball)
{
    if (ball == nullptr) return false;
    SurfaceProperties lie;
    // Only the returned template matters here; the properties filled in beside it are not read. No
    // surface counts as no bunker.
    const VZ_GolfTemplate* surface = ball->GetSurfaceProperties(&lie);
    return surface != nullptr && surface->GetFeature() == SurfaceFeatureBunker;
}

}  // namespace

// --- Wind -------------------------------------------------------------------------------------------

VZ_UI_HudWind::VZ_UI_HudWind() : VZ_UI_MenuItem(u"Wind", nullptr, 0, 0, nullptr) {}

void VZ_UI_HudWind::FormatSpeed(WCHAR* out, size_t capacity, float v, int units)
{
    const bool mph = units == 0;
    // Rounded to whole units: 5 m/s is 11.19 and reads 11 in miles an hour, or 18 in kilometres an
    // hour.
    FormatWideBuffer(out, capacity, u"%.0f %s", static_cast<double>(v * (mph ? 2.2371f : 3.6f)),
                     GetUIString(mph ? kTextMph : kTextKph));
    LowerCase(out);
}

float VZ_UI_HudWind::ArrowAngle(const VZ_Vector3& forward, const VZ_Vector3& wind)
{
    // Height is dropped, so the angle is measured on the map alone and the camera's pitch does not
    // change it.
    VZ_Vector3 f(forward.x, 0.0f, forward.z);
    const float length = std::sqrt(f.x * f.x + f.z * f.z);
    // A camera looking straight down has no horizontal forward: the map's north stands in.
    f = length > 1e-6f ? VZ_Vector3(f.x / length, 0.0f, f.z / length) : VZ_Vector3(0.0f, 0.0f, 1.0f);
    // Rounding can push the product of two unit vectors just past 1, where acos would give NaN.
    const float dot = std::clamp(f.x * wind.x + f.z * wind.z, -1.0f, 1.0f);
    float phi = std::acos(dot);
    // acos gives only 0 to pi, so the sign of the cross product picks the side. Looking along +z,
    // a wind towards +x has a negative product and stays at pi / 2, while one towards -x becomes 3
    // pi / 2.
    if (wind.z * f.x - f.z * wind.x >= 0.0f) phi = 2.0f * VZ_PI - phi;
    // A full turn is none: the wind straight ahead reads 0.
    return phi >= 2.0f * VZ_PI ? phi - 2.0f * VZ_PI : phi;
}

float VZ_UI_HudWind::FitScale(float room, float textWidth, float arrowRoom)
{
    const float need = textWidth + arrowRoom;
    // Shrinks but never enlarges: a room of 100 for a text of 80 and an arrow of 45 needs 125 and
    // gives 0.8, while a room of 200 gives 1.
    return room < need && need > 0.0f ? room / need : 1.0f;
}

void VZ_UI_HudWind::VDraw(int active, int layer)
{
    if (!IsVisible()) return;
    const VZ_Environment& env = VZ_Environment::Get();
    const float v = env.m_fWindSpeed;
    WCHAR text[64];
    FormatSpeed(text, 64, v, GetGameOptions().m_iUnits);
    const float i = SkinInset();
    const WCHAR* label = GetUIString(kTextWind);
    DrawSkinCaptionBox(layer, x, y, w - h, h, label, u"", false, 0xFFFFFFFF);
    const float g = UIWidth(label);
    const float room = (w - h) - g - 2.0f * i;
    const float r = ArrowRatio();
    // The arrow can point any way, so the longer of its two sides is reserved, with an inset on
    // either side. Without wind there is no arrow and the text gets the whole room.
    const float arrowRoom = v > 0.0f ? std::max(0.85f * h * r, 0.85f * h) + 2.0f * i : 0.0f;
    const float s = FitScale(room, UIWidth(text), arrowRoom);
    VZ_Vector2 end;
    // end receives where the scaled text stops, and the arrow is placed from there. The text must
    // therefore be drawn first.
    VZ_Rendering::DrawTextScaled(&end, x + g + 3.0f * i + h / 2.0f, y + h / 2.0f + i / 2.0f, 0xFF000000,
                                 VZ_TextRecord::kVCentred, text, layer + 1, s, s, VZ_Rendering::GetDefaultFont());
    // In a calm only the speed is shown, and the wind's direction is not asked for.
    if (!(v > 0.0f)) return;
    VZ_Vector3 wind;
    env.GetWindDirection(&wind);
    // The sway swings the arrow by 0.1 radian, nearly 6 degrees, to either side of its true
    // direction.
    const float phi = ArrowAngle(GetSceneCamera().vForward, wind) + 0.1f * std::sin(VZ_GameClock::GetTotalTime());
    const float aw = 0.85f * h * r, ah = 0.85f * h;
    DrawRimmedArrow(end.x + 2.0f * i + aw / 2.0f, y + h / 2.0f, aw, ah, phi, s, i, layer + 1);
}

// --- Lie --------------------------------------------------------------------------------------------

VZ_UI_HudLie::VZ_UI_HudLie(VZ_HUD& hud) : VZ_UI_MenuItem(u"Lie", nullptr, 0, 0, nullptr), m_xHUD(hud)
{
    SizeWidget(*this, 140.0f);
}

void VZ_UI_HudLie::SlopeText(WCHAR* out, size_t capacity, const VZ_Vector3& normal, float aimAngle)
{
    VZ_Matrix turn;
    // Turning the normal back by the aim puts the line of play on the z axis, so n.z alone tells
    // how far the ground tips along the shot; a sideways tilt goes into n.x and is ignored.
    VZ_Matrix::RotationY(turn, -aimAngle);
    VZ_Vector3 n;
    VZ_Vector3::TransformNormal(n, normal, turn);
    // The figure is a share of a right angle, not a gradient: 45 degrees reads 50%. With n.z / n.y
    // = 0.1 the angle is 0.0997 and the result 6, downhill. The cast cuts towards zero, so a tilt
    // under 0.9 degrees reads as flat.
    const int s = n.y != 0.0f ? static_cast<int>(std::atan(n.z / n.y) / (VZ_PI / 2.0f) * 100.0f) : 0;
    if (s == 0) FormatWideBuffer(out, capacity, u" (%s)", GetUIString(kTextFlat));
    else if (s > 0) FormatWideBuffer(out, capacity, u" (%s %d%%)", GetUIString(kTextDownhill), s);
    else FormatWideBuffer(out, capacity, u" (%s %d%%)", GetUIString(kTextUphill), -s);
}

void VZ_UI_HudLie::GetLieText(WCHAR* out, size_t capacity)
{
    // Set first, because the early returns below leave the text empty.
    out[0] = 0;
    const VZ_Golfer* golfer = Golfer(m_xHUD);
    const VZ_GolfBall* ball = golfer != nullptr ? golfer->GetBall() : nullptr;
    if (ball == nullptr) return;
    const VZ_Vector3& p = ball->GetPos();
    // The slope text is kept until the ball or the aim moves. The comparison is exact on purpose,
    // as the smallest change must refresh it, and the 1e30 starting values make the first call
    // compute it.
    if (p.x != m_vLastBall.x || p.y != m_vLastBall.y || p.z != m_vLastBall.z || m_xHUD.GetAimAngle() != m_fLastAim) {
        VZ_Vector3 normal;
        ball->GetGroundNormal(&normal);
        SlopeText(m_szSlope, 260, normal, m_xHUD.GetAimAngle());
        m_vLastBall = p;
        m_fLastAim = m_xHUD.GetAimAngle();
    }
    VZ_Vector3 touching;
    // The order matters: a teed ball is named before contact is looked at, and a ball asleep skips
    // the contact test. For a moving ball only the yes or no of the contact counts, not the
    // normal.
    if (ball->IsOnTee()) {
        FormatWideBuffer(out, capacity, u"%s", GetUIString(kTextTeePeg));
    } else if (ball->GetMotionType() != VZ_MOTION_ASLEEP && !ball->AverageContactNormal(&touching)) {
        // In the air the ball lies on nothing: no surface and no slope under it.
        return;
    } else {
        SurfaceProperties lie;
        const VZ_GolfTemplate* surface = ball->GetSurfaceProperties(&lie);
        // With no surface the name is left out and the slope stands alone.
        FormatWideBuffer(out, capacity, u"%s%s", surface != nullptr ? surface->GetName() : u"", m_szSlope);
    }
    TitleCase(out);
}

void VZ_UI_HudLie::VDraw(int active, int layer)
{
    if (!IsVisible()) return;
    WCHAR value[300];
    GetLieText(value, 300);
    DrawSkinCaptionBox(layer, x, y, w - h, h, GetUIString(kTextLie), value, false, 0xFFFFFFFF);
}

// --- Shot type --------------------------------------------------------------------------------------

const VZ_UI_HudShotType::Row VZ_UI_HudShotType::kTable[5] = {
    {1000607, 1.0f, 1.0f, 0x00, 1}, {1000611, 0.25f, 0.8f, 0x0A, 2}, {1000614, 0.6f, 1.2f, 0x09, 3},
    {1000610, 0.6f, 1.2f, 0x0A, 4}, {1000618, 0.3f, 0.8f, 0x0A, 0},
};

VZ_UI_HudShotType::VZ_UI_HudShotType(VZ_HUD& hud) : VZ_UI_MenuItem(u"Shot", nullptr, 0, 0, nullptr), m_xHUD(hud)
{
    SizeWidget(*this, 145.0f);
}

// type indexes the table directly and must be 0 to 4. Each flag can only rule a type out, so type
// 0, with no flags, is offered in every case. In a bunker an iron gets types 0 and 2 and the
// putter only 0; elsewhere an iron gets 0, 1, 3 and 4.
bool VZ_UI_HudShotType::IsOffered(int type, bool inBunker, int club, int swingType)
{
    const uint32_t f = kTable[type].flags;
    const bool putter = club == VZ_HUD::kClubPutter;
    if ((f & 0x01) != 0 && !inBunker) return false;
    if ((f & 0x02) != 0 && inBunker) return false;
    if ((f & 0x08) != 0 && putter) return false;
    if ((f & 0x10) != 0 && !putter) return false;
    if ((f & 0x20) != 0 && swingType != 0 && swingType != 1) return false;
    return true;
}

void VZ_UI_HudShotType::GetValueText(WCHAR* out, size_t capacity) const
{
    // Clamped because the type is used as an index into the five-row table.
    const int type = std::clamp(m_xHUD.GetShotType(), 0, 4);
    const WCHAR* name = GetUIString(kTable[type].textId);
    const VZ_Golfer* golfer = Golfer(m_xHUD);
    // The percentage is left out for type 0 unless the putter is in hand. A power scale of 0.75
    // reads (75%), with fractions cut off rather than rounded.
    if (golfer != nullptr && (ClubOf(golfer) == VZ_HUD::kClubPutter || type != 0))
        FormatWideBuffer(out, capacity, u"%s (%d%%)", name, static_cast<int>(m_xHUD.GetPowerScale() * 100.0f));
    else FormatWideBuffer(out, capacity, u"%s", name);
}

void VZ_UI_HudShotType::OnShotTypeChosen(int id, void* data)
{
    // id is the table index the row was built with, and data is the widget itself.
    static_cast<VZ_UI_HudShotType*>(data)->m_xHUD.SetShotType(id);
}

void VZ_UI_HudShotType::RebuildMenu()
{
    const VZ_Golfer* golfer = Golfer(m_xHUD);
    const VZ_GolfBall* ball = golfer != nullptr ? golfer->GetBall() : nullptr;
    // Without a ball the earlier menu and the remembered values stay untouched.
    if (ball == nullptr) return;
    const int club = golfer->CurrClubIndex >= VZ_Golfer::kBagSlots ? 19 : ClubOf(golfer);
    const VZ_Vector3 p = ball->GetPreviousPosition();
    // The menu survives only while the ball, its previous position and the club are all the same.
    // A rebuild replaces an open menu with a hidden one, so leaving early also keeps it from
    // closing while in use.
    if (submenu != nullptr && ball == m_pxBall && p.x == m_vBall.x && p.y == m_vBall.y && p.z == m_vBall.z &&
        club == m_iClub)
        return;
    // The old rows go with their menu. The pointer is cleared before the new menu is attached, so
    // nothing can reach the deleted one.
    delete submenu;
    submenu = nullptr;
    auto* menu = new VZ_UI_Menu(0.0f, 0.0f, nullptr, kMenuStyle);
    VAttachSubmenu(menu, kMenuStyle);
    menu->SetVisible(false);
    const bool bunker = InBunker(ball);
    const int swing = golfer->Profile.Personal.SwingType;
    for (int t = 0; t < 5; ++t) {
        if (!IsOffered(t, bunker, club, swing)) continue;
        menu->AddItem(new VZ_UI_MenuItem(static_cast<int>(kTable[t].textId), &OnShotTypeChosen, 2, t, this));
    }
    m_pxBall = ball;
    m_vBall = p;
    m_iClub = club;
    // Widths are set after the last row is in, since adding a row evens them out again.
    for (VZ_UI_MenuItem* row : menu->GetRows()) row->VSetWidth(w);
}

void VZ_UI_HudShotType::VDraw(int active, int layer)
{
    if (!IsVisible()) return;
    WCHAR value[300];
    GetValueText(value, 300);
    DrawSkinCaptionBox(layer, x, y, w - h, h, GetUIString(kWidgetTextShot), value, IsHot(active), 0xFFFFFFFF);
    if (submenu != nullptr && submenu->IsVisible()) submenu->VDraw(active, layer);
}

// --- Stance -----------------------------------------------------------------------------------------

VZ_UI_HudStance::VZ_UI_HudStance(VZ_HUD& hud) : VZ_UI_MenuItem(u"Stance", nullptr, 0, 0, nullptr), m_xHUD(hud)
{
    SizeWidget(*this, 150.0f);
}

void VZ_UI_HudStance::VDraw(int active, int layer)
{
    if (!IsVisible()) return;
    const VZ_Golfer* golfer = Golfer(m_xHUD);
    const VZ_UI_HudStanceControl* control = m_xHUD.GetStanceControl();
    WCHAR value[256];
    // Without a golfer or a control, or with the putter, the text is the neutral one whatever
    // offsets the HUD holds.
    VZ_UI_HudStanceControl::GetStanceText(
        value, 256, m_xHUD.GetStanceX(), m_xHUD.GetStanceY(), golfer != nullptr && golfer->Profile.Personal.Hand == 1,
        golfer == nullptr || control == nullptr || ClubOf(golfer) == VZ_HUD::kClubPutter);
    DrawSkinCaptionBox(layer, x, y, w - h, h, GetUIString(kTextStance), value, IsHot(active), 0xFFFFFFFF);
    if (submenu != nullptr && submenu->IsVisible()) submenu->VDraw(active, layer);
}

int VZ_UI_HudStance::VUpdate()
{
    if (!IsVisible()) return 0;
    VZ_UI_HudStanceControl* control = m_xHUD.GetStanceControl();
    // The pad is asked first: when it starts a drag, the submenu gets no update that frame. On
    // later frames of the drag the pad returns 0 and the submenu is updated too.
    if (control != nullptr && submenu != nullptr && submenu->IsVisible() && control->VUpdate() != 0) return 1;
    return submenu != nullptr ? submenu->VUpdate() : 0;
}

// --- Clubs ------------------------------------------------------------------------------------------

VZ_UI_HudClubs::VZ_UI_HudClubs(VZ_HUD& hud) : VZ_UI_MenuItem(u"Club", nullptr, 0, 0, nullptr), m_xHUD(hud)
{
    SizeWidget(*this, 138.0f);
}

int VZ_UI_HudClubs::ColumnOf(int club)
{
    // Ids above 18 include the 19 that ClubOf gives for no club. The putter lies between 14 and
    // 18, so it has to be picked out before the rest of that range falls to column 2.
    if (club <= 4 || club > 18) return 0;
    if (club <= 13) return 1;
    if (club == VZ_HUD::kClubPutter) return 3;
    return 2;
}

void VZ_UI_HudClubs::OnClubChosen(int id, void* data)
{
    auto* widget = static_cast<VZ_UI_HudClubs*>(data);
    // The golfer is the one the grid was built for, and id is a club id, not a bag slot.
    VZ_Golfer* golfer = const_cast<VZ_Golfer*>(widget->m_pxGolfer);
    if (golfer == nullptr) return;
    golfer->SelectClub(id, false);
    // Told only after the selection, so the HUD finds the new club already in the golfer's hand.
    widget->m_xHUD.OnClubChanged();
}

void VZ_UI_HudClubs::RebuildMenu()
{
    const VZ_Golfer* golfer = Golfer(m_xHUD);
    // The golfer's pointer is the whole key. With no golfer an empty menu is still built, and it
    // is kept until one appears.
    if (submenu != nullptr && golfer == m_pxGolfer) return;
    delete submenu;
    submenu = nullptr;
    auto* menu = new VZ_UI_Menu(0.0f, 0.0f, nullptr, kMenuStyle);
    VAttachSubmenu(menu, kMenuStyle);
    menu->SetVisible(false);
    m_pxGolfer = golfer;
    if (golfer == nullptr) return;
    const float gap = UI::ScreenHeight() * 4.0f / 768.0f;
    const float column = w / 4.0f;
    int rowsIn[4] = {};
    for (int slot = 0; slot < VZ_Golfer::kBagSlots; ++slot) {
        const int club = golfer->Bag[slot];
        if (club == VZ_Golfer::kNoClub) continue;
        // The row is handed a pointer into this string, so the text is held by the widget and not
        // by a local. The old rows were deleted above, before their names are overwritten here.
        m_asNames[slot] = Platform::ToUtf16(VZ_Clubs::ShortNameText(club));
        auto* row = new VZ_UI_MenuItem(m_asNames[slot].c_str(), &OnClubChosen, 2, club, this);
        row->buttonLook = 1;
        menu->AddItem(row);
    }
    // The grid is laid out once every row is in (adding a row evens the widths out).
    for (VZ_UI_MenuItem* row : menu->GetRows()) {
        const int c = ColumnOf(row->id);
        row->x = menu->x + static_cast<float>(c) * column;
        // Columns grow upwards from the menu, each with its own count. With a gap of 4 and rows 30
        // high, the first row sits one menu height plus 4 above the menu's y, and the next one 34
        // higher.
        row->y = menu->y - (menu->h + gap) - static_cast<float>(rowsIn[c]) * (row->h + gap);
        row->VSetWidth(column);
        ++rowsIn[c];
    }
    // Left beyond right makes an empty span: no x lies between the two until they are set again.
    menu->left = 1e30f;
    menu->right = -1e30f;
}

void VZ_UI_HudClubs::VDraw(int active, int layer)
{
    if (!IsVisible()) return;
    const VZ_Golfer* golfer = Golfer(m_xHUD);
    const int club = ClubOf(golfer);
    // The name is looked up only for ids below 19; otherwise the box has an empty value. The
    // string is a local, so it outlives the draw call that uses its characters.
    const std::u16string name = club < 19 ? Platform::ToUtf16(VZ_Clubs::NameText(club)) : std::u16string();
    DrawSkinCaptionBox(layer, x, y, w - h, h, GetUIString(kTextClub), name.c_str(), IsHot(active), 0xFFFFFFFF);
    if (submenu != nullptr && submenu->IsVisible()) submenu->VDraw(active, layer);
}

int VZ_UI_HudClubs::VUpdate()
{
    if (!IsVisible()) return 0;
    return submenu != nullptr ? submenu->VUpdate() : 0;
}

// --- Hole -------------------------------------------------------------------------------------------

VZ_UI_HudInfo::VZ_UI_HudInfo(VZ_HUD& hud) : VZ_UI_MenuItem(u"Hole", nullptr, 0, 0, nullptr), m_xHUD(hud)
{
    SizeWidget(*this, 155.0f);
}

float VZ_UI_HudInfo::ArrowTurn(float height)
{
    // Tested before the sign, so tiny differences do not flip the arrow: 0.005 and -0.005 both lie
    // level.
    if (std::fabs(height) < 0.01f) return VZ_PI / 2.0f;
    return height > 0.0f ? 0.0f : VZ_PI;
}

void VZ_UI_HudInfo::VDraw(int active, int layer)
{
    if (!IsVisible()) return;
    const VZ_Golfer* golfer = Golfer(m_xHUD);
    const VZ_GolfBall* ball = golfer != nullptr ? golfer->GetBall() : nullptr;
    if (ball == nullptr) return;
    const VZ_Course2* course = VZ_GolfBall::GetContext().m_pxCourse;
    const VZ_Hole* hole = course != nullptr ? course->GetCurrentHole() : nullptr;
    // A negative hole number marks practice: the box then shows the kind of hole as its caption,
    // with no distance, height or arrow.
    const bool practice = hole != nullptr && hole->m_iNumber < 0;
    const float b = UI::Round(0.0025f * UI::ScreenHeight());
    const float sw = UI::ScreenWidth();
    const WCHAR* caption = practice ? GetUIString(VZ_PlayLayer::GetHoleKindText(hole)) : GetUIString(kWidgetTextHole);
    WCHAR distance[64] = {}, height[64] = {};
    if (!practice) FormatWideBuffer(distance, 64, u"%s", m_xHUD.FormatDistance(ball->DistanceToPin(), 19));
    DrawSkinCaptionBox(layer, x, y, w - h, h, caption, u"", false, 0xFFFFFFFF);
    float above = ball->HeightAbovePin();
    // Uses the same 0.01 limit as ArrowTurn, so a height shown as zero comes with a level arrow.
    if (std::fabs(above) < 0.01f) above = 0.0f;
    if (!practice) FormatWideBuffer(height, 64, u"%s", m_xHUD.FormatDistance(std::fabs(above), 19));
    const float r = ArrowRatio();
    const float ah = 0.75f * h, aw = ah * r;
    // The arrow may stand or lie, so the slot takes its longer side, plus 2 of 1024 on either
    // side.
    const float slot = std::max(aw, ah) + 2.0f * 2.0f / 1024.0f * sw;
    const float captionWidth = UIWidth(caption) + sw * 0.0015625f;
    const float room = (w - h) - captionWidth - 2.0f * b;
    const float need = UIWidth(distance) + (practice ? 0.0f : UIWidth(height) + slot);
    // One scale serves both texts, so distance and height keep the same letter size. With need 125
    // and room 100 it is 0.8.
    const float s = need > room && need > 0.0f ? room / need : 1.0f;
    const int font = VZ_Rendering::GetDefaultFont();
    VZ_Rendering::DrawTextScaled(nullptr, x + captionWidth + 3.0f * b + h / 2.0f, y + h / 2.0f + b / 2.0f, 0xFF000000,
                                 VZ_TextRecord::kVCentred, distance, layer + 1, s, s, font);
    if (practice) return;
    const float right = x + w - h / 4.0f;
    VZ_Rendering::DrawTextScaled(nullptr, right, y + h / 2.0f + b / 2.0f, 0xFF000000,
                                 VZ_TextRecord::kVCentred | VZ_TextRecord::kRightAligned, height, layer + 1, s, s,
                                 font);
    const float turn = ArrowTurn(above);
    // Laid out from the right: the height text at its scaled width, a gap of 2 of 1024, then the
    // arrow. A level arrow gets 3 more, as it lies on its side and reaches out differently from an
    // upright one.
    const float arrowRight =
        right - UIWidth(height, s) - 2.0f / 1024.0f * sw - (turn == VZ_PI / 2.0f ? 3.0f / 1024.0f * sw : 0.0f);
    DrawRimmedArrow(arrowRight - aw / 2.0f, y + h / 2.0f, aw, ah, turn, 1.0f, b, layer + 1);
}

}  // namespace VZR
