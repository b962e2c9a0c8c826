/*
 * Builds the pages of the set-up wizards for custom play, practice, challenges, network play,
 * tournaments and play by mail. Most pages are a thin shell: the constructor passes its title and
 * page number to the base, has one of the Attach functions build the panel and keeps it in
 * m_pxPanel. The panels get the wizard's data by reference, so a choice made on one page is there
 * for the next, and the data must outlive the pages. A page that overrides VValidate commits its
 * panel first and returns 1 to let the wizard go on or 0 to hold it.
 */
#include "menus/setup/VZ_SetupPages.h"

#include "foundation/VZ_Language.h"
#include "menus/setup/VZ_UI_CourseSelect.h"
#include "menus/setup/VZ_UI_GameOptions.h"
#include "menus/setup/VZ_UI_PlayConditions.h"
#include "menus/setup/VZ_UI_PlayerSelect.h"
#include "round/setup/VZ_GameModeDataVariants.h"
#include "ui/core/VZ_UI_Skin.h"
#include "ui/requesters/VZ_UI_MessageBox.h"
#include "ui/widgets/VZ_UI_Button.h"
#include "ui/widgets/VZ_UI_ListBox.h"
#include "ui/widgets/VZ_UI_ListBoxElement.h"
#include "ui/widgets/VZ_UI_StaticText.h"
#include "ui/widgets/VZ_UI_StickyButton.h"

namespace VZR {

namespace {

constexpr uint32_t kSetupOkOnly = 16;

// Used by the pages numbered 0, which have no page before them to go back to.
void HideBack(VZ_BaseMenuScreen& page)
{
    page.GetBackButton()->SetVisible(false);
}

// Value-initialised, so this kind takes whatever defaults VZ_CourseSelectPageKind gives its
// fields.
const VZ_CourseSelectPageKind kAllGenres{};
// The first field limits the page to the folder of the genre in the data, and the four numbers in
// the inner braces are copied one by one into the panel's genres. Here and for tournaments only
// the first of them is set.
const VZ_CourseSelectPageKind kChallengeCourses{true, 0, 0, {1, 0, 0, 0}};
const VZ_CourseSelectPageKind kTournamentCourses{false, 0, 1, {1, 0, 0, 0}};
// The only kind with both middle fields set, and the only one here that names the first two
// genres.
const VZ_CourseSelectPageKind kPlayMailCourses{true, 1, 1, {1, 1, 0, 0}};

}  // namespace

// Any genre outside 0 to kGenres - 1 gets the last folder, so a bad value in the data, such as -1,
// cannot read past the table.
const WCHAR* GenreSubFolder(int genre)
{
    return VZ_UI_CourseSelect::s_apszGenreFolders[genre >= 0 && genre < VZ_UI_CourseSelect::kGenres
                                                      ? genre
                                                      : VZ_UI_CourseSelect::kGenres - 1];
}

// Computer players count only when they are enabled and the data's flag for them is set too. The
// list may hold some that do not play: one profile and one listed computer player make 2 with both
// set, but 1 when either is off.
int CountSetupPlayers(const VZ_BaseGameModeData& data)
{
    int count = static_cast<int>(data.ProfilePaths.size());
    if (data.ComputerPlayersEnabled != 0 && (data.Flags & VZ_BaseGameModeData::kFlagComputerPlayers) != 0)
        count += static_cast<int>(data.ComputerPlayers.size());
    return count;
}

VZ_UI_CourseSelect* AttachCourseSelect(VZ_BaseMenuScreen& page, VZ_BaseGameModeData& data,
                                       const VZ_CourseSelectPageKind& kind)
{
    VZ_CourseSelectParams params;
    params.page = &page;
    params.data = &data;
    // The folder is looked up once, from the genre the data holds when the page is built. Null
    // leaves the panel without a folder limit.
    params.subFolder = kind.genreSubFolder ? GenreSubFolder(data.Genre) : nullptr;
    params.singleHole = kind.singleHole;
    params.holeSelection = kind.holeSelection;
    for (int i = 0; i < 4; ++i) params.genres[i] = kind.genres[i];
    return VZ_UI_CourseSelect::Create(params);
}

// Custom play and challenges pass a limit of four players, practice and network play a limit of
// one. Only custom play asks for computer players.
VZ_UI_PlayerSelect* AttachPlayerSelect(VZ_BaseMenuScreen& page, VZ_BaseGameModeData& data, bool computerPlayers,
                                       int maxPlayers)
{
    return new VZ_UI_PlayerSelect(page, data, computerPlayers, maxPlayers);
}

VZ_UI_GameOptions* AttachGameOptions(VZ_BaseMenuScreen& page, VZ_BaseGameModeData& data, bool hideScoring)
{
    // Whether the panel is laid out for mini golf is settled here from the genre, so the genre
    // must be in the data before this page is built.
    auto* panel = new VZ_UI_GameOptions(data, data.Genre == VZ_BaseGameModeData::kGenreMiniGolf, page);
    if (hideScoring) {
        // The list deduces one element type from all its entries, hence the casts to the common
        // base. An item the panel did not make is null and is passed over. The scoring items are
        // hidden, not removed, so the panel's own pointers to them stay valid.
        for (VZ_UI_Item* item : {static_cast<VZ_UI_Item*>(panel->m_pxScoringList),
                                 static_cast<VZ_UI_Item*>(panel->m_pxScoringText), panel->m_pxScoringCaption})
            if (item != nullptr) item->SetVisible(false);
        panel->HideMulligansAndGimmies();
    }
    return panel;
}

// playCaption is true where Next starts the round: custom play, practice and challenges. Network
// play and tournaments pass false and leave the button's caption as it is. The caption goes onto
// the page's button, not onto the panel.
VZ_UI_PlayConditions* AttachPlayConditions(VZ_BaseMenuScreen& page, VZ_BaseGameModeData& data, bool playCaption)
{
    if (playCaption) page.GetNextButton()->SetTextById(SetupText::kPlay);
    return new VZ_UI_PlayConditions(data, page);
}

// --- Custom play ---

VZ_UI_TarvennCourseSelect::VZ_UI_TarvennCourseSelect(const VZ_MenuScreenFolders& folders, VZ_BaseGameModeData& data)
    : VZ_SetupPanelPage(folders, SetupText::kCourseSelection, 0)
{
    HideBack(*this);
    m_pxPanel = AttachCourseSelect(*this, data, kAllGenres);
}

VZ_UI_TarvennPlayerSelect::VZ_UI_TarvennPlayerSelect(const VZ_MenuScreenFolders& folders, VZ_BaseGameModeData& data)
    : VZ_SetupPanelPage(folders, SetupText::kPlayerSelection, 2)
{
    m_pxPanel = AttachPlayerSelect(*this, data, true, 4);
}

// Keeps a pointer to the data besides giving it to the panel, because VValidate has to count the
// players chosen on another page.
VZ_UI_TarvennGameOptions::VZ_UI_TarvennGameOptions(const VZ_MenuScreenFolders& folders, VZ_BaseGameModeData& data)
    : VZ_SetupPanelPage(folders, SetupText::kGameOptions, 4), m_pxData(&data)
{
    m_pxPanel = AttachGameOptions(*this, data, false);
}

// Refuses a scoring that does not suit the number of players, telling the user why. Without a
// panel there is nothing to commit or check and the page passes.
int VZ_UI_TarvennGameOptions::VValidate()
{
    auto* panel = static_cast<VZ_UI_GameOptions*>(m_pxPanel);
    if (panel == nullptr) return 1;
    // Commit comes before the checks, so the panel's choices are handed over even when the page is
    // then refused.
    panel->Commit();
    const int players = CountSetupPlayers(*m_pxData);
    int refusal = 0;
    // Match play needs exactly two players, skins at least two. With three, match play is refused
    // and skins passes; with one, both are refused. Other scorings take any number. The variable
    // holds the id of the text to show, and 0 stands for no refusal.
    if (panel->m_iScoring == VZ_BaseGameModeData::kScoringMatch && players != 2) refusal = SetupText::kMatchPlayPlayers;
    else if (panel->m_iScoring == VZ_BaseGameModeData::kScoringSkins && players < 2) refusal = SetupText::kSkinsPlayers;
    if (refusal == 0) return 1;
    RunMessageBox(GetUIString(SetupText::kErrorTitle), GetUIString(static_cast<DWORD>(refusal)), kSetupOkOnly);
    return 0;
}

VZ_UI_TarvennPlayConditions::VZ_UI_TarvennPlayConditions(const VZ_MenuScreenFolders& folders, VZ_BaseGameModeData& data)
    : VZ_SetupPanelPage(folders, SetupText::kPlayConditions, 6)
{
    m_pxPanel = AttachPlayConditions(*this, data, true);
}

// --- Practice ---

VZ_UI_PracticePlayCourseSelect::VZ_UI_PracticePlayCourseSelect(const VZ_MenuScreenFolders& folders,
                                                               VZ_BaseGameModeData& data)
    : VZ_SetupPanelPage(folders, SetupText::kCourseSelection, 0)
{
    HideBack(*this);
    m_pxPanel = AttachCourseSelect(*this, data, kAllGenres);
}

VZ_UI_PracticePlayPlayerSelect::VZ_UI_PracticePlayPlayerSelect(const VZ_MenuScreenFolders& folders,
                                                               VZ_BaseGameModeData& data)
    : VZ_SetupPanelPage(folders, SetupText::kPlayerSelection, 1)
{
    m_pxPanel = AttachPlayerSelect(*this, data, false, 1);
}

VZ_UI_PracticePlayGameOptions::VZ_UI_PracticePlayGameOptions(const VZ_MenuScreenFolders& folders,
                                                             VZ_BaseGameModeData& data)
    : VZ_SetupPanelPage(folders, SetupText::kGameOptions, 2)
{
    // Practice hides the scoring, the mulligans and the gimmies, and so does the challenges'
    // options page.
    m_pxPanel = AttachGameOptions(*this, data, true);
}

VZ_UI_PracticePlayPlayConditions::VZ_UI_PracticePlayPlayConditions(const VZ_MenuScreenFolders& folders,
                                                                   VZ_BaseGameModeData& data)
    : VZ_SetupPanelPage(folders, SetupText::kPlayConditions, 3)
{
    m_pxPanel = AttachPlayConditions(*this, data, true);
}

// --- Challenges ---

VZ_UI_ChallengeTypeSelect::VZ_UI_ChallengeTypeSelect(const VZ_MenuScreenFolders& folders, VZ_ChallengeData& data)
    : VZ_BaseChallengeScreen(folders), m_pxData(&data)
{
    // This page has no panel and a base of its own whose constructor takes only the folders, so
    // the title and page number are set here.
    m_iTitleId = SetupText::kSelect;
    m_iPageNumber = 0;
    HideBack(*this);
    const float sw = Setup::ScreenW(), sh = Setup::ScreenH();
    // A stored type other than 0 or 1 is shown as 0, but the data keeps its old value until a
    // button is pressed.
    const int type = data.m_iChallengeType >= 0 && data.m_iChallengeType <= 1 ? data.m_iChallengeType : 0;
    // Done before the buttons are made, since each is handed a pointer to its own flag in this
    // array.
    Setup::SetOnly(m_abChallengeType, 2, type);
    // All sizes are fractions of the screen. At a height of 720 a button is 56.25 high with a gap
    // of 18.75 below it, so the first starts at 187.5 and the second at 262.5. Each passes its
    // index i on to TypeCallback.
    for (int i = 0; i < 2; ++i)
        Setup::AddStickyButton(*this, 0.09765625f * sw,
                               (0.26041666f + static_cast<float>(i) * (0.078125f + 0.026041666f)) * sh,
                               0.244140625f * sw, 0.078125f * sh, GetUIString(static_cast<DWORD>(kTypeTexts[i])),
                               &m_abChallengeType[i], &TypeCallback, this, i);
    // Starts with the description of the type marked above, so text and buttons agree before the
    // first press.
    m_pxDescription = new VZ_UI_StaticText(0.5078125f * sw, 0.26041666f * sh, 0.29296875f * sw, 0.13020833f * sh,
                                           kDescriptions[type], UIColour(0, 0xffu), VZ_UI_StaticText::kWrap);
    m_pxDescription->SetFont(2);
    AddChild(m_pxDescription);
}

// Marks the pressed type alone, writes it into the data at once, so there is nothing to commit on
// leaving the page, and swaps the description. An index out of range counts as 0, as in the
// constructor.
void VZ_UI_ChallengeTypeSelect::OnTypeButton(int type)
{
    const int chosen = type >= 0 && type <= 1 ? type : 0;
    Setup::SetOnly(m_abChallengeType, 2, chosen);
    m_pxData->m_iChallengeType = chosen;
    m_pxDescription->VSetText(GetUIString(static_cast<DWORD>(kDescriptions[chosen])));
}

// A plain function for the buttons to call, which hands the press on to the page. The cast back
// from void* is right only because the constructor passes this from the very same class.
int VZ_UI_ChallengeTypeSelect::TypeCallback(int, void* page, int type)
{
    static_cast<VZ_UI_ChallengeTypeSelect*>(page)->OnTypeButton(type);
    return 1;
}

VZ_UI_ChallengeCourseSelect::VZ_UI_ChallengeCourseSelect(const VZ_MenuScreenFolders& folders, VZ_BaseGameModeData& data)
    : VZ_SetupPanelPage(folders, SetupText::kCourseSelection, 1)
{
    // The challenge type page comes before this one, so Back stays visible here, unlike on the
    // other wizards' course pages.
    m_pxPanel = AttachCourseSelect(*this, data, kChallengeCourses);
}

VZ_UI_ChallengePlayerSelect::VZ_UI_ChallengePlayerSelect(const VZ_MenuScreenFolders& folders, VZ_BaseGameModeData& data)
    : VZ_SetupPanelPage(folders, SetupText::kPlayerSelection, 2)
{
    m_pxPanel = AttachPlayerSelect(*this, data, false, 4);
}

VZ_UI_ChallengeGameOptions::VZ_UI_ChallengeGameOptions(const VZ_MenuScreenFolders& folders, VZ_BaseGameModeData& data)
    : VZ_SetupPanelPage(folders, SetupText::kGameOptions, 3)
{
    m_pxPanel = AttachGameOptions(*this, data, true);
}

VZ_UI_ChallengePlayConditions::VZ_UI_ChallengePlayConditions(const VZ_MenuScreenFolders& folders,
                                                             VZ_BaseGameModeData& data)
    : VZ_SetupPanelPage(folders, SetupText::kPlayConditions, 4)
{
    m_pxPanel = AttachPlayConditions(*this, data, true);
}

// --- Network play ---

VZ_UI_NetworkPlayCourseSelect::VZ_UI_NetworkPlayCourseSelect(const VZ_MenuScreenFolders& folders,
                                                             VZ_BaseGameModeData& data)
    : VZ_SetupPanelPage(folders, SetupText::kCourseSelection, 0)
{
    HideBack(*this);
    m_pxPanel = AttachCourseSelect(*this, data, kAllGenres);
}

VZ_UI_NetworkPlayPlayerSelect::VZ_UI_NetworkPlayPlayerSelect(const VZ_MenuScreenFolders& folders,
                                                             VZ_BaseGameModeData& data)
    : VZ_SetupPanelPage(folders, SetupText::kPlayerSelection, 2)
{
    m_pxPanel = AttachPlayerSelect(*this, data, false, 1);
}

VZ_UI_NetworkPlayGameOptions::VZ_UI_NetworkPlayGameOptions(const VZ_MenuScreenFolders& folders,
                                                           VZ_BaseGameModeData& data)
    : VZ_SetupPanelPage(folders, SetupText::kGameOptions, 3)
{
    // Network play keeps the scoring visible, where practice and challenges hide it.
    m_pxPanel = AttachGameOptions(*this, data, false);
}

VZ_UI_NetworkPlayPlayConditions::VZ_UI_NetworkPlayPlayConditions(const VZ_MenuScreenFolders& folders,
                                                                 VZ_BaseGameModeData& data)
    : VZ_SetupPanelPage(folders, SetupText::kPlayConditions, 4)
{
    m_pxPanel = AttachPlayConditions(*this, data, false);
}

// --- Tournament creation ---

VZ_UI_CreateTournamentCourseSelect::VZ_UI_CreateTournamentCourseSelect(const VZ_MenuScreenFolders& folders,
                                                                       VZ_BaseGameModeData& data)
    : VZ_SetupPanelPage(folders, SetupText::kCourseSelection, 0)
{
    HideBack(*this);
    m_pxPanel = AttachCourseSelect(*this, data, kTournamentCourses);
}

VZ_UI_CreateTournamentGameOptions::VZ_UI_CreateTournamentGameOptions(const VZ_MenuScreenFolders& folders,
                                                                     VZ_BaseGameModeData& data)
    : VZ_SetupPanelPage(folders, SetupText::kGameOptions, 1)
{
    // Kept in a variable of its own type as well, because m_pxPanel needs a cast before the
    // scoring list can be reached.
    VZ_UI_GameOptions* panel = AttachGameOptions(*this, data, false);
    m_pxPanel = panel;
    // With no scoring list there is nothing to narrow, and the panel stays as it was built.
    if (panel->m_pxScoringList == nullptr) return;
    // Drops the scorings the panel listed and leaves stroke play as the only row, so no other can
    // be chosen for a tournament.
    panel->m_pxScoringList->Clear();
    VZ_UI_ListBoxElement* row =
        panel->m_pxScoringList->AddRow(GetUIString(static_cast<DWORD>(VZ_UI_GameOptions::kScoringTexts[0])),
                                       static_cast<int>(0xff000000u), VZ_BaseGameModeData::kScoringStroke);
    // Selecting the row marks it in the list; the handler is then called by hand with the same
    // row, as a click would do, so that the panel takes over stroke play as its scoring.
    panel->m_pxScoringList->SelectOnly(row);
    panel->OnScoringRow(row);
}

// Only commits. With stroke play as the single choice, the player counts that custom play checks
// for match play and skins do not come up.
int VZ_UI_CreateTournamentGameOptions::VValidate()
{
    if (m_pxPanel != nullptr) static_cast<VZ_UI_GameOptions*>(m_pxPanel)->Commit();
    return 1;
}

VZ_UI_CreateTournamentPlayConditions::VZ_UI_CreateTournamentPlayConditions(const VZ_MenuScreenFolders& folders,
                                                                           VZ_BaseGameModeData& data)
    : VZ_SetupPanelPage(folders, SetupText::kPlayConditions, 2)
{
    // Next keeps its caption here, since the wizard ends by creating a tournament and not by
    // starting a round.
    m_pxPanel = AttachPlayConditions(*this, data, false);
}

// --- Play by mail ---

VZ_UI_PlayMailCourseSelect::VZ_UI_PlayMailCourseSelect(const VZ_MenuScreenFolders& folders, VZ_BaseGameModeData& data)
    : VZ_SetupPanelPage(folders, SetupText::kCourseSelection, 0)
{
    HideBack(*this);
    m_pxPanel = AttachCourseSelect(*this, data, kPlayMailCourses);
}

}  // namespace VZR
