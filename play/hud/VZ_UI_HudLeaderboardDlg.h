// VZ_UI_HudLeaderboardDlg: the modal in-play leaderboard. One row per golfer in ranking order
// with its place ("1=" when shared), picture, name and score text; the local player's row
// highlighted; a scroll bar only when the rows do not fit. A sole leader's row is twice as
// high. In the two challenges the score text is the distance and the wins.
//
// Built, pushed, run modally and destroyed by its caller (the HUD's "Leaderboard" command, the
// modes at a hole's or round's end); OK closes it. Main thread only.
#pragma once

#include <functional>
#include <string>

#include "round/golfers/VZ_Leaderboard.h"
#include "ui/widgets/VZ_UI_DlgOkCancel.h"
#include "ui/widgets/VZ_UI_ScrollModel.h"

namespace VZR {

class VZ_BaseGameModeData;
class VZ_Golfer;
class VZ_Texture;
class VZ_UI_ScrollBar;

// What the board shows, read when it is built and drawn.
struct VZ_LeaderboardView {
    enum Kind { kRound, kNearestPin, kLongestDrive };
    int kind = kRound;
    const VZ_BaseGameModeData* round = nullptr;  // null: no rows
    const VZ_Golfer* local = nullptr;            // the highlighted row's golfer
    int currentHole = 0;
    // The challenges: ball in the hole; the ball's distance (to the pin, or from the last hit);
    // the ball on a fairway or the green.
    std::function<bool(const VZ_Golfer&)> holedOut;
    std::function<float(const VZ_Golfer&)> distance;
    std::function<bool(const VZ_Golfer&)> onFairwayOrGreen;
    // The application's distance text (metres, formatter flags).
    std::function<std::u16string(float, int)> formatDistance;
    // The golfer's picture; null without one.
    std::function<VZ_Texture*(const VZ_Golfer&)> picture;
};

class VZ_UI_HudLeaderboardDlg : public VZ_UI_DlgOkCancel {
public:
    static constexpr int kLeaderboardText = 1000504;
    static constexpr int kNearestPinText = 1001237;
    static constexpr int kLongestDriveText = 1000625;
    static constexpr int kHoleOutText = 1000475;
    static constexpr int kWinText = 1001277;
    static constexpr int kWinsText = 1001276;

    explicit VZ_UI_HudLeaderboardDlg(VZ_LeaderboardView view);
    ~VZ_UI_HudLeaderboardDlg() override;

    void VDraw(int active, int layer) override;
    int VUpdate() override;

    struct Row {
        VZ_LeaderboardEntry entry;
        int height = 0;  // pixels
    };
    const std::vector<Row>& GetRows() const { return m_axRows; }
    float GetListX() const { return m_fListX; }
    float GetListY() const { return m_fListY; }
    float GetListWidth() const { return m_fListW; }
    float GetListHeight() const { return m_fListH; }
    VZ_UI_ScrollBar* GetScrollBar() const { return m_pxScrollBar; }
    const VZ_UI_ScrollModel& GetScrollModel() const { return m_xModel; }
    // The text in brackets after a row's name.
    std::u16string ScoreText(const VZ_Golfer& golfer) const;
    // The place as drawn: "%d=" when shared, else "%d".
    static std::u16string PlaceText(const VZ_LeaderboardEntry& entry);

private:
    void DrawRow(const Row& row, float top, int layer) const;

    VZ_LeaderboardView m_xView;
    VZ_UI_ScrollModel m_xModel;
    VZ_UI_ScrollBar* m_pxScrollBar = nullptr;  // a child
    float m_fListX = 0.0f, m_fListY = 0.0f, m_fListW = 0.0f, m_fListH = 0.0f;
    std::vector<Row> m_axRows;
};

}  // namespace VZR
