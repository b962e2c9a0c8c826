// VZ_NewMainMenuDlg: the main menu: a dialog over the whole screen with a slideshow of course
// pictures that change on cues of the menu music and slowly pan and zoom, the logo and the
// turning circle, a bar (options, exit) and one page of animated item rows. Choosing a row
// opens another page in place, runs a modal dialog (a question, the saved-game requester), or
// asks the front-end machine for another state.
//
// Rows whose screens do not exist in this build stay hidden: a row that starts a state shows
// only while that state is registered on the front-end machine (Zorvik2GameStateMachine::
// SetState), the options row only while the host has an options dialog.
//
// The background pack "%s\MainMenu\Bckgs.VZM" (the data root for %s) is read whole into memory;
// each picture is decoded from it when its turn comes, refused when its header names more than
// kMaxPictureSide texels a side. A pack that cannot be read, or a picture that cannot be
// decoded, leaves the backdrop black (shaded) until the next cue.
//
// Owned by the main-menu state (on the UI manager as a top-level item while it is entered);
// built again on every return to the menu. Main thread only.
#pragma once

#include <vector>

#include "VZTypes.h"
#include "foundation/VZ_PellweaveFile.h"
#include "menus/VZ_MainMenuItemList.h"
#include "menus/VZ_MainMenuSlideshow.h"
#include "platform/VZComRef.h"
#include "platform/VZDirectX.h"
#include "ui/widgets/VZ_UI_Dialog.h"

namespace VZR {

class IVZ_FrontEndHost;
class VZ_Texture;
class Zorvik2GameStateMachine;

class VZ_NewMainMenuDlg : public VZ_UI_Dialog {
public:
    // Commands of the rows.
    enum Command : int {
        kOpenRoot = 0x40000000,
        kOpenCreate = 0x40000001,
        kOpenPlay = 2,
        kOpenPlayFromNetwork = 0x40000002,
        kCommunicate = 3,
        kNetworkPlay = 0x40000004,
        kCustomPlay = 0x40000003,
        kChallenges = 0x40000005,
        kPractice = 0x40000006,
        kLoad = 14,
        kOptions = 4,
        kExit = 5,
        kUpdate = 1000562,
        kLobby = 1000825,
        kPlayMail = 1000051,
        kHostGame = 1000087,
        kJoinGame = 1000089,
        kPlayers = 1001025,
        kCreateCourse = 1001170,
        kCreateTournament = 1001171,
    };
    static constexpr int kCommandSound = 65;
    static constexpr UINT kMaxPictureSide = 4096;
    static constexpr int kPresenceInMenus = 3;
    static constexpr DWORD kMenuStatusFlag = 0x1;

    // The page the next main menu opens at (None: the root); a wizard going back to the menu
    // sets it, the menu's destructor clears it.
    static inline VZ_MainMenuPage s_eMainMenuStartPage = VZ_MainMenuPage::None;

    VZ_NewMainMenuDlg(IVZ_FrontEndHost* host, Zorvik2GameStateMachine* machine);
    ~VZ_NewMainMenuDlg() override;

    void VDraw(int active, int layer) override;
    int VUpdate() override;
    void VTick() override;

    // Lays both lists out again (after the screen size may have changed).
    void LayoutLists();
    void OpenPage(VZ_MainMenuPage page);
    // 1 when it opened a page (the row stays chosen).
    int OnCommand(int command);
    // Ends the program for the launcher when it could be started; else says so and stays.
    void LaunchPortalProgram();

    VZ_MainMenuItemList& GetPageList() { return m_xPageList; }
    VZ_MainMenuItemList& GetBarList() { return m_xBarList; }
    const std::vector<VZ_MainMenuItemList>& GetLeavingLists() const { return m_axLeavingLists; }
    VZ_MainMenuSlideshow& GetSlideshow() { return m_xSlideshow; }
    bool HasBackdrop() const { return m_pxBackdrop.Get() != nullptr; }
    int GetPictureCount() const { return m_xSlideshow.GetPictureCount(); }
    // Tests step the slideshow on a clock of their own (seconds); null: the game clock.
    using Clock = double (*)();
    void SetClock(Clock clock) { m_pfnClock = clock; }
    IVZ_FrontEndHost* GetHost() const { return m_pxHost; }
    Zorvik2GameStateMachine* GetMachine() const { return m_pxMachine; }

    // The row visibility tests (user value: the dialog).
    static int ShowsUpdate(void* dialog);
    static int ShowsOptions(void* dialog);

private:
    static int OnRow(VZ_MainMenuRow& row, void* dialog);
    double Now() const;
    void LoadPack();
    void ShowNextBackground();
    // Asks the front-end machine for a state; false when it does not exist in this build.
    bool MakePending(int role);
    void LauncherPrompt();
    // The online pages open only with the launcher connected; else the launcher prompt.
    int OpenWhenConnected(VZ_MainMenuPage page, bool connected);

    IVZ_FrontEndHost* m_pxHost;
    Zorvik2GameStateMachine* m_pxMachine;
    std::vector<VZ_MainMenuItemList> m_axLeavingLists;
    VZ_MainMenuItemList m_xPageList;
    VZ_MainMenuItemList m_xBarList;
    VZ_Texture* m_pxLogo = nullptr;
    VZ_Texture* m_pxCircle = nullptr;
    Platform::ComRef<IDirect3DTexture9> m_pxBackdrop;
    VZ_MainMenuSlideshow m_xSlideshow;
    std::vector<BYTE> m_abPack;  // the whole pack; the archive reads its directory from it
    VZ_PellweaveFile m_xPack;
    Clock m_pfnClock = nullptr;
};

}  // namespace VZR
