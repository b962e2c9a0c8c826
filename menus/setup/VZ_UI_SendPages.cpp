/*
 * Builds the last page of each sending wizard and checks what was entered before the wizard may go
 * on. The e-mail page's edit boxes write straight into the set-up data, so it has nothing to
 * commit. The details page edits its own name buffer and two flag arrays, which Commit copies to
 * the set-up data from both VValidate and the destructor. VValidate returns 1 to let the page go,
 * or 0 after a message box. Both pages keep a plain pointer to the set-up data, which must outlive
 * them.
 */
#include "menus/setup/VZ_UI_SendPages.h"

#include "foundation/VZ_Language.h"
#include "foundation/VZ_StringUtils.h"
#include "frontend/IVZ_FrontEndHost.h"
#include "menus/setup/VZ_SetupPanel.h"
#include "platform/VZPlatformText.h"
#include "round/setup/VZ_GameModeDataVariants.h"
#include "ui/widgets/VZ_UI_Button.h"
#include "ui/core/VZ_UI_Skin.h"
#include "ui/requesters/VZ_UI_MessageBox.h"
#include "ui/widgets/VZ_UI_EditBox.h"
#include "ui/widgets/VZ_UI_StaticText.h"

namespace VZR {
namespace {

constexpr uint32_t kSendOkButton = 0x10;
constexpr DWORD kPlayMailTitle = 1000051;
constexpr DWORD kCreateTournamentTitle = 1001171;

void SetNextCaption(VZ_BaseMenuScreen& page, int textId)
{
    if (page.GetNextButton() != nullptr) page.GetNextButton()->VSetText(GetUIString(static_cast<DWORD>(textId)));
}

// The box edits the caller's buffer in place, so the buffer must live as long as the box and hold
// at least capacity characters.
VZ_UI_EditBox* AddEdit(VZ_BaseMenuScreen& page, float x, float y, float w, float h, WCHAR* buffer, int capacity,
                       uint32_t style, int font)
{
    auto* edit = new VZ_UI_EditBox(x, y, w, h, buffer, capacity, UIColour(0, 0xffu), style, nullptr, nullptr, 0);
    edit->font = font;
    page.AddChild(edit);
    return edit;
}

}  // namespace

// --- The e-mail page ---

VZ_UI_PlayMailEmail::VZ_UI_PlayMailEmail(const VZ_MenuScreenFolders& folders, VZ_PlayMailData& data,
                                         IVZ_FrontEndHost* host)
    : VZ_BasePlayMailScreen(folders), m_pxData(&data)
{
    m_iTitleId = kTitle;
    m_iPageNumber = 2;
    SetNextCaption(*this, kSend);
    // Must come before the launcher's name is filled in below, or it would wipe that name again.
    data.ClearAddressing();

    // Sizes are fractions of the screen so the layout scales with it. At 1024 by 768 a label is
    // 120 by 50, and a field starts at 128 and is 850 wide.
    const float sw = Setup::ScreenW(), sh = Setup::ScreenH();
    const float labelW = 0.1171875f * sw, labelH = 0.065104164f * sh;
    const float fieldX = 0.125f * sw, fieldW = 0.830078125f * sw, lineH = 0.052083332f * sh;
    // One row per field. labelY and fieldY are fractions that the loop multiplies by the screen
    // height, while fieldH is already scaled. capacity must match the size of its buffer, and edit
    // says which member receives the new box.
    const struct {
        int label;
        float labelY, fieldY, fieldH;
        WCHAR* buffer;
        int capacity;
        uint32_t style;
        VZ_UI_EditBox** edit;
    } rows[] = {
        {1000673, 0.22135417f, 0.21484375f, lineH, data.m_szTo, 256, kLineStyle, &m_pxToEdit},
        {1000674, 0.28645834f, 0.2799479f, lineH, data.m_szFrom, 256, kLineStyle, &m_pxFromEdit},
        {1000738, 0.3515625f, 0.3450521f, 0.5208333f * sh, data.m_szMessage, 1024, kMessageStyle, &m_pxMessageEdit},
    };
    for (const auto& row : rows) {
        auto* label = new VZ_UI_StaticText(0.0f, row.labelY * sh, labelW, labelH, row.label, UIColour(0, 0xffu),
                                           VZ_UI_StaticText::kRight);
        label->SetFont(2);
        AddChild(label);
        *row.edit = AddEdit(*this, fieldX, row.fieldY * sh, fieldW, row.fieldH, row.buffer, row.capacity, row.style, 2);
    }

    WCHAR name[256] = {};
    // The tests run left to right, so a null or unconnected host is never asked for a name. An
    // empty name leaves the field open for typing. This has to follow the loop, which creates
    // m_pxFromEdit.
    if (host != nullptr && host->VIsLauncherConnected() && host->VGetLauncherPlayerName(name, 256) && name[0] != 0) {
        Platform::WideCopy(data.m_szFrom, 256, name);
        m_pxFromEdit->style |= kLocked;
    }
}

// Looks only for the two characters, in whatever order or place: "@." passes, "friend@example"
// fails for want of a dot. The pointer must not be null, since a string is built from it.
bool VZ_UI_PlayMailEmail::IsPlausibleAddress(const WCHAR* to)
{
    const std::u16string text(to);
    return !text.empty() && text.find(u'@') != std::u16string::npos && text.find(u'.') != std::u16string::npos;
}

// Reads the set-up data directly, because the edit box has already written there. On a refusal the
// typed text stays for correction.
int VZ_UI_PlayMailEmail::VValidate()
{
    if (IsPlausibleAddress(m_pxData->m_szTo)) return 1;
    RunMessageBox(GetUIString(kPlayMailTitle), GetUIString(kInvalidTo), kSendOkButton);
    return 0;
}

// --- The tournament's details ---

VZ_UI_CreateTournamentTourDetails::VZ_UI_CreateTournamentTourDetails(const VZ_MenuScreenFolders& folders,
                                                                     VZ_CreateTournamentData& data)
    : VZ_BaseCreateTournamentScreen(folders), m_pxData(&data)
{
    m_iTitleId = kTitle;
    m_iPageNumber = 3;
    SetNextCaption(*this, kUpload);
    // A name kept from an earlier visit wins over the default, so going back and forth does not
    // lose it.
    Platform::WideCopy(m_szName, kNameChars,
                       data.m_szTournamentName[0] != 0 ? data.m_szTournamentName : GetUIString(kDefaultName));
    // Turns the stored choice into one set flag per group; Commit does the reverse. An index past
    // the end selects the first button.
    Setup::SetOnly(m_abStart, 5, data.m_iStartChoice);
    Setup::SetOnly(m_abDuration, 8, data.m_iDurationChoice);

    const float sw = Setup::ScreenW(), sh = Setup::ScreenH();
    const float x = 0.046875f * sw, captionW = 0.341796875f * sw, captionH = 0.065104164f * sh;
    // At a width of 1024 buttons are 100 wide with a gap of 8, so each starts 108 after the last.
    // The eighth duration button starts at 48 + 7 * 108 = 804 and ends at 904, still on the
    // screen.
    const float buttonW = 0.09765625f * sw, buttonH = 0.065104164f * sh, gap = 0.0078125f * sw;
    Setup::AddCaption(*this, x, 0.125f * sh, captionW, captionH, 1001296);
    m_pxNameEdit = AddEdit(*this, x, 0.1875f * sh, captionW, 0.052083332f * sh, m_szName, kNameChars, 0x8020, 2);
    Setup::AddCaption(*this, x, 0.2875f * sh, captionW, captionH, 1000560);
    // The index i ties together the caption, the flag and the value handed to the callback, so the
    // text table and the flag array must keep the same order.
    for (int i = 0; i < 5; ++i)
        Setup::AddStickyButton(*this, x + float(i) * (buttonW + gap), 0.35f * sh, buttonW, buttonH,
                               GetUIString(static_cast<DWORD>(kStartTexts[i])), &m_abStart[i], &StartCallback, this, i);
    Setup::AddCaption(*this, x, 0.45f * sh, captionW, captionH, 169);
    for (int i = 0; i < 8; ++i)
        Setup::AddStickyButton(*this, x + float(i) * (buttonW + gap), 0.5125f * sh, buttonW, buttonH,
                               GetUIString(static_cast<DWORD>(kDurationTexts[i])), &m_abDuration[i], &DurationCallback,
                               this, i);
}

// After a successful VValidate this just writes the same values again. It writes through m_pxData,
// so the page must be destroyed before the set-up data.
VZ_UI_CreateTournamentTourDetails::~VZ_UI_CreateTournamentTourDetails()
{
    Commit();
}

void VZ_UI_CreateTournamentTourDetails::CleanName(WCHAR* name)
{
    WCHAR work[kNameChars] = {};
    WCHAR clean[kNameChars] = {};
    RemoveCharacters(work, name, u"@");
    StripInvalidFileNameChars(clean, work);
    Platform::WideCopy(name, kNameChars, clean);
}

int VZ_UI_CreateTournamentTourDetails::VValidate()
{
    // Cleans the page's own buffer, so after a refusal the field holds the empty result and not
    // what was typed.
    CleanName(m_szName);
    if (m_szName[0] == 0) {
        RunMessageBox(GetUIString(kCreateTournamentTitle), GetUIString(kInvalidName), kSendOkButton);
        return 0;
    }
    Commit();
    return 1;
}

// FirstSet turns each flag array back into an index. The name is copied as it stands; cleaning is
// left to VValidate.
void VZ_UI_CreateTournamentTourDetails::Commit()
{
    Platform::WideCopy(m_pxData->m_szTournamentName, 32, m_szName);
    m_pxData->m_iStartChoice = Setup::FirstSet(m_abStart, 5);
    m_pxData->m_iDurationChoice = Setup::FirstSet(m_abDuration, 8);
}

// Clears the other start flags, so the sticky buttons act as one choice. The set-up data does not
// change until Commit.
void VZ_UI_CreateTournamentTourDetails::OnStartButton(int index)
{
    Setup::SetOnly(m_abStart, 5, index);
}

void VZ_UI_CreateTournamentTourDetails::OnDurationButton(int index)
{
    Setup::SetOnly(m_abDuration, 8, index);
}

// The constructor passes `this` as the page argument, which is what makes the cast valid.
int VZ_UI_CreateTournamentTourDetails::StartCallback(int, void* page, int index)
{
    static_cast<VZ_UI_CreateTournamentTourDetails*>(page)->OnStartButton(index);
    return 1;
}

int VZ_UI_CreateTournamentTourDetails::DurationCallback(int, void* page, int index)
{
    static_cast<VZ_UI_CreateTournamentTourDetails*>(page)->OnDurationButton(index);
    return 1;
}

}  // namespace VZR
