// The last pages of the two wizards that send instead of playing: the play-by-mail e-mail page
// (recipient, sender, message, edited straight in the play-by-mail set-up) and the tournament's
// details page (name, start, duration, kept in the tournament set-up).
//
// The e-mail page empties the addressing on every visit; with a linked launcher the "From"
// field shows the launcher's player name and takes no input. The details page commits in its
// destructor too, so going back keeps what was typed (uncleaned until the next Validate).
//
// Owned by the wizard state that shows them. Main thread only.
#pragma once

#include "menus/VZ_MenuScreenFamilies.h"

namespace VZR {

class IVZ_FrontEndHost;
class VZ_CreateTournamentData;
class VZ_PlayMailData;
class VZ_UI_EditBox;

class VZ_UI_PlayMailEmail : public VZ_BasePlayMailScreen {
public:
    static constexpr int kTitle = 1000672;  // "Send a PlayMail"
    static constexpr int kSend = 1000676;
    static constexpr int kInvalidTo = 1000677;  // "Please Provide A Valid To Email Address"
    static constexpr uint32_t kLineStyle = 0xA000;
    static constexpr uint32_t kMessageStyle = 0x8008;
    static constexpr uint32_t kLocked = 0x4;

    // host: the launcher link (may be null: none).
    VZ_UI_PlayMailEmail(const VZ_MenuScreenFolders& folders, VZ_PlayMailData& data, IVZ_FrontEndHost* host);
    void VDrawContents(int, int) override {}
    int VValidate() override;
    // An address with an "@" and a "."; anything else is refused.
    static bool IsPlausibleAddress(const WCHAR* to);

    VZ_UI_EditBox* m_pxToEdit = nullptr;  // children
    VZ_UI_EditBox* m_pxFromEdit = nullptr;
    VZ_UI_EditBox* m_pxMessageEdit = nullptr;

private:
    VZ_PlayMailData* m_pxData;
};

class VZ_UI_CreateTournamentTourDetails : public VZ_BaseCreateTournamentScreen {
public:
    static constexpr int kTitle = 1000799;  // "Game Server"
    static constexpr int kUpload = 1000052;
    static constexpr int kDefaultName = 1001167;  // "Tournament"
    static constexpr int kInvalidName = 1001308;  // "Please enter a valid tournament name"
    static constexpr int kStartTexts[5] = {1001297, 1001298, 1001299, 1001300, 1001301};
    static constexpr int kDurationTexts[8] = {1001298, 1001299, 1001300, 1001301, 1001302, 1001303, 1001304, 1001305};
    static constexpr int kNameChars = 32;

    VZ_UI_CreateTournamentTourDetails(const VZ_MenuScreenFolders& folders, VZ_CreateTournamentData& data);
    ~VZ_UI_CreateTournamentTourDetails() override;
    void VDrawContents(int, int) override {}
    int VValidate() override;
    void Commit();
    void OnStartButton(int index);
    void OnDurationButton(int index);
    // The name without "@", line breaks and the characters a file name cannot hold.
    static void CleanName(WCHAR* name);

    WCHAR m_szName[kNameChars] = {};
    int m_abStart[5] = {};
    int m_abDuration[8] = {};
    VZ_UI_EditBox* m_pxNameEdit = nullptr;  // child

private:
    static int StartCallback(int, void* page, int index);
    static int DurationCallback(int, void* page, int index);
    VZ_CreateTournamentData* m_pxData;
};

}  // namespace VZR
