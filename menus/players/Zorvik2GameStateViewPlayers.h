// Zorvik2GameStateViewPlayers: the state of the player list (VZ_UI_ViewPlayers). The main
// menu pushes it and quitting pops back there; a caller that must go on elsewhere afterwards
// (the editor's test play, a tournament without a default player) sets a one-shot quit
// callback and makes the state pending instead, and the callback picks the next state.
//
// One program-wide state object registered with the front-end machine. Main thread only.
#pragma once

#include "menus/Zorvik2GameStateBaseMenuScreen.h"

namespace VZR {

class Zorvik2GameStateViewPlayers : public Zorvik2GameStateBaseMenuScreen {
public:
    using QuitCallback = void (*)(Zorvik2GameStateViewPlayers& state);

    void VPreviousScreen(int) override {}
    void VNextScreen(int) override {}
    void VQuitMenu(int pageNumber) override;
    VZ_BaseMenuScreen* VCreateFirstScreen() override;

    QuitCallback m_pfnQuitCallback = nullptr;
};

// The program's player-list state, registered with the front-end machine at start-up.
extern Zorvik2GameStateViewPlayers g_xViewPlayersState;

}  // namespace VZR
