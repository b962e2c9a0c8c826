/*
 * Builds the rows of round options on a page and carries the choices back into the game mode data.
 * Each button row is bound to an int array of the panel, and a press goes through a static
 * callback to SetOnly, so that one choice per row stands; scoring uses a list box. The data is
 * read while the controls are built and written by Commit, which the destructor also runs. In
 * between, a choice lives only in the flags and the list.
 */
#include "menus/setup/VZ_UI_GameOptions.h"

#include <algorithm>
#include <cstdlib>

#include "foundation/VZ_DistanceText.h"
#include "foundation/VZ_GameOptions.h"
#include "foundation/VZ_Language.h"
#include "menus/VZ_BaseMenuScreen.h"
#include "menus/setup/VZ_SetupPanel.h"
#include "platform/VZPlatformText.h"
#include "render/VZ_RenderingText.h"
#include "round/setup/VZ_BaseGameModeData.h"
#include "ui/core/VZ_UI_Skin.h"
#include "ui/widgets/VZ_UI_ListBox.h"
#include "ui/widgets/VZ_UI_ListBoxElement.h"
#include "ui/widgets/VZ_UI_StaticText.h"
#include "ui/widgets/VZ_UI_StickyButton.h"

namespace VZR {

namespace {

// Left edges of the two columns, as fractions of the screen width; the other sizes here are
// fractions of the width or height too.
constexpr float kLeft = 0.046875f, kRight = 0.46875f;
constexpr float kCaptionW = 0.09765625f, kCaptionH = 0.052083332f;
constexpr float kOptionsGap = 0.0078125f, kOptionsButtonH = 0.065104164f;
constexpr float kTeeW = 0.146484375f, kSmallW = 0.09765625f, kMulliganW = 0.087890625f, kGimmieW = 0.068359375f;
constexpr int kNoneText = 157;
constexpr int kNoticeText = 1001236;
constexpr float kInchesPerMetre = 39.37f;

using Callback = int (*)(int, void*, int);

// A row of sticky buttons bound to flags; returns the buttons through out when given.
void AddRow(VZ_BaseMenuScreen& page, float left, float top, float width, int count, const WCHAR* const* texts,
            int* flags, Callback callback, void* panel, VZ_UI_StickyButton** out)
{
    // Buttons step by width plus gap: on a screen 1024 wide, the third pin button stands at
    // (0.046875 + 2 * 0.10546875) * 1024 = 264. Each button keeps the address of its flag, so the
    // flag array must live as long as the buttons.
    const float sw = Setup::ScreenW(), sh = Setup::ScreenH();
    for (int i = 0; i < count; ++i) {
        VZ_UI_StickyButton* button =
            Setup::AddStickyButton(page, (left + static_cast<float>(i) * (width + kOptionsGap)) * sw, top * sh,
                                   width * sw, kOptionsButtonH * sh, texts[i], &flags[i], callback, panel, i);
        if (out != nullptr) out[i] = button;
    }
}

}  // namespace

// Commit stores the index into this table, so changing the order changes what a stored value
// means. An entry needs a text id or a label, since MulliganText uses the label whenever the id is
// 0.
const VZ_MulliganOption VZ_UI_GameOptions::s_axMulliganOptions[kMulligans] = {
    {0, 0, kNoneText, nullptr, 0}, {1, 0, 0, u"1", 1001289},      {2, 0, 0, u"2", 1001289},
    {3, 0, 0, u"3", 1001289},      {999, 0, 1000115, nullptr, 0},
};

// Distances in metres, which GimmieText shows as none, 3, 6, 9, 12 and 18 inches. Here too the
// set-up holds the index, not the distance.
const VZ_GimmieOption VZ_UI_GameOptions::s_axGimmieOptions[kGimmies] = {
    {0.0f, 0}, {0.0762f, 0}, {0.1524f, 0}, {0.2286f, 0}, {0.3048f, 0}, {0.4572f, 0},
};

// The index must lie within the table; it is not checked. Index 2 gives "2", a space and the
// suffix text, while the first and last entries are a language text alone.
void VZ_UI_GameOptions::MulliganText(int index, WCHAR* text, size_t capacity)
{
    const VZ_MulliganOption& option = s_axMulliganOptions[index];
    const WCHAR* base = option.textId != 0 ? GetUIString(static_cast<DWORD>(option.textId)) : option.label;
    if (option.suffixId != 0)
        Platform::FormatWideBuffer(text, capacity, u"%s %s", base, GetUIString(static_cast<DWORD>(option.suffixId)));
    else Platform::FormatWideBuffer(text, capacity, u"%s", base);
}

void VZ_UI_GameOptions::GimmieText(int index, WCHAR* text, size_t capacity)
{
    const VZ_GimmieOption& option = s_axGimmieOptions[index];
    // A text id wins over the distance, and a distance of exactly 0 shows the "none" text.
    // Otherwise half an inch is added before the cut to a whole number: 0.4572 * 39.37 is just
    // under 18 and would come out as 17 without it.
    if (option.textId != 0)
        Platform::FormatWideBuffer(text, capacity, u"%s", GetUIString(static_cast<DWORD>(option.textId)));
    else if (option.metres == 0.0f) Platform::FormatWideBuffer(text, capacity, u"%s", GetUIString(kNoneText));
    else Platform::FormatWideBuffer(text, capacity, u"%d\"", static_cast<int>(option.metres * kInchesPerMetre + 0.5f));
}

// Gives the language text id for a scoring value, or 0 for an unknown one, which OnScoringRow
// turns into an empty description.
int VZ_UI_GameOptions::ScoringDescription(int scoring)
{
    switch (scoring) {
    case 0:
        return 1001076;
    case 1:
        return 1001243;
    case 2:
        return 1001241;
    case 3:
        return 1001240;
    case 4:
        return 1001163;
    default:
        return 0;
    }
}

// Keeps references to the page and the data, so both must outlive the panel's use of them. For
// each row the flags are set from the data before the buttons bound to them are made.
VZ_UI_GameOptions::VZ_UI_GameOptions(VZ_BaseGameModeData& data, bool teeAndPinOnly, VZ_BaseMenuScreen& page)
    : m_bTeeAndPinOnly(teeAndPinOnly ? 1 : 0), m_pxPage(&page), m_pxGameModeData(&data)
{
    const float sw = Setup::ScreenW(), sh = Setup::ScreenH();
    m_iScoring = data.Scoring;
    Setup::AddCaption(page, kLeft * sw, 0.125f * sh, kCaptionW * sw, kCaptionH * sh, 1000948);
    BuildTeeRow();

    Setup::SetOnly(m_abPin, kPins, data.Pin);
    Setup::AddCaption(page, kLeft * sw, 0.275f * sh, kCaptionW * sw, kCaptionH * sh, 1001075);
    const WCHAR* pins[kPins] = {GetUIString(1000984), GetUIString(1000985), GetUIString(1000986)};
    AddRow(page, kLeft, 0.31875f, kSmallW, kPins, pins, m_abPin, &OnPinButton, this, nullptr);
    // The short form ends here without scoring, mulligan or gimmie controls, which is why the
    // methods that use those widgets test the pointers first.
    if (teeAndPinOnly) return;

    Setup::SetOnly(m_abCourseConditions, kConditions, data.CourseSetup);
    Setup::AddCaption(page, kRight * sw, 0.275f * sh, kCaptionW * sw, kCaptionH * sh, 1001119);
    const WCHAR* conditions[kConditions] = {GetUIString(1001244), GetUIString(1000985), GetUIString(1001120)};
    AddRow(page, kRight, 0.31875f, kSmallW, kConditions, conditions, m_abCourseConditions, &OnCourseConditionsButton,
           this, nullptr);

    m_pxScoringCaption = Setup::AddCaption(page, kLeft * sw, 0.425f * sh, kCaptionW * sw, kCaptionH * sh, 1001070);
    m_pxScoringList =
        new VZ_UI_ListBox(Setup::ListPos(kLeft * sw), Setup::ListPos(0.46875f * sh), Setup::Floor(0.29296875f * sw),
                          Setup::Floor(0.13020833f * sh), &OnScoringList, 0, this);
    page.AddChild(m_pxScoringList);
    m_pxScoringText = new VZ_UI_StaticText(0.05078125f * sw, 0.60625f * sh, 0.283203125f * sw, 0.13020833f * sh, u"",
                                           UIColour(0, 0xffu), VZ_UI_StaticText::kWrap);
    m_pxScoringText->SetFont(2);
    page.AddChild(m_pxScoringText);
    // Has to come after both the list and the description text are made: FillScoringList returns
    // at once if either is missing, and selecting the current row fills the description.
    FillScoringList();

    Setup::SetOnly(m_abMulligans, kMulligans, data.Mulligans);
    m_pxMulligansCaption = Setup::AddCaption(page, kRight * sw, 0.425f * sh, kCaptionW * sw, kCaptionH * sh, 1000114);
    WCHAR mulligans[kMulligans][64];
    const WCHAR* mulliganTexts[kMulligans];
    // The texts are formatted into local buffers first because AddRow takes an array of pointers.
    for (int i = 0; i < kMulligans; ++i) {
        MulliganText(i, mulligans[i], 64);
        mulliganTexts[i] = mulligans[i];
    }
    // These buttons, like the gimmie ones, are kept so that HideMulligansAndGimmies can reach
    // them.
    AddRow(page, kRight, 0.46875f, kMulliganW, kMulligans, mulliganTexts, m_abMulligans, &OnMulligansButton, this,
           m_apxMulliganButtons);
    auto* notice = new VZ_UI_StaticText(kRight * sw, 0.55625f * sh, 0.46875f * sw, 0.13020833f * sh, kNoticeText,
                                        UIColour(0, 0xffu), VZ_UI_StaticText::kWrap);
    notice->SetFont(2);
    page.AddChild(notice);
    m_pxNotice = notice;

    Setup::SetOnly(m_abGimmies, kGimmies, data.Gimmies);
    m_pxGimmiesCaption = Setup::AddCaption(page, kRight * sw, 0.64375f * sh, kCaptionW * sw, kCaptionH * sh, 1000110);
    WCHAR gimmies[kGimmies][32];
    const WCHAR* gimmieTexts[kGimmies];
    for (int i = 0; i < kGimmies; ++i) {
        GimmieText(i, gimmies[i], 32);
        gimmieTexts[i] = gimmies[i];
    }
    AddRow(page, kRight, 0.6875f, kGimmieW, kGimmies, gimmieTexts, m_abGimmies, &OnGimmiesButton, this,
           m_apxGimmieButtons);
}

void VZ_UI_GameOptions::BuildTeeRow()
{
    const float sh = Setup::ScreenH();
    const auto& tees = m_pxGameModeData->TeeList;
    WCHAR texts[kTees][64];
    const WCHAR* pointers[kTees];
    if (!tees.empty()) {
        // No more than kTees buttons are made, however long the list is, because the flag and
        // button arrays have that size.
        m_iTeeButtons = std::min(static_cast<int>(tees.size()), kTees);
        for (int i = 0; i < m_iTeeButtons; ++i) {
            if (tees[static_cast<size_t>(i)].Name[0] != 0)
                Platform::FormatWideBuffer(texts[i], 64, u"%s", tees[static_cast<size_t>(i)].Name);
            else Platform::FormatWideBuffer(texts[i], 64, u"Tee %d", i + 1);
            pointers[i] = texts[i];
        }
        // Out of range values go to the nearest button: with three tees, Tee 5 gives index 2 and
        // Tee 0 gives index 0.
        Setup::SetOnly(m_abTee, kTees, std::clamp(m_pxGameModeData->Tee - 1, 0, m_iTeeButtons - 1));
    } else {
        m_iTeeButtons = kTees;
        for (int i = 0; i < kTees; ++i) {
            Platform::FormatWideBuffer(texts[i], 64, u"Tee %d", i + 1);
            pointers[i] = texts[i];
        }
        const int tee = m_pxGameModeData->Tee;
        // Without a tee list a value outside 1 to kTees falls back to the first button, not to the
        // nearest one.
        Setup::SetOnly(m_abTee, kTees, tee >= 1 && tee <= kTees ? tee - 1 : 0);
    }
    AddRow(*m_pxPage, kLeft, 0.16875f, kTeeW, m_iTeeButtons, pointers, m_abTee, &OnTeeButton, this, m_apxTeeButtons);
    for (int i = 0; i < m_iTeeButtons; ++i) {
        // Fonts 2 and 0 are measured in that order, and font 1 is taken unmeasured when the name
        // fits neither.
        VZ_UI_StickyButton* button = m_apxTeeButtons[i];
        // The largest font the name fits in.
        if (VZ_Rendering::GetTextWidth(button->GetText(), 2, 1.0f, 0.0f) < button->w) button->font = 2;
        else if (VZ_Rendering::GetTextWidth(button->GetText(), 0, 1.0f, 0.0f) < button->w) button->font = 0;
        else button->font = 1;
        // Tee lengths come from the list, so the plain numbered buttons get no length under them.
        if (tees.empty()) continue;
        WCHAR length[64];
        // The application's distance text: the player's units with the short unit name.
        FormatDistanceText(length, 64, tees[static_cast<size_t>(i)].Length, kDistanceUnitName | kDistanceShortName,
                           GetGameOptions().m_iUnits);
        auto* text = new VZ_UI_StaticText(button->x, button->y + button->h + 0.0052083335f * sh, button->w, button->h,
                                          length, 0xff000000u, VZ_UI_StaticText::kCentreX);
        text->SetFont(0);
        m_pxPage->AddChild(text);
    }
}

// Commits a last time, so the data, and in the full form the scoring list, must still exist when
// the panel is destroyed.
VZ_UI_GameOptions::~VZ_UI_GameOptions()
{
    Commit();
}

void VZ_UI_GameOptions::VDrawContents(int, int) {}

// Selects the row that matches the set-up's scoring. If none of the five values matches, no row is
// selected here.
void VZ_UI_GameOptions::FillScoringList()
{
    if (m_pxScoringList == nullptr || m_pxScoringText == nullptr) return;
    m_pxScoringList->Clear();
    m_iScoring = m_pxGameModeData->Scoring;
    for (int i = 0; i < 5; ++i) {
        VZ_UI_ListBoxElement* row = m_pxScoringList->AddRow(GetUIString(static_cast<DWORD>(kScoringTexts[i])),
                                                            static_cast<int>(0xff000000u), kScoringValues[i]);
        if (row != nullptr && kScoringValues[i] == m_pxGameModeData->Scoring) {
            m_pxScoringList->SelectOnly(row);
            OnScoringRow(row);
        }
    }
}

// Changes only the panel's own value and the description; the set-up gets its scoring from the
// selected row in Commit. A null row keeps what is shown.
void VZ_UI_GameOptions::OnScoringRow(VZ_UI_ListBoxElement* row)
{
    if (row == nullptr) return;
    m_iScoring = row->userData;
    if (m_pxScoringText != nullptr) {
        const int text = ScoringDescription(m_iScoring);
        m_pxScoringText->VSetText(text != 0 ? GetUIString(static_cast<DWORD>(text)) : u"");
    }
}

void VZ_UI_GameOptions::OnScoringList(int, VZ_UI_ListBoxElement* row, void* panel)
{
    static_cast<VZ_UI_GameOptions*>(panel)->OnScoringRow(row);
}

// Hides the widgets only. The flags keep their values, and Commit still writes the mulligans and
// gimmies they hold.
void VZ_UI_GameOptions::HideMulligansAndGimmies()
{
    for (VZ_UI_Item* item : {m_pxNotice, m_pxMulligansCaption, m_pxGimmiesCaption})
        if (item != nullptr) item->SetVisible(false);
    for (VZ_UI_StickyButton* button : m_apxMulliganButtons)
        if (button != nullptr) button->SetVisible(false);
    for (VZ_UI_StickyButton* button : m_apxGimmieButtons)
        if (button != nullptr) button->SetVisible(false);
}

void VZ_UI_GameOptions::Commit()
{
    VZ_BaseGameModeData& data = *m_pxGameModeData;
    const int t = Setup::FirstSet(m_abTee, kTees);
    // With a tee list the Number of the chosen entry is used, otherwise the button's position
    // counted from 1. The min keeps the index within the buttons that were made.
    const int tee =
        data.TeeList.empty() ? t + 1 : data.TeeList[static_cast<size_t>(std::min(t, m_iTeeButtons - 1))].Number;
    const int pin = Setup::FirstSet(m_abPin, kPins);
    if (m_bTeeAndPinOnly != 0) return;
    data.Tee = tee;
    data.Pin = pin;
    // Drawn anew on each full commit, so calling Commit and then destroying the panel leaves the
    // second value.
    data.PinRand = std::rand();
    data.CourseSetup = Setup::FirstSet(m_abCourseConditions, kConditions);
    data.Mulligans = Setup::FirstSet(m_abMulligans, kMulligans);
    data.Gimmies = Setup::FirstSet(m_abGimmies, kGimmies);
    // Without a selected row the set-up keeps the scoring it had.
    if (m_pxScoringList != nullptr && m_pxScoringList->GetSelected() != nullptr)
        data.Scoring = m_pxScoringList->GetSelected()->userData;
}

// SetOnly makes the row act as a choice of one, so pressing the chosen button again leaves it
// chosen. An index beyond the buttons made falls back to the first tee.
int VZ_UI_GameOptions::OnTeeButton(int, void* panel, int index)
{
    auto* self = static_cast<VZ_UI_GameOptions*>(panel);
    Setup::SetOnly(self->m_abTee, kTees, index < self->m_iTeeButtons ? index : 0);
    return 1;
}

// The index is the button's place in its row, which is also the value Commit stores; the three
// callbacks below work alike on their own flags.
int VZ_UI_GameOptions::OnPinButton(int, void* panel, int index)
{
    Setup::SetOnly(static_cast<VZ_UI_GameOptions*>(panel)->m_abPin, kPins, index);
    return 1;
}

int VZ_UI_GameOptions::OnCourseConditionsButton(int, void* panel, int index)
{
    Setup::SetOnly(static_cast<VZ_UI_GameOptions*>(panel)->m_abCourseConditions, kConditions, index);
    return 1;
}

int VZ_UI_GameOptions::OnMulligansButton(int, void* panel, int index)
{
    Setup::SetOnly(static_cast<VZ_UI_GameOptions*>(panel)->m_abMulligans, kMulligans, index);
    return 1;
}

int VZ_UI_GameOptions::OnGimmiesButton(int, void* panel, int index)
{
    Setup::SetOnly(static_cast<VZ_UI_GameOptions*>(panel)->m_abGimmies, kGimmies, index);
    return 1;
}

}  // namespace VZR
