/*
 * Shows the template of one placed particle system and swaps it for a template picked from a list.
 * RefillList copies the library's entries into m_xEntries and gives each row the index of its
 * entry; LoadSelected follows that index back, loads the template if needed and sets it on the
 * system right away. The button and the list reach LoadSelected through static callbacks that
 * carry the dialog as their data pointer.
 */
#include "courseeditor/dialogs/VZ_UI_ParticleSystemsDlg.h"

#include "features/VZ_PlacedPS.h"
#include "foundation/VZ_Language.h"
#include "ui/core/VZ_UI_Screen.h"
#include "ui/core/VZ_UI_Skin.h"
#include "ui/widgets/VZ_UI_Button.h"
#include "ui/widgets/VZ_UI_ListBox.h"
#include "ui/widgets/VZ_UI_ListBoxElement.h"
#include "ui/widgets/VZ_UI_StaticText.h"

namespace VZR {
namespace {
enum : int { kTitle = 243, kCurrentText = 239, kAvailableText = 240, kLoadText = 242 };
}  // namespace

VZ_UI_ParticleSystemsDlg::VZ_UI_ParticleSystemsDlg(VZ_PlacedPS& xSystem)
    : VZ_UI_DlgOkCancel(0.0f, 0.0f, UI::ScreenWidth() * 0.623047f, UI::ScreenHeight() * 0.882165f, GetUIString(kTitle),
                        0x3F),
      m_xSystem(xSystem)
{
    const float W = UI::ScreenWidth(), H = UI::ScreenHeight();
    AddChild(new VZ_UI_StaticText(x + 0.015625f * W, y + 0.042836f * H, 0.195313f * W, 0.024804f * H, kCurrentText,
                                  TemplateColour(5), 0));
    // Created without text; ShowCurrent fills it in at the end of the constructor and after each
    // load.
    m_pxCurrent = new VZ_UI_StaticText(x + 0.018555f * W, y + 0.084612f * H, 0.585938f * W, 0.024804f * H, u"",
                                       TemplateColour(4), 1);
    AddChild(m_pxCurrent);
    AddChild(new VZ_UI_StaticText(x + 0.015625f * W, y + 0.220382f * H, 0.195313f * W, 0.024804f * H, kAvailableText,
                                  TemplateColour(5), 0));
    m_pxList =
        new VZ_UI_ListBox(x + 0.025391f * W, y + 0.267772f * H, 0.359375f * W, 0.365535f * H, &OnListEvent, 0, this);
    AddChild(m_pxList);
    AddChild(new VZ_UI_Button(x + 0.439453f * W, y + 0.372211f * H, 0.148438f * W, 0.078125f * H, kLoadText,
                              &OnLoadSelected, 0, this, 0));
    // These two use m_pxCurrent and m_pxList, so they must come after both widgets exist.
    ShowCurrent();
    RefillList();
}

VZ_UI_ParticleSystemsDlg::~VZ_UI_ParticleSystemsDlg()
{
    // The purge starts at the start-up count: with 12 templates read at start-up it begins at
    // index 12 and passes over 0 to 11. It runs however the dialog was closed.
    if (auto* pxManager = TGlobal<VZ_ParticleTemplateLibrary>::Get())
        pxManager->PurgeUnusedFrom(pxManager->GetStartupCount());
}

void VZ_UI_ParticleSystemsDlg::ShowCurrent()
{
    const VZ_ParticleSystemTemplate* pxTemplate = m_xSystem.GetTemplate();
    m_pxCurrent->VSetText(pxTemplate ? pxTemplate->GetName() : u"");
}

const WCHAR* VZ_UI_ParticleSystemsDlg::GetCurrentText() const
{
    return m_pxCurrent->GetText();
}

void VZ_UI_ParticleSystemsDlg::RefillList()
{
    // The old rows go before m_xEntries is replaced, because their indexes would otherwise point
    // into the new entries. Without a library both the list and the entries end up empty.
    m_pxList->Clear();
    VZ_ParticleTemplateLibrary* pxManager = TGlobal<VZ_ParticleTemplateLibrary>::Get();
    m_xEntries = pxManager ? pxManager->ListForChooser() : std::vector<VZ_ParticleTemplateLibrary::ListEntry>{};
    for (size_t i = 0; i < m_xEntries.size(); ++i)
        m_pxList->AddRow(m_xEntries[i].sName.c_str(), static_cast<int>(TemplateColour(9)), static_cast<int>(i));
}

// True means that a valid row was selected, not that its template could be loaded: if loading
// fails, the system keeps the template it had and ShowCurrent shows that one again.
bool VZ_UI_ParticleSystemsDlg::LoadSelected()
{
    const VZ_UI_ListBoxElement* pxRow = m_pxList->GetSelected();
    // The sign is tested before the cast to an unsigned type. With 4 entries, row data 0 to 3 is
    // accepted and 4 is refused.
    if (!pxRow || pxRow->userData < 0 || static_cast<size_t>(pxRow->userData) >= m_xEntries.size()) return false;
    const VZ_ParticleTemplateLibrary::ListEntry& xEntry = m_xEntries[static_cast<size_t>(pxRow->userData)];
    VZ_ParticleSystemTemplate* pxTemplate = xEntry.pxTemplate;
    // An entry without a template is a listed file that was not loaded when the list was filled.
    // The entry is not updated afterwards, so choosing it again asks FindOrLoad again.
    if (!pxTemplate)
        if (auto* pxManager = TGlobal<VZ_ParticleTemplateLibrary>::Get())
            pxTemplate = pxManager->FindOrLoad(xEntry.sName.c_str());
    if (pxTemplate) m_xSystem.SetTemplate(pxTemplate);
    ShowCurrent();
    return true;
}

int VZ_UI_ParticleSystemsDlg::OnLoadSelected(int, void* pData, int)
{
    return static_cast<VZ_UI_ParticleSystemsDlg*>(pData)->LoadSelected() ? 1 : 0;
}

void VZ_UI_ParticleSystemsDlg::OnListEvent(int iCode, VZ_UI_ListBoxElement*, void* pData)
{
    // Other list events, with a code other than 1, change nothing.
    if (iCode == 1) static_cast<VZ_UI_ParticleSystemsDlg*>(pData)->LoadSelected();
}
}  // namespace VZR
