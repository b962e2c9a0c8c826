/*
 * Carries the fly-by camera's recording requests to the modal dialog, the application's movie
 * recorder and the key bindings. It keeps no state of its own; whether a recording runs is read
 * from g_xMovieRecorder.
 */
#include "app/VZ_AppFlyByRecorder.h"

#include "app/Zorvik2GameApplication.h"
#include "foundation/VZ_GameOptions.h"
#include "foundation/VZ_KeyBindings.h"
#include "render/VZ_MovieRecorder.h"
#include "ui/core/VZ_UI_Manager.h"
#include "ui/requesters/VZ_UI_RecordVideoDlg.h"

namespace VZR {

bool VZ_AppFlyByRecorder::RunRecordDialog(WCHAR* szName, int iNameSize, int* piSize, int* piRate, int* piQuality)
{
    VZ_UI_RecordVideoDlg xDialog(kTitleText);
    VZ_UI_Manager& xManager = GetUIManager();
    xManager.Push(&xDialog);
    xManager.RunModal(&xDialog);
    // The dialog lives on this stack frame, so it must leave the manager before any return.
    xManager.Remove(&xDialog);
    if (xDialog.ok == 0 || iNameSize <= 0) return false;
    const size_t uLength = std::char_traits<WCHAR>::length(xDialog.GetFileName());
    // The terminator needs a place too: a buffer of 10 takes at most 9 characters. The outputs are
    // written only after this check.
    if (uLength >= static_cast<size_t>(iNameSize)) return false;
    std::char_traits<WCHAR>::copy(szName, xDialog.GetFileName(), uLength + 1);
    *piSize = xDialog.GetResolutionChoice();
    *piRate = xDialog.GetFrameRateChoice();
    *piQuality = xDialog.GetDataRateChoice();
    return true;
}

bool VZ_AppFlyByRecorder::StartRecording(const WCHAR* szPath, int iSize, int iRate, int iQuality)
{
    Zorvik2GameApplication* pxApp = Zorvik2GameApplication::Get();
    // Without an application object nothing can record.
    if (pxApp == nullptr) return false;
    pxApp->StartMovieRecording(iSize, iRate, iQuality, szPath);
    return g_xMovieRecorder.IsRecording();
}

void VZ_AppFlyByRecorder::StopRecording()
{
    Zorvik2GameApplication::StopMovieRecording();
}

bool VZ_AppFlyByRecorder::RecordKeyReleased()
{
    return GetGameOptions().m_xKeyBindings.IsActionReleased(VZCameraStateFlyBy::kRecordAction);
}

}  // namespace VZR
