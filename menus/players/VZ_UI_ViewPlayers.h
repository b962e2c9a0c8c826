// VZ_UI_ViewPlayers: the screen of the main menu's "Players": every player file in a list with
// its picture, the selected player's statistics beside it, and the buttons to create a player,
// edit, delete or reset the statistics of the selected one. Creating and editing hand over to
// the player editor, which comes back here with the list updated. Deleting the default player
// makes the first remaining player by name the default.
//
// The only page of Zorvik2GameStateViewPlayers. Main thread only.
#pragma once

#include "menus/VZ_MenuScreenFamilies.h"

namespace VZR {

class VZ_UI_Button;
class VZ_UI_ListBoxElement;
class VZ_UI_PlayerListBox;
class VZ_UI_StatsListBox;
class Zorvik2GameStateCreateEditPlayer;
class Zorvik2GameStateMachine;

class VZ_UI_ViewPlayers : public VZ_BaseCreateEditPlayerScreen {
public:
    enum Action : int { kCreate = 0, kEdit = 1, kDelete = 2, kReset = 3 };

    // machine: where the player editor is found and pushed (may be null: no editor).
    VZ_UI_ViewPlayers(const VZ_MenuScreenFolders& folders, Zorvik2GameStateMachine* machine);

    void VDrawContents(int, int) override {}

    void CreatePlayer();
    void EditPlayer();
    void DeletePlayer();
    void ResetStats();
    void OnPlayerRow(VZ_UI_ListBoxElement* row);

    VZ_UI_PlayerListBox* GetPlayerList() const { return m_pxPlayers; }
    VZ_UI_StatsListBox* GetStatsList() const { return m_pxStats; }
    VZ_UI_Button* GetEditButton() const { return m_pxEdit; }
    VZ_UI_Button* GetDeleteButton() const { return m_pxDelete; }
    VZ_UI_Button* GetResetButton() const { return m_pxReset; }

private:
    static int OnButton(int code, void* screen, int action);
    static void OnRow(int code, VZ_UI_ListBoxElement* row, void* screen);
    void ShowRowButtons(bool shown);
    Zorvik2GameStateCreateEditPlayer* Editor() const;
    void OpenEditor();

    Zorvik2GameStateMachine* m_pxMachine;
    VZ_UI_PlayerListBox* m_pxPlayers = nullptr;  // children
    VZ_UI_StatsListBox* m_pxStats = nullptr;
    VZ_UI_Button* m_pxEdit = nullptr;
    VZ_UI_Button* m_pxDelete = nullptr;
    VZ_UI_Button* m_pxReset = nullptr;
};

}  // namespace VZR
