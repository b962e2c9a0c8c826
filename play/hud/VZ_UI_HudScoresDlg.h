// VZ_UI_HudScoresDlg: one golfer's scorecard for the round. For every nine holes a block with
// the hole numbers, the par, the length and the golfer's result per hole coloured by the score
// against par, with the nine's total and the running total ("Net"). Previous/Next step through
// the round's golfers (not shown with one golfer). With a time-out it closes itself, counting
// down in its OK button ("Continue - 5").
//
// Built, pushed, run modally and destroyed by its caller (the HUD's "Scores" command without a
// time-out; between holes with one). Main thread only.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "ui/widgets/VZ_UI_DlgOkCancel.h"

namespace VZR {

class VZ_BaseGameModeData;
class VZ_Course2;
class VZ_Golfer;
class VZ_Texture;

// One hole of the course as the card shows it.
struct VZ_ScorecardHole {
    bool exists = false;
    int par = 0;          // resolved (a par by length when none is stored)
    float length = 0.0f;  // metres, from the golfer's own tee or the round's tee
};

struct VZ_ScorecardView {
    const VZ_BaseGameModeData* round = nullptr;
    const VZ_Golfer* shown = nullptr;  // the round's current golfer
    std::u16string courseName;
    std::vector<int> courseHoles;  // the course's hole numbers (practice areas below 0)
    std::function<VZ_ScorecardHole(int hole, const VZ_Golfer& golfer)> hole;
    int distanceSetting = 0;  // 0 and 2 yards, 1 metres
    // The application's distance text (metres, formatter flags).
    std::function<std::u16string(float, int)> formatDistance;
    std::function<VZ_Texture*(const VZ_Golfer&)> picture;
};

// The card's holes read from a loaded course: par stored or by length, length from the
// golfer's own tee when it has one, else from the round's.
std::function<VZ_ScorecardHole(int, const VZ_Golfer&)> CourseScorecardHoles(const VZ_Course2& course,
                                                                            const VZ_BaseGameModeData& round);

class VZ_UI_HudScoresDlg : public VZ_UI_DlgOkCancel {
public:
    static constexpr float kNoTimeOut = -1.0f;

    // The blocks of nine the card shows for its lowest and highest hole numbers above 0.
    struct Layout {
        int first = 0;   // the first hole of the first block
        int blocks = 0;  // 0: nothing to show
        float rowHeight = 0.0f;
        float margin = 0.0f;
    };
    static Layout ComputeLayout(const std::vector<int>& courseHoles, float screenHeight);

    // A result cell: its value, cell colour and text colour; false when nothing is shown.
    struct Cell {
        int value = 0;
        DWORD colour = 0;
        DWORD text = 0xFFFFFFFFu;
    };
    static bool ResultCell(int scoring, int numShots, int parRel, int matchPts, int skinsPts, Cell* out);

    VZ_UI_HudScoresDlg(VZ_ScorecardView view, float timeOut);

    void VDraw(int active, int layer) override;
    int VUpdate() override;

    void OnNextPlayer();
    void OnPreviousPlayer();
    const VZ_Golfer* GetShownGolfer() const { return m_pxShown; }
    float GetTimeLeft() const { return m_fTimeLeft; }

private:
    void DrawCard(int layer) const;
    void DrawNine(float left, float top, float width, float rowHeight, int firstHole, int layer, int* runningPar,
                  int* runningLength, int* runningResult) const;
    void Step(int direction);

    VZ_ScorecardView m_xView;
    const VZ_Golfer* m_pxShown = nullptr;
    float m_fTimeLeft = kNoTimeOut;
};

}  // namespace VZR
