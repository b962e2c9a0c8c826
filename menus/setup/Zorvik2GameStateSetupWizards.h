// The set-up wizards of the round: custom play, practice and the challenges. Each is a menu
// state (Zorvik2GameStateBaseMenuScreen) that shows its pages one at a time, moves between them
// by the page's result and the page number, and at the last page's Next makes its play state
// pending and starts the loading music. Quit from any page, and Back from the first, open the
// main menu at its play page.
//
//   custom play  course 0 -> players 2 -> game options 4 -> conditions 6 -> custom play
//                (the game options are skipped both ways while the set-up's genre is not
//                supported by custom play)
//   practice     course 0 -> players 1 -> game options 2 -> conditions 3 -> practice
//   challenges   type 0 -> course 1 -> players 2 -> game options 3 -> conditions 4
//                -> longest drive for type 1, else nearest the pin
//
// Each wizard fills one set-up, which keeps its values between passes: the play state's own
// (SetData, or for custom play the registered custom-play state's), else the wizard's. The
// genre is set to Golf each time a wizard is entered.
//
// Program-wide objects registered with the front-end machine. Main thread only.
#pragma once

#include "frontend/IVZ_FrontEndHost.h"
#include "frontend/Zorvik2GameStateMachine.h"
#include "menus/VZ_MainMenuItemList.h"
#include "menus/Zorvik2GameStateBaseMenuScreen.h"
#include "menus/VZ_MenuScreenFamilies.h"
#include "menus/setup/VZ_SetupPages.h"
#include "menus/setup/VZ_UI_PlayerSelect.h"
#include "round/setup/VZ_GameModeDataVariants.h"

namespace VZR {

// What the wizards share: the set-up they fill, the pages' folders, the start and the quit.
template <class Data> class Zorvik2GameStateSetupWizard : public Zorvik2GameStateBaseMenuScreen {
public:
    // The set-up of the play state the wizard starts (borrowed); null: the wizard's own.
    void SetData(Data* data) { m_pxData = data; }
    Data& GetData() { return m_pxData != nullptr ? *m_pxData : m_xOwnData; }

    void VEnter() override
    {
        GetData().SetGenre(VZ_BaseGameModeData::kGenreGolf);
        Zorvik2GameStateBaseMenuScreen::VEnter();
    }
    void VQuitMenu(int) override { ReturnToMainMenu(static_cast<int>(VZ_MainMenuPage::Play)); }
    // The player pages' way to the player editor (none: they offer no Create and Edit).
    void SetEditPlayer(VZ_UI_PlayerSelect::EditPlayer editPlayer) { m_fnEditPlayer = std::move(editPlayer); }

protected:
    VZ_MenuScreenFolders Folders() const
    {
        IVZ_FrontEndHost* host = GetHost();
        return host != nullptr ? VZ_MenuScreenFolders{host->VGetInterfaceFolder(), host->VGetDataRoot()}
                               : VZ_MenuScreenFolders{};
    }
    template <class Page> void Show()
    {
        ShowScreen([this] { return new Page(Folders(), GetData()); });
        OfferPlayerEditor(m_pxScreen);
    }
    void OfferPlayerEditor(VZ_BaseMenuScreen* page)
    {
        auto* holder = dynamic_cast<VZ_SetupPanelHolder*>(page);
        auto* players = holder != nullptr ? dynamic_cast<VZ_UI_PlayerSelect*>(holder->m_pxPanel) : nullptr;
        if (players != nullptr && m_fnEditPlayer) players->SetEditPlayer(m_fnEditPlayer);
    }
    bool GameOptionsShown() { return GetData().IsGenreSupported(GetData().Genre); }
    // The play state pending and the loading music on; false when the state is not registered.
    bool StartPlay(VZ_FrontEndState role)
    {
        Zorvik2GameStateMachine* machine = GetFrontEnd();
        BaseGameState* play = machine != nullptr ? machine->GetState(role) : nullptr;
        if (play == nullptr) return false;
        machine->SetPendingState(play);
        if (IVZ_FrontEndHost* host = GetHost()) host->VPlayLoadingMusic();
        return true;
    }

    Data* m_pxData = nullptr;
    Data m_xOwnData;
    VZ_UI_PlayerSelect::EditPlayer m_fnEditPlayer;
};

class Zorvik2GameStateTarvennMenu : public Zorvik2GameStateSetupWizard<VZ_TarvennData> {
public:
    // Fills the registered custom-play state's set-up unless SetData named another.
    void VEnter() override;
    VZ_BaseMenuScreen* VCreateFirstScreen() override;
    void VPreviousScreen(int pageNumber) override;
    void VNextScreen(int pageNumber) override;
};

class Zorvik2GameStatePracticePlayMenu : public Zorvik2GameStateSetupWizard<VZ_PracticePlayData> {
public:
    VZ_BaseMenuScreen* VCreateFirstScreen() override;
    void VPreviousScreen(int pageNumber) override;
    void VNextScreen(int pageNumber) override;
};

class Zorvik2GameStateChallengesMenu : public Zorvik2GameStateSetupWizard<VZ_ChallengeData> {
public:
    VZ_BaseMenuScreen* VCreateFirstScreen() override;
    void VPreviousScreen(int pageNumber) override;
    void VNextScreen(int pageNumber) override;
};

}  // namespace VZR
