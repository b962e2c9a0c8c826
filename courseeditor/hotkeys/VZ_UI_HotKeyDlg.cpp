/*
 * Lets the user edit the hot keys, one row per key, and set the random scale range of a key in a
 * second dialog. The main dialog works directly on the table: edit boxes and ticks are given its
 * memory, and the change button passes the chosen name to SetObjectFile. The settings dialog
 * instead works on its own two slider values, keeps them in order on each update, shows the object
 * at both scales, and writes the range back only on OK.
 */
#include "courseeditor/hotkeys/VZ_UI_HotKeyDlg.h"

#include <cstdio>

#include "features/VZ_PlacedServices.h"
#include "courseeditor/dialogs/VZ_EditorModal.h"
#include "courseeditor/dialogs/VZ_ObjectPreviewPane.h"
#include "courseeditor/hotkeys/VZ_HotKeyTable.h"
#include "features/VZ_Obj3D.h"
#include "foundation/VZ_Language.h"
#include "platform/VZPlatformText.h"
#include "render/VZ_Model.h"
#include "render/VZ_ModelManager.h"
#include "render/VZ_TextureManager.h"
#include "scenery/trees/SpeedTreeObject.h"
#include "ui/core/VZ_UI_Manager.h"
#include "ui/core/VZ_UI_Screen.h"
#include "ui/core/VZ_UI_Skin.h"
#include "ui/widgets/VZ_UI_Button.h"
#include "ui/widgets/VZ_UI_EditBox.h"
#include "ui/widgets/VZ_UI_StaticText.h"
#include "ui/widgets/VZ_UI_TickItem.h"

namespace VZR {
namespace {
enum : int {
    kEditHotKeysTitle = 212,
    kRandomisedText = 213,
    kSettingsText = 214,
    kChangeText = 140,
    kHotKeyPreviewText = 131,
    kMinimumText = 142,
    kMaximumText = 143,
};

// Entry 0 gives "1", entry 8 gives "9" and entry 9 gives "0".
std::u16string KeyLabel(int i)
{
    char ac[4];
    std::snprintf(ac, sizeof ac, "%d", HotKeyLabelOfEntry(i));
    return Platform::ToUtf16(ac);
}
}  // namespace

VZ_UI_HotKeyDlg::VZ_UI_HotKeyDlg(VZ_HotKeyContext& xKeys, Chooser fnChoose)
    : VZ_UI_DlgOkCancel(0.0f, 0.0f, UI::ScreenWidth() * 0.826641f, UI::ScreenHeight() * 0.53711f,
                        GetUIString(kEditHotKeysTitle), 0x17),
      m_xKeys(xKeys), m_fnChoose(std::move(fnChoose))
{
    const float W = UI::ScreenWidth(), H = UI::ScreenHeight();
    VZ_HotKeyTable* pxTable = xKeys.GetTable();
    for (int e = 0; e < VZ_HotKeyTable::kKeys; ++e) {
        // The top of row e: row 0 starts at 0.048828 of the screen height below the dialog's top,
        // row 9 at 0.400395.
        const float q = y + (0.048828f + 0.039063f * e) * H;
        AddChild(new VZ_UI_StaticText(x + 0.024219f * W, q, 0.021484f * W, 0.023438f * H, KeyLabel(e).c_str(),
                                      TemplateColour(5), 2));
        // The box gets the table's own buffer, so typing needs no copying back on OK. Without a
        // table the row has neither box nor tick, as GetRandomisedFlag then gives null.
        if (pxTable)
            AddChild(new VZ_UI_EditBox(x + 0.070219f * W, q, 0.339844f * W, 0.025391f * H, pxTable->GetFileBuffer(e),
                                       static_cast<int>(VZ_HotKeyTable::kNameCapacity), TemplateColour(4), 0x314,
                                       nullptr, nullptr, 0));
        AddChild(
            new VZ_UI_Button(x + 0.442969f * W, q, 0.101563f * W, 0.023438f * H, kChangeText, &OnChange, 0, this, e));
        if (int* piFlag = xKeys.GetRandomisedFlag(e))
            AddChild(new VZ_UI_TickItem(x + 0.552735f * W, q, 0.125f * W, 0.023438f * H, kRandomisedText, piFlag, 0));
        AddChild(
            new VZ_UI_Button(x + 0.6875f * W, q, 0.101563f * W, 0.023438f * H, kSettingsText, &OnSettings, 0, this, e));
    }
    // Edits go straight into the table and no old values are kept, so a Cancel would have nothing
    // to restore.
    VRemoveCancelButton();
}

void RunHotKeyDialog(VZ_HotKeyContext& xKeys, VZ_UI_HotKeyDlg::Chooser fnChoose)
{
    VZ_UI_HotKeyDlg xDialog(xKeys, std::move(fnChoose));
    RunModalDialog(xDialog);
}

// iRow is the entry number e that the constructor gave the button as its last argument, and pData
// is the dialog.
int VZ_UI_HotKeyDlg::OnChange(int, void* pData, int iRow)
{
    return static_cast<VZ_UI_HotKeyDlg*>(pData)->Change(iRow);
}

int VZ_UI_HotKeyDlg::OnSettings(int, void* pData, int iRow)
{
    return static_cast<VZ_UI_HotKeyDlg*>(pData)->OpenSettings(iRow);
}

// The chooser starts from the current name, or an empty one if there is no table. If it returns
// false the key is untouched; a chosen name still has to pass the check in SetObjectFile.
int VZ_UI_HotKeyDlg::Change(int iRow)
{
    const char16_t* pszCurrent = m_xKeys.GetObjectFile(iRow);
    std::u16string sChosen;
    if (m_fnChoose && m_fnChoose(pszCurrent ? pszCurrent : u"", sChosen)) m_xKeys.SetObjectFile(iRow, sChosen);
    return 1;
}

int VZ_UI_HotKeyDlg::OpenSettings(int iRow)
{
    const char16_t* pszFile = m_xKeys.GetObjectFile(iRow);
    // The scale range matters only for a randomised key with an object, so otherwise the button
    // opens nothing.
    if (!pszFile || !*pszFile || !m_xKeys.IsRandomised(iRow)) return 0;
    VZ_UI_HotKeyRandomSettings xSettings(iRow, m_xKeys);
    RunModalDialog(xSettings);
    return 1;
}

VZ_UI_HotKeyRandomSettings::VZ_UI_HotKeyRandomSettings(int iKey, VZ_HotKeyContext& xKeys)
    : VZ_UI_DlgOkCancel(0.0f, 0.0f, UI::ScreenWidth() * 0.5f, UI::ScreenHeight() * 0.669922f,
                        GetUIString(kSettingsText), 0x37),
      m_xKeys(xKeys), m_iKey(iKey)
{
    const float W = UI::ScreenWidth(), H = UI::ScreenHeight();
    AddChild(new VZ_UI_StaticText(x + 0.017578f * W, y + 0.044922f * H, 0.085938f * W, 0.02474f * H, kHotKeyPreviewText,
                                  TemplateColour(5), 0));
    AddChild(new VZ_UI_StaticText(x + 0.017578f * W, y + 0.390625f * H, 0.144531f * W, 0.02474f * H, kMinimumText,
                                  TemplateColour(5), 0));
    AddChild(new VZ_UI_SliderBar(x + 0.025391f * W, y + 0.421875f * H, 0.453125f * W, 0.022135f * H, &m_xMinimum, 0xD));
    AddChild(new VZ_UI_StaticText(x + 0.017578f * W, y + 0.473958f * H, 0.144531f * W, 0.02474f * H, kMaximumText,
                                  TemplateColour(5), 0));
    AddChild(new VZ_UI_SliderBar(x + 0.025391f * W, y + 0.505208f * H, 0.453125f * W, 0.022135f * H, &m_xMaximum, 0xD));
    // The sliders edit the dialog's own copies, limited to 0.1 to 2.0; the key's range stays as it
    // was until VOnOk.
    m_xMinimum = {0.1f, 2.0f, xKeys.GetMinScale(iKey), 1.0f, 10.0f};
    m_xMaximum = {0.1f, 2.0f, xKeys.GetMaxScale(iKey), 1.0f, 10.0f};
    const char16_t* pszFile = xKeys.GetObjectFile(iKey);
    VZ_ModelManager* pxModels = TGlobal<VZ_ModelManager>::Get();
    if (pszFile && *pszFile && IsRelativeInsideFolder(pszFile)) {
        // Either a tree or a model is looked up, never both, and VDraw relies on this to choose
        // its branch. A name that fails the folder check leaves both unset and the panes undrawn.
        if (IsTreeModelName(pszFile)) m_pxTree = FindPreviewTree(pszFile);
        else if (pxModels) m_pxModel = pxModels->GetInFolder(pszFile, PlacedServices().m_sObjectsFolder.c_str(), 0);
    }
    for (VZ_Obj3D*& pxPreview : m_apxPreviews) {
        if (!m_pxModel) break;
        // Each of the two preview objects gets a reference of its own, apart from the one the
        // destructor releases for the dialog.
        m_pxModel->AddReference();
        pxPreview = new VZ_Obj3D(nullptr, VZ_Vector3(0.0f, 0.0f, 0.0f), m_pxModel, pszFile);
        pxPreview->AddFlags(VZ_ENTITY_HIDDEN);
    }
    // The starting values must be remembered before the first KeepInOrder, which finds the moved
    // slider by comparing with them.
    m_fPreviousMinimum = m_xMinimum.value;
    m_fPreviousMaximum = m_xMaximum.value;
}

VZ_UI_HotKeyRandomSettings::~VZ_UI_HotKeyRandomSettings()
{
    // Order matters: the preview objects go first, then the dialog's own reference, and only then
    // the purge, which can drop the model if nobody else uses it.
    for (VZ_Obj3D*& pxPreview : m_apxPreviews) {
        delete pxPreview;
        pxPreview = nullptr;
    }
    if (m_pxModel) m_pxModel->ReleaseReference();
    m_pxTree = nullptr;
    if (auto* pxModels = TGlobal<VZ_ModelManager>::Get()) pxModels->PurgeUnreferenced();
    // No tree-model purge: the open previews (hot-key panel, placing dialogs) hold tree models without instances.
    if (auto* pxTextures = TGlobal<VZ_TextureManager>::Get()) pxTextures->PurgeUnreferenced();
}

int VZ_UI_HotKeyRandomSettings::VUpdate()
{
    if (!VZ_UI_DlgOkCancel::VUpdate()) return 0;
    KeepInOrder();
    return 1;
}

// Lets the slider that moved push the other along. With a range of 0.5 to 1.0, dragging the
// minimum to 1.4 raises the maximum to 1.4, and dragging the maximum to 0.3 lowers the minimum to
// 0.3. If both changed since the last call, the minimum wins. If neither did, the values are left
// alone, even when a stored range is the wrong way round.
void VZ_UI_HotKeyRandomSettings::KeepInOrder()
{
    float& fMin = m_xMinimum.value;
    float& fMax = m_xMaximum.value;
    if (fMin == m_fPreviousMinimum) {
        if (fMax != m_fPreviousMaximum && fMin > fMax) fMin = fMax;
    } else if (fMin > fMax) {
        fMax = fMin;
    }
    m_fPreviousMinimum = fMin;
    m_fPreviousMaximum = fMax;
}

void VZ_UI_HotKeyRandomSettings::VDraw(int active, int layer)
{
    VZ_UI_DlgOkCancel::VDraw(active, layer);
    if ((!m_apxPreviews[0] || !m_apxPreviews[1]) && !m_pxTree) return;
    const float W = UI::ScreenWidth(), H = UI::ScreenHeight();
    VZ_PreviewPane axPanes[2];
    // The left pane shows the minimum scale and the right one the maximum, read from the sliders
    // at each draw.
    const float afX[2] = {0.025391f, 0.259766f}, afScale[2] = {m_xMinimum.value, m_xMaximum.value};
    for (int i = 0; i < 2; ++i) {
        axPanes[i] = {x + afX[i] * W, y + 0.078125f * H, 0.21875f * W, 0.260417f * H, m_apxPreviews[i], true};
        axPanes[i].bFitBox = true;
        if (m_pxTree) {
            // Framed for the unscaled tree, drawn at the pane's scale.
            axPanes[i].pxTree = m_pxTree;
            axPanes[i].xFitBox = VZ_AABB(VZ_Vector3(m_pxTree->m_afMin[0], m_pxTree->m_afMin[1], m_pxTree->m_afMin[2]),
                                         VZ_Vector3(m_pxTree->m_afMax[0], m_pxTree->m_afMax[1], m_pxTree->m_afMax[2]));
            axPanes[i].fTreeScale = afScale[i];
            // With a tree there are no preview objects, so the lines below, which use them, must
            // be skipped.
            continue;
        }
        m_apxPreviews[i]->SetUniformScale(afScale[i]);
        // Both panes are fitted to the model's own bounds, not the scaled ones; otherwise the
        // framing would cancel out the difference in size they are meant to show.
        axPanes[i].xFitBox = m_pxModel->m_xBounds;
    }
    VZ_PreviewFit xFit;
    xFit.fK = 3.0f;
    DrawObjectPreviews(axPanes, 2, xFit, layer);
}

int VZ_UI_HotKeyRandomSettings::VOnOk()
{
    // The only place where this dialog changes the key, so closing it with Cancel keeps the old
    // range.
    m_xKeys.SetScaleRange(m_iKey, m_xMinimum.value, m_xMaximum.value);
    return VZ_UI_DlgOkCancel::VOnOk();
}
}  // namespace VZR
