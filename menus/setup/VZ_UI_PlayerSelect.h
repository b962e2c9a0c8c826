// VZ_UI_PlayerSelect: the set-up panel that chooses who plays: the list of every player file
// ("*.PLR" of the players folder, the default player first, then by name) beside the list of
// the round's players; a double click moves a player across, "Add CPU Player" adds a computer
// golfer with a random name, and the player files can be created, edited and deleted. The
// round's players are written back (in the selected list's order) when the panel is destroyed.
//
// Both lists are the player screens' own lists, so rows show the players' pictures and sort the
// same way. Creating and editing go to the program's player editor through editPlayer, when the
// page's wizard gives one; without it the Create button is hidden.
//
// Owned by its page, deleted before the page's own destructor; widgets are the page's
// children. Main thread only.
#pragma once

#include <functional>

#include "VZTypes.h"
#include "menus/players/VZ_UI_PlayerListBox.h"
#include "menus/setup/VZ_SetupPanel.h"
#include "round/setup/VZ_BaseGameModeData.h"

namespace VZR {

class VZ_BaseMenuScreen;
class VZ_UI_Button;

class VZ_UI_PlayerSelect : public VZ_SetupPanelBase {
public:
    static constexpr int kComputerNameCount = 31;
    static const WCHAR* const s_apszComputerNames[kComputerNameCount];
    // Opens the player editor on a file (null: a new player); the list gets the player's row
    // when the editor ends.
    using EditPlayer = std::function<void(const WCHAR* file, VZ_UI_PlayerListBox& refreshList)>;

    VZ_UI_PlayerSelect(VZ_BaseMenuScreen& page, VZ_BaseGameModeData& data, bool computerPlayers, int maxPlayers = 4,
                       EditPlayer editPlayer = {});
    ~VZ_UI_PlayerSelect() override;

    // The headings of the two lists.
    void VDrawContents(int active, int layer) override;

    // Offers Create Player and Edit Player through the program's player editor.
    void SetEditPlayer(EditPlayer editPlayer);
    // The selected list from the set-up (at most m_iMaxPlayers human rows).
    void LoadPlayers();
    void AddComputerPlayer();
    // 0 create, 1 edit, 2 delete.
    void OnPlayerButton(int button);
    void OnPlayerListRow(int code, VZ_UI_ListBoxElement* row);
    void OnSelectedListRow(int code, VZ_UI_ListBoxElement* row);

    VZ_UI_PlayerListBox* m_pxPlayerList = nullptr;
    VZ_UI_PlayerListBox* m_pxSelectedList = nullptr;
    VZ_UI_Button* m_pxCreateButton = nullptr;
    VZ_UI_Button* m_pxEditButton = nullptr;
    VZ_UI_Button* m_pxDeleteButton = nullptr;
    VZ_BaseMenuScreen* m_pxPage;
    VZ_BaseGameModeData* m_pxGameModeData;
    int m_iMaxPlayers = 4;
    VZ_UI_Button* m_pxAddComputerButton = nullptr;

private:
    static void PlayerListCallback(int code, VZ_UI_ListBoxElement* row, void* panel);
    static void SelectedListCallback(int code, VZ_UI_ListBoxElement* row, void* panel);
    static int ButtonCallback(int code, void* panel, int argument);
    void ShowEditButtons();

    EditPlayer m_fnEditPlayer;
};

}  // namespace VZR
