/*
 * Runs an object chooser that loads the file under the selection and draws it in a pane below the
 * list. VLoadPreview first drops the old preview and then fills at most one of two slots, m_pxTree
 * for tree models or m_pxPreview for ordinary ones. VDraw hands both slots to the pane each frame,
 * so a file that fails to load just leaves it without an object. VReleasePreview empties both
 * slots and purges what is no longer used.
 */
#include "courseeditor/dialogs/VZ_UI_ObjectPreview.h"

#include <string>

#include "courseeditor/dialogs/VZ_EditorModal.h"
#include "features/VZ_Obj3D.h"
#include "courseeditor/dialogs/VZ_ObjectPreviewPane.h"
#include "render/VZ_Model.h"
#include "render/VZ_ModelManager.h"
#include "render/VZ_TextureManager.h"
#include "ui/core/VZ_UI_Screen.h"
#include "ui/core/VZ_UI_Skin.h"
#include "ui/widgets/VZ_UI_ListBox.h"
#include "ui/widgets/VZ_UI_StaticText.h"

namespace VZR {
namespace {
constexpr int kObjectPreviewText = 131;
}  // namespace

VZ_UI_ObjectPreview::VZ_UI_ObjectPreview(const FileList& xList, const WCHAR* pszCurrent) : VZ_UI_PreviewRequester(xList)
{
    const float W = UI::ScreenWidth(), H = UI::ScreenHeight();
    VSetSize(0.465822f * W, 0.927087f * H);
    list->SetSize(0.394531f * W, 0.407311f * H);
    AddChild(new VZ_UI_StaticText(x + 0.019841f * W, y + 0.565636f * H, 0.086106f * W, 0.024804f * H,
                                  kObjectPreviewText, TemplateColour(5), 0));
    if (pszCurrent && *pszCurrent) {
        // The current object's row: shown and previewed, not chosen.
        std::u16string sPath(root);
        // The current object is given relative to the root, while the requester is handed the path
        // with the root in front: "a\b" below a root "objects" becomes "objects\a\b".
        sPath += u"\\";
        sPath += pszCurrent;
        SelectInitialFile(sPath.c_str(), false);
    }
}

VZ_UI_ObjectPreview::~VZ_UI_ObjectPreview()
{
    // Released here because, once this destructor is done, a virtual call from the base class
    // would no longer reach this class's VReleasePreview.
    VReleasePreview();
}

void VZ_UI_ObjectPreview::VLoadPreview(const WCHAR* pszPath)
{
    // Comes before any test of the new path, so the old object never stays in the pane when the
    // new file cannot be loaded.
    VReleasePreview();
    // A tree is the tree engine's, asked for by its name below the objects folder.
    if (IsTreeModelName(pszPath ? pszPath : u"")) {
        m_pxTree = FindPreviewTree(RelativeToRoot(pszPath, root));
        return;
    }
    VZ_ModelManager* pxModels = TGlobal<VZ_ModelManager>::Get();
    VZ_Model* pxModel = pxModels ? pxModels->Get(pszPath, 0) : nullptr;
    if (!pxModel) return;
    m_pxPreview = new VZ_Obj3D(nullptr, VZ_Vector3(0.0f, 0.0f, 0.0f), pxModel, u"");
    m_pxPreview->AddFlags(VZ_ENTITY_HIDDEN);
}

void VZ_UI_ObjectPreview::VReleasePreview()
{
    m_pxTree = nullptr;
    // The preview has to go before the purge, as its reference would keep the model alive. Models
    // are purged before textures, so that textures given up by a purged model can go in the same
    // pass.
    delete m_pxPreview;
    m_pxPreview = nullptr;
    if (auto* pxModels = TGlobal<VZ_ModelManager>::Get()) pxModels->PurgeUnreferenced();
    // No tree-model purge: the open previews (hot-key panel, placing dialogs) hold tree models without instances.
    if (auto* pxTextures = TGlobal<VZ_TextureManager>::Get()) pxTextures->PurgeUnreferenced();
}

void VZ_UI_ObjectPreview::GetPaneRect(float afOut[4]) const
{
    const float W = UI::ScreenWidth(), H = UI::ScreenHeight();
    // Centres the pane in the dialog: 0.175 is half of the pane width of 0.35 below, so the two
    // must change together.
    afOut[0] = x + w * 0.5f - 0.175f * W;
    afOut[1] = y + 0.596968f * H;
    afOut[2] = 0.35f * W;
    afOut[3] = 0.240209f * H;
}

void VZ_UI_ObjectPreview::VDraw(int active, int layer)
{
    // The requester is drawn first so that the object comes out on top of it.
    VZ_UI_PreviewRequester::VDraw(active, layer);
    float af[4];
    GetPaneRect(af);
    VZ_PreviewPane xPane{af[0], af[1], af[2], af[3], m_pxPreview, true};
    xPane.pxTree = m_pxTree;
    VZ_PreviewFit xFit;
    xFit.eRule = VZ_PreviewFit::kRuleB;
    xFit.vDirection = VZ_Vector3(0.0f, -0.4f, 1.0f);
    xFit.fTargetDrop = 0.1f;
    DrawObjectPreviews(&xPane, 1, xFit, layer);
}
}  // namespace VZR
