/*
 * Builds the options page from widgets bound to the dialog's own fields and applies those fields
 * on OK. The constructor fetches the flag picture, adds the flags, then either shrinks the dialog
 * or adds the units and the field of view. The buttons point at entries of the tick arrays and the
 * slider at m_xFieldOfView, so VOnOk reads the choices there without asking a widget. Languages
 * are ticked and stored by index; LanguagePosition turns the index into the table position that is
 * selected.
 */
#include "menus/VZ_UI_GameOptionsDlg.h"

#include <algorithm>
#include <cmath>

#include "foundation/VZ_GameOptions.h"
#include "foundation/VZ_Language.h"
#include "foundation/VZ_Log.h"
#include "frontend/IVZ_FrontEndHost.h"
#include "menus/VZ_BaseMenuScreen.h"
#include "render/VZ_FontTable.h"
#include "render/VZ_Rendering.h"
#include "render/VZ_RenderingText.h"
#include "render/VZ_Texture.h"
#include "ui/core/VZ_UI_Screen.h"
#include "ui/widgets/VZ_UI_Button.h"
#include "ui/widgets/VZ_UI_RadioButtons.h"
#include "ui/widgets/VZ_UI_StaticText.h"
#include "ui/widgets/VZ_UI_TickItem.h"
#include "ui/widgets/VZ_UI_TickItemButton.h"

namespace VZR {

namespace {

constexpr float kPi = 3.14159265358979f;
constexpr DWORD kLabelColour = 0xff000000u;
constexpr int kLabelFont = 2;

}  // namespace

bool VZ_UI_GameOptionsDlg::IsLanguageAllowed(const std::vector<int>& allowed, int index)
{
    if (allowed.empty()) return index == 0;
    return std::find(allowed.begin(), allowed.end(), index) != allowed.end();
}

int VZ_UI_GameOptionsDlg::LanguagePosition(int index)
{
    // Position and index differ for two languages: 5 gives 12 and 6 gives 20. The range check also
    // sends negative indexes to 0.
    return index >= 0 && index < kLanguageCount ? kLanguagePositions[index] : 0;
}

VZ_UI_GameOptionsDlg::VZ_UI_GameOptionsDlg(int languageOnly, const std::vector<int>& allowedLanguages,
                                           const WCHAR* interfaceFolder, IVZ_FrontEndHost* host)
    : VZ_UI_DlgOkCancel(0.0f, 0.0f, 0.55f * UI::ScreenWidth(), 0.35f * UI::ScreenHeight(), GetUIString(kTitleText),
                        kStyle),
      m_iLanguageOnly(languageOnly), m_pxHost(host)
{
    m_pxFlagTexture = GetMenuPicture(u"LangSel.png", interfaceFolder);
    if (m_pxFlagTexture != nullptr) AddFlags(allowedLanguages);
    if (languageOnly != 0) {
        VSetTitle(u"");
        // The height drops from 0.35 to 0.175 of the screen. The flags end at 0.035 + 0.08 = 0.115
        // at the lowest, so the row still fits.
        VSetSize(w, h / 2.0f);
        if (cancelButton != nullptr) cancelButton->SetVisible(false);
    } else {
        AddFullForm();
    }
}

VZ_UI_GameOptionsDlg::~VZ_UI_GameOptionsDlg()
{
    ReleaseTextureRef(m_pxFlagTexture);
}

void VZ_UI_GameOptionsDlg::AddFlags(const std::vector<int>& allowed)
{
    const float sw = UI::ScreenWidth(), sh = UI::ScreenHeight();
    auto* group = new VZ_UI_RadioButtons(x, y, w, h, nullptr, 0, this);
    int current = static_cast<int>(ReadLanguageIndex());
    // A stored value of 8 or more, or one the list lacks, opens at 0. The range check also keeps
    // the index inside the tick array.
    if (current < 0 || current >= kLanguageCount || !IsLanguageAllowed(allowed, current)) current = 0;
    m_aiLanguageTicks[current] = 1;
    int n = 0;
    for (int i = 0; i < kLanguageCount; ++i)
        if (IsLanguageAllowed(allowed, i)) ++n;
    // Keeps the division below valid when the list holds no known index.
    n = std::max(n, 1);
    const float rowWidth = m_iLanguageOnly != 0 ? 0.55f : 0.8f;
    const float slot = (rowWidth - 0.055f) / static_cast<float>(n);
    const float gap = 0.1f * slot;
    float tw = slot - gap, th = 0.8f * tw;
    // Heights are capped at 0.08 of the screen. Three flags in the language-only form give slot
    // 0.165, tw 0.1485 and th 0.1188, which shrink to 0.1 by 0.08. The width is scaled first,
    // while th still holds the uncapped height.
    if (th > 0.08f) {
        tw *= 0.08f / th;
        th = 0.08f;
    }
    const float texels = static_cast<float>(std::max<UINT>(m_pxFlagTexture->GetWidth(), 1));
    int k = 0;
    for (int i = 0; i < kLanguageCount; ++i) {
        if (!IsLanguageAllowed(allowed, i)) continue;
        // Here k counts placed flags, not languages, so skipped ones leave no hole: {0, 2, 5} in
        // the language-only form start at 0.03575, 0.15225 and 0.26875.
        const float fx = 0.0275f + gap / 2.0f + static_cast<float>(k) * (tw + gap);
        // The picture holds eight equal tiles side by side, tile i starting at i/8. One texel is
        // cut from each side to stay off the neighbouring flag: in a picture 512 wide, tile 0
        // spans texels 1 to 63.
        auto* flag = new VZ_UI_TickItemButton(
            x + fx * sw, y + 0.035f * sh, tw * sw, th * sh, static_cast<float>(i) / 8.0f + 1.0f / texels, 1.0f / texels,
            1.0f / 8.0f - 2.0f / texels, 1.0f - 2.0f / texels, m_pxFlagTexture, &m_aiLanguageTicks[i], 0);
        group->AddOption(flag, i, VZ_UI_RadioButtons::kOwned);
        m_apxFlags.push_back(flag);
        ++k;
    }
    AddChild(group);
}

void VZ_UI_GameOptionsDlg::AddFullForm()
{
    const float sw = UI::ScreenWidth(), sh = UI::ScreenHeight();
    auto at = [&](float fx, float fy) { return std::pair<float, float>{x + fx * sw, y + fy * sh}; };
    const VZ_GameOptions& options = GetGameOptions();
    // An unknown unit counts as 0, which keeps the index inside the three ticks.
    const int units = options.m_iUnits >= 0 && options.m_iUnits <= 2 ? options.m_iUnits : 0;
    m_aiUnitsTicks[units] = 1;

    auto [ux, uy] = at(0.015625f, 0.141667f);
    auto* unitsLabel = new VZ_UI_StaticText(ux, uy, 0.210938f * sw, 0.02474f * sh, 1000111, kLabelColour, 0);
    unitsLabel->SetFont(kLabelFont);
    AddChild(unitsLabel);
    auto* group = new VZ_UI_RadioButtons(x, y, w, h, nullptr, 0, this);
    const int unitTexts[2] = {1000112, 1000113};
    const float unitRows[2] = {0.183333f, 0.22f};
    for (int i = 0; i < 2; ++i) {
        auto [tx, ty] = at(0.039063f, unitRows[i]);
        group->AddOption(
            new VZ_UI_TickItem(tx, ty, 0.117188f * sw, 0.020833f * sh, unitTexts[i], &m_aiUnitsTicks[i], 0), i,
            VZ_UI_RadioButtons::kOwned);
    }
    AddChild(group);

    auto [fx, fy] = at(0.015625f, 0.323333f);
    auto* fovLabel = new VZ_UI_StaticText(fx, fy, 0.5f * sw, 0.02474f * sh, 1001285, kLabelColour, 0);
    fovLabel->SetFont(kLabelFont);
    AddChild(fovLabel);
    // The option is held in radians and the slider in degrees, from 30 to 90: a stored 1.0472
    // shows as 60.
    m_xFieldOfView = {30.0f, 90.0f, options.m_fFieldOfView * 180.0f / kPi, 1.0f, 10.0f};
    auto [sx, sy] = at(0.015625f, 0.353333f);
    AddChild(new VZ_UI_SliderBar(sx, sy, 0.25f * sw, 0.022135f * sh, &m_xFieldOfView,
                                 VZ_UI_SliderBar::kShowValue | VZ_UI_SliderBar::kNumber | VZ_UI_SliderBar::kWhole));
}

int VZ_UI_GameOptionsDlg::GetChosenLanguage() const
{
    for (int i = 0; i < kLanguageCount; ++i)
        if (m_aiLanguageTicks[i] != 0) return i;
    return 0;
}

int VZ_UI_GameOptionsDlg::VOnOk()
{
    if (m_iLanguageOnly == 0) {
        VZ_GameOptions& options = GetGameOptions();
        // Only the second tick alone gives 1; both or neither give 0.
        options.m_iUnits = m_aiUnitsTicks[1] != 0 && m_aiUnitsTicks[0] == 0 ? 1 : 0;
        options.m_fFieldOfView = m_xFieldOfView.value * kPi / 180.0f;
        if (m_pxHost != nullptr)
            m_pxHost->VSetActiveCameraFieldOfView(std::clamp(options.m_fFieldOfView, kMinFieldOfView, kMaxFieldOfView));
    }
    const int index = GetChosenLanguage();
    VZ_Language& language = GetLanguage();
    // This is already a table position, not an index, so it goes back to SelectLanguage below
    // without conversion.
    const int previous = language.GetCurrentLanguage();
    if (language.SelectLanguage(LanguagePosition(index))) {
        // Written only once the tables have loaded, and as the index: choosing 5 selects position
        // 12 but stores 5.
        WriteLanguageIndex(static_cast<DWORD>(index));
    } else {
        LogMessage(u"Language %d could not be loaded; the texts stay as they were\n", index);
        if (previous >= 0 && previous < VZ_Language::kLanguagePositions) language.SelectLanguage(previous);
    }
    VZ_FontTable& fonts = VZ_Rendering::GetFontTable();
    // Comes after the selection because the character list is that of the language now in force.
    // Fonts that were not built yet are left alone.
    if (fonts.IsBuilt() && language.GetCharacterList() != nullptr) fonts.CreateFonts(language.GetCharacterList());
    return VZ_UI_DlgOkCancel::VOnOk();
}

}  // namespace VZR
