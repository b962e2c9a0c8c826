/*
 * Builds a text panel as wide as its longest line and runs the frame step that the editor's modal
 * tools share. VUpdate looks for the release of Escape first; failing that, it moves the camera
 * before calling VUpdateTool, so a tool's mouse rays come from this frame's view.
 */
#include "courseeditor/dialogs/VZ_UI_EditorHintDlg.h"

#include <algorithm>

#include "courseeditor/state/VZ_EditorTrees.h"
#include "foundation/VZ_GameClock.h"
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
VZ_UI_EditorHintDlg::VZ_UI_EditorHintDlg(std::initializer_list<int> xTextIds, float fHeight)
    : VZ_UI_DlgOkCancel(0.0f, 0.0f, UI::ScreenWidth() * 0.328125f, UI::ScreenHeight() * fHeight, u"", 0x140)
{
    const float W = UI::ScreenWidth(), H = UI::ScreenHeight();
    float fWidest = 0.0f, fLine = 0.0f;
    for (int iText : xTextIds) {
        auto* pxText = new VZ_UI_StaticText(x + 0.019531f * W, y + (0.013021f + 0.03f * fLine) * H, 0.429688f * W,
                                            0.21875f * H, iText, TemplateColour(4), 0);
        AddChild(pxText);
        fWidest = std::max(fWidest, VZ_Rendering::GetTextWidth(pxText->GetText(), 0, 1.0f, 0.0f));
        fLine += 1.0f;
    }
    // The size is known only once every line is measured. On a screen 1000 pixels wide, a 300
    // pixel line gives about 39 + 300 = 339, and 900 is the limit.
    VSetSize(std::min(0.9f * W, 2.0f * 0.019531f * W + fWidest), h);
    // A press still held from the command that opened the panel is no release.
    m_bEscapeWasDown = GetKeyboard().IsKeyDown(Platform::DIK_ESCAPE);
}

int VZ_UI_EditorHintDlg::VUpdate()
{
    const bool bEscape = GetKeyboard().IsKeyDown(Platform::DIK_ESCAPE);
    const bool bReleased = m_bEscapeWasDown && !bEscape;
    // Stored before the early return, so one release is acted on once.
    m_bEscapeWasDown = bEscape;
    if (bReleased) {
        VOnEscape();
        GetMouse().ResetState();
        return 1;
    }
    if (!VSceneWaits()) UpdateSceneBehind();
    return VUpdateTool();
}

void VZ_UI_EditorHintDlg::UpdateSceneBehind(bool bLods)
{
    VZ_Camera* pxCamera = VZ_Camera::GetCurrent();
    if (!pxCamera) return;
    pxCamera->Update();
    UpdateTreesForCamera(pxCamera, VZ_GameClock::GetFrameTime(), bLods);
}
}  // namespace VZR
