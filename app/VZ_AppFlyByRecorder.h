// VZ_AppFlyByRecorder: the fly-by's recording as the application provides it: the record key
// (bound action 4), the record dialog "Record Flyby" run modally on the UI manager, and the
// application's movie recorder with the game clock's fixed step. The application owns one and
// hands it to the fly-by camera state at start-up. Main thread only.
#pragma once

#include "play/camera/VZCameraStateFlyBy.h"

namespace VZR {

class VZ_AppFlyByRecorder final : public IVZ_FlyByRecorder {
public:
    static constexpr int kTitleText = 1001142;  // "Record Flyby"

    bool RunRecordDialog(WCHAR* szName, int iNameSize, int* piSize, int* piRate, int* piQuality) override;
    bool StartRecording(const WCHAR* szPath, int iSize, int iRate, int iQuality) override;
    void StopRecording() override;
    bool RecordKeyReleased() override;
};

}  // namespace VZR
