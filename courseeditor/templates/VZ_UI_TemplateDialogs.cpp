/*
 * Puts up the modal dialogs that edit one surface template, choose one for an area, or replace
 * several over a whole course. Edits pass through copies: the chooser gives the editor a temporary
 * template, the editor changes a working copy of it, and a save copies the values outwards before
 * the chooser updates the library's template. Each dialog with a list keeps a vector beside it,
 * indexed by row value, so both must be rebuilt together. Templates without users are purged when
 * the chooser closes and after a group change, so a chosen template has to reach an area before
 * then.
 */
#include "courseeditor/templates/VZ_UI_TemplateDialogs.h"

#include <algorithm>

#include "course/VZ_Course2.h"
#include "course/VZ_GolfTemplate.h"
#include "course/VZ_GolfTemplateLibrary.h"
#include "features/VZ_Line.h"
#include "courseeditor/holes/VZ_UI_HoleDialogs.h"
#include "courseeditor/templates/VZ_UI_SurfaceProperties.h"
#include "foundation/VZ_FileUtils.h"
#include "foundation/VZ_Language.h"
#include "foundation/VZ_SoundManager.h"
#include "foundation/VZ_StringUtils.h"
#include "platform/VZPlatformText.h"
#include "render/VZ_TextureManager.h"
#include "ui/core/VZ_UI_DialogTemplate.h"
#include "ui/requesters/VZ_UI_MessageBox.h"
#include "ui/requesters/VZ_UI_SoundPreview.h"
#include "ui/requesters/VZ_UI_TextRequester.h"
#include "ui/requesters/VZ_UI_TexturePreview.h"
#include "ui/widgets/VZ_UI_EditBox.h"
#include "ui/widgets/VZ_UI_ListBox.h"
#include "ui/widgets/VZ_UI_ListBoxElement.h"
#include "ui/widgets/VZ_UI_RadioButtons.h"
#include "ui/widgets/VZ_UI_TickItem.h"

namespace VZR {
namespace {
using T = VZ_UI_ItemTemplate;
constexpr int kLabel = 5, kHeading = 4;
// Ids of UI strings, used for dialog titles, requester prompts and message boxes. They have to
// match the language data; the order here carries no meaning.
enum Text : int {
    kEditTemplate = 75,
    kEnterTemplateName = 237,
    kOverwriteTemplate = 238,
    kWarning = 129,
    kErrorTitle = 358,
    kErrorWithFile = 1000125,
    kEditSurfaceName = 1000857,
    kTemplates = 243,
    kGroupChange = 374,
};

// ---- Template editor ----
const T kEditItems[] = {
    {T::kButton, 0.157461f, 0.048048f, 0.23f, 0.063155f, 86, u"", 0, kLabel},
    {T::kButton, 0.034453f, 0.141382f, 0.226563f, 0.063155f, 1000206, u"", 0, kLabel},
    {T::kButton, 0.284453f, 0.141382f, 0.226563f, 0.063155f, 1000207, u"", 0, kLabel},
    {T::kButton, 0.284453f, 0.248048f, 0.226563f, 0.063155f, 1001114, u"", 0, kLabel},
    {T::kButton, 0.034453f, 0.248048f, 0.226563f, 0.063155f, 1000857, u"", 0, kLabel},
    {T::kTickBox, 0.214453f, 0.501382f, 0.125f, 0.026667f, 1000951, u"", 0, kLabel},
    {T::kButton, 0.024453f, 0.741382f, 0.117188f, 0.060705f, 120, u"", 0, kLabel},
    {T::kButton, 0.202148f, 0.741382f, 0.140625f, 0.060705f, 236, u"", 0, kLabel},
    {T::kButton, 0.404453f, 0.741382f, 0.117188f, 0.060705f, 235, u"", 0, kLabel},
    {T::kTickBox, 0.054453f, 0.501382f, 0.117188f, 0.026667f, 1000948, u"", 0, kLabel},
    {T::kStaticText, 0.034453f, 0.461382f, 0.148438f, 0.024804f, 1000947, u"", 0, kLabel},
    {T::kTickBox, 0.054453f, 0.541382f, 0.117188f, 0.026667f, 1000949, u"", 0, kLabel},
    {T::kTickBox, 0.054453f, 0.581382f, 0.117188f, 0.026667f, 1000950, u"", 0, kLabel},
    {T::kTickBox, 0.054453f, 0.621382f, 0.117188f, 0.026667f, 1000329, u"", 0, kLabel},
    {T::kTickBox, 0.054453f, 0.661382f, 0.117188f, 0.026667f, 1000952, u"", 0, kLabel},
    {T::kButton, 0.034453f, 0.341382f, 0.226563f, 0.063155f, 1001115, u"", 0, kLabel},
    {T::kButton, 0.284453f, 0.341382f, 0.226563f, 0.063155f, 1001116, u"", 0, kLabel},
    {T::kTickBox, 0.214453f, 0.541382f, 0.125f, 0.026667f, 1000400, u"", 0, kLabel},
    {T::kEnd, 0, 0, 0, 0, 0, u"", 0, 0},
};
// The count of 19 takes in the closing kEnd entry: 18 items, numbered 0 to 17, plus the end. The
// constructor passes the same number to ApplyTemplateTexts, so adding an item means changing both.
const VZ_UI_DialogTemplate kEditTemplateDlg = {0, 0, 0.544922f, 0.84404f, kEditTemplate, nullptr, 0x0F, kEditItems, 19};
// Feature of each tick item (item index, feature value).
// The items' names end in "Item": inside the dialog's members a name such as kCancelButton would
// be the dialog's own style bit, not the item.
constexpr int kFeatureItems[7][2] = {{14, 0}, {9, 1}, {11, 2}, {12, 3}, {13, 4}, {5, 5}, {17, 6}};
// Positions in kEditItems, not ids. Inserting or moving a table row shifts them, and with them
// kFeatureItems and the bare numbers in the constructor's loops.
enum EditItem : int {
    kTextureItem = 0,
    kBallSoundItem = 1,
    kFootstepSoundItem = 2,
    kNormalPropsItem = 3,
    kSurfaceNameItem = 4,
    kCancelItem = 6,
    kSaveChangesItem = 7,
    kSaveAsItem = 8,
    kSoftPropsItem = 15,
    kDryPropsItem = 16,
};

// ---- Chooser ----
const T kChooserItems[] = {
    {T::kStaticText, 0.015625f, 0.042836f, 0.195313f, 0.024804f, 239, u"", 0, kLabel},
    {T::kStaticText, 0.018555f, 0.084612f, 0.585938f, 0.024804f, 0, u"", 1, kHeading},
    {T::kButton, 0.22168f, 0.126387f, 0.179688f, 0.060547f, 75, u"", 0, kLabel},
    {T::kStaticText, 0.015625f, 0.220382f, 0.195313f, 0.024804f, 240, u"", 0, kLabel},
    {T::kListBox, 0.025391f, 0.267772f, 0.359375f, 0.365535f, 0, u"", 0, kLabel},
    {T::kButton, 0.209961f, 0.706414f, 0.203125f, 0.078125f, 241, u"", 0, kLabel},
    {T::kButton, 0.439453f, 0.372211f, 0.148438f, 0.078125f, 242, u"", 0, kLabel},
    {T::kEnd, 0, 0, 0, 0, 0, u"", 0, 0},
};
// Seven items and the kEnd entry. The chooser addresses them by position: 1 shows the area's
// template name, 4 is the list, and 2, 5 and 6 are the edit, new and load buttons.
const VZ_UI_DialogTemplate kChooserTemplate = {0, 0, 0.623047f, 0.882165f, kTemplates, nullptr, 0x3F, kChooserItems, 8};

// ---- Group change ----
const T kGroupItems[] = {
    {T::kStaticText, 0.0225f, 0.016667f, 0.21f, 0.023333f, 375, u"", 0, kLabel},
    {T::kListBox, 0.0225f, 0.056667f, 0.33375f, 0.603333f, 0, u"", 1, kLabel},
    {T::kStaticText, 0.4025f, 0.056667f, 0.21f, 0.023333f, 327, u"", 0, kLabel},
    {T::kEditBox, 0.4025f, 0.096667f, 0.28f, 0.023333f, 0, u"", 0, kLabel},
    {T::kButton, 0.4825f, 0.15f, 0.12f, 0.04f, 1000570, u"", 0, kLabel},
    {T::kButton, 0.4825f, 0.39f, 0.12f, 0.095f, 140, u"", 0, kLabel},
    {T::kEnd, 0, 0, 0, 0, 0, u"", 0, 0},
};
// Six items and the kEnd entry. The dialog uses 1 as the list, 3 as the filter box, 4 as the
// button that applies the filter and 5 as the one that replaces.
const VZ_UI_DialogTemplate kGroupTemplate = {0, 0, 0.715f, 0.753333f, kGroupChange, nullptr, 0x1F, kGroupItems, 7};

// May return null when no library is set up, so the callers test the result before using it.
VZ_GolfTemplateLibrary* Library()
{
    return TGlobal<VZ_GolfTemplateLibrary>::Get();
}

// Folds only a to z, so an accented letter still has to match exactly. Null gives an empty string.
// Keywords and template names both go through here, which is what makes the filter ignore case.
std::u16string Upper(const WCHAR* psz)
{
    std::u16string s = psz ? psz : u"";
    for (WCHAR& c : s)
        if (c >= u'a' && c <= u'z') c = WCHAR(c - u'a' + u'A');
    return s;
}

void Say(int iTitle, int iText)
{
    VZ_UI_MessageBox xBox(GetUIString(static_cast<DWORD>(iTitle)), GetUIString(static_cast<DWORD>(iText)), 0x10);
    RunEditorDialog(xBox);
}

}  // namespace

// ---- Names ---------------------------------------------------------------------------------------

bool TemplateNames::IsUsable(const WCHAR* pszName)
{
    // The name also becomes a file name, so it is accepted only if MakeBareFileName gives it back
    // unchanged. A name such as "Golf/Rough" that would have to be altered is refused rather than
    // quietly corrected, and 64 characters is the longest allowed.
    if (!pszName || !pszName[0]) return false;
    const std::u16string s = pszName;
    if (s.size() > kMaxName) return false;
    WCHAR acBare[MAX_PATH];
    return MakeBareFileName(acBare, pszName, MAX_PATH) && s == acBare;
}

// The terminating zero is handled as one more separator, so the last word is stored before the
// loop ends. Empty words are dropped: "ROUGH  dark" with two spaces gives "ROUGH" and "DARK". Null
// or blank input gives no words.
std::vector<std::u16string> TemplateNames::SplitKeywords(const WCHAR* pszFilter)
{
    std::vector<std::u16string> xWords;
    std::u16string sWord;
    for (const WCHAR* p = pszFilter ? pszFilter : u"";; ++p) {
        if (*p == u' ' || *p == 0) {
            if (!sWord.empty()) xWords.push_back(Upper(sWord.c_str()));
            sWord.clear();
            if (*p == 0) break;
        } else {
            sWord += *p;
        }
    }
    return xWords;
}

// Each keyword must occur somewhere in the name, in any order and also inside a word. With "ROUGH"
// and "DARK", "Dark Rough Long" matches and "Rough" does not. No keywords match every name, so an
// empty filter hides nothing.
bool TemplateNames::NameMatchesKeywords(const std::vector<std::u16string>& xKeywords, const WCHAR* pszName)
{
    const std::u16string sName = Upper(pszName);
    return std::all_of(xKeywords.begin(), xKeywords.end(),
                       [&](const std::u16string& k) { return sName.find(k) != std::u16string::npos; });
}

void TemplateNames::ChangeTemplates(VZ_Course2& xCourse, const std::vector<VZ_GolfTemplate*>& xFrom,
                                    VZ_GolfTemplate* pxTo)
{
    // A cancelled chooser arrives here as null, and then no line is changed.
    if (!pxTo) return;
    // The target may itself be among the old templates: its lines are simply set to it again, so
    // the order of xFrom does not affect the outcome.
    for (VZ_GolfTemplate* pxOld : xFrom)
        for (VZ_Line* pxLine : xCourse.GetLines())
            if (pxOld && pxLine->GetTemplate() == pxOld) pxLine->SetTemplate(pxTo);
}

// ---- Template editor ------------------------------------------------------------------------------

VZ_UI_EditTemplateDlg::VZ_UI_EditTemplateDlg(VZ_Line* pxArea, VZ_GolfTemplate* pxTemplate, bool bSaveChanges)
    : VZ_UI_DlgOkCancel(kEditTemplateDlg), m_pxCaller(pxTemplate), m_pxWorking(std::make_unique<VZ_GolfTemplate>())
{
    VSetTitleById(kEditTemplate);
    ApplyTemplateTexts(*this, kEditItems, 19);
    // From here the dialog works on its own copy; m_pxCaller is written again only by SaveChanges
    // and SaveAs. Without a template the working copy keeps its default values.
    if (pxTemplate) m_pxWorking->CopyFrom(*pxTemplate);
    // On an overlay area the surface name, the features and the physics variants are hidden.
    // Texture, the two sounds, cancel and the save buttons remain.
    if (pxArea && pxArea->GetType() == VZ_ENTITY_TYPE_OVERLAY)
        for (size_t n : {3u, 4u, 5u, 9u, 10u, 11u, 12u, 13u, 14u, 15u, 16u, 17u}) ShowChild(n, false);
    auto* pxGroup = new VZ_UI_RadioButtons(x, y, w, h, nullptr, 0, this);
    for (const auto& f : kFeatureItems)
        if (auto* pxTick = dynamic_cast<VZ_UI_TickItem*>(GetChild(static_cast<size_t>(f[0])))) {
            // Each tick box writes straight into its slot of m_aiFeatures, and the slot number is
            // the feature value: item 14 drives slot 0 and item 17 slot 6. The array must
            // therefore live as long as the ticks, which it does as a member.
            pxTick->bound = &m_aiFeatures[f[1]];
            pxGroup->AddOption(pxTick, f[1], VZ_UI_RadioButtons::kDialogChild);
        }
    AddChild(pxGroup);
    // A feature outside 0 to 6 has no tick box, so none is set and the array is not written out of
    // bounds.
    const int iFeature = m_pxWorking->GetFeature();
    if (iFeature >= 0 && iFeature <= 6) m_aiFeatures[iFeature] = 1;
    // The item index travels as the callback's last argument, so one ButtonCB can serve all these
    // buttons.
    for (size_t n : {0u, 1u, 2u, 3u, 4u, 6u, 7u, 8u, 15u, 16u})
        SetChildCallback(n, &ButtonCB, this, static_cast<int>(n));
    // Callers pass false when there is nothing to write back to: for a new template and for the
    // library's default one. Save As then remains the way to keep the edits.
    ShowChild(kSaveChangesItem, bSaveChanges);
}

VZ_UI_EditTemplateDlg::~VZ_UI_EditTemplateDlg() = default;

// The base class runs first so that a click has already changed the tick slots when they are read.
// The first set slot becomes the feature, so {0,0,0,0,1,0,0} gives 4; with no slot set the feature
// becomes 0. Updates that handled nothing leave the working copy alone.
int VZ_UI_EditTemplateDlg::VUpdate()
{
    const int iHandled = VZ_UI_DlgOkCancel::VUpdate();
    if (iHandled) {
        int iFeature = 0;
        for (int i = 0; i < 7; ++i)
            if (m_aiFeatures[i]) {
                iFeature = i;
                break;
            }
        m_pxWorking->SetFeature(iFeature);
    }
    return iHandled;
}

// Static bridge from the button to the dialog: pData is the dialog pointer registered in the
// constructor, iItem the index registered with it.
int VZ_UI_EditTemplateDlg::ButtonCB(int, void* pData, int iItem)
{
    static_cast<VZ_UI_EditTemplateDlg*>(pData)->OnButton(iItem);
    return 1;
}

void VZ_UI_EditTemplateDlg::OnButton(int iItem)
{
    switch (iItem) {
    case kTextureItem:
        ChangeTexture();
        break;
    case kBallSoundItem:
        ChangeSound(false);
        break;
    case kFootstepSoundItem:
        ChangeSound(true);
        break;
    case kNormalPropsItem:
        EditProperties(0);
        break;
    case kSoftPropsItem:
        EditProperties(1);
        break;
    case kDryPropsItem:
        EditProperties(2);
        break;
    case kSurfaceNameItem:
        EditSurfaceName();
        break;
    // Nothing needs undoing on cancel, because the edits exist only in the working copy, which
    // goes with the dialog.
    case kCancelItem:
        VOnCancel();
        break;
    case kSaveChangesItem:
        SaveChanges();
        break;
    case kSaveAsItem:
        AskSaveAs();
        break;
    default:
        break;
    }
}

// iKind indexes the array unchecked and must be 0, 1 or 2. The properties dialog is also given the
// normal variant, whichever one is edited, and whether the feature is green. Its values are copied
// back only when it is accepted.
void VZ_UI_EditTemplateDlg::EditProperties(int iKind)
{
    SurfaceProperties* apxVariant[3] = {&m_pxWorking->GetNormal(), &m_pxWorking->GetSoft(), &m_pxWorking->GetDry()};
    VZ_UI_SurfaceProperties xDialog(iKind, *apxVariant[iKind], m_pxWorking->GetNormal(),
                                    m_pxWorking->GetFeature() == SurfaceFeatureGreen);
    if (RunEditorDialog(xDialog)) *apxVariant[iKind] = xDialog.GetSurfaceProperties();
}

void VZ_UI_EditTemplateDlg::ChangeTexture()
{
    VZ_TextureManager* pxTextures = TGlobal<VZ_TextureManager>::Get();
    if (!pxTextures) return;
    FileList xList;
    xList.root = pxTextures->GetTexturesFolder();
    VZ_TextureManager::GetBrowseMasks(xList.patterns);
    VZ_UI_TexturePreview xChooser(xList, m_pxWorking->GetTexturePath());
    if (!RunEditorDialog(xChooser)) return;
    // The path below the textures folder serves both for the lookup and as the path stored in the
    // template. Texture and path change together, and only when the texture was obtained, so a
    // failed load keeps the old pair.
    const std::u16string sName = PathBelow(xList.root, xChooser.GetResultPath());
    if (VZ_Texture* pxTexture = pxTextures->GetInFolder(sName.c_str(), nullptr, 0)) {
        m_pxWorking->SetTexture(pxTexture);
        m_pxWorking->SetTexturePath(sName.c_str());
    }
}

// One routine for both sounds: bFootstep selects the path shown at the start, the load flags and
// the setter. If the chooser is cancelled or the sound does not load, the template keeps the sound
// it had.
void VZ_UI_EditTemplateDlg::ChangeSound(bool bFootstep)
{
    VZ_SoundManager* pxSounds = TGlobal<VZ_SoundManager>::Get();
    if (!pxSounds) return;
    FileList xList;
    xList.root = pxSounds->GetSoundsFolder();
    pxSounds->AddWaveFileMask(xList.patterns);
    VZ_UI_SoundPreview xChooser(xList,
                                bFootstep ? m_pxWorking->GetFootstepSoundPath() : m_pxWorking->GetCollisionSoundPath());
    if (!RunEditorDialog(xChooser)) return;
    const std::u16string sName = PathBelow(xList.root, xChooser.GetResultPath());
    VZ_SoundWrapper* pxSound = pxSounds->LoadFromFolder(sName.c_str(), bFootstep ? 0x20038 : 0x20010, nullptr, 4);
    if (!pxSound) return;
    if (bFootstep) m_pxWorking->SetFootstepSound(pxSound, sName.c_str());
    else m_pxWorking->SetCollisionSound(pxSound, sName.c_str());
}

void VZ_UI_EditTemplateDlg::EditSurfaceName()
{
    VZ_UI_TextRequester xRequester(kEditSurfaceName, nullptr, nullptr, 0, 12, 0);
    xRequester.SetText(m_pxWorking->GetLieText());
    if (RunEditorDialog(xRequester)) m_pxWorking->SetLieText(xRequester.GetText());
}

void VZ_UI_EditTemplateDlg::SaveChanges()
{
    m_iResult = kSaveChanges;
    // Only the caller's object changes here, no file is written. EditThisTemplate reads the result
    // afterwards and does the rest.
    if (m_pxCaller) m_pxCaller->CopyFrom(*m_pxWorking);
    VZ_UI_DlgOkCancel::VOnOk();
}

bool VZ_UI_EditTemplateDlg::SaveAs(const WCHAR* pszName)
{
    if (!TemplateNames::IsUsable(pszName)) return false;
    // The new template is built and written aside first. Result, saved name and caller are touched
    // only once the file exists, so after a failed write the editor stays open with its edits and
    // another name can be tried.
    VZ_GolfTemplate xNew;
    xNew.CopyFrom(*m_pxWorking);
    xNew.SetName(pszName);
    if (!xNew.SaveXML(pszName)) {
        Say(kErrorTitle, kErrorWithFile);
        return false;
    }
    m_iResult = kSaveAs;
    m_sSavedName = pszName;
    if (m_pxCaller) m_pxCaller->CopyFrom(xNew);
    VZ_UI_DlgOkCancel::VOnOk();
    return true;
}

// Runs as the requester's check while it is still open. Returns 0 to refuse, 1 for a new name, and
// for an existing file whatever the overwrite question returns.
int VZ_UI_EditTemplateDlg::CheckTemplateName(const WCHAR* pszName)
{
    if (!TemplateNames::IsUsable(pszName)) return 0;
    VZ_GolfTemplateLibrary* pxLibrary = Library();
    const std::u16string sFolder = pxLibrary ? pxLibrary->GetFolder() : u"";
    // The folder is made before the question is settled, so it may exist even if the user then
    // gives up.
    CreateFolder(sFolder.c_str());
    // The name "Rough" in a folder ending in Templates\Golf gives Templates\Golf\Rough.XML, the
    // file whose existence decides whether to ask.
    const std::u16string sFile = sFolder + u"\\" + pszName + u".XML";
    if (!FileExists(sFile.c_str())) return 1;
    VZ_UI_MessageBox xBox(GetUIString(kWarning), GetUIString(kOverwriteTemplate), 0x8030);
    return RunEditorDialog(xBox);
}

void VZ_UI_EditTemplateDlg::AskSaveAs()
{
    // The name is checked on the requester's OK, so after No to overwriting it stays open with
    // the name as typed.
    VZ_UI_TextRequester xRequester(kEnterTemplateName, &CheckTemplateName, nullptr, 0, int(TemplateNames::kMaxName) + 1,
                                   0);
    if (!RunEditorDialog(xRequester)) return;
    // The result can be ignored: on success SaveAs has closed the editor, on failure it has shown
    // the message and the editor remains.
    SaveAs(xRequester.GetText());
}

// ---- Chooser ---------------------------------------------------------------------------------------

VZ_UI_TemplateDlg::VZ_UI_TemplateDlg(VZ_Line* pxArea) : VZ_UI_DlgOkCancel(kChooserTemplate), m_pxArea(pxArea)
{
    VSetTitleById(kTemplates);
    ApplyTemplateTexts(*this, kChooserItems, 8);
    m_pxList = dynamic_cast<VZ_UI_ListBox*>(GetChild(4));
    if (m_pxList) m_pxList->SetListCallback(&ListCB, this);
    if (pxArea && pxArea->GetTemplate()) SetChildText(1, pxArea->GetTemplate()->GetName());
    // Without an area, as when the group change opens it, the chooser only picks: the current
    // template's texts and the edit and load buttons are hidden. The list and the new button stay.
    if (!pxArea)
        for (size_t n : {0u, 1u, 2u, 6u}) ShowChild(n, false);
    for (size_t n : {2u, 5u, 6u}) SetChildCallback(n, &ButtonCB, this, static_cast<int>(n));
    RefreshList();
}

VZ_UI_TemplateDlg::~VZ_UI_TemplateDlg()
{
    // Selecting a file row loads its template into the library even if it is never used, and this
    // drops such leftovers. A pointer from GetChosen must therefore have gained a user before the
    // dialog is destroyed.
    if (VZ_GolfTemplateLibrary* pxLibrary = Library()) PurgeUnreferencedGolfTemplates(*pxLibrary);
}

void VZ_UI_TemplateDlg::RefreshList()
{
    if (!m_pxList) return;
    m_pxList->Clear();
    m_xRows.clear();
    if (VZ_GolfTemplateLibrary* pxLibrary = Library())
        pxLibrary->FillListBox([this](const WCHAR* pszText, VZ_GolfTemplate* pxTemplate) {
            // The value is the size before the push, so row value n always belongs to m_xRows[n],
            // whatever order the list shows.
            m_pxList->AddRow(pszText, static_cast<int>(m_xRows.size()));
            m_xRows.push_back(pxTemplate);
        });
}

VZ_GolfTemplate* VZ_UI_TemplateDlg::SelectedTemplate()
{
    VZ_UI_ListBoxElement* pxRow = m_pxList ? m_pxList->GetSelected() : nullptr;
    if (!pxRow || pxRow->value < 0 || static_cast<size_t>(pxRow->value) >= m_xRows.size()) return nullptr;
    // A reference, so that a template loaded for a file row is stored back into m_xRows and the
    // next call finds it there. The row's text is the name it is looked up by. Null comes back if
    // the load fails.
    VZ_GolfTemplate*& pxTemplate = m_xRows[static_cast<size_t>(pxRow->value)];
    if (!pxTemplate && Library()) pxTemplate = Library()->FindOrLoad(pxRow->GetText());
    return pxTemplate;
}

void VZ_UI_TemplateDlg::ListCB(int iCode, VZ_UI_ListBoxElement*, void* pData)
{
    auto* p = static_cast<VZ_UI_TemplateDlg*>(pData);
    // A double click puts the template on the area at once; without an area it merely chooses.
    if (iCode == VZ_UI_ListBox::kDoubleClicked && p->m_pxArea) p->LoadSelected();
    // A row that yields no template leaves the previous choice in place.
    if (VZ_GolfTemplate* pxTemplate = p->SelectedTemplate()) p->m_pxChosen = pxTemplate;
}

int VZ_UI_TemplateDlg::LoadSelected()
{
    // The area is tested first so that nothing is loaded when there is none to receive it. The
    // change is made immediately and does not wait for the dialog's OK.
    VZ_GolfTemplate* pxTemplate = m_pxArea ? SelectedTemplate() : nullptr;
    if (!pxTemplate) return 0;
    m_pxArea->SetTemplate(pxTemplate);
    SetChildText(1, pxTemplate->GetName());
    return 1;
}

void VZ_UI_TemplateDlg::TakeSavedAs(const std::u16string& sName, const VZ_GolfTemplate& xSaved)
{
    // A template already in the library is returned as it stands in memory, with its old values,
    // although the file has just been rewritten. That is why the saved values are copied over it
    // below.
    VZ_GolfTemplate* pxTemplate = Library() ? Library()->FindOrLoad(sName.c_str()) : nullptr;
    if (!pxTemplate) return;  // not written: the area and the list stay
    // A template of that name already loaded takes what its file now holds, keeping its
    // identity (the areas on it keep it).
    if (pxTemplate != &xSaved) {
        // ID and name are taken before CopyFrom and put back after it, so the copy cannot change
        // which template this is.
        const VZ_UniqueID xID = pxTemplate->GetID();
        const std::u16string sOwnName = pxTemplate->GetName();
        pxTemplate->CopyFrom(xSaved);
        pxTemplate->SetID(xID);
        pxTemplate->SetName(sOwnName.c_str());
    }
    if (m_pxArea) {
        m_pxArea->SetTemplate(pxTemplate);
        SetChildText(1, pxTemplate->GetName());
    }
    m_pxChosen = pxTemplate;
    // Last, because it rebuilds the rows from the library, which by now may hold the new template.
    RefreshList();
}

int VZ_UI_TemplateDlg::EditThisTemplate()
{
    VZ_GolfTemplate* pxCurrent = m_pxArea ? static_cast<VZ_GolfTemplate*>(m_pxArea->GetTemplate()) : nullptr;
    if (!pxCurrent) return 0;
    VZ_GolfTemplate xTemporary;
    // A second copy besides the editor's own: on Save As it carries the new values to TakeSavedAs
    // while pxCurrent is still unchanged.
    xTemporary.CopyFrom(*pxCurrent);
    const bool bDefault = Library() && pxCurrent == Library()->GetDefault();
    VZ_UI_EditTemplateDlg xEditor(m_pxArea, &xTemporary, !bDefault);
    if (!RunEditorDialog(xEditor)) return 1;
    if (xEditor.GetResult() == VZ_UI_EditTemplateDlg::kSaveAs) {
        TakeSavedAs(xEditor.GetSavedName(), xTemporary);
    } else if (xEditor.GetResult() == VZ_UI_EditTemplateDlg::kSaveChanges) {
        // pxCurrent is the shared template, so all areas using it take the new values. Its file is
        // rewritten only if the template is marked as loaded.
        pxCurrent->CopyFrom(xTemporary);
        if (pxCurrent->IsLoaded()) pxCurrent->SaveXML(pxCurrent->GetName());
    }
    return 1;
}

int VZ_UI_TemplateDlg::CreateNewTemplate()
{
    // xNew ends with this function. What lives on is the template TakeSavedAs finds or loads by
    // the saved name, so any other way of closing the editor leaves nothing behind.
    VZ_GolfTemplate xNew;
    VZ_UI_EditTemplateDlg xEditor(m_pxArea, &xNew, false);
    if (RunEditorDialog(xEditor) && xEditor.GetResult() == VZ_UI_EditTemplateDlg::kSaveAs)
        TakeSavedAs(xEditor.GetSavedName(), xNew);
    return 1;
}

int VZ_UI_TemplateDlg::ButtonCB(int, void* pData, int iItem)
{
    auto* p = static_cast<VZ_UI_TemplateDlg*>(pData);
    if (iItem == 2) return p->EditThisTemplate();
    if (iItem == 5) return p->CreateNewTemplate();
    // Item 6, the only other one registered.
    return p->LoadSelected();
}

// ---- Group change -----------------------------------------------------------------------------------

VZ_UI_GroupTemplateChangeDlg::VZ_UI_GroupTemplateChangeDlg(VZ_Course2& xCourse)
    : VZ_UI_DlgOkCancel(kGroupTemplate), m_xCourse(xCourse)
{
    VSetTitleById(kGroupChange);
    ApplyTemplateTexts(*this, kGroupItems, 7);
    m_pxList = dynamic_cast<VZ_UI_ListBox*>(GetChild(1));
    if (m_pxList) m_pxList->style |= VZ_UI_ListBox::kMultiSelect;
    // The box edits m_acFilter in place and 256 is that array's length. Typing alone does not
    // change the list; Refresh reads the filter when item 4 is pressed.
    if (auto* pxBox = dynamic_cast<VZ_UI_EditBox*>(GetChild(3))) pxBox->SetBuffer(m_acFilter, 256);
    SetChildCallback(4, &ButtonCB, this, 4);
    SetChildCallback(5, &ButtonCB, this, 5);
    Refresh();
}

void VZ_UI_GroupTemplateChangeDlg::Refresh()
{
    if (!m_pxList) return;
    const std::vector<std::u16string> xKeywords = TemplateNames::SplitKeywords(m_acFilter);
    m_pxList->Clear();
    m_xRows.clear();
    VZ_GolfTemplateLibrary* pxLibrary = Library();
    for (size_t i = 0; pxLibrary && i < pxLibrary->GetCount(); ++i) {
        VZ_GolfTemplate* pxTemplate = pxLibrary->GetTemplate(i);
        // Only templates with at least one user are listed, since replacing an unused one would
        // change nothing.
        if (pxTemplate->GetRefCount() <= 0 || !TemplateNames::NameMatchesKeywords(xKeywords, pxTemplate->GetName()))
            continue;
        m_pxList->AddRow(pxTemplate->GetName(), static_cast<int>(m_xRows.size()));
        m_xRows.push_back(pxTemplate);
    }
}

void VZ_UI_GroupTemplateChangeDlg::ChangeTemplate(VZ_GolfTemplate* pxTo)
{
    if (!m_pxList || m_pxList->selection.empty()) return;
    // The rows are turned into template pointers before anything else runs, because Refresh
    // discards both rows and selection targets later on.
    std::vector<VZ_GolfTemplate*> xFrom;
    for (VZ_UI_ListBoxElement* pxRow : m_pxList->selection)
        if (pxRow->value >= 0 && static_cast<size_t>(pxRow->value) < m_xRows.size())
            xFrom.push_back(m_xRows[static_cast<size_t>(pxRow->value)]);
    if (!pxTo) {
        // Opened without an area, so it can only pick. If it is cancelled, or accepted with
        // nothing chosen, pxTo stays null and no line changes.
        VZ_UI_TemplateDlg xChooser(nullptr);
        if (RunEditorDialog(xChooser)) pxTo = xChooser.GetChosen();
        // Before the chooser goes (and purges): the chosen template gains its users first.
        TemplateNames::ChangeTemplates(m_xCourse, xFrom, pxTo);
    } else {
        TemplateNames::ChangeTemplates(m_xCourse, xFrom, pxTo);
    }
    // Replaced templates have lost their users and go now. m_xRows may still point at them, so
    // Refresh has to follow directly.
    if (VZ_GolfTemplateLibrary* pxLibrary = Library()) PurgeUnreferencedGolfTemplates(*pxLibrary);
    Refresh();
}

int VZ_UI_GroupTemplateChangeDlg::ButtonCB(int, void* pData, int iItem)
{
    auto* p = static_cast<VZ_UI_GroupTemplateChangeDlg*>(pData);
    if (iItem == 4) p->Refresh();
    else p->ChangeTemplate();
    return 1;
}
}  // namespace VZR
