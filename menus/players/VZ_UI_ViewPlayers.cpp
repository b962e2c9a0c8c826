/*
 * Builds the player list, the statistics list and their buttons, and carries out what the buttons
 * ask for. Button presses and row clicks arrive in static callbacks that pass them on to the
 * screen object. Each action asks the list afresh for the selected row, so no row pointer is kept
 * between calls. Creating and editing prepare the shared editor state and push it, while deleting
 * and resetting work on the player's file here after a confirmation.
 */
#include "menus/players/VZ_UI_ViewPlayers.h"

#include <cmath>
#include <string>

#include "foundation/VZ_Language.h"
#include "frontend/Zorvik2GameStateMachine.h"
#include "menus/players/VZ_UI_PlayerListBox.h"
#include "menus/players/VZ_UI_StatsListBox.h"
#include "menus/players/Zorvik2GameStateCreateEditPlayer.h"
#include "platform/VZPlatformFiles.h"
#include "platform/VZPlatformText.h"
#include "round/golfers/VZ_PlayerProfile.h"
#include "ui/core/VZ_UI_Screen.h"
#include "ui/requesters/VZ_UI_MessageBox.h"
#include "ui/widgets/VZ_UI_Button.h"
#include "ui/widgets/VZ_UI_StaticText.h"

namespace VZR {

namespace {

// Fractions of the screen: about 192 by 40 pixels at 1024 by 768.
constexpr float kViewButtonW = 0.1875f, kViewButtonH = 0.052083332f;

}  // namespace

VZ_UI_ViewPlayers::VZ_UI_ViewPlayers(const VZ_MenuScreenFolders& folders, Zorvik2GameStateMachine* machine)
    : VZ_BaseCreateEditPlayerScreen(folders), m_pxMachine(machine)
{
    m_iTitleId = 1001025;
    m_iPageNumber = 0;
    // The state has this one page and ignores requests for a previous or next one, so both buttons
    // are hidden.
    m_pxBackButton->SetVisible(false);
    m_pxNextButton->SetVisible(false);
    m_pxCancelButton->SetTextById(5);

    const float w = UI::ScreenWidth(), h = UI::ScreenHeight();
    auto caption = [&](int text, float x, float y) {
        auto* item = new VZ_UI_StaticText(x * w, y * h, 0.5f * w, 0.0390625f * h, text, 0xFF000000u, 0);
        item->SetFont(3);
        AddChild(item);
    };
    auto button = [&](int text, float x, float y, int action) {
        auto* item =
            new VZ_UI_Button(x * w, y * h, kViewButtonW * w, kViewButtonH * h, text, &OnButton, 0, this, action);
        item->font = 2;
        AddChild(item);
        return item;
    };
    // Sizes are cut to whole pixels and the origin sits half a pixel before a whole one: y = 0.2
    // on a 768-pixel-high screen is 153.6, cut to 153, and becomes 152.5.
    auto listRect = [&](float x, float y, float lw, float lh, float out[4]) {
        out[0] = std::floor(x * w) - 0.5f;
        out[1] = std::floor(y * h) - 0.5f;
        out[2] = std::floor(lw * w);
        out[3] = std::floor(lh * h);
    };

    caption(1001027, 0.046875f, 0.125f);
    float r[4];
    listRect(0.046875f, 0.2f, 0.390625f, 0.48177084f, r);
    m_pxPlayers = new VZ_UI_PlayerListBox(r[0], r[1], r[2], r[3], &OnRow, 0, this);
    AddChild(m_pxPlayers);
    button(1001031, 0.046875f, 0.7161458f, kCreate);
    m_pxEdit = button(1001035, 0.25f, 0.7161458f, kEdit);
    m_pxDelete = button(1001032, 0.1484375f, 0.78125f, kDelete);
    caption(1001126, 0.484375f, 0.125f);
    listRect(0.484375f, 0.2f, 0.45f, 0.546875f, r);
    m_pxStats = new VZ_UI_StatsListBox(r[0], r[1], r[2], r[3]);
    AddChild(m_pxStats);
    m_pxReset = button(1001254, 0.6201171875f, 0.78125f, kReset);
    // Uses all three button pointers, so it must stay below the creation of the last one. Nothing
    // is selected yet, hence hidden.
    ShowRowButtons(false);
    m_pxPlayers->FillFromPlayerFiles();
}

int VZ_UI_ViewPlayers::OnButton(int, void* screen, int action)
{
    auto* self = static_cast<VZ_UI_ViewPlayers*>(screen);
    switch (action) {
    case kCreate:
        self->CreatePlayer();
        break;
    case kEdit:
        self->EditPlayer();
        break;
    case kDelete:
        self->DeletePlayer();
        break;
    case kReset:
        self->ResetStats();
        break;
    default:
        break;
    }
    return 1;
}

void VZ_UI_ViewPlayers::OnRow(int code, VZ_UI_ListBoxElement* row, void* screen)
{
    if (code == VZ_UI_ListBox::kClicked) static_cast<VZ_UI_ViewPlayers*>(screen)->OnPlayerRow(row);
}

void VZ_UI_ViewPlayers::ShowRowButtons(bool shown)
{
    m_pxEdit->SetVisible(shown);
    m_pxDelete->SetVisible(shown);
    m_pxReset->SetVisible(shown);
}

// The row argument is ignored and the list's own selection decides, so a click that leaves nothing
// selected hides the buttons.
void VZ_UI_ViewPlayers::OnPlayerRow(VZ_UI_ListBoxElement*)
{
    VZ_UI_ListBoxPlayerElement* selected = m_pxPlayers->GetSelectedPlayer();
    ShowRowButtons(selected != nullptr);
    if (selected == nullptr) return;
    // FillFromPlayerFile leaves the list alone when it fails. Without this call, an unreadable
    // file would show the previous player's figures under the new selection.
    m_pxStats->Clear();
    m_pxStats->FillFromPlayerFile(selected->m_szPath);
}

// Null without a machine, or when the state registered under that id is not the player editor.
Zorvik2GameStateCreateEditPlayer* VZ_UI_ViewPlayers::Editor() const
{
    if (m_pxMachine == nullptr) return nullptr;
    return dynamic_cast<Zorvik2GameStateCreateEditPlayer*>(m_pxMachine->GetState(VZ_FrontEndState::CreateEditPlayer));
}

// Callers must have found the editor and prepared it first: the pointer is not checked here, and
// the editor's first page depends on the edit mode that the preparation sets.
void VZ_UI_ViewPlayers::OpenEditor()
{
    Zorvik2GameStateCreateEditPlayer* editor = Editor();
    editor->m_pxRefreshList = m_pxPlayers;
    m_pxMachine->PushState(editor);
}

void VZ_UI_ViewPlayers::CreatePlayer()
{
    Zorvik2GameStateCreateEditPlayer* editor = Editor();
    if (editor == nullptr) return;
    editor->PrepareCreateEditPlayer(nullptr, 0);
    OpenEditor();
}

// The row has to stay selected while the editor is open, because on finishing the editor refreshes
// whichever row the list then has selected.
void VZ_UI_ViewPlayers::EditPlayer()
{
    Zorvik2GameStateCreateEditPlayer* editor = Editor();
    VZ_UI_ListBoxPlayerElement* row = m_pxPlayers->GetSelectedPlayer();
    if (editor == nullptr || row == nullptr) return;
    editor->PrepareCreateEditPlayer(row->m_szPath, 1);
    OpenEditor();
}

// The file goes first and the row only after that has worked, so the list does not lose a player
// whose file is still there.
void VZ_UI_ViewPlayers::DeletePlayer()
{
    VZ_UI_ListBoxPlayerElement* row = m_pxPlayers->GetSelectedPlayer();
    if (row == nullptr) return;
    const std::u16string question = Platform::FormatWide(GetUIString(1001033), row->GetText());
    if (RunMessageBox(GetUIString(129), question.c_str(), 0x8000) == 0) return;
    // Only a listed row's own file in the players folder is ever deleted.
    if (row->m_szPath[0] == 0 || !Platform::DeleteFile(row->m_szPath)) {
        RunMessageBox(GetUIString(358), GetUIString(1001034), 16);
        return;
    }
    // Read now, because the row must not be used once RemoveRow has taken it out.
    const bool wasDefault = row->IsDefaultPlayer();
    m_pxPlayers->RemoveRow(row);
    m_pxPlayers->Sort();
    ShowRowButtons(false);
    // The sort above settles which row is number 0 before it is promoted, and the second sort
    // follows the change of default. If the default B is deleted from A, B and C, A takes over; if
    // the last player is deleted, there is none to promote.
    if (wasDefault && m_pxPlayers->GetRowCount() > 0) {
        m_pxPlayers->GetPlayerRow(0)->MakeDefaultPlayer();
        m_pxPlayers->Sort();
    }
    m_pxStats->Clear();
}

// The statistics are reset in a temporary profile and saved, leaving the rest of the loaded
// profile as it was.
void VZ_UI_ViewPlayers::ResetStats()
{
    VZ_UI_ListBoxPlayerElement* row = m_pxPlayers->GetSelectedPlayer();
    if (row == nullptr) return;
    if (RunMessageBox(GetUIString(1001254), GetUIString(1001255), 0x8030) == 0) return;
    VZ_PlayerProfile profile;
    if (profile.Load(row->m_szPath, true)) {
        profile.Stats.Reset();
        profile.Save();
    }
    // Refilled from the file and not from the profile above, so the list shows what is really
    // stored, even if the load or the save failed.
    m_pxStats->Clear();
    m_pxStats->FillFromPlayerFile(row->m_szPath);
}

}  // namespace VZR
