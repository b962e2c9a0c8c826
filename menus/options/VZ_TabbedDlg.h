// VZ_TabbedDlg: an OK/Cancel dialog that shows one of several page dialogs at a time below a
// strip of tabs captioned with the pages' titles. Tabs that do not fit in one row wrap into
// further rows (first fit); the row of the selected tab is always the one next to the page.
// Every page is a complete OK/Cancel dialog of its own: adding it strips its buttons, its
// title bar and its placement, and sizes it to the largest page.
//
// OK first asks every page whether it can accept (VCanAccept) and only then lets each apply,
// so a page that refuses leaves every page, and the device, as they were. Cancel reaches every
// page.
//
// Owns its pages. Built by its caller, pushed, run modally and destroyed. Main thread only.
#pragma once

#include <vector>

#include "ui/widgets/VZ_UI_DlgOkCancel.h"

namespace VZR {

// A page of a tabbed dialog: an OK/Cancel dialog that can say beforehand whether its OK would
// refuse (and tell the player why).
class VZ_UI_OptionsPage : public VZ_UI_DlgOkCancel {
public:
    using VZ_UI_DlgOkCancel::VZ_UI_DlgOkCancel;
    // False when VOnOk would refuse; may show the player why.
    virtual bool VCanAccept() { return true; }
};

class VZ_TabbedDlg : public VZ_UI_DlgOkCancel {
public:
    static constexpr uint32_t kStyle = 0x2003F;
    static constexpr uint32_t kPageStyleMask = 0xFFFF73C3u;

    struct Tab {
        VZ_UI_Dialog* page;  // not owning
        int row;             // 0 is the row next to the page
        float x, y;          // rewritten each time the tabs are drawn
        float w, h;
    };

    explicit VZ_TabbedDlg(int titleId);
    ~VZ_TabbedDlg() override;

    // Takes ownership of a heap-built page and adds its tab.
    void AddPage(VZ_UI_Dialog* page);
    // Once, after the last page: rows that leave room share it among their narrower tabs.
    void BalanceRows();
    void SelectTab(const Tab& tab);
    Tab* FindTab(const VZ_UI_Dialog* page);

    void VDraw(int active, int layer) override;
    int VUpdate() override;
    void VMove(float dx, float dy) override;
    int VOnOk() override;
    void VOnCancel() override;

    VZ_UI_Dialog* GetCurrentPage() const { return m_pxCurrent; }
    const std::vector<VZ_UI_Dialog*>& GetPages() const { return m_apxPages; }
    const std::vector<Tab>& GetTabs() const { return m_axTabs; }
    int GetRowCount() const { return m_iRowCount; }
    // The widest a row of tabs may be.
    float RowLimit() const;
    static float TabHeight();

private:
    void DrawTabs(int layer);

    VZ_UI_Dialog* m_pxCurrent = nullptr;
    std::vector<VZ_UI_Dialog*> m_apxPages;  // owned
    float m_fLargestW = 0.0f, m_fLargestH = 0.0f;
    std::vector<Tab> m_axTabs;
    int m_iRowCount = 0;
};

}  // namespace VZR
