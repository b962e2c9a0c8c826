/*
 * Shows the object of each hot key in a strip of panes and keeps that strip in step with the key
 * table. The constructor registers the panel in the VZ_HotKeyContext, through which SetObjectFile
 * calls RefreshPreviews, and the destructor takes it out again. SyncHotKeyPanel uses that same
 * registration to tell whether a panel is open.
 */
#include "courseeditor/hotkeys/VZ_UI_HotKeyAssignments.h"

#include <cstdio>

#include "features/VZ_Obj3D.h"
#include "features/VZ_PlacedServices.h"
#include "platform/VZPlatformText.h"
#include "render/VZ_ModelManager.h"
#include "ui/core/VZ_UI_Manager.h"
#include "ui/core/VZ_UI_Screen.h"
#include "ui/core/VZ_UI_Skin.h"
#include "ui/widgets/VZ_UI_StaticText.h"

namespace VZR {
namespace {
constexpr int kPanelTitle = 215;
// Fractions of the screen size. Panes 0.065 wide at steps of 0.07 leave gaps of 0.005; the tenth
// ends at 0.704844, inside the panel's width of 0.714844.
constexpr float kPaneX = 0.009844f, kPaneStep = 0.07f, kPaneY = 0.03487f, kPaneW = 0.065f, kPaneH = 0.086667f;
}  // namespace

VZ_UI_HotKeyAssignments::VZ_UI_HotKeyAssignments(VZ_HotKeyContext& xKeys)
    : VZ_UI_Dialog(UI::ScreenWidth() / 128.0f, 0.0f, UI::ScreenWidth() * 0.714844f, UI::ScreenHeight() * 0.166016f,
                   kPanelTitle, 0x14C),
      m_xKeys(xKeys)
{
    const float W = UI::ScreenWidth(), H = UI::ScreenHeight();
    VMove(0.0f, H / 96.0f + GetTitleBarHeight() - y);
    for (int i = 0; i < VZ_HotKeyTable::kKeys; ++i) {
        char ac[4];
        std::snprintf(ac, sizeof ac, "%d", HotKeyLabelOfEntry(i));
        AddChild(new VZ_UI_StaticText(x + (kPaneX + kPaneStep * i) * W, y + 0.128203f * H, kPaneW * W, 0.026667f * H,
                                      Platform::ToUtf16(ac).c_str(), TemplateColour(4), 1));
    }
    xKeys.m_pxPanel = this;
    RefreshPreviews();
}

VZ_UI_HotKeyAssignments::~VZ_UI_HotKeyAssignments()
{
    // Clears the registration only if it is still this panel's, so a panel registered later is not
    // lost.
    if (m_xKeys.m_pxPanel == this) m_xKeys.m_pxPanel = nullptr;
    for (VZ_Obj3D*& pxPreview : m_apxPreviews) {
        delete pxPreview;
        pxPreview = nullptr;
    }
}

void VZ_UI_HotKeyAssignments::RefreshPreviews()
{
    VZ_ModelManager* pxModels = TGlobal<VZ_ModelManager>::Get();
    for (int i = 0; i < VZ_HotKeyTable::kKeys; ++i) {
        const char16_t* pszFile = m_xKeys.GetObjectFile(i);
        if (!pszFile || !*pszFile) continue;
        delete m_apxPreviews[i];
        m_apxPreviews[i] = nullptr;
        // The name is checked again here because the dialog's edit boxes write into the table
        // without passing through SetObjectFile.
        m_apxTrees[i] = IsRelativeInsideFolder(pszFile) ? FindPreviewTree(pszFile) : nullptr;
        // A name of a tree model never goes to the model manager: if no tree was found for it, the
        // pane stays empty.
        if (m_apxTrees[i] || IsTreeModelName(pszFile)) continue;
        VZ_Model* pxModel = pxModels && IsRelativeInsideFolder(pszFile)
                                ? pxModels->GetInFolder(pszFile, PlacedServices().m_sObjectsFolder.c_str(), 0)
                                : nullptr;
        if (!pxModel) continue;
        m_apxPreviews[i] = new VZ_Obj3D(nullptr, VZ_Vector3(0.0f, 0.0f, 0.0f), pxModel, pszFile);
        m_apxPreviews[i]->AddFlags(VZ_ENTITY_HIDDEN);
    }
}

VZ_PreviewPane VZ_UI_HotKeyAssignments::GetPane(int i) const
{
    const float W = UI::ScreenWidth(), H = UI::ScreenHeight();
    VZ_PreviewPane xPane;
    xPane.x = x + (kPaneX + kPaneStep * i) * W;
    xPane.y = y + kPaneY * H;
    xPane.w = kPaneW * W;
    xPane.h = kPaneH * H;
    xPane.pxObject = m_apxPreviews[i];
    xPane.pxTree = m_apxTrees[i];
    return xPane;
}

// The layer passed in is ignored in favour of kLayer, for the dialog and its panes alike.
void VZ_UI_HotKeyAssignments::VDraw(int active, int)
{
    VZ_UI_Dialog::VDraw(active, kLayer);
    VZ_PreviewPane axPanes[VZ_HotKeyTable::kKeys];
    for (int i = 0; i < VZ_HotKeyTable::kKeys; ++i) axPanes[i] = GetPane(i);
    DrawObjectPreviews(axPanes, VZ_HotKeyTable::kKeys, VZ_PreviewFit{}, kLayer);
}

int VZ_UI_HotKeyAssignments::VUpdate()
{
    // Only the title's drag: the panel lies over the plan, and the mouse over its panes and
    // labels stays the editor's.
    return IsVisible() ? VDragByTitle() : 0;
}

void SyncHotKeyPanel(VZ_HotKeyContext& xKeys, bool bShow)
{
    // Does nothing when the panel is already in the wanted state, so it can be called repeatedly
    // without opening a second one.
    if (bShow == (xKeys.m_pxPanel != nullptr)) return;
    if (bShow) {
        GetUIManager().AddItem(new VZ_UI_HotKeyAssignments(xKeys));
        return;
    }
    VZ_UI_HotKeyAssignments* pxPanel = xKeys.m_pxPanel;
    // The interface must let go of the panel before it is deleted, or it would keep a pointer to
    // freed memory. The destructor then clears m_pxPanel, which marks the panel as closed.
    GetUIManager().Remove(pxPanel);
    delete pxPanel;
}
}  // namespace VZR
