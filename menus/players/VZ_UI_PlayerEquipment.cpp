/*
 * Lets the player fill the bag, pick the chipping club and decorate the ball, which spins in a
 * small preview. Each club button is bound to a flag in m_aiClubs; the constructor sets the flags
 * from the profile's bag and CommitBag turns them back into slots when the page is destroyed. Ball
 * changes take the other route: they go into the profile at once, and PaintBall then repaints the
 * ball from there. VValidate holds the player on the page until the bag is full.
 */
#include "menus/players/VZ_UI_PlayerEquipment.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "foundation/TGlobal.h"
#include "foundation/VZ_GameClock.h"
#include "foundation/VZ_Language.h"
#include "foundation/VZ_PathUtils.h"
#include "menus/players/VZ_PlayerPreview.h"
#include "menus/players/VZ_UI_PlayerCameras.h"
#include "golfphysics/VZ_GolfBall.h"
#include "platform/VZPlatformText.h"
#include "render/GeometryBuffer.h"
#include "render/VZ_Model.h"
#include "render/VZ_ModelManager.h"
#include "render/VZ_RenderInstance.h"
#include "render/VZ_Rendering.h"
#include "render/VZ_RenderingText.h"
#include "render/VZ_TextRecord.h"
#include "render/VZ_TextureManager.h"
#include "ui/core/VZ_UI_Manager.h"
#include "ui/core/VZ_UI_Skin.h"
#include "ui/requesters/VZ_UI_ColourRequester.h"
#include "ui/requesters/VZ_UI_MessageBox.h"
#include "ui/requesters/VZ_UI_TexturePreview.h"
#include "ui/widgets/VZ_UI_ImageButton.h"
#include "ui/widgets/VZ_UI_StaticText.h"
#include "ui/widgets/VZ_UI_StickyButton.h"
#include "foundation/VZ_Maths.h"

namespace VZR {

namespace {

// Fractions of the page size. The second narrow button starts at 0.146484375 + 0.078125 +
// 0.005859375 = 0.23046875, which is 236 on a width of 1024.
constexpr float kRowX = 0.146484375f, kFirstRowY = 0.1875f, kButtonW = 0.078125f, kButtonH = 0.052083332f;
constexpr float kButtonGap = 0.005859375f, kEquipmentRowPitch = 0.065104165f, kWideButton = 0.162109375f;
// The preview's rectangle.
constexpr float kEquipmentPreviewX = 0.09765625f, kEquipmentPreviewY = 0.546875f, kEquipmentPreviewW = 0.29296875f,
                kEquipmentPreviewH = 0.28645834f;
constexpr float kTwoPi = 6.2831855f;
// The eye sits this far from the ball, a little above it: the ball fills most of the preview.
constexpr float kEyeDistance = 0.062f, kEyeHeight = 0.007f;

// These start at 10 because they share OnButton with the logo buttons, whose arguments are the
// sides 0 to 2.
enum ButtonArgument : int { kColour = 10, kSpinTumble = 11, kSpinTurn = 12 };

}  // namespace

VZ_UI_PlayerEquipment::VZ_UI_PlayerEquipment(const VZ_MenuScreenFolders& folders, VZ_PlayerEditData& edit)
    : VZ_PlayerPage(folders, edit, kEquipment)
{
    Caption(1001054, 0.046875f, 0.125f, 0.29296875f, 0.0390625f);
    const int rowText[4] = {1001056, 1001057, 1001058, 1000587};
    for (int r = 0; r < 4; ++r)
        Caption(rowText[r], 0.046875f, 0.19375f + r * 0.06375f, 0.0859375f, 0.0390625f, 3, VZ_UI_StaticText::kRight);

    // Woods and irons by their short names, the wedges and the putter by their full names.
    auto place = [this](int club, int row, int column, bool wide) {
        const float width = wide ? kWideButton : kButtonW;
        const float x = kRowX + column * ((wide ? kWideButton : kButtonW) + kButtonGap);
        // The button is given the address of the club's flag and toggles it itself, before OnClub
        // is called. The club id travels as the argument, so one handler serves all the buttons.
        auto* button =
            Sticky(0, x, kFirstRowY + row * kEquipmentRowPitch, width, kButtonH, &m_aiClubs[club], &OnClub, club);
        button->VSetText(ClubName(club, !wide).c_str());
        // Makes the button report right clicks as well; OnClubButton receives them as code 1 and
        // takes the club for chipping.
        button->rightClick = 1;
        m_apxButtons[club] = button;
    };
    for (int club = 0; club <= 4; ++club) place(club, 0, club, false);
    for (int club = 5; club <= 13; ++club) place(club, 1, club - 5, false);
    // The wedge ids are listed in display order and are not consecutive; 16 is missing.
    const int wedges[4] = {14, 18, 15, 17};
    for (int i = 0; i < 4; ++i) place(wedges[i], 2, i, true);
    place(kPutter, 3, 0, true);
    // The putter's button cannot be clicked, so its flag keeps what the bag gives it below.
    m_apxButtons[kPutter]->SetEnabled(false);

    Caption(1001059, 0.046875f, 0.546875f, 0.29296875f, 0.0390625f);
    Button(156, 0.419921875f, 0.546875f, 0.1953125f, 0.065104164f, &OnButton, kColour);
    Button(187, 0.419921875f, 0.625f, 0.1953125f, 0.065104164f, &OnButton, 0);
    Button(189, 0.419921875f, 0.703125f, 0.1953125f, 0.065104164f, &OnButton, 1);
    Button(186, 0.419921875f, 0.78125f, 0.1953125f, 0.065104164f, &OnButton, 2);
    const VZ_Texture* skin = VZ_UI_Skin::Get().texture;
    auto* tumble = new VZ_UI_ImageButton(0.21484375f * W(), 0.8463542f * H(), 0.0263671875f * W(), 0.035091143f * H(),
                                         skin, &OnButton, 0, this, kSpinTumble);
    tumble->SetUVRect(0.2890625f, 0.421875f, 0.10546875f, 0.068359375f);
    auto* turn = new VZ_UI_ImageButton(0.25390625f * W(), 0.8463542f * H(), 0.026318358f * W(), 0.03515625f * H(), skin,
                                       &OnButton, 0, this, kSpinTurn);
    turn->SetUVRect(0.41796875f, 0.421875f, 0.13671875f, 0.052734375f);
    AddChild(tumble);
    AddChild(turn);

    // The ball must exist before PaintBall, which does nothing without one.
    m_pxBall = std::make_unique<VZ_GolfBall>(nullptr, 1024, 1);
    PaintBall();
    // Without a model manager m_pxBallModel stays null, and DrawPreviewBall then leaves the ball
    // out.
    if (VZ_ModelManager* models = TGlobal<VZ_ModelManager>::Get()) {
        WCHAR archive[MAX_PATH] = {};
        Platform::FormatWideBuffer(archive, MAX_PATH, u"%s\\Objs.QXV", GetDataRootFolder());
        m_pxBallModel = models->GetFromArchive(archive, u"BALL.VQ2", 0);
    }

    const VZ_PlayerDataClubs& clubs = m_xEdit.m_xEditProfile.Clubs;
    // The range check skips empty slots. Setting the flags after the buttons were made is fine,
    // since the buttons hold only their addresses.
    for (int slot = 0; slot < kBagSize; ++slot)
        if (clubs.Bag[slot] >= 0 && clubs.Bag[slot] < kClubs) m_aiClubs[clubs.Bag[slot]] = 1;
    m_iChippingClub = clubs.EquipmentValue;
}

VZ_UI_PlayerEquipment::~VZ_UI_PlayerEquipment()
{
    CommitBag();
    // Gives back the reference obtained from GetFromArchive in the constructor.
    if (m_pxBallModel != nullptr) m_pxBallModel->ReleaseReference();
}

int VZ_UI_PlayerEquipment::OnClub(int code, void* page, int club)
{
    static_cast<VZ_UI_PlayerEquipment*>(page)->OnClubButton(code, club);
    return 1;
}

int VZ_UI_PlayerEquipment::OnButton(int, void* page, int argument)
{
    auto* self = static_cast<VZ_UI_PlayerEquipment*>(page);
    switch (argument) {
    case 0:
    case 1:
    case 2:
        self->OnChooseLogo(argument);
        break;
    case kColour:
        self->OnChangeColour();
        break;
    case kSpinTumble:
        self->m_iSpinMode = 1;
        break;
    case kSpinTurn:
        self->m_iSpinMode = 0;
        break;
    default:
        break;
    }
    return 1;
}

int VZ_UI_PlayerEquipment::CountClubs() const
{
    // Counts entries equal to 1, while other places test for non-zero, so the flags must hold only
    // 0 or 1.
    return static_cast<int>(std::count(std::begin(m_aiClubs), std::end(m_aiClubs), 1));
}

void VZ_UI_PlayerEquipment::OnClubButton(int code, int club)
{
    if (club < 0 || club >= kClubs) return;
    // A right click changes the chipping club and nothing else, and only if that club is in the
    // bag.
    if (code == 1) {
        if (m_aiClubs[club] != 0) m_iChippingClub = club;
        return;
    }
    // The button has toggled already; the bag never grows past fourteen.
    if (CountClubs() > kBagSize) m_aiClubs[club] = 0;
    // Needed after every toggle, as the club just taken out may have been the chipping club.
    EnsureChippingClub();
}

void VZ_UI_PlayerEquipment::EnsureChippingClub()
{
    // A chipping club that is still in the bag is kept. Otherwise the first carried club in
    // kChippingOrder replaces it, and if none of them is carried the old value stays.
    if (m_iChippingClub >= 0 && m_iChippingClub < kClubs && m_aiClubs[m_iChippingClub] != 0) return;
    for (int club : kChippingOrder)
        if (m_aiClubs[club] != 0) {
            m_iChippingClub = club;
            return;
        }
}

void VZ_UI_PlayerEquipment::CommitBag()
{
    VZ_PlayerDataClubs& clubs = m_xEdit.m_xEditProfile.Clubs;
    // All slots are emptied first, so those beyond the last carried club do not keep old entries.
    std::fill(std::begin(clubs.Bag), std::end(clubs.Bag), kEmptySlot);
    int slot = 0;
    // The slots are filled in ascending club id, whatever order the bag had before. Clubs 0, 2 and
    // 16 would take slots 0, 1 and 2. The bound on slot keeps the writes within the bag.
    for (int club = 0; club < kClubs && slot < kBagSize; ++club)
        if (m_aiClubs[club] != 0) clubs.Bag[slot++] = club;
    clubs.EquipmentValue = m_iChippingClub;
}

int VZ_UI_PlayerEquipment::VValidate()
{
    // Only a full bag passes. With fewer clubs a message appears, the page's result is reset to
    // kNone and 0 is returned.
    if (CountClubs() == kBagSize) return 1;
    RunMessageBox(GetUIString(358), GetUIString(1001055), 16);
    m_iResult = kNone;
    return 0;
}

void VZ_UI_PlayerEquipment::PaintBall()
{
    if (m_pxBall == nullptr) return;
    const VZ_PlayerDataBall& ball = m_xEdit.m_xEditProfile.BallData;
    // Reads the colour and all three logos from the profile, so a setter has to store its value
    // before calling this.
    m_pxBall->SetLogoTextures(static_cast<DWORD>(ball.BallColour), ball.LogoTextures[0], ball.LogoTextures[1],
                              ball.LogoTextures[2]);
}

void VZ_UI_PlayerEquipment::SetColour(DWORD colour)
{
    m_xEdit.m_xEditProfile.BallData.BallColour = static_cast<INT>(colour);
    PaintBall();
}

void VZ_UI_PlayerEquipment::SetLogo(int side, const WCHAR* name)
{
    // A side outside 0..2 or a null name leaves the profile and the ball as they were.
    if (side < 0 || side > 2 || name == nullptr) return;
    // Only a bare name under "BallLogos" is kept, whatever path the chooser gave.
    WCHAR bare[MAX_PATH] = {};
    GetFileNameFromPath(bare, name);
    Platform::WideCopy(m_xEdit.m_xEditProfile.BallData.LogoTextures[side], MAX_PATH, bare);
    PaintBall();
}

void VZ_UI_PlayerEquipment::OnChangeColour()
{
    if (m_pxBall == nullptr) return;
    VZ_UI_ColourRequester requester(1000443, static_cast<DWORD>(m_xEdit.m_xEditProfile.BallData.BallColour), 0,
                                    0xFFFFFFFFu, VZ_UI_ColourRequester::kDefaultButton, 0xFFFFFFu);
    VZ_UI_Manager& manager = GetUIManager();
    // The requester lives on the stack, so it must be removed from the manager before this
    // function returns, or the manager would keep a pointer to a dead object. OnChooseLogo follows
    // the same order.
    manager.Push(&requester);
    manager.RunModal(&requester);
    manager.Remove(&requester);
    // The alpha byte is forced to full, so 0x00336699 is stored as 0xFF336699. If the requester
    // was not confirmed, the old colour stays.
    if (requester.ok) SetColour(requester.colour | 0xFF000000u);
}

void VZ_UI_PlayerEquipment::OnChooseLogo(int side)
{
    if (m_pxBall == nullptr || side < 0 || side > 2) return;
    WCHAR folder[MAX_PATH] = {};
    Platform::FormatWideBuffer(folder, MAX_PATH, u"%s\\BallLogos", GetDataRootFolder());
    FileList files;
    files.root = folder;
    VZ_TextureManager::GetBrowseMasks(files.patterns);
    WCHAR current[MAX_PATH] = {};
    // The profile holds only the bare file name, so the folder is put in front again to let the
    // chooser start at the current logo.
    Platform::FormatWideBuffer(current, MAX_PATH, u"%s\\%s", folder,
                               m_xEdit.m_xEditProfile.BallData.LogoTextures[side]);
    VZ_UI_TexturePreview chooser(files, current);
    VZ_UI_Manager& manager = GetUIManager();
    manager.Push(&chooser);
    manager.RunModal(&chooser);
    manager.Remove(&chooser);
    // Both tests are needed: a cancelled chooser or an empty path must not overwrite the present
    // logo.
    if (chooser.ok && chooser.GetResultPath()[0] != 0) SetLogo(side, chooser.GetResultPath());
}

void VZ_UI_PlayerEquipment::DrawPreviewBall(float x, float y, float w, float h, int layer)
{
    if (m_pxBall != nullptr && m_pxBallModel != nullptr) {
        const VZ_Vector3 ball(0.0f, 0.0f, 0.0f);
        VZ_PreviewView view(x, y, w, h, VZ_Vector3(ball.x, kEyeHeight, ball.z + kEyeDistance), ball, 1.0471976f, 0.01f,
                            10.0f);
        // The angle grows by one radian per second, a turn in about 6.3 seconds, and only while
        // the ball is drawn. Both spin modes share it, so switching carries on from the same
        // angle.
        m_fSpinAngle += VZ_GameClock::GetFrameTime();
        if (m_fSpinAngle > kTwoPi) m_fSpinAngle -= kTwoPi;
        VZ_Matrix turn;
        // Mode 1 keeps the yaw fixed and runs the angle through the pitch, so the ball tumbles.
        // Mode 0 runs it through the yaw with a fixed tilt of 10 degrees.
        if (m_iSpinMode == 1) VZ_Matrix::RotationYawPitchRoll(turn, VZ_PI, m_fSpinAngle, 0.0f);
        else VZ_Matrix::RotationYawPitchRoll(turn, m_fSpinAngle + VZ_PI, -0.17453294f, 0.0f);
        VZ_RenderInstance instance;
        // The two flags go with the fields set below: the painted ball texture in place of the
        // model's own, and the finished matrix in xWorld.
        instance.dwFlags |= kInstanceTextureOverride | kInstanceExplicitMatrix;
        instance.pxTextureOverride = m_pxBall->GetBallTexture();
        VZ_Matrix move;
        VZ_Matrix::Translation(move, ball.x, ball.y, ball.z);
        instance.xWorld = turn * move;
        instance.xPosition = ball;
        instance.xScale = VZ_Vector3(1.0f, 1.0f, 1.0f);
        m_pxBallModel->Render(instance);
    }
    VZ_PreviewView::QueueOverlay(x, y, w, h, layer);
}

void VZ_UI_PlayerEquipment::VDrawContents(int, int layer)
{
    const float w = W(), h = H();
    DrawPreviewBall(kEquipmentPreviewX * w, kEquipmentPreviewY * h, kEquipmentPreviewW * w, kEquipmentPreviewH * h,
                    layer);

    const float sx = VZ_Rendering::GetTextScaleX(), sy = VZ_Rendering::GetTextScaleY();
    const int uiFont = VZ_Rendering::GetDefaultFont();
    const int count = CountClubs();
    const std::u16string counted = Platform::FormatWide(GetUIString(1001060), count) + u". ";
    VZ_Vector2 end;
    // DrawText reports in end where the text stopped. The warning about an incomplete bag starts
    // there, so it follows the count whatever its length in the current language.
    VZ_Rendering::DrawText(&end, kRowX * w, 0.14f * h, CaptionColour(), 0, counted.c_str(), layer, 0, uiFont, sx, sy);
    if (count != kBagSize)
        VZ_Rendering::DrawText(nullptr, end.x, 0.14f * h - 0.0075f * h, 0xFFFFFFFFu, VZ_TextRecord::kShadow,
                               GetUIString(1001055), layer, 0, 2, sx, sy);

    // The string from ClubName is a temporary that lives until the end of this statement, long
    // enough for FormatWide to read it.
    const std::u16string chipping = Platform::FormatWide(
        u"%s = %s (%s)", GetUIString(1001312), ClubName(m_iChippingClub, false).c_str(), GetUIString(1001313));
    VZ_Rendering::DrawText(nullptr, 0.3173828125f * w, 0.4f * h, CaptionColour(), 0, chipping.c_str(), layer, 0, uiFont,
                           sx, sy);
    // Each value is the y of the matching logo button plus about 0.013, which sets the file name
    // beside its button. Moving the buttons in the constructor means changing these too.
    const float logoY[3] = {0.6380208f, 0.7161458f, 0.7942708f};
    for (int side = 0; side < 3; ++side)
        VZ_Rendering::DrawText(nullptr, 0.634765625f * w, logoY[side] * h, 0xFF000000u, 0,
                               m_xEdit.m_xEditProfile.BallData.LogoTextures[side], layer, 0, 2, sx, sy);
}

}  // namespace VZR
