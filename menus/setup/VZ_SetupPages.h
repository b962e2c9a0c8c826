// The pages of the set-up wizards: thin pages of each play mode's family that embed one set-up
// panel (course select, player select, game options, play conditions), the challenge type
// page, and the two game-options pages that check the rules before going on (custom play:
// match play needs exactly two players, skins at least two; tournaments: stroke play only).
//
// A page draws its panel each frame and deletes it first in its destructor, which commits the
// panel's choices into the set-up before the next page is built. Owned by the wizard state
// that shows it. Main thread only.
#pragma once

#include "menus/VZ_MenuScreenFamilies.h"
#include "menus/setup/VZ_SetupPanel.h"

namespace VZR {

class VZ_BaseGameModeData;
class VZ_ChallengeData;
class VZ_UI_CourseSelect;
class VZ_UI_GameOptions;
class VZ_UI_PlayConditions;
class VZ_UI_PlayerSelect;
class VZ_UI_StaticText;

namespace SetupText {
constexpr int kCourseSelection = 1001022;
constexpr int kPlayerSelection = 1001026;
constexpr int kGameOptions = 1001065;
constexpr int kPlayConditions = 1001066;
constexpr int kSelect = 1000824;
constexpr int kPlay = 2;
constexpr int kErrorTitle = 358;
constexpr int kMatchPlayPlayers = 1001238;
constexpr int kSkinsPlayers = 1001162;
}  // namespace SetupText

// What every panel page holds, whatever its family: the wizard reaches the panel through it.
class VZ_SetupPanelHolder {
public:
    virtual ~VZ_SetupPanelHolder() = default;
    VZ_SetupPanelBase* m_pxPanel = nullptr;  // owned
};

// A page of a family with one panel.
template <class Family> class VZ_SetupPanelPage : public Family, public VZ_SetupPanelHolder {
public:
    ~VZ_SetupPanelPage() override
    {
        delete m_pxPanel;
        m_pxPanel = nullptr;
    }
    void VDrawContents(int active, int layer) override
    {
        if (m_pxPanel != nullptr) m_pxPanel->VDrawContents(active, layer);
    }

protected:
    VZ_SetupPanelPage(const VZ_MenuScreenFolders& folders, int titleId, int pageNumber) : Family(folders)
    {
        this->m_iTitleId = titleId;
        this->m_iPageNumber = pageNumber;
    }
};

// How a course-select page sets its panel up.
struct VZ_CourseSelectPageKind {
    bool genreSubFolder = true;  // false: the root of the courses folder
    int singleHole = 0;
    int holeSelection = 1;
    int genres[4] = {1, 1, 1, 1};
};

// The panels' attachment to their pages (shared by every mode).
VZ_UI_CourseSelect* AttachCourseSelect(VZ_BaseMenuScreen& page, VZ_BaseGameModeData& data,
                                       const VZ_CourseSelectPageKind& kind);
VZ_UI_PlayerSelect* AttachPlayerSelect(VZ_BaseMenuScreen& page, VZ_BaseGameModeData& data, bool computerPlayers,
                                       int maxPlayers);
VZ_UI_GameOptions* AttachGameOptions(VZ_BaseMenuScreen& page, VZ_BaseGameModeData& data, bool hideScoring);
VZ_UI_PlayConditions* AttachPlayConditions(VZ_BaseMenuScreen& page, VZ_BaseGameModeData& data, bool playCaption);
// The genre's sub-folder (the last genre's for a genre outside the table).
const WCHAR* GenreSubFolder(int genre);
// The players of the set-up that play: the human players, and the computer players when the
// set-up allows them.
int CountSetupPlayers(const VZ_BaseGameModeData& data);

#define VZ_SETUP_PAGE(Name, Family)                                                                                    \
    class Name : public VZ_SetupPanelPage<Family> {                                                                    \
    public:                                                                                                            \
        Name(const VZ_MenuScreenFolders& folders, VZ_BaseGameModeData& data);                                          \
    };

VZ_SETUP_PAGE(VZ_UI_TarvennCourseSelect, VZ_BaseTarvennScreen)
VZ_SETUP_PAGE(VZ_UI_TarvennPlayerSelect, VZ_BaseTarvennScreen)
VZ_SETUP_PAGE(VZ_UI_TarvennPlayConditions, VZ_BaseTarvennScreen)
VZ_SETUP_PAGE(VZ_UI_PracticePlayCourseSelect, VZ_BasePracticePlayScreen)
VZ_SETUP_PAGE(VZ_UI_PracticePlayPlayerSelect, VZ_BasePracticePlayScreen)
VZ_SETUP_PAGE(VZ_UI_PracticePlayGameOptions, VZ_BasePracticePlayScreen)
VZ_SETUP_PAGE(VZ_UI_PracticePlayPlayConditions, VZ_BasePracticePlayScreen)
VZ_SETUP_PAGE(VZ_UI_ChallengeCourseSelect, VZ_BaseChallengeScreen)
VZ_SETUP_PAGE(VZ_UI_ChallengePlayerSelect, VZ_BaseChallengeScreen)
VZ_SETUP_PAGE(VZ_UI_ChallengeGameOptions, VZ_BaseChallengeScreen)
VZ_SETUP_PAGE(VZ_UI_ChallengePlayConditions, VZ_BaseChallengeScreen)
VZ_SETUP_PAGE(VZ_UI_NetworkPlayCourseSelect, VZ_BaseNetworkPlayScreen)
VZ_SETUP_PAGE(VZ_UI_NetworkPlayPlayerSelect, VZ_BaseNetworkPlayScreen)
VZ_SETUP_PAGE(VZ_UI_NetworkPlayGameOptions, VZ_BaseNetworkPlayScreen)
VZ_SETUP_PAGE(VZ_UI_NetworkPlayPlayConditions, VZ_BaseNetworkPlayScreen)
VZ_SETUP_PAGE(VZ_UI_CreateTournamentCourseSelect, VZ_BaseCreateTournamentScreen)
VZ_SETUP_PAGE(VZ_UI_CreateTournamentPlayConditions, VZ_BaseCreateTournamentScreen)
VZ_SETUP_PAGE(VZ_UI_PlayMailCourseSelect, VZ_BasePlayMailScreen)

#undef VZ_SETUP_PAGE

// Custom play's rules: refuses match play without exactly two players and skins with fewer
// than two (the rules are committed first, so the choice is kept while the user fixes it).
class VZ_UI_TarvennGameOptions : public VZ_SetupPanelPage<VZ_BaseTarvennScreen> {
public:
    VZ_UI_TarvennGameOptions(const VZ_MenuScreenFolders& folders, VZ_BaseGameModeData& data);
    int VValidate() override;

private:
    VZ_BaseGameModeData* m_pxData;
};

// A tournament is played at stroke play: the scoring list holds that one row.
class VZ_UI_CreateTournamentGameOptions : public VZ_SetupPanelPage<VZ_BaseCreateTournamentScreen> {
public:
    VZ_UI_CreateTournamentGameOptions(const VZ_MenuScreenFolders& folders, VZ_BaseGameModeData& data);
    int VValidate() override;
};

// The challenge wizard's first page: nearest the pin or longest drive, with its description.
// The choice goes into the challenge set-up at once.
class VZ_UI_ChallengeTypeSelect : public VZ_BaseChallengeScreen {
public:
    static constexpr int kTypeTexts[2] = {1001237, 1000625};
    static constexpr int kDescriptions[2] = {1001221, 1001222};

    VZ_UI_ChallengeTypeSelect(const VZ_MenuScreenFolders& folders, VZ_ChallengeData& data);
    void VDrawContents(int, int) override {}
    void OnTypeButton(int type);

    int m_abChallengeType[2] = {};
    VZ_UI_StaticText* m_pxDescription = nullptr;

private:
    static int TypeCallback(int code, void* page, int type);
    VZ_ChallengeData* m_pxData;
};

}  // namespace VZR
