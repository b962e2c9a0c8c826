// VZ_UI_ShotCamerasDlg: the modal dialog that picks the shot camera following the ball.
//   Shot form: two columns of ticks, the current golfer's camera for normal shots and for
//   putts, written into the golfer (and its profile) on OK.
//   Replay form: one column, the camera used for replays (the options record's).
// The rows show the camera ids in a fixed order; a stored id outside 0..13 ticks camera 0.
// The choices apply from the next shot; nothing is written to the player file here.
//
// Built, pushed, run modally and destroyed by the HUD. Main thread only.
#pragma once

#include <array>
#include <functional>

#include "ui/widgets/VZ_UI_DlgOkCancel.h"

namespace VZR {

class VZ_Golfer;
class VZ_UI_RadioButtons;

class VZ_UI_ShotCamerasDlg : public VZ_UI_DlgOkCancel {
public:
    static constexpr int kCameraCount = 14;
    // Camera ids in row order, and the caption text of each id.
    static constexpr std::array<int, kCameraCount> kRowOrder = {4, 3, 0, 11, 2, 1, 12, 5, 8, 7, 9, 10, 13, 6};
    static constexpr std::array<int, kCameraCount> kCaptions = {1000536, 1000537, 1000538, 1000539, 1000540,
                                                                1000541, 1000545, 1000721, 1000542, 1000543,
                                                                1000544, 1001309, 1001310, 1001311};

    // Shot form: golfer is the current golfer (null: nothing is read or written). Replay form:
    // replayCamera reads and writeReplayCamera writes the options record's camera.
    VZ_UI_ShotCamerasDlg(bool replay, VZ_Golfer* golfer, int replayCamera, std::function<void(int)> writeReplayCamera);

    int VOnOk() override;

    bool IsReplayForm() const { return m_bReplay; }
    // The first ticked camera id of a column (0 left, 1 right); 0 when none.
    int TickedCamera(int column) const;
    // Ticks the row of the camera id in a column, as a click would.
    void Tick(int column, int cameraId);

private:
    void BuildColumn(int column, float columnX, float pitch);

    std::array<int, kCameraCount> m_aiLeft{};
    std::array<int, kCameraCount> m_aiRight{};
    bool m_bReplay = false;
    VZ_Golfer* m_pxGolfer = nullptr;
    std::function<void(int)> m_xWriteReplay;
    VZ_UI_RadioButtons* m_apxGroups[2] = {};
};

}  // namespace VZR
