/*
 * Moves players between two list boxes and keeps the set-up data in step at the two ends of the
 * panel's life. The constructor fills the left list from the player files, then LoadPlayers moves
 * the set-up's players to the right list. Row and button callbacks arrive as static functions with
 * the panel as their argument and are passed on to member methods. Between them these methods move
 * rows, limit the right list's length and show or hide the buttons. The destructor rebuilds the
 * set-up's players from the right list alone.
 */
#include "menus/setup/VZ_UI_PlayerSelect.h"

#include "foundation/VZ_GameOptions.h"
#include "foundation/VZ_Language.h"
#include "foundation/VZ_Random.h"
#include "menus/VZ_BaseMenuScreen.h"
#include "menus/setup/VZ_SetupPanel.h"
#include "platform/VZPlatformFiles.h"
#include "platform/VZPlatformText.h"
#include "render/VZ_RenderingText.h"
#include "ui/requesters/VZ_UI_MessageBox.h"
#include "ui/widgets/VZ_UI_Button.h"

namespace VZR {

namespace {

constexpr int kCreateText = 1001031, kEditText = 1001035, kDeleteText = 1001032, kAddComputerText = 1001275;
constexpr int kWarningTitle = 129, kDeleteQuestion = 1001033, kPlayersErrorTitle = 358, kDeleteFailed = 1001034;
constexpr uint32_t kPlayersYesNo = 0x8000, kPlayersOkOnly = 16;
constexpr int kButtonCreate = 0, kButtonEdit = 1, kButtonDelete = 2, kButtonComputer = 3;

}  // namespace

// The initialiser must hold kComputerNameCount names: a shorter one would leave null pointers at
// the end, which the random pick could reach.
const WCHAR* const VZ_UI_PlayerSelect::s_apszComputerNames[kComputerNameCount] = {
    u"Al",    u"Arnold", u"Ben",   u"Billy",  u"Bob",   u"Bobby", u"Byron", u"David", u"Doug",   u"Fred", u"Gary",
    u"Greg",  u"Harry",  u"Henry", u"Jack",   u"James", u"Jim",   u"Jimmy", u"John",  u"Ken",    u"Leo",  u"Nick",
    u"Peter", u"Phil",   u"Ralph", u"Robert", u"Sam",   u"Tom",   u"Tommy", u"Tony",  u"Walter",
};

VZ_UI_PlayerSelect::VZ_UI_PlayerSelect(VZ_BaseMenuScreen& page, VZ_BaseGameModeData& data, bool computerPlayers,
                                       int maxPlayers, EditPlayer editPlayer)
    : m_pxPage(&page), m_pxGameModeData(&data), m_iMaxPlayers(maxPlayers), m_fnEditPlayer(std::move(editPlayer))
{
    const float sw = Setup::ScreenW(), sh = Setup::ScreenH();
    m_pxPlayerList =
        new VZ_UI_PlayerListBox(Setup::ListPos(0.046875f * sw), Setup::ListPos(0.2f * sh), Setup::Floor(0.390625f * sw),
                                Setup::Floor(0.48177084f * sh), &PlayerListCallback, 0, this);
    page.AddChild(m_pxPlayerList);
    // The rows must exist before LoadPlayers runs, since it finds the set-up's players among them.
    m_pxPlayerList->FillFromPlayerFiles();
    m_pxSelectedList =
        new VZ_UI_PlayerListBox(Setup::ListPos(0.53125f * sw), Setup::ListPos(0.2f * sh), Setup::Floor(0.390625f * sw),
                                Setup::Floor(0.33854166f * sh), &SelectedListCallback, 24, this);
    page.AddChild(m_pxSelectedList);

    const float bw = 0.1875f * sw, bh = 0.052083332f * sh;
    auto button = [&](float x, float y, int text, int argument) {
        auto* made = new VZ_UI_Button(x, y, bw, bh, text, &ButtonCallback, 0, this, argument);
        made->font = 2;
        page.AddChild(made);
        return made;
    };
    m_pxCreateButton = button(0.046875f * sw, 0.7161458f * sh, kCreateText, kButtonCreate);
    m_pxCreateButton->SetVisible(static_cast<bool>(m_fnEditPlayer));
    m_pxEditButton = button(0.25f * sw, 0.7161458f * sh, kEditText, kButtonEdit);
    m_pxEditButton->SetVisible(false);
    m_pxDeleteButton = button(0.1484375f * sw, 0.78125f * sh, kDeleteText, kButtonDelete);
    m_pxDeleteButton->SetVisible(false);
    // Both the caller and the set-up's flag must allow computer players; otherwise
    // m_pxAddComputerButton stays null. ComputerPlayersEnabled is settled here because LoadPlayers
    // reads it to decide whether to list the computer golfers.
    if (computerPlayers && (data.Flags & VZ_BaseGameModeData::kFlagComputerPlayers) != 0) {
        m_pxAddComputerButton = button(0.6328125f * sw, 0.5625f * sh, kAddComputerText, kButtonComputer);
        data.ComputerPlayersEnabled = 1;
    } else {
        data.ComputerPlayersEnabled = 0;
    }
    LoadPlayers();
}

void VZ_UI_PlayerSelect::SetEditPlayer(EditPlayer editPlayer)
{
    m_fnEditPlayer = std::move(editPlayer);
    m_pxCreateButton->SetVisible(static_cast<bool>(m_fnEditPlayer));
    // Edit also depends on a selected row, so its visibility is worked out there and not set
    // directly like Create's.
    ShowEditButtons();
}

// The default player is loaded only when the set-up names no player file. A path without a row in
// the left list is skipped, as is a repeated path, whose row has already moved; the destructor
// then leaves it out of the set-up. Human players beyond m_iMaxPlayers stay in the left list.
void VZ_UI_PlayerSelect::LoadPlayers()
{
    VZ_BaseGameModeData& data = *m_pxGameModeData;
    if (data.ProfilePaths.empty()) data.LoadDefaultPlayer(GetGameOptions().m_szDefaultPlayer);
    for (const std::u16string& path : data.ProfilePaths) {
        VZ_UI_ListBoxPlayerElement* row = m_pxPlayerList->FindRowByFile(path.c_str());
        if (row == nullptr) continue;
        if (static_cast<int>(m_pxSelectedList->GetRowCount()) < m_iMaxPlayers) {
            // The path is read from the row, so the player is added to the right list before the
            // row is removed.
            m_pxSelectedList->AddPlayerFile(row->m_szPath);
            m_pxPlayerList->RemoveRow(row);
        }
    }
    if (data.ComputerPlayersEnabled != 0)
        for (const VZ_ComputerPlayer& player : data.ComputerPlayers) m_pxSelectedList->AddLocalPlayer(player);
    Setup::ShowNext(m_pxPage, m_pxSelectedList->GetRowCount() != 0);
}

// Reads the right list, which is a child of the page, so the panel must be destroyed while the
// page's children still exist. Humans and computer golfers go to separate lists, which keep the
// order within each kind but not between them: rows A, CPU, B are stored as A, B and CPU, and
// LoadPlayers shows them that way next time.
VZ_UI_PlayerSelect::~VZ_UI_PlayerSelect()
{
    VZ_BaseGameModeData& data = *m_pxGameModeData;
    data.ProfilePaths.clear();
    data.ComputerPlayers.clear();
    for (size_t i = 0; i < m_pxSelectedList->GetRowCount(); ++i) {
        const VZ_UI_ListBoxPlayerElement* row = m_pxSelectedList->GetPlayerRow(i);
        if (row == nullptr) continue;
        if (row->m_iHuman != 0) data.ProfilePaths.emplace_back(row->m_szPath);
        else data.ComputerPlayers.push_back(row->m_xComputer);
    }
}

void VZ_UI_PlayerSelect::VDrawContents(int, int layer)
{
    const float sw = Setup::ScreenW(), sh = Setup::ScreenH();
    const float line = GetFontLineHeight(3);
    constexpr DWORD kBlack = 0xff000000u;
    auto heading = [&](float x, int title, int hint) {
        VZ_Rendering::DrawText(nullptr, x, 0.125f * sh, kBlack, 0, GetUIString(static_cast<DWORD>(title)), layer + 1, 0,
                               3, 1.0f, 1.0f);
        // The hint sits one line of font 3, the title's font, below the title.
        VZ_Rendering::DrawText(nullptr, x, 0.125f * sh + line, kBlack, 0, GetUIString(static_cast<DWORD>(hint)),
                               layer + 1, 0, 2, 1.0f, 1.0f);
    };
    heading(0.046875f * sw, 1001027, 1001029);
    heading(0.53125f * sw, 1001028, 1001030);
}

// Delete needs only a selected row, while Edit also needs a player editor to call.
void VZ_UI_PlayerSelect::ShowEditButtons()
{
    const bool selected = m_pxPlayerList->GetSelected() != nullptr;
    m_pxEditButton->SetVisible(selected && m_fnEditPlayer);
    m_pxDeleteButton->SetVisible(selected);
}

// The buttons are refreshed for every event, as the selection may have changed. Only code 1 moves
// a row, and only while there is room: with a limit of 4 and four rows on the right, the player
// stays on the left.
void VZ_UI_PlayerSelect::OnPlayerListRow(int code, VZ_UI_ListBoxElement* element)
{
    ShowEditButtons();
    auto* row = dynamic_cast<VZ_UI_ListBoxPlayerElement*>(element);
    if (row == nullptr || code != 1 || static_cast<int>(m_pxSelectedList->GetRowCount()) >= m_iMaxPlayers) return;
    m_pxSelectedList->AddPlayerFile(row->m_szPath);
    m_pxPlayerList->RemoveRow(row);
    // The moved row was the one acted on, so the buttons are set again from what is selected now.
    ShowEditButtons();
    Setup::ShowNext(m_pxPage, true);
}

// A human returns to the left list, which is sorted again because the row was just added; a
// computer golfer is simply dropped. Next is hidden once the last row has gone.
void VZ_UI_PlayerSelect::OnSelectedListRow(int code, VZ_UI_ListBoxElement* element)
{
    auto* row = dynamic_cast<VZ_UI_ListBoxPlayerElement*>(element);
    if (row != nullptr && code == 1) {
        if (row->m_iHuman != 0) {
            m_pxPlayerList->AddPlayerFile(row->m_szPath);
            m_pxPlayerList->Sort();
        }
        m_pxSelectedList->RemoveRow(row);
    }
    if (m_pxSelectedList->GetRowCount() == 0) Setup::ShowNext(m_pxPage, false);
}

void VZ_UI_PlayerSelect::AddComputerPlayer()
{
    if (static_cast<int>(m_pxSelectedList->GetRowCount()) >= m_iMaxPlayers) return;
    WCHAR name[64];
    Platform::FormatWideBuffer(name, 64, u"%s (CPU)", s_apszComputerNames[RandomInt(0, kComputerNameCount - 1)]);
    VZ_ComputerPlayer player;
    // The longest names have six letters, so with " (CPU)" the text has at most 12 characters and
    // the copy ends at its null before the limit of 16.
    for (int i = 0; i < 16 && name[i] != 0; ++i) player.Name[i] = name[i];
    m_pxSelectedList->AddLocalPlayer(player);
}

void VZ_UI_PlayerSelect::OnPlayerButton(int button)
{
    VZ_UI_ListBoxPlayerElement* row = m_pxPlayerList->GetSelectedPlayer();
    // Create needs no selected row, so it is handled before the null check that guards Edit and
    // Delete.
    if (button == kButtonCreate) {
        if (m_fnEditPlayer) m_fnEditPlayer(nullptr, *m_pxPlayerList);
        return;
    }
    if (row == nullptr) return;
    if (button == kButtonEdit) {
        if (m_fnEditPlayer) m_fnEditPlayer(row->m_szPath, *m_pxPlayerList);
        return;
    }
    if (button != kButtonDelete) return;
    WCHAR question[512];
    // The translated question is itself the format string and takes the player's name from the
    // row.
    Platform::FormatWideBuffer(question, 512, GetUIString(kDeleteQuestion), row->GetText());
    if (RunMessageBox(GetUIString(kWarningTitle), question, kPlayersYesNo) == 0) return;
    // The file goes first: if it cannot be deleted, the row stays and the list still matches the
    // folder.
    if (!Platform::DeleteFile(row->m_szPath)) {
        RunMessageBox(GetUIString(kPlayersErrorTitle), GetUIString(kDeleteFailed), kPlayersOkOnly);
        return;
    }
    // The default state must be read before the row is removed. After the sort the first remaining
    // row becomes the default player; if no row is left, none is chosen.
    const bool wasDefault = row->IsDefaultPlayer();
    m_pxPlayerList->RemoveRow(row);
    m_pxPlayerList->Sort();
    m_pxEditButton->SetVisible(false);
    m_pxDeleteButton->SetVisible(false);
    if (wasDefault && m_pxPlayerList->GetRowCount() != 0) {
        if (const VZ_UI_ListBoxPlayerElement* first = m_pxPlayerList->GetPlayerRow(0)) first->MakeDefaultPlayer();
    }
}

void VZ_UI_PlayerSelect::PlayerListCallback(int code, VZ_UI_ListBoxElement* row, void* panel)
{
    static_cast<VZ_UI_PlayerSelect*>(panel)->OnPlayerListRow(code, row);
}

void VZ_UI_PlayerSelect::SelectedListCallback(int code, VZ_UI_ListBoxElement* row, void* panel)
{
    static_cast<VZ_UI_PlayerSelect*>(panel)->OnSelectedListRow(code, row);
}

int VZ_UI_PlayerSelect::ButtonCallback(int, void* panel, int argument)
{
    auto* self = static_cast<VZ_UI_PlayerSelect*>(panel);
    // Adding a computer golfer does not depend on the left list's selection, so it bypasses
    // OnPlayerButton.
    if (argument == kButtonComputer) self->AddComputerPlayer();
    else self->OnPlayerButton(argument);
    return 1;
}

}  // namespace VZR
