// VZ_UI_RecordVideoDlg: the movie-recording options asked before a fly-by or replay is
// recorded: the file name, the resolution (full, half or quarter screen), the frame rate (24,
// 25, 30 or 60) and the data rate (low, medium, high), each a group of exclusive tick items.
// It opens with full screen, 25 and high chosen; OK needs a name. Built, pushed, run modally,
// read and destroyed by the caller. Main thread only.
#pragma once

#include "ui/widgets/VZ_UI_DlgOkCancel.h"

namespace VZR {

class VZ_UI_EditBox;

class VZ_UI_RecordVideoDlg : public VZ_UI_DlgOkCancel {
public:
    static constexpr int kNameCapacity = MAX_PATH;
    enum TextId : int { kErrorText = 358, kEnterNameText = 359 };

    explicit VZ_UI_RecordVideoDlg(int titleId);

    int VOnOk() override;

    const WCHAR* GetFileName() const { return fileName; }
    // 0 full, 1 half, 2 quarter.
    int GetResolutionChoice() const;
    // 0 = 24, 1 = 25, 2 = 30, 3 = 60 frames a second.
    int GetFrameRateChoice() const;
    // 0 low, 1 medium, 2 high.
    int GetDataRateChoice() const;
    VZ_UI_EditBox* GetNameBox() const { return nameBox; }

private:
    WCHAR fileName[kNameCapacity] = {};
    int resolution[3] = {1, 0, 0};
    int frameRate[4] = {0, 1, 0, 0};
    int dataRate[3] = {0, 0, 1};
    VZ_UI_EditBox* nameBox = nullptr;
};

}  // namespace VZR
