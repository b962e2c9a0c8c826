/*
 * Edits the grass and the grass objects of a line, and supplies the range, layout and preview
 * helpers that the forest dialog uses as well. Both dialogs copy the line's settings into their
 * own members when built, let the controls change those, and write them back in VOnOk, so Cancel
 * drops the edits. The grass objects dialog can also place real objects into the line's registry
 * while a modal hint is open, and deletes them when the hint closes. That preview gives the line a
 * random seed if it has none, and the seed outlives a Cancel.
 */
#include "courseeditor/vegetation/VZ_UI_GrassDialogs.h"

#include <algorithm>

#include "features/VZ_AreaPopulation.h"
#include "features/VZ_BaseTemplate.h"
#include "features/VZ_GrassObj3D.h"
#include "features/VZ_Line.h"
#include "features/VZ_PlacedServices.h"
#include "features/VZ_SimpleLine.h"
#include "features/VZ_StoredName.h"
#include "courseeditor/commands/VZ_CreateMenuCommands.h"
#include "courseeditor/dialogs/VZ_ObjectPreviewPane.h"
#include "courseeditor/dialogs/VZ_UI_ObjectPreview.h"
#include "foundation/TGlobal.h"
#include "foundation/VZ_Language.h"
#include "foundation/VZ_Random.h"
#include "render/VZ_Model.h"
#include "render/VZ_ModelManager.h"
#include "render/VZ_Texture.h"
#include "render/VZ_TextureManager.h"
#include "scenery/trees/VZ_TreePopulation.h"
#include "ui/core/VZ_UI_Cursor.h"
#include "ui/core/VZ_UI_Manager.h"
#include "ui/core/VZ_UI_Screen.h"
#include "ui/core/VZ_UI_Skin.h"
#include "ui/requesters/VZ_UI_ColourRequester.h"
#include "ui/requesters/VZ_UI_FileRequester.h"
#include "ui/widgets/VZ_UI_Button.h"
#include "ui/widgets/VZ_UI_StaticText.h"
#include "ui/widgets/VZ_UI_TickItem.h"

namespace VZR {
namespace {
enum : int {
    kTextGrassTitle = 312,
    kTextMinHeight = 313,
    kTextMaxHeight = 314,
    kTextUseSurface = 315,
    kTextChangeGrassColour = 316,
    kTextBaseColour = 317,
    kTextAlternative1 = 318,
    kTextAlternative2 = 319,
    kTextMinDensity = 320,
    kTextMaxDensity = 321,
    kTextEnabled = 205,
    kGrassTextChange = 140,
    kTextDefault = 126,
    kTextPreview = 131,
    kTextGrassObjectsTitle = 346,
    kGrassTextObjectToForest = 139,
    kTextSizeVariation = 141,
    kTextMinScale = 142,
    kTextMaxScale = 143,
    kTextSpacingNote = 361,
    kTextDensity = 144,
    kTextMinSpacing = 145,
    kTextMaxSpacing = 146,
    kTextPreviewGrassObjects = 367
};
constexpr uint32_t kGrassTwoDecimals = 0xD;
}  // namespace

// Keeps the minimum at or below the maximum. m and x hold the values seen last, so the end that
// differs from its seen value is the one that moved, and it pushes the other along: with 0.75 to
// 1.25, a minimum dragged to 1.5 makes the maximum 1.5 as well. bOneEnd decides whether a single
// call handles one moved end or both.
void KeepRangeOrdered(VZ_UI_SliderValue& xMin, VZ_UI_SliderValue& xMax, float& m, float& x, bool bOneEnd)
{
    bool bMoved = false;
    if (xMin.value != m) {
        if (xMin.value > xMax.value) {
            xMax.value = xMin.value;
            // Marks the pushed maximum as seen, so the next call does not take it for a move of
            // the user's.
            if (bOneEnd) x = xMax.value;
        }
        m = xMin.value;
        bMoved = true;
    }
    // The minimum wins when both moved. A maximum that was not overwritten above still differs
    // from x and is handled on the next call.
    if (bOneEnd && bMoved) return;
    if (xMax.value != x) {
        if (xMax.value < xMin.value) {
            xMin.value = xMax.value;
            if (bOneEnd) m = xMin.value;
        }
        x = xMax.value;
    }
}

// Adds the lower part of the dialog: two headings, four labels and four sliders. Positions are
// fractions of the screen counted from the dialog's corner. The sliders get pointers into
// axRecords, so the array has to live as long as they do.
void AddScaleAndSpacingItems(VZ_UI_Item& xDialog, VZ_UI_SliderValue (&axRecords)[4], bool bRelative,
                             std::vector<VZ_UI_Item*>* pxSliders)
{
    const float W = UI::ScreenWidth(), H = UI::ScreenHeight(), x = xDialog.x, y = xDialog.y;
    // Relative mode moves the spacing half down by 0.02 of the screen height, as its heading also
    // moves: the minimum spacing label goes from 0.605204 to 0.625204.
    const float s = bRelative ? 0.02f : 0.0f;
    // Same order as axRecords, so one index picks the label, both positions and the record.
    const int aiLabel[4] = {kTextMinScale, kTextMaxScale, kTextMinSpacing, kTextMaxSpacing};
    const float afLabel[4] = {0.438102f, 0.500765f, s + 0.605204f, s + 0.667867f};
    const float afSlider[4] = {0.469433f, 0.532097f, s + 0.636535f, s + 0.699198f};
    xDialog.AddChild(new VZ_UI_StaticText(x + 0.020387f * W, y + 0.40677f * H, 0.156556f * W, 0.024804f * H,
                                          kTextSizeVariation, TemplateColour(5), 0));
    for (int i = 0; i < 4; ++i) {
        if (i == 2)
            xDialog.AddChild(new VZ_UI_StaticText(x + 0.020387f * W, y + (bRelative ? 0.593872f : 0.573872f) * H,
                                                  0.156556f * W, 0.024804f * H,
                                                  bRelative ? kTextSpacingNote : kTextDensity, TemplateColour(5), 0));
        xDialog.AddChild(new VZ_UI_StaticText(x + 0.139161f * W, y + afLabel[i] * H, 0.222656f * W, 0.024804f * H,
                                              aiLabel[i], TemplateColour(4), 1));
        auto* pxSlider = new VZ_UI_SliderBar(x + 0.058106f * W, y + afSlider[i] * H, 0.384766f * W, 0.022193f * H,
                                             &axRecords[i], kGrassTwoDecimals);
        xDialog.AddChild(pxSlider);
        // A caller that passes a list can enable and disable the sliders together later; null
        // means it has no need to.
        if (pxSliders) pxSliders->push_back(pxSlider);
    }
}

// A tree comes as a bare model and the other kinds as an entity, so either pointer alone is
// enough; with neither the pane stays empty.
void DrawObjectPane(const VZ_UI_Item& xDialog, VZ_Entity* pxObject, int iLayer, SpeedTreeObject* pxTree)
{
    if (!pxObject && !pxTree) return;
    const float W = UI::ScreenWidth(), H = UI::ScreenHeight();
    // Worked out from the dialog's present position on each call, so the pane stays in its place
    // within the dialog.
    VZ_PreviewPane xPane{
        xDialog.x + 0.051699f * W, xDialog.y + 0.08301f * H, 0.266145f * W, 0.302872f * H, pxObject, false};
    xPane.pxTree = pxTree;
    DrawObjectPreviews(&xPane, 1, VZ_PreviewFit{}, iLayer);
}

void EnsureGrassObjectSeed(VZ_Line& xLine)
{
    // Zero stands for no seed yet. A seed once drawn is kept, so the line's objects can be placed
    // the same way again.
    if (xLine.m_iGrassObjectSeed != 0) return;
    // Drawn in a statement of its own, since C++ does not fix which operand of the expression
    // below is evaluated first, and the halves could change places.
    const int32_t iHigh = RandomNext();
    // The first draw fills the upper 16 bits and the second the lower: 0x1234 and 0x5678 give
    // 0x12345678. The shift is done unsigned so that a high top bit does not run into the sign.
    xLine.m_iGrassObjectSeed =
        static_cast<INT>((static_cast<uint32_t>(iHigh) << 16) | static_cast<uint32_t>(RandomNext()));
}

// --- Grass ------------------------------------------------------------------------------------

VZ_UI_GrassDlg::VZ_UI_GrassDlg(VZ_Line* pxLine)
    : VZ_UI_DlgOkCancel(UI::ScreenWidth() * 0.25f, UI::ScreenHeight() * 0.136667f, UI::ScreenWidth() * 0.5f,
                        UI::ScreenHeight() * 0.771667f, GetUIString(kTextGrassTitle), 0x3F),
      m_pxLine(pxLine)
{
    const float W = UI::ScreenWidth(), H = UI::ScreenHeight();
    const DWORD dwText = TemplateColour(5);
    const float afColumn[3] = {0.02f, 0.19f, 0.36f};
    const int aiHeading[3] = {kTextBaseColour, kTextAlternative1, kTextAlternative2};
    for (int i = 0; i < 3; ++i)
        AddChild(new VZ_UI_StaticText(x + afColumn[i] * W, y + 0.076667f * H, 0.12f * W, 0.023333f * H, aiHeading[i],
                                      dwText, 1));
    for (int i = 0; i < 3; ++i) {
        // These buttons have no callback and are hidden; they only keep the rectangles in which
        // VDraw paints the colours.
        m_apxSwatches[i] = new VZ_UI_Button(x + afColumn[i] * W, y + 0.103333f * H, 0.12f * W, 0.053333f * H, u"",
                                            nullptr, 0, nullptr, 0);
        m_apxSwatches[i]->SetVisible(false);
        AddChild(m_apxSwatches[i]);
    }
    AddChild(
        new VZ_UI_TickItem(x + 0.02f * W, y + 0.023333f * H, 0.105f * W, 0.026667f * H, kTextEnabled, &m_iEnabled, 0));
    // The last argument, i, comes back in the callback and picks the colour: 0 the base colour, 1
    // and 2 the alternatives.
    for (int i = 0; i < 3; ++i)
        AddChild(new VZ_UI_Button(x + (afColumn[i] + 0.02f) * W, y + 0.17f * H, 0.08f * W, 0.026667f * H,
                                  kGrassTextChange, &VZ_UI_GrassDlg::OnChangeColour, 0, this, i));
    for (int i = 0; i < 3; ++i)
        AddChild(new VZ_UI_Button(x + (afColumn[i] + 0.02f) * W, y + 0.21f * H, 0.08f * W, 0.026667f * H, kTextDefault,
                                  &VZ_UI_GrassDlg::OnDefaultColour, 0, this, i));
    const int aiLabel[4] = {kTextMinHeight, kTextMaxHeight, kTextMinDensity, kTextMaxDensity};
    const float afLabel[4] = {0.33f, 0.41f, 0.53f, 0.61f};
    // Without a line the sliders start from these fixed values, and OK has nowhere to write them.
    const float afValue[4] = {pxLine ? pxLine->m_fGrassMinHeight : 0.3f, pxLine ? pxLine->m_fGrassMaxHeight : 0.5f,
                              pxLine ? pxLine->m_fGrassMinDensity : 0.5f, pxLine ? pxLine->m_fGrassMaxDensity : 1.0f};
    for (int i = 0; i < 4; ++i) {
        m_axRecords[i] = {0.1f, 1.0f, afValue[i], 1.0f, 10.0f};
        m_afSeen[i] = afValue[i];
        AddChild(
            new VZ_UI_StaticText(x + 0.02f * W, y + afLabel[i] * H, 0.08f * W, 0.023333f * H, aiLabel[i], dwText, 0));
        AddChild(new VZ_UI_SliderBar(x + 0.04f * W, y + (afLabel[i] + 0.04f) * H, 0.42f * W, 0.026042f * H,
                                     &m_axRecords[i], kGrassTwoDecimals));
    }
    for (int i = 0; i < 3; ++i)
        AddChild(new VZ_UI_Button(x + afColumn[i] * W, y + 0.25f * H, 0.12f * W, 0.026667f * H, kTextUseSurface,
                                  &VZ_UI_GrassDlg::OnUseSurfaceColour, 0, this, i));
    if (pxLine) {
        m_iEnabled = pxLine->m_iGrassEnabled;
        m_adwColours[0] = pxLine->m_dwGrassColour;
        m_adwColours[1] = pxLine->m_dwGrassColour1;
        m_adwColours[2] = pxLine->m_dwGrassColour2;
    } else {
        std::copy(std::begin(kDefaultColours), std::end(kDefaultColours), m_adwColours);
    }
    // The fallback when the line has no template or its template has no texture: Use Surface then
    // gives the base colour the dialog opened with, even if that has been changed since.
    m_dwSurfaceColour = m_adwColours[0];
    if (pxLine && pxLine->GetTemplate())
        if (VZ_Texture* pxTexture = pxLine->GetTemplate()->GetTexture())
            m_dwSurfaceColour = pxTexture->GetAverageColour();
}

int VZ_UI_GrassDlg::VUpdate()
{
    if (!VZ_UI_DlgOkCancel::VUpdate()) return 0;
    // With false, a pushed end is recorded by the second half of the same call: a minimum moved
    // from 0.3 to 0.6 lifts a maximum of 0.5 to 0.6, which then differs from its seen 0.5 and is
    // noted.
    KeepRangeOrdered(m_axRecords[0], m_axRecords[1], m_afSeen[0], m_afSeen[1], false);
    KeepRangeOrdered(m_axRecords[2], m_axRecords[3], m_afSeen[2], m_afSeen[3], false);
    return 1;
}

void VZ_UI_GrassDlg::VDraw(int active, int layer)
{
    VZ_UI_DlgOkCancel::VDraw(active, layer);
    const float t = VZ_UI_Skin::Get().inset * UI::ScreenHeight();
    for (int i = 0; i < 3; ++i) {
        const VZ_UI_Item& s = *m_apxSwatches[i];
        // The alpha bits are forced on, so the swatch is opaque whatever the stored colour has
        // there. It is drawn one layer number lower than the black rectangle, which covers the
        // same area and would otherwise hide it; only the rim of width t shows as a frame.
        DrawUISolid(s.x, s.y, s.x + s.w, s.y + s.h, m_adwColours[i] | 0xff000000u, layer - 1);
        if (t > 0.0f) DrawUISolid(s.x - t, s.y - t, s.x + s.w + t, s.y + s.h + t, 0xff000000u, layer);
    }
}

int VZ_UI_GrassDlg::VOnOk()
{
    VZ_UI_DlgOkCancel::VOnOk();
    if (!m_pxLine) return 1;
    // The line is written only here, so until OK its grass stays as it was.
    m_pxLine->m_iGrassEnabled = m_iEnabled;
    m_pxLine->m_fGrassMinHeight = m_axRecords[0].value;
    m_pxLine->m_fGrassMaxHeight = m_axRecords[1].value;
    m_pxLine->m_fGrassMinDensity = m_axRecords[2].value;
    m_pxLine->m_fGrassMaxDensity = m_axRecords[3].value;
    m_pxLine->m_dwGrassColour = m_adwColours[0];
    m_pxLine->m_dwGrassColour1 = m_adwColours[1];
    m_pxLine->m_dwGrassColour2 = m_adwColours[2];
    return 1;
}

int VZ_UI_GrassDlg::OnChangeColour(int, void* data, int argument)
{
    auto* d = static_cast<VZ_UI_GrassDlg*>(data);
    // The argument indexes an array of three, so anything outside 0 to 2 is ignored.
    if (argument < 0 || argument > 2) return 1;
    VZ_UI_ColourRequester xRequester(kTextChangeGrassColour, d->m_adwColours[argument], 0, static_cast<DWORD>(-1), 0,
                                     0);
    // The requester starts from the slot's present colour, and Cancel leaves that colour in place.
    if (RunModalDialog(xRequester)) d->m_adwColours[argument] = xRequester.colour;
    return 1;
}

int VZ_UI_GrassDlg::OnDefaultColour(int, void* data, int argument)
{
    if (argument >= 0 && argument <= 2)
        static_cast<VZ_UI_GrassDlg*>(data)->m_adwColours[argument] = kDefaultColours[argument];
    return 1;
}

int VZ_UI_GrassDlg::OnUseSurfaceColour(int, void* data, int argument)
{
    auto* d = static_cast<VZ_UI_GrassDlg*>(data);
    if (argument >= 0 && argument <= 2) d->m_adwColours[argument] = d->m_dwSurfaceColour;
    return 1;
}

// --- Grass objects ----------------------------------------------------------------------------

VZ_UI_GrassObjsDlg::VZ_UI_GrassObjsDlg(VZ_Line* pxLine)
    : VZ_UI_DlgOkCancel(0.0f, 0.0f, UI::ScreenWidth() * 0.500978f, UI::ScreenHeight() * 0.870446f,
                        GetUIString(kTextGrassObjectsTitle), 0x3F),
      m_pxLine(pxLine)
{
    const float W = UI::ScreenWidth(), H = UI::ScreenHeight();
    auto* pxTick = new VZ_UI_TickItem(x + 0.02002f * W, y + 0.015575f * H, 0.172211f * W, 0.020888f * H, kTextEnabled,
                                      &m_iEnabled, 0);
    // The tick writes m_iEnabled itself; the callback then brings the dependent items into line at
    // once.
    pxTick->VSetCallback(&VZ_UI_GrassObjsDlg::OnEnabledTick, this, 0);
    AddChild(pxTick);
    AddChild(new VZ_UI_StaticText(x + 0.02002f * W, y + 0.05575f * H, 0.160156f * W, 0.024804f * H,
                                  kGrassTextObjectToForest, TemplateColour(5), 0));
    auto* pxChange = new VZ_UI_Button(x + 0.333499f * W, y + 0.218781f * H, 0.125245f * W, 0.031332f * H,
                                      kGrassTextChange, &VZ_UI_GrassObjsDlg::OnChangeObject, 0, this, 0);
    AddChild(pxChange);
    // The list gathers what the tick turns on and off: this button, the four sliders and the
    // preview button.
    m_xSwitched.push_back(pxChange);
    const float afFirst[4] = {0.75f, 1.25f, 1.0f, 2.0f};
    // The first two records are scales up to 2, the last two spacings up to 10, counted in object
    // sizes as the true passed below says.
    for (int i = 0; i < 4; ++i) m_axRecords[i] = {0.5f, i < 2 ? 2.0f : 10.0f, afFirst[i], 1.0f, 10.0f};
    AddScaleAndSpacingItems(*this, m_axRecords, true, &m_xSwitched);
    auto* pxPreview = new VZ_UI_Button(x + 0.181153f * W, y + 0.8f * H, 0.138672f * W, 0.027f * H, kTextPreview,
                                       &VZ_UI_GrassObjsDlg::OnPreview, 0, this, 0);
    AddChild(pxPreview);
    m_xSwitched.push_back(pxPreview);
    if (pxLine) {
        m_iEnabled = pxLine->m_iGrassObjectsEnabled;
        // The stored object may fail to load. The dialog then shows none, but the line's numbers
        // below are still taken over.
        SetObject(pxLine->m_szGrassObjectPath);
        m_axRecords[0].value = pxLine->m_fGrassObjectMinScale;
        m_axRecords[1].value = pxLine->m_fGrassObjectMaxScale;
        m_axRecords[2].value = pxLine->m_fGrassObjectMinSpacing;
        m_axRecords[3].value = pxLine->m_fGrassObjectMaxSpacing;
    }
    // Taken after the line's values are in; copied earlier, they would make the first update see
    // four moved sliders.
    for (int i = 0; i < 4; ++i) m_afSeen[i] = m_axRecords[i].value;
    // Has to follow both the filling of m_xSwitched and the reading of m_iEnabled.
    UpdateEnabledItems();
}

VZ_UI_GrassObjsDlg::~VZ_UI_GrassObjsDlg()
{
    ReleaseObject();
}

void VZ_UI_GrassObjsDlg::SetObject(const WCHAR* szPath)
{
    // The old object goes before the new name is looked at, so a name that is refused or does not
    // load leaves the dialog without an object.
    ReleaseObject();
    VZ_ModelManager* pxModels = TGlobal<VZ_ModelManager>::Get();
    WCHAR acName[StoredName::kLength];
    StoredName::Copy(acName, szPath);
    if (!StoredName::IsBareRelative(acName)) return;
    if (IsTreeModelName(acName)) {
        const VZ_PopulateTreeHooks& xTrees = PopulateTreeHooks();
        // The tree hook needs no model manager, which is why the manager is tested only after this
        // branch. An unknown tree leaves the stored path untouched.
        m_pxTree = static_cast<SpeedTreeObject*>(xTrees.pfnFind ? xTrees.pfnFind(acName) : nullptr);
        if (m_pxTree) StoredName::Copy(m_acPath, acName);
        return;
    }
    if (!pxModels) return;
    // This lookup gives the dialog its own reference; the preview object gets a second one below,
    // and ReleaseObject returns both.
    m_pxModel = pxModels->GetInFolder(acName, PlacedServices().m_sObjectsFolder.c_str(), 0);
    if (!m_pxModel) return;
    StoredName::Copy(m_acPath, acName);
    m_pxModel->AddReference();  // the preview object's own
    m_pxPreviewObject = new VZ_Obj3D(nullptr, VZ_Vector3(0.0f, 0.0f, 0.0f), m_pxModel, acName);
}

void VZ_UI_GrassObjsDlg::ReleaseObject()
{
    // The preview object uses the model, so it is deleted before the dialog's reference is
    // returned, and the purges follow once both are gone. m_acPath keeps its old text, which does
    // no harm because GetObjectPath hands it out only while a model or tree is held.
    delete m_pxPreviewObject;
    m_pxPreviewObject = nullptr;
    if (m_pxModel) m_pxModel->ReleaseReference();
    m_pxModel = nullptr;
    m_pxTree = nullptr;
    if (VZ_ModelManager* pxModels = TGlobal<VZ_ModelManager>::Get()) pxModels->PurgeUnreferenced();
    // No tree-model purge: the open previews (hot-key panel, placing dialogs) hold tree models without instances.
    if (VZ_TextureManager* pxTextures = TGlobal<VZ_TextureManager>::Get()) pxTextures->PurgeUnreferenced();
}

void VZ_UI_GrassObjsDlg::GetObjectPath(WCHAR (&szPath)[MAX_PATH]) const
{
    // An empty string tells the caller that nothing is chosen. The whole buffer is cleared, so a
    // shorter name leaves no remains of a longer one behind it.
    std::fill(std::begin(szPath), std::end(szPath), u'\0');
    // The name as chosen: the model manager keys its models in upper case, which a file system
    // that tells cases apart would not find again.
    if (m_pxModel || m_pxTree) StoredName::Copy(szPath, m_acPath);
}

void VZ_UI_GrassObjsDlg::UpdateEnabledItems()
{
    // The tick item itself is not in the list, so the user can switch the grass objects on again.
    for (VZ_UI_Item* pxItem : m_xSwitched) pxItem->SetEnabled(m_iEnabled != 0);
}

int VZ_UI_GrassObjsDlg::VUpdate()
{
    // While the preview's hint is open this dialog stays alive beneath it, but neither updates nor
    // draws, so the sliders cannot move under the placed objects.
    if (m_iBusy) return 0;
    if (!VZ_UI_DlgOkCancel::VUpdate()) return 0;
    KeepRangeOrdered(m_axRecords[0], m_axRecords[1], m_afSeen[0], m_afSeen[1], true);
    KeepRangeOrdered(m_axRecords[2], m_axRecords[3], m_afSeen[2], m_afSeen[3], true);
    return 1;
}

void VZ_UI_GrassObjsDlg::VDraw(int active, int layer)
{
    if (m_iBusy) return;
    VZ_UI_DlgOkCancel::VDraw(active, layer);
    // With the tick off the pane is blank, though the object remains held and OK still stores its
    // path.
    if (m_iEnabled) DrawObjectPane(*this, m_pxPreviewObject, layer, m_pxTree.Get());
}

int VZ_UI_GrassObjsDlg::VOnOk()
{
    VZ_UI_DlgOkCancel::VOnOk();
    if (!m_pxLine) return 1;
    m_pxLine->m_iGrassObjectsEnabled = m_iEnabled;
    // Done on each OK, even with the objects disabled, so the line has its seed before anything is
    // placed from it.
    EnsureGrassObjectSeed(*m_pxLine);
    // Without a chosen object the stored one stays: it may only be missing on this machine.
    if (m_pxModel || m_pxTree) GetObjectPath(m_pxLine->m_szGrassObjectPath);
    m_pxLine->m_fGrassObjectMinScale = m_axRecords[0].value;
    m_pxLine->m_fGrassObjectMaxScale = m_axRecords[1].value;
    m_pxLine->m_fGrassObjectMinSpacing = m_axRecords[2].value;
    m_pxLine->m_fGrassObjectMaxSpacing = m_axRecords[3].value;
    return 1;
}

int VZ_UI_GrassObjsDlg::OnEnabledTick(int, void* data, int)
{
    static_cast<VZ_UI_GrassObjsDlg*>(data)->UpdateEnabledItems();
    return 1;
}

int VZ_UI_GrassObjsDlg::OnChangeObject(int, void* data, int)
{
    auto* d = static_cast<VZ_UI_GrassObjsDlg*>(data);
    FileList xList;
    xList.root = PlacedServices().m_sObjectsFolder;
    VZ_ModelManager::GetBrowseMasks(xList.patterns);
    WCHAR acCurrent[MAX_PATH];
    d->GetObjectPath(acCurrent);
    // Opens at the object now held, or with no starting choice when the path is empty.
    VZ_UI_ObjectPreview xChooser(xList, acCurrent[0] ? acCurrent : nullptr);
    if (!RunModalDialog(xChooser)) return 1;
    const std::u16string sRelative = RelativeToRoot(xChooser.GetResultPath(), xList.root.c_str());
    // If the chosen file does not load, the old object is already gone from the dialog, and a
    // following OK keeps the path stored in the line.
    d->SetObject(sRelative.c_str());
    return 1;
}

int VZ_UI_GrassObjsDlg::OnPreview(int, void* data, int)
{
    static_cast<VZ_UI_GrassObjsDlg*>(data)->Preview();
    return 1;
}

std::vector<VZ_Entity*> VZ_UI_GrassObjsDlg::PlacePreview()
{
    // Filled with the objects made, which the caller has to remove again through RemovePreview. It
    // stays empty without a line, without an object, or when nothing was placed.
    std::vector<VZ_Entity*> xPlaced;
    if (!m_pxLine) return xPlaced;
    EnsureGrassObjectSeed(*m_pxLine);  // kept even when the dialog is cancelled
    if (!m_pxModel && !m_pxTree) return xPlaced;
    // Closing is done on a copy, so an open line can be filled as an area without being changed
    // itself.
    VZ_SimpleLine xOutline(*m_pxLine);
    xOutline.m_iClosed = 1;
    VZ_PopulateParams xParams;
    xParams.pxOutline = &xOutline;
    xParams.pxRegistry = m_pxLine->GetRegistry();
    xParams.pxModel = m_pxModel;
    xParams.pxTree = m_pxTree.Get();
    // The parameters hold only a pointer to this buffer, as they do for xOutline, so both must
    // last until PopulateArea has returned.
    WCHAR acPath[MAX_PATH];
    GetObjectPath(acPath);
    xParams.pszModelName = acPath;
    xParams.fScaleMin = m_axRecords[0].value;
    xParams.fScaleMax = m_axRecords[1].value;
    xParams.fSpacingMin = m_axRecords[2].value;
    xParams.fSpacingMax = m_axRecords[3].value;
    // Spacing is multiplied by the object's size: a value of 2 for an object 1.5 m in size means 3
    // m.
    xParams.iSizeRelative = 1;
    xParams.iGrass = 1;
    xParams.pxOwnerLine = m_pxLine;
    // Uses the line's own seed in place of the running generator, so a second preview with the
    // same settings shows the same arrangement.
    xParams.iUseRunningGenerator = 0;
    xParams.iSeed = m_pxLine->m_iGrassObjectSeed;
    // Each object is noted as it is made, so that exactly these are deleted later and objects
    // already on the course are left alone.
    PopulateArea(xParams, [&](VZ_Entity* pxMade) { xPlaced.push_back(pxMade); });
    return xPlaced;
}

void VZ_UI_GrassObjsDlg::RemovePreview(std::vector<VZ_Entity*>& xPlaced)
{
    // The newest go first, undoing the placing in reverse. Deleting an entity is the whole
    // removal, with no separate call to the registry.
    for (auto it = xPlaced.rbegin(); it != xPlaced.rend(); ++it) delete *it;
    xPlaced.clear();
}

void VZ_UI_GrassObjsDlg::Preview()
{
    std::vector<VZ_Entity*> xPlaced = PlacePreview();
    // Nothing was placed, so there is nothing to look at and the dialog simply stays open.
    if (xPlaced.empty()) return;
    // Set before the hint runs its modal loop, as VUpdate and VDraw test it there; together with
    // kNoTint it leaves the course visible with the placed objects.
    m_iBusy = 1;
    state |= kNoTint;
    {
        // The inner scope destroys the hint before the dialog's flags are put back.
        VZ_UI_PreviewGrassObjsDlg xHint;
        RunModalDialog(xHint);
    }
    state &= ~kNoTint;
    m_iBusy = 0;
    // The objects lived only as long as the hint; OK later stores the settings and not these
    // objects.
    RemovePreview(xPlaced);
    // The user comes back from viewing the course to a dialog that needs the mouse, so popup,
    // cursor and capture are reset whatever state the hint left them in.
    GetUIManager().SetPopup(nullptr);
    ShowMouseCursor();
    LeaveCapturedMouse();
}

// --- The live preview's hint ------------------------------------------------------------------

VZ_UI_PreviewGrassObjsDlg::VZ_UI_PreviewGrassObjsDlg()
    : VZ_UI_EditorHintDlg({kTextPreviewGrassObjects, kEscapeText}, 0.08138033f)
{
    state |= kNoTint;  // the course stays in full view
}
}  // namespace VZR
