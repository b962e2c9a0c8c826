/*
 * Builds the player editor's page for name, sex, hand, skill, swing, picture and default player,
 * and moves the values between its widgets and the edited profile. Most widgets work on the page's
 * own members: LoadFromProfile fills these at the end of the constructor, and Commit writes them
 * back when the page is deleted. Until then the profile holds the old values. The picture and the
 * default player tick skip this path and change the shared edit data at once. Sex, hand and swing
 * are groups of sticky buttons whose callbacks keep exactly one button set.
 */
#include "menus/players/VZ_UI_PlayerPersonalInfo.h"

#include <algorithm>
#include <string>
#include <vector>

#include "foundation/VZ_Language.h"
#include "foundation/VZ_PathUtils.h"
#include "foundation/VZ_StringUtils.h"
#include "menus/players/VZ_PlayerPicture.h"
#include "platform/VZPlatformText.h"
#include "render/VZ_Rendering.h"
#include "render/VZ_RenderingText.h"
#include "render/VZ_TextureManager.h"
#include "ui/core/VZ_UI_Manager.h"
#include "ui/core/VZ_UI_Screen.h"
#include "ui/requesters/VZ_UI_MessageBox.h"
#include "ui/requesters/VZ_UI_TexturePreview.h"
#include "ui/widgets/VZ_UI_Button.h"
#include "ui/widgets/VZ_UI_EditBox.h"
#include "ui/widgets/VZ_UI_StaticText.h"
#include "ui/widgets/VZ_UI_StickyButton.h"
#include "ui/widgets/VZ_UI_TickItem.h"

namespace VZR {

namespace {

// Positions and sizes are fractions of the screen, multiplied by W() and H() where a widget is
// built by hand.
constexpr float kLeftX = 0.046875f, kRightX = 0.5078125f, kColumn = 0.341796875f;
constexpr float kLine = 0.052083332f, kPersonalButtonH = 0.065104164f;
// The picture box.
constexpr float kPicX = 0.6318359375f, kPicY = 0.48177084f, kPicW = 0.15625f, kPicH = 0.26041666f;

// The index of the group's first set button (0 when none is).
template <size_t N> int FirstSet(const int (&group)[N])
{
    for (size_t i = 0; i < N; ++i)
        if (group[i] != 0) return static_cast<int>(i);
    return 0;
}

// Leaves exactly one button set. An index outside the group selects the first: 5 in the group of
// four swings gives 0.
template <size_t N> void SetOnly(int (&group)[N], int index)
{
    std::fill(std::begin(group), std::end(group), 0);
    group[index >= 0 && index < static_cast<int>(N) ? index : 0] = 1;
}

}  // namespace

VZ_UI_PlayerPersonalInfo::VZ_UI_PlayerPersonalInfo(const VZ_MenuScreenFolders& folders, VZ_PlayerEditData& edit,
                                                   int keepProfile)
    : VZ_PlayerPage(folders, edit, kPersonal)
{
    // Must come before LoadFromProfile, which would otherwise show the previous player's values.
    // Any value but 1 starts afresh.
    if (keepProfile != 1) m_xEdit.Reset();
    m_pxBackButton->SetVisible(false);

    Caption(1000161, kLeftX, 0.125f, kColumn, 0.065104164f);
    // The box edits m_szName directly, the same buffer that VValidate trims and Commit copies.
    auto* name = new VZ_UI_EditBox(
        kLeftX * W(), 0.16875f * H(), kColumn * W(), kLine * H(), m_szName, kNameCapacity, 0xFF000000u,
        VZ_UI_EditBox::kCentred | VZ_UI_EditBox::kCentredVertically | VZ_UI_EditBox::kNoReturnBreak, nullptr, nullptr,
        0);
    name->font = 2;
    AddChild(name);
    m_pxNameBox = name;

    Caption(1001037, kLeftX, 0.25f, kColumn, kLine);
    Sticky(1001038, kLeftX, 0.29375f, 0.125f, kPersonalButtonH, &m_aiSex[0], &OnSex, 0);
    Sticky(1001039, 0.1796875f, 0.29375f, 0.125f, kPersonalButtonH, &m_aiSex[1], &OnSex, 1);
    Caption(1001040, kLeftX, 0.375f, kColumn, kLine);
    // The index passed is the value stored in the profile, not the place on the page: the
    // left-hand column here holds 1, the other 0.
    Sticky(190, kLeftX, 0.41875f, 0.125f, kPersonalButtonH, &m_aiHand[1], &OnHand, 1);
    Sticky(188, 0.1796875f, 0.41875f, 0.125f, kPersonalButtonH, &m_aiHand[0], &OnHand, 0);

    Caption(1001046, kLeftX, 0.5f, kColumn, kLine);
    // This caption and the next share one rectangle above the slider, one at its left end and the
    // other aligned right.
    Caption(1001048, kLeftX, 0.54375f, kColumn, kLine, 0);
    Caption(1001047, kLeftX, 0.54375f, kColumn, kLine, 0, VZ_UI_StaticText::kRight);
    AddChild(new VZ_UI_SliderBar(kLeftX * W(), 0.56875f * H(), kColumn * W(), kLine * H(), &m_xSkill,
                                 VZ_UI_SliderBar::kShowValue | VZ_UI_SliderBar::kNumber));

    Caption(1001041, kRightX, 0.125f, kColumn, kLine);
    Sticky(1001042, kRightX, 0.16875f, 0.1953125f, kPersonalButtonH, &m_aiSwing[0], &OnSwing, 0);
    Sticky(1001043, 0.712890625f, 0.16875f, 0.1953125f, kPersonalButtonH, &m_aiSwing[1], &OnSwing, 1);
    Sticky(1001044, kRightX, 0.25f, 0.1953125f, kPersonalButtonH, &m_aiSwing[2], &OnSwing, 2);
    Sticky(1001045, 0.712890625f, 0.25f, 0.1953125f, kPersonalButtonH, &m_aiSwing[3], &OnSwing, 3);
    m_pxPowerGuideTick = Tick(1001284, kRightX, 0.33125f, 0.390625f, kLine, &m_iPowerGuide);

    Caption(1001049, kRightX, 0.4296875f, kColumn, kLine);
    Caption(1001051, kRightX, 0.76171875f, 0.390625f, kLine, 0, VZ_UI_StaticText::kCentreX);
    Button(1001050, kPicX, 0.7942708f, 0.15625f, kLine, &OnLoadImage, 0);
    Caption(1001063, kLeftX, 0.7161458f, kColumn, kLine, 0);
    // The tick is tied straight to the edit data, so Commit has nothing to copy for it.
    m_pxDefaultTick = Tick(1001062, 0.078125f, 0.7875f, 0.390625f, kLine, &m_xEdit.m_bEditingDefaultPlayer);

    // The first player ever made is the default player.
    if (VZ_PlayerEditData::NoPlayerFiles()) {
        m_pxDefaultTick->SetEnabled(false);
        m_xEdit.m_bEditingDefaultPlayer = 1;
    } else if (m_xEdit.m_bEditingDefaultPlayer == 1) {
        // When the default player is being edited, the tick cannot be removed, which would leave
        // no default player.
        m_pxDefaultTick->SetEnabled(false);
    }
    LoadFromProfile();
}

VZ_UI_PlayerPersonalInfo::~VZ_UI_PlayerPersonalInfo()
{
    // The edit data must outlive the page, since the last values are written into it here.
    Commit();
}

void VZ_UI_PlayerPersonalInfo::LoadFromProfile()
{
    const VZ_PlayerDataPersonal& personal = m_xEdit.m_xEditProfile.Personal;
    // One unit is held back for the terminator, as the stored name may fill its field without one.
    const size_t n = Platform::WideLengthBounded(personal.Name, kNameCapacity - 1);
    std::copy_n(personal.Name, n, m_szName);
    m_szName[n] = 0;
    // Values read from a file may be out of range; they fall back to the first choice, so a
    // SwingType of 7 selects swing 0.
    SetOnly(m_aiSex, personal.Sex > 1 ? 0 : personal.Sex);
    SetOnly(m_aiHand, personal.Hand > 1 ? 0 : personal.Hand);
    SetOnly(m_aiSwing, personal.SwingType > 3 ? 0 : personal.SwingType);
    m_xSkill.value = std::clamp(personal.PwrAcc, 0.0f, 1.0f);
    m_iPowerGuide = personal.PowerGuide;
}

void VZ_UI_PlayerPersonalInfo::Commit()
{
    VZ_PlayerDataPersonal& personal = m_xEdit.m_xEditProfile.Personal;
    // The whole field is cleared first, because only the name's own units are copied. Without
    // this, "Ann" typed over "Robert" would leave "ert" behind.
    std::fill(std::begin(personal.Name), std::end(personal.Name), 0);
    std::copy_n(m_szName, Platform::WideLengthBounded(m_szName, kNameCapacity), personal.Name);
    personal.Sex = FirstSet(m_aiSex);
    personal.Hand = FirstSet(m_aiHand);
    personal.SwingType = FirstSet(m_aiSwing);
    personal.PwrAcc = m_xSkill.value;
    personal.PowerGuide = m_iPowerGuide;
}

int VZ_UI_PlayerPersonalInfo::GetSwingType() const
{
    // Reads the buttons rather than the profile, so the answer is current even before Commit.
    return FirstSet(m_aiSwing);
}

int VZ_UI_PlayerPersonalInfo::VValidate()
{
    // Trimming comes first, so a name made only of spaces counts as empty and is refused.
    TrimWhitespace(m_szName, kNameCapacity);
    if (m_szName[0] != 0) return 1;
    RunMessageBox(GetUIString(358), GetUIString(359), 16);
    // The requested result is withdrawn together with the 0 returned, so it does not linger after
    // the message.
    m_iResult = kNone;
    return 0;
}

int VZ_UI_PlayerPersonalInfo::OnSex(int code, void* page, int index)
{
    // Only code 0, the left button, selects; other codes leave the group alone.
    if (code != 0) return 0;
    // Setting the group anew also puts back a button that its own toggle has just switched off, so
    // a click on the chosen one cannot leave none set.
    SetOnly(static_cast<VZ_UI_PlayerPersonalInfo*>(page)->m_aiSex, index);
    return 1;
}

int VZ_UI_PlayerPersonalInfo::OnHand(int code, void* page, int index)
{
    if (code != 0) return 0;
    SetOnly(static_cast<VZ_UI_PlayerPersonalInfo*>(page)->m_aiHand, index);
    return 1;
}

int VZ_UI_PlayerPersonalInfo::OnSwing(int code, void* page, int index)
{
    if (code != 0) return 0;
    auto* self = static_cast<VZ_UI_PlayerPersonalInfo*>(page);
    SetOnly(self->m_aiSwing, index);
    // Only the power bar swings have a guide; its value is kept either way.
    self->m_pxPowerGuideTick->SetVisible(index < 2);
    return 1;
}

int VZ_UI_PlayerPersonalInfo::OnLoadImage(int, void* page, int)
{
    static_cast<VZ_UI_PlayerPersonalInfo*>(page)->LoadImage();
    return 1;
}

void VZ_UI_PlayerPersonalInfo::LoadImage()
{
    WCHAR folder[MAX_PATH] = {};
    Platform::FormatWideBuffer(folder, MAX_PATH, u"%s\\CreatePlayer\\", GetDataRootFolder());
    FileList files;
    files.root = folder;
    VZ_TextureManager::GetBrowseMasks(files.patterns);
    // The chooser lives on the stack, so it has to be removed from the manager before this method
    // returns.
    VZ_UI_TexturePreview chooser(files, nullptr);
    VZ_UI_Manager& manager = GetUIManager();
    manager.Push(&chooser);
    manager.RunModal(&chooser);
    manager.Remove(&chooser);
    // A cancelled or empty choice changes nothing. SetPicture's result is not needed, since a
    // failed load keeps the old picture.
    if (chooser.ok && chooser.GetResultPath()[0] != 0) SetPicture(chooser.GetResultPath());
}

bool VZ_UI_PlayerPersonalInfo::SetPicture(const WCHAR* path)
{
    IDirect3DTexture9* texture = PlayerPicture::SetPictureFromFile(m_xEdit.m_xEditProfile, path);
    if (texture == nullptr) return false;
    // The old texture is released only once the new one exists. The edit data then owns the new
    // one.
    m_xEdit.ReleasePicture();
    m_xEdit.m_pxPicture = texture;
    return true;
}

void VZ_UI_PlayerPersonalInfo::VUpdateContents()
{
    // A tick, once set, cannot be taken back on this page.
    if (m_xEdit.m_bEditingDefaultPlayer == 1) m_pxDefaultTick->SetEnabled(false);
}

void VZ_UI_PlayerPersonalInfo::VDrawContents(int, int layer)
{
    const float w = W(), h = H();
    if (m_xEdit.m_pxPicture != nullptr) {
        // The width follows from the height to keep the 4 to 5 shape, and the rest of the box is
        // split evenly. At 1024 by 768 the picture is 160 by 200 and fills the box; at 1920 by
        // 1080 it is 225 wide in a box of 300, with 37.5 pixels on each side.
        const float boxH = kPicH * h, picW = 0.8f * boxH;
        const float px = kPicX * w + (kPicW * w - picW) / 2.0f, py = kPicY * h;
        PlayerPicture::Draw(m_xEdit.m_pxPicture, px, py, picW, boxH, 0.0f, 0.0f, 1.0f, 1.0f, layer);
        PlayerPicture::DrawFrame(px, py, picW, boxH, layer + 1);
    }
    // The hint starts one line of font 0 below the top of caption 1001063, and disappears as soon
    // as the player is the default one.
    if (m_xEdit.m_bEditingDefaultPlayer == 0) {
        // The hints in the interface's own font: the first one does not fit its column in font 2.
        VZ_Rendering::DrawText(nullptr, kLeftX * w, 0.7161458f * h + GetFontLineHeight(0), CaptionColour(), 0,
                               GetUIString(1001064), layer + 1, 0, 0, VZ_Rendering::GetTextScaleX(),
                               VZ_Rendering::GetTextScaleY());
    } else {
        m_pxDefaultTick->SetEnabled(false);
    }
}

}  // namespace VZR
