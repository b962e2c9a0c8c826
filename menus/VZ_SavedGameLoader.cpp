/*
 * Takes a saved round from disk to the game state that will play it. LoadSavedGame runs a modal
 * file requester on the folder built by GetSavedGamesFolder and passes the chosen path to
 * ResumeOrReportSavedGame, which calls ResumeSavedGame and turns a failed result into a message
 * box. ResumeSavedGame keeps the parsed document until a receiver is found and changes the pending
 * state last, so a failure leaves the machine as it was.
 */
#include "menus/VZ_SavedGameLoader.h"

#include <memory>
#include <string>

#include <tinyxml.h>

#include "foundation/VZ_Language.h"
#include "foundation/VZ_Log.h"
#include "foundation/VZ_XmlValues.h"
#include "frontend/IVZ_FrontEndHost.h"
#include "frontend/IVZ_SavedGameReceiver.h"
#include "frontend/Zorvik2GameStateMachine.h"
#include "platform/VZPlatformFiles.h"
#include "platform/VZPlatformText.h"
#include "ui/core/VZ_UI_Manager.h"
#include "ui/requesters/VZ_UI_FileRequester.h"
#include "ui/requesters/VZ_UI_MessageBox.h"

namespace VZR {

void GetSavedGamesFolder(const WCHAR* dataRoot, WCHAR* output)
{
    // A null dataRoot counts as empty, which gives just "\Saved Games". The output must have room
    // for MAX_PATH characters, the limit passed to the copy.
    const std::u16string folder = std::u16string(dataRoot != nullptr ? dataRoot : u"") + u"\\Saved Games";
    Platform::WideCopy(output, MAX_PATH, folder.c_str());
}

VZ_SavedGameResult ResumeSavedGame(const WCHAR* path, Zorvik2GameStateMachine& machine)
{
    uint64_t size = 0;
    // The size is checked before any parsing; a file of exactly 16 MiB still passes.
    if (path == nullptr || !Platform::GetFileSize(path, size) || size > kMaxSavedGameBytes)
        return VZ_SavedGameResult::Unreadable;
    auto document = std::make_unique<TiXmlDocument>();
    if (!XmlLoadFile(*document, path)) return VZ_SavedGameResult::Unreadable;
    const TiXmlElement* root = document->RootElement();
    if (root == nullptr) return VZ_SavedGameResult::Unreadable;
    int version = 0, mode = 0;
    XmlGetIntAttribute(root, "Version", &version);
    XmlGetIntAttribute(root, "GameMode", &mode);
    VZ_FrontEndState role;
    if (mode == kSavedGameQuickPlay) role = VZ_FrontEndState::QuickPlay;
    else if (mode == kSavedGameCustomPlay) role = VZ_FrontEndState::Tarvenn;
    else return VZ_SavedGameResult::UnknownMode;
    BaseGameState* state = machine.GetState(role);
    // A cast from null gives null, so this one test covers a missing state as well as one without
    // the receiver interface.
    auto* receiver = dynamic_cast<IVZ_SavedGameReceiver*>(state);
    if (receiver == nullptr) {
        LogMessage(u"Saved game of mode %d: no play state resumes it in this build\n", mode);
        return VZ_SavedGameResult::NoPlayState;
    }
    receiver->VSetSavedGame(std::move(document));
    machine.SetPendingState(state);
    return VZ_SavedGameResult::Resumed;
}

int LoadSavedGame(IVZ_FrontEndHost& host, Zorvik2GameStateMachine& machine)
{
    WCHAR folder[MAX_PATH];
    GetSavedGamesFolder(host.VGetDataRoot(), folder);
    VZ_UI_FileRequester requester(FileList(u"*.VZS", folder));
    GetUIManager().Push(&requester);
    GetUIManager().RunModal(&requester);
    // The requester lives in this stack frame, so it is taken off the manager before either
    // return.
    GetUIManager().Remove(&requester);
    if (requester.ok == 0 || requester.GetResultPath()[0] == 0) return 0;
    ResumeOrReportSavedGame(requester.GetResultPath(), machine);
    return 0;
}

void ResumeOrReportSavedGame(const WCHAR* path, Zorvik2GameStateMachine& machine)
{
    if (ResumeSavedGame(path, machine) != VZ_SavedGameResult::Resumed)
        RunMessageBox(GetUIString(kSavedGameErrorTitle), GetUIString(kSavedGameErrorText), 0x10);
}

}  // namespace VZR
