/*
 * Plays a separate copy of a placed particle system while the hint panel is open. The constructor
 * stops and hides the placed system and spawns the copy, VUpdateTool and VDraw advance and render
 * the particle manager, and the destructor puts the placed system back as it was.
 */
#include "courseeditor/dialogs/VZ_UI_PreviewParticleSystemDlg.h"

#include "features/VZ_ParticleEmitterDesc.h"
#include "features/VZ_PlacedPS.h"
#include "foundation/VZ_GameClock.h"
#include "scenery/particles/VZ_ParticleSystemManager.h"

namespace VZR {
namespace {
enum : int { kParticlePreviewText = 258 };
}  // namespace

VZ_UI_PreviewParticleSystemDlg::VZ_UI_PreviewParticleSystemDlg(VZ_PlacedPS& xSystem)
    : VZ_UI_EditorHintDlg({kParticlePreviewText, kEscapeText}, 0.08138033f), m_xSystem(xSystem)
{
    // Only the preview is seen: the placed system's own emitter rests meanwhile.
    m_bWasRunning = xSystem.GetRunningSystem() != nullptr;
    // m_bWasRunning must be read before this call, which ends the running system it asks about.
    xSystem.StopEmitter();
    VZ_ParticleEmitterDesc xDesc;
    xDesc.vPosition = xSystem.GetPosition();
    xDesc.pxTemplate = xSystem.GetTemplate();
    m_pxPreview = VZ_ParticleSystemManager::Spawn(xDesc);
    xSystem.AddFlags(VZ_ENTITY_HIDDEN);
}

VZ_UI_PreviewParticleSystemDlg::~VZ_UI_PreviewParticleSystemDlg()
{
    m_xSystem.ClearFlags(VZ_ENTITY_HIDDEN);
    // The copy goes before the placed emitter restarts, so the two do not play together. A system
    // that was not running on opening stays stopped.
    if (m_pxPreview) VZ_ParticleSystemManager::Remove(m_pxPreview);
    if (m_bWasRunning) m_xSystem.StartEmitter();
}

int VZ_UI_PreviewParticleSystemDlg::VUpdateTool()
{
    VZ_ParticleSystemManager::Update(VZ_GameClock::GetFrameTime());
    return 0;
}

void VZ_UI_PreviewParticleSystemDlg::VDraw(int active, int layer)
{
    VZ_UI_DlgOkCancel::VDraw(active, layer);
    VZ_ParticleSystemManager::Render();
}
}  // namespace VZR
