// VZ_UI_PreviewParticleSystemDlg: a hint panel ("Preview particle system. Press escape to
// cancel.") that plays one placed particle system live until Escape is let go; meanwhile the
// camera can still be moved. The placed system is hidden (its own emitter stopped) while the
// preview runs. The panel adds and removes only its own system: the manager and every other
// system live on.
//
// Built on the caller's stack and run modally. Main thread only.
#pragma once

#include "courseeditor/dialogs/VZ_UI_EditorHintDlg.h"

namespace VZR {
class VZ_ParticleSystem;
class VZ_PlacedPS;

class VZ_UI_PreviewParticleSystemDlg : public VZ_UI_EditorHintDlg {
public:
    explicit VZ_UI_PreviewParticleSystemDlg(VZ_PlacedPS& xSystem);
    ~VZ_UI_PreviewParticleSystemDlg() override;

    void VDraw(int active, int layer) override;
    int VUpdateTool() override;
    VZ_ParticleSystem* GetPreview() const { return m_pxPreview; }

private:
    VZ_PlacedPS& m_xSystem;
    VZ_ParticleSystem* m_pxPreview = nullptr;
    bool m_bWasRunning = false;
};
}  // namespace VZR
