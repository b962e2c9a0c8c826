// VZ_UI_ParticleSystemsDlg "Templates": the template of one placed particle system, and every
// template the program has or can read from the templates folder. "Load Selected" (or a double
// click) gives the system the chosen template at once, loading a listed file when it is chosen;
// OK and Cancel only close. Templates choosers loaded that no system keeps are deleted on
// closing; the ones read at start-up stay.
//
// Built on the caller's stack and run modally. Main thread only.
#pragma once

#include "features/VZ_ParticleTemplateLibrary.h"
#include "ui/widgets/VZ_UI_DlgOkCancel.h"

namespace VZR {
class VZ_PlacedPS;
class VZ_UI_ListBox;
class VZ_UI_ListBoxElement;
class VZ_UI_StaticText;

class VZ_UI_ParticleSystemsDlg : public VZ_UI_DlgOkCancel {
public:
    explicit VZ_UI_ParticleSystemsDlg(VZ_PlacedPS& xSystem);
    ~VZ_UI_ParticleSystemsDlg() override;

    void RefillList();
    // The selected row's template to the system; false without a selection.
    bool LoadSelected();
    static int OnLoadSelected(int iCode, void* pData, int iArgument);
    static void OnListEvent(int iCode, VZ_UI_ListBoxElement* pxRow, void* pData);

    VZ_UI_ListBox* GetList() const { return m_pxList; }
    const std::vector<VZ_ParticleTemplateLibrary::ListEntry>& GetEntries() const { return m_xEntries; }
    const WCHAR* GetCurrentText() const;

private:
    void ShowCurrent();

    VZ_PlacedPS& m_xSystem;
    VZ_UI_StaticText* m_pxCurrent = nullptr;
    VZ_UI_ListBox* m_pxList = nullptr;
    std::vector<VZ_ParticleTemplateLibrary::ListEntry> m_xEntries;  // row data indexes these
};
}  // namespace VZR
