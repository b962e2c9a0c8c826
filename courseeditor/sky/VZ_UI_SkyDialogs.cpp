/*
 * Runs the two scenery dialogs of the Sky mode and keeps the drawn panorama in step with the
 * course's record. The ambient sounds dialog copies the course's entries into slots, edits the
 * current slot through two shared sliders and writes everything back on OK. The panorama dialog
 * writes straight into the course environment, which the follower reads to load or drop pictures.
 * Both dialogs take files from modal choosers, and a chosen path becomes a name relative to its
 * folder before it is stored. The sliders hold the newest times of the current sound, so they must
 * be stored before another slot becomes current.
 */
#include "courseeditor/sky/VZ_UI_SkyDialogs.h"

#include <algorithm>
#include <cstring>

#include "course/VZ_CourseEnvironment.h"
#include "render/VZ_Texture.h"
#include "render/VZ_TextureManager.h"
#include "scenery/sky/VZ_PanoramaSettings.h"
#include "ui/core/VZ_UI_Manager.h"
#include "ui/core/VZ_UI_Screen.h"
#include "ui/core/VZ_UI_Skin.h"
#include "ui/requesters/VZ_UI_SoundPreview.h"
#include "ui/requesters/VZ_UI_TexturePreview.h"
#include "ui/widgets/VZ_UI_Button.h"
#include "ui/widgets/VZ_UI_EditBox.h"
#include "ui/widgets/VZ_UI_ListBox.h"
#include "ui/widgets/VZ_UI_ListBoxElement.h"
#include "ui/widgets/VZ_UI_StaticText.h"

namespace VZR {
namespace {
// Characters in a stored file name, terminator included. The fixed arrays acFile, acPanorama1 and
// acPanorama2 are searched or filled over this whole length, so they must be at least this long.
constexpr size_t kPathCapacity = 260;
constexpr DWORD kRowColour = 0xff818385;

bool IsSeparator(WCHAR c)
{
    return c == u'/' || c == u'\\';
}

// The file name without folder and extension.
std::u16string BaseName(const std::u16string& sPath)
{
    // The folder is cut off first, so a dot in a folder name is not taken for the extension. Only
    // the last dot counts: "birds/dawn.song.wav" gives "dawn.song".
    size_t uStart = 0;
    for (size_t i = 0; i < sPath.size(); ++i)
        if (IsSeparator(sPath[i])) uStart = i + 1;
    std::u16string s = sPath.substr(uStart);
    const size_t uDot = s.rfind(u'.');
    return uDot == std::u16string::npos ? s : s.substr(0, uDot);
}

// The part of the path after the folder and its separator, or empty when it lies elsewhere.
std::u16string InsideFolder(const std::u16string& sPath, const std::u16string& sFolder)
{
    // The comparison is exact, letter case included, and the character after the folder must be a
    // separator. With the folder "data/snd", "data/snd/a.wav" gives "a.wav", while
    // "data/snd2/a.wav" gives nothing because a '2' stands where the separator should be.
    if (sFolder.empty() || sPath.size() <= sFolder.size() + 1 || sPath.compare(0, sFolder.size(), sFolder) != 0 ||
        !IsSeparator(sPath[sFolder.size()]))
        return {};
    std::u16string s = sPath.substr(sFolder.size() + 1);
    // A result of 260 characters or more is dropped rather than cut short, since it would not fit
    // a stored name with its terminator.
    return IsNameInsideFolder(s.c_str()) && s.size() < kPathCapacity ? s : std::u16string();
}

void CopyName(WCHAR* pDest, const std::u16string& s)
{
    // Clearing the whole array first leaves nothing of a longer old name behind and supplies the
    // terminator, since at most 259 characters are copied over it.
    std::fill(pDest, pDest + kPathCapacity, 0);
    std::copy_n(s.begin(), std::min(s.size(), kPathCapacity - 1), pDest);
}

VZ_UI_StaticText* Label(float x, float y, float w, float h, int iText)
{
    return new VZ_UI_StaticText(x, y, w, h, iText, TemplateColour(5), 0);
}
}  // namespace

// An empty name passes, which lets a panorama without a picture be accepted on OK. Null does not
// pass.
bool IsNameInsideFolder(const WCHAR* szName)
{
    if (!szName) return false;
    const std::u16string s(szName);
    if (!s.empty() && IsSeparator(s[0])) return false;
    if (s.size() >= 2 && s[1] == u':') return false;
    size_t uStart = 0;
    // Runs one step past the last character so that the final part is checked too. In "a/../b" the
    // part from 2 to 4 is ".." and the name is refused; a part such as "..." or "..a" passes.
    for (size_t i = 0; i <= s.size(); ++i) {
        if (i == s.size() || IsSeparator(s[i])) {
            if (s.compare(uStart, i - uStart, u"..") == 0 && i - uStart == 2) return false;
            uStart = i + 1;
        }
    }
    return true;
}

// ---- Ambient sounds -----------------------------------------------------------------------------

VZ_UI_AmbientSoundsDlg::VZ_UI_AmbientSoundsDlg(AmbientSoundEntry* pxEntries, INT* piCount, std::u16string sSoundsFolder)
    : VZ_UI_DlgOkCancel(0.0f, 0.0f, UI::ScreenWidth() * 0.642578f, UI::ScreenHeight() * 0.466797f, u"", 0x3F),
      m_pxEntries(pxEntries), m_piCount(piCount), m_sFolder(std::move(sSoundsFolder))
{
    VSetTitleById(68);
    const float W = UI::ScreenWidth(), H = UI::ScreenHeight();
    // The list must exist before LoadSounds, because FillList does nothing without it.
    m_pxList = new VZ_UI_ListBox(x + W * 0.023438f, y + H * 0.05013f, W * 0.28125f, H * 0.25f, &OnListEvent, 0, this);
    AddChild(m_pxList);
    LoadSounds(pxEntries, piCount ? *piCount : 0);
    m_pxAdd = new VZ_UI_Button(x + W * 0.353516f, y + H * 0.048177f, W * 0.109375f, H * 0.041667f, 177, &OnAddSound, 0,
                               this, 0);
    AddChild(m_pxAdd);
    AddChild(new VZ_UI_Button(x + W * 0.486328f, y + H * 0.048177f, W * 0.134766f, H * 0.041667f, 178, &OnRemoveSound,
                              0, this, 0));
    AddChild(Label(x + W * 0.353516f, y + H * 0.13151f, W * 0.125f, H * 0.02474f, 176));
    AddChild(Label(x + W * 0.462891f, y + H * 0.173177f, W * 0.039063f, H * 0.02474f, 151));
    AddChild(
        new VZ_UI_SliderBar(x + W * 0.361328f, y + H * 0.204427f, W * 0.244141f, H * 0.022135f, &m_xMinimum, 0x1D));
    AddChild(Label(x + W * 0.462891f, y + H * 0.25651f, W * 0.039063f, H * 0.02474f, 152));
    AddChild(new VZ_UI_SliderBar(x + W * 0.361328f, y + H * 0.28776f, W * 0.244141f, H * 0.022135f, &m_xMaximum, 0x1D));
    // Has to wait until the button exists; a course that already fills all four slots opens with
    // it disabled.
    UpdateAddButton();
}

// Splits the entries between the slots and the kept ones: six entries give four slots and two
// kept. Clamping the count to kMaxAmbient also keeps m_axKept within its bounds.
void VZ_UI_AmbientSoundsDlg::LoadSounds(const AmbientSoundEntry* pxEntries, int iCount)
{
    m_iCount = 0;
    m_iKept = 0;
    iCount = std::clamp(iCount, 0, static_cast<int>(VZCFileHeader::kMaxAmbient));
    for (int i = 0; pxEntries && i < iCount; ++i) {
        const AmbientSoundEntry& e = pxEntries[i];
        if (m_iCount == kSlots) {
            m_axKept[m_iKept++] = e;
            continue;
        }
        Slot& s = m_axSlots[m_iCount++];
        // The search for the terminator stops at the array's end, so a name that fills the array
        // without one is still read within bounds.
        s.sPath.assign(e.acFile, std::find(e.acFile, e.acFile + kPathCapacity, u'\0'));
        s.sName = BaseName(s.sPath);
        s.fMinimum = e.fMinDelay;
        s.fMaximum = e.fMaxDelay;
    }
    FillList();
}

void VZ_UI_AmbientSoundsDlg::FillList()
{
    if (!m_pxList) return;
    m_pxList->Clear();
    // Each row carries its slot index as user data, through which OnListEvent and RemoveSelected
    // find the slot. The rows must be rebuilt whenever slots move.
    for (int i = 0; i < m_iCount; ++i) m_pxList->AddRow(m_axSlots[i].sName.c_str(), static_cast<int>(kRowColour), i);
}

void VZ_UI_AmbientSoundsDlg::StoreCurrent()
{
    if (m_iCurrent < 0) return;
    m_axSlots[m_iCurrent].fMinimum = m_xMinimum.value;
    m_axSlots[m_iCurrent].fMaximum = m_xMaximum.value;
}

void VZ_UI_AmbientSoundsDlg::SetCurrent(int iSlot)
{
    if (iSlot == m_iCurrent) return;
    // Must come before m_iCurrent changes, or the old sound's times would land in the new slot.
    StoreCurrent();
    m_iCurrent = iSlot;
    if (iSlot < 0) return;
    // The seen values are set along with the sliders so that VUpdate does not take a change of row
    // for a drag.
    m_xMinimum.value = m_fSeenMinimum = m_axSlots[iSlot].fMinimum;
    m_xMaximum.value = m_fSeenMaximum = m_axSlots[iSlot].fMaximum;
}

void VZ_UI_AmbientSoundsDlg::UpdateAddButton()
{
    if (m_pxAdd) m_pxAdd->SetEnabled(m_iCount < kSlots);
}

bool VZ_UI_AmbientSoundsDlg::AddSound(const std::u16string& sFullPath)
{
    if (m_iCount >= kSlots) return false;
    const std::u16string sRelative = InsideFolder(sFullPath, m_sFolder);
    if (sRelative.empty()) return false;
    Slot& s = m_axSlots[m_iCount];
    s.sPath = sRelative;
    s.sName = BaseName(sRelative);
    s.fMinimum = 30.0f;
    s.fMaximum = 120.0f;
    // The row gets the index the new slot will have, so the count goes up only afterwards. The
    // slot's times are already set, because SetCurrent loads the sliders from them.
    if (m_pxList) m_pxList->SelectOnly(m_pxList->AddRow(s.sName.c_str(), static_cast<int>(kRowColour), m_iCount));
    SetCurrent(m_iCount);
    ++m_iCount;
    UpdateAddButton();
    return true;
}

bool VZ_UI_AmbientSoundsDlg::RemoveSelected()
{
    VZ_UI_ListBoxElement* pxRow = m_pxList ? m_pxList->GetSelected() : nullptr;
    if (!pxRow || m_iCount == 0) return false;
    const int i = pxRow->userData;
    // Forgotten without storing: otherwise the next StoreCurrent would write the sliders' times
    // over the sound that moved into this slot. It also makes SetCurrent load the same index
    // afresh instead of returning early.
    m_iCurrent = -1;
    // Closes the gap. Removing slot 1 of 4 moves 2 to 1 and 3 to 2, leaving a count of 3; FillList
    // then gives the rows their new indices.
    for (int j = i; j < std::min(m_iCount, kSlots) - 1; ++j) m_axSlots[j] = m_axSlots[j + 1];
    --m_iCount;
    FillList();
    UpdateAddButton();
    return true;
}

int VZ_UI_AmbientSoundsDlg::OnAddSound(int, void* pData, int)
{
    auto* pxThis = static_cast<VZ_UI_AmbientSoundsDlg*>(pData);
    VZ_UI_SoundPreview xChooser(FileList(u"*.WAV", pxThis->m_sFolder.c_str()), pxThis->m_sFolder.c_str());
    // The chooser lives on this stack frame, so it has to leave the manager before the function
    // returns.
    GetUIManager().Push(&xChooser);
    GetUIManager().RunModal(&xChooser);
    GetUIManager().Remove(&xChooser);
    if (xChooser.ok) pxThis->AddSound(xChooser.GetResultPath());
    return 1;
}

int VZ_UI_AmbientSoundsDlg::OnRemoveSound(int, void* pData, int)
{
    return static_cast<VZ_UI_AmbientSoundsDlg*>(pData)->RemoveSelected() ? 1 : 0;
}

void VZ_UI_AmbientSoundsDlg::OnListEvent(int, VZ_UI_ListBoxElement* pxRow, void* pData)
{
    if (pxRow) static_cast<VZ_UI_AmbientSoundsDlg*>(pData)->SetCurrent(pxRow->userData);
}

int VZ_UI_AmbientSoundsDlg::VUpdate()
{
    const int iResult = VZ_UI_DlgOkCancel::VUpdate();
    // Minimum never above maximum: the slider moved last drags the other along.
    if (m_xMinimum.value != m_fSeenMinimum) {
        // With 30 and 120, dragging the minimum to 150 lifts the maximum to 150. The next call
        // finds the maximum changed, has nothing to correct and only records it.
        if (m_xMinimum.value > m_xMaximum.value) m_xMaximum.value = m_xMinimum.value;
        m_fSeenMinimum = m_xMinimum.value;
    } else if (m_xMaximum.value != m_fSeenMaximum) {
        if (m_xMinimum.value > m_xMaximum.value) m_xMinimum.value = m_xMaximum.value;
        m_fSeenMaximum = m_xMaximum.value;
    }
    return iResult;
}

int VZ_UI_AmbientSoundsDlg::VOnOk()
{
    // Times changed since the current row was selected exist only in the sliders until this call.
    StoreCurrent();
    if (m_pxEntries && m_piCount) {
        int n = 0;
        for (int i = 0; i < m_iCount; ++i, ++n) {
            AmbientSoundEntry& e = m_pxEntries[n];
            CopyName(e.acFile, m_axSlots[i].sPath);
            e.fMinDelay = m_axSlots[i].fMinimum;
            e.fMaxDelay = m_axSlots[i].fMaximum;
            e.aiValues[0] = e.aiValues[1] = 0;
        }
        // The kept entries are copies, so writing the slots over the course's array cannot damage
        // them. Six entries with one slot removed become 3 + 2 = 5, and the first kept one fills
        // the fourth slot when the dialog next opens.
        for (int i = 0; i < m_iKept; ++i) m_pxEntries[n++] = m_axKept[i];
        *m_piCount = n;
    }
    return VZ_UI_DlgOkCancel::VOnOk();
}

// ---- Panorama -----------------------------------------------------------------------------------

void VZ_PanoramaFollower::FollowPicture(const WCHAR* pszName, VZ_Texture*& pxTexture, Picture& xPicture)
{
    const std::u16string sName(pszName, std::find(pszName, pszName + kPathCapacity, u'\0'));
    // bLoaded tells "not looked at yet" from "looked at, no name", so even an empty first name
    // releases the texture the target held before.
    if (xPicture.bLoaded && sName == xPicture.sLoaded) return;
    ReleaseTextureRef(pxTexture);
    VZ_TextureManager* pxTextures = TGlobal<VZ_TextureManager>::Get();
    if (!sName.empty() && IsNameInsideFolder(sName.c_str()) && pxTextures) {
        pxTexture = pxTextures->GetInFolder(sName.c_str(), nullptr, 0);
        ++m_iLoads;
    }
    // Recorded whether or not a picture came back, so a name that fails to load is not tried again
    // on every call.
    xPicture.sLoaded = sName;
    xPicture.bLoaded = true;
}

void VZ_PanoramaFollower::Follow(const VZ_CourseEnvironment& xEnvironment)
{
    FollowPicture(xEnvironment.acPanorama1, m_xShown.pxTexture, m_axPictures[0]);
    FollowPicture(xEnvironment.acPanorama2, m_xShown.pxSecondTexture, m_axPictures[1]);
    m_xShown.fHeightOffset = xEnvironment.afPanorama[0];
    m_xShown.fRotation = xEnvironment.afPanorama[1];
    m_xShown.fHeightFactor = xEnvironment.afPanorama[2];
}

// The sliders start from the record's values because VUpdate copies them back on every call; other
// starting values would overwrite the course's. They read the parameter, as m_xEnvironment is
// declared after them and is not bound yet.
VZ_UI_PanoramaDlg::VZ_UI_PanoramaDlg(VZ_CourseEnvironment& xEnvironment, std::u16string sTexturesFolder)
    : VZ_UI_DlgOkCancel(UI::ScreenWidth() * 0.2425f, UI::ScreenHeight() * 0.151667f, UI::ScreenWidth() * 0.5f,
                        UI::ScreenHeight() * 0.613333f, u"", 0x3F),
      m_xHeight{-100.0f, 100.0f, xEnvironment.afPanorama[0], 1.0f, 10.0f},
      m_xRotation{0.0f, 360.0f, xEnvironment.afPanorama[1], 1.0f, 10.0f}, m_xScale{0.1f, 10.0f,
                                                                                   xEnvironment.afPanorama[2], 0.1f,
                                                                                   1.0f},
      m_xEnvironment(xEnvironment), m_sFolder(std::move(sTexturesFolder))
{
    VSetTitleById(287);
    const float W = UI::ScreenWidth(), H = UI::ScreenHeight();
    auto At = [&](float fx, float fy) { return std::pair{x + W * fx, y + H * fy}; };
    auto [tx, ty] = At(0.02f, 0.043333f);
    AddChild(Label(tx, ty, W * 0.16875f, H * 0.023333f, 288));
    auto [ex, ey] = At(0.055f, 0.083333f);
    // The box is given the record's own array, so there is no separate copy of the name to bring
    // back on OK.
    AddChild(new VZ_UI_EditBox(ex, ey, W * 0.39f, H * 0.026667f, m_xEnvironment.acPanorama1,
                               static_cast<int>(kPathCapacity), TemplateColour(5), 0x14, nullptr, nullptr, 0));
    auto [cx, cy] = At(0.1175f, 0.141666f);
    AddChild(new VZ_UI_Button(cx, cy, W * 0.09875f, H * 0.026667f, 140, &OnChangeTexture, 0, this, 0));
    auto [lx, ly] = At(0.2775f, 0.141666f);
    AddChild(new VZ_UI_Button(lx, ly, W * 0.09875f, H * 0.026667f, 181, &OnClearTexture, 0, this, 0));
    const struct {
        float fy;
        int iText;
        VZ_UI_SliderValue* pxValue;
    } axSliders[] = {{0.216667f, 99, &m_xHeight}, {0.323333f, 265, &m_xRotation}, {0.416667f, 49, &m_xScale}};
    for (const auto& s : axSliders) {
        auto [sx, sy] = At(0.02f, s.fy);
        AddChild(Label(sx, sy, W * 0.16875f, H * 0.023333f, s.iText));
        AddChild(new VZ_UI_SliderBar(x + W * 0.041875f, sy + H * 0.04f, W * 0.41625f, H * 0.026042f, s.pxValue, 0xD));
    }
}

int VZ_UI_PanoramaDlg::VUpdate()
{
    // The sliders rule while the dialog is open: a value written to these fields from elsewhere is
    // overwritten on the next update.
    m_xEnvironment.afPanorama[0] = m_xHeight.value;
    m_xEnvironment.afPanorama[1] = m_xRotation.value;
    m_xEnvironment.afPanorama[2] = m_xScale.value;
    return VZ_UI_DlgOkCancel::VUpdate();
}

int VZ_UI_PanoramaDlg::VOnOk()
{
    // The name check reads up to the first zero, so one is forced at the end of the array.
    m_xEnvironment.acPanorama1[kPathCapacity - 1] = 0;
    // A typed name that leaves the textures folder is refused: the course carries it to every player.
    if (!IsNameInsideFolder(m_xEnvironment.acPanorama1)) return 0;
    return VZ_UI_DlgOkCancel::VOnOk();
}

void VZ_UI_PanoramaDlg::ClearTexture()
{
    std::fill(m_xEnvironment.acPanorama1, m_xEnvironment.acPanorama1 + kPathCapacity, 0);
}

int VZ_UI_PanoramaDlg::OnClearTexture(int, void* pData, int)
{
    static_cast<VZ_UI_PanoramaDlg*>(pData)->ClearTexture();
    return 1;
}

int VZ_UI_PanoramaDlg::OnChangeTexture(int, void* pData, int)
{
    auto* pxThis = static_cast<VZ_UI_PanoramaDlg*>(pData);
    const std::u16string sName = ChoosePictureInFolder(pxThis->m_sFolder, pxThis->m_xEnvironment.acPanorama1);
    // An empty result, from Cancel or a file outside the folder, leaves the current name as it
    // was.
    if (!sName.empty()) CopyName(pxThis->m_xEnvironment.acPanorama1, sName);
    return 1;
}

std::u16string ChoosePictureInFolder(const std::u16string& sFolder, const WCHAR* szCurrent)
{
    FileList xList(u"*.PNG", sFolder.c_str());
    // The assignment replaces the whole list, so *.PNG is named again here.
    xList.patterns = {u"*.BMP", u"*.DDS", u"*.DIB", u"*.HDR", u"*.JPG", u"*.PFM", u"*.PNG", u"*.PPM", u"*.TGA"};
    VZ_UI_TexturePreview xChooser(xList, szCurrent);
    GetUIManager().Push(&xChooser);
    GetUIManager().RunModal(&xChooser);
    GetUIManager().Remove(&xChooser);
    if (!xChooser.ok) return {};
    return InsideFolder(xChooser.GetResultPath(), sFolder);
}
}  // namespace VZR
