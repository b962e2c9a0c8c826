/*
 * Shows a two-line hint panel while a live preview runs behind it, and ends when Escape is let go.
 * The constructor sizes the panel to its texts and notes whether Escape is down; VUpdate then
 * compares the key with the frame before and, until it is released, moves the camera and calls the
 * derived class's StepPreview.
 */
#include "courseeditor/dialogs/VZ_UI_PreviewHintDlg.h"

#include <algorithm>

#include "foundation/VZ_Input.h"
#include "foundation/VZ_Keyboard.h"
#include "foundation/VZ_Mouse.h"
#include "platform/input/VZPlatformKeyCodes.h"
#include "play/camera/VZ_Camera.h"
#include "render/VZ_RenderingText.h"
#include "ui/core/VZ_UI_Screen.h"
#include "ui/core/VZ_UI_Skin.h"
#include "ui/widgets/VZ_UI_StaticText.h"

namespace VZR {
namespace {
constexpr int kEscapeText = 252;
} // namespace

VZ_UI_PreviewHintDlg::VZ_UI_PreviewHintDlg(int iFirstText)
    : VZ_UI_DlgOkCancel(0.0f, 0.0f, UI::ScreenWidth() * 0.328125f, UI::ScreenHeight() * 0.08138033f, u"", 0x140)
{
    const float W = UI::ScreenWidth(), H = UI::ScreenHeight();
    auto* pxFirst = new VZ_UI_StaticText(x + 0.019531f * W, y + 0.013021f * H, 0.429688f * W, 0.21875f * H, iFirstText,
                                         TemplateColour(4), 0);
    auto* pxSecond = new VZ_UI_StaticText(x + 0.019531f * W, y + 0.043021f * H, 0.429688f * W, 0.21875f * H,
                                          kEscapeText, TemplateColour(4), 0);
    AddChild(pxFirst);
    AddChild(pxSecond);
    const float fText = std::max(VZ_Rendering::GetTextWidth(pxFirst->GetText(), 0, 1.0f, 0.0f),
                                 VZ_Rendering::GetTextWidth(pxSecond->GetText(), 0, 1.0f, 0.0f));
    // The width is the longer line plus a margin on both sides, at most 0.9 of the screen. On a
    // screen 1024 wide, a 300 pixel line gives about 40 + 300 = 340, and the cap is 921.6.
    VSetSize(std::min(0.9f * W, 2.0f * 0.019531f * W + fText), h);
    // An Escape already held on opening counts as pressed, so letting it go ends the panel.
    m_bEscapeWasDown = GetKeyboard().IsKeyDown(Platform::DIK_ESCAPE);
}

int VZ_UI_PreviewHintDlg::VUpdate()
{
    const bool bEscape = GetKeyboard().IsKeyDown(Platform::DIK_ESCAPE);
    // True for one frame: a key that reads down, down, up gives a release on the third look.
    const bool bReleased = m_bEscapeWasDown && !bEscape;
    m_bEscapeWasDown = bEscape;
    if (bReleased) {
        VZ_UI_DlgOkCancel::VOnCancel();
        GetMouse().ResetState();
        return 1;
    }
    if (VZ_Camera* pxCamera = VZ_Camera::GetCurrent()) pxCamera->Update();
    StepPreview();
    return 0;
}
} // namespace VZR
