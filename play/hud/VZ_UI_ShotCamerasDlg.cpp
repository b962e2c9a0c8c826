/*
 * Builds a modal form with one row per camera and one or two columns of tick boxes, then turns the
 * ticks back into camera ids on OK. The constructor measures the captions, places the columns
 * around them and ticks the stored choice. Each tick item is tied to an int in m_aiLeft or
 * m_aiRight, and those arrays are what TickedCamera reads and VOnOk stores. Row numbers and camera
 * ids differ, and kRowOrder translates between them.
 */
#include "play/hud/VZ_UI_ShotCamerasDlg.h"

#include <algorithm>

#include "foundation/VZ_Language.h"
#include "render/VZ_Rendering.h"
#include "render/VZ_RenderingText.h"
#include "round/golfers/VZ_Golfer.h"
#include "ui/core/VZ_UI_Manager.h"
#include "ui/core/VZ_UI_Screen.h"
#include "ui/widgets/VZ_UI_RadioButtons.h"
#include "ui/widgets/VZ_UI_StaticText.h"
#include "ui/widgets/VZ_UI_TickItem.h"

namespace VZR {
namespace {

constexpr uint32_t kCamerasStyle = 55;
constexpr int kCamerasTitleText = 1000535;
constexpr int kNormalShotText = 1001256;
constexpr int kPuttText = 1001257;
constexpr int kReplayText = 1000496;
constexpr float kFirstRowY = 0.104166664f;
constexpr float kTick = 0.01953125f;
constexpr int kHeadingFont = 2;
constexpr DWORD kCamerasBlack = 0xFF000000u;

// Ids -1 and 14 both give 0, while 13 stays 13. Tick ignores an id it cannot find, so without this
// fallback a bad stored value would select no row.
int ValidCamera(int id)
{
    return id < 0 || id >= VZ_UI_ShotCamerasDlg::kCameraCount ? 0 : id;
}

}  // namespace

VZ_UI_ShotCamerasDlg::VZ_UI_ShotCamerasDlg(bool replay, VZ_Golfer* golfer, int replayCamera,
                                           std::function<void(int)> writeReplayCamera)
    : VZ_UI_DlgOkCancel(0.0f, 0.0f, UI::ScreenWidth() * 0.45f, UI::ScreenHeight() * 0.7f, u"", kCamerasStyle),
      m_bReplay(replay), m_pxGolfer(golfer), m_xWriteReplay(std::move(writeReplayCamera))
{
    VSetTitleById(kCamerasTitleText);
    const float W = UI::ScreenWidth(), H = UI::ScreenHeight();
    const int font = VZ_Rendering::GetDefaultFont();
    const float line = GetFontLineHeight(font);
    const float pitch = line / H + 0.013020833f;
    float widest = 0.0f;
    for (int r = 0; r < kCameraCount; ++r) {
        const WCHAR* caption =
            GetUIString(static_cast<DWORD>(kCaptions[static_cast<size_t>(kRowOrder[static_cast<size_t>(r)])]));
        widest = std::max(widest, VZ_Rendering::GetTextWidth(caption, font, 1.0f, 0.0f));
        AddChild(new VZ_UI_StaticText(x, y + (kFirstRowY + r * pitch + 0.01f) * H, 0.45f * W, pitch * H, caption,
                                      kCamerasBlack, 1));
    }
    // Captions are laid out around 0.225, half the dialog's 0.45 screen widths. With W = 1000 and
    // a widest caption of 200, left is 0.225 - 0.1 - 0.039 = 0.086 and right is 0.225 + 0.1 +
    // 0.020 = 0.345, leaving one tick width free on either side.
    const float left = 0.225f - widest / (2.0f * W) - 2.0f * kTick;
    const float right = 0.225f + widest / (2.0f * W) + kTick;
    const float headingY = y + (kFirstRowY - line / H - 0.013020833f) * H;
    if (!m_bReplay) {
        BuildColumn(0, left, pitch);
        auto* heading =
            new VZ_UI_StaticText(x, headingY, (left + kTick) * W, pitch * H, kNormalShotText, kCamerasBlack, 2);
        heading->SetFont(kHeadingFont);
        AddChild(heading);
    }
    BuildColumn(1, right, pitch);
    auto* heading = new VZ_UI_StaticText(x + right * W, headingY, w - right * W, pitch * H,
                                         m_bReplay ? kReplayText : kPuttText, kCamerasBlack, 0);
    heading->SetFont(kHeadingFont);
    AddChild(heading);

    if (m_bReplay) {
        Tick(1, ValidCamera(replayCamera));
    } else if (m_pxGolfer) {
        Tick(0, ValidCamera(m_pxGolfer->NormalShotCam));
        Tick(1, ValidCamera(m_pxGolfer->PuttShotCam));
    }
}

void VZ_UI_ShotCamerasDlg::BuildColumn(int column, float columnX, float pitch)
{
    const float W = UI::ScreenWidth(), H = UI::ScreenHeight();
    auto* group = new VZ_UI_RadioButtons(x, y, w, h, nullptr, 0, nullptr);
    auto& ints = column == 0 ? m_aiLeft : m_aiRight;
    for (int r = 0; r < kCameraCount; ++r) {
        const int id = kRowOrder[static_cast<size_t>(r)];
        // The int is chosen by camera id but the option's value is the row, so row 0 has value 0
        // and points at ints[4].
        auto* tick = new VZ_UI_TickItem(x + columnX * W, y + (kFirstRowY + r * pitch + 0.0026041667f) * H, kTick * W,
                                        kTick * H, u"", &ints[static_cast<size_t>(id)], 0);
        group->AddOption(tick, r, VZ_UI_RadioButtons::kOwned);
    }
    m_apxGroups[column] = group;
    AddChild(group);
}

// Works only after BuildColumn has made the column's group; the replay form has no column 0, so a
// call for it does nothing. Camera 0 is reached through row 2.
void VZ_UI_ShotCamerasDlg::Tick(int column, int cameraId)
{
    VZ_UI_RadioButtons* group = m_apxGroups[column];
    if (!group) return;
    for (auto& option : group->GetOptions())
        if (kRowOrder[static_cast<size_t>(option.value)] == cameraId) group->Select(&option);
}

int VZ_UI_ShotCamerasDlg::TickedCamera(int column) const
{
    const auto& ints = column == 0 ? m_aiLeft : m_aiRight;
    for (int id = 0; id < kCameraCount; ++id)
        if (ints[static_cast<size_t>(id)] != 0) return id;
    return 0;
}

// The shot form stores each choice in the profile and in the golfer's live field, so the two
// agree. No member is touched after the dialog is removed.
int VZ_UI_ShotCamerasDlg::VOnOk()
{
    if (m_bReplay) {
        if (m_xWriteReplay) m_xWriteReplay(TickedCamera(1));
    } else if (m_pxGolfer) {
        m_pxGolfer->NormalShotCam = m_pxGolfer->Profile.Personal.NormalShotCam = TickedCamera(0);
        m_pxGolfer->PuttShotCam = m_pxGolfer->Profile.Personal.PuttShotCam = TickedCamera(1);
    }
    GetUIManager().Remove(this);
    return 1;
}

}  // namespace VZR
