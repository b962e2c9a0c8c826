/*
 * Collects what a stroke fill scatters: one object with a scale range and a spacing range. The
 * choice is held as one of three kinds, a picture object, a tree model, or a 3D model with its
 * preview object, and changing it goes through ChooseObject, which gives the old one back before
 * loading the new. The buttons call static functions that receive the dialog as their data
 * pointer. Each update first cancels the dialog when nothing is held, then runs the base class and
 * keeps both slider pairs in order.
 */
#include "courseeditor/vegetation/VZ_UI_ForestDlg.h"

#include <algorithm>

#include "features/VZ_AreaPopulation.h"
#include "features/VZ_Obj3D.h"
#include "features/VZ_PlacedServices.h"
#include "features/VZ_StoredName.h"
#include "courseeditor/commands/VZ_CreateMenuCommands.h"
#include "courseeditor/dialogs/VZ_UI_ObjScaleDlg.h"
#include "courseeditor/dialogs/VZ_UI_ObjectPreview.h"
#include "courseeditor/vegetation/VZ_UI_GrassDialogs.h"
#include "foundation/TGlobal.h"
#include "foundation/VZ_Language.h"
#include "render/VZ_Model.h"
#include "render/VZ_ModelManager.h"
#include "render/VZ_Obj2D.h"
#include "render/VZ_TextureManager.h"
#include "scenery/trees/VZ_TreePopulation.h"
#include "ui/core/VZ_UI_Screen.h"
#include "ui/core/VZ_UI_Skin.h"
#include "ui/requesters/VZ_UI_FileRequester.h"
#include "ui/requesters/VZ_UI_TexturePreview.h"
#include "ui/widgets/VZ_UI_Button.h"
#include "ui/widgets/VZ_UI_StaticText.h"

namespace VZR {
namespace {
enum : int { kTextForestTitle = 43, kTextObjectToForest = 139, kTextChange = 140, kTextDimensions = 87 };
}  // namespace

VZ_UI_ForestDlg::VZ_UI_ForestDlg(int iRelative, int i2D, bool bChooseNow)
    : VZ_UI_DlgOkCancel(0.0f, 0.0f, UI::ScreenWidth() * 0.500978f, UI::ScreenHeight() * 0.870446f,
                        GetUIString(kTextForestTitle), 0x3F),
      m_i2D(i2D)
{
    const float W = UI::ScreenWidth(), H = UI::ScreenHeight();
    m_axRecords[0] = {0.5f, 2.0f, 0.75f, 1.0f, 10.0f};
    m_axRecords[1] = {0.5f, 2.0f, 1.25f, 1.0f, 10.0f};
    // Relative spacing counts in object sizes, so it runs from 0.5 to 10 and starts at 1 to 2; in
    // metres it runs from 1 to 50 and starts at 10 to 20.
    m_axRecords[2] = iRelative ? VZ_UI_SliderValue{0.5f, 10.0f, 1.0f, 1.0f, 10.0f}
                               : VZ_UI_SliderValue{1.0f, 50.0f, 10.0f, 1.0f, 10.0f};
    m_axRecords[3] = iRelative ? VZ_UI_SliderValue{0.5f, 10.0f, 2.0f, 1.0f, 10.0f}
                               : VZ_UI_SliderValue{1.0f, 50.0f, 20.0f, 1.0f, 10.0f};
    // The seen values start equal to the sliders, so the first update does not take the starting
    // values for a user's move.
    for (int i = 0; i < 4; ++i) m_afSeen[i] = m_axRecords[i].value;
    AddChild(new VZ_UI_StaticText(x + 0.02002f * W, y + 0.045575f * H, 0.160156f * W, 0.024804f * H,
                                  kTextObjectToForest, TemplateColour(5), 0));
    AddChild(new VZ_UI_Button(x + 0.333499f * W, y + 0.218781f * H, 0.125245f * W, 0.031332f * H, kTextChange,
                              &VZ_UI_ForestDlg::OnChangeObject, 0, this, 0));
    AddScaleAndSpacingItems(*this, m_axRecords, iRelative != 0, nullptr);
    if (i2D) {
        m_pxDimensions = new VZ_UI_Button(x + 0.333499f * W, y + 0.26f * H, 0.125245f * W, 0.031332f * H,
                                          kTextDimensions, &VZ_UI_ForestDlg::OnDimensions, 0, this, 0);
        AddChild(m_pxDimensions);
    }
    // Comes last because the chooser is modal and its result is stored through ChooseObject.
    // Leaving it without a choice needs no handling here: VUpdate cancels the dialog then.
    if (bChooseNow) OnChangeObject(0, this, 0);
}

VZ_UI_ForestDlg::~VZ_UI_ForestDlg()
{
    ReleaseObject();
}

bool VZ_UI_ForestDlg::ChooseObject(const WCHAR* szName)
{
    // Released before the new name is checked, so a refused or missing object leaves nothing
    // chosen. szName must not point at m_acName, which this call empties.
    ReleaseObject();
    WCHAR acName[StoredName::kLength];
    StoredName::Copy(acName, szName);
    if (!StoredName::IsBareRelative(acName)) return false;
    if (m_i2D) {
        VZ_TextureManager* pxTextures = TGlobal<VZ_TextureManager>::Get();
        VZ_Texture* pxTexture = pxTextures ? pxTextures->GetInFolder(acName, nullptr, 0) : nullptr;
        if (!pxTexture) return false;
        m_pxObject2D = new VZ_Obj2D(nullptr, VZ_Vector3(0.0f, 0.0f, 0.0f), pxTexture);
    } else if (IsTreeModelName(acName)) {
        const VZ_PopulateTreeHooks& xTrees = PopulateTreeHooks();
        // Without a find hook the pointer stays null and the choice fails just as for an unknown
        // tree.
        m_pxTree = static_cast<SpeedTreeObject*>(xTrees.pfnFind ? xTrees.pfnFind(acName) : nullptr);
        if (!m_pxTree) return false;
    } else {
        VZ_ModelManager* pxModels = TGlobal<VZ_ModelManager>::Get();
        // The lookup brings the dialog's own reference, which ReleaseObject gives back separately
        // from the preview's.
        m_pxModel = pxModels ? pxModels->GetInFolder(acName, PlacedServices().m_sObjectsFolder.c_str(), 0) : nullptr;
        if (!m_pxModel) return false;
        m_pxModel->AddReference();  // the preview object's own
        m_pxPreview = new VZ_Obj3D(nullptr, VZ_Vector3(0.0f, 0.0f, 0.0f), m_pxModel, acName);
    }
    // Stored only after a successful load, so a filled m_acName goes with a held object.
    StoredName::Copy(m_acName, acName);
    return true;
}

void VZ_UI_ForestDlg::ReleaseObject()
{
    // The objects go first, as they still use the model or texture; then the dialog's reference;
    // the purges come last, when nothing here refers to the resources. Each pointer is nulled, so
    // a second call, as from the destructor, finds nothing to give back.
    delete m_pxObject2D;
    m_pxObject2D = nullptr;
    delete m_pxPreview;
    m_pxPreview = nullptr;
    if (m_pxModel) m_pxModel->ReleaseReference();
    m_pxModel = nullptr;
    m_pxTree = nullptr;
    std::fill(std::begin(m_acName), std::end(m_acName), u'\0');
    if (VZ_ModelManager* pxModels = TGlobal<VZ_ModelManager>::Get()) pxModels->PurgeUnreferenced();
    // No tree-model purge: the open previews (hot-key panel, placing dialogs) hold tree models without instances.
    if (VZ_TextureManager* pxTextures = TGlobal<VZ_TextureManager>::Get()) pxTextures->PurgeUnreferenced();
}

int VZ_UI_ForestDlg::OnChangeObject(int, void* data, int)
{
    auto* d = static_cast<VZ_UI_ForestDlg*>(data);
    FileList xList;
    std::u16string sChosen;
    if (d->m_i2D) {
        VZ_TextureManager* pxTextures = TGlobal<VZ_TextureManager>::Get();
        if (!pxTextures) return 1;
        xList.root = pxTextures->GetTexturesFolder();
        VZ_TextureManager::GetBrowseMasks(xList.patterns);
        VZ_UI_TexturePreview xChooser(xList, nullptr);
        // Cancel in the chooser returns before ChooseObject, so the object held so far stays.
        if (!RunModalDialog(xChooser)) return 1;
        sChosen = RelativeToRoot(xChooser.GetResultPath(), xList.root.c_str());
    } else {
        xList.root = PlacedServices().m_sObjectsFolder;
        VZ_ModelManager::GetBrowseMasks(xList.patterns);
        VZ_UI_ObjectPreview xChooser(xList, nullptr);
        if (!RunModalDialog(xChooser)) return 1;
        sChosen = RelativeToRoot(xChooser.GetResultPath(), xList.root.c_str());
    }
    d->ChooseObject(sChosen.c_str());
    return 1;
}

int VZ_UI_ForestDlg::OnDimensions(int, void* data, int)
{
    auto* d = static_cast<VZ_UI_ForestDlg*>(data);
    if (!d->m_pxObject2D) return 1;
    // The scale dialog works on the held object itself, so a size accepted there is the one the
    // caller later reads through GetObject2D.
    VZ_UI_Obj2DScaleDlg xScale(*d->m_pxObject2D);
    xScale.state &= ~kNoTint;
    RunModalDialog(xScale);
    return 1;
}

int VZ_UI_ForestDlg::VUpdate()
{
    // Also catches a change that failed to load: ChooseObject has released the old object by then,
    // and the dialog closes on this update.
    if (!m_pxModel && !m_pxTree && !m_pxObject2D) {
        VOnCancel();
        return 1;
    }
    if (!VZ_UI_DlgOkCancel::VUpdate()) return 0;
    KeepRangeOrdered(m_axRecords[0], m_axRecords[1], m_afSeen[0], m_afSeen[1], true);
    KeepRangeOrdered(m_axRecords[2], m_axRecords[3], m_afSeen[2], m_afSeen[3], true);
    return 1;
}

void VZ_UI_ForestDlg::VDraw(int active, int layer)
{
    VZ_UI_DlgOkCancel::VDraw(active, layer);
    // A tree is the tree engine's model (its hook hands it out untyped).
    DrawObjectPane(*this, m_pxObject2D ? static_cast<VZ_Entity*>(m_pxObject2D) : m_pxPreview, layer, m_pxTree.Get());
}
}  // namespace VZR
