// VZ_UI_GameOptionsDlg: the page on which the player chooses the interface language (a row of
// flags), the units and the camera's field of view. Two forms:
//   the full form, the fifth page of the options dialog;
//   the language-only form, shown once by the start-up while no language is stored ("Lang"
//   missing): only the flags and OK, half as high, no title, no Cancel.
// Only the allowed languages get a flag (with no allowed list, English alone). OK stores the
// language index as "Lang" and switches the texts and the fonts at once; the full form also
// puts the units and the field of view into the options record (and the active camera).
//
// A language whose tables cannot be loaded is not taken: the texts stay in the language they
// were, and "Lang" is not written, so the next start does not fail on it.
//
// Built by its caller, pushed, run modally and destroyed. Sizes are fractions of the back
// buffer at construction. Main thread only.
#pragma once

#include <vector>

#include "ui/widgets/VZ_UI_DlgOkCancel.h"
#include "ui/widgets/VZ_UI_SliderBar.h"

namespace VZR {

class IVZ_FrontEndHost;
class VZ_Texture;
class VZ_UI_RadioButtons;
class VZ_UI_TickItemButton;

class VZ_UI_GameOptionsDlg : public VZ_UI_DlgOkCancel {
public:
    static constexpr int kLanguageCount = 8;
    static constexpr int kTitleText = 1000056;  // "Game"
    static constexpr uint32_t kStyle = 55;
    // The table position of each language index.
    static constexpr int kLanguagePositions[kLanguageCount] = {0, 1, 2, 3, 4, 12, 20, 7};
    static constexpr float kMinFieldOfView = 0.017453292f;
    static constexpr float kMaxFieldOfView = 1.5707964f;

    // languageOnly: 1 for the start-up form. allowedLanguages: the indexes the build may offer;
    // the flags come from "LangSel.png" in the interface folder.
    VZ_UI_GameOptionsDlg(int languageOnly, const std::vector<int>& allowedLanguages, const WCHAR* interfaceFolder,
                         IVZ_FrontEndHost* host);
    ~VZ_UI_GameOptionsDlg() override;

    int VOnOk() override;

    // The index is in the list; with an empty list only index 0 is.
    static bool IsLanguageAllowed(const std::vector<int>& allowedLanguages, int index);
    // The table position of an index (0 above 7).
    static int LanguagePosition(int index);

    // The first ticked language (0 when none).
    int GetChosenLanguage() const;
    const std::vector<VZ_UI_TickItemButton*>& GetFlags() const { return m_apxFlags; }
    VZ_UI_SliderValue& GetFieldOfView() { return m_xFieldOfView; }
    int* GetUnitsTicks() { return m_aiUnitsTicks; }
    bool IsLanguageOnly() const { return m_iLanguageOnly != 0; }

private:
    void AddFlags(const std::vector<int>& allowedLanguages);
    void AddFullForm();

    int m_aiLanguageTicks[kLanguageCount] = {};
    int m_aiUnitsTicks[3] = {};
    VZ_UI_SliderValue m_xFieldOfView{0.0f, 100.0f, 50.0f, 1.0f, 10.0f};
    VZ_Texture* m_pxFlagTexture = nullptr;
    int m_iLanguageOnly = 0;
    IVZ_FrontEndHost* m_pxHost = nullptr;
    std::vector<VZ_UI_TickItemButton*> m_apxFlags;  // children of the radio group
};

}  // namespace VZR
