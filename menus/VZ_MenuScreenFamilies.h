// The families of wizard pages: one base per play mode (and for the lobby, play-by-mail and the
// player editor) that gives every page of the family the same title, the background
// "Tarvenn_Bckg.PNG" from the data root's "Bckgs.QXV", and, except in the player editor, the
// cancel caption "Main Menu". They add nothing else; a page class derives from its family and
// sets its page number.
//
// Owned like every page by the wizard state that shows it. Main thread only.
#pragma once

#include "menus/VZ_BaseMenuScreen.h"

namespace VZR {

// Where a family page reads its pictures: the interface folder (logo, circle) and the data
// root (the backgrounds' archive).
struct VZ_MenuScreenFolders {
    const WCHAR* interfaceFolder = nullptr;
    const WCHAR* dataRoot = nullptr;
};

// The common step of the family constructors.
class VZ_MenuScreenFamily : public VZ_BaseMenuScreen {
public:
    static constexpr const WCHAR* kBackgroundName = u"Tarvenn_Bckg.PNG";

protected:
    VZ_MenuScreenFamily(const VZ_MenuScreenFolders& folders, int titleId, bool mainMenuCaption);
};

// The course-select families' common base.
class VZ_UI_BaseCourseSelectMenuScreen : public VZ_MenuScreenFamily {
protected:
    using VZ_MenuScreenFamily::VZ_MenuScreenFamily;
};

#define VZ_MENU_FAMILY(Name, Base, TitleId, MainMenuCaption)                                                           \
    class Name : public Base {                                                                                         \
    public:                                                                                                            \
        static constexpr int kTitleId = TitleId;                                                                       \
                                                                                                                       \
    protected:                                                                                                         \
        explicit Name(const VZ_MenuScreenFolders& folders) : Base(folders, kTitleId, MainMenuCaption) {}               \
    };

VZ_MENU_FAMILY(VZ_BaseTarvennScreen, VZ_UI_BaseCourseSelectMenuScreen, 1000043, true)           // "Play"
VZ_MENU_FAMILY(VZ_BasePracticePlayScreen, VZ_UI_BaseCourseSelectMenuScreen, 1000044, true)      // "Practice"
VZ_MENU_FAMILY(VZ_BaseChallengeScreen, VZ_UI_BaseCourseSelectMenuScreen, 1001134, true)         // "Challenges"
VZ_MENU_FAMILY(VZ_BaseCreateTournamentScreen, VZ_UI_BaseCourseSelectMenuScreen, 1001171, true)  // "Create Tournament"
VZ_MENU_FAMILY(VZ_BaseNetworkPlayScreen, VZ_UI_BaseCourseSelectMenuScreen, 1000046, true)       // "Network Play"
VZ_MENU_FAMILY(VZ_BasePlayMailScreen, VZ_MenuScreenFamily, 1000051, true)                       // "PlayMail"
VZ_MENU_FAMILY(VZ_BaseLobbyScreen, VZ_MenuScreenFamily, 1000825, true)                          // "Lobby"
VZ_MENU_FAMILY(VZ_BaseCreateEditPlayerScreen, VZ_MenuScreenFamily, 1001031, false)              // "Create Player"

#undef VZ_MENU_FAMILY

}  // namespace VZR
