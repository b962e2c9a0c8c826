// VZ_UI_SelectHole: the modal dialog with which a player jumps to another hole during a round:
// 27 numbered hole buttons and the three practice ranges, each shown only when the loaded
// course has that hole and (for numbered holes) the play state on top allows it: the
// nearest-the-pin challenge offers only par 3s, the longest-drive challenge everything else.
// Choosing a hole makes it the course's current hole and sets the play layer up for it before
// the dialog closes as OK; the caller then restarts the round's hole. Cancel changes nothing.
//
// Built on the caller's stack for one modal run. Main thread only.
#pragma once

#include <functional>

#include "VZTypes.h"
#include "ui/widgets/VZ_UI_DlgOkCancel.h"

namespace VZR {

class BaseGameState;
class IVZ_RoundWorld;
class VZ_Course2;
class VZ_Hole;
class Zorvik2GameModeController;
class Zorvik2GameStateMachine;

class VZ_UI_SelectHole : public VZ_UI_DlgOkCancel {
public:
    static constexpr int kTitleText = 1000954;
    static constexpr int kHoleButtons = 27;
    static constexpr int kRangeButtons = 3;

    // What the dialog reaches of the round.
    struct Round {
        const VZ_Course2* course = nullptr;
        IVZ_RoundWorld* world = nullptr;             // sets the course's hole and the play layer
        Zorvik2GameStateMachine* machine = nullptr;  // whose top state decides what is allowed
        std::function<void()> skipNextRender;        // the frame after the jump is not drawn
    };

    explicit VZ_UI_SelectHole(const Round& round);

    // By the play state on top of the machine: a challenge allows its holes by par and no
    // practice range; any other state allows every hole.
    static bool IsHoleAllowed(Zorvik2GameStateMachine* machine, const VZ_Hole& hole);
    // The hole number of a child (1..27, then -1, -2, -3).
    static int HoleOfChild(int child) { return child < kHoleButtons ? child + 1 : kHoleButtons - 1 - child; }
    void OnHoleButton(int hole);
    // The hole chosen (0 before one was).
    int GetChosenHole() const { return m_iChosenHole; }

private:
    static int HoleCallback(int code, void* dialog, int hole);

    Round m_xRound;
    int m_iChosenHole = 0;
};

// The HUD's hole command: runs the dialog modally over the round and, when a hole was chosen,
// restarts the round there. True when the hole changed.
bool ShowSelectHoleDialog(const VZ_UI_SelectHole::Round& round, Zorvik2GameModeController& controller);

}  // namespace VZR
