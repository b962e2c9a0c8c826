#include "courseeditor/dialogs/VZ_UI_PreviewParticleSystemDlg.h"

#include <algorithm>

#include "course/features/VZ_ParticleEmitterDesc.h"
#include "course/features/VZ_PlacedPS.h"
#include "foundation/VZ_GameClock.h"
#include "foundation/VZ_Input.h"
#include "foundation/VZ_Keyboard.h"
#include "foundation/VZ_Mouse.h"
#include "platform/input/VZPlatformKeyCodes.h"
#include "play/camera/VZ_Camera.h"
#include "render/VZ_RenderingText.h"
#include "scenery/particles/VZ_ParticleSystemManager.h"
#include "ui/core/VZ_UI_Screen.h"
#include "ui/core/VZ_UI_Skin.h"
#include "ui/widgets/VZ_UI_StaticText.h"

namespace VZR {
namespace {
enum : int { kPreviewText = 258, kEscapeText = 252 };
} // namespace

VZ_UI_PreviewParticleSystemDlg::VZ_UI_PreviewParticleSystemDlg(VZ_PlacedPS& xSystem)
    : VZ_UI_DlgOkCancel(0.0f, 0.0f, UI::ScreenWidth() * 0.328125f, UI::ScreenHeight() * 0.08138033f, u"", 0x140),
      m_xSystem(xSystem)
{
    const float W = UI::ScreenWidth(), H = UI::ScreenHeight();
    auto* pxFirst = new VZ_UI_StaticText(x + 0.019531f * W, y + 0.013021f * H, 0.429688f * W, 0.21875f * H,
                                         kPreviewText, TemplateColour(4), 0);
    auto* pxSecond = new VZ_UI_StaticText(x + 0.019531f * W, y + 0.043021f * H, 0.429688f * W, 0.21875f * H,
                                          kEscapeText, TemplateColour(4), 0);
    AddChild(pxFirst);
    AddChild(pxSecond);
    const float fText = std::max(VZ_Rendering::GetTextWidth(pxFirst->GetText(), 0, 1.0f, 0.0f),
                                 VZ_Rendering::GetTextWidth(pxSecond->GetText(), 0, 1.0f, 0.0f));
    VSetSize(std::min(0.9f * W, 2.0f * 0.019531f * W + fText), h);
    // Only the preview is seen: the placed system's own emitter rests meanwhile.
    m_bWasRunning = xSystem.GetRunningSystem() != nullptr;
    xSystem.StopEmitter();
    VZ_ParticleEmitterDesc xDesc;
    xDesc.vPosition = xSystem.GetPosition();
    xDesc.pxTemplate = xSystem.GetTemplate();
    m_pxPreview = VZ_ParticleSystemManager::Spawn(xDesc);
    xSystem.AddFlags(VZ_ENTITY_HIDDEN);
    m_bEscapeWasDown = GetKeyboard().IsKeyDown(Platform::DIK_ESCAPE);
}

VZ_UI_PreviewParticleSystemDlg::~VZ_UI_PreviewParticleSystemDlg()
{
    m_xSystem.ClearFlags(VZ_ENTITY_HIDDEN);
    if (m_pxPreview) VZ_ParticleSystemManager::Remove(m_pxPreview);
    if (m_bWasRunning) m_xSystem.StartEmitter();
}

int VZ_UI_PreviewParticleSystemDlg::VUpdate()
{
    const bool bEscape = GetKeyboard().IsKeyDown(Platform::DIK_ESCAPE);
    const bool bReleased = m_bEscapeWasDown && !bEscape;
    m_bEscapeWasDown = bEscape;
    if (bReleased) {
        VZ_UI_DlgOkCancel::VOnCancel();
        GetMouse().ResetState();
        return 1;
    }
    if (VZ_Camera* pxCamera = VZ_Camera::GetCurrent()) pxCamera->Update();
    VZ_ParticleSystemManager::Update(VZ_GameClock::GetFrameTime());
    return 0;
}

void VZ_UI_PreviewParticleSystemDlg::VDraw(int active, int layer)
{
    VZ_UI_DlgOkCancel::VDraw(active, layer);
    VZ_ParticleSystemManager::Render();
}
} // namespace VZR
