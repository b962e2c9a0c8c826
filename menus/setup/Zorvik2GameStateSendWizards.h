// The two wizards that end by sending instead of playing:
//
//   create tournament  course 0 -> game options 1 -> conditions 2 -> details 3 -> the
//                      tournament is sent, then the main menu at its create page
//   play-by-mail       course 0 -> e-mail 2 -> the hole is sent, then the main menu at its
//                      communicate page
//
// Quit from any page, and Back from the first, open the main menu at the wizard's page. The
// send runs inside the page's Next with its own progress and message boxes; the wizard leaves
// for the main menu whatever came of it. Sending a hole loads its course into the
// application's course object, so the play-by-mail wizard leaves an empty course behind.
//
// Program-wide objects registered with the front-end machine. Main thread only.
#pragma once

#include "menus/setup/Zorvik2GameStateSetupWizards.h"

namespace VZR {

class Zorvik2GameStateCreateTournamentMenu : public Zorvik2GameStateSetupWizard<VZ_CreateTournamentData> {
public:
    VZ_BaseMenuScreen* VCreateFirstScreen() override;
    void VPreviousScreen(int pageNumber) override;
    void VNextScreen(int pageNumber) override;
    void VQuitMenu(int) override;
};

class Zorvik2GameStatePlayMailMenu : public Zorvik2GameStateSetupWizard<VZ_PlayMailData> {
public:
    // The course keeps its genre: play-by-mail offers every genre.
    void VEnter() override { Zorvik2GameStateBaseMenuScreen::VEnter(); }
    void VExit() override;
    VZ_BaseMenuScreen* VCreateFirstScreen() override;
    void VPreviousScreen(int pageNumber) override;
    void VNextScreen(int pageNumber) override;
    void VQuitMenu(int) override;
};

}  // namespace VZR
