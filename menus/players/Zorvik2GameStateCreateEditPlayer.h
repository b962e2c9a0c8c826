// Zorvik2GameStateCreateEditPlayer: the player editor, a wizard of four pages (personal
// information, appearance, equipment, shot cameras and club lofts) over one profile. It is
// pushed over the screen that opens it (the player list, a set-up page) after that screen has
// prepared it (PrepareCreateEditPlayer) and handed it its player list, and pops back to it.
// Finishing saves the profile (a new player gets a new file in "Sys\Players"), keeps the
// default player the default under a new name, and updates the list it was opened from. A
// save that fails says so and leaves the editor on its last page with the profile intact;
// quitting saves nothing.
//
// One program-wide state object (registered with the front-end machine); it owns the edited
// profile. Main thread only.
#pragma once

#include <functional>

#include "menus/Zorvik2GameStateBaseMenuScreen.h"
#include "menus/players/VZ_PlayerPage.h"

namespace VZR {

class VZ_UI_PlayerListBox;

class Zorvik2GameStateCreateEditPlayer : public Zorvik2GameStateBaseMenuScreen {
public:
    static constexpr int kSaveFailedText = 1001198;

    // A fresh profile; with an existing file and mode 1 the file is loaded for editing.
    void PrepareCreateEditPlayer(const WCHAR* path, int mode);
    // Writes the profile to its file; false (nothing changed) when it could not be written.
    bool SaveEditedPlayer();

    void VPreviousScreen(int pageNumber) override;
    void VNextScreen(int pageNumber) override;
    void VQuitMenu(int pageNumber) override;
    VZ_BaseMenuScreen* VCreateFirstScreen() override;
    // Also when the program ends with the editor open: the picture goes with the device.
    void VExit() override;

    VZ_PlayerEditData& GetEditData() { return m_xEdit; }
    int GetEditMode() const { return m_xEdit.m_iEditMode; }

    VZ_UI_PlayerListBox* m_pxRefreshList = nullptr;  // borrowed; null when none
    // Called with the saved player's file when the editor finishes (a set-up page's own list
    // takes the player so); cleared when the editor leaves.
    std::function<void(const WCHAR* path)> m_fnSaved;

private:
    VZ_MenuScreenFolders Folders() const;
    VZ_BaseMenuScreen* MakePage(int pageNumber, int keepProfile = 1);
    void Finish();
    void Leave();

    VZ_PlayerEditData m_xEdit;
};

// The program's player editor, registered with the front-end machine at start-up.
extern Zorvik2GameStateCreateEditPlayer g_xCreateEditPlayerState;

}  // namespace VZR
