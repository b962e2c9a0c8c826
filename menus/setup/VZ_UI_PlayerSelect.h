// VZ_UI_PlayerSelect: the set-up panel that chooses who plays: the list of every player file
// ("*.PLR" of the players folder, the default player first, then by name) beside the list of
// the round's players; a double click moves a player across, "Add CPU Player" adds a computer
// golfer with a random name, and the player files can be created, edited and deleted. The
// round's players are written back (in the selected list's order) when the panel is destroyed.
//
// Player files are read through the round's own player-profile code (name only). Creating and
// editing go to the program's player editor through editPlayer, when the page's wizard gives
// one; without it the Create button is hidden.
//
// Owned by its page, deleted before the page's own destructor; widgets are the page's
// children. Main thread only.
#pragma once

#include <functional>
#include <string>

#include "VZTypes.h"
#include "menus/setup/VZ_SetupPanel.h"
#include "round/setup/VZ_BaseGameModeData.h"
#include "ui/widgets/VZ_UI_ListBoxElement.h"

namespace VZR {

class VZ_BaseMenuScreen;
class VZ_UI_Button;
class VZ_UI_ListBox;

using VZ_ComputerPlayer = VZ_ComputerPlayerEntry;

// A row of either list: a human player's file, or a computer golfer of the set-up.
class VZ_UI_SetupPlayerRow : public VZ_UI_ListBoxElement {
public:
    bool IsDefaultPlayer() const;
    // Stores this row's file as the program's default player.
    void MakeDefaultPlayer() const;

    int m_bHuman = 1;
    std::u16string m_sPath;  // empty for a computer row
    VZ_ComputerPlayer m_xComputer;
};

class VZ_UI_PlayerSelect : public VZ_SetupPanelBase {
public:
    static constexpr int kComputerNameCount = 31;
    static const WCHAR* const s_apszComputerNames[kComputerNameCount];
    // Opens the player editor on a file (null: a new player); the list gets the player's row
    // when the editor ends.
    using EditPlayer = std::function<void(const WCHAR* file, VZ_UI_ListBox& refreshList)>;

    VZ_UI_PlayerSelect(VZ_BaseMenuScreen& page, VZ_BaseGameModeData& data, bool computerPlayers,
                       int maxPlayers = 4, EditPlayer editPlayer = {});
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

    // Every player file of the players folder into a list, the default player first.
    static void FillFromPlayerFiles(VZ_UI_ListBox& list);
    static VZ_UI_SetupPlayerRow* AddPlayerFile(VZ_UI_ListBox& list, const WCHAR* path);
    static VZ_UI_SetupPlayerRow* AddLocalPlayer(VZ_UI_ListBox& list, const VZ_ComputerPlayer& player);
    static VZ_UI_SetupPlayerRow* FindRowByFile(const VZ_UI_ListBox& list, const WCHAR* path);
    static void SortPlayers(VZ_UI_ListBox& list);

    VZ_UI_ListBox* m_pxPlayerList = nullptr;
    VZ_UI_ListBox* m_pxSelectedList = nullptr;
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

} // namespace VZR
