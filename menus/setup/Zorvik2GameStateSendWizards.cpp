/*
 * Moves the two sending wizards from page to page. The next and previous handlers switch on the
 * number of the page being left, and a number without a case does nothing. Pages are rebuilt on
 * each move but share the wizard's set-up data, which carries the choices along. Next on the last
 * page sends first and then returns to the main menu.
 */
#include "menus/setup/Zorvik2GameStateSendWizards.h"

#include "course/VZ_Course2.h"
#include "menus/setup/VZ_PlayMailSend.h"
#include "menus/setup/VZ_UI_SendPages.h"

namespace VZR {
namespace {
constexpr int kCreatePage = static_cast<int>(VZ_MainMenuPage::Create);
constexpr int kCommunicatePage = static_cast<int>(VZ_MainMenuPage::Communicate);
}  // namespace

// --- Create tournament ---

VZ_BaseMenuScreen* Zorvik2GameStateCreateTournamentMenu::VCreateFirstScreen()
{
    return new VZ_UI_CreateTournamentCourseSelect(Folders(), GetData());
}

void Zorvik2GameStateCreateTournamentMenu::VNextScreen(int pageNumber)
{
    // Each case shows the page after its own number: leaving page 2 builds the details page, which
    // is number 3.
    switch (pageNumber) {
    case 0:
        Show<VZ_UI_CreateTournamentGameOptions>();
        break;
    case 1:
        Show<VZ_UI_CreateTournamentPlayConditions>();
        break;
    case 2:
        ShowScreen([this] { return new VZ_UI_CreateTournamentTourDetails(Folders(), GetData()); });
        break;
    case 3:
        // The details page committed in its Validate; it stays on screen under the boxes.
        if (IVZ_FrontEndHost* host = GetHost()) SubmitTournament(GetData(), *host);
        // Reached whether or not there was a host to send through, so the wizard cannot get stuck
        // on its last page.
        ReturnToMainMenu(kCreatePage);
        break;
    default:
        break;
    }
}

void Zorvik2GameStateCreateTournamentMenu::VPreviousScreen(int pageNumber)
{
    switch (pageNumber) {
    case 0:
        ReturnToMainMenu(kCreatePage);
        break;
    case 1:
        Show<VZ_UI_CreateTournamentCourseSelect>();
        break;
    case 2:
        Show<VZ_UI_CreateTournamentGameOptions>();
        break;
    case 3:
        Show<VZ_UI_CreateTournamentPlayConditions>();
        break;
    default:
        break;
    }
}

void Zorvik2GameStateCreateTournamentMenu::VQuitMenu(int)
{
    ReturnToMainMenu(kCreatePage);
}

// --- Play-by-mail ---

VZ_BaseMenuScreen* Zorvik2GameStatePlayMailMenu::VCreateFirstScreen()
{
    return new VZ_UI_PlayMailCourseSelect(Folders(), GetData());
}

void Zorvik2GameStatePlayMailMenu::VNextScreen(int pageNumber)
{
    switch (pageNumber) {
    case 0:
        // The e-mail page also needs the host, for the launcher's player name, so the lambda
        // passes it as a third argument.
        ShowScreen([this] { return new VZ_UI_PlayMailEmail(Folders(), GetData(), GetHost()); });
        break;
    // The e-mail page numbers itself 2, so this wizard has no page 1 and its cases go from 0 to 2.
    case 2:
        if (IVZ_FrontEndHost* host = GetHost()) BuildPlayMailFile(GetData(), *host);
        ReturnToMainMenu(kCommunicatePage);
        break;
    default:
        break;
    }
}

void Zorvik2GameStatePlayMailMenu::VPreviousScreen(int pageNumber)
{
    switch (pageNumber) {
    case 0:
        ReturnToMainMenu(kCommunicatePage);
        break;
    case 2:
        Show<VZ_UI_PlayMailCourseSelect>();
        break;
    default:
        break;
    }
}

void Zorvik2GameStatePlayMailMenu::VQuitMenu(int)
{
    ReturnToMainMenu(kCommunicatePage);
}

void Zorvik2GameStatePlayMailMenu::VExit()
{
    // The wizard's own exit comes first, then the course is emptied. With no host or no course
    // there is nothing to empty.
    Zorvik2GameStateSetupWizard::VExit();
    IVZ_FrontEndHost* host = GetHost();
    if (VZ_Course2* course = host != nullptr ? host->VGetCourse() : nullptr) {
        course->Reset();
        // Reset alone is not enough: CreateEmpty then gives the course its boundary line and
        // terrain, with no holes.
        course->CreateEmpty();
    }
}

}  // namespace VZR
