/*
 * Turns the page number and the user's Next or Back into the next page of three set-up wizards.
 * Next and Back each have a switch on the number of the page being left, and the two must stay
 * mirror images so that Back retraces the way Next came. Pages are built over the set-up that
 * GetData() returns. The last page's Next hands over to a play state through StartPlay, and Back
 * from page 0 leaves for the main menu. A page number with no case changes nothing.
 */
#include "menus/setup/Zorvik2GameStateSetupWizards.h"

#include "gameplay/IVZ_RoundWorld.h"
#include "gameplay/Zorvik2GameStateBasePlay.h"
#include "menus/setup/VZ_SetupPages.h"

namespace VZR {

namespace {
constexpr int kWizardsMainMenuPlayPage = static_cast<int>(VZ_MainMenuPage::Play);
}  // namespace

// --- Custom play ---

void Zorvik2GameStateTarvennMenu::VEnter()
{
    // This comes before the base VEnter, which writes the Golf genre through GetData(). In the
    // other order Golf would go to the wizard's own set-up and the play state's would keep its old
    // genre. A missing machine, or a state of another type, leaves the pointer null and the
    // wizard's own set-up in use.
    if (m_pxData == nullptr) {
        Zorvik2GameStateMachine* machine = GetFrontEnd();
        if (auto* play = dynamic_cast<Zorvik2GameStateTarvenn*>(
                machine != nullptr ? machine->GetState(VZ_FrontEndState::Tarvenn) : nullptr))
            m_pxData = &play->GetData();
    }
    Zorvik2GameStateSetupWizard::VEnter();
}

VZ_BaseMenuScreen* Zorvik2GameStateTarvennMenu::VCreateFirstScreen()
{
    return new VZ_UI_TarvennCourseSelect(Folders(), GetData());
}

void Zorvik2GameStateTarvennMenu::VNextScreen(int pageNumber)
{
    // These pages are numbered in steps of two, so 1, 3 and 5 have no case.
    switch (pageNumber) {
    case 0:
        Show<VZ_UI_TarvennPlayerSelect>();
        break;
    case 2:
        // The genre is read at the moment of Next, so one changed after entry counts: a supported
        // genre goes 2 to 4, an unsupported one 2 to 6.
        if (GameOptionsShown()) Show<VZ_UI_TarvennGameOptions>();
        else Show<VZ_UI_TarvennPlayConditions>();
        break;
    case 4:
        Show<VZ_UI_TarvennPlayConditions>();
        break;
    case 6:
        // With no state registered for the role, StartPlay returns false and neither the pending
        // state nor the music changes.
        StartPlay(VZ_FrontEndState::Tarvenn);
        break;
    default:
        break;
    }
}

void Zorvik2GameStateTarvennMenu::VPreviousScreen(int pageNumber)
{
    switch (pageNumber) {
    case 0:
        ReturnToMainMenu(kWizardsMainMenuPlayPage);
        break;
    case 2:
        Show<VZ_UI_TarvennCourseSelect>();
        break;
    case 4:
        Show<VZ_UI_TarvennPlayerSelect>();
        break;
    case 6:
        // Repeats the test made on page 2, else Back from 6 could show a page that Next had
        // skipped.
        if (GameOptionsShown()) Show<VZ_UI_TarvennGameOptions>();
        else Show<VZ_UI_TarvennPlayerSelect>();
        break;
    default:
        break;
    }
}

// --- Practice ---

VZ_BaseMenuScreen* Zorvik2GameStatePracticePlayMenu::VCreateFirstScreen()
{
    return new VZ_UI_PracticePlayCourseSelect(Folders(), GetData());
}

void Zorvik2GameStatePracticePlayMenu::VNextScreen(int pageNumber)
{
    switch (pageNumber) {
    case 0:
        Show<VZ_UI_PracticePlayPlayerSelect>();
        break;
    case 1:
        if (GameOptionsShown()) Show<VZ_UI_PracticePlayGameOptions>();
        else Show<VZ_UI_PracticePlayPlayConditions>();
        break;
    case 2:
        Show<VZ_UI_PracticePlayPlayConditions>();
        break;
    case 3:
        StartPlay(VZ_FrontEndState::PracticePlay);
        break;
    default:
        break;
    }
}

void Zorvik2GameStatePracticePlayMenu::VPreviousScreen(int pageNumber)
{
    switch (pageNumber) {
    case 0:
        ReturnToMainMenu(kWizardsMainMenuPlayPage);
        break;
    case 1:
        Show<VZ_UI_PracticePlayCourseSelect>();
        break;
    case 2:
        Show<VZ_UI_PracticePlayPlayerSelect>();
        break;
    case 3:
        if (GameOptionsShown()) Show<VZ_UI_PracticePlayGameOptions>();
        else Show<VZ_UI_PracticePlayPlayerSelect>();
        break;
    default:
        break;
    }
}

// --- Challenges ---

VZ_BaseMenuScreen* Zorvik2GameStateChallengesMenu::VCreateFirstScreen()
{
    return new VZ_UI_ChallengeTypeSelect(Folders(), GetData());
}

void Zorvik2GameStateChallengesMenu::VNextScreen(int pageNumber)
{
    switch (pageNumber) {
    case 0:
        Show<VZ_UI_ChallengeCourseSelect>();
        break;
    case 1:
        Show<VZ_UI_ChallengePlayerSelect>();
        break;
    case 2:
        if (GameOptionsShown()) Show<VZ_UI_ChallengeGameOptions>();
        else Show<VZ_UI_ChallengePlayConditions>();
        break;
    case 3:
        Show<VZ_UI_ChallengePlayConditions>();
        break;
    case 4:
        StartPlay(GetData().m_iChallengeType == 1 ? VZ_FrontEndState::LongestDrive : VZ_FrontEndState::NearestPin);
        break;
    default:
        break;
    }
}

void Zorvik2GameStateChallengesMenu::VPreviousScreen(int pageNumber)
{
    switch (pageNumber) {
    case 0:
        ReturnToMainMenu(kWizardsMainMenuPlayPage);
        break;
    case 1:
        // Builds the page with the same folders and set-up as Show would, but without the
        // OfferPlayerEditor step that follows there.
        ShowScreen([this] { return new VZ_UI_ChallengeTypeSelect(Folders(), GetData()); });
        break;
    case 2:
        Show<VZ_UI_ChallengeCourseSelect>();
        break;
    case 3:
        Show<VZ_UI_ChallengePlayerSelect>();
        break;
    case 4:
        if (GameOptionsShown()) Show<VZ_UI_ChallengeGameOptions>();
        else Show<VZ_UI_ChallengePlayerSelect>();
        break;
    default:
        break;
    }
}

}  // namespace VZR
