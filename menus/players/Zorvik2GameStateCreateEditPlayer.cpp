/*
 * Runs the player editor's pages over one shared profile and saves it at the end. The opener calls
 * PrepareCreateEditPlayer before pushing the state; the first page is then built according to the
 * edit mode, and the page-change calls replace one page with its neighbour. A page writes its
 * values into the profile when it is deleted, so the last page has to be gone before the save.
 * After a successful save the borrowed list is updated, the saved callback runs and the state pops
 * itself.
 */
#include "menus/players/Zorvik2GameStateCreateEditPlayer.h"

#include "foundation/VZ_GameOptions.h"
#include "foundation/VZ_Language.h"
#include "foundation/VZ_PathUtils.h"
#include "frontend/IVZ_FrontEndHost.h"
#include "frontend/Zorvik2GameStateMachine.h"
#include "menus/players/VZ_UI_PlayerCameras.h"
#include "menus/players/VZ_UI_PlayerCharacter.h"
#include "menus/players/VZ_UI_PlayerEquipment.h"
#include "menus/players/VZ_UI_PlayerListBox.h"
#include "menus/players/VZ_UI_PlayerPersonalInfo.h"
#include "platform/VZPlatformText.h"
#include "ui/core/VZ_UI_Manager.h"
#include "ui/requesters/VZ_UI_MessageBox.h"

namespace VZR {

Zorvik2GameStateCreateEditPlayer g_xCreateEditPlayerState;

// Edit mode becomes 1 only when mode is 1 and the file loads; a file that cannot be loaded opens
// the editor as for a new player.
void Zorvik2GameStateCreateEditPlayer::PrepareCreateEditPlayer(const WCHAR* path, int mode)
{
    m_xEdit.Reset();
    m_xEdit.m_iEditMode = 0;
    if (path == nullptr || path[0] == 0 || mode != 1) return;
    if (m_xEdit.LoadFile(path)) m_xEdit.m_iEditMode = 1;
}

bool Zorvik2GameStateCreateEditPlayer::SaveEditedPlayer()
{
    if (!m_xEdit.m_xEditProfile.Save()) return false;
    // Done after the save, so the options never name a file that could not be written. They hold
    // the file name without its folder.
    if (m_xEdit.m_bEditingDefaultPlayer == 1) {
        WCHAR name[MAX_PATH] = {};
        GetFileNameFromPath(name, m_xEdit.m_xEditProfile.FilePath);
        Platform::WideCopy(GetGameOptions().m_szDefaultPlayer, VZ_GameOptions::kTextLength, name);
    }
    return true;
}

VZ_MenuScreenFolders Zorvik2GameStateCreateEditPlayer::Folders() const
{
    IVZ_FrontEndHost* host = GetHost();
    VZ_MenuScreenFolders folders;
    if (host != nullptr) {
        folders.interfaceFolder = host->VGetInterfaceFolder();
        folders.dataRoot = host->VGetDataRoot();
    }
    return folders;
}

// All pages share m_xEdit, which is why they can be deleted and rebuilt freely. Only the personal
// page takes keepProfile; an unknown page number gives null.
VZ_BaseMenuScreen* Zorvik2GameStateCreateEditPlayer::MakePage(int pageNumber, int keepProfile)
{
    const VZ_MenuScreenFolders folders = Folders();
    switch (pageNumber) {
    case VZ_PlayerPage::kPersonal:
        return new VZ_UI_PlayerPersonalInfo(folders, m_xEdit, keepProfile);
    case VZ_PlayerPage::kAppearance:
        return new VZ_UI_PlayerCharacter(folders, m_xEdit);
    case VZ_PlayerPage::kEquipment:
        return new VZ_UI_PlayerEquipment(folders, m_xEdit);
    case VZ_PlayerPage::kCameras:
        return new VZ_UI_PlayerCameras(folders, m_xEdit);
    default:
        return nullptr;
    }
}

VZ_BaseMenuScreen* Zorvik2GameStateCreateEditPlayer::VCreateFirstScreen()
{
    // A new player starts with 0, which resets the profile to the defaults. Coming back from the
    // appearance page uses MakePage's default of 1, so entries survive.
    return MakePage(VZ_PlayerPage::kPersonal, m_xEdit.m_iEditMode == 1 ? 1 : 0);
}

void Zorvik2GameStateCreateEditPlayer::VNextScreen(int pageNumber)
{
    if (pageNumber >= VZ_PlayerPage::kPersonal && pageNumber < VZ_PlayerPage::kCameras)
        ShowScreen([this, pageNumber] { return MakePage(pageNumber + 1); });
    else if (pageNumber == VZ_PlayerPage::kCameras) Finish();
}

void Zorvik2GameStateCreateEditPlayer::VPreviousScreen(int pageNumber)
{
    if (pageNumber > VZ_PlayerPage::kPersonal && pageNumber <= VZ_PlayerPage::kCameras)
        ShowScreen([this, pageNumber] { return MakePage(pageNumber - 1); });
}

void Zorvik2GameStateCreateEditPlayer::Finish()
{
    ShowScreen(nullptr);  // the last page commits
    // This path returns before the list and the callback are touched, so both are still set for
    // the next attempt.
    if (!SaveEditedPlayer()) {
        // Nothing is lost: the same page comes back over the same profile.
        ShowScreen([this] { return MakePage(VZ_PlayerPage::kCameras); });
        RunMessageBox(GetUIString(358), GetUIString(kSaveFailedText), 16);
        return;
    }
    if (VZ_UI_PlayerListBox* list = m_pxRefreshList) {
        // A new player has no row yet and gets one; an edited player's selected row is read again.
        // The sort below covers a changed name.
        if (m_xEdit.m_iEditMode == 0) {
            list->AddPlayerFile(m_xEdit.m_xEditProfile.FilePath);
        } else if (VZ_UI_ListBoxPlayerElement* row = list->GetSelectedPlayer()) {
            row->RefreshFromFile();
        }
        list->Sort();
        m_pxRefreshList = nullptr;
    }
    if (m_fnSaved) {
        // Moved out and cleared before the call, so it runs once and may set a new m_fnSaved
        // without destroying the function that is running.
        const std::function<void(const WCHAR*)> saved = std::move(m_fnSaved);
        m_fnSaved = nullptr;
        saved(m_xEdit.m_xEditProfile.FilePath);
    }
    Leave();
}

// Both are cleared so that the next opener does not inherit them. The open page may still commit
// when Leave deletes it, but only into the profile in memory, which the next preparation resets.
void Zorvik2GameStateCreateEditPlayer::VQuitMenu(int)
{
    m_pxRefreshList = nullptr;
    m_fnSaved = nullptr;
    Leave();
}

void Zorvik2GameStateCreateEditPlayer::VExit()
{
    Zorvik2GameStateBaseMenuScreen::VExit();
    m_xEdit.ReleasePicture();
}

// The page is removed before the pop; without a machine there is nothing to pop.
void Zorvik2GameStateCreateEditPlayer::Leave()
{
    m_xEdit.ReleasePicture();
    ShowScreen(nullptr);
    if (Zorvik2GameStateMachine* machine = GetFrontEnd()) machine->PopState();
}

}  // namespace VZR
