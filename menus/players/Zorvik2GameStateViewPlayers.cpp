/*
 * Creates the player list screen with the host's folders, or empty defaults without a host, and
 * decides where quitting leads.
 */
#include "menus/players/Zorvik2GameStateViewPlayers.h"

#include "frontend/IVZ_FrontEndHost.h"
#include "frontend/Zorvik2GameStateMachine.h"
#include "menus/players/VZ_UI_ViewPlayers.h"

namespace VZR {

Zorvik2GameStateViewPlayers g_xViewPlayersState;

VZ_BaseMenuScreen* Zorvik2GameStateViewPlayers::VCreateFirstScreen()
{
    VZ_MenuScreenFolders folders;
    if (IVZ_FrontEndHost* host = GetHost()) {
        folders.interfaceFolder = host->VGetInterfaceFolder();
        folders.dataRoot = host->VGetDataRoot();
    }
    return new VZ_UI_ViewPlayers(folders, GetFrontEnd());
}

void Zorvik2GameStateViewPlayers::VQuitMenu(int)
{
    if (QuitCallback callback = m_pfnQuitCallback) {
        // Cleared before the call, so the callback may set a new one. No pop follows, as the
        // callback chooses the next state.
        m_pfnQuitCallback = nullptr;
        callback(*this);
        return;
    }
    if (Zorvik2GameStateMachine* machine = GetFrontEnd()) machine->PopState();
}

}  // namespace VZR
