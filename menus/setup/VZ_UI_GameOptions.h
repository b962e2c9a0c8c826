// VZ_UI_GameOptions: the set-up panel of a round's rules: the tee (one button per named tee of
// the course, else "Tee 1".."Tee 5"), the pin placement, the course conditions, the scoring
// type with its description, mulligans and gimmies. The short form shows only the tee and pin
// rows and stores nothing. Commit stores the choices (and draws a new PinRand); the destructor
// commits, and pages that validate the rules commit earlier.
//
// A course may list more tees than the five buttons of the row: the row shows the first five,
// and a set-up tee beyond them selects the last shown.
//
// Owned by its page, deleted before the page's own destructor; widgets are the page's
// children. Main thread only.
#pragma once

#include "VZTypes.h"
#include "menus/setup/VZ_SetupPanel.h"

namespace VZR {

class VZ_BaseGameModeData;
class VZ_BaseMenuScreen;
class VZ_UI_Button;
class VZ_UI_Item;
class VZ_UI_ListBox;
class VZ_UI_ListBoxElement;
class VZ_UI_StaticText;
class VZ_UI_StickyButton;

// One mulligan choice: the count per hole (999 without limit), the texts of its button.
struct VZ_MulliganOption {
    int count;
    int perRound;
    int textId;
    const WCHAR* label;
    int suffixId;
};
struct VZ_GimmieOption {
    float metres;
    int textId;
};

class VZ_UI_GameOptions : public VZ_SetupPanelBase {
public:
    static constexpr int kTees = 5, kPins = 3, kConditions = 3, kMulligans = 5, kGimmies = 6;
    static const VZ_MulliganOption s_axMulliganOptions[kMulligans];
    static const VZ_GimmieOption s_axGimmieOptions[kGimmies];
    static constexpr int kScoringTexts[5] = {1001071, 1001073, 1001074, 1001072, 1001164};
    static constexpr int kScoringValues[5] = {0, 1, 2, 3, 4};

    VZ_UI_GameOptions(VZ_BaseGameModeData& data, bool teeAndPinOnly, VZ_BaseMenuScreen& page);
    ~VZ_UI_GameOptions() override;

    void VDrawContents(int active, int layer) override;

    void Commit();
    void HideMulligansAndGimmies();
    // Shows the description of the row's value and takes the value as the scoring.
    void OnScoringRow(VZ_UI_ListBoxElement* row);
    void FillScoringList();

    // The texts of the rows' buttons.
    static void MulliganText(int index, WCHAR* text, size_t capacity);
    static void GimmieText(int index, WCHAR* text, size_t capacity);
    static int ScoringDescription(int scoring);

    int m_abTee[kTees] = {};
    int m_abPin[kPins] = {};
    int m_abCourseConditions[kConditions] = {};
    int m_abMulligans[kMulligans] = {};
    int m_abGimmies[kGimmies] = {};
    VZ_UI_ListBox* m_pxScoringList = nullptr;
    VZ_UI_StaticText* m_pxScoringText = nullptr;
    VZ_UI_Item* m_pxScoringCaption = nullptr;
    VZ_UI_Item* m_pxNotice = nullptr;
    VZ_UI_Item* m_pxMulligansCaption = nullptr;
    VZ_UI_StickyButton* m_apxMulliganButtons[kMulligans] = {};
    VZ_UI_Item* m_pxGimmiesCaption = nullptr;
    VZ_UI_StickyButton* m_apxGimmieButtons[kGimmies] = {};
    VZ_UI_StickyButton* m_apxTeeButtons[kTees] = {};
    int m_iScoring = 0;
    int m_bTeeAndPinOnly = 0;

private:
    void BuildTeeRow();
    static int OnTeeButton(int code, void* panel, int index);
    static int OnPinButton(int code, void* panel, int index);
    static int OnCourseConditionsButton(int code, void* panel, int index);
    static int OnMulligansButton(int code, void* panel, int index);
    static int OnGimmiesButton(int code, void* panel, int index);
    static void OnScoringList(int code, VZ_UI_ListBoxElement* row, void* panel);

    VZ_BaseMenuScreen* m_pxPage;
    VZ_BaseGameModeData* m_pxGameModeData;
    int m_iTeeButtons = 0;
};

}  // namespace VZR
